// The GV league's online ranking driven as a player would, against the test service in a network
// namespace of the test's own, after a login through the service's login client: the requests
// its filters and pages send, the ends of its lists, the submission that notes the achievement,
// clears the score and reloads the page, the failed one that keeps the score, and leaving, which
// logs out and returns to the hub whatever the logout's answer; pictures of the three variants in
// the three languages under build/shots/gvleague/, whose texts and country plates must fit.
#include "link/service/OnlineFixture.h"
#include "link/service/OnlineUtility.h"
#include "link/service/TestService.h"
#include "link/service/ServiceSession.h"
#include "link/service/VLiveState.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/XPApi.h"
#include "link/service/OnlineState.h"
#include "competition/CLType.h"
#include "competition/GVLeagueRuler.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "platform/AppPath.h"
#include "platform/PlatformEvent.h"
#include "screens/menu/CompetitionWorld.h"
#include "screens/menu/GVLeagueRankingMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/Shots.h"
#include "screens/menu/TextFit.h"
#include "screens/menu/MenuWorld.h"
#include "shell/Game.h"
#include "support/RenderShot.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using gvtest::EnterPrivateNetwork;
using gvtest::TestService;
using Ranking = CGVLeagueRankingMenu;


using Session = gvtest::ServiceSession;

// A ranking record as the service sends it.
std::string Record(int rank, const std::string& name, int score, int club, const std::string& country)
{
    return std::to_string(rank) + "|" + name + "|" + std::to_string(score) + "|" + std::to_string(club) + "|x|" +
           country + "|";
}

// A page of n rows from the given rank, with the user's own row.
std::string Page(int first, int n)
{
    static const char* const names[] = {"ana", "bea", "cid", "dan", "eli", "fay", "gus", "hal", "ida", "jon"};
    std::string body = "g|112|r|s|y|" + Record(41, "keeper_of_the_goal", 120, 80, "FR");
    for (int i = 0; i < n; ++i)
        body += Record(first + i + 1, names[i % 10], 990 - 10 * (first + i), 69 + (first + i) % 177, i % 2 ? "FR" : "ES");
    return body;
}

