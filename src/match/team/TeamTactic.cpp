// A side without a human controller manages itself at the stoppages: it substitutes injured,
// tired and booked players, changes its formation late in the match to chase or hold a result,
// and sets its mentality; in the player career it brings the hero on or off.
#include "match/team/Team.h"

#include "competition/BecomeLegend.h"
#include "competition/Tournament.h"
#include "match/Device.h"
#include "match/TeamManager.h"

namespace {

// By formation family: the family offsets a trailing side (columns 0 and 1) and a leading side
// (columns 2 and 3) may move to; 0 means no change.
const int16_t FORMATION_CHANGE_MATRIX[8][4] = {
    {3, 1, 0, 0}, {5, 1, 4, -1}, {0, 0, 2, -1}, {0, 3, -3, 4},
    {-2, 0, 0, 1}, {-4, -1, 0, 0}, {0, 0, -5, -3}, {0, -4, 0, 0},
};

// Whole minutes come from dividing the clock by this, so 732000 is the start of minute 61.
constexpr int kClockMinute = 12000;

// One substitution: the place going off and the bench entry coming on.
struct SubstitutionPair {
    // A place on the pitch, 0 to 10, while on indexes m_SquadSlot; -1 in either means nobody was
    // found.
    int off = 0;
    int on = 0;
};

} // namespace

// Walks the bench entries from 11 up and returns the index of the strongest usable one, not the
// player number behind it, or -1 when nobody fits. Kind 0 accepts only keepers and the other kinds
// only outfield players; kinds 0 and 1 rank by defence, 2 by ball control, the rest by attack.
int CTeam::GetBestSubRolePlayer(int kind)
{
    const int count = m_TeamDataBase.rosterCount < kSquadSize ? m_TeamDataBase.rosterCount : kSquadSize;
    int best = -1, bestValue = 0;
    for (int k = 11; k < count; ++k) {
        const _SquadSlot& entry = m_SquadSlot[k];
        const int s = entry.current;
        if (entry.hasPlayed || s >= kSquadSize || m_CardInfo[s].red || m_CardInfo[s].yellow > 1 || m_iInjury[s] ||
            m_bSentOff[s])
            continue;
        const _PlayerDataBase& r = m_PlayerDataBase[s];
        const bool keeper = (r.positionBits & 1) != 0;
        if (keeper != (kind == 0))
            continue;
        const int value = kind <= 1   ? r.ability[RECORD_ABILITY_DEFENCE]
                          : kind == 2 ? r.ability[RECORD_ABILITY_BALL_CONTROL]
                                      : r.ability[RECORD_ABILITY_ATTACK];
        // The strict comparison keeps the earlier entry on a tie, and as bestValue starts at 0, an
        // ability of 0 is never chosen.
        if (value > bestValue) {
            best = k;
            bestValue = value;
        }
    }
    return best;
}

// The position group narrows the search to places 9-10, 1-4 or 5-8, or leaves 1-10 for any other
// group. The first player there sharing a position bit makes way, otherwise the first place of the
// range does. The choice is also kept in the hero's m_nLastStarterSlot.
int CTeam::BaLFindSubHeroUpPlayerDown(int heroPosition)
{
    const int group = CTeamManager::GetBasePosFlagFromDetailPos(heroPosition);
    int from = 1, to = 10;
    if (group & 0x3C00) {
        from = 9;
        to = 10;
    } else if (group & 0x403E) {
        from = 1;
        to = 4;
    } else if (group & 0x3C0) {
        from = 5;
        to = 8;
    }
    int found = from;
    for (int i = from; i <= to; ++i)
        if (m_PlayerDataBase[MemberAt(i)].positionBits & group) {
            found = i;
            break;
        }
    CTournament* tournament = CTournament::GetTournament();
    if (CBecomeLegend* legend = tournament ? tournament->GetBecomeLegend() : nullptr)
        legend->GetHero().m_nLastStarterSlot = found;
    return found;
}

int CTeam::BaLFindSubHeroDownPlayerUp(int heroPosition)
{
    const int group = CTeamManager::GetBasePosFlagFromDetailPos(heroPosition);
    for (int k = 11; k < kSquadSize; ++k)
        if (m_PlayerDataBase[MemberAt(k)].positionBits & group)
            return k;
    return 1;
}

