// The local multiplayer screens as a player meets them: the entry that starts a session, the room
// list's rows and pages, the side screen's agreement (with a scripted other device), the team
// screen of a host alone, and the notice of a lost connection; pictures of each in the three
// languages. No socket is opened: the devices here have no link, and discovery refuses this
// namespace anyway.
#include "link/net/GameNetwork.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/LoadingMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/SelectStadiumMenu.h"
#include "screens/menu/SettingMenu.h"
#include "screens/menu/StartMatchMenu.h"
#include "screens/menu/StripSelectionMenu.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "engine/MenuStyle.h"
#include "screens/menu/multiplayer/MPMenus.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPTeamSelectionMenu.h"
#include "screens/menu/multiplayer/StayingLogin.h"
#include "screens/online/CVLive.h"
#include "screens/online/VLiveScreen.h"
#include "screens/online/VLiveWidgets.h"
#include "engine/StringInGame.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A session without sockets: what it would send is kept, rooms are put into its table by hand,
// and a peer's messages are handed over as the link would.
class RecordingDevice : public CMultiPlayerManager3 {
public:
    std::vector<Bytes> sent;
    // The test's pointer to this device, cleared when the game ends the session (a screen that
    // leaves the room does).
    RecordingDevice** watcher = nullptr;

    ~RecordingDevice() override
    {
        if (watcher)
            *watcher = nullptr;
    }

    // Where what it sends is kept beyond its life too (the game deletes it as a session ends).
    std::vector<Bytes>* kept = nullptr;

    uint32_t SendData(const char* data, int length, int) override
    {
        sent.emplace_back(data, data + length);
        if (kept)
            kept->emplace_back(data, data + length);
        return 0;
    }
    void AddRoom(const char* name, int players, int started)
    {
        _Network_Discover_ParentInfo info{};
        std::memcpy(info.magic, "GVMP", 4);
        info.port = 7890;
        std::snprintf(info.name, sizeof info.name, "%s", name);
        info.playerCount = players;
        info.started = started;
        AddHost(info);
    }
    void AddRoom(const _Network_Discover_ParentInfo& info) { AddHost(info); }
    void Deliver(const Bytes& m)
    {
        m_iPrvReceiveIndex = int(++m_sequence);
        OnDataReceived(IsHost() ? 1 : 0, const_cast<uint8_t*>(m.data()), int(m.size()));
    }
    // The datagrams of a peer so far (the team screen waits for the first).
    void SetReceived(int sequence) { m_iPrvReceiveIndex = sequence; }
    uint32_t m_sequence = 0;
};

// The child's side message: side, confirmed.
Bytes ChildSide(int side, int confirmed)
{
    Bytes m(CMPM3State_SelectSide::kChildBytes, 0);
    MPPut16(m.data(), 9);
    MPPut16(m.data() + 2, unsigned(side) & 0xFFFF);
    MPPut16(m.data() + 4, unsigned(confirmed));
    return m;
}

class MPScreens : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (world)
            world->Game()->ReleaseMultiPlayerManager();
        device = nullptr;
        delete world;
        world = nullptr;
    }
    void Open(int language = 0, gvtest::MenuWorld::Pictures pictures = gvtest::MenuWorld::NO_PICTURES)
    {
        world = new gvtest::MenuWorld(language, pictures);
        ASSERT_TRUE(world->Ready()) << world->Error();
    }
    // The game's own session is ended and a test device takes its place (the game owns it and
    // runs its frames).
    RecordingDevice* Adopted()
    {
        world->Game()->ReleaseMultiPlayerManager();
        device = new RecordingDevice;
        device->watcher = &device;
        device->SetRootNamespaceGuard(true);
        world->Game()->AdoptMultiPlayerManager(device);
        return device;
    }
    RecordingDevice* Host(const char* name = "Pitchside")
    {
        Adopted();
        device->SetupAIManager(world->Game()->GetAIManager());
        device->SetHost(true);
        device->SetOwnAID(0);
        device->SetPlayerInfo(name, 0);
        return device;
    }
    // Frames of the game with the test device's own update before each.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            if (device)
                device->sent.clear();
            world->Frames(1);
        }
    }
    // A two-device session joined over `network` (by the match server's address or not), its
    // other player never confirming, on set-up screen `id` in session state `state`.
    RecordingDevice* JoinedOnScreen(int network, bool byAddress, int id, int state)
    {
        kept.clear();
        RecordingDevice* d = Adopted();
        d->kept = &kept;
        d->SetupAIManager(world->Game()->GetAIManager());
        d->SetNetworkMode(network);
        d->SetHost(false);
        d->SetOwnAID(network == NETWORK_LAN ? 1 : 2);
        CMPIPAddrMenu::SetMatchByAddress(byAddress);
        d->m_PlayerInfo[0] = MPPlayerInfo{1, "Home", 0, 9};
        d->m_PlayerInfo[1] = MPPlayerInfo{1, "Away", 1, 9};
        d->SetReceived(1);
        d->EnterMPState(state);
        world->Enter(id);
        Frames(2);
        return d;
    }
    // This device has told the other that its player left.
    bool ToldLeft() const
    {
        for (const Bytes& m : kept)
            if (m.size() == 8 && MPGet16(m.data()) == MPM3_MSG_EXIT_INFO && MPGet16(m.data() + 6) == MPM3_EXIT_LEFT)
                return true;
        return false;
    }
    // The keys' focus rests on the way back.
    bool FocusOnBack() const
    {
        const int f = world->Current()->GetFocusArea();
        const _TouchList* list = world->Current()->GetCurrentTouchList();
        return list && f >= 0 && f < list->count && list->areas[f].action == CMenu::ACTION_BACK;
    }
    CMPM3State_SelectSide* Side() const
    {
        return device && device->IsCurrentMPState(2) ? static_cast<CMPM3State_SelectSide*>(device->GetCurMPState())
                                                      : nullptr;
    }

    gvtest::MenuWorld* world = nullptr;
    RecordingDevice* device = nullptr;
    // What devices the game deletes sent (it outlives the world).
    std::vector<Bytes> kept;
};

