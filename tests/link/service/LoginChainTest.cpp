// The online login screen against the test web service and a real chat server, both on loopback
// inside a network namespace of the test's own: every branch of the login chain, the terms, the
// offline trophies, the avatar cache, the registration and the failures that end the chain.
#include "link/service/TrophyFile.h"
#include "engine/GLImage.h"
#include "link/service/OnlineFiles.h"
#include "link/service/OnlineLoginChain.h"
#include "link/service/OnlineFixture.h"
#include "link/service/ProsodyServer.h"
#include "link/service/ProtectedStore.h"
#include "link/service/TestAccount.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "link/service/XPApi.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLive.h"
#include "screens/online/ScreenHostFake.h"
#include "screens/online/VLiveStateEdit.h"
#include "screens/online/VLiveStateLogin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using gvtest::ScreenHostFake;
using gvtest::TestService;

using gvtest::kPassword;
using gvtest::kUser;
// The number the service's login reply names after "un" and the one an offline trophy file must
// carry to count as this user's. The replies in the tests below also spell 4711 out as text, so a
// change here has to be made there too.
constexpr int kUserNumber = 4711;

// Fixture with a web service and a chat server made afresh for each test. SetUp scripts the
// replies of a login that goes through; a test then replaces the one reply it is about, logs in,
// runs frames until the menu or the message page shows, and compares the requests the service
// recorded.
class LoginChainTest : public gvtest::OnlineNetTest {
protected:
    std::unique_ptr<TestService> service;
    std::unique_ptr<chattest::ProsodyServer> chat;

    void SetUp() override
    {
        OnlineNetTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // asked for here before more is built on it.
        if (HasFatalFailure())
            return;
        service = std::make_unique<TestService>();
        ASSERT_TRUE(service->Running());
        service->accounts[kUser] = {kPassword, "1001", "kai@example.org", "FR"};
        // The login names the user's number; the trophy list has ten trophies.
        service->SetReply(15, std::string("f|15|r|s|u|1001|t|500|un|") + std::to_string(kUserNumber) + "|");
        // Ten records joined by "|", from "300^Trophy 0^d^10^x" to "309^Trophy 9^d^100^x". The
        // position in this list ties an offline trophy to its service id: offline trophy 2 is
        // awarded as 302.
        std::string trophies;
        for (int i = 0; i < 10; ++i)
            trophies += (i ? "|" : "") + std::to_string(300 + i) + "^Trophy " + std::to_string(i) + "^d^" +
                        std::to_string(10 * (i + 1)) + "^x";
        service->SetReply(86, "f|86|r|s|" + trophies);
        // The text the terms page shows, and after "v" the version that is written to the user's
        // terms file once he agrees.
        service->SetReply(98, "f|98|r|s|t|Play fair and be kind to other players.|v|7|");
        // The avatar's name and time here make up the name of its cache file, which the avatar
        // test spells out; change them together.
        service->SetReply(81, "f|81|r|s|un|4711|u|kai|e|kai@example.org|ef|0|c|FR|a|s3|at|2010-06-01 10:00:00|");
        // The title and width that the chain puts into the listener's advert.
        service->SetReply(88, "f|88|r|s|<rss><item><title>Cup night</title><width>64</width></item></rss>");
        StartChat(kPassword);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: chat, service, then the base fixture.
        chat.reset();
        service.reset();
        OnlineNetTest::TearDown();
    }

    // Starts a chat server that knows one user, then writes the configuration that points the game
    // at it. The password is a parameter so that a test can make the chat refuse a login the web
    // service accepts. The configuration comes after the start because it names the started
    // server's certificate file.
    void StartChat(const std::string& password)
    {
        chat = std::make_unique<chattest::ProsodyServer>();
        std::string reason;
        chattest::ProsodyOptions options;
        options.users = {{kUser, password}};
        ASSERT_TRUE(chat->Start(options, &reason)) << reason;
        WriteConfig("http", std::string("ChatServer: ") + chattest::ProsodyServer::kHost +
                                "\nChatDomian: " + chattest::ProsodyServer::kDomain +
                                "\nChatRoomDomian: " + chattest::ProsodyServer::kRoomDomain +
                                "\nChatPort: " + std::to_string(chattest::ProsodyServer::kPort) +
                                "\nChatCAFile: " + chat->CACertFile() + "\n");
    }

