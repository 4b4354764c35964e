// The socket layer and the HTTP client against the test service on loopback, each test in its
// own network namespace: how replies are framed and split, what is refused, the host cache, the
// per-request host of a whole-URL GET, upload progress and TLS with a CA made by the test.
#include "link/service/OnlineFixture.h"
#include "link/service/VXPlayerHttp.h"
#include "link/service/SSEncDec.h"
#include "link/service/Win32Socket.h"

#include <memory>

#include <string>

namespace {

using gvtest::TestService;

// The tests drive a real client against a service on loopback and compare what each side saw. A
// test sets the service's reply first; Fetch then starts a GET and pumps UpdateRequest until the
// request is over, folding the outcome into one string: the body, "<refused>" or "<error>".
// Afterwards the service's recorded requests show what was sent. The socket factory behind
// Sockets() is shared by the clients of a test, so its host cache and CA file carry over from one
// client to the next.
class HttpTest : public gvtest::OnlineNetTest {
protected:
    // Sends a GET through a client for host and runs it to its end; the body, or "<error>".
    std::string Fetch(CVXPlayerHttp& http, const char* url = "http://127.0.0.1/xplayer/gateway.php")
    {
        // The encoder hands over an array, so the array form of unique_ptr frees it. The 61 in the
        // text is the number under which the tests store their reply with SetReply.
        std::unique_ptr<char[]> blob(SSEncDec_String2Blob("f|61|i|20107|u|1001|a|0|c|10|"));
        // The joined query is a temporary that ends with this condition, so its pointer is valid
        // during sendByGet but no longer while the request is pumped.
        if (!http.sendByGet(url, (std::string("b=") + blob.get()).c_str()))
            return "<refused>";
        Pump([&] { http.UpdateRequest(); }, [&] { return !http.IsInProgress(); });
        if (http.IsErrorOccurred())
            return "<error>";
        // Built from pointer and length, so a zero byte would not shorten the body. A reply
        // without a body gives "", which stays distinct from "<error>".
        return http.GetResponse() ? std::string(http.GetResponse(), std::size_t(http.GetResponseLen())) : "";
    }
};

TEST_F(HttpTest, RepliesAreTakenApartHoweverTheyAreFramedAndSplit)
{
    TestService service;
    ASSERT_TRUE(service.Running());
    // These 38 bytes give four chunks at a chunk size of 12 (12, 12, 12, 2) and eight at a size of
    // 5.
    const std::string body = "f|61|r|s|c|3|x|alpha^1|beta^2|gamma^3|";
    service.SetReply(61, body);
    struct Case {
        const char* name;
        TestService::Framing framing;
        int chunk, piece;
    } cases[] = {
        {"length", TestService::LENGTH, 0, 0},
        {"length, header and body in small reads", TestService::LENGTH, 0, 7},
        {"length header in small letters", TestService::LENGTH_LOWER_CASE, 0, 0},
        {"three chunks and more", TestService::CHUNKED, 12, 0},
        {"one chunk", TestService::CHUNKED, 0, 0},
        {"chunks split across reads", TestService::CHUNKED, 5, 3},
        {"ended by the close", TestService::CLOSE_DELIMITED, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestService::Shape shape;
        shape.framing = c.framing;
        shape.chunkSize = c.chunk;
        shape.pieceSize = c.piece;
        service.SetShape(shape);
        // A new client for each framing, so no parser state or leftover bytes of one reply can
        // help or spoil the next.
        CVXPlayerHttp http(Sockets(), "127.0.0.1", "1.2.7", "/xplayer/gateway.php");
        EXPECT_EQ(Fetch(http), body);
    }
    // The shape alters the reply and not the request, so looking at the first of the seven
    // requests is enough.
    const TestService::Request first = service.Requests().front();
    EXPECT_EQ(first.method, "GET");
    // The request line carries the whole URL, and the client appends the version given to its
    // constructor. The expected text reuses the received b value, so the test need not predict the
    // encoding; the next check compares its decoded form.
    EXPECT_EQ(first.target, "http://127.0.0.1/xplayer/gateway.php?b=" + first.b + "&v=1.2.7");
    EXPECT_EQ(first.plain, "f|61|i|20107|u|1001|a|0|c|10|");
    EXPECT_EQ(first.headers.at("host"), "127.0.0.1");
}

TEST_F(HttpTest, RepliesThatAreCutShortDamagedOrRefusedEndInAnError)
{
    TestService service;
    ASSERT_TRUE(service.Running());
    service.SetReply(61, "f|61|r|s|0123456789abcdef");
    struct Case {
        const char* name;
        // The ten cases below fill this array exactly and n is not checked against its size, so
        // another case needs a larger array.
        TestService::Shape shape;
    } cases[5 + 5];
    int n = 0;
    cases[n].name = "closed before the announced length";
    // The increment sits in the last assignment of each case. A line added after it would change
    // the following case instead.
    cases[n++].shape.cutAfter = 5;
    cases[n].name = "chunked, closed before the last chunk";
    cases[n].shape.framing = TestService::CHUNKED;
    cases[n].shape.chunkSize = 4;
    cases[n++].shape.cutAfter = 8;
    cases[n].name = "status 500";
    cases[n++].shape.status = 500;
    cases[n].name = "not HTTP";
    cases[n++].shape.raw = "hello there\r\n\r\nf|61|r|s|";
    cases[n].name = "a chunk size that is not hexadecimal";
    cases[n++].shape.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n";
    cases[n].name = "chunk data not closed by CR LF";
    // The chunk announces 2 bytes and "ab" fills it, so XX stands where the closing CR LF belongs.
    cases[n++].shape.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabXX0\r\n\r\n";
    cases[n].name = "a negative length";
    cases[n++].shape.raw = "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nf|61|r|s|";
    cases[n].name = "a length beyond the cap";
    // The number is also beyond a 32-bit int (2147483647), so it must not wrap into a small,
    // acceptable length.
    cases[n++].shape.raw = "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nf|61|r|s|";
    cases[n].name = "two different lengths";
    // The body has 9 bytes, so the second header alone would be believable; the disagreement is
    // what must fail. The names differ in case, so they have to be matched without regard to it.
    cases[n++].shape.raw = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\ncontent-length: 9\r\n\r\nf|61|r|s|";
    cases[n].name = "a chunk beyond the cap";
    // Hexadecimal fffffff is 268435455, which still fits a 32-bit int, so it is the cap that has
    // to stop it and not an overflow.
    cases[n++].shape.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffff\r\nab";
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].name);
        service.SetShape(cases[i].shape);
        CVXPlayerHttp http(Sockets(), "127.0.0.1", "1.2.7", "/");
        ::testing::internal::CaptureStderr();
        // Nothing between starting and ending the capture may leave the loop body, as the test
        // framework allows one stderr capture at a time. This check does not return on failure.
        EXPECT_EQ(Fetch(http), "<error>");
        const std::string log = ::testing::internal::GetCapturedStderr();
        // A chunked body the client cannot take apart ends the request with a line that says so.
        const std::string name = cases[i].name;
        // rfind with position 0 tests for a prefix. Three cases match; "chunked, closed before the
        // last chunk" does not, so no log line is demanded for a reply that was merely cut off.
        if (name.rfind("a chunk", 0) == 0 || name.rfind("chunk data", 0) == 0)
            EXPECT_NE(log.find("the chunked reply from 127.0.0.1 is not one the game reads"), std::string::npos) << log;
    }
}

