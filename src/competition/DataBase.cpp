/*
 * Questions about teams and players go to whatever tournament exists at that moment, looked up
 * afresh rather than kept. The Load methods fill a record the caller owns and return 0 when there
 * is no database, while GetPlayerInfo and GetTeamInfo return pointers, falling back on two shared
 * blank records. Names, stars and the ability order are worked out on top of these.
 */
#include "competition/DataBase.h"

#include "competition/Tournament.h"
#include "engine/StringInGame.h"

#include <cstring>

const uint8_t HOME_STADIUMS[kDBTeamCount] = {
    8, 2, 1, 5, 0, 12, 4, 0, 3, 4, 3, 5, 11, 2, 3, 11, 8, 12, 3, 11, 7, 1, 4,
    1, 7, 6, 12, 2, 3, 12, 6, 2, 10, 12, 12, 2, 6, 11, 2, 12, 12, 9, 9, 2, 9, 1,
    12, 9, 10, 1, 4, 12, 7, 4, 10, 9, 8, 9, 10, 7, 6, 6, 6, 9, 3, 11, 5, 0, 6,
    1, 7, 12, 10, 7, 4, 9, 10, 9, 1, 6, 7, 4, 7, 8, 7, 10, 8, 5, 9, 9, 9, 3,
    1, 4, 10, 11, 1, 7, 10, 4, 5, 12, 1, 3, 11, 8, 7, 5, 10, 9, 7, 8, 8, 8, 12,
    10, 0, 7, 11, 10, 3, 7, 12, 6, 3, 0, 3, 3, 9, 7, 8, 2, 4, 1, 3, 3, 5, 12,
    5, 9, 12, 1, 2, 4, 7, 8, 6, 7, 1, 1, 6, 3, 4, 7, 7, 5, 10, 9, 7, 9, 2,
    0, 6, 5, 9, 10, 11, 9, 2, 10, 8, 4, 3, 4, 9, 6, 8, 1, 2, 3, 1, 8, 1, 12,
    4, 10, 4, 5, 0, 3, 3, 2, 1, 8, 1, 2, 12, 1, 12, 5, 6, 6, 4, 2, 8, 0, 8,
    3, 2, 10, 7, 4, 12, 4, 10, 7, 11, 5, 9, 2, 9, 1, 4, 12, 6, 6, 1, 7, 12, 7,
    8, 7, 12, 4, 4, 11, 2, 6, 10, 8, 0, 0, 4, 11, 0, 12,
};

namespace {

// What the facade hands out when there is no database to ask.
CPlayerInfo s_EmptyPlayer;
STeamExDatabase s_EmptyTeam;

}  // namespace

IDataBase* CDataBase::GetCurrentDataBase()
{
    return CTournament::GetTournament();
}

void CDataBase::GetTeamPlayIDs(int team, std::vector<uint16_t>& list)
{
    if (IDataBase* db = GetCurrentDataBase()) db->GetTeamPlayIDs(team, list);
}

const CPlayerInfo* CDataBase::GetPlayer(int player)
{
    return GetPlayerInfo(player);
}

int CDataBase::LoadTeamInfo(int team, _TeamDataBase* record)
{
    IDataBase* db = GetCurrentDataBase();
    return db ? db->LoadTeamInfo(team, record) : 0;
}

int CDataBase::LoadPlayerDataBase(int player, _PlayerDataBase* record)
{
    IDataBase* db = GetCurrentDataBase();
    return db ? db->LoadPlayerDataBase(player, record) : 0;
}

CPlayerInfo* CDataBase::GetPlayerInfo(int player)
{
    if (IDataBase* db = GetCurrentDataBase()) return db->GetPlayerInfo(player);
    // The caller gets a writable pointer to a shared record, so it is blanked each time; otherwise
    // an earlier caller's edits would show through.
    s_EmptyPlayer = {};
    return &s_EmptyPlayer;
}

STeamExDatabase* CDataBase::GetTeamInfo(int team)
{
    // Only the low 8 bits pick the team, so 256 would read as team 0. The name methods therefore
    // check the range before they call this.
    if (IDataBase* db = GetCurrentDataBase()) return db->GetTeamInfo(team & 0xFF);
    s_EmptyTeam = {};
    return &s_EmptyTeam;
}

int CDataBase::GetTeamAbility(int team)
{
    _TeamDataBase record = {};
    return LoadTeamInfo(team, &record) ? record.ratings[0] : 0;
}

int CDataBase::GetTeamPlayerCount(int team)
{
    _TeamDataBase record = {};
    return LoadTeamInfo(team, &record) ? record.rosterCount : 0;
}

bool CDataBase::TeamAbilityComp(int a, int b)
{
    // The comparison is strict, so equal teams give false both ways, as std::sort requires of an
    // ordering.
    return GetTeamInfo(a)->GetAbility() > GetTeamInfo(b)->GetAbility();
}

int CDataBase::GetTeamStarRange(int team)
{
    int a = GetTeamInfo(team)->GetAbility();
    // Teams 0 to 68 have a scale of their own: ability 80 is 5 stars for team 10 but 4 for team
    // 100.
    if (team >= 0 && team <= 68) return a > 79 ? 5 : a > 76 ? 4 : a > 74 ? 3 : a > 71 ? 2 : 1;
    return a > 80 ? 5 : a > 76 ? 4 : a > 71 ? 3 : a > 67 ? 2 : 1;
}

const char* CDataBase::GetTeamName(int team)
{
    if (team < 0 || team >= kDBAllTeamCount) return "";
    const STeamExDatabase* rec = GetTeamInfo(team);
    // Built-in names are the consecutive texts 466 to 714, which is why the abbreviations start at
    // 715.
    return rec->nameRenamed ? rec->name : StringInGame::GetText(kTeamNameText + team);
}

const char* CDataBase::GetTeamAbbrName(int team)
{
    if (team < 0 || team >= kDBAllTeamCount) return "";
    const STeamExDatabase* rec = GetTeamInfo(team);
    // A three-letter abbr fills its array and ends at the zero1 byte behind it, which must stay 0.
    return rec->abbrRenamed ? rec->abbr : StringInGame::GetText(kTeamAbbrText + team);
}

const char* CDataBase::GetPlayerName(int player)
{
    const CPlayerInfo* info = GetPlayerInfo(player);
    return info->renamed ? info->editName : info->name;
}

int CDataBase::GetTeamHomeStadium(int team)
{
    // Unlockable teams 246 to 248 have no table entry and get 0, which is also a real stadium
    // number.
    return team >= 0 && team < kDBTeamCount ? HOME_STADIUMS[team] : 0;
}

uint8_t CPlayerInfo::Age() const
{
    // A player born in November 1985 gives 2010 - 1985 - 1 = 24.
    return uint8_t(DataBaseAge(GetBirthYear7(), GetBirthMonth(), kDBBaseYear));
}
