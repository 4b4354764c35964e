// The online friends screen without a network: the rows and their scroll bar, taps and drags,
// picker mode, adding a friend, the reputation vote, play and invitation hand-overs, the avatar
// downloads that give up, and the game comparison matched by game id. Replies are handed to the
// shared clients as the service would send them; a request the screen sends shows as the
// client's running function.
#include "screens/online/OnlineScreenKit.h"

#include "engine/GLImage.h"
#include "link/service/OnlineFiles.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "screens/online/VLiveStateEdit.h"
#include "screens/online/VLiveStateFriends.h"
#include "screens/online/VLiveStateMessage.h"
#include "screens/online/VLiveStateTrophy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <fstream>
#include <string>
#include <vector>

namespace {

using gvtest::OnlineScreenTest;
using onlinekit::FriendRecord;
using onlinekit::Reply;
using onlinekit::Sent;

// Filled by HandOverRecorder and read by the play test. It outlives each test, so SetUp empties
// it, and the play test empties it again for each case; otherwise an earlier entry would break the
// size check of exactly one.
std::vector<std::pair<int, std::string>> g_handOvers;

// The game's side of a play request: recorded.
struct HandOverRecorder : IOnlineSessionOwner {
    void OnOnlineSessionLost() override {}
    bool IsOnlineHubCurrent() const override { return false; }
    // Keeps the mode and the partner's name for the test to compare. A null partner is stored as
    // an empty string, because building a std::string from a null pointer is undefined.
    void OnAutoStartGame(int mode, const char* partner) override { g_handOvers.push_back({mode, partner ? partner : ""}); }
};

// Signs a user in, installs the recorder as the session's owner and opens the friends screen over
// a list made from records. Tests drive the screen by touches or menu items, look at the request
// with Sent and answer it with Reply.
class FriendsScreenTest : public OnlineScreenTest {
protected:
    // The session is given this object's address, so it has to stay alive from SetUp until
    // TearDown sets the owner back to null.
    HandOverRecorder handOver;
    void SetUp() override
    {
        // The base set-up goes first because the lines below already work on the host's session.
        OnlineScreenTest::SetUp();
        g_handOvers.clear();
        host.Session().SetOwner(&handOver);
        // Makes "kai" the signed-in user. The test for adding friends depends on this name: both
        // "kai" and "KAI" must be refused as the player's own.
        Reply(host.Session().m_cv_user, 81, "un|4711|u|kai|e|kai@example.org|ef|0|c|FR|a|s3|at|2010-06-01 10:00:00|");
    }
    void TearDown() override
    {
        // The owner is withdrawn while the host still stands, before the base fixture takes its
        // own things down.
        host.Session().SetOwner(nullptr);
        OnlineScreenTest::TearDown();
    }

