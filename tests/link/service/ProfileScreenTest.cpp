// The online profile screen, its avatar and country pickers and the trophy screen against the
// test web service on loopback inside a network namespace of the test's own: the save chain by
// what changed, a chain broken after the new name, the password page, the pickers' paging, taps
// and deleting, the avatar downloads and their retries, the photo upload, and the trophies
// fetched or taken from the cache.
#include "engine/GLImage.h"
#include "engine/StringInGame.h"
#include "link/service/OnlineFiles.h"
#include "link/service/OnlineFixture.h"
#include "link/service/ProtectedStore.h"
#include "link/service/TestAccount.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerUser.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLive.h"
#include "screens/online/ScreenHostFake.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveStateEdit.h"
#include "screens/online/VLiveStateProfile.h"
#include "screens/online/VLiveStateTrophy.h"
#include "screens/online/VLiveWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using gvtest::ScreenHostFake;
using gvtest::TestService;

using gvtest::kPassword;
using gvtest::kUser;

// The screen under the profile: it stands for the main menu.
class Floor : public CVLiveScreen {
public:
    // The floor goes in first and stays at the bottom, so a test knows that a screen above has
    // closed when GetCurState returns the floor again.
    explicit Floor(CVLiveScreenHandler* host) : CVLiveScreen(host, false) {}
    void SwitchState() override {}
    int State() override { return CVLIVE_STATE_MENU; }
    bool IsProcess() override { return false; }
    // The function number of a reply is kept, not its data. SetUp reads these lists to see that
    // the account request 81 was answered, and how.
    void OnRequestSuccess(int function, char*, int) override { replies.push_back(function); }
    void OnRequestFailure(int function, int) override { failures.push_back(function); }
    std::vector<int> replies, failures;
};

