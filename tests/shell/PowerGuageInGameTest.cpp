// The controlled player's gauge fed by the whole application: the started game is the match's
// host, so its touch screen and main keypad carry the fingers to the player.
#include "support/InputFixture.h"

#include "app/GameState.h"
#include "engine/TouchScreen.h"
#include "shell/Entry.h"
#include "shell/Game.h"
#include "support/TestGame.h"

namespace {

class PowerGuageInGameTest : public InputFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.Started());
        InputFixture::SetUp();
    }
    IMatchHost* Host() override { return app.Game(); }

    gvtest::TestGame app;
};

// From the finger to the kick request: touches go in through the frame loop's game target, and
// each frame runs the application's update, the touch screen's and then the player's tick.
TEST_F(PowerGuageInGameTest, TouchesBecomeKickRequests)
{
    app.EnterState(CGameState::GS_MATCH);
    CTouchScreen* ts = app.Game()->GetTouchScreen();
    ts->ClearAll();
    CGameFrameTarget target;
    auto frame = [&] {
        app.Game()->Update();
        ts->Update(0);
        input->UpdateInput();
        gauge->Update();
    };

    // A tap of A deep in the own half clears the ball.
    OwnBallAt(-80000);
    target.TouchBegan(330, 270, 2);
    frame();
    frame();
    target.TouchEnded(330, 270, 2);
    frame();
    _PowerGuage r = Result(gauge);
    EXPECT_EQ(r.kind, POWERGUAGE_SHOOT);
    EXPECT_EQ(r.shotVariant, POWERGUAGE_SHOT_CLEARANCE);
    EXPECT_EQ(r.power, 100);

    // B swiped up in midfield charges a long pass until the finger lifts.
    gauge->ClearPowerGuage();
    OwnBallAt(10000);
    target.TouchBegan(430, 280, 3);
    target.TouchMoved(430, 240, 3);
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_TRUE(gauge->IsCharging());
    EXPECT_EQ(gauge->GetResult().kind, POWERGUAGE_LONGPASS);
    target.TouchEnded(430, 240, 3);
    frame();
    frame();
    r = Result(gauge);
    EXPECT_EQ(r.kind, POWERGUAGE_LONGPASS);
    // Charged from the second frame (a touch reaches the players one frame late) to the sixth.
    EXPECT_EQ(r.power, 34);
}

} // namespace
