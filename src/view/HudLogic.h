// The parts of the head-up display and the commentary that decide what is shown, kept apart
// from the drawing so they can be checked without a screen: the clock's text, the shoot-out
// board, the scorer pages, the power gauge's hold, the caption banner and the name lines.
#pragma once

#include <cstdint>
#include <vector>

namespace Hud {

// The clock of the score board, "%02d:%02d" from the match clock (12000 units a minute).
// Added time runs on past the nominal end of its half (a second half shows "91:30"); the
// extra-time periods count their own minutes from 0, so their first whistle shows "00:00".
void FormatMatchClock(int clock, int period, char out[16]);

// One kick on the shoot-out board: 1 scored, -1 missed, 0 pending or not shown.
struct ShootOutBoard {
    int firstKick = 0;   // the kick of the board's first column, side 0
    int result[2][5] = {};
    bool shown[2][5] = {};
};
// The board of a shoot-out from the kept list of every kick (results[k] of kick k, side k % 2)
// and the kick being taken: five rounds, the current one last once sudden death runs past the
// fifth, so the board always ends with the kicks just taken.
ShootOutBoard BuildShootOutBoard(const std::vector<int>& results, int currentKick);

// "O" for a scored kick, "X" for a missed one, nothing otherwise.
const char* PenaltyMark(int result);

// Scorer pages of three lines, one page every 50 drawn frames, staying on the last page.
constexpr int kScorerLines = 3;
constexpr int kScorerPageFrames = 50;
int ScorerPage(int frame, int lines);

// The horizontal scroll of a name too wide for its window: narrower than the window the name
// stays centred (returns the centred x); otherwise it moves one pixel a frame leftwards from
// the window's right edge and starts again once it has gone past the left edge.
struct NameScroll {
    int x = 0;
    bool started = false;
    int Step(int width, int left, int boxWidth);
};

// The power gauge over the focus player: while he charges the value follows the power and the
// hold counter is 10; afterwards it stays 10 frames, then drops to 0.
struct PowerGauge {
    static constexpr int kHold = 10;
    int value = 0;
    int hold = 0;
    const void* player = nullptr;
    // charging: the input is charging a kick of this power (0..100); a change of player restarts
    // the hold.
    void Update(const void* who, bool charging, int power);
    // The filled width of the 40-pixel bar.
    int FillWidth() const { return value * 40 / 90; }
};

// Commentary: the caption frame of a comment id (-1 no banner).
int CaptionFrame(int id);
constexpr int kCommentIds = 35;
// The comment that a card comment stands for, by the last card's colour (1 yellow, 2 red).
int CardComment(int id, int cardColour);
// Whether the comment may show in the match state (throw-in, corner, foul free kick and end of
// a period comments only in their own state).
bool CommentFitsState(int id, int matchState);
// The banner's x offset from the screen's centre at the comment's frame count: it slides in from
// the right, rests, and slides out to the left.
int BannerOffset(int count, int width);
constexpr int kCommentHideFrame = 80;
constexpr int kCommentClearFrame = 100;

// Name table comparison: a plain name equals each numbered recording of it ("smith" equals
// "smith.2").
int GV_strcmp(const char* first, const char* second);
bool IsLetter(char c);
// Binary search of the first n entries of a sorted name table.
int BinarySearch(const char (*table)[16], const char* key, int n);
// The recorded name of a player's name: the initial glued to the surname first, then the
// surname alone; adds the number of recordings of the entry to count. -1 when none.
int FindSoundIndex(const char (*table)[16], int n, const char* name, int& count);

// The spoken name line: a new ball holder is named only when the last call is 51 frames ago,
// and his caption shows for 40 frames.
struct NameLine {
    static constexpr int kCooldown = 51;
    static constexpr int kCaptionFrames = 40;
    const void* last = nullptr;
    int captionCount = 0;
    int cooldown = 0;
    // One frame: returns true when the holder is to be spoken now.
    bool Update(const void* holder, bool openPlay);
    // Whether his caption shows this frame (advances the caption count).
    bool TakeCaption();
    // The power gauge has taken the place over his head: his caption is over, so it does not
    // come back over him once the gauge has gone.
    void EndCaption() { captionCount = kCaptionFrames; }
};

// Replay controls: the interface mode (0 hidden, 1 started and shown stopped, 2 playing,
// 3 stopped) and the 466-pixel progress bar that can be dragged.
namespace Replay {
constexpr int kRingFrames = 150;
constexpr int kBarWidth = 466;
// The knob's left offset on the bar for a cursor (drawn centred at x + 8).
int KnobOffset(int cursor, int length);
// Whether a finger grabs the knob.
bool GrabsKnob(int fingerX, int fingerY, int cursor, int length);
// The frame a finger on the bar asks for, limited to the recorded frames.
int ScrubTarget(int fingerX, int length);
// Play or stop: playing from the last frame first rewinds the ring to its first recorded frame
// (the start index moves back by the cursor, the cursor goes to 0). Returns the new mode.
int PlayOrStop(int mode, int& start, int& cursor, int length);
// Rewind to the first frame and stop.
int RewindAndStop(int& start, int& cursor);
// The keyboard's way to the buttons, as their action numbers (-1 none) from the keyboard controls
// (bits of KEYBOARD_CONTROL) pressed this frame and those held: Return or Space plays or stops,
// the right arrow held goes on frame by frame, the left arrow goes back to the first frame, up and
// down held turn the camera, Escape leaves.
int KeyAction(unsigned pressed, unsigned held);
} // namespace Replay

} // namespace Hud
