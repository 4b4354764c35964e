// The competition save: its layout byte by byte, a round trip of everything it holds, writes
// that never leave a broken file behind, and damaged saves set aside.
#include "competition/ChampionRuler.h"
#include "competition/CupRuler.h"
#include "competition/LeagueCupRuler.h"
#include "competition/LeagueRuler.h"
#include "competition/RulerWorld.h"
#include "engine/MemoryStream.h"
#include "engine/RawFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using gvtest::TempDir;

// Gives every national team and the clubs 70..88 a full squad of 26, taken from the clubs at the
// back, as the fullest competitions have them.
void FillSquads(CTournament& t)
{
    int donor = 245;
    for (int team = 0; team < 89; ++team) {
        for (int k = 0; k < 5; ++k) {
            std::vector<uint16_t> roster;
            t.GetTeamPlayIDs(donor, roster);
            while (roster.size() <= 16) {
                --donor;
                roster.clear();
                t.GetTeamPlayIDs(donor, roster);
            }
            ASSERT_GT(donor, team);
            ASSERT_TRUE(t.TransferPlayerByID(donor, team, roster.back()));
        }
    }
}

void LoadFixture(CTournament& t)
{
    DbFixture files;
    ASSERT_TRUE(t.LoadDBFromBytes(files.team.data(), files.team.size(), files.player.data(), files.player.size(),
                                  files.name.data(), files.name.size()));
}

std::string DataBaseBytes(CTournament& t)
{
    // Sized in advance: a memory stream grows by exactly what each write needs.
    CMemoryStream s(1);
    s.SetLength(CEditedDataBase::kDataBaseBlockSize + CEditedDataBase::kUnlockBlockSize);
    t.SaveDataBase(s);
    t.SaveUnlockDataBase(s);
    return std::string(s.GetBuffer(), size_t(s.GetLength()));
}

int32_t BigEndianAt(const std::vector<uint8_t>& b, size_t at)
{
    return int32_t(uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]);
}

int32_t LittleEndianAt(const std::vector<uint8_t>& b, size_t at)
{
    return int32_t(uint32_t(b[at + 3]) << 24 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at]);
}

bool AllZero(const std::vector<uint8_t>& b, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (b[i]) return false;
    return true;
}

// The state a ruler saves, as the bytes of its Save.
std::string RulerBytes(IMatchRuler& r)
{
    CMemoryStream s(1);
    r.Save(s);
    return std::string(s.GetBuffer(), size_t(s.GetLength()));
}

int SavedLength(IMatchRuler& r)
{
    CMemoryStream s(1);
    EXPECT_TRUE(r.Save(s));
    return s.GetLength();
}

// A save made by a first run in dir, as bytes.
std::vector<uint8_t> FirstRunSave(const TempDir& dir)
{
    {
        CTournament t((dir.Path() + "/").c_str());
        EXPECT_EQ(t.SaveStartUpCheck(), 0);
    }
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(gvtest::ReadFileBytes(dir.File("gvb_gvbsav.sav"), bytes));
    return bytes;
}

} // namespace

