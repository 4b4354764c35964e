/*
 * Runs the profile screen of the online service: its edit buffers start as copies of the account's
 * data, and the account changes only when the server accepts a request. Go on the main page starts
 * a chain of requests (name, then details, then avatar) in which each reply sends the next one
 * needed, and a final fetch of the user's data closes the screen. The avatar and country pickers
 * share one paged grid, driven by touch or keys and moved on by UpdateAnimation once a frame.
 * Avatar pictures are fetched one at a time into slots that stay null until filled. While a reply
 * is awaited, input is swallowed and the page to return to is drawn underneath.
 */
#include "screens/online/VLiveStateProfile.h"

#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "link/service/Base64.h"
#include "link/service/OnlineFiles.h"
#include "link/service/ProtectedStore.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/XPApi.h"
#include "platform/Log.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLive.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveCommon.h"
#include "screens/online/VLiveStateEdit.h"
#include "screens/online/VLiveWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Texts of the online table.
constexpr int kTextCancel = 1;
constexpr int kTextNewsByMail = 14;
constexpr int kTextEmail = 43;
constexpr int kTextUserName = 44;
constexpr int kTextPassword = 45;
constexpr int kTextChangePassword = 47;
// Base of three consecutive texts: the password page adds 0, 1 or 2 to get the label of the old,
// the new and the repeated password, so 48, 49 and 50 must stay in that order.
constexpr int kTextOldPassword = 48;
constexpr int kTextChange = 51;
// Country indexes start at 1, so country 1 has text 52. The base itself, text 51, is the label of
// the change buttons and no country.
constexpr int kTextCountryBase = 51;
constexpr int kTextProfileTitle = 135;
constexpr int kTextWrongPassword = 142;
constexpr int kTextPasswordChanged = 191;
constexpr int kTextChecking = 212;
constexpr int kTextRefused = 213;
constexpr int kTextDeleteAvatar = 214;
constexpr int kTextReplaceAvatar = 215;
// Texts of the game's own table: what a broken save chain did not store.
constexpr int kGameTextNameSaved = 2030;
constexpr int kGameTextDetailsNotSaved = 2031;
constexpr int kGameTextAvatarNotSaved = 2032;
constexpr int kGameTextNothingSaved = 2033;

// The desktop keyboard's Delete key (its SDL key code).
constexpr int kKeyDelete = 0x7F;

constexpr int kAnchorCentre = CGraphics::HCENTER | CGraphics::VCENTER;
constexpr int kAnchorLeftMiddle = CGraphics::LEFT | CGraphics::VCENTER;

// Where a picked avatar or flag lands, and the panel of the pickers.
constexpr int kSpotX = 60, kSpotY = 33;
// The area that counts as inside the avatar picker: in delete mode, a touch that starts and ends
// outside it leaves that mode.
const _TouchRect kPanel{47, 23, 386, 254};
const _TouchRect kLeftArrow{53, 150, 39, 60};
const _TouchRect kRightArrow{389, 150, 39, 60};

// One button of the main page: the id given to OnMenuItemClicked and its touch area, which also
// places its pictures.
struct ItemDef {
    int id;
    _TouchRect rect;
};

// The last three buttons start 9 pixels above the text rows they belong to, which PaintMain draws
// at 167, 200 and 233. Move both together.
constexpr ItemDef kChangeButtons[] = {
    {CVLiveStateProfile::ITEM_AVATAR, {150, 113, 79, 26}},
    {CVLiveStateProfile::ITEM_COUNTRY, {320, 113, 79, 26}},
    {CVLiveStateProfile::ITEM_USER, {320, 158, 79, 26}},
    {CVLiveStateProfile::ITEM_PASSWORD, {320, 191, 79, 26}},
    {CVLiveStateProfile::ITEM_EMAIL, {320, 224, 79, 26}},
};

// Fills one of the fixed-size edit buffers. A null source gives an empty text, and snprintf ends
// the result with a zero even when it cuts it.
void CopyProfileField(char* to, std::size_t size, const char* from)
{
    // A longer text is cut to the field.
    if (std::snprintf(to, size, "%s", from ? from : "") < 0)
        to[0] = '\0';
}

// A picture from PNG bytes: the placeholder (the default avatar) when they do not decode.
CGLImage* PictureFromBytes(const std::string& bytes)
{
    // The caller owns the picture returned, which is never null. That matters to the download
    // queue, where a null slot means "still to fetch".
    if (!bytes.empty()) {
        auto* picture = new CGLImage(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()));
        if (!picture->IsNull() && picture->GetWidth() > 0)
            return picture;
        // Bytes that did not decode: this picture is dropped and the placeholder below takes its
        // place.
        delete picture;
    }
    return new CGLImage();
}

} // namespace

// A page is four columns of two cells. Its width has to equal four column steps plus the extra gap
// between pages, here 4 * 80 + 29 = 349, or the later pages would not line up with the offset
// UpdateGrid stops at.
const CVLiveStateProfile::Grid CVLiveStateProfile::kAvatarGrid = {
    51, 29, 80, 61, 56, 29, 349, 94, 125, 291, {86, 115, 301, 170}, {94, 115, 291, 122}, 0, 0.8f};
// The same rule with the flags' sizes: 4 * 81 + 54 = 378. The last value is the scale at which a
// growing picture stops, 1.0 here because flags are drawn unscaled in the grid, and 0.8 for
// avatars.
const CVLiveStateProfile::Grid CVLiveStateProfile::kCountryGrid = {
    63, 18, 81, 63, 63, 54, 378, 87, 125, 306, {87, 125, 306, 126}, {87, 125, 306, 126}, 5, 1.0f};

// Copies the account's values into the edit buffers and builds the menus of the main, password and
// confirmation pages. The Send methods later compare these buffers with the account to find out
// what the user changed.
CVLiveStateProfile::CVLiveStateProfile(CVLiveScreenHandler* host)
    : CVLiveScreen(host, true)
{
    CopyProfileField(m_szEmail, sizeof m_szEmail, m_session.m_cv_user->getEmail());
    CopyProfileField(m_szUserName, sizeof m_szUserName, m_session.m_cv_user->getUserName());
    CopyProfileField(m_szChosenAvatarId, sizeof m_szChosenAvatarId, m_session.m_cv_user->getAvatarId());
    // The pick remembered in the avatar picker is kept apart from the chosen avatar, so that
    // leaving the picker with Back does not change the choice.
    CopyProfileField(m_szRememberedPick, sizeof m_szRememberedPick, m_session.m_cv_user->getAvatarId());
    m_bEmailShown = m_session.m_cv_user->getEmailFlag();
    m_nCountry = CountryToIndex(m_session.m_cv_user->getCountry());

    m_pMainMenu = new Menu(0, 0);
    for (const ItemDef& def : kChangeButtons) {
        if (MenuItem* item = m_pMainMenu->AddMenuItem(this, def.id, GetString(kTextChange), def.rect)) {
            item->SetPic(CVLiveScreenHandler::SPRITE_MENU, 208, def.rect.x, def.rect.y);
            // The picture for the selected state starts 9 pixels further left and up than the
            // normal one.
            item->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 209, def.rect.x - 9, def.rect.y - 9);
        }
    }
    // This item has neither title nor pictures, since PaintMain draws the tick box and its text.
    // The menu only supplies the touch area and the id.
    m_pMainMenu->AddMenuItem(this, ITEM_EMAIL_SHOWN, nullptr, _TouchRect{98, 263, 308, 32});

    m_pPasswordMenu = new Menu(0, 0);
    // Three fields 60 pixels apart, at y 65, 125 and 185. The ids run on from ITEM_OLD_PASSWORD,
    // and OnMenuItemClicked turns them back into the field number by subtraction.
    for (int i = 0; i < 3; ++i) {
        const int y = 65 + 60 * i;
        if (MenuItem* item = m_pPasswordMenu->AddMenuItem(this, ITEM_OLD_PASSWORD + i, nullptr, _TouchRect{105, int16_t(y), 266, 55})) {
            item->SetPic(CVLiveScreenHandler::SPRITE_MENU, 130, 105, y + 25);
            item->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 192, 99, y + 19);
        }
    }
    if (MenuItem* submit = m_pPasswordMenu->AddMenuItem(this, ITEM_PASSWORD_SUBMIT, GetString(kTextChange),
                                                        _TouchRect{105, 255, 266, 35})) {
        submit->SetFont(7);
        // The log-in button's pictures, moved onto this button.
        submit->SetPic(CVLiveScreenHandler::SPRITE_MENU, 14, -2, 42);
        submit->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 180, -2, 42);
    }

    m_pConfirmMenu = new Menu(0, 0);
    if (MenuItem* no = m_pConfirmMenu->AddMenuItem(this, ITEM_DELETE_NO, GetString(kTextNo), _TouchRect{136, 190, 79, 32})) {
        no->SetPic(CVLiveScreenHandler::SPRITE_MENU, 60, 0, 0);
        no->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 161, 0, 0);
    }
    if (MenuItem* yes = m_pConfirmMenu->AddMenuItem(this, ITEM_DELETE_YES, GetString(kTextYes), _TouchRect{263, 190, 79, 32})) {
        yes->SetPic(CVLiveScreenHandler::SPRITE_MENU, 61, 0, 0);
        yes->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 162, 0, 0);
    }

    if (MenuItem* back = m_pMenu ? m_pMenu->GetItemById(ITEM_BACK) : nullptr)
        back->SetTitle(GetString(kTextCancel));
    MessageBox();
}

