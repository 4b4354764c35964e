/*
 * Runs the home page of a cup or league: six buttons, a header with the next fixture, a line with
 * the team's standing and a scrolling zone with six information pages. OnEnter takes the ruler
 * from the current tournament and stores the table and three player lists, which the pages then
 * read until the next entry; OnExit drops the ruler. GoNext turns the chosen button into a change
 * of screen. Drawing also moves state: DrawItems scrolls the zone by one pixel, and a page with
 * nothing to show passes its turn to the next.
 */
#include "screens/menu/CupLeagueMainMenu.h"

#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/CupLeagueDraw.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_CUP_LEAGUE_MAIN, CCupLeagueMainMenu);

namespace {

// The cup and league labels differ in the second button alone. The order is that of kButtonAreas
// and of the cases in GoNext, so a button that moves must move in all of them.
const int kCupMenuTextID[6] = {112, 1845, 1302, 125, 1339, 99};
const int kLeagueMenuTextID[6] = {112, 1842, 1302, 125, 1339, 99};
const char* const kButtonAreas[6] = {"play", "table", "topten", "settings", "save", "quit"};

constexpr int kLastResultsTitle = 127;
constexpr int kOverText = 1365, kCupRoundText = 1790;
constexpr int kStageReachedText = 1791, kOutInGroupsText = 1837;
// Stage names by teams left: final (2), semi-finals (4), quarter-finals (8), last sixteen (16).
constexpr int kFinalText = 1856, kSemiText = 1855, kQuarterText = 1854, kLastSixteenText = 1853;
constexpr int kTeamsLeftText = 1031, kCupChampionsText = 1032;
// The developer switch: the hidden cheat that opens the developer panels.
constexpr int kCupDeveloperCheat = 2;
// Rows of the information zone.
constexpr int kCupRow = 32, kCupPlayerRow = 25;
// The zone's top edge on the page's own scale (its bottom at 273).
constexpr int kCupZoneTop = 147;

int StageTextOfTeamsLeft(int teams)
{
    switch (teams) {
    case 2: return kFinalText;
    case 4: return kSemiText;
    case 8: return kQuarterText;
    case 16: return kLastSixteenText;
    // Any other number has no name of its own; GetStanding then writes the count itself, as for 32
    // teams.
    default: return -1;
    }
}

} // namespace

CCupLeagueMainMenu::CCupLeagueMainMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nTitleText = 76;
    m_nItemCount = kButtons;
    m_nCurrentItem = -1;
    m_bNextShown = m_bBackShown = false;
    SetMenuSFXFlag(96);
}

bool CCupLeagueMainMenu::IsLeague() const
{
    // Without a game or a tournament the answer is false, so the page falls back to the cup's
    // title and labels.
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    return t && t->IsLeague();
}

int CCupLeagueMainMenu::GetButtonText(int item) const
{
    if (item < 0 || item >= kButtons)
        return -1;
    return IsLeague() ? kLeagueMenuTextID[item] : kCupMenuTextID[item];
}

void CCupLeagueMainMenu::OnEnter()
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    m_pRuler = t ? t->GetCurTournament() : nullptr;
    m_nTitleText = IsLeague() ? MenuText::kLeagueTitle : MenuText::kCupTitle;
    m_nCurrentItem = -1;
    m_nItemCount = kButtons;
    m_bNextShown = m_bBackShown = false;
    // OnExit counts on without a limit, so the page is brought back into 0..5 here: 6 becomes 0,
    // and even -1 would become 5.
    m_nInfoPage = ((m_nInfoPage % 6) + 6) % 6;
    m_nInfoScroll = kScrollStart;
    m_aTable.clear();
    m_aScorers.clear();
    m_aAssisters.clear();
    m_aBestPlayers.clear();
    m_bFinished = 0;
    m_nMyRank = 0;
    if (m_pRuler) {
        m_aTable = m_pRuler->GetTeamSorted();
        m_pRuler->GetPlayerSorted(m_aScorers, SORT_BY_GOALS);
        m_pRuler->GetPlayerSorted(m_aAssisters, SORT_BY_ASSISTS);
        m_pRuler->GetPlayerSorted(m_aBestPlayers, SORT_BY_SCORE);
        m_bFinished = (m_pRuler->IsWin() || m_pRuler->IsGameOver()) ? 1 : 0;
        // The value has two readings in GetStanding: in a league or group stage it is a place in
        // the table counted from 1, in a knock-out it is the round the team reached.
        m_nMyRank = m_pRuler->GetRankingRound(m_pRuler->GetMyTeamId());
    }
    // IsAreaFocusable reads m_bFinished, so that is settled before the focus is reset.
    ResetFocus();
}