// One builder serves all three phases of a touch; justPressed is set for the pressed phase alone,
// so held and released events differ from it in two fields.
_event PressedTouch(int phase, int x, int y)
{
    _event e;
    e.justPressed = phase == CTouchpad::PHASE_PRESSED;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

// Fixture of all tests here: a running service with one account, a host whose session already
// holds that account's data, and the floor screen. Tests push the real screens on top and then
// judge them by the service's request log and by their getters.
class ProfileTest : public gvtest::OnlineNetTest {
protected:
    // The service and the host are owned here. The floor is a bare pointer handed to the host in
    // SetUp; it is kept for comparing and for reading its lists, and nothing here deletes it.
    std::unique_ptr<TestService> service;
    std::unique_ptr<ScreenHostFake> host;
    Floor* floor = nullptr;

    // The order matters: the account, its avatars and the data folder must be in place before the
    // session asks for the user's data, because the reply is built from what the service holds by
    // then.
    void SetUp() override
    {
        OnlineNetTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the rest would run on a network that was not set up.
        if (HasFatalFailure())
            return;
        service = std::make_unique<TestService>();
        ASSERT_TRUE(service->Running());
        service->profileStore = true;
        service->accounts[kUser] = {kPassword, "1901", "kai@example.org", "FR"};
        SetAvatars(3);
        service->avatarOf[kUser] = "s1";
        MakeOnlineDataFolder();
        host = std::make_unique<ScreenHostFake>();
        host->Session().m_bAutoLogin = true;
        floor = new Floor(host.get());
        host->PushCVLiveState(floor);
        host->Session().m_cv_user->SetUID("1901");
        host->Session().m_cv_user->setPassword(kPassword);
        host->Session().m_cv_user->sendGetUserInfo(nullptr);
        // Waiting for a failure as well as a reply ends the wait at once when the service refuses;
        // the next line then shows the difference instead of a timeout.
        ASSERT_TRUE(Run([&] { return !floor->replies.empty() || !floor->failures.empty(); }));
        ASSERT_EQ(floor->replies, std::vector<int>{81});
    }
    void TearDown() override
    {
        // The host goes first, while the service its session talks to still runs, and both go
        // before the base class takes its part down.
        host.reset();
        service.reset();
        OnlineNetTest::TearDown();
    }

    // n avatars: two stock ones, the rest the user's own (all usable, each its own colour).
    void SetAvatars(int n)
    {
        // Replaces the whole list, so a test may call it again between cases. The position i gives
        // the id: 0 and 1 become s1 and s2, 2 becomes c3, 11 becomes c12. In the picker the avatar
        // at position i sits in cell i + 1, since cell 0 is the photo cell.
        service->avatars.clear();
        for (int i = 0; i < n; ++i) {
            const std::string id = i < 2 ? "s" + std::to_string(i + 1) : "c" + std::to_string(i + 1);
            // The day stays a single digit through i % 9 + 1, so the fixed "0" before it gives a
            // valid date for long lists too: position 8 gets 09 and position 9 starts again at 01.
            // The colour grows by 0x100 for each position, for example 0x102033ff at position 3.
            service->avatars.push_back({id, "2010-05-0" + std::to_string(i % 9 + 1) + " 10:00:00", 0,
                                        gvtest::MakePng(4, 4, 0x102030ffu + 0x100u * unsigned(i))});
        }
    }

    // Frames of the top screen until the condition holds.
    bool Run(const std::function<bool()>& done, int ms = 10000)
    {
        // Each frame flushes the host, lets the session work and then animates the screen on top.
        // The top is looked up anew in each frame because a reply may have closed the screen that
        // was there before; screens below it get no animation.
        return Pump(
            [&] {
                host->Flush();
                host->Session().Update();
                if (CVLiveState* top = host->GetCurState())
                    top->UpdateAnimation();
            },
            done, ms);
    }
    // Takes a RequestCount noted earlier as its start and gives the function numbers in the order
    // of the service's log. With no request since then the result is empty.
    std::vector<int> FunctionsSince(std::size_t from)
    {
        std::vector<int> out;
        const std::vector<TestService::Request> all = service->Requests();
        for (std::size_t i = from; i < all.size(); ++i)
            out.push_back(all[i].Function());
        return out;
    }
    // The pointer returned is the screen now on top of the floor. Once the screen has closed, the
    // tests use it for nothing more and open a new one for the next case.
    CVLiveStateProfile* Open()
    {
        auto* profile = new CVLiveStateProfile(host.get());
        host->PushCVLiveState(profile);
        return profile;
    }
    // The profile's avatar picker with every picture downloaded.
    CVLiveStateProfile* OpenAvatars()
    {
        // Waits for three things: the picker page, no download in progress, and all pictures
        // loaded. The check is an EXPECT because a fatal assertion cannot be used in a function
        // that returns a value; on a timeout the test goes on with the screen as it is.
        CVLiveStateProfile* profile = Open();
        profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_AVATAR);
        EXPECT_TRUE(Run([&] {
            return profile->GetPage() == CVLiveStateProfile::PAGE_AVATAR && profile->GetDownloadPosition() < 0 &&
                   profile->AvatarsLoaded();
        }));
        return profile;
    }
    bool Settled(CVLiveStateProfile* p)
    {
        // At rest the grid's offset is minus one page width for each page turned, so page 2 rests
        // at minus two widths. Tests call this before touching a cell, since CellPoint reckons
        // with a grid at rest.
        return Run([&] { return p->GetOffset() == -CVLiveStateProfile::kAvatarGrid.pageWidth * p->GetGridPage(); }, 2000);
    }
    static void Frames(CVLiveStateProfile* p, int n)
    {
        // Animates the screen without the host's Flush and the session's Update that Run adds, and
        // by an exact number of frames. That makes it fit for testing limits counted in frames.
        for (int i = 0; i < n; ++i)
            p->UpdateAnimation();
    }
    // A drag across the avatar grid: pressed at x0, moved by step per frame for frames frames,
    // then still for rest frames, released.
    static void Drag(CVLiveStateProfile* p, int x0, int y, int step, int frames, int rest)
    {
        // Each moving frame sends the new position before animating, as a finger would. The rest
        // frames repeat the last position, so the grid sees no movement just before the release;
        // with rest at 0 the finger lifts while still moving. From 200 with step -12 and 5 frames
        // the release comes at 140.
        int x = x0;
        p->HandleEvent(PressedTouch(CTouchpad::PHASE_PRESSED, x, y));
        for (int i = 0; i < frames; ++i) {
            x += step;
            p->HandleEvent(PressedTouch(CTouchpad::PHASE_HELD, x, y));
            p->UpdateAnimation();
        }
        for (int i = 0; i < rest; ++i) {
            p->HandleEvent(PressedTouch(CTouchpad::PHASE_HELD, x, y));
            p->UpdateAnimation();
        }
        p->HandleEvent(PressedTouch(CTouchpad::PHASE_RELEASED, x, y));
    }
    static void Tap(CVLiveStateProfile* p, int x, int y)
    {
        // No frame runs between press and release, so a tap can count neither as a hold nor as a
        // drag.
        p->HandleEvent(PressedTouch(CTouchpad::PHASE_PRESSED, x, y));
        p->HandleEvent(PressedTouch(CTouchpad::PHASE_RELEASED, x, y));
    }
    // The top-left corner of a cell of the resting avatar grid.
    static std::pair<int, int> CellPoint(const CVLiveStateProfile* p, int cell)
    {
        const auto& g = CVLiveStateProfile::kAvatarGrid;
        // Cells run down the columns, two rows and four columns to a page. Cell 3 is column 1, row
        // 1 on page 0; cell 9 is column 4, which page 1 shifts back to column 0, again in row 1.
        // The added 10 puts the point inside the cell instead of on its edge.
        return {g.originX + (cell / 2 - 4 * p->GetGridPage()) * g.pitch + 10, g.originY + (cell % 2) * g.pickRowStep + 10};
    }
};

} // namespace

