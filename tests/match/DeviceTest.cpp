// The match context: the formation table as the content tool writes it and the match reads it,
// the new-match record and the preparation of a match.
#include "FakeRuler.h"
#include "support/MatchWorld.h"

#include "engine/MemoryStream.h"
#include "engine/ResFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using gvtest::MatchWorld;

// The index into spots is the place number less one, so place 1 sits at index 0 and place 10 at
// index 9. The pair order is column first, then row, and the comparison in the round-trip test
// relies on both.
struct SourceFormation {
    std::string label;
    std::vector<std::pair<int, int>> spots; // base column and row, places 1..10
};

// The labels and base spots as content/match/formations.txt gives them.
std::vector<SourceFormation> ReadSource(int* columnLines, int* rowLines)
{
    // A source that can't be opened yields no lines, so the returned list is empty and the
    // caller's check on the number of formations fails before anything is indexed.
    std::ifstream in(std::string(GV_SOURCE_DIR) + "/content/match/formations.txt");
    std::vector<SourceFormation> out;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#' the find returns npos, and substr then keeps the whole line, so plain
        // lines and lines with a trailing remark take the same path.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string w;
        // Blank lines and lines holding only a remark have no first word left and are skipped.
        if (!(words >> w))
            continue;
        if (w == "zones") {
            std::string axis;
            words >> axis;
            // Any axis word other than "columns" fills the row lines.
            int* dst = axis == "columns" ? columnLines : rowLines;
            for (int i = 0; i < 4; ++i)
                words >> dst[i];
        } else if (w == "formation") {
            // The entry is added empty and then filled in place. Spot lines that follow go to
            // out.back(), so they belong to the latest formation line above them.
            out.push_back({});
            words >> out.back().label;
        } else if (!out.empty() && w != "line" && w != "scale") {
            // What is left here is a spot line: its first word and its line name are read and
            // dropped, and only column and row are kept. Places are therefore numbered by the
            // order of the lines, not by anything written on them. The check on out above keeps a
            // spot before the first formation from reaching back() of an empty vector.
            std::string lineName;
            int column, row;
            words >> lineName >> column >> row;
            out.back().spots.push_back({column, row});
        }
    }
    return out;
}

std::vector<uint8_t> BuiltFormationFile()
{
    gvtest::GamePacks packs;
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and so can't be
    // used in a function that returns one.
    EXPECT_TRUE(packs.Add(std::string(GV_GAME_DIR) + "/res.pak"));
    CMemoryStream stream(FormationFile::kName);
    const char* data = stream.GetBuffer();
    // The bytes are copied out, since both the stream and the packs end with this function.
    return std::vector<uint8_t>(data, data + stream.GetLength());
}

TEST(FormationTable, RoundTripsFromTheSourceThroughTheReader)
{
    std::vector<uint8_t> file = BuiltFormationFile();
    ASSERT_EQ(file.size(), size_t(FormationFile::kSize));
    std::unique_ptr<CDevice> device(new CDevice);
    CMemoryStream stream(file.data(), int(file.size()));
    ASSERT_EQ(device->LoadFormationInfo(&stream), 1);
    EXPECT_TRUE(device->IsFormationLoaded());

    int columnLines[4], rowLines[4];
    std::vector<SourceFormation> source = ReadSource(columnLines, rowLines);
    // This must stop the test on a mismatch, because source[f] below is indexed up to the built
    // table's formation count.
    ASSERT_EQ(source.size(), size_t(FormationFile::kFormationCount));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(device->GetColumnGridLine(i), columnLines[i]);
        EXPECT_EQ(device->GetRowGridLine(i), rowLines[i]);
    }
    for (int f = 0; f < FormationFile::kFormationCount; ++f) {
        const _TeamFormation* formation = device->GetTeamFormationInfo(f);
        // strnlen bounds the label at four characters, so a label that fills all four without a
        // terminator is still read correctly.
        EXPECT_EQ(std::string(formation->GetLabel(), strnlen(formation->GetLabel(), 4)), source[f].label);
        ASSERT_EQ(source[f].spots.size(), 10u);
        for (int place = 1; place <= 10; ++place) {
            EXPECT_EQ(formation->GetSpot(place)->column, source[f].spots[place - 1].first) << source[f].label << " " << place;
            EXPECT_EQ(formation->GetSpot(place)->row, source[f].spots[place - 1].second) << source[f].label << " " << place;
        }
    }
}