void CCupLeagueMainMenu::OnExit()
{
    m_pRuler = nullptr;
    // The next visit opens on the following information page.
    ++m_nInfoPage;
}

void CCupLeagueMainMenu::Update()
{
    // The base class goes first, so that a choice of the first button made there is taken back in
    // the same tick.
    CMenu::Update();
    // The first button cannot be chosen once the competition is over.
    if (m_bFinished && m_nCurrentItem == 0)
        m_nCurrentItem = -1;
}

void CCupLeagueMainMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || !pad->IsPressed())
        return;
    const _TouchPoint p = pad->GetPosition();
    const MenuLayoutEntry* e = GetLayout("info");
    // A drag that lies inside the zone moves the page by the finger's own travel since the last
    // position. Pulled down beyond kScrollStart it is put at 260, so the page cannot be dragged
    // out of reach below the zone. The added pixel further down cancels the one DrawItems takes
    // off per draw, and applies to a touch anywhere on the screen.
    if (e && pad->IsMoving() && p.x >= e->x && p.x < e->x + e->w && p.y >= e->y && p.y < e->y + e->h) {
        m_nInfoScroll += p.y - pad->GetLastPosition().y;
        if (m_nInfoScroll >= kScrollStart + 1)
            m_nInfoScroll = 260;
    }
    // A resting finger holds the page still.
    ++m_nInfoScroll;
}

void CCupLeagueMainMenu::OnItemMoveLeft()
{
    if (m_pGame && m_pGame->IsCheatOn(kCupDeveloperCheat))
        m_pFactory->ChangeMenu(MENU_ML_CHEAT, 0, 0);
}

bool CCupLeagueMainMenu::IsAreaFocusable(int area) const
{
    // Once the competition is over the first button takes no focus.
    if (m_bFinished && area >= 0 && area == FindArea(kButtonAreas[0]))
        return false;
    return CMenu::IsAreaFocusable(area);
}

bool CCupLeagueMainMenu::OnKeyHorizontal(int dx)
{
    // True tells the caller that the key was used. Without the developer switch, or for a move to
    // the right, the key is left to the caller.
    if (dx < 0 && m_pGame && m_pGame->IsCheatOn(kCupDeveloperCheat)) {
        OnItemMoveLeft();
        return true;
    }
    return false;
}

