// Fatigue, injury and the working abilities: players tire by running and by events, lose
// abilities as they tire, may be injured by fouls and carry a sprint reserve with the ball.
#include "match/player/Player.h"

#include "match/MatchLink.h"
#include "competition/DataBaseRecords.h"
#include "engine/KeyBits.h"
#include "match/Device.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/TickTrace.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerLocal.h"
#include "match/team/Team.h"

#include <string>

using playerlocal::DeviceOfShare;
using playerlocal::kSprintKey;
using playerlocal::OwnerOf;

namespace {

// The two tables go together by index: stamina 60 pairs with 30000, 100 with 64000, and
// UpdateFatigue interpolates between neighbours.
const int kStaminaPts[5] = {60, 70, 80, 90, 100};
const int kMaxDist[5] = {30000, 38500, 47000, 55500, 64000};
// Totals at which tiring lowers the abilities once more.
const int kFatigueSteps[4] = {75, 77, 79, 82};
// A player with this database flag keeps his abilities however tired he is.
constexpr int kNoFatigueFlag = 56;
// Fatigue is tuned for the shortest match; other lengths scale it.
float LengthScale(int setting)
{
    switch (setting) {
    case 1: return 1.0f / 2;
    case 2: return 1.0f / 3;
    case 3: return 1.0f / 4;
    case 4: return 5.0f / 2;
    default: return 1.0f;
    }
}

// The whole-number twin of LengthScale, so the cases must stay in step. Division drops the
// remainder: 25 becomes 8 at setting 2, and 62 at setting 4.
int ScaleByLength(int v, int setting)
{
    switch (setting) {
    case 1: return v / 2;
    case 2: return v / 3;
    case 3: return v / 4;
    case 4: return v * 5 / 2;
    default: return v;
    }
}

} // namespace

namespace {

// A player's fatigue: his events', his run's and the rest's adjustment.
float FatigueSum(const _PlayerFatigueInfo& f)
{
    // The events' part is a float, so scaled fractions add up instead of being lost.
    return f.eventFatigue + static_cast<float>(f.runFatigue) + static_cast<float>(f.restAdjust);
}

} // namespace

int CPlayer::GetCurrentFatigue() const { return m_pFatigue ? static_cast<int>(FatigueSum(*m_pFatigue)) : 0; }

