// The side's records: squads loaded from the built database, the computer's starting line-up,
// abilities, cards, sending off and the match rating.
#include "support/TeamWorld.h"

#include "match/Input.h"
#include "match/InputManager.h"
#include "match/player/PlayerAbility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

using gvtest::TeamWorld;

// The working base abilities come from the record's ability bytes in this order.
const int kBaseFromRecord[9] = {0, 3, 4, 5, 6, 1, 2, 7, 8};

TEST(TeamRecord, SquadsLoadFromTheDatabase)
{
    TeamWorld w;
    ASSERT_TRUE(w.loaded);
    w.NewMatch(12, 130);
    for (int side = 0; side < 2; ++side) {
        CTeam* team = w.world.Team(side);
        const int id = side == 0 ? 12 : 130;
        SCOPED_TRACE("team " + std::to_string(id));
        // Cleared bytewise, padding too, as the team's own records are: they are compared as bytes.
        _TeamDataBase expected;
        std::memset(static_cast<void*>(&expected), 0, sizeof expected);
        ASSERT_TRUE(CDataBase::LoadTeamInfo(id, &expected));
        EXPECT_EQ(team->m_iTeamID, id);
        EXPECT_EQ(team->m_iTeamNumber, id + 1);
        EXPECT_EQ(std::memcmp(&team->m_TeamDataBase, &expected, sizeof(expected)), 0);
        ASSERT_EQ(team->m_TeamDataBase.rosterCount, 21);
        for (int k = 0; k < CTeam::kSquadSize; ++k) {
            const _PlayerDataBase& rec = team->m_PlayerDataBase[k];
            if (k >= 21) {
                EXPECT_EQ(rec.playerId, 0) << "slot " << k << " is empty";
                continue;
            }
            _PlayerDataBase db;
            std::memset(static_cast<void*>(&db), 0, sizeof db);
            ASSERT_TRUE(CDataBase::LoadPlayerDataBase(CTeam::GetTeamMemberIndex(id, k), &db));
            EXPECT_EQ(std::memcmp(&rec, &db, sizeof(db)), 0) << "slot " << k;
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(team->m_Ability[k][i], rec.ability[kBaseFromRecord[i]]) << "slot " << k << " byte " << i;
        }
        // Place n plays squad slot n of the record's default line-up order.
        EXPECT_EQ(team->GetPlayerDataBase(0)->positionBits & kPosKeeper, kPosKeeper);
        EXPECT_EQ(team->m_LineUpMap[7], 7);
    }
}

// The database's players play as their positions promise: over every team, as the match reads
// them, wingers are quicker than they are strong and centre-backs stronger than they are quick.
TEST(TeamRecord, TheDatabasesWingersAreQuickAndItsCentreBacksStrong)
{
    TeamWorld w;
    ASSERT_TRUE(w.loaded);
    CTeam* team = w.world.Team(0);
    // Wings (right and left, 0x0400 and 0x0800) but not centre-forwards; centre-backs (0x0008).
    struct Group {
        const char* name;
        long edge = 0;  // speed minus strength, summed
        int count = 0;
    } wingers{"wingers"}, centreBacks{"centre-backs"};
    for (int id = 0; id < kDBAllTeamCount; ++id) {
        team->LoadTeamAndPlayerStatisticInfo(id);
        // Every squad member's working abilities as his record alone gives them.
        team->BackupPlayerAbility();
        for (int k = 0; k < team->m_TeamDataBase.rosterCount; ++k) {
            const int bits = team->m_PlayerDataBase[k].positionBits;
            Group* g = (bits & 0x0C00) && !(bits & 0x2000) ? &wingers : (bits & 0x0008) ? &centreBacks : nullptr;
            if (!g)
                continue;
            g->edge += team->m_Ability[k][ABILITY_SPEED] - team->m_Ability[k][ABILITY_STRENGTH];
            ++g->count;
        }
    }
    ASSERT_GT(wingers.count, 300);
    ASSERT_GT(centreBacks.count, 300);
    const double wingersQuicker = double(wingers.edge) / wingers.count;
    const double centreBacksStronger = -double(centreBacks.edge) / centreBacks.count;
    EXPECT_GT(wingersQuicker, 5) << "a winger's speed above his strength, on average";
    EXPECT_GT(centreBacksStronger, 5) << "a centre-back's strength above his speed, on average";
}

