#pragma once
// The goalkeeper: the GK_Wait and GK_RushOut commands and the GK_GUARDMOVE, GK_SAVE, GK_KICKOUT
// and GK_RUNWITHBALL states.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"
#include "match/view/AnimationManager.h"

#include <cstdint>

// The GK_SAVE state's start record: the body's remaining travel to the contact, the save
// behaviour's key-frame record and id, and the frames until the ball reaches the keeper.
struct _State_Param_GK_Save {
    M3DXVector3 contactOffset;
    _PlayerKeyFrameInfo keyFrame;
    int32_t frames;
};

// The GK_KICKOUT state's start record.
struct _State_Param_GK_KickOut {
    int32_t kind; // 0 drop kick, 1 long throw, 2 short throw
    CPlayer* pReceiver;
    // y = 0.
    M3DXVector3 target;
};

// Interim: stands the keeper in WAIT and keeps running; the keeper developer builds the command
// here.
class CPlayerCmd_GK_Wait : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_GK_WAIT; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_GK_Wait() override {}

private:
    int32_t m_iPhase = 0;
};

// Interim: completes at once; the keeper developer builds the command here. Its parameter is a
// pointer to the ordered flag.
class CPlayerCmd_GK_RushOut : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_GK_RUSHOUT; }
    void UpdateCommand() override;
    void OnCommand(void* param) override;
    ~CPlayerCmd_GK_RushOut() override {}
};

// Interim: completes at once; the keeper developer builds the state here.
class CPlayerState_GK_GuardMove : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_GK_GUARDMOVE; }
    const char* GetStateName() override { return "GK_GUARDMOVE"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_GK_GuardMove() override {}
};

// Interim: completes at once; the keeper developer builds the state here.
class CPlayerState_GK_Save : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_GK_SAVE; }
    const char* GetStateName() override { return "GK_SAVE"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_GK_Save() override {}
};

// Interim: completes at once; the keeper developer builds the state here.
class CPlayerState_GK_KickOut : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_GK_KICKOUT; }
    const char* GetStateName() override { return "GK_KICKOUT"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_GK_KickOut() override {}
};

// Interim: completes at once; the keeper developer builds the state here.
class CPlayerState_GK_RunWithBall : public CPlayerState {
public:
    int GetState() override { return PLAYER_STATE_GK_RUNWITHBALL; }
    const char* GetStateName() override { return "GK_RUNWITHBALL"; }
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_GK_RunWithBall() override {}
};
