// The online screens' widgets: the button menu's clicks (the delay that shows the pressed look,
// drags and releases outside), keys of the desktop keyboard, the items' and the message box's
// titles, and the text entry over the game's on-screen keyboard.
#include "screens/online/VLiveWidgets.h"

#include "link/service/VXPlayerObserver.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CustomControl.h"
#include "screens/online/OnScreenKeys.h"
#include "screens/online/ScreenHostFake.h"
#include "screens/online/VLiveStateEdit.h"
#include "engine/OnlineGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ClickLog : CVXPlayerObserver {
    std::vector<int> clicks;
    void OnMenuItemClicked(int id) override { clicks.push_back(id); }
};

_event Touch(int phase, int x, int y)
{
    _event e;
    e.justPressed = phase == CTouchpad::PHASE_PRESSED;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

_TouchRect Rect(int x, int y, int w, int h)
{
    _TouchRect r;
    r.x = static_cast<int16_t>(x);
    r.y = static_cast<int16_t>(y);
    r.w = static_cast<int16_t>(w);
    r.h = static_cast<int16_t>(h);
    return r;
}

// The back and go buttons as the screens lay them out, on a menu with an origin.
struct TwoButtons {
    ClickLog log;
    Menu menu{0, 3};
    TwoButtons()
    {
        menu.AddMenuItem(&log, 0, "back", Rect(0, 280, 72, 32));   // 0,283 .. 72,315
        menu.AddMenuItem(&log, 1, "go", Rect(408, 280, 72, 32));
    }
    // Updates until something fires; the number of updates it took (0: nothing in 20).
    int UpdatesUntilClick()
    {
        for (int n = 1; n <= 20; ++n)
            if (menu.Update())
                return n;
        return 0;
    }
};

TEST(VLiveMenu, NineItemsAtMostAndTheOriginMovesThem)
{
    ClickLog log;
    Menu menu(10, 20);
    for (int i = 0; i < 10; ++i)
        menu.AddMenuItem(&log, i, nullptr, Rect(i * 10, 0, 5, 5));
    EXPECT_EQ(menu.GetCount(), 9);
    EXPECT_EQ(menu.GetItem(9), nullptr);
    EXPECT_EQ(menu.GetItemById(9), nullptr);
    EXPECT_EQ(menu.GetItem(-1), nullptr);
    ASSERT_NE(menu.GetItemById(4), nullptr);
    EXPECT_EQ(menu.GetItemById(4)->GetRect().x, 50);
    EXPECT_EQ(menu.GetItemById(4)->GetRect().y, 20);
}

TEST(VLiveMenu, ClicksShowThePressedLookBeforeTheyAreReported)
{
    struct Case {
        const char* what;
        int updatesBeforeRelease;
        std::vector<_event> events;  // after the press on the go button
        int updatesToClick;           // after the release; 0 none
        bool clickedAtRelease;
    } cases[] = {
        // A quick tap fires from the 6th update after the press, not from the release.
        {"quick tap", 1, {Touch(CTouchpad::PHASE_RELEASED, 420, 290)}, 5, false},
        // A long press fires at its release.
        {"long press", 8, {Touch(CTouchpad::PHASE_RELEASED, 420, 290)}, 0, true},
        // Dragging out drops the press: nothing fires.
        {"drag out", 1, {Touch(CTouchpad::PHASE_HELD, 300, 290), Touch(CTouchpad::PHASE_RELEASED, 300, 290)}, 0, false},
        // A release outside without a drag keeps the selection and fires nothing.
        {"release outside", 8, {Touch(CTouchpad::PHASE_RELEASED, 10, 10)}, 0, false},
    };
    for (const Case& c : cases) {
        TwoButtons b;
        EXPECT_TRUE(b.menu.HandleEvent(Touch(CTouchpad::PHASE_PRESSED, 420, 290))) << c.what;
        EXPECT_TRUE(b.menu.GetItemById(1)->IsSelected());
        for (int i = 0; i < c.updatesBeforeRelease; ++i)
            EXPECT_FALSE(b.menu.Update()) << c.what;
        for (const _event& e : c.events)
            b.menu.HandleEvent(e);
        EXPECT_EQ(b.log.clicks.size(), c.clickedAtRelease ? 1u : 0u) << c.what;
        EXPECT_EQ(b.UpdatesUntilClick(), c.updatesToClick) << c.what;
        if (c.updatesToClick || c.clickedAtRelease)
            EXPECT_EQ(b.log.clicks, std::vector<int>{1}) << c.what;
        else
            EXPECT_TRUE(b.log.clicks.empty()) << c.what;
    }
}

TEST(VLiveMenu, HiddenAndDisabledItemsCannotBePressed)
{
    TwoButtons b;
    MenuItem* go = b.menu.GetItemById(1);
    go->SetEnable(false);
    EXPECT_FALSE(b.menu.HandleEvent(Touch(CTouchpad::PHASE_PRESSED, 420, 290)));
    go->SetVisible(false);
    go->SetEnable(true);  // no effect while hidden
    EXPECT_FALSE(go->IsEnable());
    EXPECT_FALSE(b.menu.HandleEvent(Touch(CTouchpad::PHASE_PRESSED, 420, 290)));
    EXPECT_FALSE(b.menu.HandleKey(GvKey::Return));
    go->SetVisible(true);
    EXPECT_TRUE(go->IsEnable());
    EXPECT_TRUE(b.menu.HandleEvent(Touch(CTouchpad::PHASE_PRESSED, 420, 290)));
    // A press on nothing is not used.
    EXPECT_FALSE(b.menu.HandleEvent(Touch(CTouchpad::PHASE_PRESSED, 200, 100)));
}

TEST(VLiveMenu, KeysPressTheButtonsLikeATap)
{
    struct Case {
        std::vector<int> keys;
        std::vector<int> clicks;
    } cases[] = {
        {{GvKey::Escape}, {0}},
        {{GvKey::Return}, {1}},
        {{GvKey::KeypadEnter}, {1}},
        {{GvKey::Down, GvKey::Return}, {0}},            // the first item takes the highlight
        {{GvKey::Down, GvKey::Down, GvKey::Return}, {1}},
        {{GvKey::Up, GvKey::Return}, {1}},              // up from nothing starts at the last
        {{GvKey::Down, GvKey::Down, GvKey::Down, GvKey::Return}, {0}},  // and it wraps
        {{'x'}, {}},
    };
    for (const Case& c : cases) {
        TwoButtons b;
        for (int key : c.keys)
            b.menu.HandleKey(key);
        EXPECT_TRUE(b.log.clicks.empty());  // reported after the pressed look, like a tap
        b.UpdatesUntilClick();
        EXPECT_EQ(b.log.clicks, c.clicks);
    }
    // The highlight skips an item that cannot be pressed.
    TwoButtons b;
    b.menu.GetItemById(0)->SetVisible(false);
    b.menu.HandleKey(GvKey::Down);
    EXPECT_EQ(b.menu.GetFocus(), 1);
    b.menu.HandleKey(GvKey::Down);
    EXPECT_EQ(b.menu.GetFocus(), 1);
    EXPECT_FALSE(b.menu.HandleKey(GvKey::Escape));
}

TEST(VLiveWidgets, TitlesOfItemsAndMessageBoxes)
{
    ClickLog log;
    MenuItem item(&log, 3, Rect(0, 0, 10, 10), "first");
    item.SetTitle(nullptr);
    EXPECT_STREQ(item.GetTitle(), "first");
    item.SetTitle("second");
    EXPECT_STREQ(item.GetTitle(), "second");
    item.SetFont(-1);
    EXPECT_EQ(item.GetFont(), 2);

    CCVLiveMessageBox box("title", "text");
    box.SetText(nullptr);
    EXPECT_STREQ(box.GetText(), "text");
    box.SetTitle(nullptr);
    EXPECT_EQ(box.GetTitle(), nullptr);
    EXPECT_TRUE(box.IsOn(_TouchPoint{100, 76}));
    EXPECT_TRUE(box.IsOn(_TouchPoint{387, 235}));
    EXPECT_FALSE(box.IsOn(_TouchPoint{388, 100}));
    EXPECT_FALSE(box.IsOn(_TouchPoint{200, 236}));
}

// --- The text entry over the on-screen keyboard ---

// A tap on a key as the online screens pass it: press, held, release. Whether the text changed.
bool Tap(const CCustomKeyboard& keyboard, InputBox& box, int index)
{
    int x, y;
    onlinekit::KeyCentre(keyboard, index, x, y);
    bool changed = box.updateInputBox(Touch(CTouchpad::PHASE_PRESSED, x, y));
    changed |= box.updateInputBox(Touch(CTouchpad::PHASE_HELD, x, y));
    changed |= box.updateInputBox(Touch(CTouchpad::PHASE_RELEASED, x, y));
    return changed;
}

constexpr int kQ = 10, kW = 11;

TEST(InputBox, TypesThroughTheOneKeyboard)
{
    CCustomKeyboard keyboard;
    auto box = std::make_unique<InputBox>(keyboard, 60, 180);
    EXPECT_TRUE(keyboard.s_bIsEditMode);
    EXPECT_STREQ(box->getInputBoxString(), "");
    EXPECT_TRUE(Tap(keyboard, *box, kQ));
    EXPECT_TRUE(Tap(keyboard, *box, kW));
    EXPECT_STREQ(box->getInputBoxString(), "qw");
    // Nothing new: no change reported.
    EXPECT_FALSE(box->updateInputBox(_event{}));
    // The desktop keyboard types into it too; the next call reports it.
    keyboard.TypeText("e");
    EXPECT_TRUE(box->updateInputBox(_event{}));
    EXPECT_STREQ(box->getInputBoxString(), "qwe");
    EXPECT_TRUE(Tap(keyboard, *box, onlinekit::kDelete));
    EXPECT_STREQ(box->getInputBoxString(), "qw");
    // Setting the text back (a limit the screen keeps) is not a change.
    box->setInputBoxString("q");
    EXPECT_FALSE(box->updateInputBox(_event{}));
    box->setInputBoxString(nullptr);
    EXPECT_STREQ(box->getInputBoxString(), "");
    EXPECT_FALSE(Tap(keyboard, *box, onlinekit::kDelete));  // deleting from nothing leaves nothing
    EXPECT_FALSE(box->IsAccepted());
    Tap(keyboard, *box, onlinekit::kAccept);
    EXPECT_TRUE(box->IsAccepted());
    EXPECT_FALSE(keyboard.s_bIsEditMode);
    // A closed keyboard takes no keys.
    EXPECT_FALSE(Tap(keyboard, *box, kQ));
    box->Reopen();
    EXPECT_FALSE(box->IsAccepted());
    EXPECT_TRUE(Tap(keyboard, *box, kQ));
    // The keyboard closes with the box.
    box.reset();
    EXPECT_FALSE(keyboard.s_bIsEditMode);
    EXPECT_EQ(keyboard.GetControl(), nullptr);
}

} // namespace