// The screen owns its three menus, the avatar pictures and the array that holds them. The pictures
// go first, as the array is needed to reach them.
CVLiveStateProfile::~CVLiveStateProfile()
{
    delete m_pMainMenu;
    delete m_pPasswordMenu;
    delete m_pConfirmMenu;
    for (int i = 0; i < m_nAvatarCount; ++i)
        delete m_pAvatarPics[i];
    delete[] m_pAvatarPics;
}

// Gives a fixed number of stars for a password that is set, and an empty text for a null or empty
// one.
std::string CVLiveStateProfile::ShownPassword(const char* password)
{
    // The length of a password is part of the secret: every password shows the same.
    return password && *password ? std::string(kShownPasswordLength, '*') : std::string();
}

// Gives the picture queue a push, so a missing avatar is requested if no download or retry pause
// is under way.
void CVLiveStateProfile::SwitchState()
{
    CheckAvatarList();
}

// Shows the waiting page until a reply arrives. returnPage is both the page drawn underneath and
// the one that a message shown by the reply goes back to, so call this before sending the request.
void CVLiveStateProfile::Wait(int returnPage)
{
    m_nReturnPage = returnPage;
    m_nPage = PAGE_WAITING;
}

void CVLiveStateProfile::ShowMessageText(int title, const char* text)
{
    // While a reply is awaited, Wait has already set the return page, and a second message must
    // not make the first one its return page. From any other page the current one is kept.
    if (m_nPage != PAGE_WAITING && m_nPage != PAGE_MESSAGE)
        m_nReturnPage = m_nPage;
    // A return page outside this range falls back to the main page, so that closing the message
    // cannot lead to a page that needs state of its own.
    if (m_nReturnPage < PAGE_MAIN || m_nReturnPage > PAGE_PASSWORD)
        m_nReturnPage = PAGE_MAIN;
    MessageBox()->SetTitle(GetString(title));
    m_pMessageBox->SetText(text);
    m_nPage = PAGE_MESSAGE;
}

// Callers give either a text number or an error code: a textId of 0 or more wins and the code is
// then ignored.
void CVLiveStateProfile::ShowMessage(int title, int code, int textId)
{
    ShowMessageText(title, textId >= 0 ? GetString(textId) : GetErrorString(code));
}

// After a password change the way back leads to the main page instead of the password page. Go has
// to be enabled again here because opening the password page disabled it.
void CVLiveStateProfile::CloseMessage()
{
    if (m_bPasswordChanged) {
        m_bPasswordChanged = false;
        EnableGo(true);
        m_nPage = PAGE_MAIN;
        return;
    }
    m_nPage = m_nReturnPage;
}

// ---- the save chain --------------------------------------------------------------------------------

int CVLiveStateProfile::CheckProfile() const
{
    // The order of the checks decides which error is shown when several apply: empty fields come
    // before badly formed ones. 0 means the profile can be sent.
    if (!m_szUserName[0])
        return CVL_ERR_USER_EMPTY;
    if (!m_szEmail[0])
        return CVL_ERR_EMAIL_EMPTY;
    if (!CheckEmail(m_szEmail))
        return CVL_ERR_EMAIL_SPACE;
    if (!CheckInput(m_szUserName))
        return CVL_ERR_BAD_CHARACTERS;
    return 0;
}

// Like the two Send methods below, returns false when there is nothing to change and nothing was
// sent. The callers rely on this to go on to the next step. The comparison is exact, so a change
// from small to capital letters counts as a new name.
bool CVLiveStateProfile::SendChangeUsername()
{
    if (std::strcmp(m_szUserName, m_session.m_cv_user->getUserName()) == 0)
        return false;
    const char* password = m_session.m_cv_user->getPassword();
    m_session.m_cv_user->sendChangeUserName(m_session.m_cv_user->getUserName(), password ? password : "", m_szUserName);
    return true;
}

bool CVLiveStateProfile::SendChangeUserInfo()
{
    // Address, its flag and the country travel in one request, so a change to one of them sends
    // all three. The country is compared as an index, the form in which the picker stores it.
    if (std::strcmp(m_szEmail, m_session.m_cv_user->getEmail()) == 0 && m_bEmailShown == m_session.m_cv_user->getEmailFlag() &&
        m_nCountry == CountryToIndex(m_session.m_cv_user->getCountry()))
        return false;
    m_session.m_cv_user->sendUpdateUserInfo(m_szEmail, m_bEmailShown ? 1 : 0, IndexToCountry(m_nCountry), nullptr, nullptr, -1,
                                  nullptr);
    return true;
}

bool CVLiveStateProfile::SendChangeAvatar()
{
    // A negative index means that no entry of the avatar list is chosen, for instance because the
    // picker was not opened. Ids are compared without regard to case.
    if (m_nChosenAvatar < 0 || strcasecmp(m_szChosenAvatarId, m_session.m_cv_user->getAvatarId()) == 0)
        return false;
    m_session.m_cv_user->sendUploadUserPhoto(m_szChosenAvatarId);
    return true;
}

// Sends the next request that is needed after the step named has succeeded. With a new name and a
// new avatar but unchanged details, the name's reply finds nothing to send for the details and
// goes straight to the avatar. When nothing is left, the user's data is fetched, and that reply
// closes the screen.
void CVLiveStateProfile::ContinueChain(int after)
{
    if (after == FN_CHANGE_USER_NAME && SendChangeUserInfo())
        return;
    if ((after == FN_CHANGE_USER_NAME || after == FN_UPDATE_USER_INFO) && SendChangeAvatar())
        return;
    m_session.m_cv_user->sendGetUserInfo(nullptr);
}

// Moves everything kept on this device under the old name to the new one. oldName must be a copy
// and not the account's own text, because the account's name is replaced first and the old one is
// still needed below.
void CVLiveStateProfile::FollowNewName(const char* oldName, const char* newName)
{
    m_session.m_cv_user->setUserName(newName);
    const char* password = m_session.m_cv_user->getPassword();
    if (!CCVLive::SaveUserInfo(m_session.GetProtectedStore(), m_session.m_bAutoLogin, newName, password ? password : "", 0))
        GV_LOG_WARN("[CVLiveStateProfile] the profile file could not be written for the new name");
    // The password sealed under the old name has no account left to open.
    m_session.GetProtectedStore().Remove(oldName);
    // The accepted terms belong to the account, whatever it is called: the record moves whole.
    const std::string from = std::string("gcTime_") + oldName;
    const std::string to = std::string("gcTime_") + newName;
    char* accepted = nullptr;
    int length = 0;
    // A successful load hands over a buffer that is freed below. The old record is removed only
    // after the new one was written, so a failed write leaves the old record in place.
    if (LoadFileFromLocal(from.c_str(), accepted, length, COnlineLoginChain::kTermsVersionSize)) {
        if (SaveFileToLocal(to.c_str(), accepted, length))
            RemoveOnlineFile(from.c_str());
        delete[] accepted;
    }
    // Remembered until the chain ends: the chat is still logged in under the old name and has to
    // be restarted then.
    m_bNameChanged = true;
}

// Logs in with the name and password the account holds now, so it has to run after FollowNewName
// has stored the new name.
void CVLiveStateProfile::RestartChat()
{
    m_session.m_cv_chat->Logout();
    m_session.m_cv_chat->Login(m_session.m_cv_user->getUserName(), m_session.m_cv_user->getPassword());
}

// Returns 0 when the change may be sent, -1 for a wrong old password, which has a text of its own,
// and otherwise an error code. The old password is compared with the one held in memory, so a
// wrong one is reported without asking the server.
int CVLiveStateProfile::CheckPassword() const
{
    if (!m_szOldPassword[0])
        return CVL_ERR_PROFILE_1;
    const char* current = m_session.m_cv_user->getPassword();
    if (!current || std::strcmp(m_szOldPassword, current) != 0)
        return -1;
    if (!m_szNewPassword[0])
        return CVL_ERR_PROFILE_2;
    if (!CheckInput(m_szNewPassword) || !CheckInput(m_szOldPassword) || !CheckInput(m_szConfirm))
        return CVL_ERR_BAD_CHARACTERS;
    if (std::strcmp(m_szNewPassword, m_szConfirm) != 0)
        return CVL_ERR_CONFIRM_DIFFERS;
    return 0;
}

void CVLiveStateProfile::SubmitPassword()
{
    const int code = CheckPassword();
    if (code < 0) {
        ShowMessage(kTextError, 0, kTextWrongPassword);
        return;
    }
    if (code > 0) {
        ShowMessage(kTextError, code);
        return;
    }
    // The same password again needs no request. It is reported as changed, and the flag takes the
    // user back to the main page when the message closes.
    if (std::strcmp(m_szOldPassword, m_szNewPassword) == 0) {
        ShowMessage(kTextInformation, 0, kTextPasswordChanged);
        m_bPasswordChanged = true;
        return;
    }
    Wait(PAGE_PASSWORD);
    m_session.m_cv_user->sendChangePassword(m_session.m_cv_user->getUserName(), m_szOldPassword, m_szNewPassword, m_szConfirm);
}

// Opens the text editor on one of this screen's own buffers. maxLength leaves out the closing
// zero, which is why callers pass the buffer size less one. If the handler does not take the
// editor, it is deleted here.
void CVLiveStateProfile::OpenEditor(int title, char* field, bool masked, unsigned maxLength)
{
    auto* editor = new CVLiveStateEdit(m_pHost, GetString(title), field, masked, maxLength);
    if (!m_pHandler->PushCVLiveState(editor))
        delete editor;
}

