#pragma once
// CStartMatchMenu (menu 5): the last stop before kick-off: start the match, or look at the line-up
// or the strategy first. Entering it prepares both teams of the coming match from the line-up
// order the screens keep and from the competition's suspensions; in a player career a suspended
// starter is swapped for a substitute who may play. A suspended player left in the starting
// eleven of a competition match holds the kick-off with a warning that leads to the line-up.
//
// Keys: up and down choose, Return presses, Escape goes back to the kits. Taps: the three items;
// on the warning OK (to the line-up) and back.

#include "screens/menu/MatchSetup.h"

#include <cstdint>

struct _NewMatchInfo;

class CStartMatchMenu : public CMatchSetupMenu {
public:
    enum { ITEM_START = 0, ITEM_LINEUP = 1, ITEM_STRATEGY = 2 };
    static constexpr int kWarningVariant = 1;

    explicit CStartMatchMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override { GoNext(); }
    void OnItemPressed() override { m_bGoNextPending = 1; }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void UpdateCommandBar() override {}

    bool IsWarningShown() const { return m_bRedWarning != 0; }
    bool HasSuspendedStarter() const { return m_bRedInLineUp != 0; }
    // The warning as a suspended starter opens it (pictures of the screen).
    void ShowWarningForPicture()
    {
        m_bRedInLineUp = m_bRedWarning = 1;
        m_bBackShown = false;
        m_nTouchVariant = kWarningVariant;
    }
    // Whether the squad member at a line-up slot of the user's side may not play.
    bool IsPlayerReded(int slot);

    // A player career's line-up before the match: every suspended starter of the side (squad
    // slots flagged in `banned`) changes places with the first substitute from slot k + 11 on who
    // is neither suspended nor the hero (heroSlot, -1 none), so the eleven never loses a starter
    // to the swap and no suspended player comes on. Returns whether the hero is suspended.
    static bool SwapSuspendedStarters(uint8_t lineUp[26][2], const uint8_t banned[26], int heroSlot);

    // Multiplayer: the side's leader hands its line-up and, once it pressed start, its ready word to
    // the session; when the session starts loading, the match begins on both devices.
    void UpdateDataFromMPManager();
    bool IsWaiting() const { return m_bWaiting != 0; }
    void DisableMe(int flag) { m_bWaiting = uint8_t(flag); }

protected:
    // Past its clock this screen shows its own waiting box (m_bWaiting), not the set-up screens'
    // wait: only the session's pause is a wait here.
    bool SessionWaitHolds() const override { return m_pMPManager && MultiplayerPaused(); }

private:
    void DoGoNext();
    void BaLManualSubBan();

    int m_nItemTextID[3] = {};
    uint8_t m_bGoNextPending = 0;
    uint8_t m_bRedInLineUp = 0;
    uint8_t m_bRedWarning = 0;
    uint8_t m_bBanCheckPending;
    uint8_t m_bWaiting = 0;
    int m_nMPFrames = 0;
    int m_nFirstRow = 0;
};
