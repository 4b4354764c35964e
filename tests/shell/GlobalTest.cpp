/*
 * Checks a shared data holder's text formatter and fixed tables, a named-section profiler and a
 * key-sequence cheat detector. One fixture builds a fresh holder for each test, registers it as
 * the global one and lends it text buffers that the fixture itself owns. Formatted output is a
 * zero-terminated run of 16-bit units, which the tests copy and compare with expected glyph units.
 * The cheat tests work on global state instead, so their fixture resets it before keys are fed in.
 */
#include "engine/FMath.h"
#include "engine/Font.h"
#include "platform/Platform.h"
#include "shell/CheatCode.h"
#include "shell/Global.h"
#include "engine/Profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The global data holder with a Japanese text 1313 in its table.
class GlobalTest : public ::testing::Test {
protected:
    CGlobal* global = nullptr;
    std::vector<unsigned short> text1313{700, 701, 0};
    std::vector<unsigned short> longText = std::vector<unsigned short>(300, 42);

    void SetUp() override
    {
        global = new CGlobal(nullptr);
        SetGlobal(global);
        // The terminator has to go in before data() is taken below, because push_back may
        // reallocate the vector and leave the table with a stale pointer.
        longText.push_back(0);
        CTextTable& t = global->GetTextTable();
        t.m_pTexts[1313] = reinterpret_cast<char*>(text1313.data());
        t.m_pTexts[1314] = reinterpret_cast<char*>(longText.data());
        t.m_nTextCount = CTextTable::MAX_TEXTS;
        t.m_bJapanese = true;
    }
    void TearDown() override
    {
        CTextTable& t = global->GetTextTable();
        // The vectors own these buffers, so the table lets go of them before the holder is
        // deleted.
        t.m_pTexts[1313] = t.m_pTexts[1314] = nullptr;
        delete global;
    }

    // Expected unit for a mapped character. The offset of 2 goes with 0 ending a string and 1
    // being the blank. The unsigned char cast keeps codes above 127 from turning negative.
    static unsigned short G(char c) { return static_cast<unsigned short>(CFont::GetJPCharMap(static_cast<unsigned char>(c)) + 2); }
    static std::vector<unsigned short> Units(const unsigned short* s)
    {
        // Copies up to the terminator, so the result no longer depends on the holder's format
        // buffer.
        std::vector<unsigned short> v;
        while (*s)
            v.push_back(*s++);
        return v;
    }
};

TEST_F(GlobalTest, FormatsTextsNumbersAndCharactersIntoGlyphs)
{
    using V = std::vector<unsigned short>;
    // 1313 is an index into the text table, giving 700 and 701; the space becomes 1 and the number
    // 7 its digit glyph.
    EXPECT_EQ(Units(global->FormatMultiLanguageStr("%s %d", 1313, 7)), (V{700, 701, 1, G('7')}));
    EXPECT_EQ(Units(global->FormatMultiLanguageStr("%s %c ", 1313, 'A')), (V{700, 701, 1, G('A')}))
        << "literal text after the last placeholder is not written";
    EXPECT_EQ(Units(global->FormatMultiLanguageStr("V %c.%c", '1', '2')), (V{G('V'), 1, G('1'), G('.'), G('2')}));
    EXPECT_EQ(Units(global->FormatMultiLanguageStr("%d", -12)), (V{G('-'), G('1'), G('2')}));
    EXPECT_EQ(Units(global->FormatMultiLanguageStr("%c", 8250)), (V{1})) << "a code beyond 255 is a blank";
    EXPECT_EQ(Units(global->FormatMultiLanguageStr("%x%d", 5)), (V{G('5')})) << "an unknown conversion writes nothing";
    EXPECT_EQ(Units(global->FormatMultiLanguageStr("plain")), V{}) << "no placeholder, nothing written";
    EXPECT_EQ(global->FormatMultiLanguageStr("%d", 1), global->GetFormatBuffer());
}

TEST_F(GlobalTest, FormattingStopsAtTheEndOfTheGlyphBuffer)
{
    // This asks for 300 + 1 + 300 = 601 units, so it only overflows while FORMAT_BUFFER_UNITS is
    // below 602; a larger buffer needs a longer text.
    const unsigned short* out = global->FormatMultiLanguageStr("%s %s", 1314, 1314);
    std::vector<unsigned short> units = Units(out);
    EXPECT_EQ(units.size(), std::size_t(CTextTable::FORMAT_BUFFER_UNITS - 1));
    EXPECT_EQ(out[CTextTable::FORMAT_BUFFER_UNITS - 1], 0);
}

TEST_F(GlobalTest, TextsOfAnEightBitPackAreMappedLikeLiterals)
{
    static char hello[] = "Hi";
    CTextTable& t = global->GetTextTable();
    t.m_bJapanese = false;
    t.m_pTexts[7] = hello;
    EXPECT_EQ(Units(global->FormatMultiLanguageStr("%s", 7)), (std::vector<unsigned short>{G('H'), G('i')}));
    // TearDown resets only 1313 and 1314, so this entry is cleared here.
    t.m_pTexts[7] = nullptr;
}