// Each case edits one or more things on a fresh profile screen, presses the save item and compares
// the whole request sequence. The cases build on one another, because the service keeps the
// account as the case before left it.
TEST_F(ProfileTest, TheSaveChainSendsWhatChangedInOrderAndCloses)
{
    struct Case {
        const char* what;
        const char* name;   // null: unchanged
        int country;        // 0: unchanged
        const char* email;  // null: unchanged
        int avatarCell;     // 0: none picked
        std::vector<int> sent;
    };
    // In the expected lists 14 changes the name, 82 sends the details, 71 the avatar, and 81 reads
    // the account back. Their order is part of the test: the name goes first and the reading back
    // comes last, even when nothing was changed.
    const Case cases[] = {
        {"nothing changed", nullptr, 0, nullptr, 0, {81}},
        {"the e-mail address", nullptr, 0, "kai@example.com", 0, {82, 81}},
        {"the country", nullptr, 81, nullptr, 0, {82, 81}},
        {"an avatar", nullptr, 0, nullptr, 3, {71, 81}},
        {"the name", "kai_b", 0, nullptr, 0, {14, 81}},
        {"the name and the country", "kai_c", 72, nullptr, 0, {14, 82, 81}},
        {"the name, the country and an avatar", "kai_d", 19, nullptr, 2, {14, 82, 71, 81}},
    };
    // Follows the account through the renames, since the service files it under its newest name. A
    // case that leaves the name alone must still find the name set by an earlier one.
    std::string current = kUser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVLiveStateProfile* profile = Open();
        // Cell 3 is the avatar c3 and cell 2 is s2. The account starts with s1, so both picks are
        // real changes, whichever of s1 and c3 it has when the last case runs.
        if (c.avatarCell) {
            profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_AVATAR);
            ASSERT_TRUE(Run([&] { return profile->GetPage() == CVLiveStateProfile::PAGE_AVATAR && profile->AvatarsLoaded(); }));
            ASSERT_TRUE(Settled(profile));
            const auto at = CellPoint(profile, c.avatarCell);
            Tap(profile, at.first, at.second);
            ASSERT_TRUE(profile->IsFlying());
            // The picture picked flies for some frames, and the test lets it land before it
            // presses the forward item.
            ASSERT_TRUE(Run([&] { return !profile->IsFlying(); }, 2000));
            // The same item has two meanings: in the picker it goes back to the main page with the
            // choice, and on the main page it starts the save.
            profile->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
            ASSERT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MAIN);
        }
        // The edit is written straight into the screen's text buffer, past the keyboard. A null
        // entry leaves the field as the screen filled it.
        if (c.name)
            std::strcpy(profile->UserNameField(), c.name);
        if (c.email)
            std::strcpy(profile->EmailField(), c.email);
        if (c.country) {
            profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_COUNTRY);
            ASSERT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_COUNTRY);
            EXPECT_EQ(profile->GetGridPages(), 11);
            EXPECT_EQ(profile->GetGridPage(), 0) << "the country grid opens on its first page";
            // Keys: the cursor walks to the country and Return picks it, a second Return confirms.
            profile->HandleKey(GvKey::Down);
            // The first Down only brings the cursor to cell 0. From there each Right moves one
            // column, which is two cells, and a last Down is needed for the lower row. Country 72
            // is cell 71: 35 times Right and one Down. Country 81 is cell 80: 40 times Right and
            // no Down.
            for (int i = 0; i < (c.country - 1) / 2; ++i)
                profile->HandleKey(GvKey::Right);
            if ((c.country - 1) % 2)
                profile->HandleKey(GvKey::Down);
            ASSERT_EQ(profile->GetCursor(), c.country - 1);
            // Countries count from 1 and cells from 0, with eight cells to a page: country 81 is
            // on page 80 / 8 = 10, the last of 11, and country 19 on page 18 / 8 = 2.
            EXPECT_EQ(profile->GetGridPage(), (c.country - 1) / 8) << "the grid follows the cursor";
            profile->HandleKey(GvKey::Return);
            // The choice counts as finished when the selection has changed and no cell is marked
            // as touched any more; the second Return is sent only then.
            ASSERT_TRUE(Run([&] { return profile->GetSelection() == c.country && profile->GetTouchedCell() < 0; }, 2000));
            profile->HandleKey(GvKey::Return);
            ASSERT_TRUE(Run([&] { return profile->GetPage() == CVLiveStateProfile::PAGE_MAIN; }, 1000));
            EXPECT_EQ(profile->GetCountry(), c.country);
        }
        // Noted after the pickers are done, because opening the avatar picker sends requests of
        // its own that do not belong to the save chain.
        const std::size_t before = service->RequestCount();
        profile->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
        EXPECT_TRUE(profile->IsProcess());
        if (c.name) {
            // The second half of the condition ends the wait if the screen closes too early, so
            // that the checks below report it at once.
            ASSERT_TRUE(Run([&] { return profile->IsNameChanged() || host->GetCurState() != profile; }));
            // The chat is logged in again under the new name; the screen closes once it is back.
            ASSERT_TRUE(Run([&] {
                const std::vector<int> sent = FunctionsSince(before);
                return !sent.empty() && sent.back() == 81 && !profile->IsNameChanged();
            }));
            // All requests are through, yet the screen must still be open: after a new name it
            // waits for the chat. The test plays the chat's part by calling OnChatConnected, and
            // without that call the wait for the floor below would run out.
            EXPECT_EQ(host->GetCurState(), profile);
            profile->OnChatConnected();
        }
        ASSERT_TRUE(Run([&] { return host->GetCurState() == floor; })) << "page " << profile->GetPage();
        EXPECT_EQ(FunctionsSince(before), c.sent);
        if (c.name) {
            EXPECT_EQ(service->accounts.count(c.name), 1u);
            current = c.name;
        }
        EXPECT_STREQ(host->Session().m_cv_user->getUserName(), current.c_str());
        // The picker's number is a position in its list, whereas the service stores the country
        // itself, so the number has to be converted before the two can be compared.
        if (c.country)
            EXPECT_EQ(service->accounts[current].country, CVLiveState::IndexToCountry(c.country));
        host->Flush();
    }
}