// Carries out the buttons of every page, and HandleKey calls it directly too. Back and Go depend
// on the current page.
void CVLiveStateProfile::OnMenuItemClicked(int id)
{
    switch (id) {
    case ITEM_BACK:
        switch (m_nPage) {
        case PAGE_MAIN:
            // Leaving here drops the edits, since they exist only in this screen's buffers.
            m_pHandler->PopCVLiveState(true);
            return;
        case PAGE_PASSWORD:
            EnableGo(true);
            m_nPage = PAGE_MAIN;
            return;
        case PAGE_AVATAR:
        case PAGE_COUNTRY:
            m_nPage = PAGE_MAIN;
            return;
        case PAGE_REPLACE:
            // Giving up the replacement also gives up the new picture.
            m_strPhoto.clear();
            m_nPage = PAGE_AVATAR;
            return;
        default:
            return;
        }
    case ITEM_GO:
        switch (m_nPage) {
        case PAGE_MAIN: {
            const int code = CheckProfile();
            if (code) {
                ShowMessage(kTextError, code);
                return;
            }
            Wait(PAGE_MAIN);
            // The first Send method that has something to send ends this test, and ContinueChain
            // does the rest as replies arrive. With no change at all, the fetch of the user's data
            // goes out directly and closes the screen through the same path.
            if (!SendChangeUsername() && !SendChangeUserInfo() && !SendChangeAvatar())
                m_session.m_cv_user->sendGetUserInfo(nullptr);
            return;
        }
        case PAGE_AVATAR:
            // Cell 0 is the photo cell, so cell numbers run one ahead of the avatar list: cell 3
            // is list entry 2. Selection 0 gives -1, meaning no entry.
            m_nChosenAvatar = m_nSelection - 1;
            CopyProfileField(m_szChosenAvatarId, sizeof m_szChosenAvatarId, m_szRememberedPick);
            m_nPage = PAGE_MAIN;
            return;
        case PAGE_COUNTRY:
            if (m_nSelection >= 1 && m_nSelection <= kCountryCount)
                m_nCountry = m_nSelection;
            m_nPage = PAGE_MAIN;
            return;
        default:
            return;
        }
    case ITEM_AVATAR:
        // The picker opens when the list arrives, in ReadAvatarList. The return page set here also
        // tells InitSelAvatarData that this is a fresh opening.
        Wait(PAGE_MAIN);
        m_session.m_cv_user->sendGetAvatarList();
        return;
    case ITEM_COUNTRY:
        OpenCountryPicker();
        return;
    case ITEM_USER:
        OpenEditor(kTextUserName, m_szUserName, false, sizeof m_szUserName - 1);
        return;
    case ITEM_EMAIL:
        OpenEditor(kTextEmail, m_szEmail, false, sizeof m_szEmail - 1);
        return;
    case ITEM_PASSWORD:
        // Nothing typed on an earlier visit is kept. Go is disabled because this page has its own
        // button for sending.
        m_szOldPassword[0] = m_szNewPassword[0] = m_szConfirm[0] = '\0';
        EnableGo(false);
        m_nPage = PAGE_PASSWORD;
        return;
    case ITEM_EMAIL_SHOWN:
        // Without an address the flag can only be off.
        m_bEmailShown = m_szEmail[0] ? !m_bEmailShown : false;
        return;
    case ITEM_OLD_PASSWORD:
    case ITEM_NEW_PASSWORD:
    case ITEM_CONFIRM_PASSWORD: {
        const int i = id - ITEM_OLD_PASSWORD;
        OpenEditor(kTextOldPassword + i, PasswordField(i), true, 15);
        return;
    }
    case ITEM_PASSWORD_SUBMIT:
        SubmitPassword();
        return;
    case ITEM_DELETE_NO:
        // PickCell ignores the cell that is already marked as touched. Without this reset the same
        // avatar could not be picked again after a No.
        m_nTouchedCell = -1;
        m_nPage = PAGE_AVATAR;
        return;
    case ITEM_DELETE_YES: {
        // The id is looked up before the touched cell is reset, and cell numbers are one ahead of
        // list entries. If the list has no such entry, the picker simply comes back.
        const char* avatar = m_session.m_cv_user->getUserAvatarId(m_nTouchedCell - 1);
        m_nTouchedCell = -1;
        if (!avatar) {
            m_nPage = PAGE_AVATAR;
            return;
        }
        Wait(PAGE_AVATAR);
        m_session.m_cv_user->sendDelCustomAvatar(avatar);
        return;
    }
    default:
        return;
    }
}

// Each reply either sends the next request, opens a page or closes the screen. Replies not handled
// here go to the base class.
void CVLiveStateProfile::OnRequestSuccess(int function, char* data, int length)
{
    switch (function) {
    case FN_CHANGE_USER_NAME: {
        // Copied because FollowNewName replaces the account's name while it still needs the old
        // one.
        const std::string oldName = m_session.m_cv_user->getUserName();
        FollowNewName(oldName.c_str(), m_szUserName);
        ContinueChain(FN_CHANGE_USER_NAME);
        return;
    }
    case FN_UPDATE_USER_INFO:
        ContinueChain(FN_UPDATE_USER_INFO);
        return;
    case FN_UPLOAD_PHOTO:
        // The same request type serves two purposes. With the flag set, a new picture was uploaded
        // and the list is read again. Otherwise the reply belongs to the avatar step of the save
        // chain.
        if (m_bUploadPending) {
            m_bUploadPending = false;
            m_strPhoto.clear();
            m_session.m_cv_user->sendGetAvatarList();
            return;
        }
        m_pHost->SetAvatarImage(LoadPicFromLocal(m_szChosenAvatarId));
        // An avatar missing from the local cache is replaced by the default picture.
        if (!m_pHost->GetAvatarImage())
            m_pHost->SetAvatarImage(LoadPicFromLocal(nullptr));
        m_session.m_cv_user->setAvatarId(m_szChosenAvatarId);
        m_session.m_cv_user->sendGetUserInfo(nullptr);
        return;
    case FN_USER_INFO:
        // The chain is done. After a new name the chat has to log in again first, and
        // OnChatConnected then closes the screen.
        if (m_bNameChanged) {
            // Closed once the chat is back under the new name.
            m_bNameChanged = false;
            m_bCloseOnChat = true;
            RestartChat();
            return;
        }
        m_pHandler->PopCVLiveState(true);
        return;
    case FN_CHANGE_PASSWORD:
        m_session.m_cv_user->setPassword(m_szNewPassword);
        if (!CCVLive::SaveUserInfo(m_session.GetProtectedStore(), m_session.m_bAutoLogin, m_session.m_cv_user->getUserName(), m_szNewPassword, 0))
            GV_LOG_WARN("[CVLiveStateProfile] the profile file could not be written for the new password");
        // Shown while the page is still the waiting one, so the return page is the one set by
        // Wait. The flag then makes CloseMessage go to the main page.
        ShowMessage(kTextInformation, 0, kTextPasswordChanged);
        m_bPasswordChanged = true;
        return;
    case FN_AVATAR_LIST:
        ReadAvatarList();
        return;
    case FN_DOWNLOAD_AVATAR:
        StoreAvatarPicture(data, length);
        // The slot just filled frees the queue, and the next missing picture is requested.
        CheckAvatarList();
        return;
    case FN_DEL_CUSTOM_AVATAR:
        // With the flag set, the deletion made room for a new picture, which is uploaded now.
        // Otherwise the user deleted an avatar and only the list needs reading again.
        if (m_bUploadPending) {
            StartUpload();
            return;
        }
        m_session.m_cv_user->sendGetAvatarList();
        return;
    default:
        CVLiveScreen::OnRequestSuccess(function, data, length);
        return;
    }
}

void CVLiveStateProfile::OnRequestFailure(int function, int code)
{
    // A failed picture download shows no message: it is tried again or replaced by a placeholder
    // while the picker stays usable.
    if (function == FN_DOWNLOAD_AVATAR) {
        AvatarDownloadFailed();
        return;
    }
    if (function != FN_KEEP_ALIVE) {
        // Builds one message from the error and what the save chain left undone. If the name was
        // stored, the details failed and a new avatar was also chosen, the text is the error
        // followed by game texts 2030, 2031 and 2032.
        std::string text = GetErrorString(code);
        // A broken chain says what it did not store; a new name already stored stays, and the
        // profile file, the terms record and the chat have followed it.
        int notSaved = -1;
        if (function == FN_CHANGE_USER_NAME)
            notSaved = kGameTextNothingSaved;
        else if (function == FN_UPDATE_USER_INFO)
            notSaved = kGameTextDetailsNotSaved;
        else if (function == FN_UPLOAD_PHOTO && !m_bUploadPending)
            notSaved = kGameTextAvatarNotSaved;
        if (notSaved >= 0) {
            if (m_bNameChanged)
                text += std::string(" ") + StringInGame::GetText(kGameTextNameSaved);
            text += std::string(" ") + StringInGame::GetText(notSaved);
            if (function == FN_UPDATE_USER_INFO && m_nChosenAvatar >= 0 &&
                strcasecmp(m_szChosenAvatarId, m_session.m_cv_user->getAvatarId()) != 0)
                text += std::string(" ") + StringInGame::GetText(kGameTextAvatarNotSaved);
        }
        ShowMessageText(kTextError, text.c_str());
    }
    // Cleared only now, because the test above needs it to tell a failed picture upload from a
    // failed avatar choice.
    m_bUploadPending = false;
    CheckAvatarList();
    switch (function) {
    case FN_CHANGE_USER_NAME:
    case FN_CHANGE_PASSWORD:
        return;
    case FN_UPDATE_USER_INFO:
    case FN_UPLOAD_PHOTO:
        // The name was stored although a later step failed, so the chat must still move to it.
        // m_bCloseOnChat stays unset here, and the screen remains open for another try.
        if (m_bNameChanged) {
            m_bNameChanged = false;
            RestartChat();
        }
        return;
    default:
        CVLiveScreen::OnRequestFailure(function, code);
        return;
    }
}

