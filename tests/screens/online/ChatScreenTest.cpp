// The chat and invitation screens without a chat server: what they record of the room callbacks,
// the rooms they open and leave, the heights and the scrolling of the view, what a touch or a key
// hits, and the invitation queue. Rooms are made by the chat client with no session, so nothing
// is sent anywhere.
#include "engine/Image.h"
#include "link/service/OnlineFiles.h"
#include "link/service/ProtectedStore.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerChatRoom.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/VXPlayerUserFriend.h"
#include "link/service/XPApi.h"
#include "platform/AppPath.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLive.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/OnlineTestKit.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveStateChat.h"
#include "screens/online/VLiveStateEdit.h"
#include "screens/online/VLiveWidgets.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The login name that SetUp gives the session. Callbacks carrying this nick stand for the user
// himself, and the rooms he opens are numbered in front of it, such as 2-kai.
constexpr char kUser[] = "kai";
constexpr char kRooms[] = "rooms.chat.test";

// Builds the address in the form the chat client gives its rooms, with the same domain that
// StartHost passes to SetConferenceDomain. If the two differed, callbacks and GetInfo lookups made
// with it would match no open room.
std::string Room(const std::string& name)
{
    return name + "@" + kRooms;
}

// The first screen of the host: the chat tests need none of its own.
class BottomScreen : public CVLiveState {
public:
    explicit BottomScreen(CVLiveStateHandler* host) : CVLiveState(host, false) {}
    void SwitchState() override {}
    int State() override { return CVLIVE_STATE_MENU; }
    bool IsProcess() override { return false; }
};

// The real host with a measured font: glyphs 6 wide (spacing 1), lines 14 high.
class ChatHost : public CCVLive {
public:
    explicit ChatHost(COnlineSession& session) : CCVLive(session, nullptr, nullptr, nullptr, 0, nullptr, false)
    {
        // With the spacing of 1 an ordinary glyph advances by 7, so 37 of them take 259 and 38
        // take 266. The message widths in the height test rest on this.
        font.SetSprite(onlinetest::MakeGlyphSprite([](int m) { return m == 0 ? 4 : 6; }, &picture), true);
    }
    // The requested font number is ignored, so the line height of 14 holds whichever font a screen
    // asks for.
    CCVLiveFont* GetFont(int) override { return &font; }

    // Declared before the font, so it is built first and destroyed last. The pointer to it that
    // goes into the glyph sprite therefore stays valid for as long as the font exists.
    CMutableImage picture{1, 1, 16};
    CCVLiveFont font;
};

class ChatScreenTest : public ::testing::Test {
protected:
    gvtest::TempDir dir;
    std::unique_ptr<COnlineSession> session;
    std::unique_ptr<ChatHost> host;

    void SetUp() override
    {
        // The path names a program inside the temporary folder, which need not exist. The packs
        // and the configuration are put beside it, and it has to be set before the data folder is
        // made.
        setApplicationPath((dir.Path() + "/goalvex").c_str());
        ASSERT_TRUE(MakeOnlineDataFolder());
        // The shipped texts; the shipped configuration, whose hosts are never looked up, so
        // every request starts and none leaves the machine.
        for (const char* pack : {"CVL_str.pak", "CVL_font.pak", "CVL_res.pak"})
            std::filesystem::create_symlink(std::filesystem::path(GV_GAME_DIR) / pack, dir.File(pack));
        std::ifstream in(GV_GAME_DIR "/oconf.bar", std::ios::binary);
        // The unnamed output stream is destroyed at the end of this statement, which flushes and
        // closes the file, so StartHost finds it complete. It is a copy where the packs are links,
        // so a write to it would stay in the temporary folder.
        std::ofstream(dir.File("oconf.bar"), std::ios::binary) << in.rdbuf();
        StartHost();
    }
    // Builds a fresh session and host, and can be called again within a test to start over. A
    // failed ASSERT here returns from this function only: called from SetUp it keeps the test body
    // from running, but called from a test body it lets that body go on.
    void StartHost()
    {
        // The host was constructed on a reference to the session, so it has to go before the
        // assignment below destroys the old session.
        host.reset();
        session = std::make_unique<COnlineSession>();
        session->SetProtectedStore(ProtectedStore(dir.File("config"), "test-machine", ::getuid()));
        session->OpenService();
        host = std::make_unique<ChatHost>(*session);
        // Has to be set before Initialize, which puts the made screen at the bottom of the stack.
        // That screen is why a chat with its editor open gives a depth of 3.
        host->SetLoginMaker([](CCVLive* h) -> CVLiveState* { return new BottomScreen(h); });
        ASSERT_EQ(host->Initialize(), 1);
        session->m_cv_chat->SetConferenceDomain(kRooms);
        session->m_cv_chat->SetDomain("chat.test");
        // The user's name as the login keeps it (the request goes nowhere and is dropped).
        session->m_cv_login->SendLogin(kUser, "pitch2010", 0, 0, false, nullptr, nullptr);
        session->m_cv_login->Cancel();
        // A premise of the tests below: the chat compares nicks with this name to tell the user
        // from other people. If it were not kept after Cancel, the failures further on would be
        // hard to read.
        ASSERT_STREQ(CVLiveStateChat::OwnName(*session), kUser);
    }
    void TearDown() override
    {
        // Same order as in StartHost: the host refers to the session, so it is released first.
        host.reset();
        session.reset();
        setApplicationPath(nullptr);
    }