    // The functions the service was asked for, in order (the keep-alives, which run on their
    // own clock, left out).
    std::vector<int> Functions()
    {
        // Callers note the size of this list before a login and compare what lies beyond it
        // afterwards. Leaving out 16 keeps those comparisons exact, since a keep-alive may fall
        // anywhere between two steps.
        std::vector<int> out;
        for (const TestService::Request& r : service->Requests()) {
            if (r.Function() != 16)
                out.push_back(r.Function());
        }
        return out;
    }
    // Here from is a position in the unfiltered request list, so it must come from RequestCount().
    // The size of Functions() is no substitute: it leaves out the keep-alives and could point too
    // far back, at an earlier case's requests.
    bool Asked(int function, std::size_t from)
    {
        const std::vector<TestService::Request> all = service->Requests();
        for (std::size_t i = from; i < all.size(); ++i) {
            if (all[i].Function() == function)
                return true;
        }
        return false;
    }
    // The functions asked for so far, as "15 99 73 ", for failure messages.
    std::string Trace()
    {
        std::string out;
        for (int f : Functions())
            out += std::to_string(f) + " ";
        return out;
    }

    // What must come is waited for as long as the chain's own time limit allows, however busy the
    // machine: a passing wait ends as soon as it holds.
    static constexpr int kChainWaitMs = COnlineLoginChain::kRequestTimeoutMs;

    // Frames of the top screen until the condition holds (real time, with a deadline).
    static bool Run(ScreenHostFake& host, const std::function<bool()>& done, int ms = kChainWaitMs)
    {
        // One frame flushes the host, lets the session handle its traffic and animates the top
        // screen. The top is looked up anew in each frame, because the chain can push or remove
        // screens, and it may be null. The result tells whether the condition held before the
        // deadline; the caller has to check it.
        return Pump(
            [&] {
                host.Flush();
                host.Session().Update();
                if (CVLiveState* top = host.GetCurState())
                    top->UpdateAnimation();
            },
            done, ms);
    }

    // Types a text into one field of the login screen: the click opens the editor on top, the old
    // text is deleted, and GO hands the new text back. The login screen must be on top when this
    // is called.
    static void Fill(ScreenHostFake& host, CVLiveStateLogin* login, int item, const char* text)
    {
        login->OnMenuItemClicked(item);
        auto* editor = host.Top<CVLiveStateEdit>();
        ASSERT_NE(editor, nullptr);
        // The field may hold the remembered name.
        while (editor->GetText()[0])
            editor->HandleKey(GvKey::Backspace);
        editor->HandleText(text);
        editor->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
        // No frame runs between one Fill and the next, so the host is flushed here, before another
        // field is clicked.
        host.Flush();
    }

    // Pushes a login screen, fills in both fields and presses login. No frame has run since the
    // press when this returns, so the caller must use Run to get replies. The screen is left to
    // the host and stays on the stack below the main menu, which is why tests can still read the
    // returned pointer after the login.
    CVLiveStateLogin* StartLogin(ScreenHostFake& host)
    {
        auto* login = new CVLiveStateLogin(&host);
        host.PushCVLiveState(login);
        Fill(host, login, CVLiveStateLogin::ITEM_USER, kUser);
        Fill(host, login, CVLiveStateLogin::ITEM_PASSWORD, kPassword);
        login->OnMenuItemClicked(CVLiveStateLogin::ITEM_LOGIN);
        return login;
    }

    static bool MenuOnTop(ScreenHostFake& host)
    {
        return host.GetCurState() && host.GetCurState()->State() == CVLIVE_STATE_MENU;
    }
    // The page on which a failed chain ends. Waits name it beside the menu, so that a failure ends
    // the wait at once and its error code can be reported, rather than the time limit running out.
    static bool OnMessagePage(CVLiveStateLogin* login)
    {
        return login->GetSubState() == CVLiveStateLogin::SUB_MESSAGE;
    }
};

