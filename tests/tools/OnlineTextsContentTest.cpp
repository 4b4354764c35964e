// The online text tables from their sources: each language's table under its file codes (German
// and Italian as English), and the sources the generator refuses.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "engine/MemoryStream.h"
#include "engine/ResFile.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using gvtest::Bytes;
using gvtest::TempDir;

class OnlineTextSources : public ::testing::Test {
protected:
    void Write(const char* language, const std::string& text)
    {
        const std::string path = std::string("online/text/") + language + ".txt";
        std::filesystem::create_directories(std::filesystem::path(source.File(path)).parent_path());
        ASSERT_TRUE(gvtest::WriteFileBytes(source.File(path), Bytes(text)));
    }
    bool Generate()
    {
        ContentContext ctx(source.Path(), out.Path());
        ctx.SetPackMethod("CVL_str.pak", CResFile::METHOD_STORED);
        for (const ContentGenerator& g : GetContentGenerators())
            if (!std::strcmp(g.name, "online texts"))
                g.function(ctx);
        return ctx.Finish();
    }
    // Reads a record by name from the packs the test has added, so the pack must be added first. A
    // record without a buffer gives an empty vector.
    std::vector<uint8_t> Record(const char* name)
    {
        CMemoryStream s(name);
        const char* b = s.GetBuffer();
        return b ? std::vector<uint8_t>(b, b + s.GetLength()) : std::vector<uint8_t>();
    }

    TempDir source;
    TempDir out;
};

TEST_F(OnlineTextSources, EachLanguageGetsItsTablesAndGermanAndItalianCopyEnglish)
{
    Write("en", "# buttons\n0 Back\n3 OK\n165 Invitation from \n");
    Write("fr", "0 Retour\n3 OK\n165 Invitation de \n");
    Write("es", "0 Atr\xC3\xA1s\n3 OK\n165 Invitaci\xC3\xB3n de \n");
    ASSERT_TRUE(Generate());
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(out.File("CVL_str.pak")));
    const std::vector<uint8_t> en = Record("EN.bin");
    // Two missing records would both come back empty and compare equal, so the English one must
    // have content before the comparisons mean anything.
    ASSERT_FALSE(en.empty());
    EXPECT_EQ(Record("DE.bin"), en);
    EXPECT_EQ(Record("IT.bin"), en);
    EXPECT_EQ(Record("IT.off"), Record("EN.off"));
    // 241 texts: a count of 240 offsets.
    const std::vector<uint8_t> off = Record("SP.off");
    // A two-byte count, low byte first, then two bytes for each offset: 2 + 2 * 240 = 482 bytes.
    ASSERT_EQ(off.size(), 2u + 2 * 240);
    EXPECT_EQ(off[0] | off[1] << 8, 240);
    // The trailing space of a text that a name follows is kept.
    const std::string bin(en.begin(), en.end());
    // The length 17 is the 16 characters with their trailing space plus the ending zero. Without
    // it the string would stop before the zero, and the end of the text would go unchecked.
    EXPECT_NE(bin.find(std::string("Invitation from \0", 17)), std::string::npos);
}

TEST_F(OnlineTextSources, BadSourcesAreRefused)
{
    struct Case {
        const char* what;
        const char* en;
        const char* fr;
    } cases[] = {
        {"an id twice", "1 a\n1 b\n", "1 a\n"},
        {"an id past the table", "241 a\n", "241 a\n"},
        {"an id with letters", "12x a\n", "12x a\n"},
        {"no space after the id", "12\n", "12\n"},
        {"a text one language lacks", "1 a\n2 b\n", "1 a\n"},
        {"a character without a glyph", "1 \xC5\x93uvre\n", "1 a\n"},  // o-e ligature
        {"an arrow", "1 \xE2\x86\x90\n", "1 a\n"},
    };
    for (const Case& c : cases) {
        Write("en", c.en);
        Write("fr", c.fr);
        // Spanish repeats the English source, so in the case of the lacking text only French is
        // short of id 2.
        Write("es", c.en);
        EXPECT_FALSE(Generate()) << c.what;
    }
    // The loop left a Spanish file behind. It is removed and the other two are made valid, so the
    // missing file is the one mistake left.
    std::filesystem::remove(source.File("online/text/es.txt"));
    Write("en", "1 a\n");
    Write("fr", "1 a\n");
    EXPECT_FALSE(Generate()) << "a missing language";
}

} // namespace
