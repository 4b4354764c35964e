/*
 * A season is held as a list of rounds with one fixture each, built once by InitTeams, which
 * orders the opponents and has InitMatchRecords turn that order into m_Rounds. A played result
 * enters through SetCurMatchRecord, which stores it from the human team's side, has CalcMatchScore
 * add its points to m_nScore and then rebuilds the morale and card lists. Save writes the base
 * record followed by the texts, the score and the last statistics, and Load must read them back in
 * that same order.
 */
#include "competition/GVLeagueRuler.h"

#include "competition/DataBase.h"
#include "competition/SaveVector.h"
#include "engine/FMath.h"
#include "engine/Stream.h"

#include <algorithm>
#include <cstring>

CGVLeagueRuler::CGVLeagueRuler() : m_Text{}, m_Short{}, m_Ranking{}, m_nScore(0), m_LastStatistics{}
{
    m_eCLType = CL_GV_LEAGUE;
    m_nBallType = 0;
    m_bAutoSave = true;
    m_nDifficult = 4;
}

int CGVLeagueRuler::Save(CStream& stream)
{
    if (!CMatchRuler::Save(stream)) return 0;
    // Each write is attempted even after one has failed; the & keeps the first failure, so the
    // result is 1 only when every part was written in full.
    int ok = stream.Write(m_Text, sizeof m_Text) == int(sizeof m_Text);
    ok &= stream.Write(m_Short, sizeof m_Short) == int(sizeof m_Short);
    ok &= stream.WriteIntLE(m_nScore) == 4;
    for (int32_t v : m_LastStatistics) ok &= stream.WriteIntLE(v) == 4;
    return ok;
}

int CGVLeagueRuler::Load(CStream& stream)
{
    // The opponent order is not part of the saved record, so the list of an earlier season is
    // dropped before anything is read.
    m_Opponents.clear();
    if (!CMatchRuler::Load(stream)) return 0;
    // The four parts take 33 + 3 + 4 + 48 = 88 bytes. Checking them together means a short stream
    // fails before the texts, score or statistics are touched, though the base part has been read
    // by then.
    if (stream.GetLength() - stream.GetPosition() < int32_t(sizeof m_Text + sizeof m_Short + 4 + sizeof m_LastStatistics))
        return 0;
    stream.Read(m_Text, sizeof m_Text);
    stream.Read(m_Short, sizeof m_Short);
    m_nScore = stream.ReadIntLE();
    for (int32_t& v : m_LastStatistics) v = stream.ReadIntLE();
    return 1;
}

bool CGVLeagueRuler::CheckShape() const
{
    if (m_Rounds.empty()) return false;
    for (const MatchResultList& r : m_Rounds)
        if (r.size() != 1) return false;
    return true;
}

// The strict comparison sorts in falling order and answers false both ways for equal abilities, as
// std::sort requires.
bool CGVLeagueRuler::TeamAbilityComp(uint16_t a, uint16_t b)
{
    return CDataBase::GetTeamAbility(a) > CDataBase::GetTeamAbility(b);
}

// The type argument is ignored. The team id has to be stored first, because InitMatchRecords and
// RandomMoraleEnergy both read it.
void CGVLeagueRuler::InitTeams(uint16_t myTeam, CL_TYPE)
{
    m_nMyTeamId = myTeam;
    m_eCLType = CL_GV_LEAGUE;
    m_nCurRound = 0;
    m_RoundDecisions.clear();
    // Every club but the human team's own, strongest first.
    std::vector<uint16_t> clubs;
    for (uint16_t t = 69; t <= 245; ++t)
        if (t != myTeam) clubs.push_back(t);
    std::sort(clubs.begin(), clubs.end(), TeamAbilityComp);
    // Ids 69 to 245 are 177 clubs. With the human team among them 176 remain, split into 35 strong
    // and 141 weak; 35 passes of the loop use up the strong ones and 140 weak ones, leaving one
    // over.
    const size_t strongCount = clubs.size() / 5;
    std::set<uint16_t> strong(clubs.begin(), clubs.begin() + long(strongCount));
    std::set<uint16_t> weak(clubs.begin() + long(strongCount), clubs.end());
    m_Opponents.clear();
    while (!strong.empty() && weak.size() >= 4) {
        for (int i = 0; i < 4; ++i) {
            uint16_t t = PickARandomElementOfSet(weak);
            weak.erase(t);
            m_Opponents.push_back(t);
        }
        uint16_t t = PickARandomElementOfSet(strong);
        strong.erase(t);
        m_Opponents.push_back(t);
    }
    // The clubs left over still get a match: they go to the end of the season in rising id order,
    // as the set keeps them.
    std::set<uint16_t> rest(weak);
    rest.insert(strong.begin(), strong.end());
    m_Opponents.insert(m_Opponents.end(), rest.begin(), rest.end());
    InitMatchRecords(m_Opponents);
    m_TeamItems.clear();
    m_Players.clear();
    RandomMoraleEnergy();
}

