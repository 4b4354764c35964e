/*
 * Runs the online login page and the pages around it: registration, terms, forgotten password,
 * waiting and messages. SetSubState moves between them, and input, animation and drawing read
 * m_nSubState to pick what to do. Clicks arrive in OnMenuItemClicked, which opens a field editor
 * or starts a request on the session's login chain, and the chain answers through the OnLogin
 * methods. BeginRequest puts up the waiting page before the chain is called, so a reply finds the
 * states in order. The name, password and e-mail buffers are shared by the pages, and entering a
 * form afresh wipes the ones it uses.
 */
#include "screens/online/VLiveStateLogin.h"

#include "screens/ScreensApp.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "link/service/OnlineLanguage.h"
#include "link/service/VXPlayerLogin.h"
#include "platform/Log.h"
#include "platform/PlatformEvent.h"
#include "engine/MenuStyle.h"
#include "screens/online/CVLive.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveStateEdit.h"
#include "screens/online/VLiveStateMenu.h"
#include "screens/online/VLiveStateProfile.h"
#include "screens/online/VLiveWidgets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Online texts.
enum {
    // Indices for GetString, so they must keep matching the online string table.
    TXT_BACK = 0,
    TXT_USER = 4,
    TXT_PASSWORD = 5,
    TXT_LOGIN = 6,
    TXT_FORGOT = 7,
    TXT_FORGOT_HELP = 8,
    TXT_REG_USER = 10,
    TXT_REG_EMAIL = 11,
    TXT_REG_PASSWORD = 12,
    TXT_REG_CONFIRM = 13,
    TXT_REG_NEWS = 14,
    TXT_REGISTER = 15,
    TXT_MESSAGE_TITLE = 22,
    TXT_FORGOT_GO = 42,
    TXT_REMEMBER = 46,
    TXT_YES = 163,
    TXT_NO = 164,
    TXT_PASSWORD_SENT = 186,
    TXT_TERMS_AGREE = 203,
    TXT_REGISTERED = 205,
    TXT_DONE_TITLE = 240,
};
// The game's own title of the login page in its look.
constexpr int kGameTextTitle = 1769;

// Online fonts.
enum { FONT_LABEL = 3, FONT_TERMS = 6, FONT_NEWS = 13 };

// Sprites of the online host.
constexpr int S_BG = CVLiveScreenHandler::SPRITE_BG;
constexpr int S_MENU = CVLiveScreenHandler::SPRITE_MENU;

// The terms page's text window.
constexpr int kTermsX = 55, kTermsY = 30, kTermsW = 370, kTermsClipW = 400;
// WrapTerms measures the text at this width and PaintTerms draws it at the same one. If the two
// differed, the scroll limit and the bar would no longer fit the text on screen.
constexpr int kTermsWrap = 350;
constexpr int kScrollX = 420, kScrollTrackY = 25, kScrollMinLength = 10;
// A flung terms text slows down by this much per frame.
constexpr int kFlingFriction = 5;

// The game's menu sprites the game look uses.
enum { GAME_SPRITE_BG = 5 };

constexpr int kLoginUserX = 107;

_TouchRect Rect(int x, int y, int w, int h)
{
    // The casts are needed because brace initialisation refuses to narrow an int. Callers must
    // pass values an int16_t can hold; the ones here lie within the 480 by 320 screen.
    return _TouchRect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w), static_cast<int16_t>(h)};
}

void Wipe(char* buffer, std::size_t size)
{
    // A plain memset on a buffer that is not read again may be dropped by the compiler;
    // explicit_bzero is not. The whole buffer is cleared, not just the text up to its end, and
    // what remains is an empty string.
    explicit_bzero(buffer, size);
}

CFont* GameFont(int index)
{
    IGameApp* app = GameApp();
    return app ? app->GetFont(index) : nullptr;
}

} // namespace

// Sets up the page and, when a stored name and password are both there, sends the login at once.
// The order counts: the listener, then the page, then the profile, then the request.
CVLiveStateLogin::CVLiveStateLogin(CVLiveScreenHandler* host)
    : CVLiveScreen(host, true)
{
    EnableGo(false);
    MessageBox();
    // The chain's replies reach this object through the listener, so it is set before a request
    // can go out.
    m_session.LoginChain().SetListener(this);
    SetSubState(SUB_LOGIN);
    m_nStamp = 0;
    // The remember-me box starts as the player left it.
    m_session.m_bAutoLogin = CCVLive::ReadRememberFlag();
    // Must come after SetSubState(SUB_LOGIN), which wipes the name and password buffers. Loaded
    // any earlier, the profile would be lost.
    LoadProfile();
    if (m_szUserName[0] && m_szPassword[0]) {
        SendLogin();
    } else {
        // An incomplete profile does not log in. A name that was read stays in its field for the
        // player, while the password is cleared.
        Wipe(m_szPassword, sizeof m_szPassword);
    }

    // The dialog and terms menus are made here and not on the first visit, as the message and
    // terms pages use them without a null test.
    m_pDialogMenu = new Menu(0, 0);
    if (MenuItem* yes = m_pDialogMenu->AddMenuItem(this, ITEM_DIALOG_YES, GetString(TXT_YES), Rect(263, 190, 79, 32)))
        yes->SetPic(S_MENU, 16, 263 - 408, 190 - 283);
    if (MenuItem* no = m_pDialogMenu->AddMenuItem(this, ITEM_DIALOG_NO, GetString(TXT_NO), Rect(136, 190, 79, 32)))
        no->SetPic(S_MENU, 15, 136, 190 - 283);

    m_pTermsMenu = new Menu(0, 0);
    m_pTermsMenu->AddMenuItem(this, ITEM_TERMS_AGREE, nullptr, Rect(48, 228, 370, 32));
    if (MenuItem* go = m_pTermsMenu->AddMenuItem(this, ITEM_TERMS_GO, nullptr, Rect(176, 262, 127, 36)))
        go->SetFont(0);
}

CVLiveState* CVLiveStateLogin::Make(CCVLive* host)
{
    return new CVLiveStateLogin(host);
}

CVLiveStateLogin::~CVLiveStateLogin()
{
    // Done before the object's memory is released, so the passwords do not linger in it.
    ClearSecrets();
    // A page that was not opened leaves its menu null, which delete accepts.
    delete m_pLoginMenu;
    delete m_pRegisterMenu;
    delete m_pForgotMenu;
    delete m_pDialogMenu;
    delete m_pTermsMenu;
    // Detaches only if the chain still points here. Should another listener have taken the place,
    // clearing it would cut that one off from its replies.
    if (m_session.LoginChain().GetListener() == this)
        m_session.LoginChain().SetListener(nullptr);
}

void CVLiveStateLogin::ClearSecrets()
{
    Wipe(m_szPassword, sizeof m_szPassword);
    Wipe(m_szConfirm, sizeof m_szConfirm);
}

