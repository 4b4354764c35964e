// The head-up display of a match the player plays himself, started from the title with Return
// alone: the player panel, the event card of a goal with the scorer's position (in the radar's
// place late in the scene), and the replay's hint line with its controls driven from the
// keyboard; in the three languages under build/shots/hud/<language>/.
#include "engine/KeyBits.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "match/ActionPowerGuage.h"
#include "match/Input.h"
#include "match/MatchCamera.h"
#include "view/GVCamera.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/LoadingMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Pixels of the power gauge's bar filled, over the head at (x, y): inside the bar's dark frame
// only the fill is bright.
int GaugeFill(const gvtest::Picture& p, int x, int y)
{
    int n = 0;
    for (int yy = y - 28; yy < y - 22; ++yy)
        for (int xx = x - 19; xx < x + 19; ++xx) {
            if (xx < 0 || yy < 0 || xx >= p.width || yy >= p.height)
                continue;
            const uint32_t c = p.At(xx, yy);
            n += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF) > 260;
        }
    return n;
}

// Pixels of the gauge's dark navy frame over the head at (x, y) (the pitch has none).
int GaugeFrame(const gvtest::Picture& p, int x, int y)
{
    int n = 0;
    for (int yy = y - 30; yy < y - 20; ++yy)
        for (int xx = x - 20; xx < x + 20; ++xx) {
            if (xx < 0 || yy < 0 || xx >= p.width || yy >= p.height)
                continue;
            const uint32_t c = p.At(xx, yy);
            const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            n += b > r + 15 && g < 100;
        }
    return n;
}

// Pixels of a box in the colour of the throw-in tip's box (a light blue over the pitch).
int TipBox(const gvtest::Picture& p, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t c = p.At(x, y);
            const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            n += b > 150 && r > 90 && b > g - 40;
        }
    return n;
}

// Pixels of a rectangle that differ strongly between two pictures (a picture or a text drawn
// over the one and not the other, not the scene moving a little under a panel).
int StronglyChanged(const gvtest::Picture& a, const gvtest::Picture& b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t p = a.At(x, y), q = b.At(x, y);
            int d = 0;
            for (int shift : {0, 8, 16})
                d += std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF));
            n += d > 150;
        }
    return n;
}

class HudPlayerShots : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!world.Ready())
            GTEST_SKIP() << world.Error();
    }
    CGame* G() { return world.Game(); }
    CGSMatchPlaying* State() { return world.Match(); }
    CTeamManager* TM() { return G()->GetAIManager()->GetTeamManager(); }
    // From the title to the kick-off with Return alone, then on into open play.
    void KickOff()
    {
        // A first match offers to teach the controls first: declined. The player's side kicks
        // off when he passes.
        ASSERT_TRUE(world.StartFriendly()) << "the match did not start";
        ASSERT_TRUE(world.PlayIntoOpenPlay());
    }
    gvtest::Picture Shot(int language, const std::string& name)
    {
        world.Frames(1);
        gvtest::Picture p = gvtest::ReadLandscape();
        gvtest::SavePng(p, gvtest::ShotPath("hud", language, name + ".png"));
        return p;
    }
    void SetLanguage(int language)
    {
        G()->SetLanguageIndex(language);
        StringInGame::Load(language);
    }

    gvtest::MenuWorld world{0, gvtest::MenuWorld::WITH_PICTURES};
};

