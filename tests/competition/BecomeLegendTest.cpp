#include "competition/BecomeLegend.h"

#include "competition/CareerWorld.h"
#include "competition/TeamGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A player career as the creation screens start it: a forward of nation 3 in the first league,
// at the club of his first offer.
struct PlayerCareer : gvtest::CareerWorld {
    static constexpr uint16_t kNation = 3;

    PlayerCareer()
    {
        career = new CBecomeLegend;
        tournament->Run(CL_PLAYER_CAREER, career);
        career->RegistPlayerName("Ivo Branco");
        career->RegistPlayerNation(kNation);
        tournament->InsertBaLHeroToTeam(kNation, false, true);
        career->RegistPlayerOtherInfo(182, 76, 1, 2, 13, 3, 1, 2, 4);
        career->BaLPlayerGenRandAbility();
        career->ChooseLeague(TEAMGROUP_ENGLAND);
        int a = 0, b = 0, c = 0;
        career->GenFirstOffer(a, b, c);
        offers[0] = a;
        offers[1] = b;
        offers[2] = c;
        club = uint16_t(69 + a);
        CBecomeLegendPlayer& hero = career->GetHero();
        hero.m_nOfferIndex = 0;
        const int slot = tournament->InsertBaLHeroToTeam(club, false, false);
        hero.m_nClub = uint8_t(club);
        hero.m_nClubSlot = uint8_t(slot);
        career->Init(CL_LEAGUE_ENGLAND, club);
    }

    std::vector<uint16_t> Roster(uint16_t team) const
    {
        std::vector<uint16_t> r;
        CDataBase::GetTeamPlayIDs(team, r);
        return r;
    }
    bool InRoster(uint16_t team, uint16_t id) const
    {
        const std::vector<uint16_t> r = Roster(team);
        return std::find(r.begin(), r.end(), id) != r.end();
    }

    CBecomeLegend* career;
    uint16_t club;
    int offers[3];
};

}  // namespace

TEST(BecomeLegend, CreationGivesTheHeroHisRecordAndHisCompetitions)
{
    std::srand(4);
    PlayerCareer w;
    CBecomeLegend& c = *w.career;
    const CBecomeLegendPlayer& hero = c.GetHero();
    EXPECT_GE(w.offers[0], 5);
    EXPECT_LE(w.offers[0], 7);
    EXPECT_GE(w.offers[1], 8);
    EXPECT_LE(w.offers[1], 10);
    EXPECT_GE(w.offers[2], 11);
    EXPECT_LE(w.offers[2], 12);
    EXPECT_EQ(hero.m_nAge, 16);
    EXPECT_EQ(hero.m_nPosition, 8192);
    EXPECT_EQ(hero.GetPositionRow(), 12);
    for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i) {
        EXPECT_GE(hero.m_Abilities[i], CBecomeLegend::BaLHeroRanAbility[12][i]) << i;
        EXPECT_LE(hero.m_Abilities[i], CBecomeLegend::BaLHeroRanAbility[12][i] + 10) << i;
        EXPECT_EQ(hero.m_GrowthPoints[i], 0);
        EXPECT_EQ(hero.m_AbilitySlots[i], hero.m_Abilities[CBecomeLegendPlayer::kSlotFromArray[i]]) << i;
    }
    for (uint8_t b : hero.m_Reserved) EXPECT_EQ(b, 208);

    // The competitions of his first season.
    EXPECT_EQ(c.GetMyTeamId(), w.club);
    EXPECT_EQ(c.GetMyNationalTeamId(), PlayerCareer::kNation);
    EXPECT_EQ(c.GetTeamCount(CCalendar::LEAGUE), 20);
    EXPECT_EQ(c.GetTeamCount(CCalendar::LEAGUE_CUP), 32);
    EXPECT_EQ(c.GetTeamCount(CCalendar::CHAMPIONS_CUP), 32);
    EXPECT_EQ(c.GetTypeRuler(CCalendar::FRIENDLY)->GetTotalRound(), 8);
    EXPECT_EQ(c.GetTeamCount(CCalendar::NATIONAL_CUP), 32);
    EXPECT_FALSE(c.IsGradeB());
    EXPECT_EQ(c.GetCallUpDate(), MatchDate(51, MATCH_DAY_1));
    EXPECT_EQ(c.GetAllHeroRecrodsClub().size(), 1u);
    EXPECT_EQ(c.GetYearRecrodsNational(0).item.teamId, PlayerCareer::kNation);

    // The database holds him in both rosters, and his match record comes from the career.
    EXPECT_TRUE(w.InRoster(w.club, kDBHeroPlayerId));
    EXPECT_TRUE(w.InRoster(PlayerCareer::kNation, kDBHeroPlayerId));
    EXPECT_EQ(w.tournament->GetPlayerCurTeamID(kDBHeroPlayerId), PlayerCareer::kNation < w.club ? PlayerCareer::kNation : w.club);
    _PlayerDataBase r{};
    ASSERT_EQ(CDataBase::LoadPlayerDataBase(kDBHeroPlayerId, &r), 1);
    EXPECT_EQ(std::string(r.name), "Ivo Branco");
    EXPECT_EQ(r.teamId, w.club);
    EXPECT_EQ(r.playerId, kDBHeroPlayerId);
    EXPECT_EQ(r.birthYear, 1960);
    EXPECT_EQ(r.birthMonth, 9);
    EXPECT_EQ(r.birthDay, 29);
    EXPECT_EQ(r.age, 16);
    EXPECT_EQ(r.kickingSide, 1);
    EXPECT_EQ(r.playStyle, 2);
    EXPECT_EQ(r.hairColour, 3);
    EXPECT_EQ(r.hairStyle, 1);
    EXPECT_EQ(r.skinTone, 2);
    EXPECT_EQ(r.height, 182);
    EXPECT_EQ(r.weight, 76);
    EXPECT_EQ(r.positionBits, 8192);
    // The nine abilities, in the match record's order: slots 0, 1, 3, 4, 5, 6, 2, 7 and 8, each once.
    const int slots[9] = {0, 1, 3, 4, 5, 6, 2, 7, 8};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r.ability[i], hero.m_AbilitySlots[slots[i]]) << i;
    EXPECT_EQ(std::string(CDataBase::GetPlayerName(kDBHeroPlayerId)), "Ivo Branco");
}

