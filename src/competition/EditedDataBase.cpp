/*
 * Holds the working copy of teams, players and rosters, and carries it from pack bytes to edits to
 * save blocks and back. Ids are positional: a player's number divided by the squad size gives the
 * team he was loaded with, while m_Rosters says where he plays now. A roster is a contiguous run
 * of ids followed by NOBODYID, and the playerCount of the team's record must match that run,
 * because transfers and the hero operations use it as the index of the next free slot. Loaders
 * fill local tables first and replace the members only once everything has passed.
 */
#include "competition/EditedDataBase.h"

#include "competition/BecomeLegendPlayer.h"
#include "competition/DataBaseFile.h"
#include "engine/MemoryStream.h"
#include "engine/RawFile.h"
#include "engine/ResFile.h"
#include "engine/Stream.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

// The save format is fixed, so a change in a count or record size must fail here. With 246 teams
// and 5166 players the sum is 12 for three counts, 9840 for teams, 351288 for players, 13776 for
// rosters and 2460 for the free list, 377376 in all.
static_assert(CEditedDataBase::kDataBaseBlockSize == 377376);
// For 3 teams of 21 players: 4 + 120 + 4 + 4284 = 4412.
static_assert(CEditedDataBase::kUnlockBlockSize == 4412);

// Column 0 is the leaving position itself and doubles as the search key of TransferConvertPos, so
// it must stay unique per row. Short rows are padded by repeating a bit, which only makes
// TransferFindSub scan again without a new match.
const uint16_t CEditedDataBase::TransferSubFindup[14][7] = {
    {1, 8, 2, 4, 16, 32, 64},
    {8, 8, 8, 8, 8, 8, 8},
    {2, 4, 16, 32, 128, 256, 8},
    {4, 2, 32, 16, 256, 128, 8},
    {16, 32, 2, 4, 128, 256, 64},
    {32, 16, 4, 2, 256, 128, 64},
    {64, 512, 4096, 8, 8, 8, 8},
    {128, 256, 1024, 2048, 16, 32, 2},
    {256, 128, 2048, 1024, 32, 16, 4},
    {512, 4096, 64, 128, 256, 1024, 2048},
    {4096, 512, 128, 256, 1024, 2048, 8192},
    {1024, 2048, 8192, 8192, 8192, 8192, 8192},
    {2048, 1024, 8192, 8192, 8192, 8192, 8192},
    {8192, 8192, 8192, 8192, 8192, 8192, 8192},
};

int CEditedDataBase::TransferConvertPos(uint16_t bit)
{
    for (int row = 0; row < 14; ++row)
        if (TransferSubFindup[row][0] == bit) return row;
    // A bit found in no row, 0 included, is treated like row 0.
    return 0;
}

// The tables get their full size before any load, so an id that passes its range check can index
// them at once. Rosters start with every slot empty.
CEditedDataBase::CEditedDataBase()
    : m_UnlockPlayers(kDBUnlockPlayerCount), m_UnlockTeams(kDBUnlockTeamCount), m_Players(kDBPlayerCount),
      m_Teams(kDBTeamCount), m_Rosters(kDBTeamCount, std::vector<uint16_t>(kDBRosterSlots, NOBODYID))
{
}

CEditedDataBase::~CEditedDataBase() {}

int CEditedDataBase::Save(CStream&) { return 1; }
int CEditedDataBase::Load(CStream&) { return 1; }

// ---------------------------------------------------------------------------------------------
// Loading from the database pack

int CEditedDataBase::LoadDBFromPak()
{
    CMemoryStream team("db_team.bin"), player("db_player.bin"), name("db_name.bin");
    int ok = LoadDBFromBytes(reinterpret_cast<const uint8_t*>(team.GetBuffer()), size_t(team.GetLength()),
                             reinterpret_cast<const uint8_t*>(player.GetBuffer()), size_t(player.GetLength()),
                             reinterpret_cast<const uint8_t*>(name.GetBuffer()), size_t(name.GetLength()));
    if (!ok) GV_LOG_ERROR("[CEditedDataBase] the database pack is missing or damaged (db_team.bin, db_player.bin, db_name.bin)");
    return ok;
}

