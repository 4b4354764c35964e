#pragma once
// CDragFling: the finger's drag and fling of a column of choices along one axis (a list of
// badges, a wheel of areas, a carousel of flags), shared by the pickers. The screen hands it the
// finger's coordinate on that axis and takes the steps it returns: -1 a step towards the
// negative end (the finger moved up, or left), +1 the other way; what a step means is the
// screen's. Its offset is how far the column is drawn shifted.
//
// Two kinds of drag:
// - half steps (commit 0): the column follows the finger and steps once its shift passes half a
//   step, re-anchored on the far side, so a slow drag steps every 2 x halfStep + 1 pixels;
// - early commit (commit > 0): past `commit` pixels the neighbour is taken at once, dragging back
//   gives it back, and every further `pitch` pixels take the next one.
// A quick swipe (fewer moves than flingMoves, at least flingDistance long) lets the column run on
// for flingSteps steps, fastSpeed pixels a frame and slowSpeed once slowSteps or fewer are left,
// a step each time the run passes a pitch.
//
//     CDragFling drag(kColumn);
//     finger down:  drag.Press(y);
//     finger moves: for (int s = drag.Move(y); s; ...) step(s);
//     finger up:    drag.Release(y);
//     every frame:  if (int s = drag.Tick()) step(s);

struct DragFlingSpec {
    int halfStep = 0;      // half-step drag: the shift that steps (ignored with an early commit)
    int commit = 0;        // early-commit drag: the shift that takes the neighbour; 0 half steps
    int pitch = 0;         // pixels of one step
    int flingMoves = 0;    // a swipe flings when it took fewer moves than this
    int flingDistance = 0; // ... and travelled at least this far
    int flingSteps = 0;    // steps a fling runs
    int fastSpeed = 0;     // pixels a frame while more than slowSteps steps are left
    int slowSpeed = 0;
    int slowSteps = 0;
};

class CDragFling {
public:
    explicit CDragFling(const DragFlingSpec& spec) : m_Spec(spec) {}

    // Nothing held, nothing running.
    void Reset();
    // The finger comes down on the column at pos: a running fling stops.
    void Press(int pos);
    // The finger, held, is at pos: the drag follows it. Returns the steps taken, signed (an early
    // commit may give one back and take the other in one move).
    int Move(int pos);
    // A move of the held finger that does not drag (off the column) still counts against a fling.
    void CountMove() { ++m_nMoves; }
    // The finger is let go at pos: the column snaps back, and a quick long swipe starts a fling.
    void Release(int pos);
    // One frame of a fling: the step taken (0 none).
    int Tick();
    // A running fling stops where it is.
    void StopFling();

    bool IsDragging() const { return m_bDragging; }
    bool IsFlinging() const { return m_bFling; }
    int Offset() const { return m_nOffset; }
    int Moves() const { return m_nMoves; }
    // How far the held finger is from where it came down.
    int Travel(int pos) const { return pos - m_nPress; }
    const DragFlingSpec& Spec() const { return m_Spec; }

private:
    int MoveHalfSteps(int pos);
    int MoveEarlyCommit(int pos);

    DragFlingSpec m_Spec;
    bool m_bDragging = false;
    int m_nPress = 0;
    int m_nAnchor = 0;
    int m_nOffset = 0;
    int m_nMoves = 0;
    // Early commit: the neighbour already taken by this drag (+1, -1) or none (0).
    int m_nCommitted = 0;
    bool m_bFling = false;
    int m_nFlingDir = 0;
    int m_nFlingSteps = 0;
};
