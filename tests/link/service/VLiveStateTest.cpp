// The online states' non-drawing base and its session: the shared clients' life, the keep-alive
// watch, the routing of chat callbacks and invitations, error texts, input checks, the country table and
// the cache files of the online data folder.
#include "engine/GLImage.h"
#include "link/service/OnlineFiles.h"
#include "link/service/OnlineLoginChain.h"
#include "link/service/OnlineState.h"
#include "link/service/VLiveState.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/XPApi.h"
#include "platform/AppPath.h"
#include "screens/online/ScreenHostFake.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {


using gvtest::FileExists;
using gvtest::TempDir;
using gvtest::WriteFileBytes;

// A concrete state that takes whatever id it is given, so one class can stand for the menu, login,
// chat or edit page. It counts the calls and messages the tests check and leaves request failures,
// timeouts and invitations to CVLiveState, whose handling is what is being tested.
class FakeState : public CVLiveState {
public:
    // Two ways to be made: through a host, which puts the state among the observers, or from a
    // session alone, which gives a hostless state.
    FakeState(CVLiveStateHandler* host, int id) : CVLiveState(host, false), m_nId(id) {}
    FakeState(COnlineSession& session, int id) : CVLiveState(session, false), m_nId(id) {}
    void SwitchState() override { ++switched; }
    int State() override { return m_nId; }
    bool IsProcess() override { return busy; }
    // Only a state with the chat id keeps the message, as "room/nick:text". Any other id hands it
    // to the base class, which looks for the chat screen; overriding this without that call would
    // cut off the routing under test.
    void OnChatRoomMessage(const char* room, const char* nick, const char* text) override
    {
        if (m_nId == CVLIVE_STATE_CHAT)
            messages.push_back(std::string(room) + "/" + nick + ":" + text);
        else
            CVLiveState::OnChatRoomMessage(room, nick, text);
    }

    // Goes up when the state above is popped and this one is on top again.
    int switched = 0;
    bool busy = false;
    std::vector<std::string> messages;

private:
    int m_nId;
};

// The one test host, with a helper that pushes a plain state of an id.
class FakeHost : public gvtest::ScreenHostFake {
public:
    // Without a session the host still has one, reached through Session(). The invitation hook
    // clears the login client's observer, so a test can tell whether the state registers itself
    // again afterwards.
    explicit FakeHost(COnlineSession* session = nullptr) : gvtest::ScreenHostFake(false, session)
    {
        // The invitation screen takes the observer role while it is made.
        onInvitation = [this] { Session().m_cv_login->RegisterObserver(nullptr); };
    }
    explicit FakeHost(COnlineSession& session) : FakeHost(&session) {}
    // The host's stack holds the new state; the returned pointer is borrowed and must not be
    // deleted while the state is still listed there.
    FakeState* Push(int id)
    {
        auto* s = new FakeState(this, id);
        PushCVLiveState(s);
        return s;
    }
};

class VLiveStateTest : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override
    {
        // Points the application path into this test's temporary folder, so the online data folder
        // and oconf.bar are looked for there and not in the user's own files.
        setApplicationPath((dir.Path() + "/goalvex").c_str());
    }
    // The path is global, so it is reset before the temporary folder goes; otherwise the next test
    // would start with a path to a removed folder.
    void TearDown() override { setApplicationPath(nullptr); }
};

