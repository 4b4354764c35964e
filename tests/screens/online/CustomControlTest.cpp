// The on-screen keyboard: which key a point falls on, what a release applies to the text, the
// 60-character limit, the mask, the desktop keyboard typing into it, and a picture of it open.
#include "screens/online/CustomControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "platform/PlatformEvent.h"
#include "support/RenderShot.h"

namespace {

// The centre of a key position of the grid as the keyboard lays it out.
void KeyCentre(int index, int& x, int& y)
{
    x = CCustomControl::n_pos_x + (index % 10) * CCustomControl::KEY_WIDTH + CCustomControl::KEY_WIDTH / 2;
    y = CCustomControl::n_pos_y + (index / 10) * CCustomControl::KEY_HEIGHT + CCustomControl::KEY_HEIGHT / 2;
}

// A press and a release over one key position.
void Touch(int index)
{
    int x, y;
    KeyCentre(index, x, y);
    CCustomControl::HandlerEvent(x, y, true);
    CCustomControl::HandlerEvent(x, y, false);
}

constexpr int kShift = 40, kSpace = 44, kDelete = 38, kAccept = 48, kAt = 30, kDot = 29;

class OnScreenKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCustomControl::b_caps_lock = false;
        box = std::make_unique<CCustomEditBox>(95, 80, 290, 40);
        box->SetActive(true);
    }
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
        EXPECT_EQ(CCustomControl::KeyIndexAt(c.x, c.y), c.index) << c.x << "," << c.y;
    EXPECT_EQ(CCustomControl::KeyCode(9), '0');
    EXPECT_EQ(CCustomControl::KeyCode(39), CCustomControl::KEY_DELETE);
    EXPECT_EQ(CCustomControl::KeyCode(45), CCustomControl::KEY_SPACE);
    EXPECT_EQ(CCustomControl::KeyCode(49), CCustomControl::KEY_ACCEPT);
}

TEST_F(OnScreenKeyboard, TheFieldSitsAboveTheKeys)
{
    // The box at y 80, 40 high would reach below 102: the field moves up.
    EXPECT_EQ(CCustomControl::posY, 62);
    EXPECT_EQ(CCustomControl::height, 40);
    CCustomEditBox high(95, 20, 290, 40);
    high.SetActive(true);
    EXPECT_EQ(CCustomControl::posY, 20);
    EXPECT_EQ(CCustomControl::GetControl(), &high);
}

TEST_F(OnScreenKeyboard, KeysTypeOnReleaseWithCapsLockAndTheSpecialKeys)
{
    ASSERT_TRUE(CCustomControl::s_bIsEditMode);
    Touch(kSpace);
    EXPECT_STREQ(box->GetValue(), "") << "a leading space is refused";
    Touch(kAt);
    Touch(10);  // Q
    Touch(kShift);
    Touch(11);  // W, now a capital
    Touch(kShift);
    Touch(kDot);
    Touch(0);
    Touch(kSpace);
    EXPECT_STREQ(box->GetValue(), "@qW.1 ");
    Touch(kDelete);
    EXPECT_STREQ(box->GetValue(), "@qW.1");

    // A key is only lit while the finger is down; a release on another key applies that one.
    int x, y, x2, y2;
    KeyCentre(12, x, y);
    KeyCentre(13, x2, y2);
    CCustomControl::HandlerEvent(x, y, true);
    EXPECT_EQ(CCustomControl::n_selected_char_index, 12);
    EXPECT_STREQ(box->GetValue(), "@qW.1");
    CCustomControl::HandlerEvent(x2, y2, false);
    EXPECT_STREQ(box->GetValue(), "@qW.1r");
    EXPECT_EQ(CCustomControl::n_selected_char_index, -1);

    // A pointer that is up and was never pressed does nothing.
    CCustomControl::HandlerEvent(x, y, false);
    EXPECT_STREQ(box->GetValue(), "@qW.1r");

    Touch(kAccept);
    EXPECT_FALSE(CCustomControl::s_bIsEditMode);
    EXPECT_STREQ(box->GetValue(), "@qW.1r");
    Touch(10);
    EXPECT_STREQ(box->GetValue(), "@qW.1r") << "a closed keyboard takes nothing";
}

TEST_F(OnScreenKeyboard, TheTextNeverGrowsBeyondSixtyCharacters)
{
    box->SetValue(std::string(60, 'a').c_str());
    Touch(21);  // S
    EXPECT_EQ(std::string(box->GetValue()), std::string(59, 'a') + "s");
    Touch(kDelete);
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

TEST_F(OnScreenKeyboard, TheDesktopKeyboardTypesTheSameKeys)
{
    struct Case {
        int key;
        bool shift;
        bool taken;
    } keys[] = {
        {'j', true, true}, {'o', false, true}, {'e', false, true}, {' ', false, true},
        {'2', false, true}, {'.', false, true}, {'-', false, false}, {GvKey::Up, false, false},
        {GvKey::Backspace, false, true},
    };
    for (const Case& k : keys)
        EXPECT_EQ(CCustomControl::TypeKey(k.key, k.shift), k.taken) << k.key;
    EXPECT_STREQ(box->GetValue(), "Joe 2");
    EXPECT_FALSE(CCustomControl::b_caps_lock) << "a held shift lasts one key";
    EXPECT_TRUE(CCustomControl::TypeKey(GvKey::Return));
    EXPECT_FALSE(CCustomControl::s_bIsEditMode);
    EXPECT_FALSE(CCustomControl::TypeKey('x')) << "a closed keyboard leaves the keys to the screen";
}

TEST_F(OnScreenKeyboard, ABoxThatGoesWhileTypedIntoClosesTheKeyboard)
{
    ASSERT_TRUE(CCustomControl::s_bIsEditMode);
    box.reset();
    EXPECT_FALSE(CCustomControl::s_bIsEditMode);
    EXPECT_EQ(CCustomControl::GetControl(), nullptr);
    Touch(10);  // nothing to write into, and nothing breaks
}

TEST(OnScreenKeyboardPicture, TheOpenKeyboardDrawsOverTheScreen)
{
    gvtest::MenuWorld world(0, gvtest::MenuWorld::WITH_PICTURES);
    ASSERT_TRUE(world.Ready()) << world.Error();
    world.Enter(MENU_OPTIONS);
    world.Frames(2);
    auto box = std::make_unique<CCustomEditBox>(95, 130, 290, 40);
    box->SetValue("Sunday League");
    box->SetActive(true);
    CCustomControl::b_caps_lock = false;
    // A tap on a key types it through the game's own frame.
    int x, y;
    KeyCentre(15, x, y);
    world.Tap(x, y, 2);
    EXPECT_STREQ(box->GetValue(), "Sunday Leaguey");
    ASSERT_TRUE(world.Shot(std::string(GV_BINARY_DIR) + "/shots/keyboard/open.png"));
    box.reset();
    world.Frames(1);
    EXPECT_FALSE(CCustomControl::s_bIsEditMode);
}

}  // namespace
