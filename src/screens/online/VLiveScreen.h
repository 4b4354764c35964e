#pragma once
// The drawing half of the online screens' host, as the screens and their widgets reach it: the
// host's graphics object, its 14 fonts and 5 sprites, and two small drawing helpers. The host of
// the online screens (CCVLive) implements it together with the stack half (CVLiveStateHandler,
// link/online/VLiveState.h), so one pointer serves a screen for both. No virtual destructor: the
// host is never deleted through it.
#include "link/online/VLiveState.h"

#include "engine/TouchRect.h"

class ASprite;
class CCVLiveFont;
class CGraphics;
class CImage;

class CVLiveScreenHandler : public CVLiveStateHandler {
public:
    // The host's fonts and sprites.
    enum { FONT_COUNT = 14, SPRITE_COUNT = 5 };
    // Sprite slots: backgrounds; buttons, icons, avatars and the waiting panel; the country
    // plates; boxes and the small spinner; the reputation pictures.
    enum { SPRITE_BG = 0, SPRITE_MENU = 1, SPRITE_FLAG = 2, SPRITE_TEXTBOX = 3, SPRITE_EVALUATE = 4 };

    // Clip 0,0,480,320 and fill it black.
    virtual void ClearScreen() = 0;
    // Font 0..13 (callers pass only those).
    virtual CCVLiveFont* GetFont(int index) = 0;
    virtual CGraphics* GetGraphics() = 0;
    // Sprite 0..4; null when its file could not be loaded (a null sprite draws nothing).
    virtual ASprite* GetASprite(int index) = 0;
    // A plain button: the rectangle filled blue.
    virtual void DrawButton(_TouchRect rect) = 0;
    // The image at x, y with the anchor bits of CGraphics.
    virtual void DrawImage(CImage* image, int x, int y, int anchor) = 0;

protected:
    ~CVLiveScreenHandler() = default;
};
