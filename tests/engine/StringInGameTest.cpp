/*
 * Checks how text packs are split into pointer tables and how StringInGame loads a language from
 * them. The TextBlock tests build a block with CTextPackWriter and pass it straight to the
 * loaders, including blocks cut short or with a wrong count. The TextPacks tests write a whole
 * pack file, register it, call Load for a language and then look at GetText and the table behind
 * it. That table is shared state outside the fixture, so the fixture frees it before and after
 * each test.
 */
#include "engine/StringInGame.h"
#include "engine/TextPackWriter.h"
#include "engine/TextTable.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using gvtest::TempDir;

// Uses EXPECT_TRUE because the fatal ASSERT macros cannot be used in a function that returns a
// value; after a failed build the test goes on with whatever is in out.
std::vector<uint8_t> Pack8(const std::vector<std::string>& texts)
{
    std::vector<uint8_t> out;
    EXPECT_TRUE(CTextPackWriter::Build8(texts, out));
    return out;
}

std::vector<uint8_t> Pack16(const std::vector<std::u16string>& texts)
{
    std::vector<uint8_t> out;
    EXPECT_TRUE(CTextPackWriter::Build16(texts, out));
    return out;
}

// Copies up to the first zero unit, so the glyph string must be terminated.
std::u16string Units(const uint16_t* s)
{
    std::u16string out;
    while (*s)
        out.push_back(static_cast<char16_t>(*s++));
    return out;
}

TEST(TextBlock, TextsArePaddedToMultiplesOfFour)
{
    // Each text takes its terminator and is then padded: "abc" needs 4 bytes, "abcd" needs 5 and
    // gets 8, and the empty text gets 4. With the count in front the block has 20 bytes.
    std::vector<uint8_t> block = Pack8({"abc", "abcd", ""});
    const std::vector<uint8_t> expected = {3, 0, 0, 0, 'a', 'b', 'c', 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(block, expected);

    // One slot more than there are texts, to show that the loader leaves the slot after the last
    // text alone.
    char* table[4] = {};
    int32_t count = -1;
    char* b = reinterpret_cast<char*>(block.data());
    EXPECT_EQ(Text_loadTextBlock(b, static_cast<int32_t>(block.size()), table, 4, count), 3);
    EXPECT_EQ(count, 3);
    // The table points into the block and holds no copies, so the block must outlive any use of
    // the table.
    EXPECT_EQ(table[0], b + 4);
    EXPECT_EQ(table[1], b + 8);
    EXPECT_EQ(table[2], b + 16);
    EXPECT_EQ(table[3], nullptr);
}

TEST(TextBlock, GlyphStringsArePaddedToMultiplesOfFour)
{
    // "ab" with its terminator is 6 bytes, padded to 8, so the second string starts at 4 + 8 = 12.
    // "abc" fills 8 bytes and needs no padding.
    std::vector<uint8_t> block = Pack16({u"ab", u"abc"});
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 'a', 0, 'b', 0, 0, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0};
    EXPECT_EQ(block, expected);
    uint16_t* table[2] = {};
    int32_t count = 0;
    char* b = reinterpret_cast<char*>(block.data());
    EXPECT_EQ(Text_loadTextBlockSpec(b, static_cast<int32_t>(block.size()), table, 2, count), 2);
    EXPECT_EQ(Units(table[0]), u"ab");
    EXPECT_EQ(reinterpret_cast<char*>(table[1]), b + 12);
    EXPECT_EQ(Units(table[1]), u"abc");
}

TEST(TextBlock, OnlyTextsThatEndInsideTheBlockAreLoaded)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        int32_t capacity;
        int32_t expected;
    };
    std::vector<uint8_t> unterminated = Pack8({"one", "two"});
    // Drops the four bytes of "two" and leaves a lone 't' without a terminator, so only "one" may
    // be loaded although the count still says 2.
    unterminated.resize(unterminated.size() - 4);
    unterminated.push_back('t');
    std::vector<uint8_t> overstated = Pack8({"one", "two"});
    // Alters the low byte of the count to claim 200 texts; loading must stop after the two that
    // the block holds.
    overstated[0] = 200;
    std::vector<uint8_t> hostile = Pack8({"one"});
    // Read as a signed number this count is -1, yet the one text present must still be loaded.
    std::memset(hostile.data(), 0xFF, 4);
    const Case cases[] = {
        {"shorter than the count", {1, 0, 0}, 8, 0},
        {"no texts", Pack8({}), 8, 0},
        {"last text unterminated", unterminated, 8, 1},
        {"count larger than the texts", overstated, 8, 2},
        {"count 0xFFFFFFFF", hostile, 8, 1},
        {"more texts than the table", Pack8({"a", "b", "c", "d"}), 3, 3},
    };
    for (const Case& c : cases) {
        // The loader takes a pointer to writable bytes, while the case is const, so it gets a
        // copy.
        std::vector<uint8_t> block = c.block;
        char* table[8] = {};
        // Starts at -1 so that a loader that leaves the count unset for an empty result is
        // noticed.
        int32_t count = -1;
        EXPECT_EQ(Text_loadTextBlock(reinterpret_cast<char*>(block.data()), static_cast<int32_t>(block.size()), table,
                                     c.capacity, count),
                  c.expected)
            << c.what;
        EXPECT_EQ(count, c.expected) << c.what;
    }
    int32_t count = -1;
    uint16_t* names[2] = {};
    // After the count come one whole unit and half of another, so no 16-bit terminator fits and
    // nothing may be loaded.
    std::vector<uint8_t> odd = {1, 0, 0, 0, 'a', 0, 'b'};
    EXPECT_EQ(Text_loadTextBlockSpec(reinterpret_cast<char*>(odd.data()), 7, names, 2, count), 0);
}