TEST_F(ProfileTest, ANewNameTakesTheProfileFileAndTheTermsRecordWithIt)
{
    // The file name holds the user name, which is why a rename has to move the file. Its single
    // byte "7" is looked for again under the new name.
    ASSERT_TRUE(WriteOnlineFile("gcTime_kai", "7", 1));
    // Seals the user and password under the old name first, so that the test has a record that
    // must be gone afterwards.
    ASSERT_EQ(CCVLive::SaveUserInfo(host->Session().GetProtectedStore(), true, kUser, kPassword, 0), 1);
    CVLiveStateProfile* profile = Open();
    std::strcpy(profile->UserNameField(), "kai_new");
    profile->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
    // Comparing with a std::string compares the characters; two plain char pointers would be
    // compared by address.
    ASSERT_TRUE(Run([&] { return service->RequestCount() > 0 && host->Session().m_cv_user->getUserName() == std::string("kai_new") &&
                                 !profile->IsNameChanged(); }));
    std::vector<char> bytes;
    EXPECT_FALSE(ReadOnlineFile("gcTime_kai", bytes, -1)) << "no remnant under the old name";
    ASSERT_TRUE(ReadOnlineFile("gcTime_kai_new", bytes, -1));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "7");
    char user[16] = {}, password[16] = {};
    ASSERT_EQ(CCVLive::ReadUserInfo(host->Session().GetProtectedStore(), user, sizeof user, password, sizeof password, nullptr), 1);
    EXPECT_STREQ(user, "kai_new");
    EXPECT_STREQ(password, kPassword);
    // Asks the store directly by the old name. ReadUserInfo above gives back one user, so it could
    // not show that a second, older entry was left behind.
    std::string sealed;
    EXPECT_FALSE(host->Session().GetProtectedStore().Get(kUser, sealed)) << "nothing is left sealed under the old name";
}

// Lets one later step fail after the service has accepted the new name. The rename cannot be taken
// back at that point, so the local state must follow it while the unsaved edits stay on the page
// for another try.
TEST_F(ProfileTest, AChainBrokenAfterTheNewNameKeepsTheNameSaysWhatWasNotSavedAndKeepsTheEdits)
{
    struct Case {
        const char* what;
        int failing;
        bool avatar;
    };
    const Case cases[] = {
        {"the details fail", 82, false},
        {"the avatar fails", 71, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a name of its own, kai_x0 and then kai_x1: the account keeps the name
        // from the first case, and using it again would be no change.
        const std::string name = "kai_x" + std::to_string(n++);
        // Fixes the service's answer for one function: the form with "e" is a failure, and the
        // form with "s" set further down is a success. The answer holds until it is replaced.
        service->SetReply(c.failing, "f|" + std::to_string(c.failing) + "|r|e|60|");
        CVLiveStateProfile* profile = Open();
        if (c.avatar) {
            profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_AVATAR);
            ASSERT_TRUE(Run([&] { return profile->GetPage() == CVLiveStateProfile::PAGE_AVATAR && profile->AvatarsLoaded(); }));
            ASSERT_TRUE(Settled(profile));
            const auto at = CellPoint(profile, 3);
            Tap(profile, at.first, at.second);
            ASSERT_TRUE(Run([&] { return !profile->IsFlying(); }, 2000));
            profile->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
        }
        std::strcpy(profile->UserNameField(), name.c_str());
        std::strcpy(profile->EmailField(), "kai@example.net");
        profile->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
        ASSERT_TRUE(Run([&] { return profile->GetPage() == CVLiveStateProfile::PAGE_MESSAGE; }));
        EXPECT_EQ(host->GetCurState(), profile) << "the screen stays open";
        // The service has the new name; the account, the profile file and the chat follow it.
        EXPECT_EQ(service->accounts.count(name), 1u);
        EXPECT_STREQ(host->Session().m_cv_user->getUserName(), name.c_str());
        char user[16] = {}, password[16] = {};
        // Read back from the protected store, to show that the record on disk follows the new name
        // as well as the session in memory.
        ASSERT_EQ(CCVLive::ReadUserInfo(host->Session().GetProtectedStore(), user, sizeof user, password, sizeof password, nullptr), 1);
        EXPECT_STREQ(user, name.c_str());
        const std::string text = profile->GetMessageBox()->GetText();
        EXPECT_NE(text.find(StringInGame::GetText(2030)), std::string::npos) << text;
        // The message joins two texts: 2030 in both cases, and then the one for the failed step,
        // 2031 for the details or 2032 for the avatar.
        EXPECT_NE(text.find(StringInGame::GetText(c.failing == 82 ? 2031 : 2032)), std::string::npos) << text;
        // Closing the message shows the page with the edits still there.
        profile->HandleEvent(PressedTouch(CTouchpad::PHASE_PRESSED, 10, 10));
        EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MAIN);
        EXPECT_STREQ(profile->EmailField(), "kai@example.net");
        // Saving again sends no second change of name.
        const std::size_t before = service->RequestCount();
        service->SetReply(c.failing, "f|" + std::to_string(c.failing) + "|r|s|");
        profile->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
        ASSERT_TRUE(Run([&] { return host->GetCurState() == floor; }));
        const std::vector<int> sent = FunctionsSince(before);
        // The name was accepted the first time, so the second save must treat it as unchanged. For
        // the same reason the screen closes here without a call of OnChatConnected.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 14), 0);
        EXPECT_EQ(sent.back(), 81);
        host->Flush();
    }
}

