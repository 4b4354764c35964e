// The online login screen's pages, checks and replies without a network, the field editor, and
// the parsers the login chain shares with the trophy and main menu screens.
#include "screens/online/ScreenHostFake.h"

#include "engine/Touchpad.h"

#include "link/service/ProtectedStore.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/XPApi.h"
#include "platform/AppPath.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLive.h"
#include "screens/online/CustomControl.h"
#include "screens/online/VLiveStateEdit.h"
#include "screens/online/VLiveStateLogin.h"
#include "screens/online/VLiveStateTrophy.h"
#include "screens/online/VLiveWidgets.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using gvtest::ScreenHostFake;
using gvtest::TempDir;

// Fixture for tests that drive a screen through its public handlers and feed it service replies by
// hand. A test starts with its own temporary directory as the application path, and the helpers
// below build the touches and typed text that the screens receive.
class LoginScreenTest : public ::testing::Test {
protected:
    // Built with the fixture before SetUp and destroyed after TearDown, so the application path is
    // already reset when the directory goes away.
    TempDir dir;
    void SetUp() override { setApplicationPath((dir.Path() + "/goalvex").c_str()); }
    void TearDown() override { setApplicationPath(nullptr); }

    // Phase 1 is a press, 2 a release and 3 a move, as the tests below use them. Only the press
    // sets justPressed, so a drag made of phases 1 and 3 counts as one press.
    static _event Touch(int phase, int x, int y)
    {
        _event e;
        e.justPressed = phase == 1;
        e.phase = phase;
        e.x = x;
        e.y = y;
        return e;
    }
    // A tap as a finger makes it: down, up, and the frames the button shows its pressed look.
    static void Tap(CVLiveScreen* screen, int x, int y)
    {
        screen->HandleEvent(Touch(1, x, y));
        screen->HandleEvent(Touch(2, x, y));
        // The effect of a tap is looked at only after these frames; a check placed straight after
        // the release would run while the button may still be showing its pressed look.
        for (int i = 0; i < 8; ++i)
            screen->UpdateAnimation();
    }
    // Types into the editor on top and closes it with go.
    static void Type(ScreenHostFake& host, const char* text)
    {
        // ASSERT_NE returns from this helper only, not from the calling test. If no editor is on
        // top, the caller carries on with the field unchanged and its own checks fail next.
        auto* editor = host.Top<CVLiveStateEdit>();
        ASSERT_NE(editor, nullptr) << "an editor is open";
        // Text is added to what the editor already holds, which starts as the field's content.
        // Calling Type on a filled field therefore extends it rather than replacing it.
        editor->HandleText(text);
        editor->HandleKey(GvKey::Return);
        host.Flush();
    }
};

TEST_F(LoginScreenTest, RegistrationChecksRunInTheirOrder)
{
    // One set of field contents and the code it must give; 0 means the registration is accepted.
    struct Case {
        const char *user, *password, *confirm, *email;
        int error;
    };
    // Several rows fail more than one check on purpose, and the expected code shows which check
    // comes first. All fields empty gives 46 for the name, not 1004 for the password. "pa ss"
    // against "pass" gives 1003 although the two also differ (1000), and an empty password against
    // "pass" gives 1004, again ahead of 1000. The hyphen in "kai-2" is refused while the
    // underscore in "kai_9" passes.
    const Case cases[] = {
        {"", "", "", "", 46},
        {"kai", "pa ss", "pass", "k@x.org", 1003},
        // A confirmation holding a space is refused before the passwords are compared.
        {"kai", "pass", "pa ss", "k@x.org", 1003},
        {"kai-2", "pass", "pass", "k@x.org", 1003},
        {"kai", "", "pass", "k@x.org", 1004},
        {"kai", "pass", "", "k@x.org", 1004},
        {"kai", "pass", "word", "k@x.org", 1000},
        {"kai", "pass", "pass", "", 54},
        {"kai", "pass", "pass", "k @x.org", 55},
        {"kai_9", "Pass1", "Pass1", "k@x.org", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password + "/" + c.confirm + "/" + c.email);
        // CheckRegistration is static and works on its arguments alone, so this table needs no
        // host and no screen.
        EXPECT_EQ(CVLiveStateLogin::CheckRegistration(c.user, c.password, c.confirm, c.email), c.error);
    }
}