// Text packs for every language in a game pack registered as CGame's.
class TextPacks : public ::testing::Test {
protected:
    // Clears texts that an earlier test may have left in the shared table.
    void SetUp() override { StringInGame::Free(); }
    void TearDown() override { StringInGame::Free(); }

    // Texts with ids 0..347 where the few that matter are set.
    static std::vector<std::string> Texts(const std::string& title, const std::string& label)
    {
        std::vector<std::string> texts(348);
        texts[0] = "zero";
        texts[304] = title;
        texts[347] = label;
        return texts;
    }

    void Install(gvtest::PackRecords records)
    {
        // The file must exist before it is registered. A failed assertion leaves only this
        // function, so the calling test still runs on.
        ASSERT_TRUE(gvtest::WritePack(dir.File("res.pak"), 2, records));
        ASSERT_TRUE(packs.Add(dir.File("res.pak")));
    }

    void InstallAllLanguages()
    {
        std::vector<std::u16string> jp(348);
        jp[304] = u"\x0102\x0304";
        // Five units, so that the bytes 2, 4 and 6 that Load patches all lie inside the label.
        jp[347] = u"\x1111\x2222\x3333\x4444\x5555";
        Install({
            {"text\\IPhone_us_en.lang", Pack8(Texts("Language", "v 0.0.0"))},
            {"text\\IPhone_us_fr.lang", Pack8(Texts("Langue", "v 0.0.0"))},
            {"text\\IPhone_us_sp.lang", Pack8(Texts("Idioma", "v 0.0.0"))},
            {"text\\IPhone_us_jp.lang", Pack16(jp)},
            {"db_jp_name.bin", Pack16({u"\x0010\x0011", u"\x0012"})},
        });
    }

    TempDir dir;
    gvtest::GamePacks packs;
};

TEST_F(TextPacks, EachLanguageLoadsItsOwnPackAndPatchesTheVersion)
{
    InstallAllLanguages();
    const char* titles[] = {"Language", "Langue", "Idioma"};
    for (int language = 0; language < 3; ++language) {
        // Load returns the label, text 347, after replacing its characters 2, 4 and 6: "v 0.0.0"
        // becomes "v 1.2.7".
        EXPECT_STREQ(StringInGame::Load(language), "v 1.2.7") << language;
        EXPECT_STREQ(StringInGame::GetText(304), titles[language]) << language;
        EXPECT_STREQ(StringInGame::GetText(0), "zero");
        EXPECT_STREQ(StringInGame::GetText(305), "") << "an id without a text";
        EXPECT_FALSE(GetTextTable()->m_bJapanese);
        EXPECT_EQ(GetTextTable()->m_nTextCount, 348);
    }
}

TEST_F(TextPacks, IdsOutsideThePackGiveAnEmptyText)
{
    InstallAllLanguages();
    StringInGame::Load(LANGUAGE_ENGLISH);
    // 347 is the last id in the pack, so 348 is the first one outside. Callers get a valid empty
    // string for these ids and not a null pointer.
    for (int id : {-1, -100000, 348, 1935, 1936, 100000}) {
        const char* text = StringInGame::GetText(id);
        ASSERT_NE(text, nullptr) << id;
        EXPECT_STREQ(text, "") << id;
    }
    StringInGame::Free();
    EXPECT_STREQ(StringInGame::GetText(0), "") << "no stale text after Free";
}

TEST_F(TextPacks, AMissingPackOrLanguageLeavesNoTexts)
{
    Install({{"text\\IPhone_us_en.lang", Pack8(Texts("Language", "v 0.0.0"))}});
    // Only the English pack is installed here, so this load finds no file and must leave a text
    // count of 0.
    EXPECT_STREQ(StringInGame::Load(LANGUAGE_FRENCH), "");
    EXPECT_EQ(GetTextTable()->m_nTextCount, 0);
    StringInGame::Load(LANGUAGE_ENGLISH);
    // English is loaded just before, so a language number without a pack must still drop the texts
    // already there.
    EXPECT_STREQ(StringInGame::Load(7), "");
    EXPECT_STREQ(StringInGame::GetText(304), "") << "loading replaces the previous language";
}

