#pragma once
// The screens of online multiplayer that lead from the multiplayer page to a launched match:
// - CMPOnlineMainMenu (menu 57): the online hub. It sets the online service up and opens its
//   login, then chains the requests that follow a login (user state, lobby address, own profile,
//   lobby connection and login) and offers friend and ranked matches, the ranking, the profile,
//   the match history, the service's friends and messages pages and its own pages.
// - CMPQuickModeMenu (menu 62): waits for the lobby to pair the player with anyone.
// - CMPNewCreateMatchMenu (menu 59): opens a room with a match length and a team kind and waits
//   there for an opponent.
// - CMPFriendlyMatchMenu (menu 63): the host's view of the player who joined: start or decline.
// - CMPIPAddrMenu (menu 56): a match server by its typed address and port.
// - CMPUnreachedMenu (menus 51, 52, 55, 64 to 67): screens that exist for their ids alone, each
//   with its title and a way back.
// None of them keeps session state of its own: everything lives in COnlineState's status words,
// which they poll every frame.

#include "screens/menu/MainMenu.h"
#include "screens/menu/Menu.h"

class CCustomEditBox;

// What the match-making screens share: the wait for the launch after the lobby paired two
// players, the launch itself and the way back into the hub's sub-list.
namespace OnlineMatchMaking {

// The lobby has this long to launch the match once both players are in.
constexpr int kLaunchWaitMs = 15000;
// Text ids: busy, failed.
constexpr int kTextBusy = 2060;
constexpr int kTextFailed = 1259;

// The match is ready (state 6, idle): the launch wait starts. True when it did.
bool StartLaunchWait(CMenu* menu);
// The launch wait ran out: the menu shows the failure and the lobby client is gone. True when
// it did.
bool CheckLaunchWait(CMenu* menu);
// The lobby launched the match (state 12, idle): the team screen of the relay link takes over.
void Launch(CMenuFactory* factory);
// Menu 57 in the friend or ranked sub-list the match kind belongs to.
void BackToSubList(CMenuFactory* factory);
// Menu 57 in its main list.
void BackToHub(CMenuFactory* factory);
// Deletes the lobby client.
void DestroyLobby();

} // namespace OnlineMatchMaking

class CMPOnlineMainMenu : public CMenu {
public:
    enum OLState { OL_MAIN = 0, OL_FRIEND = 1, OL_RANKED = 2, OL_RANKING = 3 };
    enum { ITEM_COUNT = 7, ITEM_MESSAGES = 6, ITEM_LOGOUT = 8 };
    // The partner's lobby-server request, while the service answers that the partner is not
    // ready yet, is sent again no sooner than this after the last one, and given up this long
    // after the first refusal.
    static constexpr int kRetryMs = 2000;
    static constexpr int kRetryGiveUpMs = 60000;
    static constexpr int kErrorPartnerNotReady = 27;

    explicit CMPOnlineMainMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void Update() override;
    void UpdateTouchpad() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    bool IsAreaFocusable(int area) const override;

    // Into a state's list (other menus call it right after changing to this one).
    void ResetMenu(int state);
    int GetOLState() const { return m_nOLState; }
    bool IsWaiting() const { return m_bWaiting; }
    // The partner's lobby address is being asked for again after a refusal.
    bool IsRetrying() const { return m_bRetrying; }
    // The retries ran out.
    bool HasGivenUp() const { return m_bGaveUp; }
    int GetRetryCount() const { return m_nRetries; }
    // The text the waiting box shows now, -1 when the list shows.
    int GetBoxText() const;
    static bool IsSetupRequested() { return s_bSetupRequest; }

private:
    bool InRetryCase() const;
    void Retry();
    void LeaveService();
    void ClearStatus();
    void DrawProfile(CGraphics* g);

    int m_nOLState = OL_MAIN;
    bool m_bWaiting = false;
    bool m_bRetrying = false;
    bool m_bGaveUp = false;
    // The online service existed since the hub was entered.
    bool m_bServiceSeen = false;
    bool m_bBoxShown = false;
    int m_nRetryStart = 0;
    int m_nLastRetry = 0;
    int m_nRetries = 0;
    int m_nScroll = 0;
    static bool s_bSetupRequest;
};

class CMPQuickModeMenu : public CMenu {
public:
    explicit CMPQuickModeMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void Update() override;
    void GoNext() override {}
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};

class CMPNewCreateMatchMenu : public CMenu {
public:
    enum { OPTION_TIME = 0, OPTION_TEAMS = 1, OPTION_COUNT = 2 };
    static constexpr int kTimeValues = 4;
    static constexpr int kTeamValues = 3;

    explicit CMPNewCreateMatchMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void Update() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    bool OnKeyHorizontal(int dx) override;

    int GetOption(int i) const { return i >= 0 && i < OPTION_COUNT ? m_nOption[i] : 0; }
    bool IsCreating() const { return m_bCreating; }
    int GetBoxText() const;

private:
    void Step(int dx);

    int m_nOption[OPTION_COUNT] = {};
    bool m_bCreating = false;
};

class CMPFriendlyMatchMenu : public CMenu {
public:
    enum { ITEM_DECLINE = 0, ITEM_START = 1 };

    explicit CMPFriendlyMatchMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void Update() override;
    void UpdateTouchpad() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};

class CMPIPAddrMenu : public CMainMenu {
public:
    enum { BOX_ADDRESS = 0, BOX_PORT = 1, BOX_COUNT = 2 };
    static constexpr int kDefaultPort = 7800;
    // The environment setting that names the match server the screen offers first.
    static constexpr const char* kServerSetting = "GV_MATCH_SERVER";
    static constexpr const char* kDefaultServer = "127.0.0.1";

    explicit CMPIPAddrMenu(CMenuFactory* factory);
    ~CMPIPAddrMenu() override;

    int Load() override { return 1; }
    void Update() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override {}
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    CCustomEditBox* GetBox(int i) const { return i >= 0 && i < BOX_COUNT ? m_pBoxes[i] : nullptr; }
    // The address and port typed; false (and why in the log) when they do not name a server.
    static bool ParseServer(const char* address, const char* port, int& portOut);
    // A match joined by address has no lobby behind it: its way out leads to the multiplayer page.
    static bool IsMatchByAddress() { return s_bByAddress; }
    static void SetMatchByAddress(bool on) { s_bByAddress = on; }
    // The menu the way out of a network match leads to: the multiplayer page after a match joined
    // by address, else the given one.
    static int ExitMenu(int otherwise) { return s_bByAddress ? 50 : otherwise; }
    bool IsRefused() const { return m_bRefused; }

private:
    void DeleteBoxes();

    CCustomEditBox* m_pBoxes[BOX_COUNT] = {};
    bool m_bBusy = false;
    bool m_bRefused = false;
    static bool s_bByAddress;
};

class CMPUnreachedMenu : public CMenu {
public:
    CMPUnreachedMenu(CMenuFactory* factory, int title, int backTo);

    int Load() override { return 1; }
    void OnEnter() override {}
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoNext() override {}
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics*) override {}

    int GetBackTo() const { return m_nBackTo; }

private:
    int m_nTitle;
    int m_nBackTo;
};