// Chooses between the two designs of the login page. Status 1 and 3 give the game's look; other
// values give the online look, as does the 2 used when there is no app. OnLoginDone tests for the
// same two values to switch the game's menu.
bool CVLiveStateLogin::IsGameLook() const
{
    IGameApp* app = GameApp();
    const int status = app ? app->GetCorvaneLiveStatus() : 2;
    return status == 1 || status == 3;
}

int CVLiveStateLogin::LanguageSlot() const
{
    return m_pHost ? m_pHost->GetLanguageSlot() : 0;
}

const char* CVLiveStateLogin::LanguageCode() const
{
    return ServerLanguageCode(LanguageSlot());
}

// Gives the menu that belongs to the current page. It is null while waiting and under a message
// without yes and no buttons, so callers have to allow for that.
Menu* CVLiveStateLogin::GetPageMenu() const
{
    switch (m_nSubState) {
    case SUB_LOGIN:
        return m_pLoginMenu;
    case SUB_REGISTER:
        return m_pRegisterMenu;
    case SUB_FORGOT:
        return m_pForgotMenu;
    case SUB_TERMS:
        return m_pTermsMenu;
    case SUB_MESSAGE:
        return m_bLoginPending ? m_pDialogMenu : nullptr;
    default:
        return nullptr;
    }
}

// ---- the profile -------------------------------------------------------------------------------

void CVLiveStateLogin::SaveProfile()
{
    CCVLive::SaveUserInfo(m_session.GetProtectedStore(), m_session.m_bAutoLogin, m_szUserName, m_szPassword, m_nStamp);
}

void CVLiveStateLogin::LoadProfile()
{
    CCVLive::ReadUserInfo(m_session.GetProtectedStore(), m_szUserName, kFieldSize, m_szPassword, kFieldSize, &m_nStamp);
}

void CVLiveStateLogin::SwitchState()
{
    // Back from a field editor the page only reads its field: the profile is written when the
    // player comes back from the service's other screens (a switch of account, a logout).
    if (m_bEditing) {
        // Cleared on the way back from the editor, so that the next return from another screen
        // takes the saving path again.
        m_bEditing = false;
        return;
    }
    GV_LOG_INFO("[CVLiveStateLogin] back on top");
    // After a finished login OnLoginDone has wiped the buffers, so this hands over an empty name
    // and password together with the current remember flag.
    if (m_nSubState == SUB_LOGIN)
        SaveProfile();
    m_session.LoginChain().ClearPending();
}

// ---- pages -------------------------------------------------------------------------------------

void CVLiveStateLogin::BuildLoginMenu()
{
    if (m_pLoginMenu)
        return;
    // The items start with one-pixel rectangles. PlaceLoginPage gives them their real places right
    // after this on the same entry, and the menu cannot be used sensibly before that.
    m_pLoginMenu = new Menu(0, 0);
    struct Titled {
        int id, text, frame, selFrame, font;
    };
    const Titled titled[] = {
        {ITEM_LOGIN, TXT_LOGIN, 14, 180, 7},
        {ITEM_REGISTER, TXT_REGISTER, 12, 181, 9},
        {ITEM_FORGOT, TXT_FORGOT, 13, 179, 9},
    };
    for (const Titled& t : titled) {
        if (MenuItem* item = m_pLoginMenu->AddMenuItem(this, t.id, GetString(t.text), Rect(0, 0, 1, 1))) {
            item->SetPic(S_MENU, t.frame, 0, 0);
            item->SetSelPic(S_MENU, t.selFrame, 0, 0);
            item->SetFont(t.font);
        }
    }
    for (int id : {ITEM_REMEMBER, ITEM_USER, ITEM_PASSWORD})
        m_pLoginMenu->AddMenuItem(this, id, nullptr, Rect(0, 0, 1, 1));
}

// Must run after m_fields is filled, because the name and password items take their touch areas
// from it. Asking for the look on each fresh entry lets one menu serve both designs: the login
// button sits at 107,213 online and at 246,208 in the game look.
void CVLiveStateLogin::PlaceLoginPage()
{
    const bool game = IsGameLook();
    struct Place {
        int id;
        _TouchRect online, inGame;
    };
    const Place places[] = {
        {ITEM_LOGIN, Rect(107, 213, 267, 36), Rect(246, 208, 150, 39)},
        {ITEM_REGISTER, Rect(107, 256, 127, 36), Rect(84, 255, 150, 39)},
        {ITEM_FORGOT, Rect(246, 256, 127, 36), Rect(246, 255, 150, 39)},
        {ITEM_REMEMBER, Rect(107, 182, 160, 26), Rect(105, 212, 158, 25)},
        {ITEM_USER, m_fields[0], m_fields[0]},
        {ITEM_PASSWORD, m_fields[1], m_fields[1]},
    };
    for (const Place& p : places) {
        if (MenuItem* item = m_pLoginMenu->GetItemById(p.id))
            item->SetRect(game ? p.inGame : p.online);
    }
    // The game look draws its own buttons and labels.
    for (int id : {ITEM_LOGIN, ITEM_REGISTER, ITEM_FORGOT}) {
        if (MenuItem* item = m_pLoginMenu->GetItemById(id))
            item->SetVisible(true);
    }
}

void CVLiveStateLogin::BuildRegisterMenu()
{
    if (m_pRegisterMenu)
        return;
    m_pRegisterMenu = new Menu(0, 0);
    if (MenuItem* go = m_pRegisterMenu->AddMenuItem(this, ITEM_REG_GO, GetString(TXT_REGISTER), Rect(107, 248, 247, 36))) {
        go->SetPic(S_MENU, 134, 0, 0);
        go->SetSelPic(S_MENU, 178, 0, 0);
        go->SetFont(0);
    }
    // The ids from ITEM_REG_USER on must be consecutive and in the order of m_fields: user,
    // e-mail, password, confirmation. PaintRegister finds a field's item by the same sum.
    for (int i = 0; i < 4; ++i)
        m_pRegisterMenu->AddMenuItem(this, ITEM_REG_USER + i, nullptr, m_fields[i]);
    m_pRegisterMenu->AddMenuItem(this, ITEM_REG_NEWS, nullptr, m_fields[4]);
}

void CVLiveStateLogin::BuildForgotMenu()
{
    if (m_pForgotMenu)
        return;
    m_pForgotMenu = new Menu(0, 0);
    m_pForgotMenu->AddMenuItem(this, ITEM_FORGOT_USER, nullptr, m_fields[0]);
}

