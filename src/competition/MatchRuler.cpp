/*
 * Runs one competition round by round over shared lists: fixtures per round, standings rows,
 * player statistics and the user's morale and cards. InitTeams or Load fills them. For a round,
 * SetCurMatchRecord completes the scores, settles level ties and updates the table, the statistics
 * methods credit goals and cards, and IncRound moves m_nCurRound on last, because the other steps
 * use it as the index of the round being played. Knock-out winners are worked out from scores,
 * recorded decisions or the next round's pairings. Sorting reorders the player and team lists in
 * place, so indexes into them are short-lived.
 */
#include "competition/MatchRuler.h"

#include "competition/DataBase.h"
#include "competition/SaveVector.h"
#include "engine/FMath.h"
#include "engine/Stream.h"

#include <algorithm>

CMatchRuler::CMatchRuler()
    : m_eCLType(CL_NONE), m_nCurRound(0), m_nMyTeamId(kNoTeam), m_nTimeType(0), m_nDifficult(0), m_nBallType(-1),
      m_bAutoSave(false), m_nSuspendThreshold(kSuspendThreshold), m_SpareItem(0, 0), m_nShootOutWinner(kNoTeam)
{
}

CMatchRuler::~CMatchRuler() {}

// --- Saved state -------------------------------------------------------------------------------

int CMatchRuler::Save(CStream& stream)
{
    // The steps are joined with &= rather than &&, so a failed write clears the result but the
    // later writes still run. Load reads the fields in exactly this order, so both must change
    // together.
    int ok = 1;
    ok &= stream.WriteByte(int(m_eCLType)) == 1;
    ok &= stream.WriteIntLE(m_nCurRound) == 4;
    ok &= stream.WriteShortLE(m_nMyTeamId) == 2;
    ok &= stream.WriteByte(m_nTimeType) == 1;
    ok &= stream.WriteByte(m_nDifficult) == 1;
    ok &= stream.WriteByte(m_nBallType) == 1;
    ok &= stream.WriteByte(m_bAutoSave ? 1 : 0) == 1;
    ok &= SaveVector2(stream, m_Rounds, int(sizeof(MatchResult)));
    ok &= SaveVector(stream, m_TeamItems, int(sizeof(TeamSortItem)));
    // The saved size is 13 although the struct takes 14 bytes in memory; the trailing pad byte
    // stays out of the file.
    ok &= SaveVector(stream, m_Players, PlayerGoalAssist::kSavedSize);
    ok &= SaveVectorWithMaxLength<kSquadEntries>(stream, m_MyMorale, MoraleEnergy(kNoPlayer), MoraleEnergy::kSavedSize);
    ok &= SaveVectorWithMaxLength<kSquadEntries>(stream, m_MyCards, PlayerCardsInjuryInfo(kNoPlayer));
    return ok;
}

int CMatchRuler::Load(CStream& stream)
{
    // The type waits in a local until the range checks pass. The other members are overwritten as
    // they are read, so after a return of 0 the ruler holds a mixture and not its former state.
    const int type = stream.ReadByte();
    m_nCurRound = stream.ReadIntLE();
    m_nMyTeamId = stream.ReadUShortLE();
    m_nTimeType = stream.ReadUByte();
    m_nDifficult = stream.ReadUByte();
    m_nBallType = stream.ReadByte();
    m_bAutoSave = stream.ReadUByte() != 0;
    m_MyMorale.clear();
    m_MyCards.clear();
    // Decisions and the shoot-out winner are not part of the save. After loading, LevelTieWinner
    // recovers an earlier winner from the next round's pairing or from the finalShootOut mark.
    m_RoundDecisions.clear();
    m_nShootOutWinner = kNoTeam;
    if (!LoadVector2(stream, m_Rounds, int(sizeof(MatchResult)), kMaxRounds, kMaxFixtures) ||
        !LoadVector(stream, m_TeamItems, int(sizeof(TeamSortItem)), kMaxTeams) ||
        !LoadVector(stream, m_Players, PlayerGoalAssist::kSavedSize, kMaxPlayers) ||
        !LoadVectorWithMaxLength<kSquadEntries>(stream, m_MyMorale, MoraleEnergy(kNoPlayer), MoraleEnergy::kSavedSize) ||
        !LoadVectorWithMaxLength<kSquadEntries>(stream, m_MyCards, PlayerCardsInjuryInfo(kNoPlayer)))
        return 0;
    // A current round equal to the number of rounds is valid: it means that the last round is
    // over. Morale and card lists must be equally long because ResetForTransfer pairs their
    // entries by index.
    if (type < 0 || type > kMaxCLType || m_nCurRound < 0 || m_nCurRound > int(m_Rounds.size()) ||
        m_nTimeType > 4 || m_nDifficult > 4 || m_MyMorale.size() != m_MyCards.size())
        return 0;
    m_eCLType = CL_TYPE(type);
    SortPlayerList();
    return CheckShape() ? 1 : 0;
}

bool CMatchRuler::CheckShape() const
{
    return !m_Rounds.empty();
}

// --- Fixtures ----------------------------------------------------------------------------------

const MatchResultList& CMatchRuler::GetCurRoundMatchResults()
{
    if (m_Rounds.empty()) return m_EmptyRound;
    // After the last round m_nCurRound equals the round count, so the index is held at the end:
    // with 6 rounds and m_nCurRound 6, round index 5 is returned.
    return m_Rounds[size_t(std::min(m_nCurRound, int(m_Rounds.size()) - 1))];
}

const MatchResultList& CMatchRuler::GetLastRoundMatchResults()
{
    if (m_nCurRound <= 0 || m_Rounds.empty()) return m_EmptyRound;
    // In round 1 this gives index 0; before the first round is over there is nothing to show and
    // the empty list is returned.
    return m_Rounds[size_t(std::min(m_nCurRound - 1, int(m_Rounds.size()) - 1))];
}

