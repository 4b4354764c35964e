/*
 * Turns the keys of one input into a kick request with a kind, a power and extras such as feint,
 * chip and pressure. Update takes the gauge from idle through charging, while a key is held, to
 * ready, which Finish sets; some kicks skip the charge. A ready request stays in m_Result until it
 * is cleared or replaced, and GetPowerGuageResult copies it without using it up. JustShoot and the
 * SetDirectCommand methods write the same result without keys, either in one call or as a start,
 * progress and end sequence.
 */
#include "match/ActionPowerGuage.h"

#include "engine/KeyBits.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/Team.h"

namespace {

// Key bits the gauge reads (the touch gestures behind them in CInput's table).
constexpr int kShortPassKey = KEY_PASS;   // B tapped
constexpr int kThroughKey = KEY_THROUGH_PASS;    // B held
constexpr int kFullLongKey = KEY_FULL_LONG_PASS;  // B swiped left
constexpr int kShotKey = KEY_SHOOT;      // A
constexpr int kChipKey = KEY_CHIP;     // A swiped up or down
constexpr int kLongPassKey = KEY_LONG_PASS; // B swiped up or down
constexpr int kLongFeintKey = KEY_LONG_FEINT;
constexpr int kOneTwoKey = KEY_ONE_TWO; // B tapped twice
constexpr int kShotFeintKey = KEY_SHOT_FEINT;
constexpr int kHoldCounterKey = KEY_UP_LEFT;

// Deep in the own half a shot is a clearance; a shot from the own half aims low.
constexpr int kClearanceLine = -67584;
// A cross needs this much width inside the attacked penalty area.
constexpr int kCrossWidth = 22784;
constexpr int kPressureDistance = 3600;
constexpr int kFarAway = 270336;

} // namespace

// A hold counter of -1 is stopped, and a penalty direction of -1 is unset. The speed of 15 lasts
// until a key press loads kChargeSpeed.
CActionPowerGuage::CActionPowerGuage()
    : m_nCommandDirection(-1)
    , m_iSpeed(15)
    , m_nPenaltyDirection(-1)
    , m_iHoldCounter(-1)
{
}

void CActionPowerGuage::Initialize(CInput* input)
{
    m_pInput = input;
    m_iOneTwo = 0;
}

int CActionPowerGuage::GetPowerGuageResult(_PowerGuage* out) const
{
    // Without a ready request the caller's structure is left untouched, so the return value has to
    // be checked.
    if (!m_bReady)
        return 0;
    *out = m_Result;
    return 1;
}

void CActionPowerGuage::ClearPowerGuage()
{
    // The one-two flag, the charge speed and both directions are not part of this reset and keep
    // their values.
    m_bCharging = false;
    m_bReady = false;
    m_Result = _PowerGuage{};
    m_iHoldCounter = -1;
}

void CActionPowerGuage::Finish()
{
    m_bCharging = false;
    m_bReady = true;
}

void CActionPowerGuage::StartCharge(int kind)
{
    // Feint, chip, pressure and readyFrames keep the values of the last request here; callers that
    // need them fresh reset them on their own.
    m_Result.kind = static_cast<uint16_t>(kind);
    m_Result.power = 0;
    m_bCharging = true;
    // A request not taken yet gives way to the new charge.
    m_bReady = false;
}

void CActionPowerGuage::MakeFeint()
{
    // Kind and power stay as charged, so the result still tells which kick is being feigned.
    Finish();
    m_Result.feint = 1;
    m_Result.pressure = 0;
}

void CActionPowerGuage::GrowPower()
{
    // Growth slows down as the speed falls, in whole numbers: speeds 15, 14 and 13 add 9, 9 and 8,
    // which makes 26 after three updates. The speed stops at 2, where 66 / 50 still adds 1; at
    // speed 1 the step would be 0 and the gauge would never fill.
    int power = m_Result.power + m_iSpeed * 33 / 50;
    if (m_iSpeed > 2)
        --m_iSpeed;
    m_Result.power = static_cast<uint16_t>(power > kFullPower ? kFullPower : power);
}

unsigned CActionPowerGuage::ReleaseKeyOf(int kind) const
{
    // A kind without a release key gives 0, and Update then skips the release test for it.
    switch (kind) {
    case POWERGUAGE_THROUGHPASS: return kThroughKey;
    case POWERGUAGE_LONGPASS: return kLongPassKey;
    case POWERGUAGE_LONGPASS_FULL: return kFullLongKey;
    case POWERGUAGE_SHOOT: return kShotKey;
    default: return 0;
    }
}