TEST(TeamRecord, AnIdThatNamesNoTeamIsNeverUsed)
{
    TeamWorld w;
    ASSERT_TRUE(w.loaded);
    for (int bad : {249, 300, -1, 0x7FFF}) {
        w.world.Device()->SeedRandom(9);
        const int expectedDraw = w.world.Device()->GetRandom()->Next();
        w.world.Device()->SeedRandom(9);
        w.world.Team(0)->LoadTeamAndPlayerStatisticInfo(bad);
        // No draw from the match's sequence, the same team on every device.
        EXPECT_EQ(w.world.Device()->GetRandom()->Next(), expectedDraw) << bad;
        EXPECT_EQ(w.world.Team(0)->m_iTeamID, 0) << bad;
        EXPECT_EQ(w.world.Team(0)->m_TeamDataBase.teamId, 0) << bad;
    }
    // The three unlockable teams load their own players.
    w.world.Team(1)->LoadTeamAndPlayerStatisticInfo(247);
    EXPECT_EQ(w.world.Team(1)->m_PlayerDataBase[4].playerId, 247 * 21 + 4);
}

// The computer's eleven for formations whose places ask for every kind of player.
TEST(TeamRecord, StartingLineUpPicksTheBestFittingEleven)
{
    TeamWorld w;
    ASSERT_TRUE(w.loaded);
    for (int formation : {0, 4, 9, 16, 23}) {
        SCOPED_TRACE("formation " + std::to_string(formation));
        w.world.Device()->InitializeNewMatchInfo(nullptr);
        _NewMatchInfo& r = w.Record();
        r.teamId[0] = 3;
        r.teamId[1] = 55;
        r.formation[1] = int16_t(formation);
        // Condition levels by squad slot, to see that they stay with their members.
        for (int j = 0; j < 26; ++j)
            r.lineUp[1][j][0] = uint8_t(j % 5);
        // One member is hurt and never picked.
        r.injury[1][13] = 1;
        r.autoLineUp[1] = 1;
        w.world.Device()->NewMatch(0, 0);

        CTeam* team = w.world.Team(1);
        EXPECT_EQ(r.autoLineUp[1], 0);
        EXPECT_EQ(team->m_iSubstitutions, 0) << "choosing the eleven is no substitution";
        int flags[11];
        CTeamManager::GetPlyDetailPosFlagFromTeamFormation(flags, w.world.Device()->GetTeamFormationInfo(formation));
        std::set<int> chosen;
        for (int place = 0; place <= 10; ++place) {
            const int slot = team->m_SquadSlot[place].current;
            ASSERT_LT(slot, 21);
            chosen.insert(slot);
            EXPECT_EQ(team->m_SquadSlot[place].requested, slot);
            EXPECT_EQ(team->m_LineUpMap[place], slot);
            EXPECT_NE(slot, 13);
            const int bits = team->m_PlayerDataBase[slot].positionBits;
            EXPECT_EQ((bits & kPosKeeper) != 0, place == 0) << "place " << place;
            EXPECT_EQ(r.lineUp[1][place][1], slot);
            EXPECT_EQ(r.lineUp[1][place][0], slot % 5) << "the condition level follows its member";
        }
        EXPECT_EQ(chosen.size(), 11u);
        // No one on the bench who fits a place's position is stronger than the one who got it,
        // unless he was needed at a place filled earlier. Members are compared on their own
        // abilities: the form of the day comes on top for those who play.
        auto value = [&](int slot) {
            int sum = 0;
            for (int i = 0; i < 8; ++i)
                sum += team->m_PlayerDataBase[slot].ability[i];
            return sum;
        };
        for (int place = 1; place <= 10; ++place) {
            const int slot = team->m_SquadSlot[place].current;
            if (!CTeamManager::CheckPlyPositionRole(team->m_PlayerDataBase[slot].positionBits, flags[place]))
                continue;
            for (int bench = 11; bench < 21; ++bench) {
                const int other = team->m_SquadSlot[bench].current;
                const _PlayerDataBase& o = team->m_PlayerDataBase[other];
                if (other == 13 || (o.positionBits & kPosKeeper) || !CTeamManager::CheckPlyPositionRole(o.positionBits, flags[place]))
                    continue;
                EXPECT_LE(value(other), value(slot))
                    << "place " << place << " bench slot " << other;
            }
        }
    }
}