// Records the page being left, resets the shared go and back buttons and prepares the new page.
// Asking for the current page does nothing, so its fields and scroll position stay. Back from the
// terms and the terms' continue button assign m_nSubState themselves first, to choose what this
// method sees as the page left.
void CVLiveStateLogin::SetSubState(OnlineSubState s)
{
    if (s == m_nSubState)
        return;
    const int from = m_nSubState;
    m_nPrevSubState = from;
    m_nSubState = s;
    GV_LOG_INFO("[CVLiveStateLogin] page %d", static_cast<int>(s));
    EnableGo(false);
    if (m_pMenu) {
        if (MenuItem* back = m_pMenu->GetItemById(ITEM_BACK))
            back->SetRect(Rect(0, 283, 72, 32));
    }

    switch (s) {
    case SUB_LOGIN:
        if (IsGameLook()) {
            m_fields[0] = Rect(103, 129, 283, 25);
            m_fields[1] = Rect(103, 179, 283, 25);
            if (m_pMenu) {
                if (MenuItem* back = m_pMenu->GetItemById(ITEM_BACK))
                    back->SetRect(Rect(10, 260, 66, 40));
            }
        } else {
            m_fields[0] = Rect(kLoginUserX, 79, 266, 50);
            m_fields[1] = Rect(kLoginUserX, 128, 266, 50);
        }
        // After a message the typed name and password stay, so the player can correct them. The
        // rectangles above are set even then, because another page may have changed m_fields in
        // between.
        if (from == SUB_MESSAGE)
            break;
        BuildLoginMenu();
        PlaceLoginPage();
        Wipe(m_szUserName, sizeof m_szUserName);
        ClearSecrets();
        break;
    case SUB_REGISTER:
        // After a request or a message the form keeps its text and its news tick. Neither of those
        // pages touches m_fields, so the positions still hold. Coming from the terms page, the
        // form starts empty.
        if (from == SUB_WAITING || from == SUB_MESSAGE)
            break;
        // Set before BuildRegisterMenu, which gives these rectangles to its items.
        m_fields[0] = Rect(56, 97, 172, 45);
        m_fields[1] = Rect(251, 97, 172, 45);
        m_fields[2] = Rect(56, 152, 172, 45);
        m_fields[3] = Rect(251, 152, 172, 45);
        m_fields[4] = Rect(56, 205, 250, 40);
        BuildRegisterMenu();
        Wipe(m_szUserName, sizeof m_szUserName);
        Wipe(m_szEmail, sizeof m_szEmail);
        ClearSecrets();
        m_bNews = false;
        break;
    case SUB_FORGOT:
        EnableGo(true);
        if (m_pMenu) {
            if (MenuItem* go = m_pMenu->GetItemById(ITEM_GO))
                go->SetTitle(GetString(TXT_FORGOT_GO));
        }
        m_fields[0] = Rect(107, 111, 266, 50);
        BuildForgotMenu();
        // The menu is kept after the first visit and BuildForgotMenu then returns early, so the
        // rectangle is given again here.
        if (MenuItem* field = m_pForgotMenu->GetItemById(ITEM_FORGOT_USER))
            field->SetRect(m_fields[0]);
        Wipe(m_szUserName, sizeof m_szUserName);
        break;
    case SUB_WAITING:
        break;
    case SUB_TERMS:
        // Agreement does not carry over from an earlier visit: the box is unticked, the continue
        // button disabled and the text back at its top.
        m_bAgreed = false;
        if (MenuItem* go = m_pTermsMenu->GetItemById(ITEM_TERMS_GO)) {
            go->SetEnable(false);
            go->SetSelected(false);
        }
        WrapTerms();
        m_nOffset = m_nPrevOffset = 0;
        m_nBarPos = 0;
        m_nSpeed = 0;
        m_bDragging = false;
        break;
    case SUB_MESSAGE:
        // These are the texts for the code in m_nError, which ShowError and OnLoginFailed store
        // beforehand. ShowMessage puts its own texts over them afterwards.
        MessageBox()->SetTitle(GetString(TXT_MESSAGE_TITLE));
        MessageBox()->SetText(GetErrorString(m_nError));
        // The page under the message should be the one that sent the request, not the waiting
        // panel. Going from register through waiting to a message leaves SUB_REGISTER in
        // m_nPrevSubState.
        if (from == SUB_WAITING)
            m_nPrevSubState = m_nPrevWaiting;
        break;
    }
    // Kept for Paint, which draws this page under the waiting panel, and for the message case
    // above.
    if (s == SUB_WAITING)
        m_nPrevWaiting = from;
}

void CVLiveStateLogin::WrapTerms()
{
    // Without a font both stay 0. ClampOffset then has a limit of 0 and GetScrollBar reports no
    // bar.
    m_nTextHeight = 0;
    m_nBarLength = 0;
    CCVLiveFont* font = m_pHost ? m_pHost->GetFont(FONT_TERMS) : nullptr;
    if (!font)
        return;
    const int lines = font->InitPage(GetTermsText(), kTermsWrap);
    // 40 wrapped lines of 12 pixels make a height of 480. The bar takes the same share of its
    // track as the window takes of the text, so a text twice as high as the window gets a bar half
    // the track long.
    m_nTextHeight = lines * font->GetLineHeight();
    // A text that fits the window has no bar at all.
    if (m_nTextHeight > kTermsWindowHeight)
        m_nBarLength = kTermsTrackHeight * kTermsWindowHeight / m_nTextHeight;
}

void CVLiveStateLogin::ClampOffset()
{
    // The furthest offset is where the end of the text meets the window's lower edge, and a
    // shorter text has a limit of 0 and cannot move. With a limit of 300, an offset of 310 becomes
    // 300. Clearing the speed at both ends stops a fling there.
    const int limit = std::max(0, m_nTextHeight - kTermsWindowHeight);
    if (m_nOffset < 0) {
        m_nOffset = 0;
        m_nSpeed = 0;
    } else if (m_nOffset > limit) {
        m_nOffset = limit;
        m_nSpeed = 0;
    }
}

// Turns the scroll offset into the bar's place for PaintTerms. A length of 0 means that no bar is
// drawn.
void CVLiveStateLogin::GetScrollBar(int& length, int& top) const
{
    length = 0;
    top = kScrollTrackY;
    const int range = m_nTextHeight - kTermsWindowHeight;
    // A text that fits leaves here, which also keeps a zero range out of the division below.
    if (range <= 0)
        return;
    length = std::max(m_nBarLength, kScrollMinLength);
    // The bar's free travel is the track less its length, taken after the minimum length is
    // applied. At the full offset the bar therefore ends exactly where the track does, and halfway
    // through the text it stands halfway along that travel.
    top = kScrollTrackY + m_nOffset * (kTermsTrackHeight - length) / range;
}

// ---- requests ----------------------------------------------------------------------------------

void CVLiveStateLogin::BeginRequest()
{
    // The waiting page takes neither touches nor keys, so a second request cannot be started from
    // the page while one is running.
    SetSubState(SUB_WAITING);
}

const char* CVLiveStateLogin::DeviceText() const
{
    // The cast gives null for a missing host as well as for one that is not a CCVLive, and the
    // request then goes out with a null device text.
    const CCVLive* cvlive = dynamic_cast<const CCVLive*>(m_pHost);
    return cvlive ? cvlive->GetDeviceText() : nullptr;
}

void CVLiveStateLogin::SendLogin()
{
    // Worked out before BeginRequest, which overwrites both of the states it reads. It is true
    // when the login follows a registration, as after the yes button on the registered message,
    // and OnLoginDone then opens the profile page too.
    m_bFromRegistration = m_nSubState == SUB_REGISTER || (m_nSubState == SUB_MESSAGE && m_nPrevSubState == SUB_REGISTER);
    BeginRequest();
    m_session.LoginChain().SendLogin(m_szUserName, m_szPassword, m_nStamp, DeviceText(), LanguageCode());
}