void CGVLeagueRuler::InitMatchRecords(const std::vector<uint16_t>& teams)
{
    m_Rounds.clear();
    for (uint16_t t : teams) m_Rounds.push_back(MatchResultList{MatchResult(m_nMyTeamId, t)});
}

void CGVLeagueRuler::RandomMoraleEnergy()
{
    std::vector<uint16_t> roster;
    // A roster of 18 counts as 21 here, before the upper limit is applied; entries beyond the
    // roster keep kNoPlayer.
    CDataBase::GetTeamPlayIDs(m_nMyTeamId, roster);
    // One entry for each of the first 21 roster players at least, and for every further one.
    const size_t entries = std::min(std::max(roster.size(), size_t(kMoraleEntries)), size_t(kSquadEntries));
    // Both lists are replaced as a whole, so index k names the same player in each and nothing
    // carries over from the match before.
    m_MyMorale.assign(entries, MoraleEnergy(kNoPlayer));
    m_MyCards.assign(entries, PlayerCardsInjuryInfo(kNoPlayer));
    for (size_t k = 0; k < roster.size() && k < entries; ++k) {
        m_MyMorale[k] = MoraleEnergy(roster[k], uint8_t(Math::Random(0, 4)));
        m_MyCards[k].SetPlayerId(roster[k]);
    }
}

// Goals come on top of the result: a 3-1 win adds 5 + 3 = 8, a 2-2 draw 3 + 2 = 5 and a 1-2 defeat
// 1. The home goals are the human team's, as it is the home side of each fixture. Every call adds
// again, so a round must be scored once.
void CGVLeagueRuler::CalcMatchScore(int round)
{
    if (!ValidRound(round) || m_Rounds[size_t(round)].empty()) return;
    const MatchResult& m = m_Rounds[size_t(round)][0];
    if (!m.IsPlayed()) return;
    const int r = m.IsWinDrawLose();
    m_nScore += (r == 0 ? 5 : r == 1 ? 3 : 0) + m.homeGoals;
}

void CGVLeagueRuler::SetCurMatchRecord(const MatchResult& result)
{
    if (!ValidRound(m_nCurRound) || m_Rounds[size_t(m_nCurRound)].empty()) return;
    MatchResult& m = m_Rounds[size_t(m_nCurRound)][0];
    // A result reported with the sides reversed is turned round: if the fixture is A against B and
    // the result says B 1, A 2, it is stored as 2-1. Any other pairing is taken in the order
    // given.
    if (result.homeTeam == m.awayTeam && result.awayTeam == m.homeTeam) {
        m.homeGoals = result.awayGoals;
        m.awayGoals = result.homeGoals;
    } else {
        m.homeGoals = result.homeGoals;
        m.awayGoals = result.awayGoals;
    }
    // Scoring reads the stored goals, so it has to follow the assignments above.
    CalcMatchScore(m_nCurRound);
    RandomMoraleEnergy();
}

// The home side fills entries 0 to 5 and the away side 6 to 11; both pointers must offer six
// values.
void CGVLeagueRuler::SetLastMatchStatistics(const int32_t home[kStatisticsPerSide], const int32_t away[kStatisticsPerSide])
{
    std::memcpy(m_LastStatistics, home, sizeof(int32_t) * kStatisticsPerSide);
    std::memcpy(m_LastStatistics + kStatisticsPerSide, away, sizeof(int32_t) * kStatisticsPerSide);
}

void CGVLeagueRuler::SetMyTeamId(uint16_t team)
{
    m_nMyTeamId = team;
    // Rounds already behind keep the former team. The max keeps a negative current round from
    // becoming an index.
    for (int r = std::max(m_nCurRound, 0); r < int(m_Rounds.size()); ++r)
        for (MatchResult& m : m_Rounds[size_t(r)]) m.homeTeam = team;
    RandomMoraleEnergy();
}

bool CGVLeagueRuler::IsElimination() { return false; }
const std::vector<MoraleEnergy>& CGVLeagueRuler::GetMyMoraleEnergy() { return m_MyMorale; }
// All fixtures exist from InitTeams on, so there is no later round to pair.
void CGVLeagueRuler::SetNextMatchList() {}
void CGVLeagueRuler::SetRedYellowCards() {}
void CGVLeagueRuler::SetCurPlayerCardsInjurInfo(const std::vector<PlayerCardsInjuryInfo>&) {}
void CGVLeagueRuler::SetCurMatchStatisticsInfo(const MatchStatisticsInfo&) {}
void CGVLeagueRuler::SetPlayerScore(const std::vector<uint16_t>&, int) {}
