// The game's own online features against the test service: league scores and ranking, the
// online profiles and the rating formula, the download client and the database update, the
// replay video upload and the news feed.
#include "link/service/DBUpdate.h"
#include "link/service/OnlineFixture.h"
#include "link/service/OnlineUtility.h"
#include "link/service/ProfileManager.h"
#include "link/service/RSSUtility.h"
#include "link/service/VXPlayerDownload.h"
#include "link/service/YoutubeManager.h"
#include "link/service/OnlineState.h"
#include "competition/EditedDataBase.h"
#include "engine/ResFile.h"
#include "engine/ResFileWriter.h"
#include "engine/ResourceManager.h"
#include "engine/XorShift.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace {

using gvtest::Report;
using gvtest::TestService;

// Fixture shared by these tests: each test gets a TestService of its own, so the requests, replies
// and files set in one test don't reach the next. Components under test are pumped by hand through
// Run or Pump, and what they report ends up in observer.
class GameFeaturesTest : public gvtest::OnlineNetTest {
protected:
    TestService* service = nullptr;
    gvtest::RecordingObserver observer;

    void SetUp() override
    {
        OnlineNetTest::SetUp();
        // An ASSERT that fails inside the base SetUp only leaves that function, so the failure has
        // to be asked for here before the service is built on top of it.
        if (HasFatalFailure())
            return;
        service = new TestService();
        ASSERT_TRUE(service->Running());
    }
    void TearDown() override
    {
        // The service goes before the base fixture is taken down, the reverse of SetUp. If SetUp
        // returned early the pointer is still null and the delete does nothing.
        delete service;
        OnlineNetTest::TearDown();
    }
    // Calls Update until the component is no longer busy; the test fails if Pump gives up first.
    // It returns nothing, so callers check the outcome through the observer or the session state.
    void Run(CVXPlayerWebComponent& c) { EXPECT_TRUE(Pump([&] { c.Update(); }, [&] { return !c.IsBusy(); })); }
    // Needs at least one request to have arrived, since back() on an empty list is undefined. Call
    // it after Run, when the exchange is over.
    TestService::Request LastRequest() { return service->Requests().back(); }
};

// ---- league scores ----------------------------------------------------------------------------

TEST_F(GameFeaturesTest, TheUserStateTakesOnlyTwoAndThree)
{
    COnlineUtility utility(*session);
    utility.RegisterObserver(&observer);
    // The value 1 is turned down within the call: it returns 0 and the observer has its report
    // without any Update. The session state still moves to 16 with process state 1.
    EXPECT_EQ(utility.sendSetUserState(1), 0);
    EXPECT_EQ(session->OnlineState().m_nState, 16);
    EXPECT_EQ(session->OnlineState().m_nProcessState, 1);
    ASSERT_NE(observer.Last(), nullptr);
    EXPECT_EQ(observer.Last()->function, 97);
    EXPECT_EQ(observer.Last()->code, CVL_ERR_ARGUMENTS);
    utility.SetUID("1001");
    utility.sendSetUserState(3);
    Run(utility);
    // The decoded request is a flat list of keys and values parted by bars, here with the new
    // state under a. The comparison is exact, so the order of the keys and the closing bar both
    // count; requests 107 and 108 below end without that bar.
    EXPECT_EQ(LastRequest().plain, "f|97|i|20107|u|1001|a|3|");
    EXPECT_EQ(observer.Last()->kind, Report::SUCCESS);
    utility.SendGetLobbyServer();
    Run(utility);
    EXPECT_EQ(LastRequest().plain, "f|107|i|20107|u|1001");
    utility.SendGameInvitationGetLobbyServer("bea");
    Run(utility);
    EXPECT_EQ(LastRequest().plain, "f|108|i|20107|u|1001|cn|bea");
    EXPECT_EQ(session->OnlineState().m_nState, 17);
}