void CVLiveStateLogin::SendRegister()
{
    BeginRequest();
    m_session.LoginChain().SendRegister(m_szUserName, m_szPassword, m_szEmail, m_bNews, DeviceText(), LanguageCode());
}

// Returns the code of the first rule that fails, or 0 when the form can be sent. The order decides
// what the player is told: an empty name together with two different passwords is reported as the
// empty name.
int CVLiveStateLogin::CheckRegistration(const char* user, const char* password, const char* confirm, const char* email)
{
    if (!user || !*user)
        return CVL_ERR_USER_EMPTY;
    if (!CheckInput(user) || !CheckInput(password) || !CheckInput(confirm))
        return CVL_ERR_BAD_CHARACTERS;
    if (!password || !*password || !confirm || !*confirm)
        return CVL_ERR_CONFIRM_EMPTY;
    if (std::strcmp(password, confirm) != 0)
        return CVL_ERR_CONFIRM_DIFFERS;
    if (!email || !*email)
        return CVL_ERR_EMAIL_EMPTY;
    if (!CheckEmail(email))
        return CVL_ERR_EMAIL_SPACE;
    return 0;
}

// The editor gets the address of the page's own buffer. Callers pass the buffer's size less one as
// the longest text, which leaves room for the closing zero.
void CVLiveStateLogin::OpenEditor(int titleId, char* field, bool masked, unsigned maxLength)
{
    if (!m_pHost)
        return;
    CVLiveStateEdit* editor = new CVLiveStateEdit(m_pHost, GetString(titleId), field, masked, maxLength);
    // A pushed editor is left to the host; if the push fails it is still owned here and is
    // deleted. The flag tells SwitchState that the next return comes from an editor and needs no
    // saving.
    if (m_pHost->PushCVLiveState(editor))
        m_bEditing = true;
    else
        delete editor;
}

void CVLiveStateLogin::ShowError(int code)
{
    // Stored first, because SetSubState looks up the message text from it.
    m_nError = code;
    SetSubState(SUB_MESSAGE);
}

void CVLiveStateLogin::ShowMessage(int titleId, int textId)
{
    // Has to come first: entering the message page fills the box with the error texts, which would
    // replace the two set below.
    SetSubState(SUB_MESSAGE);
    MessageBox()->SetTitle(GetString(titleId));
    MessageBox()->SetText(GetString(textId));
}

// Takes the clicks of the page menus, the dialog and the base screen's buttons. HandleKey also
// calls it directly for keys that act as a button. Ids without a case go to the base class.
void CVLiveStateLogin::OnMenuItemClicked(int id)
{
    switch (id) {
    case ITEM_BACK:
        if (m_nSubState == SUB_LOGIN) {
            if (m_pHost)
                m_pHost->TerminateGame();
        } else if (m_nSubState == SUB_TERMS) {
            // The login waited on the terms: the service is told the session ends.
            if (m_session.LoginChain().IsTermsChanged())
                m_session.LoginChain().DeclineTerms();
            // Back to the login page with the fields as they were.
            m_nSubState = SUB_MESSAGE;
            // With SUB_MESSAGE assigned as the page left, SetSubState skips the wipe of a fresh
            // entry. That is what keeps the typed name and password.
            SetSubState(SUB_LOGIN);
        } else if (m_nSubState == SUB_REGISTER || m_nSubState == SUB_FORGOT) {
            // This counts as a fresh entry, so the name and password fields come up empty.
            SetSubState(SUB_LOGIN);
        }
        break;
    case ITEM_FORGOT_GO:
        if (m_nSubState != SUB_FORGOT)
            break;
        if (!m_szUserName[0]) {
            ShowError(CVL_ERR_USER_EMPTY);
        } else {
            BeginRequest();
            m_session.LoginChain().SendRetrievePassword(m_szUserName);
        }
        break;
    case ITEM_LOGIN:
        if (!m_szUserName[0])
            ShowError(CVL_ERR_USER_EMPTY);
        else if (!m_szPassword[0])
            ShowError(CVL_ERR_PASSWORD_EMPTY);
        else
            SendLogin();
        break;
    case ITEM_FORGOT:
        SetSubState(SUB_FORGOT);
        break;
    case ITEM_REGISTER:
        // Registering begins with fetching the terms. OnLoginTerms shows them when they arrive,
        // and the continue button there opens the form.
        BeginRequest();
        m_session.LoginChain().SendGetTerms(LanguageCode());
        break;
    case ITEM_USER:
    case ITEM_FORGOT_USER:
        OpenEditor(TXT_USER, m_szUserName, false, kFieldSize - 1);
        break;
    case ITEM_PASSWORD:
        OpenEditor(TXT_PASSWORD, m_szPassword, true, kFieldSize - 1);
        break;
    case ITEM_REMEMBER:
        // Changes the session's flag only; it is stored with the next SaveProfile.
        m_session.m_bAutoLogin = !m_session.m_bAutoLogin;
        break;
    case ITEM_REG_GO: {
        const int error = CheckRegistration(m_szUserName, m_szPassword, m_szConfirm, m_szEmail);
        if (error)
            ShowError(error);
        else
            SendRegister();
        break;
    }
    case ITEM_REG_USER:
        OpenEditor(TXT_REG_USER, m_szUserName, false, kFieldSize - 1);
        break;
    case ITEM_REG_EMAIL:
        OpenEditor(TXT_REG_EMAIL, m_szEmail, false, kEmailSize - 1);
        break;
    case ITEM_REG_PASSWORD:
        OpenEditor(TXT_REG_PASSWORD, m_szPassword, true, kFieldSize - 1);
        break;
    case ITEM_REG_CONFIRM:
        OpenEditor(TXT_REG_CONFIRM, m_szConfirm, true, kFieldSize - 1);
        break;
    case ITEM_REG_NEWS:
        // The news need an address, so the tick cannot be set while the e-mail field is empty.
        // UpdateAnimation also takes it off when the address is emptied later.
        m_bNews = m_szEmail[0] ? !m_bNews : false;
        break;
    case ITEM_TERMS_AGREE:
        m_bAgreed = !m_bAgreed;
        if (MenuItem* go = m_pTermsMenu->GetItemById(ITEM_TERMS_GO)) {
            go->SetEnable(m_bAgreed);
            if (!m_bAgreed)
                go->SetSelected(false);
        }
        break;
    case ITEM_TERMS_GO:
        if (!m_bAgreed)
            break;
        if (m_session.LoginChain().IsTermsChanged()) {
            // The login page is under the waiting panel while the chain goes on.
            m_nSubState = SUB_LOGIN;
            // With SUB_LOGIN assigned above, the login page is recorded as the sender of the
            // request, so a failure leads back there and not to the terms.
            BeginRequest();
            m_session.LoginChain().AcceptTerms();
        } else {
            SetSubState(SUB_REGISTER);
        }
        break;
    case ITEM_DIALOG_YES:
        m_bLoginPending = false;
        // The state is still SUB_MESSAGE over SUB_REGISTER here, which is how SendLogin knows of
        // the registration. The buffers still hold the name and password just registered.
        SendLogin();
        break;
    case ITEM_DIALOG_NO:
        m_bLoginPending = false;
        // As a message is being left, the buffers are not wiped: the login page comes up with the
        // new account's name and password filled in.
        SetSubState(SUB_LOGIN);
        break;
    default:
        CVLiveScreen::OnMenuItemClicked(id);
        break;
    }
}