// The growth screen raises array value n under the label the player panel gives its rating n
// (text 1182 + n): where that rating is one of the record's abilities, the value raised is that
// ability of the hero's match record, so "Top speed" makes him quicker and "Strength" stronger.
TEST(BecomeLegend, EachAbilityTheScreensNameIsTheMatchRecordsAbilityOfThatName)
{
    PlayerCareer w;
    CBecomeLegendPlayer& hero = w.career->GetHero();
    for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i) hero.m_Abilities[i] = uint8_t(20 + i);
    hero.AssignAbilityFromArray();
    _PlayerDataBase r{};
    ASSERT_EQ(CDataBase::LoadPlayerDataBase(kDBHeroPlayerId, &r), 1);
    struct Named {
        int value;
        PLAYER_RECORD_ABILITY ability;
        const char* label;
    };
    for (const Named& n : {Named{0, RECORD_ABILITY_ATTACK, "attack"}, Named{1, RECORD_ABILITY_DEFENCE, "defence"},
                           Named{2, RECORD_ABILITY_BALL_CONTROL, "ball control"}, Named{7, RECORD_ABILITY_SPEED, "speed"},
                           Named{9, RECORD_ABILITY_AGILITY, "agility"}, Named{10, RECORD_ABILITY_STRENGTH, "strength"},
                           Named{12, RECORD_ABILITY_STAMINA, "stamina"},
                           Named{13, RECORD_ABILITY_COMPOSURE, "composure"}})
        EXPECT_EQ(r.ability[n.ability], 20 + n.value) << n.label;
}

TEST(BecomeLegend, GrowthGivesSpecialSkillsOnceAndTheCallUp)
{
    PlayerCareer w;
    CBecomeLegend& c = *w.career;
    CBecomeLegendPlayer& hero = c.GetHero();
    EXPECT_EQ(c.GetNewSPTest(), 0);
    EXPECT_EQ(c.JoinNationalTeamTest(), 0);

    // Growth meets skill 0's standard and no other.
    for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i) hero.m_Abilities[i] = CBecomeLegend::BaLHeroSpecialSkillStandard[0][i];
    EXPECT_EQ(c.GetNewSPTest(), 1);
    EXPECT_EQ(hero.m_OwnedSkills[0], 1);
    EXPECT_EQ(hero.m_NewSkills[0], 1);
    for (int s = 1; s < CBecomeLegendPlayer::kSkills; ++s) EXPECT_EQ(hero.m_OwnedSkills[s], 0) << s;
    EXPECT_EQ(c.GetNewSPTest(), 0);
    hero.ClearNewSPArray();
    EXPECT_EQ(hero.m_NewSkills[0], 0);
    hero.AssignSPFromArray();
    // More growth: every skill; skill 3 is the match record's flag 4.
    std::memset(hero.m_Abilities, 99, sizeof(hero.m_Abilities));
    EXPECT_EQ(c.GetNewSPTest(), 1);
    EXPECT_EQ(hero.m_NewSkills[0], 0);
    hero.AssignSPFromArray();
    hero.AssignAbilityFromArray();
    _PlayerDataBase r{};
    CDataBase::LoadPlayerDataBase(kDBHeroPlayerId, &r);
    const uint8_t flags[8] = {1, 1, 1, 0, 1, 1, 1, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.specialSkill[i], flags[i]) << i;
    EXPECT_EQ(r.ability[8], 99);

    // Called up on the day the standard is met; asked again, nothing is tested.
    for (int d = 0; d < 5; ++d) c.GoToNextMatchDay();
    const MatchDate today = c.GetCurMatchDay();
    EXPECT_EQ(c.JoinNationalTeamTest(), 1);
    EXPECT_EQ(c.GetCallUpDate(), today);
    hero.JoinNationalTeam();
    EXPECT_EQ(c.JoinNationalTeamTest(), 0);
}