TEST_F(GameFeaturesTest, TheLeagueRankingFillsItsRowsFromThePage)
{
    COnlineUtility utility(*session);
    utility.RegisterObserver(&observer);
    utility.SetUID("1001");
    stGVRankingItem* rows = utility.GetRankingRows();
    // Every row starts with a rank other than 0, so that a row the code fails to clear shows up.
    // Row 7, for example, holds 107 until the request empties it.
    rows[COnlineUtility::kOwnRow].rank = 99;
    for (int i = 0; i < 10; ++i)
        rows[i].rank = 100 + i;

    // The first argument is sent as x. A team of -1 and an empty country are left out of the
    // request altogether; the next call, with 5 and ES, adds tid and country at the end.
    utility.GetGVLeageuRanking(12, -1, "");
    EXPECT_EQ(rows[7].rank, 0) << "the page is emptied when asked for";
    Run(utility);
    EXPECT_EQ(LastRequest().plain, "g|112|i|20107|u|1001|p|10|t|1|l|-5|x|12|");
    utility.GetGVLeageuRanking(0, 5, "ES");
    Run(utility);
    EXPECT_EQ(LastRequest().plain, "g|112|i|20107|u|1001|p|10|t|1|l|-5|x|0|tid|5|country|ES|");

    // Functions sent with g are keyed in the service by their number plus 500, so the reply to 112
    // is set under 612. After the flag y come the six fields of the user's own row, then six for
    // each listed row: rank, name, a number, team, another field and country.
    service->SetReply(612, "g|112|r|s|y|57|AVeryLongPlayerName|900|3|x|ESP|1|ana|990|4|x|FR|2|bea|980|5|x|DE|"
                           "3|cid|970|6|x|IT|4|dan|960|7|x|PT|");
    utility.GetGVLeageuRanking(0, -1, "");
    Run(utility);
    EXPECT_EQ(session->OnlineState().m_nProcessState, 0);
    EXPECT_EQ(rows[COnlineUtility::kOwnRow].rank, 57);
    // The name sent has 19 characters; 15 are kept, which leaves the sixteenth byte for the
    // terminating zero.
    EXPECT_STREQ(rows[COnlineUtility::kOwnRow].name, "AVeryLongPlayer") << "cut to the row's 16 bytes";
    EXPECT_STREQ(rows[COnlineUtility::kOwnRow].country, "ESP");
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_STREQ(rows[3].name, "dan");
    EXPECT_EQ(rows[3].team, 7);
    // The reply lists four players, so row 4 keeps the 0 it got when the page was emptied.
    EXPECT_EQ(rows[4].rank, 0);
    // With the reply handled no league request is pending, which is told by -1.
    EXPECT_EQ(utility.GetLeagueFunction(), -1);

    // A page that does not carry the user's row: the row of the earlier page is not shown as if
    // it were still the user's place.
    service->SetReply(612, "g|112|r|s|n|1|ana|990|4|x|FR|");
    // With n in place of y the list begins straight after the flag: ana lands in row 0, and the
    // own row falls from rank 57 to 0.
    utility.GetGVLeageuRanking(0, 4, "FR");
    Run(utility);
    EXPECT_EQ(rows[COnlineUtility::kOwnRow].rank, 0);
    EXPECT_STREQ(rows[COnlineUtility::kOwnRow].name, "");
    EXPECT_STREQ(rows[0].name, "ana");
    EXPECT_EQ(rows[1].rank, 0);

    // The reply to a submitted score carries the new rank under r, and it goes straight into the
    // own row without another ranking request.
    service->SetReply(601, "g|101|r|s|a|1|r|58|");
    utility.SubmitGVLeageuScore(12, "Porto Azul", 340);
    EXPECT_EQ(session->OnlineState().m_nState, 23);
    Run(utility);
    EXPECT_EQ(LastRequest().plain, "g|101|i|20107|u|1001|l|-5|t|1|s|340|tid|12|tname|Porto Azul|");
    EXPECT_EQ(rows[COnlineUtility::kOwnRow].rank, 58);

    // Emptied so that the check below sees only what the refused score brings. A reply with r|e
    // sets process state 2 and sends nothing to the observer, so a caller learns of the refusal
    // from the state alone.
    observer.reports.clear();
    service->SetReply(601, "g|101|r|e|3|");
    utility.SubmitGVLeageuScore(12, "Porto Azul", 340);
    Run(utility);
    EXPECT_EQ(session->OnlineState().m_nProcessState, 2);
    EXPECT_TRUE(observer.reports.empty());
}

// ---- profiles and rating ------------------------------------------------------------------------

TEST_F(GameFeaturesTest, TheRatingChangeFollowsTheWorkedExamples)
{
    CProfileManager profiles(*session);
    // Between equals 2-1 is worth 11 and 0-3 costs 13. The same 1-0 win is worth 6 at 1300 against
    // 1000, only 1 at 1700 against 1000, but 22 to a side at 1000 that beats one at 1600. A 2-2
    // draw between equals changes nothing.
    struct Case {
        int own, other, goals, against, change;
    } cases[] = {
        {1000, 1000, 2, 1, 11}, {1000, 1000, 0, 3, -13}, {1300, 1000, 1, 0, 6},
        {1000, 1600, 1, 0, 22}, {1700, 1000, 1, 0, 1},   {1300, 1000, 0, 1, -5},
        {1200, 1200, 2, 2, 0},
    };
    for (const Case& c : cases) {
        // Profiles store the rating as a distance from 1000, so a player at 1300 is stored as 300.
        // Index -1 is the user's own profile; the opponent has a separate one.
        profiles.GetProfile(-1)->total.rating = c.own - 1000;
        profiles.GetOtherProfile()->total.rating = c.other - 1000;
        EXPECT_EQ(profiles.CalcRatingOffsetByMatchResult(c.goals, c.against), c.change)
            << c.own << " v " << c.other << ", " << c.goals << "-" << c.against;
    }
    CPlayerProfile p;
    p.total.started = 20;
    p.total.completed = 17;
    // The result is a percentage: 3 of the 20 matches started were not completed, and 3 / 20 is 15
    // percent. With no match started there is nothing to divide by, and the answer is 0.
    EXPECT_EQ(p.GetTotalDisconnect(), 15);
    p.total.started = 0;
    EXPECT_EQ(p.GetTotalDisconnect(), 0);
}

