/*
 * Shows a competition's standings either as one scrolling table or as groups turned page by page.
 * Entering the screen picks the rows from the career or the current tournament, settles which of
 * the two forms applies and moves to the user's club. In both forms m_nCurrentItem is the first
 * row drawn, so row steps and group steps only change that index and drawing stays the same. A
 * frame counter makes the user's own flag and short name blink.
 */
#include "screens/menu/MasterLeagueTeamRankMenu.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/MasterLeague.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <algorithm>
#include <cstdio>

GV_MENU_SCREEN(MENU_ML_TEAM_RANK, CMasterLeagueTeamRankMenu);

using namespace MenuStyle;

// Headings in the order of the values array in DrawTeamDetail. Heading i stands at kTableCoord[i +
// 1], as entry 0 of the coordinates is the flag's.
const int CMasterLeagueTeamRankMenu::kTableTitle[8] = {95, 88, 89, 90, 91, 92, 93, 94};
// From the row's left: the flag, then position, points, W, D, L, GF, GA, GD.
const int CMasterLeagueTeamRankMenu::kTableCoord[9] = {0, 96, 128, 160, 192, 224, 256, 288, 320};

namespace {

constexpr int kTeamRankLeagueTitle = 1843, kTeamRankCupTitle = 1846, kChampionsTitle = 1848;
// This box is x, y, width and height, while the finger's band below is two corners.
constexpr int kTeamRankPanelBox[4] = {40, 42, 400, 210};
// Rows end at x 394, which leaves room inside the panel for the scroll arrows at 416. The pitch
// exceeds the height by 2, the gap between rows.
constexpr int kRowX = 46, kRowW = 348, kTeamRankHeaderY = 70, kTeamRankRowY = 102, kTeamRankRowPitch = 30, kTeamRankRowH = 28;
constexpr int kLeft = 50;
// The finger's band over the rows (x0, y0, x1, y1).
constexpr int kTeamRankDragBand[4] = {46, 100, 435, 233};

// Draws a dim arrow when disabled, treats any dir past 2 as right, and sets the colour back to
// white for whatever is drawn next.
void TeamRankArrow(CGraphics* g, int cx, int cy, int dir, bool enabled)
{
    g->SetARGBColor(enabled ? kTeal : kTextDisabled);
    switch (dir) {
    case 0: g->FillTriangle(cx - 9, cy + 6, cx + 9, cy + 6, cx, cy - 6); break;
    case 1: g->FillTriangle(cx - 9, cy - 6, cx + 9, cy - 6, cx, cy + 6); break;
    case 2: g->FillTriangle(cx + 6, cy - 9, cx + 6, cy + 9, cx - 6, cy); break;
    default: g->FillTriangle(cx - 6, cy - 9, cx - 6, cy + 9, cx + 6, cy); break;
    }
    g->SetARGBColor(0xFFFFFFFF);
}

} // namespace

CMasterLeagueTeamRankMenu::CMasterLeagueTeamRankMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_bGrouped(false)
    , m_nGroup(0)
    , m_nGroupCount(0)
    , m_nTitleText(kTeamRankLeagueTitle)
    , m_nMyTeam(-1)
    , m_nLeagueType(0)
    , m_nBlink(0)
    , m_bDragging(false)
    , m_nLastY(0)
{
    m_bBackShown = true;
}

