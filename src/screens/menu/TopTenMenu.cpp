/*
 * Shows the ranked player tables of the running competition, one page per sort order, as a list
 * that moves by finger, by key and by momentum. OnEnter fetches one table per page from the
 * manager career, the player career or the current match ruler and hands them to SetTables, which
 * copies them, counts their rows and resets page, scroll and slide. Touch and keys then change one
 * pixel offset, m_nScroll, which OnListScroll clamps. DrawItems reads it through GetDrawOffset,
 * which decides whether the list may stand between two rows.
 */
#include "screens/menu/TopTenMenu.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "competition/IMatchRuler.h"
#include "competition/MasterLeague.h"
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

#include <cmath>
#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_TOP_TEN, CTopTenMenu);

// Page titles, the header texts (rank, player, team) and the value headers of the pages.
const int CTopTenMenu::kTopTenMenuText[9] = {271, 272, 273, 120, 121, 122, 274, 275, 123};
// The table's origin by screen orientation (x, then y).
const int CTopTenMenu::kTopTenInfoCoord[2][4] = {{46, 16, 5, 74}, {55, 36, 68, 36}};

namespace {

constexpr int kTopTenTitleText = 1844;
constexpr int kTopTenEmptyText = 1040;
// Where the table lies when the layout is missing; the header row's height above the rows.
constexpr int kTable[4] = {40, 84, 400, 168};
constexpr int kTopTenHeaderH = 16;
// Columns from the table's left edge: rank centre, name, team, value's right edge.
constexpr int kTopTenRankX = 20, kTopTenNameX = 44, kTeamX = 220, kValueX = 390;
// A flick: the slide's speed from the finger's last movement, and its slowing each frame.
constexpr float kFlingBase = 180.0f, kFlingScale = 6.5f / 183.0f, kFlingFriction = 0.1f, kFlingStop = 3.0f;

// Touch handling and drawing both take the box from here, so the region that reacts to a drag
// matches the table on screen. The fallback height of 168 is the 16-pixel header plus the
// 152-pixel window.
MenuLayoutEntry TableBox(const CMenu* menu)
{
    if (const MenuLayoutEntry* e = menu->GetLayout("table"))
        return *e;
    MenuLayoutEntry e{};
    e.x = kTable[0];
    e.y = kTable[1];
    e.w = kTable[2];
    e.h = kTable[3];
    return e;
}

} // namespace

CTopTenMenu::CTopTenMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    SetMenuSFXFlag(28);
    m_nItemCount = kPages;
    m_bNextShown = true;
    m_bBackShown = true;
}

// Counts entries above 0 on the first two pages and entries other than 55 on the rating page.
// DrawItems uses the result as the length of the list from entry 0, so entries without a figure
// have to stand behind the others in the table.
int CTopTenMenu::CountRows(const std::vector<_OnePlayerScore>& table, int page)
{
    const int n = int(table.size()) < kMaxRows ? int(table.size()) : kMaxRows;
    int rows = 0;
    for (int i = 0; i < n; ++i) {
        const int v = table[size_t(i)].value;
        if (page == 2 ? v != kUnplayedRating : v > 0)
            ++rows;
    }
    return rows;
}

// Rows are counted by page index, so tables[2] must hold the ratings. The scroll is reset with the
// data because an offset kept from a longer table could lie beyond the end of a shorter one.
void CTopTenMenu::SetTables(const std::vector<_OnePlayerScore> tables[kPages])
{
    for (int p = 0; p < kPages; ++p) {
        m_Table[p] = tables[p];
        m_nRows[p] = CountRows(m_Table[p], p);
    }
    m_nPage = 0;
    m_nCursor = 0;
    m_nScroll = 0;
    m_nFlingDir = 1;
    m_fFlingSpeed = 0;
    m_bDragging = false;
    m_bFlinging = false;
}

