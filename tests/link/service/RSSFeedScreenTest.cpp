// The news screen driven as a player would: the feed fetched from the test service (in a network
// namespace of the test's own), opened from the ticker, stepped with the arrows and the keyboard,
// scrolled with a finger, left to where it came from; screenshots in the three languages, their
// texts held to their boxes.
#include "link/service/OnlineFixture.h"
#include "link/service/RSSUtility.h"
#include "link/service/TestService.h"
#include "support/PrivateNetwork.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/Shots.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/RSSFeedMenu.h"
#include "screens/menu/TextFit.h"
#include "platform/PlatformEvent.h"
#include "platform/AppPath.h"
#include "shell/Game.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using gvtest::TestService;


// Builds a feed of three items, one for each layout the screen has to handle: a short one with an
// escaped ampersand and escaped paragraph tags, a long one of 14 times 88 characters (1232) that
// must scroll, and one without a date.
std::string Feed(const std::string& lang)
{
    std::string long_text;
    for (int i = 0; i < 14; ++i)
        long_text += "The groundsmen worked through the night so that the pitch would be ready for the derby. ";
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Goalvex news " + lang + "</title>"
           "<item><title>Season two kicks off &amp; new kits arrive</title><pubDate>2026-12-01</pubDate>"
           "<description>&lt;p&gt;The new season starts this weekend with forty clubs and three cups.&lt;/p&gt;"
           "</description></item>"
           "<item><title>A long read from the training ground</title><pubDate>2026-12-05</pubDate><description>" +
           long_text + "</description></item>"
           "<item><title>No date on this one</title><description>Straight under its title.</description></item>"
           "</channel></rss>";
}

class RSSFeedScreenTest : public ::testing::Test {
protected:
    std::unique_ptr<TestService> service;
    std::unique_ptr<gvtest::MenuWorld> world;

    void SetUp() override
    {
        // Comes before the service starts, because a socket belongs to the network namespace it
        // was created in. The feed addresses name no port, so the service is reached on port 80 of
        // this loopback.
        GV_ENTER_PRIVATE_NETWORK();
        service = std::make_unique<TestService>();
        ASSERT_TRUE(service->Running());
        for (const char* lang : {"en", "fr", "sp"})
            service->SetFile(std::string("/feed/news_") + lang + ".xml", Feed(lang));
    }
    void TearDown() override
    {
        // The game goes first, while the path and the service it was using are still there.
        world.reset();
        setApplicationPath(nullptr);
        service.reset();
    }