// The two careers hold their league, league cup and champions cup (and the player career its
// national cup and friendlies) with full squads, besides twenty seasons of records; their save
// regions are sized for the largest of all that.
TEST(SaveFile, CareerRegionsHoldTheirLargestState)
{
    gvtest::RulerWorld world;
    CTournament& t = *world.tournament;
    FillSquads(t);
    std::vector<uint16_t> full;
    t.GetTeamPlayIDs(70, full);
    ASSERT_EQ(full.size(), 26u);

    std::vector<uint16_t> clubs;
    for (uint16_t team = 0; team < 32; ++team) clubs.push_back(uint16_t(team + 40));
    std::vector<uint16_t> league(clubs.begin(), clubs.begin() + 20);
    std::vector<uint16_t> friendlies(clubs.begin(), clubs.begin() + 9);

    std::srand(21);
    CLeagueRuler leagueRuler;
    leagueRuler.InitTeams(league, league[0], CL_LEAGUE_ENGLAND);
    gvtest::PlayToEnd(leagueRuler);
    CLeagueCupRuler leagueCup;
    leagueCup.InitTeams(clubs, clubs[0], CL_TYPE(22));
    gvtest::PlayToEnd(leagueCup);
    CChampionRuler champions;
    champions.InitTeams(clubs, clubs[0], CL_CHAMPIONS_CUP);
    gvtest::PlayToEnd(champions);
    CCupRuler nationalCup;
    nationalCup.SetHas3rd(true);
    nationalCup.InitTeams(uint16_t(3), CL_WORLD_CUP);
    gvtest::PlayToEnd(nationalCup);
    CFriendlyRuler friendly;
    friendly.InitTeams(friendlies, friendlies[0], CL_WORLD_CUP);
    gvtest::PlayToEnd(friendly);

    const int squad = 4 + 26 * 13;        // a SaveVector of 26 PlayerGoalAssist
    const int seasons = 20 * 26 * 13;     // 20 season squad lists
    const int records = 20 * 50;          // 20 TeamSortItemEx
    const int heroStatistics = 20 * 38;   // 20 BaLHeroStatistic
    const int hero = 32 + 132 + 21 + 4 + 4 + 8 + 3 + 20 + 80 + 3 + 68;
    const int manager = 25 + SavedLength(leagueRuler) + SavedLength(leagueCup) + SavedLength(champions) + squad + 20 +
                        records + seasons;
    const int player = 27 + SavedLength(leagueRuler) + SavedLength(leagueCup) + SavedLength(champions) +
                       SavedLength(nationalCup) + SavedLength(friendly) + 2 * squad + hero + 40 + 4 + 1 + 2 * records +
                       2 * heroStatistics + 2 * seasons + 1;
    EXPECT_LE(manager, CTournament::GetMatcherRoom(CL_MANAGER_CAREER));
    EXPECT_LE(player, CTournament::GetMatcherRoom(CL_PLAYER_CAREER));
    // Neither is far from what it needs.
    EXPECT_GT(manager * 3, CTournament::GetMatcherRoom(CL_MANAGER_CAREER));
    EXPECT_GT(player * 3, CTournament::GetMatcherRoom(CL_PLAYER_CAREER));
    std::printf("largest career states: manager %d of %d, player %d of %d\n", manager,
                CTournament::GetMatcherRoom(CL_MANAGER_CAREER), player, CTournament::GetMatcherRoom(CL_PLAYER_CAREER));

    // The regions follow one another and the layout fits the image.
    for (int kind = 0; kind + 1 < CL_TYPE_COUNT; ++kind)
        EXPECT_EQ(CTournament::kMatcherBegin[kind] + CTournament::GetMatcherRoom(CL_TYPE(kind)),
                  CTournament::kMatcherBegin[kind + 1]);
    EXPECT_EQ(CTournament::kMatcherBegin[0], CTournament::kRegionsBegin);
    EXPECT_LE(CTournament::kLayoutEnd, CTournament::kImageSize);
}

// A first run writes the whole image at once: the head, the database, zeros after it.
TEST(SaveFile, FirstRunBytes)
{
    TempDir dir;
    CTournament t((dir.Path() + "/").c_str());
    ASSERT_EQ(t.SaveStartUpCheck(), 0);
    EXPECT_TRUE(t.IsSaveOnDisk());
    std::vector<uint8_t> b;
    ASSERT_TRUE(gvtest::ReadFileBytes(dir.File("gvb_gvbsav.sav"), b));
    ASSERT_EQ(b.size(), size_t(8388608));
    EXPECT_EQ(BigEndianAt(b, 0), 7423135);
    EXPECT_EQ(LittleEndianAt(b, 4), 127);
    EXPECT_EQ(LittleEndianAt(b, 8), 0);
    const uint8_t settings[13] = {255, 255, 255, 2, 2, 2, 2, 0, 1, 1, 1, 0, 0};
    EXPECT_EQ(std::memcmp(&b[12], settings, 13), 0);
    EXPECT_TRUE(AllZero(b, 25, 307));
    EXPECT_EQ(BigEndianAt(b, 307), 23);
    EXPECT_TRUE(AllZero(b, 311, 403));
    EXPECT_EQ(BigEndianAt(b, 403), 18);
    EXPECT_TRUE(AllZero(b, 407, 425));
    const std::string db = DataBaseBytes(t);
    ASSERT_EQ(db.size(), size_t(377376 + 4412));
    EXPECT_EQ(std::memcmp(&b[425], db.data(), db.size()), 0);
    EXPECT_EQ(BigEndianAt(b, 425), 246);
    EXPECT_EQ(BigEndianAt(b, 377801), 3);
    EXPECT_EQ(BigEndianAt(b, 377925), 63);
    EXPECT_TRUE(AllZero(b, 382213, b.size()));
    // No temporary file is left beside it.
    EXPECT_FALSE(gvtest::FileExists(dir.File("gvb_gvbsav.sav.tmp")));
}

