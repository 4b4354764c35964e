// The web component base and the service's clients (login, account, friends, messages,
// leaderboard) against the test service: the requests they send, how they read the replies, and
// what reaches the observer on refusals, errors and time-outs.
#include "link/service/OnlineConfig.h"
#include "link/service/OnlineFixture.h"
#include "link/service/VXPlayerHttp.h"
#include "link/service/VXPlayerLeaderboard.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using gvtest::Report;
using gvtest::TestService;

// Fixture for the client tests. A test builds its component on the shared Sockets(), registers an
// observer, sends, pumps Update() through Run, then compares the report with the request the
// service recorded. The components are locals of the tests, so the fixture's observer and service
// outlive them.
class WebClientTest : public gvtest::OnlineNetTest {
protected:
    // Owned here through a plain pointer, so that a test may delete it and put a service with
    // other settings in its place; TearDown deletes whichever one is there.
    TestService* service = nullptr;
    // Reports pile up over the whole test. A test that counts them, or that expects silence, has
    // to clear the list first.
    gvtest::RecordingObserver observer;

    void SetUp() override
    {
        OnlineNetTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it has to be
        // asked for here before a service is built on a half-made environment.
        if (HasFatalFailure())
            return;
        service = new TestService();
        ASSERT_TRUE(service->Running());
    }
    void TearDown() override
    {
        // The service goes before the base takes its environment down. After an early return from
        // SetUp the pointer is still null, and deleting null does nothing.
        delete service;
        OnlineNetTest::TearDown();
    }

    // Runs the component until its request has ended; the last report.
    const Report* Run(CVXPlayerWebComponent& c)
    {
        // A request that does not end within Pump's patience is a non-fatal failure, because a
        // function returning a value cannot use ASSERT. The result may then be null or the report
        // of an earlier request, so callers check it or clear the list beforehand.
        EXPECT_TRUE(Pump([&] { c.Update(); }, [&] { return !c.IsBusy(); }));
        return observer.Last();
    }
    // Returns a copy of the newest request. The list must not be empty, as back() on an empty one
    // is undefined: call it only once a request has arrived.
    TestService::Request LastRequest() { return service->Requests().back(); }
    // Logs ana in through the client: the request ends in success.
    void LogIn(CVXPlayerLogin& login)
    {
        login.RegisterObserver(&observer);
        // The ASSERT lines here leave only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well. Of the arguments, 7 is sent as t|7, false as
        // n|0 and "ES" as l|ES.
        ASSERT_EQ(login.SendLogin("ana", "kickoff", 7, 1, false, nullptr, "ES"), 1);
        const Report* r = Run(login);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, Report::SUCCESS);
    }
};

TEST_F(WebClientTest, TheConfigurationIsReadAsWritten)
{
    // The line ends are mixed (LF, then CRLF) and the URL has two spaces after its colon; the
    // values must come out without the spaces or the carriage return. The second CVGI would turn
    // 77 into 88 if reading went on past the empty line.
    gvtest::WriteFileBytes(dir.File("oconf.bar"),
                           gvtest::Bytes("CVGI: 77\nXPlayerURL:  http://127.0.0.1/svc/gw.php\r\nXPPHPVerNo: 9.9\r\n\r\n"
                                         "CVGI: 88\n"));
    CVXPlayerWebComponent c(Sockets());
    EXPECT_EQ(c.GetCVGI(), 77u) << "keys after the empty line are not read";
    EXPECT_STREQ(c.GetURL(), "http://127.0.0.1/svc/gw.php");
    EXPECT_STREQ(c.GetVersion(), "9.9");
}

TEST(OnlineAddressTest, EveryAddressOfTheConfigurationIsReadAsHostAndPort)
{
    // The ports sit on both sides of the limits: 1 and 65535 pass, 0 and 65536 do not. No colon at
    // all is fine and gives port 0, but a colon with nothing after it is refused.
    struct Case {
        const char* address;
        bool ok;
        const char* host;
        int port; // 0: none given
    } cases[] = {
        {"service.test", true, "service.test", 0},
        {"127.0.0.1", true, "127.0.0.1", 0},
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"service.test:1", true, "service.test", 1},
        {"service.test:65535", true, "service.test", 65535},
        {"", false, "", 0},
        {":8080", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:080x", false, "", 0},
        {"127.0.0.1:-80", false, "", 0},
        {"127.0.0.1:123456", false, "", 0},
        {"127.0.0.1:80:81", false, "", 0},
        {"user@127.0.0.1:80", false, "", 0},
        {"a host:80", false, "", 0},
        // The sockets speak IPv4 only: an IPv6 literal is refused, bracketed or not.
        {"[::1]:8080", false, "", 0},
        {"[::1]", false, "", 0},
        {"::1", false, "", 0},
    };
    for (const Case& k : cases) {
        // Both outputs start with values that no row expects. A refusal must therefore reset them
        // to an empty host and port 0; leaving "old" and -1 behind would fail.
        std::string host = "old";
        int port = -1;
        EXPECT_EQ(SplitHostPort(k.address, host, port), k.ok) << k.address;
        EXPECT_EQ(host, k.host) << k.address;
        EXPECT_EQ(port, k.port) << k.address;
    }
    // The URLs keep the port in their host (the Host line) and refuse a bad one.
    struct Url {
        const char* url;
        bool ok;
        const char* host;
    } urls[] = {
        {"http://127.0.0.1:8080/xplayer/gateway.php", true, "127.0.0.1:8080"},
        {"https://service.test/x", true, "service.test"},
        {"http://127.0.0.1:99999/x", false, ""},
        {"http://:80/x", false, ""},
        {"http://[::1]:80/x", false, ""},
    };
    for (const Url& u : urls) {
        std::string host, path;
        bool secure = false;
        EXPECT_EQ(CVXPlayerHttp::SplitURL(u.url, host, path, secure), u.ok) << u.url;
        // After a refusal the host is not looked at, so the empty hosts in the refused rows are
        // only fillers. This differs from SplitHostPort above, whose outputs are checked in both
        // cases.
        if (u.ok)
            EXPECT_EQ(host, u.host) << u.url;
    }
}