// Closes the screen only when the save chain asked for it. Other chat connections leave the screen
// alone.
void CVLiveStateProfile::OnChatConnected()
{
    if (m_bCloseOnChat) {
        m_bCloseOnChat = false;
        m_pHandler->PopCVLiveState(true);
    }
}

// ---- the avatar list and its pictures ------------------------------------------------------------

void CVLiveStateProfile::ReadAvatarList()
{
    const int entries = m_session.m_cv_user->getNumberAvatarList();
    bool found = false;
    for (int i = 0; i < entries; ++i) {
        const char* id = m_session.m_cv_user->getUserAvatarId(i);
        if (id && strcasecmp(id, m_szRememberedPick) == 0) {
            m_nSelection = i + 1;
            found = true;
            break;
        }
    }
    int chosen = -1;
    for (int i = 0; i < entries && chosen < 0; ++i) {
        const char* id = m_session.m_cv_user->getUserAvatarId(i);
        if (id && strcasecmp(id, m_szChosenAvatarId) == 0)
            chosen = i;
    }
    // The chosen avatar is no longer in the list, so the choice falls back to the one the account
    // uses. If that is missing too, the index stays -1.
    if (chosen < 0) {
        CopyProfileField(m_szChosenAvatarId, sizeof m_szChosenAvatarId, m_session.m_cv_user->getAvatarId());
        for (int i = 0; i < entries && chosen < 0; ++i) {
            const char* id = m_session.m_cv_user->getUserAvatarId(i);
            if (id && strcasecmp(id, m_szChosenAvatarId) == 0)
                chosen = i;
        }
    }
    m_nChosenAvatar = chosen;
    // The remembered pick has gone: the picker then starts on the chosen avatar, or with selection
    // 0 when there is none.
    if (!found) {
        m_nSelection = m_nChosenAvatar + 1;
        CopyProfileField(m_szRememberedPick, sizeof m_szRememberedPick, m_szChosenAvatarId);
    }
    LoadAvatarListFromLocal();
    // Must run before the page changes below, because it looks at the current and the return page
    // to decide whether to keep the user's pick.
    InitSelAvatarData();
    m_nPage = PAGE_AVATAR;
    m_nReturnPage = PAGE_AVATAR;
    CheckAvatarList();
}

// Replaces the picture array with one that matches the new list. Cached pictures are loaded at
// once, and a slot left null is one for CheckAvatarList to download.
void CVLiveStateProfile::LoadAvatarListFromLocal()
{
    // The old pictures are freed by the old count, so this has to come before the count is
    // renewed.
    for (int i = 0; i < m_nAvatarCount; ++i)
        delete m_pAvatarPics[i];
    delete[] m_pAvatarPics;
    m_nAvatarCount = m_session.m_cv_user->getNumberAvatarList();
    // The empty brackets set each slot to null. At least one slot is allocated even for an empty
    // list.
    m_pAvatarPics = new CGLImage*[std::max(1, m_nAvatarCount)]();
    m_avatarFailures.assign(std::size_t(m_nAvatarCount), 0);
    m_nDownloadPos = -1;
    m_bRetryWaiting = false;
    for (int i = 0; i < m_nAvatarCount; ++i) {
        const char* id = m_session.m_cv_user->getUserAvatarId(i);
        // An empty id has nothing to fetch: the default avatar.
        m_pAvatarPics[i] = LoadPicFromLocal(id && *id ? id : nullptr);
    }
}

// Requests the first missing picture, if any. Returns true when each slot is filled, and false
// while a download or a pause is running or has just been started. Each reply calls it again,
// which is how the whole list gets loaded.
bool CVLiveStateProfile::CheckAvatarList()
{
    // One download at a time: a retry waits its pause, a download on its way its reply.
    if (m_bRetryWaiting || (m_nDownloadPos >= 0 && m_session.m_cv_user->IsBusy()))
        return false;
    for (int i = 0; i < m_nAvatarCount; ++i) {
        if (m_pAvatarPics[i])
            continue;
        // The reply carries no position that is used here, so this index is what links the picture
        // to its slot.
        m_nDownloadPos = i;
        m_session.m_cv_user->sendDownloadAvatar(m_session.m_cv_user->getUserAvatarId(i));
        return false;
    }
    m_nDownloadPos = -1;
    return true;
}

// Puts a downloaded picture into the slot noted by CheckAvatarList. The position is cleared first
// so that the queue can go on, and a reply with no valid or empty slot is dropped.
void CVLiveStateProfile::StoreAvatarPicture(const char* data, int length)
{
    const int pos = m_nDownloadPos;
    m_nDownloadPos = -1;
    if (pos < 0 || pos >= m_nAvatarCount || m_pAvatarPics[pos])
        return;
    std::string bytes;
    if (CVXPlayerUser::ReadAvatarPicture(data, length, bytes)) {
        m_pAvatarPics[pos] = PictureFromBytes(bytes);
        // Only what decodes is kept in the cache.
        if (m_pAvatarPics[pos]->GetWidth() > 0)
            SavePicToLocal(m_session.m_cv_user->getUserAvatarId(pos), bytes.data(), static_cast<int>(bytes.size()));
    } else {
        // A reply that cannot be read still fills the slot. Left null, it would be requested again
        // at once.
        m_pAvatarPics[pos] = new CGLImage();
    }
}

void CVLiveStateProfile::AvatarDownloadFailed()
{
    const int pos = m_nDownloadPos;
    m_nDownloadPos = -1;
    if (pos < 0 || pos >= m_nAvatarCount)
        return;
    // Failures are counted for each picture, so one that keeps failing does not use up the tries
    // of the others. It gets its first try and kAvatarRetries more before a placeholder ends the
    // attempts.
    if (++m_avatarFailures[std::size_t(pos)] > kAvatarRetries) {
        // Given up: the default avatar, and on with the next one.
        GV_LOG_WARN("[CVLiveStateProfile] avatar %d could not be downloaded", pos);
        m_pAvatarPics[pos] = new CGLImage();
        CheckAvatarList();
        return;
    }
    // UpdateAnimation ends the pause. Until then CheckAvatarList sends nothing.
    m_bRetryWaiting = true;
    m_nRetryAt = unsigned(m_session.GetTime()) + unsigned(kAvatarRetryPauseMs);
}

// ---- the photo library -----------------------------------------------------------------------------

void CVLiveStateProfile::CallBackEndPhotoLibrary(const char* data, int length)
{
    if (!data || length <= 0) {
        m_strPhoto.clear();
        m_bPhotoChanged = false;
        return;
    }
    m_strPhoto.assign(data, std::size_t(length));
    m_bPhotoChanged = true;
}

bool CVLiveStateProfile::HasPhotoLibraryPicture() const
{
    return !m_strPhoto.empty();
}

// Counts the list entries whose id does not begin with 's'. The result decides whether a new
// picture must replace an old one.
int CVLiveStateProfile::CustomAvatarCount() const
{
    int custom = 0;
    for (int i = 0; i < m_session.m_cv_user->getNumberAvatarList(); ++i) {
        const char* id = m_session.m_cv_user->getUserAvatarId(i);
        custom += id && id[0] != 's';
    }
    return custom;
}

// Sends the picture kept by CallBackEndPhotoLibrary, or goes back to the picker if there is none.
// The flag stays set until the reply, which needs it to know what was uploaded.
void CVLiveStateProfile::StartUpload()
{
    if (m_strPhoto.empty()) {
        m_bUploadPending = false;
        m_nPage = PAGE_AVATAR;
        return;
    }
    m_bUploadPending = true;
    Wait(PAGE_AVATAR);
    const std::string text = "\"" + Base64Encode(m_strPhoto.data(), static_cast<int>(m_strPhoto.size()));
    m_session.m_cv_user->sendUploadUserPhoto(text.c_str());
}

// ---- the pickers -----------------------------------------------------------------------------------

void CVLiveStateProfile::SetGrid(const Grid& grid, int cells)
{
    m_nCells = cells;
    // Eight cells fill a page and the division rounds up: 8 cells need one page, 9 need two. There
    // is at least one page.
    m_nPages = std::max(1, (cells + 7) / 8);
    m_nTotalWidth = m_nPages * grid.pageWidth;
    m_nGridPage = 0;
    m_nOffset = m_nPrevOffset = 0;
    m_bDragging = m_bMoved = m_bFlying = m_bGrowing = false;
    m_bLeftArrow = m_bRightArrow = m_bDeleteMode = m_bOutside = m_bCellPressed = false;
    m_nStillFrames = m_nSpeed = m_nHoldFrames = 0;
    m_nTouchedCell = -1;
    m_nCursor = -1;
    m_fScale = 0;
}