TEST_F(GlobalTest, HoldsTheFixedTablesAndValues)
{
    EXPECT_EQ(GetGlobal(), global);
    EXPECT_NE(global->GetProfile(), nullptr);
    EXPECT_EQ(global->m_nDebugValue, 5);
    EXPECT_EQ(global->m_nMenuValue, 99);
    EXPECT_EQ(global->m_PitchCorner[2], M3DXVector3(8448, 0, 5376));
    EXPECT_EQ(global->m_PitchCorner[0], M3DXVector3(-8448, 0, -5376));
    EXPECT_EQ(global->m_GoalCenter[0], M3DXVector3(-8448, 0, 0));
    ASSERT_NE(global->GetMath(), nullptr);
    EXPECT_EQ(CFMath::Sin(1024), 4096);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(std::string(global->GetScoreEndpoint()).rfind("http://", 0), 0u);
    for (int i = 0; i < CGlobal::kSkinHairColors; ++i)
        EXPECT_EQ(global->GetSkinHairColors()[i] >> 24, 0xFFu);
}

TEST(Profile, KeepsTheFirstBeginAndClosesEverySectionOfAName)
{
    CProfile* profile = new CProfile();
    profile->Begin("update");
    int first = profile->GetSection(0).begin;
    // Lets time pass, so a second Begin that overwrote the start would show up, and End has a span
    // of at least 3 to measure.
    CPlatform::Delay(3);
    profile->Begin("update");
    EXPECT_EQ(profile->GetCount(), 1);
    EXPECT_EQ(profile->GetSection(0).begin, first);
    profile->Begin("render");
    profile->End("update");
    EXPECT_GE(profile->GetSection(0).end - profile->GetSection(0).begin, 3);
    profile->Clear();
    EXPECT_EQ(profile->GetCount(), 0);
    delete profile;
}

TEST(Profile, ExtraSectionsAndLongNamesStayInBounds)
{
    CProfile* profile = new CProfile();
    // Each number is a distinct name and would need its own section; the last ten find the table
    // full and are dropped.
    for (int i = 0; i < CProfile::kMaxSections + 10; ++i)
        profile->Begin(std::to_string(i).c_str());
    EXPECT_EQ(profile->GetCount(), CProfile::kMaxSections);
    profile->Clear();
    std::string longName(600, 'x');
    profile->Begin(longName.c_str());
    EXPECT_EQ(std::string(profile->GetSection(0).name).size(), std::size_t(CProfile::kNameSize - 1));
    // The stored name is cut, yet the same long name must still find its section rather than add a
    // second one.
    profile->Begin(longName.c_str());
    EXPECT_EQ(profile->GetCount(), 1);
    delete profile;
}

class CheatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CheatInitialize();
        // Positions are global and would otherwise carry a half-entered sequence from one test
        // into the next.
        for (int& pos : g_cheatInputPos)
            pos = 0;
    }
    static void Feed(std::initializer_list<int> keys)
    {
        for (int k : keys)
            CheatInput(static_cast<unsigned short>(k));
    }
};

TEST_F(CheatTest, EachSequenceSwitchesItsSlotOn)
{
    struct Case {
        std::initializer_list<int> keys;
        CheatCode slot;
    };
    for (const Case& c : {Case{{3, 5, 3, 1}, CHEAT_0}, Case{{7, 4, 4, 2}, CHEAT_1}, Case{{5, 1, 7, 7}, CHEAT_2}}) {
        // The framework runs SetUp once per test, so each further case needs its own reset.
        SetUp();
        Feed(c.keys);
        // Checking every slot also proves that a sequence leaves the others off.
        for (int s = 0; s < CHEAT_COUNT; ++s)
            EXPECT_EQ(TestCheat(CheatCode(s)), s == c.slot) << "slot " << s;
    }
}

TEST_F(CheatTest, AWrongKeyStartsOverAndZeroKeysAreNeutral)
{
    // The 4 breaks the sequence after 3, 5. If it were merely ignored, the remaining 3, 1 would
    // complete it.
    Feed({3, 5, 4, 3, 1});
    EXPECT_FALSE(TestCheat(CHEAT_0));
    Feed({3, 0, 5, 3, 0, 1});
    EXPECT_TRUE(TestCheat(CHEAT_0)) << "a key 0 leaves the position alone";
}

TEST_F(CheatTest, AfterCompletionOnlyKeyZeroKeepsTheSlotOn)
{
    Feed({3, 5, 3, 1, 0, 0});
    EXPECT_TRUE(TestCheat(CHEAT_0));
    // Four sequence keys and two zeros came before, so these five bring the run to eleven keys,
    // past the eighth.
    Feed({0, 0, 0, 0, 0});
    EXPECT_TRUE(TestCheat(CHEAT_0)) << "beyond the eighth key a 0 changes nothing";
    Feed({2});
    EXPECT_FALSE(TestCheat(CHEAT_0));
}

TEST_F(CheatTest, SlotsCanBeSwitchedDirectly)
{
    CheatEnable(CHEAT_3);
    EXPECT_TRUE(TestCheat(CHEAT_3));
    CheatDisable(CHEAT_3);
    EXPECT_FALSE(TestCheat(CHEAT_3));
}

} // namespace