// Builds one profile as the service sends it: 43 fields parted by carets, namely 6 of text and
// number, 7 totals, 28 further numbers and 2 at the end. Bars part whole records, so none may
// appear in name.
std::string ProfileRecord(const char* name, int totalRating, int wins, int draws, int losses)
{
    std::string r = "42^" + std::string(name) + "^ES^AB^avatar1^Up the Azules";
    const int total[7] = {totalRating, 3, wins, draws, losses, 20, 17};
    for (int v : total)
        r += "^" + std::to_string(v);
    // These 28 values make the record its full length. Fields are read by position, so the check
    // that other2 is 6 holds only if each one before it was counted.
    for (int k = 0; k < 28; ++k)
        r += "^" + std::to_string(k);
    return r + "^5^6";
}

TEST_F(GameFeaturesTest, ProfilesAreReadIntoTheirSlots)
{
    // The profile manager gets no UID of its own in this test; the 1001 in its requests comes from
    // this login component. The component stays the test's to delete.
    CVXPlayerComponent* login = new CVXPlayerWebComponent(Sockets());
    login->SetUID("1001");
    CProfileManager profiles(*session, &observer, login);
    // Leftovers in slot 0, there to show that the reply to a single profile clears it.
    profiles.GetProfile(0)->number = 9;
    strcpy(profiles.GetProfile(0)->name, "old");
    service->SetReply(558, "g|58|r|s|" + ProfileRecord("ana", 250, 12, 4, 3) + "|");
    profiles.SendGetMyProfile();
    EXPECT_EQ(session->OnlineState().m_nState, 19);
    Run(profiles);
    EXPECT_EQ(LastRequest().plain, "g|58|i|20107|u|1001|");
    EXPECT_EQ(session->OnlineState().m_nProcessState, 0);
    const CPlayerProfile* own = profiles.GetProfile(-1);
    EXPECT_STREQ(own->name, "ana");
    EXPECT_EQ(own->number, 42);
    // The record carries 250, and GetTotalRating adds the base of 1000.
    EXPECT_EQ(own->GetTotalRating(), 1250);
    EXPECT_EQ(own->total.wins, 12);
    EXPECT_EQ(own->total.draws, 4) << "the reply gives draws before losses";
    EXPECT_EQ(own->total.losses, 3);
    EXPECT_EQ(own->total.rank, 3);
    EXPECT_EQ(own->other2, 6);
    EXPECT_STREQ(profiles.GetProfile(0)->name, "") << "slots 0 to 2 are cleared by a single profile's reply";

    service->SetReply(560, "g|60|r|s|" + ProfileRecord("ana", 1, 1, 1, 1) + "|" + ProfileRecord("bea", 2, 2, 2, 2) +
                               "|" + ProfileRecord("cid", 3, 3, 3, 3) + "|");
    profiles.SendGetRankingProfiles(0, 10, 4);
    // A second send while one is running is refused at once with 0 and a busy report, and it isn't
    // queued: the last request seen by the service is still the ranking's.
    EXPECT_EQ(profiles.SendGetMyProfile(), 0) << "refused while the ranking runs";
    EXPECT_EQ(observer.Last()->code, CVL_ERR_BUSY);
    Run(profiles);
    EXPECT_EQ(LastRequest().plain, "g|60|i|20107|u|1001|y|total|s|0|c|10|");
    // The three records fill slots 0 to 2 in the order of the reply, and slot 3 stays blank. Index
    // 10 lies past the ranking slots and gives null, so callers that walk the slots must stop
    // before it.
    EXPECT_STREQ(profiles.GetProfile(2)->name, "cid");
    EXPECT_STREQ(profiles.GetProfile(3)->name, "");
    EXPECT_EQ(profiles.GetProfile(10), nullptr);
    delete login;
}

TEST_F(GameFeaturesTest, MatchReportsWaitTheirTurnInsteadOfBeingLost)
{
    CProfileManager profiles(*session, &observer, nullptr);
    profiles.SetUID("1001");
    profiles.AddStart();
    profiles.AddEnd();
    // The start report goes out at once, so the end and the result are the two left waiting. The
    // return value is the rating change, 11 for 2-1 between equals as in the rating examples, and
    // the same number is sent as r.
    EXPECT_EQ(profiles.SendSetMatchResult(2, 1), 11);
    EXPECT_EQ(profiles.GetQueuedCount(), 2u);
    // Both conditions are needed: the manager can be idle between two reports while the queue
    // still holds the next one.
    Pump([&] { profiles.Update(); }, [&] { return !profiles.IsBusy() && profiles.GetQueuedCount() == 0; });
    const std::vector<TestService::Request> requests = service->Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].plain, "g|62|i|20107|u|1001|c|1|");
    EXPECT_EQ(requests[1].plain, "g|63|i|20107|u|1001|c|1|");
    // The service must see start, end and result in the order of the calls. The result names the
    // rating change, the user's goals under o and the opponent's under oc.
    EXPECT_EQ(requests[2].plain, "g|61|i|20107|u|1001|r|11|o|2|oc|1|d|0");
    ASSERT_EQ(observer.reports.size(), 3u);
    // Reports to the observer use the number plus 500 too, so the start sent as 62 comes back as
    // 562.
    EXPECT_EQ(observer.reports[0].function, 562);
    EXPECT_EQ(observer.reports[2].function, 561);
}

