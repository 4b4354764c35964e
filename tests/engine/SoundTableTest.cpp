// The player-name tables agree with the calls of the sound table.
#include "engine/SoundTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Checks the name list and its index list entry by entry, so a failure names the player entry that
// broke the match.
TEST(SoundTable, TheNameListIsSortedAndSpokenByItsCall)
{
    // Holds the call indices met so far, so that two names sharing one call fail at the insert.
    std::set<int> calls;
    for (int i = 0; i < kSndNameCount; ++i) {
        // An entry of 16 bytes without a terminator gives a name of length 16, which the next
        // assertion rejects.
        const std::string name(kcNameList[i], strnlen(kcNameList[i], 16));
        ASSERT_LT(name.size(), 16u);
        // Letters a..z, at most 14, then optionally "." and a digit 1..5.
        const size_t dot = name.find('.');
        const std::string letters = name.substr(0, dot);
        EXPECT_FALSE(letters.empty());
        EXPECT_LE(letters.size(), 14u) << name;
        EXPECT_EQ(letters.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << name;
        if (dot != std::string::npos) {
            EXPECT_EQ(name.size(), dot + 2) << name;
            EXPECT_TRUE(name.back() >= '1' && name.back() <= '5') << name;
        }
        if (i > 0) {
            // Strictly less over the full 16 bytes rules out duplicates as well as wrong order.
            EXPECT_LT(std::memcmp(kcNameList[i - 1], kcNameList[i], 16), 0) << name;
        }
        const int index = kcNameIndexList[i];
        ASSERT_LT(index, kSndNameCount);
        EXPECT_TRUE(calls.insert(index).second) << "call " << index << " twice";
        const std::string file = kcSFXFiles[kSndNameFirst + index];
        EXPECT_EQ(file.rfind("vfx_team_", 0), 0u) << file;
        // The underscore is part of the comparison: for the name "abc.2" the last six characters
        // must be "_abc.2", so a longer name with the same ending fails.
        EXPECT_EQ(file.substr(file.size() - name.size() - 1), "_" + name) << file;
    }
}

} // namespace