    // The friends screen over the friend list given (one record a friend).
    CVLiveStateFriends* Open(const std::vector<std::string>& friends, char* pick = nullptr)
    {
        // The list has to be in the client before the screen is built, as the tests expect its
        // rows at once without answering a first request.
        SetFriends(friends);
        auto* screen = new CVLiveStateFriends(&host, pick);
        host.PushCVLiveState(screen);
        return screen;
    }
    // Loads the list into the shared client through the same reply the service would give: a head
    // with the number of records, then each record closed by a bar. Two friends give "c|2|x|"
    // followed by both records.
    void SetFriends(const std::vector<std::string>& friends)
    {
        std::string data = "c|" + std::to_string(friends.size()) + "|x|";
        for (const std::string& f : friends)
            data += f + "|";
        CVXPlayerUserFriend* client = host.Session().m_cv_userFriend;
        CVXPlayerObserver* observer = client->GetObserver();
        // The observer is taken off while the reply is handled and put back afterwards. Otherwise
        // this preparation would reach whatever is registered as if it had asked for the list.
        client->RegisterObserver(nullptr);
        Reply(client, 61, data);
        client->RegisterObserver(observer);
    }
    // Makes n friends named pal0, pal1 and so on, in one state. In these tests state 4 is
    // unconfirmed, 3 is playing and 2 is online, able to get a chat room; the default 1 is a
    // confirmed friend who gets a message instead.
    static std::vector<std::string> Plain(int n, int state = 1)
    {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(FriendRecord("pal" + std::to_string(i), state));
        return out;
    }
    // A press (1) and a release (2) on the same point with no held move (3) between them, so it
    // cannot count as a drag.
    static void Tap(CVLiveScreen* s, int x, int y)
    {
        s->HandleEvent(onlinekit::Touch(1, x, y));
        s->HandleEvent(onlinekit::Touch(2, x, y));
    }
};

// Five rows of 47 pixels fill the 235-pixel view, so up to five friends need no bar. Above that
// the furthest offset is (friends - 5) x 47: six friends give 47, thirty give 25 x 47 = 1175.
TEST_F(FriendsScreenTest, RowsSizeTheScrollBarAndClampTheOffset)
{
    struct Case {
        // The bar length is 1175 divided by the number of friends, rounded down: 1175 / 30 gives
        // 39. For 200 friends it would be 5, so the lower limit of 10 applies.
        int friends;
        int barLength;   // 0: no bar
        int maxOffset;
    } cases[] = {
        {3, 0, 0},
        {5, 0, 0},
        {6, 195, 47},    // 5 x 5 x 47 / 6
        {30, 39, 1175},
        {200, 10, 9165}, // never shorter than 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friends);
        CVLiveStateFriends* screen = Open(Plain(c.friends));
        const auto& list = screen->GetScroll(CVLiveStateFriends::LIST_FRIENDS);
        EXPECT_EQ(list.count, c.friends);
        EXPECT_EQ(list.barLength, c.barLength);
        // Far beyond any list here, so the offset has to stop at its upper limit; the -5 below
        // tries the lower one.
        screen->ChangeOffset(100000, CVLiveStateFriends::LIST_FRIENDS);
        EXPECT_EQ(list.offset, c.maxOffset);
        // At the furthest offset the bar touches the bottom of its 235-pixel track: a bar of 195
        // stands at 40. A list without a bar has no position worth checking here.
        if (c.barLength)
            EXPECT_EQ(list.barPos, 235 - c.barLength);
        screen->ChangeOffset(-5, CVLiveStateFriends::LIST_FRIENDS);
        EXPECT_EQ(list.offset, 0);
        EXPECT_EQ(list.barPos, 0);
        // The screen is popped and flushed at the end of each round, so the next case starts with
        // a new screen and a zero offset.
        host.PopCVLiveState(false);
        host.Flush();
    }
}

// Rows start at y 53 and are 47 high, so y 110 lies in the second row and, with three friends, y
// 204 lies below the last. Movement of 2 pixels still counts as a tap; 3 pixels makes it a drag.
TEST_F(FriendsScreenTest, TapsOpenACardOnlyForAConfirmedFriendAndNeverAfterADrag)
{
    struct Case {
        const char* what;
        int state;
        std::vector<std::pair<int, int>> moves; // held points between press and release
        // Where the finger is lifted. Without held points it is pressed here too; with them the
        // press is at y 63.
        int y;
        int page;
    } cases[] = {
        {"tap on the second row", 1, {}, 53 + 47 + 10, CVLiveStateFriends::PAGE_CARD},
        {"tap on a friend playing", 3, {}, 53 + 10, CVLiveStateFriends::PAGE_CARD},
        {"unconfirmed friend", 4, {}, 53 + 10, CVLiveStateFriends::PAGE_LIST},
        {"below the last friend", 1, {}, 53 + 47 * 3 + 10, CVLiveStateFriends::PAGE_LIST},
        {"drag of 3 pixels", 1, {{200, 60}}, 63, CVLiveStateFriends::PAGE_LIST},
        {"jitter of 2 pixels", 1, {{200, 65}}, 65, CVLiveStateFriends::PAGE_CARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVLiveStateFriends* screen = Open(Plain(3, c.state));
        // The moves are measured from this press at 63: a held point at 60 is 3 pixels away, one
        // at 65 is 2. The drag case is released at 63 again, so the screen must remember the
        // movement and not just compare press with release.
        const int firstY = c.moves.empty() ? c.y : 63;
        screen->HandleEvent(onlinekit::Touch(1, 200, firstY));
        for (auto [x, y] : c.moves)
            screen->HandleEvent(onlinekit::Touch(3, x, y));
        screen->HandleEvent(onlinekit::Touch(2, 200, c.y));
        EXPECT_EQ(screen->GetPage(), c.page);
        host.PopCVLiveState(false);
        host.Flush();
    }
}

// The first row is unconfirmed and must neither be picked nor close the picker. The second is
// confirmed, and one tap both writes its name and leaves the screen, with no card in between.
TEST_F(FriendsScreenTest, PickerModeReturnsTheNameAtOnceAndHasNoAddButton)
{
    // Starts empty, so that an untouched buffer can be told from a picked name.
    char picked[16] = {};
    std::vector<std::string> friends = {FriendRecord("waiting", 4), FriendRecord("Marta_7", 2)};
    CVLiveStateFriends* picker = Open(friends, picked);
    Tap(picker, 200, 53 + 10);
    EXPECT_STREQ(picked, "");
    EXPECT_EQ(host.GetCurState(), picker);
    // The add button is not there to press.
    picker->HandleEvent(onlinekit::Touch(1, 400, 30));
    picker->HandleEvent(onlinekit::Touch(2, 400, 30));
    // Some frames are run before looking, since a button may act only after its press animation.
    // An edit screen that opened late would otherwise be missed.
    for (int i = 0; i < 8; ++i)
        picker->UpdateAnimation();
    EXPECT_EQ(host.Top<CVLiveStateEdit>(), nullptr);
    Tap(picker, 200, 53 + 47 + 10);
    EXPECT_STREQ(picked, "Marta_7");
    EXPECT_NE(host.GetCurState(), picker);
}

// The name is written straight into the screen's buffer, as if it had been typed, and the next
// UpdateAnimation acts on it. A refused name shows a message and sends nothing; a good one sends
// the request and waits.
TEST_F(FriendsScreenTest, AddingAFriendRefusesOwnAndBadNames)
{
    struct Case {
        const char* name;
        bool sent;
        int page;
    } cases[] = {
        {"KAI", false, CVLiveStateFriends::PAGE_MESSAGE},
        {"kai", false, CVLiveStateFriends::PAGE_MESSAGE},
        {"bad-name", false, CVLiveStateFriends::PAGE_MESSAGE},
        {"two words", false, CVLiveStateFriends::PAGE_MESSAGE},
        {"Rafa_9", true, CVLiveStateFriends::PAGE_WAITING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVLiveStateFriends* screen = Open(Plain(2));
        // The buffer is taken as 16 bytes, so a name has at most 15 characters and its closing
        // zero.
        std::snprintf(screen->NewFriendName(), 16, "%s", c.name);
        screen->UpdateAnimation();
        EXPECT_EQ(Sent(host.Session().m_cv_userFriend), c.sent ? FN_ADD_FRIEND : -1);
        EXPECT_EQ(screen->GetPage(), c.page);
        // The buffer is emptied for refused and accepted names alike. If the name stayed, the next
        // frame would take it up again.
        EXPECT_STREQ(screen->NewFriendName(), "");
        host.PopCVLiveState(false);
        host.Flush();
    }
}

// The panel is split at x 240, half of the 480-pixel width: the left half votes 5, the right half
// 1. Pressing at 120 and sliding to 300 therefore changes the vote from 5 to 1, and only the
// release sends it.
TEST_F(FriendsScreenTest, TheVoteFollowsTheFingerAndIsSentOnRelease)
{
    struct Case {
        int x;
        int vote;
    } evaluate[] = {{0, 5}, {239, 5}, {240, 1}, {479, 1}};
    for (const Case& c : evaluate)
        EXPECT_EQ(CVLiveStateFriends::Evaluate(c.x), c.vote) << c.x;

    CVLiveStateFriends* screen = Open(Plain(2));
    Tap(screen, 200, 63);
    ASSERT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_CARD);
    // On the card, this press alone asks for the reputation, without waiting for a release. The
    // vote page opens only when the reply has come.
    screen->HandleEvent(onlinekit::Touch(1, 200, 60));
    EXPECT_EQ(Sent(host.Session().m_cv_user), FN_REPUTATION);
    EXPECT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_WAITING);
    Reply(host.Session().m_cv_user, 67, "4.0,1,5|");
    ASSERT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_VOTE);
    screen->HandleEvent(onlinekit::Touch(1, 120, 120));
    EXPECT_EQ(screen->GetVote(), 5);
    screen->HandleEvent(onlinekit::Touch(3, 300, 130));
    EXPECT_EQ(screen->GetVote(), 1);
    screen->HandleEvent(onlinekit::Touch(2, 300, 130));
    EXPECT_EQ(Sent(host.Session().m_cv_user), FN_POINT_REPUTATION);
    Reply(host.Session().m_cv_user, 68, "");
    EXPECT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_MESSAGE);
    // Closing the thanks fetches the list again, so the card shows the new reputation.
    screen->HandleEvent(onlinekit::Touch(1, 10, 10));
    EXPECT_EQ(Sent(host.Session().m_cv_userFriend), FN_FRIENDS);
    // The new list keeps pal0 in first place with a reputation of 4.5, which is then read back
    // from the client at index 0.
    Reply(host.Session().m_cv_userFriend, 61, "c|2|x|" + FriendRecord("pal0", 1, 4.5) + "|" + FriendRecord("pal1", 1) + "|");
    EXPECT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_CARD);
    EXPECT_DOUBLE_EQ(host.Session().m_cv_userFriend->GetReputation(0), 4.5);

    // A press outside the panel leaves the vote without sending anything.
    screen->HandleEvent(onlinekit::Touch(1, 200, 60));
    Sent(host.Session().m_cv_user);
    Reply(host.Session().m_cv_user, 67, "4.0,1,5|");
    screen->HandleEvent(onlinekit::Touch(1, 20, 20));
    EXPECT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_CARD);
    // Nothing may be left running after the press outside: the vote page closes on the press
    // itself and no vote goes out.
    EXPECT_EQ(Sent(host.Session().m_cv_user), -1);
}