// The set-up screens that wait for the other device, and the session state each is in.
struct SetUpScreen {
    int id, state;
};
constexpr SetUpScreen kSetUpScreens[] = {{MENU_SELECT_STADIUM, MPM3_STATE_MATCHSETTING},
                                         {MENU_SETTING, MPM3_STATE_MATCHSETTING},
                                         {MENU_STRIP_SELECTION, MPM3_STATE_SELECTSTRIP},
                                         {MENU_START_MATCH, MPM3_STATE_SUBMAIN}};
// How a session was reached, and the page its way back leads to.
struct SessionLink {
    const char* how;
    int network;
    bool byAddress;
    int page;
};
constexpr SessionLink kSessionLinks[] = {{"local network", NETWORK_LAN, false, MENU_MP_GROUP_LIST},
                                         {"match server by address", NETWORK_RELAY, true, MENU_MP},
                                         {"lobby match", NETWORK_RELAY, false, MENU_MP_ONLINE_MAIN}};

} // namespace

TEST_F(MPScreens, TheLocalNetworkStartsAFreshSessionAndBackEndsItOnTheMultiplayerPage)
{
    Open();
    CGame* game = world->Game();
    world->Enter(MENU_MP);
    EXPECT_EQ(world->CurrentId(), MENU_MP) << "the entry shows its own page first";
    EXPECT_EQ(game->GetMultiPlayerManager(), nullptr) << "nothing looks for rooms before the player asks";
    ASSERT_TRUE(world->TapArea("local"));
    EXPECT_EQ(world->CurrentId(), MENU_MP_GROUP_LIST);
    CMultiPlayerManager3* first = game->GetMultiPlayerManager();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world->Current()->GetMultiPlayerManager(), first);
    // Back on the list ends the search and returns to the page it came from, on its row.
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP);
    EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
    // Entering again, by the keys this time, starts another one.
    world->Key(GvKey::Return);
    EXPECT_NE(game->GetMultiPlayerManager(), nullptr);
    EXPECT_EQ(world->CurrentId(), MENU_MP_GROUP_LIST);
    // And by the mouse: the list's back button.
    ASSERT_TRUE(world->TapArea("back"));
    EXPECT_EQ(world->CurrentId(), MENU_MP);
    EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
}

TEST_F(MPScreens, TheOnlineServiceIsEnteredFromTheEntryAndLeavesBackToIt)
{
    Open();
    CGame* game = world->Game();
    game->SetCVLiveFirstScreen([](CCVLive* host) -> CVLiveState* { return new gvtest::StayingLogin(host); });
    for (bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "keys" : "mouse");
        world->Enter(MENU_MP);
        if (byKeys) {
            world->Key(GvKey::Right);
            world->Key(GvKey::Return);
        } else {
            ASSERT_TRUE(world->TapArea("online"));
        }
        EXPECT_EQ(game->GetCorvaneLiveStatus(), int(CGame::CVL_ACTIVE));
        EXPECT_TRUE(game->IsCVLiveShown());
        ASSERT_NE(game->GetCVLive(), nullptr);
        EXPECT_EQ(game->GetCVLive()->GetCurState()->State(), CVLIVE_STATE_LOGIN);
        EXPECT_EQ(game->GetMultiPlayerManager(), nullptr) << "no room search runs under the service";
        // The service shows its screens: the entry page takes no key meanwhile.
        world->Key(GvKey::Escape);
        EXPECT_EQ(world->CurrentId(), MENU_MP);
        // Leaving the service (its last screen gone) is back on the entry page.
        game->GetCVLive()->PopCVLiveState(false);
        world->Frames(2);
        EXPECT_FALSE(game->IsCVLiveShown());
        EXPECT_EQ(game->GetCVLive(), nullptr);
        EXPECT_EQ(game->GetCorvaneLiveStatus(), int(CGame::CVL_NONE));
        EXPECT_EQ(world->CurrentId(), MENU_MP);
        world->Key(GvKey::Escape);
        EXPECT_EQ(world->CurrentId(), MENU_MAIN);
    }
}

