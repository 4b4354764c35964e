#pragma once
// Ball-contact prediction and getting the ball: what the player wants to do with the ball
// (PLAYERGETBALL_ACTIONTYPE), the contact record of one behaviour for one attempt
// (_PlayerGetBallParam), the ball's track reduced to the ground (_BallTrack) and the GetBall
// command that sends a player to meet a loose or passed ball. The contact tests themselves, the
// choice of the behaviour and taking possession are CPlayer operations (PlayerGetBall.cpp).

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/AnimationStore.h"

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
    // From the contact point to the ball at the contact frame, height 0; the state that plays the
    // behaviour steers the body by it.
    M3DXVector3 contactOffset;
    // Sectors still to turn after the behaviour.
    int32_t remainingTurn = 0;
    // The ball is met by cutting the run short (the offset is then the run still to come).
    bool adjustedContact = false;
    // The test may try once more with the facing turned toward the ball.
    bool mayTurnToBall = false;
};

// The ball's track on the ground.
struct _BallTrack {
    M3DXVector3 start;
    M3DXVector3 end;
    // Foot of the perpendicular from the player on the line start-end.
    M3DXVector3 shadowPoint;
    // -1 before start, 0 between start and end, 1 beyond end.
    int32_t side = 0;
    // 0 ground pass, 1 lofted ball, 2 no usable track.
    int32_t kind = 0;
};

// The command of a player who goes for a loose or passed ball: the designated receiver of a pass
// and anyone the team AI sends for the ball. It reduces the ball's stored flight to a track on
// the ground, finds where and how fast to meet it, and drives the movement states until the ball
// is his, the flight changes, the ball leaves the pitch or someone else owns it. The ball itself
// is taken by the movement states through the contact prediction.
class CPlayerCmd_GetBall : public CPlayerCommand {
public:
    void OnCancel() override;
    int GetType() override { return PLAYER_COMMAND_GETBALL; }
    void UpdateCommand() override;
    // The parameter is not used.
    void OnCommand(void* param) override;
    void SetComplete(bool complete) override;
    ~CPlayerCmd_GetBall() override {}

    void GetBallTrack(_BallTrack* track);
    void CalculateShadowPoint();
    int CalculateShadowPointSideInfo(_BallTrack* track);
    void FindBallTrack0Dest(int* style, int* frames);
    void FindBallTrack1Dest(int* style, int* frames);
    int CheckPossiblityOfShortPassDestination(M3DXVector3 point, int frames);
    int CheckPossiblityOfLongPassDestination(M3DXVector3 point, int frames);
    // The first point of the flight from P's frame on that he reaches sprinting; its frames left.
    int GetPerfectLongtPassDes(M3DXVector3* point);
    void CaliberateGoDestination();
    // Moves a point outside the pitch in a corner region onto the nearer of the two boundaries
    // along the line from `from`.
    void GetIntersectVector(const M3DXVector3& from, M3DXVector3* point, int region);
    int GetRunLineToBallLineAngle(M3DXVector3 point);
    void GetFavoriteDestinationAndRunStyle();
    void DoRunAction_ShortPass(M3DXVector3 point, int style, int frame);
    void DoRunAction_LongPass(M3DXVector3 point, int style, int frame);
    void DoRunAction_Other(M3DXVector3 point);
    void TurnToBall_BeforeRun();
    void TurnToBall_AfterRun();
    bool CheckWhetherCanTurnToBall(int turn);
    void RunOnBallLine();
    void UpdateOnBallLine();
    void TraceBall();
    bool StopCommandWhenBallOutOfBound();
    bool StopCommandWhenBallTrackChanged();
    bool IsBallOutOfBound();
    // Outside |x| <= 135424, |z| <= 86528; region 0..7 clockwise from beyond -z.
    static bool IsPointOutOfBound(const M3DXVector3* point, int* region);

    int GetStep() const { return m_iStep; }
    int GetRunStyle() const { return m_iRunStyle; }
    const M3DXVector3& GetGoDestination() const { return m_GoDestination; }
    const _BallTrack& GetTrack() const { return m_Track; }

private:
    // The command ends (step 9).
    void Finish();
    // The rule shared by the running steps; ends the command where it says so.
    void UpdateRunStep();
    // The run by track kind to the go destination.
    void DoRunByTrack(int frame);
    void StartRunTo(int mode, int speed, int autoTurn, const M3DXVector3& destination);
    void StopAndTurnTo(int direction);
    void StopMoving();
    void ClearMyReceiver();

    // The ball's destination when the command started; a different one means the flight changed.
    M3DXVector3 m_BallDestination;
    _BallTrack m_Track{};
    // Where he runs to meet the ball.
    M3DXVector3 m_GoDestination;
    // Ticks he may keep running before the first plan.
    int32_t m_iRunOnFrames = 0;
    // 0 cannot make it, 1 jog, 2 run, 3 sprint.
    int32_t m_iRunStyle = 0;
    // Set each tick while a human waits for a long ball or cross with a kick charged.
    bool m_bFirstTimeStrike = false;
    // 0 starting, 1..3 running to a point, 4 and 5 turning, 6 on the ball line, 7 tracing the
    // ball, 8 waiting to turn, 9 finished.
    int32_t m_iStep = 0;
};
