#pragma once
// Builds the database pack's files from the world in content/db/: every team's record, 21 players a
// team drawn from the team's level with a seeded generator, their names, the shirt-number colour table
// and the team names for the language packs. Each team draws from a sequence of its own, so editing
// one team changes no other team's players; the same sources always give the same bytes.
#include "DbWorld.h"

#include <cstdint>
#include <string>
#include <vector>

struct DbText {
    int id = 0;
    std::string text;
};

struct DbOutput {
    std::vector<uint8_t> teamFile;       // "db_team.bin"
    std::vector<uint8_t> playerFile;     // "db_player.bin"
    std::vector<uint8_t> nameFile;       // "db_name.bin"
    std::vector<uint8_t> playerNumber;   // "PlayerNumber.bin"
    std::vector<DbText> texts[3] = {};   // English, French, Spanish
};

// Text ids of the team names in the language packs.
constexpr int kDbTeamNameText = 466;
constexpr int kDbTeamAbbrText = 715;

class DbRandom {
public:
    explicit DbRandom(uint64_t seed) : m_state(seed) {}
    uint32_t Next();
    int Range(int lo, int hi);           // lo..hi inclusive
    bool Chance(int percent) { return Range(0, 99) < percent; }

private:
    uint64_t m_state;
};

bool GenerateDb(const DbWorld& world, DbOutput* out, std::string* error);
