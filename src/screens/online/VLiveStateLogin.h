#pragma once
// CVLiveStateLogin: the first screen of the online service and always the bottom one of the
// host's stack. It logs the player in (with a remember-me choice that logs in by itself next
// time), registers a new account once the service's terms are accepted, and asks for a
// forgotten password. The requests, and the chain of requests a successful login runs until the
// chat login, are the session's login chain (COnlineLoginChain), which tells this screen its
// progress; the screen keeps the fields, the pages and what they show. Only once the chain is
// through does the player reach the main menu (or, for a login the game asked for, the game's
// own menu).
//
// The page is drawn in the online service's look when the player entered the service from the
// front end (status 2), and in the game's own menu look for the logins the multiplayer menus
// (status 1) and the GV league (status 3) ask for.
#include "link/service/OnlineLoginChain.h"
#include "screens/online/VLiveScreen.h"

class ASprite;
class CCVLive;
class CCVLiveMessageBox;
class Menu;

class CVLiveStateLogin : public CVLiveScreen, public IOnlineLoginListener {
public:
    enum OnlineSubState {
        SUB_LOGIN = 1,
        SUB_REGISTER = 2,
        SUB_FORGOT = 3,
        SUB_WAITING = 4,
        SUB_TERMS = 5,
        SUB_MESSAGE = 6,
    };
    // Menu item ids.
    enum {
        ITEM_FORGOT_GO = 1,
        ITEM_LOGIN = 256,
        ITEM_FORGOT = 257,
        ITEM_REGISTER = 258,
        ITEM_USER = 259,
        ITEM_PASSWORD = 260,
        ITEM_REMEMBER = 261,
        ITEM_REG_GO = 512,
        ITEM_REG_USER = 513,
        ITEM_REG_EMAIL = 514,
        ITEM_REG_PASSWORD = 515,
        ITEM_REG_CONFIRM = 516,
        ITEM_REG_NEWS = 517,
        ITEM_TERMS_AGREE = 518,
        ITEM_TERMS_GO = 519,
        ITEM_FORGOT_USER = 768,
        ITEM_DIALOG_YES = 1792,
        ITEM_DIALOG_NO = 1793,
    };
    // The terms page's text window and scroll track.
    static constexpr int kTermsWindowHeight = 188;
    static constexpr int kTermsTrackHeight = 198;
    static constexpr int kFieldSize = 16;
    static constexpr int kEmailSize = 128;

    explicit CVLiveStateLogin(CVLiveScreenHandler* host);
    ~CVLiveStateLogin() override;
    // The host's first screen (the application hands this to the host).
    static CVLiveState* Make(CCVLive* host);

    int State() override { return CVLIVE_STATE_LOGIN; }
    bool IsProcess() override { return m_nSubState == SUB_WAITING; }
    void SwitchState() override;

    bool HandleEvent(const _event& e) override;
    bool HandleKey(int key) override;
    void UpdateAnimation() override;
    void Paint() override;

    void OnMenuItemClicked(int id) override;
    // The chat's observer: the chat login's outcome goes to the login chain.
    void OnChatConnected() override;
    void OnChatDisconnect(int code) override;

    // IOnlineLoginListener
    void OnLoginAccepted(int stamp) override;
    void OnLoginRegistered() override;
    void OnLoginPasswordSent() override;
    void OnLoginTerms() override;
    void OnLoginAvatar(CGLImage* picture) override;
    CVLiveAdvert* LoginAdvert() override;
    void OnLoginDone() override;
    void OnLoginFailed(int code, bool chat) override;

    void SetSubState(OnlineSubState s);
    void SaveProfile();
    void LoadProfile();

    // The registration checks in their order: 0 when every one passes, else the first error.
    static int CheckRegistration(const char* user, const char* password, const char* confirm, const char* email);

    // What the page holds (tests and the pages' drawing).
    int GetSubState() const { return m_nSubState; }
    int GetPrevSubState() const { return m_nPrevSubState; }
    int GetError() const { return m_nError; }
    const char* GetUserName() const { return m_szUserName; }
    const char* GetPassword() const { return m_szPassword; }
    const char* GetEmail() const { return m_szEmail; }
    bool IsNewsOn() const { return m_bNews; }
    bool IsAgreed() const { return m_bAgreed; }
    bool IsDialogOpen() const { return m_bLoginPending; }
    bool IsTermsChanged() const { return m_session.LoginChain().IsTermsChanged(); }
    const char* GetTermsText() const { return m_session.LoginChain().GetTermsText(); }
    const char* GetTermsVersion() const { return m_session.LoginChain().GetTermsVersion(); }
    int GetTermsOffset() const { return m_nOffset; }
    int GetTermsTextHeight() const { return m_nTextHeight; }
    // The scroll bar's length and top for the current offset; length 0 when the text fits.
    void GetScrollBar(int& length, int& top) const;
    int GetRequestTime() const { return m_session.LoginChain().GetRequestTime(); }
    Menu* GetPageMenu() const;
    Menu* GetDialogMenu() const { return m_pDialogMenu; }
    Menu* GetTermsMenu() const { return m_pTermsMenu; }
    // The game's look (statuses 1 and 3) rather than the online service's.
    bool IsGameLook() const;

private:
    // A request goes out: the page waits.
    void BeginRequest();
    void ShowError(int code);
    // The message page with a text of the online table.
    void ShowMessage(int titleId, int textId);
    void SendLogin();
    void SendRegister();
    const char* DeviceText() const;
    void OpenEditor(int titleId, char* field, bool masked, unsigned maxLength);
    void ClearSecrets();
    void WrapTerms();
    void ClampOffset();
    int LanguageSlot() const;
    const char* LanguageCode() const;

    void BuildLoginMenu();
    void BuildRegisterMenu();
    void BuildForgotMenu();
    void PlaceLoginPage();

    // The background, the page's panel frame at x, y and (with header) the service's name band;
    // the menu sprite, null when it is missing.
    ASprite* PaintBackdrop(int panel, int panelX, int panelY, bool header);
    void PaintPage(int page);
    void PaintLoginOnline();
    void PaintLoginGame();
    void PaintRegister();
    void PaintForgot();
    void PaintTerms();
    void PaintField(const _TouchRect& r, const char* text, bool masked, int font, int dy, int cut);

    char m_szUserName[kFieldSize] = {};
    char m_szPassword[kFieldSize] = {};
    char m_szConfirm[kFieldSize] = {};
    char m_szEmail[kEmailSize] = {};
    bool m_bNews = false;
    int m_nStamp = 0;
    _TouchRect m_fields[5] = {};
    Menu* m_pLoginMenu = nullptr;
    Menu* m_pRegisterMenu = nullptr;
    Menu* m_pForgotMenu = nullptr;
    Menu* m_pDialogMenu = nullptr;
    Menu* m_pTermsMenu = nullptr;
    bool m_bLoginPending = false;
    bool m_bBackToLogin = false;
    int m_nError = 0;
    int m_nSubState = 0;
    int m_nPrevSubState = 0;
    bool m_bAgreed = false;
    // The login came from the registration page (the profile screen follows the main menu).
    bool m_bFromRegistration = false;
    int m_nTextHeight = 0;
    int m_nBarLength = 0;
    int m_nBarPos = 0;
    int m_nOffset = 0;
    int m_nPrevOffset = 0;
    int m_nLastTouchY = 0;
    bool m_bDragging = false;
    int m_nSpeed = 0;
    bool m_bRememberPressed = false;
    // A field editor is open over the page.
    bool m_bEditing = false;
    // The page under the waiting overlay.
    int m_nPrevWaiting = SUB_LOGIN;
};