// Choosing a mode first fetches the friend list again, and the game gets the partner only if the
// name is still in it. The name is looked up without regard to case or place: "PAL0" in second
// position still matches "pal0".
TEST_F(FriendsScreenTest, PlayHandsTheFriendOverOnlyWhenStillAFriend)
{
    struct Case {
        const char* what;
        int item;
        // The list the service returns after the mode is chosen. In the last case another friend
        // stands at index 0, so a screen that trusted the old row number would hand over the wrong
        // player.
        std::vector<std::string> refreshed;
        int mode; // 0: nothing handed over
        int page;
    } cases[] = {
        {"friendly", CVLiveStateFriends::ITEM_MODE_1, {FriendRecord("other", 1), FriendRecord("PAL0", 2)}, 1,
         CVLiveStateFriends::PAGE_CARD},
        {"ranked", CVLiveStateFriends::ITEM_MODE_3, {FriendRecord("pal0", 2)}, 3, CVLiveStateFriends::PAGE_CARD},
        {"friend gone", CVLiveStateFriends::ITEM_MODE_1, {FriendRecord("other", 1)}, 0, CVLiveStateFriends::PAGE_MESSAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_handOvers.clear();
        CVLiveStateFriends* screen = Open(Plain(2));
        Tap(screen, 200, 63);
        screen->OnMenuItemClicked(CVLiveStateFriends::ITEM_PLAY);
        EXPECT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_PLAY);
        screen->OnMenuItemClicked(c.item);
        EXPECT_EQ(Sent(host.Session().m_cv_userFriend), FN_FRIENDS);
        std::string data = "c|" + std::to_string(c.refreshed.size()) + "|x|";
        for (const std::string& f : c.refreshed)
            data += f + "|";
        Reply(host.Session().m_cv_userFriend, 61, data);
        EXPECT_EQ(screen->GetPage(), c.page);
        if (c.mode) {
            ASSERT_EQ(g_handOvers.size(), 1u);
            EXPECT_EQ(g_handOvers[0].first, c.mode);
            // Case is ignored because the refreshed list may spell the name differently from the
            // row that was tapped.
            EXPECT_STRCASEEQ(g_handOvers[0].second.c_str(), "pal0");
        } else {
            EXPECT_TRUE(g_handOvers.empty());
        }
        host.PopCVLiveState(false);
        host.Flush();
    }
}

