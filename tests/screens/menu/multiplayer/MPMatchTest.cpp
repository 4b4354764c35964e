// A multiplayer match in the game itself: the other device counts its own side's goals for its
// achievements when the host's kick-off message reports them, the head-up display marks each
// device's footballer with its own arrow (pictures under build/shots/mp/<language>/), the rematch
// screen restarts once, and a set-piece taker chosen on a device becomes the footballer it
// controls.
#include "link/net/GameNetwork.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "competition/MyAchievement.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/StringInGame.h"
#include "link/service/OnlineSession.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/RematchMenu.h"
#include "screens/menu/SelectKickPlayerMenu.h"
#include "screens/menu/multiplayer/MPMenus.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPSession.h"
#include "screens/menu/TextFit.h"
#include "link/service/OnlineState.h"
#include "screens/menu/Shots.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A session without sockets; the host's messages are handed over as the link would.
class CountingDevice : public CMultiPlayerManager3 {
public:
    // Discovery stays out of the machine's own network.
    CountingDevice() { SetRootNamespaceGuard(true); }
    // Counts the restart messages sent and the restarts the game was asked for.
    uint32_t SendData(const char* data, int length, int) override
    {
        if (length >= 2 && MPGet16(reinterpret_cast<const uint8_t*>(data)) == 4)
            ++restartMessages;
        return 0;
    }
    void OnMsg_RestartMatch() override { ++restarts; }
    int restartMessages = 0;
    int restarts = 0;
    void Deliver(const Bytes& m)
    {
        m_iPrvReceiveIndex = int(++m_sequence);
        OnDataReceived(IsHost() ? 1 : 0, const_cast<uint8_t*>(m.data()), int(m.size()));
    }
    void EnterFromHost(int state, int a = 0, int b = 0)
    {
        Bytes m(10, 0);
        MPPut16(m.data(), 1);
        MPPut16(m.data() + 2, unsigned(state));
        MPPut16(m.data() + 4, unsigned(a));
        MPPut16(m.data() + 6, unsigned(b));
        Deliver(m);
        UpdateMPManager();
    }
    uint32_t m_sequence = 0;
};

// The host's kick-off message after a goal: X (the side that did not kick off) has n goals, the
// last by the player of the given code, whose side is the team bit.
Bytes KickOffAfterGoal(int n, int scorerCode, int teamBit, int minute)
{
    Bytes m(380, 0);
    MPPut16(m.data(), 17);
    MPPut16(m.data() + 370, 0xFFFF);
    MPPut16(m.data() + 372, unsigned(0xFF | scorerCode << 8 | teamBit << 15));
    MPPut16(m.data() + 376, unsigned(n << 8 | minute));
    MPPut16(m.data() + 378, 0xFF);
    return m;
}

class MPMatch : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (world)
            world->Game()->ReleaseMultiPlayerManager();
        device = nullptr;
        delete world;
        world = nullptr;
    }
    // The game's own session is ended and a test device takes its place (the game owns it, hands
    // it to the match and runs its frames).
    CountingDevice* Adopted()
    {
        world->Game()->ReleaseMultiPlayerManager();
        device = new CountingDevice;
        world->Game()->AdoptMultiPlayerManager(device);
        return device;
    }
    // The guest of side 1 controlling its player 7 against the host's player 3.
    CountingDevice* Guest()
    {
        Adopted();
        device->SetupAIManager(world->Game()->GetAIManager());
        device->SetHost(false);
        device->SetOwnAID(1);
        device->m_PlayerInfo[0] = MPPlayerInfo{1, "Host", 0, 3};
        device->m_PlayerInfo[1] = MPPlayerInfo{1, "Guest", 1, 7};
        device->EnterMPState(MPM3_STATE_LOADING);
        return device;
    }
    CTeam* Team(int side) { return world->Game()->GetAIManager()->GetTeamManager()->GetTeam(side); }
    // A match of the player's own from the title with Return alone, run into open play and
    // paused there; false when it does not get there.
    bool StartOwnMatch()
    {
        CGame* game = world->Game();
        if (!world->StartFriendly() || !world->PlayIntoOpenPlay())
            return false;
        game->GetAIManager()->SetPaused(1, 0);
        world->Frames(2);
        return true;
    }

    gvtest::MenuWorld* world = nullptr;
    CountingDevice* device = nullptr;
    // What a device the game deletes sent (it outlives the world).
    std::vector<Bytes> sent;
};

} // namespace

TEST_F(MPMatch, TheGuestCountsOnlyItsOwnSidesNewGoals)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CMyAchievement* achievement = world->Game()->GetAchievement();
    ASSERT_NE(achievement, nullptr);
    CountingDevice* d = Guest();
    CDevice* match = world->Game()->GetAIManager()->GetDevice();
    match->SetMatchLink(d);
    match->InitializeNewMatchInfo(nullptr);
    match->NewMatch(0, 1);
    const int before = achievement->GetRecord().goals;

    // Side 0 kicks off after the guest's side scored its first goal, by player 7 in minute 12.
    d->EnterFromHost(MPM3_STATE_KICKOFF, 0 << 8 | 1);
    d->Deliver(KickOffAfterGoal(1, 11 + 7, 1, 12));
    d->UpdateMPManager();
    ASSERT_EQ(Team(1)->m_iGoals, 1);
    const _TeamGoalInfo& goal = Team(1)->m_GoalInfo[0];
    EXPECT_EQ(goal.clock, 12 * CTeamManager::kClockPerMinute);
    const CPlayer* scorer = Team(1)->GetPlayer(7);
    EXPECT_EQ(goal.scorerId, scorer->m_pDataBase ? scorer->m_pDataBase->playerId : -1) << "the record names the player";
    EXPECT_EQ(achievement->GetRecord().goals, before + 1);
    // The same message again counts nothing more.
    d->Deliver(KickOffAfterGoal(1, 11 + 7, 1, 12));
    d->UpdateMPManager();
    EXPECT_EQ(achievement->GetRecord().goals, before + 1);

    struct Case {
        const char* what;
        int kickOffSide;
        int n, scorer, teamBit;
    } cases[] = {
        {"the host's side scores", 1, 1, 3, 0},
        {"the guest's player puts it into his own net", 1, 2, 11 + 4, 1},
        {"a scorer who is no longer on the pitch", 0, 2, 0x7F, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d->EnterFromHost(MPM3_STATE_PLAYING);
        d->EnterFromHost(MPM3_STATE_KICKOFF, c.kickOffSide << 8 | 1);
        d->Deliver(KickOffAfterGoal(c.n, c.scorer, c.teamBit, 30));
        d->UpdateMPManager();
        EXPECT_EQ(Team(1 - c.kickOffSide)->m_iGoals, c.n);
        EXPECT_EQ(achievement->GetRecord().goals, before + 1);
    }
}

