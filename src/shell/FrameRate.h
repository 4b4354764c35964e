#pragma once
// The frame-rate readout: the frame loop hands it the times of every drawn frame, and once a
// second it has a summary ready (frames shown, the mean and the longest frame, and how long the
// update, the paint and the showing of the frame took), which the loop logs at debug level.
// Times are in microseconds of a steady clock.

#include <cstdint>
#include <string>

class CFrameRate {
public:
    struct Part {
        uint64_t totalUs = 0;
        uint64_t longestUs = 0;
        void Add(uint64_t us);
    };
    struct Summary {
        int frames = 0;      // frames shown in the window
        uint64_t spanUs = 0; // the window's length
        Part frame;          // start to start of consecutive frames
        Part update;
        Part paint;
        Part swap;           // flush, finish and swap: where a deferring driver draws
    };

    static constexpr uint64_t kWindowUs = 1000000;

    // A drawn frame began at startUs (after the previous one, unless a pause came between).
    // The first frame, and the first after Break, only opens the window.
    void FrameStarted(uint64_t startUs);
    // Its update, paint and swap times, given once the frame was shown.
    void FrameWork(uint64_t updateUs, uint64_t paintUs, uint64_t swapUs);
    // A pause: the gap until the next frame is not a frame; the window starts again there.
    void Break();
    // True once a window of at least a second has closed; its summary is then in `out` and the
    // next window starts at the frame that closed it.
    bool TakeSummary(Summary* out);

    // One line of text, for instance
    // "29 frames in 1.003 s: mean 34.6 ms, longest 35.9 ms; update 0.81 ms (max 1.20), ...".
    static std::string Describe(const Summary& s);

private:
    bool m_running = false;
    uint64_t m_windowStartUs = 0;
    uint64_t m_lastStartUs = 0;
    Summary m_current{};
    Summary m_ready{};
    bool m_hasReady = false;
};
