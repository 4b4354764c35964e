#pragma once
// Events of the window and the input devices in the terms the game uses: the phone's portrait
// raw coordinates, small finger indices and focus changes that mean the player left the game.
// The platform layer (CPlatform) fills them from SDL; the frame loop consumes them. Nothing here
// depends on SDL, so the translation rules can be tested without a window.

#include <cstdint>

// Key codes carried by key events: the SDL keycode values, so raw keys stay available to whoever
// maps them; the named ones are those the game's own key hook understands.
namespace GvKey {
constexpr int Return = '\r';
constexpr int Escape = 0x1B;
constexpr int Backspace = '\b';
constexpr int Space = ' ';
constexpr int Right = 0x4000004F;
constexpr int Left = 0x40000050;
constexpr int Down = 0x40000051;
constexpr int Up = 0x40000052;
constexpr int KeypadEnter = 0x40000058;
constexpr int LeftShift = 0x400000E1;
constexpr int RightShift = 0x400000E5;
} // namespace GvKey

struct PlatformEvent {
    enum Type {
        None,
        FocusLost,    // input focus lost or window minimised
        FocusGained,  // focus back and window shown
        FingerDown,
        FingerMotion,
        FingerUp,
        KeyDown,
        KeyUp,
        Text,         // text typed on the keyboard, as its layout makes it (UTF-8)
        Quit,         // window closed, SIGTERM or SIGINT
    };
    Type type{};
    int finger = 0;  // 0 the mouse, 1.. the touch fingers
    int rawX = 0;    // portrait raw x, 320 - landscape y
    int rawY = 0;    // portrait raw y, = landscape x
    int key = 0;     // GvKey code for key events
    char text[32] = {};  // the typed text of a text event, terminated
};

// Size of the landscape picture, the portrait frame the game draws turned upright; the window
// shows it at a whole multiple of this size (see FitFrame).
constexpr int kLandscapeWidth = 480;
constexpr int kLandscapeHeight = 320;

// The inverse of the frame loop's rotation: a landscape point becomes the phone's raw
// portrait point (raw y = x, raw x = 320 - y), so that (raw y, 320 - raw x) gives it back.
// Points outside the picture are clamped to its edges first.
void LandscapeToRaw(int x, int y, int& rawX, int& rawY);

// Where the landscape picture lies in a window (or drawable) of some size. It is shown at the
// largest whole multiple of its size that fits, so every frame pixel stays a sharp square of
// window pixels, centred with black bars around it; a window smaller than the picture itself
// gets it scaled down, keeping its proportions.
struct FrameFit {
    int scale = 0;              // the whole multiple, or 0 when the picture is scaled down below its size
    int x = 0, y = 0;           // top-left corner of the picture in the window (y down)
    int width = 0, height = 0;  // the picture's size in window pixels, at least 1 x 1
};

// The largest whole multiple of the picture (frame width x height) that fits a window of this
// size, at any multiple, as described above.
FrameFit FitFrame(int windowWidth, int windowHeight, int frameWidth = kLandscapeWidth,
                  int frameHeight = kLandscapeHeight);

// The window's scale at start: the largest multiple of the landscape window, up to kMaxStartScale,
// that fits the desktop's usable area; 1 where nothing larger fits (or the area is unknown).
constexpr int kMaxStartScale = 4;
int ChooseStartScale(int usableWidth, int usableHeight);

// The start scale asked for by the environment (GV_SCALE): 1..kMaxStartScale; 0 when the text is
// absent or empty (the desktop decides); -1 when it is anything else.
int ParseForcedScale(const char* text);

// A window point (x right, y down) on the picture becomes the raw portrait point under it; a
// point on the bars around the picture is no touch (false, outputs untouched).
bool WindowToRaw(const FrameFit& fit, int x, int y, int& rawX, int& rawY);
// The same for a finger that went down on the picture and has since moved: a point on the bars
// counts as the nearest edge of the picture, so the finger is followed and let go as usual.
void WindowToRawClamped(const FrameFit& fit, int x, int y, int& rawX, int& rawY);

// Gives SDL's 64-bit finger ids small, stable indices 1..kMaxFingers for as long as each finger
// is down; index 0 belongs to the mouse.
class CFingerIndexMap {
public:
    static constexpr int kMaxFingers = 10;

    // Index for a finger going down; -1 when every index is taken.
    int Acquire(std::int64_t id);
    // Index of a finger that is down; -1 when unknown.
    int Find(std::int64_t id) const;
    // Index of a finger going up, which frees it; -1 when unknown.
    int Release(std::int64_t id);

private:
    std::int64_t m_ids[kMaxFingers] = {};
    bool m_used[kMaxFingers] = {};
};

// Turns the window's focus and minimise notices into pause and resume decisions: the game is
// active while it has input focus and is not minimised; only a change of that is reported,
// so repeated or spurious notices do not pause or resume twice. The mouse entering or leaving
// the window is not a focus change.
class CFocusTracker {
public:
    CFocusTracker();
    // Each returns +1 when the game became active, -1 when it became inactive, else 0.
    int OnInputFocus(bool focused);
    int OnMinimised(bool minimised);
    bool IsActive() const { return m_focused && !m_minimised; }

private:
    int Change(bool wasActive) const;
    bool m_focused;
    bool m_minimised;
};