const MatchResultList& CMatchRuler::GetRoundMatchResults(int round)
{
    return ValidRound(round) ? m_Rounds[size_t(round)] : m_EmptyRound;
}

// Gives the first fixture of the round in which the user's team plays on either side, or -1 when
// the round is out of range or the team has no fixture in it. Callers use -1 as the sign of a free
// round.
int CMatchRuler::MyFixtureIndex(int round) const
{
    if (!ValidRound(round)) return -1;
    const MatchResultList& list = m_Rounds[size_t(round)];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == m_nMyTeamId) return int(i);
    return -1;
}

MatchResultList CMatchRuler::GetMyResults()
{
    MatchResultList out;
    for (int r = 0; r < m_nCurRound && r < int(m_Rounds.size()); ++r)
        for (const MatchResult& m : m_Rounds[size_t(r)])
            if (m == m_nMyTeamId) out.push_back(m);
    return out;
}

MatchResult CMatchRuler::GetMyMatchResult(int round)
{
    int i = MyFixtureIndex(round);
    return i < 0 ? MatchResult() : m_Rounds[size_t(round)][size_t(i)];
}

Match CMatchRuler::GetCurMatch()
{
    int i = MyFixtureIndex(m_nCurRound);
    // An index of 0 or more also proves that m_nCurRound is a valid round, so no second range
    // check is needed before the lookup.
    return i < 0 ? Match() : m_Rounds[size_t(m_nCurRound)][size_t(i)].GetMatch();
}

Match CMatchRuler::GetCurHomeSwapMatch()
{
    Match m = GetCurMatch();
    // Puts the user's team in the home field whatever the real venue, so IsHomeTeam has to be
    // asked for that. An empty match stays as it is.
    if (m.homeTeam != kNoTeam && m.homeTeam != m_nMyTeamId) std::swap(m.homeTeam, m.awayTeam);
    return m;
}

bool CMatchRuler::HasMatch()
{
    return MyFixtureIndex(m_nCurRound) >= 0;
}

bool CMatchRuler::IsHomeTeam()
{
    Match m = GetCurMatch();
    return m.homeTeam != kNoTeam && m.homeTeam == m_nMyTeamId;
}

int CMatchRuler::GetTeamCount()
{
    // Derived from the first round alone, two teams per fixture: 10 fixtures give 20. Unfilled
    // sides count too.
    return m_Rounds.empty() ? 0 : 2 * int(m_Rounds[0].size());
}

void CMatchRuler::SetRoundCount(int rounds)
{
    // Existing fixtures are dropped, not resized: each round starts as an empty list.
    m_Rounds.assign(size_t(rounds), MatchResultList());
}

std::vector<uint16_t> CMatchRuler::GetCPUTeams() const
{
    std::vector<uint16_t> teams;
    if (!ValidRound(m_nCurRound)) return teams;
    for (const MatchResult& m : m_Rounds[size_t(m_nCurRound)]) {
        // The user's own fixture and pairings with an unknown side are left out, so the result
        // consists of complete home and away pairs.
        if (m == m_nMyTeamId || m.homeTeam == kNoTeam || m.awayTeam == kNoTeam) continue;
        teams.push_back(m.homeTeam);
        teams.push_back(m.awayTeam);
    }
    return teams;
}

// --- Starting ----------------------------------------------------------------------------------

void CMatchRuler::InitTeams(const std::vector<uint16_t>& teams, uint16_t myTeam, CL_TYPE type)
{
    // The team id must be set before FillMoraleAndCards, which looks up the roster by it.
    m_nMyTeamId = myTeam;
    m_eCLType = type;
    m_RoundDecisions.clear();
    m_nShootOutWinner = kNoTeam;
    InitMatchRecords(teams);
    m_TeamItems.clear();
    for (uint16_t t : teams) m_TeamItems.push_back(TeamSortItem(t, 0));
    m_Players.clear();
    for (uint16_t t : teams) {
        std::vector<uint16_t> roster;
        CDataBase::GetTeamPlayIDs(t, roster);
        // The 550 is only a starting value: the running averages weight the old score by
        // m_nCurRound, so in round 0 the first rating replaces it completely.
        for (uint16_t p : roster) m_Players.push_back(PlayerGoalAssist(p, 0, 0, 550));
    }
    SortPlayerList();
    FillMoraleAndCards();
    m_nCurRound = 0;
}

void CMatchRuler::InitTeams(uint16_t, CL_TYPE) {}

void CMatchRuler::FillMoraleAndCards()
{
    m_MyMorale.clear();
    m_MyCards.clear();
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(m_nMyTeamId, roster);
    // Both lists are filled in the same pass, so entry i of each belongs to the same player.
    // Roster players beyond kSquadEntries get no entry.
    for (size_t i = 0; i < roster.size() && i < size_t(kSquadEntries); ++i) {
        m_MyMorale.push_back(MoraleEnergy(roster[i], uint8_t(Math::Random(0, 4))));
        m_MyCards.push_back(PlayerCardsInjuryInfo(roster[i]));
    }
}

// --- A round -----------------------------------------------------------------------------------

void CMatchRuler::GotoNextRound()
{
    // Once the rounds are used up the call changes nothing. Otherwise the scores must be completed
    // before the statistics, which hand out one scorer per goal, and the round counter moves last.
    if (!ValidRound(m_nCurRound)) return;
    SetCurMatchRecord();
    SetCurMatchStatisticsInfo();
    IncRound();
}

