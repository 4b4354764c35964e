// The match scene drawn by the match game state on the headless context: a kick-off with its
// 22 players, referee, ball and shadows checked against a CPU projection of the same positions
// through the matrices OpenGL was given; the free-kick circle and the offside strip at known
// places; the nets and corner flags at a corner; the pause backdrop captured once per pause; the
// marks slide tackles leave. Pictures of a live match are kept under build/shots/match/.
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "match/AIManager.h"
#include "competition/Tournament.h"
#include "match/Device.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/FootBall.h"
#include "match/MatchCamera.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "view/AnimationManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "view/GVCamera.h"
#include "shell/Game.h"
#include "support/MatchWindow.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string MatchShotPath(const char* name)
{
    const fs::path dir = fs::path(GV_BINARY_DIR) / "shots" / "match";
    fs::create_directories(dir);
    return (dir / name).string();
}

int R(uint32_t c) { return int(c >> 16 & 0xFF); }
int G(uint32_t c) { return int(c >> 8 & 0xFF); }
int B(uint32_t c) { return int(c & 0xFF); }
int Brightness(uint32_t c) { return R(c) + G(c) + B(c); }
// Grass: green clearly the strongest channel.
bool IsGrass(uint32_t c) { return G(c) > R(c) + 20 && G(c) > B(c) + 20; }

// The GL matrices of the scene just drawn, and the landscape pixel of a render-unit point.
struct Projector {
    float mv[16], pr[16];
    Projector()
    {
        glGetFloatv(GL_MODELVIEW_MATRIX, mv);
        glGetFloatv(GL_PROJECTION_MATRIX, pr);
    }
    bool Landscape(int x, int y, int z, int& lx, int& ly) const
    {
        // Render units are GL units x 4096.
        const float v[4] = {x / 4096.0f, y / 4096.0f, z / 4096.0f, 1};
        float e[4], c[4];
        for (int r = 0; r < 4; ++r) e[r] = mv[r] * v[0] + mv[4 + r] * v[1] + mv[8 + r] * v[2] + mv[12 + r] * v[3];
        for (int r = 0; r < 4; ++r) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
        if (c[3] <= 0)
            return false;
        const float col = (c[0] / c[3] + 1) * 0.5f * 320, row = 480 - (c[1] / c[3] + 1) * 0.5f * 480;
        // The landscape point (x, y) lies at portrait (319 - y, x).
        lx = int(row);
        ly = 319 - int(col);
        return lx >= 0 && lx < 480 && ly >= 0 && ly < 320;
    }
};

class MatchSceneTest : public ::testing::Test {
protected:
    static ComputerFriendlySettings Settings(int home, int away, uint32_t seed)
    {
        ComputerFriendlySettings s;
        s.home = home;
        s.away = away;
        s.seed = seed;
        s.length = 4;
        return s;
    }

    // Runs to the kick-off of the first period with the players in their places and the camera
    // back in its game view, then stops the match there.
    static void ToKickOff(gvtest::MatchWindow& w)
    {
        CTeamManager* tm = w.AI()->GetTeamManager();
        CGVCamera* camera = w.Game()->GetGVCamera();
        // The walk-on at a watched match's highest speed, the kick-off at its own.
        ASSERT_TRUE(w.RunUntil([&] { return tm->m_ShareStatus.matchState != MATCH_STATE_WALKON; }, 1000, 8));
        ASSERT_TRUE(w.RunUntil(
            [&] {
                return tm->m_ShareStatus.matchState == MATCH_STATE_KICKOFF &&
                       tm->m_ShareStatus.placementState == PLACEMENT_STATE_POSITIONING &&
                       camera->GetCameraMode() == CAMERAMODE_GAME;
            },
            3000));
        w.AI()->SetPaused(1, 0);
        ASSERT_TRUE(w.Frame());
    }
};

