/*
 * Runs the paged list of match settings, where each row steps through a fixed set of values. An
 * array holds one value index per item: OnEnter fills it, StepValue changes it, DrawItems shows it
 * and GoNext writes it out before the strip selection opens. The floating stick and shake settings
 * also reach the touch screen at once, as they are stepped. GoBack leaves without writing the
 * match values.
 */
#include "menu/SettingMenu.h"

#include "app/GameApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "menu/MatchSetup.h"
#include "menu/MenuFactory.h"
#include "menu/MenuIds.h"
#include "menu/MenuRegistry.h"
#include "menu/MenuStyle.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_SETTING, CSettingMenu);

namespace {

constexpr int kTitleText = 1599;
constexpr int kLabelX = 12;

// Per item: value count, label, value texts.
struct ItemText {
    // How many entries of values are in use; the rest of the array is zero.
    int count;
    int label;
    int values[12];
};
// Indexed by the item constants of CSettingMenu, so the rows must keep the order of those
// constants. What the screen stores for an item is a position in its values, not a text id.
const ItemText kSettingMenuItems[CSettingMenu::ITEM_COUNT] = {
    {4, 101, {22, 23, 24, 25}},
    {5, 102, {26, 27, 28, 29, 30}},
    {2, 1465, {238, 239}},
    // The middle form has a text of its own: 1277 starts the players' play styles.
    {6, 1466, {31, 1468, 1469, 1210, 1470, 1471}},
    {6, 1467, {31, 1468, 1469, 1210, 1470, 1471}},
    {4, 1472, {239, 182, 183, 1477}},
    {12, 1233, {1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241, 1242, 1243, 1244, 1245}},
    {4, 1356, {160, 1125, 1126, 162}},
    {2, 1610, {239, 238}},
    {3, 1473, {1474, 1475, 1476}},
    {2, 1286, {1288, 1287}},
    {2, 1609, {1094, 1660}},
    {2, 1672, {1094, 1660}},
};

} // namespace

CSettingMenu::CSettingMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bBackShown = true;
    m_bNextShown = true;
}

// The number of values the item can step through at the moment. DrawItems treats fewer than two as
// locked, and StepValue ignores an item with none.
int CSettingMenu::GetValueCount(int item) const
{
    if (item < 0 || item >= ITEM_COUNT)
        return 0;
    // Shake to sprint has nothing to choose while the stick floats.
    if (item == ITEM_SHAKE && m_nValue[ITEM_FLOAT_PAD] != 0)
        return 1;
    return kSettingMenuItems[item].count;
}

int CSettingMenu::ItemCountOnPage(int page) const
{
    // The last page can be short: 13 items at 5 rows a page would give page 2 only 13 - 10 = 3
    // rows, and a page past the end 0.
    const int n = ITEM_COUNT - kRowsPerPage * page;
    return n < 0 ? 0 : (n > kRowsPerPage ? kRowsPerPage : n);
}

void CSettingMenu::OnEnter()
{
    SetupBackground();
    // On the way back from this screen, the page, the cursor and the values stay as the user left
    // them.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_nPage = 0;
    m_nCurrentItem = 0;
    m_nItemCount = kRowsPerPage;
    // Items that are not read from the game below start at their first value.
    for (int& v : m_nValue)
        v = 0;
    if (m_pGame) {
        m_nValue[ITEM_TIME] = m_pGame->GetMatchTime();
        m_nValue[ITEM_DIFFICULTY] = m_pGame->GetMatchLevel();
        m_nValue[ITEM_PLAYER_SWITCH] = m_pGame->GetMatchPlayerSwitch() ? 1 : 0;
        if (CTouchScreen* ts = m_pGame->GetTouchScreen()) {
            m_nValue[ITEM_FLOAT_PAD] = ts->IsFloatPad() ? 1 : 0;
            // Shake counts as on only while the stick does not float, the same exclusion that
            // StepValue keeps.
            m_nValue[ITEM_SHAKE] = !ts->IsFloatPad() && ts->IsAccEnabled() ? 1 : 0;
        }
    }
    // A stored setting outside its item's range falls back to the first value, because these
    // numbers index the text table.
    for (int i = 0; i < ITEM_COUNT; ++i)
        if (m_nValue[i] < 0 || m_nValue[i] >= kSettingMenuItems[i].count)
            m_nValue[i] = 0;
    // Clears what an earlier match may have left; GoNext sets it again from the user's choice.
    if (CTeamManager* tm = MatchSetup::Teams(m_pGame))
        tm->m_ShareStatus.penaltiesAfterNormalTime = 0;
    m_bBackShown = m_bNextShown = true;
    // The one label font: the largest with which every label fits its half of the row.
    m_nLabelFont = MenuStyle::FONT_BUTTON;
    for (const ItemText& t : kSettingMenuItems)
        if (!MenuStyle::Fits(Font(MenuStyle::FONT_BUTTON), StringInGame::GetText(t.label), 250, 1))
            m_nLabelFont = MenuStyle::FONT_BODY;
}

