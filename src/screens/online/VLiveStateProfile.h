#pragma once
// CVLiveStateProfile: the online profile screen (screen 1). The logged-in player looks at and
// changes his account here: avatar, country, user name, password, e-mail address and whether the
// address is shown to others. One object serves eight pages: the account (1), the avatar picker
// (2) and the country picker (3) as paged grids a finger drags and flicks, the password change
// (4), the confirmation of a picture's deletion (5), the replacement of a picture of his own when
// he already has ten (6), the waiting page (7) and the message page (8). Go on the account page
// stores what changed through a chain of requests (the name, then the details, then the avatar,
// then the account read again) and closes the screen; the host owns it once pushed.
#include "engine/TouchRect.h"
#include "screens/online/VLiveScreen.h"

#include <string>
#include <vector>

class CGLImage;
class Menu;

class CVLiveStateProfile : public CVLiveScreen {
public:
    enum Page {
        PAGE_MAIN = 1,
        PAGE_AVATAR = 2,
        PAGE_COUNTRY = 3,
        PAGE_PASSWORD = 4,
        PAGE_DELETE = 5,
        PAGE_REPLACE = 6,
        PAGE_WAITING = 7,
        PAGE_MESSAGE = 8,
    };
    enum {
        ITEM_AVATAR = 2560,
        ITEM_COUNTRY = 2561,
        ITEM_USER = 2562,
        ITEM_EMAIL = 2563,
        ITEM_PASSWORD = 2564,
        ITEM_EMAIL_SHOWN = 2565,
        ITEM_OLD_PASSWORD = 2567,
        ITEM_NEW_PASSWORD = 2568,
        ITEM_CONFIRM_PASSWORD = 2569,
        ITEM_PASSWORD_SUBMIT = 2571,
        ITEM_DELETE_YES = 1792,
        ITEM_DELETE_NO = 1793,
    };
    // The account's password is never shown by its length: always this many '*'.
    static constexpr int kShownPasswordLength = 8;
    // A failed avatar download is asked again this many times, this long apart, and then the
    // slot shows the default avatar.
    static constexpr int kAvatarRetries = 3;
    static constexpr int kAvatarRetryPauseMs = 400;
    // Custom avatars an account may keep; an upload beyond it replaces one.
    static constexpr int kMaxCustomAvatars = 10;
    // Frames a cell is held still before the grid turns to deleting.
    static constexpr int kHoldFrames = 20;

    // One picker grid's geometry (the avatar grid and the country grid differ only in numbers).
    struct Grid {
        int cellSize, gap, pitch, rowStep, pickRowStep, pageExtra, pageWidth;
        int originX, originY, visibleWidth;
        _TouchRect clip, touch;
        int arrowShift;
        float endScale;
    };
    static const Grid kAvatarGrid;
    static const Grid kCountryGrid;

    explicit CVLiveStateProfile(CVLiveScreenHandler* host);
    ~CVLiveStateProfile() override;

    int State() override { return CVLIVE_STATE_PROFILE; }
    bool IsProcess() override { return m_nPage == PAGE_WAITING; }
    void SwitchState() override;
    bool HandleEvent(const _event& e) override;
    bool HandleKey(int key) override;
    void Paint() override;
    void UpdateAnimation() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;
    void OnChatConnected() override;

    // ---- the save chain ----
    // The first check that fails (an error code), 0 when the account page may be stored.
    int CheckProfile() const;
    // Each sends its request when its part changed; true then.
    bool SendChangeUsername();
    bool SendChangeUserInfo();
    bool SendChangeAvatar();
    // The password page's checks; 0, an error code, or -1 for a wrong old password (text 142).
    int CheckPassword() const;

    // ---- the pickers ----
    void InitSelAvatarData();
    void LoadAvatarListFromLocal();
    // Asks for the first picture still missing; true when none is.
    bool CheckAvatarList();
    void PageUp();
    void PageDown();

    // The photo library handed this screen a picture over (the platform's callback): the bytes
    // are kept for the upload, which starts at the next frame.
    void CallBackEndPhotoLibrary(const char* data, int length);
    bool HasPhotoLibraryPicture() const;