    // A chat screen pushed for the user's own room, which is joined (the user's presence).
    CVLiveStateChat* OpenChat(const std::string& name = kUser)
    {
        // The screen is passed on as a raw pointer and no test deletes it, since pushing hands it
        // to the host's stack. After it closes and the host has updated, the pointer must not be
        // used again.
        auto* chat = new CVLiveStateChat(host.get(), session->m_cv_chat->CreateChatRoom(name.c_str(), kUser));
        // EXPECT rather than ASSERT, because the fatal checks of gtest return without a value and
        // can only stand in functions returning void.
        EXPECT_EQ(host->PushCVLiveState(chat), 1);
        FirstFrame(chat);
        // The user's own presence is what turns the waiting mode into the chat mode. It also
        // writes the join notice, so a chat from here starts with two messages, the welcome and
        // that notice.
        chat->OnChatRoomPresence(Room(name).c_str(), kUser, 1);
        EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_CHAT);
        return chat;
    }
    // The screen's first frame asks for the friend list, which no service answers here.
    static void FirstFrame(CVLiveStateChat* chat)
    {
        chat->UpdateAnimation();
        // Cancelled only after the frame has started it, so no friend list request is left
        // outstanding while a test hands in answers of its own.
        chat->CancelRequest();
    }
    CVXPlayerChatRoom* MakeRoom(const std::string& name)
    {
        return session->m_cv_chat->CreateChatRoom(name.c_str(), kUser);
    }
    // Refers into the chat's own history, so read it before the next callback adds a message or
    // drops an old one. The history must not be empty, which the two notices from OpenChat ensure.
    static const CVLiveStateChat::MsgRecord& Last(CVLiveStateChat* chat)
    {
        return chat->GetCurrentInfo()->messages.back();
    }
    // The phases used here are 1 for a press, 3 for a move and 2 for a release. The other fields
    // of the event are zero.
    static _event Touch(int phase, int x, int y)
    {
        _event e{};
        e.phase = phase;
        e.x = x;
        e.y = y;
        return e;
    }
    static void Tap(CVLiveStateChat* chat, int x, int y)
    {
        chat->HandleEvent(Touch(1, x, y));
        chat->HandleEvent(Touch(2, x, y));
    }
    // Lists the rooms in tab order, which is the order of their addresses and not the order of
    // opening: digits sort before letters, so 2-kai stands in front of kai.
    std::vector<std::string> TabNames(CVLiveStateChat* chat)
    {
        std::vector<std::string> names;
        for (int i = 0; i < chat->RoomCount(); ++i)
            names.push_back(chat->RoomAt(i)->GetName());
        return names;
    }
};

} // namespace

// Bodies as peers send them: the colour prefix is read without reading past the body, and a
// prefix that is malformed or names no bubble colour shows the body whole in colour 0.
TEST_F(ChatScreenTest, RoomMessagesAreRecordedWithTheirColourAndHostilePrefixesShowWhole)
{
    CVLiveStateChat* chat = OpenChat();
    chat->OnChatRoomPresence(Room(kUser).c_str(), "ann", 1);
    // Colours run from 0 to 7, so 7 is the last prefix taken and 8 the first refused. 2147483648
    // is one more than a 32-bit int holds, and "\5" lacks the closing backslash. A refused prefix
    // stays in the text, while an accepted one is removed even when nothing follows it. The 600
    // letters are cut to kChatTextMax.
    const struct Case {
        std::string body;
        int colour;
        std::string text;
    } cases[] = {
        {"\\3\\hello", 3, "hello"},
        {"\\0\\", 0, ""},
        {"\\7\\top colour", 7, "top colour"},
        {"plain words", 0, "plain words"},
        {"\\8\\one past", 0, "\\8\\one past"},
        {"\\99999999\\eight digits", 0, "\\99999999\\eight digits"},
        {"\\2147483648\\overflowing", 0, "\\2147483648\\overflowing"},
        {"\\5", 0, "\\5"},
        {"\\", 0, "\\"},
        {"\\-1\\minus", 0, "\\-1\\minus"},
        {"\\\\3\\\\double", 0, "\\\\3\\\\double"},
        {std::string(600, 'x'), 0, std::string(kChatTextMax, 'x')},
    };
    for (const Case& c : cases) {
        chat->OnChatRoomMessage(Room(kUser).c_str(), "ann", c.body.c_str());
        const CVLiveStateChat::MsgRecord& m = Last(chat);
        EXPECT_EQ(m.sender, "ann") << c.body;
        EXPECT_EQ(m.colour, c.colour) << c.body;
        EXPECT_EQ(m.text, c.text) << c.body;
    }
    // The room's own messages (no nick) and messages of rooms not open record nothing.
    const size_t before = chat->GetCurrentInfo()->messages.size();
    // The body has a well-formed prefix, so the empty nick alone is the reason it is passed over.
    // The next two calls have a valid nick but an unopened room and a null room.
    chat->OnChatRoomMessage(Room(kUser).c_str(), "", "\\1\\subject");
    chat->OnChatRoomMessage(Room("elsewhere").c_str(), "ann", "hi");
    chat->OnChatRoomMessage(nullptr, "ann", "hi");
    EXPECT_EQ(chat->GetCurrentInfo()->messages.size(), before);
}

TEST_F(ChatScreenTest, SendingPutsTheOwnColourInFrontAndTheEntryLeavesRoomForIt)
{
    CVLiveStateChat* chat = OpenChat();
    // The field editor takes no more than the body holds after the widest prefix.
    chat->HandleKey(GvKey::Return);
    // Return opens the editor here because no tab or button has been reached with the arrow keys
    // yet. With a stop chosen, Return would act on that stop instead.
    auto* editor = dynamic_cast<CVLiveStateEdit*>(host->GetCurState());
    ASSERT_NE(editor, nullptr);
    editor->HandleText(std::string(300, 'w').c_str());
    // A limit and not an exact length, since fewer characters may be taken. The check for a text
    // that is not empty keeps an editor that refused everything from passing.
    EXPECT_LE(std::string(editor->GetText()).size(), 252u);
    EXPECT_FALSE(std::string(editor->GetText()).empty());
    editor->OnMenuItemClicked(CVLiveScreen::ITEM_GO);
    host->Update();
    EXPECT_EQ(host->GetCurState(), chat);
    // Sent on return (to no server here) and cleared.
    EXPECT_EQ(chat->GetTypedText()[0], '\0');

    // Typing on the desktop keyboard opens the editor with the text, once for the whole frame.
    chat->HandleText("h");
    // This reaches the chat although the letter before it has already opened the editor, because
    // no host update lies between them. The letter has to be added to that editor: a second one
    // would make the depth 4, and a lost letter would leave "h".
    chat->HandleText("i");
    editor = dynamic_cast<CVLiveStateEdit*>(host->GetCurState());
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->GetText(), "hi");
    EXPECT_EQ(host->GetDepth(), 3);
    editor->OnMenuItemClicked(CVLiveScreen::ITEM_BACK);
    host->Update();
    EXPECT_EQ(host->GetCurState(), chat);

    char body[CVXPlayerChatRoom::kBodySize];
    CVXPlayerChatRoom::BuildMessageBody(body, sizeof body, 7, std::string(252, 'w').c_str());
    // Starts at a value that is no colour, so the check below shows that ReadBody really set it.
    // The round trip proves that 252 characters survive whole behind the three-character prefix
    // \7\.
    int colour = -1;
    EXPECT_EQ(std::string(CVLiveStateChat::ReadBody(body, &colour)), std::string(252, 'w'));
    EXPECT_EQ(colour, 7);
}