TEST(TeamRecord, StartingLineUpSetsTheMentalityByRating)
{
    TeamWorld w;
    ASSERT_TRUE(w.loaded);
    // Pairs of teams whose overall ratings differ by more than 5 either way, and a close pair.
    struct Case {
        int computer, opponent;
    } cases[] = {{4, 7}, {7, 4}, {3, 5}};
    for (const Case& c : cases) {
        w.world.Device()->InitializeNewMatchInfo(nullptr);
        w.Record().teamId[0] = int16_t(c.opponent);
        w.Record().teamId[1] = int16_t(c.computer);
        w.Record().autoLineUp[1] = 1;
        w.world.Device()->NewMatch(0, 0);
        const int own = CDataBase::GetTeamAbility(c.computer), other = CDataBase::GetTeamAbility(c.opponent);
        const int expected = own > other + 5 ? 3 : own < other - 5 ? 1 : 2;
        EXPECT_EQ(w.world.Team(1)->GetTeamMentality(), expected) << own << " against " << other;
        EXPECT_EQ(w.Record().mentality[1], expected);
    }
    // Without the record's request nothing but the abilities changes.
    w.world.Device()->InitializeNewMatchInfo(nullptr);
    w.Record().teamId[1] = 4;
    w.world.Device()->NewMatch(0, 0);
    EXPECT_EQ(w.Record().mentality[1], 2);
    for (int place = 0; place <= 10; ++place)
        EXPECT_EQ(w.world.Team(1)->m_SquadSlot[place].current, place);
}

TEST(TeamRecord, GapsInTheSquadLeaveAPlaceWithItsMember)
{
    TeamWorld w;
    ASSERT_TRUE(w.loaded);
    w.NewMatch(3, 55);
    CTeam* team = w.world.Team(1);
    // Only outfield players are fit: nobody fits the keeper's place in the strict pass, and the
    // loose pass puts an outfield player there.
    for (int k = 0; k < 21; ++k)
        if (team->m_PlayerDataBase[k].positionBits & kPosKeeper)
            team->m_iInjury[k] = 1;
    w.Record().autoLineUp[1] = 1;
    team->SetStartingLineUp();
    const int keeperSlot = team->m_SquadSlot[0].requested;
    EXPECT_EQ(team->m_PlayerDataBase[keeperSlot].positionBits & kPosKeeper, 0);
    EXPECT_EQ(team->m_iInjury[keeperSlot], 0);
}

// The working abilities of the members standing at the places carry the condition they were last
// computed with; the reserve keeper on the bench carries none. Compared so, a first keeper in poor
// form at the end of his last match lost his place to a reserve who is barely worse.
TEST(TeamRecord, TheFirstKeeperStartsWhateverFormHisAbilitiesWereLastComputedWith)
{
    TeamWorld w;
    ASSERT_TRUE(w.loaded);
    w.NewMatch(3, 55);
    CTeam* team = w.world.Team(1);
    std::vector<int> keepers;
    for (int k = 0; k < 21; ++k)
        if (team->m_PlayerDataBase[k].positionBits & kPosKeeper)
            keepers.push_back(k);
    ASSERT_GE(keepers.size(), 2u);
    const int first = keepers[0];
    ASSERT_EQ(team->MemberAt(0), first);
    // Every reserve keeper is as good as the first but for one point.
    for (size_t r = 1; r < keepers.size(); ++r) {
        _PlayerDataBase& rec = team->m_PlayerDataBase[keepers[r]];
        std::memcpy(rec.ability, team->m_PlayerDataBase[first].ability, sizeof(rec.ability));
        --rec.ability[0];
        team->m_FatigueInfo[keepers[r]].condition = 4;
    }
    team->BackupPlayerAbility();
    team->m_FatigueInfo[first].condition = 0;
    team->GetPlayer(0)->ApplyPlayerStatistics();
    ASSERT_LT(team->GetPlayerAbilityValue(first), team->GetPlayerAbilityValue(keepers[1]));

    w.Record().autoLineUp[1] = 1;
    team->SetStartingLineUp();
    EXPECT_EQ(team->m_SquadSlot[0].requested, first);
}