TEST_F(ProfileTest, ThePasswordPageChecksSendsAndStoresTheNewPassword)
{
    CVLiveStateProfile* profile = Open();
    profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_PASSWORD);
    ASSERT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_PASSWORD);
    // This page has its own submit item, so the general forward item is hidden while it is open
    // and must be back once the main page shows again.
    EXPECT_FALSE(profile->GetMenu()->GetItemById(CVLiveScreen::ITEM_GO)->IsVisible());
    // Field 0 takes the current password, fields 1 and 2 take the new one twice.
    std::strcpy(profile->PasswordField(0), kPassword);
    std::strcpy(profile->PasswordField(1), "Goal_2010");
    std::strcpy(profile->PasswordField(2), "Goal_2010");
    profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_PASSWORD_SUBMIT);
    // Success is told on the message page too, so reaching that page proves nothing by itself. The
    // new password is therefore looked up in three places: the service, the session and the
    // protected store.
    ASSERT_TRUE(Run([&] { return profile->GetPage() == CVLiveStateProfile::PAGE_MESSAGE; }));
    EXPECT_EQ(service->accounts[kUser].password, "Goal_2010");
    EXPECT_STREQ(host->Session().m_cv_user->getPassword(), "Goal_2010");
    char user[16] = {}, password[16] = {};
    ASSERT_EQ(CCVLive::ReadUserInfo(host->Session().GetProtectedStore(), user, sizeof user, password, sizeof password, nullptr), 1);
    EXPECT_STREQ(password, "Goal_2010");
    profile->HandleKey(GvKey::Return);
    EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_MAIN);
    EXPECT_TRUE(profile->GetMenu()->GetItemById(CVLiveScreen::ITEM_GO)->IsVisible());
}

TEST_F(ProfileTest, ThePickersPageByFlickDragAndArrows)
{
    struct Case {
        const char* what;
        int avatars;
        int cells, pages;
    };
    // The photo cell adds one to the number of avatars. Seven avatars make 8 cells, which just
    // fill one page; the eighth makes 9 and opens a second page.
    const Case counts[] = {{"seven avatars", 7, 8, 1}, {"eight avatars", 8, 9, 2}};
    for (const Case& c : counts) {
        SCOPED_TRACE(c.what);
        SetAvatars(c.avatars);
        CVLiveStateProfile* profile = OpenAvatars();
        EXPECT_EQ(profile->GetCells(), c.cells);
        EXPECT_EQ(profile->GetGridPages(), c.pages);
        // Back is pressed twice: once to leave the picker for the main page, and once to leave the
        // profile.
        profile->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
        profile->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
        host->Flush();
    }

    // Twenty avatars and the photo cell make 21 cells, so three pages of eight, the last one
    // holding five.
    SetAvatars(20);
    CVLiveStateProfile* profile = OpenAvatars();
    ASSERT_EQ(profile->GetGridPages(), 3);
    // The moves run on one screen, each starting on the page where the one before ended: 0, 1, 1,
    // 2, 1, 2. Changing their order changes the expected pages. The slow drags cover 100 and 160
    // pixels, one on each side of half the window; the last covers 800 and still turns no further
    // than page 2.
    struct Move {
        const char* what;
        int step, frames, rest;
        int page;
    } moves[] = {
        {"a flick to the left released while moving turns the page", -12, 5, 0, 1},
        {"a slow drag of less than half the window snaps back", -10, 10, 3, 1},
        {"a slow drag of more than half the window turns the page", -10, 16, 3, 2},
        {"a flick to the right turns back", 12, 5, 0, 1},
        {"a drag past the last page stops at it", -40, 20, 3, 2},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        // A new drag on a grid still gliding would start from a moving offset, so each move begins
        // and is judged at rest.
        ASSERT_TRUE(Settled(profile));
        Drag(profile, 200, 160, m.step, m.frames, m.rest);
        ASSERT_TRUE(Settled(profile));
        EXPECT_EQ(profile->GetGridPage(), m.page);
        EXPECT_EQ(profile->GetSelection(), 1) << "a drag picks nothing";
    }
    // The arrows: only while resting, only towards an existing page.
    Tap(profile, 400, 170);
    EXPECT_EQ(profile->GetGridPage(), 2) << "no page after the last";
    Tap(profile, 60, 170);
    EXPECT_EQ(profile->GetGridPage(), 1);
    profile->HandleEvent(PressedTouch(CTouchpad::PHASE_PRESSED, 400, 170));
    profile->HandleEvent(PressedTouch(CTouchpad::PHASE_HELD, 300, 20));
    profile->HandleEvent(PressedTouch(CTouchpad::PHASE_RELEASED, 300, 20));
    EXPECT_EQ(profile->GetGridPage(), 1) << "a touch that left the arrow turns nothing";
}

