#pragma once
// The player career's season end and record:
// - CBaLTransferPopupMenu (menu 95): at the end of every season the hero asks for a transfer
//   (the team picker lists every club) or stays, which starts the next season.
// - CBaLTransferResultMenu (menu 96): whether the picked club took him; the next season starts
//   either way.
// - CBaLTransferInfoMenu (menu 97): his career record, one line per season with his club and
//   matches, under the totals of all seasons.

#include "competition/MatchResult.h"
#include "screens/menu/MainMenu.h"

#include <vector>

class CBecomeLegend;

class CBaLTransferPopupMenu : public CMainMenu {
public:
    static const int kBaLTransferPopupMenuItem[2];
    static constexpr int kFadeFrames = 7;

    explicit CBaLTransferPopupMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void OnKeyBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

private:
    CBecomeLegend* m_pCareer;
    int m_nFrames;
};

class CBaLTransferResultMenu : public CMainMenu {
public:
    explicit CBaLTransferResultMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void OnKeyBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    bool IsMoved() const { return m_nResult != 0; }

private:
    CBecomeLegend* m_pCareer;
    uint8_t m_nResult;
};

class CBaLTransferInfoMenu : public CMainMenu {
public:
    static constexpr int kShownSeasons = 5;
    static constexpr int kLastFirstSeason = 15;

    explicit CBaLTransferInfoMenu(CMenuFactory* factory);

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    // The arrows (and the keyboard on them) move the list.
    void OnItemMoveUp() override { OnItemSlideDown(); }
    void OnItemMoveDown() override { OnItemSlideUp(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void OnItemSlideUp();
    void OnItemSlideDown();
    void DrawTeamFlag(CGraphics* g, int team, int x, int y);

    int GetFirstSeason() const { return m_nFirstSeason; }
    int GetTotal(int i) const { return m_aTotals[i]; }
    const std::vector<BaLHeroStatistic>& GetRecords() const { return m_aRecords; }

private:
    CBecomeLegend* m_pCareer;
    int m_nSeason;
    std::vector<BaLHeroStatistic> m_aRecords;
    // Goals, assists, rating sum (tenths), yellow cards, red cards.
    int m_aTotals[5];
    int m_nFirstSeason;
    bool m_bSliding;
    int m_nTouchX, m_nTouchY;
};