TEST_F(WebClientTest, AServiceAddressWithAPortIsReachedOnThatPort)
{
    // The fixture's service gives way to one on port 8080; the null first argument is where the
    // TLS test passes a server context, so this one speaks plain HTTP. The configuration is
    // rewritten before the login is made.
    delete service;
    service = new TestService(nullptr, 8080);
    ASSERT_TRUE(service->Running());
    WriteConfig("http", "", "127.0.0.1:8080");
    CVXPlayerLogin login(Sockets());
    ASSERT_NO_FATAL_FAILURE(LogIn(login));
    ASSERT_EQ(service->RequestCount(), 1u);
    EXPECT_EQ(LastRequest().headers["host"], "127.0.0.1:8080");
}

TEST_F(WebClientTest, EveryReplyEndsInTheReportItsHeaderCallsFor)
{
    // The data expected is whatever follows the status field: "f|61|r|s|a^1|b^2|" leaves
    // "a^1|b^2|". A reply headed g is reported 500 higher, 101 as 601, which keeps it apart from
    // the f request 101. A wrong first letter, a q in place of r or a number that is not one makes
    // it a network error.
    struct Case {
        const char* reply;
        Report::Kind kind;
        int function, code;
        const char* data;
    } cases[] = {
        {"f|61|r|s|", Report::SUCCESS, 61, 0, ""},
        {"f|61|r|s|a^1|b^2|", Report::SUCCESS, 61, 0, "a^1|b^2|"},
        {"f|61|r|e|48|u|x|", Report::FAILURE, 61, 48, ""},
        {"g|101|r|s|r|57|", Report::SUCCESS, 601, 0, "r|57|"},
        {"x|61|r|s|", Report::NETWORK, -1, 0, ""},
        {"f|61|q|s|", Report::NETWORK, -1, 0, ""},
        {"f|six|r|s|", Report::NETWORK, -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The reply is stored under both numbers because the row decides which request goes out:
        // 601 sends the g form, and the others, the -1 rows included, send f|61.
        service->SetReply(61, c.reply);
        service->SetReply(601, c.reply);
        CVXPlayerWebComponent component(Sockets());
        component.RegisterObserver(&observer);
        observer.reports.clear();
        ASSERT_EQ(component.SendByGet(c.function == 601 ? "g|101|i|1|u|2|" : "f|61|i|1|u|2|"), 1);
        const Report* r = Run(component);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(observer.reports.size(), 1u);
        EXPECT_EQ(r->kind, c.kind);
        // The -1 in the network rows is a filler, so the function is compared only for replies
        // whose header could be read. Code and data are compared for every row, and must be 0 and
        // empty for a network error.
        if (c.kind != Report::NETWORK) {
            EXPECT_EQ(r->function, c.function);
        }
        EXPECT_EQ(r->code, c.code);
        EXPECT_EQ(r->data, c.data);
    }
    // A status that is neither s nor e reports nothing and leaves the component idle.
    service->SetReply(61, "f|61|r|x|");
    CVXPlayerWebComponent component(Sockets());
    component.RegisterObserver(&observer);
    observer.reports.clear();
    component.SendByGet("f|61|i|1|u|2|");
    Run(component);
    EXPECT_TRUE(observer.reports.empty());
    EXPECT_FALSE(component.IsBusy());
    // An empty body is a network error.
    service->SetReply(61, "");
    // The same component is used again on purpose: the unreported reply before must not have left
    // it unable to send.
    component.SendByGet("f|61|i|1|u|2|");
    ASSERT_NE(Run(component), nullptr);
    EXPECT_EQ(observer.Last()->kind, Report::NETWORK);
}

TEST_F(WebClientTest, GetsAndPostsBothTimeOutAndTheObserverMaySendAgainAtOnce)
{
    TestService::Shape silent;
    // The service still records the request but does not answer, so RequestCount() tells when the
    // client has begun to wait for a reply.
    silent.noReply = true;
    service->SetShape(silent);
    for (bool post : {false, true}) {
        SCOPED_TRACE(post ? "POST" : "GET");
        CVXPlayerWebComponent c(Sockets());
        c.RegisterObserver(&observer);
        observer.reports.clear();
        // The service lives through both passes of the loop, so the second pass must wait for the
        // count to rise above this value, not above zero.
        const size_t before = service->RequestCount();
        ASSERT_EQ(post ? c.SendByPost("f|66|i|1|u|2|") : c.SendByGet("f|66|i|1|u|2|"), 1);
        // The clock is moved only after the request has arrived. What runs out is then the wait
        // for the reply, not the connecting.
        ASSERT_TRUE(Pump([&] { c.Update(); }, [&] { return service->RequestCount() > before; }));
        for (int i = 0; i < 20; ++i)
            c.Update();
        EXPECT_TRUE(observer.reports.empty()) << "still within the time limit";
        // The observer starts its next request from inside the report.
        observer.then = [&](const Report& r) {
            // Only a time-out sends again; another kind of report, such as one about the new
            // request, would not start a further one. The lambda holds c by reference, and c ends
            // with this pass, which is why the hook is emptied after the update.
            if (r.kind == Report::TIMEOUT)
                c.SendByGet("f|99|i|1|u|2|");
        };
        // In milliseconds, and written out where a later test uses kTimeoutMs + 1. It has to stay
        // beyond that limit for the time-out to come in this single update.
        Sockets().SetClockOffset(18001);
        c.Update();
        observer.then = nullptr;
        ASSERT_EQ(observer.reports.size(), 1u);
        EXPECT_EQ(observer.reports[0].kind, Report::TIMEOUT);
        EXPECT_EQ(observer.reports[0].function, 66);
        EXPECT_TRUE(c.IsBusy()) << "the request sent from the report runs";
        EXPECT_EQ(c.GetFunction(), 99);
        // The second request would wait on the silent service too. It is dropped before the clock
        // goes back to 0, so the POST pass starts with nothing left over from the GET pass.
        c.Cancel();
        Sockets().SetClockOffset(0);
    }
}

TEST_F(WebClientTest, ASecondRequestWhileOneRunsIsRefusedAndTheFirstGoesOn)
{
    service->SetReply(73, "f|73|r|s|5|");
    CVXPlayerUserFriend friends(Sockets());
    friends.RegisterObserver(&observer);
    ASSERT_EQ(friends.sendGetUserFriendsCount(), 1);
    // No Update() lies between the two sends, so request 73 is still under way. The refusal is
    // reported from inside this call, with the number of the refused request, 61, and the return
    // value 0.
    EXPECT_EQ(friends.sendGetUserFriends(0, 10), 0);
    ASSERT_EQ(observer.reports.size(), 1u);
    EXPECT_EQ(observer.reports[0].kind, Report::FAILURE);
    EXPECT_EQ(observer.reports[0].function, 61);
    EXPECT_EQ(observer.reports[0].code, CVL_ERR_BUSY);
    const Report* r = Run(friends);
    EXPECT_EQ(r->kind, Report::SUCCESS);
    EXPECT_EQ(r->function, 73);
    EXPECT_EQ(friends.GetFriendsCount(), 5);
    // The count of 1 shows that the refused request was not queued and sent later.
    EXPECT_EQ(service->RequestCount(), 1u);
}

TEST_F(WebClientTest, AReplyReturnsToItsSenderAndNeverToAnObserverThatIsGone)
{
    // Each request of a list: sent by one observer, another registered before the reply (as a
    // screen pushed over the sender), and the sender deleted before it or not.
    struct Case {
        const char* why;
        const char* reply;
        bool senderDeleted;
        Report::Kind kind;
    } const cases[] = {
        {"a success to the sender", "f|73|r|s|5|", false, Report::SUCCESS},
        {"a failure to the sender", "f|73|r|e|48|", false, Report::FAILURE},
        {"a success to nobody", "f|73|r|s|5|", true, Report::SUCCESS},
        {"a failure to nobody", "f|73|r|e|48|", true, Report::FAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        service->SetReply(73, c.reply);
        CVXPlayerUserFriend friends(Sockets());
        // Held by pointer so that a row can delete it while its request is under way. Its
        // destruction alone must make GetSender() null: the test does not unregister it.
        auto sender = std::make_unique<gvtest::RecordingObserver>();
        gvtest::RecordingObserver later;
        friends.RegisterObserver(sender.get());
        ASSERT_EQ(friends.sendGetUserFriendsCount(), 1);
        // Registering changes who gets the next request's report. The request already sent stays
        // with the observer that was registered when it was sent, as GetSender() shows.
        friends.RegisterObserver(&later);
        EXPECT_EQ(friends.GetSender(), sender.get());
        if (c.senderDeleted) {
            sender.reset();
            EXPECT_EQ(friends.GetSender(), nullptr) << "a deleted sender is no one's to call";
        }
        // Pump is called directly, since Run would return the last report of the fixture's
        // observer, which is not registered here.
        ASSERT_TRUE(Pump([&] { friends.Update(); }, [&] { return !friends.IsBusy(); }));
        EXPECT_TRUE(later.reports.empty()) << "the observer registered after the request hears nothing of it";
        if (sender) {
            ASSERT_EQ(sender->reports.size(), 1u);
            EXPECT_EQ(sender->reports[0].kind, c.kind);
            EXPECT_EQ(sender->reports[0].function, 73);
        }
        // The next request is the later observer's.
        ASSERT_EQ(friends.sendGetUserFriendsCount(), 1);
        ASSERT_TRUE(Pump([&] { friends.Update(); }, [&] { return !friends.IsBusy(); }));
        ASSERT_EQ(later.reports.size(), 1u);
        EXPECT_EQ(later.reports[0].kind, c.kind);
    }
}

TEST_F(WebClientTest, ATimeOutAndALostLinkReachTheSenderOnly)
{
    TestService::Shape silent;
    silent.noReply = true;
    service->SetShape(silent);
    CVXPlayerUserFriend friends(Sockets());
    gvtest::RecordingObserver later;
    {
        // Its scope ends at the brace below, after the request was sent and before any update, so
        // the time-out comes due for an observer that no longer exists.
        gvtest::RecordingObserver gone;
        friends.RegisterObserver(&gone);
        ASSERT_EQ(friends.sendGetUserFriendsCount(), 1);
        friends.RegisterObserver(&later);
    }
    ASSERT_TRUE(Pump([&] { friends.Update(); }, [&] { return service->RequestCount() == 1; }));
    Sockets().SetClockOffset(CVXPlayerWebComponent::kTimeoutMs + 1);
    friends.Update();
    EXPECT_FALSE(friends.IsBusy()) << "timed out";
    EXPECT_TRUE(later.reports.empty()) << "the time-out of a gone sender is told to nobody";
    // No service to reach: the network error is the sender's too.
    std::remove(dir.File("oconf.bar").c_str());
    CVXPlayerUserFriend nowhere(Sockets());
    nowhere.RegisterObserver(&later);
    // The send is accepted even with no configuration. The other observer registers before the
    // first Update(), so an error sent to whoever is registered last would end up in the wrong
    // list.
    ASSERT_EQ(nowhere.sendGetUserFriendsCount(), 1);
    gvtest::RecordingObserver other;
    nowhere.RegisterObserver(&other);
    nowhere.Update();
    ASSERT_EQ(later.reports.size(), 1u);
    EXPECT_EQ(later.reports[0].kind, Report::NETWORK);
    EXPECT_TRUE(other.reports.empty());
}

TEST_F(WebClientTest, WithoutAConfigurationEveryRequestIsANetworkError)
{
    std::remove(dir.File("oconf.bar").c_str());
    CVXPlayerWebComponent c(Sockets());
    c.RegisterObserver(&observer);
    // The return value 1 means only that the request was taken; that it cannot be carried out
    // shows in the report, which must be there after a single Update().
    EXPECT_EQ(c.SendByGet("f|61|i|1|u|2|"), 1);
    c.Update();
    ASSERT_NE(observer.Last(), nullptr);
    EXPECT_EQ(observer.Last()->kind, Report::NETWORK);
    EXPECT_EQ(service->RequestCount(), 0u);
}

// The configuration is looked up again at every request; something else in its place is told
// once a run, by its whole path and what it is, and each new fault once more.
TEST_F(WebClientTest, SomethingElseInTheConfigurationsPlaceIsToldOnce)
{
    const std::string config = dir.File("oconf.bar");
    std::remove(config.c_str());
    // Opening a FIFO for reading normally blocks until somebody writes to it. A client that opened
    // the path without looking at its type first would hang here instead of failing.
    ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0);
    // Returns what twelve failing requests wrote to stderr. The lambda returns a string, so only
    // EXPECT can be used inside, and the capture begun here must be ended by GetCapturedStderr
    // before another one may start.
    const auto requests = [&]() -> std::string {
        ::testing::internal::CaptureStderr();
        for (int retry = 0; retry < 12; ++retry) {
            // A new component for each try: the memory of what was already told has to outlast the
            // component, or the message would appear twelve times.
            CVXPlayerWebComponent c(Sockets());
            c.RegisterObserver(&observer);
            EXPECT_EQ(c.SendByGet("f|61|i|1|u|2|"), 1);
            c.Update();
            EXPECT_TRUE(observer.Last() && observer.Last()->kind == Report::NETWORK);
        }
        return ::testing::internal::GetCapturedStderr();
    };
    // Keeps the complete lines that name the configuration file. Text after the last line break is
    // dropped: from "a\nb" only "a" would be looked at.
    const auto lines = [](const std::string& log) {
        std::vector<std::string> found;
        for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
            if (const std::string line = log.substr(at, end - at); line.find("oconf.bar") != std::string::npos)
                found.push_back(line);
        return found;
    };
    std::string log = requests();
    std::vector<std::string> told = lines(log);
    ASSERT_EQ(told.size(), 1u) << log;
    EXPECT_NE(told[0].find(config + " cannot be used: it is a FIFO, not a regular file"), std::string::npos) << log;
    EXPECT_TRUE(lines(requests()).empty()) << "not told again";

    std::remove(config.c_str());
    // Same path, different fault: the folder must be told once although the FIFO was already told,
    // so the memory cannot be just a flag for the path.
    ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
    log = requests();
    told = lines(log);
    ASSERT_EQ(told.size(), 1u) << log;
    EXPECT_NE(told[0].find(config + " cannot be used: it is a folder, not a regular file"), std::string::npos) << log;
    ::rmdir(config.c_str());
    EXPECT_EQ(service->RequestCount(), 0u);
}

TEST_F(WebClientTest, TheLoginPostsThePasswordAndKeepsTheSessionAlive)
{
    CVXPlayerLogin login(Sockets());
    ASSERT_NO_FATAL_FAILURE(LogIn(login));
    EXPECT_EQ(observer.Last()->data, "lang|ES|") << "the rest after the stamp";
    TestService::Request sent = LastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target.find('?'), std::string::npos) << "nothing of the login is in the URL";
    EXPECT_EQ(sent.target.find("kickoff"), std::string::npos);
    // The whole text is compared, so the order of the fields counts too, as does the missing bar
    // at the end, which the keep-alive below does have.
    EXPECT_EQ(sent.plain, "f|15|i|20107|u|ana|p|kickoff|o|1|un|1|n|0|l|ES|t|7");
    EXPECT_TRUE(login.IsLoggedIn());
    EXPECT_STREQ(login.GetUID(), "1001");
    EXPECT_EQ(login.GetTimeStamp(), 500);

    // The first update after the login sends a keep-alive; the next only after 90 seconds.
    login.Update();
    EXPECT_EQ(login.GetFunction(), 16);
    Run(login);
    EXPECT_EQ(LastRequest().plain, "f|16|i|20107|u|1001|t|500|");
    // Each keep-alive sends the stamp it holds and takes a new one from the reply: 500 goes out
    // and 501 comes back, 501 goes out next, and the logout then carries 502.
    EXPECT_EQ(login.GetTimeStamp(), 501);
    for (int i = 0; i < 10; ++i)
        login.Update();
    EXPECT_FALSE(login.IsBusy());
    // One millisecond past the 90 seconds. The ten updates before it, with the clock not moved,
    // had to stay idle.
    Sockets().SetClockOffset(90001);
    login.Update();
    EXPECT_EQ(login.GetFunction(), 16);
    Run(login);
    EXPECT_EQ(LastRequest().plain, "f|16|i|20107|u|1001|t|501|");

    login.SendLogout();
    // The session ends as soon as the logout is sent, before its reply is read; yet the request
    // still carries the user number and stamp.
    EXPECT_FALSE(login.IsLoggedIn());
    Run(login);
    EXPECT_EQ(LastRequest().plain, "f|17|i|20107|u|1001|t|502|");
    Sockets().SetClockOffset(400000);
    login.Update();
    EXPECT_FALSE(login.IsBusy()) << "no keep-alive after the logout";
}