// One cell more than there are avatars, for the photo cell in front.
void CVLiveStateProfile::InitSelAvatarData()
{
    SetGrid(kAvatarGrid, m_session.m_cv_user->getNumberAvatarList() + 1);
    // Opened from the main page, the picker starts on the chosen avatar. When the list is read
    // again after an upload or a deletion, the return page is the picker itself and the pick found
    // by ReadAvatarList is kept.
    if (m_nPage != PAGE_AVATAR && m_nReturnPage != PAGE_AVATAR) {
        m_nSelection = m_nChosenAvatar + 1;
        CopyProfileField(m_szRememberedPick, sizeof m_szRememberedPick, m_szChosenAvatarId);
    }
}

void CVLiveStateProfile::OpenCountryPicker()
{
    SetGrid(kCountryGrid, kCountryCount);
    m_nSelection = m_nCountry;
    m_nPage = PAGE_COUNTRY;
}

// Changes the page number only, as does PageDown. UpdateGrid slides the picture offset there over
// the next frames.
void CVLiveStateProfile::PageUp()
{
    m_nGridPage = std::max(0, m_nGridPage - 1);
}

void CVLiveStateProfile::PageDown()
{
    m_nGridPage = std::min(m_nPages - 1, m_nGridPage + 1);
}

void CVLiveStateProfile::TurnTo(int page)
{
    m_nGridPage = std::clamp(page, 0, m_nPages - 1);
}

// Finds the cell at a screen position on the current page, or -1. Cells are numbered down the
// columns: at (180, 190) in the avatar grid the column is (180 - 94) / 80 = 1 and the row is 1,
// which is cell 3 on the first page and cell 11 on the second.
int CVLiveStateProfile::CellAt(int x, int y) const
{
    const Grid& grid = CurGrid();
    if (!RectContains(grid.touch, x, y))
        return -1;
    const int column = (x - grid.originX) / grid.pitch;
    const int row = (y - grid.originY) / grid.pickRowStep;
    const int cell = (column + 4 * m_nGridPage) * 2 + row;
    return cell >= 0 && cell < m_nCells ? cell : -1;
}

// Tells whether the user may delete this avatar. The photo cell, ids that begin with 's', the
// avatar the account uses now and pictures not yet loaded are excluded. A cell of -1 is allowed
// and gives false.
bool CVLiveStateProfile::IsDeletable(int cell) const
{
    if (cell < 1 || cell >= m_nCells || cell - 1 >= m_nAvatarCount)
        return false;
    const char* id = m_session.m_cv_user->getUserAvatarId(cell - 1);
    return id && id[0] && id[0] != 's' && strcasecmp(id, m_session.m_cv_user->getAvatarId()) != 0 && m_pAvatarPics[cell - 1];
}

// Starts the flight of a picked cell to the large picture at the top left. The cell must be on the
// current page: the distance to the spot is then positive, which the landing test in UpdateGrid
// relies on.
void CVLiveStateProfile::StartFlyIn(int cell)
{
    const Grid& grid = CurGrid();
    m_nTouchedCell = cell;
    m_fFlyX = float(grid.originX + (cell / 2 - 4 * m_nGridPage) * grid.pitch);
    m_fFlyY = float(grid.originY + (cell % 2) * grid.cellSize);
    m_fFlyDx = m_fFlyX - kSpotX;
    m_fFlyDy = m_fFlyY - kSpotY;
    m_bFlying = true;
    m_bGrowing = false;
    // 0.8 of a 64-pixel avatar is about the 51 pixels it has in the grid, so the picture does not
    // jump in size when it takes off.
    m_fScale = 0.8f;
}

void CVLiveStateProfile::PickCell(int cell, bool avatars)
{
    // A cell already in flight or growing back is not started again.
    if (cell < 0 || cell >= m_nCells || cell == m_nTouchedCell)
        return;
    if (!avatars) {
        StartFlyIn(cell);
        return;
    }
    // In delete mode a pick asks for confirmation instead of selecting. The touched cell is what
    // the Yes button will delete.
    if (m_bDeleteMode) {
        if (IsDeletable(cell)) {
            MessageBox()->SetTitle(GetString(kTextConfirm));
            m_pMessageBox->SetText(GetString(kTextDeleteAvatar));
            m_nTouchedCell = cell;
            m_nPage = PAGE_DELETE;
        }
        return;
    }
    // The photo cell takes pictures from the device's library, which this platform has none of.
    if (cell == 0 || cell - 1 >= m_nAvatarCount || !m_pAvatarPics[cell - 1])
        return;
    const int state = m_session.m_cv_user->getUserAvatarState(cell - 1);
    // Avatars still being checked (1) or refused (2) cannot be selected. The user gets the reason
    // instead.
    if (state == 1 || state == 2) {
        m_nReturnPage = PAGE_AVATAR;
        ShowMessage(kTextError, 0, state == 1 ? kTextChecking : kTextRefused);
        return;
    }
    StartFlyIn(cell);
}

