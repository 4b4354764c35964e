#pragma once
// CCVLive: the host of the online service's screens. The application object creates it when the
// player enters the online service and deletes it when he leaves; while it exists it owns what the
// online screens draw with (its resource manager with the online packs, 14 fonts, 5 sprites and
// the text tables) and a stack of screens, whose top gets the frame's touch and keys, its update
// and the painting. It also keeps the two small files of the online data folder: the remembered
// account (the password itself sealed in protected storage, never in the file) and the trophies
// won offline that wait to be awarded online.
#include "link/service/OnlineLoginChain.h"
#include "screens/online/VLiveScreen.h"

#include <cstdint>
#include <string>
#include <vector>

class ASprite;
class CCVLiveFont;
class CGLImage;
class CGraphics;
class CImage;
class CResFile;
class CResourceManager;
class CTouchpad;
class COnlineSession;
class ProtectedStore;
class CVLiveScreen;
class StringManager;

class CCVLive : public CVLiveScreenHandler {
public:
    enum { STACK_SLOTS = 20, MAX_DEPTH = 19 };
    static constexpr int kProfileHeaderSize = 31;
    static constexpr int kProfileFieldSize = 16;

    // session: the online session the screens work in (the host is its service host while it
    // lives). The three pointers are embedding options the game does not use (null). language:
    // the online language slot 0..5; device: the text sent with every login (null: none);
    // showLogout: the main menu shows its log-out-and-leave button.
    CCVLive(COnlineSession& session, void*, void*, void*, int language, const char* device, bool showLogout);
    virtual ~CCVLive();
    CCVLive(const CCVLive&) = delete;
    CCVLive& operator=(const CCVLive&) = delete;

    // Mounts the packs, makes the fonts, sprites and text tables and pushes the login screen;
    // the result of that push. Called once after construction (Update calls it if not).
    int Initialize();
    // One frame: the pointer (when the screens are shown) and the keys typed since the last frame
    // go to the top screen, popped screens are deleted, pending invitation and disconnection
    // screens are shown. true: the service asks the game to leave it (the stack is empty or a
    // screen asked).
    bool Update();
    // Draws the top screen; with none, asks the game to leave.
    void Paint();

    // A key of the desktop keyboard (GvKey codes) and typed text, kept for the next Update.
    void KeyEvent(int key);
    void TextEvent(const char* utf8);

    // CVLiveStateHandler
    int PushCVLiveState(CVLiveState* state) override;
    int PopCVLiveState(bool switchState) override;
    CVLiveState* GetCurState() override;
    void TerminateGame() override { m_bTerminate = true; }
    COnlineSession& GetSession() override { return m_session; }
    CVLiveState* GetChatState() override;
    void QueueDisconnect(CVLiveState* returnTo) override;
    void QueueInvitation(CVLiveState* returnTo, const char* room, const char* inviter, const char* reason) override;
    // CVLiveScreenHandler
    void ClearScreen() override;
    CCVLiveFont* GetFont(int index) override;
    CGraphics* GetGraphics() override;
    ASprite* GetASprite(int index) override;
    void DrawButton(_TouchRect rect) override;
    void DrawImage(CImage* image, int x, int y, int anchor) override;

    // Deletes the popped screens (those above the depth).
    void PopCVLiveStateAction();
    // Pops and deletes at once down to the lowest chat screen; 0 when there is none.
    int PopToStateChat();
    int GetDepth() const { return m_nDepth; }
    CVLiveState* GetStateAt(int slot) const { return slot >= 0 && slot < STACK_SLOTS ? m_pStack[slot] : nullptr; }
    bool IsExitRequested() const { return m_bTerminate; }
    // The game took the request and keeps the screens (a login for multiplayer, still logged in):
    // they are asked to leave again only by the next screen that does.
    void ClearExitRequest() { m_bTerminate = false; }
    bool IsInitialized() const { return m_bInitialized; }

    int GetLanguage() const { return m_nLanguage; }
    // The flag plate index of the language (default avatars and localised buttons).
    int GetLanguageFlagIndex() const;
    // The frame of the menu sprite that stands in for an avatar picture: the language's default
    // avatar for a placeholder (a picture loaded empty), the plain default avatar when none was
    // loaded; -1 for a real picture, which is drawn itself.
    static int AvatarStandIn(const CGLImage* picture, int languageFlagIndex);
    // The game's own online menus draw these two in the service's look, at `scale` of their size
    // with the top-left corner at x, y. The logged-in user's avatar (GetAvatarImage, loaded by the
    // login): a real picture as its 64 x 64 square, else its stand-in frame.
    void PaintUserAvatar(CGraphics* g, int x, int y, float scale);
    // A country's plate (the flag sprite's 60 x 40 frame of the code); false, and nothing drawn,
    // for a code the service's list does not know or without the sprite.
    bool PaintCountryPlate(CGraphics* g, const char* code, int x, int y, float scale);
    const char* GetDeviceText() const { return m_pDevice; }
    bool IsShowLogout() const { return m_bShowLogout; }
    CVLiveAdvert& GetAdvert() { return m_advert; }
    CGLImage* GetAdvertImage() const { return m_pAdvertImage; }
    // Takes the picture (owned; the old one is freed).
    void SetAdvertImage(CGLImage* image);
    // The pending disconnection screen (null: none).
    CVLiveState* GetPendingDisconnect() const { return m_pPendingDisconnect; }
    CVLiveState* GetPendingInvitation() const { return m_pPendingInvitation; }
    // The invitation screen is done with (it clears the host's pointer itself).
    void ClearPendingInvitation() { m_pPendingInvitation = nullptr; }
    // Further invitations go to this screen (one the invitation screen made to carry on its
    // queue); the screen pending until now is no longer the host's.
    void SetPendingInvitation(CVLiveState* invitation) { m_pPendingInvitation = invitation; }
    int GetFramesPerSecond() const { return m_nFps; }

