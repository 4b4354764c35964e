#pragma once
// COptionsMenu (menu 23): the player's settings. Opened from the title screen and, during a
// match, from the pause screen (factory mode 3). Every change takes effect at once; next keeps
// the values and writes them to the settings block of the save, back restores the values the
// screen found on entry. Five rows a page: the front end shows ten rows on two pages (touch
// variant 0), a match seven (variant 1), a penalty shoot-out match four (variant 2).

#include "screens/menu/Menu.h"

class COptionsMenu : public CMenu {
public:
    enum OptionRow {
        ROW_MATCH_LENGTH = 0,
        ROW_DIFFICULTY = 1,
        ROW_LANGUAGE = 2,
        ROW_MUSIC = 3,
        ROW_VOICE = 4,
        ROW_EFFECTS = 5,
        ROW_CAMERA = 6,
        ROW_NEWS_FEED = 7,
        ROW_FLOAT_PAD = 8,
        ROW_PLAYER_SWITCH = 9,
        ROW_SHAKE_SPRINT = 10,
        ROW_COUNT = 11,
    };
    static constexpr int kRowsPerPage = 5;
    static constexpr int kMaxItems = 10;

    explicit COptionsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemMoveDown() override;
    void OnItemMoveUp() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    bool IsAreaFocusable(int area) const override;
    bool OnKeyHorizontal(int dx) override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The row of item i of the list in force; -1 outside it.
    int GetItem(int i) const;
    int GetItemText(int i) const;
    int GetItemValueCount(int i) const;
    int GetItemValueText(int i) const;
    int GetItemValue(int i) const;
    void SetItemValue(int i, int v);
    int GetItemCount() const { return m_nListCount; }
    int GetPage() const { return m_nPage; }
    int GetPageCount() const { return m_nListCount > kRowsPerPage ? 2 : 1; }
    int GetRowValue(int row) const { return row >= 0 && row < ROW_COUNT ? m_nValue[row] : -1; }
    int GetRowValueCount(int row) const;
    // Applies the value of the current item's row.
    void UpdateOption();
    void BackToDefault();
    void Save();
    void SwitchLanguage(int language);

private:
    bool InMatch() const;
    bool InMultiplayer() const { return m_pMPManager != nullptr; }
    void StepValue(int delta);
    // The item of the current row on its page.
    int CurrentListItem() const { return m_nCurrentItem + kRowsPerPage * m_nPage; }

    // The one font of the row labels: the largest with which every label of the list fits.
    int ChooseLabelFont();

    int m_nLabelFont = 0;
    int m_nValue[ROW_COUNT] = {};
    int m_nEntryValue[ROW_COUNT] = {};
    int m_nShakeCount = 0;
    const int* m_pList;
    int m_nListCount;
    int m_nPage = 0;
};
