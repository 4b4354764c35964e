// The match clock: added time, the end of each period, extra time, the shoot-out and the end of
// the match.
#include "match/TeamManager.h"

#include "match/MatchLink.h"
#include "competition/IMatchRuler.h"
#include "competition/MatchResult.h"
#include "competition/Tournament.h"
#include "engine/SoundManager.h"
#include "match/Device.h"
#include "match/FootBall.h"

// Runs in open play of a normal match only. The clock advances to the end of a period, then added
// time is counted separately until EnterHalfTime finds a moment to stop.
void CTeamManager::UpdateMatchTime()
{
    _TeamShareStatus& s = m_ShareStatus;
    if (s.matchState != MATCH_STATE_OPENPLAY || !m_pDevice || m_pDevice->GetAIType() != AI_TYPE_NORMAL)
        return;
    const int step = m_pDevice->GetClockStep();
    // The clock stands still during added time.
    if (s.addedTimeFlag) {
        // EnterHalfTime may decline while an attack is on. The counter then stays at or above the
        // length, and the question is put again on each open-play tick.
        s.addedTimeCounter += step;
        if (s.addedTimeCounter >= s.addedTimeLength)
            EnterHalfTime();
        return;
    }
    s.clock += step;
    // Every clock step divides these, so they are met exactly.
    if (s.clock == kFirstHalfEnd || s.clock == kSecondHalfEnd) {
        s.addedTimeFlag = 1;
        s.addedTimeCounter = 0;
        // The bounds are 1 and 3 minutes after the first half, 1 and 5 after the second, converted
        // into clock units.
        s.addedTimeLength = Random(1, s.clock == kFirstHalfEnd ? 3 : 5) * kClockPerMinute;
    } else if (s.clock == kExtraFirstEnd || s.clock == kExtraSecondEnd) {
        // Extra-time halves end as soon as the ball is safe.
        s.addedTimeFlag = 1;
        // With length 0 the next open-play tick already asks EnterHalfTime, since the counter plus
        // one step is not below 0.
        s.addedTimeCounter = 0;
        s.addedTimeLength = 0;
    }
}

// SetMatchState runs with the flag already down but with the counter still holding the added time
// played; the counter is cleared afterwards.
void CTeamManager::EndPeriod()
{
    m_ShareStatus.addedTimeFlag = 0;
    SetMatchState(MATCH_STATE_PERIODEND, &m_Team[0], -1, -1);
    m_ShareStatus.addedTimeCounter = 0;
}

// Ends the period only if that breaks off no attack; otherwise it returns without effect and has
// to be called again. The position of the ball decides which test applies.
void CTeamManager::EnterHalfTime()
{
    const _TeamShareStatus& s = m_ShareStatus;
    const int x = m_pFootBall ? m_pFootBall->m_Position.x : 0;
    const bool openPlay = s.matchState == MATCH_STATE_OPENPLAY;
    // Both limits belong to the middle zone, where open play may stop whoever has the ball.
    if (x >= -kSafeHalf && x <= kSafeHalf) {
        if (openPlay)
            EndPeriod();
        return;
    }
    // In an end quarter the period ends only while the side defending that goal has the ball.
    CTeam* defending = x > kSafeHalf ? (m_Team[0].m_iAttackFlag ? &m_Team[1] : &m_Team[0])
                                     : (m_Team[0].m_iAttackFlag ? &m_Team[0] : &m_Team[1]);
    // If team 0 plays towards +x, a ball beyond +kSafeHalf is in front of team 1's goal, so team 1
    // defends. Both the present and the previous owner must be defenders; a loose ball or one just
    // won from the attackers does not count.
    const bool held = s.pBallOwner && s.pPrevBallOwner && s.pBallOwner->m_pTeam == defending &&
                      s.pPrevBallOwner->m_pTeam == defending;
    // A throw-in or goal kick for the defenders is as good as possession. Corners and free kicks
    // are not.
    const bool restart = (s.matchState == MATCH_STATE_THROWIN || s.matchState == MATCH_STATE_GOALKICK) &&
                         s.pRestartTeam == defending;
    if (held || restart)
        EndPeriod();
}

