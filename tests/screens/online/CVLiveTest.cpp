// The online screens' host: its stack, its pending screens, and the two files of the online data
// folder (the remembered account, the trophies won offline).
#include "link/service/TrophyFile.h"
#include "link/service/OnlineFiles.h"
#include "link/service/ProtectedStore.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/XPApi.h"
#include "platform/PlatformEvent.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveWidgets.h"
#include "platform/AppPath.h"
#include "screens/online/CVLive.h"
#include "screens/online/VLiveStateLogin.h"
#include "screens/online/VLiveStateMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "shell/Game.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// The online data folder and the protected storage of a test of their own.
class OnlineFolder : public ::testing::Test {
protected:
    gvtest::TempDir dir;
    std::string data;

    void SetUp() override
    {
        setApplicationPath((dir.Path() + "/goalvex").c_str());
        ASSERT_TRUE(MakeOnlineDataFolder());
        data = OnlineDataFolder();
        // The shipped configuration: its hosts are never looked up, so every request starts and
        // none leaves the machine.
        WriteAll(dir.File("oconf.bar"), ReadAll(GV_GAME_DIR "/oconf.bar"));
    }
    void TearDown() override { setApplicationPath(nullptr); }

    // The test's protected storage, as seen from this machine or another.
    ProtectedStore Store(const char* machine = "test-machine") const
    {
        return ProtectedStore(dir.File("config"), machine, ::getuid());
    }

    std::string Profile() const { return data + "gvb_profile.sav"; }
    std::string Trophies() const { return data + "gvb_trophy.sav"; }

    // A profile file as older versions wrote it: the password field in the clear.
    static std::string ProfileBytes(int flag, const char* user, const char* password, int length, int stamp = 0)
    {
        std::string bytes(size_t(length), '\0');
        std::memcpy(bytes.data(), "_CVLive_Profile_Head_V_0.0.0.1", std::min(31, length));
        if (length > 31)
            bytes[31] = char(flag);
        if (length >= 48)
            std::memcpy(bytes.data() + 32, user, std::strlen(user));
        if (length >= 64)
            std::memcpy(bytes.data() + 48, password, std::strlen(password));
        if (length >= 68)
            std::memcpy(bytes.data() + 64, &stamp, 4);
        return bytes;
    }
};

} // namespace

// ---- the remembered account ------------------------------------------------------------------