TEST(TeamRecord, NewMatchConditionLevels)
{
    TeamWorld w;
    w.world.Device()->InitializeNewMatchInfo(nullptr);
    _NewMatchInfo& r = w.Record();
    for (int j = 0; j < 26; ++j) {
        r.lineUp[0][j][0] = 4;
        r.lineUp[0][j][1] = uint8_t(j == 6 ? 0xFF : 25 - j);
    }
    CTeam* team = w.world.Team(0);
    EXPECT_EQ(team->GetNewMatchFatigueStateByPlayerIndexInDB(25), 4);
    EXPECT_EQ(team->GetNewMatchFatigueStateByPlayerIndexInDB(19), 2) << "slot 19 is not listed";
}

// A synthetic member whose derived abilities are worked out by hand (each rounded half up).
TEST(TeamRecord, DerivedAbilitiesOfFieldPlayersAndKeepers)
{
    // Teams start zero-filled, as the allocator hands them out.
    std::unique_ptr<CTeam> owned(new CTeam);
    CTeam& team = *owned;
    _PlayerDataBase& rec = team.m_PlayerDataBase[0];
    // b0..b8 give a0 = 80, a1 = 70, a2 = 60, a3 = 90, a4 = 50, a5 = 40, a6 = 30, a7 = 75, a8 = 65.
    const uint8_t b[9] = {80, 40, 30, 70, 60, 90, 50, 75, 65};
    std::memcpy(rec.ability, b, 9);
    rec.height = 180;
    rec.weight = 75;
    rec.age = 25;
    team.BackupPlayerAbility();
    const int base[9] = {80, 70, 60, 90, 50, 40, 30, 75, 65};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(team.m_Ability[0][i], base[i]) << i;
    // With M = max(a0, a5) = 80. Bytes 18 and 19 are halved for a keeper, 20..22 for anyone else.
    struct Case {
        int byte, field, keeper;
    } cases[] = {
        {9, 88, 88},  // 20 + 67.5
        {10, 72, 72}, // (66 + 80 + 70) / 3
        {11, 78, 78}, // 20 + 45 + 12.5
        {12, 62, 62}, // (60 + 75 + 50) / 3 = 61.7
        {13, 74, 74}, // (180 - 75 - 20 + 210) / 4 = 73.75
        {14, 82, 82}, // (180 + 240 + 70) / 6 = 81.7
        {15, 67, 67}, // 46.7 + 20
        {16, 73, 73}, // 60 + 12.5
        {17, 87, 87}, // 77.1 + 10
        {18, 48, 24}, // X = 20 + 20 + 8.3
        {19, 47, 23}, // Y = 26.7 + 20
        {20, 21, 42}, // Z = 20 + 16.7 + 5
        {21, 23, 46}, // U = 24 + 12 + 10
        {22, 22, 44}, // V = 24 + 20
    };
    for (const Case& c : cases)
        EXPECT_EQ(team.m_Ability[0][c.byte], c.field) << "byte " << c.byte;
    rec.positionBits = kPosKeeper;
    team.CalculatePlayerExtraAbility(0);
    for (const Case& c : cases)
        EXPECT_EQ(team.m_Ability[0][c.byte], c.keeper) << "keeper byte " << c.byte;
    EXPECT_EQ(team.GetPlayerAbilityValue(0), 80 + 70 + 60 + 90 + 50 + 40 + 30 + 75);
}

// The ability operations act on the member playing at the place.
TEST(TeamRecord, AbilityChangesFollowTheLineUp)
{
    std::unique_ptr<CTeam> owned(new CTeam);
    CTeam& team = *owned;
    for (int slot = 0; slot < CTeam::kSquadSize; ++slot)
        for (int i = 0; i < 9; ++i)
            team.m_PlayerDataBase[slot].ability[i] = uint8_t(50 + slot);
    team.BackupPlayerAbility();
    team.m_SquadSlot[4].current = 17;

    team.IncPlayerAbility(4, 6);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(team.m_Ability[17][i], i == 6 ? 67 : 73) << "a6 is left alone, byte " << i;
    EXPECT_EQ(team.m_Ability[4][0], 54) << "the slot numbered like the place is untouched";

    team.RestorePlayerAbility(4);
    team.PositionReducePlayerAbility(4);
    const int reduced[9] = {61, 67, 67, 61, 67, 61, 67, 61, 67};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(team.m_Ability[17][i], reduced[i]) << i;

    team.RestorePlayerAbility(4);
    team.SetInjuryPlayerAbility(4);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(team.m_Ability[17][i], i == 6 ? 67 : 33) << i;

    // Weak abilities stop at 0 instead of wrapping round to a top value.
    team.m_Ability[17][0] = 4;
    team.IncPlayerAbility(4, -6);
    EXPECT_EQ(team.m_Ability[17][0], 0);
    team.PositionReducePlayerAbility(4);
    EXPECT_EQ(team.m_Ability[17][0], 0);
}