TEST_F(ChatScreenTest, NewRoomsTakeTheFirstFreeNumberAndTheNinthCannotBeOpened)
{
    CVLiveStateChat* chat = OpenChat();
    // Numbers are tried from 2 upwards, the plain name being the first room. With 2 and 4 taken
    // the next room gets 3 and the one after it 5. 4-KAI blocks the number 4 although its case
    // differs, and its name reads back in lower case.
    chat->AddChatRoom(MakeRoom("2-kai"));
    chat->AddChatRoom(MakeRoom("4-KAI"));
    chat->OpenNewRoom();
    EXPECT_STREQ(chat->GetCurrentRoom()->GetName(), "3-kai");
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_WAITING) << "a new room is being joined";
    EXPECT_EQ(chat->GetOffset(), 0);
    chat->OpenNewRoom();
    EXPECT_STREQ(chat->GetCurrentRoom()->GetName(), "5-kai");
    EXPECT_EQ(TabNames(chat), (std::vector<std::string>{"2-kai", "3-kai", "4-kai", "5-kai", "kai"}));
    // Five rooms are open, so these three calls reach the limit of eight, and the call after the
    // check must change nothing.
    chat->OpenNewRoom();
    chat->OpenNewRoom();
    chat->OpenNewRoom();
    EXPECT_EQ(chat->RoomCount(), CVLiveStateChat::kMaxRooms);
    chat->OpenNewRoom();
    EXPECT_EQ(chat->RoomCount(), CVLiveStateChat::kMaxRooms);
    // No new-room tab: a tap at the end of the tab row switches to the last room.
    chat->OnChatRoomPresence(chat->GetCurrentRoom()->GetAddress(), kUser, 1);
    // The rooms are now 2-kai to 8-kai and then kai, and 8-kai, the newest, is current at index 6.
    // The tap therefore really switches, to kai at index 7. The presence before it ended the wait
    // for the new room.
    Tap(chat, 470, 10);
    EXPECT_EQ(chat->RoomCount(), CVLiveStateChat::kMaxRooms);
    EXPECT_EQ(chat->GetCurrentRoom(), chat->RoomAt(7));
}

TEST_F(ChatScreenTest, TabTapsSwitchOrOpenRoomsAndAPressThatLeavesTheRowDoesNothing)
{
    CVLiveStateChat* chat = OpenChat();
    chat->AddChatRoom(MakeRoom("2-kai"));
    // The added room became current and is waiting to be joined. This presence brings the chat
    // mode back, so the taps below act on the tabs.
    chat->OnChatRoomPresence(Room("2-kai").c_str(), kUser, 1);
    ASSERT_EQ(TabNames(chat), (std::vector<std::string>{"2-kai", "kai"}));
    const struct Case {
        const char* what;
        int pressX, pressY, releaseX, releaseY;
        int rooms;
        const char* current;
    } cases[] = {
        {"the first tab", 50, 10, 50, 10, 2, "2-kai"},
        {"the second tab", 70, 5, 70, 5, 2, "kai"},
        {"dragged off the row", 10, 10, 10, 40, 2, "kai"},
        {"the new-room tab", 130, 10, 130, 10, 3, "3-kai"},
    };
    for (const Case& c : cases) {
        chat->HandleEvent(Touch(1, c.pressX, c.pressY));
        chat->HandleEvent(Touch(3, c.releaseX, c.releaseY));
        chat->HandleEvent(Touch(2, c.releaseX, c.releaseY));
        EXPECT_EQ(chat->RoomCount(), c.rooms) << c.what;
        EXPECT_STREQ(chat->GetCurrentRoom()->GetName(), c.current) << c.what;
    }
}

TEST_F(ChatScreenTest, LeavingMovesToTheNextRoomAndTheLastRoomClosesTheChat)
{
    CVLiveStateChat* chat = OpenChat();
    chat->AddChatRoom(MakeRoom("2-kai"));
    chat->AddChatRoom(MakeRoom("3-kai"));
    // Address order: 2-kai, 3-kai, kai. Leaving the last makes the first current.
    chat->SwitchToRoom(2);
    // The button only asks. The room is left when Yes arrives in MODE_ASK_LEAVE, and No or Escape
    // returns to the chat with nothing changed.
    chat->OnMenuItemClicked(CVLiveStateChat::ITEM_LEAVE);
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_ASK_LEAVE);
    chat->OnMenuItemClicked(CVLiveStateChat::ITEM_YES);
    EXPECT_EQ(TabNames(chat), (std::vector<std::string>{"2-kai", "3-kai"}));
    EXPECT_STREQ(chat->GetCurrentRoom()->GetName(), "2-kai");
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_CHAT);
    // The record of a room goes with the room, so a pointer from GetInfo or GetCurrentInfo must
    // not be kept across a leave.
    EXPECT_EQ(chat->GetInfo(Room(kUser).c_str()), nullptr);
    // No leaves the room open.
    chat->OnMenuItemClicked(CVLiveStateChat::ITEM_LEAVE);
    chat->OnMenuItemClicked(CVLiveStateChat::ITEM_NO);
    EXPECT_EQ(chat->RoomCount(), 2);
    for (int i = 0; i < 2; ++i) {
        chat->OnMenuItemClicked(CVLiveStateChat::ITEM_LEAVE);
        chat->OnMenuItemClicked(CVLiveStateChat::ITEM_YES);
    }
    // The closed chat stops being the current screen at once, before the host's update. From here
    // on the pointer is only compared and never followed.
    EXPECT_NE(host->GetCurState(), chat) << "the chat closes with its last room";
    host->Update();
}

