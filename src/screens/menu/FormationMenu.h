#pragma once
// CFormationMenu (menu 7): the line-up of the user's side: before a match (from the start of
// match) the order of the 26-man squad, and during a match (from the pause menu, factory mode 3)
// the substitutions. The list on the left shows the squad in line-up order (positions 0..10 the
// eleven, 11..25 the bench) eleven rows at a time; beside it the player under the cursor: his
// rating chart, the formation on a small pitch with his place marked, and the player panel (the
// walking model, the profile and the 22 ratings, three pages).
//
// Two presses of next swap two positions: the first picks, the second swaps the pick with the
// row under the cursor. During a match a swap is checked against the substitution rules at once
// and written into the side's planned line-up, which the match applies at its next stoppage; a
// refused swap drops the pick and the screen says why. Before a match a swap only changes the
// factory's line-up order, which goes into the new-match record when the user leaves and agrees
// to keep the changes. Leaving with changes asks whether to keep them; "no" restores the order
// and, during a match, takes the planned substitutions back out of the side's line-up.
//
// Keys: up and down move the cursor, left and right turn the panel's pages, Return picks and
// swaps, Escape drops a pick or leaves. Taps: a row puts the cursor on it, a finger dragged over
// the list moves the cursor a row each 13 pixels, the arrows, the page buttons and the command
// buttons.

#include "screens/menu/Menu.h"
#include "screens/menu/Octagon.h"

#include "competition/DataBaseRecords.h"

#include <memory>

class CPlayerPreviewPanel;
class CTeam;

class CFormationMenu : public CMenu {
public:
    static constexpr int kSquad = 26;
    static constexpr int kRows = 11;
    // Screen states (m_nDialog).
    static constexpr int kListState = -3;
    static constexpr int kQuestionState = -1;
    // Touch layouts: the list, the save question, the suspended-player message.
    enum { VARIANT_LIST = 0, VARIANT_QUESTION = 1, VARIANT_MESSAGE = 2 };
    // Why a substitution was refused (REFUSE_NONE: allowed). Each has its text.
    enum Refusal {
        REFUSE_NONE = 0,
        REFUSE_SENT_OFF_COMES_ON,  // the player who would come on is suspended or sent off
        REFUSE_BENCH_WENT_OFF,     // a bench swap with a player who already went off
        REFUSE_SENT_OFF_GOES_OFF,  // a sent-off player cannot be replaced
        REFUSE_CANNOT_RETURN,      // a player who went off may not come back
        REFUSE_LIMIT,              // no substitutions left
        REFUSE_COUNT
    };
    static constexpr int kPanelTitleText = 994;
    // The text that gives a refusal's reason.
    static int RefusalText(Refusal why);

    explicit CFormationMenu(CMenuFactory* factory);
    ~CFormationMenu() override;

    int Load() override;
    void OnEnter() override;
    void OnExit() override;
    void UpdateKeypad() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageDown() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void FollowSession() override;
    void DrawCommandBar(CGraphics* g) override;
    void Draw3D() override;
    void OnKeyBack() override;

    // The substitution rules for a swap of the first pick with the cursor's position, the order
    // entries already swapped: REFUSE_NONE when it may be made during the match.
    Refusal CheckSubstitution() const;
    int VerifySubstitution() const { return CheckSubstitution() == REFUSE_NONE ? 1 : 0; }
    // Marks of the squad slot standing at a line-up position.
    int IsPlayerReded(int pos) const;
    virtual int IsPlayerYellowed(int pos) const;
    int IsPlayerInjured(int pos) const;
    // Whether one of the first eleven is suspended (red mark).
    int IsBanPlayerInSeq() const;
    int IsTeamLeader() const;
    // In a two-device match: this side's line-up goes to the session (its leader's device only).
    virtual void UpdateDataFromMPManager();