std::string CEditedDataBase::CheckDataBasePack(const std::string& path)
{
    CResFile pack;
    // Both cases are failures to open; the size is looked at only to choose the message.
    if (!pack.OpenNewDB(path.c_str()))
        return CRawFile::FileSize(path.c_str()) == 0 ? "it is empty" : "its table of files is not sound";
    // Each record is unpacked once: checked, and kept for the trial load below.
    std::vector<std::vector<uint8_t>> records;
    const std::string fault = pack.CheckRecords(&records);
    if (!fault.empty())
        return fault;
    const char* const names[3] = {"db_team.bin", "db_player.bin", "db_name.bin"};
    std::vector<uint8_t> bytes[3];
    for (int i = 0; i < 3; ++i) {
        // FindRecord points into the pack's table, so its distance from entry 0 is also the index
        // of the unpacked bytes in records.
        const CResFile::TableEntry* entry = pack.FindRecord(names[i]);
        if (!entry)
            return std::string("it holds no ") + names[i];
        bytes[i] = std::move(records[size_t(entry - pack.GetEntry(0))]);
        // An empty vector may have a null data(). One zero byte gives the loader a real pointer,
        // and the size checks still decide whether the file is long enough.
        if (bytes[i].empty())
            bytes[i].resize(1);
    }
    // Loaded aside, as the game would load it.
    std::unique_ptr<CEditedDataBase> trial(new CEditedDataBase);
    if (!trial->LoadDBFromBytes(bytes[0].data(), bytes[0].size(), bytes[1].data(), bytes[1].size(),
                                bytes[2].data(), bytes[2].size()))
        return "its teams, players or names do not load";
    return std::string();
}