// The Return that opens the service is often still held when its login page shows, and let go
// there. Back on the multiplayer page, however the service was left, the first Return opens the
// row again: the game does not take that key as still held.
TEST_F(MPScreens, AReturnLetGoInTheServiceLeavesNoKeyHeldBehind)
{
    struct Case {
        const char* way;
        void (*leave)(gvtest::MenuWorld* world);
    };
    const Case cases[] = {
        {"Escape", [](gvtest::MenuWorld* world) { world->Key(GvKey::Escape); }},
        {"the back button",
         [](gvtest::MenuWorld* world) {
             auto* login = dynamic_cast<CVLiveScreen*>(world->Game()->GetCVLive()->GetCurState());
             ASSERT_NE(login, nullptr);
             const _TouchRect r = login->GetMenu()->GetItemById(CVLiveScreen::ITEM_BACK)->GetRect();
             world->Tap(r.x + r.w / 2, r.y + r.h / 2);
         }},
        // What the hub's logout and back end with.
        {"the service ending", [](gvtest::MenuWorld* world) { world->Game()->GetCVLive()->TerminateGame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Open();
        CGame* game = world->Game();
        world->Enter(MENU_MP);
        world->Key(GvKey::Right);
        ASSERT_EQ(world->Current()->GetFocusArea(), world->Current()->FindArea("online"));
        game->KeyEvent(GvKey::Return, true);
        ASSERT_TRUE(world->FramesUntil([game] { return game->IsCVLiveShown(); }, 30));
        world->Frames(30);
        game->KeyEvent(GvKey::Return, false);
        ASSERT_NO_FATAL_FAILURE(c.leave(world));
        ASSERT_TRUE(world->FramesUntil([game] { return !game->IsCVLiveShown(); }, 60));
        ASSERT_EQ(world->CurrentId(), MENU_MP);
        world->Key(GvKey::Return);
        EXPECT_TRUE(game->IsCVLiveShown()) << "the first Return opens the service again";
        game->UnInitializeCorvaneLive(0);
        TearDown();
    }
}

TEST_F(MPScreens, WithoutALoginScreenTheServiceClosesAtOnce)
{
    Open();
    CGame* game = world->Game();
    game->SetCVLiveFirstScreen(nullptr);
    world->Enter(MENU_MP);
    ASSERT_TRUE(world->TapArea("online"));
    world->Frames(2);
    EXPECT_FALSE(game->IsCVLiveShown());
    EXPECT_EQ(game->GetCVLive(), nullptr);
    EXPECT_EQ(world->CurrentId(), MENU_MP);
}

TEST_F(MPScreens, TheRoomListShowsOpenRoomsFourToAPage)
{
    Open();
    struct Case {
        int rooms;
        int pageCount;
    };
    // The open-a-room row follows the list: four rooms make a second page.
    const Case cases[] = {{0, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}};
    for (const Case& c : cases) {
        RecordingDevice* d = Host();
        for (int i = 0; i < c.rooms; ++i)
            d->AddRoom(("Room " + std::to_string(i)).c_str(), 1, 0);
        // Full and started rooms are not offered.
        d->AddRoom("Full", 2, 0);
        d->AddRoom("Started", 1, 1);
        world->Enter(MENU_MP_GROUP_LIST);
        auto* list = world->Screen<CMPGroupListMenu>(MENU_MP_GROUP_LIST);
        world->Frames(1);
        EXPECT_EQ(list->GetRoomCount(), c.rooms) << c.rooms;
        EXPECT_EQ(list->GetPage(), 1) << c.rooms;
        EXPECT_EQ(list->GetPageCount(), c.pageCount) << c.rooms;
        // One row opens a room, the first past the list; the rows after it are empty and the
        // focus passes them by.
        for (int i = 0; i < CMPGroupListMenu::kRowsPerPage; ++i) {
            const auto kind = i < c.rooms ? CMPGroupListMenu::ROW_ROOM
                              : i == c.rooms ? CMPGroupListMenu::ROW_OPEN
                                             : CMPGroupListMenu::ROW_EMPTY;
            EXPECT_EQ(list->GetRowKind(i), kind) << c.rooms << " rooms, row " << i;
            EXPECT_EQ(list->IsAreaFocusable(list->FindArea(("row" + std::to_string(i)).c_str())),
                      kind != CMPGroupListMenu::ROW_EMPTY)
                << c.rooms << " rooms, row " << i;
        }
        // Paging forward stops where no row follows; back never passes the first row.
        for (int i = 0; i < 5; ++i)
            list->OnItemPageUp();
        EXPECT_LT(list->GetFirstRow(), c.rooms < 1 ? 1 : c.rooms) << c.rooms;
        for (int i = 0; i < 5; ++i)
            list->OnItemPageDown();
        EXPECT_EQ(list->GetFirstRow(), 0);
        world->Game()->ReleaseMultiPlayerManager();
        device = nullptr;
    }
}

TEST_F(MPScreens, RoomNamesFromTheNetworkStayWithinTheirRow)
{
    Open();
    RecordingDevice* d = Host();
    _Network_Discover_ParentInfo info{};
    std::memset(info.name, 'X', sizeof info.name); // no terminator on the wire
    info.playerCount = 1;
    d->AddRoom(info);
    world->Enter(MENU_MP_GROUP_LIST);
    world->Frames(1);
    auto* list = world->Screen<CMPGroupListMenu>(MENU_MP_GROUP_LIST);
    ASSERT_EQ(list->GetRoomCount(), 1);
    EXPECT_EQ(std::strlen(list->GetRow(0).name), sizeof list->GetRow(0).name - 1);
}

TEST_F(MPScreens, TheHostAloneConfirmsOnceAndWaitsForAPlayer)
{
    Open();
    RecordingDevice* d = Host();
    d->EnterMPState(2);
    world->Enter(MENU_MP_PLAYER_LIST);
    auto* screen = world->Screen<CMPPlayerListMenu>(MENU_MP_PLAYER_LIST);
    Frames(1);
    EXPECT_FALSE(screen->IsWaiting());
    EXPECT_STREQ(screen->GetRow(0).name, "Pitchside");
    EXPECT_EQ(screen->GetRow(0).side, 0);
    // Next without a side does nothing; with the home side it confirms.
    screen->GoNext();
    EXPECT_FALSE(Side()->IsOwnConfirmed());
    world->Key(GvKey::Left);
    Frames(1);
    EXPECT_EQ(screen->GetRow(0).side, 1);
    screen->GoNext();
    Frames(1);
    ASSERT_NE(Side(), nullptr);
    EXPECT_TRUE(Side()->IsOwnConfirmed());
    EXPECT_EQ(screen->GetRow(0).ready, 1);
    EXPECT_EQ(screen->GetTouchVariant(), 1) << "the waiting popup with its cancel button";
    // Alone in the room a second press changes nothing.
    screen->GoNext();
    Frames(2);
    EXPECT_EQ(d->GetState(), 2);
    EXPECT_EQ(world->CurrentId(), MENU_MP_PLAYER_LIST);
}

TEST_F(MPScreens, TheKeysMoveTheNameOnTheRowAndTheFocusOnTheButtons)
{
    Open();
    RecordingDevice* d = Host();
    d->EnterMPState(2);
    world->Enter(MENU_MP_PLAYER_LIST);
    auto* screen = world->Screen<CMPPlayerListMenu>(MENU_MP_PLAYER_LIST);
    Frames(1);
    world->Key(GvKey::Right);
    Frames(1);
    EXPECT_EQ(screen->GetRow(0).side, 2);
    EXPECT_EQ(screen->GetFocusArea(), screen->FindArea("row0away")) << "the frame follows the name";
    world->Key(GvKey::Left);
    Frames(1);
    EXPECT_EQ(screen->GetRow(0).side, 1);
    EXPECT_EQ(screen->GetFocusArea(), screen->FindArea("row0home"));
    // Down to the command buttons: there left and right move the focus, not the name.
    world->Key(GvKey::Down);
    world->Key(GvKey::Down);
    const int back = screen->FindArea("back"), next = screen->FindArea("next");
    ASSERT_TRUE(screen->GetFocusArea() == back || screen->GetFocusArea() == next) << screen->GetFocusArea();
    world->Key(GvKey::Right);
    Frames(1);
    EXPECT_EQ(screen->GetFocusArea(), next);
    EXPECT_EQ(screen->GetRow(0).side, 1) << "the name stays home";
    world->Key(GvKey::Left);
    Frames(1);
    EXPECT_EQ(screen->GetFocusArea(), back);
    EXPECT_EQ(screen->GetRow(0).side, 1);
    world->Key(GvKey::Right);
    world->Key(GvKey::Return);
    Frames(2);
    ASSERT_NE(Side(), nullptr);
    EXPECT_TRUE(Side()->IsOwnConfirmed()) << "OK pressed by keys alone";
    ASSERT_EQ(screen->GetTouchVariant(), 1);

    // The key that confirmed, pressed again, does not undo it through the waiting popup's cancel:
    // an arrow first puts the frame on cancel, then Return cancels and leaves the room.
    EXPECT_LT(screen->GetFocusArea(), 0) << "no frame on cancel yet";
    world->Key(GvKey::Return);
    Frames(2);
    EXPECT_EQ(world->CurrentId(), MENU_MP_PLAYER_LIST) << "a second Return left the room";
    ASSERT_NE(Side(), nullptr);
    EXPECT_TRUE(Side()->IsOwnConfirmed());
    world->Key(GvKey::Down);
    EXPECT_EQ(screen->GetFocusArea(), screen->FindArea("cancel"));
    world->Key(GvKey::Return);
    Frames(2);
    EXPECT_EQ(world->CurrentId(), MENU_MP_GROUP_LIST) << "cancel reached by the keys leaves";
}

TEST_F(MPScreens, EscapeLeavesTheWaitingPopupAtOnce)
{
    Open();
    Host()->EnterMPState(2);
    world->Enter(MENU_MP_PLAYER_LIST);
    auto* screen = world->Screen<CMPPlayerListMenu>(MENU_MP_PLAYER_LIST);
    Frames(1);
    world->Key(GvKey::Left);
    Frames(1);
    screen->GoNext();
    Frames(2);
    ASSERT_EQ(screen->GetTouchVariant(), 1);
    world->Key(GvKey::Escape);
    Frames(2);
    EXPECT_EQ(world->CurrentId(), MENU_MP_GROUP_LIST);
}

TEST_F(MPScreens, BothReadyTheHostMovesOnAndTheScreenFollowsToTheTeams)
{
    Open();
    RecordingDevice* d = Host();
    d->SetPlayerInfo("A very long device name", 1);
    d->EnterMPState(2);
    world->Enter(MENU_MP_PLAYER_LIST);
    auto* screen = world->Screen<CMPPlayerListMenu>(MENU_MP_PLAYER_LIST);
    Frames(1);
    EXPECT_EQ(std::strlen(screen->GetRow(1).name), size_t(CMPPlayerListMenu::kNameLength));
    // The host takes home, the child away and confirms.
    world->Key(GvKey::Left);
    d->Deliver(ChildSide(1, 1));
    Frames(1);
    EXPECT_EQ(screen->GetRow(1).side, 2);
    EXPECT_EQ(screen->GetRow(1).ready, 1);
    screen->GoNext();
    Frames(3);
    EXPECT_EQ(d->GetState(), 3);
    EXPECT_EQ(world->CurrentId(), MENU_MP_TEAM_SELECTION);
}

TEST_F(MPScreens, MovingOnesNamePlaysTheMoveSoundOncePerSide)
{
    Open();
    RecordingDevice* d = Host();
    d->EnterMPState(2);
    world->Enter(MENU_MP_PLAYER_LIST);
    auto* screen = world->Screen<CMPPlayerListMenu>(MENU_MP_PLAYER_LIST);
    Frames(1);
    int x = 0, y = 0;
    ASSERT_TRUE(world->AreaCentre("row0away", x, y));
    for (int i = 0; i < 3; ++i)
        world->Tap(x, y, 2);
    EXPECT_EQ(screen->GetRow(0).side, 2);
    EXPECT_EQ(screen->GetMoveSoundCount(), 1);
    ASSERT_TRUE(world->AreaCentre("row0home", x, y));
    world->Tap(x, y, 2);
    world->Tap(x, y, 2);
    EXPECT_EQ(screen->GetRow(0).side, 1);
    EXPECT_EQ(screen->GetMoveSoundCount(), 2);
}

TEST_F(MPScreens, AChildThatLeavesIsTakenOffTheSideScreen)
{
    Open();
    RecordingDevice* d = Host();
    d->SetPlayerInfo("Guest", 1);
    d->EnterMPState(2);
    world->Enter(MENU_MP_PLAYER_LIST);
    auto* screen = world->Screen<CMPPlayerListMenu>(MENU_MP_PLAYER_LIST);
    d->Deliver(ChildSide(0, 1));
    Frames(1);
    EXPECT_EQ(screen->GetRow(1).ready, 1);
    d->ResetPlayerInfo(1);
    Frames(1);
    EXPECT_EQ(screen->GetRow(1).name[0], '\0');
    EXPECT_EQ(screen->GetRow(1).ready, 0);
    // Outside the side agreement the screen waits.
    d->EnterMPState(0);
    Frames(1);
    EXPECT_TRUE(screen->IsWaiting());
}

TEST_F(MPScreens, TheHostAloneChoosesBothTeamsAndEveryoneGoesToTheStadium)
{
    Open();
    RecordingDevice* d = Host();
    d->m_PlayerInfo[0].team = 0;
    d->EnterMPState(3);
    d->SetReceived(1);
    world->Enter(MENU_MP_TEAM_SELECTION);
    auto* screen = world->Screen<CMPTeamSelectionMenu>(MENU_MP_TEAM_SELECTION);
    Frames(1);
    EXPECT_EQ(screen->FocusSlot(), 0);
    EXPECT_EQ(screen->GetSlotTeam(0), CMPTeamSelectionMenu::kDefaultTeam);
    // Browse one team on, confirm; then the right panel is chosen.
    world->Key(GvKey::Right);
    Frames(1);
    const int left = screen->GetSlotTeam(0);
    EXPECT_NE(left, CMPTeamSelectionMenu::kDefaultTeam);
    screen->GoNext();
    Frames(1);
    EXPECT_EQ(screen->FocusSlot(), 1);
    world->Key(GvKey::Right);
    world->Key(GvKey::Right);
    Frames(1);
    const int right = screen->GetSlotTeam(1);
    EXPECT_NE(right, left);
    screen->GoNext();
    Frames(3);
    EXPECT_EQ(d->GetState(), 4);
    EXPECT_EQ(world->CurrentId(), MENU_SELECT_STADIUM);
    CDevice* match = world->Game()->GetAIManager()->GetDevice();
    EXPECT_EQ(match->m_NewMatchInfo.teamId[0], left);
    EXPECT_EQ(match->m_NewMatchInfo.teamId[1], right);
}

TEST_F(MPScreens, TheTeamScreenWaitsForTheFirstDatagram)
{
    Open();
    RecordingDevice* d = Host();
    d->m_PlayerInfo[0].team = 0;
    d->EnterMPState(3);
    world->Enter(MENU_MP_TEAM_SELECTION);
    auto* screen = world->Screen<CMPTeamSelectionMenu>(MENU_MP_TEAM_SELECTION);
    Frames(1);
    world->Key(GvKey::Right);
    Frames(1);
    EXPECT_EQ(screen->GetSlotTeam(0), CMPTeamSelectionMenu::kDefaultTeam);
    EXPECT_FALSE(screen->IsNextShown());
}

TEST_F(MPScreens, TheErrorNoticeEndsTheSessionAndNamesTheCause)
{
    Open();
    struct Case {
        int network, process, kind;
    };
    // A failed lobby request is named first, even over Bluetooth.
    const Case cases[] = {{1, 0, CMPErrorMenu::KIND_LAN},
                          {2, 0, CMPErrorMenu::KIND_BLUETOOTH},
                          {2, 2, CMPErrorMenu::KIND_ONLINE},
                          {3, 2, CMPErrorMenu::KIND_ONLINE}};
    CGame* game = world->Game();
    for (const Case& c : cases) {
        game->InitializeMultiPlayerManager();
        game->GetMultiPlayerManager()->SetNetworkMode(c.network);
        game->GetOnlineSession().OnlineState().m_nProcessState = c.process;
        world->Enter(MENU_MP_ERROR);
        auto* screen = world->Screen<CMPErrorMenu>(MENU_MP_ERROR);
        EXPECT_EQ(screen->GetKind(), c.kind) << c.network << " " << c.process;
        EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
    }
    game->GetOnlineSession().OnlineState().m_nProcessState = COnlineState::PROCESS_DONE;
    // A cause a screen tells (its own time limit ran out) holds while the screen shows, also when
    // the menus enter it again; the next notice finds its own.
    game->InitializeMultiPlayerManager();
    CMPErrorMenu::Show(world->Factory(), CMPErrorMenu::KIND_NO_CHOICE);
    auto* screen = world->Screen<CMPErrorMenu>(MENU_MP_ERROR);
    EXPECT_EQ(screen->GetKind(), CMPErrorMenu::KIND_NO_CHOICE);
    EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
    screen->OnEnter();
    EXPECT_EQ(screen->GetKind(), CMPErrorMenu::KIND_NO_CHOICE);
    world->Enter(MENU_MAIN);
    // A second entry finds nothing to end; next leads to the title, back does nothing.
    world->Enter(MENU_MP_ERROR);
    EXPECT_EQ(screen->GetKind(), CMPErrorMenu::KIND_LAN);
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP_ERROR);
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_MAIN);
}

