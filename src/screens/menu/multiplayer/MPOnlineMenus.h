#pragma once
// The online multiplayer screens that the hub (menu 57) opens besides its match making:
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

#include "screens/menu/Menu.h"

#include <cstdint>

class CCustomEditBox;
class CPlayerProfile;

// The ways back into the hub and onto a launched match, shared by the match-making screens.
namespace MPOnline {

// The hub's lists (its states).
enum HubList { HUB_MAIN = 0, HUB_FRIEND = 1, HUB_RANKED = 2, HUB_RANKING = 3 };

// The hub puts itself into one of its lists through this hook, which its own file sets; without
// it the hub is only entered.
using HubResetFn = void (*)(CMenu* hub, int list);
void SetHubReset(HubResetFn fn);
// Changes to the hub (menu 57) and puts it into a list.
void ReturnToHub(CMenuFactory* factory, int list);
// The hub's list for the match kind in play: ranked for a ranked match, else friendly.
void ReturnToHubSubList(CMenuFactory* factory);
// Destroys the lobby client (the session with the lobby ends).
void DestroyLobby();
// The launch wait: once the match is ready (m_nState 6, idle) the screen waits up to kLaunchMs
// for the game server; returns true when it started the wait.
constexpr int kLaunchMs = 15000;
bool StartLaunchWait(CMenu* menu);
// While waiting: past kLaunchMs the wait fails with error -2 and the lobby client goes. True
// when it failed now.
bool CheckLaunchWait(CMenu* menu);
// The launch (m_nState 12, idle): the multiplayer team screen, the online screens go while the
// online state stays.
void Launch(CMenuFactory* factory, IGameApp* game);
// Win rate in percent as the screens print it: "--%" without games.
void WinRate(const CPlayerProfile& p, char* out, int size);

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
    // The millisecond clock that paces the search by name (the online clock unless a test
    // drives its own; null puts the online clock back).
    using Clock = int (*)();
    static void SetClock(Clock now);

private:
    bool IsInvitation() const;
    void SearchByName();

    int m_nOption[OPTION_COUNT] = {};
    int m_nNameSearchStart = 0;
    int m_nLastNameSearch = 0;
    int m_nNameSearches = 0;
    static Clock s_pClock;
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

    // The rooms listed on this page.
    static int RoomCount();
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