TEST_F(WebClientTest, AnHttpsServiceIsSpokenToOverVerifiedTls)
{
    gvtest::TestCA ca({"127.0.0.1"});
    ASSERT_TRUE(ca.Ok());
    // Runs beside the fixture's plain service, which stays up so that its request count can show
    // whether anything went out unencrypted.
    TestService secure(ca.ServerContext());
    ASSERT_TRUE(secure.Running());
    WriteConfig("https", "TLSCAFile: " + ca.CAFile() + "\n");
    CVXPlayerLogin login(Sockets());
    login.RegisterObserver(&observer);
    login.SendLogin("ana", "kickoff", 0, 1, false, nullptr, "EN");
    EXPECT_EQ(Run(login)->kind, Report::SUCCESS);
    ASSERT_EQ(secure.RequestCount(), 1u);
    EXPECT_EQ(secure.Requests()[0].Field("p"), "kickoff");
    EXPECT_EQ(service->RequestCount(), 0u) << "nothing went to the plain port";

    // Without the test's authority the service's certificate is not trusted.
    WriteConfig("https");
    // Both logins use the same sockets, so the CA file is reset between them; an authority left
    // from the first could otherwise let the second one succeed.
    Sockets().SetCAFile(nullptr);
    // Made for the same address as the first authority, so the refusal below comes down to who
    // signed the certificate and not to the name in it.
    gvtest::TestCA other({"127.0.0.1"});
    WriteConfig("https", "TLSCAFile: " + other.CAFile() + "\n");
    CVXPlayerLogin refused(Sockets());
    refused.RegisterObserver(&observer);
    refused.SendLogin("ana", "kickoff", 0, 1, false, nullptr, "EN");
    EXPECT_EQ(Run(refused)->kind, Report::NETWORK);
    // Still the one request from the first login: the refused connection did not carry the
    // password to the service.
    EXPECT_EQ(secure.RequestCount(), 1u);
}

