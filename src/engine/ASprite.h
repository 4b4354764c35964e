#pragma once
// A 2D sprite (modules, frames, animations) drawn through CGraphics. Interim: loads and draws
// nothing until the sprites issue replaces it.

class CGraphics;

class ASprite {
public:
    ASprite() {}
    ASprite(const char* name, int images, bool flip);
    void SetCurrentAnimation(int slot, int animation, int loop);
    void PaintFrame(CGraphics* g, int frame, int x, int y);
};
