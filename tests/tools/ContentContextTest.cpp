/*
 * Builds packs, texts and loose files through ContentContext and reads them back with the game's
 * own readers, CResFile, CMemoryStream and StringInGame. The calls on a context collect content
 * and count mistakes, and Finish is where the run succeeds or fails as a whole. A test that makes
 * several contexts points them at the same two temporary folders, so a later one meets the output
 * of an earlier one. The last test leaves the folders aside and checks the order of generators
 * that register themselves before main runs.
 */
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "engine/MemoryStream.h"
#include "engine/ResFile.h"
#include "engine/StringInGame.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using gvtest::Bytes;
using gvtest::TempDir;
namespace fs = std::filesystem;

// GoogleTest makes a new fixture object for each test, so no test sees another's files, while
// contexts made inside one test share both folders.
class Content : public ::testing::Test {
protected:
    // A context declared as gvcontent declares its packs.
    std::unique_ptr<ContentContext> NewContext()
    {
        auto ctx = std::make_unique<ContentContext>(source.Path(), out.Path());
        // A pack has to be declared with its method before anything is added to it; the "an
        // undeclared pack" case below shows the error otherwise.
        ctx->SetPackMethod("res.pak", CResFile::METHOD_LZMA);
        ctx->SetPackMethod("res_db.pak", CResFile::METHOD_ZLIB);
        return ctx;
    }

    // Gives each id in all three languages (0 English, 1 French, 2 Spanish), since an id missing
    // in one of them makes Finish fail.
    static void AddTexts(ContentContext& ctx)
    {
        ctx.AddText(0, 304, "Choose");
        ctx.AddText(1, 304, "Choisissez");
        ctx.AddText(2, 304, "Elige");
        for (int language = 0; language < 3; ++language)
            ctx.AddText(language, 347, "v 0.0.0");
    }

    // The result of the read is not passed on, so a file that could not be read shows up in the
    // caller's comparison with the bytes it expects.
    std::vector<uint8_t> Output(const std::string& name)
    {
        std::vector<uint8_t> bytes;
        gvtest::ReadFileBytes(out.File(name), bytes);
        return bytes;
    }

    TempDir source;
    TempDir out;
};

TEST_F(Content, PacksAndTextsAreReadBackByTheGame)
{
    auto ctx = NewContext();
    ctx->AddPackFile("res.pak", "Menu/Logo.gtx", Bytes("logo bytes"));
    // Naming a method is allowed when it equals the pack's own; a different one is an error.
    ctx->AddPackFile("res.pak", "form.bin", std::vector<uint8_t>(5000, 7), CResFile::METHOD_LZMA);
    ctx->AddPackFile("res_db.pak", "db_team.bin", Bytes("teams"));
    ctx->WriteLooseFile("Sound/whistle.wav", Bytes("RIFF"));
    AddTexts(*ctx);
    // A later generator reads the texts added before it.
    ASSERT_NE(ctx->FindText(1, 304), nullptr);
    EXPECT_EQ(*ctx->FindText(1, 304), "Choisissez");
    // Looking up an id nobody added, or a language beyond the three, gives null and is not counted
    // as a mistake: Finish still succeeds below.
    EXPECT_EQ(ctx->FindText(1, 305), nullptr);
    EXPECT_EQ(ctx->FindText(3, 304), nullptr);
    ASSERT_TRUE(ctx->Finish());
    EXPECT_EQ(Output("Sound/whistle.wav"), Bytes("RIFF"));

    CResFile db;
    ASSERT_EQ(db.OpenNewDB(out.File("res_db.pak").c_str()), 1);
    EXPECT_EQ(db.GetMethod(), CResFile::METHOD_ZLIB);
    // The record was added in lower case, so this also proves that the lookup ignores case.
    const CResFile::TableEntry* teams = db.FindRecord("DB_TEAM.BIN");
    ASSERT_NE(teams, nullptr);
    // Holds exactly the five letters with no terminator, hence the explicit length when the string
    // is made.
    char buffer[5];
    ASSERT_EQ(db.ReadRecord(teams, buffer, 5), RES_OK);
    EXPECT_EQ(std::string(buffer, 5), "teams");

    // Streams opened by name, and the texts, are found through the packs added here.
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(out.File("res.pak")));
    {
        // Added as "Menu/Logo.gtx": neither letter case nor the kind of slash matters to the
        // reader.
        CMemoryStream logo("menu\\logo.gtx");
        EXPECT_EQ(std::string(logo.GetBuffer(), static_cast<size_t>(logo.GetLength())), "logo bytes");
        CMemoryStream form("form.bin");
        EXPECT_EQ(form.GetLength(), 5000);
    }
    const char* titles[] = {"Choose", "Choisissez", "Elige"};
    for (int language = 0; language < 3; ++language) {
        // No text added above holds this string, so what Load returns is not one of them.
        EXPECT_STREQ(StringInGame::Load(language), "v 1.2.7");
        EXPECT_STREQ(StringInGame::GetText(304), titles[language]);
        // An id without a text reads as an empty string, not as null.
        EXPECT_STREQ(StringInGame::GetText(100), "");
    }
    StringInGame::Free();
}