TEST_F(LoginChainTest, ChainReachesTheMainMenuThroughTheTermsWhenTheyChanged)
{
    struct Case {
        const char* name;
        const char* loginExtra; // fields after the user number
        const char* stored;     // the accepted version on file (null: none)
        bool terms;
    };
    // The terms page comes when the login reply names a version that differs from the one on file:
    // 7 against 6, or 7 against no file. With 7 on file, or with no version in the reply, the
    // chain goes straight on.
    const Case cases[] = {
        {"no terms version named", "", nullptr, false},
        {"the accepted version", "gct|7|", "7", false},
        {"a new version", "gct|7|", "6", true},
        {"never accepted", "gct|7|", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Agreeing in the third case leaves "7" on file. Without this removal the fourth case
        // would find its terms already accepted.
        RemoveOnlineFile("gcTime_kai");
        if (c.stored) {
            ASSERT_TRUE(WriteOnlineFile("gcTime_kai", c.stored, static_cast<int>(std::strlen(c.stored))));
        }
        service->SetReply(15, std::string("f|15|r|s|u|1001|t|500|un|4711|") + c.loginExtra);
        const std::size_t before = Functions().size();

        // A new host for each case, so that no screen or session carries over from the one before.
        ScreenHostFake host;
        CVLiveStateLogin* login = StartLogin(host);
        if (c.terms) {
            ASSERT_TRUE(Run(host, [&] { return login->GetSubState() == CVLiveStateLogin::SUB_TERMS; }));
            EXPECT_STREQ(login->GetTermsText(), "Play fair and be kind to other players.");
            // The box has to be ticked before GO is pressed; GO alone leaves the page where it is.
            login->OnMenuItemClicked(CVLiveStateLogin::ITEM_TERMS_AGREE);
            login->OnMenuItemClicked(CVLiveStateLogin::ITEM_TERMS_GO);
        }
        ASSERT_TRUE(Run(host, [&] { return MenuOnTop(host) || OnMessagePage(login); }))
            << "page " << login->GetSubState() << ", asked " << Trace();
        ASSERT_TRUE(MenuOnTop(host)) << "error " << login->GetError();
        // The whole order of the chain. With the terms it is 15, 98, 99, 73, 74, 86, 81, 101, 88:
        // they are fetched right after the login and before anything else is asked.
        std::vector<int> expected = {15};
        if (c.terms)
            expected.push_back(98);
        for (int f : {99, 73, 74, 86, 81, 101, 88})
            expected.push_back(f);
        const std::vector<int> all = Functions();
        // The tail is compared as a whole, so a missing, repeated or reordered request fails as
        // well. The tail starts at before, which skips the requests of earlier cases.
        EXPECT_EQ(std::vector<int>(all.begin() + static_cast<long>(before), all.end()), expected);

        std::vector<char> accepted;
        if (c.terms) {
            ASSERT_TRUE(ReadOnlineFile("gcTime_kai", accepted, -1));
            EXPECT_EQ(std::string(accepted.begin(), accepted.end()), "7") << "the accepted version is kept";
        }
        // The login screen lies under the menu and must be back on its first page, ready for when
        // the player logs out.
        EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_LOGIN);
        EXPECT_STREQ(login->GetPassword(), "") << "no password stays on the page";
        EXPECT_TRUE(host.Session().m_cv_chat->IsConnected());
    }
}

// What the chain tells a listener, and the chain as the chat's observer: no screen at all.
struct ChainListener : IOnlineLoginListener {
    // One entry per callback in the order of the calls, so that a single comparison catches a
    // callback too many, too few or out of turn.
    std::vector<std::string> told;
    int stamp = 0;
    int error = 0;
    CVLiveAdvert advert;

    // The stamp is the value after "t" in the login reply, 500 in these tests.
    void OnLoginAccepted(int s) override
    {
        stamp = s;
        told.push_back("accepted");
    }
    void OnLoginRegistered() override { told.push_back("registered"); }
    void OnLoginPasswordSent() override { told.push_back("password sent"); }
    void OnLoginTerms() override { told.push_back("terms"); }
    // The picture belongs to the listener once it is handed over, so it is deleted here. Null is a
    // valid call: it tells that there is no picture yet.
    void OnLoginAvatar(CGLImage* picture) override
    {
        told.push_back(picture ? "avatar" : "no avatar");
        delete picture;
    }
    // The chain writes into this member through the pointer, so the listener must live for as long
    // as it is set on the chain.
    CVLiveAdvert* LoginAdvert() override { return &advert; }
    void OnLoginDone() override { told.push_back("done"); }
    // The flag tells a failure of the chat from one of the web service.
    void OnLoginFailed(int code, bool chat) override
    {
        error = code;
        told.push_back(chat ? "chat failed" : "failed");
    }
};