// ---- replies -----------------------------------------------------------------------------------

// ---- the chain's word -------------------------------------------------------------------------

void CVLiveStateLogin::OnLoginAccepted(int stamp)
{
    // The stamp is stored with the profile and sent again by the next SendLogin. Saving has to
    // happen while the buffers still hold the login that was accepted, as OnLoginDone wipes them.
    m_nStamp = stamp;
    SaveProfile();
}

void CVLiveStateLogin::OnLoginRegistered()
{
    // Gives the message its yes and no buttons. Until one of them clears the flag, touches and
    // keys go to the dialog and a press elsewhere does not close the message.
    m_bLoginPending = true;
    ShowMessage(TXT_DONE_TITLE, TXT_REGISTERED);
}

void CVLiveStateLogin::OnLoginPasswordSent()
{
    // The press that closes this message leads to the login page instead of back to the
    // forgotten-password form. The name typed there is kept for the login.
    m_bBackToLogin = true;
    ShowMessage(TXT_DONE_TITLE, TXT_PASSWORD_SENT);
}

void CVLiveStateLogin::OnLoginTerms()
{
    SetSubState(SUB_TERMS);
}

void CVLiveStateLogin::OnLoginAvatar(CGLImage* picture)
{
    // The picture arrives with its ownership, so it must be passed on to the host or deleted here.
    if (m_pHost)
        m_pHost->SetAvatarImage(picture);
    else
        delete picture;
}

CVLiveAdvert* CVLiveStateLogin::LoginAdvert()
{
    CCVLive* cvlive = dynamic_cast<CCVLive*>(m_pHost);
    return cvlive ? &cvlive->GetAdvert() : nullptr;
}

void CVLiveStateLogin::OnLoginFailed(int code, bool chat)
{
    m_nError = code;
    SetSubState(SUB_MESSAGE);
    // A failed chat login returns to the login page whichever page sent the request. This comes
    // after SetSubState, which would overwrite it.
    if (chat)
        m_nPrevSubState = SUB_LOGIN;
}

// Leaves the login behind: the game's own menu is switched where the status asks for it, the user
// id is passed to the app, the hub menu is pushed, and this page is made ready for when the player
// returns to it.
void CVLiveStateLogin::OnLoginDone()
{
    GV_LOG_INFO("[CVLiveStateLogin] logged in");
    IGameApp* app = GameApp();
    if (app && app->IsCVLiveShown()) {
        const int status = app->GetCorvaneLiveStatus();
        if (status == 3)
            app->SwitchToGVLeagueRankingMenu();
        else if (status == 1)
            app->SwitchToOnlineMainMenu();
    }
    if (app && m_session.m_cv_login->GetUID())
        app->SetCVLiveUID(m_session.m_cv_login->GetUID());
    const bool profile = m_bFromRegistration;
    if (m_pHost) {
        // The menu goes on first so that the profile lies above it, and leaving the profile
        // uncovers the menu. The profile is tried only if the menu was pushed, and a state that
        // was refused is deleted here.
        CVLiveState* menu = new CVLiveStateMenu(m_pHost);
        if (!m_pHost->PushCVLiveState(menu))
            delete menu;
        else if (profile) {
            CVLiveState* page = new CVLiveStateProfile(m_pHost);
            if (!m_pHost->PushCVLiveState(page))
                delete page;
        }
    }
    m_bFromRegistration = false;
    SetSubState(SUB_LOGIN);
    // Wiped here as well, because SetSubState leaves the buffers alone when the page is already
    // SUB_LOGIN or a message is being left.
    Wipe(m_szUserName, sizeof m_szUserName);
    ClearSecrets();
}

// The chat's observer passes the chat login's outcome to the chain.
void CVLiveStateLogin::OnChatConnected()
{
    m_session.LoginChain().OnChatConnected();
}

void CVLiveStateLogin::OnChatDisconnect(int code)
{
    m_session.LoginChain().OnChatDisconnect(code);
}

// ---- input -------------------------------------------------------------------------------------

bool CVLiveStateLogin::HandleEvent(const _event& e)
{
    switch (m_nSubState) {
    case SUB_LOGIN:
    case SUB_REGISTER:
    case SUB_FORGOT: {
        // This flag only chooses the highlighted box in PaintLoginOnline. The ticking itself comes
        // from the menu's ITEM_REMEMBER click.
        if (m_nSubState == SUB_LOGIN && e.phase == CTouchpad::PHASE_PRESSED)
            m_bRememberPressed = RectContains(Rect(107, 182, 160, 26), e.x, e.y);
        else if (e.phase == CTouchpad::PHASE_RELEASED)
            m_bRememberPressed = false;
        Menu* page = GetPageMenu();
        // The page's own menu has first claim on the touch; what it does not use goes to the base
        // class.
        if (page && page->HandleEvent(e))
            return true;
        return CVLiveScreen::HandleEvent(e);
    }
    case SUB_TERMS: {
        if (m_pTermsMenu->HandleEvent(e))
            return true;
        const bool inside = RectContains(Rect(kTermsX, kTermsY, kTermsW, kTermsWindowHeight), e.x, e.y);
        if (e.phase == CTouchpad::PHASE_PRESSED && inside) {
            m_bDragging = true;
            m_nLastTouchY = e.y;
        } else if (e.phase == CTouchpad::PHASE_HELD && m_bDragging) {
            if (inside) {
                // The text follows the finger. Moving up from y 200 to 190 subtracts -10, so the
                // offset grows by 10 and later lines come into view.
                m_nOffset -= e.y - m_nLastTouchY;
                m_nLastTouchY = e.y;
                ClampOffset();
            } else {
                // Leaving the window ends the drag but does not clear m_nSpeed, so UpdateAnimation
                // lets the text coast on from here.
                m_bDragging = false;
            }
        } else if (e.phase == CTouchpad::PHASE_RELEASED) {
            m_bDragging = false;
        }
        return CVLiveScreen::HandleEvent(e);
    }
    case SUB_MESSAGE:
        if (m_bLoginPending)
            return m_pDialogMenu->HandleEvent(e);
        if (e.phase != CTouchpad::PHASE_PRESSED)
            return m_bBackToLogin;
        if (m_bBackToLogin) {
            m_bBackToLogin = false;
            SetSubState(SUB_LOGIN);
        } else {
            SetSubState(static_cast<OnlineSubState>(m_nPrevSubState > 0 ? m_nPrevSubState : SUB_LOGIN));
        }
        return true;
    default:
        return false;
    }
}