// ---- downloads and the database update ----------------------------------------------------------

TEST_F(GameFeaturesTest, TheDownloadClientDeliversBinaryFilesWhole)
{
    // The content is picked to upset text handling: every seventh byte is a bar, the separator of
    // the protocol, and there are zero bytes as well. At index 256, for instance, 256 * 31 cut to
    // eight bits is 0.
    std::string blob(1000, '\0');
    for (std::size_t i = 0; i < blob.size(); ++i)
        blob[i] = char(i % 7 == 0 ? '|' : i * 31);
    service->SetDownload("blob", blob);
    CVXPlayerDownload download(Sockets());
    download.RegisterObserver(&observer);
    // An id of 0 is refused within the call, with 0 as the result and an argument error for the
    // observer. The accepted call below returns 1.
    EXPECT_EQ(download.SendDownloadFile(0, "key", "blob"), 0);
    EXPECT_EQ(observer.Last()->code, CVL_ERR_ARGUMENTS);
    EXPECT_EQ(download.SendDownloadFile(19275, "k3v9q2m8x7w4z1t6r5y0p2n8c4", "blob"), 1);
    Run(download);
    EXPECT_EQ(LastRequest().plain, "f|5|i|19275|u|k3v9q2m8x7w4z1t6r5y0p2n8c4|p|blob|");
    EXPECT_EQ(LastRequest().path, "/xplayer/download.php");
    ASSERT_EQ(observer.Last()->kind, Report::SUCCESS);
    EXPECT_EQ(observer.Last()->function, 5);
    EXPECT_EQ(observer.Last()->data, blob);

    // The service has no file of this name. The HTTP status reaches the observer as the error
    // code, as a failure and not as a network error.
    download.SendDownloadFile(19275, "k3v9q2m8x7w4z1t6r5y0p2n8c4", "nothing");
    Run(download);
    EXPECT_EQ(observer.Last()->kind, Report::FAILURE);
    EXPECT_EQ(observer.Last()->code, 404);

    download.SetReceived(0);
    EXPECT_EQ(download.CalcProgress(2000.0f), 0);
    // Progress is a whole percentage of the expected size given by the caller: 500 of 2000 bytes
    // is 25. The count is set by hand here, so no transfer is needed.
    download.SetReceived(500);
    EXPECT_EQ(download.CalcProgress(2000.0f), 25);
}

TEST_F(GameFeaturesTest, ADownloadTimesOutOnlyAfterThreeMinutes)
{
    TestService::Shape silent;
    silent.noReply = true;
    service->SetShape(silent);
    CVXPlayerDownload download(Sockets());
    download.RegisterObserver(&observer);
    download.SendDownloadFile(19275, "k", "res_db");
    // The request must have reached the service before the clock is moved, so that the time-out is
    // tested on a transfer that is waiting for its reply.
    ASSERT_TRUE(Pump([&] { download.Update(); }, [&] { return service->RequestCount() == 1; }));
    // Moving the clock offset stands in for real waiting. At 18 seconds and a millisecond the
    // download must still be running; at 180 seconds and a millisecond it must report a time-out.
    Sockets().SetClockOffset(18001);
    download.Update();
    EXPECT_TRUE(download.IsBusy());
    Sockets().SetClockOffset(180001);
    download.Update();
    ASSERT_NE(observer.Last(), nullptr);
    EXPECT_EQ(observer.Last()->kind, Report::TIMEOUT);
    EXPECT_EQ(observer.Last()->function, 5);
}

