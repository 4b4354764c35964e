// The profile and trophy screens' own rules, without a service: the account page's and the
// password page's checks, the password never shown by its length, the e-mail box, the password
// page's way in and out, and the trophy carousel's order and tap mapping.
#include "link/service/VXPlayerUser.h"
#include "platform/AppPath.h"
#include "platform/PlatformEvent.h"
#include "screens/online/ScreenHostFake.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveStateEdit.h"
#include "screens/online/VLiveStateProfile.h"
#include "screens/online/VLiveStateTrophy.h"
#include "screens/online/VLiveWidgets.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using gvtest::ScreenHostFake;

// Drives the real profile screen on a fake host through clicks, keys and touches, then reads back
// the page, the message box, the fields and the host's stack. Each profile test makes its own host
// and calls Open, which pushes the screen and fills in both the account and the page's fields. The
// application path has to be set before any of that, so the fixture does it, and the host, local
// to the test, is gone before the path is cleared. The trophy tests need neither fixture nor host:
// they call the layout, order and parsing functions directly.
class ProfileLogicTest : public ::testing::Test {
protected:
    gvtest::TempDir dir;
    void SetUp() override { setApplicationPath((dir.Path() + "/goalvex").c_str()); }
    void TearDown() override { setApplicationPath(nullptr); }

    // A profile over the account "kai" with the password given.
    static CVLiveStateProfile* Open(ScreenHostFake& host, const char* password = "pitch2010")
    {
        // The host owns the screen once it is pushed and deletes it, so tests keep a plain pointer
        // and never delete it.
        auto* profile = new CVLiveStateProfile(&host);
        host.PushCVLiveState(profile);
        host.Session().m_cv_user->setUserName("kai");
        // The password page compares the old password with this one, so the tables below rely on
        // the default "pitch2010".
        host.Session().m_cv_user->setPassword(password);
        std::strcpy(profile->UserNameField(), "kai");
        std::strcpy(profile->EmailField(), "kai@example.org");
        return profile;
    }
};

// The tests tap at (5, 5), outside the message box, so closing a notice does not depend on hitting
// the box.
_event Press(int x, int y)
{
    _event e;
    e.justPressed = true;
    e.phase = CTouchpad::PHASE_PRESSED;
    e.x = x;
    e.y = y;
    return e;
}

} // namespace

TEST_F(ProfileLogicTest, TheAccountPageIsCheckedInOrderBeforeAnythingIsSent)
{
    // The second row has two faults and shows the order: with name and address both empty, the
    // name is reported. The last two rows show that a space or a hyphen in the name is refused,
    // while the first shows that an underscore and a digit pass.
    struct Case {
        const char* name;
        const char* email;
        int error;
    } cases[] = {
        {"kai_2", "kai@example.org", 0},
        {"", "", CVL_ERR_USER_EMPTY},
        {"kai", "", CVL_ERR_EMAIL_EMPTY},
        {"kai", "kai @example.org", CVL_ERR_EMAIL_SPACE},
        {"k ai", "kai@example.org", CVL_ERR_BAD_CHARACTERS},
        {"kai-2", "kai@example.org", CVL_ERR_BAD_CHARACTERS},
    };
    ScreenHostFake host;
    CVLiveStateProfile* profile = Open(host);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.email);
        std::strcpy(profile->UserNameField(), c.name);
        std::strcpy(profile->EmailField(), c.email);
        EXPECT_EQ(profile->CheckProfile(), c.error);
        // The row that passes is only checked, not submitted. A refused row must end on the
        // account page again, because the next row uses the same screen.
        if (c.error) {
            profile->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
            EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MESSAGE);
            EXPECT_STREQ(profile->GetMessageBox()->GetText(), profile->GetErrorString(c.error));
            profile->HandleEvent(Press(5, 5));
            EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MAIN);
        }
    }
}