bool CActionPowerGuage::IsOpponentNearBall() const
{
    CPlayer* p = m_pInput->GetAssociatePlayer();
    CFootBall* ball = m_pInput->m_pManager ? m_pInput->m_pManager->m_pFootBall : nullptr;
    if (!ball || !p->m_pOpTeam)
        return false;
    // The distance is measured from the ball, not from the kicker. Exactly 3600 still counts as
    // near, and if no opponent takes part the start value stays and the answer is false.
    int nearest = kFarAway;
    for (int i = 0; i < 11; ++i) {
        CPlayer* op = p->m_pOpTeam->GetPlayer(i);
        if (op->m_iControlMode == CONTROL_MODE_OFF)
            continue;
        int d = CVectorHelper::Distance(op->m_Status.position.x - ball->m_Position.x,
                                        op->m_Status.position.z - ball->m_Position.z);
        if (d < nearest)
            nearest = d;
    }
    return nearest <= kPressureDistance;
}

void CActionPowerGuage::Update()
{
    // Losing the player drops a charge or a waiting request, so it cannot pass to the next player
    // tied to this input.
    CPlayer* p = m_pInput ? m_pInput->GetAssociatePlayer() : nullptr;
    if (!p) {
        ClearPowerGuage();
        return;
    }
    CInput& in = *m_pInput;
    CAIBase* managers = in.m_pManager;
    CTeamManager* tm = managers ? managers->m_pTeamManager : nullptr;
    CFootBall* ball = managers ? managers->m_pFootBall : nullptr;
    const int matchState = p->m_pShareStatus ? p->m_pShareStatus->matchState : tm ? tm->GetMatchState() : 0;
    const bool penalty = matchState == MATCH_STATE_PENALTY;

    // The counter runs only after a short pass has set it to 0; ClearPowerGuage stops it again
    // with -1.
    if (in.IsKeyHold(kHoldCounterKey) && m_iHoldCounter >= 0)
        ++m_iHoldCounter;

    if (penalty) {
        // -1 means that no direction is held, and the last one picked then stays in force.
        int d = in.GetHoldDirection();
        if (d != -1)
            m_nPenaltyDirection = static_cast<int16_t>(d);
    } else if (matchState == MATCH_STATE_FREEKICK && m_iShootFlag) {
        // A free-kick taker charging a shot curls it with the stick.
        if (in.IsKeyHold(KEY_LEFT))
            m_nPenaltyDirection = 12;
        else if (in.IsKeyHold(KEY_RIGHT))
            m_nPenaltyDirection = 4;
    }

    // A ready request may still be waiting in this branch, so a new key can replace it or turn it
    // into a feint. In a penalty the pass keys are not read and only the shot key works.
    if (!m_bCharging) {
        if (!penalty) {
            const _TeamShareStatus* share = p->m_pShareStatus ? p->m_pShareStatus : tm ? &tm->m_ShareStatus : nullptr;
            const bool possession = p->m_pTeam && p->m_pTeam->m_iInPossession == 1;
            // Without a share status the ball counts as loose.
            const bool looseBall = !share || !share->pBallOwner;
            const int kick = ball ? ball->m_eState : 0;
            const bool longBallFlying = kick == FOOTBALLSTATE_LONGPASS || kick == FOOTBALLSTATE_CROSS;

            if (in.IsKeyPressed(kShortPassKey) && (possession || looseBall || longBallFlying)) {
                // The last kind decides what the tap means. After a shot or long pass that is not
                // yet a feint it makes one; after a feint it becomes a short pass. With any other
                // kind a loose ball alone is not enough, and the tap does nothing without
                // possession or a long ball in flight.
                const bool shotOrLong = m_Result.kind == POWERGUAGE_SHOOT || m_Result.kind == POWERGUAGE_LONGPASS;
                if (shotOrLong && !m_Result.feint)
                    MakeFeint();
                else if (shotOrLong || possession || longBallFlying)
                    DoShortPass();
            } else if (in.IsKeyPressed(kLongPassKey) && (possession || longBallFlying)) {
                m_Result.feint = 0;
                m_iSpeed = kChargeSpeed;
                // The cross and the keeper's long pass below finish at once, so they go out with
                // this power of 0.
                m_Result.power = 0;
                m_Result.readyFrames = 0;
                const int z = p->m_Status.position.z;
                // Inside the zone the width test is strict on both sides: z = 23000 or -23000
                // makes a cross, z = 22784 does not. Outside open play the same key gives a long
                // pass instead.
                const bool crossing = p->IsMyPosInCrossingZone() ||
                                      (p->IsInForbiddenZone(0) && (z > kCrossWidth || z < -kCrossWidth));
                if (crossing && matchState == MATCH_STATE_OPENPLAY) {
                    m_Result.kind = POWERGUAGE_CROSS;
                    Finish();
                } else if (p->IsGK() && ball && ball->GetCapture() == p) {
                    // A goalkeeper who has captured the ball does not charge; his long pass is
                    // ready in the same update.
                    m_Result.kind = POWERGUAGE_LONGPASS;
                    Finish();
                } else {
                    StartCharge(POWERGUAGE_LONGPASS);
                }
            } else if (in.IsKeyPressed(kThroughKey) && possession) {
                StartCharge(POWERGUAGE_THROUGHPASS);
                m_Result.readyFrames = 0;
                m_iSpeed = kChargeSpeed;
            } else if (in.IsKeyPressed(kFullLongKey)) {
                // Unlike the other passes this one asks for neither possession nor a ball in
                // flight, and it goes out at full power without charging.
                m_Result.kind = POWERGUAGE_LONGPASS_FULL;
                m_Result.power = kFullPower;
                m_iSpeed = kChargeSpeed;
                m_Result.readyFrames = 0;
                Finish();
            }
        }

        // Tested after the pass keys and not as an alternative to them, so a shot pressed in the
        // same update overrides the pass just set up.
        if (in.IsKeyPressed(kShotKey)) {
            m_Result.shotVariant = POWERGUAGE_SHOT_ATTACK;
            m_Result.chip = in.IsKeyHold(kChipKey) ? 1 : 0;
            m_iSpeed = kChargeSpeed;
            m_iShotStart = 0;
            // ConvertPos gives x as seen by the player's own side, with the own half negative. So
            // -70000 is a clearance, -67584 and -30000 charge an own-half shot, and 5000 charges
            // an attacking shot.
            const int x = p->m_pTeam ? p->m_pTeam->ConvertPos(p->m_Status.position.x) : p->m_Status.position.x;
            if (x < kClearanceLine) {
                // A player under the placement command makes no clearance; the press only empties
                // the gauge.
                if (p->m_Status.command == PLAYER_COMMAND_PLACEMENT) {
                    ClearPowerGuage();
                } else {
                    m_Result.kind = POWERGUAGE_SHOOT;
                    m_Result.power = kFullPower;
                    m_Result.shotVariant = POWERGUAGE_SHOT_CLEARANCE;
                    Finish();
                }
            } else if (x < 0) {
                StartCharge(POWERGUAGE_SHOOT);
                // StartCharge leaves the variant alone, so this replaces the attacking one set at
                // the key press.
                m_Result.shotVariant = POWERGUAGE_SHOT_OWNHALF;
            } else {
                // The flag opens the free-kick curl further up. Outside a penalty the direction is
                // wiped at the press, so the curl comes from the stick in later updates; a penalty
                // keeps the direction picked before the press.
                m_iShootFlag = 1;
                StartCharge(POWERGUAGE_SHOOT);
                m_Result.feint = 0;
                if (!penalty)
                    m_nPenaltyDirection = -1;
            }
        }
    } else {
        const unsigned key = ReleaseKeyOf(m_Result.kind);
        const bool shot = m_Result.kind == POWERGUAGE_SHOOT;
        // Release is tested before feint and growth: if the key is let go in the same update as a
        // feint key is pressed, the real kick wins, with the power reached so far.
        if (key && in.IsKeyReleased(int(key))) {
            m_Result.pressure = 1;
            m_Result.feint = 0;
            // Only a shot looks at the opponents; a pass that ends by release keeps pressure 1.
            if (shot && !IsOpponentNearBall())
                m_Result.pressure = 0;
            Finish();
        } else {
            // Holding the chip key at any point of the charge is enough, as letting it go does not
            // take the chip back.
            if (shot && in.IsKeyHold(kChipKey))
                m_Result.chip = 1;
            if ((shot && in.IsKeyPressed(kShotFeintKey)) ||
                (m_Result.kind == POWERGUAGE_LONGPASS && in.IsKeyPressed(kLongFeintKey))) {
                MakeFeint();
            } else if (m_Result.power < kFullPower) {
                GrowPower();
            } else {
                // The update that fills the gauge only caps the power, and the request is finished
                // one update later even if the key is still held. That leaves one more update for
                // a release or a feint. Pressure is not set on this path.
                m_Result.feint = 0;
                Finish();
            }
        }
    }

    // This runs after the key handling, so a short pass made in this update already leaves with a
    // count of 1. The mask wraps the count to 0 after 65535.
    if (m_bReady)
        m_Result.readyFrames = (m_Result.readyFrames + 1) & 0xFFFF;
}