TEST_F(LoginScreenTest, LoginPageRefusesEmptyFieldsAndBackLeavesTheService)
{
    ScreenHostFake host;
    auto* login = new CVLiveStateLogin(&host);
    host.PushCVLiveState(login);
    ASSERT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_LOGIN);

    // Nothing has been typed yet, so both fields are empty; 46 shows that the name is checked
    // before the password, whose own code is 47 further down.
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_LOGIN);
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_MESSAGE);
    EXPECT_EQ(login->GetError(), 46);
    // A press closes the message and the login page is back.
    login->HandleEvent(Touch(1, 10, 10));
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_LOGIN);

    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_USER);
    Type(host, "kai");
    EXPECT_STREQ(login->GetUserName(), "kai");
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_LOGIN);
    EXPECT_EQ(login->GetError(), 47);
    login->HandleEvent(Touch(1, 10, 10));
    EXPECT_STREQ(login->GetUserName(), "kai") << "the message page keeps the fields";

    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_FORGOT);
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_FORGOT);
    // "kai" was still in the login page's name field a moment ago, yet the answer is 46: a name
    // typed there does not count on this page.
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_FORGOT_GO);
    EXPECT_EQ(login->GetError(), 46) << "the forgotten-password page needs a name";
    login->HandleEvent(Touch(1, 10, 10));
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_BACK);
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_LOGIN);
    EXPECT_FALSE(host.terminated);

    // Back on the login page leaves the service, by mouse and by Escape.
    Tap(login, 10, 290);
    EXPECT_TRUE(host.terminated);
    // Cleared so that the check after Escape can only pass if Escape itself leaves the service,
    // and not because of the earlier tap.
    host.terminated = false;
    login->HandleKey(GvKey::Escape);
    for (int i = 0; i < 8; ++i)
        login->UpdateAnimation();
    EXPECT_TRUE(host.terminated);
}

// The arrows go where the login page's buttons and fields lie: up from either button of the last
// row is "Log in" above them, left and right walk that row, and past the top of the column the
// highlight comes round to its bottom.
TEST_F(LoginScreenTest, TheArrowsGoWhereTheLoginPagesItemsLie)
{
    ScreenHostFake host;
    auto* login = new CVLiveStateLogin(&host);
    host.PushCVLiveState(login);
    using L = CVLiveStateLogin;
    // One continuous walk: a step starts from the item where the previous one ended, so inserting
    // or removing a step changes what the later ones mean. Up from ITEM_USER wraps to
    // ITEM_REGISTER at the bottom, and Left from ITEM_REGISTER wraps within the row to
    // ITEM_FORGOT, from where Left gives ITEM_REGISTER again.
    const struct {
        int key;
        int item;
    } steps[] = {
        {GvKey::Down, L::ITEM_LOGIN},     {GvKey::Down, L::ITEM_REGISTER},  {GvKey::Right, L::ITEM_FORGOT},
        {GvKey::Up, L::ITEM_LOGIN},       {GvKey::Down, L::ITEM_REGISTER},  {GvKey::Up, L::ITEM_LOGIN},
        {GvKey::Up, L::ITEM_REMEMBER},    {GvKey::Up, L::ITEM_PASSWORD},    {GvKey::Up, L::ITEM_USER},
        {GvKey::Up, L::ITEM_REGISTER},    {GvKey::Left, L::ITEM_FORGOT},    {GvKey::Left, L::ITEM_REGISTER},
    };
    Menu* page = login->GetPageMenu();
    ASSERT_NE(page, nullptr);
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        login->HandleKey(steps[i].key);
        // Stops the test before a negative focus could be used as an index into the menu.
        ASSERT_GE(page->GetFocus(), 0) << "step " << i;
        // Items are compared by id and not by index, so their order inside the menu is free to
        // change as long as the arrows lead to the same places.
        EXPECT_EQ(page->GetItem(page->GetFocus())->GetId(), steps[i].item) << "step " << i;
    }
}

