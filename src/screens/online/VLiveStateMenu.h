#pragma once
// The online service's hub and its lost-connection notice.
// - CVLiveStateMenu (screen 3): after login, the player's avatar, name, reputation stars, trophy
//   total, new-message and friend counts and the service advert; it leads to the trophies,
//   profile, chat, messages and friends screens (each pushed once the request it needs is
//   answered), refreshes the reputation and counts every minute and logs the player out.
// - CVLiveStateDisconnect (screen 11): the modal notice of a lost connection, over the screen
//   that was on top; a press unwinds the stack to the login screen.
#include "engine/TouchRect.h"
#include "screens/online/VLiveScreen.h"

#include <vector>

class Menu;

class CVLiveStateMenu : public CVLiveScreen {
public:
    enum Page { PAGE_MAIN = 0, PAGE_WAITING = 1, PAGE_ERROR = 2, PAGE_NEW_MESSAGES = 3, PAGE_REPUTATION = 4, PAGE_TROPHY_QUESTION = 5 };
    enum {
        ITEM_TROPHIES = 1024,
        ITEM_CHAT = 1025,
        ITEM_MESSAGES = 1026,
        ITEM_SWITCH_ACCOUNT = 1027,
        ITEM_PROFILE = 1028,
        ITEM_FRIENDS = 1029,
        ITEM_LOGOUT = 1030,
        ITEM_YES = 1792,
        ITEM_NO = 1793,
    };
    // The reputation and the counts are asked again after this long on the hub (ms).
    static constexpr int kRefreshMs = 60001;

    explicit CVLiveStateMenu(CVLiveScreenHandler* host);
    ~CVLiveStateMenu() override;

    int State() override { return CVLIVE_STATE_MENU; }
    bool IsProcess() override { return m_nPage == PAGE_WAITING; }
    void SwitchState() override;
    bool HandleEvent(const _event& e) override;
    bool HandleKey(int key) override;
    void Paint() override;
    void UpdateAnimation() override;
    void PaintAvatar(CGLImage* picture, int x, int y, int width, int height) override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;

    // New messages of every kind in the last count reply.
    static int GetNewMsgCount(const COnlineSession& session);

    int GetPage() const { return m_nPage; }
    Menu* GetMainMenu() const { return m_pMainMenu; }
    Menu* GetDialogMenu() const { return m_pDialogMenu; }
    bool IsRefreshPending() const { return m_bRefreshPending; }

private:
    void Wait() { m_nPage = PAGE_WAITING; }
    void Logout();
    // After a logout (or one that failed): leave the service or go back to the login screen.
    void LoggedOut(bool failed);
    void PaintMain();
    void PaintReputationDetail();
    // The menu of the page (the dialog's on the trophy question, else the hub's).
    Menu* PageMenu() const;
    // The page asked for is there: the service's screens are shown.
    void ShowScreens();

    Menu* m_pMainMenu = nullptr;
    Menu* m_pDialogMenu = nullptr;
    _TouchRect m_avatarArea{55, 44, 72, 72};
    _TouchRect m_nameArea{142, 49, 110, 67};
    _TouchRect m_reputationArea{130, 65, 120, 35};
    _TouchRect m_messageLine{300, 86, 45, 35};
    _TouchRect m_friendLine{300, 44, 45, 40};
    _TouchRect m_advertPicture{55, 151, 100, 100};
    _TouchRect m_advertText{194, 153, 230, 60};
    int m_nPage = PAGE_MAIN;
    bool m_bSwitchAccount = false;
    bool m_bLoggingOut = false;
    bool m_bFriendsWanted = false;
    bool m_bRefreshPending = false;
    bool m_bInfoThenGames = false;
    bool m_bLeaveAfterLogout = false;
    unsigned m_nLastRefresh = 0;
    int m_nPressFrames = 0;
    // The trophy indexes the award request carries, cleared from the file once it succeeds.
    std::vector<int> m_awarded;
};

class CVLiveStateDisconnect : public CVLiveScreen {
public:
    // Texts of the notice.
    static constexpr int kTextTitle = 22;
    static constexpr int kTextBody = 174;

    CVLiveStateDisconnect(CVLiveScreenHandler* host, CVLiveState* below);

    int State() override { return CVLIVE_STATE_DISCONNECT; }
    // Nothing may come over the notice.
    bool IsProcess() override { return true; }
    void SwitchState() override {}
    bool HandleEvent(const _event& e) override;
    bool HandleKey(int key) override;
    void Paint() override;
    // The screen drawn under the notice.
    void SetLastState(CVLiveState* below) { m_pLastState = below; }
    CVLiveState* GetLastState() const { return m_pLastState; }

private:
    // Back to the login screen, logged out.
    void Unwind();

    CVLiveState* m_pLastState;
};
