// A whole computer-against-computer friendly played by the game's match game state, loaded through
// its six steps and drawn frame by frame on the headless context, against the same match played
// by the headless runner: drawing (the camera, the replays, the highlights reel between the
// periods) never changes the match, so every tick is the same.
#include "MatchRecording.h"
#include "MatchRunner.h"

#include "competition/MyAchievement.h"
#include "match/AIManager.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "view/AnimationManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/MatchWindow.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Played {
    std::vector<MatchFrame> frames;
    int ticks = 0;
    uint64_t trace = 0;
    int goals[2] = {};
};

Played Headless(const MatchSettings& settings)
{
    Played out;
    CMatchRunner runner;
    EXPECT_TRUE(runner.Start(GV_GAME_DIR)) << runner.Error();
    CMatchRecording recording;
    EXPECT_TRUE(runner.Play(settings, recording)) << runner.Error();
    out.ticks = recording.Ticks();
    out.frames = recording.Frames();
    out.trace = recording.TraceHash();
    for (int s = 0; s < 2; ++s)
        out.goals[s] = recording.Goals(s) + recording.ShootOutGoals(s);
    return out;
}

} // namespace

TEST(WindowedMatch, TheMatchDrawnFrameByFrameIsTheMatchTheRunnerPlays)
{
    MatchSettings settings;
    settings.home = 3;
    settings.away = 80;
    settings.seed = 11;
    settings.length = 4;
    settings.weather = 1;
    const Played headless = Headless(settings);
    ASSERT_GT(headless.ticks, 0);

    gvtest::MatchWindow window(settings);
    CMatchRecording drawn;
    ASSERT_TRUE(window.Load([&] { drawn.CaptureTick(window.AI()); })) << window.Error();
    CTeamManager* tm = window.AI()->GetTeamManager();
    int frames = 0, framesWithPlayers = 0, reelFrames = 0, replayFrames = 0;
    bool sawHandOver = false;
    // A watched match at its highest speed: eight updates a drawn frame, the camera stepped once.
    // The statistics after each period are gone past as a player would (Return); the match ends
    // on the result screen.
    CMenuFactory* factory = window.Game()->GetMenuFactory();
    while (factory->GetCurMenuID() != MENU_REMATCH && window.Frame(8, [&] { drawn.CaptureTick(window.AI()); })) {
        ASSERT_LT(++frames, 40000) << "the match does not end";
        if (window.State()->GetState() == CGameState::STATE_UNDER_MENU && factory->GetCurMenuID() == MENU_STATISTICS &&
            frames % 4 == 0) {
            window.Game()->KeyEvent(GvKey::Return, true);
            window.Frame();
            window.Game()->KeyEvent(GvKey::Return, false);
        }
        if (window.Renderer()->GetFrameStats().players > 0)
            ++framesWithPlayers;
        if (window.State()->IsReelRunning())
            ++reelFrames;
        if (window.AI()->IsReplaying())
            ++replayFrames;
        sawHandOver = sawHandOver || tm->m_ShareStatus.matchState == MATCH_STATE_HANDOVER;
    }
    // An achievement the match earned (a first goal, say) is announced before the result screen.
    if (window.Game()->GetRequestedGameState() == CGameState::GS_TROPHY)
        EXPECT_EQ(window.Game()->GetAchievement()->GetNextMenuID(), MENU_REMATCH) << "the result screen follows";
    else
        EXPECT_EQ(factory->GetCurMenuID(), MENU_REMATCH) << "the match ends on the result screen";
    EXPECT_EQ(drawn.Ticks(), headless.ticks);
    // Where the two matches part, when they do.
    for (size_t i = 0; i < drawn.Frames().size() && i < headless.frames.size(); ++i)
        if (std::memcmp(&drawn.Frames()[i], &headless.frames[i], sizeof(MatchFrame)) != 0) {
            ADD_FAILURE() << "the matches part at tick " << i << " (clock " << headless.frames[i].clock << ", match state "
                          << int(headless.frames[i].matchState) << ")";
            break;
        }
    EXPECT_EQ(drawn.TraceHash(), headless.trace);
    EXPECT_EQ(tm->m_Team[0].m_iGoals, headless.goals[0]);
    EXPECT_EQ(tm->m_Team[1].m_iGoals, headless.goals[1]);
    EXPECT_TRUE(sawHandOver);
    EXPECT_GT(framesWithPlayers, frames / 2) << "the players are drawn in most frames";
    EXPECT_GT(replayFrames, 0) << "replays were drawn";
    EXPECT_GT(reelFrames, 0) << "the highlights were shown between the periods";
}
