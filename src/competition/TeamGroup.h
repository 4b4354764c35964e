#pragma once
// Team groups: the fixed id ranges of the database (national teams by continent, then the clubs
// league by league) and which groups each competition draws from. CTeamGroup answers with the
// default ranges; CMLTeamGroup is the manager career's view, which fills the German and Portuguese
// leagues to twenty with clubs of the other-clubs group and keeps the rest as its own other group.
// Both are stateless; the rulers, careers and team pickers make them where they need them.
#include "competition/CLType.h"

#include <cstdint>
#include <set>

enum TEAMGROUP_INDEX {
    TEAMGROUP_EUROPE = 0,
    TEAMGROUP_ASIA = 1,
    TEAMGROUP_AMERICA = 2,
    TEAMGROUP_AFRICA = 3,
    TEAMGROUP_OTHER_NATIONS = 4,
    TEAMGROUP_ENGLAND = 5,
    TEAMGROUP_ITALY = 6,
    TEAMGROUP_FRANCE = 7,
    TEAMGROUP_SPAIN = 8,
    TEAMGROUP_GERMANY = 9,
    TEAMGROUP_PORTUGAL = 10,
    TEAMGROUP_ARGENTINA = 11,
    TEAMGROUP_BRAZIL = 12,
    TEAMGROUP_OTHER_CLUBS = 13,
    TEAMGROUP_COUNT = 14,
};

typedef std::set<uint16_t> TeamIdSet;

class ITeamGroup {
public:
    // Per group: a zero byte, the first id plus one, the count.
    static const uint8_t FlagIndexGroups[TEAMGROUP_COUNT][3];

    virtual int GetGroupStart(TEAMGROUP_INDEX group) = 0;
    virtual int GetGroupCount(TEAMGROUP_INDEX group) = 0;
    // The id at a position of the group; -1 when the group or position does not exist.
    virtual int GetFlagIndex(TEAMGROUP_INDEX group, int position) = 0;

    // The other clubs that play in the champions cup: 223..245 without 240..243.
    static TeamIdSet GetChampionEuroSet();
};

class CTeamGroup : public ITeamGroup {
public:
    int GetGroupStart(TEAMGROUP_INDEX group) override;
    int GetGroupCount(TEAMGROUP_INDEX group) override;
    int GetFlagIndex(TEAMGROUP_INDEX group, int position) override;

    static bool IsEurope(int team);
    static bool IsAsia(int team);
    static bool IsAmerica(int team);
    static bool IsAfrica(int team);
    static bool IsEnglish(int team);
    static bool IsItaly(int team);
    static bool IsFrench(int team);
    static bool IsSpanish(int team);
    static bool IsGerman(int team);
    static bool IsPortugal(int team);
    static bool IsArgentina(int team);
    static bool IsBrazil(int team);
};

class CMLTeamGroup : public ITeamGroup {
public:
    static const uint8_t MLFlagIndexGroups[TEAMGROUP_COUNT][3];
    static const uint16_t MLAdditionTeamId[8];
    static const uint16_t MLGradeBTeamId[17];

    int GetGroupStart(TEAMGROUP_INDEX group) override;
    int GetGroupCount(TEAMGROUP_INDEX group) override;
    int GetFlagIndex(TEAMGROUP_INDEX group, int position) override;
};

// Per CL_TYPE: first group, number of groups.
extern const int32_t CLTYPE2TEAMGROUPINDEX[CL_TYPE_COUNT][2];
// Per group: the group, the league's CL_TYPE (-1 for the national groups).
extern const int32_t TEAMGROUPINDEX2LEAGUETYPE[TEAMGROUP_COUNT][2];

int GetCLTypeTeamPageStart(CL_TYPE type);
int LeagueType2GroupIndex(CL_TYPE type);
int GetCLTypeTeamPageCount(CL_TYPE type);
int TeamGroup2LeagueType(TEAMGROUP_INDEX group);
TeamIdSet GetCLTypeTeamSet(CL_TYPE type);
TeamIdSet GetTeamGroupSet(TEAMGROUP_INDEX group);
int GetTeamGroupFormId(int team);
int GetLeagueTypeFromeId(int team);
int GetOriginLeagueTypeFromeId(int team);