TEST_F(ProfileLogicTest, ThePasswordPageChecksInOrderAndASamePasswordSendsNothing)
{
    struct Case {
        const char* old;
        const char* fresh;
        const char* confirm;
        // The wrong old password has no error code: its message is the host's text 142, while
        // positive results go through GetErrorString.
        int result;  // -1: the wrong old password
    } cases[] = {
        {"", "new_1", "new_1", CVL_ERR_PROFILE_1},
        {"wrong", "new_1", "new_1", -1},
        {"pitch2010", "", "", CVL_ERR_PROFILE_2},
        {"pitch2010", "new 1", "new 1", CVL_ERR_BAD_CHARACTERS},
        {"pitch2010", "new_1", "new_2", CVL_ERR_CONFIRM_DIFFERS},
        {"pitch2010", "new_1", "new_1", 0},
    };
    ScreenHostFake host;
    CVLiveStateProfile* profile = Open(host);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old) + " " + c.fresh + " " + c.confirm);
        profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_PASSWORD);
        // Filled after the page opens, so each row rests on its own three texts and not on those
        // of the row before.
        std::strcpy(profile->PasswordField(0), c.old);
        std::strcpy(profile->PasswordField(1), c.fresh);
        std::strcpy(profile->PasswordField(2), c.confirm);
        EXPECT_EQ(profile->CheckPassword(), c.result);
        if (c.result) {
            profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_PASSWORD_SUBMIT);
            ASSERT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MESSAGE);
            EXPECT_STREQ(profile->GetMessageBox()->GetText(),
                         c.result < 0 ? host.GetString(142) : profile->GetErrorString(c.result));
            EXPECT_EQ(profile->GetReturnPage(), CVLiveStateProfile::PAGE_PASSWORD);
            // On a notice Escape acts at once, with no updates needed, and leads to the return
            // page, here the password page and not the account page.
            profile->HandleKey(GvKey::Escape);
            EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_PASSWORD);
        }
        // Back shows the go button again on the account page.
        profile->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
        EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MAIN);
        EXPECT_TRUE(profile->GetMenu()->GetItemById(CVLiveScreen::ITEM_GO)->IsVisible());
    }
    // The same password again: the success texts, nothing sent, and back to the account page.
    profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_PASSWORD);
    // All three fields equal the stored password, so every check passes and only the sameness of
    // old and new is left to decide the outcome.
    for (int i = 0; i < 3; ++i)
        std::strcpy(profile->PasswordField(i), "pitch2010");
    profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_PASSWORD_SUBMIT);
    ASSERT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MESSAGE);
    EXPECT_FALSE(profile->IsProcess());
    EXPECT_STREQ(profile->GetMessageBox()->GetTitle(), host.GetString(240));
    EXPECT_STREQ(profile->GetMessageBox()->GetText(), host.GetString(191));
    // Closing the success notice leads to the account page, unlike an error notice, which returns
    // to the password page.
    profile->HandleEvent(Press(5, 5));
    EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MAIN);
    EXPECT_TRUE(profile->GetMenu()->GetItemById(CVLiveScreen::ITEM_GO)->IsVisible());
}

TEST_F(ProfileLogicTest, ThePasswordShowsAsEightStarsWhateverItsLength)
{
    // The lengths are 3, 9 and 15, so both shorter and longer passwords than the eight stars are
    // covered.
    for (const char* password : {"abc", "pitch2010", "a_rather_long_1"}) {
        SCOPED_TRACE(password);
        EXPECT_EQ(CVLiveStateProfile::ShownPassword(password), "********");
        ScreenHostFake host(true);
        CVLiveStateProfile* profile = Open(host, password);
        profile->Paint();
        const std::string drawn = host.Text();
        EXPECT_NE(drawn.find("********"), std::string::npos) << drawn;
        // A search for eight stars also matches inside a longer run, so this second search is what
        // rules out a ninth.
        EXPECT_EQ(drawn.find("*********"), std::string::npos) << drawn;
    }
    EXPECT_EQ(CVLiveStateProfile::ShownPassword(""), "");
    EXPECT_EQ(CVLiveStateProfile::ShownPassword(nullptr), "");
}

TEST_F(ProfileLogicTest, TheEmailBoxCannotBeTickedWithoutAnAddress)
{
    ScreenHostFake host;
    CVLiveStateProfile* profile = Open(host);
    profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_EMAIL_SHOWN);
    EXPECT_TRUE(profile->IsEmailShown());
    // Emptied: the tick goes within a frame, and a press cannot set it again.
    profile->EmailField()[0] = '\0';
    // The test writes straight into the buffer, which tells the screen nothing; the frame update
    // is what notices the empty field.
    profile->UpdateAnimation();
    EXPECT_FALSE(profile->IsEmailShown());
    profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_EMAIL_SHOWN);
    EXPECT_FALSE(profile->IsEmailShown());
}