// The item number picks the case in the order of kButtonAreas. A refused press clears the
// selection and stays on the page; the confirm sound at the end is played on those paths too.
void CCupLeagueMainMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    IMatchRuler* r = m_pRuler;
    switch (m_nCurrentItem) {
    case 0: {
        // The table becomes the current page even if the press is then refused. When the screen is
        // left, OnExit counts on to 1, so the user comes back to the fixtures.
        m_nInfoPage = 0;
        if (!r || r->IsWin()) {
            m_nCurrentItem = -1;
            break;
        }
        // The current round counts from 0, so in a league of 38 rounds the value 38 means all are
        // played. The team at the top is then champion and has no match to start.
        if (IsLeague() && r->GetCurRound() == r->GetTotalRound()) {
            const std::vector<TeamSortItem>& table = r->GetTeamSorted();
            if (!table.empty() && table[0].teamId == r->GetMyTeamId()) {
                m_nCurrentItem = -1;
                break;
            }
        }
        // A finished league has no fixture left to play.
        if (m_bFinished) {
            m_nCurrentItem = -1;
            break;
        }
        const Match m = r->GetCurMatch();
        // With either side open there is no match to prepare, so this is tested before any match
        // data is written.
        if (m.homeTeam == kNoTeam || m.awayTeam == kNoTeam) {
            m_nCurrentItem = -1;
            break;
        }
        // The factory and the device both get the match before the screen changes, so that the
        // data is in place for what follows. Without a device the teams are still set in the
        // factory and the next screen opens.
        m_pFactory->SetMatchInfo(m.homeTeam, m.awayTeam);
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        if (CDevice* device = ai ? ai->GetDevice() : nullptr) {
            _NewMatchInfo& info = device->m_NewMatchInfo;
            info.teamId[0] = int16_t(m.homeTeam);
            info.teamId[1] = int16_t(m.awayTeam);
            info.stadium = int16_t(CDataBase::GetTeamHomeStadium(m.homeTeam));
            info.weather = r->GetWeather();
            info.night = r->GetDayNight();
            // The competition's ball: the one chosen in its settings, else its usual ball (a ruler
            // with no ball chosen would send the match looking for a ball that does not exist).
            CTournament* t = CTournament::GetTournament();
            // The value passes through a signed byte first: 255 turns into -1 before it is widened
            // to 16 bits, instead of staying 255.
            info.ballType = int16_t(static_cast<signed char>(t ? t->GetBallType() : r->GetBallType()));
            info.matchType = r->GetMatchType();
            info.difficulty = r->GetDifficult();
            info.matchLength = r->GetTimeType();
        }
        m_pFactory->ChangeMenu(MENU_NEXT_MATCH, 0, 0);
        break;
    }
    case 1:
        if (!r)
            break;
        // A league shows its table at any time. A cup shows the group tables while the groups are
        // played, and the tree from the knock-out on, also after the last round.
        if (IsLeague() || (r->GetCurRound() != r->GetTotalRound() && !r->IsElimination()))
            m_pFactory->ChangeMenu(MENU_ML_TEAM_RANK, 0, 0);
        else
            m_pFactory->ChangeMenu(MENU_TEAM_TREE, 0, 0);
        break;
    case 2:
        m_pFactory->ChangeMenu(MENU_TOP_TEN, 0, 0);
        break;
    case 3:
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_SETTINGS, 0, 0);
        break;
    case 4:
        // The mode must be set before the change, because the confirm screen works out its
        // question from it on entry.
        m_pFactory->SetFactoryMode(FACTORY_MODE_COMPETITION_SAVE);
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
        break;
    case 5:
        // With the mode cleared, no mode left from an earlier question can decide this one; the
        // confirm screen goes by the screen it was opened from.
        m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
        break;
    default:
        break;
    }
    PlaySound(SFX_CONFIRM);
}

void CCupLeagueMainMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, m_nTitleText); }

int CCupLeagueMainMenu::GetStageText() const
{
    IMatchRuler* r = m_pRuler;
    if (!r || r->GetCurRound() >= r->GetTotalRound() || !r->IsElimination())
        return -1;
    // With 7 rounds in all and the current one at 5, two are left, which gives the semi-finals.
    // More than four left has no stage name, so the header shows none.
    const int left = r->GetTotalRound() - r->GetCurRound();
    if (left < 1 || left > 4)
        return -1;
    // One round left is the final, two the semi-finals, ...
    static const int kByRoundsLeft[5] = {-1, kFinalText, kSemiText, kQuarterText, kLastSixteenText};
    return kByRoundsLeft[left];
}

