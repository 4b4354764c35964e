#pragma once
// The drawing half of the online screens' host, as the screens and their widgets reach it: the
// host's graphics object, its 14 fonts and 5 sprites, and two small drawing helpers. The host of
// the online screens (CCVLive) implements it together with the stack half (CVLiveStateHandler,
// link/service/VLiveState.h), so one pointer serves a screen for both. No virtual destructor: the
// host is never deleted through it.
#include "link/service/VLiveState.h"

#include "engine/TouchRect.h"
#include "screens/online/CustomControl.h"

#include <functional>

class ASprite;
class CCVLiveFont;
class CGraphics;
class CImage;
class StringManager;

class CGLImage;

class CVLiveScreenHandler : public CVLiveStateHandler {
public:
    // The host's fonts and sprites.
    enum { FONT_COUNT = 14, SPRITE_COUNT = 5 };
    // Sprite slots: backgrounds; buttons, icons, avatars and the waiting panel; the country
    // plates; boxes and the small spinner; the reputation pictures.
    enum { SPRITE_BG = 0, SPRITE_MENU = 1, SPRITE_FLAG = 2, SPRITE_TEXTBOX = 3, SPRITE_EVALUATE = 4 };
    // A player's picture is this many pixels square, downloaded or stood in by the menu sprite,
    // whose plain default avatar is this frame.
    static constexpr int kAvatarSize = 64;
    static constexpr int kDefaultAvatarFrame = 113;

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

    // The on-screen keyboard its screens type on: the one the owner gives (the game's, which it
    // draws), else one of the host's own.
    void SetKeyboard(CCustomKeyboard* keyboard) { m_pKeyboard = keyboard; }
    CCustomKeyboard& GetKeyboard() { return m_pKeyboard ? *m_pKeyboard : m_ownKeyboard; }

    // The online texts its screens show (the host's table, not owned; null: none) and the
    // language slot they are in: text id 0..240 in that slot (-1) or the slot given, "?" for a
    // missing one.
    void SetStrings(const StringManager* table) { m_pStrings = table; }
    const char* GetString(int id, int slot = -1) const;
    int GetLanguageSlot() const;

    // The logged-in user's avatar, which the host keeps for its screens (owned; the old one is
    // freed when another is set).
    CGLImage* GetAvatarImage() const { return m_pAvatarImage; }
    void SetAvatarImage(CGLImage* image);

    // The game's own menu sprites (slot of its menus), for the pages drawn in the game's look;
    // the owner of the host gives where they come from. Null when it gave none.
    using GameSpriteSource = std::function<ASprite*(int slot)>;
    void SetGameMenuSprites(GameSpriteSource source) { m_gameSprites = std::move(source); }
    ASprite* GetGameMenuSprite(int slot) const { return m_gameSprites ? m_gameSprites(slot) : nullptr; }

protected:
    ~CVLiveScreenHandler();

private:
    CGLImage* m_pAvatarImage = nullptr;
    GameSpriteSource m_gameSprites;
    const StringManager* m_pStrings = nullptr;
    CCustomKeyboard* m_pKeyboard = nullptr;
    CCustomKeyboard m_ownKeyboard;
};

class CGLImage;
class CCVLiveMessageBox;
class Menu;
struct _event;

// CVLiveScreen: the drawing half of the online screens' base. Every online screen derives from
// it: it adds the standard two-button bar (back on the left, go on the right), an optional
// message box, the waiting overlay and the avatar drawing to the shared clients and watches of
// CVLiveState. The host (CCVLive) owns the screens on its stack.
class CVLiveScreen : public CVLiveState {
public:
    // The bar's two items.
    enum { ITEM_BACK = 0, ITEM_GO = 1 };
    // Text ids of the bar.
    static constexpr int kTextBack = 0;
    static constexpr int kTextGo = 3;
    // The dimming over a screen under a box or the waiting panel.
    static constexpr unsigned kDimColour = 0x80888888u;

    CVLiveScreen(CVLiveScreenHandler* host, bool cancel);
    ~CVLiveScreen() override;

    // The frame's touch event: the bar; false without one.
    virtual bool HandleEvent(const _event& e);
    // A key of the desktop keyboard (GvKey codes): the bar's arrows, Return (go) and Escape
    // (back). true when it was used.
    virtual bool HandleKey(int key);
    // Text typed on the desktop keyboard (UTF-8); screens that take text override it.
    virtual bool HandleText(const char*) { return false; }
    // The bar.
    virtual void Paint();
    // The shared clients' pump, then the bar (which may fire a click).
    void UpdateAnimation() override;
    // The waiting panel with its spinner over a dimmed screen.
    virtual void PaintLoading();
    // A 64x64 picture at x, y scaled to width x height (when both are positive): no picture
    // yet shows the waiting animation, a placeholder the default avatar.
    virtual void PaintAvatar(CGLImage* picture, int x, int y, int width, int height);

    // Shows or hides the go button.
    void EnableGo(bool enable);
    // The display text of an error code.
    const char* GetErrorString(int code) const;
    // The online text with that id, in the host's language (-1) or the slot given.
    const char* GetString(int id, int slot = -1) const;

    CVLiveScreenHandler* GetHost() const { return m_pHost; }
    Menu* GetMenu() const { return m_pMenu; }
    CCVLiveMessageBox* GetMessageBox() const { return m_pMessageBox; }

protected:
    // Makes the message box (kept until the screen goes).
    CCVLiveMessageBox* MessageBox();

    CVLiveScreenHandler* m_pHost;
    Menu* m_pMenu = nullptr;
    CCVLiveMessageBox* m_pMessageBox = nullptr;
};