void CMatchRuler::SetCurMatchRecord(const MatchResult& result)
{
    // Only the goals are copied; the fixture keeps its own team ids. The call to the plain form
    // below then completes the rest of the round, so this is a whole round step and not a mere
    // setter.
    if (ValidRound(m_nCurRound))
        for (MatchResult& m : m_Rounds[size_t(m_nCurRound)]) {
            if (!(m == m_nMyTeamId)) continue;
            // The match reports its sides as it played them; a result handed in the other way
            // round keeps the fixture's orientation.
            if (result.homeTeam == m.awayTeam && result.awayTeam == m.homeTeam) {
                // For a fixture 7 v 9 and a result given as 9 v 7 ending 3-1, the fixture gets
                // homeGoals 1 and awayGoals 3.
                m.homeGoals = result.awayGoals;
                m.awayGoals = result.homeGoals;
            } else {
                m.homeGoals = result.homeGoals;
                m.awayGoals = result.awayGoals;
            }
        }
    SetCurMatchRecord();
}

void CMatchRuler::SetCurMatchRecord()
{
    if (!ValidRound(m_nCurRound)) return;
    // The list holds decisions for one round at a time; earlier rounds are answered from the
    // pairings that followed them.
    m_RoundDecisions.clear();
    MatchResultList& round = m_Rounds[size_t(m_nCurRound)];
    for (size_t i = 0; i < round.size(); ++i) {
        const MatchResult& m = round[i];
        if (m.homeTeam == kNoTeam || m.awayTeam == kNoTeam) continue;
        // Fixtures of other teams are simulated even if they already carry a score. The user's
        // fixture is simulated only when a goal field is still unset, so a result handed over
        // beforehand survives.
        if (!(m == m_nMyTeamId) || m.homeGoals == kNoGoals || m.awayGoals == kNoGoals) SetRandomMatchResult(int(i));
    }
    // Ties are settled before the table and the next pairings are worked out, so KnockOutWinner
    // can already answer for a level score in this round.
    DecideLevelTies();
    // The handed-in winner serves one round only. Left in place, it could decide a later level tie
    // of the user's team.
    m_nShootOutWinner = kNoTeam;
    CalcMatchScore(m_nCurRound);
    SortTeamScore();
    SetNextMatchList();
    // m_nCurRound still names the round being finished, so the two teams whose suspensions are
    // spared are those of the user's fixture in this round.
    ClearLastRedYellowCards(false);
    SetRedYellowCards();
}

void CMatchRuler::SetCurShootOutWinner(uint16_t team)
{
    // Has to be called before SetCurMatchRecord for the same round, which uses the value while
    // settling ties and then clears it.
    m_nShootOutWinner = team;
}

void CMatchRuler::DecideLevelTie(int index)
{
    if (!ValidRound(m_nCurRound) || index < 0 || index >= int(m_Rounds[size_t(m_nCurRound)].size())) return;
    // A tie already decided keeps its winner. Without this check a second call would simulate
    // another shoot-out and add a second entry.
    if (RoundDecision(m_nCurRound, index) != kNoTeam) return;
    const MatchResult& m = m_Rounds[size_t(m_nCurRound)][size_t(index)];
    uint16_t winner = m_nShootOutWinner;
    // The handed-in winner counts only in the user's fixture and only if it is one of the two
    // teams. The default kNoTeam never matches a fixture, so without a handed-in winner the
    // shoot-out is simulated.
    if (!(m == m_nMyTeamId) || !(m == winner)) winner = SimulateShootOut(m.homeTeam, m.awayTeam);
    m_RoundDecisions.push_back(KnockOutDecision{m_nCurRound, index, winner});
    // The last round has no next round to show who won: its winner's row keeps the mark.
    if (m_nCurRound + 1 == int(m_Rounds.size())) {
        int row = FindTeamItem(winner);
        if (row >= 0) m_TeamItems[size_t(row)].finalShootOut = 1;
    }
}

uint16_t CMatchRuler::RoundDecision(int round, int index) const
{
    for (const KnockOutDecision& d : m_RoundDecisions)
        if (d.round == round && d.fixture == index) return d.winner;
    return kNoTeam;
}

// Finds the winner of a level tie from what the competition recorded afterwards. The round and
// index are used unchecked here; KnockOutWinner checks them before calling.
uint16_t CMatchRuler::LevelTieWinner(int round, int index) const
{
    const MatchResult& m = m_Rounds[size_t(round)][size_t(index)];
    if (round + 1 < int(m_Rounds.size())) {
        const MatchResultList& next = m_Rounds[size_t(round + 1)];
        if (size_t(index / 2) >= next.size()) return kNoTeam;
        // Fixtures 2k and 2k+1 feed fixture k of the next round, the even one as home and the odd
        // one as away: index 5 reads next[2].awayTeam. A name there that did not play in this tie,
        // such as kNoTeam, yields no winner.
        const uint16_t through = index % 2 ? next[size_t(index / 2)].awayTeam : next[size_t(index / 2)].homeTeam;
        return m == through ? through : kNoTeam;
    }
    for (uint16_t t : {m.homeTeam, m.awayTeam}) {
        int row = FindTeamItem(t);
        if (row >= 0 && m_TeamItems[size_t(row)].finalShootOut) return t;
    }
    return kNoTeam;
}

uint16_t CMatchRuler::KnockOutWinner(int round, int index) const
{
    if (!ValidRound(round) || index < 0 || index >= int(m_Rounds[size_t(round)].size())) return kNoTeam;
    const MatchResult& m = m_Rounds[size_t(round)][size_t(index)];
    // An unplayed fixture would compare as level, since both goal fields hold 0xFFFF, so it has to
    // be ruled out before the score is judged.
    if (!m.IsPlayed() || m.homeTeam == kNoTeam || m.awayTeam == kNoTeam) return kNoTeam;
    if (m.IsWinDrawLose() != 1) return m.WinTeamId();
    // The recorded decision is asked first because the next round may not be filled yet;
    // AdvanceKnockOutWinners fills it from this very answer.
    const uint16_t decided = RoundDecision(round, index);
    return decided != kNoTeam ? decided : LevelTieWinner(round, index);
}

