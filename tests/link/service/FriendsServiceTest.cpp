// The friends screen and the mailbox against the test web service on loopback, inside a network
// namespace of the test's own: a friend added, a friend request accepted, a vote, a message sent,
// read and deleted, and the avatars downloaded into the cache.
#include "link/service/Base64.h"
#include "link/service/Base64Text.h"
#include "link/service/OnlineFiles.h"
#include "link/service/OnlineFixture.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "screens/online/ScreenHostFake.h"
#include "screens/online/VLiveStateFriends.h"
#include "screens/online/StandInScreen.h"
#include "screens/online/VLiveStateMessage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using gvtest::ScreenHostFake;
using gvtest::TestService;

using gvtest::B64;

// Plays the friends screen and the mailbox through touches and menu items, then checks both the
// page shown and the request that reached the test service. The fixture starts the service, seeds
// its friends and replies, and puts the screens on a fake host. Session and screens advance as Run
// turns frames, so a test acts, runs until the expected page or an idle client appears, and then
// looks up the request with Last. Each list is loaded before its screen is pushed.
_event Touch(int phase, int x, int y)
{
    _event e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

class FriendsServiceTest : public gvtest::OnlineNetTest {
protected:
    std::unique_ptr<TestService> service;
    std::unique_ptr<ScreenHostFake> host;

    void SetUp() override
    {
        OnlineNetTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it has to be
        // asked for here before anything uses the network.
        if (HasFatalFailure())
            return;
        service = std::make_unique<TestService>();
        ASSERT_TRUE(service->Running());
        // Fields are parted by '^': the second is the name the tests look for, and the tenth
        // (c401, c402) names the avatar's file in the cache.
        service->friends = {
            "3101^Marta_7^ES^4.5,1,9^860^2^^12^ES^c401^2010-05-01 09:00:00",
            "3104^Noor^NL^0,0,0^0^4^^0^EN^c402^2010-05-04 09:00:00",
        };
        // A 1 x 1 picture for every avatar.
        service->SetReply(101, "f|101|r|s|x" + std::string("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4"
                                                           "z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg=="));
        service->SetReply(67, "f|67|r|s|4.5,1,9|");
        host = std::make_unique<ScreenHostFake>();
        // A menu screen lies at the bottom of the stack, beneath the screen under test.
        host->PushCVLiveState(new gvtest::StandInScreen(host.get(), CVLIVE_STATE_MENU));
        host->Session().m_cv_user->setUserNumber("4711");
    }
    void TearDown() override
    {
        // The reverse of SetUp: the host with its session and screens goes while the service they
        // talk to still exists, and the base's part comes last.
        host.reset();
        service.reset();
        OnlineNetTest::TearDown();
    }

    // Frames of the top screen until the condition holds.
    bool Run(const std::function<bool()>& done, int ms = 8000)
    {
        return Pump(
            [&] {
                // The top screen is looked up anew in each frame, after the session's update,
                // because screens may be pushed or taken off while frames run.
                host->Flush();
                host->Session().Update();
                if (CVLiveState* top = host->GetCurState())
                    top->UpdateAnimation();
            },
            done, ms);
    }
    // The last request of a function the service received.
    const TestService::Request* Last(int function, std::vector<TestService::Request>& all)
    {
        // The result points into the caller's vector, so the next call with the same vector makes
        // the earlier pointer invalid. Finish with one request before asking for another.
        all = service->Requests();
        // Searched from the end, so a repeated function gives its latest request; null means that
        // none arrived.
        for (auto r = all.rbegin(); r != all.rend(); ++r)
            if (r->Function() == function)
                return &*r;
        return nullptr;
    }
    CVLiveStateFriends* OpenFriends()
    {
        host->Session().m_cv_userFriend->sendGetUserFriends(0, 0);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. A timeout is reported and the screen is still opened.
        EXPECT_TRUE(Run([&] { return !host->Session().m_cv_userFriend->IsBusy(); }));
        auto* screen = new CVLiveStateFriends(host.get());
        host->PushCVLiveState(screen);
        return screen;
    }
};

TEST_F(FriendsServiceTest, AFriendAddedAVoteAndTheAvatarsCached)
{
    CVLiveStateFriends* screen = OpenFriends();
    ASSERT_EQ(host->Session().m_cv_userFriend->GetFriendsCount(), 2);
    ASSERT_TRUE(Run([&] { return screen->AvatarsComplete(); }));
    std::vector<char> bytes;
    EXPECT_TRUE(ReadOnlineFile("c401.png", bytes, -1));
    EXPECT_TRUE(ReadOnlineFile("c402.png", bytes, -1));

    // Filling the name buffer is all the test does: the frames that follow find the name and send
    // the request. The size 16 includes the terminator.
    std::snprintf(screen->NewFriendName(), 16, "%s", "Lior");
    // Both conditions are needed, as the list page alone does not show that the two seeded friends
    // have become three.
    ASSERT_TRUE(Run([&] { return screen->GetPage() == CVLiveStateFriends::PAGE_LIST && screen->GetScroll(CVLiveStateFriends::LIST_FRIENDS).count == 3; }));
    std::vector<TestService::Request> all;
    const TestService::Request* add = Last(59, all);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->Field("n"), "Lior");
    EXPECT_STREQ(host->Session().m_cv_userFriend->GetName(2), "Lior");
    // The new friend's avatar is fetched before the card asks the same client for the reputation.
    ASSERT_TRUE(Run([&] { return screen->AvatarsComplete(); }));

    // The vote on the first friend's card: the good thumb.
    screen->HandleEvent(Touch(1, 200, 63));
    screen->HandleEvent(Touch(2, 200, 63));
    ASSERT_EQ(screen->GetPage(), CVLiveStateFriends::PAGE_CARD);
    screen->HandleEvent(Touch(1, 200, 60));
    ASSERT_TRUE(Run([&] { return screen->GetPage() == CVLiveStateFriends::PAGE_VOTE; }));
    screen->HandleEvent(Touch(1, 120, 120));
    screen->HandleEvent(Touch(2, 120, 120));
    ASSERT_TRUE(Run([&] { return screen->GetPage() == CVLiveStateFriends::PAGE_MESSAGE; }));
    // Refills the vector, so the pointer to the add request is no longer valid from here.
    const TestService::Request* vote = Last(68, all);
    ASSERT_NE(vote, nullptr);
    EXPECT_EQ(vote->Field("n"), "Marta_7");
    EXPECT_EQ(vote->Field("r"), "5");
    // Deleting the friend takes it off the list.
    screen->HandleEvent(Touch(1, 10, 10));
    ASSERT_TRUE(Run([&] { return screen->GetPage() == CVLiveStateFriends::PAGE_CARD; }));
    // Deleting takes two steps, the item and then its confirmation. Of the three friends two
    // remain, and the first is no longer Marta_7.
    screen->OnMenuItemClicked(CVLiveStateFriends::ITEM_DELETE);
    screen->OnMenuItemClicked(CVLiveStateFriends::ITEM_DELETE_YES);
    ASSERT_TRUE(Run([&] { return screen->GetPage() == CVLiveStateFriends::PAGE_LIST; }));
    EXPECT_EQ(host->Session().m_cv_userFriend->GetFriendsCount(), 2);
    EXPECT_STRNE(host->Session().m_cv_userFriend->GetName(0), "Marta_7");
}

