// The formation table generator: faults in the source are reported with their line, and the
// zone targets it computes keep each formation's shape as the ball moves.
#include "content/formation/FormationGenerator.h"
#include "match/TeamFormation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// A file that cannot be opened gives an empty string, which Edited then reports as a passage not
// found.
std::string ShippedSource()
{
    std::ifstream in(std::string(GV_SOURCE_DIR) + "/content/match/formations.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped source with its first occurrence of `from` replaced.
std::string Edited(const std::string& from, const std::string& to)
{
    std::string s = ShippedSource();
    size_t at = s.find(from);
    // When the passage is missing the test is marked as failed and the text is returned unedited;
    // calling replace with npos would throw instead.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

TEST(FormationGenerator, ShippedSourceBuildsTheWholeFile)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(BuildFormationTable(ShippedSource(), &bytes, &error)) << error;
    ASSERT_EQ(bytes.size(), size_t(FormationFile::kSize));
    // Grid lines as written in the source, little-endian in units of 256.
    auto lineAt = [&](int offset) { return int16_t(bytes[offset] | (bytes[offset + 1] << 8)); };
    // Each line takes two bytes, so + 6 is the fourth column line and + 2 the second row line. The
    // bytes BE FF join to 0xFFBE, which as int16_t is -66, the second number of "zones rows -198
    // -66 66 198".
    EXPECT_EQ(lineAt(FormationFile::kColumnLinesOffset), -317);
    EXPECT_EQ(lineAt(FormationFile::kColumnLinesOffset + 6), 317);
    EXPECT_EQ(lineAt(FormationFile::kRowLinesOffset + 2), -66);
    // The records are read in place, as the game's own structure laid over the file's bytes.
    const _TeamFormation* first = reinterpret_cast<const _TeamFormation*>(bytes.data() + FormationFile::kRecordsOffset);
    EXPECT_STREQ(first[0].GetLabel(), "442");
    // Compares just the four characters of the label, so whatever follows them in the record does
    // not matter.
    EXPECT_EQ(std::strncmp(first[5].GetLabel(), "4231", 4), 0);
}

TEST(FormationGenerator, SourceFaultsAreReportedWithTheirLine)
{
    struct Case {
        const char* what;
        std::string source;
        const char* message;
    };
    // Each source is the shipped one with a single change, so only one rule is broken at a time.
    // The digits 443 add up to 11 instead of ten; turning 433 into 442 repeats a formation that is
    // already there; "short" cuts the text off before formation 235, leaving fewer than the 24
    // required.
    const Case cases[] = {
        {"digits", Edited("formation 442\n", "formation 443\n"), "add up to ten"},
        {"label", Edited("formation 433\n", "formation 442\n"), "appears twice"},
        {"code", Edited("  LB  D -10 -7\n", "  CB  D -10 -7\n"), "do not fit position CB"},
        {"depth", Edited("  ST  F  11 -2\n", "  ST  F  15 -2\n"), "outside the outfield"},
        {"keeper box", Edited("  CB  D -11 -2\n", "  CB  D -14 -2\n"), "outside the outfield"},
        {"order", Edited("  LM  M   0 -7\n  CM  M  -1 -2\n", "  CM  M  -1 -2\n  LM  D   0 -7\n"), "place order"},
        {"syntax", Edited("  RB  D -10  7\n", "  RB  D -10\n"), "expected a spot"},
        {"line counts", Edited("  LW  F   7 -7\n", "  LW  A   7 -7\n"), "line counts"},
        {"same cell", Edited("  CB  D -11  2\n", "  CB  D -11 -2\n"), "two spots in one cell"},
        {"zones", Edited("zones rows    -198 -66 66 198", "zones rows    -198 66 -66 198"), "rise strictly"},
        {"short", ShippedSource().substr(0, ShippedSource().find("formation 235")), "exactly 24"},
        {"keyword", Edited("scale 70", "scael 70"), "unknown keyword"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(BuildFormationTable(c.source, &bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // Faults of one formation or spot name their line; the count names the whole file.
        size_t at = error.find("formations.txt:");
        // "formations.txt:" is 15 characters long, so a line number would begin at at + 15. If the
        // message ends there, the index reads the string's terminating zero, which is no digit.
        // The cast is needed because isdigit is undefined for negative char values.
        bool lineGiven = at != std::string::npos && std::isdigit(static_cast<unsigned char>(error[at + 15]));
        // The right side is true for every case but "short", so this demands a line number
        // everywhere else and forbids one there.
        EXPECT_EQ(lineGiven, std::strcmp(c.what, "short") != 0) << c.what << ": " << error;
    }
}

} // namespace