TEST_F(LoginScreenTest, RegistrationPageShowsTheFirstFailedCheckAndTheNewsBoxNeedsAnAddress)
{
    ScreenHostFake host;
    auto* login = new CVLiveStateLogin(&host);
    host.PushCVLiveState(login);
    // The registration page is reached through the terms; here it is set directly.
    login->SetSubState(CVLiveStateLogin::SUB_REGISTER);
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REG_NEWS);
    EXPECT_FALSE(login->IsNewsOn()) << "no address, no news";

    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REG_USER);
    Type(host, "kai");
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REG_PASSWORD);
    Type(host, "secret1");
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REG_CONFIRM);
    Type(host, "secret2");
    // Two checks would fail here: the passwords differ and the address is still empty. The
    // expected 1000, not 54, puts the comparison of the passwords ahead of the address.
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REG_GO);
    EXPECT_EQ(login->GetError(), 1000);
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_MESSAGE);
    login->HandleEvent(Touch(1, 10, 10));
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_REGISTER) << "the page and its fields come back";
    EXPECT_STREQ(login->GetUserName(), "kai");

    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REG_EMAIL);
    Type(host, "kai@example.org");
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REG_NEWS);
    EXPECT_TRUE(login->IsNewsOn());
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REG_EMAIL);
    auto* editor = host.Top<CVLiveStateEdit>();
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 20; ++i)
        editor->HandleKey(GvKey::Backspace);
    editor->HandleKey(GvKey::Return);
    host.Flush();
    EXPECT_STREQ(login->GetEmail(), "");
    // The news box is checked after one more frame of the page, so the test does not demand that
    // the tick vanishes at the moment the editor writes the empty address.
    login->UpdateAnimation();
    EXPECT_FALSE(login->IsNewsOn()) << "emptying the address takes the news back";
}

TEST_F(LoginScreenTest, RememberMeStartsAsTheProfileSaysAndAFullProfileLogsInAtOnce)
{
    // A stored profile, and whether opening the screen with it must send a login without any
    // input.
    struct Case {
        bool remember;
        const char* password;
        bool loginSent;
    };
    // The middle row separates the two conditions: remember is on, but with no stored password the
    // login page is shown and nothing is sent. Only remember together with a password starts the
    // login.
    const Case cases[] = {
        {false, "", false},
        {true, "", false},
        {true, "opensesame", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        // A new host for each row keeps the session, and a login still running in it, from
        // reaching the next row.
        ScreenHostFake host;
        // The profile has to be saved before the screen is created and pushed, because the name,
        // the auto-login flag and the first page are all expected to reflect it right after the
        // push.
        ASSERT_EQ(CCVLive::SaveUserInfo(host.Session().GetProtectedStore(), c.remember, "kai", c.password, 7), 1);
        auto* login = new CVLiveStateLogin(&host);
        host.PushCVLiveState(login);
        EXPECT_EQ(host.Session().m_bAutoLogin, c.remember);
        EXPECT_EQ(login->GetSubState(), c.loginSent ? CVLiveStateLogin::SUB_WAITING : CVLiveStateLogin::SUB_LOGIN);
        // Both halves must hold together: the login object is busy and the function it is busy
        // with is 15. In the rows without a login the whole expression must be false.
        EXPECT_EQ(host.Session().m_cv_login->IsBusy() && host.Session().m_cv_login->GetFunction() == 15, c.loginSent);
        EXPECT_STREQ(login->GetUserName(), "kai") << "the name is always remembered";
        if (!c.loginSent) {
            EXPECT_STREQ(login->GetPassword(), "");
        }
    }
}

TEST_F(LoginScreenTest, TheChainIsCappedAtNinetySecondsAndALateReplyIsIgnored)
{
    ScreenHostFake host;
    auto* login = new CVLiveStateLogin(&host);
    host.PushCVLiveState(login);
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_USER);
    Type(host, "kai");
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_PASSWORD);
    Type(host, "pass");
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_LOGIN);
    ASSERT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_WAITING);
    EXPECT_TRUE(login->IsProcess());
    // No input while waiting.
    EXPECT_FALSE(login->HandleEvent(Touch(1, 10, 290)));
    login->HandleKey(GvKey::Escape);
    EXPECT_FALSE(host.terminated);

    // The service took the login; the chain runs on its own clock from there.
    char reply[] = "lang|EN|";
    // The reply is handed straight to the chain in place of the network. Its length is passed
    // without the terminating zero.
    host.Session().LoginChain().OnRequestSuccess(FN_LOGIN, reply, static_cast<int>(std::strlen(reply)));
    ASSERT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_WAITING);
    // 89000 ms is one second short of the cap. The empty reply that follows must let the chain go
    // on waiting, not end it.
    host.Session().Sockets().SetClockOffset(89000);
    host.Session().LoginChain().OnRequestSuccess(FN_ATTENTION, nullptr, 0);
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_WAITING) << "89 s: still in time";
    host.Session().Sockets().SetClockOffset(90500);
    // No reply arrives at 90.5 s; the chain's own Update has to notice that the time is up and
    // turn the page to the message with error 41.
    host.Session().LoginChain().Update();
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_MESSAGE);
    EXPECT_EQ(login->GetError(), 41);

    // The reply that comes after the cap changes nothing.
    host.Session().LoginChain().OnRequestSuccess(FN_FRIEND_COUNT, nullptr, 0);
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_MESSAGE);
    // Only the login screen is left on the stack: the two editors are closed and the late reply
    // has opened no further screen.
    EXPECT_EQ(host.stack.size(), 1u);
}

