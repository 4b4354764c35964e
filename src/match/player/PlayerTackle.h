#pragma once
// Tackles: the Tackle and SlideTackle commands and the TACKLE and SLIDETACKLE states.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"
#include "match/AnimationStore.h"

#include <cstdint>

// The TACKLE and SLIDETACKLE states' parameter.
struct _State_Param_Tackle {
    int32_t behavior = 0;
    // Facing sector at the start (the slide: the sector to face at the end).
    int32_t sector = 0;
    int32_t remainingTurn = 0;
    // How far the body still moves until the contact frame.
    M3DXVector3 contactOffset;
    int32_t lowest = 0;
    int32_t highest = 0;
};
using _State_Param_SlideTackle = _State_Param_Tackle;

// Goes in with a slide tackle once the run in progress has ended; the SLIDETACKLE state does the
// rest. The press command and a human's slide key give it.
class CPlayerCmd_SlideTackle : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_SLIDETACKLE; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_SlideTackle() override {}

    void DoAction();

private:
    // 0 waiting for the run to end, 1 sliding, 2 finished.
    int32_t m_iStep = 0;
};

// Closes in on the ball owner and goes in with a stand tackle when one can reach the ball.
class CPlayerCmd_Tackle : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_TACKLE; }
    void UpdateCommand() override;
    // The parameter is not read.
    void OnCommand(void* param) override;
    // Also clears the player's power gauge.
    void SetComplete(bool complete) override;
    ~CPlayerCmd_Tackle() override {}

    void DoActionOrDoRun();
    M3DXVector3 GetRuningDestination();
    // A computer player always counts as pressing.
    bool CheckWhetherPlayerPressKey();

private:
    void StartRun(int mode);
    // 0 start, 1 running in, 2 tackling, 3 finished.
    int32_t m_iStep = 0;
};

// SLIDETACKLE: slides along the facing (or toward the ball just off it), wins the ball when the
// legs meet it and brings the owner down when they meet him. Nothing else may interrupt it.
class CPlayerState_SlideTackle : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_SLIDETACKLE; }
    const char* GetStateName() override { return "SLIDETACKLE"; }
    // param: _State_Param_SlideTackle* (null: the state picks the slide toward the ball).
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_SlideTackle() override {}

    bool CheckCanCollideBall(int reach, int sector, int lowest, int highest);
    void SendBallReflect(int length, int sector);
    bool IsBallHoldByGK();

    const _State_Param_SlideTackle& GetParam() const { return m_Param; }
    bool IsBallWon() const { return m_bBallWon != 0; }
    bool IsOpponentHit() const { return m_bHit != 0; }

private:
    _State_Param_SlideTackle m_Param = {};
    _PlayerKeyFrameInfo m_Key = {};
    CPlayer* m_pOpponent = nullptr;
    int32_t m_bBallWon = 0;
    int32_t m_bHit = 0;
    int32_t m_iTicks = 0;
    int32_t m_iFrame = 0;
    int32_t m_iLastFrame = 0;
};

// TACKLE: a stand tackle. The body steps through the contact offset and turns by the remaining
// turn until the contact frame; the foot wins the ball or catches the owner, and a tackle that
// wins nothing ends with a short recovery.
class CPlayerState_Tackle : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_TACKLE; }
    const char* GetStateName() override { return "TACKLE"; }
    // param: _State_Param_Tackle* (null: nothing).
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Tackle() override {}

    void SendBallReflect(int length);

    const _State_Param_Tackle& GetParam() const { return m_Param; }
    bool IsBallWon() const { return m_bBallWon != 0; }
    bool IsOpponentHit() const { return m_bHit != 0; }

private:
    void Finish();

    _State_Param_Tackle m_Param = {};
    _PlayerKeyFrameInfo m_Key = {};
    CPlayer* m_pOpponent = nullptr;
    int32_t m_bBallWon = 0;
    int32_t m_bHit = 0;
    int32_t m_iTicks = 0;
    int32_t m_iFrame = 0;
    int32_t m_iLastFrame = 0;
    M3DXVector3 m_Step;
    // Angle units turned per frame before the contact.
    int32_t m_iTurnSpeed = 0;
    // Frames of the recovery after a tackle that won nothing (0 while none runs).
    int32_t m_iRecoveryFrames = 0;
    int32_t m_iRecoveryTicks = 0;
};