void CTopTenMenu::OnEnter()
{
    std::vector<_OnePlayerScore> tables[kPages];
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    const int kind = t && t->IsInTournament() ? t->GetCurTourType() : CL_NONE;
    const int mode = m_pFactory ? m_pFactory->GetFactoryMode() : FACTORY_MODE_NONE;
    // The page index doubles as the sort order. With no tournament running, or when a getter
    // returns null, the tables stay empty; SetTables then counts 0 rows and DrawItems prints its
    // empty text.
    for (int p = 0; p < kPages; ++p) {
        const SORT_TYPE sort = static_cast<SORT_TYPE>(p);
        if (kind == CL_MANAGER_CAREER) {
            if (CMasterLeague* ml = CTournament::GetMasterLeague()) {
                const CCalendar::MATCH_TYPE type = mode == FACTORY_MODE_ML_LEAGUE_CUP      ? CCalendar::LEAGUE_CUP
                                                   : mode == FACTORY_MODE_ML_CHAMPIONS_CUP ? CCalendar::CHAMPIONS_CUP
                                                                                           : CCalendar::LEAGUE;
                ml->GetPlayerSorted(tables[p], type, sort);
            }
        } else if (kind == CL_PLAYER_CAREER) {
            if (CBecomeLegend* bl = CTournament::GetBecomeLegend()) {
                const CCalendar::MATCH_TYPE type = mode == FACTORY_MODE_BAL_LEAGUE_CUP      ? CCalendar::LEAGUE_CUP
                                                   : mode == FACTORY_MODE_BAL_CHAMPIONS_CUP ? CCalendar::CHAMPIONS_CUP
                                                   : mode == FACTORY_MODE_BAL_NATIONAL_CUP  ? CCalendar::NATIONAL_CUP
                                                                                            : CCalendar::LEAGUE;
                bl->GetPlayerSorted(tables[p], type, sort);
            }
        } else if (kind != CL_NONE) {
            if (IMatchRuler* ruler = CTournament::GetCurTournament())
                ruler->GetPlayerSorted(tables[p], sort);
        }
    }
    SetTables(tables);
}

void CTopTenMenu::OnItemMoveDown()
{
    const int rows = m_nRows[m_nPage];
    // Wraps at the end: with 5 rows, 4 becomes 0. The test for rows also keeps the remainder from
    // dividing by zero.
    m_nCursor = rows > 0 ? (m_nCursor + 1) % rows : 0;
}

void CTopTenMenu::OnItemMoveUp()
{
    const int rows = m_nRows[m_nPage];
    m_nCursor = rows > 0 ? (m_nCursor + rows - 1) % rows : 0;
}

// Pages differ in length, so cursor and scroll start over. The slide stops too, or its remaining
// speed would go on moving the new page.
void CTopTenMenu::OnItemMoveLeft()
{
    m_nPage = (m_nPage + kPages - 1) % kPages;
    m_nCursor = 0;
    m_nScroll = 0;
    m_bFlinging = false;
    m_fFlingSpeed = 0;
}

void CTopTenMenu::OnItemMoveRight()
{
    m_nPage = (m_nPage + 1) % kPages;
    m_nCursor = 0;
    m_nScroll = 0;
    m_bFlinging = false;
    m_fFlingSpeed = 0;
}

// The type of the running tournament decides the hub. Whatever is not one of the two careers, no
// tournament included, goes to the cup and league hub.
void CTopTenMenu::GoBack()
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    const int kind = t && t->IsInTournament() ? t->GetCurTourType() : CL_NONE;
    const int hub = kind == CL_MANAGER_CAREER ? MENU_MASTER_LEAGUE
                    : kind == CL_PLAYER_CAREER ? MENU_BECOME_LEGEND
                                               : MENU_CUP_LEAGUE_MAIN;
    m_pFactory->ChangeMenu(hub, 0, 0);
}

void CTopTenMenu::GoNext() { GoBack(); }

// Later rows come up as m_nScroll falls below 0. With 20 rows the lowest value is 152 - 19 * 20 =
// -228, where the last row touches the window's lower edge. With fewer than eight rows the bound
// is above 0, 95 for three rows, and m_nScroll rests there; GetDrawOffset returns 0 for such short
// lists.
void CTopTenMenu::OnListScroll(int d)
{
    m_nScroll += d;
    if (m_nScroll > 0)
        m_nScroll = 0;
    const int lowest = kWindowH - kRowH * m_nRows[m_nPage];
    if (m_nScroll < lowest)
        m_nScroll = lowest;
}

bool CTopTenMenu::OnKeyVertical(int dy)
{
    m_bFlinging = false;
    m_fFlingSpeed = 0;
    // Whole rows from where the list rests, so that each press shows one more.
    m_nScroll = m_nScroll / kRowH * kRowH;
    // A positive dy lowers the offset: from -30 the list first goes to -19, then to -38. The lower
    // bound is a multiple of 19 as well, so a clamped list also rests on a whole row.
    OnListScroll(-dy * kRowH);
    return true;
}