// Handles the two page arrows and returns true when the event was theirs. The page turns on
// release, and sliding off the arrow before that cancels it.
bool CVLiveStateProfile::HandleArrows(const _event& e)
{
    const int pageWidth = CurGrid().pageWidth;
    const bool resting = m_nOffset % pageWidth == 0;
    switch (e.phase) {
    case CTouchpad::PHASE_PRESSED:
        // While the grid is still sliding, the offset is not a whole number of pages and the
        // arrows take no press.
        if (!resting)
            return false;
        if (m_nGridPage > 0 && RectContains(kLeftArrow, e.x, e.y)) {
            m_bLeftArrow = true;
            return true;
        }
        if (!m_bLeftArrow && m_nGridPage < m_nPages - 1 && RectContains(kRightArrow, e.x, e.y)) {
            m_bRightArrow = true;
            return true;
        }
        return false;
    case CTouchpad::PHASE_HELD:
        if (m_bLeftArrow && !RectContains(kLeftArrow, e.x, e.y))
            m_bLeftArrow = false;
        if (m_bRightArrow && !RectContains(kRightArrow, e.x, e.y))
            m_bRightArrow = false;
        return m_bLeftArrow || m_bRightArrow;
    case CTouchpad::PHASE_RELEASED:
        if (m_bLeftArrow) {
            m_bLeftArrow = false;
            PageUp();
            return true;
        }
        if (m_bRightArrow) {
            m_bRightArrow = false;
            PageDown();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool CVLiveStateProfile::HandleEventGrid(const _event& e, bool avatars)
{
    const Grid& grid = CurGrid();
    // A touch that starts outside the panel and is still outside at its release ends delete mode.
    // Moving into the panel in between cancels that.
    if (avatars && m_bDeleteMode) {
        if (e.phase == CTouchpad::PHASE_PRESSED && !RectContains(kPanel, e.x, e.y))
            m_bOutside = true;
        else if (e.phase == CTouchpad::PHASE_HELD && m_bOutside && RectContains(kPanel, e.x, e.y))
            m_bOutside = false;
        else if (e.phase == CTouchpad::PHASE_RELEASED && m_bOutside) {
            m_bOutside = false;
            m_bDeleteMode = false;
        }
    }
    // The arrows are asked first because they overlap the grid: the left one reaches x 92, while
    // the flags' touch area starts at 87.
    if (HandleArrows(e))
        return true;
    switch (e.phase) {
    case CTouchpad::PHASE_PRESSED:
        if (!RectContains(grid.touch, e.x, e.y))
            return false;
        m_bDragging = true;
        m_nLastX = e.x;
        if (avatars) {
            // Only a press on a picture, and not in the gap beside it, may become a pick or a long
            // hold. For countries this test is skipped.
            const int inX = (e.x - grid.originX) % grid.pitch;
            const int inY = (e.y - grid.originY) % grid.pickRowStep;
            m_bCellPressed = inX <= grid.cellSize && inY <= grid.cellSize;
            if (m_bCellPressed)
                m_nHoldFrames = 0;
        }
        return true;
    case CTouchpad::PHASE_HELD:
        if (!m_bDragging)
            return false;
        // The offset runs from 0 on the first page down to one page less than the total width:
        // three avatar pages allow -698 to 0.
        m_nOffset = std::clamp(m_nOffset + e.x - m_nLastX, grid.pageWidth - m_nTotalWidth, 0);
        // More than one pixel of movement turns the touch into a drag. Its release will then pick
        // nothing, and a flight or growth under way is stopped.
        if (std::abs(e.x - m_nLastX) > 1) {
            m_bMoved = true;
            m_bFlying = m_bGrowing = false;
            m_nTouchedCell = -1;
            m_nStillFrames = 0;
            if (avatars)
                m_nHoldFrames = 0;
        }
        m_nLastX = e.x;
        return true;
    case CTouchpad::PHASE_RELEASED: {
        if (!m_bDragging)
            return false;
        m_bDragging = false;
        // How far the grid was pulled from its page, positive towards the next one. On the second
        // avatar page with an offset of -500 this is 500 - 349 = 151.
        const int pulled = -m_nOffset - grid.pageWidth * m_nGridPage;
        // Released while moving, the grid follows the direction of the flick. Released at rest, it
        // turns only when pulled more than half the visible width: 151 is more than 291 / 2 = 145
        // and turns the page.
        if (m_nStillFrames == 0) {
            if (pulled > 0 && m_nSpeed < 0)
                PageDown();
            else if (pulled < 0 && m_nSpeed > 0)
                PageUp();
        } else if (pulled > grid.visibleWidth / 2) {
            PageDown();
        } else if (pulled < -grid.visibleWidth / 2) {
            PageUp();
        }
        if (m_bMoved) {
            m_bMoved = false;
            m_bCellPressed = false;
            return true;
        }
        if (avatars && !m_bCellPressed)
            return true;
        m_bCellPressed = false;
        PickCell(CellAt(e.x, e.y), avatars);
        return true;
    }
    default:
        return false;
    }
}

// Moves the grid on by one frame: the drag speed or the slide to the current page, then the flight
// of a picked cell or its growth back into the grid.
void CVLiveStateProfile::UpdateGrid(bool avatars)
{
    const Grid& grid = CurGrid();
    if (m_bDragging) {
        m_nSpeed = m_nOffset - m_nPrevOffset;
        // Frames in a row with hardly any movement. Zero at release means the finger was still
        // moving, which HandleEventGrid treats as a flick.
        m_nStillFrames = std::abs(m_nSpeed) <= 2 ? m_nStillFrames + 1 : 0;
        // A long hold on one picture switches to delete mode. The drag is ended here too, so
        // lifting the finger does not also pick that picture.
        if (avatars && m_bCellPressed && !m_bMoved && ++m_nHoldFrames > kHoldFrames && !m_bDeleteMode) {
            m_bDeleteMode = true;
            m_bDragging = false;
            m_bOutside = false;
        }
    } else {
        const int target = -grid.pageWidth * m_nGridPage;
        // A flick keeps its speed, and a slow grid gets 20 pixels a frame towards its page. From 0
        // to -349 it makes 17 steps to -340, and the next frame sets it exactly on the page.
        if (std::abs(m_nSpeed) <= 2)
            m_nSpeed = target - m_nOffset < 1 ? -20 : 20;
        if (std::abs(target - m_nOffset) < std::abs(m_nSpeed)) {
            m_nOffset = target;
            m_nSpeed = 0;
        } else {
            m_nOffset += m_nSpeed;
            const int low = grid.pageWidth - m_nTotalWidth;
            // At either end the speed is cleared. A grid that was moving away from its page thus
            // turns round in the next frame.
            if (m_nOffset <= low || m_nOffset >= 0) {
                m_nOffset = std::clamp(m_nOffset, low, 0);
                m_nSpeed = 0;
            }
        }
    }
    m_nPrevOffset = m_nOffset;

    if (m_bFlying) {
        const float remaining = m_fFlyX - kSpotX;
        // Each frame covers a third of the way. From x 174 to the spot at 60 the step is 38: the
        // picture passes 136 and 98, reaches 60 and lands in the fourth frame.
        if (m_fFlyDx / 3 > remaining) {
            m_bFlying = false;
            if (avatars) {
                // The selection is stored as the cell number for avatars and as cell plus one for
                // countries. Both therefore count from 1, with 0 left for the photo cell or no
                // selection.
                m_nSelection = m_nTouchedCell;
                CopyProfileField(m_szRememberedPick, sizeof m_szRememberedPick, m_session.m_cv_user->getUserAvatarId(m_nTouchedCell - 1));
            } else {
                m_nSelection = m_nTouchedCell + 1;
            }
            m_bGrowing = true;
            m_fScale = 0;
        } else {
            m_fFlyX -= m_fFlyDx / 3;
            m_fFlyY -= m_fFlyDy / 3;
            // Over the three steps the scale rises from 0.8 to 1, the size of the large picture's
            // source.
            if (avatars)
                m_fScale += 1.0f / 15;
        }
    } else if (m_bGrowing) {
        m_fScale += 0.1f;
        // The small margin absorbs rounding in the repeated additions of 0.1. Clearing the touched
        // cell afterwards lets it be picked again.
        if (m_fScale >= grid.endScale - 0.001f) {
            m_fScale = grid.endScale;
            m_bGrowing = false;
            m_nTouchedCell = -1;
        }
    }
}

// Lets the user choose which avatar gives way to the new picture. A press is enough, with no
// second question. Avatars that are not the user's own swallow the press and do nothing.
bool CVLiveStateProfile::HandleEventReplace(const _event& e)
{
    if (e.phase != CTouchpad::PHASE_PRESSED)
        return false;
    const int cell = CellAt(e.x, e.y);
    if (cell < 1)
        return false;
    const char* id = m_session.m_cv_user->getUserAvatarId(cell - 1);
    if (!id || !id[0] || id[0] == 's')
        return true;
    // The custom avatar makes room for the new picture: deleted first, then the upload.
    m_bUploadPending = true;
    Wait(PAGE_AVATAR);
    m_session.m_cv_user->sendDelCustomAvatar(id);
    return true;
}

// ---- touch and keys --------------------------------------------------------------------------------

bool CVLiveStateProfile::HandleEvent(const _event& e)
{
    switch (m_nPage) {
    case PAGE_MAIN:
        if (m_pMainMenu->HandleEvent(e))
            return true;
        return CVLiveScreen::HandleEvent(e);
    case PAGE_AVATAR:
    case PAGE_COUNTRY:
        if (HandleEventGrid(e, m_nPage == PAGE_AVATAR))
            return true;
        return CVLiveScreen::HandleEvent(e);
    case PAGE_PASSWORD:
        if (m_pPasswordMenu->HandleEvent(e))
            return true;
        return CVLiveScreen::HandleEvent(e);
    case PAGE_DELETE:
        return m_pConfirmMenu->HandleEvent(e);
    case PAGE_REPLACE:
        if (HandleEventReplace(e))
            return true;
        return CVLiveScreen::HandleEvent(e);
    case PAGE_WAITING:
        return true;
    case PAGE_MESSAGE:
        // Any press closes the message, wherever it lands, and the page below does not receive the
        // touch.
        if (e.phase == CTouchpad::PHASE_PRESSED)
            CloseMessage();
        return true;
    default:
        return false;
    }
}

// Moves the key cursor by cells: 1 is a row, 2 is a column, as the cells are numbered down the
// columns. The first key press only shows the cursor, on the first cell of the current page.
void CVLiveStateProfile::MoveCursor(int step)
{
    if (m_nCells <= 0)
        return;
    if (m_nCursor < 0) {
        m_nCursor = std::min(m_nCells - 1, 8 * m_nGridPage);
    } else {
        const int next = m_nCursor + step;
        // Up and down stay in the cell's column; left and right keep its row.
        if (next >= 0 && next < m_nCells && (std::abs(step) != 1 || next / 2 == m_nCursor / 2))
            m_nCursor = next;
    }
    // The page follows the cursor, so the cell under it comes into view.
    TurnTo(m_nCursor / 8);
}

bool CVLiveStateProfile::HandleKeyGrid(int key, bool avatars)
{
    switch (key) {
    case GvKey::Left:
        MoveCursor(-2);
        return true;
    case GvKey::Right:
        MoveCursor(2);
        return true;
    case GvKey::Up:
        MoveCursor(-1);
        return true;
    case GvKey::Down:
        MoveCursor(1);
        return true;
    case GvKey::Escape:
        // The first Escape only ends delete mode, and the next one leaves the picker.
        if (avatars && m_bDeleteMode) {
            m_bDeleteMode = false;
            return true;
        }
        return CVLiveScreen::HandleKey(key);
    case GvKey::Return:
    case GvKey::KeypadEnter:
    case GvKey::Space: {
        // Return picks the cell under the cursor; on the cell already chosen it confirms.
        const int chosen = avatars ? m_nSelection : m_nSelection - 1;
        // Without a cursor, or with it on the selected cell, Return goes to the base class. Space
        // is swallowed in that case, so it can pick but not confirm.
        if (m_nCursor < 0 || (m_nCursor == chosen && !m_bDeleteMode)) {
            if (key == GvKey::Space)
                return true;
            return CVLiveScreen::HandleKey(GvKey::Return);
        }
        // The grid jumps to its page at once, because the flight starts from the cell's position
        // on a page at rest.
        m_nOffset = -CurGrid().pageWidth * m_nGridPage;
        PickCell(m_nCursor, avatars);
        return true;
    }
    case kKeyDelete:
    case GvKey::Backspace:
        // The key goes straight to the question for this cell. Delete mode is set first because
        // PickCell would otherwise select the avatar.
        if (avatars && IsDeletable(m_nCursor)) {
            m_bDeleteMode = true;
            PickCell(m_nCursor, true);
        }
        return true;
    default:
        return false;
    }
}

// The keyboard counterpart of HandleEvent. Escape goes past the menus of the main and password
// pages directly to the base class.
bool CVLiveStateProfile::HandleKey(int key)
{
    switch (m_nPage) {
    case PAGE_MAIN:
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        return m_pMainMenu->HandleKey(key) || CVLiveScreen::HandleKey(key);
    case PAGE_AVATAR:
    case PAGE_COUNTRY:
        return HandleKeyGrid(key, m_nPage == PAGE_AVATAR);
    case PAGE_PASSWORD:
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        // Applies only while no field has the focus. The first empty field is opened, and once all
        // three are filled the change is sent.
        if ((key == GvKey::Return || key == GvKey::KeypadEnter) && m_pPasswordMenu->GetFocus() < 0) {
            // Return alone walks the fields, then sends the change.
            const int first = !m_szOldPassword[0] ? 0 : !m_szNewPassword[0] ? 1 : !m_szConfirm[0] ? 2 : 3;
            OnMenuItemClicked(first < 3 ? ITEM_OLD_PASSWORD + first : ITEM_PASSWORD_SUBMIT);
            return true;
        }
        return m_pPasswordMenu->HandleKey(key);
    case PAGE_DELETE:
        if (key == GvKey::Escape) {
            OnMenuItemClicked(ITEM_DELETE_NO);
            return true;
        }
        return m_pConfirmMenu->HandleKey(key);
    case PAGE_REPLACE:
        if (key == GvKey::Escape)
            return CVLiveScreen::HandleKey(key);
        if (key == GvKey::Return || key == GvKey::KeypadEnter) {
            // The photo cell cannot be replaced. For the others a press is made up 4 pixels inside
            // the cell, which CellAt turns back into the cursor's cell, so keys and touch share
            // one path.
            if (m_nCursor >= 1) {
                const Grid& grid = kAvatarGrid;
                _event press;
                press.phase = CTouchpad::PHASE_PRESSED;
                press.x = grid.originX + (m_nCursor / 2 - 4 * m_nGridPage) * grid.pitch + 4;
                press.y = grid.originY + (m_nCursor % 2) * grid.pickRowStep + 4;
                HandleEventReplace(press);
            }
            return true;
        }
        if (key == GvKey::Left || key == GvKey::Right || key == GvKey::Up || key == GvKey::Down)
            MoveCursor(key == GvKey::Left ? -2 : key == GvKey::Right ? 2 : key == GvKey::Up ? -1 : 1);
        return true;
    case PAGE_WAITING:
        return true;
    case PAGE_MESSAGE:
        if (key == GvKey::Return || key == GvKey::KeypadEnter || key == GvKey::Escape || key == GvKey::Space)
            CloseMessage();
        return true;
    default:
        return false;
    }
}

void CVLiveStateProfile::UpdateAnimation()
{
    // Logs a page once when it changes, not in every frame.
    if (m_nPage != m_nLoggedPage) {
        m_nLoggedPage = m_nPage;
        GV_LOG_INFO("[CVLiveStateProfile] page %d", m_nPage);
    }
    // The editor may have emptied the address since the last frame, and the flag must not stay on
    // without one.
    if (m_nPage == PAGE_MAIN && !m_szEmail[0])
        m_bEmailShown = false;
    if (m_nPage == PAGE_MAIN)
        m_pMainMenu->Update();
    else if (m_nPage == PAGE_PASSWORD)
        m_pPasswordMenu->Update();
    else if (m_nPage == PAGE_DELETE)
        m_pConfirmMenu->Update();
    // The grid keeps moving behind the delete question as well.
    if (m_nPage == PAGE_AVATAR || m_nPage == PAGE_DELETE)
        UpdateGrid(true);
    else if (m_nPage == PAGE_COUNTRY)
        UpdateGrid(false);
    // The signed difference still works when the clock wraps round: with the retry due at 5 and
    // the time at 0xFFFFFFF0 it is -21, so the pause goes on.
    if (m_bRetryWaiting && int(unsigned(m_session.GetTime()) - m_nRetryAt) >= 0) {
        m_bRetryWaiting = false;
        CheckAvatarList();
    }
    // A new picture waits until the avatar downloads are finished and the picker is open again. If
    // the user already has the full number of avatars, one must be chosen for replacement first.
    if (m_bPhotoChanged && m_nPage == PAGE_AVATAR && m_nDownloadPos < 0 && !m_bRetryWaiting) {
        m_bPhotoChanged = false;
        if (CustomAvatarCount() >= kMaxCustomAvatars) {
            MessageBox()->SetTitle(GetString(kTextInformation));
            m_pMessageBox->SetText(GetString(kTextReplaceAvatar));
            m_nCursor = -1;
            m_nPage = PAGE_REPLACE;
        } else {
            StartUpload();
        }
    }
    CVLiveScreen::UpdateAnimation();
}

// ---- drawing ---------------------------------------------------------------------------------------

void CVLiveStateProfile::PaintMain()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG);
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    ASprite* flags = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_FLAG);
    ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX);
    g->SetARGBColor(0xffffffffu);
    if (bg)
        bg->PaintFrame(g, 0, 0, 0);
    if (menu)
        menu->PaintFrame(g, 182, 0, 0);
    if (CCVLiveFont* font = m_pHost->GetFont(1))
        font->DrawString(g, GetString(kTextProfileTitle), 240, 33, kAnchorCentre);

    // The chosen avatar is shown before it is saved. Without a list entry for it, the host's
    // current picture is used.
    CGLImage* picture = m_nChosenAvatar >= 0 && m_nChosenAvatar < m_nAvatarCount ? m_pAvatarPics[m_nChosenAvatar] : m_pHost->GetAvatarImage();
    if (picture || !menu)
        PaintAvatar(picture, 60, 65, 74, 74);
    else
        menu->PaintFrame(g, 113, 60, 65);
    if (CCVLiveFont* font = m_pHost->GetFont(4))
        font->DrawString(g, m_session.m_cv_user->getUserName(), 155, 83, kAnchorLeftMiddle, 160);
    if (flags) {
        g->BeginScale(0.8f, 0.8f, 338, 65);
        flags->PaintFrame(g, m_nCountry, 338, 65);
        g->EndScale();
    }

    if (CCVLiveFont* font = m_pHost->GetFont(3)) {
        // Kept in a variable of its own because the table below holds only a pointer to its text.
        const std::string password = ShownPassword(m_session.m_cv_user->getPassword());
        const struct {
            int label;
            const char* value;
            int y;
        } rows[] = {{kTextUserName, m_szUserName, 167}, {kTextPassword, password.c_str(), 200}, {kTextEmail, m_szEmail, 233}};
        for (const auto& row : rows) {
            // Labels get the room French and Spanish need; the values end before the buttons.
            font->DrawString(g, GetString(row.label), 60, row.y, kAnchorTopLeft, 100);
            font->DrawString(g, row.value, 165, row.y, kAnchorTopLeft, 150);
        }
    }

    if (menu) {
        // Without an address a different frame takes the place of the tick box, since the flag
        // cannot be switched on then.
        if (!m_szEmail[0]) {
            menu->PaintFrame(g, 230, 103, 258);
        } else {
            const int selected = m_pMainMenu->GetSelected();
            MenuItem* held = selected >= 0 ? m_pMainMenu->GetItem(selected) : nullptr;
            menu->PaintFrame(g, 131, 103, 266);
            if (held && held->GetId() == ITEM_EMAIL_SHOWN)
                menu->PaintFrame(g, 194, 96, 259);
            if (m_bEmailShown)
                menu->PaintFrame(g, 132, 103, 266);
        }
    }
    if (CCVLiveFont* font = m_pHost->GetFont(13)) {
        const char* text = GetString(kTextNewsByMail);
        font->InitPage(text, 260);
        font->DrawPage(g, text, 135, 279, kAnchorLeftMiddle, 0);
    }

    m_pMainMenu->Repaint(m_pHost);
    if (box) {
        for (int y : {187, 220, 253})
            box->PaintFrame(g, 14, 42, y);
    }
    CVLiveScreen::Paint();
}

