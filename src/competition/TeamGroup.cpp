/*
 * Turns positions in team groups into team ids, and ids and competition types back into groups,
 * using fixed tables. CTeamGroup treats a group as a continuous id range, while CMLTeamGroup adds
 * clubs from a side table to two leagues and lists the other clubs explicitly. The free functions
 * build id sets and reverse lookups on the career view; GetOriginLeagueTypeFromeId and the Is...
 * tests use the default ranges. No state is kept, so calls may come in any order.
 */
#include "competition/TeamGroup.h"

// The middle value is one above the first id: Germany's {0, 150, 18} covers ids 149 to 166, and
// Portugal starts at 167.
const uint8_t ITeamGroup::FlagIndexGroups[TEAMGROUP_COUNT][3] = {
    {0, 1, 32},   {0, 33, 8},   {0, 41, 10},  {0, 51, 10},  {0, 61, 9},
    {0, 70, 20},  {0, 90, 20},  {0, 110, 20}, {0, 130, 20}, {0, 150, 18},
    {0, 168, 16}, {0, 184, 20}, {0, 204, 20}, {0, 224, 23},
};

// A count here may exceed the continuous range: Germany still starts at 149 but has 20 teams, and
// 149 + 18 is already Portugal's first club. Ids must therefore come from GetFlagIndex, not from
// start plus position.
const uint8_t CMLTeamGroup::MLFlagIndexGroups[TEAMGROUP_COUNT][3] = {
    {0, 1, 32},   {0, 33, 8},   {0, 41, 10},  {0, 51, 10},  {0, 61, 9},
    {0, 70, 20},  {0, 90, 20},  {0, 110, 20}, {0, 130, 20}, {0, 150, 20},
    {0, 168, 20}, {0, 184, 20}, {0, 204, 20}, {0, 224, 17},
};

// Entries 0..1 complete the German league, 4..7 the Portuguese one.
const uint16_t CMLTeamGroup::MLAdditionTeamId[8] = {229, 234, 0, 0, 224, 231, 235, 236};

// The default 23 other clubs, 223 to 245, less the six lent to the two leagues. Moving a club
// means changing this list, MLAdditionTeamId and the counts together.
const uint16_t CMLTeamGroup::MLGradeBTeamId[17] = {
    223, 225, 226, 227, 228, 230, 232, 233, 237, 238, 239, 240, 241, 242, 243, 244, 245,
};