void CSettingMenu::OnItemMoveDown()
{
    const int before = m_nCurrentItem;
    CMenu::OnItemMoveDown();
    // A short page has fewer rows than m_nItemCount says. A move onto a row that is not there puts
    // the cursor back, or on row 0 if none was selected.
    if (m_nCurrentItem >= ItemCountOnPage(m_nPage))
        m_nCurrentItem = before < 0 ? 0 : before;
}

void CSettingMenu::OnItemMoveUp()
{
    CMenu::OnItemMoveUp();
    // A move that lands beyond a short page's rows ends on its last real row.
    if (m_nCurrentItem >= ItemCountOnPage(m_nPage))
        m_nCurrentItem = ItemCountOnPage(m_nPage) - 1;
}

void CSettingMenu::StepValue(int delta)
{
    const int item = CurrentListItem();
    const int count = GetValueCount(item);
    if (count <= 0)
        return;
    // Wraps at both ends. Adding count is needed because the remainder of a negative number is
    // negative in C++: stepping down from 0 with 4 values gives (-1 + 4) % 4 = 3.
    m_nValue[item] = ((m_nValue[item] + delta) % count + count) % count;
    CTouchScreen* ts = m_pGame ? m_pGame->GetTouchScreen() : nullptr;
    if (item == ITEM_FLOAT_PAD && ts) {
        // The floating stick and shaking the device do not go together.
        ts->SetFloatPad(m_nValue[item] != 0);
        if (m_nValue[item]) {
            m_nValue[ITEM_SHAKE] = 0;
            ts->SetAccEnable(false);
        } else {
            ts->SetAccEnable(true);
            // Turning the floating stick off switches shake back on, and the value is read back so
            // that the row shows what the touch screen reports.
            m_nValue[ITEM_SHAKE] = ts->IsAccEnabled() ? 1 : 0;
        }
    } else if (item == ITEM_SHAKE && ts) {
        // While the stick floats this item has a count of 1, so any step gives 0 and shake stays
        // off.
        ts->SetAccEnable(m_nValue[item] != 0);
    }
}

void CSettingMenu::OnItemMoveRight() { StepValue(1); }
void CSettingMenu::OnItemMoveLeft() { StepValue(-1); }

void CSettingMenu::UpdateTouchpad()
{
    // StepValue works on the current row, so the cursor has to reach the tapped arrow's row before
    // the base class handles the tap.
    MatchSetup::AimArrowTap(this, m_pGame);
    CMenu::UpdateTouchpad();
}

void CSettingMenu::OnItemPageDown()
{
    m_nPage = (m_nPage + 1) % kPages;
    // The old row may not exist on a short page, so the cursor restarts at the top.
    m_nCurrentItem = 0;
}

void CSettingMenu::OnItemPageUp()
{
    // Adding kPages - 1 steps back without going below zero; page 0 leads to the last page.
    m_nPage = (m_nPage + kPages - 1) % kPages;
    m_nCurrentItem = 0;
}

bool CSettingMenu::IsAreaFocusable(int area) const
{
    if (!CMenu::IsAreaFocusable(area))
        return false;
    const _TouchArea& a = GetCurrentTouchList()->areas[area];
    switch (a.action) {
    case ACTION_PICK:
        // Rows that a short page leaves empty cannot take the focus.
        return a.param < ItemCountOnPage(m_nPage);
    case ACTION_LEFT:
    case ACTION_RIGHT:
        // The keys step the focused row's value themselves.
        return false;
    default:
        return true;
    }
}

// Steps the value of the focused row and returns true; false means that the focus is not on a row
// and the key was not used here.
bool CSettingMenu::OnKeyHorizontal(int dx)
{
    const _TouchList* list = GetCurrentTouchList();
    const int f = GetFocusArea();
    if (!list || f < 0 || f >= list->count || list->areas[f].action != ACTION_PICK)
        return false;
    // The focused row becomes the current one first, since StepValue changes the current row.
    m_nCurrentItem = list->areas[f].param;
    StepValue(dx < 0 ? -1 : 1);
    PlaySound(SFX_BROWSE);
    return true;
}