void CVLiveStateProfile::PaintPassword()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG);
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    g->SetARGBColor(0xffffffffu);
    if (bg)
        bg->PaintFrame(g, 0, 0, 0);
    if (menu)
        menu->PaintFrame(g, 182, 0, 0);
    if (CCVLiveFont* font = m_pHost->GetFont(1))
        font->DrawString(g, GetString(kTextChangePassword), 240, 33, kAnchorCentre);
    m_pPasswordMenu->Repaint(m_pHost);
    if (CCVLiveFont* font = m_pHost->GetFont(3)) {
        for (int i = 0; i < 3; ++i) {
            font->DrawString(g, GetString(kTextOldPassword + i), 105, 70 + 60 * i, kAnchorTopLeft);
            // One star for each character typed, so the user can follow the input. The main page
            // shows a fixed number instead.
            const std::string stars(std::strlen(const_cast<CVLiveStateProfile*>(this)->PasswordField(i)), '*');
            font->DrawString(g, stars.c_str(), 110, 97 + 60 * i, kAnchorTopLeft);
        }
    }
    CVLiveScreen::Paint();
}

void CVLiveStateProfile::PaintGridFurniture()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    if (!menu)
        return;
    // Asked this way round because the delete, replace, waiting and message pages can all have the
    // avatar grid underneath.
    const bool avatars = m_nPage != PAGE_COUNTRY;
    g->SetARGBColor(0xffffffffu);
    for (int i = 0; i < m_nPages; ++i) {
        // The avatar dots are centred as a group: three pages start at (486 - 45) / 2 = 220, then
        // 235 and 250. The country dots start at a fixed 160.
        const int x = avatars ? (486 - 15 * m_nPages) / 2 + 15 * i : 160 + 15 * i;
        menu->PaintFrame(g, i == m_nGridPage ? 124 : 125, x, avatars ? 245 : 251);
    }
}

void CVLiveStateProfile::PaintArrows(const Grid& grid)
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    if (!menu)
        return;
    // An arrow shows while its side has a page: lit while held, else its gentle pulse.
    if (m_nGridPage > 0) {
        if (m_bLeftArrow)
            menu->PaintFrame(g, 253, -grid.arrowShift, 0);
        else
            menu->PaintAFrame(g, 0, m_session.m_frameCount % 6, -grid.arrowShift, 0, 0, 0, 0);
    }
    if (m_nGridPage < m_nPages - 1) {
        if (m_bRightArrow)
            menu->PaintFrame(g, 254, grid.arrowShift, 0);
        else
            menu->PaintAFrame(g, 1, m_session.m_frameCount % 6, grid.arrowShift, 0, 0, 0, 0);
    }
}