TEST_F(ProfileTest, TapsOnThePhotoCellALoadingOrUnusableAvatarNeverSelect)
{
    SetAvatars(5);
    // Positions 3 and 4 are cells 4 and 5. State 1 stands for a picture still being checked and
    // state 2 for a refused one, and each brings its own message when tapped.
    service->avatars[3].state = 1;
    service->avatars[4].state = 2;
    CVLiveStateProfile* profile = OpenAvatars();
    ASSERT_TRUE(Settled(profile));
    ASSERT_EQ(profile->GetSelection(), 1);
    struct Case {
        const char* what;
        int cell;
        int page;     // the page after the tap
        int text;     // the message's text id (-1 none)
    } cases[] = {
        {"the photo cell", 0, CVLiveStateProfile::PAGE_AVATAR, -1},
        {"a picture being checked", 4, CVLiveStateProfile::PAGE_MESSAGE, 212},
        {"a refused picture", 5, CVLiveStateProfile::PAGE_MESSAGE, 213},
        {"a tap in the gap between two cells", -1, CVLiveStateProfile::PAGE_AVATAR, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.cell >= 0) {
            const auto at = CellPoint(profile, c.cell);
            Tap(profile, at.first, at.second);
        } else {
            Tap(profile, 94 + 51 + 10, 130);
        }
        EXPECT_FALSE(profile->IsFlying());
        EXPECT_EQ(profile->GetPage(), c.page);
        if (c.text >= 0)
            EXPECT_STREQ(profile->GetMessageBox()->GetText(), host->GetString(c.text));
        // Escape closes a message (on the grid itself it would leave the picker).
        if (c.page == CVLiveStateProfile::PAGE_MESSAGE)
            profile->HandleKey(GvKey::Escape);
        EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_AVATAR);
        EXPECT_EQ(profile->GetSelection(), 1);
    }
    // An avatar whose picture has not arrived yet.
    for (int i = 0; i < 5; ++i)
        RemoveOnlineFile((std::string(host->Session().m_cv_user->getUserAvatarId(i)) + ".png").c_str());
    profile->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
    profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_AVATAR);
    // Waits for the page alone and not for the pictures, whose files were just removed; cancelling
    // the request right after that leaves them unloaded.
    ASSERT_TRUE(Run([&] { return profile->GetPage() == CVLiveStateProfile::PAGE_AVATAR; }));
    profile->CancelRequest();
    // Position 2 is the picture in cell 3, the cell tapped next. A null pointer here means that it
    // has not arrived.
    ASSERT_EQ(profile->GetAvatarPicture(2), nullptr);
    const auto at = CellPoint(profile, 3);
    Tap(profile, at.first, at.second);
    EXPECT_FALSE(profile->IsFlying());
    // Back keeps the chosen avatar; forward with cell 3 makes position 2 the chosen one.
    profile->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
    // Positions count from 0 and cells from 1, so the first avatar is chosen avatar 0 here and
    // selection 1 in the checks above.
    EXPECT_EQ(profile->GetChosenAvatar(), 0);
}

