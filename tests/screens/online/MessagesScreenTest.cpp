// The online mailbox without a network: titles taken from bodies, link detection, select then
// open, the reading page's buttons by sender and type, friend requests, sending and its checks,
// deleting, the sent box, and the one-message form opened with a recipient.
#include "screens/online/OnlineScreenKit.h"

#include "link/service/Base64.h"
#include "link/service/VXPlayerMessage.h"
#include "link/service/VXPlayerUser.h"
#include "link/service/VXPlayerUserFriend.h"
#include "screens/online/VLiveStateFriends.h"
#include "screens/online/VLiveStateMessage.h"
#include "screens/online/VLiveWidgets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using gvtest::OnlineScreenTest;
using onlinekit::FriendRecord;
using onlinekit::Reply;
using onlinekit::Sent;

// Encodes a string the way the tests send the titles and bodies of type 2 messages. Inbox messages
// of the other types go out as plain text, so wrapping those as well would put the encoded form
// into the expected strings.
std::string B64(const std::string& text)
{
    return Base64Encode(text.data(), static_cast<int>(text.size()));
}

// An inbox header: id, type, title, sender, sender number, time, read.
std::string Header(int id, int type, const std::string& title, const std::string& sender, bool read = false)
{
    // Seven fields joined by ^, for example 2^2^Yg==^bo^77^2010-06-02 12:00:00^0 for an unread
    // message. SetInbox ends each header with |, so a plain title given here should contain
    // neither ^ nor |. The sender number is 77 whoever the sender is.
    return std::to_string(id) + "^" + std::to_string(type) + "^" + title + "^" + sender + "^77^2010-06-02 12:00:00^" +
           (read ? "1" : "0");
}

// Each test plays the service by hand: it acts on the screen, checks with Sent which request waits
// on a client (-1 when there is none), then feeds the answer in with Reply. The numbers pair up
// with the requests: 75 answers the inbox headers, 76 a read, 77 a send, 78 a delete, 92 to 94 the
// same steps for the sent box, and 61 and 62 the friend list and the friend confirmation.
class MessagesScreenTest : public OnlineScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the next line already uses host. The record then
        // makes the session's user kai, number 4711, and the "oneself" case of the reading page
        // depends on that very name.
        OnlineScreenTest::SetUp();
        Reply(host.Session().m_cv_user, 81, "un|4711|u|kai|e|kai@example.org|ef|0|c|FR|a|s3|at|2010-06-01 10:00:00|");
    }

    // Puts headers into the message client as if an inbox request had been answered. The count
    // comes before the records, so two headers give h|2|x|first|second| and an empty list gives
    // h|0|x|.
    void SetInbox(const std::vector<std::string>& headers)
    {
        std::string data = "h|" + std::to_string(headers.size()) + "|x|";
        for (const std::string& h : headers)
            data += h + "|";
        CVXPlayerMessage* client = host.Session().m_cv_message;
        CVXPlayerObserver* observer = client->GetObserver();
        // The observer is taken off while the answer goes in and put back afterwards, so that this
        // preparation fills the client's list without telling a screen about it.
        client->RegisterObserver(nullptr);
        Reply(client, 75, data);
        client->RegisterObserver(observer);
    }
    // The inbox is filled before the screen is created, so the screen finds its rows on opening.
    // With a recipient it starts on the writing page instead. Tests keep the returned pointer only
    // for as long as the screen is on the host's stack, and never delete it themselves.
    CVLiveStateMessage* Open(const std::vector<std::string>& headers, char* recipient = nullptr)
    {
        SetInbox(headers);
        auto* screen = new CVLiveStateMessage(&host, recipient);
        host.PushCVLiveState(screen);
        return screen;
    }
    // Tests that loop over cases call this at the end of each pass, so that the next Open does not
    // stack its screen on top of the last one.
    void Close()
    {
        host.PopCVLiveState(false);
        host.Flush();
    }
    // Event 1 is the press and 2 the release, both at the same point; the drag test puts a 3, the
    // move, between them. Message boxes are dismissed in these tests by a press alone.
    static void Tap(CVLiveScreen* s, int x, int y)
    {
        s->HandleEvent(onlinekit::Touch(1, x, y));
        s->HandleEvent(onlinekit::Touch(2, x, y));
    }
    // Rows start at y 58 and are 47 high, and the tap lands 20 below a row's top: 78 for row 0,
    // 125 for row 1, 172 for row 2.
    static int RowY(int row) { return 58 + 47 * row + 20; }
    // An item the menu does not have counts as not shown, so callers need no null check of their
    // own.
    static bool Shown(Menu* menu, int id)
    {
        MenuItem* item = menu->GetItemById(id);
        return item && item->IsVisible();
    }
};