TEST(MatchPauseWindow, ThePauseKeyIsRefusedOnlyInTheScenesThatCannotStop)
{
    struct Case {
        int state, placement, camera;
        bool replay, open;
    } cases[] = {
        {MATCH_STATE_OPENPLAY, 0, CAMERAMODE_GAME, false, true},
        {MATCH_STATE_THROWIN, 3, CAMERAMODE_THROWIN, false, true},
        {MATCH_STATE_CORNERKICK, 3, CAMERAMODE_PLACEMENT, false, true},
        {MATCH_STATE_FREEKICK, 1, CAMERAMODE_GAME, false, true},
        {MATCH_STATE_GOAL, 3, CAMERAMODE_GAME, false, true},
        {MATCH_STATE_GOAL, PLACEMENT_STATE_SCENEOVER, CAMERAMODE_GAME, false, false},
        {MATCH_STATE_GOALKICK, PLACEMENT_STATE_SCENEOVER, CAMERAMODE_GAME, false, false},
        {MATCH_STATE_GOALKICK, 3, CAMERAMODE_GAME, false, true},
        {MATCH_STATE_PERIODEND, 0, CAMERAMODE_GAME, false, false},
        {MATCH_STATE_CARD, 0, CAMERAMODE_CARD, false, false},
        {MATCH_STATE_HANDOVER, 0, CAMERAMODE_HALFTIME, false, false},
        {MATCH_STATE_HIGHLIGHTS, 0, CAMERAMODE_REPLAY, false, false},
        {MATCH_STATE_WALKON, 0, CAMERAMODE_ENTRANCE, false, false},
        {16, 0, CAMERAMODE_GAME, false, false},
        {MATCH_STATE_OPENPLAY, 0, CAMERAMODE_CELEBRATE, false, false},
        {MATCH_STATE_OPENPLAY, 0, CAMERAMODE_REPLAY, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMatchPauseWindowOpen(c.state, c.placement, c.camera, c.replay), c.open)
            << "state " << c.state << " placement " << c.placement << " camera " << c.camera;
}

TEST_F(MatchSceneTest, AKickOffShowsThePlayersRefereeBallAndShadowsWhereTheyStand)
{
    gvtest::MatchWindow w(Settings(3, 4, 5));
    ASSERT_TRUE(w.Load()) << w.Error();
    ToKickOff(w);
    const Projector proj;
    const gvtest::Picture pic = w.Shot();
    gvtest::SavePng(pic, MatchShotPath("kickoff.png"));
    const CAnimationManager::SFrameStats& stats = w.Renderer()->GetFrameStats();
    EXPECT_EQ(stats.ball, 1);
    EXPECT_EQ(stats.shadows, stats.players + stats.referee) << "everyone on the picture casts a shadow";

    CTeamManager* tm = w.AI()->GetTeamManager();
    int shirts = 0, onPicture = 0, shadows = 0;
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= 10; ++i) {
            const CPlayer* p = tm->m_Team[side].GetPlayer(i);
            const int32_t* r = p->m_Animation.renderPosition;
            int x, y;
            // The chest, a metre up: the shirt's colour, not the grass's.
            if (!proj.Landscape(r[0], 160, r[2], x, y) || x < 4 || x > 475 || y < 4 || y > 315)
                continue;
            ++onPicture;
            bool shirt = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    shirt = shirt || !IsGrass(pic.At(x + dx, y + dy));
            shirts += shirt ? 1 : 0;
            // The shadow falls away from the light (towards +x and -z): darker than the grass on
            // the lit side of him.
            int sx, sy, gx, gy;
            if (proj.Landscape(r[0] + 130, 0, r[2] - 85, sx, sy) && proj.Landscape(r[0] - 150, 0, r[2] + 100, gx, gy))
                shadows += Brightness(pic.At(sx, sy)) + 30 < Brightness(pic.At(gx, gy)) ? 1 : 0;
        }
    // The broadcast camera frames the middle of the pitch: a few players stand on the picture.
    EXPECT_GE(onPicture, 4);
    EXPECT_GE(stats.players, onPicture);
    EXPECT_EQ(shirts, onPicture) << "a shirt stands wherever a player was projected";
    EXPECT_GE(shadows, onPicture - 1) << "each player casts a dark shadow beside him";

    // The referee is out only when the match flow shows him (a foul, a card): then in black
    // where he stands.
    EXPECT_EQ(stats.referee, tm->CanRenderReferee() ? 1 : 0);
    CPlayer& ref = tm->m_Referee;
    tm->m_iRefereeOn = 1;
    ref.m_Animation.renderPosition[0] = 500;
    ref.m_Animation.renderPosition[2] = 400;
    ref.m_Animation.action = 0;
    ref.m_Animation.pAnimationSet = w.Renderer()->GetAnimationSetInfo(0);
    ASSERT_TRUE(w.Frame());
    EXPECT_EQ(w.Renderer()->GetFrameStats().referee, 1);
    const gvtest::Picture shown = w.Shot();
    gvtest::SavePng(shown, MatchShotPath("kickoff-referee.png"));
    int x, y;
    ASSERT_TRUE(proj.Landscape(500, 160, 400, x, y));
    int darkest = 765;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            darkest = std::min(darkest, Brightness(shown.At(x + dx, y + dy)));
    EXPECT_LT(darkest, 200) << "the referee's black kit";
    const int32_t* ball = w.AI()->GetFootBall()->m_RenderPosition;
    ASSERT_TRUE(proj.Landscape(ball[0], ball[1] + 20, ball[2], x, y));
    EXPECT_FALSE(IsGrass(pic.At(x, y))) << std::hex << pic.At(x, y);
}