// While a match loads, the loading screen follows the loading: its step is the state's loading
// count, so the bar fills and the control picture gives way to a text tip, in each language; the
// ground it loads has its scoreboard's words in that language.
TEST(LoadingScreenShots, TheLoadingScreenFollowsTheLoading)
{
    for (int language = 0; language < 3; ++language) {
        gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
        if (!world.Ready())
            GTEST_SKIP() << world.Error();
        auto state = [&]() -> CGameState* {
            CGame* game = world.Game();
            return game->GetCurrenGameState() == CGameState::GS_MATCH ? game->GetCurrenState() : nullptr;
        };
        world.Enter(MENU_MAIN);
        for (int i = 0; i < 7; ++i)
            world.Key(GvKey::Return, i == 6 ? 0 : 8);
        for (int i = 0; i < 600 && !state(); ++i)
            world.Frames(1);
        ASSERT_NE(state(), nullptr) << "no match began";
        auto* loading = dynamic_cast<CLoadingMenu*>(world.Factory()->GetMenu(MENU_LOADING));
        ASSERT_NE(loading, nullptr);
        const MenuLayoutEntry* tip = loading->GetLayout("tip");
        const MenuLayoutEntry* bar = loading->GetLayout("progress");
        ASSERT_TRUE(tip && bar);
        gvtest::Picture picture, text;
        int last = -1;
        bool backwards = false;
        for (int i = 0; i < 3000 && state() && state()->GetState() == CGameState::STATE_LOADING; ++i) {
            world.Frames(1);
            if (!state() || state()->GetState() != CGameState::STATE_LOADING)
                break;
            const int step = loading->GetCurrentStep();
            backwards = backwards || step < last;
            last = step;
            if (picture.width == 0 && step > 0 && !CLoadingMenu::ShowsTextTip(step))
                picture = gvtest::ReadLandscape();
            if (text.width == 0 && CLoadingMenu::ShowsTextTip(step) && CLoadingMenu::PiecesAt(step) < CLoadingMenu::kPieces)
                text = gvtest::ReadLandscape();
        }
        ASSERT_NE(state(), nullptr);
        EXPECT_EQ(static_cast<CGSMatchPlaying*>(state())->GetPlayGround().GetScoreboardLanguage(), language)
            << "the ground's scoreboard speaks the game's language";
        EXPECT_FALSE(backwards) << "the step only grows";
        EXPECT_GE(last, CLoadingMenu::kPieceSteps * CLoadingMenu::kPieces) << "the bar is full by the end";
        ASSERT_GT(picture.width, 0) << "the control picture is shown early in the loading";
        ASSERT_GT(text.width, 0) << "the text tip is shown later in the loading";
        gvtest::SavePng(picture, gvtest::ShotPath("hud", language, "loading-picture.png"));
        gvtest::SavePng(text, gvtest::ShotPath("hud", language, "loading-tip.png"));
        EXPECT_GT(gvtest::Changed(picture, text, tip->x, tip->y, tip->w, tip->h), tip->w * tip->h / 20)
            << "the text tip replaces the picture";
        EXPECT_GT(gvtest::Changed(picture, text, bar->x, bar->y, bar->w, bar->h), 100) << "the bar grows";
    }
}