TEST_F(OnlineFolder, TheProfileReadsItsStampByLengthAndRefusesDamage)
{
    struct Case {
        const char* why;
        std::string bytes;
        int result;
        int stamp;
        bool setAside;
    } cases[] = {
        {"no stamp", ProfileBytes(0, "midfield", "", 64), 1, 0, false},
        {"a stamp", ProfileBytes(0, "midfield", "", 68, 123456), 1, 123456, false},
        {"the header alone", ProfileBytes(0, "", "", 31), 0, -1, true},
        {"shorter than the header", "_CVLive_Pro", 0, -1, true},
        {"another header", "_CVLive_Profile_Head_V_9.9.9.9" + std::string(34, '\0'), 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::remove((Profile() + ".bad").c_str());
        WriteAll(Profile(), c.bytes);
        char user[16] = "x", password[16] = "y";
        int stamp = -1;
        EXPECT_EQ(CCVLive::ReadUserInfo(Store(), user, sizeof user, password, sizeof password, &stamp), c.result);
        EXPECT_EQ(stamp, c.stamp);
        if (c.result) {
            EXPECT_STREQ(user, "midfield");
            EXPECT_STREQ(password, "");
        }
        EXPECT_EQ(Exists(Profile() + ".bad"), c.setAside) << "a damaged profile is kept aside";
    }
    char user[16], password[16];
    std::remove(Profile().c_str());
    EXPECT_EQ(CCVLive::ReadUserInfo(Store(), user, sizeof user, password, sizeof password, nullptr), 0) << "no file";
    EXPECT_EQ(CCVLive::ReadUserInfo(Store(), nullptr, 16, password, 16, nullptr), 0);
    EXPECT_EQ(CCVLive::ReadUserInfo(Store(), user, 0, password, 16, nullptr), 0);
}

TEST_F(OnlineFolder, ARememberedPasswordLivesOnlyInProtectedStorage)
{
    ASSERT_EQ(CCVLive::SaveUserInfo(Store(), true, "goalie_01", "Kept_pw9", 4242), 1);
    const std::string file = ReadAll(Profile());
    ASSERT_EQ(file.size(), 68u);
    EXPECT_EQ(file.find("Kept_pw9"), std::string::npos);
    EXPECT_EQ(file.substr(48, 16), std::string(16, '\0'));
    EXPECT_TRUE(CCVLive::ReadRememberFlag());

    char user[16], password[16];
    int stamp = 0;
    ASSERT_EQ(CCVLive::ReadUserInfo(Store(), user, sizeof user, password, sizeof password, &stamp), 1);
    EXPECT_STREQ(user, "goalie_01");
    EXPECT_STREQ(password, "Kept_pw9");
    EXPECT_EQ(stamp, 4242);
    // The buffers cut what does not fit.
    char shortPassword[5];
    ASSERT_EQ(CCVLive::ReadUserInfo(Store(), user, sizeof user, shortPassword, sizeof shortPassword, nullptr), 1);
    EXPECT_STREQ(shortPassword, "Kept");

    // Not remembered any more: the password leaves the storage too.
    ASSERT_EQ(CCVLive::SaveUserInfo(Store(), false, "goalie_01", "Kept_pw9", 0), 1);
    EXPECT_EQ(ReadAll(Profile()).size(), 64u);
    EXPECT_FALSE(CCVLive::ReadRememberFlag());
    ASSERT_EQ(CCVLive::ReadUserInfo(Store(), user, sizeof user, password, sizeof password, &stamp), 1);
    EXPECT_STREQ(password, "");
    std::string sealed;
    EXPECT_FALSE(Store().Get("goalie_01", sealed));

    // Seen from another machine the remembered password is simply not there.
    ASSERT_EQ(CCVLive::SaveUserInfo(Store(), true, "goalie_01", "Kept_pw9", 0), 1);
    ASSERT_EQ(CCVLive::ReadUserInfo(Store("another-machine"), user, sizeof user, password, sizeof password, nullptr), 1);
    EXPECT_STREQ(user, "goalie_01");
    EXPECT_STREQ(password, "");
}

TEST_F(OnlineFolder, APasswordInTheClearIsMovedAndWiped)
{
    struct Case {
        int flag;
        const char* expect;
    } cases[] = {{1, "Old_clear_pw"}, {0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        WriteAll(Profile(), ProfileBytes(c.flag, "veteran", "Old_clear_pw", 68, 99));
        char user[16], password[16];
        int stamp = 0;
        ASSERT_EQ(CCVLive::ReadUserInfo(Store(), user, sizeof user, password, sizeof password, &stamp), 1);
        EXPECT_STREQ(password, c.expect);
        EXPECT_EQ(stamp, 99);
        const std::string after = ReadAll(Profile());
        EXPECT_EQ(after.find("Old_clear_pw"), std::string::npos) << "the clear field is wiped";
        EXPECT_EQ(after.size(), 68u);
        EXPECT_EQ(after[31], char(c.flag)) << "the remember choice stays as it was";
        // Read again, the password now comes from the storage alone.
        ASSERT_EQ(CCVLive::ReadUserInfo(Store(), user, sizeof user, password, sizeof password, &stamp), 1);
        EXPECT_STREQ(password, c.expect);
    }
}

// ---- the trophies won offline ----------------------------------------------------------------

TEST_F(OnlineFolder, TrophiesGoToTheAccountTheyWereBoundToAndAreClearedOnceAwarded)
{
    EXPECT_EQ(CTrophyFile::ReadTrophyAccount(), -1) << "no file";
    EXPECT_EQ(CTrophyFile::LoadTrophyData(7), nullptr);
    ASSERT_EQ(CTrophyFile::NotifyTrophy(3), 1);
    ASSERT_EQ(CTrophyFile::NotifyTrophy(5), 1);
    EXPECT_EQ(ReadAll(Trophies()).size(), 1024u);
    EXPECT_EQ(CTrophyFile::ReadTrophyAccount(), -1) << "won before any account: unbound";
    EXPECT_EQ(CTrophyFile::LoadTrophyData(7), nullptr);

    // The first account takes what was won unbound.
    ASSERT_EQ(CTrophyFile::BindTrophyAccount(7), 1);
    EXPECT_EQ(CTrophyFile::ReadTrophyAccount(), 7);
    std::unique_ptr<unsigned char[]> mine(CTrophyFile::LoadTrophyData(7));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine[3], 1);
    EXPECT_EQ(mine[5], 1);
    EXPECT_EQ(mine[4], 0);
    EXPECT_EQ(CTrophyFile::LoadTrophyData(8), nullptr) << "another account reads nothing";

    // The service awarded trophy 3: it is never sent again; 5 still waits.
    EXPECT_EQ(CTrophyFile::ClearTrophies(8, {3}), 0) << "not that account's file";
    ASSERT_EQ(CTrophyFile::ClearTrophies(7, {3, -1, 1005}), 1);
    mine.reset(CTrophyFile::LoadTrophyData(7));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine[3], 0);
    EXPECT_EQ(mine[5], 1);

    // Another account binding the file does not inherit what waits for the first.
    ASSERT_EQ(CTrophyFile::BindTrophyAccount(8), 1);
    std::unique_ptr<unsigned char[]> theirs(CTrophyFile::LoadTrophyData(8));
    ASSERT_NE(theirs, nullptr);
    for (int i = 0; i < CTrophyFile::kTrophyBytes; ++i)
        ASSERT_EQ(theirs[size_t(i)], 0) << i;
    // Binding the same account again keeps its trophies.
    ASSERT_EQ(CTrophyFile::NotifyTrophy(9), 1);
    ASSERT_EQ(CTrophyFile::BindTrophyAccount(8), 1);
    theirs.reset(CTrophyFile::LoadTrophyData(8));
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs[9], 1);
}