TEST_F(MPScreens, PicturesOfTheScreensInEachLanguage)
{
    for (int language = 0; language < 3; ++language) {
        Open(language, gvtest::MenuWorld::WITH_PICTURES);
        world->Enter(MENU_MP);
        world->Key(GvKey::Down, 1);
        world->Frames(8);
        // The cards' texts keep the menus' margin inside them, the rows' texts clear of their edges.
        EXPECT_EQ(gvtest::FrameTextFaults(*world, {}, [](gvtest::TextFit& fit) { fit.HoldLinesClearOfEdges(MenuStyle::kMargin); }),
                  "")
            << "entry";
        const auto edges = [](gvtest::TextFit& fit) { fit.HoldLinesClearOfEdges(); };
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "entry.png")));
        RecordingDevice* d = Host("Pitchside");
        d->AddRoom("Touchline", 1, 0);
        d->AddRoom("Corner Flag", 1, 0);
        world->Enter(MENU_MP_GROUP_LIST);
        world->Frames(19);
        {
            gvtest::TextFit fit;
            edges(fit);
            world->Frames(1);
            CMenu* menu = world->Current();
            EXPECT_EQ(fit.Faults(&world->Factory()->GetLayout(), world->CurrentId(), menu->GetTouchVariant()), "")
                << "room list";
            // Two rooms, then the one row that opens a room (its label's first line, as it may
            // take two).
            const std::string open = StringInGame::GetText(242);
            int opens = 0;
            for (const gvtest::TextFit::Line& l : fit.Lines())
                opens += open.rfind(l.text, 0) == 0;
            EXPECT_EQ(opens, 1) << "one open-a-room row";
        }
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "room_list.png")));

        d->SetPlayerInfo("Corner Flag", 1);
        d->EnterMPState(2);
        world->Enter(MENU_MP_PLAYER_LIST);
        world->Key(GvKey::Left);
        d->Deliver(ChildSide(1, 0));
        Frames(6);
        EXPECT_EQ(gvtest::FrameTextFaults(*world), "") << "side selection";
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "side_selection.png")));
        world->Screen<CMPPlayerListMenu>(MENU_MP_PLAYER_LIST)->GoNext();
        Frames(2);
        EXPECT_EQ(gvtest::FrameTextFaults(*world), "") << "side waiting";
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "side_waiting.png")));

        d->m_PlayerInfo[0].team = 0;
        d->m_PlayerInfo[1].team = 1;
        d->EnterMPState(3);
        // Before the other device's teams come, the waiting box alone.
        d->SetReceived(0);
        world->Enter(MENU_MP_TEAM_SELECTION);
        Frames(3);
        {
            // The box stands over the screen's areas, which wait with it: no label of theirs.
            gvtest::TextFit fit;
            Frames(1);
            EXPECT_EQ(fit.Faults(nullptr, -1, 0), "") << "team waiting";
        }
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "team_waiting.png")));
        d->SetReceived(1);
        world->Enter(MENU_MP_TEAM_SELECTION);
        Frames(4);
        EXPECT_EQ(gvtest::FrameTextFaults(*world), "") << "team selection";
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "team_selection.png")));

        world->Enter(MENU_MP_ERROR);
        world->Frames(3);
        EXPECT_EQ(gvtest::FrameTextFaults(*world), "") << "error";
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "error.png")));
        // The other player left on purpose; he never chose his team.
        d = Host("Pitchside");
        d->SetPlayerInfo("Corner Flag", 1);
        d->EnterMPState(MPM3_STATE_PLAYING);
        Bytes exit(8, 0);
        MPPut16(exit.data(), MPM3_MSG_EXIT_INFO);
        MPPut16(exit.data() + 2, 1);
        MPPut16(exit.data() + 6, MPM3_EXIT_LEFT);
        d->Deliver(exit);
        world->Frames(1);
        world->Enter(MENU_MP_ERROR);
        world->Frames(3);
        EXPECT_EQ(world->Screen<CMPErrorMenu>(MENU_MP_ERROR)->GetKind(), CMPErrorMenu::KIND_PLAYER_LEFT);
        EXPECT_EQ(gvtest::FrameTextFaults(*world), "") << "error, the other player left";
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "error_player_left.png")));
        CMPErrorMenu::Show(world->Factory(), CMPErrorMenu::KIND_NO_CHOICE);
        world->Frames(3);
        EXPECT_EQ(gvtest::FrameTextFaults(*world), "") << "error, no team chosen";
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "error_no_choice.png")));
        device = nullptr;
        delete world;
        world = nullptr;
    }
}