// Scans places 1 to 10 for candidates, may choose a formation change, queues the substitutions by
// priority, applies them while the allowance lasts and sets the mentality last. Random draws
// decide much of it, so the same situation can end differently on another call.
void CTeam::UpdateCPUTeamTactic(bool heroSide)
{
    CDevice* device = Device();
    if (!device || !m_pShareStatus || !m_pOpTeam)
        return;
    _NewMatchInfo& record = device->m_NewMatchInfo;
    const _TeamShareStatus* s = m_pShareStatus;
    const int subsLeft = record.substitutions - m_iSubstitutions;
    const int formation = record.formation[m_iSide & 1];
    // Formations are grouped in threes: 7 / 3 gives family 2, and the new index below multiplies
    // back by 3.
    const int family = formation / 3;

    int defenders = 0, midfielders = 0, forwards = 0;
    int injured = -1, tired = -1, booked = -1, highest = 0;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        if (p->m_iFormationRole == 1)
            ++defenders;
        else if (p->m_iFormationRole == 2)
            ++midfielders;
        else
            ++forwards;
        // An injured player who fails this draw still goes through the fatigue and booking checks;
        // one who passes skips them, so nobody is a candidate for two of these reasons.
        if (GetInjury(i) && Random(9) != 0) {
            injured = i;
            continue;
        }
        const int fatigue = p->GetCurrentFatigue();
        if (fatigue > 17 && fatigue > highest && Random(9) > 4) {
            tired = i;
            highest = fatigue;
        } else if (GetYellowCard(i) == 1 && Random(9) == 0) {
            booked = i;
        }
    }

    // Late in the match a formation change to chase or hold the result.
    SubstitutionPair change = {-1, -1};
    const int minute = s->clock / kClockMinute;
    const int difference = m_iGoals - m_pOpTeam->m_iGoals;
    if (minute > 60 && subsLeft > 0 && Random(9) > 4 && difference != 0 && family >= 0 && family < 8) {
        const int16_t* row = FORMATION_CHANGE_MATRIX[family];
        int offset = 0, role = 0, onKind = 3;
        if (difference < 0) {
            const int r = Random(1, 2);
            // A zero in the drawn column falls back to the other one: family 3 with r = 1 reads 0,
            // takes 3 instead and aims at family 6.
            offset = row[r - 1] != 0 ? row[r - 1] : row[2 - r];
            role = r;
        } else if (forwards > 1) {
            const int r = Random(1, 2);
            // r = 1 reads column 2 and falls back to column 3, and r = 2 does the reverse.
            offset = row[r + 1] != 0 ? row[r + 1] : row[4 - r];
            role = 3;
            onKind = r;
        }
        if (offset != 0) {
            // One player of the line that gives way, each with an even chance.
            int n = role == 1 ? defenders : role == 2 ? midfielders : forwards;
            for (int i = 1; i <= 10; ++i) {
                CPlayer* p = &m_Players[i];
                const int pRole = p->m_iFormationRole == 1 || p->m_iFormationRole == 2 ? p->m_iFormationRole : 3;
                // A forward goes off whoever drives him: the step only runs for computer sides.
                if (pRole != role || !Available(p))
                    continue;
                if (Random(n - 1) == 0)
                    change.off = i;
                else
                    --n;
            }
            change.on = GetBestSubRolePlayer(onKind);
            const int next = 3 * (family + offset) + Random(2);
            if (change.off != -1 && change.on != -1 && next >= 0 && next < FormationFile::kFormationCount) {
                record.formation[m_iSide & 1] = static_cast<int16_t>(next);
                LoadFormationInfo(next);
            }
        }
    }

    // Earlier pairs win when substitutions run short. Four entries are enough: at most two from
    // the branches below, then booked and change.
    SubstitutionPair pairs[4];
    int pairCount = 0;
    auto roleKind = [&](int place) { return m_Players[place].m_iFormationRole; };
    if (!heroSide) {
        if (injured != -1)
            pairs[pairCount++] = {injured, GetBestSubRolePlayer(roleKind(injured))};
        if (tired != -1)
            pairs[pairCount++] = {tired, GetBestSubRolePlayer(roleKind(tired))};
    } else {
        CTournament* tournament = CTournament::GetTournament();
        CBecomeLegend* legend = tournament ? tournament->GetBecomeLegend() : nullptr;
        if (legend && s->period == PERIOD_SECOND_HALF && !legend->m_bSubstitutionBan) {
            const CBecomeLegendPlayer& legendHero = legend->GetHero();
            const int V = legend->IsNationalMatchDay() ? legendHero.m_nNationalAverageScore : legendHero.m_nClubAverageScore;
            // A score of 61 or less can only bring the hero on from the bench; 62 to 64 can only
            // take him off, from minute 61; above 64 he is left alone.
            if (V <= 61) {
                const int bench = record.heroLineUpIndex;
                if (bench >= 11 && bench < kSquadSize)
                    pairs[pairCount++] = {BaLFindSubHeroUpPlayerDown(legendHero.m_nPosition), bench};
            } else if (V <= 64 && s->clock > 731999) {
                const int hero = record.heroIndex;
                if (hero >= 1 && hero <= 10)
                    pairs[pairCount++] = {hero, BaLFindSubHeroDownPlayerUp(legendHero.m_nPosition)};
            }
        }
    }
    if (booked != -1)
        pairs[pairCount++] = {booked, GetBestSubRolePlayer(roleKind(booked))};
    if (change.off != -1 && pairCount < 4)
        pairs[pairCount++] = change;

    int applied = 0;
    for (int k = 0; k < pairCount && applied < subsLeft; ++k) {
        const SubstitutionPair& pair = pairs[k];
        // A failed bench search arrives here as -1 and is dropped without using up a substitution.
        if (pair.on < 0 || pair.on >= kSquadSize || pair.off < 0 || pair.off > 10)
            continue;
        // The bench searches all ran before the first swap, so two defenders going off can both be
        // given entry 13; the first gets it and the second pair is skipped.
        if (m_SquadSlot[pair.on].hasPlayed)
            continue;
        ChangeCPUPlayer(pair.off, pair.on);
        // The bench entry is spent: a second pair naming it must not swap the player back.
        m_SquadSlot[pair.on].hasPlayed = 1;
        ++applied;
    }

    int mentality;
    if (difference >= 2 && minute > 75)
        mentality = 4;
    else if (difference > 0)
        mentality = 3;
    else if (difference == 0)
        mentality = 2;
    else
        mentality = difference <= -2 && minute > 74 ? 0 : 1;
    // A rating gap of more than 5 moves the mentality one step within 0 to 4: a one-goal lead
    // gives 3, which 80 against 74 raises to 4 and 80 against 75 leaves alone.
    const int own = m_TeamDataBase.ratings[0], other = m_pOpTeam->m_TeamDataBase.ratings[0];
    if (own > other + 5 && mentality < 4)
        ++mentality;
    else if (own < other - 5 && mentality > 0)
        --mentality;
    SetTeamMentality(mentality);
}
