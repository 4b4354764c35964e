#pragma once
// CMasterLeagueMenu (menu 79): the manager career's hub. The season is played from here one day
// at a time; the other buttons open the calendar, the popups of the club's own records, of the
// three competitions and of the transfer market (only in the transfer weeks), the settings, and
// the save and quit questions. The right column shows the next match, the league position, the
// money, the season and week, and an information zone cycling through six pages, one per visit.
// The career is saved on every entry when its auto-save is on.
//
// The popups (CMiniMenu) replace the button column in place and stay open while a screen opened
// from them is shown, so coming back shows the same level.

#include "competition/MatchResult.h"
#include "screens/menu/MainMenu.h"

#include <vector>

class IMatchRuler;

class CMasterLeagueMenu : public CComposeMainMenu {
public:
    static constexpr int kItems = 8;
    static const int kMasterLeagueMenuTextID[kItems];
    // The transfer button and its place in the column.
    static constexpr int kTransferText = 1381, kTransferItem = 4;
    static constexpr int kChampionsText = 1836, kChampionsItem = 2;

    explicit CMasterLeagueMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveLeft() override;
    void OnItemPressed() override { DoGoNext(); }
    void GoBack() override;
    // Escape closes one popup level; it never leaves the career (that is the quit button's,
    // which asks first).
    void OnKeyBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DoGoNext() override;
    void DoDrawItems(CGraphics* g) override;
    void DrawScoreInfo(CGraphics* g) override;
    void DrawNextMatchInfo(CGraphics* g) override;
    void DrawStrikersInfo(CGraphics* g) override;
    void DrawAssistsInfo(CGraphics* g) override;
    void DrawBestplayersInfo(CGraphics* g) override;

    // The transfer weeks (0-based): 0..8, 25..29 and 45..47.
    static bool IsTransferWeek(int week);

    // The blocked button (the transfer button outside the transfer weeks, the champions cup
    // item when the club does not play it): its text (-1 none); the index is the base's.
    int GetMyRank() const { return m_nMyRank; }
    int GetWeekIndex() const { return m_nWeekIndex; }
    const char* GetSeasonText() const { return m_szSeasonText; }
    int GetPageCounter() const { return m_nPageCounter; }
    const std::vector<_OnePlayerScore>& GetScorers() const { return m_aScorers; }
    const std::vector<_OnePlayerScore>& GetAssisters() const { return m_aAssisters; }
    const std::vector<_OnePlayerScore>& GetBestPlayers() const { return m_aBestPlayers; }

private:
    // The next-day button: pending transfers, a match, a day without one, or the season's end.
    void NextDay();
    // One page of players: the entries before the first of value 0, at most 20.
    void DrawPlayerPage(CGraphics* g, int title, const std::vector<_OnePlayerScore>& list, bool tenths);
    // Skips to the next page at once (a page with nothing to show).
    void SkipPage();

    IMatchRuler* m_pRuler;
    int m_nMyRank;
    std::vector<_OnePlayerScore> m_aScorers;
    std::vector<_OnePlayerScore> m_aAssisters;
    std::vector<_OnePlayerScore> m_aBestPlayers;
    char m_szSeasonText[16] = {};
    signed char m_nWeekIndex;
    int m_nPageCounter;
};

// My club: season results, squad, trophies.
class CMLMyInfoMiniMenu : public CMiniMenu {
public:
    static const int kMyInfoMinuMenuTextID[3];
    CMLMyInfoMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    void GoNext(int item) override;
};

// The competitions: league, league cup, champions cup (blocked when the club is not in it);
// each opens the second level in its factory mode.
class CMLLeagueInfoMiniMenu : public CMiniMenu {
public:
    static const int MLLeagueInfoMenuTextID[3];
    CMLLeagueInfoMiniMenu(CMasterLeagueMenu* hub, CMenuFactory* factory);
    ~CMLLeagueInfoMiniMenu() override;
    void GoNext(int item) override;

private:
    // The blocked item belongs to the hub's base, which still stands while the hub's destruction
    // deletes this popup: it is restored through the base.
    CComposeMainMenu* m_pMLHub;
    int m_nSavedBlockedText;
    int m_nSavedBlockedIndex;
};

// One competition's table or tree, top players and team records.
class CMLRankMiniMenu : public CMiniMenu {
public:
    static const int MLRankMenuTextID[3];
    CMLRankMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    void GoNext(int item) override;
};

// The transfer market: buy, release, pending transfers.
class CMLTransferMiniMenu : public CMiniMenu {
public:
    static const int MLTransferMenuTextID[3];
    CMLTransferMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    void GoNext(int item) override;
};