// Both texts start empty, so a case that fills one side leaves the other blank. The order of the
// tests matters: league first, then a running group stage, a running knock-out, a cup won, and
// last a cup the team is out of.
void CCupLeagueMainMenu::GetStanding(char* left, int leftSize, char* right, int rightSize) const
{
    left[0] = right[0] = 0;
    IMatchRuler* r = m_pRuler;
    if (!r)
        return;
    auto knockOut = [&](int round) {
        // Each fixture stands for two teams still in: 4 fixtures make 8 teams, the quarter-finals.
        const int teams = 2 * int(r->GetRoundMatchResults(round).size());
        const int stage = StageTextOfTeamsLeft(teams);
        std::snprintf(left, size_t(leftSize), "%s", StringInGame::GetText(kStageReachedText));
        if (stage >= 0)
            std::snprintf(right, size_t(rightSize), "%s", StringInGame::GetText(stage));
        else
            std::snprintf(right, size_t(rightSize), "%s %d", StringInGame::GetText(kTeamsLeftText), teams);
    };
    if (IsLeague()) {
        std::snprintf(left, size_t(leftSize), "%s %d", StringInGame::GetText(MenuText::kPosition), m_nMyRank);
    } else if (!r->IsGameOver() && !r->IsElimination()) {
        // Ranks run on through groups of four: rank 6 gives (6 - 1) % 4 + 1 = 2 and 'A' + 5 / 4,
        // so second in group B. A rank of 0 or less counts as 1, which keeps the letter from
        // falling before A.
        const int rank = m_nMyRank > 0 ? m_nMyRank : 1;
        std::snprintf(left, size_t(leftSize), "%s %d", StringInGame::GetText(MenuText::kPosition), (rank - 1) % 4 + 1);
        std::snprintf(right, size_t(rightSize), "%s %c", StringInGame::GetText(MenuText::kGroup), 'A' + (rank - 1) / 4);
    } else if (!r->IsGameOver()) {
        knockOut(r->GetRankingRound(r->GetMyTeamId()));
    } else if (r->IsWin()) {
        std::snprintf(left, size_t(leftSize), "%s", StringInGame::GetText(kStageReachedText));
        std::snprintf(right, size_t(rightSize), "%s", StringInGame::GetText(kCupChampionsText));
    } else {
        const int round = r->GetRankingRound(r->GetMyTeamId());
        // A team whose last round is the one that ended the groups did not reach the knock-out;
        // otherwise the size of that round names the stage.
        if (round == r->GroupEndRound())
            std::snprintf(left, size_t(leftSize), "%s", StringInGame::GetText(kOutInGroupsText));
        else
            knockOut(round);
    }
}

// Pages are laid out on a fixed scale on which the zone begins at 147, and are moved here to where
// the layout really puts it. With the zone at 100, a page y of 160 becomes 113. The scroll value
// stays on the fixed scale, so the tests for the end of a page don't depend on the layout's
// position.
int CCupLeagueMainMenu::ZoneY(int y) const
{
    const MenuLayoutEntry* e = GetLayout("info");
    return e ? y - kCupZoneTop + e->y : y;
}

void CCupLeagueMainMenu::DrawPageTitle(CGraphics* g, int text)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* e = GetLayout("info");
    if (!e)
        return;
    // The title sits at the scroll position itself and moves with the page; the rows start one row
    // below it.
    Text(g, Font(FONT_BODY), text, e->x + e->w / 2, ZoneY(m_nInfoScroll) + 4, CGraphics::HCENTER | CGraphics::TOP, kTeal);
}

// Takes y on the page's scale and converts it itself, so callers must not pass it through ZoneY
// first. It draws without a visibility test and relies on the clip set by DrawInfoZone.
void CCupLeagueMainMenu::DrawGroupHeader(CGraphics* g, int group, int y)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* e = GetLayout("info");
    if (!e)
        return;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s %c", StringInGame::GetText(MenuText::kGroup), 'A' + group);
    g->SetARGBColor(kPanelBorder);
    g->FillRect(e->x + 6, ZoneY(y) + 2, e->w - 12, kCupRow - 4);
    Text(g, Font(FONT_BODY), buf, e->x + e->w / 2, ZoneY(y) + kCupRow / 2, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
}