void CActionPowerGuage::DoShortPass()
{
    // A one-two once asked for is kept: a later single tap does not cancel it.
    m_iOneTwo = (m_iOneTwo || (m_pInput && m_pInput->IsKeyDoublePressed(kOneTwoKey))) ? 1 : 0;
    m_Result.kind = POWERGUAGE_SHORTPASS;
    m_Result.power = kFullPower;
    m_iHoldCounter = 0;
    m_Result.readyFrames = 0;
    Finish();
}

void CActionPowerGuage::JustShoot(int power)
{
    // -1 means no shot and leaves the gauge as it is. Other values are stored without the cap at
    // kFullPower.
    if (power == -1)
        return;
    m_Result.kind = POWERGUAGE_SHOOT;
    m_Result.power = static_cast<uint16_t>(power);
    m_Result.readyFrames = 0;
    Finish();
}

void CActionPowerGuage::SetDirectCommand_ShortPass(unsigned short dir, int oneTwo)
{
    m_Result.kind = POWERGUAGE_SHORTPASS;
    m_Result.power = kFullPower;
    if (oneTwo) {
        // A one-two ignores the direction passed in, and m_nCommandDirection keeps its earlier
        // value.
        m_iOneTwo = 1;
    } else {
        m_iOneTwo = 0;
        m_nCommandDirection = static_cast<int16_t>(dir);
    }
    Finish();
}

