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
// And the screens the hub opens besides its match making:
// - CMPRankListMenu (menu 53): the player ranking of a period (day, week, month, year, all
//   time), seven players a page and the user's own line under them. The hub asks for the first
//   page and opens the screen on the period's item; the eighth record of a page only says that a
//   further page exists.
// - CMPPlayerProfileMenu (menu 61): the user's online profile, with a signature the user may
//   rewrite on the on-screen keyboard; next stores it and reads the profile back.
// - CMPMatchHistoryMenu (menu 58): the online matches stored on this device (newest first), two
//   at a time.
// - CMPSearchConditionMenu (menu 60): the match time and team kind a room must have; for an
//   answer to a partner's invitation it looks for the partner's room by name instead, again every
//   two seconds until the room is there, for at most a minute.
// - CMPRoomListMenu (menu 54): the rooms found, five a page, with the chosen room's owner and
//   settings beside them; joining a room waits there for its owner to start.
// Every one of them only calls operations of the lobby controller (COnlineState) and the profile
// manager and follows their status words; nothing of the session lives here.

#include "screens/menu/MainMenu.h"
#include "screens/menu/Menu.h"

#include <cstdint>
#include <string>

class CCVLive;
class CCustomEditBox;
class CPlayerProfile;

// What the match-making screens share: the wait for the launch after the lobby paired two
// players, the launch itself and the way back into the hub's sub-list.
class COnlineState;
class CVLiveState;

namespace OnlineMatchMaking {

// The lobby has this long to launch the match once both players are in.
constexpr int kLaunchWaitMs = 15000;
// Text ids: busy, failed.
constexpr int kTextBusy = 1758;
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
void DestroyLobby(COnlineState& lobby);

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
    // The hub stops waiting on the service's pages (the service was lost under them).
    void ClearWaiting() { m_bWaiting = false; }
    // The partner's lobby address is being asked for again after a refusal.
    bool IsRetrying() const { return m_bRetrying; }
    // The retries ran out.
    bool HasGivenUp() const { return m_bGaveUp; }
    int GetRetryCount() const { return m_nRetries; }
    // The online clock's time of the last retry.
    int GetLastRetryTime() const { return m_nLastRetry; }
    // The text the waiting box shows now, -1 when the list shows.
    int GetBoxText() const;
    static bool IsSetupRequested() { return s_bSetupRequest; }

private:
    bool InRetryCase() const;
    void Retry();
    void LeaveService();
    void ClearStatus();
    // The service's messages page, asked for from a sub-list.
    void OpenMessages(CVLiveState* page);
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

private:
    int m_nNameScroll = 0;
};

class CMPIPAddrMenu : public CMainMenu {
public:
    enum { BOX_ADDRESS = 0, BOX_PORT = 1, BOX_COUNT = 2 };
    static constexpr int kDefaultPort = 7800;
    // The environment setting that names the match server the screen offers first.
    static constexpr const char* kServerSetting = "GV_MATCH_SERVER";
    static constexpr const char* kDefaultServer = "127.0.0.1";
    // The factory mode of the screen as a client of a match server.
    static constexpr int kClientMode = 46;
    // What the screen says on coming back from a match server that gave no game.
    enum Notice {
        NOTICE_NONE = 0,
        NOTICE_NO_ANSWER,
        NOTICE_NO_PLAYER,
        NOTICE_FULL,
        NOTICE_NO_SEAT,
        NOTICE_NO_CHOICE,
        NOTICE_PLACE_LOST,
    };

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
    // Its next button says that it joins.
    void DrawCommandBar(CGraphics* g) override;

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
    int GetNotice() const { return m_nNotice; }
    // Back from the wait on a match server (its session already ended): this screen again, with
    // the address and port last joined and what the wait came to.
    static void Return(CMenuFactory* factory, int notice);

private:
    void DeleteBoxes();

    CCustomEditBox* m_pBoxes[BOX_COUNT] = {};
    bool m_bBusy = false;
    bool m_bRefused = false;
    int m_nNotice = NOTICE_NONE;
    // Set by Return: the next entry keeps the last joined address instead of the setting's, and
    // says the notice.
    bool m_bReturning = false;
    bool m_bTellNotice = false;
    std::string m_strJoined[BOX_COUNT];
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

// The hub's lists, and the way back into one of them, for the screens the hub opens.
namespace MPOnline {

// The hub's lists (its states).
enum HubList { HUB_MAIN = 0, HUB_FRIEND = 1, HUB_RANKED = 2, HUB_RANKING = 3 };

// The hub puts itself into one of its lists through this hook, which the hub's own file sets (a
// test may put its own); without it the hub is only entered. Returns the hook it replaces.
using HubResetFn = void (*)(CMenu* hub, int list);
HubResetFn SetHubReset(HubResetFn fn);
// Changes to the hub (menu 57) and puts it into a list.
void ReturnToHub(CMenuFactory* factory, int list);
// Win rate in percent as the screens print it: "--%" without games.
void WinRate(const CPlayerProfile& p, char* out, int size);

// A profile's card, as the profile and the host's view of his opponent draw it: a heading bar
// across its top; on the left the logged-in user's avatar (with `avatar`), the name, and the
// country's plate (from the online service's screens, `shell`; none without) over its code; on
// the right the rank and the rating, the won, drawn and lost columns with the win rate, and the
// other rows (the points, the best run, the share of dropped matches). A win rate without games
// reads "--%" with dashes, else "0%".
void DrawProfileCard(CGraphics* g, CFont* small, CFont* body, CFont* big, int x, int y, int w, int h, int heading,
                     const char* name, const CPlayerProfile& p, bool dashes, CCVLive* shell, bool avatar,
                     int& nameScroll);

} // namespace MPOnline

class CMPRankListMenu : public CMenu {
public:
    enum { PERIOD_DAY = 0, PERIOD_WEEK = 1, PERIOD_MONTH = 2, PERIOD_YEAR = 3, PERIOD_TOTAL = 4 };
    // Seven players a page; the request asks for one more to learn whether a page follows.
    static constexpr int kPageRows = 7, kRequestCount = 8;

