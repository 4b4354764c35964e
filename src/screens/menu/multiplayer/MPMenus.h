#pragma once
// The screens of local multiplayer, in the order a player meets them:
// - CMPMenu (menu 50): the entry, a page of the ways to play with others: the local network
//   (a fresh multiplayer session whose manager looks for rooms at once, then the room list); the
//   online service, whose screens take over until the player leaves them and comes back here; an
//   online match (the online hub, MPOnlineMenus.h); and a match server by its address.
// - CMPGroupListMenu (menu 44): the rooms found on the network, four to a page, each row joining
//   its room; a row past the list opens a room of one's own. Both lead to the side screen.
// - CMPPlayerListMenu (menu 45): one row per device; each player moves his name to the home or the
//   away side and confirms; once both have, the host moves the session on to the team screen.
// - CMPErrorMenu (menu 46): the one notice of a connection that ended against the player's will,
//   saying why (lost, the other player left, ...). It ends the session on entry and leads back to
//   the title (to the multiplayer page after a match joined by address).
// The team screen (menu 47) is CMPTeamSelectionMenu (MPTeamSelectionMenu.h).

#include "screens/menu/MainMenu.h"
#include "screens/menu/Menu.h"

class CMPM3State_SelectSide;

class CMPMenu : public CMainMenu {
public:
    enum { ITEM_LOCAL = 0, ITEM_ONLINE = 1, ITEM_ONLINE_MATCH = 2, ITEM_MATCH_SERVER = 3, ITEM_COUNT = 4 };

    explicit CMPMenu(CMenuFactory* factory);

    // The touch variants: the four cards; the notice that the online service cannot open.
    enum { VARIANT_ENTRY = 0, VARIANT_NOTICE = 1 };

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void OnKeyBack() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The notice is up (an online pack is missing or damaged; OK or back closes it).
    bool IsNoticeShown() const { return m_bNotice; }

private:
    void CloseNotice();

    bool m_bNotice = false;
};

class CMPGroupListMenu : public CMenu {
public:
    static constexpr int kRows = 100;
    static constexpr int kRowsPerPage = 4;
    // Item 4 joins the typed address (nothing fills it in this game).
    static constexpr int kDirectItem = 4;
    static constexpr int kDirectPort = 7890;
    static constexpr int kTickerStep = 2;

    struct RoomRow {
        int hostIndex = 0; // in the link's host table, -1 none
        char name[32] = {};
        int playerCount = 0;
    };

    explicit CMPGroupListMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    bool IsAreaFocusable(int area) const override;

    // The rows from the link's host table: rooms in use, not full and not started.
    void DrawDiscoverParentsList();

    // What visible row i (0..3) holds: a room, the one row that opens a room (on the local
    // network it follows the list), or nothing.
    enum RowKind { ROW_ROOM, ROW_OPEN, ROW_EMPTY };
    RowKind GetRowKind(int i) const;

    int GetRoomCount() const { return m_nRoomCount; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetPage() const { return m_nPage; }
    int GetPageCount() const { return m_nPageCount; }
    const RoomRow& GetRow(int i) const { return m_Rows[i < 0 ? 0 : (i >= kRows ? kRows - 1 : i)]; }
    bool IsBluetooth() const { return m_bBluetooth != 0; }
    // The direct-address setting of item 4 (empty unless set).
    static void SetDirectAddress(const char* address);
    static const char* GetDirectAddress() { return s_szDirectAddress; }

private:
    void UpdatePages();

    RoomRow m_Rows[kRows] = {};
    int m_nRoomCount = 0;
    int m_nFirstRow = 0;
    int m_nPage = 0, m_nPageCount = 0;
    int m_bBluetooth = 0;
    int m_nTicker = 0;
    static char s_szDirectAddress[256];
};

class CMPPlayerListMenu : public CMenu {
public:
    static constexpr int kItems = 8;
    static constexpr int kNameLength = 13;

    struct PlayerRow {
        char name[kNameLength + 1] = {};
        int side = 0;  // 0 middle, 1 home (team slot 0), 2 away (team slot 1)
        int ready = 0;
    };

    explicit CMPPlayerListMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void UpdateKeypad() override;
    void UpdateTouchpad() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    // Under the waiting popup the command bar is not drawn (its cancel button goes back).
    void DrawCommandBar(CGraphics* g) override;
    // The keyboard: left and right move one's own name between the sides.
    bool OnKeyHorizontal(int dx) override;

    void HandleKeyPress();
    void UpdatePlayerSideInfo();
    void SetPlayerName(const char* name, int row);
    void SetPlayerSide(int side, int row);
    void DrawClientReady(int row, int ready);

    const PlayerRow& GetRow(int row) const { return m_Rows[row & 1]; }
    bool IsWaiting() const { return m_bWaiting != 0; }
    int GetLastSide() const { return m_nLastSide; }
    // Move sounds played since entry (each side change plays at most one).
    int GetMoveSoundCount() const { return m_nMoveSounds; }

private:
    CMPM3State_SelectSide* SideState() const;
    bool OwnSideConfirmed() const;

    PlayerRow m_Rows[2] = {};
    CMPM3State_SelectSide* m_pCurState = nullptr;
    int m_nCurAID = 0;
    int m_bWaiting = 0;
    int m_nFrame = 0;
    int m_bMoveSoundFree = 0;
    int m_nLastSide = 0;
    int m_nMoveSounds = 0;
};

class CMPErrorMenu : public CMenu {
public:
    // Why the session ended: the connection was lost (local network, Bluetooth), the online
    // request failed, the other player left on purpose, the other player never confirmed a set-up
    // step, the match server fell silent, the match server gave up this game's place in its line.
    enum {
        KIND_LAN = 1,
        KIND_BLUETOOTH = 2,
        KIND_ONLINE = 3,
        KIND_PLAYER_LEFT = 4,
        KIND_NO_CHOICE = 5,
        KIND_SERVER_LOST = 6,
        KIND_PLACE_LOST = 7,
    };

    explicit CMPErrorMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override
    {
        m_nToldKind = 0;
        m_nExitMenu = -1;
    }
    void OnItemPressed() override {}
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void OnKeyBack() override {}

    int GetKind() const { return m_nKind; }
    // Where the button leads: where the session began (the room list on the local network, the
    // multiplayer page after a match joined by address), else the title.
    int GetExitMenu() const;
    // Shows the notice with a cause the screen cannot read from the session (a screen's own time
    // limit ran out).
    static void Show(CMenuFactory* factory, int kind);

private:
    int m_nKind = 0;
    int m_nModeAtEntry = 0;
    // The cause in force, and the one Show hands to the next entry.
    int m_nToldKind = 0;
    int m_nShownKind = 0;
    // Where the session that ended began (-1: no session was seen); kept, as the cause is, until
    // the screen is left.
    int m_nExitMenu = -1;
};
