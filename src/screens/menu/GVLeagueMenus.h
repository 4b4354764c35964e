#pragma once
// The GV league's own screens, on the league ruler (CTournament::GetGVLeague):
// - CGVLeagueMainMenu (menu 35), the league's hub: a column of items whose rows follow the round
//   (statistics from round 1 on, the change of club every fifth round), the user's club and the
//   next fixture, the league score, and the user's results scrolling up in the information zone.
// - CGVLeagueCalendarMenu (36): every round's fixture and result, dragged up and down.
// - CGVRuleMenu (42): the rules, looping up by themselves; next goes on to the club's choice.
// - CSubmitConfirmMenu (43): whether to go online to the ranking.
// - CGVLeagueStateMenu (38): built by the factory, never shown; it does nothing.

#include "screens/menu/Menu.h"

class CGVLeagueRuler;
class IMatchRuler;

class CGVLeagueMainMenu : public CMenu {
public:
    bool KeepsFocusOnReturn() const override { return true; }
    // The items, in the order of their rows.
    enum Item {
        ITEM_NEXT_MATCH = 0,
        ITEM_CALENDAR = 1,
        ITEM_STATISTICS = 2,
        ITEM_CHANGE_CLUB = 3,
        ITEM_RANKING = 4,
        ITEM_QUIT = 5,
        ITEM_COUNT = 6,
    };
    static constexpr int kItemText[ITEM_COUNT] = {112, 1163, 1171, 1164, 1166, 99};
    static constexpr int kTitleText = 1601;
    static constexpr int kScrollStart = 275;
    // The club may be changed in every round that is a positive multiple of this.
    static constexpr int kClubChangeRounds = 5;

    explicit CGVLeagueMainMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Whether an item has a row in a round, and the items of the rows in order (the count).
    static bool IsItemShown(int item, int round);
    static int VisibleItems(int round, int items[ITEM_COUNT]);
    // The item of a row in a round; -1 for a row past the last.
    static int RowToItem(int row, int round);
    // Readies the match context for the league's next match (the kit screen follows).
    void SetNextMatch();

    int GetInfoScroll() const { return m_nInfoScroll; }
    void SetInfoScroll(int y) { m_nInfoScroll = y; }

private:
    int CurrentRound() const;
    void DrawResults(CGraphics* g);

    int m_nInfoScroll = kScrollStart;
};

class CGVLeagueCalendarMenu : public CMenu {
public:
    static constexpr int kTitleText = 1602;
    static constexpr int kScrollTop = 45, kScrollBottom = -5804;
    // A key moves the list by this much.
    static constexpr int kKeyStep = 34;

    explicit CGVLeagueCalendarMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void UpdateKeypad() override;
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetScroll() const { return m_nScroll; }
    // Moves the list by dy and keeps it within its two ends.
    void ScrollBy(int dy);

private:
    int m_nScroll = kScrollTop;
};

class CGVRuleMenu : public CMenu {
public:
    static constexpr int kTitleText = 1601, kRulesText = 1170;
    static constexpr int kLinePitch = 16;
    static constexpr int kScrollStart = 150;

    explicit CGVRuleMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetScroll() const { return m_nScroll; }
    int GetLines() const { return m_nLines; }
    void SetLines(int lines) { m_nLines = lines; }
    // One frame of the climb: up a pixel, and once the first copy has passed the top the scroll
    // steps back by one copy, so the two copies loop without a jump.
    void Climb();
    // The scroll moved by a finger; the loop holds after it too.
    void ScrollBy(int dy);

private:
    void Wrap();

    int m_nScroll = kScrollStart;
    int m_nLines = 0;
};

class CSubmitConfirmMenu : public CMenu {
public:
    enum { ITEM_YES = 0, ITEM_NO = 1 };
    static constexpr int kTitleText = 1248, kQuestionText = 1179;

    explicit CSubmitConfirmMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
};

class CGVLeagueStateMenu : public CMenu {
public:
    explicit CGVLeagueStateMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override {}
    void UpdateKeypad() override {}
    void UpdateTouchpad() override {}
    void Paint(CGraphics*) override {}
    void OnEnter() override {}
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override {}
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics*) override {}
};
