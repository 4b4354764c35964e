// The replay list and the rating as a player drives them: paging the 32 slots, playing and
// deleting from the front end (the deletion through the confirm screen, the bytes kept), and
// saving a highlight from a match into a slot, rated, stored again when the rating returns.
#include "competition/ReplaySave.h"
#include "match/AIManager.h"
#include "match/AnimationStore.h"
#include "match/Device.h"
#include "match/ReplayRecord.h"
#include "screens/menu/ConfirmMenu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/ReplayMenus.h"
#include "platform/PlatformEvent.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A test gets its own world in a fresh folder, so slots stored by one are not there for the next.
// No GL context is made: the tests read the state of the screens, the store and the file, not
// pixels.
class ReplayScreens : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running on a world that did not start.
    void SetUp() override { ASSERT_TRUE(world.Ready()) << world.Error(); }
    CMenuFactory* F() { return world.Factory(); }
    CReplaySave* Store() { return world.Game()->GetReplaySave(); }
    // Null when the screen under this id is of another class, as the lookup is a dynamic_cast.
    CSelectReplayMenu* List() { return world.Screen<CSelectReplayMenu>(MENU_SELECT_REPLAY); }
    // A whole record made from the match the game holds, its set-up naming the teams.
    std::vector<uint8_t> Record(int home, int away)
    {
        CAIManager* ai = world.Game()->GetAIManager();
        // A reference to the live set-up: the two teams stay in it after the record is made, until
        // something else writes them.
        _NewMatchInfo& setup = ai->GetDevice()->m_NewMatchInfo;
        setup.teamId[0] = int16_t(home);
        setup.teamId[1] = int16_t(away);
        std::vector<uint8_t> r(ReplayRecord::kRecordBytes);
        ai->GetAnimationManager()->SaveReplayInfo(r.data(), false);
        return r;
    }
    // A successful save returns the slot it wrote. A failed ASSERT leaves this helper but not the
    // test that called it.
    void Put(int slot, const std::vector<uint8_t>& r) { ASSERT_EQ(Store()->SaveReplay(slot, r.data(), int(r.size())), slot); }
    // Taps a button and lets its press animation run.
    void Press(const char* area)
    {
        // The tap itself runs four frames: one down, one up and two to settle. The button acts
        // when its press animation has run, hence the further frames.
        ASSERT_TRUE(world.TapArea(area, 2)) << area;
        world.Frames(CSelectReplayMenu::kPressFrames + 2);
    }
    gvtest::MenuWorld world;
};

TEST_F(ReplayScreens, PagingWalksTheSlotsAndWrapsAtBothEnds)
{
    // The first and the last slot are filled, with different home teams, so a wrap in either
    // direction can be told by what the rows show.
    Put(0, Record(3, 80));
    Put(31, Record(5, 9));
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_SELECT_REPLAY);
    CSelectReplayMenu* list = List();
    // IsStored and GetHeader take a row of the two on show, not a slot: with first slot 30, row 1
    // is slot 31.
    EXPECT_EQ(list->GetFirstSlot(), 0);
    EXPECT_TRUE(list->IsStored(0));
    EXPECT_FALSE(list->IsStored(1));
    // Up from the first slots shows the last two; down from there comes back to slots 1 and 2.
    ASSERT_TRUE(world.TapArea("pageup"));
    EXPECT_EQ(list->GetFirstSlot(), 30);
    EXPECT_FALSE(list->IsStored(0));
    EXPECT_TRUE(list->IsStored(1));
    EXPECT_EQ(ReplayRecord::TeamId(list->GetHeader(1), 0), 5);
    ASSERT_TRUE(world.TapArea("pagedown"));
    EXPECT_EQ(list->GetFirstSlot(), 0);
    EXPECT_EQ(ReplayRecord::TeamId(list->GetHeader(0), 0), 3);
    // A step of one keeps the other row's header.
    ASSERT_TRUE(world.TapArea("pagedown"));
    // The rows now show slots 1 and 2, both empty; the page up after this brings slot 0 back into
    // row 0.
    EXPECT_EQ(list->GetFirstSlot(), 1);
    EXPECT_FALSE(list->IsStored(0));
    EXPECT_FALSE(list->IsStored(1));
    ASSERT_TRUE(world.TapArea("pageup"));
    EXPECT_TRUE(list->IsStored(0));
}