void CMasterLeagueTeamRankMenu::OnEnter()
{
    m_nCurrentItem = 0;
    m_nGroup = 0;
    m_bBackShown = true;
    m_bNextShown = false;
    m_bDragging = false;
    m_aRows.clear();
    m_bGrouped = false;
    m_nTitleText = kTeamRankLeagueTitle;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    m_nMyTeam = ruler ? ruler->GetMyTeamId() : -1;
    CTournament* t = CTournament::GetTournament();
    const int mode = m_pFactory->GetFactoryMode();
    CComposeMatchRuler* career = nullptr;
    int type = -1;
    // The range tests and the subtraction depend on the career modes being consecutive and in the
    // order of the match types.
    if (mode >= FACTORY_MODE_ML_LEAGUE && mode <= FACTORY_MODE_ML_CHAMPIONS_CUP) {
        career = CTournament::GetMasterLeague();
        type = mode - FACTORY_MODE_ML_LEAGUE;
    } else if (mode >= FACTORY_MODE_BAL_LEAGUE && mode <= FACTORY_MODE_BAL_NATIONAL_CUP) {
        career = CTournament::GetBecomeLegend();
        // The national cup has its own match type instead of an offset. Its table holds national
        // sides, so the user's team is replaced too, or no row would be marked.
        type = mode == FACTORY_MODE_BAL_NATIONAL_CUP ? CCalendar::NATIONAL_CUP : mode - FACTORY_MODE_BAL_LEAGUE;
        if (mode == FACTORY_MODE_BAL_NATIONAL_CUP && career)
            m_nMyTeam = career->GetMyNationalTeamId();
    }
    if (career) {
        const CCalendar::MATCH_TYPE kind = CCalendar::MATCH_TYPE(type);
        m_aRows = career->GetTeamSorted(kind);
        m_bGrouped = career->IsGrouped(kind);
        // Whatever is neither the league nor the league cup takes the third title.
        m_nTitleText = type == CCalendar::LEAGUE ? kTeamRankLeagueTitle : type == CCalendar::LEAGUE_CUP ? kTeamRankCupTitle : kChampionsTitle;
    } else if (ruler) {
        // Without a career the current tournament supplies the rows, and being a cup is what makes
        // them grouped.
        m_aRows = ruler->GetTeamSorted();
        const bool cup = t && t->IsCup();
        m_bGrouped = cup;
        m_nTitleText = cup ? kTeamRankCupTitle : kTeamRankLeagueTitle;
    }
    // The club count bounds the scrolling: taken from the rows in every mode, so no mode keeps the
    // count of the table shown before.
    m_nItemCount = int(m_aRows.size());
    // Whole groups only: 10 rows at four to a group would count as 2 groups.
    m_nGroupCount = int(m_aRows.size()) / kRowsShown;
    if (m_bGrouped && m_nGroupCount == 0) {
        // A group stage that has no full group yet is shown as a plain table.
        m_bGrouped = false;
    }
    if (m_bGrouped) {
        m_nTouchVariant = 0;
    } else {
        m_nTouchVariant = 1;
        // The heading over the plain table comes from the league of the user's club; with no club
        // it is type 0.
        m_nLeagueType = m_nMyTeam >= 0 ? GetLeagueTypeFromeId(m_nMyTeam) : 0;
    }
    // The table opens where the user's club stands: its group, or its rows of the long table;
    // its row starts in the shown phase of its blink.
    int mine = -1;
    for (size_t i = 0; i < m_aRows.size() && mine < 0; ++i)
        if (m_aRows[i].teamId == m_nMyTeam)
            mine = int(i);
    if (mine >= 0 && m_bGrouped) {
        // The cap keeps a club found after the last full group from selecting a group that does
        // not exist.
        m_nGroup = std::min(mine / kRowsShown, m_nGroupCount - 1);
        m_nCurrentItem = kRowsShown * m_nGroup;
    } else if (mine >= 0) {
        // The club goes to the top unless that would leave empty rows below. With 20 clubs and
        // four shown, a club at index 18 opens the table at 16. The inner max keeps the upper
        // bound from dropping below 0 in a short table, which clamp does not allow.
        m_nCurrentItem = std::clamp(mine, 0, std::max(0, m_nItemCount - kRowsShown));
    }
    m_nBlink = kBlinkShownFrom;
    ResetFocus();
}

void CMasterLeagueTeamRankMenu::Update()
{
    CMenu::Update();
    // The blink keeps time with the frames, however often the table is drawn.
    m_nBlink = (m_nBlink + 1) % kBlinkFrames;
}