TEST_F(HudPlayerShots, ThePiecesOfAPlayedMatchInEachLanguage)
{
    KickOff();
    CGSMatchPlaying* state = State();
    ASSERT_NE(state, nullptr);
    _TeamShareStatus& s = TM()->m_ShareStatus;
    CPlayer* focus = state->GetFocusPlayer();
    ASSERT_NE(focus, nullptr) << "the player controls one of his side";
    world.Frames(4);

    for (int language = 0; language < 3; ++language) {
        SetLanguage(language);
        // The player panel shows while the match runs; a long name gives its first name as an
        // initial and stands whole in the panel.
        G()->GetAIManager()->SetPaused(0, 0);
        char kept[kDBNameLength];
        std::memcpy(kept, focus->m_pDataBase->name, sizeof kept);
        std::memcpy(focus->m_pDataBase->name, "Alvin Blackworth", kDBNameLength);
        {
            gvtest::TextFit fit;
            Shot(language, "player-panel");
            EXPECT_EQ(fit.Faults(nullptr, -1, 0), "") << "the match's overlays";
            const gvtest::TextFit::Line* name = fit.Find("Blackworth");
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text, "A. Blackworth");
            EXPECT_TRUE(gvtest::Inside(*name, name->clipX, name->clipY, name->clipW, name->clipH)) << "not scrolled";
        }
        std::memcpy(focus->m_pDataBase->name, kept, sizeof kept);

        G()->GetAIManager()->SetPaused(1, 0);
        focus = state->GetFocusPlayer();
        ASSERT_NE(focus, nullptr);
        const gvtest::Picture still = Shot(language, "paused");

        // The substitution panel with long names: the widest team name of the language under
        // the flag, a long name going off in the upper row and one coming on in the lower, each
        // inside its row and clear of the sign at the rows' end.
        {
            CTeamManager* tm = TM();
            CTeam& team = tm->m_Team[0];
            const int16_t teamId = team.m_iTeamID;
            CFont* font = G()->GetFont(0);
            ASSERT_NE(font, nullptr);
            // The widest of a table of names in the panel's font.
            const auto widestOf = [&](int count, const char* (*nameOf)(int)) {
                int widest = 0, widestW = 0;
                for (int i = 0; i < count; ++i) {
                    font->UpdateStringSize(nameOf(i), false);
                    if (font->GetStringWidth() > widestW) {
                        widestW = font->GetStringWidth();
                        widest = i;
                    }
                }
                return widest;
            };
            const int widest = widestOf(kDBAllTeamCount, &CDataBase::GetTeamName);
            const std::string player = CDataBase::GetPlayerName(widestOf(kDBAllPlayerCount, &CDataBase::GetPlayerName));
            team.m_iTeamID = int16_t(widest);
            const int off = 9, on = 20;
            _PlayerDataBase& goingOff = team.m_PlayerDataBase[off];
            _PlayerDataBase& comingOn = team.m_PlayerDataBase[on];
            char keptOff[kDBNameLength], keptOn[kDBNameLength];
            std::memcpy(keptOff, goingOff.name, kDBNameLength);
            std::memcpy(keptOn, comingOn.name, kDBNameLength);
            std::strncpy(goingOff.name, player.c_str(), kDBNameLength);
            std::strncpy(comingOn.name, player.c_str(), kDBNameLength);
            int32_t keptLog[2];
            std::memcpy(keptLog, tm->m_SubstitutionLog[0][5], sizeof keptLog);
            tm->m_SubstitutionLog[0][5][0] = off;
            tm->m_SubstitutionLog[0][5][1] = on;
            const int done = s.substitutionDone, ticks = s.ticksInState;
            s.substitutionDone = 1;
            s.ticksInState = 150;  // the first substitution's second
            gvtest::TextFit fit;
            Shot(language, "substitution");
            fit.AddPicture({"flag", 7, 252, 55, 42});
            fit.AddPicture({"sign", 296, 253, 16, 40});
            EXPECT_EQ(fit.Faults(nullptr, -1, 0), "") << "the substitution panel";
            const gvtest::TextFit::Line* name = fit.Find(CDataBase::GetTeamName(widest));
            // The two rows' lines, the upper first.
            const gvtest::TextFit::Line *offLine = nullptr, *onLine = nullptr;
            for (const gvtest::TextFit::Line& line : fit.Lines())
                if (line.x > 100 && line.y > 250 && line.y < 300)
                    (line.y < 275 ? offLine : onLine) = &line;
            ASSERT_TRUE(name && offLine && onLine) << player;
            EXPECT_TRUE(gvtest::Inside(*name, 0, 296, 320, 24)) << "the team name in the panel";
            EXPECT_TRUE(gvtest::Inside(*offLine, 135, 253, 161, 20)) << offLine->text << " for " << player;
            EXPECT_TRUE(gvtest::Inside(*onLine, 135, 277, 161, 20)) << onLine->text << " for " << player;
            for (const gvtest::TextFit::Line* line : {name, offLine, onLine})
                EXPECT_TRUE(gvtest::Inside(*line, line->clipX, line->clipY, line->clipW, line->clipH)) << "not cut";
            s.substitutionDone = done;
            s.ticksInState = ticks;
            std::memcpy(tm->m_SubstitutionLog[0][5], keptLog, sizeof keptLog);
            std::memcpy(goingOff.name, keptOff, kDBNameLength);
            std::memcpy(comingOn.name, keptOn, kDBNameLength);
            team.m_iTeamID = teamId;
        }

        // A goal's event card: minute, the scorer's position in the formation and his name.
        const int matchState = s.matchState, placement = s.placementState, comment = s.commentId;
        CPlayer* scorer = s.pGoalScorer;
        s.pGoalScorer = focus;
        s.matchState = MATCH_STATE_GOAL;
        s.placementState = PLACEMENT_STATE_SCENEOVER;
        // Late in the scene, when the radar is back: the card takes its place.
        const int ticks = s.ticksInState;
        s.ticksInState = 320;
        s.commentId = -1;
        world.Frames(30);  // the camera settles on the still scene
        const gvtest::Picture radar = Shot(language, "goal-scene-radar");
        s.commentId = 3;
        const gvtest::Picture card = Shot(language, "event-card");
        EXPECT_GT(gvtest::Changed(still, card, 38, 265, 404, 30), 2000) << "the card along the bottom";
        EXPECT_GT(gvtest::Changed(radar, card, 181, 253, 92, 11), 300) << "no radar above the card";
        EXPECT_LT(gvtest::Changed(radar, card, 0, 40, 480, 200), 50) << "the rest of the picture stays";
        s.ticksInState = ticks;
        s.pGoalScorer = scorer;
        s.matchState = matchState;
        s.placementState = placement;
        s.commentId = comment;
        world.Frames(2);

        // The replay: its hint line until a key works the controls.
        s.placementState = PLACEMENT_STATE_POSITIONING;
        state->StartReplay();
        ASSERT_EQ(state->GetReplayInterfaceMode(), 1);
        EXPECT_TRUE(state->IsReplayTextShown());
        const gvtest::Picture hint = Shot(language, "replay-hint");
        EXPECT_GT(gvtest::Changed(still, hint, 100, 230, 280, 16), 100) << "the hint under the buttons";
        world.Key(GvKey::Return, 0);
        EXPECT_EQ(state->GetReplayInterfaceMode(), 2) << "Return plays";
        EXPECT_FALSE(state->IsReplayTextShown());
        world.Key(GvKey::Return, 0);
        EXPECT_EQ(state->GetReplayInterfaceMode(), 3) << "and stops";
        world.Key(GvKey::Left, 0);
        EXPECT_EQ(state->GetReplayInterfaceMode(), 3);
        world.Key(GvKey::Escape, 0);
        EXPECT_EQ(state->GetReplayInterfaceMode(), 0) << "Escape leaves the replay";
        EXPECT_FALSE(G()->GetAIManager()->IsReplaying());
        EXPECT_EQ(state->GetState(), CGameState::STATE_RUNNING) << "and does not pause the match";
        s.placementState = placement;
    }
    SetLanguage(0);
    G()->GetAIManager()->SetPaused(0, 0);
}

