/*
 * Checks how CGameState::Initialize drives its six loading steps, using a subclass whose steps do
 * no loading. Each override passes its index and name to one helper, which records the call and
 * answers 0 for unfinished or 1 for finished. The tests then compare the recorded order with the
 * value Initialize returns and the state it leaves.
 */
#include "app/GameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A state whose loading steps log their calls and report "not finished" a given number of times.
class StepState : public CGameState {
public:
    StepState() : CGameState(nullptr) {}

    std::vector<std::string> calls;
    // Indexed by step number in loading order; a zero entry lets that step finish on its first
    // call.
    int pending[CGameState::kLoadingSteps] = {};

    // The call is logged before the countdown, so an unfinished attempt shows up in calls too.
    int Step(int i, const char* name)
    {
        calls.push_back(name);
        if (pending[i] > 0) {
            --pending[i];
            return 0;
        }
        return 1;
    }
    int InitiaState() override { return Step(0, "state"); }
    int InitiaTexture() override { return Step(1, "texture"); }
    int InitiaMeshData() override { return Step(2, "mesh"); }
    int InitiaOthers() override { return Step(3, "others"); }
    int InitiaMatrix() override { return Step(4, "matrix"); }
    int InitiaSound() override { return Step(5, "sound"); }
    void Update() override {}
    void Render() override {}
};

TEST(GameState, AllStepsFinishingAtOnceMakeTheStateReadyInOneCallInLoadingOrder)
{
    StepState s;
    EXPECT_EQ(s.GetState(), CGameState::STATE_LOADING);
    EXPECT_EQ(s.Initialize(), 1);
    EXPECT_EQ(s.GetState(), CGameState::STATE_RUNNING);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"state", "texture", "mesh", "others", "matrix", "sound"}));
    EXPECT_EQ(s.GetFrameCounter(), 0) << "loading does not count frames";
}

TEST(GameState, AnUnfinishedStepIsRetriedAndLaterStepsRunInTheCallItFinishes)
{
    struct Case {
        int step;
        int times;
    };
    const char* names[] = {"state", "texture", "mesh", "others", "matrix", "sound"};
    // The first, a middle and the last step. With {3, 1}, the first Initialize logs state,
    // texture, mesh, others and returns 0; the second logs others, matrix, sound and returns 1.
    for (Case c : {Case{0, 2}, Case{3, 1}, Case{5, 3}}) {
        StepState s;
        s.pending[c.step] = c.times;
        for (int call = 0; call < c.times; ++call) {
            EXPECT_EQ(s.Initialize(), 0) << "step " << c.step << " call " << call;
            EXPECT_EQ(s.GetState(), CGameState::STATE_LOADING);
            // The loading step stays at the unfinished one, which is where the next Initialize
            // resumes.
            EXPECT_EQ(s.GetLoadingStep(), c.step);
        }
        EXPECT_EQ(s.Initialize(), 1);
        EXPECT_EQ(s.GetState(), CGameState::STATE_RUNNING);
        // Each step before the slow one ran once, the slow one times + 1, the later ones once.
        std::vector<std::string> expected;
        for (int i = 0; i < c.step; ++i)
            expected.push_back(names[i]);
        // The bound is inclusive because the finishing call follows the c.times unfinished ones.
        for (int r = 0; r <= c.times; ++r)
            expected.push_back(names[c.step]);
        for (int i = c.step + 1; i < CGameState::kLoadingSteps; ++i)
            expected.push_back(names[i]);
        EXPECT_EQ(s.calls, expected) << "slow step " << c.step;
    }
}

TEST(GameState, RunValueMovesBetweenRunningAndUnderAMenu)
{
    StepState s;
    s.Initialize();
    s.SetState(CGameState::STATE_UNDER_MENU);
    EXPECT_EQ(s.GetState(), CGameState::STATE_UNDER_MENU);
    s.SetState(CGameState::STATE_RUNNING);
    EXPECT_EQ(s.GetState(), CGameState::STATE_RUNNING);
}

} // namespace
