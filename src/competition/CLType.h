#pragma once
// The competition kinds. Shared by the tournament object, the rulers and the team groups.

enum CL_TYPE {
    CL_WORLD_CUP = 0,
    CL_CHAMPIONS_CUP = 1,
    CL_EURO_CUP = 2,
    CL_ASIA_CUP = 3,
    CL_AMERICA_CUP = 4,
    CL_AFRICA_CUP = 5,
    CL_LEAGUE_ENGLAND = 6,
    CL_LEAGUE_ITALY = 7,
    CL_LEAGUE_FRANCE = 8,
    CL_LEAGUE_SPAIN = 9,
    CL_LEAGUE_GERMANY = 10,
    CL_LEAGUE_PORTUGAL = 11,
    CL_LEAGUE_ARGENTINA = 12,
    CL_LEAGUE_BRAZIL = 13,
    CL_LEAGUE_NATIONS = 14,
    CL_GV_LEAGUE = 15,
    CL_MANAGER_CAREER = 16,
    CL_PLAYER_CAREER = 17,
    CL_TYPE_COUNT = 18,
    CL_NONE = -1,
};