TEST_F(MPMatch, EachDevicesFootballerWearsItsOwnArrow)
{
    world = new gvtest::MenuWorld(0, gvtest::MenuWorld::WITH_PICTURES);
    if (!world->Ready())
        GTEST_SKIP() << world->Error();
    CGame* game = world->Game();
    ASSERT_TRUE(StartOwnMatch());
    CTeamManager* tm = game->GetAIManager()->GetTeamManager();
    auto state = [&] { return static_cast<CGSMatchPlaying*>(game->GetCurrenState()); };
    const gvtest::Picture alone = gvtest::ReadLandscape();

    // The same scene as two devices play it: the host controls its focus player, the guest one of
    // side 1 near him, and then one far away (the arrow at the screen's edge).
    CPlayer* focus = state()->GetFocusPlayer();
    ASSERT_NE(focus, nullptr);
    Adopted();
    device->SetHost(true);
    device->SetOwnAID(0);
    device->m_PlayerInfo[0] = MPPlayerInfo{1, "Host", int8_t(focus->GetTeamID()), uint8_t(focus->m_iIndex)};
    auto orange = [](const gvtest::Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint32_t c = p.At(x, y);
                const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
                if (r > 200 && g > 90 && g < 150 && b < 60)
                    ++n;
            }
        return n;
    };
    const int other = 1 - focus->GetTeamID();
    // The nearest and the farthest of the other side.
    int nearest = -1, farthest = -1, best = 1 << 30, worst = -1;
    for (int i = 0; i < 11; ++i) {
        const CPlayer* p = tm->GetTeam(other)->GetPlayer(i);
        const int dx = (p->m_Status.position.x - focus->m_Status.position.x) >> 8;
        const int dz = (p->m_Status.position.z - focus->m_Status.position.z) >> 8;
        const int d = dx * dx + dz * dz;
        if (d < best)
            best = d, nearest = i;
        if (d > worst)
            worst = d, farthest = i;
    }
    for (int language = 0; language < 3; ++language) {
        game->SetLanguageIndex(language);
        StringInGame::Load(language);
        for (int which : {nearest, farthest}) {
            device->m_PlayerInfo[1] = MPPlayerInfo{1, "Guest", int8_t(other), uint8_t(which)};
            world->Frames(1);
            const gvtest::Picture two = gvtest::ReadLandscape();
            gvtest::SavePng(two,
                            gvtest::ShotPath("mp", language, which == nearest ? "hud-arrows.png" : "hud-arrow-edge.png"));
            EXPECT_GT(orange(two), orange(alone) + 20) << "the guest's player has his orange marker";
        }
    }
    game->ReleaseMultiPlayerManager();
    device = nullptr;
    game->SetLanguageIndex(0);
    StringInGame::Load(0);
}

TEST_F(MPMatch, TheLineUpScreenSendsItsSidesLineUpFromItsLeaderOnly)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CountingDevice* d = Guest();
    CDevice* match = world->Game()->GetAIManager()->GetDevice();
    match->InitializeNewMatchInfo(nullptr);
    d->EnterMPState(MPM3_STATE_SUBMAIN);
    auto* state = static_cast<CMPM3State_SubMain*>(d->GetCurMPState());
    ASSERT_EQ(state->ChildRecord()[1], 0 << 8 | 1);
    // The guest's side now starts with squad slots 0 and 5 exchanged.
    match->m_NewMatchInfo.lineUp[1][0][1] = 5;
    match->m_NewMatchInfo.lineUp[1][5][1] = 0;
    world->Enter(MENU_FORMATION);
    world->Frames(2);
    ASSERT_EQ(world->CurrentId(), MENU_FORMATION);
    EXPECT_TRUE(world->Current()->IsNextShown());
    EXPECT_EQ(state->ChildRecord()[1], 5 << 8 | 1) << "positions 0 and 1";
    EXPECT_EQ(state->ChildRecord()[3], 4 << 8 | 0) << "positions 4 and 5";

    // With the host on the same side the host leads it: this device only looks.
    d->m_PlayerInfo[0].team = 1;
    d->EnterMPState(MPM3_STATE_LOADING);
    d->EnterMPState(MPM3_STATE_SUBMAIN);
    state = static_cast<CMPM3State_SubMain*>(d->GetCurMPState());
    world->Frames(2);
    EXPECT_FALSE(world->Current()->IsNextShown());
    EXPECT_EQ(state->ChildRecord()[1], 0) << "nothing sent";
}

