#pragma once
// The player career's hub (menu 93) and its popups. Every career screen comes back here: the
// hub plays the next day of the career calendar as the hero, opens the player, team and league
// popups whose leaves lead to the career's information screens, and saves or quits through the
// confirm screen. The right half shows the next match, the club's league place and the six
// scrolling information pages of the career hubs' base.
//
// The popups replace the hub's button column while open; a popup's row may open a nested one,
// and the column always lists the innermost. The national team's rows are drawn disabled and do
// nothing until the hero has been called up.

#include "competition/MatchResult.h"
#include "screens/menu/MainMenu.h"

#include <vector>

class CBecomeLegend;

class CBecomeLegendMenu : public CComposeMainMenu {
public:
    static constexpr int kItems = 8;
    // The text of the national team's rows, blocked until the call-up.
    static constexpr int kNationalText = 1300;
    static const int becomeLegendMenuItem[kItems];

    explicit CBecomeLegendMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveLeft() override;
    void OnItemPressed() override { DoGoNext(); }
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    // The button column as a grid of two columns, from the screen's areas.
    void DrawItems(CGraphics* g) override;
    bool IsAreaFocusable(int area) const override;
    void OnKeyBack() override;

    void DoGoNext() override;
    void DoDrawItems(CGraphics* g) override;
    void DrawScoreInfo(CGraphics* g) override;
    void DrawNextMatchInfo(CGraphics* g) override;
    void DrawStrikersInfo(CGraphics* g) override;
    void DrawAssistsInfo(CGraphics* g) override;
    void DrawBestplayersInfo(CGraphics* g) override;

    int GetLeaguePosition() const { return m_nLeaguePosition; }
    int GetWeek() const { return m_nWeek; }
    const char* GetSeasonLabel() const { return m_szSeason; }
    const std::vector<_OnePlayerScore>& GetScorers() const { return m_aScorers; }
    // The rows the button column shows now (the innermost popup's with its back row, or the hub's).
    int GetShownRowCount() const;

private:
    void DrawPlayers(CGraphics* g, const std::vector<_OnePlayerScore>& list, int title, bool tenths);
    void DrawPageTitle(CGraphics* g, int text);

    CBecomeLegend* m_pCareer;
    std::vector<_OnePlayerScore> m_aScorers;
    std::vector<_OnePlayerScore> m_aAssists;
    std::vector<_OnePlayerScore> m_aBest;
    int m_nLeaguePosition;
    int m_nWeek;
    char m_szSeason[16];
};

// The player popup: the hero card, his career record, his season statistics (a nested popup:
// club or national team), the trophy cabinet and his growth.
class CBalPlayerInfoMiniMenu : public CMiniMenu {
public:
    CBalPlayerInfoMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    void GoNext(int item) override;
};

// The season statistics' choice: the club or the national team.
class CBaLIndividualMiniMenu : public CMiniMenu {
public:
    CBaLIndividualMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    void GoNext(int item) override;
};

// The team popup: the hero's club or his national team, each opening the club popup.
class CBalTeamInfoMiniMenu : public CMiniMenu {
public:
    CBalTeamInfoMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    void GoNext(int item) override;
};

// The club popup: the team's season results or its squad (the factory mode names the team).
class CBaLClubInfoMiniMenu : public CMiniMenu {
public:
    CBaLClubInfoMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    void GoNext(int item) override;
};

// The league popup: one row per competition of the career season, each opening the rank popup.
class CBaLLeagueInfoMiniMenu : public CMiniMenu {
public:
    CBaLLeagueInfoMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    void GoNext(int item) override;
};

// The rank popup: the competition's table or tree, and its top players.
class CBaLRankMiniMenu : public CMiniMenu {
public:
    CBaLRankMiniMenu(CComposeMainMenu* hub, CMenuFactory* factory);
    void GoNext(int item) override;
};
