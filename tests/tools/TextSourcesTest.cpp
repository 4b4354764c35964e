/*
 * Checks the way from text sources to the strings the game looks up by id. Each test writes files
 * for the languages into a temporary folder, runs the registered generator into a second one, and
 * takes the result of Finish as the verdict. Good sources are then read back as the game does it:
 * the pack is added first, a language is loaded through StringInGame, and only then are texts
 * asked for by id.
 */
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "engine/ResFile.h"
#include "engine/StringInGame.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using gvtest::Bytes;
using gvtest::TempDir;

// Runs the text generator on sources written by the test.
class TextSources : public ::testing::Test {
protected:
    // name is "<language>/<file>.txt".
    void Write(const char* name, const std::string& text)
    {
        const std::string path = std::string("text/") + name;
        std::filesystem::create_directories(std::filesystem::path(source.File(path)).parent_path());
        ASSERT_TRUE(gvtest::WriteFileBytes(source.File(path), Bytes(text)));
    }

    bool Generate(ContentContext& ctx)
    {
        for (const ContentGenerator& g : GetContentGenerators()) {
            if (!std::strcmp(g.name, "texts"))
                g.function(ctx);
        }
        return ctx.Finish();
    }

    TempDir source;
    TempDir out;
};

TEST_F(TextSources, LinesGiveIdAndTextAsTheyStand)
{
    // A language's texts may be spread over several files.
    Write("en/a.txt", "# comment\r\n\r\n12 Hello  world | line two \r\n");
    Write("en/b.txt", "7\tTabbed\n");
    Write("fr/a.txt", "12 Bonjour\n7 Tab\n");
    // The ids come in another order here, and the last line has no line break.
    Write("sp/a.txt", "7 Tab\n12 Hola");
    ContentContext ctx(source.Path(), out.Path());
    ctx.SetPackMethod("res.pak", CResFile::METHOD_STORED);
    ASSERT_TRUE(Generate(ctx));

    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(out.File("res.pak")));
    StringInGame::Load(LANGUAGE_ENGLISH);
    // The double space and the bar inside the text stay, while the space and carriage return at
    // the line's end are dropped.
    EXPECT_STREQ(StringInGame::GetText(12), "Hello  world | line two");
    EXPECT_STREQ(StringInGame::GetText(7), "Tabbed");
    StringInGame::Load(LANGUAGE_SPANISH);
    EXPECT_STREQ(StringInGame::GetText(12), "Hola");
    StringInGame::Free();
}

TEST_F(TextSources, MalformedLinesAndMissingFilesAreErrors)
{
    const char* bad[] = {"Hello without id\n", "12\n", "12x text\n"};
    for (const char* line : bad) {
        Write("en/a.txt", line);
        // Present but empty, so a missing file is not what makes these cases fail.
        Write("fr/a.txt", "");
        Write("sp/a.txt", "");
        ContentContext ctx(source.Path(), out.Path());
        ctx.SetPackMethod("res.pak", CResFile::METHOD_STORED);
        EXPECT_FALSE(Generate(ctx)) << line;
    }
    std::filesystem::remove(source.File("text/sp/a.txt"));
    Write("en/a.txt", "1 a\n");
    Write("fr/a.txt", "1 a\n");
    ContentContext ctx(source.Path(), out.Path());
    ctx.SetPackMethod("res.pak", CResFile::METHOD_STORED);
    EXPECT_FALSE(Generate(ctx));
}

} // namespace
