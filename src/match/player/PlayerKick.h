#pragma once
// Kicks: the ShortPass, LongPass and Shoot commands, with which the team AI orders a kick and the
// player dribbles to the ball until it can be taken, and the SHORTPASS, LONGPASS and SHOOT states
// that play the kicking animation and send the ball at its key frame. CPlayer::ShortPass,
// LongPass and Shoot turn a kicking action found by the contact prediction into a state.

#include "engine/m3d/M3DXVector.h"
#include "match/player/PlayerCommand.h"
#include "match/player/PlayerState.h"
#include "match/AnimationStore.h"

#include <cstdint>

// The common head of the kick states' parameters, filled from the prediction's record.
struct _State_Param_Kick {
    int32_t behavior = 0;
    // Sector from the player to the target.
    int32_t kickDirection = 0;
    // Sectors turned during the wind-up (0 when built by CPlayer).
    int32_t turnSteps = 0;
    // The player's movement to the kicking point.
    M3DXVector3 movement;
    int32_t lowest = 0;
    int32_t highest = 0;
    // State to resume after the kick (0 none).
    int32_t resumeState = 0;
    M3DXVector3 target;
};

struct _State_Param_ShortPass : _State_Param_Kick {
    // 1: a through pass or a one-two return.
    int32_t through = 0;
    CPlayer* pReceiver = nullptr;
    int32_t power = 0;
};

struct _State_Param_LongPass : _State_Param_Kick {
    CPlayer* pReceiver = nullptr;
    // 0 long pass, 1 long through pass, 2 human cross, 8 computer cross; the target's y carries
    // the power.
    int32_t kind = 0;
};

struct _State_Param_Shoot : _State_Param_Kick {
    int32_t power = 0; // 0..100
    int32_t curl = 0;
};

// The pass commands' parameter; a long-pass target with y equal to 1 marks a cross.
struct _Cmd_Param_ShortPass {
    CPlayer* pReceiver = nullptr;
    M3DXVector3 target;
};
using _Cmd_Param_LongPass = _Cmd_Param_ShortPass;

struct _Cmd_Param_Shoot {
    CPlayer* pReceiver = nullptr;
    M3DXVector3 target;
    int32_t power = 0;
};

// What the three kick commands share: wait for the current state, try the kick, or dribble to
// the ball and try again every tick.
class CPlayerCmd_Kick : public CPlayerCommand {
public:
    void UpdateCommand() override;
    // 0 waiting for the current state, 1 running to the ball, 2 kicking, 3 done.
    int GetPhase() const { return m_iPhase; }

protected:
    void Begin(CPlayer* receiver, const M3DXVector3& target, int power);
    void DoActionOrDoRun();
    // The action code the command tries (first try and retries).
    virtual int GetActionCode(bool retry) const = 0;
    virtual int GetKickState() const = 0;

    CPlayer* m_pReceiver = nullptr;
    M3DXVector3 m_Target;
    int32_t m_iPower = 0;
    int32_t m_iPhase = 0;
};

class CPlayerCmd_ShortPass : public CPlayerCmd_Kick {
public:
    int GetType() override { return PLAYER_COMMAND_SHORTPASS; }
    // param: _Cmd_Param_ShortPass*.
    void OnCommand(void* param) override;
    ~CPlayerCmd_ShortPass() override {}

protected:
    int GetActionCode(bool) const override;
    int GetKickState() const override { return PLAYER_STATE_SHORTPASS; }
};

class CPlayerCmd_LongPass : public CPlayerCmd_Kick {
public:
    int GetType() override { return PLAYER_COMMAND_LONGPASS; }
    // param: _Cmd_Param_LongPass*.
    void OnCommand(void* param) override;
    ~CPlayerCmd_LongPass() override {}

protected:
    int GetActionCode(bool retry) const override;
    int GetKickState() const override { return PLAYER_STATE_LONGPASS; }
};