TEST_F(LoginChainTest, TheChainRunsWithoutAScreenAndItsRepliesComeBackToIt)
{
    struct Case {
        const char* name;
        int function; // a step refused by the service (0: none)
        std::vector<std::string> told;
        std::vector<int> asked;
    };
    // In the first case the avatar is told twice, first as null and then with the picture. In the
    // second the refusal of 74 stops the chain, so 86 and the later steps are not asked and a
    // logout, 17, follows instead.
    const Case cases[] = {
        {"through", 0, {"accepted", "no avatar", "avatar", "done"}, {15, 99, 73, 74, 86, 81, 101, 88}},
        // A step refused after the service took the login: the service hears the session end.
        {"message count refused", 74, {"accepted", "failed"}, {15, 99, 73, 74, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.function)
            service->SetReply(c.function, "f|" + std::to_string(c.function) + "|r|e|93|");
        session->OpenService();
        ChainListener listener;
        COnlineLoginChain& chain = session->LoginChain();
        // Set before the login is sent, so that the first callback is already recorded.
        chain.SetListener(&listener);
        // Another observer is registered with every client: the chain's replies still reach the
        // chain, which hears the chat login's outcome as the chat's observer.
        gvtest::RecordingObserver other;
        session->RegisterOnlineObject(&other);
        session->RegisterChatObserver(&chain);
        // Two marks for two lists: before counts the filtered functions and is used for the
        // comparison, first counts the raw requests and is used with Asked.
        const std::size_t before = Functions().size();
        const std::size_t first = service->RequestCount();

        chain.SendLogin(kUser, kPassword, 0, nullptr, "EN");
        ASSERT_TRUE(chain.IsPending());
        ASSERT_TRUE(Pump([&] { session->Update(); }, [&] { return !chain.IsPending(); }, kChainWaitMs))
            << "asked " << Trace() << ", told " << ::testing::PrintToString(listener.told);
        // After a refusal the logout may go out once the chain is no longer pending, so it is
        // waited for. After a success the same call just runs 300 ms of updates, time for an
        // unwanted logout to show up in the comparison below.
        Pump([&] { session->Update(); }, [&] { return Asked(17, first); }, c.function ? kChainWaitMs : 300);

        EXPECT_EQ(listener.told, c.told) << "asked " << Trace() << ", error " << listener.error;
        const std::vector<int> all = Functions();
        EXPECT_EQ(std::vector<int>(all.begin() + static_cast<long>(before), all.end()), c.asked);
        for (const gvtest::Report& r : other.reports)
            EXPECT_EQ(r.function, 16) << "only the login client's own keep-alive reaches the other observer (kind "
                                      << r.kind << ", code " << r.code << ")";
        // Holds in both cases: the login was accepted before the later step was refused.
        EXPECT_EQ(listener.stamp, 500);
        if (c.function) {
            EXPECT_EQ(listener.error, 93);
            EXPECT_FALSE(session->m_cv_login->IsLoggedIn());
        } else {
            EXPECT_EQ(session->m_cv_user->getUserNumber(), kUserNumber);
            EXPECT_STREQ(listener.advert.title, "Cup night");
            EXPECT_EQ(listener.advert.width, 64);
            EXPECT_TRUE(session->m_cv_chat->IsConnected());
        }
        // The listener is a local of this loop while the chain belongs to the session, so the
        // pointer is cleared before the listener goes.
        chain.SetListener(nullptr);
        session->CloseService();
        // Gives the refused step a good answer again, so that the refusal does not outlast its
        // case.
        if (c.function)
            service->SetReply(c.function, "f|" + std::to_string(c.function) + "|r|s|0|");
    }
}

TEST_F(LoginChainTest, OfflineTrophiesOfTheSameAccountAreAwardedOnceAndCleared)
{
    struct Case {
        const char* name;
        int account;
        bool awarded;
    };
    const Case cases[] = {
        {"the user's own file", kUserNumber, true},
        {"another account's file", 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveOnlineFile("gvb_trophy.sav");
        // Records trophies 2 and 5 offline, as if won without a login; 1 is the result expected
        // for a newly recorded one.
        ASSERT_EQ(CTrophyFile::NotifyTrophy(2), 1);
        ASSERT_EQ(CTrophyFile::NotifyTrophy(5), 1);
        std::vector<char> file;
        ASSERT_TRUE(ReadOnlineFile("gvb_trophy.sav", file, -1));
        // Puts the case's account number over the four bytes at offset 15 of the saved file. With
        // 4711 the file belongs to the user who logs in, with 99 to somebody else.
        std::memcpy(file.data() + 15, &c.account, 4);
        ASSERT_TRUE(WriteOnlineFile("gvb_trophy.sav", file.data(), static_cast<int>(file.size())));
        const std::size_t before = service->RequestCount();

        ScreenHostFake host;
        CVLiveStateLogin* login = StartLogin(host);
        ASSERT_TRUE(Run(host, [&] { return MenuOnTop(host) || OnMessagePage(login); }));
        ASSERT_TRUE(MenuOnTop(host)) << "error " << login->GetError();

        // A copy that stays unchanged, so the pointer taken into it below remains valid to the end
        // of the case.
        const std::vector<TestService::Request> requests = service->Requests();
        const TestService::Request* award = nullptr;
        for (std::size_t i = before; i < requests.size(); ++i) {
            if (requests[i].Function() == 85)
                award = &requests[i];
        }
        // Checks both directions, and also guards the uses of award below, which is null when
        // nothing was awarded.
        ASSERT_EQ(award != nullptr, c.awarded);
        // Read back under the account the file was given, so that another account's trophies can
        // be seen to be still there. The array is the caller's to delete.
        unsigned char* left = CTrophyFile::LoadTrophyData(c.account);
        ASSERT_NE(left, nullptr);
        if (c.awarded) {
            // Trophies 2 and 5 stand at 302 and 305 in the service's list. 301 was not won and
            // must not be claimed.
            EXPECT_NE(award->plain.find("302"), std::string::npos) << award->plain;
            EXPECT_NE(award->plain.find("305"), std::string::npos) << award->plain;
            EXPECT_EQ(award->plain.find("301"), std::string::npos) << award->plain;
            EXPECT_EQ(left[2] + left[5], 0) << "awarded trophies leave the file";
        } else {
            // One for each of the two recorded trophies.
            EXPECT_EQ(left[2] + left[5], 2) << "another account's trophies stay its own";
        }
        delete[] left;
    }
}

TEST_F(LoginChainTest, CachedAvatarIsNotFetchedAgain)
{
    // The avatar's name, a dash and its time from the reply to 81, with each colon replaced:
    // "10:00:00" becomes "10@00@00".
    const std::string stock = "s3-2010-06-01 10@00@00";
    // A cached picture that decodes (one that does not goes, to be fetched again).
    const std::string png = gvtest::MakePng(2, 2, 0x336699ffu);
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "not cached");
        RemoveOnlineFile((stock + ".png").c_str());
        if (cached) {
            ASSERT_TRUE(WriteOnlineFile((stock + ".png").c_str(), png.data(), int(png.size())));
        }
        // With a cached picture the service refuses the fetch, so the picture can come from
        // nowhere but the file. Without one the reply's content is stored as "hello", which is no
        // picture, and the login still has to reach the menu.
        service->SetReply(101, cached ? "f|101|r|e|93|" : "f|101|r|s|xaGVsbG8=");
        const std::size_t before = Functions().size();
        ScreenHostFake host;
        CVLiveStateLogin* login = StartLogin(host);
        ASSERT_TRUE(Run(host, [&] { return MenuOnTop(host) || OnMessagePage(login); }));
        ASSERT_TRUE(MenuOnTop(host)) << "error " << login->GetError();
        const std::vector<int> all = Functions();
        // The search starts at before; otherwise the fetch of the first pass would be found again
        // in the second.
        const bool fetched = std::find(all.begin() + static_cast<long>(before), all.end(), 101) != all.end();
        EXPECT_EQ(fetched, !cached);
        std::vector<char> picture;
        ASSERT_TRUE(ReadOnlineFile((stock + ".png").c_str(), picture, -1));
        // A cached file must be left byte for byte as it was, and a fetched one must hold what the
        // service sent.
        EXPECT_EQ(std::string(picture.begin(), picture.end()), cached ? png : "hello");
    }
}

