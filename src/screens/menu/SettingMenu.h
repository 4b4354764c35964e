#pragma once
// CSettingMenu (menu 3): the rules and options of a friendly, thirteen items on three pages of
// five rows: match length, difficulty, instant replays, the form of each side's players, the
// automatic line-up of each side, the ball, the match type, penalties after a draw, the number of
// substitutions, and the device's own controls (player switch, floating stick, shake to sprint).
// While the ball's row is chosen the chosen ball turns in it.
// Next writes them into the match context and goes on to the kits.
//
// Keys: up and down move between the rows, the page arrows and the buttons; left and right change
// the value of the row in the frame; Return presses what is in the frame. Taps: a row chooses it,
// its arrows change it, the page arrows turn the page.

#include "screens/menu/MatchSetup.h"
#include "screens/menu/MenuModels.h"

class CMPM3State_MatchSetting;

class CSettingMenu : public CMatchSetupMenu {
public:
    enum Item {
        ITEM_TIME = 0,
        ITEM_DIFFICULTY = 1,
        ITEM_REPLAYS = 2,
        ITEM_FORM_HOME = 3,
        ITEM_FORM_AWAY = 4,
        ITEM_AUTO_LINEUP = 5,
        ITEM_BALL = 6,
        ITEM_MATCH_TYPE = 7,
        ITEM_PENALTIES = 8,
        ITEM_SUBSTITUTIONS = 9,
        ITEM_PLAYER_SWITCH = 10,
        ITEM_FLOAT_PAD = 11,
        ITEM_SHAKE = 12,
        ITEM_COUNT = 13,
    };
    static constexpr int kRowsPerPage = 5;
    static constexpr int kPages = 3;

    explicit CSettingMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    bool IsAreaFocusable(int area) const override;
    bool OnKeyHorizontal(int dx) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void FollowSession() override;
    void Draw3D() override;

    int GetValue(int item) const { return item >= 0 && item < ITEM_COUNT ? m_nValue[item] : -1; }
    void SetValue(int item, int v) { if (item >= 0 && item < ITEM_COUNT) m_nValue[item] = v; }
    int GetValueCount(int item) const;
    int GetPage() const { return m_nPage; }
    // The item of the current row of the page in force.
    int CurrentListItem() const { return m_nCurrentItem + kRowsPerPage * m_nPage; }
    // The condition (4 best .. 0 worst) a form value 1..5 gives; 0 asks for a draw per player.
    static int ConditionOfForm(int value) { return value >= 1 && value <= 5 ? 5 - value : -1; }

    // Multiplayer: the deciding device writes the shared items (0..9) into the session's settings
    // record and the other device follows them; the form of the side that has a player of its own
    // (item 4) belongs to that player. Once the decider confirms, both apply and go on to the kits.
    void UpdateDataFromMPManager();
    bool CanChoose() const { return m_bCanChoose != 0; }
    // Whether this device may change an item now.
    bool IsItemLocked(int item) const;
    // In a friend or ranked lobby match the match time is the room's.
    bool IsLobbyTimeFixed() const;
    // The ball preview: whether it shows now (the ball's row is the current one), the ball it
    // shows, and the screen point it turns on.
    bool IsBallShown() const;
    const CBallPreview& GetBallPreview() const { return m_Ball; }
    bool BallPoint(int* x, int* y) const;

private:
    void StepValue(int delta);
    int ItemCountOnPage(int page) const;
    void ApplyOptions();
    bool OpponentHasPlayer() const;

    int m_nValue[ITEM_COUNT] = {};
    int m_nPage = 0;
    int m_nLabelFont = 0;
    int m_bCanChoose = 0;
    CMPM3State_MatchSetting* m_pSettingState = nullptr;
    CBallPreview m_Ball;
    int m_nBallFrame = 0;
};
