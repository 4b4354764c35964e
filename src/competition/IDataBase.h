#pragma once
// IDataBase: the team and player database as the rulers, careers, screens and the match read it.
// The tournament object implements it over the edited database; CDataBase forwards to it.
#include "competition/DataBaseRecords.h"
#include "competition/ISerialable.h"

#include <cstdint>
#include <vector>

class IDataBase : public ISerialable {
public:
    // Appends the roster's player ids in slot order, empty slots skipped.
    virtual void GetTeamPlayIDs(int team, std::vector<uint16_t>& list) = 0;
    virtual const CPlayerInfo* GetPlayer(int player) = 0;
    // 1 when the record was filled; 0 (record left alone) for an id that names no team or player.
    virtual int LoadTeamInfo(int team, _TeamDataBase* record) = 0;
    virtual int LoadPlayerDataBase(int player, _PlayerDataBase* record) = 0;
    virtual CPlayerInfo* GetPlayerInfo(int player) = 0;
    virtual STeamExDatabase* GetTeamInfo(int team) = 0;
};