// Counts the distance, moves the sprint reserve, then works out the run's fatigue and reapplies
// the abilities if that crosses a step. The reserve uses the total from before the new run
// fatigue.
void CPlayer::UpdateFatigue()
{
    if (TickTrace::IsEnabled())
        TickTrace::NotePlayer(GetTeamID(), m_iIndex, 't');
    if (!m_pTeam || !m_pFatigue || m_iIndex < 0 || m_iIndex > 10)
        return;
    if (m_pTeam->GetRedCard(m_iIndex))
        return;
    _PlayerFatigueInfo& f = *m_pFatigue;
    _PlayerStatus& st = m_Status;
    const CDevice* device = DeviceOfShare(m_pShareStatus);
    // The distance counter below leaves the sum alone.
    const float total = FatigueSum(f);
    const int oldTotal = static_cast<int>(total);

    // The distance counter as it now stands; nothing below changes it.
    const int distance = m_pTeam->IncOnFieldPlyScoreInfo(m_iIndex, PLYSCORE_DISTANCE);

    // The more tired he is, the less reserve he can hold: a total of 75 allows 25 * 500 = 12500,
    // and 100 allows none.
    const int cap = static_cast<int>((100.0f - total) * 500.0f);
    if (OwnerOf(this) != this) {
        if (f.sprintReserve < cap)
            f.sprintReserve += 200;
    } else {
        // His dribbling run speed, by the same formula as RunToWithBall uses. A higher target
        // speed counts as sprinting.
        const int v = st.runSpeed * (GetAbility(ABILITY_DRIBBLING) + 300) / 440;
        bool sprintKey = false;
        if (device && device->GetMatchLink() && device->m_pInputManager)
            if (CInput* input = device->m_pInputManager->GetInput(0))
                sprintKey = input->IsKeyHold(kSprintKey);
        if (sprintKey || st.behavior == PLAYER_BEHAVIOR_RUN_FAST || v < st.targetSpeed) {
            // Stamina slows the drain: each call costs 180 at stamina 60, 135 at 90 and 120 at
            // 100.
            if (f.sprintReserve > 0)
                f.sprintReserve -= 120 + (100 - GetAbility(ABILITY_STAMINA)) * 3 / 2;
        } else if (f.sprintReserve < cap) {
            f.sprintReserve += 200;
        }
        // An empty reserve holds the carrier to his dribbling pace.
        if (f.sprintReserve == 0 && v < st.targetSpeed) {
            st.targetSpeed = v;
            // Shortens the velocity to the lower speed but keeps its direction.
            st.velocity = CVectorHelper::Vec3FromCoordinateAndLen(v, st.velocity.x, st.velocity.z);
            st.velocity.y = 0;
        }
    }
    // The cap goes first and the floor of 0 second, because the cap itself turns negative once the
    // total passes 100.
    if (f.sprintReserve > cap)
        f.sprintReserve = cap;
    if (f.sprintReserve < 0)
        f.sprintReserve = 0;

    // Only the distance run moves the total within a tick.
    const int oldRunFatigue = f.runFatigue;
    // Only a pace within 100 of his run speed, or above it, brings the run's fatigue up to date.
    if (st.targetSpeed >= st.runSpeed - 100 && device && device->GetAIType() == AI_TYPE_NORMAL) {
        int s = GetAbility(ABILITY_STAMINA);
        s = s < 60 ? 60 : s > 99 ? 99 : s;
        // Stamina is held to 60 to 99, so the index is 0 to 3 and index + 1 stays inside the
        // tables. Stamina 75 gives index 1 and 38500 + 5 * 8500 / 10 = 42750.
        const int i = (s - 60) / 10;
        const int maxDistance =
            kMaxDist[i] + (s - kStaminaPts[i]) * (kMaxDist[i + 1] - kMaxDist[i]) / (kStaminaPts[i + 1] - kStaminaPts[i]);
        // Set afresh from the whole distance, not added to. Covering exactly maxDistance gives 25
        // before scaling by the match length.
        f.runFatigue = ScaleByLength(distance * 25 / maxDistance, device->m_NewMatchInfo.matchLength);
    }

    if (f.runFatigue == oldRunFatigue)
        return;
    const int newTotal = GetCurrentFatigue();
    // A step is crossed only by a higher total.
    if (newTotal > oldTotal && !GetDataBaseByte(kNoFatigueFlag)) {
        // One call is enough however many steps are crossed: going from 74 to 78 passes both 75
        // and 77, but the abilities are rebuilt as a whole.
        for (int step : kFatigueSteps)
            if (oldTotal < step && newTotal >= step) {
                ApplyPlayerStatistics();
                break;
            }
    }
}

void CPlayer::IncreaseFatigue(int amount)
{
    const CDevice* device = DeviceOfShare(m_pShareStatus);
    if (!m_pFatigue || !device)
        return;
    const int ai = device->GetAIType();
    if (ai == AI_TYPE_TRAINING || ai == AI_TYPE_COURSE_1 || ai == AI_TYPE_COURSE_2)
        return;
    // At setting 3 an amount of 3 adds 0.75, which the float field keeps.
    m_pFatigue->eventFatigue += static_cast<float>(amount) * LengthScale(device->m_NewMatchInfo.matchLength);
}