void CMatchRuler::AdvanceKnockOutWinners(int round)
{
    if (!ValidRound(round) || !ValidRound(round + 1)) return;
    for (int i = 0; i < int(m_Rounds[size_t(round)].size()); ++i) {
        const size_t slot = size_t(i / 2);
        // Two neighbouring fixtures fill one slot, so 8 fixtures need 4 slots; a shorter next
        // round ends the loop. An undecided fixture writes kNoTeam into its side.
        if (slot >= m_Rounds[size_t(round + 1)].size()) break;
        MatchResult& next = m_Rounds[size_t(round + 1)][slot];
        const uint16_t w = KnockOutWinner(round, i);
        if (i % 2 == 0)
            next.homeTeam = w;
        else
            next.awayTeam = w;
    }
}

std::vector<uint16_t> CMatchRuler::KnockOutTeams(int first) const
{
    std::vector<uint16_t> teams;
    if (!ValidRound(first)) return teams;
    for (const MatchResult& m : m_Rounds[size_t(first)]) {
        // Teams 2i and 2i+1 of the result meet in fixture i. Sides not known yet are included as
        // kNoTeam, which keeps these positions fixed.
        teams.push_back(m.homeTeam);
        teams.push_back(m.awayTeam);
    }
    return teams;
}

EliminationTree CMatchRuler::KnockOutTree(int first) const
{
    EliminationTree tree;
    for (int r = std::max(first, 0); r < int(m_Rounds.size()); ++r) {
        // Two flags per fixture, home then away. Rounds from m_nCurRound on keep both false, as
        // nobody has gone through yet.
        std::vector<bool> flags(2 * m_Rounds[size_t(r)].size(), false);
        if (r < m_nCurRound)
            for (size_t j = 0; j < m_Rounds[size_t(r)].size(); ++j) {
                const bool homeWon = KnockOutWinner(r, int(j)) == m_Rounds[size_t(r)][j].homeTeam;
                flags[2 * j] = homeWon;
                flags[2 * j + 1] = !homeWon;
            }
        tree.push_back(flags);
    }
    // The closing level is a single flag that turns true when all rounds are over. A bracket
    // starting with 4 fixtures gives levels of 8, 4, 2 and 1 flags.
    tree.push_back(std::vector<bool>{m_nCurRound >= int(m_Rounds.size())});
    return tree;
}

uint16_t CMatchRuler::KnockOutLoser(int round, int index) const
{
    uint16_t w = KnockOutWinner(round, index);
    // Without a winner there is no loser either. A winner also proves that the round and index are
    // in range for the lookup that follows.
    if (w == kNoTeam) return kNoTeam;
    const MatchResult& m = m_Rounds[size_t(round)][size_t(index)];
    return w == m.homeTeam ? m.awayTeam : m.homeTeam;
}

void CMatchRuler::IncRound()
{
    // Yellow cards turn into a suspension here, and the count toward the next one starts again
    // from zero. The season total in yellowCards is untouched.
    for (PlayerGoalAssist& p : m_Players)
        if (p.pendingYellow >= m_nSuspendThreshold) {
            p.suspended = 1;
            p.pendingYellow = 0;
        }
    // This follows the yellow-card step, so a suspension set a moment ago is lifted as well. With
    // GroupEndRound at -1 no round matches and cards carry through the whole competition.
    if (m_nCurRound == GroupEndRound()) {
        ClearLastRedYellowCards(true);
        for (PlayerCardsInjuryInfo& c : m_MyCards) c.red = c.yellow = c.injury = 0;
    }
    // Morale follows the result of the match just played.
    MATCH_RESULT last = MATCH_DRAW;
    MatchResult mine = GetMyMatchResult(m_nCurRound);
    // A round in which the user has no played fixture is passed to GetMorale as a draw.
    if (mine.IsPlayed()) {
        uint16_t winner = mine.IsWinDrawLose() == 1 ? KnockOutWinner(m_nCurRound, MyFixtureIndex(m_nCurRound))
                                                   : mine.WinTeamId();
        last = winner == kNoTeam ? MATCH_DRAW : winner == m_nMyTeamId ? MATCH_WIN : MATCH_LOSE;
    }
    for (MoraleEnergy& e : m_MyMorale) e.morale = uint8_t(GetMorale(e.morale, last));
    // The counter stops at the number of rounds, the value that stands for a finished competition.
    if (m_nCurRound < int(m_Rounds.size())) ++m_nCurRound;
}

// Adds one round to running totals under the rule of three points for a win and one for a draw.
// Nothing marks a round as counted, so a second call for the same round would add it twice.
void CMatchRuler::ScoreRoundAsLeague(int round)
{
    if (!ValidRound(round)) return;
    for (const MatchResult& m : m_Rounds[size_t(round)]) {
        if (!m.IsPlayed()) continue;
        int h = FindTeamItem(m.homeTeam);
        int a = FindTeamItem(m.awayTeam);
        // Both rows must exist: a result against a team outside the table changes neither side.
        if (h < 0 || a < 0) continue;
        TeamSortItem& home = m_TeamItems[size_t(h)];
        TeamSortItem& away = m_TeamItems[size_t(a)];
        // A 2-1 home win adds 2 for and 1 against to the home row, and 1 for and 2 against to the
        // away row.
        home.goalsFor = uint16_t(home.goalsFor + m.homeGoals);
        home.goalsAgainst = uint16_t(home.goalsAgainst + m.awayGoals);
        away.goalsFor = uint16_t(away.goalsFor + m.awayGoals);
        away.goalsAgainst = uint16_t(away.goalsAgainst + m.homeGoals);
        switch (m.IsWinDrawLose()) {
        case 0:
            home.points += 3;
            ++home.wins;
            ++away.losses;
            break;
        case 1:
            home.points += 1;
            away.points += 1;
            ++home.draws;
            ++away.draws;
            break;
        default:
            away.points += 3;
            ++away.wins;
            ++home.losses;
            break;
        }
    }
}