TEST_F(LoginScreenTest, AServiceThatCannotBeReachedIsSaidAtOnceAndBackLeaves)
{
    // No service address at all, as a game whose settings name no reachable service.
    ScreenHostFake host;
    auto* login = new CVLiveStateLogin(&host);
    host.PushCVLiveState(login);
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_USER);
    Type(host, "kai");
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_PASSWORD);
    Type(host, "pass");
    // Return on the login page starts the login just as a click on ITEM_LOGIN does.
    login->HandleKey(GvKey::Return);
    ASSERT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_WAITING);
    // Allows the failure up to three rounds to come through and stops at the first one that
    // changes the page. The session is updated before the screen, so a failure found in a round
    // can already be shown in that round.
    for (int i = 0; i < 3 && login->GetSubState() == CVLiveStateLogin::SUB_WAITING; ++i)
        host.Session().Update(), login->UpdateAnimation();
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_MESSAGE);
    // The text id is compared instead of the error number, so different connection errors pass as
    // long as they are shown with the generic text.
    EXPECT_EQ(CVLiveState::GetErrorTextId(login->GetError()), CVLiveState::kTextGenericError);
    EXPECT_FALSE(host.Session().m_cv_login->IsLoggedIn());
    // The first Escape only closes the message; leaving the service takes a second one on the
    // login page, followed by the button's frames.
    login->HandleKey(GvKey::Escape);
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_LOGIN);
    login->HandleKey(GvKey::Escape);
    for (int i = 0; i < 8; ++i)
        login->UpdateAnimation();
    EXPECT_TRUE(host.terminated);
}

TEST_F(LoginScreenTest, TermsPageScrollsOnlyATextTallerThanItsWindow)
{
    ScreenHostFake host;
    auto* login = new CVLiveStateLogin(&host);
    host.PushCVLiveState(login);
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REGISTER);
    // Without fonts the text measures nothing: it fits, so there is no bar and no division.
    char terms[] = "t|Short terms.|v|4|";
    // The reply is made of names and values in turn: "t" carries the text and "v" the version,
    // here "4".
    host.Session().LoginChain().OnRequestSuccess(FN_GENERAL_CONDITION, terms, static_cast<int>(std::strlen(terms)));
    ASSERT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_TERMS);
    EXPECT_STREQ(login->GetTermsVersion(), "4");
    // Starting from -1 makes the zero below proof that GetScrollBar wrote the length, even when
    // there is no bar to draw.
    int length = -1, top = -1;
    login->GetScrollBar(length, top);
    EXPECT_EQ(length, 0);
    // A drag of 60 pixels upwards and then an arrow key both try to scroll; the offset must stay 0
    // because the text fits its window.
    login->HandleEvent(Touch(1, 100, 100));
    login->HandleEvent(Touch(3, 100, 40));
    login->HandleKey(GvKey::Down);
    EXPECT_EQ(login->GetTermsOffset(), 0);

    // Continue stays off until the box is ticked; then the registration page follows.
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_TERMS_GO);
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_TERMS);
    // The same key does two things in turn: the first Return ticks the box, the second one
    // continues to the registration page.
    login->HandleKey(GvKey::Return);
    EXPECT_TRUE(login->IsAgreed());
    login->HandleKey(GvKey::Return);
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_REGISTER);
}