// The friend list is fetched again before the invitation, and the state in it decides the way.
// State 2 opens a chat on top of this screen without a message; states 1 and 3 send a message and
// return to the card.
TEST_F(FriendsScreenTest, AnInvitationOpensARoomForAFriendOnlineElseSendsAMessage)
{
    struct Case {
        int state;
        bool chat;
    } cases[] = {{2, true}, {1, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        CVLiveStateFriends* screen = Open({FriendRecord("pal0", c.state)});
        Tap(screen, 200, 63);
        screen->OnMenuItemClicked(CVLiveStateFriends::ITEM_INVITE);
        EXPECT_EQ(Sent(host.Session().m_cv_userFriend), FN_FRIENDS);
        Reply(host.Session().m_cv_userFriend, 61, "c|1|x|" + FriendRecord("pal0", c.state) + "|");
        if (c.chat) {
            ASSERT_NE(host.GetCurState(), nullptr);
            EXPECT_EQ(host.GetCurState()->State(), CVLIVE_STATE_CHAT);
            EXPECT_EQ(Sent(host.Session().m_cv_message), -1);
            // Removes the chat first; the pop below then removes the friends screen under it. With
            // only one pop the friends screen would be carried into the next case.
            host.PopCVLiveState(false);
        } else {
            EXPECT_EQ(Sent(host.Session().m_cv_message), FN_SEND_MESSAGE);
            Reply(host.Session().m_cv_message, 77, "");
            EXPECT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_CARD);
        }
        host.PopCVLiveState(false);
        host.Flush();
    }
}

