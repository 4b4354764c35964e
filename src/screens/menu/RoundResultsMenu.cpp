/*
 * Keeps a round's results as a local copy and shows them in a scrolling list. OnEnter fills the
 * four result arrays from the current ruler, and drawing reads team and goal data from those
 * arrays. UpdateTouchpad owns the scroll offset, which DrawItems adds to the position of the
 * headers and lines, so a negative value moves the list up. GoNext is where the competition
 * changes: it advances the round, saves, and then picks the next screen from the ruler's new
 * state.
 */
#include "screens/menu/RoundResultsMenu.h"

#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/IMatchRuler.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/menu/TrophyDisplayMenu.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_ALL_MATCH_RESULT, CAllMatchResultMenu);

namespace {

constexpr int kRoundResultsTitleText = 1128;
// The list when the source has no box for it.
constexpr int kList[4] = {40, 42, 400, 206};
// How far a line's flag sits from the centre line.
constexpr int kFlagOffset = 75;
// The list may be dragged this far below its start.
constexpr int kEntryOffset = 8;
// How far each result lets the list climb before it comes in again from below (a league's
// round has no group headers, so its list is shorter).
constexpr int kLeagueClimb = 35, kOtherClimb = 55;

// Drawing and scrolling both get their box here, so they agree on the list's size whether it comes
// from the layout or from kList.
void ListBox(const CMenu* menu, int& x, int& y, int& w, int& h)
{
    const MenuLayoutEntry* e = menu->GetLayout("list");
    x = e ? e->x : kList[0];
    y = e ? e->y : kList[1];
    w = e ? e->w : kList[2];
    h = e ? e->h : kList[3];
}

} // namespace

CAllMatchResultMenu::CAllMatchResultMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bBackShown = false;
    m_nScrollY = 0;
    SetMenuSFXFlag(32);
}

int CAllMatchResultMenu::GetStartOffset() const
{
    int x, y, w, h;
    ListBox(this, x, y, w, h);
    return h;
}

// Without a ruler the list stays empty. Results past kMaxResults are dropped, since the arrays
// have a fixed size.
void CAllMatchResultMenu::OnEnter()
{
    m_nResultCount = 0;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (ruler) {
        const MatchResultList& results = ruler->GetCurRoundMatchResults();
        for (const MatchResult& r : results) {
            if (m_nResultCount >= kMaxResults)
                break;
            m_aHomeTeam[m_nResultCount] = r.homeTeam;
            m_aAwayTeam[m_nResultCount] = r.awayTeam;
            m_aHomeGoals[m_nResultCount] = r.homeGoals;
            m_aAwayGoals[m_nResultCount] = r.awayGoals;
            ++m_nResultCount;
        }
    }
    // The first pass begins near the top of the box, 8 px down, and not at the bottom edge as
    // later passes do.
    m_nScrollY = kEntryOffset;
    m_bDragging = false;
}

// The answer also shifts the lines in DrawItems, so it decides the spacing as well as the headers.
bool CAllMatchResultMenu::ShowsGroupSlots() const
{
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    return t && ruler && !t->IsLeague() && !ruler->IsElimination();
}

// Without a finger down the list climbs one pixel per call. A press records the position first, so
// the first drag step is measured from where the finger landed. Lifting the finger ends the drag,
// and the climb resumes on the next call.
void CAllMatchResultMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!m_bDragging) {
        if (touchpad && touchpad->IsPressed()) {
            m_bDragging = true;
            m_nLastX = touchpad->GetPosition().x;
            m_nLastY = touchpad->GetPosition().y;
        }
        --m_nScrollY;
    } else if (touchpad) {
        if (touchpad->IsMoving()) {
            m_nScrollY += touchpad->GetPosition().y - m_nLastY;
            m_nLastX = touchpad->GetPosition().x;
            m_nLastY = touchpad->GetPosition().y;
        }
        if (!touchpad->IsPressed())
            m_bDragging = false;
    } else {
        m_bDragging = false;
    }
    CTournament* t = CTournament::GetTournament();
    const int climb = (t && t->IsLeague() ? kLeagueClimb : kOtherClimb) * m_nResultCount;
    const int start = GetStartOffset();
    // Eight league results give a climb of 8 * 35 = 280, so an offset of -281 jumps back to the
    // start offset. With no results the climb is 0 and the list restarts as soon as the offset
    // goes negative.
    if (m_nScrollY < -climb)
        m_nScrollY = start;
    // Keeps a downward drag from pushing the list further than its own entry point.
    if (m_nScrollY > start)
        m_nScrollY = start;
}

// The order matters: the round is advanced before the save, so the save comes after the round is
// closed, and the tests below read the state after the advance.
void CAllMatchResultMenu::GoNext()
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!t || !ruler) {
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0);
        return;
    }
    ruler->IncRound();
    t->AutoSaveTournament();
    CMyAchievement* achievement = m_pGame ? m_pGame->GetAchievement() : nullptr;
    // IncRound has already run, so equality means the last round was just closed: with 38 rounds,
    // the step from 37 to 38 gets here. The champion is the team at the front of the sorted table,
    // and a finished league returns here without reaching the win and game-over tests below.
    if (t->IsLeague() && ruler->GetCurRound() == ruler->GetTotalRound()) {
        const std::vector<TeamSortItem>& table = ruler->GetTeamSorted();
        if (!table.empty() && table.front().teamId == ruler->GetMyTeamId()) {
            if (achievement)
                achievement->UpdateAchievementInCupMode();
            GoOn(MENU_SEASON_TROPHIES);
        } else {
            GoOn(MENU_GAME_RESULTS);
        }
        return;
    }
    // A win is tested before game over, so a ruler that reports both leads to the trophies.
    if (ruler->IsWin()) {
        if (achievement)
            achievement->UpdateAchievementInCupMode();
        GoOn(MENU_SEASON_TROPHIES);
        return;
    }
    if (ruler->IsGameOver()) {
        GoOn(MENU_GAME_RESULTS);
        return;
    }
    // The competition goes on, so the player returns to the hub of the mode being played.
    switch (t->GetCurTourType()) {
    case CL_MANAGER_CAREER: GoOn(MENU_MASTER_LEAGUE); break;
    case CL_PLAYER_CAREER: GoOn(MENU_BECOME_LEGEND); break;
    default: GoOn(MENU_CUP_LEAGUE_MAIN); break;
    }
}