class GVLeagueRankingScreen : public ::testing::Test {
protected:
    std::unique_ptr<TestService> service;
    std::unique_ptr<gvtest::MenuWorld> world;
    std::unique_ptr<Session> session;
    std::string appDir;
    int club = 0;

    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(EnterPrivateNetwork(why)) << why;
        service = std::make_unique<TestService>();
        ASSERT_TRUE(service->Running());
        service->accounts["ana"] = {"pitch42", "1001", "ana@example.invalid", "ES"};
    }
    void TearDown() override
    {
        if (world) {
            if (CTournament* t = world->Game()->GetTournament())
                if (t->IsInTournament())
                    t->ExitTournament();
            world->Game()->UnInitializeCorvaneLive(0);
        }
        session.reset();
        world.reset();
        setApplicationPath(nullptr);
        service.reset();
    }

    CGame* G() { return world->Game(); }
    COnlineSession& O() { return G()->GetOnlineSession(); }
    COnlineState& Lobby() { return O().OnlineState(); }
    CGVLeagueRuler* L() { return CTournament::GetGVLeague(); }
    Ranking* Screen() { return world->Screen<Ranking>(MENU_GV_LEAGUE_RANKING); }

    // The game in a language, a league begun with a score, the service's settings beside it.
    void Start(int language = 0, gvtest::MenuWorld::Pictures pictures = gvtest::MenuWorld::NO_PICTURES)
    {
        world = std::make_unique<gvtest::MenuWorld>(language, pictures);
        ASSERT_TRUE(world->Ready()) << world->Error();
        appDir = G()->GetApplicationPath();
        if (!appDir.empty() && appDir.back() != '/')
            appDir += '/';
        setApplicationPath((appDir + "goalvex").c_str());
        const std::string config = "CVGI: 20107\n"
                                   "XPlayerURL: http://127.0.0.1/xplayer/gateway.php\n"
                                   "XPPHPVerNo: 1.2.7\n";
        ASSERT_TRUE(gvtest::WriteFileBytes(appDir + "oconf.bar", gvtest::Bytes(config)));
        club = gvtest::FirstTeam([](int t) { return t >= 69 && t <= 245; });
        IMatchRuler* r = gvtest::StartCompetition(G()->GetTournament(), CL_GV_LEAGUE, club);
        ASSERT_NE(r, nullptr);
        gvtest::PlayRound(*r, 3, 1); // 5 for the win and 3 goals
        gvtest::PlayRound(*r, 1, 1); // 3 for the draw and 1 goal
        ASSERT_EQ(L()->GetGVLeagueScore(), 12);
        world->Enter(MENU_GV_LEAGUE_MAIN);
    }

    // Runs frames, the service's clients pumped as the online screens' host pumps them, until
    // done() holds.
    bool Until(const std::function<bool()>& done, int ms = 8000)
    {
        return gvtest::RunGameUntil(*world, done, ms);
    }
    bool Settled() { return Until([&] { return Lobby().m_nProcessState != COnlineState::PROCESS_BUSY; }); }

    // The online service set up and the user logged in through the login client; the login's
    // end opens the ranking as it does for the league.
    void LogIn()
    {
        G()->InitializeCorvaneLive();
        session = std::make_unique<Session>(*world);
        CVXPlayerLogin* login = O().m_cv_login;
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(login->SendLogin("ana", "pitch42", 0, 0, false, nullptr, "en"));
        ASSERT_TRUE(Until([&] { return !login->IsBusy(); }));
        ASSERT_TRUE(login->IsLoggedIn());
        Lobby().SetLoggedIn(true);
        O().GetOnlineUtility()->SetUID(login->GetUID());
        G()->SwitchToGVLeagueRankingMenu();
        world->Frames(1);
        ASSERT_EQ(world->CurrentId(), MENU_GV_LEAGUE_RANKING);
        ASSERT_TRUE(Settled());
    }

    // The requests of the league's functions (the login client's keep-alive goes between them).
    std::vector<TestService::Request> League()
    {
        std::vector<TestService::Request> out;
        for (const TestService::Request& r : service->Requests())
            if (r.Function() == 112 || r.Function() == 101 || r.Function() == 17)
                out.push_back(r);
        return out;
    }
    TestService::Request Last()
    {
        const std::vector<TestService::Request> all = League();
        return all.empty() ? TestService::Request() : all.back();
    }
    size_t Count() { return League().size(); }
    // The last ranking request's filters and first rank.
    void ExpectRanking(const std::string& first, const std::string& club, const std::string& country,
                       const std::string& why)
    {
        const TestService::Request r = Last();
        ASSERT_EQ(r.Function(), 112) << why;
        EXPECT_EQ(r.Field("x"), first) << why;
        EXPECT_EQ(r.Field("tid"), club) << why;
        EXPECT_EQ(r.Field("country"), country) << why;
    }
    bool Tap(const char* area)
    {
        const bool ok = world->TapArea(area);
        return ok && Settled();
    }
};

// ---- filters and pages ------------------------------------------------------------------------