TEST_F(WebClientTest, LoginRefusalsAndIncompleteReplies)
{
    CVXPlayerLogin login(Sockets());
    login.RegisterObserver(&observer);
    EXPECT_EQ(login.SendLogin("ana", nullptr, 0, 0, false, nullptr, "EN"), 0);
    EXPECT_EQ(observer.Last()->code, CVL_ERR_ARGUMENTS);
    // Compared with LogIn, true is sent as n|1, and "dev" appears as d|dev where that login had
    // o|1.
    EXPECT_EQ(login.SendLogin("ana", "wrong", 0, 0, true, "dev", "EN"), 1);
    EXPECT_EQ(Run(login)->code, 21) << "the service's own code";
    EXPECT_EQ(LastRequest().plain, "f|15|i|20107|u|ana|p|wrong|d|dev|un|1|n|1|l|EN|t|0");
    // The header reports success and the usual 1001 and 500 are there, but the first key is x. The
    // client must turn this into a failure with its own code and stay logged out.
    service->SetReply(15, "f|15|r|s|x|1001|t|500|");
    login.SendLogin("ana", "kickoff", 0, 0, false, nullptr, "EN");
    EXPECT_EQ(Run(login)->code, CVL_ERR_LOGIN_REPLY);
    EXPECT_FALSE(login.IsLoggedIn());
    EXPECT_EQ(service->RequestCount(), 2u);
}