TEST_F(MPMatch, TheStrategyScreenSendsFormationMentalityAndTunedPlaces)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CountingDevice* d = Guest();
    CDevice* match = world->Game()->GetAIManager()->GetDevice();
    match->InitializeNewMatchInfo(nullptr);
    d->EnterMPState(MPM3_STATE_SUBMAIN);
    auto* state = static_cast<CMPM3State_SubMain*>(d->GetCurMPState());
    match->m_NewMatchInfo.mentality[1] = 4;
    CPlayer* p = Team(1)->GetPlayer(6);
    p->m_iTuneOffset[0] = -3;
    p->m_iTuneOffset[1] = 2;
    world->Enter(MENU_STRATEGY);
    world->Frames(2);
    ASSERT_EQ(world->CurrentId(), MENU_STRATEGY);
    EXPECT_EQ(state->ChildRecord()[28], 4);
    EXPECT_EQ(state->ChildRecord()[29 + 6], (0xFD << 8) | 2) << "-3 forward, 2 aside, a signed byte each";
}

TEST_F(MPMatch, TheRematchScreenRestartsOnceWhenBothWantToPlayAgain)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CountingDevice* d = Guest();
    d->SetHost(true);
    d->SetOwnAID(0);
    d->EnterMPState(MPM3_STATE_RESULT);
    auto* result = static_cast<CMPM3State_Result*>(d->GetCurMPState());
    world->Enter(MENU_REMATCH);
    world->Frames(2);
    ASSERT_TRUE(world->TapArea("again"));
    ASSERT_TRUE(world->Screen<CRematchMenu>(MENU_REMATCH)->IsWaiting());
    EXPECT_EQ(result->GetOwnVoteB(), 1);
    world->Frames(5);
    EXPECT_EQ(d->restarts, 0) << "only this player wants a rematch";
    // The other player's vote comes with his next message; the game goes on restarting at its
    // next update, so the screen stays a few frames with both votes given.
    const Bytes vote = {21, 0, 0, 1};
    d->Deliver(vote);
    world->Frames(10);
    EXPECT_EQ(d->restarts, 1);
    EXPECT_EQ(d->restartMessages, 1) << "asked once, not in every frame";
}

// A device whose messages outlive it (the game deletes it when the session ends), and whose
// notices of a departed peer reach the game as the game's own device's do.
class LeavingDevice : public CMultiPlayerManager3 {
public:
    LeavingDevice(CGame* game, std::vector<Bytes>* sent)
        : m_pGame(game)
        , m_pSent(sent)
    {
        SetRootNamespaceGuard(true);
    }
    uint32_t SendData(const char* data, int length, int) override
    {
        m_pSent->emplace_back(data, data + length);
        return 0;
    }
    void OnMsg_ChildDisconnect(unsigned short slot) override { m_pGame->OnMPM3Msg_ChildDisconnect(slot); }
    void OnMsg_ParentDisconnect() override { m_pGame->OnMPM3Msg_ParentDisconnect(); }
    void Deliver(const Bytes& m)
    {
        m_iPrvReceiveIndex = int(++m_sequence);
        OnDataReceived(IsHost() ? 1 : 0, const_cast<uint8_t*>(m.data()), int(m.size()));
    }

private:
    CGame* m_pGame;
    std::vector<Bytes>* m_pSent;
    uint32_t m_sequence = 0;
};

// The game's session replaced by a leaving device: the guest of side 1, whose player 7 meets the
// host's player 3.
LeavingDevice* AdoptLeavingGuest(CGame* game, std::vector<Bytes>* sent)
{
    game->ReleaseMultiPlayerManager();
    auto* d = new LeavingDevice(game, sent);
    game->AdoptMultiPlayerManager(d);
    d->SetupAIManager(game->GetAIManager());
    d->SetHost(false);
    d->SetOwnAID(1);
    d->m_PlayerInfo[0] = MPPlayerInfo{1, "Host", 0, 3};
    d->m_PlayerInfo[1] = MPPlayerInfo{1, "Guest", 1, 7};
    return d;
}

// The exit info among what a device sent: the slot it names gone, and why (-1 none).
int ExitSaid(const std::vector<Bytes>& sent, int slot)
{
    for (const Bytes& m : sent)
        if (m.size() >= 8 && MPGet16(m.data()) == MPM3_MSG_EXIT_INFO && MPGet16(m.data() + 2 + 2 * slot) == 0)
            return MPGet16(m.data() + 6);
    return -1;
}