// Everything the save holds comes back: settings, achievements, trophies, the edited database
// with full squads, and every competition kind mid-way with its own database.
TEST(SaveFile, RoundTripOfTheWholeImage)
{
    TempDir dir;
    const std::string path = dir.Path() + "/";
    std::string databaseBytes;
    std::string states[CL_TYPE_COUNT];
    std::string snapshots[CL_TYPE_COUNT];
    AchievementRecord record{};
    record.achieved = 0x2000'0005;
    record.wins = 7;
    record.lastFive[4] = AchievementResult{3, 1};
    record.unshown = 4;
    record.trainingFinished[1] = 1;
    {
        CTournament t(path.c_str());
        ASSERT_EQ(t.SaveStartUpCheck(), 0);
        LoadFixture(t);
        FillSquads(t);
        t.RenameTeam(71, "Edited");
        t.Save();
        databaseBytes = DataBaseBytes(t);
        t.SetMusic(3);
        t.SetLanguage(1);
        t.SetShakeSprint(true);
        t.SetTrophy(4, STrophyInfo{1, 12, 2, 3});
        t.SetTrophy(22, STrophyInfo{1, 200, 1, 1});
        t.UnlockNewTeam(1);
        t.SetDBVer(131);
        t.SetAchiveRecord(record);
        t.SaveSetting();
        for (int kind = 0; kind < CL_TYPE_COUNT; ++kind) {
            SCOPED_TRACE(kind);
            std::srand(40 + unsigned(kind));
            static const uint16_t kTeams[CL_TYPE_COUNT] = {3, 70, 5, 33, 42, 51, 70, 71, 72, 73, 74, 75, 76, 77, 8, 70, 70, 70};
            t.EnterTournament(CL_TYPE(kind));
            t.NewTournament();
            t.InitTournament(kTeams[kind]);
            IMatchRuler* ruler = CTournament::GetCurTournament();
            for (int r = 0; r < 3 && ruler->GetCurRound() < ruler->GetTotalRound(); ++r) gvtest::PlayRound(*ruler);
            ASSERT_TRUE(t.SaveTournament());
            states[kind] = RulerBytes(*ruler);
            // A career changes its database as it goes; the change is in its own copy only.
            if (kind >= CL_MANAGER_CAREER) {
                t.RenameTeam(70, kind == CL_MANAGER_CAREER ? "Manager" : "Player");
                ASSERT_TRUE(t.SaveTournament());
            }
            snapshots[kind] = DataBaseBytes(t);
            t.ExitTournament();
        }
        EXPECT_EQ(DataBaseBytes(t), databaseBytes);
    }

    CTournament t(path.c_str());
    ASSERT_EQ(t.SaveStartUpCheck(), 0);
    EXPECT_TRUE(t.GetSetAsidePath().empty());
    EXPECT_EQ(t.GetSetting().music, 3);
    EXPECT_EQ(t.GetLanguage(), 1);
    EXPECT_EQ(t.GetSetting().shakeSprint, 1);
    EXPECT_EQ(t.GetTrophyInfo(4).teamId, 12);
    EXPECT_TRUE(t.HasTrophy(22));
    EXPECT_FALSE(t.HasTrophy(5));
    EXPECT_TRUE(t.IsNewTeamUnlock());
    EXPECT_EQ(t.GetDBVer(), 131);
    const AchievementRecord back = t.GetAchiveRecord();
    EXPECT_EQ(std::memcmp(&back, &record, AchievementRecord::kSavedSize), 0);
    EXPECT_EQ(DataBaseBytes(t), databaseBytes);
    for (int kind = 0; kind < CL_TYPE_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(t.HasSaved(CL_TYPE(kind)));
        t.EnterTournament(CL_TYPE(kind));
        ASSERT_TRUE(t.LoadTournament());
        EXPECT_EQ(RulerBytes(*CTournament::GetCurTournament()), states[kind]);
        EXPECT_EQ(DataBaseBytes(t), snapshots[kind]);
        t.ExitTournament();
        EXPECT_EQ(DataBaseBytes(t), databaseBytes);
    }
}

namespace {

bool FailReplace(const char*) { return false; }

bool KillAtReplace(const char*)
{
    std::raise(SIGKILL);
    return false;
}

} // namespace