TEST(DBUpdateRecordTest, TheVersionRecordIsReadByPositionAndCheckedWhole)
{
    // The first digit is the unlock value, the next three the size in KB, and the version follows:
    // 1512128 is 1, 512 and 128. In the third record the version is 42, as the blank before it is
    // skipped and the x after it ignored.
    struct Case {
        const char* text;
        bool ok;
        int unlock, size, version;
    } cases[] = {
        {"1512128", true, 1, 512, 128},
        {"0001127", true, 0, 1, 127},
        {"3999 42x", true, 3, 999, 42},
        {"1512", false, 0, 0, 0},    // short: no version
        {"", false, 0, 0, 0},        // empty
        {"1000128", false, 0, 0, 0}, // a pack of size 0
        {"7512128", false, 0, 0, 0}, // an unlock value outside the table
        {"x512128", false, 0, 0, 0},
        {"15a2128", false, 0, 0, 0},
        {"1512abc", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value that no accepted record gives, so a refused record that still
        // wrote something would be noticed.
        CDBUpdate::VersionRecord r {-1, -1, -1};
        EXPECT_EQ(CDBUpdate::ParseVersionRecord(c.text, int(strlen(c.text)), r), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(r.unlock, c.unlock) << c.text;
            EXPECT_EQ(r.sizeKB, c.size) << c.text;
            EXPECT_EQ(r.version, c.version) << c.text;
        } else {
            EXPECT_EQ(r.unlock, -1) << "nothing is taken from a refused record";
        }
    }
    // The text's own length counts, not what lies behind it.
    CDBUpdate::VersionRecord r {};
    // Only the first four characters count, which makes this the same as the short record 1512
    // above.
    EXPECT_FALSE(CDBUpdate::ParseVersionRecord("1512128", 4, r));
}

// Adds a game folder in which the shipped database pack is installed and open in a resource
// manager, plus a second valid pack, fresh, to update to. Tests tell old from new by comparing the
// bytes on disk with shipped and fresh.
class DBUpdateTest : public GameFeaturesTest {
protected:
    std::vector<uint8_t> shipped, fresh;
    CResourceManager* manager = nullptr;
    CResFile* inUse = nullptr;

    void SetUp() override
    {
        GameFeaturesTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(gvtest::ReadFileBytes(std::string(GV_GAME_DIR) + "/res_db.pak", shipped));
        // The update: the shipped database files and a note, in a pack of its own.
        CResFile source;
        ASSERT_TRUE(source.Open((std::string(GV_GAME_DIR) + "/res_db.pak").c_str()));
        CResFileWriter writer(CResFile::METHOD_ZLIB);
        for (const char* name : {"db_team.bin", "db_player.bin", "db_name.bin"}) {
            const CResFile::TableEntry* e = source.FindRecord(name);
            ASSERT_NE(e, nullptr);
            std::vector<uint8_t> bytes(source.GetRecordSize(e));
            ASSERT_EQ(source.ReadRecord(e, bytes.data(), uint32_t(bytes.size())), RES_OK);
            ASSERT_TRUE(writer.AddRecord(name, bytes, nullptr));
        }
        // This record was added to the new pack only, so finding it after an install shows that
        // the open pack is the new one and not the old one kept open.
        ASSERT_TRUE(writer.AddRecord("db_note.txt", gvtest::Bytes("update 128"), nullptr));
        ASSERT_TRUE(writer.Build(fresh, nullptr));
        ASSERT_TRUE(gvtest::WriteFileBytes(dir.File(CDBUpdate::kPackName), shipped));
        manager = new CResourceManager();
        inUse = new CResFile();
        ASSERT_TRUE(inUse->OpenNewDB(dir.File(CDBUpdate::kPackName).c_str()));
        manager->AddResFile(inUse, 2);
    }
    void TearDown() override
    {
        // The test deletes both the pack and the manager, so the manager must not delete the packs
        // it was given.
        delete inUse;
        delete manager;
        GameFeaturesTest::TearDown();
    }
    bool Holds(CResFile* pack) const
    {
        return pack && (manager->GetResFile(0) == pack || manager->GetResFile(1) == pack);
    }
    // Reads the pack from disk each time, independent of what the resource manager has open. If
    // the file can't be read the result stays empty and matches neither pack.
    std::vector<uint8_t> Installed()
    {
        std::vector<uint8_t> bytes;
        gvtest::ReadFileBytes(dir.File(CDBUpdate::kPackName), bytes);
        return bytes;
    }
    // Fetches a file through the download client; the bytes, or nothing after a failure.
    bool Download(const char* name, std::string& bytes, std::vector<int>* progress = nullptr, float expected = 1)
    {
        CVXPlayerDownload download(Sockets());
        download.RegisterObserver(&observer);
        int id = 0;
        std::string key;
        EXPECT_TRUE(CDBUpdate::GetDownloadSettings(id, key));
        // Earlier downloads report to the same observer; without this, an old success could pass
        // for the result of this one.
        observer.reports.clear();
        download.SetReceived(0);
        download.SendDownloadFile(id, key.c_str(), name);
        Pump([&] {
            download.Update();
            if (progress)
                progress->push_back(download.CalcProgress(expected));
        }, [&] { return !download.IsBusy(); });
        // A transfer that ended without a report also counts as failed, and bytes is then left
        // untouched.
        if (!observer.Last() || observer.Last()->kind != Report::SUCCESS)
            return false;
        bytes = observer.Last()->data;
        return true;
    }
};

TEST_F(DBUpdateTest, AnUpdateThatSucceedsReplacesThePackAndReloadsTheDatabase)
{
    service->SetDownload("db_ver", "1512128");
    service->SetDownload("res_db", std::string(fresh.begin(), fresh.end()));
    TestService::Shape pieces;
    // Sending the pack in pieces of 4096 bytes spreads it over several updates, so that progress
    // figures between 0 and 100 can be observed at all.
    pieces.pieceSize = 4096;
    service->SetShape(pieces);

    std::string record, pack;
    ASSERT_TRUE(Download("db_ver", record));
    CDBUpdate::VersionRecord version {};
    ASSERT_TRUE(CDBUpdate::ParseVersionRecord(record.data(), int(record.size()), version));
    EXPECT_EQ(version.version, 128);
    std::vector<int> progress;
    // The expected size is the real size of the pack. The 512 KB named in the version record is
    // not used, since the last figure would then not come out at 100.
    ASSERT_TRUE(Download("res_db", pack, &progress, float(fresh.size())));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_GT(std::count_if(progress.begin(), progress.end(), [](int p) { return p > 0 && p < 100; }), 0)
        << "the bar moves while the pack arrives";

    CEditedDataBase* database = new CEditedDataBase();
    // The global resource manager is replaced by the test's own only for the install, then put
    // back, so that the tests that follow find it as it was.
    CResourceManager* previous = GetResourceManager();
    SetResourceManager(manager);
    EXPECT_TRUE(CDBUpdate::InstallPack((dir.Path() + "/").c_str(), pack.data(), int(pack.size()), manager, inUse, database));
    SetResourceManager(previous);
    // The installed file must equal the download byte for byte, and the .part file used on the way
    // must be gone.
    EXPECT_EQ(Installed(), fresh);
    EXPECT_FALSE(gvtest::FileExists(dir.File("res_new_db.pak.part")));
    EXPECT_TRUE(Holds(inUse));
    EXPECT_NE(inUse->FindRecord("db_note.txt"), nullptr);
    EXPECT_NE(database->GetTeamInfo(0), nullptr);
    delete database;
}

TEST_F(DBUpdateTest, ADamagedPackIsRefusedAndTheOldOneStays)
{
    // The first case starts as a copy of the good pack and is damaged below; the third is empty
    // here and gets its bytes from a writer.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a record's data damaged", fresh},
        {"the table cut off", std::vector<uint8_t>(fresh.begin(), fresh.begin() + 12)},
        {"a pack without the database", {}},
        {"not a pack", gvtest::Bytes("<html>busy</html>")},
    };
    // XOR with a value other than 0 is sure to change a byte, whatever it was.
    cases[0].bytes[cases[0].bytes.size() - 40] ^= 0x5a;
    cases[0].bytes[cases[0].bytes.size() - 400] ^= 0x5a;
    // This pack is well formed, so it has to be refused for its content: the database records are
    // not in it.
    CResFileWriter other(CResFile::METHOD_STORED);
    other.AddRecord("readme.txt", gvtest::Bytes("no database here"), nullptr);
    other.Build(cases[2].bytes, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CResFile* before = inUse;
        EXPECT_FALSE(CDBUpdate::InstallPack((dir.Path() + "/").c_str(), reinterpret_cast<const char*>(c.bytes.data()),
                                            int(c.bytes.size()), manager, inUse, nullptr));
        // Each refusal must leave everything as it was: the caller's pointer, the pack held by the
        // manager and the file on disk. The next case relies on that, since the fixture is not set
        // up again between cases.
        EXPECT_EQ(inUse, before);
        EXPECT_TRUE(Holds(before));
        EXPECT_EQ(Installed(), shipped);
        EXPECT_FALSE(gvtest::FileExists(dir.File("res_new_db.pak.part")));
    }
}