void CMatchRuler::SortTeamScore()
{
    // Rows change places here, so an index from FindTeamItem or a reference from GetMyTeamItem may
    // point to another team afterwards.
    std::sort(m_TeamItems.begin(), m_TeamItems.end(), TeamSortItem::ValueComp);
}

void CMatchRuler::SortGroups(int groups)
{
    // Group g occupies rows 4g to 4g+3, so group 2 is rows 8 to 11. Each block is sorted by
    // itself, and a block with fewer than four rows is left alone.
    for (int g = 0; g < groups && size_t(4 * g + 4) <= m_TeamItems.size(); ++g)
        std::sort(m_TeamItems.begin() + 4 * g, m_TeamItems.begin() + 4 * g + 4, TeamSortItem::ValueComp);
}

int CMatchRuler::FindTeamItem(uint16_t team) const
{
    // The table is ordered by standing and not by id, so a binary search would not work here.
    for (size_t i = 0; i < m_TeamItems.size(); ++i)
        if (m_TeamItems[i].teamId == team) return int(i);
    return -1;
}

// --- Players -----------------------------------------------------------------------------------

void CMatchRuler::SortPlayerList()
{
    // FindPlayer calls this for each lookup, so the cheap order test spares a full sort in the
    // usual case. It is needed because GetPlayerSorted leaves the same list in another order.
    if (!std::is_sorted(m_Players.begin(), m_Players.end(), PlayerGoalAssist::PlayerIdComp))
        std::sort(m_Players.begin(), m_Players.end(), PlayerGoalAssist::PlayerIdComp);
}

int CMatchRuler::FindPlayer(uint16_t player)
{
    // Lets callers pass kNoPlayer straight through: a goal without an assist simply credits
    // nobody.
    if (player == kNoPlayer) return -1;
    SortPlayerList();
    PlayerGoalAssist key(player, 0, 0, 0);
    auto it = std::lower_bound(m_Players.begin(), m_Players.end(), key, PlayerGoalAssist::PlayerIdComp);
    // lower_bound stops at the first id that is not smaller, which may be another player, hence
    // the equality test. The index holds only until the list is next sorted.
    return it != m_Players.end() && it->playerId == player ? int(it - m_Players.begin()) : -1;
}

void CMatchRuler::AddPlayerGoal(uint16_t player)
{
    int i = FindPlayer(player);
    if (i < 0) return;
    PlayerGoalAssist& p = m_Players[size_t(i)];
    p.goals = uint16_t(p.goals + 1);
    // Running average weighted by the rounds already played. In round 4, an old score of 600 and a
    // draw of 750 give (4 * 600 + 750) / 5 = 630. Each further goal in the same round repeats the
    // step.
    p.score = uint16_t((m_nCurRound * int(p.score) + Math::Random(700, 800)) / (m_nCurRound + 1));
}

void CMatchRuler::AddPlayerAssist(uint16_t player)
{
    int i = FindPlayer(player);
    if (i < 0) return;
    PlayerGoalAssist& p = m_Players[size_t(i)];
    p.assists = uint16_t(p.assists + 1);
    p.score = uint16_t((m_nCurRound * int(p.score) + Math::Random(600, 700)) / (m_nCurRound + 1));
}

void CMatchRuler::AddPlayerYellow(uint16_t player)
{
    int i = FindPlayer(player);
    if (i < 0) return;
    PlayerGoalAssist& p = m_Players[size_t(i)];
    p.yellowCards = uint8_t(p.yellowCards + 1);
    // Two counts are kept: yellowCards is the season total, while pendingYellow goes back to zero
    // when it brings a suspension.
    p.pendingYellow = uint8_t(p.pendingYellow + 1);
}

void CMatchRuler::AddPlayerRed(uint16_t player)
{
    int i = FindPlayer(player);
    if (i < 0) return;
    PlayerGoalAssist& p = m_Players[size_t(i)];
    p.redCards = uint8_t(p.redCards + 1);
    p.suspended = uint8_t(p.suspended + 1);
}

uint16_t CMatchRuler::GetGoalPlayer(uint16_t team)
{
    const int d = Math::Random(99);
    // Forwards score most: 40 + 15 in 100, midfielders 30, defenders 15.
    const uint16_t group = d < 40 ? kPosAttack : d < 70 ? kPosMidfield : d < 85 ? kPosAttack : kPosDefence;
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(team, roster);
    std::vector<uint16_t> candidates;
    // The first roster entry is passed over, so scorers come from entries 1 to 10 at most.
    for (size_t i = 1; i < roster.size() && i <= 10; ++i) {
        const CPlayerInfo* info = CDataBase::GetPlayer(roster[i]);
        if (info && (GetBasePosFlagFromDetailPos(info->GetPositionBits()) & group)) candidates.push_back(roster[i]);
    }
    // Nobody in the drawn position group gives kNoPlayer, which AddPlayerGoal and AddPlayerAssist
    // ignore. The goal then stands in the score but in no player's statistics.
    if (candidates.empty()) return kNoPlayer;
    return candidates[size_t(Math::Random(int(candidates.size()) - 1))];
}

uint16_t CMatchRuler::GetAssistPlayer(uint16_t team)
{
    return GetGoalPlayer(team);
}