TEST(BecomeLegend, TransferClassesOfHeroAndClub)
{
    struct Case {
        int average;
        int heroClass;
    };
    const Case cases[] = {{70, 0}, {69, 1}, {66, 1}, {65, 2}, {61, 2}, {60, 3}, {59, 4}, {0, 4}};
    PlayerCareer w;
    for (const Case& k : cases) {
        w.career->GetHero().m_nClubAverageScore = k.average;
        EXPECT_EQ(w.career->TransCheckPlayer(), k.heroClass) << k.average;
    }
    // By the place in the league group: 69 is the first English club, 223 the first other club.
    EXPECT_EQ(CBecomeLegend::TransCheckTeam(69), 0);
    EXPECT_EQ(CBecomeLegend::TransCheckTeam(74), 0);
    EXPECT_EQ(CBecomeLegend::TransCheckTeam(75), 1);
    EXPECT_EQ(CBecomeLegend::TransCheckTeam(85), 3);
    EXPECT_EQ(CBecomeLegend::TransCheckTeam(223 + 21), 4);
    EXPECT_EQ(CBecomeLegend::TransCheckTeam(5), -1);
}

TEST(BecomeLegend, AnOfferTakenMovesTheHeroAndTheNextSeasonIsPlayedThere)
{
    std::srand(8);
    PlayerCareer w;
    CBecomeLegend& c = *w.career;
    CBecomeLegendPlayer& hero = c.GetHero();
    const uint16_t target = 89 + 7;  // the second league's eighth club: class 1

    // Average 65 (class 2) is not enough for a class 1 club; 66 is.
    hero.m_nClubAverageScore = 65;
    c.DoTransfer(target);
    EXPECT_EQ(hero.m_nTransferResult, 0);
    EXPECT_TRUE(w.InRoster(w.club, kDBHeroPlayerId));
    hero.m_nClubAverageScore = 66;
    hero.m_nClubScoreSum = 500;
    c.DoTransfer(target);
    EXPECT_EQ(hero.m_nTransferResult, 1);
    EXPECT_EQ(hero.m_nClub, target);
    EXPECT_EQ(hero.m_nClubAverageScore, 0);
    EXPECT_EQ(hero.m_nClubScoreSum, 0);
    EXPECT_FALSE(w.InRoster(w.club, kDBHeroPlayerId));
    EXPECT_TRUE(w.InRoster(target, kDBHeroPlayerId));
    EXPECT_EQ(w.tournament->GetTeamMemberIndex(target, hero.m_nClubSlot), kDBHeroPlayerId);
    EXPECT_EQ(w.Roster(w.club).size(), 21u);

    // A club of 26 refuses him and nothing changes.
    const uint16_t full = 110;
    for (int from = 130; w.Roster(full).size() < 26; ++from) ASSERT_TRUE(w.tournament->TransferPlayerByIndex(from, full, 20));
    hero.m_nClubAverageScore = 80;
    c.DoTransfer(full);
    EXPECT_EQ(hero.m_nTransferResult, 0);
    EXPECT_EQ(hero.m_nClub, target);

    // The season ends; the next is played at the new club, in its league.
    gvtest::PlaySeason(c, w.club);
    c.InitNextYear();
    EXPECT_EQ(c.GetSeasonIndex(), 1);
    EXPECT_EQ(c.GetMyTeamId(), target);
    EXPECT_EQ(hero.m_nAge, 17);
    EXPECT_EQ(c.GetYearRecrods(1).item.teamId, target);
    EXPECT_EQ(c.GetYearRecrods(0).item.teamId, w.club);
    EXPECT_EQ(c.GetAllHeroRecrodsClub().size(), 2u);
    const std::vector<TeamSortItem>& league = c.GetTeamSorted(CCalendar::LEAGUE);
    EXPECT_TRUE(std::any_of(league.begin(), league.end(), [&](const TeamSortItem& t) { return t.teamId == target; }));
    EXPECT_EQ(c.GetPlayerYearRecordClub(1).size(), 22u);
}

