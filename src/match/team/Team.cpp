// The side's records: binding, loading of the team and squad, the computer's starting line-up,
// working abilities, cards, sending off and the per-match player rating.
#include "match/team/Team.h"

#include "match/MatchLink.h"
#include "competition/DataBase.h"
#include "competition/DataBaseFile.h"
#include "competition/Tournament.h"
#include "engine/MemoryStream.h"
#include "match/Device.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/MatchRandom.h"
#include "platform/Log.h"
#include "match/TeamManager.h"
#include "match/team/DribblePool.h"
#include "match/team/FormationPool.h"
#include "match/team/GoForBallPool.h"
#include "match/team/MarkPool.h"
#include "match/team/PlacementCard.h"
#include "match/team/PlacementCornerKick.h"
#include "match/team/PlacementEmotion.h"
#include "match/team/PlacementEntrance.h"
#include "match/team/PlacementFreekick.h"
#include "match/team/PlacementGoalKick.h"
#include "match/team/PlacementHalfTime.h"
#include "match/team/PlacementKickOffPool.h"
#include "match/team/PlacementPenaltyPool.h"
#include "match/team/PlacementThrowIn.h"
#include "match/team/PressPool.h"
#include "match/team/SpeechControlPool.h"
#include "match/team/SupportPool.h"
#include "match/team/TacticPool.h"

#include <cstring>
#include <initializer_list>

// Weights by score kind for GetPlyScoreInOneMatch, in hundredths of a mark like the rating they
// are added to. The distance kind has a formula of its own that leaves its weight out.
const int ONE_MATCH_PLY_SCORES[7] = {20, 5, 3, 20, 5, 20, 10};