TEST_F(WebClientTest, TheAccountClientsRequestsAndWhatItKeeps)
{
    CVXPlayerUser user(Sockets());
    user.RegisterObserver(&observer);
    user.SetUID("1001");
    EXPECT_EQ(user.getUserAvatarId(0), nullptr);

    // Registration goes as a form POST; a taken name brings a suggestion.
    user.sendRegister("ana", "pw", "a@example.invalid", "ES", 1, nullptr, "ES");
    EXPECT_EQ(Run(user)->code, 48);
    EXPECT_STREQ(user.getSuggestedName(), "ana2010");
    EXPECT_EQ(LastRequest().method, "POST");
    EXPECT_EQ(LastRequest().plain, "f|11|i|20107|u|ana|p|pw|e|a@example.invalid|c|ES|ef|1|o|1|l|ES|");

    // Refused before sending.
    const size_t sent = service->RequestCount();
    // The two new passwords differ. This and the next three calls return 0, and the count taken
    // above shows that none of them reached the service.
    EXPECT_EQ(user.sendChangePassword("ana", "kickoff", "new1", "new2"), 0);
    EXPECT_EQ(observer.Last()->function, 50);
    EXPECT_EQ(observer.Last()->code, CVL_ERR_ARGUMENTS);
    EXPECT_EQ(user.sendPointUserReputation("bea", 3), 0);
    // Null and -1 mark values to leave alone, so this call has nothing to change and is refused.
    // Further down the same call with only "FR" filled in sends the country and no other value.
    EXPECT_EQ(user.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, -1, nullptr), 0);
    EXPECT_EQ(user.sendAwardTrophy(nullptr, 2), 0);
    EXPECT_EQ(service->RequestCount(), sent);

    user.sendChangePassword("ana", "kickoff", "new1", "new1");
    EXPECT_EQ(Run(user)->kind, Report::SUCCESS);
    EXPECT_EQ(LastRequest().method, "POST");
    EXPECT_EQ(service->accounts["ana"].password, "new1");

    const int ids[3] = {3, 7, 12};
    // The numbers are joined by commas with none at the end: three give "3,7,12". The call after
    // it starts at the second element with a count of 1 and gives "7".
    user.sendAwardTrophy(ids, 3);
    Run(user);
    EXPECT_EQ(LastRequest().Field("t"), "3,7,12");
    user.sendAwardTrophy(ids + 1, 1);
    Run(user);
    EXPECT_EQ(LastRequest().Field("t"), "7");

    user.sendUpdateUserInfo(nullptr, -1, "FR", nullptr, nullptr, -1, nullptr);
    Run(user);
    EXPECT_EQ(LastRequest().plain, "f|82|i|20107|u|1001|country|FR");

    // The terms are asked for before any login, in the user's language.
    user.sendGetGeneralCondition("ES");
    EXPECT_EQ(Run(user)->data, service->terms + " (ES)");
    // The u field holds 38233 although SetUID("1001") was called above: this request does not use
    // the user number that was set.
    EXPECT_EQ(LastRequest().plain, "f|98|i|20107|u|38233|l|ES|");

    user.sendGetGameIcon(3);
    Run(user);
    EXPECT_EQ(LastRequest().plain, "f|90|i|20107|u|1001|p|3|");
    // The icon, its kind and its number are kept from the reply: 3 was asked for, and the number
    // kept is 7.
    EXPECT_STREQ(user.getGameIcon(), "aWNvbg==");
    EXPECT_STREQ(user.getGameIconKind(), "png");
    EXPECT_EQ(user.getGameIconNumber(), 7);

    user.sendGetAdvRSS(-1);
    EXPECT_EQ(Run(user)->data, "<adverts><advert id=\"1\" image=\"ad1.png\"/></adverts>");
    EXPECT_EQ(LastRequest().method, "POST");
}