TEST(FormationTable, ShortOrMissingFileFailsWithoutReadingPastItsEnd)
{
    std::vector<uint8_t> file = BuiltFormationFile();
    ASSERT_EQ(file.size(), size_t(FormationFile::kSize));
    std::unique_ptr<CDevice> device(new CDevice);
    // Each length gets a buffer of exactly that size, so a read past it is caught.
    for (int length : {0, 3, 19, 20 + 3066, FormationFile::kSize - 1}) {
        // A full table is loaded before each short one. The zero checks below then show that the
        // failed load cleared it; on a fresh device they could pass without any clearing.
        CMemoryStream good(file.data(), int(file.size()));
        ASSERT_EQ(device->LoadFormationInfo(&good), 1);
        // Length 0 still allocates one byte, but memcpy copies nothing and the stream is told a
        // length of 0.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[length ? length : 1]);
        std::memcpy(bytes.get(), file.data(), length);
        CMemoryStream shortStream(bytes.get(), length);
        EXPECT_EQ(device->LoadFormationInfo(&shortStream), 0) << length;
        EXPECT_FALSE(device->IsFormationLoaded()) << length;
        // Nothing of a half-read table is left.
        EXPECT_EQ(device->GetColumnGridLine(0), 0) << length;
        EXPECT_EQ(device->GetTeamFormationInfo(0)->GetLabel()[0], 0) << length;
        // Formation 23 is the last one, so this looks far into the table where the two checks
        // above look at its start.
        EXPECT_EQ(device->GetTeamFormationInfo(23)->entry[510].column, 0) << length;
    }
    EXPECT_EQ(device->LoadFormationInfo(nullptr), 0);
    // Bytes after the table are not the match's concern.
    std::vector<uint8_t> longer = file;
    // The tail is filled with a non-zero byte, and the load must still succeed with 100 bytes left
    // over.
    longer.resize(file.size() + 100, 0x7F);
    CMemoryStream longStream(longer.data(), int(longer.size()));
    EXPECT_EQ(device->LoadFormationInfo(&longStream), 1);
}

TEST(FormationTable, DamagedFormationIndexGivesTheFirstFormation)
{
    MatchWorld world;
    CDevice* device = world.Device();
    // -1 lies just below the valid range 0 to 23, 24 just above it and 1000 far outside. The
    // comparison is of pointers, so the very same formation must come back, not an equal copy.
    for (int index : {-1, 24, 1000})
        EXPECT_EQ(device->GetTeamFormationInfo(index), device->GetTeamFormationInfo(0)) << index;
    // The last valid index must not be caught by the fallback.
    EXPECT_NE(device->GetTeamFormationInfo(23), device->GetTeamFormationInfo(0));
}

TEST(FormationTable, EveryFormationIsAnOutfieldShapeThatFollowsTheBall)
{
    MatchWorld world;
    ASSERT_TRUE(world.Device()->IsFormationLoaded());
    for (int f = 0; f < FormationFile::kFormationCount; ++f) {
        const _TeamFormation* formation = world.Device()->GetTeamFormationInfo(f);
        const std::string label(formation->GetLabel(), strnlen(formation->GetLabel(), 4));
        SCOPED_TRACE(label);
        // The first and second characters are read as digits next, so a shorter label has to stop
        // the test here.
        ASSERT_GE(label.size(), 3u);
        // For a label 442 this gives 4 and 4, so places 1 to 4 are the defenders and the forwards
        // start at place 9. With four digits such as 4231 it gives 4 and 2, and places 7 to 10 all
        // count as forwards in the check below.
        const int defenders = label[0] - '0', midfielders = label[1] - '0';
        int sum = 0;
        for (char c : label)
            sum += c - '0';
        EXPECT_EQ(sum, 10);

        // Ten distinct spots on the pitch, clear of the own goal area, where only the keeper stands.
        for (int place = 1; place <= 10; ++place) {
            const _TeamFormation_PlayerInfo* spot = formation->GetSpot(place);
            EXPECT_GE(spot->column, -13);
            EXPECT_LE(spot->column, 16);
            EXPECT_GE(spot->row, -10);
            EXPECT_LE(spot->row, 10);
            // Comparing only with lower places covers each pair once and never compares a spot
            // with itself.
            for (int other = 1; other < place; ++other)
                EXPECT_FALSE(formation->GetSpot(other)->column == spot->column && formation->GetSpot(other)->row == spot->row);
        }
        // The defenders stand behind the forwards.
        for (int d = 1; d <= defenders; ++d)
            for (int a = defenders + midfielders + 1; a <= 10; ++a)
                EXPECT_LT(formation->GetSpot(d)->column, formation->GetSpot(a)->column);

        for (int place = 1; place <= 10; ++place)
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 5; ++c)
                    for (int set = 0; set < 2; ++set) {
                        // Ten places, 25 ball zones and two sets make 500 spots per formation. Set
                        // 0 is the shape with the ball and set 1 the shape without it.
                        const _TeamFormation_PlayerInfo* spot = formation->GetZoneSpot(set, c, r, place);
                        // Zone spots have tighter limits than the base spots above: 13 columns
                        // against 16 at the front, and 9 rows against 10.
                        EXPECT_LE(std::abs(spot->column), 13);
                        EXPECT_LE(std::abs(spot->row), 9);
                        EXPECT_GT(spot->backward + spot->forward, 0);
                        // The block moves up with the ball and drops without it.
                        if (c > 0) {
                            // Column 0 has no zone behind it to compare with. Equal columns pass,
                            // so a player may hold his position while the ball advances, but may
                            // not drop back.
                            EXPECT_GE(spot->column, formation->GetZoneSpot(set, c - 1, r, place)->column);
                        }
                        if (set == 1) {
                            EXPECT_LE(spot->column, formation->GetZoneSpot(0, c, r, place)->column);
                        }
                    }
    }
}

