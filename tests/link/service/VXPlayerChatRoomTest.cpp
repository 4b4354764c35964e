// The chat's pieces that need no server: the room message wire format, bounded copies, presence
// numbering, the room list, participant tracking, the local roster store and the client's
// behaviour before any session exists.

#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerChatRoom.h"
#include "link/service/VXPlayerChatRoster.h"
#include "link/service/VXPlayerObserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One row of the parsing table: a raw body, the colour the parser must store and the text it must
// return. Rows whose prefix is not accepted expect colour 0 and the whole body unchanged,
// backslashes included. The rows fix the accepted colours at 0 to 7 and allow leading zeros, so
// seven digits reading 0000003 give 3 while 1234567 is refused for its value.
struct BodyCase {
    const char* body;
    int colour;
    const char* text;
};

// Received bodies, well-formed or not: none may be read past its end (each is parsed from a
// heap copy of exactly its size, so a sanitizer build catches an over-read).
const BodyCase kBodies[] = {
    {"\\3\\hello", 3, "hello"},
    {"\\0\\", 0, ""},
    {"\\7\\seven", 7, "seven"},
    {"plain words", 0, "plain words"},
    {"", 0, ""},
    {"\\12\\out of range", 0, "\\12\\out of range"},
    {"\\8\\just past", 0, "\\8\\just past"},
    {"\\1234567\\seven digits", 0, "\\1234567\\seven digits"},
    {"\\12345678\\eight digits", 0, "\\12345678\\eight digits"},
    {"\\3", 0, "\\3"},
    {"\\", 0, "\\"},
    {"\\\\no digits", 0, "\\\\no digits"},
    {"\\3x\\letters", 0, "\\3x\\letters"},
    {"\\0000003\\padded", 3, "padded"},
};

TEST(ChatRoomBody, ReceivedBodiesGiveColourAndTextWithoutReadingPastTheEnd)
{
    for (const BodyCase& c : kBodies) {
        const size_t size = strlen(c.body) + 1;
        std::unique_ptr<char[]> exact(new char[size]);
        memcpy(exact.get(), c.body, size);
        // Starts at a value no row expects, so a parser that returned without storing a colour
        // would fail even the rows that want 0.
        int colour = -1;
        const char* text = CVXPlayerChatRoom::ParseMessageBody(exact.get(), &colour);
        EXPECT_EQ(colour, c.colour) << c.body;
        EXPECT_STREQ(text, c.text) << c.body;
    }
}

TEST(ChatRoomBody, TypedTextAndPrefixFitTheBody)
{
    char body[CVXPlayerChatRoom::kBodySize];
    // The result is the length without the terminator: three prefix bytes plus eight of text make
    // 11.
    EXPECT_EQ(CVXPlayerChatRoom::BuildMessageBody(body, sizeof body, 5, "hi there"), 11);
    EXPECT_STREQ(body, "\\5\\hi there");

    // A typed text as long as the entry allows gives way to the prefix.
    const std::string typed(255, 'w');
    // Prefix and text together would need 258 bytes. The result stops at 255, so the text loses
    // its last three characters and the prefix stays whole.
    const int length = CVXPlayerChatRoom::BuildMessageBody(body, sizeof body, 6, typed.c_str());
    EXPECT_EQ(length, 255);
    EXPECT_EQ(strlen(body), 255u);
    EXPECT_EQ(std::string(body, 3), "\\6\\");
    int colour = 0;
    // Parsing the cut body gives back the colour and the 252 characters that fitted, which shows
    // that both directions agree on the prefix.
    EXPECT_EQ(std::string(CVXPlayerChatRoom::ParseMessageBody(body, &colour)), std::string(252, 'w'));
    EXPECT_EQ(colour, 6);

    // The cut never splits a character: "é" is two bytes and would straddle the end.
    const std::string accented = std::string(251, 'a') + "\xC3\xA9" + "tail";
    // Three prefix bytes and 251 letters use 254 of the 255 available. One byte is left and the
    // next character needs two, so it is dropped whole, and the shorter text after it is not
    // pulled forward to fill the gap.
    CVXPlayerChatRoom::BuildMessageBody(body, sizeof body, 1, accented.c_str());
    EXPECT_EQ(std::string(body), "\\1\\" + std::string(251, 'a'));

    // A buffer too small even for the prefix gives an empty body.
    char tiny[3];
    // The prefix takes three bytes and the terminator a fourth, one more than the buffer has. A
    // partial prefix would parse as plain text, so nothing is written but the terminator.
    EXPECT_EQ(CVXPlayerChatRoom::BuildMessageBody(tiny, sizeof tiny, 2, "x"), 0);
    EXPECT_STREQ(tiny, "");
}