namespace {

// Match ratings lie between these, in hundredths of a mark.
constexpr int kRatingBase = 550;
constexpr int kRatingMax = 1000;

const uint8_t* StreamBytes(CMemoryStream* stream) { return reinterpret_cast<const uint8_t*>(stream->GetBuffer()); }

uint8_t AbilityByte(int v)
{
    // Lowered abilities stop at 0 rather than wrap round to a top value.
    if (v < 0)
        return 0;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

} // namespace

CTeam::CTeam()
{
    for (int i = 0; i < 11; ++i) {
        m_Players[i].m_pTeam = this;
        m_Players[i].m_iIndex = static_cast<int16_t>(i);
    }
    m_iOffenderIndex = -1;
    m_iCardPlayerIndex = -1;
    m_iShootOutGoalIndex = -1;

    // Created in this order; each kept at the index of its type.
    CAIPool* pools[AI_POOL_COUNT] = {
        new CFormationPool,       new CDribblePool,      new CGoForBallPool,     new CMarkPool,
        new CPressPool,           new CSupportPool,      new CTacticPool,        new CSpeechControlPool,
        new CPlacementKickOffPool, new CPlacementCornerKick, new CPlacementEmotion, new CPlacementGoalKick,
        new CPlacementThrowIn,    new CPlacementCard,    new CPlacementFreekick, new CPlacementPenaltyPool,
        new CPlacementHalfTime,   new CPlacementEntrance,
    };
    // A pool's own type decides its index, so the list above may be reordered but must hold one
    // pool for each type.
    for (CAIPool* pool : pools) {
        m_pAIPool[pool->GetType()] = pool;
        pool->InitializePool(this);
    }
}

CTeam::~CTeam()
{
    for (CAIPool*& pool : m_pAIPool) {
        delete pool;
        pool = nullptr;
    }
}

// Null as long as no share status or manager is bound; callers fall back to defaults, such as
// mentality 2 or match length 0.
CDevice* CTeam::Device() const
{
    return m_pShareStatus && m_pShareStatus->pTeamManager ? m_pShareStatus->pTeamManager->m_pDevice : nullptr;
}

CTeamManager* CTeam::Manager() const { return m_pShareStatus ? m_pShareStatus->pTeamManager : nullptr; }

CFootBall* CTeam::Ball() const { return m_pShareStatus ? m_pShareStatus->pFootBall : nullptr; }

int CTeam::Random(int n) const { return MatchRandom(m_pShareStatus ? m_pShareStatus->pRandom : nullptr, n); }

int CTeam::Random(int a, int b) const
{
    return MatchRandom(m_pShareStatus ? m_pShareStatus->pRandom : nullptr, a, b);
}

// Must run before anything that needs the device, ball or opponent. The opponent's address comes
// from the manager's team array, so the two sides can be bound in either order.
void CTeam::SetupStatusAndInfo(_TeamShareStatus* status, int side)
{
    CTeamManager* manager = status->pTeamManager;
    m_iSide = side;
    m_iOpSide = side == 0 ? 1 : 0;
    m_pShareStatus = status;
    m_pOpTeam = &manager->m_Team[m_iOpSide];
    m_pInputManager = manager->m_pInputManager;
    for (int i = 0; i < 11; ++i) {
        CPlayer& p = m_Players[i];
        p.Initialize(status, status->pAnimationManager);
        p.m_pTeam = this;
        p.m_pOpTeam = m_pOpTeam;
        p.m_iIndex = static_cast<int16_t>(i);
    }
}

// ---------------------------------------------------------------------------------------------
// Loading

bool CTeam::IsMultiPlayerMatch() const
{
    const CDevice* device = Device();
    return device && device->GetMatchLink();
}

CMemoryStream* CTeam::ShippedDataBase(int i) const
{
    CTeamManager* flow = m_pShareStatus ? m_pShareStatus->pTeamManager : nullptr;
    return flow ? flow->GetShippedDataBaseStream(i) : nullptr;
}

// Returns 0 when no record is passed, and in a linked match also when the shipped stream or the
// team entry cannot be read; the record is then left as it was.
int CTeam::LoadTeamInfo(int teamId, _TeamDataBase* record) const
{
    if (!record)
        return 0;
    if (!IsMultiPlayerMatch())
        return CDataBase::LoadTeamInfo(teamId, record);
    // Both devices of a multiplayer match play the database as shipped, not their own edits.
    CMemoryStream* stream = ShippedDataBase(0);
    if (!stream)
        return 0;
    uint8_t rec[kDBTeamRecordSize];
    if (!CDataBaseFile::ReadTeamRecordCounted(StreamBytes(stream), size_t(stream->GetLength()), teamId, rec))
        return 0;
    CDataBaseFile::FillTeamDataBase(rec, teamId, record);
    record->tactic = 0;
    record->nameEdited = 0;
    record->abbrEdited = 0;
    record->rosterCount = kDBPlayersPerTeam;
    return 1;
}

int CTeam::LoadPlayerDataBase(int playerIndex, _PlayerDataBase* record) const
{
    if (!record)
        return 0;
    if (!IsMultiPlayerMatch())
        return CDataBase::LoadPlayerDataBase(playerIndex, record);
    CMemoryStream* players = ShippedDataBase(1);
    CMemoryStream* names = ShippedDataBase(2);
    if (!players || !names)
        return 0;
    uint8_t rec[kDBPlayerRecordSize];
    if (!CDataBaseFile::ReadPlayerRecord(StreamBytes(players), size_t(players->GetLength()), playerIndex, rec))
        return 0;
    // The first four bytes are the name's offset, lowest byte first: 0x10, 0x02, 0, 0 give 0x0210
    // = 528.
    const uint32_t offset = uint32_t(rec[0]) | uint32_t(rec[1]) << 8 | uint32_t(rec[2]) << 16 | uint32_t(rec[3]) << 24;
    char name[kDBNameLength + 1];
    CDataBaseFile::ReadName(StreamBytes(names), size_t(names->GetLength()), offset, rec[27], name);
    CDataBaseFile::FillPlayerDataBase(rec, name, record);
    // Players are numbered team by team, so the quotient is the team and the remainder his place
    // in it; this undoes the teamId * kDBPlayersPerTeam + k used on loading.
    const int team = playerIndex / kDBPlayersPerTeam;
    record->teamId = static_cast<uint8_t>(team);
    record->playerId = static_cast<uint16_t>(playerIndex % kDBPlayersPerTeam);
    // The age counts to a constant base year instead of today's, so both devices get the same one;
    // teams 60 to 68 get a flat 28.
    record->age = static_cast<uint8_t>(team >= 60 && team <= 68
                                           ? 28
                                           : DataBaseAge(record->birthYear - 1960, record->birthMonth, kDBMultiPlayerBaseYear));
    record->kickingSide &= 3;
    return 1;
}

int CTeam::GetTeamMemberIndex(int teamId, int member)
{
    CTournament* tournament = CTournament::GetTournament();
    return tournament ? tournament->GetTeamMemberIndex(teamId, member) : NOBODYID;
}

// Order matters here: team record, then player records, then working abilities, then the players
// at the eleven places, each step building on what came before. SetSuspensions has to come
// afterwards, because the sending-off marks are cleared here.
void CTeam::LoadTeamAndPlayerStatisticInfo(int teamId)
{
    // The id comes from the new-match record, which saves and the network also fill. One that
    // names no team is never used: the first team plays instead, the same on every device and
    // without a draw from the match's random sequence.
    if (teamId < 0 || teamId >= kDBAllTeamCount) {
        GV_LOG_WARN("[CTeam] team id %d names no team; team 0 plays", teamId);
        teamId = 0;
    }
    LoadTeamInfo(teamId, &m_TeamDataBase);
    // A sending-off ends with the match it happened in; the cards come with the new-match record.
    std::memset(m_bSentOff, 0, sizeof(m_bSentOff));
    m_iTeamID = static_cast<int16_t>(teamId);
    m_iTeamNumber = static_cast<uint8_t>(teamId + 1);

    // A watched highlight keeps the records of the match it was stored from.
    const CDevice* device = Device();
    const bool watchingReplay = device && device->IsSaveReplayMode();
    if (!watchingReplay) {
        std::memset(static_cast<void*>(m_PlayerDataBase), 0, sizeof(m_PlayerDataBase));
        if (IsMultiPlayerMatch()) {
            for (int k = 0; k < kDBPlayersPerTeam; ++k)
                LoadPlayerDataBase(teamId * kDBPlayersPerTeam + k, &m_PlayerDataBase[k]);
        } else {
            const int count = m_TeamDataBase.rosterCount < kSquadSize ? m_TeamDataBase.rosterCount : kSquadSize;
            for (int k = 0; k < count; ++k) {
                // For teams below kDBTeamCount the tournament names the member; from there on the
                // fixed numbering of the player records applies.
                const int index = teamId < kDBTeamCount ? GetTeamMemberIndex(teamId, k) : teamId * kDBPlayersPerTeam + k;
                LoadPlayerDataBase(index, &m_PlayerDataBase[k]);
            }
        }
    }
    BackupPlayerAbility();
    for (int n = 0; n <= 10; ++n) {
        BindPlayer(n, MemberAt(n));
        m_Players[n].ApplyPlayerStatistics();
    }
}

void CTeam::SetSuspensions(const std::vector<uint8_t>& bans, int side)
{
    for (int k = 0; k < kSquadSize; ++k) {
        // Both sides share one flat list: member 3 of side 1 is entry kSquadSize + 3. An entry
        // past the end of a short list means no ban.
        const size_t at = size_t(side * kSquadSize + k);
        m_bSentOff[k] = at < bans.size() && bans[at] ? 1 : 0;
    }
}

void CTeam::LoadOnePlayerData(int place, int slot)
{
    if (place < 0 || place > 10 || slot < 0 || slot >= kSquadSize)
        return;
    BindPlayer(place, slot);
    // A substitute's condition counts from the moment he came on.
    if (slot > 11 && m_pShareStatus)
        m_FatigueInfo[slot].morale = m_pShareStatus->clock;
    m_Players[place].ApplyPlayerStatistics();
}

// Ties a place on the pitch (0 to 10) to a squad slot. It does not apply the player's statistics;
// callers follow it with ApplyPlayerStatistics.
void CTeam::BindPlayer(int place, int slot)
{
    m_LineUpMap[place] = static_cast<uint8_t>(slot);
    m_Players[place].SetupPlayerDataBaseAndStatistic(slot);
}

void CTeam::UpdatePlayerStatisticBySubstitutions()
{
    for (int n = 0; n <= 10; ++n) {
        BindPlayer(n, MemberAt(n));
        m_Players[n].ApplyPlayerStatistics();
    }
}

// Finds the line-up entry that names this slot and returns the condition level stored beside it; a
// slot not listed, or no device, gives 2.
int CTeam::GetNewMatchFatigueStateByPlayerIndexInDB(int slot)
{
    if (CDevice* device = Device())
        for (int j = 0; j < kSquadSize; ++j)
            if (device->m_NewMatchInfo.lineUp[m_iSide][j][1] == slot)
                return device->m_NewMatchInfo.lineUp[m_iSide][j][0];
    return 2;
}

// ---------------------------------------------------------------------------------------------
// Starting line-up of a computer side

void CTeam::SortFormationPos(const int* flags, int* order)
{
    // Groups of position flags, filled in this order: the strikers and the attacking and
    // holding midfielders first, the full-backs last.
    static const int kGroups[9] = {0x2000, 0x1000, 0x40, 0x200, 0x8 | 0x4000, 0x80 | 0x100, 0x2 | 0x4, 0x400 | 0x800, 0x10 | 0x20};
    // The order decides who is served first: SelectPlayerForFormation fills places one by one, and
    // a man taken early is gone for later places. Place 0 leads; places 9 and 10, if both are
    // flagged 0x2000, follow as 10, 9.
    int n = 0;
    order[n++] = 0;
    for (int group : kGroups)
        for (int place = 10; place >= 1; --place)
            if (flags[place] & group)
                order[n++] = place;
    // A flag outside every group still gets its turn.
    for (int place = 10; place >= 1 && n < 11; --place) {
        bool listed = false;
        for (int i = 0; i < n; ++i)
            listed = listed || order[i] == place;
        if (!listed)
            order[n++] = place;
    }
}

// Greedy choice: each place in turn takes the best man still free, with hasPlayed as the mark for
// taken. Called strict first and loose second, it fills by position, then gives the leftover
// places to whoever remains, even place 0 to a field player.
void CTeam::SelectPlayerForFormation(const int* flags, const int* order, int* choice, bool strict)
{
    const int count = m_TeamDataBase.rosterCount < kSquadSize ? m_TeamDataBase.rosterCount : kSquadSize;
    for (int i = 0; i < 11; ++i) {
        const int place = order[i];
        if (!strict && choice[place] != -1)
            continue;
        for (int k = 0; k < count; ++k) {
            const int slot = m_SquadSlot[k].requested;
            if (slot >= kSquadSize || m_SquadSlot[slot].hasPlayed || m_iInjury[slot] || m_bSentOff[slot] ||
                IsMemberSentOff(slot))
                continue;
            const int bits = m_PlayerDataBase[slot].positionBits;
            // A keeper only ever keeps goal; the strict pass also wants the place's position.
            if ((bits & 1) && place != 0)
                continue;
            if (strict && !CTeamManager::CheckPlyPositionRole(bits, flags[place]))
                continue;
            // Only a higher sum replaces the choice, so between equal members the one met first in
            // the squad order stays.
            if (choice[place] == -1 || GetPlayerAbilityValue(slot) > GetPlayerAbilityValue(choice[place]))
                choice[place] = slot;
        }
        if (choice[place] != -1)
            m_SquadSlot[choice[place]].hasPlayed = 1;
    }
}

void CTeam::ChangeCPUPlayer(int entryA, int entryB)
{
    if (entryA < 0 || entryA >= kSquadSize || entryB < 0 || entryB >= kSquadSize)
        return;
    // Swaps rather than overwrites, so no member is requested twice or lost.
    const uint8_t a = m_SquadSlot[entryA].requested;
    m_SquadSlot[entryA].requested = m_SquadSlot[entryB].requested;
    m_SquadSlot[entryB].requested = a;
    CDevice* device = Device();
    const int maxSubstitutions = device ? device->m_NewMatchInfo.substitutions : 0;
    // Counts on each call until the limit, even for an entry swapped with itself, which is why
    // SetStartingLineUp saves the number and puts it back before kick-off.
    if (m_iSubstitutions < maxSubstitutions)
        ++m_iSubstitutions;
    // The team manager carries a requested slot out at the next stoppage: it acts on every
    // entry whose requested slot differs from the playing one.
}

// Chooses the eleven only for a side marked autoLineUp; otherwise it just applies the players'
// statistics and leaves the line-up alone. The mark is cleared first, so the choice is made once.
void CTeam::SetStartingLineUp()
{
    CDevice* device = Device();
    if (!device || !device->m_NewMatchInfo.autoLineUp[m_iSide]) {
        for (int n = 0; n <= 10; ++n)
            m_Players[n].ApplyPlayerStatistics();
        return;
    }
    _NewMatchInfo& record = device->m_NewMatchInfo;
    record.autoLineUp[m_iSide] = 0;
    // The flag serves as the taken mark during selection, so it has to start clear; before
    // kick-off it is then set afresh for entries 0 to 10.
    for (_SquadSlot& entry : m_SquadSlot)
        entry.hasPlayed = 0;

    // Members are compared on their own abilities. The working abilities of those who happen to
    // stand at the places carry the condition they were last computed with (the previous match's,
    // or none at all before the records are filled), which would bench a first-choice keeper for
    // the form of a match he has not played.
    BackupPlayerAbility();

    int flags[11];
    CTeamManager::GetPlyDetailPosFlagFromTeamFormation(flags, device->GetTeamFormationInfo(record.formation[m_iSide]));
    int order[11];
    SortFormationPos(flags, order);
    int choice[11];
    for (int& c : choice)
        c = -1;
    SelectPlayerForFormation(flags, order, choice, true);
    SelectPlayerForFormation(flags, order, choice, false);

    const int count = m_TeamDataBase.rosterCount < kSquadSize ? m_TeamDataBase.rosterCount : kSquadSize;
    for (int k = 0; k < count; ++k)
        m_SquadSlot[k].current = m_SquadSlot[k].requested = static_cast<uint8_t>(k);
    const int substitutions = m_iSubstitutions;
    for (int j = 0; j <= 10; ++j)
        for (int e = 0; e < kSquadSize; ++e)
            if (choice[j] != -1 && m_SquadSlot[e].requested == choice[j]) {
                // Searching by slot finds a man even where an earlier swap put him. With choice[0]
                // = 3 and choice[1] = 0, the order 0, 1, 2, 3 becomes 3, 1, 2, 0 and then 3, 0, 2,
                // 1.
                ChangeCPUPlayer(j, e);
                break;
            }

    // The line-up order goes back into the record; each condition level stays with its member.
    uint8_t level[kSquadSize];
    // Read in full first: the loop after it rewrites the same line-up entries that the lookup
    // searches.
    for (int slot = 0; slot < kSquadSize; ++slot)
        level[slot] = static_cast<uint8_t>(GetNewMatchFatigueStateByPlayerIndexInDB(slot));
    for (int k = 0; k < kSquadSize; ++k) {
        const int slot = m_SquadSlot[k].requested < kSquadSize ? m_SquadSlot[k].requested : k;
        record.lineUp[m_iSide][k][0] = level[slot];
        record.lineUp[m_iSide][k][1] = static_cast<uint8_t>(slot);
    }

    // Before kick-off the chosen eleven take the pitch at once: nothing has been substituted.
    if (!m_pShareStatus || m_pShareStatus->period == 0) {
        m_iSubstitutions = substitutions;
        for (int k = 0; k < kSquadSize; ++k) {
            m_SquadSlot[k].current = m_SquadSlot[k].requested;
            m_SquadSlot[k].hasPlayed = k <= 10 ? 1 : 0;
        }
        UpdatePlayerStatisticBySubstitutions();
    } else {
        for (int n = 0; n <= 10; ++n)
            m_Players[n].ApplyPlayerStatistics();
    }

    // A rating gap above 5 sets the mentality: 80 against 74 gives 3, 80 against 75 gives 2, 74
    // against 80 gives 1. The opponent's team record has to be loaded by then.
    const int own = m_TeamDataBase.ratings[0];
    const int other = m_pOpTeam ? m_pOpTeam->m_TeamDataBase.ratings[0] : own;
    SetTeamMentality(own > other + 5 ? 3 : own < other - 5 ? 1 : 2);
}

// ---------------------------------------------------------------------------------------------
// Abilities

namespace {

// The match abilities from the squad record's, which stores them in another order.
void CopyRecordAbility(const uint8_t* b, uint8_t* a)
{
    // Only the nine base abilities are copied; a caller has to run CalculatePlayerExtraAbility
    // afterwards, or the derived ones stay as they were.
    a[ABILITY_ATTACK] = b[RECORD_ABILITY_ATTACK];
    a[ABILITY_STRENGTH] = b[RECORD_ABILITY_STRENGTH];
    a[ABILITY_SPEED] = b[RECORD_ABILITY_SPEED];
    a[ABILITY_BALL_CONTROL] = b[RECORD_ABILITY_BALL_CONTROL];
    a[ABILITY_AGILITY] = b[RECORD_ABILITY_AGILITY];
    a[ABILITY_DEFENCE] = b[RECORD_ABILITY_DEFENCE];
    a[ABILITY_STAMINA] = b[RECORD_ABILITY_STAMINA];
    a[ABILITY_COMPOSURE] = b[RECORD_ABILITY_COMPOSURE];
    a[ABILITY_VISION] = b[RECORD_ABILITY_VISION];
}

// The base abilities that condition and injury change: all but stamina.
constexpr PLAYER_ABILITY kConditionAbilities[] = {ABILITY_ATTACK,       ABILITY_STRENGTH, ABILITY_SPEED,
                                                  ABILITY_BALL_CONTROL, ABILITY_AGILITY,  ABILITY_DEFENCE,
                                                  ABILITY_COMPOSURE,    ABILITY_VISION};

} // namespace

// Discards position, condition and injury changes of the man at this place by copying the record's
// values over them.
void CTeam::RestorePlayerAbility(int place)
{
    const int slot = MemberAt(place);
    CopyRecordAbility(m_PlayerDataBase[slot].ability, m_Ability[slot]);
    // The derived abilities follow, so none keeps a value from a change now undone.
    CalculatePlayerExtraAbility(slot);
}

void CTeam::PositionReducePlayerAbility(int place)
{
    const int slot = MemberAt(place);
    uint8_t* a = m_Ability[slot];
    // Each call takes another 6 off, down to 0, until the abilities are restored: 8 becomes 2,
    // then 0.
    for (int i : {ABILITY_ATTACK, ABILITY_BALL_CONTROL, ABILITY_DEFENCE, ABILITY_COMPOSURE})
        a[i] = AbilityByte(a[i] - 6);
    CalculatePlayerExtraAbility(slot);
}

// The delta may be negative. Clamping loses information, so the opposite delta is no undo: 250 +
// 10 stops at 255, and - 10 then gives 245. RestorePlayerAbility goes back.
void CTeam::IncPlayerAbility(int place, int delta)
{
    const int slot = MemberAt(place);
    uint8_t* a = m_Ability[slot];
    for (int i : kConditionAbilities)
        a[i] = AbilityByte(a[i] + delta);
    CalculatePlayerExtraAbility(slot);
}

void CTeam::SetInjuryPlayerAbility(int place)
{
    const int slot = MemberAt(place);
    uint8_t* a = m_Ability[slot];
    // Halves round down and add up over calls: 75 becomes 37, then 18.
    for (int i : kConditionAbilities)
        a[i] = static_cast<uint8_t>(a[i] >> 1);
    CalculatePlayerExtraAbility(slot);
}

// Fills the working abilities of the whole squad from the records, so changes made to them during
// a match are dropped.
void CTeam::BackupPlayerAbility()
{
    for (int slot = 0; slot < kSquadSize; ++slot) {
        CopyRecordAbility(m_PlayerDataBase[slot].ability, m_Ability[slot]);
        CalculatePlayerExtraAbility(slot);
    }
}

// Derives the other abilities from the base ones and the player's build and age. It has to follow
// each change of a base ability; it reads the working values, so condition and injury carry over
// to the derived ones.
void CTeam::CalculatePlayerExtraAbility(int slot)
{
    if (slot < 0 || slot >= kSquadSize)
        return;
    uint8_t* ab = m_Ability[slot];
    const _PlayerDataBase& rec = m_PlayerDataBase[slot];
    const double a0 = ab[ABILITY_ATTACK], a1 = ab[ABILITY_STRENGTH], a2 = ab[ABILITY_SPEED],
                 a3 = ab[ABILITY_BALL_CONTROL], a4 = ab[ABILITY_AGILITY], a5 = ab[ABILITY_DEFENCE],
                 a7 = ab[ABILITY_COMPOSURE];
    const double H = rec.height, W = rec.weight, AGE = rec.age;
    const double M = a0 > a5 ? a0 : a5;
    const bool keeper = (rec.positionBits & 1) != 0;
    // Rounds to the nearest whole number, halves up. Attack 80, defence 60 and ball control 70
    // give passing 20 + 52.5 = 72.5, stored as 73.
    auto store = [&](PLAYER_ABILITY i, double v) { ab[i] = static_cast<uint8_t>(static_cast<int>(v + 0.5)); };
    store(ABILITY_PASSING, M / 4 + 3 * a3 / 4);
    // Height 180 contributes 30 x 2.2 = 66; with M = 80 and strength 74 the sum 220 gives 73.
    store(ABILITY_HEADING, ((H - 150) * 220 / 100 + M + a1) / 3);
    store(ABILITY_DRIBBLING, a0 / 4 + a3 / 2 + a4 / 4);
    store(ABILITY_ACCELERATION, (a2 + (150 - W) + a4) / 3);
    store(ABILITY_POWER, (H - W - 20 + 3 * a1) / 4);
    store(ABILITY_SHOT_ACCURACY, (2 * a3 + 3 * a0 + a1) / 6);
    store(ABILITY_JUMPING, 2 * a1 / 3 + a2 / 3);
    store(ABILITY_EXPERIENCE, 4 * a7 / 5 + AGE / 2);
    store(ABILITY_CROSSING, 6 * a3 / 7 + 10);
    // Field players keep half of the keeper abilities, keepers half of marking and tackling.
    const double X = a5 / 2 + a2 / 3 + a4 / 6;
    const double Y = 2 * a5 / 3 + a2 / 3;
    const double Z = a5 / 2 + a4 / 3 + (H - 150) / 6;
    const double U = 3 * a5 / 5 + a2 / 5 + a4 / 5;
    const double V = 3 * a5 / 5 + 2 * a4 / 5;
    store(ABILITY_MARKING, keeper ? X / 2 : X);
    store(ABILITY_TACKLING, keeper ? Y / 2 : Y);
    store(ABILITY_DIVING, keeper ? Z : Z / 2);
    store(ABILITY_RUSH_OUT, keeper ? U : U / 2);
    store(ABILITY_HANDLING, keeper ? V : V / 2);
}

int CTeam::GetPlayerAbilityValue(int slot) const
{
    if (slot < 0 || slot >= kSquadSize)
        return 0;
    // Every base ability but vision.
    int sum = 0;
    for (int i = ABILITY_ATTACK; i < ABILITY_VISION; ++i)
        sum += m_Ability[slot][i];
    return sum;
}

// ---------------------------------------------------------------------------------------------
// Cards and sending off

void CTeam::SetYellowCard(int index)
{
    // Cards are kept by squad slot, not by place, so a substitute does not inherit those of the
    // man he replaced.
    ++m_CardInfo[MemberAt(index)].yellow;
    ++m_iYellowCards;
    m_iLastCardColour = 0;
}

void CTeam::SetRedCard(int index)
{
    const int slot = MemberAt(index);
    m_CardInfo[slot].red = 1;
    // SelectPlayerForFormation passes over slots with this mark.
    m_bSentOff[slot] = 1;
    ++m_iRedCards;
    m_iLastCardColour = 1;
}

bool CTeam::IsPlayerNeedLeave()
{
    if (m_iCardPlayerIndex < 0 || m_iCardPlayerIndex > 10)
        return false;
    const _PlayerCardInfo& card = m_CardInfo[MemberAt(m_iCardPlayerIndex)];
    return card.yellow >= 2 || card.red != 0;
}

// The card test looks at m_iCardPlayerIndex while the removal acts on place, so the caller has to
// pass the same man in both. Unless the AI type is normal it returns before touching anything, the
// pending card included.
void CTeam::PunishPlayer(int place)
{
    CDevice* device = Device();
    if (!device || device->GetAIType() != AI_TYPE_NORMAL || place < 0 || place > 10)
        return;
    if (IsPlayerNeedLeave()) {
        CPlayer* p = &m_Players[place];
        p->SetAvailable(0);
        M3DXVector3 off(0, 0, kOffPitchZ);
        p->SetPosition(&off);
        // Drawn there at once: a player out of play no longer moves his render position.
        p->m_Animation.renderPosition[0] = 0;
        p->m_Animation.renderPosition[2] = kOffPitchZ / 16;
        // One bit per input: a man driven by input 2 sets bit value 4.
        // SetupPlayerInputHandle_Manuel runs while the mask is set, and the mask is cleared right
        // after.
        if (CInput* input = p->m_pInput)
            for (int i = 0; m_pInputManager && i < m_pInputManager->GetInputCount(); ++i)
                if (m_pInputManager->GetInput(i) == input)
                    m_iSwitchMask |= 1 << i;
        _NewMatchInfo& r = device->m_NewMatchInfo;
        if (r.participationMode == 1 && r.heroIndex == place) {
            // The hero is sent off: the player watches the rest of the match.
            r.participationMode = 2;
            p->SetInputHandle(nullptr);
            r.heroIndex = -1;
        } else {
            SetupPlayerInputHandle_Manuel();
        }
        m_iSwitchMask = 0;
    }
    // Cleared whether or not he left, so that one card is handled once.
    m_iCardPlayerIndex = -1;

    int available = 0;
    // Counted after the removal above, so the man just sent off is no longer among them.
    for (const CPlayer& p : m_Players)
        available += p.m_iControlMode != CONTROL_MODE_OFF;
    if (available < 7 && m_pOpTeam) {
        // Too few left: the match is lost 0-3.
        m_iGoals = 0;
        m_pOpTeam->m_iGoals = 3;
        // Index 2 is the third goal, the last one of the awarded score; -1 leaves it without a
        // scorer.
        m_pOpTeam->m_GoalInfo[2].scorerId = -1;
        m_pOpTeam->m_GoalInfo[2].scorerTeam = static_cast<int8_t>(m_iOpSide);
        // Set before the state change, so the period end begins as that of the second half at
        // whatever point the match was stopped.
        m_pShareStatus->period = PERIOD_SECOND_HALF;
        Manager()->SetMatchState(MATCH_STATE_PERIODEND, this, 0, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Score counters and the match rating

int CTeam::IncOnFieldPlyScoreInfo(int place, int kind)
{
    if (place < 0 || place > 10 || kind < 0 || kind >= kScoreKinds)
        return 0;
    int32_t& counter = m_ScoreInfo[MemberAt(place)][kind];
    // Distance grows by speed, in whole hundreds: 650 adds 6 and 50 adds nothing. Other kinds
    // count one event per call.
    counter += kind == PLYSCORE_DISTANCE ? m_Players[place].m_Status.targetSpeed / 100 : 1;
    return counter;
}

int CTeam::GetOnFieldPlyScoreInfo(int place, int kind)
{
    if (place < 0 || place > 10 || kind < 0 || kind >= kScoreKinds)
        return 0;
    return m_ScoreInfo[MemberAt(place)][kind];
}

// Takes a squad slot, unlike the two methods above, which take a place and look the slot up.
void CTeam::ResetPlyScoreInOneMatch(int slot, int kind)
{
    if (slot >= 0 && slot < kSquadSize && kind >= 0 && kind < kScoreKinds)
        m_ScoreInfo[slot][kind] = 0;
}

int CTeam::GetPlyScoreInOneMatch(int slot, int kind)
{
    if (slot < 0 || slot >= kSquadSize || kind < 0 || kind >= kScoreKinds)
        return 0;
    CDevice* device = Device();
    // One divisor per match length setting, so that counts are scaled before they enter the
    // rating; a setting outside 0 to 4 uses 10.
    static const unsigned kDivisor[5] = {10, 20, 30, 40, 4};
    const int length = device ? device->m_NewMatchInfo.matchLength : 0;
    const unsigned divisor = length >= 0 && length < 5 ? kDivisor[length] : 10;
    const unsigned count = static_cast<unsigned>(m_ScoreInfo[slot][kind]);
    const unsigned weight = static_cast<unsigned>(ONE_MATCH_PLY_SCORES[kind]);
    switch (kind) {
    case PLYSCORE_DISTANCE:
        // Only full ten-thousands count: 250000 gives 25, times 200 is 5000, and divisor 20 leaves
        // 250. A count of 9999 gives 0.
        return static_cast<int>(count / 10000 * 200 / divisor);
    case PLYSCORE_ASSIST:
    case PLYSCORE_GOAL:
        return static_cast<int>(count * weight);
    default:
        // Multiplied before dividing to lose less to rounding: weight 5, count 3 and divisor 20
        // give 150 / 20 = 7.
        return static_cast<int>(weight * count * 10 / divisor);
    }
}

int CTeam::GetPlyTotalScoreInOneMatch(int slot)
{
    int rating = kRatingBase;
    for (int kind = 0; kind < kScoreKinds; ++kind)
        rating += GetPlyScoreInOneMatch(slot, kind);
    if (m_pOpTeam) {
        if (m_iGoals > m_pOpTeam->m_iGoals)
            rating += 20;
        else if (m_iGoals < m_pOpTeam->m_iGoals)
            rating -= 20;
    }
    // The base is also the floor: a player with no counts in a lost match comes to 530 and gets
    // 550.
    return rating < kRatingBase ? kRatingBase : rating > kRatingMax ? kRatingMax : rating;
}

// ---------------------------------------------------------------------------------------------

void CTeam::SetTeamMentality(int mentality)
{
    if (CDevice* device = Device())
        device->m_NewMatchInfo.mentality[m_iSide & 1] = mentality;
}

int CTeam::GetTeamMentality()
{
    CDevice* device = Device();
    return device ? device->m_NewMatchInfo.mentality[m_iSide & 1] : 2;
}

// Clears the side's totals; the cards, score counters and goal records kept per member or goal
// stay untouched here.
void CTeam::ResetTeamMatchInfo()
{
    m_iGoals = 0;
    m_iSubstitutions = 0;
    m_iShootOutGoalIndex = -1;
    m_iPenaltyCount = m_iCornerCount = m_iFreeKickCount = m_iFoulCount = m_iOffsideCount = 0;
    m_iShootCount = m_iDangerShootCount = 0;
    m_iYellowCards = 0;
    m_iRedCards = 0;
    m_iPossessionTime = 1;
    m_iPossessionStart = 0;
    m_iOffenderIndex = -1;
    m_iCardPlayerIndex = -1;
    m_iCardKind = 0;
}

void CTeam::AddGoalInfo(int clock, int scorerId, int teamId, int assistId)
{
    // The list holds 50 goals; later goals still count, without a record.
    if (m_iGoals < 0 || m_iGoals >= kMaxGoalRecords)
        return;
    // The goal count is the index, so this has to be called before the count goes up: the first
    // goal finds 0 and fills entry 0.
    _TeamGoalInfo& g = m_GoalInfo[m_iGoals];
    g.clock = clock;
    g.scorerId = static_cast<int16_t>(scorerId);
    g.scorerTeam = static_cast<int8_t>(teamId);
    g.assistId = static_cast<int16_t>(assistId);
}