// A write that dies between writing the new image and putting it in place leaves the previous
// save whole, and the next start reads it.
TEST(SaveFile, AKilledWriteLeavesTheOldSaveWhole)
{
    TempDir dir;
    const std::string path = dir.Path() + "/";
    const std::vector<uint8_t> before = FirstRunSave(dir);

    {
        CTournament t(path.c_str());
        ASSERT_EQ(t.SaveStartUpCheck(), 0);
        t.SetMusic(0);
        t.SaveSetting();
        CRawFile::SetReplaceHook(FailReplace);
        EXPECT_EQ(t.FlushSave(), 0);
        EXPECT_FALSE(t.IsSaveOnDisk());
        CRawFile::SetReplaceHook(nullptr);
        std::vector<uint8_t> now;
        ASSERT_TRUE(gvtest::ReadFileBytes(dir.File("gvb_gvbsav.sav"), now));
        EXPECT_TRUE(now == before);
        // The next save point writes it.
        EXPECT_EQ(t.FlushSave(), 1);
        EXPECT_TRUE(t.IsSaveOnDisk());
    }

    // A process killed at that moment.
    std::vector<uint8_t> flushed;
    ASSERT_TRUE(gvtest::ReadFileBytes(dir.File("gvb_gvbsav.sav"), flushed));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CTournament* t = new CTournament(path.c_str());
        if (t->SaveStartUpCheck() != 0) _exit(3);
        t->SetMusic(1);
        t->SaveSetting();
        CRawFile::SetReplaceHook(KillAtReplace);
        t->FlushSave();
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    std::vector<uint8_t> after;
    ASSERT_TRUE(gvtest::ReadFileBytes(dir.File("gvb_gvbsav.sav"), after));
    EXPECT_TRUE(after == flushed);
    CTournament t(path.c_str());
    ASSERT_EQ(t.SaveStartUpCheck(), 0);
    EXPECT_TRUE(t.GetSetAsidePath().empty());
    EXPECT_EQ(t.GetSetting().music, 0);
}