    // State the tests read.
    int GetCursor() const { return m_nCursor; }
    int GetListTop() const { return m_nListTop; }
    // Frames the "Cheat Enable" label still blinks (-1 not shown yet).
    int GetCheatBlink() const { return m_nCheatBlink; }
    int GetCursorPosition() const { return m_nListTop + (m_nCursor < 0 ? kRows - 1 : m_nCursor); }
    int GetFirstPick() const { return m_nFirstPick; }
    int GetPendingPick() const { return m_nPendingPick; }
    int GetInfoPage() const { return m_nInfoPage; }
    int GetDialog() const { return m_nDialog; }
    bool IsBanMessageShown() const { return m_bBanMessage; }
    bool IsChanged() const { return m_bChanged; }
    int GetSide() const { return m_nSide; }
    int GetTeamId() const { return m_nTeamId; }
    int GetSquadCount() const { return m_nSquadCount; }
    Refusal GetLastRefusal() const { return m_eRefusal; }
    const _PlayerDataBase& GetPlayerRecord(int slot) const { return m_aPlayers[slot < 0 || slot >= kSquad ? 0 : slot]; }
    CPlayerPreviewPanel* GetPanel() const { return m_pPanel.get(); }
    // The squad slot under the cursor.
    int GetCursorSlot() const;

protected:
    // Entry steps shared with the set-piece taker: the side, the squad records, the order from
    // the match or the new-match record, the panel's kits.
    // planned: the match's planned line-up (else the one in force).
    void SetupSide(bool saveOrder, bool planned);
    // During a match (factory mode 3): the marks and the line-up come from the match.
    virtual bool InMatch() const;
    bool IsPlayerCareer() const;
    int* Order() const;
    CTeam* Team() const { return m_pTeam; }
    void RebuildPlayer();
    // The list page as a screen built on the line-up list first shows it: no dialog, drag or pick.
    void ResetListView();
    void ResetScrolls();
    // The detail position flag of a line-up position: the formation's for 0..10, the player's
    // own for the bench.
    int PositionFlag(int pos) const;
    // Condition (0..4) and energy (1..100) of the player at a position.
    void ConditionAndEnergy(int pos, int& condition, int& energy) const;
    void DrawPlayerList(CGraphics* g, int x, int y, bool scrolls);
    // Whether the list shows the squad's cards, injuries, condition and energy; a screen that
    // only shows another club's squad draws every row fit and fresh.
    virtual bool ShowsSquadState() const { return true; }
    bool IsAreaFocusable(int area) const override;
    void DrawMiniPitch(CGraphics* g, int x, int y, int w, int h);
    void DrawPanel(CGraphics* g);
    // The next button's label.
    virtual int NextButtonText() const;
    void DrawRefusal(CGraphics* g);
    virtual void Leave();
    void Refuse(Refusal why);
    // The row of the list under a point, -1 none.
    int RowAt(int px, int py) const;
    void HandleListTouch();

    int m_nSide;
    int m_nTeamId;
    int m_nKit;
    CTeam* m_pTeam;
    _PlayerDataBase m_aPlayers[kSquad];
    int m_aPosFlags[11];
    int m_nInfoPage;
    int m_nListTop;
    int m_nCursor;
    int m_nFirstPick;
    int m_nPendingPick;
    bool m_bPickPending;
    bool m_bDragging;
    bool m_bDragMoved;
    int m_nDragX, m_nDragY;
    int m_nCheatBlink;
    bool m_bChanged;
    int m_aSavedLineup[kSquad];
    // The side's planned line-up bytes as they were on entry (during a match), for a discard.
    uint8_t m_aSavedPlanned[kSquad];
    int m_nSquadCount;
    int m_nDialog;
    bool m_bBanMessage;
    int m_nFrame;
    int m_nNameScroll;
    Refusal m_eRefusal;
    int m_nRefusalFrames;
    std::unique_ptr<CPlayerPreviewPanel> m_pPanel;
};
