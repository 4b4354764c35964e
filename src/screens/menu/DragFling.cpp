/*
 * Turns finger positions on one axis into signed steps and a drawing offset. Press sets the
 * origin, Move follows the finger by one of two drag rules, Release may start a fling, and Tick
 * then runs it frame by frame. Drag and fling share m_nOffset, so Press ends a fling before it
 * starts a drag.
 */
#include "screens/menu/DragFling.h"

void CDragFling::Reset()
{
    m_bDragging = false;
    m_nPress = m_nAnchor = m_nOffset = m_nMoves = 0;
    m_nCommitted = 0;
    StopFling();
}

void CDragFling::StopFling()
{
    m_bFling = false;
    m_nFlingDir = 0;
    m_nFlingSteps = 0;
    if (!m_bDragging)
        m_nOffset = 0;
}

void CDragFling::Press(int pos)
{
    m_bFling = false;
    m_nFlingSteps = 0;
    m_bDragging = true;
    m_nPress = m_nAnchor = pos;
    m_nOffset = 0;
    m_nMoves = 0;
    m_nCommitted = 0;
}

int CDragFling::Move(int pos)
{
    if (!m_bDragging)
        return 0;
    ++m_nMoves;
    return m_Spec.commit > 0 ? MoveEarlyCommit(pos) : MoveHalfSteps(pos);
}

int CDragFling::MoveHalfSteps(int pos)
{
    // The shift of the frame before decides: the column steps and the anchor moves so that the
    // finger is half a step on the other side.
    int step = 0;
    // With halfStep 20 and a press at 100, a move to 121 only leaves offset 21. The next move at
    // 121 steps +1, anchors at 141 and gives offset -20, which is not past the limit and so does
    // not step back.
    if (m_nOffset < -m_Spec.halfStep) {
        step = -1;
        m_nAnchor = pos - m_Spec.halfStep;
    } else if (m_nOffset > m_Spec.halfStep) {
        step = 1;
        m_nAnchor = pos + m_Spec.halfStep;
    }
    m_nOffset = pos - m_nAnchor;
    return step;
}

int CDragFling::MoveEarlyCommit(int pos)
{
    const int commit = m_Spec.commit, pitch = m_Spec.pitch;
    const int d = pos - m_nAnchor;
    int steps = 0;
    m_nOffset = d;
    if (d > commit) {
        if (m_nCommitted == 0) {
            ++steps;
            m_nCommitted = 1;
        }
        // With commit 10 and pitch 40, 11 pixels take the neighbour and draw it at -29, still
        // sliding in. At 51 the anchor moves to 42 and the offset is 9, just below the next
        // commit.
        m_nOffset = d - pitch;
        if (d > pitch + commit) {
            // A whole step dragged: the next neighbour is the one a further drag takes.
            m_nCommitted = 0;
            m_nOffset = commit - 1;
            m_nAnchor = pos - (commit - 1);
        }
        return steps;
    }
    if (m_nCommitted == 1) {
        // Dragged back: the neighbour taken is given back.
        m_nCommitted = 0;
        // Falls through on purpose: a jump from +11 to -11 in one move returns -2.
        --steps;
    }
    if (d < -commit) {
        if (m_nCommitted == 0) {
            --steps;
            m_nCommitted = -1;
        }
        m_nOffset = d + pitch;
        if (d < -(pitch + commit)) {
            m_nCommitted = 0;
            m_nOffset = -(commit - 1);
            m_nAnchor = pos + (commit - 1);
        }
        return steps;
    }
    if (m_nCommitted == -1) {
        m_nCommitted = 0;
        ++steps;
    }
    return steps;
}

void CDragFling::Release(int pos)
{
    if (!m_bDragging)
        return;
    const int d = pos - m_nPress;
    m_bDragging = false;
    m_nOffset = 0;
    m_nCommitted = 0;
    if (m_nMoves < m_Spec.flingMoves && (d >= m_Spec.flingDistance || d <= -m_Spec.flingDistance)) {
        m_bFling = true;
        m_nFlingDir = d < 0 ? -1 : 1;
        m_nFlingSteps = m_Spec.flingSteps;
    }
}

int CDragFling::Tick()
{
    if (!m_bFling)
        return 0;
    if (m_nFlingSteps <= 0) {
        StopFling();
        return 0;
    }
    m_nOffset += m_nFlingDir * (m_nFlingSteps > m_Spec.slowSteps ? m_Spec.fastSpeed : m_Spec.slowSpeed);
    if (m_nOffset < m_Spec.pitch && m_nOffset > -m_Spec.pitch)
        return 0;
    --m_nFlingSteps;
    // Keeps the signed remainder, so the motion stays smooth: with pitch 40, 45 becomes 5 and -45
    // becomes -5. The pitch must not be 0.
    m_nOffset %= m_Spec.pitch;
    return m_nFlingDir;
}