TEST_F(MatchSceneTest, TheFreeKickCircleClosesAroundItsSpotAndTheOffsideStripCrossesThePitch)
{
    gvtest::MatchWindow w(Settings(3, 4, 5));
    ASSERT_TRUE(w.Load()) << w.Error();
    ToKickOff(w);
    CAnimationManager* renderer = w.Renderer();
    const int cx = 0, cz = 0;
    renderer->EnableFreeKickCircle(cx, 0, cz);
    // The circle closes over 16 frames.
    for (int f = 0; f < 17; ++f)
        ASSERT_TRUE(w.Frame());
    EXPECT_EQ(renderer->GetFrameStats().freeKickCircle, 1);
    const Projector proj;
    const gvtest::Picture circle = w.Shot();
    gvtest::SavePng(circle, MatchShotPath("free-kick-circle.png"));
    int onCircle = 0, tried = 0;
    for (int k = 0; k < 32; ++k) {
        int x, y;
        if (!proj.Landscape(cx + M3DXSinIdx(k * 2048 + 1024) * 1400 / 4096, 4, cz + M3DXCosIdx(k * 2048 + 1024) * 1400 / 4096, x, y))
            continue;
        ++tried;
        bool tan = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t c = circle.At(std::clamp(x + dx, 0, 479), std::clamp(y + dy, 0, 319));
                tan = tan || (R(c) > 170 && G(c) > 140 && B(c) < R(c) - 30);
            }
        onCircle += tan ? 1 : 0;
    }
    EXPECT_GT(tried, 20);
    EXPECT_GE(onCircle, tried * 3 / 4) << "the circle runs 1400 units round its spot";
    // The counter runs out: the circle is gone after its last frames.
    for (int f = 0; f < 20; ++f)
        ASSERT_TRUE(w.Frame());
    EXPECT_EQ(renderer->GetFrameStats().freeKickCircle, 0);

    // The offside strip: at the x of the offside player's entry in the frame under the cursor.
    CTeamManager* tm = w.AI()->GetTeamManager();
    CPlayer* offside = tm->m_Team[1].GetPlayer(9);
    tm->m_ShareStatus.matchState = MATCH_STATE_OFFSIDE;
    tm->m_ShareStatus.pOffsidePlayer = offside;
    _ReplayInfoRing* ring = renderer->GetReplayRing();
    const int lineX = -900;
    ring->frame[ring->replayPos].player[11 + 9].x = int16_t(lineX);
    ASSERT_TRUE(w.Frame());
    renderer->RenderOffsideLine();
    EXPECT_EQ(renderer->GetFrameStats().offsideLine, 1);
    const Projector strip;
    const gvtest::Picture line = w.Shot();
    gvtest::SavePng(line, MatchShotPath("offside-strip.png"));
    int yellow = 0, samples = 0;
    for (int z = -1200; z <= 1200; z += 200) {
        int x, y;
        if (!strip.Landscape(lineX, 0, z, x, y))
            continue;
        ++samples;
        bool found = false;
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t c = line.At(std::clamp(x + dx, 0, 479), y);
            found = found || (R(c) > 200 && G(c) > 200 && B(c) < 90);
        }
        yellow += found ? 1 : 0;
    }
    EXPECT_GT(samples, 8);
    EXPECT_GE(yellow, samples - 2) << "a yellow strip across the pitch at the offside player's x";
}