TEST_F(GVLeagueRankingScreen, TheFiltersKeepEachOtherAndEveryChoiceAsksForTheFirstPage)
{
    Start();
    service->SetReply(612, Page(0, 10));
    LogIn();
    ExpectRanking("0", "", "", "the first page after the login has no filter");
    EXPECT_EQ(Last().Field("u"), "1001") << "asked for as the logged-in user";

    // A list's row r under its top t stands for position t + r: -1 is the row for all, else
    // club 69 + position or country position + 1.
    struct Step {
        const char* filter; // the filter box opened
        int pages;          // the list's arrows so many times: > 0 the following rows, < 0 back
        const char* row;    // the row chosen
        const char* club;   // what the request then carries
        int country;        // the country index it carries, 0 none
    } const steps[] = {
        {"country", 0, "r3", "", 3},     // position 2
        {"club", 1, "r1", "76", 3},      // top 6, position 7: the country stays
        {"country", 11, "r4", "76", 81}, // top 76, position 80: the club stays
        {"club", 0, "r0", "75", 81},     // a list opens where it was left: top 6, club 75
        {"club", -1, "r0", "", 81},      // all clubs keeps the country
        {"country", -11, "r0", "", 0},   // all countries: no filter left
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(world->TapArea(s.filter)) << s.filter;
        ASSERT_NE(Screen()->GetOpenList(), Ranking::LIST_NONE);
        for (int i = 0; i < std::abs(s.pages); ++i)
            ASSERT_TRUE(world->TapArea(s.pages > 0 ? "listnext" : "listprev"));
        const size_t before = Count();
        ASSERT_TRUE(Tap(s.row)) << s.row;
        EXPECT_EQ(Screen()->GetOpenList(), Ranking::LIST_NONE) << "a choice closes the list";
        ASSERT_EQ(Count(), before + 1);
        ExpectRanking("0", s.club, s.country ? CVLiveState::IndexToCountry(s.country) : "",
                      std::string(s.filter) + " " + s.row);
    }
    EXPECT_EQ(Screen()->GetTeamFilter(), Ranking::kAllText);
    EXPECT_EQ(Screen()->GetCountryFilter(), Ranking::kAllText);
}

TEST_F(GVLeagueRankingScreen, PagesTurnOnlyWhileTheSeventhRowIsFilled)
{
    Start();
    service->SetReply(612, Page(0, 7));
    LogIn();
    // Seven rows: a further page exists. The keys turn it as well as the arrow.
    struct Turn {
        const char* area;    // the arrow tapped
        std::string reply;   // the service's next page
        bool asks;           // whether a request follows
        const char* first;   // its first rank
    } const turns[] = {
        {"pagenext", Page(6, 6), true, "6"},   // row 6 was filled
        {"pagenext", Page(12, 6), false, ""},  // six rows: no page after this one
        {"pageprev", Page(0, 10), true, "0"},
        {"pageprev", Page(0, 10), false, ""},  // the first page has none before it
        {"pagenext", Page(6, 10), true, "6"},
        {"pagenext", Page(12, 10), true, "12"},
    };
    for (const Turn& t : turns) {
        service->SetReply(612, t.reply);
        const size_t before = Count();
        ASSERT_TRUE(Tap(t.area)) << t.area;
        ASSERT_EQ(Count(), before + (t.asks ? 1 : 0)) << t.area << " " << t.first;
        if (t.asks)
            ExpectRanking(t.first, "", "", t.area);
    }
    EXPECT_EQ(Screen()->GetFirstRank(), 12);
    EXPECT_EQ(L()->GetRankingItems()[Ranking::kOwnRow].rank, 41) << "the own row of every page";
}