TEST_F(HttpTest, RequestsThatWouldNotFitAreRefusedNotCut)
{
    // No service runs here: each call has to be turned down at once by its return value, before
    // any connection matters.
    CVXPlayerHttp http(Sockets(), "127.0.0.1", "1.2.7", "/");
    EXPECT_FALSE(http.sendByGet("http://127.0.0.1/x", std::string(1000, 'B').c_str()));
    // A refused call leaves the client idle, so the same client can be used for the attempts that
    // follow.
    EXPECT_FALSE(http.IsInProgress());
    EXPECT_FALSE(http.sendByGet(("http://127.0.0.1/" + std::string(1020, 'p')).c_str()));
    EXPECT_FALSE(http.sendByGet("not a url"));
    int length = 10;
    // The ten data bytes and the body field are short, leaving the 900-character file name as the
    // oversized part.
    EXPECT_FALSE(http.sendVideoByPost("http://127.0.0.1/x", "b=B", "0123456789", length, std::string(900, 'f').c_str()));
    EXPECT_FALSE(http.sendByPost("http://127.0.0.1/x", nullptr));
}

TEST_F(HttpTest, AWholeUrlFetchGoesToItsHostForThatRequestOnly)
{
    TestService service;
    ASSERT_TRUE(service.Running());
    service.SetFile("/feed/news_en.xml", "<rss/>");
    service.SetReply(61, "f|61|r|s|");
    CVXPlayerHttp http(Sockets(), "127.0.0.2", "1.2.7", "/");
    ASSERT_TRUE(http.sendByGet("http://127.0.0.3/feed/news_en.xml"));
    Pump([&] { http.UpdateRequest(); }, [&] { return !http.IsInProgress(); });
    EXPECT_EQ(std::string(http.GetResponse()), "<rss/>");
    EXPECT_EQ(Fetch(http, "http://127.0.0.2/xplayer/gateway.php"), "f|61|r|s|");
    const std::vector<TestService::Request> requests = service.Requests();
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].localAddress, "127.0.0.3");
    EXPECT_EQ(requests[0].headers.at("host"), "127.0.0.3");
    // Without a query argument the URL goes out unchanged, with no version added to it.
    EXPECT_EQ(requests[0].target, "http://127.0.0.3/feed/news_en.xml");
    EXPECT_EQ(requests[1].localAddress, "127.0.0.2") << "the client's own host again";
    EXPECT_EQ(requests[1].headers.at("host"), "127.0.0.2");
}