// Draws one cell of the avatar grid with its checking or refused mark. A width and height of 0
// mean natural size, used for flying and growing pictures, which the caller scales.
void CVLiveStateProfile::PaintListAvatar(int cell, int x, int y, int width, int height)
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    const bool scaled = width > 0 && height > 0;
    if (cell == 0) {
        // The sprite frames are scaled from a base of 64 pixels, so a 51-pixel cell gets a scale
        // of about 0.8.
        if (scaled)
            g->BeginScale(width / 64.0f, height / 64.0f, x, y);
        if (menu)
            menu->PaintFrame(g, 258, x, y);
        if (scaled)
            g->EndScale();
        return;
    }
    if (cell - 1 >= m_nAvatarCount)
        return;
    PaintAvatar(m_pAvatarPics[cell - 1], x, y, width, height);
    const int state = m_session.m_cv_user->getUserAvatarState(cell - 1);
    if (menu && (state == 1 || state == 2)) {
        if (scaled)
            g->BeginScale(width / 64.0f, height / 64.0f, x, y);
        menu->PaintFrame(g, state == 1 ? 257 : 256, x, y);
        if (scaled)
            g->EndScale();
    }
}

void CVLiveStateProfile::PaintSelAvatar()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    const Grid& grid = kAvatarGrid;
    PaintMain();
    // Dimmed only for the picker itself. The delete page dims the whole picture afterwards, and
    // doing it here as well would darken the background twice.
    if (m_nPage == PAGE_AVATAR) {
        g->SetARGBColor(kDimColour);
        g->FillRect(0, 0, 480, 320);
    }
    g->SetARGBColor(0xffffffffu);
    if (menu)
        menu->PaintFrame(g, 120, 0, 0);
    CGLImage* selected = m_nSelection > 0 && m_nSelection - 1 < m_nAvatarCount ? m_pAvatarPics[m_nSelection - 1] : m_pHost->GetAvatarImage();
    if (selected || !menu)
        PaintAvatar(selected, kSpotX, kSpotY, 74, 74);
    else
        menu->PaintFrame(g, 113, kSpotX, kSpotY);
    if (CCVLiveFont* font = m_pHost->GetFont(2))
        font->DrawString(g, m_session.m_cv_user->getUserName(), 149, 70, kAnchorLeftMiddle, 230);

    g->SetClip(grid.clip.x, grid.clip.y, grid.clip.w, grid.clip.h);
    for (int c = 0; c < m_nCells; ++c) {
        // Each group of eight cells adds the extra gap between pages. The offset is 0 or negative
        // and moves the later pages into view.
        const int x = grid.originX + (c / 2) * grid.pitch + (c / 8) * grid.pageExtra + m_nOffset;
        const int y = grid.originY + (c % 2) * grid.rowStep;
        // Cells wholly outside the clip area are skipped, which spares drawing pages that are not
        // visible.
        if (x + grid.cellSize < grid.clip.x || x > grid.clip.x + grid.clip.w)
            continue;
        if (m_bDeleteMode) {
            // Shakes the cells in delete mode by at most one pixel each way. Adding the cell
            // number puts neighbours out of step.
            const int shake = (c + m_session.m_frameCount) % 4;
            const int dx = shake / 2, dy = (c + m_session.m_frameCount) % 2;
            PaintListAvatar(c, x + dx, y + dy, 51, 51);
            if (menu && IsDeletable(c))
                menu->PaintFrame(g, 255, x - 8 + dx, y - 8 + dy);
            continue;
        }
        // The flying picture is drawn further down, after the clip area is lifted, so that it can
        // leave the grid.
        if (c == m_nTouchedCell && m_bFlying)
            continue;
        if (c == m_nTouchedCell && m_bGrowing) {
            // A 64-pixel picture drawn at x - 8 has its centre at x + 24, the point about which it
            // grows.
            g->BeginScale(m_fScale, m_fScale, x + 24, y + 24);
            PaintListAvatar(c, x - 8, y - 8, 0, 0);
            g->EndScale();
            continue;
        }
        PaintListAvatar(c, x, y, 51, 51);
        if (c == m_nCursor) {
            g->SetARGBColor(0xfff2c230u);
            g->DrawRect(x - 2, y - 2, 54, 54);
            g->DrawRect(x - 3, y - 3, 56, 56);
            g->SetARGBColor(0xffffffffu);
        }
    }
    g->ResetClip();
    g->SetClip(0, 0, 480, 320);
    PaintGridFurniture();
    if (m_bFlying && m_nTouchedCell >= 0) {
        g->BeginScale(m_fScale, m_fScale, int(m_fFlyX), int(m_fFlyY));
        PaintListAvatar(m_nTouchedCell, int(m_fFlyX), int(m_fFlyY), 0, 0);
        g->EndScale();
    }
    PaintArrows(grid);
    CVLiveScreen::Paint();
}

void CVLiveStateProfile::PaintSelCountry()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    ASprite* flags = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_FLAG);
    const Grid& grid = kCountryGrid;
    PaintMain();
    g->SetARGBColor(kDimColour);
    g->FillRect(0, 0, 480, 320);
    g->SetARGBColor(0xffffffffu);
    if (menu)
        menu->PaintFrame(g, 120, 0, 0);
    // Flag frames use the country index directly, so cell c of the grid shows frame c + 1.
    if (flags)
        flags->PaintFrame(g, m_nSelection, kSpotX, kSpotY);
    if (m_nSelection > 0)
        if (CCVLiveFont* font = m_pHost->GetFont(2))
            font->DrawString(g, GetString(m_nSelection + kTextCountryBase), 149, 70, kAnchorLeftMiddle, 230);

    g->SetClip(grid.clip.x, grid.clip.y, grid.clip.w, grid.clip.h);
    for (int c = 0; c < m_nCells && flags; ++c) {
        const int x = grid.originX + (c / 2) * grid.pitch + (c / 8) * grid.pageExtra + m_nOffset;
        const int y = grid.originY + (c % 2) * grid.rowStep;
        if (x + grid.cellSize < grid.clip.x || x > grid.clip.x + grid.clip.w)
            continue;
        if (c == m_nTouchedCell && m_bFlying)
            continue;
        if (c == m_nTouchedCell && m_bGrowing) {
            g->BeginScale(m_fScale, m_fScale, x + grid.cellSize / 2, y + grid.cellSize / 2);
            flags->PaintFrame(g, c + 1, x, y);
            g->EndScale();
            continue;
        }
        flags->PaintFrame(g, c + 1, x, y);
        if (c == m_nCursor) {
            g->SetARGBColor(0xfff2c230u);
            g->DrawRect(x - 2, y - 2, grid.cellSize + 3, grid.cellSize + 3);
            g->DrawRect(x - 3, y - 3, grid.cellSize + 5, grid.cellSize + 5);
            g->SetARGBColor(0xffffffffu);
        }
    }
    g->ResetClip();
    g->SetClip(0, 0, 480, 320);
    PaintGridFurniture();
    if (m_bFlying && m_nTouchedCell >= 0 && flags) {
        g->BeginScale(m_fScale, m_fScale, int(m_fFlyX), int(m_fFlyY));
        flags->PaintFrame(g, m_nTouchedCell + 1, int(m_fFlyX), int(m_fFlyY));
        g->EndScale();
    }
    PaintArrows(grid);
    CVLiveScreen::Paint();
}

// The picker stays visible but dimmed below the question. The text was set by PickCell when it
// opened this page.
void CVLiveStateProfile::PaintDelConfirm()
{
    CGraphics* g = m_pHost->GetGraphics();
    PaintSelAvatar();
    g->SetARGBColor(kDimColour);
    g->FillRect(0, 0, 480, 320);
    g->SetARGBColor(0xffffffffu);
    m_pMessageBox->Repaint(m_pHost);
    m_pConfirmMenu->Repaint(m_pHost);
}

void CVLiveStateProfile::PaintReplace()
{
    PaintSelAvatar();
    // The question as a strip over the grid, so the avatars to choose from stay in sight.
    CGraphics* g = m_pHost->GetGraphics();
    g->SetARGBColor(0xe016305au);
    g->FillRect(47, 252, 386, 28);
    g->SetARGBColor(0xffffffffu);
    if (CCVLiveFont* font = m_pHost->GetFont(3))
        font->DrawString(g, GetString(kTextReplaceAvatar), 240, 266, kAnchorCentre, 370);
}

// Draws a page by number, so that Paint can also put the return page under the loading sign or a
// message. Numbers not listed give the main page.
void CVLiveStateProfile::PaintPage(int page)
{
    switch (page) {
    case PAGE_AVATAR:
        PaintSelAvatar();
        break;
    case PAGE_COUNTRY:
        PaintSelCountry();
        break;
    case PAGE_PASSWORD:
        PaintPassword();
        break;
    case PAGE_DELETE:
        PaintDelConfirm();
        break;
    case PAGE_REPLACE:
        PaintReplace();
        break;
    default:
        PaintMain();
        break;
    }
}

// The waiting and message pages have no picture of their own: the return page is drawn first and
// the loading sign or the message box over it.
void CVLiveStateProfile::Paint()
{
    if (!m_pHost || !m_pHost->GetGraphics())
        return;
    switch (m_nPage) {
    case PAGE_WAITING:
        PaintPage(m_nReturnPage);
        PaintLoading();
        break;
    case PAGE_MESSAGE:
        PaintPage(m_nReturnPage);
        m_pHost->GetGraphics()->SetARGBColor(0xffffffffu);
        m_pMessageBox->Repaint(m_pHost);
        break;
    default:
        PaintPage(m_nPage);
        break;
    }
}