TEST(BecomeLegend, SeasonsWalkedWithTheCallUpCountNationalGoalsApart)
{
    std::srand(12);
    PlayerCareer w;
    CBecomeLegend& c = *w.career;
    CBecomeLegendPlayer& hero = c.GetHero();
    // Called up from the start: he plays the friendlies and the national cup.
    std::memset(hero.m_Abilities, 99, sizeof(hero.m_Abilities));
    ASSERT_EQ(c.JoinNationalTeamTest(), 1);
    hero.JoinNationalTeam();
    int clubMatches = 0, nationalMatches = 0;
    for (int day = 0; day < 400; ++day) {
        const bool national = c.IsNationalMatchDay();
        if (gvtest::PlayDay(c, national ? PlayerCareer::kNation : w.club, gvtest::RandomScore, national ? 1 : 0))
            ++(national ? nationalMatches : clubMatches);
        if (c.GoToNextMatchDay() == 0) break;
    }
    EXPECT_GE(clubMatches, 38 + 1 + 6);
    EXPECT_GE(nationalMatches, 8 + 3);
    EXPECT_EQ(c.GetMatchesCounted(), clubMatches);
    EXPECT_EQ(c.GetNationalMatchesCounted(), nationalMatches);
    const TeamSortItemEx club = c.GetYearRecrods(0), nation = c.GetYearRecrodsNational(0);
    EXPECT_EQ(club.item.wins + club.item.draws + club.item.losses, clubMatches);
    EXPECT_EQ(nation.item.wins + nation.item.draws + nation.item.losses, nationalMatches);
    // Goals of national matches count in the national squad only: the squads' goals add up to the
    // goals each record counts.
    int clubGoals = 0, nationalGoals = 0;
    for (const PlayerGoalAssist& p : c.GetMyTeamPlayerInfo()) clubGoals += p.goals;
    for (const PlayerGoalAssist& p : c.GetMyNationalTeamPlayerInfo()) nationalGoals += p.goals;
    EXPECT_EQ(clubGoals, club.item.goalsFor);
    EXPECT_EQ(nationalGoals, nation.item.goalsFor);
    // Every match was rated 6.0, so each squad's average over its own matches is 6.0.
    for (const PlayerGoalAssist& p : c.GetMyTeamPlayerInfo()) EXPECT_EQ(p.score, 600) << p.playerId;
    for (const PlayerGoalAssist& p : c.GetMyNationalTeamPlayerInfo()) EXPECT_EQ(p.score, 600) << p.playerId;

    // Two more seasons.
    for (int s = 1; s <= 2; ++s) {
        c.InitNextYear();
        EXPECT_EQ(c.GetCallUpDate(), MatchDate(0, MATCH_DAY_0));
        EXPECT_GT(gvtest::PlaySeason(c, w.club), 100);
    }
    EXPECT_EQ(c.GetSeasonIndex(), 2);
    EXPECT_EQ(hero.m_nAge, 18);
}

TEST(BecomeLegend, TheLastDaysMatchIsPlayedBeforeTheSeasonEnds)
{
    // Called up, so the last day holds the national cup's final for the hero's nation.
    std::srand(12);
    PlayerCareer w;
    CBecomeLegend& c = *w.career;
    std::memset(c.GetHero().m_Abilities, 99, sizeof(c.GetHero().m_Abilities));
    ASSERT_EQ(c.JoinNationalTeamTest(), 1);
    c.GetHero().JoinNationalTeam();
    // Every match won, so the nation reaches the final.
    const auto win = [] { return std::make_pair(2, 0); };
    for (int day = 0; day < 400 && c.GetCurMatchDay().HasNext(); ++day) {
        gvtest::PlayDay(c, c.IsNationalMatchDay() ? PlayerCareer::kNation : w.club, win);
        ASSERT_EQ(c.GoToNextMatchDay(), 1);
    }
    ASSERT_FALSE(c.GetCurMatchDay().HasNext());
    ASSERT_TRUE(c.HasMatch() && c.HasMyMatch()) << "the last day has the hero's match";
    // Backed out of the kit screen, or resumed from a save made on the day: the day stays.
    EXPECT_EQ(c.GoToNextMatchDay(), 1);
    CBecomeLegend* resumed = new CBecomeLegend;
    ASSERT_EQ(gvtest::LoadBytes(*resumed, gvtest::SaveBytes(c)), 1);
    EXPECT_EQ(resumed->GoToNextMatchDay(), 1);
    delete resumed;
    // Played, the season ends.
    EXPECT_TRUE(gvtest::PlayDay(c, c.IsNationalMatchDay() ? PlayerCareer::kNation : w.club, win));
    EXPECT_EQ(c.GoToNextMatchDay(), 0);
}