// ---- the set-up screens in a session ----------------------------------------------------------

TEST_F(MPScreens, TheHostAloneWalksTheSetUpToTheMatch)
{
    Open();
    RecordingDevice* d = Host();
    d->m_PlayerInfo[0].team = 0;
    d->SetReceived(1);
    d->EnterMPState(4);
    world->Enter(MENU_SELECT_STADIUM);
    Frames(2);
    auto* stadium = world->Screen<CSelectStadiumMenu>(MENU_SELECT_STADIUM);
    ASSERT_TRUE(stadium->CanChoose());
    EXPECT_FALSE(stadium->IsBackShown()) << "no way back but through the pause";
    stadium->OnItemMoveUp(); // from the draw to the first ground
    stadium->GoNext();
    Frames(2);
    ASSERT_EQ(world->CurrentId(), MENU_SETTING);
    CDevice* match = world->Game()->GetAIManager()->GetDevice();
    EXPECT_EQ(match->m_NewMatchInfo.stadium, 0);

    auto* settings = world->Screen<CSettingMenu>(MENU_SETTING);
    EXPECT_TRUE(settings->IsItemLocked(CSettingMenu::ITEM_PLAYER_SWITCH));
    EXPECT_FALSE(settings->IsItemLocked(CSettingMenu::ITEM_TIME));
    settings->GoNext();
    Frames(2);
    EXPECT_EQ(d->GetState(), 5);
    ASSERT_EQ(world->CurrentId(), MENU_STRIP_SELECTION);

    auto* kits = world->Screen<CStripSelectionMenu>(MENU_STRIP_SELECTION);
    kits->OnItemMoveRight();
    Frames(1);
    const int home = kits->GetHomeKit(), away = kits->GetAwayKit();
    kits->GoNext();
    Frames(2);
    EXPECT_EQ(d->GetState(), 6);
    ASSERT_EQ(world->CurrentId(), MENU_START_MATCH);
    EXPECT_EQ(match->m_NewMatchInfo.kit[0], home);
    EXPECT_EQ(match->m_NewMatchInfo.kit[1], away);

    // Start: this device waits until the session loads, then the match begins.
    auto* start = world->Screen<CStartMatchMenu>(MENU_START_MATCH);
    Frames(20);
    start->SetCurrentItem(0);
    start->GoNext();
    Frames(3);
    EXPECT_TRUE(start->IsWaiting());
    EXPECT_EQ(d->GetState(), 7);
    EXPECT_EQ(world->Game()->GetCurrenGameState(), CGameState::GS_MATCH);
    // Once this device has loaded the match it says so, and the session (everyone loaded) moves
    // on to the walk-on instead of waiting in the loading state for ever.
    for (int i = 0; i < 600 && d->GetState() == 7; ++i)
        Frames(1);
    EXPECT_EQ(d->GetState(), 8);
}