TEST_F(GVLeagueRankingScreen, TheListsStopAtTheirEnds)
{
    Start();
    service->SetReply(612, Page(0, 3));
    LogIn();
    struct List {
        const char* filter;
        int lastTop;         // the top of the list's last rows
        const char* pastEnd; // a row of the last rows past the list's end (none for countries)
        const char* lastRow; // the list's last entry on those rows
        const char* club;
        int country;         // the country index that row chooses (0 for none)
    } const lists[] = {
        {"club", 174, "r3", "r2", "245", 0},
        {"country", 76, nullptr, "r6", "245", 83},
    };
    for (const List& l : lists) {
        ASSERT_TRUE(world->TapArea(l.filter));
        const bool clubs = std::string(l.filter) == "club";
        auto top = [&] { return clubs ? Screen()->GetTeamListTop() : Screen()->GetCountryListTop(); };
        EXPECT_EQ(top(), -1);
        ASSERT_TRUE(world->TapArea("listprev"));
        EXPECT_EQ(top(), -1) << l.filter << ": nothing above the row for all";
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(world->TapArea("listnext"));
        EXPECT_EQ(top(), l.lastTop) << l.filter;
        const size_t before = Count();
        if (l.pastEnd) {
            ASSERT_TRUE(world->TapArea(l.pastEnd));
            EXPECT_NE(Screen()->GetOpenList(), Ranking::LIST_NONE) << "a row past the end stays open";
            EXPECT_EQ(Count(), before);
        }
        ASSERT_TRUE(Tap(l.lastRow));
        ASSERT_EQ(Count(), before + 1);
        EXPECT_EQ(Last().Field("tid"), l.club);
        if (l.country) {
            EXPECT_EQ(Last().Field("country"), CVLiveState::IndexToCountry(l.country));
        }
    }
    // The close button and Escape close a list and choose nothing.
    for (bool escape : {false, true}) {
        ASSERT_TRUE(world->TapArea("club"));
        const size_t before = Count();
        if (escape)
            world->Key(GvKey::Escape);
        else
            ASSERT_TRUE(world->TapArea("close"));
        EXPECT_EQ(Screen()->GetOpenList(), Ranking::LIST_NONE);
        EXPECT_EQ(world->CurrentId(), MENU_GV_LEAGUE_RANKING) << "closing a list does not leave";
        EXPECT_EQ(Count(), before);
    }
}

// ---- submission ---------------------------------------------------------------------------------