// Returns false when there is no table to show: no ruler, all rounds played, a knock-out or an
// empty list. It needs the zone's layout entry, which DrawInfoZone has looked up before calling.
bool CCupLeagueMainMenu::DrawScoreInfo(CGraphics* g)
{
    using namespace MenuStyle;
    IMatchRuler* r = m_pRuler;
    if (!r || r->GetCurRound() == r->GetTotalRound() || r->IsElimination() || m_aTable.empty())
        return false;
    const MenuLayoutEntry* e = GetLayout("info");
    DrawPageTitle(g, MenuText::kTableTitle);
    const bool league = IsLeague();
    const uint16_t mine = r->GetMyTeamId();
    int rows = 0;
    char buf[16];
    for (size_t k = 0; k < m_aTable.size(); ++k) {
        // In a cup every fourth team opens a group, and its header takes a row of its own. Team 4
        // opens group B in slot 6, after the title, the first header and four teams.
        if (!league && k % 4 == 0) {
            DrawGroupHeader(g, int(k / 4), m_nInfoScroll + kCupRow * (rows + 1));
            ++rows;
        }
        const int y = ZoneY(m_nInfoScroll + kCupRow * (rows + 1));
        // The row is counted before the test that may skip it, otherwise the rows below would
        // slide up as soon as one left the zone.
        ++rows;
        if (y < e->y - kCupRow || y > e->y + e->h)
            continue;
        const TeamSortItem& item = m_aTable[k];
        const bool my = item.teamId == mine;
        // Places start again in each group: index 5 is sixth in a league but second in its group
        // in a cup.
        std::snprintf(buf, sizeof buf, "%d", league ? int(k) + 1 : int(k % 4) + 1);
        Text(g, Font(FONT_BODY), buf, e->x + 22, y + 16, CGraphics::HCENTER | CGraphics::VCENTER, my ? kGold : kText);
        CupLeagueDraw::SmallFlag(g, m_pFactory, item.teamId, e->x + 40, y);
        const char* abbr = CDataBase::GetTeamAbbrName(item.teamId);
        Text(g, Font(FONT_BODY), abbr ? abbr : "", e->x + 100, y + 16, CGraphics::LEFT | CGraphics::VCENTER,
             my ? kGold : kText);
        std::snprintf(buf, sizeof buf, "%d", int(item.points));
        Text(g, Font(FONT_BODY), buf, e->x + e->w - 30, y + 16, CGraphics::HCENTER | CGraphics::VCENTER, my ? kGold : kText);
    }
    // The page starts over once its last row has passed the top of the zone. A league of 20 takes
    // 32 * 21 = 672 pixels, so this happens when the scroll falls below 149 - 672 = -523.
    if (m_nInfoScroll + kCupRow * (rows + 1) < kCupZoneTop + 2)
        m_nInfoScroll = kScrollStart;
    return true;
}

// Returns true on each path, even with nothing but the title to show, so the search for a page
// with content stops here at the latest.
bool CCupLeagueMainMenu::DrawNextMatchInfo(CGraphics* g)
{
    IMatchRuler* r = m_pRuler;
    const MenuLayoutEntry* e = GetLayout("info");
    if (!e)
        return true;
    DrawPageTitle(g, MenuText::kFixturesTitle);
    if (!r)
        return true;
    const MatchResultList& list = r->GetCurRoundMatchResults();
    const bool groups = !IsLeague() && r->GetCurRound() != r->GetTotalRound() && !r->IsElimination();
    DrawFixtures(g, *e, list, groups, r->GetMyTeamId(), false);
    return true;
}

bool CCupLeagueMainMenu::DrawLastResultInfo(CGraphics* g)
{
    IMatchRuler* r = m_pRuler;
    if (!r || r->GetCurRound() == 0)
        return false;
    const MatchResultList& list = r->GetLastRoundMatchResults();
    // The first result speaks for the whole round: if it has not ended, the page is passed over.
    if (list.empty() || list[0].IsUnEnd())
        return false;
    const MenuLayoutEntry* e = GetLayout("info");
    if (!e)
        return true;
    DrawPageTitle(g, kLastResultsTitle);
    // The last round was a group round when the current one is at most the first after the groups.
    const bool groups = !IsLeague() && r->IsGrouped() && int(r->GetCurRound()) <= r->GroupEndRound() + 1;
    // If the groups end with round 2, a current round of 3 still shows results under group
    // headers, and 4 no longer does.
    DrawFixtures(g, *e, list, groups, r->GetMyTeamId(), true);
    return true;
}

void CCupLeagueMainMenu::DrawFixtures(CGraphics* g, const MenuLayoutEntry& e, const std::vector<MatchResult>& list,
                                      bool groups, uint16_t myTeam, bool results)
{
    int rows = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        // Four teams play two matches a round, so every second fixture opens a group: index 2
        // gives group B. The list must therefore come in group order.
        if (groups && i % 2 == 0) {
            DrawGroupHeader(g, int(i / 2), m_nInfoScroll + kCupRow * (rows + 1));
            ++rows;
        }
        const int y = ZoneY(m_nInfoScroll + kCupRow * (rows + 1));
        ++rows;
        if (y < e.y - kCupRow || y > e.y + e.h)
            continue;
        CupLeagueDraw::Fixture(g, m_pFactory, Font(MenuStyle::FONT_BODY), list[i], e.x + 6, y - 1, e.w - 12, myTeam,
                               results);
    }
    // Restarts by the same rule as the table page; headers count as rows here too.
    if (m_nInfoScroll + kCupRow * (rows + 1) < kCupZoneTop + 2)
        m_nInfoScroll = kScrollStart;
}