TEST_F(ChatScreenTest, ThePrivateFlagFollowsParticipantsAndOutsideSpeakers)
{
    const struct Case {
        const char* what;
        std::vector<const char*> joined;
        std::vector<const char*> speakers;
        bool isPrivate;
    } cases[] = {
        {"the user alone", {}, {}, true},
        {"two people", {"ann"}, {"ann", "kai"}, true},
        {"two people, a speaker's name in other case", {"ann"}, {"ANN"}, true},
        {"a third joins", {"ann", "bo"}, {}, false},
        {"two, but a third spoke before", {"ann"}, {"zed"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVLiveStateChat* chat = OpenChat();
        for (const char* speaker : c.speakers) {
            // compare returns 0 for equal strings, so this picks zed, who speaks before anyone
            // joins. The other speakers talk in the second loop, after the joins. In the last case
            // only two people are in the room, yet the message of a third, who never joined, takes
            // the flag away.
            if (!std::string(speaker).compare("zed"))
                chat->OnChatRoomMessage(Room(kUser).c_str(), speaker, "hi");
        }
        for (const char* nick : c.joined)
            chat->OnChatRoomPresence(Room(kUser).c_str(), nick, 1);
        for (const char* speaker : c.speakers) {
            if (std::string(speaker).compare("zed"))
                chat->OnChatRoomMessage(Room(kUser).c_str(), speaker, "hi");
        }
        EXPECT_EQ(chat->GetCurrentInfo()->isPrivate, c.isPrivate);
        // Closes the chat, so that the next case can open the same room with an empty history and
        // no earlier speakers.
        chat->OnMenuItemClicked(CVLiveStateChat::ITEM_CLOSE);
        chat->OnMenuItemClicked(CVLiveStateChat::ITEM_YES);
        host->Update();
    }
    // A participant who leaves ends the conversation's private look.
    CVLiveStateChat* chat = OpenChat();
    chat->OnChatRoomPresence(Room(kUser).c_str(), "ann", 1);
    ASSERT_TRUE(chat->GetCurrentInfo()->isPrivate);
    chat->OnChatRoomPresence(Room(kUser).c_str(), "ann", 5);
    // The user is alone again, with a count of 1 as in the first case, but the flag is false here
    // and true there. It cannot be worked out from the participant count alone.
    EXPECT_FALSE(chat->GetCurrentInfo()->isPrivate);
    EXPECT_EQ(chat->GetCurrentRoom()->GetParticipantCount(), 1);
}

// Heights: 27 at the top, each message its lines x 14 + 20; the view shows 285.
TEST_F(ChatScreenTest, HeightsScrollLimitAndBarFollowTheHistory)
{
    const std::string twoLines(50, 'a'); // 50 glyphs of 7 do not fit 260
    const struct Case {
        const char* what;
        int oneLine, twoLine;
        int max;
        float bar;
    } cases[] = {
        // The welcome and the join notice: 27 + 2 x 34 = 95.
        {"two notices", 0, 0, 0, 0},
        {"just fitting", 5, 0, 0, 0},              // 95 + 5 x 34 = 265
        {"one past", 6, 0, 14, 78400 / 294.f},     // 299
        {"long ones", 0, 8, 194, 78400 / 474.f},   // 95 + 8 x 48 = 479
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVLiveStateChat* chat = OpenChat();
        for (int i = 0; i < c.oneLine; ++i)
            chat->OnChatRoomMessage(Room(kUser).c_str(), "ann", "short");
        for (int i = 0; i < c.twoLine; ++i)
            chat->OnChatRoomMessage(Room(kUser).c_str(), "ann", twoLines.c_str());
        EXPECT_EQ(chat->GetMax(), c.max);
        // The bar is cut down to whole pixels, not rounded: 266.67 is expected as 266.
        EXPECT_EQ(chat->GetBarSize(), float(int(c.bar)));
        EXPECT_EQ(chat->GetOffset(), c.max) << "a new message scrolls to the bottom";
        // A history that fits is not dragged.
        chat->HandleEvent(Touch(1, 200, 150));
        EXPECT_EQ(chat->IsDragging(), c.max > 0);
        chat->HandleEvent(Touch(2, 200, 150));
        chat->OnMenuItemClicked(CVLiveStateChat::ITEM_CLOSE);
        chat->OnMenuItemClicked(CVLiveStateChat::ITEM_YES);
        host->Update();
    }
}

TEST_F(ChatScreenTest, AFloodKeepsTheNewestMessagesWithTheirHeights)
{
    CVLiveStateChat* chat = OpenChat();
    for (int i = 0; i < 1000; ++i)
        chat->OnChatRoomMessage(Room(kUser).c_str(), "ann", ("\\1\\line " + std::to_string(i)).c_str());
    const auto& messages = chat->GetCurrentInfo()->messages;
    ASSERT_EQ(messages.size(), size_t(CVLiveStateChat::kHistoryMax));
    EXPECT_EQ(messages.front().text, "line 800");
    EXPECT_EQ(messages.back().text, "line 999");
    // Dropping an entry has to take its height off as well. The sum is 27 + 6800 = 6827, and with
    // the view of 285 taken off the limit is 6542. Without the subtraction the chat would scroll
    // into empty space.
    EXPECT_EQ(chat->GetCurrentInfo()->contentHeight, 27 + 200 * 34);
    EXPECT_EQ(chat->GetMax(), 27 + 200 * 34 - 285);
}

TEST_F(ChatScreenTest, AFlickRunsOnAndSlowsByFiveAFrame)
{
    CVLiveStateChat* chat = OpenChat();
    for (int i = 0; i < 40; ++i)
        chat->OnChatRoomMessage(Room(kUser).c_str(), "ann", "filler");
    // From the top: a drag of 12 pixels in the last frame, then let go.
    chat->SwitchToRoom(0);
    const int max = chat->GetMax();
    chat->HandleEvent(Touch(1, 200, 200));
    // A move without distance, followed by a frame, makes the next frame measure only the 12
    // pixels that come after it.
    chat->HandleEvent(Touch(3, 200, 200 + 0));
    chat->UpdateAnimation();
    const int start = chat->GetOffset();
    // The drag and the run after it take 12 + 9 = 21 off the offset. Starting above 40 keeps the
    // top from cutting them short.
    ASSERT_GT(start, 40);
    chat->HandleEvent(Touch(3, 200, 212));
    chat->UpdateAnimation();
    // The frame turns the movement since the previous frame into a speed. It is negative because
    // dragging the finger down lowers the offset, towards older messages.
    EXPECT_EQ(chat->GetVelocity(), -12);
    chat->HandleEvent(Touch(2, 200, 212));
    std::vector<int> steps;
    int last = chat->GetOffset();
    for (int frame = 0; frame < 5; ++frame) {
        chat->UpdateAnimation();
        steps.push_back(chat->GetOffset() - last);
        last = chat->GetOffset();
    }
    // The speed is reduced before it is applied, so the first step after letting go is -7 and not
    // -12, then -2. The remaining 2 would pass zero at the next step and stops there instead of
    // turning round.
    EXPECT_EQ(steps, (std::vector<int>{-7, -2, 0, 0, 0}));
    EXPECT_EQ(start - 12 - 9, chat->GetOffset());
    // A drag past the top stops there, and so does the run after it.
    chat->HandleEvent(Touch(1, 200, 50));
    chat->HandleEvent(Touch(3, 200, 279));
    chat->HandleEvent(Touch(3, 200, 279 + 0));
    // Measured from the press at y 50, the finger has now travelled 400 pixels more than the
    // largest offset, so the offset would be negative from wherever the drag began. It has to be
    // held at 0.
    chat->HandleEvent(Touch(3, 200, 50 + max + 400));
    EXPECT_EQ(chat->GetOffset(), 0);
    chat->HandleEvent(Touch(2, 200, 279));
    chat->UpdateAnimation();
    EXPECT_EQ(chat->GetOffset(), 0);
}

TEST_F(ChatScreenTest, ThePickerTakesPressesOnItsEightCellsOnly)
{
    CVLiveStateChat* chat = OpenChat();
    const struct Case {
        int x, y;
        int colour; // -1: no colour chosen
    } cases[] = {
        {180, 160, 5}, {100, 160, 4}, {91, 97, 0}, {380, 180, 7}, {330, 100, 3},
        // Beside the last column, under the last row (the OK button), left of the first.
        {410, 100, -1}, {240, 200, -1}, {60, 100, -1}, {200, 60, -1},
    };
    for (const auto& c : cases) {
        chat->OnMenuItemClicked(CVLiveStateChat::ITEM_COLOUR);
        ASSERT_EQ(chat->GetMode(), CVLiveStateChat::MODE_COLOUR);
        // A press beside the cells must keep the colour already picked, and not fall back to 0 or
        // to the nearest cell.
        const int before = chat->GetPickedColour();
        chat->HandleEvent(Touch(1, c.x, c.y));
        EXPECT_EQ(chat->GetPickedColour(), c.colour < 0 ? before : c.colour) << c.x << "," << c.y;
        chat->HandleEvent(Touch(2, c.x, c.y));
        chat->OnMenuItemClicked(CVLiveStateChat::ITEM_CONFIRM_COLOUR);
        EXPECT_EQ(chat->GetOwnColour(), chat->GetPickedColour());
        EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_CHAT);
    }
    // By keys: right and down move through the swatches, Escape leaves the colour as it was.
    chat->OnMenuItemClicked(CVLiveStateChat::ITEM_COLOUR);
    const int own = chat->GetOwnColour();
    chat->HandleKey(GvKey::Right);
    chat->HandleKey(GvKey::Down);
    // Right adds 1 and Down adds 4, wrapping at 8. The last cell hit above was 3, so the own
    // colour is 3 and this expects (3 + 5) % 8 = 0.
    EXPECT_EQ(chat->GetPickedColour(), (own + 5) % 8);
    chat->HandleKey(GvKey::Escape);
    EXPECT_EQ(chat->GetOwnColour(), own);
    chat->OnMenuItemClicked(CVLiveStateChat::ITEM_COLOUR);
    chat->HandleKey(GvKey::Left);
    chat->HandleKey(GvKey::Return);
    // Left is one step back, written as + 7 so the remainder never becomes negative: from 3 it
    // gives 10 % 8 = 2. Return confirms the pick, where Escape dropped it.
    EXPECT_EQ(chat->GetOwnColour(), (own + 7) % 8);
}

TEST_F(ChatScreenTest, APressOnASpeakersNameOffersHimAsAFriend)
{
    CVLiveStateChat* chat = OpenChat();
    chat->OnChatRoomPresence(Room(kUser).c_str(), "ann", 1);
    chat->OnChatRoomPresence(Room(kUser).c_str(), "bo", 1);
    chat->OnChatRoomMessage(Room(kUser).c_str(), "ann", "hello");
    chat->OnChatRoomMessage(Room(kUser).c_str(), "kai", "hi ann");
    // Tops: welcome 27, three notices 61, 95, 129, ann 163, kai 197.
    const struct Case {
        int y;
        const char* offered; // null: nothing offered
    } cases[] = {{27 + 5, nullptr}, {95 + 10, nullptr}, {163 + 3, "ann"}, {163 + 26, "ann"}, {197 + 5, nullptr}, {250, nullptr}};
    for (const auto& c : cases) {
        chat->HandleEvent(Touch(1, 440, c.y));
        chat->HandleEvent(Touch(2, 440, c.y));
        if (c.offered) {
            EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_ASK_FRIEND) << c.y;
            EXPECT_STREQ(chat->GetNameToAdd(), c.offered);
            EXPECT_NE(std::string(chat->GetMessageBox()->GetText()).find(c.offered), std::string::npos);
            // No brings back the chat mode, which the next case needs for its press to reach the
            // history.
            chat->OnMenuItemClicked(CVLiveStateChat::ITEM_NO);
        } else {
            EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_CHAT) << c.y;
        }
    }
}