TEST_F(GVLeagueRankingScreen, ASubmissionNotesTheAchievementClearsTheScoreAndReloads)
{
    Start();
    service->SetReply(612, Page(0, 4));
    LogIn();
    ASSERT_TRUE(world->TapArea("country"));
    ASSERT_TRUE(Tap("r1"));
    CMyAchievement* achievement = G()->GetAchievement();
    ASSERT_NE(achievement, nullptr);
    const int before = achievement->GetRecord().gvLeagueScore;
    service->SetReply(601, "g|101|r|s|a|1|r|7|");

    // By the keys: from the country filter across to the club filter, down to the submit
    // button, then Return.
    world->Key(GvKey::Right);
    world->Key(GvKey::Down);
    const size_t sent = Count();
    world->Key(GvKey::Return);
    ASSERT_TRUE(Until([&] { return Count() >= sent + 2 && Lobby().m_nProcessState == COnlineState::PROCESS_DONE; }));
    const std::vector<TestService::Request> requests = League();
    const TestService::Request& submit = requests[sent];
    ASSERT_EQ(submit.Function(), 101);
    EXPECT_EQ(submit.Field("s"), "12");
    EXPECT_EQ(submit.Field("tid"), std::to_string(club));
    EXPECT_EQ(submit.Field("tname"), StringInGame::GetText(club + 466));
    EXPECT_EQ(achievement->GetRecord().gvLeagueScore, before + 12);
    EXPECT_EQ(L()->GetGVLeagueScore(), 0);
    ASSERT_EQ(requests[sent + 1].Function(), 112) << "the ranking reloads";
    EXPECT_EQ(requests[sent + 1].Field("country"), CVLiveState::IndexToCountry(1)) << "under the filter shown";
    EXPECT_EQ(Lobby().m_nState, COnlineState::STATE_IDLE);

    // The league as saved has no points left to send again.
    CTournament* t = G()->GetTournament();
    t->ExitTournament();
    t->EnterTournament(CL_GV_LEAGUE);
    ASSERT_EQ(t->LoadTournament(), 1);
    ASSERT_NE(L(), nullptr);
    EXPECT_EQ(L()->GetGVLeagueScore(), 0);

    // A score of nought may be sent; it stays nought.
    world->Enter(MENU_GV_LEAGUE_RANKING);
    world->Frames(1);
    ASSERT_EQ(Lobby().m_nProcessState, COnlineState::PROCESS_BUSY) << "the first page is asked for at once";
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Tap("submit"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(League()[Count() - 2].Field("s"), "0");
    EXPECT_EQ(L()->GetGVLeagueScore(), 0);
}

TEST_F(GVLeagueRankingScreen, AFailedSubmissionKeepsTheScoreAndOnlyLetsThePlayerLeave)
{
    Start();
    service->SetReply(612, Page(0, 4));
    LogIn();
    service->SetReply(601, "g|101|r|e|3|");
    ASSERT_TRUE(Tap("submit"));
    EXPECT_EQ(Lobby().m_nProcessState, COnlineState::PROCESS_FAILED);
    EXPECT_EQ(L()->GetGVLeagueScore(), 12);
    EXPECT_TRUE(Screen()->IsBackShown());
    // Only the way back answers now.
    const size_t before = Count();
    world->TapArea("submit");
    world->TapArea("country");
    EXPECT_EQ(Screen()->GetOpenList(), Ranking::LIST_NONE);
    EXPECT_EQ(Count(), before);
    world->Key(GvKey::Escape);
    ASSERT_TRUE(Until([&] { return world->CurrentId() == MENU_GV_LEAGUE_MAIN; }));
    EXPECT_EQ(L()->GetGVLeagueScore(), 12);
}

// ---- leaving ------------------------------------------------------------------------------------

TEST_F(GVLeagueRankingScreen, BackLogsOutAndReturnsToTheHubWhateverTheLogoutsAnswer)
{
    struct Case {
        const char* what;
        std::string reply;   // the logout's reply ("" the service's own)
        int status;
    } const cases[] = {
        {"accepted", "", 200},
        {"refused", "f|17|r|e|9|", 200},
        {"a server error", "", 500},
    };
    for (const Case& c : cases) {
        Start();
        service->SetReply(612, Page(0, 2));
        LogIn();
        service->SetReply(17, c.reply.empty() ? "f|17|r|s|" : c.reply);
        TestService::Shape shape;
        shape.status = c.status;
        service->SetShape(shape);
        const size_t before = Count();
        ASSERT_TRUE(world->TapArea("back")) << c.what;
        ASSERT_TRUE(Until([&] { return world->CurrentId() == MENU_GV_LEAGUE_MAIN; })) << c.what;
        ASSERT_EQ(Count(), before + 1) << c.what;
        EXPECT_EQ(Last().Function(), 17) << c.what << ": the logout went out";
        EXPECT_EQ(O().GetOnlineUtility(), nullptr) << c.what << ": the service is left";
        EXPECT_FALSE(Lobby().IsLoggedIn()) << c.what;
        service->SetShape(TestService::Shape());
        TearDown();
        SetUp();
    }
}

// ---- pictures -----------------------------------------------------------------------------------

// What changed between two pictures inside a box, as the bounding rectangles of its connected
// parts.
std::vector<gvtest::TextFit::Picture> Changes(const gvtest::Picture& a, const gvtest::Picture& b, const MenuLayoutEntry& box)
{
    std::vector<gvtest::TextFit::Picture> parts;
    const int x0 = std::max(0, int(box.x)), y0 = std::max(0, int(box.y));
    const int x1 = std::min(a.width, box.x + box.w), y1 = std::min(a.height, box.y + box.h);
    std::vector<uint8_t> seen(size_t(a.width) * size_t(a.height), 0);
    auto changed = [&](int x, int y) { return x >= x0 && x < x1 && y >= y0 && y < y1 && a.At(x, y) != b.At(x, y); };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (seen[size_t(y) * size_t(a.width) + size_t(x)] || !changed(x, y))
                continue;
            int left = x, right = x, top = y, bottom = y;
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[size_t(y) * size_t(a.width) + size_t(x)] = 1;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                left = std::min(left, px), right = std::max(right, px);
                top = std::min(top, py), bottom = std::max(bottom, py);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (!changed(nx, ny) || seen[size_t(ny) * size_t(a.width) + size_t(nx)])
                            continue;
                        seen[size_t(ny) * size_t(a.width) + size_t(nx)] = 1;
                        stack.emplace_back(nx, ny);
                    }
            }
            parts.push_back({"plate", left, top, right - left + 1, bottom - top + 1});
        }
    return parts;
}