TEST_F(LoginChainTest, FailuresStopTheChainAndEndTheSessionTheServiceOpened)
{
    struct Case {
        const char* name;
        int function;
        const char* reply;
        int error;
        bool logout;
        const char* restore;
    };
    // A logout is expected where the service had already accepted the login. A wrong password
    // opens no session, so there is none to end.
    const Case cases[] = {
        {"wrong password", 15, "f|15|r|e|21|", 21, false, "f|15|r|s|u|1001|t|500|un|4711|"},
        {"friend count refused", 73, "f|73|r|e|93|", 93, true, "f|73|r|s|0|"},
        {"trophy list refused", 86, "f|86|r|e|62|", 62, true, "f|86|r|s|300^Opener^d^10^x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->SetReply(c.function, c.reply);
        const std::size_t before = service->RequestCount();
        ScreenHostFake host;
        CVLiveStateLogin* login = StartLogin(host);
        ASSERT_TRUE(Run(host, [&] { return MenuOnTop(host) || OnMessagePage(login); }));
        EXPECT_TRUE(OnMessagePage(login));
        EXPECT_EQ(login->GetError(), c.error);
        EXPECT_FALSE(host.Session().m_cv_login->IsLoggedIn());
        // The logout's reply leaves the message on the page; a press brings the login page back.
        Run(host, [&] { return Asked(17, before); }, c.logout ? kChainWaitMs : 500);
        // For the wrong password the 500 ms of frames before this give an unwanted logout time to
        // appear; in the other cases the wait ends as soon as 17 is seen.
        EXPECT_EQ(Asked(17, before), c.logout);
        // The condition never holds, so this simply runs frames for 300 ms, in which the logout's
        // reply can arrive and be handled. Its result has no meaning.
        Run(host, [&] { return false; }, 300);
        EXPECT_TRUE(OnMessagePage(login));
        _event press;
        press.justPressed = true;
        press.phase = 1;
        login->HandleEvent(press);
        EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_LOGIN);
        // The next case fails at a later step, which it can reach only if this one succeeds again.
        service->SetReply(c.function, c.restore);
    }
}