void CMatchRuler::SetCurMatchStatisticsInfo()
{
    SortPlayerList();
    if (!ValidRound(m_nCurRound)) return;
    const MatchResultList& round = m_Rounds[size_t(m_nCurRound)];
    for (const MatchResult& m : round) {
        // The user's goals are left out because the form taking MatchStatisticsInfo credits them
        // to the real scorers.
        if (m == m_nMyTeamId || !m.IsPlayed()) continue;
        for (int g = 0; g < m.homeGoals; ++g) {
            AddPlayerGoal(GetGoalPlayer(m.homeTeam));
            AddPlayerAssist(GetAssistPlayer(m.homeTeam));
        }
        for (int g = 0; g < m.awayGoals; ++g) {
            AddPlayerGoal(GetGoalPlayer(m.awayTeam));
            AddPlayerAssist(GetAssistPlayer(m.awayTeam));
        }
    }
}

void CMatchRuler::SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info)
{
    // This already covers the other fixtures of the round. Calling the plain form as well for the
    // same round would credit their goals twice.
    SetCurMatchStatisticsInfo();
    // An own goal counts for the side it went to, not for the man who scored it.
    for (int side = 0; side < 2; ++side)
        for (const TeamGoalInfo& g : side == 0 ? info.homeGoals : info.awayGoals) {
            if (g.scorerTeam != side) continue;
            AddPlayerGoal(g.scorerId);
            AddPlayerAssist(g.assistId);
        }
}

void CMatchRuler::SetCurPlayerCardsInjurInfo(const std::vector<PlayerCardsInjuryInfo>& list)
{
    SortPlayerList();
    const Match m = GetCurMatch();
    // The list holds the home squad first and the away squad from kSquadEntries on, in roster
    // order; away player 3 is entry kSquadEntries + 3. A shorter list is ignored as a whole.
    if (m.homeTeam == kNoTeam || list.size() < 2 * size_t(kSquadEntries)) return;
    TeamSortItem& mine = GetMyTeamItem();
    const uint16_t sides[2] = {m.homeTeam, m.awayTeam};
    for (int s = 0; s < 2; ++s) {
        std::vector<uint16_t> roster;
        CDataBase::GetTeamPlayIDs(sides[s], roster);
        for (size_t i = 0; i < roster.size() && i < size_t(kSquadEntries); ++i) {
            const PlayerCardsInjuryInfo& e = list[size_t(s) * kSquadEntries + i];
            int p = FindPlayer(roster[i]);
            if (p >= 0) {
                PlayerGoalAssist& pl = m_Players[size_t(p)];
                // Assigned and not added: a suspension served in this match ends here unless the
                // player brings a new mark out of it. The card totals below do accumulate.
                pl.suspended = e.red;
                pl.redCards = uint8_t(pl.redCards + e.red);
                pl.pendingYellow = uint8_t(pl.pendingYellow + e.yellow);
                pl.yellowCards = uint8_t(pl.yellowCards + e.yellow);
                pl.injury = e.injury;
            }
            if (sides[s] != m_nMyTeamId) continue;
            for (PlayerCardsInjuryInfo& c : m_MyCards) {
                if (c.GetPlayerId() != roster[i]) continue;
                c.red = e.red;
                if (e.red) mine.redCards = uint16_t(mine.redCards + 1);
                c.yellow = uint8_t(c.yellow + e.yellow);
                // Reaching the threshold becomes a red mark at once and the user's own count
                // restarts. The player's pendingYellow is left for IncRound, which resets it at
                // the same threshold.
                if (c.yellow >= m_nSuspendThreshold) {
                    c.red = 1;
                    c.yellow = 0;
                    if (p >= 0) m_Players[size_t(p)].suspended = 1;
                }
                mine.yellowCards = uint16_t(mine.yellowCards + e.yellow);
                c.injury = e.injury;
                break;
            }
        }
    }
}

const std::vector<PlayerCardsInjuryInfo>& CMatchRuler::GetMyPlayerCardsInjurInfo()
{
    return m_MyCards;
}

// With flag set, suspensions and pending yellows are wiped for all players. Without it only
// suspensions end, and players on the two rosters of the user's current fixture keep theirs; if
// the user has no fixture, nobody is spared.
void CMatchRuler::ClearLastRedYellowCards(bool flag)
{
    if (flag) {
        for (PlayerGoalAssist& p : m_Players) p.suspended = p.pendingYellow = 0;
        return;
    }
    std::set<uint16_t> keep;
    const Match m = GetCurMatch();
    if (m.homeTeam != kNoTeam)
        for (uint16_t t : {m.homeTeam, m.awayTeam}) {
            std::vector<uint16_t> roster;
            CDataBase::GetTeamPlayIDs(t, roster);
            keep.insert(roster.begin(), roster.end());
        }
    for (PlayerGoalAssist& p : m_Players)
        if (!keep.count(p.playerId)) p.suspended = 0;
}

void CMatchRuler::SetPlayerScore(const std::vector<uint16_t>& scores, int)
{
    const Match m = GetCurMatch();
    if (m.homeTeam == kNoTeam || scores.size() < 2 * size_t(kSquadEntries)) return;
    const uint16_t sides[2] = {m.homeTeam, m.awayTeam};
    for (int s = 0; s < 2; ++s) {
        std::vector<uint16_t> roster;
        CDataBase::GetTeamPlayIDs(sides[s], roster);
        for (size_t i = 0; i < roster.size() && i < size_t(kSquadEntries); ++i) {
            int p = FindPlayer(roster[i]);
            if (p < 0) continue;
            PlayerGoalAssist& pl = m_Players[size_t(p)];
            // Uses the round counter as the weight, so it has to run before IncRound. In round 2,
            // an old score of 600 and a rating of 900 give (2 * 600 + 900) / 3 = 700.
            pl.score = uint16_t((m_nCurRound * int(pl.score) + scores[size_t(s) * kSquadEntries + i]) / (m_nCurRound + 1));
        }
    }
}

