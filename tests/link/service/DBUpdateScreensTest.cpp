// The database update's two screens driven as a player would, against the test service in a
// network namespace of the test's own: an update that is up to date, one that installs, a damaged
// pack, a service error, a time-out and a cancel; screenshots of each state in the three languages,
// each with its message and buttons whole in their boxes.
#include "link/service/DBUpdate.h"
#include "link/service/OnlineFixture.h"
#include "link/service/TestService.h"
#include "support/PrivateNetwork.h"
#include "link/service/VXPlayerDownload.h"
#include "link/service/XPApi.h"
#include "competition/Tournament.h"
#include "platform/PlatformEvent.h"
#include "engine/ResFile.h"
#include "engine/ResFileWriter.h"
#include "screens/menu/EditorDBMenus.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuShared.h"
#include "screens/menu/Shots.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/TextFit.h"
#include "engine/StringInGame.h"
#include "platform/AppPath.h"
#include "shell/Game.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using gvtest::TestService;

// The panel's heading on every state, and the cancel button's label while a request runs.
constexpr int kInformation = 1327, kCancel = 1674;


// Drives both screens with a new game world and a local service. Tests set the service's answer
// first, then call Start, enter a screen, and let Settle run frames until the request has ended.
class DBUpdateScreensTest : public ::testing::Test {
protected:
    std::unique_ptr<TestService> service;
    std::unique_ptr<gvtest::MenuWorld> world;
    // The bytes of a valid replacement pack, built once per test and used as the download or as
    // the source of broken copies.
    std::vector<uint8_t> fresh;
    // Ends with a slash once Start has run, so file names can be appended directly.
    std::string appDir;

    void SetUp() override
    {
        GV_ENTER_PRIVATE_NETWORK();
        // Created after the namespace is entered, because a socket belongs to the network
        // namespace in which it was opened.
        service = std::make_unique<TestService>();
        ASSERT_TRUE(service->Running());
        BuildPack();
    }
    void TearDown() override
    {
        // The world goes first, while the service it may still have a request open to is running
        // and the application path is still set.
        world.reset();
        setApplicationPath(nullptr);
        service.reset();
    }

    // Copies three database records out of the game's own pack, so the result is a database the
    // game can load, and adds one more so that its contents differ from what was copied.
    void BuildPack()
    {
        CResFile source;
        ASSERT_TRUE(source.Open((std::string(GV_GAME_DIR) + "/res_db.pak").c_str()));
        CResFileWriter writer(CResFile::METHOD_ZLIB);
        for (const char* name : {"db_team.bin", "db_player.bin", "db_name.bin"}) {
            const CResFile::TableEntry* e = source.FindRecord(name);
            ASSERT_NE(e, nullptr);
            // The buffer has to have the record's full size before the read, which fills it in
            // place.
            std::vector<uint8_t> bytes(source.GetRecordSize(e));
            ASSERT_EQ(source.ReadRecord(e, bytes.data(), uint32_t(bytes.size())), RES_OK);
            ASSERT_TRUE(writer.AddRecord(name, bytes, nullptr));
        }
        ASSERT_TRUE(writer.AddRecord("db_note.txt", gvtest::Bytes("update 128"), nullptr));
        ASSERT_TRUE(writer.Build(fresh, nullptr));
    }

    // Tests call this after setting up the service and before entering a screen, since the
    // settings file written here tells the online client where to send its request. The address is
    // the loopback one, which inside the private namespace leads to the test service.
    void Start(int language = 0, gvtest::MenuWorld::Pictures pictures = gvtest::MenuWorld::NO_PICTURES)
    {
        world = std::make_unique<gvtest::MenuWorld>(language, pictures);
        ASSERT_TRUE(world->Ready()) << world->Error();
        appDir = world->Game()->GetApplicationPath();
        if (!appDir.empty() && appDir.back() != '/')
            appDir += '/';
        const std::string text = "DUdizDWURL: http://127.0.0.1/xplayer/download.php\n"
                                 "DUdizProductID: 19275\n"
                                 "DUdizAccessKey: k3c9p7r9d7w4w5h6c5p4b3f1i5\n";
        // The online client reads its settings beside the program.
        setApplicationPath((appDir + "goalvex").c_str());
        ASSERT_TRUE(gvtest::WriteFileBytes(appDir + "oconf.bar", gvtest::Bytes(text)));
    }