// The pieces a player works with his fingers: the power gauge over his head while a shot is
// held (its fill grows with the hold and stays a moment after), the virtual pad with its stick
// and buttons once a finger touches the screen, and the throw-in tip.
TEST_F(HudPlayerShots, TheGaugeThePadAndTheThrowInTip)
{
    KickOff();
    CGSMatchPlaying* state = State();
    ASSERT_NE(state, nullptr);
    _TeamShareStatus& s = TM()->m_ShareStatus;
    CTouchScreen* ts = G()->GetTouchScreen();
    ASSERT_NE(ts, nullptr);
    // Play on until the player's man has the ball in open play, on screen and upfield.
    const auto ready = [&] {
        CPlayer* focus = state->GetFocusPlayer();
        int side = 0, x = 0, y = 0;
        state->GetArrowAnimInfo(focus, side, x, y);
        // Far enough from his own goal that the shot charges instead of clearing at once.
        const bool upfield = focus && focus->m_pTeam && focus->m_pTeam->ConvertPos(focus->m_Status.position.x) > -40000;
        return focus && upfield && s.matchState == MATCH_STATE_OPENPLAY && s.pBallOwner == focus && side == 0 &&
               x > 40 && x < 440 && y > 60 && y < 300;
    };
    ASSERT_TRUE(world.FramesUntil(ready, 4000)) << "the player's man never had the ball";
    CPlayer* focus = state->GetFocusPlayer();

    const auto gauge = [&](const gvtest::Picture& p, bool frame = false) {
        int side = 0, x = 0, y = 0;
        state->GetArrowAnimInfo(state->GetFocusPlayer(), side, x, y);
        return frame ? GaugeFrame(p, x, y) : GaugeFill(p, x, y);
    };
    // K is the A button held: the shot charges.
    G()->KeyEvent('k', true);
    world.Frames(2);
    const gvtest::Picture early = Shot(0, "power-gauge-early");
    const int earlyFill = gauge(early);
    world.Frames(2);
    const gvtest::Picture late = Shot(0, "power-gauge-late");
    const int lateFill = gauge(late);
    ASSERT_NE(focus->m_pInput, nullptr);
    EXPECT_TRUE(focus->m_pInput->GetPowerGuage()->IsCharging()) << "the shot is still held";
    EXPECT_GT(gauge(early, true), 150) << "the gauge's frame over his head";
    EXPECT_GT(earlyFill, 12) << "the gauge shows as soon as the shot charges";
    EXPECT_GT(lateFill, earlyFill + 24) << "and fills as it is held";
    // The virtual pad shows while a finger holds a button: the A button lit on the left.
    EXPECT_TRUE(ts->IsZonePressed(TOUCH_A));
    G()->KeyEvent('k', false);
    world.Frames(24);
    EXPECT_LT(gauge(Shot(0, "power-gauge-gone"), true), 20) << "gone once the shot has left and its hold ran out";

    // The pad: nothing while no finger is down, then the stick where the finger went down and the
    // two buttons.
    G()->GetAIManager()->SetPaused(1, 0);
    world.Frames(30);
    const gvtest::Picture clear = Shot(0, "pad-none");
    TouchPoint finger{110, 220};
    ts->TouchBegan(finger, 7);
    world.Frames(2);
    const gvtest::Picture pad = Shot(0, "virtual-pad");
    EXPECT_GT(gvtest::Changed(clear, pad, finger.x - 45, finger.y - 45, 90, 90), 2500) << "the stick under the finger";
    EXPECT_GT(gvtest::Changed(clear, pad, 305, 247, 48, 48), 1200) << "the A button";
    EXPECT_GT(gvtest::Changed(clear, pad, 406, 247, 48, 48), 1200) << "the B button";
    // A finger on the left button lights it and leaves the other as it was.
    TouchPoint button{329, 271};
    ts->TouchBegan(button, 8);
    world.Frames(2);
    const gvtest::Picture pressed = Shot(0, "virtual-pad-a-pressed");
    EXPECT_TRUE(ts->IsZonePressed(TOUCH_A));
    EXPECT_GT(gvtest::Changed(pad, pressed, 305, 247, 48, 48), 200) << "the A button lit";
    EXPECT_LT(gvtest::Changed(pad, pressed, 406, 247, 48, 48), 20) << "the B button unchanged";
    ts->TouchEnded(button, 8);
    ts->TouchEnded(finger, 7);
    world.Frames(2);

    // The throw-in tip while the player throws in: the thrower's camera looks along the line.
    const int matchState = s.matchState;
    CPlayer* taker = s.pRestartTaker;
    const gvtest::Picture before = Shot(0, "tip-none");
    EXPECT_LT(TipBox(before, 192, 25, 96, 56), 1000);
    s.matchState = MATCH_STATE_THROWIN;
    s.pRestartTaker = focus;
    CGVCamera* camera = G()->GetGVCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetThrowInMode(focus);
    for (int language = 0; language < 3; ++language) {
        SetLanguage(language);
        const gvtest::Picture tip = Shot(language, "throw-in-tip");
        EXPECT_GT(TipBox(tip, 192, 25, 96, 56), 2500) << "the tip's box";
    }
    SetLanguage(0);
    camera->PopCameraMode();
    s.matchState = matchState;
    s.pRestartTaker = taker;
    G()->GetAIManager()->SetPaused(0, 0);
}