TEST_F(ProfileTest, HoldingACellStartsDeletingAndOnlyOwnOtherPicturesMayGo)
{
    SetAvatars(5);
    service->avatarOf[kUser] = "c3";
    // SetUp already loaded the account with s1. Changing the service is not enough; the session
    // has to ask again before the screen can know that c3 is in use.
    host->Session().m_cv_user->sendGetUserInfo(nullptr);
    ASSERT_TRUE(Run([&] { return host->Session().m_cv_user->getAvatarId() == std::string("c3"); }));
    CVLiveStateProfile* profile = OpenAvatars();
    ASSERT_TRUE(Settled(profile));
    // Twenty frames held are not enough, the twenty-first is.
    const auto held = CellPoint(profile, 1);
    profile->HandleEvent(PressedTouch(CTouchpad::PHASE_PRESSED, held.first, held.second));
    // Frames is used because Run could animate more often than the test counts. The finger needs
    // no held events: the press and the passing frames are enough.
    Frames(profile, 20);
    EXPECT_FALSE(profile->IsDeleteMode());
    Frames(profile, 1);
    ASSERT_TRUE(profile->IsDeleteMode());
    // Letting go after the hold leaves deleting switched on, so the taps that follow are judged in
    // that mode.
    profile->HandleEvent(PressedTouch(CTouchpad::PHASE_RELEASED, held.first, held.second));
    struct Case {
        const char* what;
        int cell;
        bool offered;
    } cases[] = {
        {"a stock avatar", 1, false},
        {"the account's own avatar", 3, false},
        {"the photo cell", 0, false},
        {"another picture of the user's", 4, true},
    };
    // The one case that opens the question comes last, because it leaves the grid and the page
    // must still be open for the answer after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto at = CellPoint(profile, c.cell);
        Tap(profile, at.first, at.second);
        EXPECT_EQ(profile->GetPage(), c.offered ? CVLiveStateProfile::PAGE_DELETE : CVLiveStateProfile::PAGE_AVATAR);
    }
    ASSERT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_DELETE);
    profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_DELETE_YES);
    ASSERT_TRUE(Run([&] { return profile->GetPage() == CVLiveStateProfile::PAGE_AVATAR && !profile->IsProcess(); }));
    // Five avatars and the photo cell made six cells; with c4 gone there are five, and the service
    // holds four pictures.
    EXPECT_EQ(profile->GetCells(), 5) << "the list came back without the picture";
    EXPECT_EQ(service->avatars.size(), 4u);
    // A press outside the panel and its release end deleting.
    Tap(profile, 20, 300);
    EXPECT_FALSE(profile->IsDeleteMode());
}

TEST_F(ProfileTest, AvatarsComeFromTheCacheOrAreFetchedAndAFailingOneGivesUpOnTheDefault)
{
    SetAvatars(4);
    std::size_t before = service->RequestCount();
    CVLiveStateProfile* profile = OpenAvatars();
    std::vector<int> sent = FunctionsSince(before);
    // Function 101 fetches one picture, so the count shows how many came over the network and not
    // from files.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 101), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(profile->GetAvatarPicture(i)->GetWidth(), 0);
    profile->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);

    // Cached now: nothing is fetched again, except the picture whose file went.
    RemoveOnlineFile((std::string(host->Session().m_cv_user->getUserAvatarId(2)) + ".png").c_str());
    before = service->RequestCount();
    profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_AVATAR);
    ASSERT_TRUE(Run([&] { return profile->GetPage() == CVLiveStateProfile::PAGE_AVATAR && profile->AvatarsLoaded(); }));
    sent = FunctionsSince(before);
    // Three of the four files are still there, so just the removed one is fetched again.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 101), 1);
    profile->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);

    // A download that keeps failing is asked a few times, then the default avatar stands in.
    RemoveOnlineFile((std::string(host->Session().m_cv_user->getUserAvatarId(3)) + ".png").c_str());
    // Far more failures than the screen will ask for, so the download cannot succeed by outlasting
    // them.
    service->avatarDownloadFailures = 1000;
    before = service->RequestCount();
    profile->OnMenuItemClicked(CVLiveStateProfile::ITEM_AVATAR);
    ASSERT_TRUE(Run([&] { return profile->GetPage() == CVLiveStateProfile::PAGE_AVATAR && profile->GetAvatarPicture(3); }));
    sent = FunctionsSince(before);
    // One first try and then kAvatarRetries more.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 101), 1 + CVLiveStateProfile::kAvatarRetries);
    EXPECT_TRUE(profile->GetAvatarPicture(3)->IsNull());
    Frames(profile, 30);
    EXPECT_EQ(service->RequestCount(), before + sent.size()) << "no endless asking";
}