TEST_F(MPScreens, ADeviceThatHasLoadedSaysItWaitsUntilTheOtherHasToo)
{
    Open(0, gvtest::MenuWorld::WITH_PICTURES);
    RecordingDevice* d = Host();
    d->SetPlayerInfo("Corner Flag", 1);
    d->m_PlayerInfo[0].team = 0;
    d->m_PlayerInfo[1].team = 1;
    d->SetReceived(1);
    // The match is started from the start screen, as both players' start does.
    world->Enter(MENU_START_MATCH);
    d->EnterMPState(MPM3_STATE_LOADING);
    CGame* game = world->Game();
    game->SetGameState(CGameState::GS_MATCH);
    auto loading = [&] { return dynamic_cast<CLoadingMenu*>(world->Current()); };
    ASSERT_TRUE(world->FramesUntil([&] { return loading() && loading()->IsWaitingForPeer(); }, 1500));
    // Loaded here, the other not yet: the loading screen stays, with the waiting box alone.
    EXPECT_EQ(game->GetCurrenState()->GetState(), CGameState::STATE_LOADING);
    for (int language = 0; language < 3; ++language) {
        game->SetLanguageIndex(language);
        StringInGame::Load(language);
        gvtest::TextFit fit;
        Frames(1);
        std::string drawn;
        for (const gvtest::TextFit::Line& l : fit.Lines())
            drawn += l.text + " ";
        EXPECT_NE(drawn.find(StringInGame::GetText(1258)), std::string::npos) << "the waiting box: " << drawn;
        EXPECT_EQ(drawn.find(StringInGame::GetText(1160)), std::string::npos) << "no loading line under it";
        EXPECT_EQ(fit.Faults(nullptr, -1, 0), "");
        EXPECT_TRUE(world->Shot(gvtest::ShotPath("mp", language, "loading_waiting.png")));
    }
    game->SetLanguageIndex(0);
    StringInGame::Load(0);
    Frames(10);
    EXPECT_EQ(d->GetState(), MPM3_STATE_LOADING);
    EXPECT_EQ(game->GetCurrenState()->GetState(), CGameState::STATE_LOADING) << "the step is retried each frame";

    // The other device has loaded: both go on to the walk-on.
    Bytes done(4, 0);
    MPPut16(done.data(), CMPM3State_Loading::kMessageType);
    MPPut16(done.data() + 2, 1);
    d->Deliver(done);
    ASSERT_TRUE(world->FramesUntil([&] { return game->GetCurrenState()->GetState() == CGameState::STATE_RUNNING; }, 10));
    EXPECT_EQ(d->GetState(), MPM3_STATE_ENTRANCE);
}