    // Frames until the current screen's state is no longer the requesting one (or time runs out).
    template <typename Screen> bool Settle(int id)
    {
        // Sub-state 0 is the requesting one on both screens. The check comes before the frame, so
        // the state that ended the wait is not advanced further. True only says that the request
        // is over or the screen was left; callers check which state came. The 4000 rounds sleep 1
        // ms each, so a stuck request fails after at least four seconds.
        for (int i = 0; i < 4000; ++i) {
            Screen* s = world->Screen<Screen>(id);
            if (world->CurrentId() != id || (s && s->GetSubState() != 0))
                return true;
            world->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Looked up anew on each call, because the screens belong to a world that tests replace
    // between rounds.
    CEditorDBCheckingMenu* Check() { return world->Screen<CEditorDBCheckingMenu>(MENU_EDITOR_DB_CHECKING); }
    CEditorDBUpdatingMenu* Updating() { return world->Screen<CEditorDBUpdatingMenu>(MENU_EDITOR_DB_UPDATING); }
    // Reads the file from disk each time, so a copy taken before an update can be compared with
    // one taken after it.
    std::vector<uint8_t> InstalledPack()
    {
        std::vector<uint8_t> bytes;
        gvtest::ReadFileBytes(appDir + CDBUpdate::kPackName, bytes);
        return bytes;
    }
    // The frame's texts whole in their places, the texts of the ids given among them, kept as a
    // picture.
    void Shot(int language, const std::string& name, std::initializer_list<int> drawn)
    {
        std::vector<std::string> texts;
        for (int id : drawn)
            texts.push_back(StringInGame::GetText(id));
        EXPECT_EQ(gvtest::FrameTextFaults(*world, texts), "") << name;
        const std::string path = gvtest::ShotPath("online", language, name + ".png");
        EXPECT_TRUE(world->Shot(path)) << path;
    }
};

TEST_F(DBUpdateScreensTest, TheCheckSaysUpToDateForTheSameOrAnOlderVersion)
{
    // The installed database is version 127 and the last three digits of the record are the
    // version offered, so these stand for an equal version, 127, and an older one, 100.
    for (const char* record : {"1512127", "1512100"}) {
        service->SetDownload("db_ver", record);
        Start();
        world->Enter(MENU_EDITOR_DB_CHECKING);
        EXPECT_TRUE(world->Factory()->IsBusy()) << "the request is in flight";
        ASSERT_TRUE(Settle<CEditorDBCheckingMenu>(MENU_EDITOR_DB_CHECKING));
        EXPECT_EQ(Check()->GetSubState(), CEditorDBCheckingMenu::DBCHECK_LATEST) << record;
        EXPECT_FALSE(world->Factory()->IsBusy());
        ASSERT_TRUE(world->TapArea("ok"));
        EXPECT_EQ(world->CurrentId(), MENU_EDITOR);
        // Dropped before the next Start, which would otherwise build the second world while the
        // first still exists.
        world.reset();
    }
}

TEST_F(DBUpdateScreensTest, ANewerVersionIsOfferedAndInstalledThroughBothScreens)
{
    // The record reads as 1, 512 and 128: the team unlock digit, the size in kilobytes and the
    // version. The checks below find each part where it ends up.
    service->SetDownload("db_ver", "1512128");
    service->SetDownload("res_db", std::string(fresh.begin(), fresh.end()));
    Start();
    // Has to be read before the update, which overwrites this file.
    const std::vector<uint8_t> old = InstalledPack();
    world->Enter(MENU_EDITOR_DB_CHECKING);
    ASSERT_TRUE(Settle<CEditorDBCheckingMenu>(MENU_EDITOR_DB_CHECKING));
    ASSERT_EQ(Check()->GetSubState(), CEditorDBCheckingMenu::DBCHECK_NEWER);
    EXPECT_EQ(world->Factory()->m_nNewDBVersion, 128);
    EXPECT_EQ(world->Factory()->m_nNewDBSizeKB, 512);
    // The focus starts on "yes"; Return takes it.
    world->Key(GvKey::Return);
    ASSERT_EQ(world->CurrentId(), MENU_EDITOR_DB_UPDATING);
    ASSERT_TRUE(Settle<CEditorDBUpdatingMenu>(MENU_EDITOR_DB_UPDATING));
    EXPECT_EQ(Updating()->GetSubState(), CEditorDBUpdatingMenu::DBUPDATE_DONE);
    EXPECT_EQ(Updating()->GetProgress(), 100);
    EXPECT_EQ(InstalledPack(), fresh);
    // Without this, a pack equal to the installed one would let the check above pass with nothing
    // installed.
    EXPECT_NE(InstalledPack(), old);
    EXPECT_EQ(world->Game()->GetTournament()->GetDBVer(), 128);
    // The unlock value is the record's first digit, handed over once the pack is installed.
    EXPECT_EQ(world->Game()->GetNewTeamUnlock(), 1);
    world->Key(GvKey::Return);
    EXPECT_EQ(world->CurrentId(), MENU_EDITOR);
}

TEST_F(DBUpdateScreensTest, ADamagedOrCutPackIsRefusedAndTheOldDatabaseStays)
{
    std::vector<uint8_t> damaged = fresh;
    const std::vector<uint8_t>* packs[2] = {&damaged, nullptr};
    // The first entry of packs points at this vector, so it sees the change. One byte is altered
    // and the length stays the same, so the damage shows only in the content, while the cut pack
    // below is also too short.
    damaged[damaged.size() - 40] ^= 0x5a;
    const std::vector<uint8_t> cut(fresh.begin(), fresh.begin() + long(fresh.size() / 2));
    packs[1] = &cut;
    for (const std::vector<uint8_t>* pack : packs) {
        // The version check itself succeeds with 128 on offer, so the refusal can only come from
        // the pack.
        service->SetDownload("db_ver", "0512128");
        service->SetDownload("res_db", std::string(pack->begin(), pack->end()));
        Start();
        const std::vector<uint8_t> old = InstalledPack();
        world->Enter(MENU_EDITOR_DB_CHECKING);
        ASSERT_TRUE(Settle<CEditorDBCheckingMenu>(MENU_EDITOR_DB_CHECKING));
        ASSERT_TRUE(world->TapArea("yes"));
        ASSERT_EQ(world->CurrentId(), MENU_EDITOR_DB_UPDATING);
        ASSERT_TRUE(Settle<CEditorDBUpdatingMenu>(MENU_EDITOR_DB_UPDATING));
        EXPECT_EQ(Updating()->GetSubState(), CEditorDBUpdatingMenu::DBUPDATE_ERROR);
        EXPECT_EQ(InstalledPack(), old);
        // The version stays at 127 although 128 was announced: a failed install must not move it,
        // or the next check would call the old database up to date.
        EXPECT_EQ(world->Game()->GetTournament()->GetDBVer(), 127);
        EXPECT_FALSE(world->Factory()->IsBusy());
        world.reset();
    }
}

TEST_F(DBUpdateScreensTest, FailuresTimeOutsAndBadRecordsShowTheErrorState)
{
    struct Case {
        const char* name;
        int status;
        const char* record;
    } cases[] = {
        {"service error", 500, "1512128"},
        {"a record too short", 200, "151"},
        {"an unlock digit outside the table", 200, "9512128"},
    };
    for (const Case& c : cases) {
        // A new shape for each case, so the 500 of the first does not carry over to the others.
        TestService::Shape shape;
        shape.status = c.status;
        service->SetShape(shape);
        service->SetDownload("db_ver", c.record);
        Start();
        world->Enter(MENU_EDITOR_DB_CHECKING);
        ASSERT_TRUE(Settle<CEditorDBCheckingMenu>(MENU_EDITOR_DB_CHECKING)) << c.name;
        EXPECT_EQ(Check()->GetSubState(), CEditorDBCheckingMenu::DBCHECK_ERROR) << c.name;
        world->Key(GvKey::Return);
        EXPECT_EQ(world->CurrentId(), MENU_EDITOR) << c.name;
        world.reset();
    }
    // A service that never answers: the client gives up after its time-out.
    TestService::Shape silent;
    silent.noReply = true;
    service->SetShape(silent);
    Start();
    world->Enter(MENU_EDITOR_DB_CHECKING);
    world->Frames(20);
    // Shows that silence alone is not an error yet, so the error below is due to the time-out.
    EXPECT_EQ(Check()->GetSubState(), CEditorDBCheckingMenu::DBCHECK_REQUESTING);
    // Moves the sockets' clock one second past the download limit, so the time-out comes without
    // the test waiting for it.
    world->Game()->GetOnlineSession().Sockets().SetClockOffset(CVXPlayerDownload::kDownloadTimeoutMs + 1000);
    ASSERT_TRUE(Settle<CEditorDBCheckingMenu>(MENU_EDITOR_DB_CHECKING));
    EXPECT_EQ(Check()->GetSubState(), CEditorDBCheckingMenu::DBCHECK_ERROR);
}

TEST_F(DBUpdateScreensTest, CancelWhileCheckingReturnsToTheEditorAndFreesTheMenus)
{
    TestService::Shape silent;
    silent.noReply = true;
    service->SetShape(silent);
    Start();
    world->Enter(MENU_EDITOR_DB_CHECKING);
    world->Frames(5);
    ASSERT_TRUE(world->Factory()->IsBusy());
    // The area named "ok" is the cancel button while the request runs; the same area carries the
    // OK label in the latest and error states.
    ASSERT_TRUE(world->TapArea("ok"));
    EXPECT_EQ(world->CurrentId(), MENU_EDITOR);
    EXPECT_FALSE(world->Factory()->IsBusy());
}

TEST_F(DBUpdateScreensTest, ShotsOfEveryStateInTheThreeLanguages)
{
    for (int language = 0; language < 3; ++language) {
        TestService::Shape silent;
        // With no answer coming, the request stays open and cannot replace the states that are set
        // by hand below.
        silent.noReply = true;
        service->SetShape(silent);
        Start(language, gvtest::MenuWorld::WITH_PICTURES);
        world->Enter(MENU_EDITOR_DB_CHECKING);
        world->Frames(3);
        Shot(language, "db_check_requesting", {kInformation, 1579, kCancel});
        Check()->SetOnlineSubState(CEditorDBCheckingMenu::DBCHECK_LATEST);
        // The new state has to be drawn before the picture is taken.
        world->Frames(2);
        Shot(language, "db_check_latest", {kInformation, 1580, MenuText::kOk});
        Check()->SetOnlineSubState(CEditorDBCheckingMenu::DBCHECK_NEWER);
        world->Frames(2);
        Shot(language, "db_check_newer", {kInformation, 1581, MenuText::kNo, MenuText::kYes});
        Check()->SetOnlineSubState(CEditorDBCheckingMenu::DBCHECK_ERROR);
        world->Frames(2);
        Shot(language, "db_check_error", {kInformation, 1584, MenuText::kOk});
        // Normally filled in from the version record; no answer arrives here, so the updating
        // screen needs it set before it is entered.
        world->Factory()->m_nNewDBSizeKB = 512;
        world->Enter(MENU_EDITOR_DB_UPDATING);
        world->Frames(3);
        // 230000 bytes are about 44 percent of 512 KB, which shows a download under way, neither
        // empty nor full.
        Updating()->GetDownload()->SetReceived(230000);
        world->Frames(2);
        Shot(language, "db_update_downloading", {kInformation, 1582, kCancel});
        Updating()->SetOnlineSubState(CEditorDBUpdatingMenu::DBUPDATE_DONE);
        world->Frames(2);
        Shot(language, "db_update_done", {kInformation, 1583, MenuText::kOk});
        Updating()->SetOnlineSubState(CEditorDBUpdatingMenu::DBUPDATE_ERROR);
        world->Frames(2);
        Shot(language, "db_update_error", {kInformation, 1584, MenuText::kOk});
        world.reset();
        // Back to normal answers only after the world and its open request are gone.
        service->SetShape(TestService::Shape());
    }
}

} // namespace
