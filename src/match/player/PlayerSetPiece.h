#pragma once
// The taker of a dead ball: the Placement command and PLACEMENT state (free kicks, goal kicks,
// corners, penalty kicks) and the ThrowIn command and THROWIN state.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"

#include <cstdint>

class CInput;

// Set-piece kinds of the Placement record.
enum { PLACEMENT_KIND_DIRECT = 0, PLACEMENT_KIND_CORNER = 1, PLACEMENT_KIND_PENALTY = 2 };

// The Placement command's and PLACEMENT state's parameter.
struct _Cmd_Param_Placement {
    M3DXVector3 spot;
    int32_t kind = 0;
};
using _State_Param_Placement = _Cmd_Param_Placement;

// The ThrowIn command's and THROWIN state's parameter.
struct _Cmd_Param_ThrowIn {
    // Receiver's on-field index, -1 none.
    int32_t receiver = 0;
    M3DXVector3 point;
};
using _State_Param_ThrowIn = _Cmd_Param_ThrowIn;

// The thrower's command: it plays the THROWIN state and ends with it.
class CPlayerCmd_ThrowIn : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_THROWIN; }
    void UpdateCommand() override;
    // param: _Cmd_Param_ThrowIn*.
    void OnCommand(void* param) override;
    void Initialize(CPlayer* player) override;
    ~CPlayerCmd_ThrowIn() override {}

private:
    int32_t m_iPhase = 0;
    _Cmd_Param_ThrowIn m_Param = {};
};

// The taker's command at a free kick, goal kick, corner or penalty: it plays the PLACEMENT state
// and, for a human taker, turns his finished power gauge into the kick.
class CPlayerCmd_Placement : public CPlayerCommand {
public:
    int GetType() override { return PLAYER_COMMAND_PLACEMENT; }
    void UpdateCommand() override;
    // param: _Cmd_Param_Placement*.
    void OnCommand(void* param) override;
    void Initialize(CPlayer* player) override;
    ~CPlayerCmd_Placement() override {}

private:
    // The kick a human's finished gauge asks for.
    void StartKick();
    int32_t m_iPhase = 0;
    _Cmd_Param_Placement m_Param = {};
};

// THROWIN: the thrower stands on the touchline with the ball in his hands, aims (a human) or waits
// (the computer) and throws it to a team-mate.
class CPlayerState_ThrowIn : public CPlayerState {
public:
    // Also takes the lengths of the throw's two animations.
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_THROWIN; }
    const char* GetStateName() override { return "THROWIN"; }
    // param: _State_Param_ThrowIn* (null: nothing).
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_ThrowIn() override {}

    void LocateReceiver();
    void BoundaryAngle();
    void SendBallOut();
    void StartAction();

    CPlayer* GetReceiver() const { return m_pReceiver; }
    bool IsAiming() const { return m_bAiming != 0; }
    int GetSideFlag() const { return m_iSideFlag; }

private:
    _State_Param_ThrowIn m_Param = {};
    CInput* m_pInput = nullptr;
    CPlayer* m_pReceiver = nullptr;
    int32_t m_bCamera = 0;
    // 1 when the throw is taken from the z < 0 touchline.
    int32_t m_iSideFlag = 0;
    int32_t m_bAiming = 0;
    int32_t m_iTicks = 0;
    int32_t m_iSteps = 0;
    // Frames of "Throw_In.anim" and "Throw_In_Ready.anim", less 2.
    int32_t m_iThrowLength = 0;
    int32_t m_iReadyLength = 0;
};

// PLACEMENT: the taker stands by the ball on its spot, a human aims and charges his kick, the
// computer waits its time; the kick itself is left to the kick commands.
class CPlayerState_Placement : public CPlayerState {
public:
    void Initialize(CPlayer* player) override;
    int GetState() override { return PLAYER_STATE_PLACEMENT; }
    const char* GetStateName() override { return "PLACEMENT"; }
    // param: _State_Param_Placement* (null: nothing).
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Placement() override {}

    void LocateReceiver();
    void BoundaryAngle();
    void StartAction();

    const _State_Param_Placement& GetParam() const { return m_Param; }
    int GetAimAngle() const { return m_iAimAngle; }
    int GetBaseAngle() const { return m_iBaseAngle; }
    const M3DXVector3& GetStandPoint() const { return m_StandPoint; }
    CPlayer* GetReceiver() const { return m_pReceiver; }
    int GetSteps() const { return m_iSteps; }

private:
    bool IsLocalTaker() const;
    void SetCamera();

    _State_Param_Placement m_Param = {};
    CInput* m_pInput = nullptr;
    int32_t m_bCamera = 0;
    M3DXVector3 m_StandPoint;
    M3DXVector3 m_Aim;
    // The camera follows the aim angle through a pointer.
    int m_iAimAngle = 0;
    int32_t m_iBaseAngle = 0;
    CPlayer* m_pReceiver = nullptr;
    int32_t m_iCornerSide = 0;
    int32_t m_iTicks = 0;
    int32_t m_iSteps = 0;
    int32_t m_iPrevSteps = 0;
};
