#pragma once
// The goalkeeper: the GK_Wait and GK_RushOut commands and the GK_GUARDMOVE, GK_SAVE, GK_KICKOUT
// and GK_RUNWITHBALL states.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerGetBall.h"
#include "match/player/PlayerState.h"
#include "match/team/DribblePool.h"
#include "match/AnimationStore.h"

#include <cstdint>

// The GK_SAVE state's start record: the body's remaining travel to the contact, the save
// behaviour's key-frame record and id, and the frames until the ball reaches the keeper.
struct _State_Param_GK_Save {
    M3DXVector3 contactOffset;
    _PlayerKeyFrameInfo keyFrame{};
    int32_t frames = 0;
};

// The GK_KICKOUT state's start record.
struct _State_Param_GK_KickOut {
    int32_t kind = 0; // 0 drop kick, 1 long throw, 2 short throw
    CPlayer* pReceiver = nullptr;
    // y = 0.
    M3DXVector3 target;
};

// The keeper's default command: keeps him in the guard move, refreshes his guard point and decides
// when he leaves his line.
class CPlayerCmd_GK_Wait : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_GK_WAIT; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_GK_Wait() override {}

    int GetHold() const { return m_iHold; }

private:
    // 0 waiting for the current state to finish, 1 guarding.
    int32_t m_iPhase = 0;
    // Ticks of plain guarding before the next rush roll (-1 none).
    int32_t m_iHold = -1;
};

// Sends the keeper off his line at the ball, its owner, its landing point or the point where he
// cuts its path, until the rush decision says to stop. Its parameter points to the ordered flag
// (a human held the rush key).
class CPlayerCmd_GK_RushOut : public CPlayerCommand {
public:
    enum { TOWARD_NONE = 0, TOWARD_OWNER = 1, TOWARD_FALLPOINT = 2, TOWARD_INTERSECT = 3, TOWARD_STOPPOINT = 4, TOWARD_BALL = 5 };

    int GetType() override { return PLAYER_COMMAND_GK_RUSHOUT; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_GK_RushOut() override {}

    void CheckTowardType();
    int CheckWhetherGoonRushOut();
    void UpdateGuardDest_TowardBallOwner();
    void UpdateGuardDest_TowardFallPoint();
    void UpdateGuardDest_TowardIntersectPoint();
    void UpdateGuardDest_TowardBallStopPoint();
    void UpdateGuardDest_TowardBall();

    int GetTowardType() const { return m_iToward; }
    const M3DXVector3& GetAimPoint() const { return m_Aim; }

private:
    int32_t m_iControllers = 0;
    CPlayer* m_pOwner = nullptr;
    int32_t m_iKickCounter = 0;
    M3DXVector3 m_Start;
    M3DXVector3 m_End;
    M3DXVector3 m_Aim;
    int32_t m_iToward = TOWARD_NONE;
    int32_t m_bOrdered = 0;
};

// GK_GUARDMOVE: the keeper's resting state. He follows the ball, moves to his guard point with the
// step that fits, guesses a side at penalties and each tick looks for a save, a tackle outside his
// area or a clearance of a team-mate's loose ball. It is complete from its start.
class CPlayerState_GK_GuardMove : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_GK_GUARDMOVE; }
    const char* GetStateName() override { return "GK_GUARDMOVE"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_GK_GuardMove() override {}

    // Debounced behaviour change: true on the seventh consecutive request for the same behaviour.
    bool CheckSetBehavior(int behavior);
    void GetDirection(int flag);
    void GetMoveBehaviorAndSpeed();
    void CheckSaveBallAction();
    void GetSaveBallAction_InForbidden();
    void GetSaveBallAction_InForbidden_AfterChangeDir();
    void GetSaveBallAction_OutForbidden();
    bool CheckKickSameTeamBallAction();
    void DoFakeSave();
    void DoFakeSave(int direction);
    void DoWard();
    void Do1On1Save();
    bool IsSaveDirSameToShootDir();

    bool IsSaving() const { return m_bSaving != 0; }
    bool IsGuessMade() const { return m_bGuessMade != 0; }
    int GetSaveDirection() const { return m_iSaveDirection; }
    int GetHold() const { return m_iHold; }

private:
    // The frames until the ball crosses the line through him across his view of the ball
    // (searched over `limit` frames); -1 when it does not.
    int FramesToCrossLine(int limit) const;
    // Starts GK_SAVE with the record; the guard state is left.
    void StartSave(const _PlayerGetBallParam& record, int frames);
    // Stops and stands in the guard stance for six ticks.
    void SetHimself();
    void Guess(int direction);
    bool IsShootOut() const;
    bool IsPenalty() const;

    int32_t m_bGuessMade = 0;
    int32_t m_bSaving = 0;
    int32_t m_bPenaltyRead = 0;
    int32_t m_iSaveDirection = -1;
    int32_t m_iHold = -1;
    int32_t m_iLastBallKind = 0;
    int32_t m_iRequestCounter = 0;
    int32_t m_iLastRequested = -1;
};