TEST_F(DBUpdateTest, ADownloadCutShortIsAFailureAndInstallsNothing)
{
    service->SetDownload("res_db", std::string(fresh.begin(), fresh.end()));
    // Both ways of marking the end of a reply are tried, a length given in advance and chunks.
    // Half of the pack arrives in each case, and the missing rest must be noticed as a network
    // error and not passed on as a short file.
    for (TestService::Framing framing : {TestService::LENGTH, TestService::CHUNKED}) {
        TestService::Shape cut;
        cut.framing = framing;
        cut.chunkSize = 1000;
        cut.cutAfter = int(fresh.size() / 2);
        service->SetShape(cut);
        std::string pack;
        EXPECT_FALSE(Download("res_db", pack));
        ASSERT_NE(observer.Last(), nullptr);
        EXPECT_EQ(observer.Last()->kind, Report::NETWORK);
    }
    EXPECT_EQ(Installed(), shipped);
}

// ---- the replay video upload ---------------------------------------------------------------------

std::vector<uint8_t> Replay(int randomBytes)
{
    std::vector<uint8_t> replay(CYoutubeManager::kReplaySize, 0);
    uint32_t state = 2010;
    // Random bytes hardly compress and the zeros behind them do, so this count decides how large
    // the packed replay gets. The fixed start value gives the same replay in every run. The count
    // must not exceed kReplaySize.
    for (int i = 0; i < randomBytes; ++i)
        replay[std::size_t(i)] = uint8_t(XorShift32(state));
    return replay;
}

TEST_F(GameFeaturesTest, AReplayIsUploadedWithProgressAndThePasswordOnlyInAPostBody)
{
    CYoutubeManager upload(Sockets());
    const std::vector<uint8_t> replay = Replay(40000);
    bool done = false;
    upload.UploadReplay("ana.video", "s3cret", "Derby goal", "Ana's volley", replay.data(), &done);
    EXPECT_TRUE(upload.IsBusy());
    // Called while the first upload is running, so it must do nothing. The service then sees two
    // requests in all: 105, which sends the texts and gets a video id back, and 106, which posts
    // the data under that id.
    upload.UploadReplay("other", "x", "y", "z", replay.data(), &done);
    std::vector<int> progress;
    EXPECT_TRUE(Pump([&] {
        upload.Update();
        progress.push_back(upload.GetProgress());
    }, [&] { return !upload.IsBusy(); }));
    EXPECT_TRUE(done);
    EXPECT_FALSE(upload.IsFailed());
    const std::vector<TestService::Request> requests = service->Requests();
    ASSERT_EQ(requests.size(), 2u) << "the second upload was ignored";
    EXPECT_EQ(requests[0].method, "POST");
    // The account name and password go as gu and gp in the body of the POST, so the request target
    // must have no query part.
    EXPECT_EQ(requests[0].target.find('?'), std::string::npos);
    EXPECT_EQ(requests[0].plain, "f|105|i|20107|u|0|gu|ana.video|gp|s3cret|l|Derby goal|vc|Ana's volley|");
    EXPECT_EQ(requests[1].Field("vid"), "vid4711");
    EXPECT_EQ(requests[1].fileName, "vid4711");
    EXPECT_EQ(requests[1].plain, "f|106|i|20107|u|0|vid|vid4711|");
    std::vector<uint8_t> back(CYoutubeManager::kReplaySize);
    // uncompress takes the room in the buffer through length and writes the real size back into
    // it. The uploaded file is the whole replay packed with zlib, and unpacking it must give the
    // original again.
    uLongf length = uLongf(back.size());
    ASSERT_EQ(uncompress(back.data(), &length, reinterpret_cast<const Bytef*>(requests[1].fileData.data()),
                         uLong(requests[1].fileData.size())),
              Z_OK);
    EXPECT_EQ(back, replay);
    EXPECT_GT(std::count_if(progress.begin(), progress.end(), [](int p) { return p > 0 && p <= 99; }), 0);
    EXPECT_EQ(upload.GetProgress(), 99) << "the last figure the client saw before the reply";
}