TEST_F(LoginChainTest, WrongChatPasswordEndsOnTheMessagePage)
{
    // Replaces the server from SetUp with one that expects another password. The web service still
    // accepts the login, so the failure comes from the chat alone.
    chat.reset();
    StartChat("another-password");
    const std::size_t before = service->RequestCount();
    ScreenHostFake host;
    CVLiveStateLogin* login = StartLogin(host);
    ASSERT_TRUE(Run(host, [&] { return MenuOnTop(host) || OnMessagePage(login); }));
    EXPECT_TRUE(OnMessagePage(login));
    // The page the message was reached from, here the login page.
    EXPECT_EQ(login->GetPrevSubState(), CVLiveStateLogin::SUB_LOGIN);
    // The web login had succeeded before the chat refused, so that session has to be closed with a
    // logout.
    ASSERT_TRUE(Run(host, [&] { return Asked(17, before); })) << "the service is told the session ends";
}

TEST_F(LoginChainTest, RegistrationThroughTheTermsLogsInAndOpensTheProfile)
{
    ScreenHostFake host;
    auto* login = new CVLiveStateLogin(&host);
    host.PushCVLiveState(login);
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REGISTER);
    ASSERT_TRUE(Run(host, [&] { return login->GetSubState() == CVLiveStateLogin::SUB_TERMS; }));
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_TERMS_GO);
    EXPECT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_TERMS) << "not before the box is ticked";
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_TERMS_AGREE);
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_TERMS_GO);
    ASSERT_EQ(login->GetSubState(), CVLiveStateLogin::SUB_REGISTER);

    // SetUp created this account. It is removed so that the check below proves the registration
    // made it.
    service->accounts.erase(kUser);
    Fill(host, login, CVLiveStateLogin::ITEM_REG_USER, kUser);
    Fill(host, login, CVLiveStateLogin::ITEM_REG_EMAIL, "kai@example.org");
    Fill(host, login, CVLiveStateLogin::ITEM_REG_PASSWORD, kPassword);
    Fill(host, login, CVLiveStateLogin::ITEM_REG_CONFIRM, kPassword);
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REG_GO);
    ASSERT_TRUE(Run(host, [&] { return login->IsDialogOpen() || OnMessagePage(login); }));
    ASSERT_TRUE(login->IsDialogOpen()) << "error " << login->GetError();
    ASSERT_TRUE(service->accounts.count(kUser));
    EXPECT_EQ(service->accounts[kUser].country, "US") << "no country chosen: the first of the table";
    std::vector<char> accepted;
    // The terms accepted before the form are on file as soon as the registration is done, before
    // the first login.
    ASSERT_TRUE(ReadOnlineFile("gcTime_kai", accepted, -1));
    EXPECT_EQ(std::string(accepted.begin(), accepted.end()), "7");

    // The service names the accepted version at login: no terms page again.
    service->SetReply(15, "f|15|r|s|u|1001|t|500|un|4711|gct|7|");
    login->OnMenuItemClicked(CVLiveStateLogin::ITEM_DIALOG_YES);
    // The menu is not on top at the end here: the stack is login, menu, profile. So the wait is
    // for three screens, where the other tests wait for the menu.
    ASSERT_TRUE(Run(host, [&] { return host.stack.size() >= 3 || OnMessagePage(login); }));
    ASSERT_EQ(host.stack.size(), 3u) << "error " << login->GetError();
    EXPECT_EQ(host.stack[1]->State(), CVLIVE_STATE_MENU);
    EXPECT_EQ(host.stack[2]->State(), CVLIVE_STATE_PROFILE) << "a new user starts on his profile";
}

