#pragma once
// The device display object: holds the device orientation for the menus; the 480 x 320
// landscape surface has one display mode (0). Created by CGame::Initialize, owned by CGame.
// Interim: the 2D drawing issue owns this class and may grow it.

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

private:
    int m_nDeviceOrientation;
};