// A type covers consecutive groups: {5, 6} means groups 5 to 10, and {0, 14} means all of them.
const int32_t CLTYPE2TEAMGROUPINDEX[CL_TYPE_COUNT][2] = {
    {0, 4}, {5, 6}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {5, 1}, {6, 1}, {7, 1},
    {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {0, 5}, {5, 8}, {5, 8}, {0, 14},
};

// For groups 5 to 12 this is the inverse of the table above: group 5 gives type 6, whose row is
// {5, 1}.
const int32_t TEAMGROUPINDEX2LEAGUETYPE[TEAMGROUP_COUNT][2] = {
    {0, -1}, {1, -1}, {2, -1},  {3, -1},  {4, -1},  {5, 6},   {6, 7},
    {7, 8},  {8, 9},  {9, 10},  {10, 11}, {11, 12}, {12, 13}, {13, 14},
};

namespace {

bool ValidGroup(int group) { return group >= 0 && group < TEAMGROUP_COUNT; }
bool ValidType(int type) { return type >= 0 && type < CL_TYPE_COUNT; }

// Does not check the group, so callers must pass a valid one. The end is exclusive: 166 is German,
// 167 is not.
bool InDefaultGroup(int team, TEAMGROUP_INDEX group)
{
    int start = ITeamGroup::FlagIndexGroups[group][1] - 1;
    return team >= start && team < start + ITeamGroup::FlagIndexGroups[group][2];
}

}  // namespace

// Gives 19 ids. It includes the clubs the career view lends to Germany and Portugal, so it belongs
// with the default leagues.
TeamIdSet ITeamGroup::GetChampionEuroSet()
{
    TeamIdSet set;
    for (uint16_t id = 223; id <= 245; ++id)
        if (id < 240 || id > 243) set.insert(id);
    return set;
}

// An unknown group gives 0, which is also Europe's real start; the count of 0 is what tells them
// apart.
int CTeamGroup::GetGroupStart(TEAMGROUP_INDEX group)
{
    return ValidGroup(group) ? FlagIndexGroups[group][1] - 1 : 0;
}

int CTeamGroup::GetGroupCount(TEAMGROUP_INDEX group)
{
    return ValidGroup(group) ? FlagIndexGroups[group][2] : 0;
}

int CTeamGroup::GetFlagIndex(TEAMGROUP_INDEX group, int position)
{
    if (!ValidGroup(group) || position < 0 || position >= GetGroupCount(group)) return -1;
    return GetGroupStart(group) + position;
}

// These tests go by the default ranges, so 229 is not German here although CMLTeamGroup places it
// in that league.
bool CTeamGroup::IsEurope(int team) { return InDefaultGroup(team, TEAMGROUP_EUROPE); }
bool CTeamGroup::IsAsia(int team) { return InDefaultGroup(team, TEAMGROUP_ASIA); }
bool CTeamGroup::IsAmerica(int team) { return InDefaultGroup(team, TEAMGROUP_AMERICA); }
bool CTeamGroup::IsAfrica(int team) { return InDefaultGroup(team, TEAMGROUP_AFRICA); }
bool CTeamGroup::IsEnglish(int team) { return InDefaultGroup(team, TEAMGROUP_ENGLAND); }
bool CTeamGroup::IsItaly(int team) { return InDefaultGroup(team, TEAMGROUP_ITALY); }
bool CTeamGroup::IsFrench(int team) { return InDefaultGroup(team, TEAMGROUP_FRANCE); }
bool CTeamGroup::IsSpanish(int team) { return InDefaultGroup(team, TEAMGROUP_SPAIN); }
bool CTeamGroup::IsGerman(int team) { return InDefaultGroup(team, TEAMGROUP_GERMANY); }
bool CTeamGroup::IsPortugal(int team) { return InDefaultGroup(team, TEAMGROUP_PORTUGAL); }
bool CTeamGroup::IsArgentina(int team) { return InDefaultGroup(team, TEAMGROUP_ARGENTINA); }
bool CTeamGroup::IsBrazil(int team) { return InDefaultGroup(team, TEAMGROUP_BRAZIL); }

int CMLTeamGroup::GetGroupStart(TEAMGROUP_INDEX group)
{
    return ValidGroup(group) ? MLFlagIndexGroups[group][1] - 1 : 0;
}

int CMLTeamGroup::GetGroupCount(TEAMGROUP_INDEX group)
{
    return ValidGroup(group) ? MLFlagIndexGroups[group][2] : 0;
}

int CMLTeamGroup::GetFlagIndex(TEAMGROUP_INDEX group, int position)
{
    if (!ValidGroup(group) || position < 0 || position >= GetGroupCount(group)) return -1;
    // Must come before the range arithmetic, because these ids have gaps: position 1 is 225, not
    // 224. The position was checked against the count of 17, the length of the list.
    if (group == TEAMGROUP_OTHER_CLUBS) return MLGradeBTeamId[position];
    int defaultCount = FlagIndexGroups[group][2];
    if (position < defaultCount) return GetGroupStart(group) + position;
    // Only the German and Portuguese groups grow, so the index stays inside the table.
    int entry = position - defaultCount + 4 * (group - TEAMGROUP_GERMANY);
    if (entry < 0 || entry >= 8) return -1;
    return MLAdditionTeamId[entry];
}

int GetCLTypeTeamPageStart(CL_TYPE type)
{
    return ValidType(type) ? CLTYPE2TEAMGROUPINDEX[type][0] : 0;
}

int LeagueType2GroupIndex(CL_TYPE type)
{
    return GetCLTypeTeamPageStart(type);
}

int GetCLTypeTeamPageCount(CL_TYPE type)
{
    return ValidType(type) ? CLTYPE2TEAMGROUPINDEX[type][1] : 0;
}

int TeamGroup2LeagueType(TEAMGROUP_INDEX group)
{
    return ValidGroup(group) ? TEAMGROUPINDEX2LEAGUETYPE[group][1] : -1;
}

// Uses the career view, so Germany yields 20 ids. The set sorts them, so position order is not
// something to rely on; an unknown group gives an empty set.
TeamIdSet GetTeamGroupSet(TEAMGROUP_INDEX group)
{
    TeamIdSet set;
    CMLTeamGroup ml;
    int count = ml.GetGroupCount(group);
    for (int p = 0; p < count; ++p) {
        int id = ml.GetFlagIndex(group, p);
        if (id >= 0) set.insert(uint16_t(id));
    }
    return set;
}

// Joins the sets of the type's groups. The row {0, 14} gives 246 ids, 0 to 245, as no club is in
// two groups of the career view. An unknown type has no groups and gives an empty set.
TeamIdSet GetCLTypeTeamSet(CL_TYPE type)
{
    TeamIdSet set;
    int start = GetCLTypeTeamPageStart(type);
    int count = GetCLTypeTeamPageCount(type);
    for (int g = start; g < start + count; ++g) {
        TeamIdSet group = GetTeamGroupSet(TEAMGROUP_INDEX(g));
        set.insert(group.begin(), group.end());
    }
    return set;
}

// Searches the eight leagues of the career view position by position, which also finds the lent
// clubs: 229 gives Germany. Everything else, national teams and unknown ids included, is answered
// as other clubs.
int GetTeamGroupFormId(int team)
{
    CMLTeamGroup ml;
    for (int g = TEAMGROUP_ENGLAND; g <= TEAMGROUP_BRAZIL; ++g) {
        int count = ml.GetGroupCount(TEAMGROUP_INDEX(g));
        for (int p = 0; p < count; ++p)
            if (ml.GetFlagIndex(TEAMGROUP_INDEX(g), p) == team) return g;
    }
    return TEAMGROUP_OTHER_CLUBS;
}

int GetLeagueTypeFromeId(int team)
{
    return TeamGroup2LeagueType(TEAMGROUP_INDEX(GetTeamGroupFormId(team)));
}

// Ignores the career's additions: for 229 GetLeagueTypeFromeId gives Germany's league type, but
// this falls through to CL_LEAGUE_NATIONS, as do national teams.
int GetOriginLeagueTypeFromeId(int team)
{
    for (int g = TEAMGROUP_ENGLAND; g <= TEAMGROUP_BRAZIL; ++g)
        if (InDefaultGroup(team, TEAMGROUP_INDEX(g))) return TeamGroup2LeagueType(TEAMGROUP_INDEX(g));
    return CL_LEAGUE_NATIONS;
}