// Texts go in as UTF-8 and come out with one byte per character: ç enters as C3 A7 and is read
// back as E7.
TEST_F(Content, TextsAreStoredInTheFontsCodePage)
{
    auto ctx = NewContext();
    ctx->AddText(0, 1, "English");
    ctx->AddText(1, 1, "Français");
    ctx->AddText(2, 1, "Español ¿sí?");
    ASSERT_TRUE(ctx->Finish());
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(out.File("res.pak")));
    StringInGame::Load(LANGUAGE_FRENCH);
    // The literal is split because a hex escape takes every hex digit after it, and the "a" of
    // "ais" is one.
    EXPECT_STREQ(StringInGame::GetText(1), "Fran\xE7" "ais");
    StringInGame::Load(LANGUAGE_SPANISH);
    EXPECT_STREQ(StringInGame::GetText(1), "Espa\xF1ol \xBFs\xED?");
    StringInGame::Free();
}

// Each case starts from a context that would finish cleanly and adds a single mistake, so the
// failure can only come from that mistake.
TEST_F(Content, MistakesAreErrorsAndNothingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(ContentContext&)> mistake;
    };
    const Case cases[] = {
        {"a method other than the pack's",
         [](ContentContext& c) { c.AddPackFile("res.pak", "a.bin", Bytes("a"), CResFile::METHOD_ZLIB); }},
        {"a name added twice",
         [](ContentContext& c) {
             c.AddPackFile("res.pak", "a.bin", Bytes("a"));
             // Differs from the first name in case alone, which counts as the same name.
             c.AddPackFile("res.pak", "A.BIN", Bytes("b"));
         }},
        {"two names with one hash",
         [](ContentContext& c) {
             // Different names can still collide: in a hash that multiplies by 31, 98 * 31 + 33
             // and 97 * 31 + 64 both give 3071.
             c.AddPackFile("res.pak", "b!", Bytes("a"));
             c.AddPackFile("res.pak", "a@", Bytes("b"));
         }},
        {"an undeclared pack", [](ContentContext& c) { c.AddPackFile("other.pak", "a.bin", Bytes("a")); }},
        {"a pack name with a folder", [](ContentContext& c) { c.AddPackFile("../res.pak", "a.bin", Bytes("a")); }},
        {"a text missing in one language",
         [](ContentContext& c) {
             // Languages 0 and 1 get the text and 2 does not, which can only be noticed once all
             // texts are in.
             c.AddText(0, 5, "five");
             c.AddText(1, 5, "cinq");
         }},
        {"a text given twice", [](ContentContext& c) { c.AddText(0, 304, "again"); }},
        {"an id beyond the table", [](ContentContext& c) { c.AddText(0, 1936, "too far"); }},
        {"a Japanese text", [](ContentContext& c) { c.AddText(3, 1, "x"); }},
        {"a character without a glyph", [](ContentContext& c) { c.AddText(1, 304, "Choisissez \xE2\x82\xAC"); }},
        {"a loose file outside the folder", [](ContentContext& c) { c.WriteLooseFile("../escape.wav", Bytes("x")); }},
        {"an absolute loose file", [](ContentContext& c) { c.WriteLooseFile("/tmp/escape.wav", Bytes("x")); }},
        {"a loose file written twice",
         [](ContentContext& c) {
             c.WriteLooseFile("Sound/a.wav", Bytes("x"));
             c.WriteLooseFile("Sound/a.wav", Bytes("y"));
         }},
        {"a missing source", [](ContentContext& c) {
             std::vector<uint8_t> bytes;
             c.ReadSourceFile("text/missing.txt", bytes);
         }},
    };
    for (const Case& c : cases) {
        auto ctx = NewContext();
        // Has to come before the mistake: "a text given twice" relies on id 304 being there
        // already.
        AddTexts(*ctx);
        c.mistake(*ctx);
        EXPECT_FALSE(ctx->Finish()) << c.what;
        EXPECT_GT(ctx->GetErrorCount(), 0) << c.what;
        // The cases share one output folder, so a pack written by one of them would fail the later
        // ones too.
        EXPECT_FALSE(gvtest::FileExists(out.File("res.pak"))) << c.what;
    }
}