TEST_F(WebClientTest, EveryRequestTheScreensSendReachesTheServiceAsWritten)
{
    CVXPlayerUser user(Sockets());
    CVXPlayerUserFriend friends(Sockets());
    CVXPlayerMessage mail(Sockets());
    for (CVXPlayerWebComponent* c : std::initializer_list<CVXPlayerWebComponent*> {&user, &friends, &mail}) {
        c->RegisterObserver(&observer);
        c->SetUID("1001");
    }
    struct Case {
        CVXPlayerWebComponent* component;
        // The call is stored and made only when the loop reaches its row, because each component
        // takes one request at a time. Some rows change their argument on the way: photo
        // "s4-2010-01-01 01@02@03" goes as s4, the answer 7 as c|1, and mail type 3 as the list
        // 1,2.
        std::function<int()> send;
        const char* plain;
        const char* method;
    } cases[] = {
        {&user, [&] { return user.sendChangeUserName("ana", "kickoff", "anita"); }, "f|14|i|20107|u|ana|p|kickoff|nu|anita|o|1", "POST"},
        {&user, [&] { return user.sendRetrievalPassword("ana"); }, "f|52|i|20107|u|ana|", "GET"},
        {&user, [&] { return user.sendGetUserGameList("bea", 0, 5); }, "f|63|i|20107|u|1001|d|0|l|5|n|bea|", "GET"},
        {&user, [&] { return user.sendGetReputation(nullptr); }, "f|67|i|20107|u|1001", "GET"},
        {&user, [&] { return user.sendPointUserReputation("bea", 5); }, "f|68|i|20107|u|1001|n|bea|r|5|", "GET"},
        {&user, [&] { return user.sendUploadUserPhoto("s4-2010-01-01 01@02@03"); }, "f|71|i|20107|u|1001|d|s4|", "POST"},
        {&user, [&] { return user.sendGetTrophyIcon(9); }, "f|84|i|20107|u|1001|t|9|", "GET"},
        {&user, [&] { return user.sendGetGameTrophyList(-1); }, "f|86|i|20107|u|1001|", "GET"},
        {&user, [&] { return user.sendGetUserGameTrophyList(2, "bea"); }, "f|87|i|20107|u|1001|p|2|n|bea|", "GET"},
        {&user, [&] { return user.sendGetAttention(); }, "f|99|i|20107|u|1001|", "GET"},
        {&user, [&] { return user.sendDelCustomAvatar("c77"); }, "f|102|i|20107|u|1001|d|c77", "GET"},
        {&friends, [&] { return friends.sendDelUserFriend("bea"); }, "f|60|i|20107|u|1001|n|bea|", "GET"},
        {&friends, [&] { return friends.sendConfirmUserFriend("bea", 7); }, "f|62|i|20107|u|1001|n|bea|c|1|", "GET"},
        {&mail, [&] { return mail.SendDeleteMessage(4); }, "f|78|i|20107|u|1001|m|4|", "GET"},
        {&mail, [&] { return mail.SendGetMySentMessageHeader(3, 0, 10); }, "f|92|i|20107|u|1001|t|1,2|a|0|c|10|", "GET"},
        {&mail, [&] { return mail.SendReadMySentMessage(6); }, "f|93|i|20107|u|1001|m|6|", "GET"},
        {&mail, [&] { return mail.SendDeleteMySentMessage(6); }, "f|94|i|20107|u|1001|m|6|", "GET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        // Cleared so that the report Run returns belongs to this row and not to the one before.
        observer.reports.clear();
        ASSERT_EQ(c.send(), 1);
        const Report* r = Run(*c.component);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, Report::SUCCESS);
        EXPECT_EQ(LastRequest().plain, c.plain);
        EXPECT_EQ(LastRequest().method, c.method);
        EXPECT_EQ(LastRequest().v, "1.2.7");
    }
}

