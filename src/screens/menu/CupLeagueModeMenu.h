#pragma once
// CCupLeagueModeMenu (menu 12): which cup (factory mode 0) or which league (mode 1) to play. The
// competitions stand in a column of badges, the current one in the middle between its two
// neighbours; tapping a neighbour (or the arrow keys on it) turns the column, and so does a finger
// dragging it (a step every 99 pixels) or flicking it (three steps that slow down); tapping the
// middle one or "next" chooses it. Two boxes tell how many teams take part and how many matches the
// player's team plays at most. Choosing enters the competition kind and opens the load screen;
// back leaves the kind and returns to the game modes.

#include "screens/menu/DragFling.h"
#include "screens/menu/Menu.h"

class CCupLeagueModeMenu : public CMenu {
public:
    static constexpr int kCups = 6, kLeagues = 9;

    explicit CCupLeagueModeMenu(CMenuFactory* factory);

    void Update() override;
    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    // The competition kind of a choice of the current mode.
    int KindOf(int choice) const { return m_nLeagueMode ? 6 + choice : choice; }
    int GetLeagueMode() const { return m_nLeagueMode; }
    int GetPageIndex() const { return m_nPageIndex; }
    // The column's shift in pixels while a finger drags or a flick runs it.
    int GetOffset() const { return m_Drag.Offset(); }
    bool IsFlicking() const { return m_Drag.IsFlinging(); }
    static int TeamQuantity(int kind);
    static int TotalGames(int kind);

private:
    int Wrap(int v) const { return m_nItemCount > 0 ? ((v % m_nItemCount) + m_nItemCount) % m_nItemCount : 0; }

    int m_nLeagueMode = 0;
    int m_nTitleText;
    int m_nTextBase = 0;
    int m_aNameTexts[9] = {};
    bool InColumn(int x, int y) const;
    // Steps of the drag or the flick: negative up the column, positive down.
    void Step(int steps);

    int m_nPageIndex = 0;
    int m_nZoom = 0;
    // The drag and the flick of the column; whether the finger moved far enough to be no tap.
    CDragFling m_Drag;
    bool m_bDragMoved = false;
};