TEST_F(TextPacks, AShortVersionLabelIsLeftAlone)
{
    // "v 0.0" has five characters; index 6 lies behind its terminator, so patching would write
    // outside the text. The French pack has no text 347 at all, and Load then returns an empty
    // string.
    Install({
        {"text\\IPhone_us_en.lang", Pack8(Texts("Language", "v 0.0"))},
        {"text\\IPhone_us_fr.lang", Pack8({"only one text"})},
    });
    EXPECT_STREQ(StringInGame::Load(LANGUAGE_ENGLISH), "v 0.0");
    EXPECT_STREQ(StringInGame::Load(LANGUAGE_FRENCH), "");
    EXPECT_STREQ(StringInGame::GetText(0), "only one text");
}

TEST_F(TextPacks, JapaneseUsesGlyphStringsAndItsNameTable)
{
    InstallAllLanguages();
    StringInGame::Load(LANGUAGE_JAPANESE);
    CTextTable* table = GetTextTable();
    EXPECT_TRUE(table->m_bJapanese);
    EXPECT_EQ(Units(reinterpret_cast<uint16_t*>(StringInGame::GetText(304))), u"\x0102\x0304");
    // Bytes 2, 4 and 6 of the label are the version's characters.
    const uint8_t* label = reinterpret_cast<const uint8_t*>(StringInGame::GetText(347));
    EXPECT_EQ(label[2], '1');
    EXPECT_EQ(label[4], '2');
    EXPECT_EQ(label[6], '7');
    // The unit 0x2222 is stored as two bytes; only the low one, byte 2, becomes '1', so byte 3
    // keeps its 0x22.
    EXPECT_EQ(label[3], 0x22);
    ASSERT_EQ(table->m_nJPNameCount, 2);
    EXPECT_EQ(Units(table->m_pJPNames[0]), u"\x0010\x0011");
    EXPECT_EQ(Units(table->m_pJPNames[1]), u"\x0012");
    // An id outside the pack must end after one 16-bit unit here, so both of the first two bytes
    // have to be zero.
    const char* empty = StringInGame::GetText(2000);
    EXPECT_EQ(empty[0] | empty[1], 0) << "an empty glyph string too";

    // Changing to a language without a name table must drop the Japanese names, and changing back
    // must load them again.
    StringInGame::Load(LANGUAGE_FRENCH);
    EXPECT_FALSE(table->m_bJapanese);
    EXPECT_EQ(table->m_pJPNameBlock, nullptr);
    EXPECT_EQ(table->m_nJPNameCount, 0);
    StringInGame::Load(LANGUAGE_JAPANESE);
    EXPECT_EQ(table->m_nJPNameCount, 2);
}

TEST_F(TextPacks, GameStringsAreThoseOfTheTablesAndSlots)
{
    InstallAllLanguages();
    StringInGame::Load(LANGUAGE_JAPANESE);
    CTextTable* table = GetTextTable();
    const char literal[] = "player name";
    // Each kind of pointer into the table's storage must be recognised: the first and last text, a
    // Japanese name, the copied text area and the format buffer.
    EXPECT_TRUE(StringInGame::IsGameString(StringInGame::GetText(0)));
    EXPECT_TRUE(StringInGame::IsGameString(StringInGame::GetText(347)));
    EXPECT_TRUE(StringInGame::IsGameString(table->m_pJPNames[1]));
    EXPECT_TRUE(StringInGame::IsGameString(table->m_szTextArea + CTextTable::COPIED_TEXT_OFFSET));
    EXPECT_TRUE(StringInGame::IsGameString(table->m_wFormatBuffer));
    EXPECT_FALSE(StringInGame::IsGameString(literal));
    EXPECT_FALSE(StringInGame::IsGameString(nullptr));
    // With the texts released, a pointer from elsewhere must still not be taken for a game string.
    StringInGame::Free();
    EXPECT_FALSE(StringInGame::IsGameString(literal));
}

TEST_F(TextPacks, TheRegisteredTableIsTheOneFilled)
{
    InstallAllLanguages();
    static CTextTable own; // static storage starts zeroed, as a CGlobal member does
    SetTextTable(&own);
    StringInGame::Load(LANGUAGE_SPANISH);
    EXPECT_EQ(own.m_nTextCount, 348);
    EXPECT_STREQ(own.m_pTexts[304], "Idioma");
    // Free runs while own is still the registered table, so the texts it holds are released before
    // it is unregistered.
    StringInGame::Free();
    SetTextTable(nullptr);
}

} // namespace