TEST(ChatText, CopiesAreBoundedAndLowerCasingKeepsTheRest)
{
    char small[6];
    // The size counts the terminator, so six bytes hold five characters.
    CVXPlayerChat::CopyBounded(small, sizeof small, "abcdefgh");
    EXPECT_STREQ(small, "abcde");
    // After "abcd" one byte remains before the terminator. Copying just the first byte of the sign
    // would leave invalid UTF-8, so the copy ends early.
    CVXPlayerChat::CopyBounded(small, sizeof small, "abcd\xE2\x82\xAC"); // the euro sign is three bytes
    EXPECT_STREQ(small, "abcd");
    CVXPlayerChat::CopyBounded(small, sizeof small, "");
    EXPECT_STREQ(small, "");

    char lowered[32];
    CVXPlayerChat::ToLower("Alice-Ray_42@Chat.Test", lowered);
    EXPECT_STREQ(lowered, "alice-ray_42@chat.test");
    // The limit is the size of the destination, terminator included: 5 gives four letters.
    CVXPlayerChat::ToLower("ABCDEFGHIJ", lowered, 5);
    EXPECT_STREQ(lowered, "abcd");
    // Relies on the call before it: the buffer must still hold "abcd", so a null source may not
    // even clear it.
    CVXPlayerChat::ToLower(nullptr, lowered); // nothing happens
    EXPECT_STREQ(lowered, "abcd");
}

// gloox 1.0 counts presences from 0; the screens count from 1 as the service always has.
TEST(ChatPresence, GlooxPresencesKeepTheScreensNumbering)
{
    // Probe, Error and Invalid are not states a contact can be in, so they share 0, which no real
    // presence uses.
    const struct {
        gloox::Presence::PresenceType presence;
        int value;
    } cases[] = {
        {gloox::Presence::Available, 1}, {gloox::Presence::Chat, 2},        {gloox::Presence::Away, 3},
        {gloox::Presence::DND, 4},       {gloox::Presence::XA, 5},          {gloox::Presence::Unavailable, 6},
        {gloox::Presence::Probe, 0},     {gloox::Presence::Error, 0},       {gloox::Presence::Invalid, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVXPlayerChat::PresenceValue(c.presence), c.value) << c.presence;
}

// Fixture for a client that never gets a session. It is its own observer, so whatever the client
// reports during a test lands in the fixture's members.
class ChatWithoutSession : public ::testing::Test, public CVXPlayerObserver {
protected:
    void SetUp() override
    {
        // Held by pointer so that a test can destroy the client before its rooms. Such a test must
        // null the pointer, since TearDown deletes it again.
        m_chat = new CVXPlayerChat;
        m_chat->RegisterChatObserver(this);
        m_chat->RegisterChatRoomObserver(this);
        m_chat->SetDomain("chat.test");
        m_chat->SetConferenceDomain("rooms.chat.test");
    }
    void TearDown() override { delete m_chat; }

    void OnChatDisconnect(int code) override { m_disconnects.push_back(code); }

    CVXPlayerChat* m_chat = nullptr;
    // Disconnect codes in the order reported, so a test can check both that one came and that no
    // second one followed.
    std::vector<int> m_disconnects;
};

TEST_F(ChatWithoutSession, RoomsAreNamedInLowerCaseAndSendNothing)
{
    // The first argument becomes the room name and the second the nick, both lower-cased. The
    // address is the name joined to the conference domain set in SetUp.
    CVXPlayerChatRoom* room = m_chat->CreateChatRoom("Alice", "Alice");
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->GetAddress(), "alice@rooms.chat.test");
    EXPECT_STREQ(room->GetName(), "alice");
    EXPECT_EQ(room->GetMUCRoom()->nick(), "alice");
    EXPECT_FALSE(room->GetMUCRoom()->IsJoined());
    EXPECT_EQ(room->SendChatMessage("hello"), 0);
    room->Leave();
    delete room;

    // An address without "@" is all name.
    CVXPlayerChatRoom* invited = m_chat->AcceptRoomInvitation("Lobby", "Bob");
    EXPECT_STREQ(invited->GetName(), "lobby");
    EXPECT_STREQ(invited->GetAddress(), "lobby");
    delete invited;
}

