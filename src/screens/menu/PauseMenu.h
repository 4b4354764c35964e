#pragma once
// CPauseMenu (menu 1): the list shown over the frozen match while it is paused. Its items depend
// on the situation (an ordinary match, a set piece whose taker this player controls, a shoot-out,
// the phases around the kick-off and the end, the first-match tutorial, the training courses,
// free training, multiplayer) and are recomputed on every entry. An item resumes the match, opens
// the options, line-up, strategy or set-piece taker screen (which come back here), starts an
// instant replay, or asks the confirm screen whether to quit, to end the tutorial or to go back to
// the training menu. Each text id always stands for the same action, so what an item does is what
// it shows.

#include "screens/menu/MainMenu.h"

class CPauseMenu : public CMainMenu {
public:
    // What an item does, known by its text.
    enum {
        TEXT_RESUME = 167,
        TEXT_OPTIONS = 125,
        TEXT_LINEUP = 169,
        TEXT_STRATEGY = 83,
        TEXT_TAKER = 1455,
        TEXT_REPLAY = 171,
        TEXT_QUIT = 172,
        TEXT_QUIT_TRAINING = 1022,
        TEXT_END_TRAINING = 1658,
        TEXT_BACK_TO_TRAINING = 168,
    };
    static constexpr int kMaxItems = 7;
    // Touch variants: 0 up to six items, 1 four items in two pairs, 2 seven items.
    enum { VARIANT_LIST = 0, VARIANT_PAIRS = 1, VARIANT_TAKER = 2 };
    static constexpr int kMaxRowsAhead = 7;

    explicit CPauseMenu(CMenuFactory* factory);

    int Load() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    void UpdateCommandBar() override {}
    bool IsAreaFocusable(int area) const override;

    // Outside multiplayer, or in an online match, true; else whether this device leads its side.
    bool IsTeamLeader() const;
    void RenderCameraInfo() {}

    // The items in force (text ids) and the situation they were chosen for.
    int GetItemText(int item) const { return item >= 0 && item < m_nItemCount ? m_pItemText[item] : -1; }
    bool IsSetPiece() const { return m_bSetPiece != 0; }
    bool IsHumanTaker() const { return m_bHumanTaker != 0; }
    int GetFadeFrames() const { return m_nFadeFrames; }

private:
    void Resume();
    void StartInstantReplay();
    void AskConfirm(bool quit, bool training);
    bool InPenaltyMode() const;

    const int* m_pItemText;
    int m_nFadeFrames = 0;
    uint8_t m_bSetPiece = 0;
    uint8_t m_bHumanTaker = 0;
};

// CPenaltyMenu (menu 34): after a shoot-out, "play again" (the shoot-out once more) or the main
// menu, two rows listed from the bottom up. No flow changes to it yet. A confirmation acts only
// once the screen is the factory's last menu type; the first one on a fresh entry records that
// and waits, so the press that brought the player here is not taken as a choice.
class CPenaltyMenu : public CMainMenu {
public:
    static const int MenuItemText[2];
    static constexpr int kTitleText = 177;

    explicit CPenaltyMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The menu the screen was opened over (kept, not read).
    void SetParentMenu(int id) { m_nParentMenu = id; }
    int GetParentMenu() const { return m_nParentMenu; }
    int GetItemText(int item) const { return item >= 0 && item < 2 ? MenuItemText[item] : -1; }

private:
    int m_nParentMenu;
};
