#pragma once
// Ball-contact prediction and getting the ball: what the player wants to do with the ball
// (PLAYERGETBALL_ACTIONTYPE), the contact record of one behaviour for one attempt
// (_PlayerGetBallParam), the ball's track reduced to the ground (_BallTrack) and the GetBall
// command that sends a player to meet the ball.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/view/AnimationManager.h"

#include <cstdint>

enum PLAYERGETBALL_ACTIONTYPE {
    PLAYERGETBALL_TRAP = 0,        // stop and control the ball
    PLAYERGETBALL_RUN = 1,         // take the ball in the run
    PLAYERGETBALL_TURN = 2,        // take the ball and turn or dribble with it
    PLAYERGETBALL_SHORTPASS = 3,   // short or through pass
    PLAYERGETBALL_LONGPASS = 4,    // long pass or cross
    PLAYERGETBALL_SHOOT = 5,
    PLAYERGETBALL_TACKLE = 6,      // stand tackle
    PLAYERGETBALL_SLIDETACKLE = 7
};

// The contact description of one behaviour for one attempt: the behaviour's key-frame record
// (copied in first), then what the contact test writes.
struct _PlayerGetBallParam : _PlayerKeyFrameInfo {
    // From the contact point to the ball at the contact frame, height 0.
    M3DXVector3 contactOffset;
    // Sectors still to turn after the behaviour.
    int32_t remainingTurn;
    // The ball is met by cutting the run short.
    bool adjustedContact;
    // The test may try once more with the facing turned toward the ball.
    bool mayTurnToBall;
};

// The ball's track on the ground.
struct _BallTrack {
    M3DXVector3 start;
    M3DXVector3 end;
    // Foot of the perpendicular from the player on the line start-end.
    M3DXVector3 shadowPoint;
    // -1 before start, 0 between start and end, 1 beyond end.
    int32_t side;
    // 0 ground pass, 1 lofted ball, 2 no usable track.
    int32_t kind;
};

// Interim: completes at once; the ball-winning developer builds the command here.
class CPlayerCmd_GetBall : public CPlayerCommand {
public:
    void OnCancel() override;
    int GetType() override { return PLAYER_COMMAND_GETBALL; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    void SetComplete(bool complete) override;
    ~CPlayerCmd_GetBall() override {}
};