TEST_F(ChatWithoutSession, NothingIsSentAndNothingPumpsBeforeALogin)
{
    m_chat->Update();
    EXPECT_EQ(m_chat->SendChatMessage("bob", "hello"), 0);
    EXPECT_FALSE(m_chat->IsLoggedIn());
    EXPECT_EQ(m_chat->ListChatRoom(), 0);
    EXPECT_EQ(m_chat->AddBuddy("bob@chat.test", "Bob", "Friends", "hi"), 0);
    // Logging out with no session, even twice, must be harmless and must not be reported as a
    // disconnection.
    m_chat->Logout();
    m_chat->Logout();
    EXPECT_FALSE(m_chat->IsLoggedIn());
    EXPECT_TRUE(m_disconnects.empty());
}

TEST_F(ChatWithoutSession, LoginWithoutAChatDomainIsReportedAtOnce)
{
    m_chat->SetDomain("");
    EXPECT_EQ(m_chat->Login("alice", "alpha-pass"), 0);
    // No Update runs between Login and this check, so the observer must be called from within
    // Login itself.
    EXPECT_EQ(m_disconnects, std::vector<int>{gloox::ConnDnsError});
    EXPECT_FALSE(m_chat->IsLoggedIn());
    EXPECT_EQ(m_chat->GetClient(), nullptr);
}

TEST_F(ChatWithoutSession, ConfigurationTextsFollowTheirRules)
{
    // An empty server counts as none and reads back as null, while an empty domain further down
    // stays an empty string. Callers may have to handle null for the one but not for the other.
    m_chat->SetServer("");
    EXPECT_EQ(m_chat->GetServer(), nullptr);
    m_chat->SetServer("xmpp.example");
    EXPECT_STREQ(m_chat->GetServer(), "xmpp.example");
    m_chat->SetServer(nullptr);
    EXPECT_EQ(m_chat->GetServer(), nullptr);
    m_chat->SetDomain("");
    ASSERT_NE(m_chat->GetDomain(), nullptr);
    EXPECT_STREQ(m_chat->GetDomain(), "");
}

TEST_F(ChatWithoutSession, ParticipantsFollowPresenceInArrivalOrder)
{
    CVXPlayerChatRoom* room = m_chat->CreateChatRoom("alice", "alice");
    // State 1 is what adds an unknown nick; the other states only act on nicks already listed.
    room->OnParticipantPresence("alice", 1);
    room->OnParticipantPresence("bob", 1);
    room->OnParticipantPresence("carol", 1);
    room->OnParticipantPresence("bob", 1); // known: no second entry
    room->OnParticipantPresence("dave", 5); // unknown leaving: nothing
    room->OnParticipantPresence("erin", 3); // unknown changing state: nothing
    room->OnParticipantPresence("carol", 6); // not a room state
    room->OnParticipantPresence("carol", 0);
    room->OnParticipantPresence("bob", 4);
    // Alice, Bob and Carol remain: Bob's repeat added nothing, and his 4 changed his state in
    // place without moving him.
    ASSERT_EQ(room->GetParticipantCount(), 3);
    EXPECT_STREQ(room->GetParticipant(0)->nick, "alice");
    EXPECT_STREQ(room->GetParticipant(1)->nick, "bob");
    EXPECT_EQ(room->GetParticipant(1)->state, 4);
    // States 6 and 0 were ignored, so Carol keeps the 1 she arrived with.
    EXPECT_EQ(room->GetParticipant(2)->state, 1);
    EXPECT_EQ(room->GetParticipant(3), nullptr);
    EXPECT_EQ(room->FindParticipant("Bob"), nullptr); // nicks compare exactly

    // State 5 removes a known participant and closes the gap: Carol moves from index 2 to 1, so an
    // index is not valid across a presence.
    room->OnParticipantPresence("bob", 5);
    EXPECT_EQ(room->GetParticipantCount(), 2);
    EXPECT_STREQ(room->GetParticipant(1)->nick, "carol");
    EXPECT_EQ(room->RemoveParticipant("bob"), 0);
    EXPECT_EQ(room->RemoveParticipant("carol"), 1);
    delete room;
}