// A player who has just received the ball has his name over his head; when he at once holds a
// shot, the power gauge takes that place and the name gives way for good, so the two never
// stand over each other.
TEST_F(HudPlayerShots, TheNameOverHisHeadGivesWayToTheGauge)
{
    KickOff();
    CGSMatchPlaying* state = State();
    ASSERT_NE(state, nullptr);
    const _TeamShareStatus& s = TM()->m_ShareStatus;
    // Play on until the player's man has just received the ball in open play, on screen, upfield
    // and clear of the touchlines (whose white, across the picture, would read as letters over his
    // head), with his name showing.
    const auto fresh = [&] {
        CPlayer* focus = state->GetFocusPlayer();
        int side = 0, x = 0, y = 0;
        state->GetArrowAnimInfo(focus, side, x, y);
        const bool upfield = focus && focus->m_pTeam && focus->m_pTeam->ConvertPos(focus->m_Status.position.x) > -40000 &&
                             std::abs(focus->m_Status.position.z) < 60000;
        const Hud::NameLine& line = state->GetNameLine();
        return focus && upfield && s.matchState == MATCH_STATE_OPENPLAY && s.pBallOwner == focus && side == 0 &&
               x > 60 && x < 420 && y > 60 && y < 300 && line.last == focus && line.captionCount < 20;
    };
    // A set piece of his side waits for his key: he takes it with a pass, as a player would.
    const auto takeSetPieces = [&] {
        if (s.matchState != MATCH_STATE_OPENPLAY && s.ticksInState > 30 && s.pRestartTeam && s.pRestartTeam->m_iSide == 0)
            world.Key('j', 0);
        return true;
    };
    ASSERT_TRUE(world.FramesUntil(fresh, 6000, takeSetPieces)) << "the player's man never received the ball in sight";
    CPlayer* focus = state->GetFocusPlayer();
    int side = 0, x = 0, y = 0;
    state->GetArrowAnimInfo(focus, side, x, y);
    // The name: light letters on the gauge's line, either side of the gauge's own 40 pixels (his
    // name is wider than the gauge).
    const auto nameBand = [&](const gvtest::Picture& p) {
        int n = 0;
        for (int yy = y - 32; yy < y - 18; ++yy)
            for (int xx = x - 60; xx < x + 60; ++xx) {
                if (xx >= x - 22 && xx < x + 22)
                    continue;
                const uint32_t c = p.At(std::clamp(xx, 0, p.width - 1), std::clamp(yy, 0, p.height - 1));
                n += (c >> 16 & 0xFF) > 170 && (c >> 8 & 0xFF) > 170 && (c & 0xFF) > 170;
            }
        return n;
    };
    // The lines of text a frame draws over his head, wherever the pitch's own white lines run.
    const auto nameOverHead = [&](const gvtest::TextFit& fit) {
        for (const gvtest::TextFit::Line& l : fit.Lines())
            if (l.y + l.h > y - 40 && l.y < y - 10 && std::abs(l.x + l.w / 2 - x) < 40)
                return true;
        return false;
    };
    gvtest::TextFit fit;
    const gvtest::Picture named = Shot(0, "name-on-head");
    EXPECT_LT(state->GetNameLine().captionCount, Hud::NameLine::kCaptionFrames);
    EXPECT_GT(nameBand(named), 8) << "his name over his head";
    EXPECT_TRUE(nameOverHead(fit)) << "his name over his head";

    G()->KeyEvent('k', true);
    world.Frames(2);
    state->GetArrowAnimInfo(focus, side, x, y);
    fit.Clear();
    const gvtest::Picture charging = Shot(0, "name-gives-way-to-gauge");
    EXPECT_GT(GaugeFrame(charging, x, y), 150) << "the gauge over his head";
    EXPECT_EQ(state->GetNameLine().captionCount, Hud::NameLine::kCaptionFrames) << "his caption is over";
    EXPECT_FALSE(nameOverHead(fit)) << "no name over the gauge";
    G()->KeyEvent('k', false);
    world.Frames(24);
    if (state->GetNameLine().last == focus) {
        EXPECT_EQ(state->GetNameLine().captionCount, Hud::NameLine::kCaptionFrames) << "nor once the gauge has gone";
    }
}