TEST_F(ChatScreenTest, YesToTheOfferAsksTheServiceAndAFullRoomTakesNoMoreInvitations)
{
    CVLiveStateChat* chat = OpenChat();
    chat->OnChatRoomPresence(Room(kUser).c_str(), "ann", 1);
    chat->OnChatRoomPresence(Room(kUser).c_str(), "bo", 1);
    chat->OnChatRoomMessage(Room(kUser).c_str(), "bo", "hello");
    // bo's name line: after the welcome and three notices.
    chat->HandleEvent(Touch(1, 440, 27 + 4 * 34 + 5));
    ASSERT_EQ(chat->GetMode(), CVLiveStateChat::MODE_ASK_FRIEND);
    chat->HandleKey(GvKey::Return);
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_WAITING);
    EXPECT_EQ(session->m_cv_userFriend->GetFunction(), 59);
    // The name is cleared as soon as the request has started, so no earlier name is left standing
    // for a later question.
    EXPECT_STREQ(chat->GetNameToAdd(), "");
    // The real request is dropped first and its answer then handed in directly, so the result does
    // not depend on a network. The failed friend list further down is played the same way.
    session->m_cv_userFriend->Cancel();
    chat->OnRequestSuccess(FN_ADD_FRIEND, nullptr, 0);
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_CHAT);

    // Twenty in the room: the invite button explains instead of asking for the friend list.
    for (int i = 0; i < 17; ++i)
        chat->OnChatRoomPresence(Room(kUser).c_str(), ("guest" + std::to_string(i)).c_str(), 1);
    // kai, ann and bo make three, and the 17 guests fill the room to 20. When guest0 leaves later
    // there are 19, and the invite button works again.
    ASSERT_EQ(chat->GetCurrentRoom()->GetParticipantCount(), 20);
    chat->OnMenuItemClicked(CVLiveStateChat::ITEM_INVITE);
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_NOTICE);
    EXPECT_STREQ(chat->GetMessageBox()->GetText(), host->GetString(192));
    chat->HandleEvent(Touch(1, 240, 160));
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_CHAT);
    // With room to spare it waits for the friend list, and a failed one says why.
    chat->OnChatRoomPresence(Room(kUser).c_str(), "guest0", 5);
    chat->OnMenuItemClicked(CVLiveStateChat::ITEM_INVITE);
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_WAITING);
    session->m_cv_userFriend->Cancel();
    chat->OnRequestFailure(FN_FRIENDS, 41);
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_NOTICE);
    EXPECT_STREQ(chat->GetMessageBox()->GetText(), host->GetString(137));
    EXPECT_EQ(host->GetCurState(), chat) << "no friends screen without the list";
}