TEST_F(GameFeaturesTest, AnUploadStopsWhenTheServiceGivesNoIdOrTheReplayDoesNotFit)
{
    // A refusal by the service, r|e, ends the upload without setting IsFailed, while a missing or
    // unusable id does set it. In the last case the replay is random throughout, so packing fails
    // before anything is sent and no request is counted. The done flag stays false in all four.
    struct Case {
        const char* name;
        const char* reply105;
        int randomBytes;
        bool failed;
        size_t requests;
    } cases[] = {
        {"no video id", "f|105|r|s|u|1001|", 1000, true, 1},
        {"an id that could name another file", "f|105|r|s|vid|../x\"y|", 1000, true, 1},
        {"the service refuses", "f|105|r|e|7|", 1000, false, 1},
        {"a replay that does not compress into the buffer", "f|105|r|s|vid|v1|", CYoutubeManager::kReplaySize, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->SetReply(105, c.reply105);
        // The service counts requests over all cases, so only the difference belongs to this one.
        const size_t before = service->RequestCount();
        CYoutubeManager upload(Sockets());
        bool done = false;
        const std::vector<uint8_t> replay = Replay(c.randomBytes);
        upload.UploadReplay("ana.video", "s3cret", "t", "d", replay.data(), &done);
        Pump([&] { upload.Update(); }, [&] { return !upload.IsBusy(); });
        EXPECT_FALSE(done);
        EXPECT_EQ(upload.IsFailed(), c.failed);
        EXPECT_EQ(service->RequestCount() - before, c.requests);
        upload.ResetError();
        EXPECT_FALSE(upload.IsFailed());
    }
}

TEST_F(GameFeaturesTest, AnUploadNobodyAnswersFailsOnlyAfterThreeMinutesFromItsStart)
{
    CYoutubeManager upload(Sockets());
    const std::vector<uint8_t> replay = Replay(1000);
    bool done = false;
    upload.UploadReplay("ana.video", "s3cret", "t", "d", replay.data(), &done);
    // The information request is answered; the data post that follows never is.
    ASSERT_TRUE(Pump([&] { upload.Update(); }, [&] { return upload.GetVideoId() != nullptr; }));
    TestService::Shape silent;
    silent.noReply = true;
    service->SetShape(silent);
    // The second request is the data post. It must have arrived before the clock is moved, or the
    // time-out would be tested on the wrong request.
    ASSERT_TRUE(Pump([&] { upload.Update(); }, [&] { return service->RequestCount() == 2; }));
    // The limit is approached from both sides with a second to spare, because real time passes as
    // well while the test runs.
    struct Step {
        int clock;
        bool busy;
    } steps[] = {
        {18001, true},  // past every other request's limit, not the upload's
        {CYoutubeManager::kUploadTimeoutMs - 1000, true},
        {CYoutubeManager::kUploadTimeoutMs + 1000, false},
    };
    for (const Step& step : steps) {
        Sockets().SetClockOffset(step.clock);
        upload.Update();
        EXPECT_EQ(upload.IsBusy(), step.busy) << step.clock;
    }
    EXPECT_TRUE(upload.IsFailed());
    EXPECT_FALSE(done);
}

// ---- the news feed --------------------------------------------------------------------------------

const char kFeed[] =
    "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Goalvex news</title>"
    "<link>http://news.goalvex.invalid/</link><description>News</description>"
    "<item><title>Cup draw</title><description>&lt;p&gt;Derby &amp;amp; more &amp;amp;lt;b&amp;amp;gt; "
    "&lt;b&gt;bold&lt;/b&gt; end &lt;i unclosed</description><pubDate>Mon, 14 Jun 2010</pubDate>"
    "<link>http://news.goalvex.invalid/1</link></item>"
    "<item><title>Second</title><description>plain</description></item>"
    "</channel><channel><item><title>other</title></item></channel></rss>";

TEST_F(GameFeaturesTest, TheNewsFeedIsFetchedParsedAndStripped)
{
    CRSSUtility& news = session->NewsFeed();
    service->SetFile("/feed/news_sp.xml", kFeed);
    // The first argument picks the language: 2 fetches news_sp.xml, and 0, used in the next test,
    // news_en.xml.
    news.GetRSS(2, 0);
    EXPECT_TRUE(news.IsBusy());
    EXPECT_EQ(news.GetCount(), 0) << "nothing until the feed is parsed";
    // The fetcher m_pRSS is null again once the reply has been dealt with, which makes it the sign
    // that the feed can be read.
    EXPECT_TRUE(Pump([&] { news.UpdateNet(); }, [&] { return news.m_pRSS == nullptr; }));
    EXPECT_EQ(LastRequest().target, "http://127.0.0.1/feed/news_sp.xml") << "the Spanish feed";
    EXPECT_EQ(LastRequest().method, "GET");
    ASSERT_EQ(news.m_rss.channels.size(), 2u);
    EXPECT_EQ(news.GetCount(), 2) << "the first channel's items";
    const item& first = news.m_rss.channels[0].items[0];
    EXPECT_EQ(first.title, "Cup draw");
    EXPECT_EQ(first.pubDate, "Mon, 14 Jun 2010");
    EXPECT_EQ(first.link, "http://news.goalvex.invalid/1");
    // Reading the XML takes off one level of escaping, which turns &lt;p&gt; into a real tag. The
    // stripping then removes the tags, drops everything from the unclosed <i onward and resolves
    // &amp;, so the escaped b survives as text and the blank before <i stays at the end.
    EXPECT_EQ(first.description, "Derby & more &lt;b&gt; bold end ");
    // An element missing from an item leaves an empty string, so readers of the feed needn't
    // expect anything special.
    EXPECT_EQ(news.m_rss.channels[0].items[1].pubDate, "");
    news.Destory();
    EXPECT_EQ(news.GetCount(), 0);
}

TEST_F(GameFeaturesTest, AFeedIsReadWithoutItsDocumentTypeAndFailuresLeaveNoFeed)
{
    CRSSUtility& news = session->NewsFeed();
    // The title consists of an entity that only the document type declares. The feed must still
    // parse, with its one item, but without the entity's text in the title.
    const std::string withEntity =
        "<!DOCTYPE rss [<!ENTITY big \"xxxxxxxxxxxxxxxx\">]><rss><channel><item><title>&big;</title></item></channel></rss>";
    EXPECT_TRUE(news.ParseFeed(withEntity.c_str(), withEntity.size()));
    ASSERT_EQ(news.GetCount(), 1);
    EXPECT_EQ(news.m_rss.channels[0].items[0].title.find("xxxx"), std::string::npos) << "never expanded";
    // A failed parse also drops the feed read before it, so the count goes from 1 to 0 and no old
    // news remains.
    EXPECT_FALSE(news.ParseFeed("not xml at all", 14));
    EXPECT_EQ(news.GetCount(), 0);
    // The text is well formed, so only its size can be the reason for the refusal: the tags put it
    // 11 bytes over kMaxFeed.
    const std::string huge = "<rss>" + std::string(CRSSUtility::kMaxFeed, ' ') + "</rss>";
    EXPECT_FALSE(news.ParseFeed(huge.c_str(), huge.size()));

    // A feed the service does not have (a 200 with garbage), and one that never comes.
    service->SetFile("/feed/news_en.xml", "<html>maintenance</html>");
    news.GetRSS(0, 0);
    Pump([&] { news.UpdateNet(); }, [&] { return news.m_pRSS == nullptr; });
    EXPECT_EQ(news.GetCount(), 0);
    TestService::Shape silent;
    silent.noReply = true;
    service->SetShape(silent);
    news.GetRSS(0, 0);
    // The garbage feed was the first request, so a count of 2 means that the unanswered one has
    // arrived and the clock may be moved.
    Pump([&] { news.UpdateNet(); }, [&] { return service->RequestCount() == 2; });
    Sockets().SetClockOffset(18001);
    news.UpdateNet();
    EXPECT_EQ(news.m_pRSS, nullptr) << "the fetcher is let go after a time-out";
    EXPECT_FALSE(news.IsBusy());
    EXPECT_EQ(news.GetCount(), 0);
}

TEST(RSSTextTest, DescriptionsLoseTheirHtml)
{
    // The order of the steps shows in these cases: &lt; and &gt; are resolved first, then tags are
    // cut, then &amp; is resolved until none is left. So &lt;b&gt; vanishes as a tag,
    // &amp;lt;b&amp;gt; ends as the text &lt;b&gt;, and &amp;amp;amp; shrinks to a single &.
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"&amp;lt;b&amp;gt;", "&lt;b&gt;"},
        {"a &amp;amp;amp; b", "a & b"},
        {"<p>one</p><br/>two", "onetwo"},
        {"keep <this and the rest", "keep "},
        {"&quot;quoted&quot; &apos;x&apos;", "\"quoted\" 'x'"},
        {"&lt;b&gt;bold&lt;/b&gt;", "bold"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRSSUtility::trimHTMLstr(c.html), c.text) << c.html;
}

} // namespace