TEST_F(MatchSceneTest, ThePauseBackdropIsCapturedOnceAndTheMatchResumes)
{
    gvtest::MatchWindow w(Settings(3, 4, 5));
    ASSERT_TRUE(w.Load()) << w.Error();
    CGSMatchPlaying* state = w.State();
    CKeypad* keypad = w.Game()->GetKeypad();
    auto press = [&](unsigned key) {
        keypad->OperateKey(int(key), true);
        const bool running = w.Frame();
        keypad->OperateKey(int(key), false);
        return running;
    };
    // The walk-on cannot be paused.
    ASSERT_EQ(w.AI()->GetTeamManager()->m_ShareStatus.matchState, MATCH_STATE_WALKON);
    ASSERT_TRUE(press(KEY_PAUSE));
    EXPECT_EQ(state->GetState(), CGameState::STATE_RUNNING);
    EXPECT_FALSE(w.AI()->IsPaused());

    CTeamManager* tm = w.AI()->GetTeamManager();
    ASSERT_TRUE(w.RunUntil([&] { return tm->m_ShareStatus.matchState == MATCH_STATE_OPENPLAY && tm->m_ShareStatus.ticksInState > 40; }, 3000));
    const int clock = tm->m_ShareStatus.clock;
    ASSERT_TRUE(press(KEY_PAUSE));
    EXPECT_EQ(state->GetState(), CGameState::STATE_UNDER_MENU);
    EXPECT_TRUE(w.AI()->IsPaused());
    EXPECT_EQ(state->GetPauseCapture(), CGSMatchPlaying::PAUSE_CAPTURE_DONE);
    EXPECT_EQ(state->GetPauseCaptureCount(), 1);
    gvtest::Picture first;
    for (int f = 0; f < 12; ++f) {
        ASSERT_TRUE(w.Frame());
        EXPECT_FALSE(state->WasSceneDrawn()) << "the scene is not drawn again while paused";
        // The pause menu has faded in over its first frames by then.
        if (f == 9)
            first = w.Shot();
    }
    gvtest::SavePng(first, MatchShotPath("paused.png"));
    EXPECT_EQ(state->GetPauseCaptureCount(), 1) << "one capture per pause";
    EXPECT_EQ(tm->m_ShareStatus.clock, clock) << "the match stands still";
    EXPECT_EQ(w.Shot().rgb, first.rgb) << "the backdrop keeps the picture of the moment the pause began";

    ASSERT_TRUE(press(KEY_PAUSE));
    EXPECT_EQ(state->GetState(), CGameState::STATE_RUNNING);
    EXPECT_FALSE(w.AI()->IsPaused());
    ASSERT_TRUE(w.Frame());
    EXPECT_TRUE(state->WasSceneDrawn());
    EXPECT_EQ(state->GetPauseCapture(), CGSMatchPlaying::PAUSE_CAPTURE_NONE);
    for (int f = 0; f < 5; ++f)
        ASSERT_TRUE(w.Frame());
    EXPECT_GT(tm->m_ShareStatus.clock, clock);

    // A second pause captures afresh.
    ASSERT_TRUE(w.RunUntil([&] { return state->IsPauseWindowOpen(); }, 2000));
    ASSERT_TRUE(press(KEY_PAUSE));
    EXPECT_EQ(state->GetPauseCaptureCount(), 2);
}