TEST_F(FriendsServiceTest, AFriendRequestAcceptedAndAMessageSentReadAndDeleted)
{
    service->messages = {"21^4^Friend request^Noor^3104^2010-06-02 20:10:00^0"};
    // The reply is tied to field m, the message's id, so that two messages can have different
    // bodies under the same function.
    service->SetReplyFor(76, "m", "21", "f|76|r|s|Noor would like to be your friend.");
    host->Session().m_cv_message->SendGetMessageHeader(63, 0, 0, 0);
    ASSERT_TRUE(Run([&] { return !host->Session().m_cv_message->IsBusy(); }));
    auto* mail = new CVLiveStateMessage(host.get());
    host->PushCVLiveState(mail);

    // The request opens as a question; the right button accepts.
    mail->HandleEvent(Touch(1, 200, 78));
    mail->HandleEvent(Touch(2, 200, 78));
    ASSERT_TRUE(Run([&] { return mail->GetPage() == CVLiveStateMessage::PAGE_MESSAGE; }));
    ASSERT_TRUE(mail->IsDialog());
    mail->OnMenuItemClicked(CVLiveStateMessage::ITEM_DIALOG_RIGHT);
    ASSERT_TRUE(Run([&] { return mail->GetPage() == CVLiveStateMessage::PAGE_INBOX; }));
    std::vector<TestService::Request> all;
    const TestService::Request* answer = Last(62, all);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->Field("n"), "Noor");
    EXPECT_EQ(answer->Field("c"), "1");
    // The seeded record has no "^1^", so finding it shows that the service changed the friend's
    // entry on the acceptance.
    EXPECT_NE(service->friends[1].find("^1^"), std::string::npos) << service->friends[1];

    // A message to Marta: the service keeps it as the inbox's newest.
    mail->OnMenuItemClicked(CVLiveStateMessage::ITEM_WRITE);
    std::snprintf(mail->Recipient(), 16, "%s", "Marta_7");
    // The limit leaves kMaxBody characters and the terminator. The line break matters: the text
    // before it becomes the title sent in field l, while field o carries the whole body.
    std::snprintf(mail->Body(), CVLiveStateMessage::kMaxBody + 1, "%s", "Rematch on Sunday?\nSame pitch, same time.");
    mail->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
    ASSERT_TRUE(Run([&] { return mail->GetPage() == CVLiveStateMessage::PAGE_MESSAGE; }));
    const TestService::Request* sent = Last(77, all);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Field("n"), "Marta_7");
    EXPECT_EQ(sent->Field("t"), "2");
    EXPECT_EQ(sent->Field("l"), B64("Rematch on Sunday?"));
    EXPECT_EQ(sent->Field("o"), B64("Rematch on Sunday?\nSame pitch, same time."));
    mail->HandleEvent(Touch(1, 10, 10));
    ASSERT_EQ(mail->GetPage(), CVLiveStateMessage::PAGE_INBOX);
    // The new message is the last row. The index is computed from the count, so the test need not
    // assume whether the answered request is still listed.
    const int row = host->Session().m_cv_message->getMsgListCount() - 1;
    ASSERT_GE(row, 0);
    EXPECT_STREQ(mail->RowTitle(row), "Rematch on Sunday?");

    // Read it, then delete it.
    const std::string id = std::to_string(host->Session().m_cv_message->getMsgID(row));
    service->SetReplyFor(76, "m", id, "f|76|r|s|" + B64("Rematch on Sunday?\nSame pitch, same time."));
    for (int i = 0; i < 2; ++i) {
        mail->HandleEvent(Touch(1, 200, 58 + 47 * row + 20));
        mail->HandleEvent(Touch(2, 200, 58 + 47 * row + 20));
    }
    ASSERT_TRUE(Run([&] { return mail->GetPage() == CVLiveStateMessage::PAGE_READ; }));
    EXPECT_STREQ(mail->GetReadBody(), "Rematch on Sunday?\nSame pitch, same time.");
    // The first item asks whether to delete, and the dialog's right button, which accepted the
    // friend request above, confirms it.
    mail->OnMenuItemClicked(CVLiveStateMessage::ITEM_DELETE_READ);
    mail->OnMenuItemClicked(CVLiveStateMessage::ITEM_DIALOG_RIGHT);
    ASSERT_TRUE(Run([&] { return mail->GetPage() == CVLiveStateMessage::PAGE_INBOX; }));
    const TestService::Request* removed = Last(78, all);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->Field("m"), id);
    // The row was count - 1 before the deletion, so one message fewer makes the count equal to
    // row.
    EXPECT_EQ(host->Session().m_cv_message->getMsgListCount(), row);
}

} // namespace