TEST_F(ReplayScreens, PlayOnAnEmptySlotSaysSoAndOnAStoredOneStartsItsReplay)
{
    // View and upload of an empty slot start nothing and say why; OK closes the message.
    for (const char* button : {"play", "upload"}) {
        SCOPED_TRACE(button);
        world.Enter(MENU_GAME_MODE);
        world.Enter(MENU_SELECT_REPLAY);
        ASSERT_TRUE(world.TapArea("row0"));
        Press(button);
        EXPECT_EQ(world.CurrentId(), MENU_SELECT_REPLAY);
        // No change of game state was asked for, so the front end stays where it is.
        EXPECT_EQ(world.Game()->GetRequestedGameState(), CGameState::GS_NONE);
        EXPECT_FALSE(world.Game()->IsSaveReplayMode());
        EXPECT_TRUE(List()->IsSavedMessageShown());
        EXPECT_EQ(List()->GetMessageText(), CSelectReplayMenu::kEmptySlotText);
        world.Key(GvKey::Return);
        EXPECT_FALSE(List()->IsSavedMessageShown());
    }

    const std::vector<uint8_t> r = Record(3, 80);
    Put(1, r);
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_SELECT_REPLAY);
    ASSERT_TRUE(world.TapArea("row1"));
    Press("play");
    // The frames Press runs may have carried the change out already or left it requested; either
    // shows that the replay was started.
    EXPECT_TRUE(world.Game()->GetRequestedGameState() == CGameState::GS_MATCH ||
                world.Game()->GetCurrenGameState() == CGameState::GS_MATCH);
    EXPECT_TRUE(world.Game()->IsSaveReplayMode());
    EXPECT_EQ(world.Game()->GetSaveReplayValue(), 1);
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_REPLAY_PLAYING);
    CAIManager* ai = world.Game()->GetAIManager();
    // The record must reach the match's replay buffer byte for byte.
    EXPECT_EQ(std::memcmp(ai->GetAnimationManager()->GetSavedReplayBuffer(), r.data(), r.size()), 0);
    EXPECT_EQ(ai->GetDevice()->m_NewMatchInfo.teamId[1], 80);
}

TEST_F(ReplayScreens, DeletingAsksFirstAndFreesTheSlotKeepingItsBytes)
{
    const std::vector<uint8_t> r = Record(3, 80);
    Put(0, r);
    Store()->SetReplayLevel(0, 4);
    // The store is put on disk while the slot is still in use, so the file read at the end has to
    // show the change made by the deletion.
    ASSERT_NE(Store()->Flush(), 0);
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_SELECT_REPLAY);
    // No row is tapped first: the list comes up with its first row chosen, so this acts on slot 0.
    Press("delete");
    ASSERT_EQ(world.CurrentId(), MENU_CONFIRM);
    EXPECT_EQ(world.Screen<CConfirmMenu>(MENU_CONFIRM)->GetKind(), 9);
    // "No" keeps it.
    ASSERT_TRUE(world.TapArea("no"));
    ASSERT_EQ(world.CurrentId(), MENU_SELECT_REPLAY);
    EXPECT_TRUE(List()->IsStored(0));
    Press("delete");
    ASSERT_TRUE(world.TapArea("yes"));
    ASSERT_EQ(world.CurrentId(), MENU_SELECT_REPLAY);
    EXPECT_FALSE(List()->IsStored(0));
    // The save map has one bit a slot: slot 0 is value 1, slot 1 is value 2.
    EXPECT_EQ(Store()->GetSaveMap() & 1u, 0u);
    // Leaving writes the store; the replay's bytes are still in the file.
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE);
    std::ifstream in(std::string(world.Game()->GetApplicationPath()) + "gvb_replay.rec", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    // The size is checked first so that the comparison below stays inside the file; slot 0's bytes
    // begin at kSlotOffset.
    ASSERT_GE(file.size(), size_t(CReplaySave::kSlotOffset) + r.size());
    // The file's first byte holds the map bits of the lowest slots, so its lowest bit is slot 0's.
    EXPECT_EQ(file[0] & 1u, 0u);
    EXPECT_EQ(std::memcmp(file.data() + CReplaySave::kSlotOffset, r.data(), r.size()), 0);
}

TEST_F(ReplayScreens, DeleteOnAnEmptySlotDoesNotAsk)
{
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_SELECT_REPLAY);
    Press("delete");
    EXPECT_EQ(world.CurrentId(), MENU_SELECT_REPLAY);
}

TEST_F(ReplayScreens, LeavingWritesTheStoreEvenWhenNothingChanged)
{
    const std::string path = std::string(world.Game()->GetApplicationPath()) + "gvb_replay.rec";
    // With the file gone, finding it afterwards means that leaving the list wrote it. The result
    // is not checked, as there may be no file yet.
    std::remove(path.c_str());
    world.Enter(MENU_GAME_MODE);
    world.Enter(MENU_SELECT_REPLAY);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_GAME_MODE);
    // Opening for reading does not create a file, so a good stream shows that it exists.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good());
}