TEST_F(LoginChainTest, StoppedChatServerAfterLoginQueuesTheDisconnection)
{
    ScreenHostFake host;
    CVLiveStateLogin* login = StartLogin(host);
    ASSERT_TRUE(Run(host, [&] { return MenuOnTop(host) || OnMessagePage(login); }));
    ASSERT_TRUE(MenuOnTop(host)) << "error " << login->GetError();
    chat->Stop();
    // The loss has to be noticed by the session itself as frames run, which gets up to 20 s.
    ASSERT_TRUE(Run(host, [&] { return host.disconnects > 0; }, 20000));
    // Exactly one: the same loss must not be reported again.
    EXPECT_EQ(host.disconnects, 1);
}

TEST_F(LoginChainTest, ThreeFailedKeepAlivesAfterLoginQueueTheDisconnection)
{
    ScreenHostFake host;
    CVLiveStateLogin* login = StartLogin(host);
    ASSERT_TRUE(Run(host, [&] { return MenuOnTop(host) || OnMessagePage(login); }));
    ASSERT_TRUE(MenuOnTop(host)) << "error " << login->GetError();
    auto keepAlives = [&] {
        int n = 0;
        for (const TestService::Request& r : service->Requests())
            n += r.Function() == 16;
        return n;
    };
    // The clock jumps below must find no request on its way: one caught in its connection would
    // time out and count as a lost network, a failure of its own. The first keep-alive follows the
    // login at once, and the menu's refresh follows each jump.
    auto idle = [&] {
        // True when none of the four web clients has a request under way. A client that does not
        // exist counts as idle.
        for (const CVXPlayerWebComponent* c : {static_cast<const CVXPlayerWebComponent*>(host.Session().m_cv_login),
                                               static_cast<const CVXPlayerWebComponent*>(host.Session().m_cv_message),
                                               static_cast<const CVXPlayerWebComponent*>(host.Session().m_cv_user),
                                               static_cast<const CVXPlayerWebComponent*>(host.Session().m_cv_userFriend)})
            if (c && c->IsBusy())
                return false;
        return true;
    };
    // The first keep-alive has to be answered while the service still accepts it. Were the refusal
    // set earlier, this one could count as a failure too, and the disconnection would come a round
    // early.
    ASSERT_TRUE(Run(host, [&] { return keepAlives() >= 1 && idle(); }));
    service->SetReply(16, "f|16|r|e|1|");
    // Each keep-alive is due 90 s after the last: the clock is driven, not waited for.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const int before = keepAlives();
        // The offset is measured from the real clock, not from the last jump, so it grows with i:
        // 91, 182 and 273 s. Each round thus moves 91 s on, one second past the next keep-alive.
        host.Session().Sockets().SetClockOffset(i * (CVXPlayerLogin::kKeepAliveMs + 1000));
        ASSERT_TRUE(Run(host, [&] { return keepAlives() > before && idle(); }));
        // Some ten more frames give the menu's refresh time to start its requests. The wait for
        // idle after them then covers those requests, before the clock jumps again.
        int frames = 0;
        Run(host, [&] { return ++frames > 10; });
        ASSERT_TRUE(Run(host, idle));
        // Two failures in a row are borne; the third queues a single disconnection.
        EXPECT_EQ(host.disconnects, i == 3 ? 1 : 0);
    }
}

} // namespace