// The forty-character body is cut after its 31st character, in the middle of "characters". A line
// feed in first place gives an empty title; the text after it is not used instead.
TEST(MessagesText, TitlesAreTakenFromTheBodyUpToALineFeedOr31Characters)
{
    struct Case {
        const char* body;
        const char* title;
    } cases[] = {
        {"Match tonight?\nBring the blue kit.", "Match tonight?"},
        {"A message of exactly forty characters...", "A message of exactly forty char"},
        {"Short", "Short"},
        {"\nStarts with a line feed", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVLiveStateMessage::TitleFromBody(c.body), c.title) << c.body;
}

// The end is one past the link's last character: in the first case the link starts at 4 and is 26
// long, so it ends at 30. A carriage return ends a link as a space or tab does, and of two links
// the first is reported.
TEST(MessagesText, LinksStartAtHttpInAnyCaseAndEndAtABlank)
{
    struct Case {
        const char* text;
        int start, end;
    } cases[] = {
        {"see http://harbour.example/cup now", 4, 30},
        {"HTTP://PITCH.EXAMPLE", 0, 20},
        {"Hi\nhttp://a.example\tthere", 3, 19},
        {"line\r\nhttp://b.example\r\n", 6, 22},
        {"the bare scheme http://", -1, -1},
        {"http:// alone", 0, 7},
        {"no link at all", -1, -1},
        {"ftp://not.this", -1, -1},
        {"first http://one.example then http://two.example", 6, 24},
    };
    for (const Case& c : cases) {
        // 99 can't be a right answer for these texts, so a result left unwritten when there is no
        // link shows up as a failure.
        int start = 99, end = 99;
        CVLiveStateMessage::checkHttpLink(c.text, start, end);
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
    // Null text counts as text without a link. Starting from 0 proves that the -1 was written by
    // the call.
    int start = 0, end = 0;
    CVLiveStateMessage::checkHttpLink(nullptr, start, end);
    EXPECT_EQ(start, -1);
}

TEST_F(MessagesScreenTest, TheFirstTapSelectsTheSecondOpensAndADragNeither)
{
    struct Case {
        const char* what;
        int type;
        int request;     // what the second tap sends on the message client
    } cases[] = {
        {"user message", 2, FN_READ_MESSAGE},
        {"read-only", 1, FN_READ_MESSAGE},
        {"service message", 32, FN_READ_MESSAGE},
        {"friend request", 4, FN_MESSAGE_HEADER},
        {"notice", 8, FN_MESSAGE_HEADER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVLiveStateMessage* screen = Open({Header(1, 2, B64("Hello"), "ana"), Header(2, c.type, "t", "bo")});
        // Row 0 is selected as soon as the list opens, so the case under test sits in row 1, where
        // the first tap has something to change.
        EXPECT_EQ(screen->GetSelected(), 0);
        // A drag over the list opens nothing and selects nothing.
        screen->HandleEvent(onlinekit::Touch(1, 200, RowY(1)));
        // The finger moves from y 125 to 115, which is still inside row 1 (105 to 152). What rules
        // the tap out is therefore the movement, not leaving the row.
        screen->HandleEvent(onlinekit::Touch(3, 200, RowY(1) - 10));
        screen->HandleEvent(onlinekit::Touch(2, 200, RowY(1) - 10));
        EXPECT_EQ(screen->GetSelected(), 0);
        Tap(screen, 200, RowY(1));
        EXPECT_EQ(screen->GetSelected(), 1);
        EXPECT_EQ(Sent(host.Session().m_cv_message), -1);
        Tap(screen, 200, RowY(1));
        // Types 4 and 8 fetch the inbox headers again before the message is read, while types 1, 2
        // and 32 ask for the body at once. Either way the screen waits until an answer comes.
        EXPECT_EQ(Sent(host.Session().m_cv_message), c.request);
        EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_WAITING);
        Close();
    }
}

TEST_F(MessagesScreenTest, ANoticeReadAfterTheRefreshIsTheRowChosenAndStaysSelected)
{
    CVLiveStateMessage* screen = Open({Header(1, 2, B64("a"), "ana"), Header(2, 2, B64("b"), "bo"),
                                       Header(3, 8, "Trophies saved", "Goalvex")});
    Tap(screen, 200, RowY(2));
    Tap(screen, 200, RowY(2));
    ASSERT_EQ(Sent(host.Session().m_cv_message), FN_MESSAGE_HEADER);
    // The refreshed list has the same order, with the notice now marked read. The screen must
    // carry its choice across the replaced list and ask for the body of message 3, which is a
    // message id and not the row index 2.
    Reply(host.Session().m_cv_message, 75, "h|3|x|" + Header(1, 2, B64("a"), "ana") + "|" + Header(2, 2, B64("b"), "bo") +
                                             "|" + Header(3, 8, "Trophies saved", "Goalvex", true) + "|");
    ASSERT_EQ(Sent(host.Session().m_cv_message), FN_READ_MESSAGE);
    EXPECT_EQ(host.Session().m_cv_message->getCurrentMsgID(), 3);
    Reply(host.Session().m_cv_message, 76, "Your trophies were saved.");
    EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_MESSAGE);
    EXPECT_EQ(screen->GetSelected(), 2);
}

// Only type 2 can be answered, and adding also requires a sender who is neither a friend nor the
// user. Names are compared with case, so PAL0 still counts as a stranger beside the friend pal0.
TEST_F(MessagesScreenTest, TheReadingPageOffersAnswerAndAddByTypeAndSender)
{
    struct Case {
        const char* what;
        int type;
        const char* sender;
        bool answer, add;
    } cases[] = {
        {"stranger", 2, "ana", true, true},
        {"friend", 2, "pal0", true, false},
        {"friend in another case", 2, "PAL0", true, true},
        {"oneself", 2, "kai", true, false},
        {"read-only", 1, "ana", false, false},
        {"from the service", 32, "ana", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVLiveStateMessage* screen = Open({Header(5, c.type, c.type == 2 ? B64("Hi") : "Hi", c.sender)});
        // One tap is enough to open row 0, because it is already selected when the list appears.
        Tap(screen, 200, RowY(0));
        ASSERT_EQ(Sent(host.Session().m_cv_message), FN_READ_MESSAGE);
        const std::string body = "Good game yesterday!";
        Reply(host.Session().m_cv_message, 76, c.type == 2 ? B64(body) : body);
        // The body alone does not bring up the reading page. The screen first asks for the friend
        // list, which decides whether the add button is offered, and shows the page once that list
        // has arrived.
        ASSERT_EQ(Sent(host.Session().m_cv_userFriend), FN_FRIENDS);
        Reply(host.Session().m_cv_userFriend, 61, "c|1|x|" + FriendRecord("pal0", 1) + "|");
        ASSERT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_READ);
        EXPECT_EQ(std::string(screen->GetReadBody()), body);
        EXPECT_EQ(Shown(screen->GetReadMenu(), CVLiveStateMessage::ITEM_ANSWER), c.answer);
        EXPECT_EQ(Shown(screen->GetReadMenu(), CVLiveStateMessage::ITEM_ADD_SENDER), c.add);
        Close();
    }
}

TEST_F(MessagesScreenTest, ALinkIsFoundInTheBodyReadAndNeverOpened)
{
    CVLiveStateMessage* screen = Open({Header(5, 2, B64("Cup"), "ana")});
    EXPECT_EQ(screen->GetLinkStart(), -1);
    Tap(screen, 200, RowY(0));
    Sent(host.Session().m_cv_message);
    Reply(host.Session().m_cv_message, 76, B64("Rules: HTTP://cup.example/rules and more"));
    Reply(host.Session().m_cv_userFriend, 61, "c|0|x|");
    // "Rules: " takes up positions 0 to 6, and the link of 24 characters ends before position 31.
    // The positions refer to the decoded body, not to the encoded text that was sent.
    EXPECT_EQ(screen->GetLinkStart(), 7);
    EXPECT_EQ(screen->GetLinkEnd(), 31);
    // A tap on the link is only a tap on the text.
    Tap(screen, 120, 115);
    EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_READ);
    EXPECT_EQ(host.GetCurState(), screen);
    EXPECT_EQ(Sent(host.Session().m_cv_message), -1);
}