TEST_F(ProfileTest, APictureFromThePhotoLibraryIsUploadedOrReplacesOneOfTenOwn)
{
    const std::string png = gvtest::MakePng(6, 6, 0xff8000ffu);
    // Replacing adds request 102 for the old picture ahead of the upload 71, and 103 follows the
    // upload in both cases. With 5 avatars 3 are the user's own, with 12 there are 10.
    struct Case {
        const char* what;
        int avatars;  // 2 stock + the rest own
        std::vector<int> sent;
    } cases[] = {
        {"room for one more", 5, {71, 103}},
        {"ten of his own: one is replaced", 12, {102, 71, 103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetAvatars(c.avatars);
        CVLiveStateProfile* profile = OpenAvatars();
        const std::size_t before = service->RequestCount();
        profile->CallBackEndPhotoLibrary(png.data(), static_cast<int>(png.size()));
        // The callback hands over the picture, and one frame is run so that the screen acts on it
        // before the page is checked.
        profile->UpdateAnimation();
        if (c.avatars - 2 >= CVLiveStateProfile::kMaxCustomAvatars) {
            ASSERT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_REPLACE);
            const auto stock = CellPoint(profile, 1);
            Tap(profile, stock.first, stock.second);
            EXPECT_EQ(profile->GetPage(), CVLiveStateProfile::PAGE_REPLACE) << "a stock avatar is not replaced";
            const auto own = CellPoint(profile, 4);
            // A press alone is enough on this page; no release is sent.
            profile->HandleEvent(PressedTouch(CTouchpad::PHASE_PRESSED, own.first, own.second));
        }
        ASSERT_TRUE(Run([&] { return !profile->IsProcess() && profile->GetPage() == CVLiveStateProfile::PAGE_AVATAR; }));
        std::vector<int> sent = FunctionsSince(before);
        // Picture downloads are taken out, since the test is about the order of the other requests
        // and their number depends on what is cached.
        sent.erase(std::remove(sent.begin(), sent.end(), 101), sent.end());
        EXPECT_EQ(sent, c.sent);
        const std::vector<TestService::Request> all = service->Requests();
        // The field d must hold a quotation mark followed by the picture's bytes in base64, so the
        // upload has to carry the bytes exactly as the library gave them.
        for (std::size_t i = before; i < all.size(); ++i)
            if (all[i].Function() == 71)
                EXPECT_EQ(all[i].Field("d"), "\"" + gvtest::ServiceBase64(png));
        EXPECT_FALSE(profile->HasPhotoLibraryPicture());
        profile->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
        profile->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
        host->Flush();
    }
}

// ---- the trophy screen ----

TEST_F(ProfileTest, TrophiesAndIconsAreFetchedOnceAndThenTakenFromTheCache)
{
    // Game 700 gets 4 trophies with ids from 1000, game 701 gets 10 with ids from 2000. The even
    // ones are the user's own and have an icon, which makes 2 and 5.
    for (int g = 0; g < 2; ++g) {
        TestService::Game game;
        game.id = 700 + g;
        game.name = g ? "Pocket Derby" : "Street Keepers";
        game.iconPng = gvtest::MakePng(8, 8, 0x30c050ffu);
        for (int t = 0; t < 4 + 6 * g; ++t) {
            const int id = 1000 * (g + 1) + t;
            // One trophy is a line of fields parted by "^"; the fourth field grows by 5 with each
            // trophy.
            game.trophies.push_back(std::to_string(id) + "^Trophy " + std::to_string(t) + "^Win it^" + std::to_string(5 * t) + "^x");
            if (t % 2 == 0) {
                game.own.push_back(id);
                service->trophyPngs[id] = gvtest::MakePng(6, 6, 0xe0c020ffu);
            }
        }
        service->games.push_back(game);
    }
    // The list of games is loaded into the session before the screen opens, as the screen walks
    // through that list.
    host->Session().m_cv_user->sendGetUserGameList(nullptr, 0, 0);
    ASSERT_TRUE(Run([&] { return host->Session().m_cv_user->getNumberUserGameList() == 2; }));

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "from the cache" : "fetched");
        const std::size_t before = service->RequestCount();
        auto* trophies = new CVLiveStateTrophy(host.get());
        host->PushCVLiveState(trophies);
        ASSERT_TRUE(Run([&] { return trophies->GetStage() == CVLiveStateTrophy::STAGE_DONE; }));
        const std::vector<int> sent = FunctionsSince(before);
        // Icons are fetched in the first pass only: 2 for the games by function 90, and 2 + 5 for
        // the user's own trophies by 84. The lists 87 and 86 are asked for once per game in both
        // passes, so the cache covers pictures, not lists.
        const int icons = pass ? 0 : 2, trophyIcons = pass ? 0 : 2 + 5;
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 90), icons);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 84), trophyIcons);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 87), 2);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 86), 2);
        ASSERT_EQ(trophies->GetGameCount(), 2);
        EXPECT_EQ(trophies->GetFullList(1).trophyCount, 10);
        // The full list counts all 10 trophies of the game, while the game itself counts the 5
        // that are the user's own; index 4 below is therefore the last valid one.
        EXPECT_EQ(trophies->GetGame(1).trophyCount, 5);
        EXPECT_GT(trophies->GetGame(0).icon->GetWidth(), 0);
        EXPECT_GT(trophies->GetGame(1).trophies[4].icon->GetWidth(), 0);
        trophies->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
        host->Flush();
    }

    // A failed list of the user's own trophies stops the loading there.
    service->SetReply(87, "f|87|r|e|60|");
    const std::size_t before = service->RequestCount();
    auto* trophies = new CVLiveStateTrophy(host.get());
    host->PushCVLiveState(trophies);
    ASSERT_TRUE(Run([&] { return trophies->GetStage() == CVLiveStateTrophy::STAGE_DONE; }));
    const std::vector<int> sent = FunctionsSince(before);
    // One request in all: after the failure neither the full list 86 nor the second game is asked
    // for, yet the stage still reaches done.
    EXPECT_EQ(sent, std::vector<int>{87});
}