void CPlayer::RecoverFatigueAfterRest(int half)
{
    if (!m_pFatigue)
        return;
    // The adjustment is negative and gathers over the breaks, each later one giving back less:
    // after all three it is -11.
    if (half == PERIOD_FIRST_HALF)
        m_pFatigue->restAdjust -= 6;
    else if (half == PERIOD_SECOND_HALF)
        m_pFatigue->restAdjust -= 3;
    else if (half == PERIOD_EXTRA_FIRST)
        m_pFatigue->restAdjust -= 2;
    UpdateFatigue();
}

int CPlayer::CheckInjury(int chance)
{
    const CDevice* device = DeviceOfShare(m_pShareStatus);
    const int ai = device ? device->GetAIType() : AI_TYPE_NORMAL;
    if (ai == AI_TYPE_COURSE_1 || ai == AI_TYPE_COURSE_2 || ai == AI_TYPE_TRAINING || ai == 1)
        return 0;
    const int c = chance < 0 ? 0 : chance > 100 ? 100 : chance;
    // Chance, held to 0 to 100, is added to the risk he already carries: 20 on top of 50 injures
    // him on any draw up to 70.
    m_iInjured = m_iInjuryRisk + c >= Random(0, 100) ? 1 : 0;
    if (m_iInjured)
        ApplyPlayerStatistics();
    return m_iInjured;
}

void CPlayer::ApplyPlayerStatistics()
{
    if (!m_pTeam || !m_pAbility || m_iIndex < 0 || m_iIndex > 10)
        return;
    CTeam* team = m_pTeam;
    // Starts again from the restored abilities, so that repeated calls do not pile one reduction
    // on another.
    team->RestorePlayerAbility(m_iIndex);

    // Out of position in open play he plays below his best.
    const CDevice* device = DeviceOfShare(m_pShareStatus);
    if (GetMatchState() == MATCH_STATE_OPENPLAY && device && m_pDataBase) {
        int flags[11];
        CTeamManager::GetPlyDetailPosFlagFromTeamFormation(
            flags, const_cast<CDevice*>(device)->GetTeamFormationInfo(team->m_iFormation));
        if (!CTeamManager::CheckPlyPositionRole(m_pDataBase->positionBits, flags[m_iIndex]))
            team->PositionReducePlayerAbility(m_iIndex);
    }

    // Condition 2 is neutral and stands in when there is no fatigue record; each step away from it
    // is worth 3 points up or down.
    switch (m_pFatigue ? m_pFatigue->condition : 2) {
    case 4:
        team->IncPlayerAbility(m_iIndex, 6);
        break;
    case 3:
        team->IncPlayerAbility(m_iIndex, 3);
        break;
    case 1:
        team->IncPlayerAbility(m_iIndex, -3);
        break;
    case 0:
        team->IncPlayerAbility(m_iIndex, -6);
        break;
    default:
        if (m_iInjured)
            team->SetInjuryPlayerAbility(m_iIndex);
        break;
    }

    if (GetCurrentFatigue() == 75) {
        if (!GetDataBaseByte(kNoFatigueFlag))
            team->IncPlayerAbility(m_iIndex, -12);
        m_iInjuryRisk = 50;
    }
    if (m_iInjuryRisk > 100)
        m_iInjuryRisk = 100;

    // Read after all the changes above, so the speeds follow his present ability; below 60 he gets
    // no slower.
    int a = GetAbility(ABILITY_SPEED);
    if (a < 60)
        a = 60;
    _PlayerStatus& st = m_Status;
    st.walkSpeed = static_cast<uint16_t>(MakeValuePercent(206, a));
    st.jogSpeed = static_cast<uint16_t>(MakeValuePercent(550, a));
    // Ability 60 gives 1650 - 990 = 660 and ability 90 gives 750.
    st.runSpeed = static_cast<uint16_t>(1650 - (((390 - a) * 6) >> 1));
    // Ability 60 gives 1650 - 720 = 930 and ability 90 gives 1155, so ability matters more to the
    // sprint than to the run.
    st.sprintSpeed = static_cast<uint16_t>(1650 - (((100 - a) * 15 + 840) >> 1));
}