bool CVLiveStateLogin::HandleKey(int key)
{
    switch (m_nSubState) {
    case SUB_WAITING:
        return false;
    case SUB_MESSAGE:
        if (m_bLoginPending) {
            if (key == GvKey::Escape) {
                OnMenuItemClicked(ITEM_DIALOG_NO);
                return true;
            }
            return m_pDialogMenu->HandleKey(key);
        }
        if (key == GvKey::Return || key == GvKey::KeypadEnter || key == GvKey::Escape || key == GvKey::Space) {
            // The key is turned into a press so that closing a message has a single path. The
            // position may be 0,0 because HandleEvent does not look at it for this kind of
            // message.
            _event press;
            press.justPressed = true;
            press.phase = CTouchpad::PHASE_PRESSED;
            press.x = 0;
            press.y = 0;
            return HandleEvent(press);
        }
        return false;
    case SUB_TERMS:
        if (key == GvKey::Up || key == GvKey::Down) {
            CCVLiveFont* font = m_pHost ? m_pHost->GetFont(FONT_TERMS) : nullptr;
            // One key press scrolls by one line of text, or by 12 pixels when the font is missing.
            const int step = font ? font->GetLineHeight() : 12;
            m_nOffset += key == GvKey::Down ? step : -step;
            // Stops a running fling, which would otherwise carry the text on from its new place.
            m_nSpeed = 0;
            ClampOffset();
            return true;
        }
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        if ((key == GvKey::Return || key == GvKey::KeypadEnter) && m_pTermsMenu->GetFocus() < 0) {
            // Return alone: tick the box, then go on.
            OnMenuItemClicked(m_bAgreed ? ITEM_TERMS_GO : ITEM_TERMS_AGREE);
            return true;
        }
        return m_pTermsMenu->HandleKey(key);
    default:
        break;
    }
    // Escape goes past the page's menu, so it works as back whichever item has the focus.
    if (key == GvKey::Escape)
        return CVLiveScreen::HandleKey(key);
    Menu* page = GetPageMenu();
    if (page && page->HandleKey(key))
        return true;
    // Reached only when the page's menu did not use the key. Return then sends the form just as
    // its main button does.
    if ((key == GvKey::Return || key == GvKey::KeypadEnter) && m_nSubState == SUB_LOGIN) {
        OnMenuItemClicked(ITEM_LOGIN);
        return true;
    }
    if ((key == GvKey::Return || key == GvKey::KeypadEnter) && m_nSubState == SUB_REGISTER) {
        OnMenuItemClicked(ITEM_REG_GO);
        return true;
    }
    return CVLiveScreen::HandleKey(key);
}

void CVLiveStateLogin::UpdateAnimation()
{
    // Set when the page's menu reports that something happened. The rest of the step is then left
    // out, as the click may already have led to another page. For the same reason GetPageMenu is
    // asked anew for each menu and no second one is updated.
    bool fired = false;
    for (Menu* menu : {m_pLoginMenu, m_pRegisterMenu, m_pForgotMenu}) {
        if (!fired && menu && menu == GetPageMenu())
            fired = menu->Update();
    }
    if (!fired) {
        if (!m_szEmail[0])
            m_bNews = false;
        if (m_nSubState == SUB_MESSAGE && m_bLoginPending)
            m_pDialogMenu->Update();
        if (m_nSubState == SUB_TERMS) {
            if (m_bDragging) {
                // While dragging, the speed is the distance moved since the last frame, and its
                // last value becomes the fling when the drag ends. A finger held still brings it
                // to 0.
                m_nSpeed = m_nOffset - m_nPrevOffset;
            } else if (m_nSpeed != 0) {
                // A speed of 12 moves the text by 12, 7 and 2 pixels over three frames and then
                // ends. Small speeds are set to 0 outright, since taking 5 from a speed of 2 would
                // turn the text back.
                m_nOffset += m_nSpeed;
                if (m_nSpeed > kFlingFriction)
                    m_nSpeed -= kFlingFriction;
                else if (m_nSpeed < -kFlingFriction)
                    m_nSpeed += kFlingFriction;
                else
                    m_nSpeed = 0;
                ClampOffset();
            }
            // Updated on every frame that gets here, moving or not, so that the next difference
            // starts from the position just reached.
            m_nPrevOffset = m_nOffset;
            m_pTermsMenu->Update();
        }
    }
    CVLiveScreen::UpdateAnimation();
}

// ---- drawing -----------------------------------------------------------------------------------

void CVLiveStateLogin::Paint()
{
    // Waiting and messages are laid over another page, so that page is painted first and the panel
    // or box goes on top.
    switch (m_nSubState) {
    case SUB_WAITING:
        PaintPage(m_nPrevWaiting);
        PaintLoading();
        break;
    case SUB_MESSAGE:
        PaintPage(m_nPrevSubState);
        if (CCVLiveMessageBox* box = GetMessageBox())
            box->Repaint(m_pHost, !m_bLoginPending);
        if (m_bLoginPending)
            m_pDialogMenu->Repaint(m_pHost);
        break;
    default:
        PaintPage(m_nSubState);
        break;
    }
}

void CVLiveStateLogin::PaintPage(int page)
{
    switch (page) {
    case SUB_REGISTER:
        PaintRegister();
        break;
    case SUB_FORGOT:
        PaintForgot();
        break;
    case SUB_TERMS:
        PaintTerms();
        break;
    // Values without a case of their own also end here, which makes the login page the fallback.
    default:
        if (IsGameLook())
            PaintLoginGame();
        else
            PaintLoginOnline();
        break;
    }
}

void CVLiveStateLogin::PaintField(const _TouchRect& r, const char* text, bool masked, int fontIndex, int dy, int cut)
{
    CCVLiveFont* font = m_pHost->GetFont(fontIndex);
    CGraphics* g = m_pHost->GetGraphics();
    if (!font || !g)
        return;
    // A masked text becomes as many stars as it has bytes, so only its length shows.
    const std::string shown = masked ? std::string(std::strlen(text), '*') : std::string(text);
    // For the online name field at 107,79 of 266 by 50, with dy 12 and cut 10, the text starts at
    // x 112 with its bottom at y 116, and 256 is passed as the width.
    font->DrawString(g, shown.c_str(), r.x + 5, r.y + r.h / 2 + dy, CGraphics::LEFT | CGraphics::BOTTOM, r.w - cut);
}

// Draws what the online pages have in common and returns the menu sprite for their further frames.
// The sprite may be null, so callers test it. The graphics object is not tested here; callers must
// have done that before.
ASprite* CVLiveStateLogin::PaintBackdrop(int panel, int panelX, int panelY, bool header)
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* bg = m_pHost->GetASprite(S_BG);
    ASprite* menu = m_pHost->GetASprite(S_MENU);
    g->SetARGBColor(0xffffffff);
    if (bg)
        bg->PaintFrame(g, 0, 0, 0);
    if (menu) {
        menu->PaintFrame(g, 0, 0, 0);
        menu->PaintFrame(g, panel, panelX, panelY);
        // The service's name band (drawn 8 up, at the very top).
        if (header)
            menu->PaintFrame(g, 63, 0, -8);
    }
    return menu;
}