bool CTopTenMenu::OnKeyHorizontal(int dx)
{
    MoveSideways(dx);
    return true;
}

// m_nScroll keeps the exact pixels of a drag and only the drawn offset is cut: -30 is drawn at
// -19. Under a finger the list therefore moves in row steps, and pixel by pixel only in a slide.
int CTopTenMenu::GetDrawOffset() const
{
    if (m_nRows[m_nPage] < 8)
        return 0;
    if (m_bFlinging)
        return m_nScroll;
    // Cut toward 0 to whole rows, so a resting list never shows half a row at the top.
    return m_nScroll / kRowH * kRowH;
}

// A click stops a running slide and begins a drag, movement scrolls by the finger's step, and the
// lift turns the last step into a speed. Once no finger is down, the last branch spends that speed
// frame by frame.
void CTopTenMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touchpad)
        return;
    const _TouchPoint p = touchpad->GetPosition();
    const _TouchPoint last = touchpad->GetLastPosition();
    const MenuLayoutEntry box = TableBox(this);
    if (touchpad->IsClicked()) {
        m_nLastMoveDy = 0;
        m_bDragging = true;
        m_fFlingSpeed = 0;
        m_bFlinging = false;
    } else if (touchpad->IsUp()) {
        if (m_bDragging) {
            // Without the fallback to the last movement, a lift at an unchanged position would
            // give 0 and no flick would ever start from it.
            const int dy = p.y != last.y ? p.y - last.y : m_nLastMoveDy;
            OnListScroll(dy);
            if (dy > 3 || dy < -3) {
                m_nFlingDir = dy > 0 ? 1 : -1;
                // The base of 180 is added in the direction of the flick, so even the shortest one
                // slides visibly: 4 pixels give (4 + 180) * 6.5 / 183, about 6.5 pixels a frame.
                // At 0.1 less each frame it takes about 36 frames to fall to the stop speed.
                m_fFlingSpeed = (float(dy) + float(m_nFlingDir) * kFlingBase) * kFlingScale;
            }
        }
        m_bDragging = false;
    } else if (touchpad->IsMoving()) {
        m_nLastMoveDy = p.y - last.y;
        if (m_bDragging && p.x >= box.x && p.x < box.x + box.w && p.y >= box.y + kTopTenHeaderH && p.y < box.y + box.h)
            OnListScroll(p.y - last.y);
    } else if (!touchpad->IsPressed()) {
        // The magnitude is tested because an upward slide has a negative speed. When it ends,
        // clearing m_bFlinging makes GetDrawOffset cut to whole rows again.
        if (std::fabs(m_fFlingSpeed) > kFlingStop) {
            OnListScroll(int(m_fFlingSpeed));
            m_bFlinging = true;
            m_fFlingSpeed -= kFlingFriction * float(m_nFlingDir);
        } else {
            m_bFlinging = false;
        }
    }
}

void CTopTenMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CTopTenMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTopTenTitleText); }