TEST_F(HttpTest, TheHostCacheMakesRoomForAFifthHost)
{
    TestService service;
    ASSERT_TRUE(service.Running());
    service.SetReply(61, "f|61|r|s|ok");
    // Six different names pass through the cache, and the first comes back at the end to show that
    // a host asked for early can still be reached after the others.
    for (const char* host : {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "localhost", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        CVXPlayerHttp http(Sockets(), host, "1.2.7", "/");
        EXPECT_EQ(Fetch(http, (std::string("http://") + host + "/g").c_str()), "f|61|r|s|ok");
        EXPECT_LE(Sockets().GetHostCacheCount(), CWin32Socket::kHostCacheSize);
    }
    // Inside the loop the count may still be growing; at the end the cache must be full, so making
    // room may not empty it.
    EXPECT_EQ(Sockets().GetHostCacheCount(), CWin32Socket::kHostCacheSize);
}

TEST_F(HttpTest, TheLobbysConnectByNameReportsTheConnectionOnTheNextCall)
{
    TestService service;
    ASSERT_TRUE(service.Running());
    // The caller owns this socket and deletes it at the end of the test.
    CVXPlayerSocket* socket = Sockets().GetSocket("127.0.0.1", 80, nullptr);
    int result = 0, calls = 0;
    Pump([&] {
        result = socket->ConnectByName("127.0.0.1");
        // Counting the calls shows the two steps: the call that completes the connection still
        // returns 0, and a later one returns non-zero. A failed connect is watched for separately
        // because the result alone could not tell it from waiting.
        ++calls;
    }, [&] { return result != 0 || socket->GetConnectState() == CVXPlayerSocket::CONNECT_FAILED; });
    EXPECT_NE(result, 0);
    EXPECT_GE(calls, 2) << "the call that connects returns 0";
    EXPECT_EQ(socket->GetConnectState(), CVXPlayerSocket::CONNECT_CONNECTED);
    EXPECT_EQ(socket->Select(2), 1);
    const char ping[] = "GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // The array's closing zero byte is not part of the request, hence the minus one. The empty
    // line in the text ends the headers, so the service can count a complete request.
    EXPECT_EQ(socket->Send(ping, int(sizeof ping - 1)), int(sizeof ping - 1));
    EXPECT_TRUE(service.WaitForRequests(1));
    delete socket;
}

TEST_F(HttpTest, UnreachableAndReservedHostsFail)
{
    // Nothing listens: the connect fails.
    CVXPlayerHttp closed(Sockets(), "127.0.0.1", "1.2.7", "/");
    // The result is "<error>" and not "<refused>": sendByGet accepts the request and the failure
    // shows up while it is pumped.
    EXPECT_EQ(Fetch(closed), "<error>");
    // The reserved domain is never sent to a resolver and fails at once.
    CVXPlayerHttp reserved(Sockets(), "service.goalvex.invalid", "1.2.7", "/");
    EXPECT_EQ(Fetch(reserved, "http://service.goalvex.invalid/x"), "<error>");
}

TEST_F(HttpTest, AnUploadReportsItsProgressUpTo99UntilItIsSent)
{
    TestService service;
    ASSERT_TRUE(service.Running());
    service.SetReply(106, "f|106|r|s|");
    CVXPlayerHttp http(Sockets(), "127.0.0.1", "1.2.7", "/");
    const std::string data(60000, 'z');
    int length = int(data.size());
    ASSERT_TRUE(http.sendVideoByPost("http://127.0.0.1/x", "b=BWV", data.data(), length, "vid4711"));
    std::vector<int> seen;
    Pump([&] {
        http.UpdateRequest();
        // Sampled after every update, including the one that finishes the request, so the last
        // entry is the final value.
        seen.push_back(http.GetSendProgress());
    }, [&] { return !http.IsInProgress(); });
    ASSERT_FALSE(http.IsErrorOccurred());
    int first = 0;
    for (int p : seen)
        if (p && !first)
            first = p;
    // The first step must stand for 2048 bytes: 204800 / 60000 is 3 in whole numbers. A first
    // write of 4096 bytes would show 6.
    EXPECT_EQ(first, 2048 * 100 / length);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]);
    // Progress stays at 99 even when the reply is in, so a caller has to learn of the end from
    // IsInProgress and not wait for 100.
    EXPECT_EQ(seen.back(), 99);
    const TestService::Request r = service.Requests().at(0);
    EXPECT_EQ(r.fileName, "vid4711");
    EXPECT_EQ(r.fileData, data);
    EXPECT_EQ(r.v, "1.2.7");
    // The announced length has to cover the whole body, the wrapping around the file data
    // included.
    EXPECT_EQ(std::to_string(r.body.size()), r.headers.at("content-length"));
}