TEST_F(LoginScreenTest, FieldEditorKeepsItsLimitMasksAndWritesOnlyOnGo)
{
    ScreenHostFake host;
    host.PushCVLiveState(new CVLiveStateLogin(&host));
    // The array holds 16 characters but the editors below are given a limit of 5, so it is the
    // editor's limit and not the array that stops the typing.
    char field[16] = "old";
    auto* editor = new CVLiveStateEdit(&host, "Name", field, false, 5);
    host.PushCVLiveState(editor);
    EXPECT_STREQ(editor->GetText(), "old") << "the editor starts from the field";
    // "old" and "ab" make exactly 5 characters, which is still accepted; the next character would
    // be the sixth and is dropped.
    editor->HandleText("ab");
    EXPECT_STREQ(editor->GetText(), "oldab");
    editor->HandleText("c");
    EXPECT_STREQ(editor->GetText(), "oldab") << "a key past the limit changes nothing";
    editor->HandleKey(GvKey::Backspace);
    EXPECT_STREQ(editor->GetText(), "olda");
    editor->HandleKey(GvKey::Escape);
    host.Flush();
    EXPECT_STREQ(field, "old") << "back leaves the field as it was";

    // The previous editor was closed by Escape and Flush, so each part of the test creates a new
    // one, which again starts from the current content of the field.
    editor = new CVLiveStateEdit(&host, "Name", field, false, 5);
    host.PushCVLiveState(editor);
    Tap(editor, 440, 20);
    host.Flush();
    EXPECT_STREQ(field, "old") << "go without typing writes the same text back";

    editor = new CVLiveStateEdit(&host, "Name", field, false, 5);
    host.PushCVLiveState(editor);
    // Three presses remove the three characters of "old", so go is used on an empty text.
    for (int i = 0; i < 3; ++i)
        editor->HandleKey(GvKey::Backspace);
    editor->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
    host.Flush();
    EXPECT_STREQ(field, "") << "go with an empty text empties the field";

    // The input of ShownText and the string it must produce: masked hides the characters, typed
    // says the last change was a typed character, and frames drives both the reveal and the
    // cursor.
    struct Shown {
        const char* text;
        bool masked, typed;
        int frames;
        const char* shown;
    };
    // The cursor "-" is on for frames 0 to 14, off for 15 to 29 and on again from 30, so frames 20
    // and 21 show none. At 20 the typed "c" is still readable and at 21 it is masked. With typed
    // false, "c" is masked from frame 0. Unmasked text ignores the reveal and only the cursor
    // changes.
    const Shown shown[] = {
        {"abc", true, true, 0, "**c-"},
        // The last character stays readable for 20 frames; the cursor blinks every 15.
        {"abc", true, true, 20, "**c"},
        {"abc", true, true, 21, "***"},
        {"abc", true, true, 30, "***-"},
        {"abc", true, false, 0, "***-"},
        {"abc", false, true, 15, "abc"},
        {"", true, true, 0, "-"},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(std::string(s.text) + " at " + std::to_string(s.frames));
        EXPECT_EQ(CVLiveStateEdit::ShownText(s.text, s.masked, s.typed, s.frames), s.shown);
    }
}