TEST(NewMatchRecord, DefaultsAndRefereeLeniency)
{
    MatchWorld world;
    _NewMatchInfo record;
    // The record is filled with a non-zero pattern first, so a field expected to be 0 passes only
    // if the initialisation writes it.
    std::memset(static_cast<void*>(&record), 0x55, sizeof(record));
    world.Device()->InitializeNewMatchInfo(&record);
    EXPECT_EQ(record.aiType, 1);
    EXPECT_EQ(record.keeperKit[0], -1);
    EXPECT_EQ(record.keeperKit[1], -1);
    EXPECT_EQ(record.substitutions, 3);
    EXPECT_EQ(record.teamId[1], 1);
    EXPECT_EQ(record.kit[1], 1);
    EXPECT_EQ(record.mentality[0], 2);
    // In a line-up entry the first value is the condition and the second the squad member. By
    // default each slot holds the member of its own number, here 25 in slot 25.
    EXPECT_EQ(record.lineUp[1][25][0], 2);
    EXPECT_EQ(record.lineUp[1][25][1], 25);
    EXPECT_EQ(record.cards[0][3][0], 0);
    EXPECT_EQ(record.temperature, 0);
    // Both start outside the expected range, so the first draw replaces them. Over 2000 draws the
    // minimum must be exactly 5, while the maximum may be 14 or 15, so the top value need not turn
    // up.
    int lowest = 99, highest = 0;
    for (int i = 0; i < 2000; ++i) {
        world.Device()->InitializeNewMatchInfo(&record);
        lowest = std::min<int>(lowest, record.refereeLeniency);
        highest = std::max<int>(highest, record.refereeLeniency);
    }
    EXPECT_EQ(lowest, 5);
    EXPECT_GE(highest, 14);
    EXPECT_LE(highest, 15);
}

TEST(NewMatch, NormalMatchStartsWithTheWalkOn)
{
    MatchWorld world;
    // Clock units per tick for each match length. A half of 540000 units takes 4500 ticks at 120
    // and 1800 at 300.
    const int kSteps[5] = {120, 60, 40, 30, 300};
    for (int length = 0; length < 5; ++length) {
        // The ball is moved off the centre spot before each start, so the position check below
        // proves that the new match puts it back.
        world.PlaceBall(5000, 7000);
        world.NewNormalMatch(length);
        EXPECT_EQ(world.Device()->GetClockStep(), kSteps[length]);
        EXPECT_EQ(world.Status().matchState, MATCH_STATE_WALKON);
        EXPECT_EQ(world.Status().placementState, PLACEMENT_STATE_BEGIN);
        EXPECT_EQ(world.Status().period, PERIOD_FIRST_HALF);
        EXPECT_EQ(world.Status().commentId, 24);
        EXPECT_EQ(world.Status().pRestartTeam, world.Team(0));
        EXPECT_EQ(world.Ball()->m_Position, M3DXVector3(0, 0, 0));
        EXPECT_EQ(world.Team(0)->m_iAttackFlag, 1);
        EXPECT_EQ(world.Team(1)->m_iAttackFlag, 0);
        EXPECT_EQ(world.Device()->m_NewMatchInfo.tutorial, 0);
        EXPECT_EQ(world.Device()->GetTrainingState(), TRAINING_STATE_NONE);
        EXPECT_EQ(world.Team(1)->m_iGoals, 0);
        EXPECT_EQ(world.Team(0)->m_iShootOutGoalIndex, -1);
    }
}