// Hands the choices to the match set-up data, the teams and the game. A missing device, team
// manager or game only skips its own part; the next screen opens in any case.
void CSettingMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    CDevice* device = MatchSetup::Device(m_pGame);
    CTeamManager* tm = MatchSetup::Teams(m_pGame);
    if (device) {
        _NewMatchInfo& r = device->m_NewMatchInfo;
        r.difficulty = m_nValue[ITEM_DIFFICULTY];
        r.matchType = m_nValue[ITEM_MATCH_TYPE];
        r.matchLength = m_nValue[ITEM_TIME];
        r.ballType = int16_t(m_nValue[ITEM_BALL]);
        // The stored number is the list position plus 3: the first value gives 3, the second 4.
        r.substitutions = int16_t(m_nValue[ITEM_SUBSTITUTIONS] + 3);
        const int lineUp = m_nValue[ITEM_AUTO_LINEUP];
        // The two low bits stand for the two sides: 0 is neither, 1 is side 0, 2 is side 1 and 3
        // is both.
        r.autoLineUp[0] = (lineUp & 1) ? 1 : 0;
        r.autoLineUp[1] = (lineUp & 2) ? 1 : 0;
        for (int side = 0; side < 2; ++side) {
            const int form = m_nValue[side == 0 ? ITEM_FORM_HOME : ITEM_FORM_AWAY];
            for (int k = 0; k < CTeam::kSquadSize; ++k) {
                // Form 0 draws a separate random condition for each player; any other form gives
                // the whole squad the same one.
                const int c = form == 0 ? MatchSetup::Random(0, 4) : ConditionOfForm(form);
                r.lineUp[side][k][0] = uint8_t(c);
                // The condition is kept in two places, the match info and the team's fatigue
                // record, and both must get the same number.
                if (tm)
                    tm->GetTeam(side)->m_FatigueInfo[k].condition = c;
            }
        }
    }
    if (tm)
        tm->m_ShareStatus.penaltiesAfterNormalTime = m_nValue[ITEM_PENALTIES] != 0 ? 1 : 0;
    if (m_pGame) {
        m_pGame->SetMatchPlayerSwitch(m_nValue[ITEM_PLAYER_SWITCH]);
        if (CTouchScreen* ts = m_pGame->GetTouchScreen())
            ts->SetFloatPad(m_nValue[ITEM_FLOAT_PAD] != 0);
    }
    m_pFactory->ChangeMenu(MENU_STRIP_SELECTION, 0, 0);
}

void CSettingMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_SELECT_STADIUM, 0, 0);
}

void CSettingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CSettingMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    char name[12];
    for (int r = 0; r < ItemCountOnPage(m_nPage); ++r) {
        const int item = r + kRowsPerPage * m_nPage;
        std::snprintf(name, sizeof name, "row%d", r);
        // Rows and their arrows are placed by layout names such as row0, less0 and more0; a row
        // without an entry is skipped.
        const MenuLayoutEntry* e = GetAreaLayout(FindArea(name));
        if (!e)
            continue;
        const bool locked = GetValueCount(item) < 2;
        Row(g, e->x, e->y, e->w, e->h, r == m_nCurrentItem);
        Text(g, Font(m_nLabelFont), kSettingMenuItems[item].label, e->x + kLabelX, e->y + e->h / 2,
             CGraphics::LEFT | CGraphics::VCENTER, locked ? kTextDisabled : kText);
        std::snprintf(name, sizeof name, "less%d", r);
        const MenuLayoutEntry* less = GetLayout(name);
        std::snprintf(name, sizeof name, "more%d", r);
        const MenuLayoutEntry* more = GetLayout(name);
        if (!less || !more)
            continue;
        // The value is centred in the gap between the two arrow buttons: one ending at 340 and the
        // other starting at 460 give 400.
        const int cx = (less->x + less->w + more->x) / 2, cy = e->y + e->h / 2;
        // Uses the table's count, not GetValueCount, so the index fits the values even for a
        // locked item.
        const int value = m_nValue[item] % kSettingMenuItems[item].count;
        // The ball's value wears the ball's own colour as a small swatch.
        Text(g, Font(FONT_BUTTON), kSettingMenuItems[item].values[value], cx, cy, CGraphics::HCENTER | CGraphics::VCENTER,
             locked ? kTextDisabled : kGold);
        if (locked)
            continue;
        g->SetARGBColor(kTeal);
        const int lx = less->x + less->w / 2, mx = more->x + more->w / 2;
        g->FillTriangle(lx - 6, cy, lx + 6, cy - 8, lx + 6, cy + 8);
        g->FillTriangle(mx + 6, cy, mx - 6, cy - 8, mx - 6, cy + 8);
        g->SetARGBColor(0xFFFFFFFF);
    }
    const MenuLayoutEntry* prev = GetLayout("pageprev");
    const MenuLayoutEntry* next = GetLayout("pagenext");
    const MenuLayoutEntry* label = GetLayout("pagelabel");
    // Both page arrows are drawn on every page, because paging wraps round at the ends.
    if (prev && next) {
        Row(g, prev->x, prev->y, prev->w, prev->h, false);
        Row(g, next->x, next->y, next->w, next->h, false);
        g->SetARGBColor(kTeal);
        const int py = prev->y + prev->h / 2, pcx = prev->x + prev->w / 2, ncx = next->x + next->w / 2;
        g->FillTriangle(pcx - 7, py, pcx + 6, py - 9, pcx + 6, py + 9);
        g->FillTriangle(ncx + 7, py, ncx - 6, py - 9, ncx - 6, py + 9);
        g->SetARGBColor(0xFFFFFFFF);
    }
    if (label) {
        char page[8];
        // Pages are counted from 0 inside and from 1 on the screen.
        std::snprintf(page, sizeof page, "%d/%d", m_nPage + 1, kPages);
        Text(g, Font(FONT_BODY), page, label->x + label->w / 2, label->y + label->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
             kTextSecondary);
    }
}