// When AnnounceBefore returns true this method leaves the menu change alone; a second change here
// would compete with the announcement.
void CAllMatchResultMenu::GoOn(int menu)
{
    // Achievements the result earned are announced before the next screen.
    if (!CTrophyDisplayMenu::AnnounceBefore(m_pGame, menu))
        m_pFactory->ChangeMenu(menu, 0, 0);
}

void CAllMatchResultMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    int x, y, w, h;
    ListBox(this, x, y, w, h);
    MenuStyle::Panel(g, x, y, w, h);
}

void CAllMatchResultMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kRoundResultsTitleText); }

// Lines are placed by index times the pitch plus the scroll. In a group stage a header slot
// precedes every two results, so results 0 and 1 sit in slots 1 and 2, the next header in slot 3,
// and results 2 and 3 in slots 4 and 5.
void CAllMatchResultMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    int x, y, w, h;
    ListBox(this, x, y, w, h);
    const int cx = x + w / 2;
    CTournament* t = CTournament::GetTournament();
    const bool slots = ShowsGroupSlots();
    const int type = t ? t->GetCurTourType() : -1;
    // Competitions outside this range of types still leave the header slots free in a group stage,
    // but draw no label in them.
    const bool headers = slots && type >= CL_WORLD_CUP && type <= CL_EURO_CUP;
    g->SetClip(x + 2, y + 2, w - 4, h - 4);
    int g2 = 0;
    for (int i = 0; i < m_nResultCount; ++i) {
        if (slots && i % 2 == 0) {
            // Set on the even result and kept for the odd one after it, so both lines of a pair
            // are shifted by the same number of headers.
            g2 = i / 2;
            if (headers) {
                char label[64];
                std::snprintf(label, sizeof label, "%s %c", StringInGame::GetText(MenuText::kGroup), 'A' + g2);
                const int hy = (i + g2) * kLinePitch + y + m_nScrollY;
                Text(g, Font(FONT_BUTTON), label, cx, hy + kLinePitch / 2, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
            }
        }
        const int ly = (i + (slots ? g2 + 1 : 0)) * kLinePitch + y + m_nScrollY;
        // Skips lines wholly outside the box; those partly inside are cut by the clip.
        if (ly + kLinePitch < y || ly > y + h)
            continue;
        DrawMatchListLine(g, i, cx, ly);
    }
    g->ResetClip();
    g->SetARGBColor(0xFFFFFFFF);
}

// Everything is laid out outwards from the centre line cx, home to the left and away to the right,
// so the score separators of the lines stay in one column.
void CAllMatchResultMenu::DrawMatchListLine(CGraphics* g, int i, int cx, int y)
{
    using namespace MenuStyle;
    int bx, by, bw, bh;
    ListBox(this, bx, by, bw, bh);
    Row(g, bx + kMargin, y + 2, bw - 2 * kMargin, kLinePitch - 4, false);
    const int mid = y + kLinePitch / 2;
    g->SetARGBColor(0xFFFFFFFF);
    m_pFactory->DrawFlag(g, m_aHomeTeam[i], cx - kFlagOffset - CMenuFactory::kFlagW - 1, mid - CMenuFactory::kFlagH / 2);
    m_pFactory->DrawFlag(g, m_aAwayTeam[i], cx + kFlagOffset, mid - CMenuFactory::kFlagH / 2);
    const int vc = CGraphics::VCENTER;
    Text(g, Font(FONT_BODY), CDataBase::GetTeamAbbrName(m_aHomeTeam[i]), cx - 132, mid, CGraphics::RIGHT | vc, kText);
    Text(g, Font(FONT_BODY), CDataBase::GetTeamAbbrName(m_aAwayTeam[i]), cx + 132, mid, CGraphics::LEFT | vc, kText);
    char goals[16];
    // A match counts as played when both sides have goals; otherwise the separator stands alone
    // between the teams.
    const bool played = m_aHomeGoals[i] != kNoGoals && m_aAwayGoals[i] != kNoGoals;
    if (played) {
        std::snprintf(goals, sizeof goals, "%d", m_aHomeGoals[i]);
        Text(g, Font(FONT_BUTTON), goals, cx - 14, mid, CGraphics::RIGHT | vc, kGold);
        std::snprintf(goals, sizeof goals, "%d", m_aAwayGoals[i]);
        Text(g, Font(FONT_BUTTON), goals, cx + 14, mid, CGraphics::LEFT | vc, kGold);
    }
    Text(g, Font(FONT_BUTTON), MenuText::kScoreSeparator, cx, mid, CGraphics::HCENTER | vc, kTextSecondary);
}