TEST_F(ChatScreenTest, RoomsThatNeverAnswerAreGivenUpOnceEachAfterThirtySeconds)
{
    // Built by hand rather than with OpenChat, which would send the presence that this test must
    // leave out.
    auto* chat = new CVLiveStateChat(host.get(), MakeRoom(kUser));
    ASSERT_EQ(host->PushCVLiveState(chat), 1);
    FirstFrame(chat);
    chat->AddChatRoom(MakeRoom("2-kai"));
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_WAITING);
    // Counts the give-up notices in one room, so that a second notice from a later frame shows up
    // as 2.
    auto notices = [&](const std::string& room) {
        int n = 0;
        for (const auto& m : chat->GetInfo(Room(room).c_str())->messages)
            n += m.text == host->GetString(208);
        return n;
    };
    // Moves the clock instead of sleeping. One second on either side of the limit leaves room for
    // the real time the test itself takes.
    session->Sockets().SetClockOffset(CVLiveStateChat::kJoinTimeoutMs - 1000);
    chat->UpdateAnimation();
    EXPECT_EQ(notices(kUser) + notices("2-kai"), 0);
    session->Sockets().SetClockOffset(CVLiveStateChat::kJoinTimeoutMs + 1000);
    chat->UpdateAnimation();
    // The second frame is the point of the check: the rooms are still past the limit, but having
    // been given up they must not get another notice.
    chat->UpdateAnimation();
    EXPECT_EQ(notices(kUser), 1);
    EXPECT_EQ(notices("2-kai"), 1);
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_CHAT);
    EXPECT_EQ(chat->GetInfo(Room(kUser).c_str())->state, 1);
}

TEST_F(ChatScreenTest, APresenceInTheCurrentRoomEndsAnyWaitOrQuestion)
{
    CVLiveStateChat* chat = OpenChat();
    for (int item : {CVLiveStateChat::ITEM_COLOUR, CVLiveStateChat::ITEM_CLOSE, CVLiveStateChat::ITEM_LEAVE}) {
        chat->OnMenuItemClicked(item);
        // Guards against an empty test: if the item opened nothing, the mode would already be the
        // chat mode and the check after the presence would prove nothing.
        ASSERT_NE(chat->GetMode(), CVLiveStateChat::MODE_CHAT);
        chat->OnChatRoomPresence(Room(kUser).c_str(), "ann", 1);
        EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_CHAT) << item;
    }
    // A presence in another room leaves the wait for the current one.
    chat->AddChatRoom(MakeRoom("2-kai"));
    chat->OnChatRoomPresence(Room(kUser).c_str(), "bo", 1);
    // Adding 2-kai made it the current room and started the wait for it. A presence in kai is
    // recorded there but must not end that wait.
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_WAITING);
}