// Parses the three files in dependency order: the team header gives the layout for the team
// records, and each player record gives the place of its name. All rosters, edits and released
// players are dropped on success.
int CEditedDataBase::LoadDBFromBytes(const uint8_t* team, size_t teamSize, const uint8_t* player,
                                     size_t playerSize, const uint8_t* name, size_t nameSize)
{
    DBTeamFileLayout layout;
    if (!CDataBaseFile::ParseTeamHeader(team, teamSize, &layout)) return 0;

    // Everything is read into new tables first, so a damaged pack changes nothing.
    std::vector<STeamExDatabase> teams(kDBAllTeamCount);
    std::vector<CPlayerInfo> players(kDBAllPlayerCount);
    for (int t = 0; t < kDBAllTeamCount; ++t) {
        STeamExDatabase& rec = teams[size_t(t)];
        if (!CDataBaseFile::ReadTeamRecord(team, teamSize, layout, t, rec.record)) return 0;
        // A placeholder: LoadTeamInfo uses this field only when formationEdited is set.
        rec.formation = 255;
        rec.playerCount = kDBPlayersPerTeam;
    }
    for (int p = 0; p < kDBAllPlayerCount; ++p) {
        CPlayerInfo& info = players[size_t(p)];
        if (!CDataBaseFile::ReadPlayerRecord(player, playerSize, p, info.record)) return 0;
        // Teams own consecutive blocks of ids. At 21 players a team, player 45 belongs to team 2,
        // since 45 / 21 = 2.
        info.teamId = uint8_t(p / kDBPlayersPerTeam);
        info.SetPlayerId(uint16_t(p));
        // The first four bytes are a little-endian offset into the name file: 10 27 00 00 in hex
        // gives 16 + 39 * 256 = 10000. Each byte is widened before its shift so that the top one
        // cannot overflow a signed int.
        uint32_t offset = uint32_t(info.record[0]) | uint32_t(info.record[1]) << 8 |
                          uint32_t(info.record[2]) << 16 | uint32_t(info.record[3]) << 24;
        if (!CDataBaseFile::ReadName(name, nameSize, offset, info.record[27], info.name)) return 0;
    }

    // The files list the playable teams first and the unlockable ones after them, and players
    // follow the same order, so one cut in each table separates the two groups.
    m_Teams.assign(teams.begin(), teams.begin() + kDBTeamCount);
    m_UnlockTeams.assign(teams.begin() + kDBTeamCount, teams.end());
    m_Players.assign(players.begin(), players.begin() + kDBPlayerCount);
    m_UnlockPlayers.assign(players.begin() + kDBPlayerCount, players.end());
    m_FreePlayers.clear();
    // The old rosters may still reflect transfers, so they are rebuilt to match the fresh records.
    ResetTeamPlayerInfo();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Reading

void CEditedDataBase::GetTeamPlayIDs(int team, std::vector<uint16_t>& list)
{
    // Ids are appended and the list is not cleared, so a caller can gather several teams in one
    // vector. A bad team adds nothing.
    if (!ValidTeam(team)) return;
    for (uint16_t id : m_Rosters[size_t(team)])
        if (id != NOBODYID) list.push_back(id);
}

const CPlayerInfo* CEditedDataBase::GetPlayer(int player)
{
    return GetPlayerInfo(player);
}

// Maps one id range onto three stores: playable players, unlockable players and, while a career
// runs, the hero. Any other id gets the scratch record, which is wiped on each such call, so
// nothing written to it lasts and two bad lookups share one pointer.
CPlayerInfo* CEditedDataBase::GetPlayerInfo(int player)
{
    if (player >= 0 && player < kDBPlayerCount) return &m_Players[size_t(player)];
    if (player >= kDBPlayerCount && player < kDBAllPlayerCount) return &m_UnlockPlayers[size_t(player - kDBPlayerCount)];
    if (player == kDBHeroPlayerId)
        if (CBecomeLegendPlayer* hero = GetBaLHero()) return &hero->m_Info;
    m_ScratchPlayer = {};
    m_ScratchPlayer.SetPlayerId(NOBODYID);
    return &m_ScratchPlayer;
}

STeamExDatabase* CEditedDataBase::GetTeamInfo(int team)
{
    // Only the low byte counts: -1 and 0xFFFF both become 255, but 256 becomes team 0. Operations
    // that must refuse such ids check the range before calling.
    team &= 0xFF;
    if (team < kDBTeamCount) return &m_Teams[size_t(team)];
    if (team < kDBAllTeamCount) return &m_UnlockTeams[size_t(team - kDBTeamCount)];
    m_ScratchTeam = {};
    return &m_ScratchTeam;
}

int CEditedDataBase::LoadTeamInfo(int team, _TeamDataBase* record)
{
    if (team < 0 || team >= kDBAllTeamCount || !record) return 0;
    const STeamExDatabase& rec = *GetTeamInfo(team);
    // The loaded record is the base and the edits are laid over it, so this call has to come
    // before the edited fields are set.
    CDataBaseFile::FillTeamDataBase(rec.record, team, record);
    if (rec.formationEdited) record->formation = rec.formation;
    // A tactic edit on an unlockable team is stored but not passed on here.
    if (rec.tacticEdited && team < kDBTeamCount) record->tactic = rec.tactic;
    record->nameEdited = rec.nameRenamed;
    record->abbrEdited = rec.abbrRenamed;
    record->rosterCount = rec.playerCount;
    return 1;
}

int CEditedDataBase::LoadPlayerDataBase(int player, _PlayerDataBase* record)
{
    if (player < 0 || player > kDBHeroPlayerId || !record) return 0;
    if (player == kDBHeroPlayerId) {
        // Every value of the hero's match record comes from the career.
        const CBecomeLegendPlayer* hero = GetBaLHero();
        if (!hero) return 0;
        hero->FillPlayerDataBase(record);
        return 1;
    }
    const CPlayerInfo& info = *GetPlayerInfo(player);
    CDataBaseFile::FillPlayerDataBase(info.record, info.renamed ? info.editName : info.name, record);
    // This is the team the player was loaded with, worked out from his id; a transfer does not
    // change it. GetPlayerCurTeamID gives the current one.
    record->teamId = player == kDBHeroPlayerId ? info.teamId : uint8_t(player / kDBPlayersPerTeam);
    record->playerId = uint16_t(player);
    int team = player / kDBPlayersPerTeam;
    // Teams 60 to 68, at 21 players each the ids 1260 to 1448, get a fixed age of 28. For the rest
    // it is computed from the birth year and month against kDBBaseYear.
    record->age = uint8_t(team >= 60 && team <= 68 ? 28 : DataBaseAge(info.GetBirthYear7(), info.GetBirthMonth(), kDBBaseYear));
    return 1;
}

int CEditedDataBase::GetPlayerCurTeamID(int player)
{
    // NOBODYID must be refused here, because it marks empty slots and would match the first team
    // with a free one. For an id held by two rosters the lower team number wins.
    if (player < 0 || player == NOBODYID) return 0xFFFF;
    for (int t = 0; t < kDBTeamCount; ++t)
        if (FindSlot(t, player) >= 0) return t;
    return 0xFFFF;
}

int CEditedDataBase::GetTeamMemberIndex(int team, int slot)
{
    // A bad team, a bad slot and an empty slot give the same answer, so callers such as
    // RenamePlayer need one test.
    if (!ValidTeam(team) || slot < 0 || slot >= kDBRosterSlots) return NOBODYID;
    return m_Rosters[size_t(team)][size_t(slot)];
}

int CEditedDataBase::GetTeamPlayerCount(int team)
{
    return GetTeamInfo(team)->playerCount;
}

int CEditedDataBase::FindSlot(int team, int player) const
{
    const std::vector<uint16_t>& roster = m_Rosters[size_t(team)];
    for (int s = 0; s < kDBRosterSlots; ++s)
        if (roster[size_t(s)] == player) return s;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Edits

namespace {

// The field is cleared first so no tail of a longer old text survives, here or in the saved bytes.
// A null text leaves it blank. A text of n bytes or more fills it with no zero of its own.
void CopyText(char* dst, const char* src, size_t n)
{
    std::memset(dst, 0, n);
    if (src) std::memcpy(dst, src, strnlen(src, n));
}

}  // namespace

int CEditedDataBase::RenameTeam(int team, const char* text)
{
    if (team < 0 || team >= kDBAllTeamCount) return 0;
    STeamExDatabase& rec = *GetTeamInfo(team);
    CopyText(rec.name, text, sizeof(rec.name));
    rec.nameRenamed = 1;
    return 1;
}

int CEditedDataBase::RenameTeamAbbr(int team, const char* text)
{
    if (team < 0 || team >= kDBAllTeamCount) return 0;
    STeamExDatabase& rec = *GetTeamInfo(team);
    CopyText(rec.abbr, text, sizeof(rec.abbr));
    rec.abbrRenamed = 1;
    return 1;
}

// The slot only serves to find the player. The new name is kept in his own record, so it follows
// him through transfers, and the loaded name stays for ResetPlayerRename to fall back on.
int CEditedDataBase::RenamePlayer(int team, int slot, const char* text)
{
    int id = GetTeamMemberIndex(team, slot);
    if (id == NOBODYID) return 0;
    CPlayerInfo& info = *GetPlayerInfo(id);
    CopyText(info.editName, text, sizeof(info.editName));
    info.renamed = 1;
    return 1;
}

int CEditedDataBase::EditTeamFormation(int team, int formation, int tactic)
{
    if (team < 0 || team >= kDBAllTeamCount) return 0;
    STeamExDatabase& rec = *GetTeamInfo(team);
    rec.formation = uint8_t(formation);
    rec.tactic = uint8_t(tactic);
    rec.formationEdited = 1;
    rec.tacticEdited = 1;
    return 1;
}

int CEditedDataBase::EditTeamLineup(int team, const int* ids, int count)
{
    if (!ValidTeam(team) || !ids) return 0;
    if (count > kDBRosterSlots) count = kDBRosterSlots;
    // All ids are checked before the first is stored, so one bad id leaves the lineup untouched. A
    // list shorter than the roster leaves the later slots as they were.
    for (int s = 0; s < count; ++s) {
        int id = ids[s];
        if (id != NOBODYID && (id < 0 || id > kDBHeroPlayerId)) return 0;
    }
    for (int s = 0; s < count; ++s) m_Rosters[size_t(team)][size_t(s)] = uint16_t(ids[s]);
    return 1;
}

// Only the flags are cleared. The edited text stays in the record but is no longer reported as an
// edit; the other rename resets work alike.
void CEditedDataBase::ResetTeamRename()
{
    for (STeamExDatabase& t : m_Teams) t.nameRenamed = 0;
    for (STeamExDatabase& t : m_UnlockTeams) t.nameRenamed = 0;
}

void CEditedDataBase::ResetTeamAbbrRename()
{
    for (STeamExDatabase& t : m_Teams) t.abbrRenamed = 0;
    for (STeamExDatabase& t : m_UnlockTeams) t.abbrRenamed = 0;
}

void CEditedDataBase::ResetPlayerRename()
{
    for (CPlayerInfo& p : m_Players) p.renamed = 0;
    for (CPlayerInfo& p : m_UnlockPlayers) p.renamed = 0;
}

void CEditedDataBase::ResetTeamFormation()
{
    for (STeamExDatabase& t : m_Teams) t.formationEdited = t.tacticEdited = 0;
    for (STeamExDatabase& t : m_UnlockTeams) t.formationEdited = t.tacticEdited = 0;
}

void CEditedDataBase::ResetTeamPlayerInfo()
{
    for (int t = 0; t < kDBTeamCount; ++t) {
        std::vector<uint16_t>& roster = m_Rosters[size_t(t)];
        // With 21 players a team, team 2 gets ids 42 to 62 in slots 0 to 20 and NOBODYID in slots
        // 21 to 25.
        for (int s = 0; s < kDBRosterSlots; ++s)
            roster[size_t(s)] = s < kDBPlayersPerTeam ? uint16_t(t * kDBPlayersPerTeam + s) : NOBODYID;
        SetCount(t, kDBPlayersPerTeam);
    }
}

// ---------------------------------------------------------------------------------------------
// Transfers and releases

int CEditedDataBase::TransferFindSub(int team, int player)
{
    if (!ValidTeam(team)) return 0;
    uint16_t bits = GetPlayerInfo(player)->GetPositionBits();
    uint16_t top = 0;
    // A player can hold several position bits, and the highest one decides. Bits 2 and 16 give top
    // = 16, whose row asks for 16, 32, 2, 4, 128, 256 and 64 in turn.
    for (int b = 15; b >= 0 && !top; --b)
        if (bits & (1u << b)) top = uint16_t(1u << b);
    const uint16_t* row = TransferSubFindup[TransferConvertPos(top)];
    const std::vector<uint16_t>& roster = m_Rosters[size_t(team)];
    // Preference comes before bench order: the whole bench is searched for one position before the
    // next is tried. The scan stops at the first empty slot, which is why rosters must have no
    // gaps.
    for (int c = 0; c < 7; ++c) {
        for (int s = 11; s < kDBRosterSlots && roster[size_t(s)] != NOBODYID; ++s)
            if (GetPlayerInfo(roster[size_t(s)])->GetPositionBits() & row[c]) return s;
    }
    // Slot 0 is never on the bench, so 0 can mean that nobody fits.
    return 0;
}

bool CEditedDataBase::CanRelease(int team, int slot)
{
    // A starter leaves only when a substitute can take his place; otherwise slot 0, the keeper,
    // would be pulled into the gap.
    return slot > 10 || TransferFindSub(team, m_Rosters[size_t(team)][size_t(slot)]) != 0;
}

// Expects a filled slot for which CanRelease was true. For a starter the substitute is copied into
// his place and the bench slot becomes the gap: if slot 4 leaves and slot 13 fits, slot 4 takes
// that id and slots 14 onwards move down by one.
void CEditedDataBase::ReleaseSlot(int team, int slot)
{
    std::vector<uint16_t>& roster = m_Rosters[size_t(team)];
    int gap = slot;
    if (slot <= 10) {
        gap = TransferFindSub(team, roster[size_t(slot)]);
        roster[size_t(slot)] = roster[size_t(gap)];
    }
    roster.erase(roster.begin() + gap);
    // The erase shortened the vector; the empty slot at the end restores its fixed length, which
    // the slot loops and the save block rely on.
    roster.push_back(NOBODYID);
    int count = m_Teams[size_t(team)].playerCount;
    SetCount(team, count > 0 ? count - 1 : 0);
}

int CEditedDataBase::TeamReleasePlayerWithSwitchOrder(int team, int player)
{
    if (!ValidTeam(team)) return 0;
    int slot = FindSlot(team, player);
    if (slot < 0 || !CanRelease(team, slot)) return 0;
    ReleaseSlot(team, slot);
    return 1;
}

int CEditedDataBase::TransferPlayerByIndex(int from, int to, int slot)
{
    if (!ValidTeam(from) || !ValidTeam(to) || from == to || slot < 0 || slot >= kDBRosterSlots) return 0;
    // The id must be read now, since ReleaseSlot later puts another player in this slot.
    int player = m_Rosters[size_t(from)][size_t(slot)];
    if (player == NOBODYID) return 0;
    int fromCount = m_Teams[size_t(from)].playerCount, toCount = m_Teams[size_t(to)].playerCount;
    // The giving team must stay at kDBMinRoster or above, and the receiving team needs a free
    // slot, whose index is toCount.
    if (fromCount <= kDBMinRoster || toCount >= kDBRosterSlots) return 0;
    // The last possible refusal comes before the first write, so a refused transfer leaves both
    // teams unchanged.
    if (!CanRelease(from, slot)) return 0;
    m_Rosters[size_t(to)][size_t(toCount)] = uint16_t(player);
    SetCount(to, toCount + 1);
    ReleaseSlot(from, slot);
    // Keeps the record in step with the roster, since the overload without a source team starts
    // from this field.
    GetPlayerInfo(player)->teamId = uint8_t(to);
    return 1;
}

int CEditedDataBase::TransferPlayerByID(int from, int to, int player)
{
    if (!ValidTeam(from)) return 0;
    int slot = FindSlot(from, player);
    if (slot < 0) return 0;
    return TransferPlayerByIndex(from, to, slot);
}

int CEditedDataBase::TransferPlayerByID(int to, int player)
{
    if (player < 0 || player > kDBHeroPlayerId) return 0;
    // teamId is only where the search starts. If that roster does not hold the player, the
    // transfer is refused.
    return TransferPlayerByID(GetPlayerInfo(player)->teamId, to, player);
}

bool CEditedDataBase::PlayerNameComp(const CPlayerInfo& a, const CPlayerInfo& b)
{
    // Compares the loaded names byte by byte, so a renamed player keeps his place in the free
    // list.
    return std::strncmp(a.name, b.name, sizeof(a.name)) < 0;
}

int CEditedDataBase::ReleaseToNoneById(int team, int player)
{
    // The free-player list has room for 1230 released players; a release beyond that is refused.
    if (m_FreePlayers.size() >= size_t(kDBFreePlayerMax)) return 0;
    // The release comes after the room check, so a player cannot leave his roster without getting
    // a place in the list.
    if (!TeamReleasePlayerWithSwitchOrder(team, player)) return 0;
    m_FreePlayers.push_back(uint16_t(player));
    std::stable_sort(m_FreePlayers.begin(), m_FreePlayers.end(), [this](uint16_t a, uint16_t b) {
        return PlayerNameComp(*GetPlayerInfo(a), *GetPlayerInfo(b));
    });
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The player career's hero

int CEditedDataBase::BaLFindSubHeroUpPlayerDown(int team)
{
    CBecomeLegendPlayer* hero = GetBaLHero();
    if (!ValidTeam(team) || !hero) return 1;
    // The hero's position group, through the row of the career tables (an unknown bit is a keeper).
    static const uint16_t kRowBit[CBecomeLegendPlayer::kPositionRows] = {1,   2,    4,    16,   32,   64,  128,
                                                                         256, 512, 4096, 1024, 2048, 8192};
    // The career rows have no entry for bit 8, so from row 1 on they differ from
    // TransferSubFindup: row 1 is bit 2 here and bit 8 there. The two numberings cannot be mixed.
    const uint16_t group = GetBasePosFlagFromDetailPos(kRowBit[CBecomeLegendPlayer::ConvertPosInDifferentTable(hero->m_nPosition)]);
    int first = 1, last = 10;
    if (group & kPosAttack) first = 9, last = 10;
    else if (group & kPosDefence) first = 1, last = 4;
    else if (group & kPosMidfield) first = 5, last = 8;
    int found = first;
    for (int s = first; s <= last; ++s) {
        int id = m_Rosters[size_t(team)][size_t(s)];
        // The hero is skipped so that he is not chosen to replace himself when he already starts.
        if (id != NOBODYID && id != kDBHeroPlayerId &&
            GetBasePosFlagFromDetailPos(GetPlayerInfo(id)->GetPositionBits()) == group) {
            found = s;
            break;
        }
    }
    hero->m_nLastStarterSlot = found;
    return found;
}

// Adds the hero at the end of the squad or in a starter's place, and returns his slot. kRosterFull
// also answers a bad team, no running career and a hero already in this roster. Club and nation
// have separate flags and slots, so he can be in both squads at once.
int CEditedDataBase::InsertBaLHeroToTeam(int team, bool asStarter, bool national)
{
    CBecomeLegendPlayer* hero = GetBaLHero();
    if (!ValidTeam(team) || !hero) return kRosterFull;
    int count = m_Teams[size_t(team)].playerCount;
    if (count > 25 || FindSlot(team, kDBHeroPlayerId) >= 0) return kRosterFull;
    std::vector<uint16_t>& roster = m_Rosters[size_t(team)];
    uint8_t& flag = national ? hero->m_bInNationalEleven : hero->m_bInClubEleven;
    int slot;
    if (asStarter) {
        slot = BaLFindSubHeroUpPlayerDown(team);
        // The displaced starter moves to the first free slot before the hero overwrites him. With
        // 21 players and slot 6 chosen, the old slot 6 goes to slot 21, the hero takes slot 6 and
        // the count becomes 22.
        roster[size_t(count)] = roster[size_t(slot)];
        roster[size_t(slot)] = uint16_t(kDBHeroPlayerId);
        flag = 1;
    } else {
        roster[size_t(count)] = uint16_t(kDBHeroPlayerId);
        slot = count;
        flag = 0;
    }
    SetCount(team, count + 1);
    (national ? hero->m_nNationalSlot : hero->m_nClubSlot) = uint8_t(slot);
    return slot;
}

// The hero must already be in the squad. He trades slots with the chosen starter, so the count
// stays the same and nobody leaves the roster.
int CEditedDataBase::BaLHeroJoinMainLineup(bool national)
{
    CBecomeLegendPlayer* hero = GetBaLHero();
    if (!hero) return -1;
    int team = national ? hero->m_nNationalTeam : hero->m_nClub;
    if (!ValidTeam(team)) return -1;
    int count = m_Teams[size_t(team)].playerCount;
    int at = FindSlot(team, kDBHeroPlayerId);
    if (at < 0 || count < 1) return -1;
    int slot = BaLFindSubHeroUpPlayerDown(team);
    std::swap(m_Rosters[size_t(team)][size_t(slot)], m_Rosters[size_t(team)][size_t(at)]);
    (national ? hero->m_bInNationalEleven : hero->m_bInClubEleven) = 1;
    (national ? hero->m_nNationalSlot : hero->m_nClubSlot) = uint8_t(slot);
    return slot;
}

void CEditedDataBase::DelBaLHeroFromTeam(bool national)
{
    CBecomeLegendPlayer* hero = GetBaLHero();
    if (!hero) return;
    // The team comes from the hero's own fields, so he has to be removed before those are changed
    // to a new club or nation.
    int team = national ? hero->m_nNationalTeam : hero->m_nClub;
    if (!ValidTeam(team)) return;
    int at = FindSlot(team, kDBHeroPlayerId);
    int count = m_Teams[size_t(team)].playerCount;
    if (at < 0 || count < 1) return;
    // The last filled slot's player takes the hero's place, so the roster stays contiguous.
    std::vector<uint16_t>& roster = m_Rosters[size_t(team)];
    roster[size_t(at)] = roster[size_t(count - 1)];
    // This also covers the hero standing in the last filled slot: he is copied onto himself and
    // then cleared.
    roster[size_t(count - 1)] = NOBODYID;
    SetCount(team, count - 1);
    (national ? hero->m_bInNationalEleven : hero->m_bInClubEleven) = 0;
}

// ---------------------------------------------------------------------------------------------
// The competition save's database block

int CEditedDataBase::SaveDataBase(CStream& s)
{
    s.WriteInt(kDBTeamCount);
    // Records are written as raw memory, so the order and size of their fields are part of the
    // save format. The counts in between let LoadDataBase notice a block that does not fit.
    for (const STeamExDatabase& t : m_Teams) s.Write(&t, sizeof(t));
    s.WriteInt(kDBPlayerCount);
    for (const CPlayerInfo& p : m_Players) s.Write(&p, sizeof(p));
    s.WriteInt(kDBTeamCount);
    for (const std::vector<uint16_t>& roster : m_Rosters) {
        s.WriteInt(kDBRosterSlots);
        for (uint16_t id : roster) s.WriteShortLE(id);
    }
    // The list is padded with NOBODYID to its full length, which keeps the block size constant
    // however many players are free.
    for (int i = 0; i < kDBFreePlayerMax; ++i)
        s.WriteShortLE(i < int(m_FreePlayers.size()) ? m_FreePlayers[size_t(i)] : NOBODYID);
    return 1;
}

namespace {

// The hero's id is allowed, because a save made during a player career has him in a roster.
bool ValidId(uint16_t id) { return id == NOBODYID || id <= kDBHeroPlayerId; }

// Names are kept zero-terminated whatever the file held.
void Terminate(CPlayerInfo& p)
{
    p.name[kDBNameLength] = 0;
    p.zero = 0;
}

void Terminate(STeamExDatabase& t)
{
    t.zero1 = 0;
    t.zero2 = 0;
    // The count is later used as a slot index, so a value above the roster size must not get in
    // from a file.
    if (t.playerCount > kDBRosterSlots) t.playerCount = kDBRosterSlots;
}

}  // namespace

int CEditedDataBase::LoadDataBase(CStream& s)
{
    // Read whole and checked before anything is replaced: a damaged save leaves the database as it was.
    if (s.GetLength() - s.GetPosition() < kDataBaseBlockSize) return 0;
    if (s.ReadInt() != kDBTeamCount) return 0;
    std::vector<STeamExDatabase> teams(kDBTeamCount);
    for (STeamExDatabase& t : teams) {
        if (s.Read(&t, sizeof(t)) != int32_t(sizeof(t))) return 0;
        Terminate(t);
    }
    if (s.ReadInt() != kDBPlayerCount) return 0;
    std::vector<CPlayerInfo> players(kDBPlayerCount);
    for (CPlayerInfo& p : players) {
        if (s.Read(&p, sizeof(p)) != int32_t(sizeof(p))) return 0;
        Terminate(p);
    }
    if (s.ReadInt() != kDBTeamCount) return 0;
    std::vector<std::vector<uint16_t>> rosters(kDBTeamCount, std::vector<uint16_t>(kDBRosterSlots));
    for (std::vector<uint16_t>& roster : rosters) {
        if (s.ReadInt() != kDBRosterSlots) return 0;
        for (uint16_t& id : roster) {
            id = s.ReadUShortLE();
            if (!ValidId(id)) return 0;
        }
    }
    std::vector<uint16_t> free;
    for (int i = 0; i < kDBFreePlayerMax; ++i) {
        uint16_t id = s.ReadUShortLE();
        if (!ValidId(id)) return 0;
        // Only the unbroken run from the start is kept. For 7, 9, NOBODYID, 12 the size is still 2
        // when i is 3, so 12 is dropped, in line with how SaveDataBase writes the list.
        if (id != NOBODYID && free.size() == size_t(i)) free.push_back(id);
    }
    // From here nothing can fail. The four tables change together, so rosters never refer to
    // players of another save; the old ones are freed with the locals.
    m_Teams.swap(teams);
    m_Players.swap(players);
    m_Rosters.swap(rosters);
    m_FreePlayers.swap(free);
    return 1;
}

int CEditedDataBase::SaveUnlockDataBase(CStream& s)
{
    s.WriteInt(kDBUnlockTeamCount);
    for (const STeamExDatabase& t : m_UnlockTeams) s.Write(&t, sizeof(t));
    s.WriteInt(kDBUnlockPlayerCount);
    for (const CPlayerInfo& p : m_UnlockPlayers) s.Write(&p, sizeof(p));
    return 1;
}

// Works like LoadDataBase for the unlockable tables alone. They have no rosters, so only the
// records are replaced, and the playable teams are not touched.
int CEditedDataBase::LoadUnlockDataBase(CStream& s)
{
    if (s.GetLength() - s.GetPosition() < kUnlockBlockSize) return 0;
    if (s.ReadInt() != kDBUnlockTeamCount) return 0;
    std::vector<STeamExDatabase> teams(kDBUnlockTeamCount);
    for (STeamExDatabase& t : teams) {
        if (s.Read(&t, sizeof(t)) != int32_t(sizeof(t))) return 0;
        Terminate(t);
    }
    if (s.ReadInt() != kDBUnlockPlayerCount) return 0;
    std::vector<CPlayerInfo> players(kDBUnlockPlayerCount);
    for (CPlayerInfo& p : players) {
        if (s.Read(&p, sizeof(p)) != int32_t(sizeof(p))) return 0;
        Terminate(p);
    }
    m_UnlockTeams.swap(teams);
    m_UnlockPlayers.swap(players);
    return 1;
}