TEST_F(Content, OnlyChangedOutputsAreRewrittenAndOrderDoesNotMatter)
{
    auto first = NewContext();
    first->AddPackFile("res.pak", "a.bin", Bytes("a"));
    first->AddPackFile("res.pak", "b.bin", Bytes("b"));
    first->WriteLooseFile("Sound/a.wav", Bytes("a"));
    first->WriteLooseFile("Sound/b.wav", Bytes("b"));
    AddTexts(*first);
    ASSERT_TRUE(first->Finish());
    // res_db.pak counts although nothing was added to it: a declared pack is written even when
    // empty. The texts go into res.pak and add no file of their own.
    EXPECT_EQ(first->GetWrittenCount(), 4); // res.pak, res_db.pak, two sounds
    std::vector<uint8_t> pack = Output("res.pak");

    // Dates the outputs a day back, so a rewrite shows in the file time however quickly the second
    // run follows.
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const char* name : {"res.pak", "res_db.pak", "Sound/a.wav", "Sound/b.wav"})
        fs::last_write_time(out.File(name), old);

    // The same content added in another order, with one sound changed.
    auto second = NewContext();
    AddTexts(*second);
    // "B" is as long as "b", so the change can be noticed only by comparing contents, not sizes.
    second->WriteLooseFile("Sound/b.wav", Bytes("B"));
    second->WriteLooseFile("Sound/a.wav", Bytes("a"));
    second->AddPackFile("res.pak", "b.bin", Bytes("b"));
    second->AddPackFile("res.pak", "a.bin", Bytes("a"));
    ASSERT_TRUE(second->Finish());
    EXPECT_EQ(second->GetWrittenCount(), 1);
    EXPECT_EQ(Output("res.pak"), pack);
    EXPECT_EQ(fs::last_write_time(out.File("res.pak")), old);
    EXPECT_EQ(fs::last_write_time(out.File("Sound/a.wav")), old);
    EXPECT_EQ(Output("Sound/b.wav"), Bytes("B"));
    // No temporary file may stay beside the output it was written for.
    EXPECT_FALSE(gvtest::FileExists(out.File("Sound/b.wav.tmp")));
}

TEST_F(Content, SourcesAreListedSortedAndRead)
{
    fs::create_directories(source.File("text/extra"));
    // b is written before a, so the sorted list cannot simply be the order of creation.
    ASSERT_TRUE(gvtest::WriteFileBytes(source.File("text/b.txt"), Bytes("b")));
    ASSERT_TRUE(gvtest::WriteFileBytes(source.File("text/a.txt"), Bytes("a")));
    ASSERT_TRUE(gvtest::WriteFileBytes(source.File("text/extra/c.txt"), Bytes("c")));
    ASSERT_TRUE(gvtest::WriteFileBytes(source.File("text/notes.md"), Bytes("n")));
    auto ctx = NewContext();
    const std::vector<std::string> expected = {"text/a.txt", "text/b.txt", "text/extra/c.txt"};
    // Paths are relative to the source folder, subfolders are searched too, and notes.md is left
    // out by its ending.
    EXPECT_EQ(ctx->ListSourceFiles("text", ".txt"), expected);
    // An empty ending matches every file: three .txt and one .md.
    EXPECT_EQ(ctx->ListSourceFiles("text", "").size(), 4u);
    // A folder that does not exist gives an empty list and no error, as the count of 0 below
    // confirms.
    EXPECT_TRUE(ctx->ListSourceFiles("nothing", ".txt").empty());
    std::string text;
    EXPECT_TRUE(ctx->ReadSourceText("text/extra/c.txt", text));
    EXPECT_EQ(text, "c");
    EXPECT_EQ(ctx->GetErrorCount(), 0);
    // A path that leaves the source folder is refused and counted as one error.
    EXPECT_FALSE(ctx->ReadSourceText("../outside.txt", text));
    EXPECT_EQ(ctx->GetErrorCount(), 1);
}

void GenerateNothing(ContentContext&) {}
// These objects register during static initialisation, beside the real generators, and
// deliberately not in the order they are expected to run.
ContentRegistration s_late("zz-test-late", 100, GenerateNothing);
ContentRegistration s_early("aa-test-early", 100, GenerateNothing);
ContentRegistration s_first("mm-test-first", -5, GenerateNothing);

TEST(ContentRegistry, GeneratorsRunByOrderThenName)
{
    std::vector<std::string> names;
    for (const ContentGenerator& g : GetContentGenerators())
        names.push_back(g.name);
    // Gives the position of a name, or the size of the list when it is absent.
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    // Checked first because an absent "texts" would sit at the end and let the comparison with
    // "aa-test-early" pass for nothing.
    ASSERT_LT(at("texts"), static_cast<long>(names.size()));
    EXPECT_LT(at("mm-test-first"), at("aa-test-early"));
    // "texts" falls between two generators of order 100, so its own order is 100 as well and the
    // names decide: aa, texts, zz.
    EXPECT_LT(at("aa-test-early"), at("texts"));
    EXPECT_LT(at("texts"), at("zz-test-late"));
}

} // namespace