class CPlayerCmd_Shoot : public CPlayerCmd_Kick {
public:
    int GetType() override { return PLAYER_COMMAND_SHOOT; }
    // param: _Cmd_Param_Shoot*.
    void OnCommand(void* param) override;
    ~CPlayerCmd_Shoot() override {}

protected:
    int GetActionCode(bool) const override;
    int GetKickState() const override { return PLAYER_STATE_SHOOT; }
};

// The frame the three kick states share: the wind-up to the key frame, the contact there, the
// run-out and the end.
class CPlayerState_Kick : public CPlayerState {
public:
    bool HasKicked() const { return m_bKicked; }

protected:
    // perFrameDivisor: key frame + 1 (short pass, shot) or key frame (long pass).
    void StartKick(const _State_Param_Kick& param, int perFrameDivisor);
    // Ticks within half a tick of the key frame.
    bool AtKeyFrame() const;
    // The kick is over: facing, stop, completion and hand-back.
    void EndKick(bool keepFacing);
    // Runs along the facing (or another sector) at a speed after the key frame.
    void RunAfterKey(int speed, int sector);

    _State_Param_Kick m_Kick = {};
    _PlayerKeyFrameInfo m_KeyFrame = {};
    M3DXVector3 m_PerFrame;
    int32_t m_iFrameCount = 0;
    int32_t m_iTurnRate = 0;
    int32_t m_iTime = 0;
    int32_t m_iFrame = 0;
    int32_t m_iStartDirection = 0;
    // The ball was moving faster than 1050 a step when the kick began.
    bool m_bFastBall = false;
    bool m_bKicked = false;
    // A feint touched the ball to this point.
    bool m_bFakeTouched = false;
    M3DXVector3 m_FakeTouchPoint;
};

class CPlayerState_ShortPass : public CPlayerState_Kick {
public:
    int GetState() override { return PLAYER_STATE_SHORTPASS; }
    const char* GetStateName() override { return "SHORTPASS"; }
    // param: _State_Param_ShortPass*.
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_ShortPass() override {}

    // A human's one-two request after a pass to a computer team-mate.
    void CheckOneTwoPass();
    const _State_Param_ShortPass& GetParam() const { return m_Param; }

private:
    void UpdateCollideWithBall();
    // The pass steered past an opponent standing on its line.
    M3DXVector3 SteerAroundOpponents(const M3DXVector3& from, const M3DXVector3& aim) const;

    _State_Param_ShortPass m_Param = {};
    bool m_bOneTwoChecked = false;
};

class CPlayerState_LongPass : public CPlayerState_Kick {
public:
    int GetState() override { return PLAYER_STATE_LONGPASS; }
    const char* GetStateName() override { return "LONGPASS"; }
    // param: _State_Param_LongPass*.
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_LongPass() override {}

    const _State_Param_LongPass& GetParam() const { return m_Param; }
    int GetPower() const { return m_iPower; }

private:
    void UpdateCollideWithBall();

    _State_Param_LongPass m_Param = {};
    int32_t m_iPower = 0;
};

class CPlayerState_Shoot : public CPlayerState_Kick {
public:
    int GetState() override { return PLAYER_STATE_SHOOT; }
    const char* GetStateName() override { return "SHOOT"; }
    // param: _State_Param_Shoot*.
    void Start(void* param) override;
    void Update() override;
    ~CPlayerState_Shoot() override {}

    // The shot's loft and extra power from how the shooter meets the ball.
    int GetShootAngleAdd() const;
    int GetShootSpeedAdd() const;
    const _State_Param_Shoot& GetParam() const { return m_Param; }

private:
    void UpdateShoot();
    void Commentate();

    _State_Param_Shoot m_Param = {};
    // 0 kicking, 1 getting up after a bicycle kick or a diving header.
    int32_t m_iPhase = 0;
    int32_t m_iStartFacing = 0;
};