TEST_F(LoginScreenTest, TrophyListsSplitIntoRecordsAndFields)
{
    // A null firstName means that the name is too long to compare, and its length is checked
    // against kTrophyMaxField instead.
    struct Case {
        const char* data;
        int count;
        int firstId, firstPoints;
        const char* firstName;
        int lastId;
    };
    const std::string longName(300, 'n');
    const std::string longRecord = "7^" + longName + "^d^5^x";
    // Records are split at '|' and fields at '^', with the points in the fourth field. "5^Short"
    // ends early and its points read as 0. In the row with the 300-character name the name is cut
    // to kTrophyMaxField and the points are expected to be 0, although the record holds 5.
    const Case cases[] = {
        {"", 0, 0, 0, nullptr, 0},
        {"1^Opener^Score first^10^a|2^Hat-trick^Three^30^b", 2, 1, 10, "Opener", 2},
        // A trailing '|' makes one more, empty record.
        {"1^Opener^Score first^10^a|", 2, 1, 10, "Opener", 0},
        {"5^Short", 1, 5, 0, "Short", 5},
        {longRecord.c_str(), 1, 7, 0, nullptr, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        int count = -1;
        TrophyInfo* list = processTrophyList(c.data, static_cast<int>(std::strlen(c.data)), count);
        EXPECT_EQ(count, c.count);
        // An empty list comes back as a null pointer, so the row ends here before anything is read
        // from it.
        if (c.count == 0) {
            EXPECT_EQ(list, nullptr);
            continue;
        }
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list[0].id, c.firstId);
        EXPECT_EQ(list[0].points, c.firstPoints);
        if (c.firstName)
            EXPECT_STREQ(list[0].name, c.firstName);
        else
            EXPECT_EQ(std::strlen(list[0].name), static_cast<std::size_t>(kTrophyMaxField));
        // For the list with a trailing '|' this is the extra empty record, whose id must read as 0
        // and not as leftover memory.
        EXPECT_EQ(list[c.count - 1].id, c.lastId);
        // The list is an array that belongs to the caller, so it has to be released with delete[].
        delete[] list;
    }
    int count = -1;
    // The length says 10 but there is no data: the null pointer must be recognised before the
    // length is used, and count is still set to 0.
    EXPECT_EQ(processTrophyList(nullptr, 10, count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(LoginScreenTest, RepliesAreReadByTheirElementsAndFields)
{
    struct Xml {
        const char* source;
        const char* name;
        int size;
        const char* expected;
    };
    // An attribute inside the opening tag is skipped, and <titles> must not be taken for <title>
    // although it begins with the same letters. With a size of 8 the copy keeps 7 characters, "a
    // very ", and leaves room for the terminating zero.
    const Xml xml[] = {
        {"<item><title>Cup night</title></item>", "title", 64, "Cup night"},
        {"<item><title lang=\"en\">Cup night</title></item>", "title", 64, "Cup night"},
        {"<titles>x</titles><title>y</title>", "title", 64, "y"},
        // A missing tag leaves the destination as it was.
        {"<title>no end", "title", 64, "before"},
        {"no tag at all", "title", 64, "before"},
        // The destination's size bounds the copy.
        {"<title>a very long title</title>", "title", 8, "a very "},
    };
    for (const Xml& x : xml) {
        SCOPED_TRACE(x.source);
        // Refilled for each row, so "before" in the result can only mean that nothing was written.
        char dest[64] = "before";
        COnlineLoginChain::getXMLContent(dest, x.size, x.source, x.name);
        EXPECT_STREQ(dest, x.expected);
    }

    struct Login {
        const char* data;
        bool terms;
        const char *version, *number;
    };
    // Names and values alternate and the pairs may come in either order. "gct" counts even when
    // its value is empty, as in "un|12|gct||", which gives true with no version. In "x|gct" it
    // stands in the value's place of "x", so it is not taken as a name and the result is false.
    const Login logins[] = {
        {"lang|EN|", false, "", ""},
        {"gct|2010-06|un|4711|", true, "2010-06", "4711"},
        {"un|12|gct||", true, "", "12"},
        {"x|gct", false, "", ""},
    };
    for (const Login& l : logins) {
        SCOPED_TRACE(l.data);
        // New strings for each row, so a version or number from an earlier reply cannot satisfy a
        // later row.
        std::string version, number;
        EXPECT_EQ(COnlineLoginChain::ParseLoginReply(l.data, version, number), l.terms);
        EXPECT_EQ(version, l.version);
        EXPECT_EQ(number, l.number);
    }
}

} // namespace