TEST_F(MessagesScreenTest, AFriendRequestIsAcceptedOrDeclinedAndTheInboxRefreshed)
{
    struct Case {
        int item;
        const char* accept;
    } cases[] = {{CVLiveStateMessage::ITEM_DIALOG_RIGHT, "1"}, {CVLiveStateMessage::ITEM_DIALOG_LEFT, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accept);
        CVLiveStateMessage* screen = Open({Header(9, 4, "Friend request", "ana")});
        Tap(screen, 200, RowY(0));
        ASSERT_EQ(Sent(host.Session().m_cv_message), FN_MESSAGE_HEADER);
        // As with a notice, the headers come again before the text is requested. The text then
        // appears as a dialog with two buttons, right to accept and left to decline, and both send
        // the same kind of request.
        Reply(host.Session().m_cv_message, 75, "h|1|x|" + Header(9, 4, "Friend request", "ana", true) + "|");
        ASSERT_EQ(Sent(host.Session().m_cv_message), FN_READ_MESSAGE);
        Reply(host.Session().m_cv_message, 76, "ana would like to be your friend.");
        ASSERT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_MESSAGE);
        EXPECT_TRUE(screen->IsDialog());
        screen->OnMenuItemClicked(c.item);
        EXPECT_EQ(Sent(host.Session().m_cv_userFriend), FN_CONFIRM_FRIEND);
        Reply(host.Session().m_cv_userFriend, 62, "");
        EXPECT_EQ(Sent(host.Session().m_cv_message), FN_MESSAGE_HEADER);
        Close();
    }
}