// A cached picture that does not decode goes from the folder, named, so the next look fetches it
// again; one larger than any reply of the service is set aside unread.
TEST_F(VLiveStateTest, ACachedPictureThatIsDamagedOrTooLargeLeavesTheFolderNamed)
{
    // The folder has to exist before the test writes into it by hand, past the save functions.
    ASSERT_TRUE(MakeOnlineDataFolder());
    const std::string folder = OnlineDataFolder();
    // A correct PNG signature followed by plain text: the file looks like a picture by its first
    // bytes but cannot be decoded.
    ASSERT_TRUE(WriteFileBytes(folder + "av_cut.png", gvtest::Bytes("\x89PNG\r\n\x1a\n cut short")));
    ::testing::internal::CaptureStderr();
    std::unique_ptr<CGLImage> picture(CVLiveState::LoadPicFromLocal("av_cut"));
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsNull()) << "the placeholder stands in";
    EXPECT_NE(log.find(folder + "av_cut.png is not a picture the game reads: removed"), std::string::npos) << log;
    EXPECT_FALSE(FileExists(folder + "av_cut.png"));

    ASSERT_TRUE(WriteFileBytes(folder + "av_big.png", gvtest::Bytes("")));
    // Stretches the empty file to 64 MiB (64 << 20 = 67,108,864 bytes) without writing them, so
    // the size limit is tested cheaply.
    ASSERT_EQ(::truncate((folder + "av_big.png").c_str(), 64l << 20), 0);
    ::testing::internal::CaptureStderr();
    picture.reset(CVLiveState::LoadPicFromLocal("av_big"));
    log = ::testing::internal::GetCapturedStderr();
    // Unlike the undecodable picture, which gives a placeholder object, the oversized one gives
    // null, and its file is renamed to .bad rather than deleted.
    EXPECT_EQ(picture, nullptr);
    EXPECT_NE(log.find("av_big.png is damaged (larger than"), std::string::npos) << log;
    EXPECT_TRUE(FileExists(folder + "av_big.png.bad"));
}

TEST_F(VLiveStateTest, SharedClientsLiveWhileTheServiceIsOpen)
{
    COnlineSession session;
    EXPECT_FALSE(session.IsServiceOpen());
    EXPECT_EQ(session.m_cv_login, nullptr);
    session.OpenService();
    ASSERT_NE(session.m_cv_login, nullptr);
    ASSERT_NE(session.m_cv_chat, nullptr);
    CVXPlayerLogin* client = session.m_cv_login;
    {
        // The host lives in an inner block, so its states are gone before CloseService takes away
        // the clients they were registered with.
        FakeHost host(session);
        FakeState* login = host.Push(CVLIVE_STATE_LOGIN);
        FakeState* menu = host.Push(CVLIVE_STATE_MENU);
        EXPECT_EQ(session.m_cv_login, client) << "a second state shares the clients";
        EXPECT_EQ(client->GetObserver(), menu) << "the newest state observes";
        EXPECT_EQ(session.m_cv_chat->GetChatObserver(), menu);

        host.PopCVLiveState(true);
        EXPECT_EQ(client->GetObserver(), login) << "the state on top again observes";
        EXPECT_EQ(login->switched, 1);
        // Deleting a state that still observes leaves no client pointing at it.
        delete host.popped.back();
        // The entry goes together with the object, so the host's list keeps no pointer to a
        // deleted state.
        host.popped.pop_back();
        // The deleted menu was no longer the observer, so its end must leave the login state's
        // registration alone. Deleting the login state, which is the observer, has to clear it.
        EXPECT_EQ(client->GetObserver(), login);
        delete host.stack.back();
        host.stack.pop_back();
        EXPECT_EQ(client->GetObserver(), nullptr);
        EXPECT_EQ(session.m_cv_login, client) << "the clients outlive the states";
    }
    // A state without a host observes nothing.
    {
        FakeState hostless(session, CVLIVE_STATE_LOBBY);
        EXPECT_EQ(session.m_cv_user->GetObserver(), nullptr);
    }
    session.CloseService();
    EXPECT_EQ(session.m_cv_login, nullptr);
    EXPECT_EQ(session.m_cv_chat, nullptr);
}