TEST_F(ChatScreenTest, ALostConnectionLeavesANoticeInEveryRoom)
{
    CVLiveStateChat* chat = OpenChat();
    chat->AddChatRoom(MakeRoom("2-kai"));
    chat->OnChatDisconnect(3);
    char expected[64];
    // The text is a format with one number, filled with the same 3 that was given to
    // OnChatDisconnect.
    std::snprintf(expected, sizeof expected, host->GetString(162), 3);
    for (const char* room : {kUser, "2-kai"})
        EXPECT_EQ(chat->GetInfo(Room(room).c_str())->messages.back().text, expected) << room;
    host->Update();
    EXPECT_EQ(host->GetCurState()->State(), CVLIVE_STATE_DISCONNECT);
}

TEST_F(ChatScreenTest, KeysReachEveryTabAndButton)
{
    CVLiveStateChat* chat = OpenChat();
    // Stops: the room's tab, the new-room tab, then send, leave, colour, invite, close.
    chat->HandleKey(GvKey::Right);
    chat->HandleKey(GvKey::Right);
    chat->HandleKey(GvKey::Return);
    EXPECT_EQ(chat->RoomCount(), 2) << "the new-room tab";
    // Ends the wait for the room just opened, so that the arrow keys move through the stops again.
    chat->OnChatRoomPresence(chat->GetCurrentRoom()->GetAddress(), kUser, 1);
    // After the new room has opened, one step lands on the first tab, which is 2-kai. The four
    // steps further on are counted from there.
    chat->HandleKey(GvKey::Right);
    chat->HandleKey(GvKey::Return);
    EXPECT_STREQ(chat->GetCurrentRoom()->GetName(), "2-kai");
    for (int i = 0; i < 4; ++i)
        chat->HandleKey(GvKey::Right); // from 2-kai: kai, the new-room tab, send, leave
    chat->HandleKey(GvKey::Return);
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_ASK_LEAVE);
    chat->HandleKey(GvKey::Escape);
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_CHAT);
    // With no question open, Escape asks whether to close the chat. The Escape before it only
    // answered no to leaving the room.
    chat->HandleKey(GvKey::Escape);
    EXPECT_EQ(chat->GetMode(), CVLiveStateChat::MODE_ASK_CLOSE);
    chat->HandleKey(GvKey::Return);
    EXPECT_NE(host->GetCurState(), chat) << "Return says yes";
    host->Update();
}

// ---- the invitation screen -----------------------------------------------------------------------

TEST_F(ChatScreenTest, InvitationsQueueNewestFirstAndTheFiftyFirstIsDropped)
{
    CVLiveState* hub = host->GetCurState();
    hub->OnChatRoomInvitation(Room("ann").c_str(), "ann", "come!", "secret");
    // The first invitation creates the screen, which is kept as pending until the host's next
    // update shows it. Those arriving meanwhile go into the same queue and open no screens of
    // their own.
    auto* invitation = dynamic_cast<CVLiveStateChatInvitation*>(host->GetPendingInvitation());
    ASSERT_NE(invitation, nullptr);
    // Runs from 1 to 49, which together with ann's makes 50. The last one, r49, must still be on
    // top after the surplus one has been refused.
    for (int i = 1; i < 50; ++i)
        hub->OnChatRoomInvitation(Room("r" + std::to_string(i)).c_str(), "bo", "", "");
    EXPECT_EQ(invitation->Count(), 50);
    hub->OnChatRoomInvitation(Room("fifty-one").c_str(), "cy", "", "");
    EXPECT_EQ(invitation->Count(), 50);
    EXPECT_EQ(invitation->Top()->room, Room("r49"));
    EXPECT_FALSE(invitation->PushInvitation("x", "y", "z"));
    host->Update();
    EXPECT_EQ(host->GetCurState(), invitation) << "shown over the idle screen";
    EXPECT_EQ(invitation->GetLastState(), hub);
    // The newest goes first, so after 49 refusals the one left is the first to have arrived.
    for (int i = 0; i < 49; ++i)
        invitation->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_REFUSE);
    EXPECT_EQ(invitation->Top()->room, Room("ann"));
    invitation->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_REFUSE);
    EXPECT_EQ(host->GetCurState(), hub) << "the empty queue closes";
    host->Update();
    // The host has to forget the closed screen, or the next invitation would be put into a queue
    // that is gone.
    EXPECT_EQ(host->GetPendingInvitation(), nullptr);
}

TEST_F(ChatScreenTest, TheTitleCountsTheQueueAndLongTextsAreCut)
{
    // Lives on the stack and is never pushed, so only the queue and the message box are exercised.
    CVLiveStateChatInvitation invitation(host.get(), nullptr);
    invitation.PushInvitation(Room("ann").c_str(), "ann", "hi");
    invitation.PushInvitation(Room("bo").c_str(), "bo", "hello");
    // The -gameinv- at the start of the room name marks a match invitation, which gets text 189 as
    // its title instead of 166. The number counts the whole queue, match and chat invitations
    // together, and the title follows whichever is on top.
    invitation.PushInvitation("-gameinv-cy@rooms.chat.test", "cy", "a match?");
    EXPECT_EQ(std::string(invitation.GetMessageBox()->GetTitle()), std::string(host->GetString(189)) + "(3)");
    EXPECT_EQ(std::string(invitation.GetMessageBox()->GetText()), std::string(host->GetString(165)) + "cy\na match?");
    invitation.PopInvitation();
    EXPECT_EQ(std::string(invitation.GetMessageBox()->GetTitle()), std::string(host->GetString(166)) + "(2)");
    // An inviter and a reason of any length: the copies and the box's text stay bounded.
    const std::string huge(5000, 'q');
    // The inviter alone is far longer than the box's text may be, and the reason ends in
    // characters of two bytes each. Every copy is held to its own limit: 255 bytes for the room,
    // 127 for the inviter and 127 for the text.
    invitation.PushInvitation(huge.c_str(), huge.c_str(), (std::string(120, 'r') + "\xC3\xA9\xC3\xA9\xC3\xA9").c_str());
    EXPECT_LE(invitation.Top()->room.size(), 255u);
    EXPECT_LE(invitation.Top()->inviter.size(), 127u);
    EXPECT_LT(std::string(invitation.GetMessageBox()->GetText()).size(), 128u);
}