// Quitting a two-device match from its pause menu, by the keys alone: the other side is told that
// this player left, the session ends, and the player lands on the page he came from, whose screen
// answers him (a session left behind with its match paused held the menus back, on the touch list
// of another screen).
TEST_F(MPMatch, QuittingFromThePauseMenuEndsTheSessionAndLandsOnAPageThatAnswers)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CGame* game = world->Game();
    struct Case {
        const char* how;
        int network;
        bool byAddress;
        int page;
    } const cases[] = {
        {"the host of a local-network room", NETWORK_LAN, false, MENU_MP_GROUP_LIST},
        {"a player on a match server joined by address", NETWORK_RELAY, true, MENU_MP},
        {"a player of a match the lobby launched", NETWORK_RELAY, false, MENU_MP_ONLINE_MAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(world->EnterMatch());
        auto* match = static_cast<CGSMatchPlaying*>(game->GetCurrenState());
        if (game->GetAIManager()->GetDevice()->IsFirstMatchTutorial())
            match->LeaveFirstMatchTutorial();
        // In open play the pause menu of a two-device match ends with quit.
        game->GetAIManager()->GetTeamManager()->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
        sent.clear();
        game->ReleaseMultiPlayerManager();
        auto* d = new LeavingDevice(game, &sent);
        game->AdoptMultiPlayerManager(d);
        d->SetupAIManager(game->GetAIManager());
        d->SetNetworkMode(c.network);
        d->SetHost(c.network == NETWORK_LAN);
        d->SetOwnAID(c.network == NETWORK_LAN ? 0 : 2);
        CMPIPAddrMenu::SetMatchByAddress(c.byAddress);
        d->m_PlayerInfo[0] = MPPlayerInfo{1, "Home", 0, 3};
        d->m_PlayerInfo[1] = MPPlayerInfo{1, "Away", 1, 7};
        // This device paused the match: the session is in its pause state, the match stands.
        d->EnterMPState(MPM3_STATE_SUBMAIN, 1, d->GetPauserId(), 0);
        game->GetAIManager()->SetPaused(1, d->GetPauserId());
        match->DoPause();
        world->Frames(2);
        ASSERT_EQ(world->CurrentId(), MENU_PAUSE);
        // Quit (the last item, right and down from resume), then yes (right of no).
        world->Key(GvKey::Right);
        world->Key(GvKey::Down);
        world->Key(GvKey::Return);
        ASSERT_EQ(world->CurrentId(), MENU_CONFIRM);
        world->Key(GvKey::Right);
        world->Key(GvKey::Return);
        const int own = c.network == NETWORK_LAN ? 0 : 1;
        EXPECT_EQ(ExitSaid(sent, own), MPM3_EXIT_LEFT) << "the other side hears that this player left";
        // The session is over (the room list searches afresh).
        const CMultiPlayerManager3* after = game->GetMultiPlayerManager();
        EXPECT_TRUE(!after || after->GetState() == MPM3_STATE_NONE) << "the session is over";
        EXPECT_FALSE(game->GetAIManager()->IsPaused());
        ASSERT_TRUE(world->FramesUntil(
            [&] {
                return game->GetCurrenGameState() == CGameState::GS_MENU &&
                       game->GetCurrenState()->GetState() == CGameState::STATE_RUNNING;
            },
            200))
            << "the menus run";
        EXPECT_EQ(world->CurrentId(), c.page);
        EXPECT_FALSE(CMPIPAddrMenu::IsMatchByAddress());
        if (c.page == MENU_MP_ONLINE_MAIN) {
            EXPECT_EQ(game->GetOnlineSession().OnlineState().m_nMatchState, ONLINE_MATCH_NONE);
            game->UnInitializeCorvaneLive(0);
            continue;
        }
        // The page's own screen takes the keys: the focus moves.
        const _TouchList* list = world->Current()->GetCurrentTouchList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list, world->Factory()->GetTouchList(c.page, 0)) << "the page's own areas";
        const int focus = world->Current()->GetFocusArea();
        world->Key(GvKey::Down);
        EXPECT_NE(world->Current()->GetFocusArea(), focus);
    }
}

// Past the full-time ratings a Return too many votes for a rematch rather than leaving; a player
// who then leaves the finished match tells the other side that he left (which its notice says), not
// that the connection was lost.
TEST_F(MPMatch, AFinishedMatchIsNotLeftByAReturnTooManyAndItsWayOutSaysThePlayerLeft)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CGame* game = world->Game();
    sent.clear();
    auto* d = AdoptLeavingGuest(game, &sent);
    d->EnterMPState(MPM3_STATE_RESULT);
    world->Enter(MENU_REMATCH);
    world->Frames(2);
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_REMATCH);
    EXPECT_TRUE(world->Screen<CRematchMenu>(MENU_REMATCH)->IsWaiting()) << "the rematch is asked for";
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_REMATCH) << "nor does a third Return leave";
    EXPECT_EQ(ExitSaid(sent, 1), -1) << "nobody left";
    // The way back (the waiting box keeps it) leaves, and says so: back on the room list the
    // session began on, looking for rooms again.
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_MP_GROUP_LIST);
    ASSERT_NE(game->GetMultiPlayerManager(), nullptr);
    EXPECT_EQ(game->GetMultiPlayerManager()->GetState(), MPM3_STATE_NONE) << "a fresh search, no session";
    EXPECT_EQ(ExitSaid(sent, 1), MPM3_EXIT_LEFT);
    game->ReleaseMultiPlayerManager();

    // The other side of it: the host's exit info says he left; the notice says so too, also when
    // the menus enter it again without the session.
    game->InitializeMultiPlayerManager();
    auto* other = AdoptLeavingGuest(game, &sent);
    other->EnterMPState(MPM3_STATE_RESULT);
    world->Enter(MENU_REMATCH);
    Bytes exit(8, 0);
    MPPut16(exit.data(), MPM3_MSG_EXIT_INFO);
    MPPut16(exit.data() + 4, 1);
    MPPut16(exit.data() + 6, MPM3_EXIT_LEFT);
    other->Deliver(exit);
    world->Frames(3);
    ASSERT_EQ(world->CurrentId(), MENU_MP_ERROR);
    auto* notice = world->Screen<CMPErrorMenu>(MENU_MP_ERROR);
    EXPECT_EQ(notice->GetKind(), CMPErrorMenu::KIND_PLAYER_LEFT);
    EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
    notice->OnEnter();
    EXPECT_EQ(notice->GetKind(), CMPErrorMenu::KIND_PLAYER_LEFT) << "entered again by the menu state";
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_MP_GROUP_LIST) << "its way back, to where the session began";
}

// The window closed (the quit event deletes the game) in the middle of a two-device match: the
// other side hears that this player left, at once, rather than waiting to find him silent.
TEST_F(MPMatch, ClosingTheGameTellsTheOtherSideThatThePlayerLeft)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CGame* game = world->Game();
    game->ReleaseMultiPlayerManager();
    auto* d = new LeavingDevice(game, &sent);
    game->AdoptMultiPlayerManager(d);
    d->SetupAIManager(game->GetAIManager());
    d->SetNetworkMode(NETWORK_RELAY);
    d->SetHost(false);
    d->SetOwnAID(1);
    d->m_PlayerInfo[0] = MPPlayerInfo{1, "Home", 0, 9};
    d->m_PlayerInfo[1] = MPPlayerInfo{1, "Away", 1, 9};
    d->EnterMPState(MPM3_STATE_PLAYING);
    world->Frames(2);
    EXPECT_EQ(ExitSaid(sent, 0), -1);
    delete world;
    world = nullptr;
    EXPECT_EQ(ExitSaid(sent, 0), MPM3_EXIT_LEFT);
}