    void Start(int language, gvtest::MenuWorld::Pictures pictures = gvtest::MenuWorld::NO_PICTURES)
    {
        world = std::make_unique<gvtest::MenuWorld>(language, pictures);
        ASSERT_TRUE(world->Ready()) << world->Error();
        // The slash is added when missing, so "/tmp/x" and "/tmp/x/" both give "/tmp/x/goalvex" as
        // the program and "/tmp/x/oconf.bar" as its settings.
        std::string dir = world->Game()->GetApplicationPath();
        if (!dir.empty() && dir.back() != '/')
            dir += '/';
        // The online client reads its settings beside the program.
        setApplicationPath((dir + "goalvex").c_str());
        // Written before the fetch below, which needs the feed addresses.
        ASSERT_TRUE(gvtest::WriteFileBytes(dir + "oconf.bar",
                                           gvtest::Bytes("RSSFeedEN: http://127.0.0.1/feed/news_en.xml\n"
                                                         "RSSFeedFR: http://127.0.0.1/feed/news_fr.xml\n"
                                                         "RSSFeedSP: http://127.0.0.1/feed/news_sp.xml\n")));
        world->Game()->SetNewsFeed(true);
        CRSSUtility& news = world->Game()->GetOnlineSession().NewsFeed();
        // The loop below takes a count above zero as a sign of arrival, so the feed has to start
        // from none.
        news.Destory();
        news.GetRSS(language, RSS_TYPE_NEWS);
        // Runs game frames until the request is over and items are there. With a pause of 1 ms a
        // round it gives up after 4000 rounds, at least four seconds; the count check below then
        // reports the failure.
        for (int i = 0; i < 4000 && (news.IsBusy() || news.GetCount() == 0); ++i) {
            world->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(news.GetCount(), 3);
    }
    // Looked up on each call rather than kept, since a test may replace the world and the screen
    // with it.
    CRSSFeedMenu* Screen() { return world->Screen<CRSSFeedMenu>(MENU_RSS_FEED); }
    // The frame's texts whole in their places, those given among them, kept as a picture.
    void Shot(int language, const std::string& name, const std::vector<std::string>& drawn)
    {
        // An empty string means no fault. As this is an EXPECT, the picture is still saved when a
        // text does not fit, which is when it helps most.
        EXPECT_EQ(gvtest::FrameTextFaults(*world, drawn), "") << name;
        const std::string path = gvtest::ShotPath("online", language, name + ".png");
        EXPECT_TRUE(world->Shot(path)) << path;
    }
};

TEST_F(RSSFeedScreenTest, TheTickerOpensTheItemItShowsAndTheArrowsWrap)
{
    Start(0);
    world->Enter(MENU_ABOUT);
    // Set to 1 and not 0, so the check below shows that the screen took over the ticker's item
    // instead of starting at the first.
    CMenu::m_nCurRssFeed = 1;
    world->Tap(240, 310);
    ASSERT_EQ(world->CurrentId(), MENU_RSS_FEED);
    EXPECT_EQ(Screen()->GetReturnId(), MENU_ABOUT);
    EXPECT_EQ(Screen()->GetCurrentFeedItem(), 1);
    EXPECT_EQ(Screen()->GetFeedCount(), 3);
    ASSERT_TRUE(world->TapArea("following"));
    EXPECT_EQ(Screen()->GetCurrentFeedItem(), 2);
    // With three items the index goes 1, 2, then wraps to 0; "previous" wraps back to 2, and
    // Return steps to 1.
    ASSERT_TRUE(world->TapArea("following"));
    EXPECT_EQ(Screen()->GetCurrentFeedItem(), 0) << "past the last item the first follows";
    ASSERT_TRUE(world->TapArea("previous"));
    EXPECT_EQ(Screen()->GetCurrentFeedItem(), 2);
    // The focus followed the finger to the left arrow: Return steps back too.
    world->Key(GvKey::Return);
    EXPECT_EQ(Screen()->GetCurrentFeedItem(), 1);
    // A second tap on the ticker leaves, as Escape does.
    world->Tap(240, 310);
    EXPECT_EQ(world->CurrentId(), MENU_ABOUT);
    world->Enter(MENU_RSS_FEED);
    world->Key(GvKey::Escape);
    EXPECT_EQ(world->CurrentId(), MENU_ABOUT);
}

TEST_F(RSSFeedScreenTest, TheTextScrollsOnlyWithinItsLimits)
{
    Start(0);
    // A static member, so it keeps the value another test left; it is set before the screen is
    // entered.
    CMenu::m_nCurRssFeed = 0;
    world->Enter(MENU_RSS_FEED);
    CRSSFeedMenu* s = Screen();
    // The offset is zero at the top and negative further down, so a positive step has nowhere to
    // go.
    s->Scroll(50);
    EXPECT_EQ(s->GetScroll(), 0) << "dragging down at the top leaves the text";
    s->Scroll(-10);
    EXPECT_EQ(s->GetScroll(), 0) << "a short item does not scroll";
    // Moves from the short first item to the long second one, which has text to scroll.
    s->OnItemMoveRight();
    s->Scroll(-40);
    EXPECT_EQ(s->GetScroll(), -40);
    // Far more than the text's height, so the offset must stop at a limit in between. The exact
    // limit is left open, as it depends on the laid-out text.
    s->Scroll(-100000);
    EXPECT_LT(s->GetScroll(), -40);
    EXPECT_GT(s->GetScroll(), -100000) << "the text's end stays in the box";
    s->OnItemMoveRight();
    EXPECT_EQ(s->GetScroll(), 0) << "another item starts at its top";
}

TEST_F(RSSFeedScreenTest, ShotsInTheThreeLanguages)
{
    for (int language = 0; language < 3; ++language) {
        Start(language, gvtest::MenuWorld::WITH_PICTURES);
        CMenu::m_nCurRssFeed = 0;
        world->Enter(MENU_RSS_FEED);
        world->Frames(2);
        // The expected texts are the decoded ones: "&amp;" shows as "&" and the paragraph tags are
        // gone from the description.
        Shot(language, "news_item",
             {"Season two kicks off & new kits arrive", "2026-12-01",
              "The new season starts this weekend with forty clubs and three cups.", "1/3"});
        Screen()->OnItemMoveRight();
        Screen()->Scroll(-60);
        world->Frames(2);
        // Only the counter is asked for by name; the fit of the frame's texts is checked all the
        // same.
        Shot(language, "news_long_scrolled", {"2/3"});
        Screen()->OnItemMoveRight();
        world->Frames(2);
        Shot(language, "news_no_date", {"No date on this one", "Straight under its title.", "3/3"});
        // Drops this game before the next Start. Its make_unique would otherwise build the new
        // world while the old one still existed.
        world.reset();
    }
}

} // namespace