TEST_F(VLiveStateTest, TwoSessionsKeepTheirOwnState)
{
    // Both sessions exist from the start but only a is opened, so anything they shared would show
    // up in b.
    COnlineSession a, b;
    a.OpenService();
    a.OnlineState().m_nState = COnlineState::STATE_SEARCHING;
    a.OnlineState().m_nMatchState = ONLINE_MATCH_RANKED;
    // Two failures are already counted, so the single one sent below is the third and makes a's
    // watch give up.
    a.m_iKeepFailedCount = 2;
    std::snprintf(a.OnlineState().m_szPartnerName, sizeof a.OnlineState().m_szPartnerName, "%s", "ann");
    EXPECT_FALSE(b.IsServiceOpen()) << "opening one session's service opens no other";
    EXPECT_EQ(b.OnlineState().m_nState, 0);
    EXPECT_EQ(b.OnlineState().m_nMatchState, 0);
    EXPECT_EQ(b.m_iKeepFailedCount, 0);
    EXPECT_STREQ(b.OnlineState().m_szPartnerName, "");
    EXPECT_EQ(b.OnlineState().m_iJoinLobby, -1);
    // A watch that gives up in one session tells only its own host.
    FakeHost hostA(a);
    b.OpenService();
    FakeHost hostB(b);
    hostA.Push(CVLIVE_STATE_MENU)->OnRequestFailure(FN_KEEP_ALIVE, 41);
    EXPECT_EQ(hostA.disconnects, 1);
    EXPECT_EQ(hostB.disconnects, 0);
    EXPECT_EQ(b.m_iKeepFailedCount, 0);
    EXPECT_NE(a.m_cv_login, b.m_cv_login);
    // Each has its own socket layer and clock, news feed and login chain.
    const int bNow = b.GetTime();
    a.Sockets().SetClockOffset(600000);
    EXPECT_GE(XP_API_ELAPSED(a.GetTime(), bNow), 600000);
    EXPECT_LT(XP_API_ELAPSED(b.GetTime(), bNow), 600000);
    EXPECT_NE(&a.Sockets(), &b.Sockets());
    // 59 is the length of the literal without its terminator; change the two together.
    a.NewsFeed().ParseFeed("<rss><channel><item><title>a</title></item></channel></rss>", 59);
    EXPECT_EQ(a.NewsFeed().GetCount(), 1);
    EXPECT_EQ(b.NewsFeed().GetCount(), 0);
    a.LoginChain().SendLogin("ann", "secret", 0, nullptr, "EN");
    EXPECT_TRUE(a.LoginChain().IsPending());
    EXPECT_FALSE(b.LoginChain().IsPending());
}