// The session's clock in the tests below: the manager reads it for its waits.
uint32_t g_setupNow = 1000;
uint32_t SetupNow() { return g_setupNow; }

// Whether a frame drew a text (whole, on however many lines).
bool TextDrawn(gvtest::MenuWorld* world, int text)
{
    gvtest::TextFit fit;
    world->Frames(1);
    std::string all;
    for (const gvtest::TextFit::Line& line : fit.Lines())
        all += line.text + " ";
    return all.find(StringInGame::GetText(text)) != std::string::npos;
}

// The game's session replaced by the guest of side 1 on the given link: AID 1 on the local
// network, the match server's second player (AID 2) on a match server, on the session's clock.
LeavingDevice* SetUpGuest(CGame* game, std::vector<Bytes>* sent, int network, bool byAddress)
{
    LeavingDevice* d = AdoptLeavingGuest(game, sent);
    d->SetClock(SetupNow);
    d->SetNetworkMode(network);
    if (network == NETWORK_RELAY)
        d->SetOwnAID(2);
    CMPIPAddrMenu::SetMatchByAddress(byAddress);
    return d;
}

// Every screen of the set-up that waits for the other device gives up once its own clock has run
// out and the other device has still not confirmed a grace later: the other side hears that this
// player left, the player is told that the other did not confirm, and the way back leads where
// the session began. Not while the session is paused: the pause has a wait of its own.
TEST_F(MPMatch, ASetUpScreenGivesUpAGraceAfterItsClockRanOutWithoutTheOthersConfirmation)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CGame* game = world->Game();
    struct Case {
        const char* what;
        int state, menu, network;
        bool byAddress, paused;
        int notice; // -1: the screen stays
        int back;
    } const cases[] = {
        {"the kits", MPM3_STATE_SELECTSTRIP, MENU_STRIP_SELECTION, NETWORK_LAN, false, false, MENU_MP_ERROR,
         MENU_MP_GROUP_LIST},
        {"the ground", MPM3_STATE_MATCHSETTING, MENU_SELECT_STADIUM, NETWORK_LAN, false, false, MENU_MP_ERROR,
         MENU_MP_GROUP_LIST},
        {"the options", MPM3_STATE_MATCHSETTING, MENU_SETTING, NETWORK_LAN, false, false, MENU_MP_ERROR,
         MENU_MP_GROUP_LIST},
        {"the kick-off", MPM3_STATE_SUBMAIN, MENU_START_MATCH, NETWORK_LAN, false, false, MENU_MP_ERROR,
         MENU_MP_GROUP_LIST},

        {"the rematch vote", MPM3_STATE_RESULT, MENU_REMATCH, NETWORK_LAN, false, false, MENU_MP_ERROR,
         MENU_MP_GROUP_LIST},
        {"the kits on a match server joined by address", MPM3_STATE_SELECTSTRIP, MENU_STRIP_SELECTION, NETWORK_RELAY,
         true, false, MENU_MP_IP_ADDRESS, MENU_MP},
        {"the kits of a lobby match", MPM3_STATE_SELECTSTRIP, MENU_STRIP_SELECTION, NETWORK_RELAY, false, false,
         MENU_MP_ERROR, MENU_MAIN},
        {"the kits while the other device holds the session paused", MPM3_STATE_SELECTSTRIP, MENU_STRIP_SELECTION,
         NETWORK_LAN, false, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        LeavingDevice* d = SetUpGuest(game, &sent, c.network, c.byAddress);
        d->EnterMPState(c.state);
        world->Enter(c.menu);
        world->Frames(2);
        ASSERT_EQ(world->CurrentId(), c.menu);
        if (c.paused)
            game->GetAIManager()->SetPaused(1, 0);
        // This device's clock runs out (and so it confirms); the other's confirmation never comes.
        CMenu::m_iCountDownCount = world->Current()->GetCountDownLimit();
        world->Frames(3);
        g_setupNow += MPSession::kConfirmGraceMs - 1;
        world->Frames(2);
        ASSERT_EQ(world->CurrentId(), c.menu) << "the other's clock may run out a little later";
        g_setupNow += 1;
        world->Frames(2);
        if (c.notice < 0) {
            EXPECT_EQ(world->CurrentId(), c.menu);
            EXPECT_EQ(game->GetMultiPlayerManager(), d);
            game->GetAIManager()->SetPaused(0, 0);
            game->ReleaseMultiPlayerManager();
            continue;
        }
        ASSERT_EQ(world->CurrentId(), c.notice);
        EXPECT_EQ(ExitSaid(sent, 1), MPM3_EXIT_LEFT) << "the other side hears that this player left";
        EXPECT_EQ(game->GetMultiPlayerManager(), nullptr) << "the session is over";
        EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
        if (c.notice == MENU_MP_ERROR)
            EXPECT_EQ(world->Screen<CMPErrorMenu>(MENU_MP_ERROR)->GetKind(), CMPErrorMenu::KIND_NO_CHOICE);
        else
            EXPECT_EQ(world->Screen<CMPIPAddrMenu>(MENU_MP_IP_ADDRESS)->GetNotice(), CMPIPAddrMenu::NOTICE_NO_CHOICE);
        EXPECT_TRUE(TextDrawn(world, MPSession::kTextNoChoice)) << "it says why";
        // The notice's button, the address screen's way back.
        world->Key(c.notice == MENU_MP_ERROR ? GvKey::Return : GvKey::Escape);
        EXPECT_EQ(world->CurrentId(), c.back);
        game->ReleaseMultiPlayerManager();
        game->UnInitializeCorvaneLive(0);
    }
}