TEST_F(WebClientTest, AvatarsAndAccountInformationAreReadFromTheirLayouts)
{
    CVXPlayerUser user(Sockets());
    user.RegisterObserver(&observer);
    user.SetUID("1001");
    service->SetReply(70, "f|70|r|s|a|s12|t|2010-05-01 10:20:30|");
    user.sendGetUserPhoto(nullptr);
    Run(user);
    // The avatar name is the id, a hyphen and the time with its colons turned into @. Downloading
    // it undoes this: only s12, the part before the first hyphen, is sent.
    EXPECT_STREQ(user.getAvatarId(), "s12-2010-05-01 10@20@30");
    user.sendDownloadAvatar(user.getAvatarId());
    Run(user);
    EXPECT_EQ(LastRequest().plain, "f|101|i|20107|u|1001|d|s12");

    // About another user: every value sits two fields further on.
    std::string info = "f|81|r|s|n|bea|";
    const char* values[14] = {"77", "bea", "bea@example.invalid", "1", "FR", "c9", "2010-01-01", "4.5",
                              "Bea", "Dupont", "1", "1990-02-03", "3600", "12"};
    // Every key is the same "k", so the client can find the values only by their place: the first
    // gives 77, the fifth FR, the tenth Dupont and the fourteenth 12.
    for (const char* v : values)
        info += std::string("k|") + v + "|";
    service->SetReply(81, info);
    user.sendGetUserInfo("bea");
    Run(user);
    EXPECT_EQ(LastRequest().plain, "f|81|i|20107|u|1001|n|bea|");
    EXPECT_STREQ(user.getOtherUserName(), "bea");
    EXPECT_EQ(user.getUserNumber(), 77);
    EXPECT_STREQ(user.getEmail(), "bea@example.invalid");
    EXPECT_STREQ(user.getCountry(), "FR");
    EXPECT_STREQ(user.getLastName(), "Dupont");
    EXPECT_EQ(user.getTotalTrophy(), 12);
    EXPECT_DOUBLE_EQ(user.getUserReputation(), 4.5);

    // The first avatar gets its time appended, with @ for the colons, while c77 is kept as the
    // bare id although a date was sent with it. The last part of each entry is the state, 0 for
    // c77.
    service->SetReply(103, "f|103|r|s|s1^2010-01-01 01:02:03^1|c77^2010-02-02^0");
    user.sendGetAvatarList();
    Run(user);
    ASSERT_EQ(user.getNumberAvatarList(), 2);
    EXPECT_STREQ(user.getUserAvatarId(0), "s1-2010-01-01 01@02@03");
    EXPECT_STREQ(user.getUserAvatarId(1), "c77");
    EXPECT_EQ(user.getUserAvatarState(1), 0);
    EXPECT_EQ(user.getUserAvatarId(2), nullptr);

    // A field longer than anything the client keeps is cut, not written past its room.
    service->SetReply(70, "f|70|r|s|a|" + std::string(5000, 'x') + "|t|now|");
    user.sendGetUserPhoto(nullptr);
    Run(user);
    // The string is built up to its terminator, so this checks both that the 5000 characters were
    // cut to 63 and that the cut text is properly ended.
    EXPECT_EQ(std::string(user.getAvatarId()).size(), 63u);
}

TEST_F(WebClientTest, TheFriendListIsKeptPageByPage)
{
    CVXPlayerUserFriend friends(Sockets());
    friends.RegisterObserver(&observer);
    friends.SetUID("1001");
    // An entry is a list of values split by ^, and the fourth is itself a list split by commas.
    // The sixth, 2, is read back as the state, and the last two, s3 and the time, make up the
    // avatar name.
    for (int i = 0; i < 5; ++i)
        service->friends.push_back("200" + std::to_string(i) + "^friend" + std::to_string(i) +
                                   "^ES^3.5,1,4^20^2^Goalvex^4^ES^s3^2010-06-01 10:00:00");
    // This request brings only the number of friends. The count is 5 while no names are held yet,
    // so a valid-looking index still has to give null.
    friends.sendGetUserFriendsCount();
    Run(friends);
    EXPECT_EQ(friends.GetFriendsCount(), 5);
    EXPECT_EQ(friends.GetName(0), nullptr) << "no page yet";

    // The bar inside the message is the same character that separates the fields; it goes into the
    // request text unchanged. The service adds bea to its list, which makes six friends on the
    // page read next.
    friends.sendAddUserFriend("bea", "Hello | there");
    Run(friends);
    EXPECT_EQ(LastRequest().plain, "f|59|i|20107|u|1001|n|bea|m|Hello | there|");
    friends.sendGetUserFriends(0, 10);
    Run(friends);
    EXPECT_EQ(LastRequest().plain, "f|61|i|20107|u|1001|a|0|c|10|");
    ASSERT_EQ(friends.GetFriendsCount(), 6);
    EXPECT_STREQ(friends.GetName(0), "friend0");
    EXPECT_STREQ(friends.GetName(5), "bea");
    EXPECT_EQ(friends.GetName(6), nullptr);
    EXPECT_EQ(friends.GetName(-1), nullptr);
    EXPECT_EQ(friends.GetState(0), 2);
    EXPECT_EQ(friends.GetGoodReputationCount(0), 4);
    EXPECT_STREQ(friends.GetAvatarId(0), "s3-2010-06-01 10@00@00");
    EXPECT_STREQ(friends.GetCurrentLanguage(0), "ES");

    // A count the fields do not bear out is cut to the friends sent; none is none.
    service->SetReply(61, "f|61|r|s|c|40|x|2000^only^ES^1,0,0^0^0^^0^ES^c1^t|");
    // The reply claims 40 friends but holds one entry, so the count must become 1; trusting the 40
    // would let the getters read entries that were not sent.
    friends.sendGetUserFriends(0, 10);
    Run(friends);
    EXPECT_EQ(friends.GetFriendsCount(), 1);
    service->SetReply(61, "f|61|r|s|c|0|x|");
    friends.sendGetUserFriends(0, 10);
    Run(friends);
    EXPECT_EQ(friends.GetFriendsCount(), 0);
}

