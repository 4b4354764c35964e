#pragma once
// A small synthetic database in the pack's three file formats, written with the shared writer:
// every team has the squad shape below, every name is "T<team>P<slot>" so names are unique and
// their sort order is known.
#include "competition/DataBaseFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

struct DbFixture {
    // Position of each of the 21 squad slots: keeper, back four, midfield four, two forwards,
    // then bench: keeper, two defenders, two midfielders, a forward, reserves.
    static constexpr uint16_t kPositions[21] = {
        0x0001, 0x0004, 0x0008, 0x0008, 0x0002, 0x0100, 0x0200, 0x0200, 0x0080, 0x2000, 0x2000,
        0x0001, 0x0008, 0x0002, 0x0200, 0x0040, 0x2000, 0x0100, 0x0010, 0x0080, 0x0001,
    };

    std::vector<uint8_t> team, player, name;

    DbFixture()
    {
        std::vector<uint8_t> records(size_t(kDBAllTeamCount) * kDBTeamRecordSize);
        for (int t = 0; t < kDBAllTeamCount; ++t) {
            DBTeamFields f = {};
            f.kitAColour = uint8_t(t % 16);
            f.kitASecond = uint8_t((t + 1) % 16);
            f.kitBColour = uint8_t((t + 2) % 16);
            f.kitBSecond = uint8_t((t + 3) % 16);
            f.formation = uint8_t(t % 24);
            f.passStyle = 7;
            f.playingRegion = 12;
            for (int i = 0; i < 8; ++i) f.ratings[i] = uint8_t(50 + (t + i) % 40);
            CDataBaseFile::PackTeam(f, &records[size_t(t) * kDBTeamRecordSize]);
        }
        CDataBaseFile::WriteTeamFile(&team, {32, 69, 246, 249}, records.data(), kDBAllTeamCount);

        player.assign(size_t(kDBAllPlayerCount) * kDBPlayerRecordSize, 0);
        for (int p = 0; p < kDBAllPlayerCount; ++p) {
            char text[32];
            std::snprintf(text, sizeof(text), "T%03dP%02d", p / 21, p % 21);
            DBPlayerFields f = {};
            f.nameOffset = uint32_t(name.size());
            f.nameLength = uint8_t(std::strlen(text));
            name.insert(name.end(), text, text + f.nameLength);
            name.push_back(0);
            std::memcpy(f.shortCode, "ABC", 4);
            f.birthDay = 12;
            f.birthMonth = uint8_t(1 + p % 12);
            f.birthYear7 = 25;
            f.positionBits = kPositions[p % 21];
            for (int i = 0; i < 9; ++i) f.ability[i] = uint8_t(40 + (p + i) % 60);
            f.height = 180;
            f.weight = 75;
            f.price = uint16_t(p % 300);
            CDataBaseFile::PackPlayer(f, &player[size_t(p) * kDBPlayerRecordSize]);
        }
    }

    // Changes one player's position bits in the files.
    void SetPosition(int p, uint16_t bits)
    {
        player[size_t(p) * kDBPlayerRecordSize + 11] = uint8_t(bits);
        player[size_t(p) * kDBPlayerRecordSize + 12] = uint8_t(bits >> 8);
    }
};