// What the match server says of the other player's seat, or its silence, is what the notice says:
// a seat freed for want of a confirmation is told as this device's own limit tells it, a server
// that falls silent as the server lost, not as the other player.
TEST_F(MPMatch, TheMatchServersWordOrSilenceIsToldForWhatItIs)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CGame* game = world->Game();
    enum Event { FREED_UNCONFIRMED, FREED_LOST, SILENT };
    struct Case {
        const char* what;
        Event event;
        bool byAddress;
        int notice, kind, text;
    } const cases[] = {
        {"the other seat freed unconfirmed, joined by address", FREED_UNCONFIRMED, true, MENU_MP_IP_ADDRESS, -1,
         MPSession::kTextNoChoice},
        {"the other seat freed unconfirmed, a lobby match", FREED_UNCONFIRMED, false, MENU_MP_ERROR,
         CMPErrorMenu::KIND_NO_CHOICE, MPSession::kTextNoChoice},
        {"the other player lost", FREED_LOST, true, MENU_MP_ERROR, CMPErrorMenu::KIND_LAN, 1265},
        {"the match server silent", SILENT, true, MENU_MP_ERROR, CMPErrorMenu::KIND_SERVER_LOST, 2112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        LeavingDevice* d = SetUpGuest(game, &sent, NETWORK_RELAY, c.byAddress);
        d->EnterMPState(MPM3_STATE_SELECTSTRIP);
        world->Enter(MENU_STRIP_SELECTION);
        Bytes heard(4, 0);
        MPPut16(heard.data(), 0x7F);
        d->Deliver(heard); // the server is heard now
        world->Frames(2);
        if (c.event == SILENT) {
            g_setupNow += 60000;
        } else {
            // The first seat (the other player's) is free; this one's is kept.
            Bytes exit(8, 0);
            MPPut16(exit.data(), MPM3_MSG_EXIT_INFO);
            MPPut16(exit.data() + 4, 1);
            MPPut16(exit.data() + 6, c.event == FREED_UNCONFIRMED ? MPM3_EXIT_UNCONFIRMED : MPM3_EXIT_LOST);
            d->Deliver(exit);
        }
        ASSERT_TRUE(world->FramesUntil([&] { return world->CurrentId() == c.notice; }, 20));
        EXPECT_EQ(game->GetMultiPlayerManager(), nullptr);
        if (c.kind >= 0)
            EXPECT_EQ(world->Screen<CMPErrorMenu>(MENU_MP_ERROR)->GetKind(), c.kind);
        else
            EXPECT_EQ(world->Screen<CMPIPAddrMenu>(MENU_MP_IP_ADDRESS)->GetNotice(), CMPIPAddrMenu::NOTICE_NO_CHOICE);
        EXPECT_TRUE(TextDrawn(world, c.text)) << "it says why";
        world->Enter(MENU_MAIN);
        game->UnInitializeCorvaneLive(0);
    }
}

// A device that never loads the match holds the other at its loading screen for a while, not
// for ever: a while after this device has loaded, the session gives up and says so.
TEST_F(MPMatch, TheLoadingGivesUpAWhileAfterThisDeviceLoadedWithoutTheOther)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CGame* game = world->Game();
    sent.clear();
    LeavingDevice* d = SetUpGuest(game, &sent, NETWORK_LAN, false);
    d->EnterMPState(MPM3_STATE_LOADING);
    EXPECT_FALSE(world->EnterMatch()) << "the loading waits for the other device";
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MATCH);
    auto* loading = static_cast<CMPM3State_Loading*>(d->GetCurMPState());
    ASSERT_TRUE(loading->IsOwnConfirmed()) << "this device has loaded";
    g_setupNow += MPSession::kLoadingGraceMs - 1;
    world->Frames(3);
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_MATCH);
    g_setupNow += 1;
    ASSERT_TRUE(world->FramesUntil([&] { return game->GetCurrenGameState() == CGameState::GS_MENU &&
                                                world->CurrentId() == MENU_MP_ERROR; },
                                   20));
    EXPECT_EQ(world->Screen<CMPErrorMenu>(MENU_MP_ERROR)->GetKind(), CMPErrorMenu::KIND_NO_CHOICE);
    EXPECT_EQ(ExitSaid(sent, 1), MPM3_EXIT_LEFT);
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_MP_GROUP_LIST);
}

// One device asks to pause; before its request's clock is spent the other device's pause takes
// effect: the request joins that pause. Its clock does not stand in the paused picture, and the
// match does not pause again after the resume.
TEST_F(MPMatch, APauseAskedDuringTheOthersPauseCountdownJoinsIt)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CGame* game = world->Game();
    ASSERT_TRUE(world->EnterMatch());
    CGSMatchPlaying* match = world->Match();
    if (game->GetAIManager()->GetDevice()->IsFirstMatchTutorial())
        match->LeaveFirstMatchTutorial();
    game->GetAIManager()->GetTeamManager()->m_ShareStatus.matchState = MATCH_STATE_OPENPLAY;
    sent.clear();
    LeavingDevice* d = SetUpGuest(game, &sent, NETWORK_LAN, false);
    d->EnterMPState(MPM3_STATE_PLAYING);
    world->Frames(2);
    world->Key(GvKey::Escape);
    ASSERT_TRUE(match->IsMultiplayerPauseRequested()) << "this device's request counts down";
    auto enter = [&](int state, int a, int b) {
        Bytes m(10, 0);
        MPPut16(m.data(), MPM3_MSG_ENTER_STATE);
        MPPut16(m.data() + 2, unsigned(state));
        MPPut16(m.data() + 4, unsigned(a));
        MPPut16(m.data() + 6, unsigned(b));
        d->Deliver(m);
    };
    // The host's pause takes effect.
    enter(MPM3_STATE_SUBMAIN, MPM3_PAUSE_PAUSE, 0);
    world->Frames(3);
    ASSERT_TRUE(game->GetAIManager()->IsPaused());
    EXPECT_FALSE(match->IsMultiplayerPauseRequested()) << "the request joined the pause";
    EXPECT_EQ(match->GetMultiplayerPauseCountdown(), 0) << "no clock stands in the paused picture";
    // The host resumes: the match plays on past the whole of the request's clock.
    enter(MPM3_STATE_PLAYING, 0, 0);
    world->Frames(10 * game->GetFpsModify());
    EXPECT_FALSE(game->GetAIManager()->IsPaused());
    EXPECT_EQ(match->GetState(), CGameState::STATE_RUNNING) << "no second pause";
    for (const Bytes& m : sent)
        EXPECT_FALSE(m.size() >= 4 && MPGet16(m.data()) == MPM3_MSG_PAUSE_REQUEST && MPGet16(m.data() + 2) == MPM3_PAUSE_PAUSE)
            << "no pause asked of the host";
}