TEST_F(ChatScreenTest, AcceptingWithoutAChatOpensItWithTheRemainingInvitationsAbove)
{
    CVLiveState* hub = host->GetCurState();
    for (const char* who : {"ann", "bo", "cy"})
        hub->OnChatRoomInvitation(Room(who).c_str(), who, "join us", "");
    host->Update();
    auto* first = dynamic_cast<CVLiveStateChatInvitation*>(host->GetCurState());
    ASSERT_NE(first, nullptr);
    // Accepts cy, the newest. With no chat open this puts a chat on the stack and, above it, a
    // second invitation screen that takes over the two that remain.
    first->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_ACCEPT);
    host->Update();
    auto* rest = dynamic_cast<CVLiveStateChatInvitation*>(host->GetCurState());
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(rest, first);
    EXPECT_EQ(rest->Count(), 2);
    EXPECT_EQ(rest->Top()->inviter, "bo") << "newest first";
    EXPECT_EQ(host->GetPendingInvitation(), rest) << "further invitations join the queue shown";
    // Positions count from one, so GetDepth() itself names the top. The stack is hub, first, chat,
    // rest, with a depth of 4 and the chat at position 3.
    auto* chat = dynamic_cast<CVLiveStateChat*>(host->GetStateAt(host->GetDepth() - 1));
    ASSERT_NE(chat, nullptr);
    EXPECT_STREQ(chat->GetCurrentRoom()->GetAddress(), Room("cy").c_str());
    // Bo's room joins the chat; an invitation into a room already open adds none.
    rest->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_ACCEPT);
    EXPECT_EQ(chat->RoomCount(), 2);
    rest->PushInvitation(Room("cy").c_str(), "cy", "again");
    // The queue held ann and the new cy, so this uses up cy only. The refusal after it removes
    // ann, and the empty screen closes.
    rest->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_ACCEPT);
    EXPECT_EQ(chat->RoomCount(), 2);
    rest->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_REFUSE);
    host->Update();
    EXPECT_EQ(host->GetCurState(), chat);
    // Closing the chat finds the first invitation screen empty beneath it: it goes too.
    chat->OnMenuItemClicked(CVLiveStateChat::ITEM_CLOSE);
    chat->OnMenuItemClicked(CVLiveStateChat::ITEM_YES);
    // One update has to clear both the chat and the emptied first invitation screen, as the hub is
    // expected right after it.
    host->Update();
    EXPECT_EQ(host->GetCurState(), hub);
}

TEST_F(ChatScreenTest, WithEightRoomsAnInvitationIsDeclinedWithANotice)
{
    CVLiveStateChat* chat = OpenChat();
    for (int i = 0; i < 7; ++i)
        chat->OpenNewRoom();
    ASSERT_EQ(chat->RoomCount(), 8);
    chat->OnChatRoomInvitation(Room("ann").c_str(), "ann", "", "");
    host->Update();
    auto* invitation = dynamic_cast<CVLiveStateChatInvitation*>(host->GetCurState());
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(invitation->GetLastState(), chat);
    invitation->OnMenuItemClicked(CVLiveStateChatInvitation::ITEM_ACCEPT);
    EXPECT_TRUE(invitation->IsNoticeShown());
    EXPECT_STREQ(invitation->GetMessageBox()->GetText(), host->GetString(206));
    EXPECT_EQ(chat->RoomCount(), 8);
    // A press anywhere ends the notice. The invitation was already used up by the accept, so the
    // queue is empty and the screen closes with it.
    invitation->HandleEvent(Touch(1, 10, 10));
    EXPECT_EQ(host->GetCurState(), chat);
    host->Update();
}

TEST_F(ChatScreenTest, AMatchInvitationLogsOutAndClosesWhateverTheLogoutAnswers)
{
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "logged out" : "the logout failed");
        // Each round needs a new host, since the one before has been asked to exit and its login
        // still carries the logout request.
        StartHost();
        CVLiveState* hub = host->GetCurState();
        hub->OnChatRoomInvitation("-gameinv-ann@rooms.chat.test", "ann", "", "");
        host->Update();
        auto* invitation = dynamic_cast<CVLiveStateChatInvitation*>(host->GetCurState());
        ASSERT_NE(invitation, nullptr);
        invitation->HandleKey(GvKey::Return);
        EXPECT_TRUE(invitation->IsLoggingOut());
        EXPECT_EQ(session->m_cv_login->GetFunction(), 17);
        // Waiting: touches and keys do nothing.
        invitation->HandleEvent(Touch(1, 300, 200));
        invitation->HandleKey(GvKey::Escape);
        // The invitation stays in the queue until the logout is answered. If Escape or the touch
        // were taken here, it would be refused while the request was still running.
        EXPECT_EQ(invitation->Count(), 1);
        if (succeeds)
            invitation->OnRequestSuccess(FN_LOGOUT, nullptr, 0);
        else
            invitation->OnRequestFailure(FN_LOGOUT, 41);
        EXPECT_FALSE(invitation->IsLoggingOut());
        EXPECT_EQ(invitation->Count(), 0);
        EXPECT_EQ(host->GetCurState(), hub);
        EXPECT_TRUE(host->IsExitRequested()) << "the game takes over";
        host->Update();
        EXPECT_EQ(host->GetPendingInvitation(), nullptr);
    }
}