// --- Drawing through the host ---

#include "screens/online/CVLiveFont.h"
#include "screens/online/OnlineTestKit.h"
#include "screens/online/ScreenHostFake.h"
#include "screens/online/VLiveScreen.h"

namespace {

// The one test host with drawing on: its menu and box sprites are frame sprites and its fonts
// glyph sprites with glyphs 6 wide (see OnlineTestKit.h).
class FakeHost : public gvtest::ScreenHostFake {
public:
    FakeHost() : ScreenHostFake(true) {}
};

TEST(VLiveWidgets, AnItemDrawsItsPicturesAndTitleOnlyWhileShown)
{
    struct Case {
        const char* what;
        bool visible, selected;
        std::vector<int> frames;
        std::string text;
    } cases[] = {
        {"shown", true, false, {5}, "Go"},
        {"held", true, true, {5, 6}, "Go"},
        {"hidden", false, true, {}, ""},
    };
    for (const Case& c : cases) {
        FakeHost host;
        ClickLog log;
        MenuItem item(&log, 1, Rect(408, 283, 72, 32), "Go");
        item.SetPic(1, 5, 0, 0);
        item.SetSelPic(1, 6, 0, 0);
        item.SetVisible(c.visible);
        item.SetSelected(c.selected);
        item.Repaint(&host);
        EXPECT_EQ(host.Frames(), c.frames) << c.what;
        EXPECT_EQ(host.Text(), c.text) << c.what;
    }
    // A picture of a missing sprite or frame -1 is not drawn.
    FakeHost host;
    ClickLog log;
    MenuItem item(&log, 1, Rect(0, 0, 72, 32), nullptr);
    item.SetPic(2, 5, 0, 0);
    item.SetSelPic(1, -1, 0, 0);
    item.SetSelected(true);
    item.Repaint(&host);
    EXPECT_TRUE(host.Frames().empty());
}

TEST(VLiveWidgets, TheTwoLineFontGetsItsTightSpacingOnlyWhileAnItemDraws)
{
    FakeHost host;
    ClickLog log;
    host.Font(9).SetLineSpacing(4);
    MenuItem item(&log, 1, Rect(0, 0, 30, 40), "ab cd");
    item.SetFont(9);
    item.Repaint(&host);
    EXPECT_EQ(host.Text(), "abcd");  // wrapped to the item's width, both lines drawn
    EXPECT_EQ(host.Font(9).GetLineSpacing(), 4);
}

TEST(VLiveWidgets, TheMessageBoxDimsThePageAndDrawsItsBoxTitleAndText)
{
    FakeHost host;
    CCVLiveMessageBox box("T", "some words that wrap|into lines");
    box.Repaint(&host);
    EXPECT_EQ(host.Graphics()->fills, 1);
    EXPECT_EQ(host.Frames(), std::vector<int>{13});
    EXPECT_EQ(host.Text(), "Tsomewordsthatwrap|intolines");
    FakeHost bare;
    CCVLiveMessageBox untitled(nullptr, "x");
    untitled.Repaint(&bare);
    EXPECT_EQ(bare.Text(), "x");
    // A notice that Return or a tap closes says so at its foot, in the service's own text.
    FakeHost hinted;
    CCVLiveMessageBox notice("T", "x");
    notice.Repaint(&hinted, true);
    std::string hint;
    for (const char* c = hinted.GetString(CCVLiveMessageBox::kCloseHintText); *c; ++c)
        if (*c != ' ')
            hint += *c;
    ASSERT_FALSE(hint.empty());
    EXPECT_EQ(hinted.Text(), "Tx" + hint);
}

} // namespace