void CVLiveStateLogin::PaintLoginOnline()
{
    CGraphics* g = m_pHost->GetGraphics();
    CCVLiveFont* label = m_pHost->GetFont(FONT_LABEL);
    if (!g)
        return;
    ASprite* menu = PaintBackdrop(8, 0, -15, true);
    if (label) {
        label->DrawString(g, GetString(TXT_USER), m_fields[0].x, m_fields[0].y + 5, CGraphics::LEFT | CGraphics::TOP);
        label->DrawString(g, GetString(TXT_PASSWORD), m_fields[1].x, m_fields[1].y + 5, CGraphics::LEFT | CGraphics::TOP);
    }
    if (menu && m_pLoginMenu) {
        // The highlights are drawn before PaintField so that they lie under the text.
        if (MenuItem* user = m_pLoginMenu->GetItemById(ITEM_USER); user && user->IsSelected())
            menu->PaintFrame(g, 184, 0, 0);
        if (MenuItem* pw = m_pLoginMenu->GetItemById(ITEM_PASSWORD); pw && pw->IsSelected())
            menu->PaintFrame(g, 185, 0, 0);
    }
    PaintField(m_fields[0], m_szUserName, false, FONT_LABEL, 12, 10);
    PaintField(m_fields[1], m_szPassword, true, FONT_LABEL, 12, 10);
    if (menu) {
        if (m_bRememberPressed)
            menu->PaintFrame(g, 194, 100, 175);
        else
            menu->PaintFrame(g, 131, 107, 182);
        if (m_session.m_bAutoLogin)
            menu->PaintFrame(g, 132, 107, 182);
    }
    if (label)
        label->DrawString(g, GetString(TXT_REMEMBER), 145, 195, CGraphics::LEFT | CGraphics::VCENTER);
    if (m_pLoginMenu)
        m_pLoginMenu->Repaint(m_pHost);
    CVLiveScreen::Paint();
}

// The login page in the game's look. It takes places and states from the same menu items as the
// online look but calls neither their Repaint nor the base class's Paint, so the buttons, the
// focus and the back button have to be drawn here.
void CVLiveStateLogin::PaintLoginGame()
{
    CGraphics* g = m_pHost->GetGraphics();
    if (!g)
        return;
    CFont* body = GameFont(MenuStyle::FONT_BODY);
    CFont* button = GameFont(MenuStyle::FONT_BUTTON);
    // The game's menu background and title bar.
    g->SetARGBColor(0xffffffff);
    if (ASprite* bg = m_pHost->GetGameMenuSprite(GAME_SPRITE_BG)) {
        bg->PaintFrame(g, 0, 0, 0);
        bg->PaintFrame(g, 1, 0, 0);
    } else {
        g->SetARGBColor(MenuStyle::kBackgroundBottom);
        g->FillRect(0, 0, MenuStyle::kScreenW, MenuStyle::kScreenH);
        g->SetARGBColor(MenuStyle::kTitleBar);
        g->FillRect(0, 0, MenuStyle::kScreenW, MenuStyle::kTitleBarH);
    }
    if (CFont* title = GameFont(MenuStyle::FONT_TITLE)) {
        const char* text = StringInGame::GetText(kGameTextTitle);
        // Measures the title first; the height read below is used to centre it in the bar.
        title->UpdateStringSize(text, false);
        MenuStyle::Text(g, title, text, MenuStyle::kScreenW / 2, (MenuStyle::kTitleBarH - title->GetStringHeight()) / 2,
                        CGraphics::HCENTER | CGraphics::TOP, MenuStyle::kText);
    }

    // One panel holds the fields and every button of the page.
    MenuStyle::Panel(g, 74, 108, 332, 190);
    const int labels[2] = {TXT_USER, TXT_PASSWORD};
    for (int i = 0; i < 2; ++i) {
        const _TouchRect& r = m_fields[i];
        MenuStyle::Text(g, body, GetString(labels[i]), r.x + 3, r.y - 5, CGraphics::LEFT | CGraphics::BOTTOM,
                        MenuStyle::kTextSecondary);
        const bool selected = m_pLoginMenu && m_pLoginMenu->GetItemById(i == 0 ? ITEM_USER : ITEM_PASSWORD) &&
                              m_pLoginMenu->GetItemById(i == 0 ? ITEM_USER : ITEM_PASSWORD)->IsSelected();
        MenuStyle::Row(g, r.x, r.y, r.w, r.h, selected);
        const char* text = i == 0 ? m_szUserName : m_szPassword;
        const std::string shown = i == 0 ? std::string(text) : std::string(std::strlen(text), '*');
        MenuStyle::Text(g, body, shown.c_str(), r.x + 5, r.y + r.h / 2, CGraphics::LEFT | CGraphics::VCENTER,
                        MenuStyle::kText);
    }
    // The remember-me box.
    MenuStyle::StrokeRounded(g, 105, 212, 20, 20, 3, 2, MenuStyle::kTeal);
    if (m_session.m_bAutoLogin)
        MenuStyle::FillRounded(g, 109, 216, 12, 12, 2, MenuStyle::kTeal);
    // Beside the box, centred on it over one line or two.
    const int rememberH = MenuStyle::PageHeight(body, GetString(TXT_REMEMBER), 110, 0);
    // 222 is the middle of the box, 212 plus half of 20, so a text 24 high starts at 210. Both
    // calls must use the width of 110, or the height would be measured for other line breaks.
    MenuStyle::Page(g, body, GetString(TXT_REMEMBER), 132, 222 - rememberH / 2, 110, CGraphics::LEFT, 0, MenuStyle::kText);

    struct Button {
        int id, text;
    };
    const Button buttons[] = {{ITEM_LOGIN, TXT_LOGIN}, {ITEM_REGISTER, TXT_REGISTER}, {ITEM_FORGOT, TXT_FORGOT}};
    for (const Button& b : buttons) {
        MenuItem* item = m_pLoginMenu ? m_pLoginMenu->GetItemById(b.id) : nullptr;
        if (!item)
            continue;
        // The place comes from the item that takes the touch, which keeps the drawn button and its
        // touch area together.
        const _TouchRect& r = item->GetRect();
        const uint32_t colour = b.id == ITEM_LOGIN ? MenuStyle::kGreen : MenuStyle::kTeal;
        MenuStyle::AccentButton(g, r.x, r.y, r.w, r.h, colour, item->IsSelected());
        MenuStyle::Label(g, button, GetString(b.text), r.x + r.w / 2, r.y + r.h / 2, r.w - 8, MenuStyle::kText);
    }
    int focus = m_pLoginMenu ? m_pLoginMenu->GetFocus() : -1;
    if (MenuItem* item = focus >= 0 ? m_pLoginMenu->GetItem(focus) : nullptr) {
        const _TouchRect& r = item->GetRect();
        MenuStyle::Focus(g, r.x, r.y, r.w, r.h);
    }
    // The game's back button in its own place.
    if (MenuItem* back = m_pMenu ? m_pMenu->GetItemById(ITEM_BACK) : nullptr) {
        // SetSubState has moved this item to 10,260 for the game look.
        const _TouchRect& r = back->GetRect();
        MenuStyle::AccentButton(g, r.x, r.y, r.w, r.h, MenuStyle::kTeal, back->IsSelected());
        MenuStyle::Label(g, button, GetString(TXT_BACK), r.x + r.w / 2, r.y + r.h / 2, r.w - 6, MenuStyle::kText);
    }
}