// Tells whether the match is over at the end of the current period: 1 for over, 0 for another
// period or a shoot-out. It depends on period, score, match type and competition, so its answer
// changes as soon as ContinueMatch moves the period.
int CTeamManager::CanEndMatch()
{
    const _TeamShareStatus& s = m_ShareStatus;
    CTournament* tournament = CTournament::GetTournament();
    IMatchRuler* ruler = tournament && tournament->IsInTournament() ? tournament->GetCurTournament() : nullptr;
    const int matchType = m_pDevice ? m_pDevice->m_NewMatchInfo.matchType : 0;
    const bool shootOutFlag = s.penaltiesAfterNormalTime != 0;

    bool drawn = m_Team[0].m_iGoals == m_Team[1].m_iGoals;
    // In a competition the ruler decides what counts as a draw, and its answer replaces the plain
    // comparison of goals.
    if (ruler) {
        MatchResult result;
        GetMatchResult(result);
        drawn = ruler->IsDraw(result);
    }

    switch (s.period) {
    case PERIOD_FIRST_HALF:
        return 0;
    case PERIOD_SECOND_HALF:
        // Type 0 stops here even when level, unless a friendly has the shoot-out flag. A 1-1
        // friendly without the flag gives 1; with it, 0, and ContinueMatch goes to penalties. The
        // other types stop only with a winner.
        if (matchType == 0 && (ruler || !shootOutFlag))
            return 1;
        return drawn ? 0 : 1;
    case PERIOD_EXTRA_FIRST:
        // Silver and golden goal: a lead after the first extra-time half decides.
        return (matchType == 2 || matchType == 3) && !drawn ? 1 : 0;
    case PERIOD_EXTRA_SECOND:
        if (!drawn)
            return 1;
        // Still level after extra time: a competition match goes on to penalties whatever the flag
        // says, a friendly only if the flag is set.
        return !ruler && !shootOutFlag ? 1 : 0;
    case PERIOD_SHOOTOUT:
        return 1;
    default:
        return 0;
    }
}

// Called once a period is over. It ends the match, opens the shoot-out or moves on to the break,
// in that order of tests.
void CTeamManager::ContinueMatch()
{
    _TeamShareStatus& s = m_ShareStatus;
    const bool client = m_pDevice && m_pDevice->IsClient();
    if (CanEndMatch()) {
        // On a multiplayer client the host ends the match.
        if (!client)
            EndMatch();
        return;
    }
    const int matchType = m_pDevice ? m_pDevice->m_NewMatchInfo.matchType : 0;
    // The score need not be tested: for such a match CanEndMatch answered 0 above only because it
    // is level.
    const bool drawnFriendly = s.period == PERIOD_SECOND_HALF && s.penaltiesAfterNormalTime && !IsInCompetition() &&
                               matchType == 0;
    if (s.period == PERIOD_EXTRA_SECOND || drawnFriendly) {
        // Period and kick index are set before the penalty state, whose handling asks for both. A
        // client sets them as well but leaves the state change to the host.
        s.period = PERIOD_SHOOTOUT;
        s.shootOutKickIndex = 0;
        if (CSoundManager* sound = Sound())
            sound->StopBGM();
        if (!client)
            SetMatchState(MATCH_STATE_PENALTY, &m_Team[0], -1, -1);
        return;
    }
    SetMatchState(MatchLink() ? MATCH_STATE_HANDOVER : MATCH_STATE_HIGHLIGHTS,
                  nullptr, -1, -1);
    if (CSoundManager* sound = Sound())
        sound->Stop();
}

// The lobby is told before the state changes. A client does not come here from ContinueMatch; it
// reports the end when it takes over PERIODEND.
void CTeamManager::EndMatch()
{
    if (IsOnlineLobbyMatch())
        MatchLink()->OnLobbyMatchEnd();
    SetMatchState(MatchLink() ? MATCH_STATE_HANDOVER : MATCH_STATE_HIGHLIGHTS,
                  nullptr, -1, -1);
}