    // ---- what the tests and the walk read ----
    int GetPage() const { return m_nPage; }
    int GetReturnPage() const { return m_nReturnPage; }
    char* UserNameField() { return m_szUserName; }
    char* EmailField() { return m_szEmail; }
    char* PasswordField(int i) { return i == 0 ? m_szOldPassword : i == 1 ? m_szNewPassword : m_szConfirm; }
    int GetCountry() const { return m_nCountry; }
    bool IsEmailShown() const { return m_bEmailShown; }
    const char* GetChosenAvatarId() const { return m_szChosenAvatarId; }
    int GetChosenAvatar() const { return m_nChosenAvatar; }
    const char* GetRememberedPick() const { return m_szRememberedPick; }
    int GetSelection() const { return m_nSelection; }
    int GetOffset() const { return m_nOffset; }
    int GetGridPage() const { return m_nGridPage; }
    int GetGridPages() const { return m_nPages; }
    int GetCells() const { return m_nCells; }
    bool IsDeleteMode() const { return m_bDeleteMode; }
    bool IsFlying() const { return m_bFlying; }
    int GetTouchedCell() const { return m_nTouchedCell; }
    int GetCursor() const { return m_nCursor; }
    bool IsNameChanged() const { return m_bNameChanged; }
    int GetAvatarCount() const { return m_nAvatarCount; }
    // Every avatar of the list has its picture (or the default one).
    bool AvatarsLoaded() const
    {
        for (int i = 0; i < m_nAvatarCount; ++i)
            if (!m_pAvatarPics[i])
                return false;
        return true;
    }
    CGLImage* GetAvatarPicture(int i) const { return i >= 0 && i < m_nAvatarCount ? m_pAvatarPics[i] : nullptr; }
    int GetDownloadPosition() const { return m_nDownloadPos; }
    Menu* GetMainMenu() const { return m_pMainMenu; }
    Menu* GetPasswordMenu() const { return m_pPasswordMenu; }
    Menu* GetConfirmMenu() const { return m_pConfirmMenu; }
    // The text the account page shows for the account's password.
    static std::string ShownPassword(const char* password);
    // The cell under a point of a resting grid (-1 in a gap or outside).
    int CellAt(int x, int y) const;

private:
    void Wait(int returnPage);
    // The message page over the page that was showing (title and text ids; text -1: the error
    // text of code).
    void ShowMessage(int title, int code, int textId = -1);
    void ShowMessageText(int title, const char* text);
    void CloseMessage();
    // The chain after its step: the details, the avatar, the account read again.
    void ContinueChain(int after);
    // The name changed on the service: the profile file, the accepted-terms record and the chat
    // login follow it.
    void FollowNewName(const char* oldName, const char* newName);
    void RestartChat();
    void OpenEditor(int title, char* field, bool masked, unsigned maxLength);
    void OpenAvatarPicker();
    void OpenCountryPicker();
    void SubmitPassword();
    void ReadAvatarList();
    void StoreAvatarPicture(const char* data, int length);
    void AvatarDownloadFailed();
    void StartUpload();
    int CustomAvatarCount() const;
    bool IsDeletable(int cell) const;

    // The grid in use (avatar or country).
    const Grid& CurGrid() const { return m_nPage == PAGE_COUNTRY ? kCountryGrid : kAvatarGrid; }
    void SetGrid(const Grid& grid, int cells);
    void TurnTo(int page);
    bool HandleEventGrid(const _event& e, bool avatars);
    bool HandleArrows(const _event& e);
    void PickCell(int cell, bool avatars);
    void StartFlyIn(int cell);
    void UpdateGrid(bool avatars);
    bool HandleEventReplace(const _event& e);
    bool HandleKeyGrid(int key, bool avatars);
    void MoveCursor(int step);

    void PaintMain();
    void PaintPassword();
    void PaintPage(int page);
    void PaintSelAvatar();
    void PaintSelCountry();
    void PaintDelConfirm();
    void PaintReplace();
    void PaintListAvatar(int cell, int x, int y, int width, int height);
    void PaintGridFurniture();
    void PaintArrows(const Grid& grid);

    // Menus.
    Menu* m_pMainMenu = nullptr;
    Menu* m_pPasswordMenu = nullptr;
    Menu* m_pConfirmMenu = nullptr;
    // The edited account.
    int m_nCountry = 1;
    char m_szChosenAvatarId[32] = {};
    int m_nChosenAvatar = -1;
    char m_szEmail[128] = {};
    char m_szUserName[16] = {};
    bool m_bEmailShown = false;
    char m_szOldPassword[16] = {};
    char m_szNewPassword[16] = {};
    char m_szConfirm[16] = {};
    bool m_bPasswordChanged = false;
    bool m_bNameChanged = false;
    // The chain ended well and waits for the chat login before the screen closes.
    bool m_bCloseOnChat = false;
    int m_nPage = PAGE_MAIN;
    int m_nReturnPage = PAGE_MAIN;
    // The picker.
    int m_nOffset = 0;
    int m_nPrevOffset = 0;
    int m_nSelection = 0;
    int m_nCells = 0;
    int m_nLastX = 0;
    bool m_bDragging = false;
    bool m_bMoved = false;
    int m_nPages = 1;
    int m_nGridPage = 0;
    int m_nTotalWidth = 0;
    int m_nStillFrames = 0;
    int m_nSpeed = 0;
    float m_fFlyX = 0, m_fFlyY = 0, m_fFlyDx = 0, m_fFlyDy = 0;
    bool m_bFlying = false;
    int m_nTouchedCell = -1;
    float m_fScale = 0;
    bool m_bGrowing = false;
    bool m_bLeftArrow = false;
    bool m_bRightArrow = false;
    bool m_bDeleteMode = false;
    bool m_bOutside = false;
    bool m_bCellPressed = false;
    int m_nHoldFrames = 0;
    // The keyboard's cell (-1 none yet).
    int m_nCursor = -1;
    // The account's avatar pictures, one per entry of its list (null while not loaded).
    CGLImage** m_pAvatarPics = nullptr;
    int m_nAvatarCount = 0;
    std::vector<int> m_avatarFailures;
    int m_nDownloadPos = -1;
    // A failed download waits until this time before it is asked again (0: none waits).
    unsigned m_nRetryAt = 0;
    bool m_bRetryWaiting = false;
    bool m_bUploadPending = false;
    char m_szRememberedPick[43] = {};
    // The page last named in the log.
    int m_nLoggedPage = 0;
    // The photo library's picture waiting to be uploaded, and whether it is new.
    std::string m_strPhoto;
    bool m_bPhotoChanged = false;
};