TEST_F(MessagesScreenTest, SendingChecksTheFormThenSendsTheTitleFromTheBody)
{
    struct Case {
        const char* recipient;
        const char* body;
        bool sent;
    } cases[] = {
        {"", "Hello", false},
        {"ana-b", "Hello", false},
        {"ana", "", false},
        {"ana", "Match tonight?\nBring the blue kit.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recipient) + "/" + c.body);
        CVLiveStateMessage* screen = Open({});
        screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_WRITE);
        ASSERT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_WRITE);
        // The tests write straight into the form's buffers, with sizes that count the closing
        // zero: 15 characters for the name and kMaxBody for the text.
        std::snprintf(screen->Recipient(), 16, "%s", c.recipient);
        std::snprintf(screen->Body(), CVLiveStateMessage::kMaxBody + 1, "%s", c.body);
        screen->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
        EXPECT_EQ(Sent(host.Session().m_cv_message), c.sent ? FN_SEND_MESSAGE : -1);
        // An empty name, a name with a hyphen and an empty body all stop before a request is made.
        // The explanation is shown as a message whose return page is the form, so the user can
        // correct the entry.
        if (!c.sent) {
            EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_MESSAGE);
            EXPECT_EQ(screen->GetReturnPage(), CVLiveStateMessage::PAGE_WRITE);
        } else {
            EXPECT_STREQ(screen->GetTitle(), "Match tonight?");
            // Sent from the inbox: the inbox comes back, then the confirmation.
            Reply(host.Session().m_cv_message, 77, "");
            EXPECT_EQ(Sent(host.Session().m_cv_message), FN_MESSAGE_HEADER);
            Reply(host.Session().m_cv_message, 75, "h|0|x|");
            EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_MESSAGE);
            screen->HandleEvent(onlinekit::Touch(1, 10, 10));
            EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_INBOX);
            EXPECT_EQ(host.GetCurState(), screen);
        }
        Close();
    }
}

TEST_F(MessagesScreenTest, WithARecipientTheScreenClosesOnceTheMessageWent)
{
    // Open takes a char pointer that is not const, so the name lives in a local array that lasts
    // for the whole test.
    char recipient[16] = "pal0";
    CVLiveStateMessage* screen = Open({}, recipient);
    EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_WRITE);
    EXPECT_STREQ(screen->GetRecipient(), "pal0");
    std::snprintf(screen->Body(), CVLiveStateMessage::kMaxBody + 1, "%s", "See you on the pitch");
    screen->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
    ASSERT_EQ(Sent(host.Session().m_cv_message), FN_SEND_MESSAGE);
    Reply(host.Session().m_cv_message, 77, "");
    EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_MESSAGE);
    screen->HandleEvent(onlinekit::Touch(1, 10, 10));
    // After the press the screen may be gone, so its pointer is only compared here and no longer
    // used to reach the object. A message written from the inbox ends differently, with the same
    // screen back on its list.
    EXPECT_NE(host.GetCurState(), screen);
}