TEST_F(ChatWithoutSession, TheRoomListKeepsAddressOrderAndHandsOnTheNextRoom)
{
    CVXPlayerChatRoomList list;
    // Added out of order on purpose. Addresses sort by character, digits before letters, so the
    // list must give 2-alice, 3-alice, alice.
    const char* names[] = {"3-alice", "alice", "2-alice"};
    for (const char* name : names) {
        CVXPlayerChatRoom* room = m_chat->CreateChatRoom(name, "alice");
        list.Add(room->GetAddress(), room);
    }
    ASSERT_EQ(list.Count(), 3);
    EXPECT_STREQ(list.Get(0)->GetName(), "2-alice");
    EXPECT_STREQ(list.Get(1)->GetName(), "3-alice");
    EXPECT_STREQ(list.Get(2)->GetName(), "alice");
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.Find("2-alice@rooms.chat.test"), list.Get(0));

    // Null is returned both for an unknown address and when the last room goes, so the count is
    // needed to tell the two apart.
    EXPECT_EQ(list.Remove("nobody@rooms.chat.test"), nullptr);
    EXPECT_EQ(list.Count(), 3);
    // Removing the last room in address order hands on the first.
    CVXPlayerChatRoom* next = list.Remove("alice@rooms.chat.test");
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->GetName(), "2-alice");
    // Removing the first room hands on the one that followed it, which now stands first.
    next = list.Remove("2-alice@rooms.chat.test");
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->GetName(), "3-alice");
    EXPECT_EQ(list.Remove("3-alice@rooms.chat.test"), nullptr);
    EXPECT_EQ(list.Count(), 0);

    // A room stored again under its address replaces the earlier one.
    CVXPlayerChatRoom* first = m_chat->CreateChatRoom("alice", "alice");
    CVXPlayerChatRoom* second = m_chat->CreateChatRoom("alice", "alice");
    list.Add(first->GetAddress(), first);
    list.Add(second->GetAddress(), second);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0), second);
}

TEST_F(ChatWithoutSession, RoomsOutliveTheirClient)
{
    CVXPlayerChatRoom* room = m_chat->CreateChatRoom("alice", "alice");
    delete m_chat;
    // Keeps TearDown from deleting the client a second time.
    m_chat = nullptr;
    // The room must notice that its client is gone: leaving, sending and deleting may no longer
    // reach it.
    room->Leave();
    EXPECT_EQ(room->SendChatMessage("anyone?"), 0);
    delete room;
}

TEST(ChatRoster, ContactsGroupsAndPresenceStates)
{
    CVXPlayerChatRoster roster;
    roster.AddContact("bob@chat.test", "Bob", "Friends");
    roster.AddContact("carol@chat.test", "Carol", "Friends");
    roster.AddContact("bob@chat.test", "Robert", "Rivals"); // a known contact only gains the group
    roster.AddContact("dave@chat.test", "Dave", " ");

    EXPECT_EQ(roster.GetItemCount(), 3);
    // The third group is " ", which Dave's entry brought in; it is counted like a named one.
    ASSERT_EQ(roster.GetGroupCount(), 3);
    EXPECT_STREQ(roster.GetGroup(0), "Friends");
    EXPECT_STREQ(roster.GetGroup(1), "Rivals");
    EXPECT_STREQ(roster.GetNickname("bob@chat.test"), "Bob");
    // An unknown address is its own nickname, so there is text to show in either case.
    EXPECT_STREQ(roster.GetNickname("erin@chat.test"), "erin@chat.test");
    EXPECT_EQ(roster.GetGroupItems("Friends").size(), 2u);

    CVXPlayerChatRosterItem* bob = roster.FindItem("bob@chat.test");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->GetPresence(), 1);
    // Pairs of the presence passed in and the state read back. Values 1 to 4 move up by one,
    // extended away (5) shares 4 with away (3), and unavailable (6) or 0 give 1, the state a new
    // contact starts in.
    const int states[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 4}, {6, 1}, {0, 1}};
    for (const auto& s : states) {
        bob->SetPresence(s[0]);
        EXPECT_EQ(bob->GetPresence(), s[1]) << s[0];
    }

    // Deleting a group moves its contacts to " ".
    EXPECT_EQ(roster.DeleteGroup("Friends"), 1);
    EXPECT_EQ(roster.DeleteGroup("Friends"), 0);
    EXPECT_TRUE(roster.FindItem("carol@chat.test")->HasGroup(" "));
    EXPECT_FALSE(bob->HasGroup("Friends"));
    EXPECT_TRUE(bob->HasGroup("Rivals"));
    // Bob, Carol and Dave: Bob gains " " as well, although he still belongs to Rivals.
    EXPECT_EQ(roster.GetGroupItems(" ").size(), 3u);

    EXPECT_EQ(roster.RemoveItem("bob@chat.test"), 1);
    EXPECT_EQ(roster.RemoveItem("bob@chat.test"), 0);
    EXPECT_EQ(roster.GetItemCount(), 2);
}

} // namespace