// The first friend's download keeps failing while the second's is answered. A time-out is tried
// again up to kAvatarRetries times, so the count is one more than that; error 500 gives up after a
// single request. Either way the second friend must still get a picture.
TEST_F(FriendsScreenTest, AFailedAvatarIsRetriedAFewTimesThenShowsTheDefault)
{
    struct Case {
        const char* what;
        int code;
        int retries; // requests after the first one for the failing friend
    } cases[] = {
        {"time-outs", CVLiveStateFriends::kErrTimeout, CVLiveStateFriends::kAvatarRetries},
        {"server error", 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVLiveStateFriends* screen = Open({FriendRecord("pal0", 1, 1.0, "c77"), FriendRecord("pal1", 1, 1.0, "c78")});
        int requests = 0;
        // Far more frames than the retries need: the downloads must stop by themselves.
        for (int frame = 0; frame < 40 * CVLiveStateFriends::kAvatarRetryFrames; ++frame) {
            if (Sent(host.Session().m_cv_user) == FN_DOWNLOAD_AVATAR) {
                // Only requests for the first friend are counted and failed. A request at another
                // position gets a small picture.
                if (screen->GetDownloadPosition() == 0) {
                    ++requests;
                    // The failure is given to the screen directly, so the test can choose the code
                    // that decides between trying again and giving up.
                    screen->OnRequestFailure(FN_DOWNLOAD_AVATAR, c.code);
                } else {
                    Reply(host.Session().m_cv_user, 101, "x" + onlinekit::kTinyPngBase64);
                }
            }
            // No game loop runs here, so the frame counter is moved on by hand together with each
            // update. A retry that waits for a number of frames would otherwise never come due.
            ++host.Session().m_frameCount;
            screen->UpdateAnimation();
        }
        EXPECT_EQ(requests, 1 + c.retries);
        EXPECT_TRUE(screen->AvatarsComplete());
        ASSERT_NE(screen->GetPicture(0), nullptr);
        EXPECT_TRUE(screen->GetPicture(0)->IsNull()); // the default avatar
        ASSERT_NE(screen->GetPicture(1), nullptr);
        // The failure is still reported to the player, even though the default avatar has filled
        // the gap.
        EXPECT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_MESSAGE);
        host.PopCVLiveState(false);
        host.Flush();
    }
}