// The other player leaves while his pause holds the match here: the notice comes over the match
// (which the menus then replace), its focus on its one button, as on any screen entered.
TEST_F(MPMatch, TheNoticeOverARunningMatchStartsWithItsFocusOnItsButton)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CGame* game = world->Game();
    ASSERT_TRUE(world->EnterMatch());
    // A match of its own (not the first match's training), whose touch areas are the match's.
    if (game->GetAIManager()->GetDevice()->IsFirstMatchTutorial())
        static_cast<CGSMatchPlaying*>(game->GetCurrenState())->LeaveFirstMatchTutorial();
    game->SetGameMode(0);
    sent.clear();
    auto* d = AdoptLeavingGuest(game, &sent);
    d->EnterMPState(MPM3_STATE_SUBMAIN, 1, 0, 0);
    game->GetAIManager()->SetPaused(1, 0);
    world->Frames(3);
    Bytes exit(8, 0);
    MPPut16(exit.data(), MPM3_MSG_EXIT_INFO);
    MPPut16(exit.data() + 4, 1);
    MPPut16(exit.data() + 6, MPM3_EXIT_LEFT);
    d->Deliver(exit);
    ASSERT_TRUE(world->FramesUntil(
        [&] {
            return game->GetCurrenGameState() == CGameState::GS_MENU &&
                   game->GetCurrenState()->GetState() == CGameState::STATE_RUNNING;
        },
        200));
    ASSERT_EQ(world->CurrentId(), MENU_MP_ERROR);
    EXPECT_EQ(world->Current()->GetFocusArea(), world->Current()->FindArea("next"));
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_MP_GROUP_LIST);
}

TEST_F(MPMatch, TheTakerChosenOnThisDeviceBecomesTheFootballerItControls)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CountingDevice* d = Guest();
    CAIManager* ai = world->Game()->GetAIManager();
    ai->GetDevice()->InitializeNewMatchInfo(nullptr);
    _TeamShareStatus& s = ai->GetTeamManager()->m_ShareStatus;
    struct Case {
        int side;       // the side that takes the free kick
        int ownPlayer;  // the footballer this device controls afterwards
    } cases[] = {
        {1, 4}, // its own side's: the taker, so his aim and gauge reach this device
        {0, 7}, // the other side's: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        d->m_PlayerInfo[1].playerNumber = 7;
        s.matchState = MATCH_STATE_FREEKICK;
        s.pRestartTeam = Team(c.side);
        s.pRestartTaker = Team(c.side)->GetPlayer(4);
        d->EnterMPState(MPM3_STATE_LOADING);
        d->EnterMPState(MPM3_STATE_SUBMAIN);
        world->Enter(MENU_SELECT_KICK_PLAYER);
        world->Frames(2);
        ASSERT_EQ(world->CurrentId(), MENU_SELECT_KICK_PLAYER);
        world->Current()->GoNext();
        EXPECT_EQ(d->m_PlayerInfo[1].playerNumber, c.ownPlayer);
        EXPECT_EQ(d->m_PlayerInfo[0].playerNumber, 3) << "the host's slot is never touched";
    }
    // This device on side 0, the host on side 1: still this device's own slot, not the slot
    // numbered like the side.
    d->m_PlayerInfo[0].team = 1;
    d->m_PlayerInfo[1].team = 0;
    s.pRestartTeam = Team(0);
    s.pRestartTaker = Team(0)->GetPlayer(9);
    d->EnterMPState(MPM3_STATE_LOADING);
    d->EnterMPState(MPM3_STATE_SUBMAIN);
    world->Enter(MENU_SELECT_KICK_PLAYER);
    world->Frames(2);
    world->Current()->GoNext();
    EXPECT_EQ(d->m_PlayerInfo[1].playerNumber, 9);
    EXPECT_EQ(d->m_PlayerInfo[0].playerNumber, 3);
}