TEST_F(ProfileLogicTest, TheFieldButtonsOpenTheirEditorsAndKeysWalkThePage)
{
    struct Case {
        int item;
        int page;          // the profile's page after it (0: an editor on top)
        unsigned length;   // the editor's longest text
    } cases[] = {
        {CVLiveStateProfile::ITEM_USER, 0, 15},
        {CVLiveStateProfile::ITEM_EMAIL, 0, 127},
        {CVLiveStateProfile::ITEM_COUNTRY, CVLiveStateProfile::PAGE_COUNTRY, 0},
        {CVLiveStateProfile::ITEM_PASSWORD, CVLiveStateProfile::PAGE_PASSWORD, 0},
    };
    for (const Case& c : cases) {
        // A new host for each row, since an opened editor stays on top of the stack until the host
        // is destroyed.
        ScreenHostFake host;
        CVLiveStateProfile* profile = Open(host);
        profile->OnMenuItemClicked(c.item);
        if (c.page) {
            EXPECT_EQ(profile->GetPage(), c.page);
            // Escape goes back to the account page, a second one leaves the screen.
            profile->HandleKey(GvKey::Escape);
            // A key only starts the button's pressed look; the click is reported some updates
            // later, so the page is read after CLICK_FRAMES + 1 of them.
            for (int i = 0; i < Menu::CLICK_FRAMES + 1; ++i)
                profile->UpdateAnimation();
            EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MAIN);
            continue;
        }
        auto* editor = host.Top<CVLiveStateEdit>();
        ASSERT_NE(editor, nullptr);
        // Five letters over the limit: for the name, 20 are typed and 15 must remain.
        const std::string longer(c.length + 5, 'a');
        editor->HandleText(longer.c_str());
        // Never longer than the field takes (the keyboard may stop sooner).
        EXPECT_LE(std::strlen(editor->GetText()), c.length);
        if (c.length < 20)
            EXPECT_EQ(std::strlen(editor->GetText()), c.length);
    }
    // Keys alone: Return on no highlighted button saves (a check fails here: empty name).
    ScreenHostFake host;
    CVLiveStateProfile* profile = Open(host);
    profile->UserNameField()[0] = '\0';
    profile->HandleKey(GvKey::Return);
    for (int i = 0; i < Menu::CLICK_FRAMES + 1; ++i)
        profile->UpdateAnimation();
    EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MESSAGE);
    // Return must close the notice at once. Were it still open, Escape would only close it and the
    // screen would stay on the stack.
    profile->HandleKey(GvKey::Return);
    profile->HandleKey(GvKey::Escape);
    for (int i = 0; i < Menu::CLICK_FRAMES + 1; ++i)
        profile->UpdateAnimation();
    // The profile was the only state, so popping it empties the stack. The fake host frees popped
    // states only in Flush, so the loop's remaining updates still run on a live object.
    EXPECT_EQ(host.GetCurState(), nullptr) << "Escape leaves the screen";
}

TEST(TrophyLogic, ATapOnTheMiddleCoverNamesItsTrophyAndTheGridsLastPixelsNone)
{
    // The grid takes x 124 to 347 and y 101 to 289, three trophies to a row and 60 pixels from row
    // to row. At y 289 the tap is 188 below the top, in the fourth row, so its first column is 3 *
    // 3 = 9. A scroll of -60 moves the rows up by one, so y 101 then names trophy 3.
    struct Case {
        int x, y, scroll;
        int trophy;
    } cases[] = {
        {123, 150, 0, -1},
        {124, 101, 0, 0},
        {124, 100, 0, -1},
        {200, 101, 0, 1},
        {347, 101, 0, 2},
        {348, 101, 0, -1},
        {349, 150, 0, -1},
        {124, 161, 0, 3},
        {124, 289, 0, 9},
        {124, 290, 0, -1},
        {124, 101, -60, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVLiveStateTrophy::TrophyAt(c.x, c.y, c.scroll), c.trophy) << c.x << "," << c.y << " scroll " << c.scroll;
}

TEST(TrophyLogic, TheCarouselAlternatesGamesAroundTheMiddle)
{
    // With k = position / 120, places from the middle rightwards hold game 2k and those to the
    // left hold -2k - 1: 240 gives k = 2 and game 4, -360 gives k = -3 and game 5.
    struct Case {
        int position, game;
    } cases[] = {{0, 0}, {120, 2}, {240, 4}, {-120, 1}, {-240, 3}, {-360, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(CVLiveStateTrophy::GameAt(c.position), c.game) << c.position;
}

TEST(TrophyLogic, ATrailingBarMakesOneMoreEmptyRecordAndOwnedIdsAreFound)
{
    int count = 0;
    // Two records of 11 characters make the length 22. The text after the last bar counts as a
    // record too, hence three, the last with id 0.
    TrophyInfo* list = processTrophyList("5^A^a^10^x|9^B^b^20^y|", 22, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(list[1].id, 9);
    EXPECT_EQ(list[1].points, 20);
    EXPECT_EQ(list[2].id, 0);
    EXPECT_TRUE(CVLiveStateTrophy::HasTheTrophy(list, count, 9));
    EXPECT_FALSE(CVLiveStateTrophy::HasTheTrophy(list, 1, 9)) << "only the first count entries";
    EXPECT_FALSE(CVLiveStateTrophy::HasTheTrophy(nullptr, 0, 9));
    // The parser hands over an array that the caller must free with delete[].
    delete[] list;
}
