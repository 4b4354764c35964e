#pragma once
// CCupLeagueSettingsMenu (menu 123): match length, difficulty, ball, auto-save and, before a new
// world cup, champions cup or European nations cup, whether the groups are drawn by hand. Before
// a competition starts every row can be changed and "next" goes on to the team picker (or the
// hand-made draw, or a career's rules); during one, entered from its hub, length and difficulty
// are locked, "next" saves the settings and both buttons return to the hub. While the ball's row
// is chosen the chosen ball turns in it.

#include "screens/menu/Menu.h"
#include "screens/menu/MenuModels.h"

class CCupLeagueSettingsMenu : public CMenu {
public:
    enum { ROW_LENGTH = 0, ROW_DIFFICULTY = 1, ROW_BALL = 2, ROW_AUTOSAVE = 3, ROW_DRAW = 4, kRows = 5 };

    explicit CCupLeagueSettingsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    // Return on a row steps its value on, as its right arrow does (a tap on a row only chooses it).
    void UpdateKeypad() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override {}
    void OnItemPageDown() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override;
    bool OnKeyHorizontal(int dx) override;
    // The group-draw row's areas only while the row is offered.
    bool IsAreaFocusable(int area) const override;

    // The previous screen starts a new competition or career (the before-game form).
    bool IsBeforeGameSetting() const;
    // The current kind lets the groups be drawn by hand (kinds 0..2).
    bool IsManualCup() const;
    int GetValue(int row) const { return row >= 0 && row < kRows ? m_aValues[row] : 0; }
    void SetValue(int row, int v) { if (row >= 0 && row < kRows) m_aValues[row] = v; }
    int GetOptionCount(int row) const { return row >= 0 && row < kRows ? m_aRows[row][1] : 0; }
    bool IsEditable() const { return m_bEditable != 0; }
    bool IsBeforeGame() const { return m_bBeforeGame != 0; }
    // The ball preview: shown while the ball's row is the current one, and where it turns.
    bool IsBallShown() const { return m_nCurrentItem == ROW_BALL && m_Ball.IsReady(); }
    const CBallPreview& GetBallPreview() const { return m_Ball; }
    bool BallPoint(int* x, int* y) const;

private:
    void Change(int step);
    int HubOfKind() const;
    void InitBallTex();

    int m_aValues[kRows] = {};
    int m_aRows[kRows][2] = {};
    int m_nSpin = 0;
    uint8_t m_bEditable = 0;
    uint8_t m_bBeforeGame = 0;
    CBallPreview m_Ball;
};
