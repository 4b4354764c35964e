// The game folder the build made: its packs are sound whole and every language's texts are complete.
#include "engine/ResFile.h"
#include "engine/StringInGame.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

namespace {

const std::string kGameDir = GV_GAME_DIR;

// The game checks a pack's records only as it reads them: the build's own are sound whole.
TEST(BuiltContent, BothPacksOpenAndEveryRecordUnpacks)
{
    CResFile game, db;
    ASSERT_EQ(game.Open((kGameDir + "/res.pak").c_str()), 1);
    ASSERT_EQ(db.OpenNewDB((kGameDir + "/res_db.pak").c_str()), 1);
    EXPECT_EQ(game.CheckRecords(), "");
    EXPECT_EQ(db.CheckRecords(), "");
}

TEST(BuiltContent, EveryLanguageHasTheStartUpTexts)
{
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(kGameDir + "/res.pak"));
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_FRENCH, LANGUAGE_SPANISH}) {
        EXPECT_STREQ(StringInGame::Load(language), "v 1.2.7") << language;
        for (int id : {304, 305, 306, 309})
            EXPECT_STRNE(StringInGame::GetText(id), "") << "text " << id << ", language " << language;
    }
    // Each language's name is the same in every pack.
    StringInGame::Load(LANGUAGE_ENGLISH);
    EXPECT_STREQ(StringInGame::GetText(306), "Fran\xE7" "ais");
    EXPECT_STREQ(StringInGame::GetText(309), "Espa\xF1ol");
    StringInGame::Free();
}

} // namespace
