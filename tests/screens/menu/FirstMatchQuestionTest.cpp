// The question before a new player's first match (train first, or play at once), reached from the
// title with Return alone and answered as a player would: with the keys (left and right move the
// gold frame, Return, Space or J answer when let go of) and with clicks on its two buttons, in
// the three languages, with pictures under build/shots/first-match/<language>/.
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/Menu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class FirstMatchQuestion : public ::testing::TestWithParam<int> {
protected:
    // A fresh game for each answer: the question is asked once.
    bool Fresh()
    {
        // The game before goes first: a game's end clears the globals the next one set.
        world_.reset();
        world_ = std::make_unique<gvtest::MenuWorld>(GetParam(), gvtest::MenuWorld::WITH_PICTURES);
        return world_->Ready();
    }
    CGame* G() { return world_->Game(); }
    CDevice* D() { return G()->GetAIManager()->GetDevice(); }
    const _TeamShareStatus& S() { return G()->GetAIManager()->GetTeamManager()->m_ShareStatus; }
    CGSMatchPlaying* State()
    {
        if (G()->GetCurrenGameState() != CGameState::GS_MATCH)
            return nullptr;
        return static_cast<CGSMatchPlaying*>(G()->GetCurrenState());
    }
    // From the title to the question with Return alone, as a player who has never played.
    void ToTheQuestion()
    {
        world_->Enter(MENU_MAIN);
        for (int i = 0; i < 7; ++i)
            world_->Key(GvKey::Return, i == 6 ? 0 : 8);
        ASSERT_TRUE(world_->FramesUntil([&] { return State() && State()->GetState() == CGameState::STATE_RUNNING; }, 1500))
            << "the match did not start";
        world_->Frames(5);
        ASSERT_TRUE(D()->IsFirstMatchTutorial());
        ASSERT_EQ(D()->GetTrainingState(), TRAINING_STATE_TUTORIAL_INTRO);
        ASSERT_TRUE(State()->IsTutorialQuestionShown());
    }
    void Shot(const std::string& name)
    {
        world_->Frames(1);
        gvtest::SavePng(gvtest::ReadLandscape(), gvtest::ShotPath("first-match", GetParam(), name + ".png"));
    }
    // The match went on into the first course's introduction, waiting for the player's kick-off.
    void ExpectTraining()
    {
        EXPECT_TRUE(D()->IsFirstMatchTutorial());
        EXPECT_EQ(D()->GetTrainingState(), TRAINING_STATE_COURSE1_INTRO) << "the answer did not also kick off";
        EXPECT_FALSE(State()->IsTutorialQuestionShown());
    }
    // The real match began with its walk-on, which the answer's key did not skip.
    void ExpectMatch()
    {
        EXPECT_FALSE(D()->IsFirstMatchTutorial());
        EXPECT_EQ(S().matchState, MATCH_STATE_WALKON);
        EXPECT_FALSE(State()->IsTraining());
    }

    std::unique_ptr<gvtest::MenuWorld> world_;
};

// The answers by key, each on a fresh game (the question is asked once): the keys that move the
// frame, the key that answers, and whether the training follows.
struct KeyAnswer {
    const char* name;
    int moves[2];
    int confirm;
    bool training;
};
const KeyAnswer kKeyAnswers[] = {
    {"return-on-yes", {0, 0}, GvKey::Return, true},
    {"left-space-no", {GvKey::Left, 0}, GvKey::Space, false},
    {"left-right-j-yes", {GvKey::Left, GvKey::Right}, 'j', true},
};

TEST_P(FirstMatchQuestion, TheKeysAnswerIt)
{
    for (const KeyAnswer& c : kKeyAnswers) {
        SCOPED_TRACE(c.name);
        if (!Fresh())
            GTEST_SKIP() << world_->Error();
        ToTheQuestion();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(State()->GetTutorialQuestionFocus(), CGSMatchPlaying::TRAINING_ID_NEXT) << "the frame starts on yes";
        Shot(std::string("question-") + c.name);
        for (int key : c.moves)
            if (key)
                world_->Key(key);
        EXPECT_EQ(State()->GetTutorialQuestionFocus(),
                  c.training ? CGSMatchPlaying::TRAINING_ID_NEXT : CGSMatchPlaying::TRAINING_ID_PREVIOUS);
        Shot(std::string("question-") + c.name + "-moved");
        world_->Key(c.confirm);
        world_->Frames(10);
        if (c.training)
            ExpectTraining();
        else
            ExpectMatch();
    }
}

TEST_P(FirstMatchQuestion, ClicksOnItsButtonsAnswerIt)
{
    // The two buttons where the touches land: "No" on the left, "Yes" on the right.
    struct Case {
        int x, y;
        bool training;
    };
    for (Case c : {Case{130, 105, false}, Case{325, 105, true}}) {
        if (!Fresh())
            GTEST_SKIP() << world_->Error();
        ToTheQuestion();
        if (HasFatalFailure())
            return;
        world_->Tap(c.x, c.y);
        world_->Frames(10);
        if (c.training)
            ExpectTraining();
        else
            ExpectMatch();
    }
}

TEST_P(FirstMatchQuestion, ThePauseMenuOverItTakesTheArrowsAtOnce)
{
    if (!Fresh())
        GTEST_SKIP() << world_->Error();
    ToTheQuestion();
    if (HasFatalFailure())
        return;
    world_->Key(GvKey::Escape);
    ASSERT_EQ(world_->CurrentId(), MENU_PAUSE);
    CMenu* pause = world_->Current();
    EXPECT_EQ(pause->GetFocusArea(), pause->FindArea("item0")) << "the frame is on resume from the start";
    // Resume, settings, replay down the left; play the match and quit on the right.
    world_->Key(GvKey::Right);
    EXPECT_EQ(pause->GetFocusArea(), pause->FindArea("item3")) << "right from resume: play the match";
    world_->Key(GvKey::Down);
    EXPECT_EQ(pause->GetFocusArea(), pause->FindArea("item4"));
    world_->Key(GvKey::Return);
    EXPECT_EQ(world_->CurrentId(), MENU_CONFIRM) << "quit asks first";
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstMatchQuestion, ::testing::Values(0, 1, 2), gvtest::LanguageName);

} // namespace
