#pragma once
// The replay screens over the replay store "gvb_replay.rec" (CReplaySave, 32 slots).
//
// CSelectReplayMenu (menu 104) lists the slots two at a time. Reached from the front end it
// plays, deletes (through the confirm screen) or uploads the selected slot's replay; reached from
// a match, after a goal's replay, it saves the current highlight into the selected slot and opens
// the rating screen (a stored slot is overwritten only after the confirm screen agrees). Leaving
// writes the store to disk.
//
// CSetReplayRankingMenu (menu 122) lets the player give the replay just saved one to five stars;
// it cannot be left without rating, and gives the list back with the factory mode 15, on which
// the list stores the highlight once more.

#include "screens/menu/Menu.h"

#include <cstdint>

class CReplaySave;

class CSelectReplayMenu : public CMenu {
public:
    static constexpr int kRows = 2;
    // The replay header kept per row: the set-up, time stamp, names and looks.
    static constexpr int kHeaderBytes = 750;
    static constexpr int kLastFirstSlot = 30;
    // Frames of a button's press animation before it acts, and of the "saved" message.
    static constexpr int kPressFrames = 8;
    static constexpr int kSavedFrames = 60;
    // The messages the box shows: saved, and view or upload asked of an empty slot.
    static constexpr int kSavedText = 1458;
    static constexpr int kEmptySlotText = 1833;
    enum { BUTTON_PLAY = 0, BUTTON_DELETE = 1, BUTTON_UPLOAD = 2, BUTTONS = 3 };
    enum { VARIANT_MENU = 0, VARIANT_MATCH = 1, VARIANT_SAVED = 2 };

    explicit CSelectReplayMenu(CMenuFactory* factory);
    ~CSelectReplayMenu() override;

    void Update() override;
    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void DrawCommandBar(CGraphics* g) override;

    void LoadAllReplayList();
    // After a move of one slot: down keeps row 1's header as row 0's and reads the new row 1; up
    // the other way round.
    void UpdateReplayList(bool down);
    // Stores the current highlight in the slot first shown + the saving row; the "saved" message
    // shows.
    void SaveReplay();
    void DrawItem(CGraphics* g, bool selected, int row);

    int GetFirstSlot() const { return m_nFirstSlot; }
    bool IsStored(int row) const { return row >= 0 && row < kRows && m_bStored[row]; }
    const uint8_t* GetHeader(int row) const { return m_Header[row & 1]; }
    bool IsSavedMessageShown() const { return m_nSavedTimer >= 0; }
    // The text of the message shown (kSavedText, kEmptySlotText).
    int GetMessageText() const { return m_nMessageText; }
    bool IsInputLocked() const { return m_bInputLock; }
    void SetInputLock(bool on) { m_bInputLock = on; }
    // Whether the screen serves a match (saving) rather than the front end.
    bool InMatch() const;

private:
    CReplaySave* Store() const;
    void Press(int button);
    void ShowMessage(int text);
    void CloseMessage();
    // One frame of a pressed button's animation; acts on the last.
    void RunButton(int button);
    void Play();
    void Delete();
    void Upload();

    int m_nFirstSlot = 0;
    bool m_bStored[kRows] = {};
    uint8_t m_Header[kRows][kHeaderBytes] = {};
    int m_nSaveRow = 0;
    int m_nSavedTimer;
    int m_nMessageText = kSavedText;
    int m_nPressCount[BUTTONS] = {};
    bool m_bPressed[BUTTONS] = {};
    bool m_bUpload = false;
    bool m_bInputLock = false;
    // A whole record for saving and reading, made once.
    uint8_t* m_pRecord = nullptr;
};

class CSetReplayRankingMenu : public CMenu {
public:
    static const int SetRankingMenuItem[2];
    static constexpr int kDefaultRating = 3;
    // A drag steps the rating each time it has gone this far sideways.
    static constexpr int kDragStep = 5;

    explicit CSetReplayRankingMenu(CMenuFactory* factory);

    void Update() override { CMenu::Update(); }
    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override { IncreaseRankings(); }
    void OnItemMoveDown() override { DecreaseRankings(); }
    void OnItemPressed() override { GoNext(); }
    // Rating is not optional: back does nothing.
    void GoBack() override {}
    void OnKeyBack() override {}
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void IncreaseRankings();
    void DecreaseRankings();
    int GetRanking() const { return m_nRanking; }
    bool IsDragging() const { return m_bDragging; }

private:
    int m_nRanking;
    bool m_bDragging = false;
    int m_nLastX = 0, m_nLastY = 0;
};