// The training drills' overlay, every state of both courses, in each language and with the drill
// still to do and done: the title, the caption and the counter (or the call to kick off) fit and
// stand apart, inside the caption box that keeps them off the pitch, clear of the timer piece at
// its end, of the buttons and the done mark under it and of the player panel beside it.
TEST_F(HudPlayerShots, EveryDrillsCaptionFitsItsBoxInEachLanguage)
{
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_TRAINING);
    ASSERT_TRUE(world.TapArea("course1"));
    ASSERT_TRUE(world.FramesUntil([&] { return State() && State()->GetState() == CGameState::STATE_RUNNING; }, 1500))
        << "the course did not start";
    CDevice* device = G()->GetAIManager()->GetDevice();
    // Paused, the drill stays where it is put and nothing moves under the overlay (the player
    // panel then gives way: its place is checked as a picture).
    G()->GetAIManager()->SetPaused(1, 0);
    world.Frames(60);  // the camera settles on the still scene
    using Picture = gvtest::TextFit::Picture;
    const Picture box{"caption box", 100, 10, 240, 82};
    const Picture timer{"timer piece", 340, 10, 26, 26};
    const Picture panel{"player panel", 367, 6, 100, 30};
    const Picture previous{"previous button", 100, 94, 42, 36};
    const Picture next{"next button", 295, 94, 42, 36};
    const Picture mark{"done mark", 206, 94, 42, 36};
    struct Course {
        int mode, intro, end;
    };
    // The second course as the first match's tutorial goes on to it, in the same match.
    for (const Course& course : {Course{7, 3, 10}, Course{8, 11, 18}}) {
        device->m_NewMatchInfo.aiType = device->InitTrainingState(course.mode);
        G()->SetGameMode(course.mode);
        for (int language = 0; language < 3; ++language) {
            SetLanguage(language);
            for (int s = course.intro; s <= course.end; ++s) {
                gvtest::Picture toDo;
                for (bool done : {false, true}) {
                    const std::string name = "drill-" + std::to_string(s) + (done ? "-done" : "");
                    SCOPED_TRACE(name + " in language " + std::to_string(language));
                    device->SetTrainingState(s);
                    if (done)
                        device->SetNextTrainingState(s + 1);
                    const bool intro = s == course.intro;
                    gvtest::TextFit fit;
                    const gvtest::Picture picture = Shot(language, name);
                    ASSERT_EQ(device->GetTrainingState(), s);
                    // The done mark stands apart: the title line with its counter and timer
                    // piece looks the same either way.
                    if (!done)
                        toDo = picture;
                    else
                        EXPECT_LT(StronglyChanged(toDo, picture, box.x, box.y, box.w + timer.w, 24), 20)
                            << "the title line changes with the done mark";
                    for (const Picture& p : {timer, panel})
                        fit.AddPicture(p);
                    if (!intro && s != course.intro + 1)
                        fit.AddPicture(previous);
                    if (!intro)
                        fit.AddPicture(next);
                    if (!intro && State()->IsTrainingStateCompleted(s))
                        fit.AddPicture(mark);
                    EXPECT_EQ(fit.Faults(nullptr, -1, 0), "");
                    const std::string kick = StringInGame::GetText(1205);
                    int lines = 0;
                    for (const gvtest::TextFit::Line& line : fit.Lines()) {
                        ++lines;
                        if (intro && line.text == kick)
                            EXPECT_GE(line.y, box.y + box.h) << "the call to kick off under the box";
                        else
                            EXPECT_TRUE(gvtest::Inside(line, box.x, box.y, box.w, box.h)) << line.text;
                    }
                    EXPECT_GE(lines, 3) << "a title, a caption and the counter";
                }
            }
        }
    }
    SetLanguage(0);
    G()->GetAIManager()->SetPaused(0, 0);
}

} // namespace