TEST(NewMatch, FirstMatchOfANewPlayerIsTheTutorialOutsideCompetitions)
{
    MatchWorld world;
    // The tournament is not handed to the world, yet the match start takes its first-play mark
    // into account. It is deleted before the competition below, which has a tournament of its own.
    CTournament* tournament = new CTournament;
    tournament->SetFirstPlay(true);
    world.NewNormalMatch();
    EXPECT_EQ(world.Device()->m_NewMatchInfo.tutorial, 1);
    EXPECT_EQ(world.Device()->GetAIType(), AI_TYPE_TRAINING);
    EXPECT_EQ(world.Device()->GetTrainingState(), TRAINING_STATE_TUTORIAL_INTRO);
    EXPECT_EQ(world.host.GetGameMode(), 7);
    EXPECT_EQ(world.Status().matchState, MATCH_STATE_WALKON);
    delete tournament;

    // The tutorial left the host in mode 7. Without this reset the check for mode 0 further down
    // would see the old value.
    world.host.SetGameMode(0);
    gvtest::Competition competition;
    competition.tournament->SetFirstPlay(true);
    world.NewNormalMatch();
    EXPECT_EQ(world.Device()->m_NewMatchInfo.tutorial, 0);
    EXPECT_EQ(world.Device()->GetAIType(), AI_TYPE_NORMAL);
    EXPECT_EQ(world.host.GetGameMode(), 0);
    // The ruler sets the conditions of a competition match.
    EXPECT_EQ(world.Device()->m_NewMatchInfo.matchType, competition.ruler->matchType);
    EXPECT_EQ(world.Device()->m_NewMatchInfo.difficulty, competition.ruler->difficulty);
}

TEST(NewMatch, PlayerCareerHeroPlaysOnlyWhenPicked)
{
    MatchWorld world;
    gvtest::Competition career(17);
    CBecomeLegend* legend = career.legend;
    legend->RegistPlayerNation(3);
    career.tournament->InsertBaLHeroToTeam(80, false, false);
    legend->Init(CL_LEAGUE_ENGLAND, 80);
    CBecomeLegendPlayer& hero = legend->GetHero();
    // Slot 7 is the number expected back as heroIndex once he is picked.
    hero.m_nClubSlot = 7;

    hero.m_bInClubEleven = 0;
    world.Device()->InitializeNewMatchInfo(nullptr);
    // The club is set after the initialisation, which would otherwise overwrite it with the
    // default team. The hero's side is therefore side 1.
    world.Device()->m_NewMatchInfo.teamId[1] = 80;
    world.Device()->NewMatch(0, 0);
    EXPECT_EQ(world.Device()->GetParticipationMode(), 2);
    EXPECT_EQ(world.Device()->m_NewMatchInfo.heroIndex, -1);
    EXPECT_EQ(legend->GetMatchCount(), 0);

    // Only this flag changes between the two starts, so the new mode, the hero index and the
    // counted match all come from his being picked.
    hero.m_bInClubEleven = 1;
    world.Device()->NewMatch(0, 0);
    EXPECT_EQ(world.Device()->GetParticipationMode(), 1);
    EXPECT_EQ(world.Device()->m_NewMatchInfo.heroIndex, 7);
    EXPECT_EQ(legend->GetMatchCount(), 1);
    EXPECT_EQ(legend->GetYearHeroRecrodsClub(0).Get(BaLHeroStatistic::MATCHES), 1);

    // On a league day with two yellow cards pending he is suspended and watches.
    for (int guard = 0; guard < 10 && legend->GetCurMatchType() != CCalendar::LEAGUE; ++guard)
        legend->GoToNextMatchDay();
    // The loop above gives up after ten steps, so this tells a league day reached from a search
    // that ran out.
    ASSERT_EQ(legend->GetCurMatchType(), CCalendar::LEAGUE);
    for (int i = 0; i < 2; ++i) legend->GetTypeRuler(CCalendar::LEAGUE)->AddPlayerYellow(kDBHeroPlayerId);
    EXPECT_TRUE(legend->IsHeroSuspended());
    world.Device()->NewMatch(0, 0);
    // He is still in the eleven, so it is the suspension that takes him out of play.
    EXPECT_EQ(world.Device()->GetParticipationMode(), 2);
}