TEST(TeamRecord, CardsFollowTheMemberAtThePlace)
{
    TeamWorld w;
    w.NewMatch(3, 55);
    CTeam* team = w.world.Team(0);
    team->m_SquadSlot[6].current = 15;
    team->m_iCardPlayerIndex = 6;
    team->SetYellowCard(6);
    EXPECT_EQ(team->GetYellowCard(6), 1);
    EXPECT_EQ(team->m_CardInfo[15].yellow, 1);
    EXPECT_EQ(team->m_iLastCardColour, 0);
    EXPECT_FALSE(team->IsPlayerNeedLeave());
    team->SetYellowCard(6);
    EXPECT_TRUE(team->IsPlayerNeedLeave()) << "a second yellow card sends him off without a red mark";
    EXPECT_EQ(team->GetRedCard(6), 0);
    EXPECT_EQ(team->m_iYellowCards, 2);

    team->m_iCardPlayerIndex = 2;
    EXPECT_FALSE(team->IsPlayerNeedLeave());
    team->SetRedCard(2);
    EXPECT_TRUE(team->IsPlayerNeedLeave());
    EXPECT_EQ(team->m_bSentOff[2], 1);
    EXPECT_EQ(team->m_iRedCards, 1);
    EXPECT_EQ(team->m_iLastCardColour, 1);
    team->SetInjury(2);
    EXPECT_EQ(team->GetInjury(2), 1);

    // The next match starts without the sending-off.
    w.NewMatch(3, 55);
    EXPECT_EQ(team->m_bSentOff[2], 0);
}

TEST(TeamRecord, SendingOffAndTooFewPlayers)
{
    TeamWorld w;
    w.NewMatch(3, 55);
    w.world.KickOff();
    CTeam* team = w.world.Team(1);
    _TeamShareStatus& s = w.world.Status();
    s.period = PERIOD_FIRST_HALF;
    w.world.Team(0)->m_iGoals = 1;
    team->m_iGoals = 2;

    // Four sent off: the side plays on with seven.
    for (int place = 7; place <= 10; ++place) {
        team->m_iCardPlayerIndex = place;
        team->SetRedCard(place);
        team->PunishPlayer(place);
        EXPECT_EQ(team->GetPlayer(place)->m_iControlMode, CONTROL_MODE_OFF);
        EXPECT_EQ(team->GetPlayer(place)->m_Status.position.z, 124416);
        EXPECT_EQ(team->GetPlayer(place)->m_Animation.renderPosition[2], 7776);
        EXPECT_EQ(team->m_iCardPlayerIndex, -1);
    }
    EXPECT_EQ(s.matchState, MATCH_STATE_OPENPLAY);
    EXPECT_EQ(team->m_iGoals, 2);

    // A card that needs no leaving only clears the carded place.
    team->m_iCardPlayerIndex = 3;
    team->SetYellowCard(3);
    team->PunishPlayer(3);
    EXPECT_EQ(team->GetPlayer(3)->m_iControlMode, CONTROL_MODE_COMPUTER);

    // The fifth: six left, the match is lost 0-3.
    team->m_iCardPlayerIndex = 6;
    team->SetRedCard(6);
    team->PunishPlayer(6);
    EXPECT_EQ(team->m_iGoals, 0);
    EXPECT_EQ(w.world.Team(0)->m_iGoals, 3);
    EXPECT_EQ(w.world.Team(0)->m_GoalInfo[2].scorerId, -1);
    EXPECT_EQ(w.world.Team(0)->m_GoalInfo[2].scorerTeam, 0);
    EXPECT_EQ(s.period, PERIOD_SECOND_HALF);
    EXPECT_EQ(s.matchState, MATCH_STATE_PERIODEND);
}