void CActionPowerGuage::DirectStart(int kind, bool chip)
{
    // The power starts at 0 and the Progress calls then set it; the charge speed is not reloaded
    // here.
    StartCharge(kind);
    m_Result.feint = 0;
    m_Result.chip = chip ? 1 : 0;
}

void CActionPowerGuage::DirectProgress(int n)
{
    // Power is computed from n and not added up, so n = 3 gives 30 whatever was there before, as
    // long as that is below kFullPower. Reaching full power finishes the request without waiting
    // for End. A negative n becomes 0, since the unsigned field would turn it into a large power.
    int power = 10 * n;
    if (power >= kFullPower) {
        m_Result.power = kFullPower;
        Finish();
    } else {
        m_Result.power = static_cast<uint16_t>(power < 0 ? 0 : power);
    }
}

void CActionPowerGuage::SetDirectCommand_LongPass_Start() { DirectStart(POWERGUAGE_LONGPASS, false); }
void CActionPowerGuage::SetDirectCommand_LongPass_Progress(unsigned short dir, int n)
{
    m_nCommandDirection = static_cast<int16_t>(dir);
    DirectProgress(n);
}
// Takes the power of the last Progress call. If that call already filled the gauge, finishing
// again changes nothing.
void CActionPowerGuage::SetDirectCommand_LongPass_End() { Finish(); }

void CActionPowerGuage::SetDirectCommand_ThroughPass_Start() { DirectStart(POWERGUAGE_THROUGHPASS, false); }
void CActionPowerGuage::SetDirectCommand_ThroughPass_Progress(unsigned short dir, int n)
{
    m_nCommandDirection = static_cast<int16_t>(dir);
    DirectProgress(n);
}
void CActionPowerGuage::SetDirectCommand_ThroughPass_End() { Finish(); }

void CActionPowerGuage::SetDirectCommand_Shoot_Start() { DirectStart(POWERGUAGE_SHOOT, false); }
void CActionPowerGuage::SetDirectCommand_Shoot_Progress(int n) { DirectProgress(n); }
void CActionPowerGuage::SetDirectCommand_Shoot_End() { Finish(); }

void CActionPowerGuage::SetDirectCommand_LobShoot_Start() { DirectStart(POWERGUAGE_SHOOT, true); }
void CActionPowerGuage::SetDirectCommand_LobShoot_Progress(unsigned short, int n) { DirectProgress(n); }
void CActionPowerGuage::SetDirectCommand_LobShoot_End() { Finish(); }

void CActionPowerGuage::SetDirectCommand_LobShoot()
{
    // Ready in one call at a fixed power of 60, with no Start, Progress or End around it.
    m_Result.kind = POWERGUAGE_SHOOT;
    m_Result.power = 60;
    m_Result.chip = 1;
    Finish();
}

void CActionPowerGuage::SetDirectCommand_FakeShoot(int)
{
    m_Result.kind = POWERGUAGE_SHOOT;
    m_Result.power = 60;
    // The same mark that MakeFeint sets, here without a charge having to run first.
    m_Result.feint = 1;
    Finish();
}