void CVLiveStateLogin::PaintRegister()
{
    CGraphics* g = m_pHost->GetGraphics();
    CCVLiveFont* label = m_pHost->GetFont(FONT_LABEL);
    if (!g)
        return;
    ASprite* menu = PaintBackdrop(127, 0, 0, true);
    const int labels[4] = {TXT_REG_USER, TXT_REG_EMAIL, TXT_REG_PASSWORD, TXT_REG_CONFIRM};
    const int selFrames[4] = {187, 188, 189, 190};
    // Field order on the page: user, e-mail, password, confirmation.
    const char* values[4] = {m_szUserName, m_szEmail, m_szPassword, m_szConfirm};
    // One index runs through the labels, frames, values, m_fields and item ids, so their orders
    // must agree. From 2 on the values are the two passwords and are masked.
    for (int i = 0; i < 4; ++i) {
        const _TouchRect& r = m_fields[i];
        if (label)
            label->DrawString(g, GetString(labels[i]), r.x, r.y - 2, CGraphics::LEFT | CGraphics::BOTTOM);
        MenuItem* item = m_pRegisterMenu ? m_pRegisterMenu->GetItemById(ITEM_REG_USER + i) : nullptr;
        if (menu && item && item->IsSelected())
            menu->PaintFrame(g, selFrames[i], 0, 0);
        PaintField(r, values[i], i >= 2, FONT_LABEL, 11, 10);
    }
    if (menu) {
        if (!m_szEmail[0]) {
            // The greyed box stands where the box would be.
            menu->PaintFrame(g, 230, 56, 204);
        } else {
            MenuItem* news = m_pRegisterMenu ? m_pRegisterMenu->GetItemById(ITEM_REG_NEWS) : nullptr;
            menu->PaintFrame(g, news && news->IsSelected() ? 195 : 128, 0, 0);
            if (m_bNews)
                menu->PaintFrame(g, 129, 0, 0);
        }
    }
    if (CCVLiveFont* small = m_pHost->GetFont(FONT_NEWS)) {
        const char* text = GetString(TXT_REG_NEWS);
        // DrawPage takes no width, so the wrapping has to be done here for the same text just
        // before it.
        small->InitPage(text, 280);
        small->DrawPage(g, text, 96, 225, CGraphics::LEFT | CGraphics::VCENTER, 0);
    }
    if (m_pRegisterMenu)
        m_pRegisterMenu->Repaint(m_pHost);
    CVLiveScreen::Paint();
}

void CVLiveStateLogin::PaintForgot()
{
    CGraphics* g = m_pHost->GetGraphics();
    CCVLiveFont* label = m_pHost->GetFont(FONT_LABEL);
    if (!g)
        return;
    const _TouchRect& r = m_fields[0];
    ASprite* menu = PaintBackdrop(130, r.x, r.y + 25, true);
    if (label)
        label->DrawString(g, GetString(TXT_USER), r.x, r.y + 5, CGraphics::LEFT | CGraphics::TOP);
    MenuItem* item = m_pForgotMenu ? m_pForgotMenu->GetItemById(ITEM_FORGOT_USER) : nullptr;
    if (menu && item && item->IsSelected())
        menu->PaintFrame(g, 186, 0, 0);
    PaintField(r, m_szUserName, false, FONT_LABEL, 14, 10);
    if (CCVLiveFont* help = m_pHost->GetFont(FONT_TERMS)) {
        const char* text = GetString(TXT_FORGOT_HELP);
        help->InitPage(text, r.w);
        // The help starts 8 pixels under the field: 111 + 50 + 8 gives y 169.
        help->DrawPage(g, text, r.x, r.y + r.h + 8, CGraphics::LEFT | CGraphics::TOP, 0);
    }
    if (m_pForgotMenu)
        m_pForgotMenu->Repaint(m_pHost);
    CVLiveScreen::Paint();
}

void CVLiveStateLogin::PaintTerms()
{
    CGraphics* g = m_pHost->GetGraphics();
    if (!g)
        return;
    ASprite* menu = PaintBackdrop(250, 50, 24, false);
    if (menu) {
        MenuItem* agree = m_pTermsMenu->GetItemById(ITEM_TERMS_AGREE);
        if (agree && agree->IsSelected())
            menu->PaintFrame(g, 194, 41, 221);
        else
            menu->PaintFrame(g, 131, 48, 228);
        if (m_bAgreed)
            menu->PaintFrame(g, 132, 48, 228);
        // The continue button says its word in the player's language.
        CCVLive* cvlive = dynamic_cast<CCVLive*>(m_pHost);
        const int flag = cvlive ? cvlive->GetLanguageFlagIndex() : 0;
        // The frames come in pairs, one pair for each flag index, the agreed one first. Index 3
        // gives 246 when agreed and 247 when not.
        menu->PaintFrame(g, (m_bAgreed ? 240 : 241) + 2 * flag, 0, 0);
    }
    if (CCVLiveFont* small = m_pHost->GetFont(FONT_NEWS)) {
        const char* text = GetString(TXT_TERMS_AGREE);
        small->InitPage(text, 340);
        small->DrawPage(g, text, 83, 240, CGraphics::LEFT | CGraphics::TOP, 0);
    }
    if (CCVLiveFont* font = m_pHost->GetFont(FONT_TERMS)) {
        g->SetClip(kTermsX, kTermsY, kTermsClipW, kTermsWindowHeight);
        // Wrapped again on each paint, because PaintForgot uses the same font with another text
        // and width.
        font->InitPage(GetTermsText(), kTermsWrap);
        // Scrolling moves the whole text up under the clip: at an offset of 40 it starts at y -10,
        // and the lines above the window are cut off.
        font->DrawPage(g, GetTermsText(), kTermsX, kTermsY - m_nOffset, CGraphics::LEFT | CGraphics::TOP, 0);
        // Back to the full screen, or the bar, the buttons and the base class's parts would be cut
        // to the text window.
        g->SetClip(0, 0, 480, 320);
    }
    int length = 0, top = 0;
    GetScrollBar(length, top);
    if (menu && length > 0) {
        menu->PaintFrame(g, 68, kScrollX, top);
        // The rest of the bar is built from pieces set 10 pixels apart, the last one pulled back
        // to fit the length. A length of 35 puts them at 10, 20 and 25, not 30.
        for (int y = 10; y < length; y += 10)
            menu->PaintFrame(g, 183, kScrollX, top + std::min(y, length - 10));
    }
    m_pTermsMenu->Repaint(m_pHost);
    CVLiveScreen::Paint();
}