TEST_F(WebClientTest, TheMailboxSendsTypeListsAndReadsPages)
{
    CVXPlayerMessage mail(Sockets());
    mail.RegisterObserver(&observer);
    mail.SetUID("1001");
    // The type is a sum of bits sent as a list: 5 is 4 + 1 and goes out as "1,4". A count request
    // with 32 sends an empty list, while a header request sends "32".
    mail.SendGetMessageHeader(5, 0, 0, 10);
    Run(mail);
    EXPECT_EQ(LastRequest().plain, "f|75|i|20107|u|1001|t|1,4|r|0|a|0|c|10|");
    mail.SendGetMessageCount(32, 1);
    Run(mail);
    EXPECT_EQ(LastRequest().plain, "f|74|i|20107|u|1001|t||r|1|") << "32 is not a count type";
    mail.SendGetMessageHeader(32, 0, 0, 10);
    Run(mail);
    EXPECT_EQ(LastRequest().Field("t"), "32");

    const size_t sent = service->RequestCount();
    // The same call with type 2 instead of 1 is accepted below, so the type alone is what gets
    // this one refused, before anything is sent.
    EXPECT_EQ(mail.SendOnlineMessage("bea", 1, "VGl0bGU=", "Qm9keQ==", 8), 0);
    EXPECT_EQ(observer.Last()->function, 77);
    EXPECT_EQ(observer.Last()->code, CVL_ERR_ARGUMENTS);
    EXPECT_EQ(service->RequestCount(), sent);

    mail.SendOnlineMessage("bea", 2, "VGl0bGU=", "Qm9keQ==", 8);
    Run(mail);
    EXPECT_EQ(LastRequest().plain, "f|77|i|20107|u|1001|t|2|l|VGl0bGU=|o|Qm9keQ==|n|bea|");
    // Joins the message just posted, so the page holds two: index 0 is the posted one and index 1
    // is number 9. Index 2 is past the end and gives -1.
    service->messages.push_back("9^4^Second^cid^44^2011-01-01 00:00:00^1");
    mail.SendGetMessageHeader(-1, 0, 0, 10);
    Run(mail);
    ASSERT_EQ(mail.getMsgListCount(), 2);
    EXPECT_EQ(mail.getMsgID(1), 9);
    EXPECT_EQ(mail.getMsgType(1), 4);
    EXPECT_STREQ(mail.getMsgTitle(0), "VGl0bGU=");
    EXPECT_STREQ(mail.getMsgSender(1), "cid");
    EXPECT_EQ(mail.getMsgReadState(1), 1);
    EXPECT_EQ(mail.getMsgID(2), -1);

    service->SetReply(76, "f|76|r|s|Qm9keSB0ZXh0");
    mail.SendReadMessage(9);
    Run(mail);
    EXPECT_STREQ(mail.getMsgBody(), "Qm9keSB0ZXh0");
    // Number 9 was asked for by its id, and the position kept is its index in the page read
    // before.
    EXPECT_EQ(mail.getCurrentMsgPosition(), 1);

    // Each entry is a type followed by three numbers, and the second argument of getMsgCount picks
    // one of them from 0: (4, 1) finds 4^7^2^1 and gives 2. Type 3 has no entry and place 3 does
    // not exist, so both give -1.
    service->SetReply(74, "f|74|r|s|1^3^1^0|2^0^0^0|4^7^2^1|8^0^0^0|16^0^0^0|32^1^1^0|");
    mail.SendGetMessageCount(-1, 0);
    Run(mail);
    EXPECT_EQ(mail.getMsgCount(4, 1), 2);
    EXPECT_EQ(mail.getMsgCount(32, 0), 1);
    EXPECT_EQ(mail.getMsgCount(3, 1), -1);
    EXPECT_EQ(mail.getMsgCount(1, 3), -1);

    // Midnight UTC on a new-year day is the evening before west of Greenwich.
    const char* zone = std::getenv("TZ");
    // Copied before setenv changes the variable, since the pointer from getenv may no longer show
    // the old value afterwards. From then on it serves only to tell unset from set.
    const std::string saved = zone ? zone : "";
    // EST5 is five hours behind UTC with no summer time, so 2011-01-01 00:00:00 becomes 2010-12-31
    // 19:00:00. The tzset call after it makes the C library read the new zone.
    setenv("TZ", "EST5", 1);
    tzset();
    // EXPECT, not ASSERT: a failure must still run the lines that put the zone back, as it belongs
    // to the whole process and would shift times in later tests.
    EXPECT_STREQ(mail.getMsgCreatedTime(1), "2010-12-31 19:00:00");
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(WebClientTest, LeaderboardPagesWithAndWithoutThePlayer)
{
    CVXPlayerLeaderboard board(Sockets());
    board.RegisterObserver(&observer);
    service->SetReply(12, "f|12|r|s|n|1|ana|900|2|bea|850|");
    // The -1 leaves the l field out, while the later call with 2 sends l|2. No SetUID was called,
    // so u goes out empty.
    board.sendRankGet(-1, 0, 1);
    Run(board);
    EXPECT_EQ(LastRequest().plain, "f|12|i|20107|u||p|0|t|1|");
    EXPECT_EQ(board.getLeaderboardSize(), 2);
    EXPECT_STREQ(board.getLeaderboardEntryPlayerName(1), "bea");
    EXPECT_EQ(board.getCurrentPlayerLeaderboardPosition(), CVXPlayerLeaderboard::kNoValue);
    // The y announces the player's own entry ahead of the list. Its position is -1, so the score
    // after it, 0, must be read as kNoValue and not as a real score of zero. The page that follows
    // replaces the earlier two entries with one.
    service->SetReply(12, "f|12|r|s|y|-1|x|0|1|ana|900|");
    board.sendRankGet(2, 0, 1);
    Run(board);
    EXPECT_EQ(LastRequest().Field("l"), "2");
    EXPECT_EQ(board.getCurrentPlayerLeaderboardScore(), CVXPlayerLeaderboard::kNoValue);
    EXPECT_EQ(board.getLeaderboardSize(), 1);
    EXPECT_EQ(board.getLeaderboardEntryPlayerScore(0), 900);
    EXPECT_EQ(board.getLeaderboardEntryPlayerScore(1), CVXPlayerLeaderboard::kNoValue);
}

} // namespace