TEST(TeamRecord, TrainingNeverEndsBySendingOff)
{
    TeamWorld w;
    w.NewMatch(3, 55);
    w.Record().aiType = AI_TYPE_TRAINING;
    CTeam* team = w.world.Team(0);
    for (int place = 5; place <= 10; ++place) {
        team->m_iCardPlayerIndex = place;
        team->SetRedCard(place);
        team->PunishPlayer(place);
    }
    EXPECT_NE(team->GetPlayer(10)->m_iControlMode, CONTROL_MODE_OFF);
    EXPECT_NE(w.world.Status().matchState, MATCH_STATE_PERIODEND);
}

TEST(TeamRecord, HumanSentOffHandsHisInputOn)
{
    TeamWorld w;
    w.NewMatch(3, 55);
    w.world.KickOff();
    CTeam* team = w.world.Team(0);
    CInput* input = w.world.ai->GetInputManager()->GetInput(0);
    ASSERT_NE(input, nullptr);
    team->GetPlayer(9)->SetInputHandle(input);
    team->m_iCardPlayerIndex = 9;
    team->SetRedCard(9);
    team->PunishPlayer(9);
    EXPECT_EQ(team->m_iSwitchMask, 0) << "the request is served and cleared";
    EXPECT_EQ(team->GetPlayer(9)->m_iControlMode, CONTROL_MODE_OFF);
}

TEST(TeamRecord, MatchRating)
{
    TeamWorld w;
    w.NewMatch(3, 55);
    CTeam* team = w.world.Team(0);
    CTeam* other = w.world.Team(1);
    EXPECT_EQ(team->GetPlyTotalScoreInOneMatch(5), 550) << "nothing done in a draw";

    // One of each kind at length 0 (divisor 10) and length 1 (divisor 20).
    struct Case {
        int kind, count, length0, length1;
    } cases[] = {
        {PLYSCORE_DISTANCE, 125000, 240, 120}, // (125000 / 10000) x 200 / divisor
        {PLYSCORE_INTERCEPTION, 3, 15, 7},
        {PLYSCORE_PASSRECEIVED, 4, 12, 6},
        {PLYSCORE_ASSIST, 2, 40, 40},
        {PLYSCORE_SHOT, 1, 5, 2},
        {PLYSCORE_GOAL, 2, 40, 40},
        {PLYSCORE_SAVE, 3, 30, 15},
    };
    for (const Case& c : cases) {
        team->m_ScoreInfo[5][c.kind] = c.count;
        w.Record().matchLength = 0;
        EXPECT_EQ(team->GetPlyScoreInOneMatch(5, c.kind), c.length0) << "kind " << c.kind;
        w.Record().matchLength = 1;
        EXPECT_EQ(team->GetPlyScoreInOneMatch(5, c.kind), c.length1) << "kind " << c.kind;
        team->ResetPlyScoreInOneMatch(5, c.kind);
    }

    team->m_ScoreInfo[5][PLYSCORE_GOAL] = 1;
    EXPECT_EQ(team->GetPlyTotalScoreInOneMatch(5), 570);
    team->m_iGoals = 1;
    EXPECT_EQ(team->GetPlyTotalScoreInOneMatch(5), 590) << "a win adds 20";
    other->m_iGoals = 2;
    EXPECT_EQ(team->GetPlyTotalScoreInOneMatch(5), 550) << "a defeat takes 20";
    team->m_ScoreInfo[5][PLYSCORE_GOAL] = 0;
    EXPECT_EQ(team->GetPlyTotalScoreInOneMatch(5), 550) << "never below 550";
    team->m_ScoreInfo[5][PLYSCORE_GOAL] = 40;
    EXPECT_EQ(team->GetPlyTotalScoreInOneMatch(5), 1000) << "never above 1000";
    EXPECT_EQ(team->GetPlyScoreInOneMatch(26, 0), 0);
    EXPECT_EQ(team->GetPlyScoreInOneMatch(5, 7), 0);

    // Counting through the place: distance adds the speed asked for, in hundreds.
    team->m_SquadSlot[8].current = 19;
    team->GetPlayer(8)->m_Status.targetSpeed = 1650;
    EXPECT_EQ(team->IncOnFieldPlyScoreInfo(8, PLYSCORE_DISTANCE), 16);
    EXPECT_EQ(team->IncOnFieldPlyScoreInfo(8, PLYSCORE_SHOT), 1);
    EXPECT_EQ(team->m_ScoreInfo[19][PLYSCORE_DISTANCE], 16);
    EXPECT_EQ(team->GetOnFieldPlyScoreInfo(8, PLYSCORE_SHOT), 1);
}

} // namespace