    explicit CMPRankListMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override {}
    void OnItemMoveDown() override {}
    // Page up shows the following ranks, page down the ones before.
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetPeriod() const { return m_nCurrentItem; }
    int GetOffset() const { return m_nOffset; }
    // The first slot has not come yet.
    bool IsLoading() const;
    // The eighth record of the page came: a further page exists.
    bool HasNextPage() const;
    // The period's rank and rating of a profile.
    static int PeriodRank(const CPlayerProfile& p, int period);
    static int PeriodRating(const CPlayerProfile& p, int period);

private:
    void Request();

    int m_nOffset = 0;
    uint8_t m_bLoading = 1;
    int m_aScroll[kRequestCount] = {};
};

class CMPPlayerProfileMenu : public CMenu {
public:
    // The signature box holds at most this many characters.
    static constexpr int kSignatureMax = 31;

    explicit CMPPlayerProfileMenu(CMenuFactory* factory);
    ~CMPPlayerProfileMenu() override;

    int Load() override { return 1; }
    void Update() override;
    void UpdateTouchpad() override;
    void UpdateKeypad() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // -1 the user's own profile.
    void SetPlayerIndex(int index) { m_nPlayerIndex = index; }
    int GetPlayerIndex() const { return m_nPlayerIndex; }
    CCustomEditBox* GetBox() const { return m_pEditBox; }
    bool IsWaitingForProfile() const { return m_bWaitingForProfile != 0; }
    // Next stores the box's text: it differs from the stored signature and from the invitation
    // to write one.
    bool CanStore() const;

private:
    const CPlayerProfile* Shown() const;
    bool Busy() const;

    int m_nPlayerIndex = -1;
    CCustomEditBox* m_pEditBox = nullptr;
    uint8_t m_bRefresh = 0;
    uint8_t m_bWaitingForProfile = 0;
    uint8_t m_bFirstDraw = 0;
    int m_nNameScroll = 0;
    int m_nSignatureScroll = 0;
};

class CMPMatchHistoryMenu : public CMenu {
public:
    // The first shown record: 0..kLastIndex.
    static constexpr int kLastIndex = 19;

    explicit CMPMatchHistoryMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override {}
    void OnItemMoveDown() override {}
    // Page down shows older matches, page up newer ones.
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override { GoBack(); }
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetIndex() const { return m_nIndex; }
    bool IsAtEnd() const { return m_bAtEnd != 0; }
    bool IsPresent(int k) const { return m_bPresent[k & 1] != 0; }
    const uint8_t* GetRecord(int k) const { return m_Record[k & 1]; }

private:
    void LoadRecords();
    void DrawRecord(CGraphics* g, int k, int y);

    int m_nIndex = 0;
    uint8_t m_bAtEnd = 0;
    uint8_t m_bPresent[2] = {};
    uint8_t m_Record[2][68] = {};
    int m_aScroll[4] = {};
};

class CMPSearchConditionMenu : public CMenu {
public:
    enum { OPTION_TIME = 0, OPTION_TEAM = 1, OPTION_COUNT = 2 };
    // The search by name for a partner's room: again at most every kRetryMs, given up after
    // kGiveUpMs.
    static constexpr int kRetryMs = 2000, kGiveUpMs = 60000;
    static constexpr int kValueCounts[OPTION_COUNT] = {5, 3};

    explicit CMPSearchConditionMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void UpdateTouchpad() override;
    void UpdateKeypad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    bool OnKeyHorizontal(int dx) override;

    int GetOption(int i) const { return m_nOption[i & 1]; }
    void SetOption(int i, int v) { m_nOption[i & 1] = v; }
    // How many searches by name this entry has sent.
    int GetNameSearches() const { return m_nNameSearches; }

private:
    bool IsInvitation() const;
    // The wait shows in place of the options: a search under way, or a friend's room looked for.
    bool IsWaiting() const;
    void SearchByName();

    int m_nOption[OPTION_COUNT] = {};
    int m_nNameSearchStart = 0;
    int m_nLastNameSearch = 0;
    int m_nNameSearches = 0;
};

class CMPRoomListMenu : public CMenu {
public:
    // Items 0..4 are the rooms of the page; then the page and refresh items.
    static constexpr int kPageRooms = 5;
    enum { ITEM_NEXT_PAGE = 5, ITEM_REFRESH = 6, ITEM_PREV_PAGE = 7, ITEM_COUNT = 10 };
    // The lobby's notice of a room whose match has begun.
    static constexpr int kRoomBusyError = 16398;

    explicit CMPRoomListMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void UpdateTouchpad() override;
    void UpdateKeypad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    bool IsAreaFocusable(int area) const override;

    // The rooms listed on this page.
    int RoomCount() const;
    bool IsRoomBusyNotice() const;
    // Texts of a room's settings (byte value of the lobby's game string); -1 when unknown.
    static int TimeText(int value);
    static int ExtraTimeText(int value);
    static int SameTeamText(int value);
    static int TeamKindText(int value);

private:
    bool IsInvitation() const;
    // Asks for the room owner's profile (the panel beside the list).
    void AskProfile(int room);
    void AfterList();
    void DrawList(CGraphics* g);
    void DrawInfo(CGraphics* g);

    bool m_bRoomChosen = false;
    int m_aScroll[kPageRooms] = {};
};
