// The texts a player reads, in English, French and Spanish: names that must agree between screens,
// texts the screens ask for that must exist, and the keys beside the touches in the tips and the
// training captions.
#include "competition/TeamGroup.h"
#include "engine/MenuLayout.h"
#include "engine/MenuStyle.h"
#include "engine/StringInGame.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Text(int id)
{
    const char* s = StringInGame::GetText(id);
    return s ? s : "";
}

class Texts : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        world = std::make_unique<gvtest::MenuWorld>(GetParam());
        if (!world->Ready())
            GTEST_SKIP() << world->Error();
    }
    std::unique_ptr<gvtest::MenuWorld> world;
};

TEST_P(Texts, NamesAgreeBetweenTheScreens)
{
    // The club picker's league pages (areas 5..12) are the leagues of the league list, in order:
    // choosing one league must not open a picker headed by another name.
    constexpr int kFirstLeague = 53, kFirstLeaguePage = 1013;
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Text(kFirstLeaguePage + k), Text(kFirstLeague + k)) << "league " << k;
    // The cup's group table and its tree share one title: the cup's name, not one of its stages.
    constexpr int kCupRankTitle = 1846, kCupName = 1591;
    EXPECT_EQ(Text(kCupRankTitle), Text(kCupName));
}

TEST_P(Texts, TheTextsTheScreensAskForExist)
{
    struct Case {
        int id;
        const char* what;
    } cases[] = {
        {1573, "the national friendly day of the calendars"},
        {1452, "the nationality picker's title"},
        {1801, "the keyboard's shift key"},
        {1802, "the keyboard's space key"},
        {1803, "the keyboard's delete key"},
        {1804, "the keyboard's accept key"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Text(c.id).empty()) << c.what;
    // The option names of the pad are in the player's language.
    if (GetParam() != 0)
        for (int id : {1609, 1677, 1699})
            EXPECT_EQ(Text(id).find("tick"), std::string::npos) << id << " " << Text(id);
}

TEST_P(Texts, TipsAndTrainingGiveTheKeysBesideTheTouches)
{
    // Every text that names a touch also names the key that stands for it.
    const int ids[] = {211, 212, 213, 214, 215, 216, 219, 221, 222, 223, 224, 227, 228, 229, 230, 1620,
                       1486, 1487, 1488, 1489, 1490, 1491, 1492, 1493, 1498, 1500, 1501, 1509, 1510};
    const char* const keys[] = {"(J)", "(K)", "(U)", "(I)", "(L)", "L)", "Shift", "Maj", "May\xFAs", "(Return)",
                                "(Entr\xE9" "e)", "(Intro)", "Escape", "\xC9" "chap", "Esc", "J ", "W A S D",
                                "(Backspace)", "(Retour arri\xE8re)", "(Retroceso)"};
    for (int id : ids) {
        const std::string t = Text(id);
        bool named = false;
        for (const char* k : keys)
            named = named || t.find(k) != std::string::npos;
        EXPECT_TRUE(named) << id << ": " << t;
    }
    // The previous button's key is Backspace: Escape pauses the drill.
    const char* const previous[] = {"(Backspace)", "(Retour arri\xE8re)", "(Retroceso)"};
    EXPECT_NE(Text(229).find(previous[GetParam()]), std::string::npos) << Text(229);
}

// Screens with the command buttons and the title's options button, and the labels read on them.
struct CommandButtons {
    int screen;
    const char* tile; // tapped on the screen first, to reach the one whose labels are read
    std::vector<int> labels;
};
const CommandButtons kCommandButtons[] = {
    {MENU_MAIN, nullptr, {1599}},
    {MENU_GAME_MODE, "cups", {1070, 1071}},
    {MENU_BAL_RULES, nullptr, {226, 1071}},
};

// The command buttons' labels are in a bold face in every language, as in English: a label too
// wide for the bold button font takes the smaller bold one, not the thin body font.
TEST_P(Texts, TheCommandButtonsLabelsAreBoldInEveryLanguage)
{
    for (const CommandButtons& c : kCommandButtons) {
        world->Enter(c.screen);
        if (c.tile)
            ASSERT_TRUE(world->TapArea(c.tile)) << c.tile;
        world->Frames(2);
        gvtest::TextFit fit;
        world->Frames(1);
        for (int id : c.labels) {
            const gvtest::TextFit::Line* line = fit.Find(Text(id));
            ASSERT_NE(line, nullptr) << id << " " << Text(id);
            EXPECT_GE(line->font, 2) << id << " \"" << Text(id) << "\" is drawn in a thin face";
        }
    }
}

// The command buttons' labels keep the menus' margin from the white mark the button's art draws
// beside them (the back and next arrows, the options gear), and clear of the button's ends:
// "Continuer" stood too near its arrow, "Opciones" against its gear.
TEST_P(Texts, TheCommandButtonsLabelsKeepClearOfTheirArrowsAndIcons)
{
    gvtest::MenuWorld drawn(GetParam(), gvtest::MenuWorld::WITH_PICTURES);
    ASSERT_TRUE(drawn.Ready()) << drawn.Error();
    for (const CommandButtons& c : kCommandButtons) {
        drawn.Enter(c.screen);
        if (c.tile)
            ASSERT_TRUE(drawn.TapArea(c.tile)) << c.tile;
        drawn.Frames(12);
        const std::string faults = gvtest::FrameTextFaults(drawn, {}, {}, [&](gvtest::TextFit& fit) {
            const gvtest::Picture shot = gvtest::ReadLandscape();
            for (int id : c.labels) {
                const gvtest::TextFit::Line* line = fit.Find(Text(id));
                ASSERT_NE(line, nullptr) << Text(id);
                // The button: the area the label stands on.
                const MenuLayoutEntry* button = nullptr;
                for (const MenuLayoutEntry& a : drawn.Factory()->GetLayout().Entries())
                    if (a.screen == drawn.CurrentId() && a.variant == drawn.Current()->GetTouchVariant() &&
                        a.kind == MenuLayoutEntry::KIND_AREA && a.Contains(line->x + line->w / 2, line->y + line->h / 2))
                        button = &a;
                ASSERT_NE(button, nullptr) << Text(id);
                // The mark's light pixels, its smoothed rim too, the menus' margin round it.
                const gvtest::TextFit::Picture mark = gvtest::ColourBox(shot, button->x, button->y, button->w, button->h, 0xFFFFFF,
                                                                        110, &fit, Text(id) + "'s mark", MenuStyle::kMargin);
                EXPECT_GT(mark.w, 0) << Text(id) << ": no arrow or icon on its button";
                fit.AddPicture(mark);
                // And the button's ends.
                EXPECT_TRUE(gvtest::Inside(*line, button->x + gvtest::TextFit::kClearOfEdges, button->y,
                                           button->w - 2 * gvtest::TextFit::kClearOfEdges, button->h))
                    << Text(id) << " runs to its button's end";
            }
        });
        EXPECT_EQ(faults, "") << c.screen;
    }
}

// The key lines under the tips' pictures and the keyboard's tip say what J, K and the arrows do in
// the same words in every line of a language: "J pase, K tiro" in one line and "J pasa, K tira" in
// another read as two different controls.
TEST_P(Texts, TheKeyLinesSayWhatAKeyDoesTheSameWay)
{
    const int lines[] = {1950, 1951, 1952, 1953, 1954, 1538};
    // Each key by its names in the three languages; what it does is the word after its name, at the
    // head of a clause.
    const std::vector<std::vector<std::string>> keys = {
        {"J"}, {"K"}, {"arrow keys", "arrows", "fl\xE8" "ches", "flechas"}};
    const std::vector<std::string> articles = {"the ", "les ", "la ", "le ", "las ", "los ", "el "};
    std::vector<std::set<std::string>> said(keys.size());
    for (int id : lines) {
        std::string t = Text(id);
        for (const char* separator : {" and ", " et ", " y ", " o ", ":", "(", ")", ".", ";"})
            for (size_t at; (at = t.find(separator)) != std::string::npos;)
                t.replace(at, std::strlen(separator), ",");
        std::stringstream clauses(t);
        for (std::string clause; std::getline(clauses, clause, ',');) {
            clause.erase(0, clause.find_first_not_of(' '));
            for (const std::string& article : articles)
                if (clause.compare(0, article.size(), article) == 0)
                    clause.erase(0, article.size());
            for (size_t k = 0; k < keys.size(); ++k)
                for (const std::string& name : keys[k])
                    if (clause.compare(0, name.size() + 1, name + " ") == 0) {
                        std::stringstream words(clause.substr(name.size()));
                        std::string action;
                        words >> action;
                        said[k].insert(action);
                        break;
                    }
        }
    }
    for (size_t k = 0; k < keys.size(); ++k) {
        std::string words;
        for (const std::string& w : said[k])
            words += " \"" + w + "\"";
        EXPECT_EQ(said[k].size(), 1u) << keys[k][0] << " is said to do" << words;
    }
}

// The hero's name takes letters a-z and A-Z, digits, dots and spaces only: the hint under the field
// and the refusal both say so exactly (the desktop keyboard types accented letters too).
TEST_P(Texts, TheNameRuleSaysWhichCharactersANameMayHold)
{
    const std::vector<std::vector<std::string>> said = {
        {"A to Z", "accent", "0 to 9"},
        {"A \xE0 Z", "accent", "0 \xE0 9"},
        {"A a la Z", "tilde", "0 al 9"},
    };
    for (int id : {1377, 1368})
        for (const std::string& part : said[size_t(GetParam())])
            EXPECT_NE(Text(id).find(part), std::string::npos) << id << " \"" << Text(id) << "\" lacks \"" << part << "\"";
}

// The lines written on a tile (a button the screen draws at its touch area) stay inside the tile's
// one-pixel border, descenders and accents included, in the two lines a long label takes too
// ("Mejores jugadores" on the competition hub).
TEST_P(Texts, LabelsStayInsideTheirTilesBorder)
{
    const int screens[] = {MENU_GAME_MODE, MENU_MP, MENU_CUP_LEAGUE_MAIN};
    for (int screen : screens) {
        SCOPED_TRACE(screen);
        if (screen == MENU_CUP_LEAGUE_MAIN) {
            CTournament* t = world->Game()->GetTournament();
            ASSERT_NE(gvtest::StartCompetition(t, CL_WORLD_CUP, gvtest::FirstTeam(CTeamGroup::IsEurope)), nullptr);
        }
        world->Enter(screen);
        ASSERT_EQ(world->CurrentId(), screen);
        world->Frames(2);
        gvtest::TextFit fit;
        world->Frames(1);
        int checked = 0;
        for (const MenuLayoutEntry& a : world->Factory()->GetLayout().Entries()) {
            if (a.screen != screen || a.variant != world->Current()->GetTouchVariant() || a.kind != MenuLayoutEntry::KIND_AREA)
                continue;
            for (const gvtest::TextFit::Line& l : fit.Lines()) {
                if (!a.Contains(l.x + l.w / 2, l.y + l.h / 2) || l.x < a.x || l.x + l.w > a.x + a.w)
                    continue;
                ++checked;
                EXPECT_GE(l.y, a.y + 1) << a.name << " \"" << l.text << "\"";
                EXPECT_LE(l.y + l.h, a.y + a.h - 1) << a.name << " \"" << l.text << "\"";
            }
        }
        EXPECT_GT(checked, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Texts, ::testing::Values(0, 1, 2), gvtest::LanguageName);

} // namespace