void CMasterLeagueTeamRankMenu::OnItemMoveUp()
{
    // Moves to later rows until the last one is at the bottom. In a grouped table the index
    // belongs to the group, so single steps are ignored.
    if (!m_bGrouped && m_nCurrentItem < m_nItemCount - kRowsShown)
        ++m_nCurrentItem;
}

void CMasterLeagueTeamRankMenu::OnItemMoveDown()
{
    if (!m_bGrouped && m_nCurrentItem > 0)
        --m_nCurrentItem;
}

void CMasterLeagueTeamRankMenu::OnItemPageDown()
{
    if (!m_bGrouped || m_nGroupCount <= 0)
        return;
    // Groups wrap round, and the first row follows the group: at four rows each, group 2 starts at
    // row 8.
    m_nGroup = (m_nGroup + 1) % m_nGroupCount;
    m_nCurrentItem = kRowsShown * m_nGroup;
}

void CMasterLeagueTeamRankMenu::OnItemPageUp()
{
    if (!m_bGrouped || m_nGroupCount <= 0)
        return;
    // Adding the count first keeps the remainder from going negative, so group 0 steps back to the
    // last one.
    m_nGroup = (m_nGroup + m_nGroupCount - 1) % m_nGroupCount;
    m_nCurrentItem = kRowsShown * m_nGroup;
}

void CMasterLeagueTeamRankMenu::GoBack()
{
    CTournament* t = CTournament::GetTournament();
    // Outside a running tournament the kind is -1, which leads back to the cup and league menu.
    const int kind = t && t->IsInTournament() ? t->GetCurTourType() : -1;
    if (kind == CL_MANAGER_CAREER)
        m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
    else if (kind == CL_PLAYER_CAREER)
        m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
    else
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0);
}

bool CMasterLeagueTeamRankMenu::OnKeyVertical(int dy)
{
    // Up and down work only in the plain table, left and right only in the grouped one; the other
    // pair returns false and stays unhandled.
    if (m_bGrouped)
        return false;
    StepItem(dy > 0 ? -1 : 1);
    return true;
}

bool CMasterLeagueTeamRankMenu::OnKeyHorizontal(int dx)
{
    if (!m_bGrouped)
        return false;
    if (dx < 0)
        OnItemPageUp();
    else
        OnItemPageDown();
    PlaySound(SFX_BROWSE);
    return true;
}

void CMasterLeagueTeamRankMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    // The swipe is read in both forms so that the drag state stays current; the row steps
    // themselves ignore a grouped table.
    const int step = SwipeStep(m_bDragging, m_nLastY, kTeamRankDragBand);
    // The grouped table steps in silence.
    if (step < 0)
        OnItemMoveUp();
    else if (step > 0)
        OnItemMoveDown();
    if (step != 0 && !m_bGrouped)
        PlaySound(SFX_BROWSE);
}

void CMasterLeagueTeamRankMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    Panel(g, kTeamRankPanelBox[0], kTeamRankPanelBox[1], kTeamRankPanelBox[2], kTeamRankPanelBox[3]);
    g->SetARGBColor(kTitleBar);
    g->FillRect(kRowX, kTeamRankHeaderY, kRowW, 26);
    g->SetARGBColor(0xFFFFFFFF);
    // All row backgrounds are drawn, even where the table has fewer clubs to put on them.
    for (int k = 0; k < kRowsShown; ++k)
        Row(g, kRowX, kTeamRankRowY + kTeamRankRowPitch * k, kRowW, kTeamRankRowH, false);
}

void CMasterLeagueTeamRankMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, m_nTitleText); }

bool CMasterLeagueTeamRankMenu::IsRowShown(int index) const
{
    if (index < 0 || index >= int(m_aRows.size()))
        return false;
    // Other clubs are shown all the time; the user's own only from kBlinkShownFrom to the end of
    // each cycle.
    return m_aRows[size_t(index)].teamId != m_nMyTeam || m_nBlink >= kBlinkShownFrom;
}