TEST(BecomeLegend, SavedInTheMiddleOfASeasonTheNextDayIsTheSame)
{
    std::srand(31);
    PlayerCareer w;
    CBecomeLegend& c = *w.career;
    std::memset(c.GetHero().m_Abilities, 99, sizeof(c.GetHero().m_Abilities));
    c.JoinNationalTeamTest();
    c.GetHero().JoinNationalTeam();
    gvtest::PlaySeason(c, w.club);
    c.InitNextYear();
    for (int day = 0; day < 33; ++day) {
        gvtest::PlayDay(c, c.IsNationalMatchDay() ? PlayerCareer::kNation : w.club);
        c.GoToNextMatchDay();
    }
    const std::vector<uint8_t> saved = gvtest::SaveBytes(c);
    EXPECT_LE(int(saved.size()), CTournament::GetMatcherRoom(CL_PLAYER_CAREER));

    CBecomeLegend* loaded = new CBecomeLegend;
    ASSERT_EQ(gvtest::LoadBytes(*loaded, saved), 1);
    EXPECT_EQ(gvtest::SaveBytes(*loaded), saved);
    EXPECT_EQ(loaded->GetCurMatchDay(), c.GetCurMatchDay());
    EXPECT_EQ(std::string(loaded->GetHero().m_Name), "Ivo Branco");
    EXPECT_EQ(loaded->GetSeasonIndex(), 1);

    auto walk = [&](CBecomeLegend& career) {
        for (int day = 0; day < 8; ++day) {
            std::srand(200 + day);
            gvtest::PlayDay(career, career.IsNationalMatchDay() ? PlayerCareer::kNation : w.club);
            career.GoToNextMatchDay();
        }
    };
    walk(c);
    const std::vector<uint8_t> after = gvtest::SaveBytes(c);
    delete w.tournament->Release();
    w.tournament->Run(CL_PLAYER_CAREER, loaded);
    walk(*loaded);
    EXPECT_EQ(gvtest::SaveBytes(*loaded), after);

    // A damaged save is refused.
    CBecomeLegend other;
    std::vector<uint8_t> cut(saved.begin(), saved.end() - 1);
    EXPECT_EQ(gvtest::LoadBytes(other, cut), 0);
}

TEST(BecomeLegend, KeepsTheLastTwentySeasons)
{
    std::srand(6);
    PlayerCareer w;
    CBecomeLegend& c = *w.career;
    for (int s = 0; s < 23; ++s) {
        for (int day = 0; day < 6; ++day) {
            gvtest::PlayDay(c, w.club);
            c.GoToNextMatchDay();
        }
        c.InitNextYear();
    }
    EXPECT_EQ(c.GetSeasonIndex(), 23);
    EXPECT_EQ(c.GetFirstKeptSeason(), 4);
    EXPECT_EQ(c.GetAllHeroRecrodsClub().size(), 20u);
    EXPECT_EQ(c.GetAllHeroRecrodsNational().size(), 20u);
    EXPECT_EQ(c.GetYearRecrods(3).item.teamId, kNoTeam);
    EXPECT_TRUE(c.GetPlayerYearRecordClub(3).empty());
    for (int s = 4; s <= 23; ++s) {
        EXPECT_EQ(c.GetYearRecrods(s).item.teamId, w.club) << s;
        EXPECT_EQ(c.GetYearHeroRecrodsClub(s).GetFirstKey(), w.club) << s;
        EXPECT_FALSE(c.GetPlayerYearRecordClub(s).empty()) << s;
    }
    // Outside the kept seasons a write goes nowhere.
    c.GetYearHeroRecrodsClub(2).Add(BaLHeroStatistic::MATCHES, 1);
    EXPECT_EQ(c.GetYearHeroRecrodsClub(3).GetFirstKey(), -1);
    const std::vector<uint8_t> saved = gvtest::SaveBytes(c);
    CBecomeLegend other;
    ASSERT_EQ(gvtest::LoadBytes(other, saved), 1);
    EXPECT_EQ(gvtest::SaveBytes(other), saved);
}