std::vector<uint8_t> CMatchRuler::GetBanInfos()
{
    std::vector<uint8_t> bans(2 * size_t(kSquadEntries), 0);
    const Match m = GetCurMatch();
    // A round without a fixture still returns the full length, all zero, so callers can index both
    // squads.
    if (m.homeTeam == kNoTeam) return bans;
    const uint16_t sides[2] = {m.homeTeam, m.awayTeam};
    for (int s = 0; s < 2; ++s) {
        std::vector<uint16_t> roster;
        CDataBase::GetTeamPlayIDs(sides[s], roster);
        for (size_t i = 0; i < roster.size() && i < size_t(kSquadEntries); ++i) {
            int p = FindPlayer(roster[i]);
            // Pending yellows at the threshold count as a ban even before IncRound has turned them
            // into a suspension.
            if (p >= 0 && (m_Players[size_t(p)].suspended || m_Players[size_t(p)].pendingYellow >= m_nSuspendThreshold))
                bans[size_t(s) * kSquadEntries + i] = 1;
        }
    }
    return bans;
}

// Sorts m_Players itself and returns a reference to it, so the order lasts only until the next
// FindPlayer or SortPlayerList. Players with equal values come in no fixed order.
const std::vector<PlayerGoalAssist>& CMatchRuler::GetPlayerSorted(SORT_TYPE type)
{
    switch (type) {
    case SORT_BY_GOALS:
        std::sort(m_Players.begin(), m_Players.end(), PlayerGoalAssist::GoalsComp);
        break;
    case SORT_BY_ASSISTS:
        std::sort(m_Players.begin(), m_Players.end(), PlayerGoalAssist::AssistComp);
        break;
    case SORT_BY_SCORE:
        std::sort(m_Players.begin(), m_Players.end(), PlayerGoalAssist::ScoreComp);
        break;
    }
    return m_Players;
}

void CMatchRuler::GetPlayerSorted(std::vector<_OnePlayerScore>& table, SORT_TYPE type)
{
    const std::vector<PlayerGoalAssist>& list = GetPlayerSorted(type);
    // Appends at most 100 entries to the caller's table without clearing it. Scores go out in
    // rounded tenths, so 678 becomes 68.
    for (size_t i = 0; i < list.size() && i < 100; ++i) {
        const PlayerGoalAssist& p = list[i];
        const int value = type == SORT_BY_GOALS ? p.goals : type == SORT_BY_ASSISTS ? p.assists : p.GetRealScore();
        table.push_back(_OnePlayerScore{p.playerId, uint16_t(value)});
    }
}

std::vector<PlayerGoalAssist> CMatchRuler::GetTeamPlayerInfo(uint16_t team)
{
    std::vector<PlayerGoalAssist> out;
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(team, roster);
    for (uint16_t id : roster) {
        int p = FindPlayer(id);
        // Copies come out in roster order; roster players without statistics in this competition
        // are left out.
        if (p >= 0) out.push_back(m_Players[size_t(p)]);
    }
    return out;
}

const std::vector<TeamSortItem>& CMatchRuler::GetTeamSorted()
{
    // Returned as last sorted; nothing is reordered here, unlike in GetTeamRanking.
    return m_TeamItems;
}

int CMatchRuler::GetTeamRanking(uint16_t team)
{
    // Sorts the whole table as a side effect. The result counts from 0, with -1 for a team that is
    // not in it.
    SortTeamScore();
    return FindTeamItem(team);
}

TeamSortItem& CMatchRuler::GetMyTeamItem()
{
    int i = FindTeamItem(m_nMyTeamId);
    if (i >= 0) return m_TeamItems[size_t(i)];
    // Without a row of its own the user's team gets a blank spare, so callers can write through
    // the reference. It is blanked at each such call, and the writes never reach the table.
    m_SpareItem = TeamSortItem(0, 0);
    return m_SpareItem;
}

void CMatchRuler::ResetForTransfer()
{
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(m_nMyTeamId, roster);
    std::vector<MoraleEnergy> morale;
    std::vector<PlayerCardsInjuryInfo> cards;
    // Players still on the roster keep their morale and cards in the old order. Both new lists
    // grow together, so that index i goes on meaning the same player in each.
    for (size_t i = 0; i < m_MyMorale.size(); ++i) {
        if (std::find(roster.begin(), roster.end(), m_MyMorale[i].playerId) == roster.end()) continue;
        morale.push_back(m_MyMorale[i]);
        cards.push_back(i < m_MyCards.size() ? m_MyCards[i] : PlayerCardsInjuryInfo(m_MyMorale[i].playerId));
    }
    for (uint16_t id : roster) {
        // Newcomers fill only the places left free, and get random morale and an empty card entry.
        if (morale.size() >= size_t(kSquadEntries)) break;
        bool known = false;
        for (const MoraleEnergy& e : morale) known = known || e.playerId == id;
        if (known) continue;
        morale.push_back(MoraleEnergy(id, uint8_t(Math::Random(0, 4))));
        cards.push_back(PlayerCardsInjuryInfo(id));
    }
    m_MyMorale.swap(morale);
    m_MyCards.swap(cards);
}

// --- Awards and honours ------------------------------------------------------------------------