bool CCupLeagueMainMenu::DrawPlayersInfo(CGraphics* g, const std::vector<_OnePlayerScore>& list, int title, bool tenths)
{
    using namespace MenuStyle;
    // The best player is expected first, so a first value of zero means that nobody has one yet
    // and the page is passed over.
    if (list.empty() || list[0].value == 0)
        return false;
    const MenuLayoutEntry* e = GetLayout("info");
    if (!e)
        return true;
    DrawPageTitle(g, title);
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    char buf[32];
    int n = 0;
    // Ends after 20 players or at the first zero. n also counts rows outside the zone, since the
    // height of the page is worked out from it.
    for (size_t k = 0; k < list.size() && k < 20 && list[k].value != 0; ++k, ++n) {
        const int y = ZoneY(m_nInfoScroll + kCupPlayerRow * (int(k) + 1) + 2);
        if (y < e->y - kCupPlayerRow || y > e->y + e->h)
            continue;
        const int player = list[k].playerId;
        std::snprintf(buf, sizeof buf, "%d", int(k) + 1);
        Text(g, Font(FONT_BODY), buf, e->x + 18, y + 10, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
        const char* name = CDataBase::GetPlayerName(player);
        FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), name ? name : "", e->x + 36, y + 10, 130, false, kText);
        int team = t ? t->GetPlayerCurTeamID(player) : 0xFFFF;
        // The competition's own record of the player's team comes first; 0xFFFF means it has none,
        // and the team is then read from the database. The record is zeroed beforehand, so a load
        // that fills nothing leaves team 0 and not stray memory.
        if (team == 0xFFFF) {
            _PlayerDataBase record;
            std::memset(static_cast<void*>(&record), 0, sizeof record);
            CDataBase::LoadPlayerDataBase(player, &record);
            team = record.teamId;
        }
        const char* abbr = CDataBase::GetTeamAbbrName(team);
        Text(g, Font(FONT_SMALL), abbr ? abbr : "", e->x + 178, y + 10, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        const int v = list[k].value;
        // Scores are kept in tenths to avoid fractions: 87 is shown as 8 and 7 with the language's
        // decimal sign between them.
        if (tenths)
            std::snprintf(buf, sizeof buf, "%d%s%d", v / 10, StringInGame::GetText(MenuText::kDecimal), v % 10);
        else
            std::snprintf(buf, sizeof buf, "%d", v);
        Text(g, Font(FONT_BODY), buf, e->x + e->w - 24, y + 10, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    }
    // For 20 players the page is 25 * 21 = 525 pixels long and starts over when the scroll reaches
    // 148 - 525 = -377.
    if (kCupPlayerRow * n + m_nInfoScroll + kCupPlayerRow <= kCupZoneTop + 1)
        m_nInfoScroll = kScrollStart;
    return true;
}

bool CCupLeagueMainMenu::DrawInfoZone(CGraphics* g)
{
    const MenuLayoutEntry* e = GetLayout("info");
    if (!e)
        return true;
    MenuStyle::Panel(g, *e);
    // The clip lies one pixel inside the panel, so rows cut off at the edges don't paint over its
    // border. It is reset after the switch, whichever page was drawn.
    g->SetClip(e->x + 1, e->y + 1, e->w - 2, e->h - 2);
    bool shown = true;
    switch (m_nInfoPage) {
    case 0: shown = DrawScoreInfo(g); break;
    case 1: shown = DrawNextMatchInfo(g); break;
    case 2: shown = DrawLastResultInfo(g); break;
    case 3: shown = DrawPlayersInfo(g, m_aScorers, MenuText::kScorersTitle, false); break;
    case 4: shown = DrawPlayersInfo(g, m_aAssisters, MenuText::kAssistsTitle, false); break;
    case 5: shown = DrawPlayersInfo(g, m_aBestPlayers, MenuText::kBestTitle, true); break;
    default: break;
    }
    g->ResetClip();
    if (!shown)
        m_nInfoPage = (m_nInfoPage + 1) % 6;
    return shown;
}

void CCupLeagueMainMenu::DrawNextMatch(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* e = GetLayout("header");
    if (!e || !m_pRuler)
        return;
    const int y = e->y + 44;
    if (m_bFinished) {
        Text(g, Font(FONT_BODY), kOverText, e->x + e->w / 2, y + 16, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
        return;
    }
    const MatchResultList& list = m_pRuler->GetCurRoundMatchResults();
    if (list.empty())
        return;
    const uint16_t mine = m_pRuler->GetMyTeamId();
    // Starts from the last fixture of the round, which is shown if the user's team plays in none
    // of them. back() needs a list that is not empty, hence the test above.
    const MatchResult* m = &list.back();
    for (const MatchResult& f : list)
        if (f == mine) {
            m = &f;
            break;
        }
    CupLeagueDraw::Fixture(g, m_pFactory, Font(FONT_BODY), *m, e->x + 6, y - 2, e->w - 12, mine, false);
}

void CCupLeagueMainMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    IMatchRuler* r = m_pRuler;
    const uint16_t mine = r ? r->GetMyTeamId() : kNoTeam;

    // The six buttons.
    for (int i = 0; i < kButtons; ++i) {
        const int area = FindArea(kButtonAreas[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        // The highlight is a mask of 32 bits; a shift by a negative or larger area number would be
        // undefined.
        const bool touched = area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area));
        // The play button goes grey once the competition is over, and can then be neither lit nor
        // drawn in green.
        const bool disabled = i == 0 && m_bFinished;
        const bool lit = !disabled && (touched || m_nCurrentItem == i || GetFocusArea() == area);
        if (i == 0 && !disabled)
            AccentButton(g, e->x, e->y, e->w, e->h, kGreen, lit);
        else
            Row(g, e->x, e->y, e->w, e->h, lit);
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(GetButtonText(i)), e->x + e->w / 2,
                 e->y + e->h / 2, e->w - 12, true, disabled ? kTextDisabled : kText);
    }

    // The header: the player's team, the round, the stage, the next fixture.
    if (const MenuLayoutEntry* e = GetLayout("header")) {
        Panel(g, *e);
        if (r) {
            CupLeagueDraw::SmallFlag(g, m_pFactory, mine, e->x + 6, e->y + 6);
            DrawTeamNameFitting(g, mine, e->x + 60, e->y + 22, 124);
            char buf[64];
            const int total = r->GetTotalRound();
            // The round shown counts from 1 and stops at the total: with 6 rounds, a current round
            // of 2 reads 3/6, and 6 reads 6/6 instead of 7/6.
            const int round = r->GetCurRound() + 1 < total ? r->GetCurRound() + 1 : total;
            std::snprintf(buf, sizeof buf, "%s %d/%d", StringInGame::GetText(kCupRoundText), round, total);
            Text(g, Font(FONT_BODY), buf, e->x + e->w - 8, e->y + 6, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);
            const int stage = GetStageText();
            if (stage >= 0)
                Text(g, Font(FONT_SMALL), stage, e->x + e->w - 8, e->y + 26, CGraphics::RIGHT | CGraphics::TOP, kTeal);
        }
        DrawNextMatch(g);
    }

    // The standing line.
    if (const MenuLayoutEntry* e = GetLayout("standing")) {
        Panel(g, *e);
        char left[64], right[64];
        GetStanding(left, sizeof left, right, sizeof right);
        Text(g, Font(FONT_BODY), left, e->x + 10, e->y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER, kText);
        Text(g, Font(FONT_BODY), right, e->x + e->w - 10, e->y + e->h / 2, CGraphics::RIGHT | CGraphics::VCENTER,
             kTextSecondary);
    }

    DrawInfoZone(g);
    // The page climbs one pixel per draw, after the zone is drawn, so its speed follows the frame
    // rate. This also runs when the layout has no zone.
    --m_nInfoScroll;
    g->SetARGBColor(0xFFFFFFFF);
}