// The avatar id becomes a file name, so an id with a path in it must not be written to disk. The
// download still counts as complete in that case; only the cached file is left out.
TEST_F(FriendsScreenTest, ADownloadedAvatarIsCachedUnderACheckedName)
{
    struct Case {
        const char* id;
        bool cached;
    } cases[] = {{"c901", true}, {"../c902", false}, {"c9/03", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CVLiveStateFriends* screen = Open({FriendRecord("pal0", 1, 1.0, c.id)});
        ASSERT_EQ(Sent(host.Session().m_cv_user), FN_DOWNLOAD_AVATAR);
        Reply(host.Session().m_cv_user, 101, "x" + onlinekit::kTinyPngBase64);
        EXPECT_TRUE(screen->AvatarsComplete());
        std::vector<char> bytes;
        EXPECT_EQ(ReadOnlineFile((std::string(c.id) + ".png").c_str(), bytes, -1), c.cached);
        host.PopCVLiveState(false);
        host.Flush();
    }
    // Nothing was written beside the online folder.
    std::ifstream outside(OnlineDataFolder() + "/../c902.png");
    EXPECT_FALSE(outside.good());
}

// ---- the comparison --------------------------------------------------------------------------

class CompareTest : public FriendsScreenTest {
protected:
    // Runs a comparison to its end, answering each request from the tables given by game id.
    void Compare(CVLiveStateFriends* screen, const std::string& own, const std::string& other,
                 const std::map<int, std::string>& userTrophies, const std::map<int, std::string>& friendTrophies,
                 const std::map<int, std::string>& gameTrophies, int* gameListRequests)
    {
        // The common ids in the user's order.
        std::vector<int> ids;
        // Walking the user's list on the outside keeps the user's order: own ids 1, 9, 2 against
        // 2, 7, 1 give 1, 2. The replies below are chosen by this order.
        for (int a : GameIds(own))
            for (int b : GameIds(other))
                if (a == b)
                    ids.push_back(a);
        int trophyLists = 0, gameLists = 0;
        screen->OnMenuItemClicked(CVLiveStateFriends::ITEM_COMPARE);
        // Ends when the screen leaves its waiting page. The limit of 100 and the break on an
        // unexpected request keep a wrong sequence from hanging; the caller's check of the page
        // then fails.
        for (int guard = 0; screen->GetPage() == CVLiveStateFriends::PAGE_WAITING && guard < 100; ++guard) {
            const int fn = Sent(host.Session().m_cv_user);
            if (fn == FN_USER_GAME_LIST) {
                // The own list is asked first, once per screen.
                ++*gameListRequests;
                // The counter belongs to the caller and tells the two lists apart: the first
                // request gets the user's list, later ones the friend's.
                Reply(host.Session().m_cv_user, 63, *gameListRequests == 1 ? own : other);
            } else if (fn == FN_USER_GAME_TROPHY_LIST) {
                // The user's list of a game, then the friend's.
                const int id = ids.at(std::size_t(trophyLists / 2));
                Reply(host.Session().m_cv_user, 87, (trophyLists % 2 == 0 ? userTrophies : friendTrophies).at(id));
                ++trophyLists;
            } else if (fn == FN_GAME_TROPHY_LIST) {
                Reply(host.Session().m_cv_user, 86, gameTrophies.at(ids.at(std::size_t(gameLists++))));
            } else {
                break;
            }
        }
    }
    // Reads the ids out of records separated by bars. atoi stops at the first '^', so "9^Lonely
    // Game^5" gives 9. The empty piece after a closing bar is skipped.
    static std::vector<int> GameIds(const std::string& list)
    {
        std::vector<int> out;
        std::size_t at = 0;
        while (at < list.size()) {
            const std::size_t bar = list.find('|', at);
            const std::string record = list.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
            if (!record.empty())
                out.push_back(std::atoi(record.c_str()));
            if (bar == std::string::npos)
                break;
            at = bar + 1;
        }
        return out;
    }
    // Builds a trophy list from ids, with bars only between records. An empty list gives an empty
    // string, the reply for a player without trophies in that game.
    static std::string Trophies(std::initializer_list<int> ids)
    {
        std::string out;
        for (int id : ids)
            out += (out.empty() ? "" : "|") + std::to_string(id) + "^Trophy " + std::to_string(id) + "^d^10^x";
        return out;
    }
};

// The either count is the union of both players' trophies. In game 1, {101, 102} and {102, 103}
// make 3 of 4, with 102 counted once; in game 2, nothing and {201} make 1 of 3.
TEST_F(CompareTest, CommonGamesAreMatchedByIdAndCountTrophiesEitherPlayerHas)
{
    CVLiveStateFriends* screen = Open(Plain(2));
    Tap(screen, 200, 63);
    // The user's second game is not the friend's; the friend lists the common ones the other way round.
    const std::string own = "1^Harbour Cup^120|9^Lonely Game^5|2^Night League^40|";
    const std::string other = "2^Night League^70|7^Other Game^3|1^Harbour Cup^10|";
    int lists = 0;
    Compare(screen, own, other, {{1, Trophies({101, 102})}, {2, Trophies({})}},
            {{1, Trophies({102, 103})}, {2, Trophies({201})}},
            {{1, Trophies({101, 102, 103, 104})}, {2, Trophies({201, 202, 203})}}, &lists);
    ASSERT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_COMPARE);
    // One list for each player. A third request would mean the screen had asked for one of them
    // twice.
    EXPECT_EQ(lists, 2);
    ASSERT_EQ(screen->GetCommonCount(), 2);
    struct Row {
        const char* name;
        int total;
        int either;
    } rows[] = {{"Harbour Cup", 4, 3}, {"Night League", 3, 1}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(screen->GetCommonGame(i), nullptr);
        EXPECT_STREQ(screen->GetCommonGame(i)->name, rows[i].name);
        EXPECT_EQ(screen->GetTotal(i), rows[i].total);
        EXPECT_EQ(screen->GetEitherCount(i), rows[i].either);
    }
    // The first game's trophies: 104 neither has is not listed, nor its icon fetched.
    Sent(host.Session().m_cv_user);
    Tap(screen, 200, 130 + 10);
    ASSERT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_TROPHIES);
    std::vector<int> shown;
    for (const TrophyInfo* t : screen->ShownTrophies())
        shown.push_back(t->id);
    EXPECT_EQ(shown, (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(screen->GetScroll(CVLiveStateFriends::LIST_TROPHIES).count, 3);
    std::vector<int> fetched;
    // Each failure makes the screen go on to the next icon, so three shown trophies give three
    // requests. The limit of 10 stops the loop if a failed icon were asked for again and again.
    for (int guard = 0; guard < 10 && Sent(host.Session().m_cv_user) == FN_TROPHY_ICON; ++guard) {
        fetched.push_back(guard);
        screen->OnRequestFailure(FN_TROPHY_ICON, 500);
    }
    EXPECT_EQ(fetched.size(), 3u);
    // A missing trophy icon does not cover the list with a message.
    EXPECT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_TROPHIES);

    // A second comparison in the same screen asks only for the friend's list.
    screen->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
    screen->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
    ASSERT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_CARD);
    screen->OnMenuItemClicked(CVLiveStateFriends::ITEM_COMPARE);
    EXPECT_EQ(Sent(host.Session().m_cv_user), FN_USER_GAME_LIST);
    // This single reply is the friend's list, since the user's was kept from the first comparison.
    // Game 5 is not among the user's, so the page opens empty with no trophy requests.
    Reply(host.Session().m_cv_user, 63, "5^Nothing Shared^1|");
    EXPECT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_COMPARE);
    EXPECT_EQ(screen->GetCommonCount(), 0);
    EXPECT_EQ(Sent(host.Session().m_cv_user), -1);
}

