#pragma once
// CDataBase: the one place through which the rulers, careers, screens and the match read teams and
// players. Static operations only (never instantiated): they forward to the current IDataBase, the
// tournament object, and add the answers every caller needs (ability, stars, names, home stadium).
// With no database present they answer as for an empty one.
#include "competition/IDataBase.h"

#include <cstdint>
#include <vector>

// Home stadium (0..12) of each playable team.
extern const uint8_t HOME_STADIUMS[kDBTeamCount];

class CDataBase {
public:
    static IDataBase* GetCurrentDataBase();

    static void GetTeamPlayIDs(int team, std::vector<uint16_t>& list);
    static const CPlayerInfo* GetPlayer(int player);
    static int LoadTeamInfo(int team, _TeamDataBase* record);
    static int LoadPlayerDataBase(int player, _PlayerDataBase* record);
    static CPlayerInfo* GetPlayerInfo(int player);
    static STeamExDatabase* GetTeamInfo(int team);

    static int GetTeamAbility(int team);
    static int GetTeamPlayerCount(int team);
    // Strongest first: true when team a's stored ability is greater than team b's.
    static bool TeamAbilityComp(int a, int b);
    static int GetTeamStarRange(int team);
    static const char* GetTeamName(int team);
    static const char* GetTeamAbbrName(int team);
    static const char* GetPlayerName(int player);
    static int GetTeamHomeStadium(int team);

    static constexpr int kTeamNameText = 466;
    static constexpr int kTeamAbbrText = 715;
};
