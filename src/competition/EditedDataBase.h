#pragma once
// CEditedDataBase: the team and player database as the player has edited it: every team's record
// and edits, every player's record and names, the 26-slot rosters of the playable teams and the
// list of released players. It is read once from the database pack, changed by the editor screens,
// the manager career (transfers, releases) and the player career (the hero), and written whole into
// the competition save. The tournament object is one (it derives from this class), so everyone
// reaches it through CTournament::GetTournament() or the CDataBase facade.
//
// Ids from saves, the network or screens are checked before they index anything: operations
// refuse them (0, NOBODYID or 0xFFFF) or, where a record must be returned, hand out a zeroed
// scratch record.
#include "competition/IDataBase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CStream;
class CBecomeLegendPlayer;

class CEditedDataBase : public IDataBase {
public:
    // InsertBaLHeroToTeam's answer on a full roster.
    static constexpr int kRosterFull = 60006;
    // Sizes of the competition save's database block and unlockable-team block.
    static constexpr int kDataBaseBlockSize = 4 + kDBTeamCount * 40 + 4 + kDBPlayerCount * 68 + 4 +
                                              kDBTeamCount * (4 + 2 * kDBRosterSlots) + 2 * kDBFreePlayerMax;
    static constexpr int kUnlockBlockSize = 4 + kDBUnlockTeamCount * 40 + 4 + kDBUnlockPlayerCount * 68;

    // Row of TransferSubFindup per leaving position, best replacement first.
    static const uint16_t TransferSubFindup[14][7];
    static int TransferConvertPos(uint16_t bit);

    CEditedDataBase();
    ~CEditedDataBase() override;

    // ISerialable: the competition save writes the database through the block operations below.
    int Save(CStream& stream) override;
    int Load(CStream& stream) override;

    // IDataBase
    void GetTeamPlayIDs(int team, std::vector<uint16_t>& list) override;
    const CPlayerInfo* GetPlayer(int player) override;
    int LoadTeamInfo(int team, _TeamDataBase* record) override;
    int LoadPlayerDataBase(int player, _PlayerDataBase* record) override;
    CPlayerInfo* GetPlayerInfo(int player) override;
    STeamExDatabase* GetTeamInfo(int team) override;

    // Reads "db_team.bin", "db_player.bin" and "db_name.bin" from the packs. 0, with the database
    // left as it was, when a file is missing, short or names bytes outside itself.
    int LoadDBFromPak();
    int LoadDBFromBytes(const uint8_t* team, size_t teamSize, const uint8_t* player, size_t playerSize,
                        const uint8_t* name, size_t nameSize);
    // What is wrong with the database pack at path: a table that is not sound, a record that does
    // not unpack or bytes past the last one, one of the three files missing, or teams, players or
    // names that do not load. Empty when the pack gives a whole database.
    static std::string CheckDataBasePack(const std::string& path);

    int GetPlayerCurTeamID(int player);
    int GetTeamMemberIndex(int team, int slot);
    int GetTeamPlayerCount(int team);

    int RenameTeam(int team, const char* text);
    int RenameTeamAbbr(int team, const char* text);
    int RenamePlayer(int team, int slot, const char* text);
    int EditTeamFormation(int team, int formation, int tactic);
    int EditTeamLineup(int team, const int* ids, int count = kDBRosterSlots);
    void ResetTeamRename();
    void ResetTeamAbbrRename();
    void ResetPlayerRename();
    void ResetTeamFormation();
    void ResetTeamPlayerInfo();

    // Transfers: 1 when done; 0 with nothing changed when refused.
    int TransferPlayerByIndex(int from, int to, int slot);
    int TransferPlayerByID(int from, int to, int player);
    int TransferPlayerByID(int to, int player);
    int TeamReleasePlayerWithSwitchOrder(int team, int player);
    int ReleaseToNoneById(int team, int player);
    // The bench slot (11..25) that takes a leaving starter's place; 0 when no substitute fits.
    int TransferFindSub(int team, int player);
    static bool PlayerNameComp(const CPlayerInfo& a, const CPlayerInfo& b);
    const std::vector<uint16_t>& GetFreePlayers() const { return m_FreePlayers; }

    int InsertBaLHeroToTeam(int team, bool asStarter, bool national);
    int BaLHeroJoinMainLineup(bool national);
    void DelBaLHeroFromTeam(bool national);
    int BaLFindSubHeroUpPlayerDown(int team);

    // The player career's hero while a player career runs, else null: his record is player 5229
    // and the hero operations above work on his club, nation, slots and in-the-eleven flags.
    virtual CBecomeLegendPlayer* GetBaLHero() { return nullptr; }

    // The database block and the unlockable teams and players of the competition save.
    int SaveDataBase(CStream& stream);
    int LoadDataBase(CStream& stream);
    int SaveUnlockDataBase(CStream& stream);
    int LoadUnlockDataBase(CStream& stream);

protected:
    bool ValidTeam(int team) const { return team >= 0 && team < kDBTeamCount; }
    int FindSlot(int team, int player) const;
    bool CanRelease(int team, int slot);
    void ReleaseSlot(int team, int slot);
    void SetCount(int team, int count) { m_Teams[size_t(team)].playerCount = uint8_t(count); }

    std::vector<CPlayerInfo> m_UnlockPlayers;
    std::vector<STeamExDatabase> m_UnlockTeams;
    std::vector<CPlayerInfo> m_Players;
    std::vector<STeamExDatabase> m_Teams;
    std::vector<std::vector<uint16_t>> m_Rosters;
    std::vector<uint16_t> m_FreePlayers;
    // Handed out for ids that name no record, so a bad id never indexes the tables.
    CPlayerInfo m_ScratchPlayer{};
    STeamExDatabase m_ScratchTeam{};
};