TEST_F(MessagesScreenTest, DeletingAsksFirstAndAnEmptyListHasNothingToDelete)
{
    CVLiveStateMessage* screen = Open({Header(1, 2, B64("a"), "ana"), Header(2, 2, B64("b"), "bo"),
                                       Header(3, 1, "c", "cy")});
    // Three messages: no scroll bar, one empty row.
    EXPECT_EQ(screen->GetBarPosition(), 0);
    screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_DELETE);
    ASSERT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_MESSAGE);
    ASSERT_TRUE(screen->IsDialog());
    // No keeps it.
    screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_DIALOG_LEFT);
    EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_INBOX);
    EXPECT_EQ(Sent(host.Session().m_cv_message), -1);
    // The second time the question is answered with the right button, and only then does the
    // request go out. The answer to it makes the screen fetch the inbox again rather than strike
    // the row out itself.
    screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_DELETE);
    screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_DIALOG_RIGHT);
    EXPECT_EQ(Sent(host.Session().m_cv_message), FN_DELETE_MESSAGE);
    Reply(host.Session().m_cv_message, 78, "");
    EXPECT_EQ(Sent(host.Session().m_cv_message), FN_MESSAGE_HEADER);
    Reply(host.Session().m_cv_message, 75, "h|0|x|");
    // With no rows left the selection is -1, and the delete button then leaves the page as it is
    // instead of asking.
    EXPECT_EQ(screen->GetSelected(), -1);
    screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_DELETE);
    EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_INBOX);
}

TEST_F(MessagesScreenTest, TheSentBoxShowsDecodedTitlesAndDeletesSentMessages)
{
    CVLiveStateMessage* screen = Open({Header(1, 2, B64("a"), "ana")});
    screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_SENT_BOX);
    ASSERT_EQ(Sent(host.Session().m_cv_message), FN_SENT_MESSAGE_HEADER);
    // A sent record has six fields and no type: id, title, the recipient's number, the name, the
    // time and a flag. Number and name stand the other way round than in an inbox header, and the
    // title is encoded.
    Reply(host.Session().m_cv_message, 92, "h|2|x|40^" + B64("Kick-off at eight") + "^88^bo^2010-06-03 09:00:00^1|41^" +
                                             B64("Thanks!") + "^89^cy^2010-06-03 10:00:00^0|");
    ASSERT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_SENT);
    EXPECT_STREQ(screen->RowTitle(0), "Kick-off at eight");
    EXPECT_STREQ(screen->RowTitle(1), "Thanks!");
    Tap(screen, 200, RowY(0));
    ASSERT_EQ(Sent(host.Session().m_cv_message), FN_READ_SENT_MESSAGE);
    // No friend list is needed here: the reading page comes up directly after the body, without
    // the answer button.
    Reply(host.Session().m_cv_message, 93, B64("Kick-off at eight, be early."));
    ASSERT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_READ);
    EXPECT_STREQ(screen->GetReadBody(), "Kick-off at eight, be early.");
    EXPECT_FALSE(Shown(screen->GetReadMenu(), CVLiveStateMessage::ITEM_ANSWER));
    screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_DELETE_READ);
    screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_DIALOG_RIGHT);
    // Deleting from the reading page must remember which box the message came from. It uses the
    // sent box's own request, and the refresh afterwards is for the sent box too.
    EXPECT_EQ(Sent(host.Session().m_cv_message), FN_DELETE_SENT_MESSAGE);
    Reply(host.Session().m_cv_message, 94, "");
    EXPECT_EQ(Sent(host.Session().m_cv_message), FN_SENT_MESSAGE_HEADER);
}

TEST_F(MessagesScreenTest, PickingARecipientFillsTheFormFromTheFriendList)
{
    CVLiveStateMessage* screen = Open({});
    screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_WRITE);
    screen->OnMenuItemClicked(CVLiveStateMessage::ITEM_PICK);
    ASSERT_EQ(Sent(host.Session().m_cv_userFriend), FN_FRIENDS);
    Reply(host.Session().m_cv_userFriend, 61, "c|1|x|" + FriendRecord("Marta_7", 1) + "|");
    auto* picker = host.Top<CVLiveStateFriends>();
    ASSERT_NE(picker, nullptr);
    // A single tap chooses the friend here, unlike in the inbox, where a row must be selected
    // first. The picker then leaves, the same form is on top again, and the name has been carried
    // over.
    Tap(picker, 200, 63);
    host.Flush();
    EXPECT_EQ(host.GetCurState(), screen);
    EXPECT_STREQ(screen->GetRecipient(), "Marta_7");
    EXPECT_EQ(screen->GetPage(), CVLiveStateMessage::PAGE_WRITE);
}

} // namespace