TEST_F(MatchSceneTest, SlideMarksStayFadeAndGiveTheirSlotToTheNewestSlide)
{
    gvtest::MatchWindow w(Settings(3, 4, 5));
    ASSERT_TRUE(w.Load()) << w.Error();
    ToKickOff(w);
    CAnimationManager* renderer = w.Renderer();
    CTeamManager* tm = w.AI()->GetTeamManager();
    const int step = w.AI()->GetDevice()->GetClockStep();
    auto advance = [&](int frames) { tm->m_ShareStatus.clock += frames * step; };
    auto slide = [&](int i, int time) {
        _PlayerAnimation& a = renderer->GetBoundPlayer(i)->m_Animation;
        a.action = 90;
        a.time = uint16_t(time);
    };
    auto stand = [&](int i) { renderer->GetBoundPlayer(i)->m_Animation.action = 0; };

    // A slide seen on the picture: the mark grows behind the slider and stays when he is up.
    {
        _PlayerAnimation& a = renderer->GetBoundPlayer(11 + 9)->m_Animation;
        const int32_t keep[3] = {a.renderPosition[0], a.renderPosition[1], a.renderPosition[2]};
        const int action = a.action;
        a.renderPosition[0] = 300;
        a.renderPosition[2] = 200;
        a.facing = 16384;
        for (int t = 1024; t <= 11264; t += 512) {
            a.action = 90;
            a.time = uint16_t(t);
            a.renderPosition[0] += 40;
            advance(1);
            ASSERT_TRUE(w.Frame());
        }
        a.action = 0;
        a.pAnimationSet = renderer->GetAnimationSetInfo(0);
        advance(1);
        ASSERT_TRUE(w.Frame());
        EXPECT_GT(renderer->GetFrameStats().traces, 0) << "the finished mark stays on the grass";
        gvtest::SavePng(w.Shot(), MatchShotPath("slide-mark.png"));
        std::copy(keep, keep + 3, a.renderPosition);
        a.action = action;
        a.pAnimationSet = renderer->GetAnimationSetInfo(action);
    }

    // Seventeen slides one after another, each seen for a frame and then over: the seventeenth
    // takes the slot of the oldest mark, and no slot is written outside the sixteen.
    for (int i = 0; i < 17; ++i) {
        slide(i, 4096);
        renderer->UpdateAllSlideTrace();
        stand(i);
        advance(1);
        renderer->UpdateAllSlideTrace();
        advance(2);
    }
    int owners[2][11] = {};
    for (int k = 0; k < CAnimationManager::kSlideTraces; ++k) {
        const CAnimationManager::SSlideTraceKeeper& t = renderer->GetKeptTrace(k);
        ASSERT_NE(t.owner, -1);
        ++owners[t.owner / 65536][t.owner % 65536];
    }
    EXPECT_EQ(owners[0][0], 0) << "the first slide's mark gave way";
    EXPECT_EQ(owners[1][5], 1) << "the seventeenth slide (side 1, place 5) has a mark";
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(owners[i / 11][i % 11], 1) << i;

    // A mark fades over 200 frames and its slot is free after 350.
    renderer->UpdateAllSlideTrace();
    advance(210);
    renderer->UpdateAllSlideTrace();
    for (int k = 0; k < CAnimationManager::kSlideTraces; ++k)
        EXPECT_EQ(renderer->GetKeptTrace(k).age, CAnimationManager::kTraceFadeFrames);
    advance(150);
    renderer->UpdateAllSlideTrace();
    for (int k = 0; k < CAnimationManager::kSlideTraces; ++k)
        EXPECT_EQ(renderer->GetKeptTrace(k).owner, -1);
}

TEST_F(MatchSceneTest, TheHumansPlayerWearsTheMarkerAndTheArrowOfHisStick)
{
    ComputerFriendlySettings s = Settings(3, 4, 5);
    gvtest::MatchWindow w(s);
    // The home side played by the human, past the first-match tutorial.
    w.Game()->GetTournament()->SetFirstPlay(false);
    w.AI()->GetDevice()->m_NewMatchInfo.participationMode = 0;
    ASSERT_TRUE(w.Load()) << w.Error();
    CTeamManager* tm = w.AI()->GetTeamManager();
    ASSERT_TRUE(w.RunUntil([&] { return tm->m_ShareStatus.matchState != MATCH_STATE_WALKON; }, 1000, 8));
    CKeypad* keypad = w.Game()->GetKeypad();
    // The stick held to the right: the arrow points along +x.
    for (int f = 0; f < 30; ++f) {
        keypad->OperateKey(int(KEY_RIGHT), true);
        ASSERT_TRUE(w.Frame());
    }
    EXPECT_EQ(w.Renderer()->GetFrameStats().marker, 1);
    const Projector proj;
    const gvtest::Picture pic = w.Shot();
    const CPlayer* me = w.AI()->GetInputManager()->GetInput(0)->GetAssociatePlayer();
    ASSERT_NE(me, nullptr);
    const int32_t* r = me->m_Animation.renderPosition;
    gvtest::Picture zoom;
    zoom.width = 480;
    zoom.height = 300;
    zoom.rgb.assign(size_t(480) * 300 * 3, 0);
    int cx = 240, cy = 160;
    proj.Landscape(r[0], 0, r[2], cx, cy);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 480; ++x) {
            const uint32_t c = pic.At(std::clamp(cx - 80 + x / 3, 0, 479), std::clamp(cy - 50 + y / 3, 0, 319));
            uint8_t* d = &zoom.rgb[(size_t(y) * 480 + size_t(x)) * 3];
            d[0] = uint8_t(c >> 16), d[1] = uint8_t(c >> 8), d[2] = uint8_t(c);
        }
    gvtest::SavePng(zoom, MatchShotPath("marker-and-arrow.png"));
    auto reddish = [&](int x, int z) {
        int px, py;
        if (!proj.Landscape(x, 0, z, px, py))
            return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t c = pic.At(std::clamp(px + dx, 0, 479), std::clamp(py + dy, 0, 319));
                if (R(c) > G(c) + 60 && R(c) > B(c) + 60)
                    return true;
            }
        return false;
    };
    // The ring (radius about 120 units) in red or orange round his feet, the arrow to his right.
    int ring = 0;
    for (int k = 0; k < 16; ++k)
        ring += reddish(r[0] + M3DXSinIdx(k * 4096) * 122 / 4096, r[2] + M3DXCosIdx(k * 4096) * 122 / 4096) ? 1 : 0;
    EXPECT_GE(ring, 10);
    EXPECT_TRUE(reddish(r[0] + 300, r[2]) || reddish(r[0] + 340, r[2])) << "the arrow to the right";
    EXPECT_FALSE(reddish(r[0] - 320, r[2])) << "and none to the left";
}