// A damaged save is kept aside under its own name and the game starts on a new, whole save.
TEST(SaveFile, ADamagedSaveIsSetAsideAndNeverTrusted)
{
    TempDir source;
    const std::vector<uint8_t> good = FirstRunSave(source);
    ASSERT_EQ(good.size(), size_t(8388608));
    struct Case {
        const char* what;
        size_t offset;  // where the damage goes; a size above the image's cuts the file there
        std::vector<uint8_t> bytes;
        size_t cut;
    };
    const Case cases[] = {
        {"short", 0, {}, 1000},
        {"one byte short", 0, {}, 8388607},
        {"too long", 0, {}, 8388609},
        {"wrong marker", 0, {0x00, 0x71, 0x44, 0xA0}, 0},
        {"hostile trophy count", 307, {0x7F, 0xFF, 0xFF, 0xFF}, 0},
        {"negative saved-flag count", 403, {0xFF, 0xFF, 0xFF, 0xFE}, 0},
        {"saved flag out of range", 410, {0x7F}, 0},
        {"team count", 425, {0x00, 0x01, 0x00, 0x00}, 0},
        {"player id beyond the players", 425 + 361140 + 4, {0x00, 0xF0}, 0},
        {"unlockable player count", 377925, {0x10, 0x00, 0x00, 0x00}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::vector<uint8_t> bad = good;
        if (c.cut) bad.resize(c.cut, 0);
        if (!c.bytes.empty()) std::memcpy(&bad[c.offset], c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(gvtest::WriteFileBytes(dir.File("gvb_gvbsav.sav"), bad));
        {
            CTournament t((dir.Path() + "/").c_str());
            ASSERT_EQ(t.SaveStartUpCheck(), 0);
            EXPECT_EQ(t.GetSetAsidePath(), dir.File("gvb_gvbsav.sav.damaged"));
            EXPECT_EQ(t.GetTrophyInfo(0).won, 0);
            for (int k = 0; k < CL_TYPE_COUNT; ++k) EXPECT_FALSE(t.HasSaved(CL_TYPE(k)));
            EXPECT_EQ(t.GetSetting().language, -1);
        }
        std::vector<uint8_t> kept, fresh;
        ASSERT_TRUE(gvtest::ReadFileBytes(dir.File("gvb_gvbsav.sav.damaged"), kept));
        EXPECT_TRUE(kept == bad);
        ASSERT_TRUE(gvtest::ReadFileBytes(dir.File("gvb_gvbsav.sav"), fresh));
        EXPECT_TRUE(fresh == good);
    }

    // A second damaged save does not replace the first one kept aside.
    TempDir dir;
    std::vector<uint8_t> bad(100, 1);
    for (const char* aside : {"gvb_gvbsav.sav.damaged", "gvb_gvbsav.sav.damaged1"}) {
        ASSERT_TRUE(gvtest::WriteFileBytes(dir.File("gvb_gvbsav.sav"), bad));
        CTournament t((dir.Path() + "/").c_str());
        ASSERT_EQ(t.SaveStartUpCheck(), 0);
        EXPECT_EQ(t.GetSetAsidePath(), dir.File(aside));
        bad.push_back(2);
    }
    // An empty file is damaged too: kept aside, never silently replaced.
    TempDir empty;
    ASSERT_TRUE(gvtest::WriteFileBytes(empty.File("gvb_gvbsav.sav"), {}));
    {
        CTournament t((empty.Path() + "/").c_str());
        ASSERT_EQ(t.SaveStartUpCheck(), 0);
        EXPECT_EQ(t.GetSetAsidePath(), empty.File("gvb_gvbsav.sav.damaged"));
        EXPECT_TRUE(t.IsSaveOnDisk());
    }
    std::vector<uint8_t> kept, fresh;
    ASSERT_TRUE(gvtest::ReadFileBytes(empty.File("gvb_gvbsav.sav.damaged"), kept));
    EXPECT_TRUE(kept.empty());
    ASSERT_TRUE(gvtest::ReadFileBytes(empty.File("gvb_gvbsav.sav"), fresh));
    EXPECT_TRUE(fresh == good);
}

// A save that cannot be created is reported, and no write is taken for stored.
TEST(SaveFile, ASaveThatCannotBeCreatedIsNotPretendedStored)
{
    TempDir dir;
    const std::string path = dir.Path() + "/missing/folder/";
    CTournament t(path.c_str());
    EXPECT_EQ(t.SaveStartUpCheck(), 2);
    EXPECT_FALSE(t.IsSaveOnDisk());
    // The game plays on from memory.
    LoadFixture(t);
    t.Save();
    std::srand(3);
    t.EnterTournament(CL_LEAGUE_ITALY);
    t.NewTournament();
    t.InitTournament(90);
    gvtest::PlayRound(*CTournament::GetCurTournament());
    // Kept in the image, but not on disk: the save is not reported done.
    EXPECT_FALSE(t.SaveTournament());
    EXPECT_EQ(t.FlushSave(), 0);
    EXPECT_FALSE(t.IsSaveOnDisk());
    ASSERT_TRUE(t.LoadTournament());
    EXPECT_EQ(CTournament::GetCurTournament()->GetCurRound(), 1);
    EXPECT_FALSE(gvtest::FileExists(path + "gvb_gvbsav.sav"));
}

// Progress reaches the disk at the save points: every save the player or a result asks for
// survives a kill at once, and everything survives a quit.
TEST(SaveFile, ProgressSurvivesAQuitAndAKillBetweenSavePoints)
{
    TempDir dir;
    const std::string path = dir.Path() + "/";
    {
        CTournament t(path.c_str());
        ASSERT_EQ(t.SaveStartUpCheck(), 0);
        LoadFixture(t);
        t.Save();
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CTournament* t = new CTournament(path.c_str());
        if (t->SaveStartUpCheck() != 0) _exit(3);
        std::srand(8);
        t->EnterTournament(CL_LEAGUE_SPAIN);
        t->NewTournament();
        t->InitTournament(130);
        for (int r = 0; r < 2; ++r) gvtest::PlayRound(*CTournament::GetCurTournament());
        t->FlushSave();  // a match starts
        gvtest::PlayRound(*CTournament::GetCurTournament());
        gvtest::PlayRound(*CTournament::GetCurTournament());
        t->SaveTournament();  // the hub's "Save", or a result: on disk before the game goes on
        gvtest::PlayRound(*CTournament::GetCurTournament());  // in memory only
        std::raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    {
        CTournament t(path.c_str());
        ASSERT_EQ(t.SaveStartUpCheck(), 0);
        t.EnterTournament(CL_LEAGUE_SPAIN);
        ASSERT_TRUE(t.LoadTournament());
        EXPECT_EQ(CTournament::GetCurTournament()->GetCurRound(), 4);
        gvtest::PlayRound(*CTournament::GetCurTournament());
        ASSERT_TRUE(t.SaveTournament());
        // Quitting writes it.
    }
    CTournament t(path.c_str());
    ASSERT_EQ(t.SaveStartUpCheck(), 0);
    t.EnterTournament(CL_LEAGUE_SPAIN);
    ASSERT_TRUE(t.LoadTournament());
    EXPECT_EQ(CTournament::GetCurTournament()->GetCurRound(), 5);
}

// A cup keeps the database it was first saved with; the manager career rewrites its copy at
// every save; a damaged copy keeps the competition from being resumed on the wrong database.
TEST(SaveFile, SnapshotsFollowTheirKinds)
{
    TempDir dir;
    CTournament t((dir.Path() + "/").c_str());
    ASSERT_EQ(t.SaveStartUpCheck(), 0);
    LoadFixture(t);
    t.Save();
    const int32_t cupSnapshot = CTournament::kSnapshotOffset + CL_WORLD_CUP * CEditedDataBase::kDataBaseBlockSize;
    std::srand(2);
    for (int kind : {CL_WORLD_CUP, CL_MANAGER_CAREER}) {
        SCOPED_TRACE(kind);
        t.EnterTournament(CL_TYPE(kind));
        t.NewTournament();
        t.InitTournament(kind == CL_WORLD_CUP ? 3 : 70);
        ASSERT_TRUE(t.SaveTournament());
        t.RenameTeam(3, "Second");
        ASSERT_TRUE(t.SaveTournament());
        t.ExitTournament();
        t.EnterTournament(CL_TYPE(kind));
        ASSERT_TRUE(t.LoadTournament());
        EXPECT_EQ(t.GetTeamInfo(3)->nameRenamed, kind == CL_MANAGER_CAREER ? 1 : 0);
        t.ExitTournament();
    }
    // LoadTournament of the GV league leaves the edited database as it is.
    t.RenameTeam(4, "Edited");
    t.EnterTournament(CL_GV_LEAGUE);
    t.NewTournament();
    EXPECT_EQ(t.GetTeamInfo(4)->nameRenamed, 0);  // a new competition starts from the saved database
    t.RenameTeam(4, "Edited");
    t.InitTournament(100);
    ASSERT_TRUE(t.SaveTournament());
    ASSERT_TRUE(t.LoadTournament());
    EXPECT_EQ(t.GetTeamInfo(4)->nameRenamed, 1);
    t.ExitTournament();

    // The world cup's copy damaged: not resumed, and the edited database stays.
    CMemoryStream damage(1);
    damage.WriteInt(7);
    t.EnterTournament(CL_WORLD_CUP);
    t.NewTournament();
    t.InitTournament(3);
    ASSERT_TRUE(t.SaveTournament());
    t.ExitTournament();
    // Reached through a flush and a restart so that the damage goes in as a file would hold it.
    ASSERT_EQ(t.FlushSave(), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gvtest::ReadFileBytes(dir.File("gvb_gvbsav.sav"), bytes));
    bytes[size_t(cupSnapshot) + 3] = 7;
    ASSERT_TRUE(gvtest::WriteFileBytes(dir.File("gvb_gvbsav.sav"), bytes));
    CTournament again((dir.Path() + "/").c_str());
    ASSERT_EQ(again.SaveStartUpCheck(), 0);
    const std::string edited = DataBaseBytes(again);
    again.EnterTournament(CL_WORLD_CUP);
    EXPECT_FALSE(again.LoadTournament());
    EXPECT_EQ(CTournament::GetCurTournament(), nullptr);
    EXPECT_EQ(DataBaseBytes(again), edited);
    // A copy of the save as it was read is kept before a new cup could be saved over it, once.
    const std::string copy = dir.File("gvb_gvbsav.sav") + ".damaged";
    EXPECT_EQ(again.GetDamagedCopyPath(CL_WORLD_CUP), copy);
    EXPECT_TRUE(again.GetDamagedCopyPath(CL_CHAMPIONS_CUP).empty());
    std::vector<uint8_t> kept;
    ASSERT_TRUE(gvtest::ReadFileBytes(copy, kept));
    EXPECT_EQ(kept, bytes);
    EXPECT_FALSE(again.LoadTournament());
    EXPECT_FALSE(gvtest::FileExists(copy + "1")) << "one copy per kind and run";
}