// Puts game 2's icon on disk before the comparison, so that of two common games only the first
// needs a download. That one must end up on disk as well.
TEST_F(CompareTest, AGameIconInTheCacheIsNotFetched)
{
    // The name is given without an extension; as the read of "Game-1.png" at the end shows, the
    // cached files carry one.
    ASSERT_TRUE(CVLiveState::SavePicToLocal("Game-2", onlinekit::TinyPng().data(), int(onlinekit::TinyPng().size())));
    CVLiveStateFriends* screen = Open(Plain(1));
    Tap(screen, 200, 63);
    const std::string both = "1^Harbour Cup^1|2^Night League^2|";
    int lists = 0;
    Compare(screen, both, both, {{1, Trophies({1})}, {2, Trophies({2})}}, {{1, Trophies({1})}, {2, Trophies({2})}},
            {{1, Trophies({1})}, {2, Trophies({2})}}, &lists);
    ASSERT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_COMPARE);
    // Game 1's icon is asked for; game 2's comes from the cache.
    EXPECT_EQ(Sent(host.Session().m_cv_user), FN_GAME_ICON);
    Reply(host.Session().m_cv_user, 90, "i|" + onlinekit::kTinyPngBase64 + "|t|png");
    // After game 1's icon nothing more may be asked for, which shows that game 2 was served from
    // the disk.
    EXPECT_EQ(Sent(host.Session().m_cv_user), -1);
    ASSERT_NE(screen->GetCommonGame(0)->icon, nullptr);
    EXPECT_FALSE(screen->GetCommonGame(0)->icon->IsNull());
    ASSERT_NE(screen->GetCommonGame(1)->icon, nullptr);
    std::vector<char> bytes;
    EXPECT_TRUE(ReadOnlineFile("Game-1.png", bytes, -1));
}

