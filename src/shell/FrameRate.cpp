/*
 * Gathers frame times into windows of at least a second and hands each closed window over through
 * a single slot. FrameStarted measures intervals and closes windows, FrameWork adds the work
 * times, and TakeSummary empties the slot; a summary not taken is replaced by the next.
 */
#include "shell/FrameRate.h"

#include <cstdio>

void CFrameRate::Part::Add(uint64_t us)
{
    totalUs += us;
    if (us > longestUs)
        longestUs = us;
}

void CFrameRate::FrameStarted(uint64_t startUs)
{
    if (!m_running) {
        m_running = true;
        m_windowStartUs = startUs;
        m_lastStartUs = startUs;
        m_current = Summary{};
        return;
    }
    // A clock that went backwards counts as no time rather than as a huge frame.
    const uint64_t frameUs = startUs > m_lastStartUs ? startUs - m_lastStartUs : 0;
    m_lastStartUs = startUs;
    ++m_current.frames;
    m_current.frame.Add(frameUs);
    // Closing happens before the closing frame's FrameWork, so its work goes to the next window.
    // Starts at 0, 0.4, 0.8 and 1.2 s give three intervals and the work of the first three frames.
    if (startUs - m_windowStartUs >= kWindowUs) {
        m_current.spanUs = startUs - m_windowStartUs;
        m_ready = m_current;
        m_hasReady = true;
        m_current = Summary{};
        m_windowStartUs = startUs;
    }
}

void CFrameRate::FrameWork(uint64_t updateUs, uint64_t paintUs, uint64_t swapUs)
{
    if (!m_running)
        return;
    m_current.update.Add(updateUs);
    m_current.paint.Add(paintUs);
    m_current.swap.Add(swapUs);
}

void CFrameRate::Break()
{
    // The unfinished window is dropped at the next FrameStarted, but a summary already waiting can
    // still be taken.
    m_running = false;
}

bool CFrameRate::TakeSummary(Summary* out)
{
    if (!m_hasReady)
        return false;
    *out = m_ready;
    m_hasReady = false;
    return true;
}

std::string CFrameRate::Describe(const Summary& s)
{
    const double n = s.frames > 0 ? double(s.frames) : 1.0;
    auto mean = [n](const Part& p) { return double(p.totalUs) / n / 1000.0; };
    auto longest = [](const Part& p) { return double(p.longestUs) / 1000.0; };
    char text[256];
    std::snprintf(text, sizeof text,
                  "%d frames in %.3f s: mean %.1f ms, longest %.1f ms; update %.2f ms (max %.2f), paint %.2f ms "
                  "(max %.2f), swap %.2f ms (max %.2f)",
                  s.frames, double(s.spanUs) / 1e6, mean(s.frame), longest(s.frame), mean(s.update),
                  longest(s.update), mean(s.paint), longest(s.paint), mean(s.swap), longest(s.swap));
    return text;
}