// A negative index draws the headings and ignores number. Any other index has to be within
// m_aRows, which DrawItems checks before calling.
void CMasterLeagueTeamRankMenu::DrawTeamDetail(CGraphics* g, int index, int x, int y, int number)
{
    const int v = CGraphics::VCENTER;
    if (index < 0) {
        for (int i = 0; i < 8; ++i)
            Text(g, Font(FONT_SMALL), kTableTitle[i], x + kTableCoord[i + 1], y, CGraphics::HCENTER | v, kTeal);
        return;
    }
    const TeamSortItem& item = m_aRows[size_t(index)];
    const bool mine = item.teamId == m_nMyTeam;
    // Only the flag and short name blink; the figures below are drawn in both phases.
    if (IsRowShown(index)) {
        g->SetARGBColor(0xFFFFFFFF);
        g->BeginScale(0.8f, 0.8f, x, y - 13);
        m_pFactory->DrawFlag(g, item.teamId, x, y - 13);
        g->EndScale();
        const char* abbr = CDataBase::GetTeamAbbrName(item.teamId);
        Text(g, Font(FONT_BODY), abbr ? abbr : "", x + 58, y, CGraphics::HCENTER | v, mine ? kGold : kText);
    }
    const int values[8] = {number, item.points, item.wins, item.draws, item.losses, item.goalsFor, item.goalsAgainst,
                           item.pureGoals()};
    char text[16];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(text, sizeof text, "%d", values[i]);
        // Points are gold for every club, the position only for the user's.
        Text(g, Font(FONT_BODY), text, x + kTableCoord[i + 1], y, CGraphics::HCENTER | v,
             i == 1 || (mine && i == 0) ? kGold : kText);
    }
}

void CMasterLeagueTeamRankMenu::DrawItems(CGraphics* g)
{
    const int v = CGraphics::VCENTER;
    DrawTeamDetail(g, -1, kLeft, kTeamRankHeaderY + 13, 0);
    for (int i = 0; i < kRowsShown; ++i) {
        const int index = m_nCurrentItem + i;
        if (index < 0 || index >= int(m_aRows.size()))
            continue;
        // The text is centred in its row: the first starts at 102 and is 28 high, so y is 116.
        const int y = kTeamRankRowY + kTeamRankRowPitch * i + kTeamRankRowH / 2;
        // The player's club is marked in teal: gold is the keys' focus alone.
        if (m_aRows[size_t(index)].teamId == m_nMyTeam)
            ChosenFrame(g, kRowX, kTeamRankRowY + kTeamRankRowPitch * i, kRowW, kTeamRankRowH);
        DrawTeamDetail(g, index, kLeft, y, RowNumber(i));
    }
    if (m_bGrouped) {
        char heading[48];
        // The group number becomes a letter, so group 2 is headed C.
        std::snprintf(heading, sizeof heading, "%s %c", StringInGame::GetText(MenuText::kGroup), 'A' + m_nGroup);
        Text(g, Font(FONT_BUTTON), heading, 240, 56, CGraphics::HCENTER | v, kGold);
        TeamRankArrow(g, 64, 56, 2, m_nGroupCount > 1);
        TeamRankArrow(g, 416, 56, 3, m_nGroupCount > 1);
    } else {
        // The league names are consecutive texts from 47, so type 0 shows text 47.
        const int name = m_nLeagueType + 47;
        Text(g, Font(FONT_BUTTON), name, 240, 56, CGraphics::HCENTER | v, kGold);
        TeamRankArrow(g, 416, 124, 0, m_nCurrentItem > 0);
        // The arrow goes dim once the last club is among the rows shown.
        TeamRankArrow(g, 416, 196, 1, m_nCurrentItem + kRowsShown < int(m_aRows.size()));
    }
}