// The set-up screens of a session run against their clock with the way back hidden: Escape does
// not leave the session behind the player's back there. While the session is paused the way back
// shows (and goes again with the pause, next coming back as it was), and it leads where the
// player came from: the room list on the local network (with a fresh
// search), the multiplayer page after a match joined by the match server's address, the online
// hub after a lobby's match; the other side is told that he left.
TEST_F(MPScreens, TheSetUpScreensAreNotLeftBehindTheBackAndTheirWayBackLeadsWhereThePlayerCameFrom)
{
    Open();
    CGame* game = world->Game();
    for (const SessionLink& l : kSessionLinks) {
        for (const SetUpScreen& sc : kSetUpScreens) {
            SCOPED_TRACE(std::string(l.how) + ", screen " + std::to_string(sc.id));
            RecordingDevice* d = JoinedOnScreen(l.network, l.byAddress, sc.id, sc.state);
            EXPECT_FALSE(world->Current()->IsBackShown());
            world->Key(GvKey::Escape);
            EXPECT_EQ(world->CurrentId(), sc.id) << "Escape where no way back shows";
            EXPECT_EQ(game->GetMultiPlayerManager(), d);
            EXPECT_FALSE(ToldLeft());
            // The other player pauses: the screen waits with its way back. Once he resumes, the
            // screen is as it was: next where it was (this player may still confirm) and no way
            // back for Escape.
            const bool next = world->Current()->IsNextShown();
            const int focus = world->Current()->GetFocusArea();
            const int pauser = l.network == NETWORK_LAN ? 0 : 1;
            game->GetAIManager()->SetPaused(1, pauser);
            Frames(2);
            EXPECT_TRUE(world->Current()->IsBackShown());
            EXPECT_FALSE(world->Current()->IsNextShown());
            // The keys reach only what the pause shows, as a tap does: the way back (of the
            // waiting box's touch list), where their focus rests from the start.
            EXPECT_TRUE(FocusOnBack());
            for (int key : {GvKey::Up, GvKey::Right, GvKey::Down, GvKey::Left})
                world->Key(key);
            EXPECT_TRUE(FocusOnBack());
            game->GetAIManager()->SetPaused(0, pauser);
            Frames(2);
            EXPECT_FALSE(world->Current()->IsBackShown()) << "the pause is over";
            EXPECT_EQ(world->Current()->IsNextShown(), next);
            EXPECT_EQ(world->Current()->GetFocusArea(), focus);
            world->Key(GvKey::Escape);
            EXPECT_EQ(world->CurrentId(), sc.id) << "Escape after the pause";
            EXPECT_FALSE(ToldLeft());
            // He pauses again, and this player leaves by Escape.
            game->GetAIManager()->SetPaused(1, pauser);
            Frames(2);
            EXPECT_TRUE(world->Current()->IsBackShown());
            world->Key(GvKey::Escape);
            EXPECT_EQ(world->CurrentId(), l.page);
            EXPECT_FALSE(game->GetAIManager()->IsPaused());
            EXPECT_TRUE(ToldLeft()) << "the other side hears that this player left";
            // A fresh search on the local network; no session after a match server's.
            CMultiPlayerManager3* after = game->GetMultiPlayerManager();
            EXPECT_EQ(after != nullptr, l.network == NETWORK_LAN);
            if (after)
                EXPECT_EQ(after->GetState(), MPM3_STATE_NONE) << "a fresh session";
            EXPECT_FALSE(CMPIPAddrMenu::IsMatchByAddress());
            device = nullptr;
            game->UnInitializeCorvaneLive(0);
        }
    }
}