namespace {

// The glyphs a drawing host drew from its glyph sprites, in order.
std::vector<int> DrawnGlyphs(const onlinetest::RecordingGraphics& g)
{
    std::vector<int> out;
    for (const auto& r : g.regions)
        if (r.sy == 0)
            out.push_back(r.sx / onlinetest::RecordingGraphics::kGlyphStep);
    return out;
}

// The field editor speaks the service's text, UTF-8: what the desktop keyboard types with accents
// reaches the field as UTF-8, and the editor's header (its title and the text being typed) draws
// every letter as itself, never as the unknown character's box. A field that holds UTF-8 already
// comes back unchanged from an edit that adds to it.
TEST(FieldEditor, AccentsReachTheFieldAsUtf8AndTheHeaderDrawsThem)
{
    gvtest::ScreenHostFake host(true);
    char field[16] = "Ren\xC3\xA9";
    auto* editor = new CVLiveStateEdit(&host, "Pr\xC3\xA9nom", field, false, 10);
    host.PushCVLiveState(editor);
    editor->HandleText("e \xC3\xBC");
    EXPECT_STREQ(editor->GetText(), "Ren\xC3\xA9" "e \xC3\xBC");
    host.ClearDrawing();
    editor->Paint();
    const std::vector<int> glyphs = DrawnGlyphs(*host.Graphics());
    EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), int(OnlineGlyphs::GLYPH_UNKNOWN)), 0);
    EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), OnlineGlyphs::GlyphOf(0xE9)), 2) << "title and text";
    EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), OnlineGlyphs::GlyphOf(0xFC)), 1);
    // The field holds 10 bytes, 9 are used: a two-byte letter is not taken, a one-byte one is.
    editor->HandleText("\xC3\xA9");
    EXPECT_STREQ(editor->GetText(), "Ren\xC3\xA9" "e \xC3\xBC");
    editor->HandleText("x");
    editor->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
    EXPECT_STREQ(field, "Ren\xC3\xA9" "e \xC3\xBCx");
    // A password counts one star a letter, whatever its bytes.
    EXPECT_EQ(CVLiveStateEdit::ShownText("\xC3\xA9t\xC3\xA9", true, false, 20), "***");
}

} // namespace