// GK_SAVE: one save animation. The body travels so that the hands arrive where the ball will be;
// the hands or the body catch the ball or parry it; then he gets up, chains a second save or
// hands over to running with the ball.
class CPlayerState_GK_Save : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_GK_SAVE; }
    const char* GetStateName() override { return "GK_SAVE"; }
    // param: _State_Param_GK_Save* (null: nothing).
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_GK_Save() override {}

    void CalculateHandPosition();
    bool CanTouchBall();
    // 0 catch, 2 parry.
    int IsOutOfHandNeeded(int speed);
    void ProcessReflectBall(int speed, int fromBody);
    void ProcessOutOfHand(int speed);
    void ProcessCollideBody(int speed);
    bool CheckCanBodyCollideBall(M3DXVector3* a, M3DXVector3* b);
    bool CheckReflectBall();
    void CheckCollideWithBallOwner();

    bool IsDone() const { return m_bDone != 0; }
    // The hand's position at this update and the ticks played of the save (tests follow a dive).
    const M3DXVector3& GetHand() const { return m_Hand; }
    int GetTicks() const { return m_iTicks; }
    int GetLimitFrame() const { return m_iLimitFrame; }
    const _State_Param_GK_Save& GetParam() const { return m_Param; }

private:
    bool IsWardOrLowBlock() const;
    void UpdateSave();
    int Behavior() const { return m_Param.keyFrame.nBehavior; }
    void StandStill();
    // Books the save and marks the ball as touched.
    void Touched();
    void StartGetUp();
    void EndGetUp();
    int BallSpeed() const;

    int32_t m_bDone = 0;
    M3DXVector3 m_Hand;
    // The hand of the previous update, for the ball's way between two updates; known once the
    // hand has been placed twice in this save.
    M3DXVector3 m_PrevHand;
    int32_t m_bHandSet = 0;
    int32_t m_bHandKnown = 0;
    int32_t m_iGetUpTurn = 0;
    int32_t m_iVerticalStep = 0;
    int32_t m_iTicks = 0;
    int32_t m_iFrame = 0;
    int32_t m_iPrevFrame = 0;
    int32_t m_iEndFrame = 0;
    M3DXVector3 m_Move;
    _State_Param_GK_Save m_Param = {};
    int32_t m_iLimitFrame = 0;
    int32_t m_iStartFrame = 0;
    int32_t m_bGettingUp = 0;
    CPlayer* m_pOwner = nullptr;
    int32_t m_bOwnerChecked = 0;
    int32_t m_bReflected = 0;
};

// GK_KICKOUT: the release of a held ball: a drop kick, a long throw or a short throw, let go at
// the contact frame of its animation; then back to guarding.
class CPlayerState_GK_KickOut : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_GK_KICKOUT; }
    const char* GetStateName() override { return "GK_KICKOUT"; }
    // param: _State_Param_GK_KickOut* (null: nothing).
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_GK_KickOut() override {}

    const _State_Param_GK_KickOut& GetParam() const { return m_Param; }

private:
    int32_t m_iTurnStep = 0;
    int32_t m_iTargetAngle = 0;
    int32_t m_iThrowDirection = 0;
    int32_t m_iFrame = 0;
    int32_t m_iEndFrame = 0;
    int32_t m_iContactFrame = 0;
    int32_t m_iTicks = 0;
    int32_t m_iPrevFrame = 0;
    _State_Param_GK_KickOut m_Param = {};
};

// GK_RUNWITHBALL: a keeper holding the ball turns to the opponents, moves into his distribution
// band and releases it (at once under the computer, on a kick key or after a while for a human).
class CPlayerState_GK_RunWithBall : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_GK_RUNWITHBALL; }
    const char* GetStateName() override { return "GK_RUNWITHBALL"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_GK_RunWithBall() override {}

    void TurnToOpTeam();
    void RunToDefault();
    void RunWithBall();
    void KickOutBall();
    void RunByInput();
    _CPUDecision DoDecision();

    int GetPhase() const { return m_iPhase; }
    int GetHoldCounter() const { return m_iHoldCounter; }

private:
    // The sector towards the opponents' goal.
    int Forward() const;
    // x seen from the +x end (the band's constants are given for it).
    int FrameX() const;
    void DropKick(int sector);

    // 0 turn to the opponents, 1 run to the band, 2 run with the ball, 3 release.
    int32_t m_iPhase = 0;
    int32_t m_iHoldCounter = 0;
};