// Once a set-up screen's clock has run out it has confirmed for its player, and while the other
// device has not confirmed yet the screen says that it waits for him, with its way back (the keys'
// focus on it): Escape leaves the session where it began, and the other side is told that this
// player left.
TEST_F(MPScreens, PastItsClockASetUpScreenSaysItWaitsAndItsWayBackLeaves)
{
    Open();
    CGame* game = world->Game();
    // The ground, the options and the kits (the line-up and kick-off screen has its own wait).
    for (const SessionLink& l : kSessionLinks) {
        for (const SetUpScreen& sc : {kSetUpScreens[0], kSetUpScreens[1], kSetUpScreens[2]}) {
            SCOPED_TRACE(std::string(l.how) + ", screen " + std::to_string(sc.id));
            JoinedOnScreen(l.network, l.byAddress, sc.id, sc.state);
            ASSERT_EQ(world->CurrentId(), sc.id);
            EXPECT_FALSE(world->Current()->IsBackShown()) << "no way back while the clock runs";
            CMenu::m_iCountDownCount = world->Current()->GetCountDownLimit();
            Frames(3);
            ASSERT_EQ(world->CurrentId(), sc.id) << "the other device has not confirmed";
            ASSERT_TRUE(world->Current()->IsCountDownReached());
            EXPECT_TRUE(world->Current()->IsBackShown());
            EXPECT_FALSE(world->Current()->IsNextShown());
            EXPECT_TRUE(FocusOnBack());
            world->Key(GvKey::Escape);
            EXPECT_EQ(world->CurrentId(), l.page);
            EXPECT_TRUE(ToldLeft()) << "the other side hears that this player left";
            EXPECT_FALSE(CMPIPAddrMenu::IsMatchByAddress());
            device = nullptr;
            game->UnInitializeCorvaneLive(0);
        }
    }
}

TEST_F(MPScreens, TheOtherDeviceFollowsTheDecidersGroundAndMovesOnWithIt)
{
    Open();
    Adopted();
    device->SetupAIManager(world->Game()->GetAIManager());
    device->SetHost(false);
    device->SetOwnAID(1);
    device->SetPlayerInfo("Host", 0);
    device->SetPlayerInfo("Guest", 1);
    device->m_PlayerInfo[0].team = 0;
    device->m_PlayerInfo[1].team = 1;
    device->EnterMPState(4);
    world->Enter(MENU_SELECT_STADIUM);
    Frames(1);
    auto* stadium = world->Screen<CSelectStadiumMenu>(MENU_SELECT_STADIUM);
    EXPECT_FALSE(stadium->CanChoose());
    EXPECT_FALSE(stadium->IsNextShown());
    // The guest's own moves change nothing.
    stadium->OnItemMoveUp();
    EXPECT_EQ(stadium->GetStadium(), CSelectStadiumMenu::kRandomEntry);

    Bytes block(CMPM3State_MatchSetting::kBytes, 0);
    MPPut16(block.data(), 11);
    MPPut16(block.data() + 6, 5);  // ground 5
    MPPut16(block.data() + 8, 2);  // night
    MPPut16(block.data() + 10, 0); // weather drawn
    MPPut16(block.data() + 42, 2); // the draw: snow
    block[46] = 23;                // the host's temperature and wind seeds
    block[47] = 17;
    device->Deliver(block);
    Frames(1);
    EXPECT_EQ(stadium->GetStadium(), 5);
    EXPECT_EQ(stadium->GetTimeOption(), 2);
    EXPECT_EQ(world->CurrentId(), MENU_SELECT_STADIUM);
    // A block out of its domain is dropped whole.
    Bytes wrong = block;
    MPPut16(wrong.data() + 6, 40);
    device->Deliver(wrong);
    Frames(1);
    EXPECT_EQ(stadium->GetStadium(), 5);

    MPPut16(block.data() + 48, 1); // the decider confirmed
    device->Deliver(block);
    Frames(2);
    EXPECT_EQ(world->CurrentId(), MENU_SETTING);
    CDevice* match = world->Game()->GetAIManager()->GetDevice();
    EXPECT_EQ(match->m_NewMatchInfo.stadium, 5);
    EXPECT_EQ(match->m_NewMatchInfo.night, 1);
    EXPECT_EQ(match->m_NewMatchInfo.weather, 2);
    auto* settings = world->Screen<CSettingMenu>(MENU_SETTING);
    EXPECT_TRUE(settings->IsItemLocked(CSettingMenu::ITEM_TIME));
    EXPECT_FALSE(settings->IsItemLocked(CSettingMenu::ITEM_FORM_AWAY)) << "the guest's own side's form";
    // Both devices play with the host's readout, brought into the snow's ranges: wind 1..4,
    // -10..0 degrees.
    EXPECT_EQ(match->m_NewMatchInfo.wind, 1 + 17 % 3);
    EXPECT_EQ(match->m_NewMatchInfo.temperature, -10 + 23 % 10);
}