TEST_F(MPMatch, TheGuestsPenaltyKickerShowsTheShotHeCharges)
{
    world = new gvtest::MenuWorld(0, gvtest::MenuWorld::WITH_PICTURES);
    if (!world->Ready())
        GTEST_SKIP() << world->Error();
    CGame* game = world->Game();
    ASSERT_TRUE(StartOwnMatch());
    auto* match = static_cast<CGSMatchPlaying*>(game->GetCurrenState());
    CPlayer* kicker = match->GetFocusPlayer();
    ASSERT_NE(kicker, nullptr);
    if (kicker->IsGK())
        kicker = kicker->m_pTeam->GetPlayer(9);
    // This game becomes the guest whose footballer takes a penalty.
    const int side = kicker->GetTeamID();
    Adopted();
    device->SetupAIManager(game->GetAIManager());
    device->SetHost(false);
    device->SetOwnAID(1);
    device->m_PlayerInfo[0] = MPPlayerInfo{1, "Host", int8_t(1 - side), 0};
    device->m_PlayerInfo[1] = MPPlayerInfo{1, "Guest", int8_t(side), uint8_t(kicker->m_iIndex)};
    // Game objects rely on zero-filled allocation.
    std::unique_ptr<CKeypad> keypad(new CKeypad);
    device->SetLocalKeypad(keypad.get());
    device->EnterMPState(MPM3_STATE_PENALTY, 1, 0, 1);
    auto* penalty = static_cast<CMPM3State_Penalty*>(device->GetCurMPState());
    _TeamShareStatus& s = game->GetAIManager()->GetTeamManager()->m_ShareStatus;
    ASSERT_EQ(s.matchState, MATCH_STATE_PENALTY);
    s.placementState = PLACEMENT_STATE_POSITIONING;
    s.pBallOwner = kicker;
    world->Frames(12); // the gauge of the last charge has gone
    const gvtest::Picture before = gvtest::ReadLandscape();
    for (int frame = 0; frame < 6; ++frame) {
        keypad->UpdateKeyStatusRemote(KEY_SHOOT);
        penalty->ChargeOwnShot(keypad.get());
    }
    ASSERT_EQ(penalty->OwnGaugePower(), 72);
    world->Frames(1);
    const gvtest::Picture charged = gvtest::ReadLandscape();
    gvtest::SavePng(charged, gvtest::ShotPath("mp", 0, "penalty-own-gauge.png"));
    int changed = 0;
    for (int y = 0; y < charged.height; ++y)
        for (int x = 0; x < charged.width; ++x)
            changed += charged.At(x, y) != before.At(x, y) ? 1 : 0;
    EXPECT_GT(changed, 100) << "the gauge shows over the kicker";
    device->SetLocalKeypad(nullptr);
}

TEST_F(MPMatch, TheHostsMatchGivesTheGuestsKeysAFootballerOfTheGuestsSide)
{
    world = new gvtest::MenuWorld(0);
    ASSERT_TRUE(world->Ready()) << world->Error();
    CGame* game = world->Game();
    // The player's own match from the title; the host's session is in place before it loads.
    world->Enter(MENU_MAIN);
    for (int i = 0; i < 7; ++i)
        world->Key(GvKey::Return, i == 6 ? 0 : 8);
    Adopted();
    device->SetupAIManager(game->GetAIManager());
    device->SetHost(true);
    device->SetOwnAID(0);
    device->m_PlayerInfo[0] = MPPlayerInfo{1, "Host", 0, 255};
    device->m_PlayerInfo[1] = MPPlayerInfo{1, "Guest", 1, 255};
    ASSERT_FALSE(device->IsMatchRunning());
    auto running = [&] {
        return game->GetCurrenGameState() == CGameState::GS_MATCH &&
               game->GetCurrenState()->GetState() == CGameState::STATE_RUNNING;
    };
    ASSERT_TRUE(world->FramesUntil(running, 1500));
    EXPECT_TRUE(device->IsMatchRunning()) << "the host's match runs as a two-device match";
    CInputManager* inputs = game->GetAIManager()->GetInputManager();
    ASSERT_EQ(inputs->GetInputCount(), 2) << "one input per player";
    const CInput* own = inputs->GetInput(0);
    const CInput* guest = inputs->GetInput(1);
    EXPECT_EQ(own->GetInputType(), 0);
    EXPECT_EQ(own->m_iTeamID, 0);
    EXPECT_EQ(guest->GetInputType(), 1);
    EXPECT_EQ(guest->m_iTeamID, 1);
    EXPECT_EQ(guest->GetKeypad(), game->GetKeypad(1)) << "the keypad that takes the guest's key words";
    // Into open play: each input controls a footballer of its own side.
    if (game->GetAIManager()->GetDevice()->IsFirstMatchTutorial())
        world->Match()->LeaveFirstMatchTutorial();
    ASSERT_TRUE(world->PlayIntoOpenPlay());
    ASSERT_NE(guest->GetAssociatePlayer(), nullptr);
    EXPECT_EQ(guest->GetAssociatePlayer()->GetTeamID(), 1);
    ASSERT_NE(own->GetAssociatePlayer(), nullptr);
    EXPECT_EQ(own->GetAssociatePlayer()->GetTeamID(), 0);

    // The footballer each device calls its own: the host the one of its first input, the joining
    // device the one its own record names.
    auto* match = static_cast<CGSMatchPlaying*>(game->GetCurrenState());
    EXPECT_EQ(match->GetFocusPlayer(), own->GetAssociatePlayer());
    CTeamManager* tm = game->GetAIManager()->GetTeamManager();
    device->SetHost(false);
    device->SetOwnAID(1);
    struct Case {
        int8_t side;
        uint8_t number;
        CPlayer* expected;
    } const cases[] = {
        {1, 7, tm->GetTeam(1)->GetPlayer(7)},
        {0, 4, tm->GetTeam(0)->GetPlayer(4)}, // both on the host's side
        {1, 255, nullptr},                    // no footballer yet
        {-1, 3, nullptr},                     // no side
    };
    for (const Case& c : cases) {
        device->m_PlayerInfo[1] = MPPlayerInfo{1, "Guest", c.side, c.number};
        EXPECT_EQ(match->GetFocusPlayer(), c.expected) << int(c.side) << " " << int(c.number);
    }
    device->SetHost(true);
    device->SetOwnAID(0);
    device->m_PlayerInfo[1] = MPPlayerInfo{1, "Guest", 1, 255};

    // Leaving the match ends it as a two-device match.
    game->SetGameState(CGameState::GS_MENU);
    world->Frames(3);
    EXPECT_FALSE(device->IsMatchRunning());
    game->GetAIManager()->GetDevice()->SetMatchLink(nullptr);
}