TEST_F(OnlineFolder, ADamagedTrophyFileIsSetAsideAndStartedAfresh)
{
    struct Case {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"short", std::string("_Trophy_Header_") + std::string(100, '\1')},
        {"another header", std::string("_Trophy_Hxader_") + std::string(1009, '\1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::remove((Trophies() + ".bad").c_str());
        WriteAll(Trophies(), c.bytes);
        EXPECT_EQ(CTrophyFile::ReadTrophyAccount(), -1);
        EXPECT_TRUE(Exists(Trophies() + ".bad"));
        EXPECT_FALSE(Exists(Trophies()));
        ASSERT_EQ(CTrophyFile::NotifyTrophy(2), 1);
        const std::string fresh = ReadAll(Trophies());
        ASSERT_EQ(fresh.size(), 1024u);
        EXPECT_EQ(fresh[19 + 2], 1);
        EXPECT_EQ(fresh[19 + 3], 0) << "nothing of the damaged file is taken";
        std::remove(Trophies().c_str());
    }
}

// ---- hostile files in the folder -------------------------------------------------------------

namespace {

// The service's start as the game makes it (the host's Initialize, which makes the folder and
// sets its modes), then what the login page and the trophies read.
struct ServiceStart {
    std::string log;
    int read = 0;
    char user[16] = {};
    char password[16] = {};
    int trophyAccount = 0;
};

ServiceStart StartService(const ProtectedStore& store)
{
    ServiceStart out;
    ::testing::internal::CaptureStderr();
    {
        COnlineSession session;
        session.SetProtectedStore(store);
        session.OpenService();
        CCVLive host(session, nullptr, nullptr, nullptr, 0, nullptr, false);
        host.Initialize();
        out.read = CCVLive::ReadUserInfo(store, out.user, sizeof out.user, out.password, sizeof out.password, nullptr);
        out.trophyAccount = CTrophyFile::ReadTrophyAccount();
    }
    out.log = ::testing::internal::GetCapturedStderr();
    return out;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// Whatever stands in the folder's place or its files' places, the start goes on as without the
// files and names what it refused: a link never makes the game read or write another's folder,
// a FIFO never holds it, a file larger than its format allows is set aside unread; modes left
// open by an earlier run are closed again.
TEST_F(OnlineFolder, HostileFilesAreRefusedAndNamedAtTheStart)
{
    const std::string folder = data.substr(0, data.size() - 1);
    const std::string other = dir.File("other");
    ASSERT_EQ(CCVLive::SaveUserInfo(Store(), true, "mine_01", "My_pw_1", 0), 1);
    ASSERT_EQ(CTrophyFile::BindTrophyAccount(7), 1);
    const std::string profile = ReadAll(Profile()), trophies = ReadAll(Trophies());

    // Another's folder, with an account remembered in it, open as its owner left it.
    ASSERT_EQ(::mkdir(other.c_str(), 0755), 0);
    WriteAll(other + "/gvb_profile.sav", ProfileBytes(1, "theirs_02", "", 64));
    const std::string othersProfile = ReadAll(other + "/gvb_profile.sav");
    // Each case puts one thing in place of the folder or of one of its files.
    using Make = std::function<void(const std::string&)>;
    const Make fifo = [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
    const Make big = [](const std::string& p) {
        WriteAll(p, "");
        ASSERT_EQ(::truncate(p.c_str(), 64l << 20), 0);
    };
    const Make folderThere = [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); };
    const Make linkToOthers = [&](const std::string& p) {
        ASSERT_EQ(::symlink((other + "/gvb_profile.sav").c_str(), p.c_str()), 0);
    };
    const Make linkToOtherFolder = [&](const std::string& p) { ASSERT_EQ(::symlink(other.c_str(), p.c_str()), 0); };
    struct Case {
        const char* what;
        const char* name; // in the folder; null: the folder itself
        Make make;
        const char* logged;
        bool profileRead, trophiesRead;
        bool setAside;
    } cases[] = {
        {"the folder a link to another's", nullptr, linkToOtherFolder, "CVLive_Data is a link: refused", false, false, false},
        {"the profile a FIFO", "gvb_profile.sav", fifo, "gvb_profile.sav is a FIFO: refused", false, true, false},
        {"the trophies a FIFO", "gvb_trophy.sav", fifo, "gvb_trophy.sav is a FIFO: refused", true, false, false},
        {"the profile a link to another's", "gvb_profile.sav", linkToOthers, "gvb_profile.sav is a link: refused", false, true, false},
        {"the profile a folder", "gvb_profile.sav", folderThere, "gvb_profile.sav is a folder: refused", false, true, false},
        {"the profile 64 MB", "gvb_profile.sav", big, "gvb_profile.sav is damaged (larger than 68 bytes)", false, true, true},
        {"the trophies 64 MB", "gvb_trophy.sav", big, "gvb_trophy.sav is damaged (larger than 1024 bytes)", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(MakeOnlineDataFolder());
        WriteAll(Profile(), profile);
        WriteAll(Trophies(), trophies);
        const std::string place = c.name ? data + c.name : folder;
        std::filesystem::remove_all(place);
        ASSERT_NO_FATAL_FAILURE(c.make(place));

        const ServiceStart start = StartService(Store());
        EXPECT_NE(start.log.find(c.logged), std::string::npos) << start.log;
        EXPECT_EQ(std::string(start.user), c.profileRead ? "mine_01" : "") << start.log;
        EXPECT_EQ(std::string(start.password), c.profileRead ? "My_pw_1" : "");
        EXPECT_EQ(start.trophyAccount, c.trophiesRead ? 7 : -1) << start.log;
        if (c.setAside)
            EXPECT_TRUE(Exists(place + ".bad")) << start.log;
        EXPECT_EQ(ReadAll(other + "/gvb_profile.sav"), othersProfile) << "another's folder is never written";
        EXPECT_FALSE(Exists(other + "/gvb_trophy.sav"));
        EXPECT_EQ(ModeOf(other), 0755u) << "nor its modes changed";
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(MakeOnlineDataFolder());
    }

    // The modes closed at the start.
    WriteAll(Profile(), profile);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(Profile().c_str(), 0644), 0);
    StartService(Store());
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(Profile()), 0600u);

    // The folder owned by another user (only root can make one).
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user need root to be made";
    WriteAll(Profile(), profile);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    const ServiceStart start = StartService(Store());
    EXPECT_STREQ(start.user, "");
    EXPECT_NE(start.log.find("CVLive_Data belongs to another user: refused"), std::string::npos) << start.log;
    ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
}

// ---- the stack -------------------------------------------------------------------------------

namespace {

// A screen that counts the instances alive and the notices it gets.
class FakeScreen : public CVLiveState {
public:
    FakeScreen(CVLiveStateHandler* host, int id, bool busy = false)
        : CVLiveState(host, false)
        , m_nId(id)
        , m_bBusy(busy)
    {
        ++s_nAlive;
    }
    ~FakeScreen() override { --s_nAlive; }
    void SwitchState() override { ++m_nSwitched; }
    int State() override { return m_nId; }
    bool IsProcess() override { return m_bBusy; }

    static int s_nAlive;
    int m_nSwitched = 0;
    int m_nId;
    bool m_bBusy;
};
int FakeScreen::s_nAlive = 0;

class HostTest : public OnlineFolder {
protected:
    std::unique_ptr<COnlineSession> session;
    std::unique_ptr<CCVLive> host;

    void SetUp() override
    {
        OnlineFolder::SetUp();
        session = std::make_unique<COnlineSession>();
        session->SetProtectedStore(Store());
        session->OpenService();
        host = std::make_unique<CCVLive>(*session, nullptr, nullptr, nullptr, 0, nullptr, false);
        host->SetLoginMaker([](CCVLive* h) -> CVLiveState* { return new FakeScreen(h, CVLIVE_STATE_LOGIN); });
        ASSERT_EQ(host->Initialize(), 1);
    }
    void TearDown() override
    {
        host.reset();
        EXPECT_EQ(FakeScreen::s_nAlive, 0) << "every screen the host took is gone with it";
        EXPECT_EQ(session->GetServiceHost(), nullptr) << "the host is the session's no longer";
        session.reset();
        OnlineFolder::TearDown();
    }
    FakeScreen* Push(int id, bool busy = false)
    {
        auto* s = new FakeScreen(host.get(), id, busy);
        EXPECT_EQ(host->PushCVLiveState(s), 1);
        return s;
    }
};

} // namespace

TEST_F(HostTest, TheStackHoldsNineteenScreensAndDeletesPoppedOnesAtTheNextUpdate)
{
    EXPECT_EQ(host->GetDepth(), 1) << "the login is the first screen";
    EXPECT_EQ(host->GetCurState()->State(), CVLIVE_STATE_LOGIN);
    for (int i = 2; i <= 19; ++i)
        Push(CVLIVE_STATE_MENU);
    EXPECT_EQ(host->GetDepth(), 19);
    FakeScreen* refused = new FakeScreen(host.get(), CVLIVE_STATE_PROFILE);
    testing::internal::CaptureStdout();
    EXPECT_EQ(host->PushCVLiveState(refused), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Too more game state! Push failed!\n");
    EXPECT_NE(host->GetCurState(), refused);
    delete refused;

    // A pop leaves the screen alive until the next update (it may be popping itself).
    auto* below = static_cast<FakeScreen*>(host->GetStateAt(18));
    const int alive = FakeScreen::s_nAlive;
    EXPECT_EQ(host->PopCVLiveState(true), 1);
    EXPECT_EQ(FakeScreen::s_nAlive, alive);
    EXPECT_EQ(host->GetCurState(), below);
    EXPECT_EQ(below->m_nSwitched, 1) << "the screen back on top is told";
    EXPECT_FALSE(host->Update());
    EXPECT_EQ(FakeScreen::s_nAlive, alive - 1);
    EXPECT_EQ(host->PopCVLiveState(false), 1);
    EXPECT_EQ(static_cast<FakeScreen*>(host->GetCurState())->m_nSwitched, 0) << "not told when the pop says so";

    // A screen popped and its slot taken again in the same frame still goes, once.
    FakeScreen* again = Push(CVLIVE_STATE_FRIENDS);
    EXPECT_FALSE(host->Update());
    EXPECT_EQ(host->GetCurState(), again);

    // Down to nothing: the next update leaves the service.
    while (host->GetDepth() > 0)
        EXPECT_EQ(host->PopCVLiveState(false), 1);
    EXPECT_EQ(host->PopCVLiveState(false), 0) << "nothing to pop";
    EXPECT_EQ(host->GetCurState(), nullptr);
    EXPECT_TRUE(host->Update());
    EXPECT_TRUE(host->IsExitRequested());
    EXPECT_EQ(FakeScreen::s_nAlive, 0);
}

TEST_F(HostTest, APaintWithNothingToShowAsksToLeave)
{
    host->PopCVLiveState(false);
    EXPECT_FALSE(host->IsExitRequested());
    host->Paint();
    EXPECT_TRUE(host->IsExitRequested());
}

TEST_F(HostTest, ThreeFailedKeepAlivesShowOneDisconnectionNoticeThatUnwindsToTheLogin)
{
    FakeScreen* menu = Push(CVLIVE_STATE_MENU);
    FakeScreen* profile = Push(CVLIVE_STATE_PROFILE);
    profile->OnRequestFailure(FN_KEEP_ALIVE, 0);
    profile->OnRequestFailure(FN_KEEP_ALIVE, 0);
    profile->OnRequestSuccess(FN_KEEP_ALIVE, nullptr, 0);
    EXPECT_EQ(session->m_iKeepFailedCount, 0) << "a keep-alive that gets through starts the count again";
    for (int i = 0; i < 5; ++i)
        profile->OnRequestFailure(FN_KEEP_ALIVE, 0);
    ASSERT_NE(host->GetPendingDisconnect(), nullptr);
    EXPECT_FALSE(host->Update());
    ASSERT_EQ(host->GetCurState()->State(), CVLIVE_STATE_DISCONNECT);
    EXPECT_EQ(host->GetDepth(), 4);
    auto* notice = dynamic_cast<CVLiveStateDisconnect*>(host->GetCurState());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetLastState(), profile) << "drawn over the screen it interrupted";
    EXPECT_TRUE(notice->IsProcess()) << "nothing comes over the notice";
    // A second loss while it shows adds nothing.
    host->QueueDisconnect(profile);
    EXPECT_FALSE(host->Update());
    EXPECT_EQ(host->GetDepth(), 4);

    // A press (or Return) goes back to the login screen.
    _event press{};
    press.phase = 1;
    press.x = 240;
    press.y = 160;
    notice->HandleEvent(press);
    EXPECT_EQ(host->GetCurState()->State(), CVLIVE_STATE_LOGIN);
    EXPECT_FALSE(host->Update());
    EXPECT_EQ(host->GetDepth(), 1);
    EXPECT_EQ(FakeScreen::s_nAlive, 1);
    (void)menu;
}

TEST_F(HostTest, WithTheStackFullTheNoticeTakesTheTopScreensPlace)
{
    for (int i = 2; i <= 19; ++i)
        Push(CVLIVE_STATE_MENU);
    auto* top = static_cast<FakeScreen*>(host->GetCurState());
    auto* second = host->GetStateAt(18);
    const int alive = FakeScreen::s_nAlive;
    host->QueueDisconnect(top);
    EXPECT_FALSE(host->Update());
    EXPECT_EQ(host->GetDepth(), 19);
    ASSERT_EQ(host->GetCurState()->State(), CVLIVE_STATE_DISCONNECT);
    EXPECT_EQ(FakeScreen::s_nAlive, alive - 1) << "the replaced screen is deleted, not leaked";
    auto* notice = dynamic_cast<CVLiveStateDisconnect*>(host->GetCurState());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetLastState(), second) << "it draws over the screen now below it";
}

// ---- the hub ---------------------------------------------------------------------------------

namespace {

class HubTest : public HostTest {
protected:
    CVLiveStateMenu* hub = nullptr;

    void SetUp() override
    {
        HostTest::SetUp();
        hub = new CVLiveStateMenu(host.get());
        ASSERT_EQ(host->PushCVLiveState(hub), 1);
        session->m_cv_user->setUserNumber("42");
    }
    // The request the hub waits for ends (the client is free again) with this reply.
    void Reply(int function)
    {
        hub->CancelRequest();
        hub->OnRequestSuccess(function, nullptr, 0);
    }
    void Fail(int function, int code)
    {
        hub->CancelRequest();
        hub->OnRequestFailure(function, code);
    }
};

} // namespace

TEST_F(HubTest, EachButtonWaitsForItsReplyAndThenShowsItsScreen)
{
    struct Case {
        const char* what;
        int item;
        std::vector<int> replies;
        int screen;
    } cases[] = {
        {"profile", CVLiveStateMenu::ITEM_PROFILE, {81}, CVLIVE_STATE_PROFILE},
        {"messages", CVLiveStateMenu::ITEM_MESSAGES, {75}, CVLIVE_STATE_MESSAGE},
        {"friends: the game list, then the friend list", CVLiveStateMenu::ITEM_FRIENDS, {63, 61}, CVLIVE_STATE_FRIENDS},
        {"chat", CVLiveStateMenu::ITEM_CHAT, {}, CVLIVE_STATE_CHAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub->OnMenuItemClicked(c.item);
        for (int f : c.replies) {
            EXPECT_TRUE(hub->IsProcess() || c.replies.empty());
            EXPECT_EQ(host->GetCurState(), hub) << "nothing is shown before its reply";
            Reply(f);
        }
        ASSERT_NE(host->GetCurState(), hub);
        EXPECT_EQ(host->GetCurState()->State(), c.screen);
        EXPECT_EQ(hub->GetPage(), CVLiveStateMenu::PAGE_MAIN);
        // Its back returns to the hub, which refreshes.
        host->GetCurState()->OnMenuItemClicked(0);
        EXPECT_EQ(host->GetCurState(), hub);
        EXPECT_TRUE(hub->IsRefreshPending());
        Reply(67);
        Reply(74);
        Reply(73);
        EXPECT_FALSE(hub->IsRefreshPending());
        EXPECT_EQ(hub->GetPage(), CVLiveStateMenu::PAGE_MAIN);
        host->Update();
    }
}

TEST_F(HubTest, TheTrophiesAskBeforeBindingTheFileToThisAccount)
{
    // No trophy file: the question; no leaves it as it was.
    hub->OnMenuItemClicked(CVLiveStateMenu::ITEM_TROPHIES);
    Reply(63);
    EXPECT_EQ(hub->GetPage(), CVLiveStateMenu::PAGE_TROPHY_QUESTION);
    hub->OnMenuItemClicked(CVLiveStateMenu::ITEM_NO);
    EXPECT_EQ(hub->GetPage(), CVLiveStateMenu::PAGE_MAIN);
    EXPECT_EQ(CTrophyFile::ReadTrophyAccount(), -1);

    // Another account's file: yes binds it to this one, which does not get the other's trophies.
    ASSERT_EQ(CTrophyFile::BindTrophyAccount(7), 1);
    ASSERT_EQ(CTrophyFile::NotifyTrophy(4), 1);
    hub->OnMenuItemClicked(CVLiveStateMenu::ITEM_TROPHIES);
    Reply(63);
    ASSERT_EQ(hub->GetPage(), CVLiveStateMenu::PAGE_TROPHY_QUESTION);
    hub->OnMenuItemClicked(CVLiveStateMenu::ITEM_YES);
    EXPECT_EQ(CTrophyFile::ReadTrophyAccount(), 42);
    std::unique_ptr<unsigned char[]> bytes(CTrophyFile::LoadTrophyData(42));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_TRUE(hub->IsProcess());
    // The trophy list, then the game list, and the file is this account's: the trophy screen.
    Reply(86);
    Reply(63);
    ASSERT_NE(host->GetCurState(), hub);
    EXPECT_EQ(host->GetCurState()->State(), CVLIVE_STATE_TROPHY);
}

TEST_F(HubTest, TheReputationAndCountsAreAskedAgainEveryMinute)
{
    hub->UpdateAnimation();
    EXPECT_FALSE(hub->IsRefreshPending());
    // The offset adds to the real clock, which goes on from the hub's start (slowly on a busy
    // machine): a second short of the minute stays clearly before it.
    session->Sockets().SetClockOffset(59000);
    hub->UpdateAnimation();
    EXPECT_FALSE(hub->IsRefreshPending()) << "not before the minute is over";
    session->Sockets().SetClockOffset(60002);
    hub->UpdateAnimation();
    EXPECT_TRUE(hub->IsRefreshPending());
    EXPECT_FALSE(hub->IsProcess()) << "the refresh runs behind the hub, which stays usable";
    Reply(67);
    Reply(74);
    Reply(73);
    EXPECT_FALSE(hub->IsRefreshPending());
    hub->UpdateAnimation();
    EXPECT_FALSE(hub->IsRefreshPending()) << "the next minute counts from the refresh";
}

TEST_F(HubTest, PagesCloseOnAPressAndErrorsShowTheirText)
{
    // The reputation touched: its detail until a press.
    Reply(67);
    EXPECT_EQ(hub->GetPage(), CVLiveStateMenu::PAGE_REPUTATION);
    _event press{};
    press.phase = 1;
    press.x = 10;
    press.y = 10;
    hub->HandleEvent(press);
    EXPECT_EQ(hub->GetPage(), CVLiveStateMenu::PAGE_MAIN);
    // A failed request: the error page, closed by Return as by a press.
    hub->OnMenuItemClicked(CVLiveStateMenu::ITEM_PROFILE);
    Fail(81, 41);
    EXPECT_EQ(hub->GetPage(), CVLiveStateMenu::PAGE_ERROR);
    ASSERT_NE(hub->GetMessageBox(), nullptr);
    EXPECT_STREQ(hub->GetMessageBox()->GetText(), host->GetString(137));
    hub->HandleKey(GvKey::Return);
    EXPECT_EQ(hub->GetPage(), CVLiveStateMenu::PAGE_MAIN);
    // The waiting page swallows presses.
    hub->OnMenuItemClicked(CVLiveStateMenu::ITEM_PROFILE);
    EXPECT_TRUE(hub->HandleEvent(press));
    EXPECT_TRUE(hub->IsProcess());
}

TEST_F(HubTest, BackLogsOutAndLeavesTheServiceAndSwitchingAccountReturnsToTheLogin)
{
    session->m_cv_user->setPassword("Session_pw1");
    hub->HandleKey(GvKey::Escape);
    // Escape presses back, which shows its pressed look before it acts.
    for (int i = 0; i < 8 && !hub->IsProcess(); ++i)
        hub->UpdateAnimation();
    EXPECT_TRUE(hub->IsProcess());
    EXPECT_FALSE(host->IsExitRequested());
    Reply(17);
    EXPECT_TRUE(host->IsExitRequested()) << "logged out: the game leaves the service";
    EXPECT_EQ(session->m_cv_user->getPassword(), nullptr) << "the password is wiped at logout";

    // Switching account: logged out and back on the login screen, not remembered.
    auto fresh = std::make_unique<CCVLive>(*session, nullptr, nullptr, nullptr, 0, nullptr, false);
    host.swap(fresh);
    fresh.reset();
    host->SetLoginMaker([](CCVLive* h) -> CVLiveState* { return new FakeScreen(h, CVLIVE_STATE_LOGIN); });
    ASSERT_EQ(host->Initialize(), 1);
    hub = new CVLiveStateMenu(host.get());
    ASSERT_EQ(host->PushCVLiveState(hub), 1);
    session->m_bAutoLogin = true;
    hub->OnMenuItemClicked(CVLiveStateMenu::ITEM_SWITCH_ACCOUNT);
    EXPECT_TRUE(hub->IsProcess());
    Fail(17, -2);
    EXPECT_FALSE(session->m_bAutoLogin);
    EXPECT_EQ(host->GetCurState()->State(), CVLIVE_STATE_LOGIN) << "a failed logout still ends the session here";
    EXPECT_FALSE(host->IsExitRequested());
}

// ---- pictures --------------------------------------------------------------------------------

// Every text of the service's pages drawn whole in its place: a frame's lines, none cut by its
// clip or the screen's edge and none over another ("" when all fit).
std::string OnlineTextFaults(gvtest::MenuWorld& world, const std::vector<gvtest::TextFit::Line>& beneath = {})
{
    gvtest::TextFit fit;
    world.Frames(1);
    fit.Forget(beneath);
    return fit.Faults(nullptr, -1, 0);
}

TEST(OnlineHubPictures, TheHubAndTheLostConnectionNoticeInEachLanguage)
{
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(gvtest::kLanguageDir[language]);
        gvtest::MenuWorld world(language, gvtest::MenuWorld::WITH_PICTURES);
        ASSERT_TRUE(world.Ready()) << world.Error();
        world.Enter(MENU_MP);
        CGame* game = world.Game();
        // The login pages first, in the service's look and in the game's (the online match's way
        // in): the login, the forgotten password and the registration.
        static CVLiveStateLogin* login;
        login = nullptr;
        game->SetCVLiveFirstScreen([](CCVLive* host) -> CVLiveState* { return login = new CVLiveStateLogin(host); });
        for (const bool gameLook : {false, true}) {
            const std::string look = gameLook ? "game_" : "service_";
            if (gameLook)
                game->EnterCorvaneLiveLogin();
            else
                game->EnterCorvaneLiveActive();
            world.Frames(4);
            ASSERT_NE(login, nullptr);
            EXPECT_EQ(OnlineTextFaults(world), "") << look << "login";
            EXPECT_TRUE(world.Shot(gvtest::ShotPath("online", language, look + "login.png")));
            // The arrows go where the buttons lie: in the game's look "Log in" stands over
            // "Forgotten password", "Register" on its left.
            if (gameLook) {
                Menu* page = login->GetPageMenu();
                auto focused = [&] { return page && page->GetFocus() >= 0 ? page->GetItem(page->GetFocus())->GetId() : -1; };
                world.Key(GvKey::Down);
                EXPECT_EQ(focused(), CVLiveStateLogin::ITEM_LOGIN);
                world.Key(GvKey::Down);
                EXPECT_EQ(focused(), CVLiveStateLogin::ITEM_FORGOT);
                world.Key(GvKey::Left);
                EXPECT_EQ(focused(), CVLiveStateLogin::ITEM_REGISTER);
                world.Key(GvKey::Right);
                world.Key(GvKey::Up);
                EXPECT_EQ(focused(), CVLiveStateLogin::ITEM_LOGIN);
            }
            if (!gameLook) {
                for (auto page : {CVLiveStateLogin::SUB_FORGOT, CVLiveStateLogin::SUB_REGISTER}) {
                    login->SetSubState(page);
                    world.Frames(2);
                    const std::string name = page == CVLiveStateLogin::SUB_FORGOT ? "forgot" : "register";
                    EXPECT_EQ(OnlineTextFaults(world), "") << name;
                    EXPECT_TRUE(world.Shot(gvtest::ShotPath("online", language, look + name + ".png")));
                }
                // The field editor over its keyboard, an accented address typed.
                login->OnMenuItemClicked(CVLiveStateLogin::ITEM_REG_EMAIL);
                world.Frames(2);
                world.TypeText("Jos\xC3\xA9@exemple.org");
                EXPECT_TRUE(world.Shot(gvtest::ShotPath("online", language, look + "edit.png")));
                world.Key(GvKey::Escape);
                world.Frames(2);
                login->SetSubState(CVLiveStateLogin::SUB_LOGIN);
            }
            world.Key(GvKey::Escape);
            world.Frames(3);
            ASSERT_EQ(game->GetCVLive(), nullptr) << look << ": back leaves the service";
            login = nullptr;
        }
        world.Enter(MENU_MP);
        // The hub, as a completed login leaves it.
        game->SetCVLiveFirstScreen([](CCVLive* host) -> CVLiveState* { return new CVLiveStateMenu(host); });
        game->EnterCorvaneLiveActive();
        world.Frames(4);
        ASSERT_NE(game->GetCVLive(), nullptr);
        game->GetOnlineSession().m_cv_user->setUserNumber("42");
        std::vector<gvtest::TextFit::Line> hubLines;
        {
            gvtest::TextFit fit;
            world.Frames(1);
            EXPECT_EQ(fit.Faults(nullptr, -1, 0), "") << "hub";
            hubLines = fit.Lines();
        }
        EXPECT_TRUE(world.Shot(gvtest::ShotPath("online", language, "hub.png")));
        game->GetCVLive()->QueueDisconnect(game->GetCVLive()->GetCurState());
        world.Frames(4);
        ASSERT_EQ(game->GetCVLive()->GetCurState()->State(), CVLIVE_STATE_DISCONNECT);
        // The notice's own lines, over the hub's.
        EXPECT_EQ(OnlineTextFaults(world, hubLines), "") << "lost connection";
        EXPECT_TRUE(world.Shot(gvtest::ShotPath("online", language, "lost_connection.png")));
        // Return on the notice unwinds the stack: with no login screen below, the service closes
        // and the game is back where it was entered.
        world.Key(GvKey::Return);
        world.Frames(3);
        EXPECT_EQ(game->GetCVLive(), nullptr);
        EXPECT_EQ(world.CurrentId(), MENU_MP);
    }
}