TEST_F(HttpTest, HttpsVerifiesTheServiceCertificate)
{
    gvtest::TestCA ca({"127.0.0.1", "localhost"});
    ASSERT_TRUE(ca.Ok());
    TestService service(ca.ServerContext());
    ASSERT_TRUE(service.Running());
    service.SetReply(61, "f|61|r|s|secure");
    // Set on the shared factory before the clients exist, as their connections are checked against
    // it.
    Sockets().SetCAFile(ca.CAFile().c_str());
    for (const char* host : {"127.0.0.1", "localhost"}) {
        CVXPlayerHttp http(Sockets(), host, "1.2.7", "/", true);
        EXPECT_EQ(Fetch(http, (std::string("https://") + host + "/g").c_str()), "f|61|r|s|secure") << host;
    }
    // A name the certificate does not hold is refused.
    CVXPlayerHttp other(Sockets(), "127.0.0.2", "1.2.7", "/", true);
    // This address also leads to the running service, so the connection itself can succeed and the
    // name is what fails.
    EXPECT_EQ(Fetch(other, "https://127.0.0.2/g"), "<error>");
    // So is a certificate from an authority the client does not trust.
    gvtest::TestCA stranger({"127.0.0.1"});
    // The second authority covers the same address, and the service keeps its first certificate,
    // so only the issuer is wrong. The new file must count even though earlier connections used
    // the old one.
    Sockets().SetCAFile(stranger.CAFile().c_str());
    CVXPlayerHttp untrusted(Sockets(), "127.0.0.1", "1.2.7", "/", true);
    EXPECT_EQ(Fetch(untrusted, "https://127.0.0.1/g"), "<error>");
    // The two are the successful fetches of the loop. Both failures must come before the request
    // is written.
    EXPECT_EQ(service.RequestCount(), 2u) << "nothing was sent over the refused connections";
}

} // namespace