// Pictures of a live match for a person to look at: open play, a corner, a night match in the
// rain.
TEST_F(MatchSceneTest, PicturesOfALiveMatch)
{
    {
        gvtest::MatchWindow w(Settings(3, 4, 24));
        ASSERT_TRUE(w.Load()) << w.Error();
        gvtest::SavePng(w.Shot(), MatchShotPath("walk-on.png"));
        CTeamManager* tm = w.AI()->GetTeamManager();
        ASSERT_TRUE(w.RunUntil([&] { return tm->m_ShareStatus.matchState == MATCH_STATE_OPENPLAY && tm->m_ShareStatus.ticksInState > 200; }, 4000));
        gvtest::SavePng(w.Shot(), MatchShotPath("open-play.png"));
        EXPECT_GT(w.Renderer()->GetFrameStats().players, 3);
        // A corner at the +x end, given as the ball gives one when the defenders put it behind
        // their own line (the match's own corners come and go with every change to its
        // football); the flow plays it through, its taker at the flag.
        CTeam* attacker = tm->GetTeam(0)->m_iAttackFlag ? tm->GetTeam(0) : tm->GetTeam(1);
        tm->SetMatchState(MATCH_STATE_CORNERKICK, attacker, 134656, 85504);
        bool nets = false, flags = false;
        ASSERT_TRUE(w.RunUntil(
            [&] {
                nets = nets || w.Renderer()->GetFrameStats().nets > 0;
                const CPlayer* taker = tm->m_ShareStatus.pRestartTaker;
                const M3DXVector3& ball = w.AI()->GetFootBall()->m_Position;
                return tm->m_ShareStatus.matchState == MATCH_STATE_CORNERKICK &&
                       tm->m_ShareStatus.placementState >= PLACEMENT_STATE_POSITIONING && tm->m_ShareStatus.ticksInState > 40 &&
                       taker && std::abs(taker->m_Status.position.x - ball.x) < 2048 &&
                       std::abs(taker->m_Status.position.z - ball.z) < 2048;
            },
            1500, 2));
        gvtest::SavePng(w.Shot(), MatchShotPath("corner.png"));
        for (int f = 0; f < 60 && !(nets && flags); ++f) {
            ASSERT_TRUE(w.Frame());
            nets = nets || w.Renderer()->GetFrameStats().nets > 0;
            flags = flags || w.Renderer()->GetFrameStats().cornerFlags > 0;
        }
        EXPECT_TRUE(nets) << "the nets are drawn near the goal";
        EXPECT_TRUE(flags) << "the corner flag is drawn at the corner";
    }
    {
        ComputerFriendlySettings night = Settings(80, 3, 11);
        night.night = 1;
        night.weather = 1;
        gvtest::MatchWindow w(night);
        ASSERT_TRUE(w.Load()) << w.Error();
        ToKickOff(w);
        gvtest::SavePng(w.Shot(), MatchShotPath("night-rain-kickoff.png"));
        EXPECT_GT(w.Renderer()->GetFrameStats().players, 3);
    }
}

} // namespace
