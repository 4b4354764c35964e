// The on-screen keyboard: which key a point falls on, what a release applies to the text, the
// 60-character limit, the mask, the desktop keyboard typing into it, and a picture of it open.
#include "screens/online/CustomControl.h"
#include "screens/online/OnScreenKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "platform/PlatformEvent.h"
#include "shell/Game.h"
#include "support/RenderShot.h"

namespace {

// A press and a release over one key position.
void PressKey(CCustomKeyboard& keyboard, int index)
{
    int x, y;
    onlinekit::KeyCentre(keyboard, index, x, y);
    keyboard.HandlerEvent(x, y, true);
    keyboard.HandlerEvent(x, y, false);
}

constexpr int kShift = 40, kSpace = 44, kAt = 30, kDot = 29;

class OnScreenKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        box = std::make_unique<CCustomEditBox>(keyboard, 95, 80, 290, 40);
        box->SetActive(true);
    }
    void PressKey(int index) { ::PressKey(keyboard, index); }
    CCustomKeyboard keyboard;
    std::unique_ptr<CCustomEditBox> box;
};

TEST_F(OnScreenKeyboard, PointsMapToKeysAndTheEdgesAreOutside)
{
    struct Case {
        int x, y, index;
    } cases[] = {
        {6, 130, -1},     // the grid's left edge itself is outside
        {7, 108, 0},      // just inside the first key
        {473, 108, 9},    // the right edge maps to column 9
        {474, 108, -1},
        {100, 107, -1},   // the top edge is outside
        {100, 314, 42},   // the bottom edge is inside, on the space bar
        {100, 315, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyboard.KeyIndexAt(c.x, c.y), c.index) << c.x << "," << c.y;
    EXPECT_EQ(keyboard.KeyCode(9), '0');
    EXPECT_EQ(keyboard.KeyCode(39), CCustomControl::KEY_DELETE);
    EXPECT_EQ(keyboard.KeyCode(45), CCustomControl::KEY_SPACE);
    EXPECT_EQ(keyboard.KeyCode(49), CCustomControl::KEY_ACCEPT);
}

TEST_F(OnScreenKeyboard, TheFieldSitsAboveTheKeys)
{
    // The box at y 80, 40 high would reach below 102: the field moves up.
    EXPECT_EQ(keyboard.posY, 62);
    EXPECT_EQ(keyboard.height, 40);
    CCustomEditBox high(keyboard, 95, 20, 290, 40);
    high.SetActive(true);
    EXPECT_EQ(keyboard.posY, 20);
    EXPECT_EQ(keyboard.GetControl(), &high);
}

TEST_F(OnScreenKeyboard, KeysTypeOnReleaseWithCapsLockAndTheSpecialKeys)
{
    ASSERT_TRUE(keyboard.s_bIsEditMode);
    PressKey(kSpace);
    EXPECT_STREQ(box->GetValue(), "") << "a leading space is refused";
    PressKey(kAt);
    PressKey(10);  // Q
    PressKey(kShift);
    PressKey(11);  // W, now a capital
    PressKey(kShift);
    PressKey(kDot);
    PressKey(0);
    PressKey(kSpace);
    EXPECT_STREQ(box->GetValue(), "@qW.1 ");
    PressKey(onlinekit::kDelete);
    EXPECT_STREQ(box->GetValue(), "@qW.1");

    // A key is only lit while the finger is down; a release on another key applies that one.
    int x, y, x2, y2;
    onlinekit::KeyCentre(keyboard, 12, x, y);
    onlinekit::KeyCentre(keyboard, 13, x2, y2);
    keyboard.HandlerEvent(x, y, true);
    EXPECT_EQ(keyboard.n_selected_char_index, 12);
    EXPECT_STREQ(box->GetValue(), "@qW.1");
    keyboard.HandlerEvent(x2, y2, false);
    EXPECT_STREQ(box->GetValue(), "@qW.1r");
    EXPECT_EQ(keyboard.n_selected_char_index, -1);

    // A pointer that is up and was never pressed does nothing.
    keyboard.HandlerEvent(x, y, false);
    EXPECT_STREQ(box->GetValue(), "@qW.1r");

    PressKey(onlinekit::kAccept);
    EXPECT_FALSE(keyboard.s_bIsEditMode);
    EXPECT_STREQ(box->GetValue(), "@qW.1r");
    PressKey(10);
    EXPECT_STREQ(box->GetValue(), "@qW.1r") << "a closed keyboard takes nothing";
}

TEST_F(OnScreenKeyboard, TheTextNeverGrowsBeyondSixtyCharacters)
{
    box->SetValue(std::string(60, 'a').c_str());
    PressKey(21);  // S
    EXPECT_EQ(std::string(box->GetValue()), std::string(59, 'a') + "s");
    PressKey(onlinekit::kDelete);
    EXPECT_EQ(std::string(box->GetValue()), std::string(59, 'a'));

    // SetValue keeps what the box holds and no more.
    box->SetValue(std::string(400, 'b').c_str());
    EXPECT_EQ(std::string(box->GetValue()).size(), size_t(CCustomEditBox::TEXT_SIZE - 1));
}

TEST_F(OnScreenKeyboard, TheMaskShowsOneStarPerCharacterButTheValueStays)
{
    box->SetValue("hello");
    box->ShowMask(true);
    EXPECT_STREQ(box->GetText(), "*****");
    EXPECT_STREQ(box->GetValue(), "hello");
    box->ShowMask(false);
    EXPECT_STREQ(box->GetText(), "hello");
}

TEST_F(OnScreenKeyboard, TheDesktopKeysThatMakeTextAreTakenAndTypeNothingThemselves)
{
    struct Case {
        int key;
        bool taken;
    } keys[] = {
        {'j', true}, {'1', true}, {' ', true}, {'-', true}, {GvKey::Up, false}, {GvKey::LeftShift, false},
    };
    box->SetValue("ab");
    for (const Case& k : keys)
        EXPECT_EQ(keyboard.TypeKey(k.key), k.taken) << k.key;
    EXPECT_STREQ(box->GetValue(), "ab") << "the text comes through TypeText, once";
    EXPECT_TRUE(keyboard.TypeKey(GvKey::Backspace));
    EXPECT_STREQ(box->GetValue(), "a");
    EXPECT_TRUE(keyboard.TypeKey(GvKey::Return));
    EXPECT_FALSE(keyboard.s_bIsEditMode);
    EXPECT_FALSE(keyboard.TypeKey('x')) << "a closed keyboard leaves the keys to the screen";
    EXPECT_EQ(keyboard.TypeText("x"), 0);
}

// The desktop keyboard types what its layout shows: accents and shifted symbols as they are, in
// the fonts' 8-bit code page; what the fonts cannot draw is left out.
TEST_F(OnScreenKeyboard, TheDesktopKeyboardTypesWhatItsLayoutShows)
{
    struct Case {
        const char* typed;
        const char* text;
        int written;
    } cases[] = {
        {"Jos\xC3\xA9!", "Jos\xE9!", 5},
        {"\xC3\x91" "and\xC3\xBA \xC2\xBFs\xC3\xAD?", "\xD1" "and\xFA \xBFs\xED?", 10},
        {"\xC3\x89quipe #2 (A&B)", "\xC9quipe #2 (A&B)", 15},
        {"\xC5\x81" "X\xE2\x82\xAC", "X", 1},        // L with stroke and the euro: no glyph of their own
        {"\xC3\xA9\xC2\xA1", "\xE9", 1},              // a pair the fonts would read as one character
        {" lead", "lead", 4},                         // no leading space, as on the screen keys
        {"\xFF\xC3", "", 0},                         // broken UTF-8
    };
    for (const Case& c : cases) {
        box->SetValue("");
        EXPECT_EQ(keyboard.TypeText(c.typed), c.written) << c.typed;
        EXPECT_STREQ(box->GetValue(), c.text) << c.typed;
    }
    // Caps lock belongs to the screen's keys: typed text keeps its own case.
    keyboard.b_caps_lock = true;
    box->SetValue("");
    keyboard.TypeText("aB");
    EXPECT_STREQ(box->GetValue(), "aB");
}

TEST_F(OnScreenKeyboard, ABoxThatGoesWhileTypedIntoClosesTheKeyboard)
{
    ASSERT_TRUE(keyboard.s_bIsEditMode);
    box.reset();
    EXPECT_FALSE(keyboard.s_bIsEditMode);
    EXPECT_EQ(keyboard.GetControl(), nullptr);
    PressKey(10);  // nothing to write into, and nothing breaks
}

// The domain key: the last two places of the space bar while the box has a domain, which it
// appends whole or not at all; the desktop keyboard's '^' does the same.
TEST_F(OnScreenKeyboard, TheDomainKeyAppendsTheWholeDomainOnlyWhenTheBoxHasOne)
{
    constexpr int kDomainKey = CCustomControl::DOMAIN_KEY_LAST;
    const std::string full(CCustomControl::MAX_TYPED - 4, 'k');
    struct Case {
        const char* what;
        const char* domain;
        std::string before;
        std::string after; // by a touch on the key and by '^' typed alike
    } cases[] = {
        {"a domain is appended", "@example.org", "kai", "kai@example.org"},
        {"on an empty text too", "@example.org", "", "@example.org"},
        {"no domain: the key is space", nullptr, "kai", "kai "},
        {"an empty domain: the key is space", "", "kai", "kai "},
        {"a domain that would pass the limit is not cut", "@example.org", full, full},
        {"one that just fits goes in", "@a.b", full, full + "@a.b"},
        {"a domain the fonts cannot draw is refused", "@\x01x.org", "kai", "kai"},
    };
    for (const Case& c : cases) {
        box->SetDomainKey(c.domain);
        box->SetValue(c.before.c_str());
        const bool domain = c.domain && c.domain[0];
        EXPECT_EQ(keyboard.KeyCode(kDomainKey), domain ? CCustomControl::KEY_DOMAIN : CCustomControl::KEY_SPACE)
            << c.what;
        EXPECT_EQ(keyboard.KeyCode(CCustomControl::DOMAIN_KEY_FIRST - 1), CCustomControl::KEY_SPACE) << c.what;
        PressKey(kDomainKey);
        EXPECT_EQ(std::string(box->GetValue()), c.after) << c.what;
        if (!domain)
            continue;
        box->SetValue(c.before.c_str());
        keyboard.TypeText("^");
        EXPECT_EQ(std::string(box->GetValue()), c.after) << c.what << " (typed)";
    }
    // A domain longer than the box keeps is refused whole; the key goes back to space.
    box->SetDomainKey(std::string(CCustomEditBox::DOMAIN_SIZE, 'd').c_str());
    EXPECT_STREQ(box->GetDomainKey(), "");
    EXPECT_EQ(keyboard.KeyCode(kDomainKey), CCustomControl::KEY_SPACE);
    // The domain belongs to its box: another box's keyboard has none.
    box->SetDomainKey("@example.org");
    CCustomEditBox other(keyboard, 95, 80, 290, 40);
    other.SetActive(true);
    EXPECT_EQ(keyboard.ActiveDomain(), nullptr);
    EXPECT_EQ(keyboard.KeyCode(kDomainKey), CCustomControl::KEY_SPACE);
}

TEST_F(OnScreenKeyboard, AnotherKeyboardKeepsItsOwnBoxAndItsOwnState)
{
    CCustomKeyboard other;
    CCustomEditBox elsewhere(other, 95, 20, 290, 40);
    elsewhere.SetActive(true);
    EXPECT_EQ(keyboard.GetControl(), box.get()) << "a box on another keyboard takes none of this one's keys";
    EXPECT_EQ(keyboard.posY, 62);
    PressKey(kShift);
    PressKey(10);
    EXPECT_STREQ(box->GetValue(), "Q");
    EXPECT_STREQ(elsewhere.GetValue(), "");
    EXPECT_FALSE(other.b_caps_lock);
    PressKey(onlinekit::kAccept);
    EXPECT_FALSE(keyboard.IsEditMode());
    EXPECT_TRUE(other.IsEditMode());
}

TEST(OnScreenKeyboardPicture, TheOpenKeyboardDrawsOverTheScreen)
{
    gvtest::MenuWorld world(0, gvtest::MenuWorld::WITH_PICTURES);
    ASSERT_TRUE(world.Ready()) << world.Error();
    world.Enter(MENU_OPTIONS);
    world.Frames(2);
    CCustomKeyboard& keyboard = world.Game()->GetKeyboard();
    auto box = std::make_unique<CCustomEditBox>(keyboard, 95, 130, 290, 40);
    box->SetValue("Sunday League");
    box->SetActive(true);
    keyboard.b_caps_lock = false;
    // A tap on a key types it through the game's own frame.
    int x, y;
    onlinekit::KeyCentre(keyboard, 15, x, y);
    world.Tap(x, y, 2);
    EXPECT_STREQ(box->GetValue(), "Sunday Leaguey");
    ASSERT_TRUE(world.Shot(std::string(GV_BINARY_DIR) + "/shots/keyboard/open.png"));
    // Opaque: over another screen its keys look the same, nothing of the screen shows through.
    const gvtest::Picture overOptions = gvtest::ReadLandscape();
    world.Enter(MENU_GAME_MODE);
    world.Frames(2);
    ASSERT_TRUE(keyboard.s_bIsEditMode);
    ASSERT_TRUE(world.Shot(std::string(GV_BINARY_DIR) + "/shots/keyboard/open-over-modes.png"));
    EXPECT_EQ(gvtest::Changed(overOptions, gvtest::ReadLandscape(), 0, keyboard.n_pos_y, 480, 320 - keyboard.n_pos_y), 0);
    box.reset();
    world.Frames(1);
    EXPECT_FALSE(keyboard.s_bIsEditMode);
}

// The special keys speak the player's language, and every label fits its key.
TEST(OnScreenKeyboardPicture, TheSpecialKeysAreInThePlayersLanguageAndFit)
{
    struct Case {
        int language;
        const char* accept;
        const char* shift;
    } cases[] = {{0, "ACCEPT", "SHIFT"}, {1, "VALIDER", "MAJ"}, {2, "ACEPTAR", "MAY\xDAS"}};
    for (const Case& c : cases) {
        gvtest::MenuWorld world(c.language, gvtest::MenuWorld::WITH_PICTURES);
        ASSERT_TRUE(world.Ready()) << world.Error();
        world.Enter(MENU_OPTIONS);
        CCustomKeyboard& keyboard = world.Game()->GetKeyboard();
        auto box = std::make_unique<CCustomEditBox>(keyboard, 95, 130, 290, 40);
        box->SetValue("Jos\xE9");
        box->SetDomainKey("@example.org");
        box->SetActive(true);
        world.Frames(1);
        // The keyboard alone, as the frame draws it over the screen.
        gvtest::TextFit fit;
        keyboard.Render(world.Game()->GetGraphics());
        EXPECT_NE(fit.Find(c.accept), nullptr) << c.language;
        EXPECT_NE(fit.Find(c.shift), nullptr) << c.language;
        EXPECT_EQ(fit.Find("ACCEPT") != nullptr, c.language == 0) << c.language;
        EXPECT_NE(fit.Find("@example.org"), nullptr) << "the domain key shows its domain";
        // Each label within its key (the keys are the boxes here).
        for (const gvtest::TextFit::Line& l : fit.Lines()) {
            if (l.y < keyboard.n_pos_y)
                continue;
            const int column = (l.x + l.w / 2 - keyboard.n_pos_x) / CCustomControl::KEY_WIDTH;
            const int row = (l.y + l.h / 2 - keyboard.n_pos_y) / CCustomControl::KEY_HEIGHT;
            const int index = row * CCustomControl::KEY_COLUMNS + column;
            int first = index, last = index;
            while (first % CCustomControl::KEY_COLUMNS > 0 && keyboard.KeyCode(first - 1) == keyboard.KeyCode(index))
                --first;
            while (last % CCustomControl::KEY_COLUMNS < CCustomControl::KEY_COLUMNS - 1 &&
                   keyboard.KeyCode(last + 1) == keyboard.KeyCode(index))
                ++last;
            const int x = keyboard.n_pos_x + (first % CCustomControl::KEY_COLUMNS) * CCustomControl::KEY_WIDTH;
            const int w = 45 + CCustomControl::KEY_WIDTH * (last - first);
            EXPECT_TRUE(gvtest::Inside(l, x, keyboard.n_pos_y + row * CCustomControl::KEY_HEIGHT, w, 40))
                << c.language << " \"" << l.text << "\"";
        }
        EXPECT_EQ(fit.Faults(nullptr, -1, 0), "") << c.language;
        ASSERT_TRUE(world.Shot(std::string(GV_BINARY_DIR) + "/shots/keyboard/open-" + std::to_string(c.language) + ".png"));
        box.reset();
    }
}

}  // namespace
