#pragma once
// The on-screen keyboard's text controls. Interim: never in edit mode until the online screens
// issue replaces it.

class CGraphics;

class CCustomControl {
public:
    static unsigned char s_bIsEditMode;
    static void HandlerEvent(int x, int y, bool pressed);
    static void Render(CGraphics* g);
};