// Follows one highlight round the whole path: saved from the list inside a match, rated on the
// next screen, stored again by the list on return, and then back into the running match.
TEST_F(ReplayScreens, AHighlightSavedFromAMatchIsRatedAndStoredAgain)
{
    ASSERT_TRUE(world.EnterMatch());
    CGameState* state = world.Game()->GetCurrenState();
    // Puts the match under a menu by hand, state and pause both; the checks at the end see that
    // leaving the list undoes the two.
    state->SetState(CGameState::STATE_UNDER_MENU);
    world.Game()->GetAIManager()->SetPaused(1, 0);
    world.Enter(MENU_SELECT_REPLAY);
    CSelectReplayMenu* list = List();
    ASSERT_TRUE(list->InMatch());
    EXPECT_EQ(list->GetTouchVariant(), CSelectReplayMenu::VARIANT_MATCH);
    ASSERT_TRUE(world.TapArea("row1"));
    // Slot 1 is empty, so saving goes straight to the rating with no question.
    Press("save");
    ASSERT_EQ(world.CurrentId(), MENU_SET_REPLAY_RANKING);
    EXPECT_EQ(F()->GetSelectedReplay(), 1);
    EXPECT_EQ(Store()->GetSaveMap() & 2u, 2u);
    // Wipe the slot: the list must store the highlight again when the rating returns.
    const std::vector<uint8_t> zero(ReplayRecord::kRecordBytes, 0);
    Store()->SaveReplay(1, zero.data(), int(zero.size()));

    // Back does not leave the rating; dragging right raises it to five and no further.
    auto* rating = world.Screen<CSetReplayRankingMenu>(MENU_SET_REPLAY_RANKING);
    EXPECT_EQ(rating->GetRanking(), 3);
    world.Key(GvKey::Escape);
    EXPECT_EQ(world.CurrentId(), MENU_SET_REPLAY_RANKING);
    // The finger goes from x 120 to 360 in steps of 8, well past what two more stars need from the
    // starting three.
    for (int i = 0; i <= 30; ++i) {
        g_mouseX = 120 + 8 * i;
        g_mouseY = 128;
        g_bMousePressed = true;
        world.Frames(1);
    }
    g_bMousePressed = false;
    world.Frames(1);
    EXPECT_EQ(rating->GetRanking(), 5);
    ASSERT_TRUE(world.TapArea("ok"));
    ASSERT_EQ(world.CurrentId(), MENU_SELECT_REPLAY);
    EXPECT_EQ(Store()->GetReplayLevel(1), 5);
    EXPECT_TRUE(list->IsSavedMessageShown());
    // Reads back the slot that was filled with zeros above, looking for a whole record in it.
    std::vector<uint8_t> stored(ReplayRecord::kRecordBytes);
    ASSERT_NE(Store()->GetReplay(1, stored.data(), int(stored.size())), 0);
    EXPECT_TRUE(ReplayRecord::CheckRecord(stored.data(), stored.size(), nullptr)) << "stored once more";
    EXPECT_EQ(F()->GetFactoryMode(), FACTORY_MODE_NONE);
    // OK closes the message; back resumes the match.
    ASSERT_TRUE(world.TapArea("ok"));
    EXPECT_FALSE(list->IsSavedMessageShown());
    world.Key(GvKey::Escape);
    EXPECT_EQ(state->GetState(), CGameState::STATE_RUNNING);
    EXPECT_FALSE(world.Game()->GetAIManager()->IsPaused());
}

TEST_F(ReplayScreens, SavingOverAStoredSlotAsksFirst)
{
    Put(0, Record(3, 80));
    ASSERT_TRUE(world.EnterMatch());
    world.Game()->GetCurrenState()->SetState(CGameState::STATE_UNDER_MENU);
    world.Enter(MENU_SELECT_REPLAY);
    // The first row is chosen on entry and slot 0 is taken, so the confirm screen comes between
    // the save and the rating.
    Press("save");
    ASSERT_EQ(world.CurrentId(), MENU_CONFIRM);
    EXPECT_EQ(world.Screen<CConfirmMenu>(MENU_CONFIRM)->GetKind(), 0);
    ASSERT_TRUE(world.TapArea("yes"));
    EXPECT_EQ(world.CurrentId(), MENU_SET_REPLAY_RANKING);
}

TEST_F(ReplayScreens, ARatingDragOfFivePixelsOrLessChangesNothing)
{
    // The rating is entered here without the list, so the slot it rates has to be set by hand.
    F()->SetSelectedReplay(2);
    world.Enter(MENU_SET_REPLAY_RANKING);
    auto* rating = world.Screen<CSetReplayRankingMenu>(MENU_SET_REPLAY_RANKING);
    // Distances count from where the finger went down, 200: the ends 205 and 195 are five away,
    // though ten apart.
    for (int x : {200, 203, 205, 202, 198, 195}) {
        g_mouseX = x;
        g_mouseY = 130;
        g_bMousePressed = true;
        world.Frames(1);
    }
    g_bMousePressed = false;
    world.Frames(1);
    EXPECT_EQ(rating->GetRanking(), 3);
    // Far to the left: one star, no fewer.
    for (int i = 0; i <= 30; ++i) {
        // From x 350 to 110 in steps of 8, starting at three stars, so the rating has to stop at
        // its lower end.
        g_mouseX = 350 - 8 * i;
        g_mouseY = 130;
        g_bMousePressed = true;
        world.Frames(1);
    }
    g_bMousePressed = false;
    world.Frames(1);
    EXPECT_EQ(rating->GetRanking(), 1);
}

} // namespace