uint16_t CMatchRuler::GetGoldenBootPlayer()
{
    const std::vector<PlayerGoalAssist>& list = GetPlayerSorted(SORT_BY_GOALS);
    // A lead of nothing is no award.
    if (list.empty() || list[0].goals == 0) return kNoPlayer;
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(m_nMyTeamId, roster);
    // The award goes to the competition's leader only if he is on the user's roster; a leader from
    // another team gives kNoPlayer, not the user's best scorer.
    return std::find(roster.begin(), roster.end(), list[0].playerId) != roster.end() ? list[0].playerId : kNoPlayer;
}

uint16_t CMatchRuler::GetAssistLeaderPlayer()
{
    const std::vector<PlayerGoalAssist>& list = GetPlayerSorted(SORT_BY_ASSISTS);
    if (list.empty() || list[0].assists == 0) return kNoPlayer;
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(m_nMyTeamId, roster);
    return std::find(roster.begin(), roster.end(), list[0].playerId) != roster.end() ? list[0].playerId : kNoPlayer;
}

uint16_t CMatchRuler::GetMVPPlayer()
{
    const std::vector<PlayerGoalAssist>& list = GetPlayerSorted(SORT_BY_SCORE);
    // Unlike the two awards above there is no zero test, so any non-empty player list has a
    // leader.
    if (list.empty()) return kNoPlayer;
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(m_nMyTeamId, roster);
    return std::find(roster.begin(), roster.end(), list[0].playerId) != roster.end() ? list[0].playerId : kNoPlayer;
}

bool CMatchRuler::HasWinTrophy()
{
    // Evaluation stops at the first success, and the award checks sort m_Players, so the order of
    // that list after the call depends on which check succeeded.
    return IsWin() || GetGoldenBootPlayer() != kNoPlayer || GetAssistLeaderPlayer() != kNoPlayer ||
           GetMVPPlayer() != kNoPlayer;
}

std::vector<SeasonResultInfo> CMatchRuler::GetResultInfos()
{
    std::vector<SeasonResultInfo> out;
    // For a competition won, the kind is the competition type itself, so the same value fills both
    // fields.
    if (IsWin()) out.push_back(SeasonResultInfo(m_eCLType, m_eCLType, m_nMyTeamId, kNoPlayer));
    uint16_t p = GetGoldenBootPlayer();
    if (p != kNoPlayer) out.push_back(SeasonResultInfo(SeasonResultInfo::TOP_SCORER, m_eCLType, m_nMyTeamId, p));
    p = GetAssistLeaderPlayer();
    if (p != kNoPlayer) out.push_back(SeasonResultInfo(SeasonResultInfo::TOP_ASSISTANT, m_eCLType, m_nMyTeamId, p));
    p = GetMVPPlayer();
    if (p != kNoPlayer) out.push_back(SeasonResultInfo(SeasonResultInfo::BEST_PLAYER, m_eCLType, m_nMyTeamId, p));
    return out;
}

// --- Plain answers -----------------------------------------------------------------------------

bool CMatchRuler::IsEnd() { return false; }
bool CMatchRuler::IsGrouped() { return false; }
void CMatchRuler::SetTimeType(int type) { m_nTimeType = type; }
void CMatchRuler::SetDifficult(int difficulty) { m_nDifficult = difficulty; }
// Narrowed to a signed byte, which fits the single byte Save writes and keeps the constructor's -1
// representable.
void CMatchRuler::SetBallType(int ball) { m_nBallType = int8_t(ball); }
void CMatchRuler::SetAutoSave(bool on) { m_bAutoSave = on; }
int CMatchRuler::GetMatchType() { return IsElimination() ? 1 : 0; }
int CMatchRuler::GetTimeType() { return m_nTimeType; }
int CMatchRuler::GetDifficult() { return m_nDifficult; }
int CMatchRuler::GetBallType() { return m_nBallType; }
bool CMatchRuler::GetAutoSave() { return m_bAutoSave; }
uint16_t CMatchRuler::GetMyTeamId() { return m_nMyTeamId; }
// The counter is an int and is cut to one byte here. After the last round it equals GetTotalRound.
uint8_t CMatchRuler::GetCurRound() { return uint8_t(m_nCurRound); }
uint8_t CMatchRuler::GetTotalRound() { return uint8_t(m_Rounds.size()); }
// With this answer HasWinTrophy rests on the player awards alone, and GetResultInfos adds no entry
// for the competition.
bool CMatchRuler::IsWin() { return false; }
bool CMatchRuler::IsGameOver() { return false; }
std::vector<uint16_t> CMatchRuler::GetEliminationTeams() { return {}; }
EliminationTree CMatchRuler::GetEliminationTree() { return {}; }
bool CMatchRuler::IsDraw(const MatchResult& result) { return result.IsWinDrawLose() == 1; }
const std::vector<MoraleEnergy>& CMatchRuler::GetCpuMoraleEnergy() { return m_CpuMorale; }
const std::vector<MoraleEnergy>& CMatchRuler::GetMyMoraleEnergy() { return m_MyMorale; }
int CMatchRuler::GetRankingRound(uint16_t) { return -1; }
int CMatchRuler::ChampionAward() { return 0; }
int CMatchRuler::WinAward() { return 0; }
int CMatchRuler::DrawAward() { return 0; }
int CMatchRuler::LoseAward() { return 0; }
int CMatchRuler::GoalAward() { return 0; }
int CMatchRuler::GoldenBootAward() { return 0; }
int CMatchRuler::AssistLeaderAward() { return 0; }
int CMatchRuler::MVPAward() { return 0; }
int CMatchRuler::GetWeather() { return 0; }
int CMatchRuler::GetDayNight() { return 0; }
CL_TYPE CMatchRuler::GetCLType() { return m_eCLType; }
// No round has index -1, so with this answer IncRound never clears the cards between stages.
int CMatchRuler::GroupEndRound() { return -1; }
uint16_t CMatchRuler::GetMyNationalTeamId() { return 0; }