TEST_F(VLiveStateTest, KeepAliveWatchQueuesOneDisconnectionOnTheThirdFailure)
{
    struct Case {
        const char* name;
        int top;
        // Function 16 counts with any of the codes used here, and code -2 counts for functions 0
        // and 24 as well. In the row of other failures only {16, 41} counts, so the total stays at
        // 1, below the limit of 3.
        std::vector<std::pair<int, int>> failures; // function, code
        // Asks for one successful keep-alive after the second failure.
        bool successBetween;
        int disconnects;
    };
    const Case cases[] = {
        {"three failed keep-alives", CVLIVE_STATE_MENU, {{16, 41}, {16, 7}, {16, 0}}, false, 1},
        {"lost links count too", CVLIVE_STATE_MENU, {{0, -2}, {24, -2}, {16, 41}}, false, 1},
        {"other failures do not count", CVLIVE_STATE_MENU, {{24, 41}, {30, 7}, {16, 41}, {2, 60}}, false, 0},
        {"a success in between starts over", CVLIVE_STATE_MENU, {{16, 41}, {16, 41}, {16, 41}, {16, 41}}, true, 0},
        {"more failures queue nothing more", CVLIVE_STATE_MENU, {{16, 1}, {16, 1}, {16, 1}, {16, 1}, {16, 1}}, false, 1},
        {"the login page is never watched", CVLIVE_STATE_LOGIN, {{16, 1}, {16, 1}, {16, 1}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each row, so no row starts with failures counted in the one before.
        FakeHost host;
        FakeState* top = host.Push(c.top);
        for (std::size_t i = 0; i < c.failures.size(); ++i) {
            top->OnRequestFailure(c.failures[i].first, c.failures[i].second);
            // With four failures the count runs 1, 2, back to 0, then 1, 2. Without the reset the
            // third failure would already disconnect.
            if (c.successBetween && i == 1)
                top->OnRequestSuccess(FN_KEEP_ALIVE, nullptr, 0);
        }
        EXPECT_EQ(host.disconnects, c.disconnects);
        if (c.disconnects)
            EXPECT_EQ(host.disconnectReturn, top);
    }
}

TEST_F(VLiveStateTest, TimeoutsAndLostChatGoThroughTheWatch)
{
    FakeHost host;
    host.Push(CVLIVE_STATE_MENU);
    FakeState* top = host.Push(CVLIVE_STATE_PROFILE);
    // Stands in for the session's owner and records only that the session was lost; the other two
    // overrides are there to make the class complete.
    struct Owner : IOnlineSessionOwner {
        int lost = 0;
        void OnOnlineSessionLost() override { ++lost; }
        bool IsOnlineHubCurrent() const override { return false; }
        void OnAutoStartGame(int, const char*) override {}
    } owner;
    host.Session().SetOwner(&owner);
    top->OnRequestTimeout(FN_KEEP_ALIVE);
    top->OnNetworkError();
    EXPECT_EQ(host.disconnects, 0);
    // The timeout and the network error add one each, which is still one short of a disconnection.
    EXPECT_EQ(host.Session().m_iKeepFailedCount, 2);
    // Back to zero, so the disconnection that follows can only come from the lost chat link and
    // not from a third counted failure.
    host.Session().m_iKeepFailedCount = 0;
    // A lost chat link ends the session at once.
    top->OnChatDisconnect(9);
    EXPECT_EQ(host.disconnects, 1);
    EXPECT_EQ(owner.lost, 1);
}

TEST_F(VLiveStateTest, TheEditScreenClosesBeforeTheDisconnectionAndInvitations)
{
    FakeHost host;
    FakeState* profile = host.Push(CVLIVE_STATE_PROFILE);
    FakeState* edit = host.Push(CVLIVE_STATE_EDIT);
    // Starts at two so that one failure is enough to trigger the disconnection.
    host.Session().m_iKeepFailedCount = 2;
    edit->OnRequestFailure(FN_KEEP_ALIVE, 41);
    EXPECT_EQ(host.GetCurState(), profile);
    // The edit screen is popped first, so the state to return to is the profile below it and not
    // the screen just closed.
    EXPECT_EQ(host.disconnectReturn, profile);

    FakeState* edit2 = host.Push(CVLIVE_STATE_EDIT);
    edit2->OnChatRoomInvitation("room@conf", "ann", "play?", "secret");
    EXPECT_EQ(host.GetCurState(), profile);
    ASSERT_EQ(host.invitations.size(), 1u);
    // The room and the sender reach the host; the fake joins them into one string.
    EXPECT_EQ(host.invitations[0], "room@conf from ann");
    // The state re-registers after the invitation screen was made.
    EXPECT_EQ(host.Session().m_cv_login->GetObserver(), edit2);
}

TEST_F(VLiveStateTest, InvitationsOnTheLoginPageAreDropped)
{
    FakeHost host;
    FakeState* login = host.Push(CVLIVE_STATE_LOGIN);
    login->OnChatRoomInvitation("room@conf", "ann", "", "");
    EXPECT_TRUE(host.invitations.empty());
}

TEST_F(VLiveStateTest, RoomCallbacksReachTheChatScreenOnTheStack)
{
    FakeHost host;
    host.Push(CVLIVE_STATE_MENU);
    FakeState* chat = host.Push(CVLIVE_STATE_CHAT);
    FakeState* friends = host.Push(CVLIVE_STATE_FRIENDS);
    // The message arrives at the friends screen on top; the chat screen below it must receive it,
    // so the search covers the stack and not just its top.
    friends->OnChatRoomMessage("r@c", "bob", "hi");
    ASSERT_EQ(chat->messages.size(), 1u);
    EXPECT_EQ(chat->messages[0], "r@c/bob:hi");
    // Without a chat screen nothing happens.
    FakeHost bare;
    // With no chat state to be found, the call must simply return.
    bare.Push(CVLIVE_STATE_MENU)->OnChatRoomMessage("r@c", "bob", "hi");
}

TEST_F(VLiveStateTest, HostlessStatesUseTheServiceHost)
{
    FakeHost host;
    host.Push(CVLIVE_STATE_LOGIN);
    FakeState* menu = host.Push(CVLIVE_STATE_MENU);
    // Gives the session a host to fall back on; the lobby state has none of its own and reports
    // its disconnection through this one.
    host.Session().SetServiceHost(&host);
    FakeState lobby(host.Session(), CVLIVE_STATE_LOBBY);
    EXPECT_EQ(host.Session().m_cv_login->GetObserver(), menu) << "a hostless state takes no observer role";
    host.Session().m_iKeepFailedCount = 2;
    lobby.OnRequestFailure(FN_KEEP_ALIVE, 41);
    EXPECT_EQ(host.disconnects, 1);
    // The lobby is not on the stack, so the return state is the menu, the host's top.
    EXPECT_EQ(host.disconnectReturn, menu);
}

TEST_F(VLiveStateTest, BackPopsTheState)
{
    FakeHost host;
    FakeState* menu = host.Push(CVLIVE_STATE_MENU);
    FakeState* trophies = host.Push(CVLIVE_STATE_TROPHY);
    // Item 1 leaves the stack as it is; item 0 is the way back.
    trophies->OnMenuItemClicked(1);
    EXPECT_EQ(host.GetCurState(), trophies);
    trophies->OnMenuItemClicked(0);
    EXPECT_EQ(host.GetCurState(), menu);
    EXPECT_EQ(menu->switched, 1);
}

TEST(VLiveStateTables, ErrorTexts)
{
    // Pairs of error code and text id. The last four, -2, 0, 50 and -100, have no text of their
    // own and share the general one, 136.
    const std::pair<int, int> cases[] = {
        {41, 137}, {46, 138}, {47, 139}, {48, 141}, {49, 142}, {54, 143}, {55, 184}, {60, 144},
        {62, 145}, {63, 146}, {65, 147}, {67, 176}, {69, 185}, {70, 207}, {93, 217}, {1000, 149},
        {1001, 154}, {1002, 155}, {1003, 190}, {1004, 140}, {-2, 136}, {0, 136}, {50, 136}, {-100, 136},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(CVLiveState::GetErrorTextId(code), text) << "code " << code;
}

TEST(VLiveStateTables, InputChecks)
{
    struct Case {
        const char* text;
        bool input;
        bool email;
    };
    // CheckInput takes letters, digits and the underscore; CheckEmail also takes the hyphen, the
    // at sign, the dot and bytes above ASCII, but no space. Both accept an empty text and refuse
    // null.
    const Case cases[] = {
        {"", true, true},        {"Abc_09", true, true}, {"a b", false, false}, {"a-b", false, true},
        {"x@y.z", false, true},  {"\xe9t\xe9", false, true}, {nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(CVLiveState::CheckInput(c.text), c.input);
        EXPECT_EQ(CVLiveState::CheckEmail(c.text), c.email);
    }
}

TEST(VLiveStateTables, Countries)
{
    // Valid indexes run from 1 to 83; the values just outside, 0 and 84, and a negative one give
    // an empty code.
    const std::pair<int, const char*> byIndex[] = {
        {1, "US"}, {19, "FR"}, {72, "ES"}, {80, "GB"}, {83, "VE"}, {0, ""}, {84, ""}, {-1, ""},
    };
    for (const auto& [index, code] : byIndex) {
        EXPECT_STREQ(CVLiveState::IndexToCountry(index), code) << index;
        // The way back is checked for real codes only: an unknown code gives 1, so an empty one
        // could not return to 0, 84 or -1.
        if (*code)
            EXPECT_EQ(CVLiveState::CountryToIndex(code), index) << code;
    }
    EXPECT_EQ(CVLiveState::CountryToIndex("XX"), 1);
    // The search is case-sensitive: "GB" is 80, but "gb" counts as unknown and falls back to 1,
    // the index of "US".
    EXPECT_EQ(CVLiveState::CountryToIndex("gb"), 1);
    EXPECT_EQ(CVLiveState::CountryToIndex(nullptr), 1);
}

TEST_F(VLiveStateTest, CacheFilesStayInsideTheDataFolder)
{
    // The first save also creates the data folder, whose permissions are read next.
    ASSERT_TRUE(CVLiveState::SaveFileToLocal(const_cast<char*>("gcTime_ann"), "12", 2));
    struct stat st {};
    ASSERT_EQ(::stat(OnlineDataFolder().c_str(), &st), 0);
    // The mask drops the file type bits and keeps only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the data folder is the user's alone";
    ASSERT_EQ(::stat((OnlineDataFolder() + "gcTime_ann").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    char* data = nullptr;
    int length = 0;
    ASSERT_TRUE(CVLiveState::LoadFileFromLocal("gcTime_ann", data, length, 64));
    // Built from the returned length, so the check does not depend on a terminating zero.
    EXPECT_EQ(std::string(data, length), "12");
    // The loaded buffer belongs to the caller and was allocated as an array.
    delete[] data;

    // One character over the longest name allowed.
    const std::string overlong(kOnlineFileNameMax + 1, 'a');
    // Names that are empty, point to a folder, contain either kind of slash or a control
    // character, or are too long; each must be refused by saving and loading alike.
    const char* refused[] = {"", ".", "..", "../x", "a/b", "a\\b", "a\nb", "\x7f", overlong.c_str()};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CVLiveState::SaveFileToLocal(name, "1", 1));
        EXPECT_FALSE(CVLiveState::SavePicToLocal(name, "1", 1));
        EXPECT_FALSE(CVLiveState::LoadFileFromLocal(name, data, length, 64));
        // data still held the address of the freed buffer before the first pass, so this also
        // shows that a refused load sets the pointer to null.
        EXPECT_EQ(data, nullptr);
    }
    // Missing data and a length of zero are refused even under a good name.
    EXPECT_FALSE(CVLiveState::SaveFileToLocal("x", nullptr, 1));
    EXPECT_FALSE(CVLiveState::SaveFileToLocal("x", "1", 0));
    EXPECT_FALSE(CVLiveState::LoadFileFromLocal("missing", data, length, 64));
    EXPECT_FALSE(gvtest::FileExists(dir.Path() + "/x"));

    // A link planted in the folder is not followed.
    ASSERT_TRUE(gvtest::WriteFileBytes(dir.File("outside"), gvtest::Bytes("secret")));
    ASSERT_EQ(::symlink(dir.File("outside").c_str(), (OnlineDataFolder() + "link").c_str()), 0);
    EXPECT_FALSE(CVLiveState::LoadFileFromLocal("link", data, length, 64));
    // Saving succeeds because the link gives way to a new file; writing through it would have
    // changed the file outside, which is read again below.
    EXPECT_TRUE(CVLiveState::SaveFileToLocal("link", "new", 3)) << "the link itself is replaced";
    std::vector<uint8_t> outside;
    ASSERT_TRUE(gvtest::ReadFileBytes(dir.File("outside"), outside));
    EXPECT_EQ(std::string(outside.begin(), outside.end()), "secret");
}

TEST_F(VLiveStateTest, ChatConfigurationComesFromTheOnlineConfiguration)
{
    {
        CVXPlayerChat chat;
        EXPECT_EQ(chat.LoadConfig(), 0) << "no configuration file";
        EXPECT_EQ(chat.GetDomain(), nullptr);
    }
    // Mixes CRLF and LF line ends. The last line, with spaces before the key and the colon, must
    // not count: taken as a key, it would replace d.test with "wrong". The spelling of the keys is
    // the one the reader looks for.
    ASSERT_TRUE(gvtest::WriteFileBytes(dir.File("oconf.bar"),
                                       gvtest::Bytes("CVGI: 1\r\nChatServer: chat.test\nChatDomian: d.test\n"
                                                     "ChatRoomDomian: rooms.d.test\n ChatDomian : wrong\n")));
    CVXPlayerChat chat;
    // The test makes no LoadConfig call here, so the file must be in place before the client is
    // made.
    EXPECT_STREQ(chat.GetServer(), "chat.test");
    EXPECT_STREQ(chat.GetDomain(), "d.test");
    EXPECT_STREQ(chat.GetConferenceDomain(), "rooms.d.test");

    // The server's address may carry its port; ChatPort names it over that; a bad one is not taken.
    struct Case {
        const char* lines;
        // Null when the address is refused as a whole: port 99999 is above 65535, so neither the
        // host nor the port is kept.
        const char* server;
        int port;
    } cases[] = {
        {"ChatServer: 127.0.0.1:5333\n", "127.0.0.1", 5333},
        {"ChatServer: 127.0.0.1:5333\nChatPort: 5444\n", "127.0.0.1", 5444},
        {"ChatServer: 127.0.0.1:99999\n", nullptr, 0},
    };
    for (const Case& k : cases) {
        // The file is rewritten before each new client, so every row is read from its own lines
        // only.
        ASSERT_TRUE(gvtest::WriteFileBytes(dir.File("oconf.bar"), gvtest::Bytes(std::string("CVGI: 1\n") + k.lines)));
        CVXPlayerChat configured;
        EXPECT_STREQ(configured.GetServer(), k.server) << k.lines;
        EXPECT_EQ(configured.GetPort(), k.port) << k.lines;
    }
}

} // namespace