TEST(NewMatch, DrillsStartInOpenPlayWithoutAClock)
{
    MatchWorld world;
    world.Device()->InitializeNewMatchInfo(nullptr);
    // A weather other than 0 is set on purpose, to show that the drill replaces it.
    world.Device()->m_NewMatchInfo.weather = 2;
    world.Device()->NewMatch(2, 0);
    EXPECT_EQ(world.Status().matchState, MATCH_STATE_OPENPLAY);
    EXPECT_EQ(world.Device()->m_NewMatchInfo.weather, 0);
    EXPECT_EQ(world.Device()->m_NewMatchInfo.difficulty, 4);
    for (int i = 0; i < 100; ++i)
        world.Device()->UpdateAI();
    EXPECT_EQ(world.Status().clock, 0);
}

TEST(NewMatch, SquadRecordsComeFromTheRecordAndStayInTheSquad)
{
    MatchWorld world;
    // This refers to the device's own record, the one a null argument initialises and NewMatch
    // reads. Edits made before the initialisation would be lost.
    _NewMatchInfo& r = world.Device()->m_NewMatchInfo;
    world.Device()->InitializeNewMatchInfo(nullptr);
    // Slot 3 plays member 14; slot 5's member lies outside the squad, as a damaged highlight
    // could give it; member 9 comes with a yellow card and an injury.
    r.lineUp[0][3][1] = 14;
    r.lineUp[0][5][1] = 200;
    r.lineUp[0][9][0] = 4;
    r.cards[0][9][0] = 1;
    r.injury[0][9] = 1;
    world.Device()->NewMatch(0, 0);
    CTeam* team = world.Team(0);
    EXPECT_EQ(team->m_SquadSlot[3].current, 14);
    // A member number outside the squad is dropped and the slot falls back to its own number, 5.
    EXPECT_EQ(team->m_SquadSlot[5].current, 5);
    // The played mark goes by slot, not by member: slot 3 is marked although member 14 fills it,
    // and slot 14 stays unmarked.
    EXPECT_EQ(team->m_SquadSlot[3].hasPlayed, 1);
    EXPECT_EQ(team->m_SquadSlot[14].hasPlayed, 0);
    EXPECT_EQ(team->GetYellowCard(9), 1);
    EXPECT_EQ(team->GetInjury(9), 1);
    EXPECT_EQ(team->GetPlayer(9)->m_iInjured, 1);
    EXPECT_EQ(team->m_FatigueInfo[9].condition, 4);
    EXPECT_EQ(team->m_FatigueInfo[10].sprintReserve, 500000);
}

TEST(NewMatch, CompetitionSuspensionsHoldThroughTheMatchStart)
{
    // Home squad member 2 and away member 4 are suspended: both stay marked through the match
    // start, which is what keeps them out of the line-ups and off the bench's changes.
    MatchWorld world;
    {
        // The inner block ends the competition before the last match start, which must run outside
        // one.
        gvtest::Competition competition;
        competition.ruler->bans[2] = 1;
        // The bans are one flat list with 26 places for the home squad first, so away member 4 is
        // at index 30.
        competition.ruler->bans[26 + 4] = 1;
        world.Device()->InitializeNewMatchInfo(nullptr);
        world.Device()->NewMatch(0, 0);
        EXPECT_EQ(world.Team(0)->m_bSentOff[2], 1);
        EXPECT_EQ(world.Team(1)->m_bSentOff[4], 1);
        // A member without a ban must stay unmarked, so marking the whole squad would fail here.
        EXPECT_EQ(world.Team(0)->m_bSentOff[3], 0);
    }
    // Outside a competition a sending-off ends with its match.
    world.Device()->NewMatch(0, 0);
    // The record was not initialised again, so the match start itself has to clear the marks.
    EXPECT_EQ(world.Team(0)->m_bSentOff[2], 0);
    EXPECT_EQ(world.Team(1)->m_bSentOff[4], 0);
}

} // namespace
