/*
 * Turns window points into the game's raw touch coordinates and keeps the small state that event
 * translation needs. FitFrame places the picture in the window; the pointer functions undo that
 * placement, scale to landscape and then rotate. The finger map and focus tracker reduce system
 * events to stable indices and to real changes of state.
 */
#include "platform/PlatformEvent.h"

#include <algorithm>

void LandscapeToRaw(int x, int y, int& rawX, int& rawY)
{
    if (x < 0)
        x = 0;
    else if (x > kLandscapeWidth - 1)
        x = kLandscapeWidth - 1;
    if (y < 0)
        y = 0;
    else if (y > kLandscapeHeight - 1)
        y = kLandscapeHeight - 1;
    // The rotation swaps the axes. With y held to 0..319, rawX runs from 320 down to 1 and never
    // reaches 0.
    rawY = x;
    rawX = kLandscapeHeight - y;
}

FrameFit FitFrame(int windowWidth, int windowHeight, int frameWidth, int frameHeight)
{
    FrameFit fit = {};
    if (windowWidth < 1)
        windowWidth = 1;
    if (windowHeight < 1)
        windowHeight = 1;
    // Integer division keeps whole multiples: a 1000 x 700 window gives scale 2, a 960 x 640
    // picture at 20,30.
    fit.scale = std::min(windowWidth / frameWidth, windowHeight / frameHeight);
    if (fit.scale > 0) {
        fit.width = frameWidth * fit.scale;
        fit.height = frameHeight * fit.scale;
    } else if (std::int64_t(windowWidth) * frameHeight <= std::int64_t(windowHeight) * frameWidth) {
        // Too small even for the picture itself: as large as the narrower side allows.
        fit.width = windowWidth;
        // At least one pixel, since the pointer mapping divides by this size and clamps to size -
        // 1.
        fit.height = std::max(1, int(std::int64_t(windowWidth) * frameHeight / frameWidth));
    } else {
        fit.height = windowHeight;
        fit.width = std::max(1, int(std::int64_t(windowHeight) * frameWidth / frameHeight));
    }
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    return fit;
}

int ChooseStartScale(int usableWidth, int usableHeight)
{
    int scale = std::min(usableWidth / kLandscapeWidth, usableHeight / kLandscapeHeight);
    return std::clamp(scale, 1, kMaxStartScale);
}

int ParseForcedScale(const char* text)
{
    if (!text || !*text)
        return 0;
    // Just one digit passes, so "10" gives -1; 0 is kept for unset or empty text.
    if (text[0] >= '1' && text[0] <= '0' + kMaxStartScale && text[1] == '\0')
        return text[0] - '0';
    return -1;
}

namespace {

// The landscape point under a window point, with the window point taken to the picture first.
void WindowToLandscape(const FrameFit& fit, int x, int y, int& lx, int& ly)
{
    const int px = std::clamp(x - fit.x, 0, fit.width - 1);
    const int py = std::clamp(y - fit.y, 0, fit.height - 1);
    lx = int(std::int64_t(px) * kLandscapeWidth / fit.width);
    ly = int(std::int64_t(py) * kLandscapeHeight / fit.height);
}

} // namespace

bool WindowToRaw(const FrameFit& fit, int x, int y, int& rawX, int& rawY)
{
    // The right and bottom edges lie outside. On false, rawX and rawY are left as they were.
    if (x < fit.x || y < fit.y || x >= fit.x + fit.width || y >= fit.y + fit.height)
        return false;
    WindowToRawClamped(fit, x, y, rawX, rawY);
    return true;
}

void WindowToRawClamped(const FrameFit& fit, int x, int y, int& rawX, int& rawY)
{
    int lx, ly;
    WindowToLandscape(fit, x, y, lx, ly);
    LandscapeToRaw(lx, ly, rawX, rawY);
}

int CFingerIndexMap::Acquire(std::int64_t id)
{
    // A finger already held keeps its index, so a repeated press takes no second slot.
    int found = Find(id);
    if (found >= 0)
        return found;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!m_used[i]) {
            m_used[i] = true;
            m_ids[i] = id;
            // Indices start at 1, because the mouse reports as finger 0.
            return i + 1;
        }
    }
    return -1;
}

int CFingerIndexMap::Find(std::int64_t id) const
{
    for (int i = 0; i < kMaxFingers; ++i) {
        if (m_used[i] && m_ids[i] == id)
            return i + 1;
    }
    return -1;
}

int CFingerIndexMap::Release(std::int64_t id)
{
    int index = Find(id);
    if (index > 0)
        m_used[index - 1] = false;
    // The freed index is still returned, so the release event can carry it.
    return index;
}

CFocusTracker::CFocusTracker()
    : m_focused(true)
    , m_minimised(false)
{
}

int CFocusTracker::Change(bool wasActive) const
{
    if (wasActive == IsActive())
        return 0;
    return IsActive() ? 1 : -1;
}

int CFocusTracker::OnInputFocus(bool focused)
{
    // Read before the field changes, or Change would find no difference and return 0.
    bool was = IsActive();
    m_focused = focused;
    return Change(was);
}

int CFocusTracker::OnMinimised(bool minimised)
{
    bool was = IsActive();
    m_minimised = minimised;
    return Change(was);
}
