#pragma once
// CActionPowerGuage: turns the kick keys of one controller into kick requests. Once per tick, for
// the footballer its CInput controls, Update charges a kick while its key is held and finishes it
// on release or at full power, or finishes some kicks at once; the finished request (_PowerGuage)
// waits until the player's input handling takes it and turns it into a kick command. It also
// remembers a pending one-two and the direction a penalty or free-kick taker holds. Each CInput
// owns one; the match screen draws the gauge from the same record.

#include <cstdint>

class CInput;

// Kick kinds of a request.
enum {
    POWERGUAGE_LONGPASS = 1,
    POWERGUAGE_SHORTPASS = 2,
    POWERGUAGE_SHOOT = 4,
    POWERGUAGE_LONGPASS_FULL = 0x8001,
    POWERGUAGE_THROUGHPASS = 0x8002,
    POWERGUAGE_CROSS = 0xC001
};

// Shot variants.
enum { POWERGUAGE_SHOT_ATTACK = 0, POWERGUAGE_SHOT_CLEARANCE = 1, POWERGUAGE_SHOT_OWNHALF = 2 };

struct _PowerGuage {
    uint16_t kind = 0;
    uint16_t power = 0;      // 0..100
    int32_t pressure = 0;    // released by key (for a shot: with an opponent close to the ball)
    int32_t shotVariant = 0;
    int32_t chip = 0;
    int32_t feint = 0;
    int32_t readyFrames = 0; // updates since the result became ready, counted in 16 bits
};

class CActionPowerGuage {
public:
    static const int kFullPower = 100;
    static const int kChargeSpeed = 19;

    CActionPowerGuage();
    virtual ~CActionPowerGuage() {}

    void Initialize(CInput* input);
    // Once per tick for the controlled player.
    void Update();

    // Copies a finished request and returns 1; 0 while none is ready. The request stays until
    // ClearPowerGuage.
    int GetPowerGuageResult(_PowerGuage* out) const;
    void GetSyncPowerGuageResult(_PowerGuage* out) const { *out = m_Result; }
    void ClearPowerGuage();

    void DoShortPass();
    void DoOneTwoPass() { m_iOneTwo = 1; }
    void ClearOneTwoPass() { m_iOneTwo = 0; }
    int IsOneTwoPass() const { return m_iOneTwo; }
    // A shot of that power, ready at once (a multiplayer peer's shot); nothing for -1.
    void JustShoot(int power);

    void SetShootFlag() { m_iShootFlag = 1; }
    void ResetShootFlag() { m_iShootFlag = 0; }
    int GetShootFlag() const { return m_iShootFlag; }
    void SetHoldDirectionWhenPenalty(short d) { m_nPenaltyDirection = d; }
    short GetHoldDirectionWhenPenalty() const { return m_nPenaltyDirection; }
    short GetDirectCommandDirection() const { return m_nCommandDirection; }
    void ClearDirectCommandDirection() { m_nCommandDirection = -1; }

    bool IsCharging() const { return m_bCharging; }
    bool IsReady() const { return m_bReady; }
    const _PowerGuage& GetResult() const { return m_Result; }
    int GetHoldCounter() const { return m_iHoldCounter; }
    // A new footballer starts from an empty gauge.
    void ResetPower() { m_Result.power = 0; }

    // Kicks drawn directly on the screen: power = 10 x progress.
    void SetDirectCommand_ShortPass(unsigned short dir, int oneTwo);
    void SetDirectCommand_LongPass_Start();
    void SetDirectCommand_LongPass_Progress(unsigned short dir, int n);
    void SetDirectCommand_LongPass_End();
    void SetDirectCommand_ThroughPass_Start();
    void SetDirectCommand_ThroughPass_Progress(unsigned short dir, int n);
    void SetDirectCommand_ThroughPass_End();
    void SetDirectCommand_Shoot_Start();
    void SetDirectCommand_Shoot_Progress(int n);
    void SetDirectCommand_Shoot_End();
    void SetDirectCommand_LobShoot_Start();
    void SetDirectCommand_LobShoot_Progress(unsigned short dir, int n);
    void SetDirectCommand_LobShoot_End();
    void SetDirectCommand_LobShoot();
    void SetDirectCommand_FakeShoot(int);

private:
    void StartCharge(int kind);
    void Finish();
    void MakeFeint();
    void GrowPower();
    unsigned ReleaseKeyOf(int kind) const;
    bool IsOpponentNearBall() const;
    void DirectStart(int kind, bool chip);
    void DirectProgress(int n);

    int16_t m_nCommandDirection = 0;
    int32_t m_iOneTwo = 0;
    CInput* m_pInput = nullptr;
    bool m_bCharging = false;
    bool m_bReady = false;
    _PowerGuage m_Result{};
    int32_t m_iShootFlag = 0;
    int32_t m_iShotStart = 0; // cleared when a shot charge starts; nothing reads it
    int32_t m_iSpeed = 0;
    int16_t m_nPenaltyDirection = 0;
    int32_t m_iHoldCounter = 0;
};