class GVLeagueRankingShots : public GVLeagueRankingScreen, public ::testing::WithParamInterface<int> {
protected:
    // The frame's texts fit, and its country plates stay in their 30 x 20 cells clear of every
    // text: the plates are what changes inside the box when the online service lends its plate
    // pictures (without them the rows show the bare codes). Names that scroll are clipped to their
    // column, which the check does not model: the rows' names are made short first. The rows'
    // plates touch one another, so every other row keeps its code at a time.
    void ExpectTextsAndPlatesFit(const char* what, int variant, const char* box)
    {
        SCOPED_TRACE(what);
        stGVRankingItem* rows = L()->GetRankingItems();
        char codes[Ranking::kRowCount][sizeof rows[0].country];
        for (int k = 0; k < Ranking::kRowCount; ++k) {
            if (rows[k].rank != 0)
                std::snprintf(rows[k].name, sizeof rows[k].name, "p%d", k);
            std::memcpy(codes[k], rows[k].country, sizeof codes[k]);
        }
        const MenuLayoutEntry* e = world->Factory()->GetLayout().Find(MENU_GV_LEAGUE_RANKING, variant, box);
        ASSERT_NE(e, nullptr) << box;
        CVLiveStateHandler* host = O().GetServiceHost();
        ASSERT_NE(host, nullptr);
        for (int parity = 0; parity < 2; ++parity) {
            for (int k = 0; k < Ranking::kRowCount; ++k)
                std::memcpy(rows[k].country, k % 2 == parity ? codes[k] : "\0\0\0", sizeof codes[k]);
            O().SetServiceHost(nullptr);
            world->Frames(2);
            const gvtest::Picture bare = gvtest::ReadLandscape();
            O().SetServiceHost(host);
            world->Frames(1);
            gvtest::TextFit fit;
            world->Frames(1);
            const std::vector<gvtest::TextFit::Picture> plates = Changes(bare, gvtest::ReadLandscape(), *e);
            EXPECT_FALSE(plates.empty()) << "no plate drawn";
            for (const gvtest::TextFit::Picture& p : plates) {
                EXPECT_LE(p.w, 30) << p.x << ", " << p.y;
                EXPECT_LE(p.h, 20) << p.x << ", " << p.y;
                fit.AddPicture(p);
            }
            EXPECT_EQ(fit.Faults(&world->Factory()->GetLayout(), MENU_GV_LEAGUE_RANKING, variant), "");
        }
        for (int k = 0; k < Ranking::kRowCount; ++k)
            std::memcpy(rows[k].country, codes[k], sizeof codes[k]);
    }
};

TEST_P(GVLeagueRankingShots, TheThreeVariants)
{
    const int language = GetParam();
    Start(language, gvtest::MenuWorld::WITH_PICTURES);
    service->SetReply(612, Page(0, 7));
    LogIn();
    const std::string dir = gvtest::ShotDir("gvleague", language);
    auto shot = [&](const char* name) { EXPECT_TRUE(world->Shot(dir + name + ".png")) << name; };
    world->Frames(30);
    shot("037-ranking");
    ASSERT_TRUE(world->TapArea("club"));
    ASSERT_TRUE(world->TapArea("listnext"));
    shot("037-ranking-clubs");
    ASSERT_TRUE(world->TapArea("close"));
    ASSERT_TRUE(world->TapArea("country"));
    shot("037-ranking-countries");
    ExpectTextsAndPlatesFit("the country list", 2, "list");
    ASSERT_TRUE(world->TapArea("close"));
    ExpectTextsAndPlatesFit("the table", 0, "table");
    service->SetReply(601, "g|101|r|e|3|");
    ASSERT_TRUE(Tap("submit"));
    shot("037-ranking-failed");
}

INSTANTIATE_TEST_SUITE_P(Languages, GVLeagueRankingShots, ::testing::Values(0, 1, 2),
                         gvtest::LanguageName);

} // namespace