// Closes kick k and either ends the shoot-out or opens the next. Kicks count from 0, even ones for
// team 0 and odd ones for team 1, and the goals must already include kick k.
void CTeamManager::UpdateShootOut()
{
    _TeamShareStatus& s = m_ShareStatus;
    s.commentId = 21;
    const int k = s.shootOutKickIndex;
    const int g0 = m_Team[0].m_iGoals, g1 = m_Team[1].m_iGoals;
    bool decided = false;
    if (k <= 9) {
        // The first five kicks each: decided once the trailing side cannot catch up with the
        // kicks it has left.
        const int h = (9 - k) / 2;
        // After an even kick team 0 has h kicks left and team 1 has h + 1; after an odd one both
        // have h. With k = 6, h is 1: 4-1 is decided because 4 > 1 + 1 + 1, while 3-1 is not. With
        // k = 5, h is 2 and 3-0 is decided.
        if ((k & 1) == 0)
            decided = g0 > g1 + 1 + h || g0 + h < g1;
        else
            decided = g1 > g0 + h || g0 > g1 + h;
    } else {
        // Sudden death: decided after each pair of kicks.
        decided = (k & 1) != 0 && g0 != g1;
    }
    // A kick not marked as scored by now counts as missed. This comes before the decision, so the
    // last kick is recorded too.
    if (GetShootOutResult(k) != 1)
        SetShootOutResult(k, -1);
    if (decided) {
        SetMatchState(MATCH_STATE_PERIODEND, &m_Team[0], -1, -1);
        return;
    }
    s.shootOutKickIndex = k + 1;
    // Opens the next kick as undecided. From kick 10 on this also clears the board slot, which
    // still shows the result of ten kicks earlier.
    SetShootOutResult(k + 1, 0);
    SetMatchState(MATCH_STATE_PENALTY, &m_Team[(k + 1) % 2], -1, -1);
}

namespace {

// The board slot of a kick.
int BoardSlot(int kick) { return ((kick % 10) + 10) % 10; }

} // namespace

// Keeps two records: the full list, which grows with the kicks, and the ten-slot board in the
// shared status, where kick 12 overwrites slot 2. Negative kicks are ignored.
void CTeamManager::SetShootOutTaker(int kick, int side, int place)
{
    if (kick < 0)
        return;
    // Kicks may be set out of order; entries skipped over are filled with side and place -1 and
    // result 0.
    if (kick >= GetShootOutKickCount())
        m_ShootOutKicks.resize(static_cast<size_t>(kick) + 1, _ShootOutKick{-1, -1, 0});
    _ShootOutKick& entry = m_ShootOutKicks[static_cast<size_t>(kick)];
    entry.side = static_cast<int8_t>(side);
    entry.place = static_cast<int8_t>(place);
    m_ShareStatus.shootOutTaker[BoardSlot(kick)] = place;
}

// May run before the taker is known; the new entry then has side and place -1 until
// SetShootOutTaker fills them in.
void CTeamManager::SetShootOutResult(int kick, int result)
{
    if (kick < 0)
        return;
    if (kick >= GetShootOutKickCount())
        m_ShootOutKicks.resize(static_cast<size_t>(kick) + 1, _ShootOutKick{-1, -1, 0});
    m_ShootOutKicks[static_cast<size_t>(kick)].result = static_cast<int8_t>(result);
    m_ShareStatus.shootOutResult[BoardSlot(kick)] = result;
}

// An unknown kick reads as 0, just like one that is still undecided.
int CTeamManager::GetShootOutResult(int kick) const
{
    const _ShootOutKick* entry = GetShootOutKick(kick);
    return entry ? entry->result : 0;
}

// Returns null outside the list. The pointer should not be kept: growing or clearing the list can
// make it invalid.
const _ShootOutKick* CTeamManager::GetShootOutKick(int kick) const
{
    return kick >= 0 && kick < GetShootOutKickCount() ? &m_ShootOutKicks[static_cast<size_t>(kick)] : nullptr;
}