// The expected texts start after "i|" and stop two characters before the last bar. In
// "i|QUJD|t|png" the last bar is at 8, so the text covers positions 2 to 5. In "i|t|png|x" it is
// at 7, which gives "t|p". An empty or negative length fails and leaves the text empty.
TEST(FriendsCompare, GameIconTextKeepsItsLengthInsideTheData)
{
    struct Case {
        const char* data;
        bool ok;
        const char* text;
    } cases[] = {
        {"i|QUJD|t|png", true, "QUJD"},
        {"i|QUJDRA==|t|jpeg", true, "QUJDRA=="},
        {"i||t|png", false, ""},           // length 0
        {"i|Q|t|png", true, "Q"},
        {"i|", false, ""},                 // negative
        {"i|t|png|x", true, "t|p"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        std::string text;
        EXPECT_EQ(CVLiveStateFriends::GameIconText(c.data, int(std::strlen(c.data)), text), c.ok);
        EXPECT_EQ(text, c.text);
    }
    // A length that says more than the data holds stops at the data's end.
    std::string text;
    // The literal holds three characters and a closing zero, yet 40 is given as its length. The
    // search must end at that zero and not read on behind the string.
    EXPECT_FALSE(CVLiveStateFriends::GameIconText("i|Q", 40, text));
}

} // namespace