    // The first screen, which the owner gives before Initialize (the game's is the login
    // screen; the start pushes nothing without one), and the invitation screen (the chat's
    // invitation screen unless set otherwise; an invitation is dropped without one).
    using ScreenMaker = CVLiveState* (*)(CCVLive* host);
    using InvitationMaker = CVLiveState* (*)(CCVLive* host, CVLiveState* returnTo);
    using InvitationAdder = void (*)(CVLiveState* invitation, const char* room, const char* inviter, const char* reason);
    void SetLoginMaker(ScreenMaker maker) { m_pfnLogin = maker; }
    ScreenMaker GetLoginMaker() const { return m_pfnLogin; }
    void SetInvitationMaker(InvitationMaker maker, InvitationAdder adder)
    {
        m_pfnInvitation = maker;
        m_pfnInvitationAdd = adder;
    }

    // ---- the remembered account of the online data folder (no instance needed) ----------------

    // The remembered account in "gvb_profile.sav": the remember flag, the user name and the login
    // stamp (written when above 0). The password goes to protected storage when remember is set
    // and is removed from it otherwise; the file's password field is always zeros. 1 done, 0
    // when the file cannot be written.
    static int SaveUserInfo(const ProtectedStore& store, bool remember, const char* user, const char* password,
                            int stamp);
    // Reads it back into the buffers (user and password cut to their size - 1); the stamp is 0
    // for a file without one. A password in the clear from an older file is moved into protected
    // storage and the file is written again without it. 0 for null buffers, a missing file, a file
    // of 31 bytes or less or with another header (such a damaged file is set aside).
    static int ReadUserInfo(const ProtectedStore& store, char* user, int userSize, char* password, int passwordSize,
                            int* stamp);
    // The remember flag of the file (false when there is none).
    static bool ReadRememberFlag();

    // The first online pack found missing or damaged by Initialize (null: all usable). Without
    // one of them the screens would show no word or picture: the game keeps the service closed.
    const char* GetUnusablePack() const { return m_pUnusablePack; }

private:
    // false when the pack is missing or damaged (and named in the log).
    bool MountPack(const char* name, bool keep);
    // false when a font could not be read.
    bool LoadFonts();
    void LoadSprites();
    // false when the texts are incomplete.
    bool LoadTexts();
    CVLiveScreen* TopScreen();
    bool IsOnStack(const CVLiveState* state) const;
    // The pending invitation screen draws over and returns to this screen.
    void SetInvitationReturn(CVLiveState* returnTo);

    StringManager* m_pStringManager = nullptr;
    ASprite* m_pSprites[SPRITE_COUNT] = {};
    CVLiveState* m_pPendingInvitation = nullptr;
    CVLiveState* m_pPendingDisconnect = nullptr;
    bool m_bPopPending = false;
    bool m_bTerminate = false;
    bool m_bInitialized = false;
    const char* m_pUnusablePack = nullptr;
    CResFile* m_pResFile = nullptr;
    CResourceManager* m_pResourceManager = nullptr;
    CCVLiveFont* m_pFonts[FONT_COUNT] = {};
    CVLiveState* m_pStack[STACK_SLOTS] = {};
    // Popped screens whose slot was taken again before the next update.
    std::vector<CVLiveState*> m_popped;
    int m_nDepth = 0;
    int m_nLanguage;
    char* m_pDevice = nullptr;
    bool m_bShowLogout;
    CVLiveAdvert m_advert;
    CGLImage* m_pAdvertImage = nullptr;
    unsigned m_nFpsTime = 0;
    int m_nFpsFrames = 0;
    int m_nFps = 0;
    // Keys and typed text since the last update.
    std::vector<int> m_keys;
    std::vector<std::string> m_texts;

    COnlineSession& m_session;
    ScreenMaker m_pfnLogin = nullptr;
    InvitationMaker m_pfnInvitation = nullptr;
    InvitationAdder m_pfnInvitationAdd = nullptr;
    // The touch reader of the online screens.
    CTouchpad* m_pTouchpad = nullptr;
};
