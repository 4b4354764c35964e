#pragma once
#include <cstdint>

class CMutableImage;

// CDisplay: the device display object CGame creates at start-up and keeps to the end. On this
// platform it only holds the device orientation; the screen-buffer operations are kept for the
// callers that ask them and report the one display mode, 0.
class CDisplay {
public:
    CDisplay();
    ~CDisplay();

    void SetDeviceOrientation(int orientation) { m_nDeviceOrientation = orientation; }
    int GetDeviceOrientation() const { return m_nDeviceOrientation; }
    int InitializeScreen() { return 1; }
    int UpdateScreen(int v) { return v; }
    void ResetScreen(int, int) {}
    int GetDisplayMode() const { return 0; }
    // Turns the screen buffer half round when the device is upside down (orientation 4).
    void UpdateOrientation();

private:
    int32_t m_nDeviceOrientation = 1;
    CMutableImage* m_pScreen = nullptr; // never created on this platform
    int32_t m_nScreenState = 0;
};
