#pragma once
// CGVLeagueRankingMenu (menu 37): the GV league's online ranking, opened once the player has
// logged in to the online service from the league's hub. It shows the ranking six rows a page,
// filtered by country and by club (each filter a list that opens over the table), the user's own
// place under the page, and sends the league score: the score is cleared only once the service
// has taken it. The online utility sends the requests and writes the rows into the league ruler;
// the screen follows the lobby controller's status words (Lobby().m_nState and
// m_nProcessState). Leaving always logs out first and returns to the hub whether or not the
// logout succeeded.
//
// Touch variants: 0 the ranking (submit, the two filters, the page arrows, back); 1 the club
// list and 2 the country list (seven rows, their arrows and the close button).

#include "screens/menu/Menu.h"

struct stGVRankingItem;

class CGVLeagueRankingMenu : public CMenu {
public:
    enum { LIST_NONE = 0, LIST_COUNTRY = 1, LIST_CLUB = 2 };
    enum { VARIANT_MAIN = 0, VARIANT_CLUBS = 1, VARIANT_COUNTRIES = 2 };
    enum { ITEM_SUBMIT = 0, ITEM_COUNTRY = 1, ITEM_CLUB = 2, MAIN_ITEMS = 3 };
    // A list's seven rows, then its closing item.
    static constexpr int kListRows = 7, kCloseItem = 7, kListItems = 8;
    static constexpr int kPageRows = 6;
    static constexpr int kRowCount = 11, kOwnRow = 10;
    // Clubs of the ranking: ids 69..245, named by text 466 + id; the list's top row runs -1 (the
    // row for all clubs) to 176. Countries 1..83 of the online service, tops -1..82.
    static constexpr int kFirstClub = 69, kLastClub = 245, kClubNameText = 466;
    static constexpr int kClubTopLast = kLastClub - kFirstClub, kCountryTopLast = 82;
    static constexpr int kTitleText = 1601, kHeadingText = 1741, kAllText = 1717;

    explicit CGVLeagueRankingMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void UpdateKeypad() override;
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveDown() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void DrawCommandBar(CGraphics* g) override;
    bool IsAreaFocusable(int area) const override;
    void OnKeyBack() override;

    // The page's first rows of the shown filters: the ranking request of the current page.
    void RequestPage();
    // Back to the hub; the online service goes.
    void DoGoBack();

    int GetOpenList() const { return m_nOpenList; }
    int GetFirstRank() const { return m_nFirstRank; }
    int GetCountryListTop() const { return m_nCountryListTop; }
    int GetTeamListTop() const { return m_nTeamListTop; }
    int GetTeamFilter() const { return m_nTeamFilter; }
    int GetCountryFilter() const { return m_nCountryFilter; }
    bool IsRankingPending() const { return m_bRankingPending != 0; }
    // The club id of the club filter, -1 for all clubs; the country code of the country filter,
    // "" for all countries.
    int FilterClub() const;
    const char* FilterCountry() const;
    // The rows the screen draws (the league ruler's page and own row); null without a league.
    static stGVRankingItem* Rows();

private:
    bool Idle() const;
    bool Failed() const;
    void OpenList(int list);
    void CloseList();
    void ChooseListRow(int row);
    // The next rows (dir 1) or the ones before (-1): of the open list, else of the ranking.
    void Turn(int dir);
    // Starts the logout; the return follows in Update once it has ended.
    void Logout();
    void DrawTable(CGraphics* g);
    void DrawRow(CGraphics* g, const stGVRankingItem& row, int index, int x, int y, int w, int h, bool own);
    void DrawFilters(CGraphics* g);
    void DrawList(CGraphics* g);

    unsigned char m_bRankingPending = 0;
    int m_nOpenList = LIST_NONE;
    int m_nFirstRank = 0;
    int m_nCountryListTop = -1;
    int m_nTeamListTop = -1;
    int m_nTeamFilter = kAllText;
    int m_nCountryFilter = kAllText;
    int m_aNameScroll[kRowCount] = {};
    // The logout went to the login client, which the screen watches until it has ended.
    bool m_bWatchingLogout = false;
};