// The tournament's answer for the team comes first and the player's record is the fallback. A
// negative id and 0xFFFF both count as no team, which leaves the column blank. The record is
// allocated here and freed at the end, so a return added in between would leak it.
void CTopTenMenu::DrawBestPlayerLine(CGraphics* g, int x, int y, const _OnePlayerScore& entry)
{
    using namespace MenuStyle;
    _PlayerDataBase* record = new _PlayerDataBase;
    const bool known = CDataBase::LoadPlayerDataBase(entry.playerId, record) != 0;
    int team = -1;
    if (CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr)
        team = t->GetPlayerCurTeamID(entry.playerId);
    if ((team < 0 || team == 0xFFFF) && known)
        team = record->teamId;
    char value[24];
    // Ratings are whole tenths: 73 prints as 7, the language's decimal sign and 3.
    if (m_nPage == 2)
        std::snprintf(value, sizeof value, "%d%s%d", entry.value / 10, StringInGame::GetText(MenuText::kDecimal),
                      entry.value % 10);
    else
        std::snprintf(value, sizeof value, "%d", entry.value);
    Text(g, Font(FONT_BODY), value, x + kValueX, y, CGraphics::RIGHT | CGraphics::VCENTER, kGold);
    if (known) {
        // The name is copied at its full field width; the extra zeroed byte ends the string even
        // when the field is full.
        char name[sizeof record->name + 1] = {};
        std::memcpy(name, record->name, sizeof record->name);
        Text(g, Font(FONT_BODY), name, x + kTopTenNameX, y, CGraphics::LEFT | CGraphics::VCENTER, kText);
    }
    if (team >= 0 && team != 0xFFFF)
        if (const char* teamName = CDataBase::GetTeamName(team))
            Text(g, Font(FONT_SMALL), teamName, x + kTeamX, y, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    delete record;
}

void CTopTenMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry box = TableBox(this);
    const int x0 = box.x, y0 = box.y;
    // The page's title between its arrows.
    Text(g, Font(FONT_BUTTON), kTopTenMenuText[m_nPage], kScreenW / 2, 60, CGraphics::HCENTER | CGraphics::VCENTER,
         kText);
    DrawStepButton(g, "previous", true);
    DrawStepButton(g, "following", false);

    Panel(g, box.x, box.y, box.w, box.h);
    // The header row.
    g->SetARGBColor(kTitleBar);
    g->FillRect(x0 + 1, y0 + 1, box.w - 2, kTopTenHeaderH - 1);
    const int hy = y0 + kTopTenHeaderH / 2 + 1;
    Text(g, Font(FONT_SMALL), kTopTenMenuText[3], x0 + kTopTenRankX, hy, CGraphics::HCENTER | CGraphics::VCENTER, kTeal);
    Text(g, Font(FONT_SMALL), kTopTenMenuText[4], x0 + kTopTenNameX, hy, CGraphics::LEFT | CGraphics::VCENTER, kTeal);
    Text(g, Font(FONT_SMALL), kTopTenMenuText[5], x0 + kTeamX, hy, CGraphics::LEFT | CGraphics::VCENTER, kTeal);
    // Entries 6 to 8 of the text table are the value headers, so page 1 takes entry 7.
    Text(g, Font(FONT_SMALL), kTopTenMenuText[6 + m_nPage], x0 + kValueX, hy, CGraphics::RIGHT | CGraphics::VCENTER,
         kTeal);

    const int rows = m_nRows[m_nPage];
    const int top = y0 + kTopTenHeaderH;
    if (rows == 0) {
        Page(g, Font(FONT_BODY), StringInGame::GetText(kTopTenEmptyText), x0 + box.w / 2, top + 60, box.w - 40,
             CGraphics::HCENTER, 2, kTextSecondary);
        g->SetARGBColor(0xFFFFFFFF);
        return;
    }
    const int offset = GetDrawOffset();
    g->SetClip(x0 + 1, top, box.w - 2, kWindowH);
    for (int i = 0; i < rows; ++i) {
        const int ry = top + kRowH * i + offset;
        // Skips rows wholly outside the window, while the clip trims those partly inside. At
        // offset -30, row 0 is gone, row 1 shows its lower 8 pixels, and row 10 would start at
        // 160, below the window.
        if (ry + kRowH <= top || ry >= top + kWindowH)
            continue;
        g->SetARGBColor(i % 2 ? 0xFF1A3865 : kRowSelected);
        g->FillRect(x0 + 2, ry + 1, box.w - 4, kRowH - 1);
        char rank[12];
        std::snprintf(rank, sizeof rank, "%d", i + 1);
        const int cy = ry + kRowH / 2 + 1;
        Text(g, Font(FONT_BODY), rank, x0 + kTopTenRankX, cy, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
        DrawBestPlayerLine(g, x0, cy, m_Table[m_nPage][size_t(i)]);
    }
    g->ResetClip();
    // Marks at the window's edge while rows lie beyond it, faint while the list rests.
    const uint32_t mark = m_bDragging || m_bFlinging ? kGold : 0x88F2C230;
    g->SetARGBColor(mark);
    // A whole row has to be hidden above before this mark shows. Its six strips, 1 to 11 pixels
    // wide, form an arrow pointing up.
    if (offset < -(kRowH - 1))
        for (int i = 0; i < 6; ++i)
            g->FillRect(x0 + box.w / 2 - i, top + 2 + i, 2 * i + 1, 1);
    // Ten rows take 190 pixels: at offset 0 they pass the 152-pixel window and this arrow shows;
    // at -38 they end at its edge and it goes.
    if (top + kRowH * rows + offset > top + kWindowH)
        for (int i = 0; i < 6; ++i)
            g->FillRect(x0 + box.w / 2 - i, top + kWindowH - 3 - i, 2 * i + 1, 1);
    g->SetARGBColor(0xFFFFFFFF);
}
