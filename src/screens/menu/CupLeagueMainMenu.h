#pragma once
// CCupLeagueMainMenu (menu 19): the home screen of a running cup or league. Six buttons (next
// match, table or knock-out tree, top players, settings, save, quit); a header with the player's
// team, the round, the stage and the next fixture; and an information zone that shows one of six
// pages (table, fixtures, last results, scorers, assists, best players), scrolling upward by
// itself and following the finger. Each visit shows the next page; a page with nothing to show
// passes on at once. Once the competition is won or lost the first button is greyed.
//
// The competition debug panel (menu 118) opens with a left move only while the developer switch
// (the hidden developer cheat) is on.

#include "competition/MatchResult.h"
#include "screens/menu/Menu.h"

#include <vector>

class IMatchRuler;

class CCupLeagueMainMenu : public CMenu {
public:
    static constexpr int kButtons = 6;
    static constexpr int kScrollStart = 275;

    explicit CCupLeagueMainMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveLeft() override;
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    bool OnKeyHorizontal(int dx) override;
    void OnKeyBack() override {}
    bool IsAreaFocusable(int area) const override;
    bool KeepsFocusOnReturn() const override { return true; }

    int GetInfoPage() const { return m_nInfoPage; }
    void SetInfoPage(int page) { m_nInfoPage = page; }
    int GetInfoScroll() const { return m_nInfoScroll; }
    bool IsFinished() const { return m_bFinished != 0; }
    int GetMyRank() const { return m_nMyRank; }
    int GetButtonText(int item) const;
    // The standing line: its left text and right text (empty when none).
    void GetStanding(char* left, int leftSize, char* right, int rightSize) const;
    // The stage label of the header ("Quarter-finals" ...); -1 for none.
    int GetStageText() const;

private:
    bool IsLeague() const;
    // Draws the page in force at the scroll; false when the page had nothing to show.
    bool DrawInfoZone(CGraphics* g);
    bool DrawScoreInfo(CGraphics* g);
    bool DrawNextMatchInfo(CGraphics* g);
    bool DrawLastResultInfo(CGraphics* g);
    bool DrawPlayersInfo(CGraphics* g, const std::vector<_OnePlayerScore>& list, int title, bool tenths);
    void DrawNextMatch(CGraphics* g);
    void DrawPageTitle(CGraphics* g, int text);
    void DrawGroupHeader(CGraphics* g, int group, int y);
    // The matches of a round scrolling through the info box (a header before each group's pair
    // when grouped): fixtures, or results; the scroll starts over once the last has passed.
    void DrawFixtures(CGraphics* g, const MenuLayoutEntry& e, const std::vector<MatchResult>& list, bool groups,
                      uint16_t myTeam, bool results);
    // The screen y of a y of the page's own scale (the zone's top at 147, its bottom at 273).
    int ZoneY(int y) const;

    int m_nTitleText;
    std::vector<TeamSortItem> m_aTable;
    IMatchRuler* m_pRuler = nullptr;
    std::vector<_OnePlayerScore> m_aScorers, m_aAssisters, m_aBestPlayers;
    int m_nInfoPage = 0;
    int m_nInfoScroll = 0;
    uint8_t m_bFinished = 0;
    int m_nMyRank = 0;
};
