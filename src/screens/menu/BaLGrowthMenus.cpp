/*
 * Lets the user spend the hero's growth points and then reports what the spending brought. The
 * growth menu copies points, levels and progress from the career's hero on entry and edits only
 * these copies, by key, held button or slide. GoNext writes them back, runs the two tests and
 * either returns to the hub or leaves the outcome in the factory mode for the popup. The popup
 * reads that mode and the hero's new-skill flags on entry, and clears the flags when it is left.
 */
#include "screens/menu/BaLGrowthMenus.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

GV_MENU_SCREEN(MENU_BAL_GROWTH, CBALPlayerGrowthMenu);
GV_MENU_SCREEN(MENU_BAL_GROWTH_POPUP, CBaLGrowthPopupMenu);

using namespace MenuStyle;

namespace {

constexpr int kGrowthTitleText = 1324, kGrowthPointsText = 1325, kSkillsText = 1326, kProfileTab = 1327, kGrowthTab = 1328;
constexpr int kProfileLabels[8] = {1314, 1112, 1316, 1317, 1318, 1319, 1320, 1321};
constexpr int kGrowthCongratulations = 1295, kCalledUpText = 1296, kNewSkillsText = 1297, kGrowthInformationText = 1327;
// The screen sub-states of the two pages (the framework plays no sound for left and right on 9).
constexpr int kSubStateProfile = 9, kSubStateGrowth = 10;
// The finger must travel more than this, so at least 14 pixels, to move the selection by one
// ability.
constexpr int kGrowthSlideStep = 13;
constexpr uint32_t kBar = 0xFFD9413A, kBarTrack = 0xFF0B1A33, kLevelFill = kTeal;
constexpr int kTopLevel = 99;

// The thresholds are tested from the top down and the first that fits wins: 92 fails the test for
// 95 and takes the colour for 90.
uint32_t LevelColour(int v)
{
    if (v >= 95) return 0xFFFF6B5E;
    if (v >= 90) return 0xFFFF8A65;
    if (v >= 80) return 0xFFF2C230;
    if (v >= 70) return 0xFF5FD37A;
    return kText;
}

const MenuLayoutEntry* BoxOf(const CMenu* m, const char* name) { return m->GetLayout(name); }

} // namespace

const int CBALPlayerGrowthMenu::kGrowthAbilityTitle[kAbilities] = {1182, 1183, 1184, 1185, 1186, 1187, 1188, 1189,
                                                                  1190, 1191, 1192, 1193, 1194, 1195, 1196, 1197,
                                                                  1198, 1199, 1200, 1201, 1202, 1203};
const int CBALPlayerGrowthMenu::kGrowthSpName[7] = {259, 260, 261, 263, 264, 265, 266};
// Row 8 (the central midfielder) reads the line-up's own label.
const int CBALPlayerGrowthMenu::kGrowthPosName[13] = {10, 8, 9, 11, 12, 13, 14, 15, 16, 19, 17, 18, 20};
const int CBALPlayerGrowthMenu::kGrowthPreferFootItem[3] = {1285, 1284, 1857};
// Styles 0, 3, 6 and 7 have texts of their own: the usual ids name team tactics and titles.
const int CBALPlayerGrowthMenu::kGrowthLeanItem[8] = {1107, 976, 975, 1108, 1643, 1642, 1109, 1110};
// These are ability numbers as they stand in kSlotFromArray, not row numbers of the growth list.
// InitPlayerHexagon searches for each of them.
const int CBALPlayerGrowthMenu::kChartAbilities[8] = {2, 0, 7, 10, 12, 1, 13, 9};

CBALPlayerGrowthMenu::CBALPlayerGrowthMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nPage(0)
    , m_pCareer(nullptr)
    , m_nRemaining(0)
    , m_aSpent{}
    , m_aValues{}
    , m_aProgress{}
    , m_nSelected(0)
    , m_Octagon()
    , m_bSliding(false)
    , m_nTouchX(0)
    , m_nTouchY(0)
    , m_nHeldFrames(0)
{
}

void CBALPlayerGrowthMenu::OnEnter()
{
    // The screen's state on entry.
    m_pCareer = CTournament::GetBecomeLegend();
    m_nItemCount = 8;
    m_nCurrentItem = 0;
    // The sub-state, m_nPage and m_nTouchVariant describe the same page and have to change
    // together, as they do in both page methods.
    m_pFactory->SetSubState(kSubStateGrowth);
    m_bBackShown = true;
    m_bNextShown = true;
    m_nFirstVisibleRow = 0;
    m_nPage = 0;
    m_nSelected = 0;
    m_nTouchVariant = 0;
    m_bSliding = false;
    m_nHeldFrames = 0;
    // The hexagon, the owned skills and the points to spend, from the hero's record.
    InitPlayerHexagon();
    m_aOwnedSkills.clear();
    std::memset(m_aSpent, 0, sizeof m_aSpent);
    m_nRemaining = 0;
    // Without a career no points are left to spend and none count as spent, so neither move method
    // can change a level.
    if (m_pCareer) {
        const CBecomeLegendPlayer& hero = m_pCareer->GetHero();
        // Owned skills are kept as indexes 0 to 6, which later pick their names from
        // kGrowthSpName.
        for (int i = 0; i < 7; ++i)
            if (hero.m_SpecialSkills[i])
                m_aOwnedSkills.push_back(uint8_t(i));
        m_nRemaining = hero.m_nLegendPoints;
        for (int i = 0; i < kAbilities; ++i) {
            m_aValues[i] = hero.m_Abilities[i];
            m_aProgress[i] = hero.m_GrowthPoints[i];
        }
    }
    m_pFactory->ResetScrollOffsets();
}

// Fills the eight chart axes by looking up each axis's ability number in kSlotFromArray. An axis
// that finds no match stays at 0. The ratings come from the hero's record and not from the copies
// being edited, so moving points does not alter the chart.
void CBALPlayerGrowthMenu::InitPlayerHexagon()
{
    int ratings[8] = {};
    if (m_pCareer) {
        // The chart reads the hero's match record, as the last confirmed growth left it.
        const CBecomeLegendPlayer& hero = m_pCareer->GetHero();
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < kAbilities; ++k)
                if (CBecomeLegendPlayer::kSlotFromArray[k] == kChartAbilities[i])
                    ratings[i] = hero.m_AbilitySlots[k];
    }
    m_Octagon.Init(ratings);
}

// Moves one point from the remaining ones into the selected ability. The hundredth point of
// progress raises the level: level 70 with progress 99 becomes level 71 with progress 0. At level
// 99 further points are refused.
void CBALPlayerGrowthMenu::OnItemMoveRight()
{
    const int s = m_nSelected;
    if (m_nPage != 0 || m_aValues[s] > 98 || m_nRemaining <= 0)
        return;
    --m_nRemaining;
    ++m_aSpent[s];
    if (++m_aProgress[s] > 99) {
        ++m_aValues[s];
        m_aProgress[s] = 0;
    }
}

// Undoes one point of OnItemMoveRight, borrowing from the level when progress runs out: level 71
// with progress 0 becomes level 70 with progress 99. The m_aSpent test limits this to points
// placed since entry, so earlier growth cannot be turned back into points.
void CBALPlayerGrowthMenu::OnItemMoveLeft()
{
    const int s = m_nSelected;
    if (m_nPage != 0 || m_aValues[s] == 0 || m_aSpent[s] == 0)
        return;
    --m_aSpent[s];
    ++m_nRemaining;
    if (--m_aProgress[s] < 0) {
        --m_aValues[s];
        m_aProgress[s] = 99;
    }
}

// On the growth page the result is true even when the move was refused, for instance with no
// points left. On the profile page nothing moves and the result is false.
bool CBALPlayerGrowthMenu::OnKeyHorizontal(int dx)
{
    if (m_nPage != 0)
        return false;
    if (dx < 0)
        OnItemMoveLeft();
    else
        OnItemMoveRight();
    return true;
}

// Sliding the finger up pulls later rows into view, so the selection goes to the next ability and
// stops at index 21.
void CBALPlayerGrowthMenu::OnItemSlideUp()
{
    if (m_nPage == 0 && m_nSelected < kAbilities - 1)
        ++m_nSelected;
}

void CBALPlayerGrowthMenu::OnItemSlideDown()
{
    if (m_nPage == 0 && m_nSelected > 0)
        --m_nSelected;
}

// Toggles between the two pages, whereas OnItemPageUp goes to the growth page from either one.
void CBALPlayerGrowthMenu::OnItemPageDown()
{
    m_pFactory->ResetScrollOffsets();
    m_nCurrentItem = 0;
    m_nPage = m_nPage == 0 ? 1 : 0;
    m_pFactory->SetSubState(m_nPage == 1 ? kSubStateProfile : kSubStateGrowth);
    m_nTouchVariant = m_nPage;
}

void CBALPlayerGrowthMenu::OnItemPageUp()
{
    m_pFactory->ResetScrollOffsets();
    m_nPage = 0;
    m_pFactory->SetSubState(kSubStateGrowth);
    m_nTouchVariant = 0;
}

void CBALPlayerGrowthMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const _TouchPoint p = pad->GetPosition();
    // A held minus or plus button moves one point a frame; the release itself is the tap's
    // point, so the first pressed frame waits for it.
    if (pad->IsPressed() && m_nPage == 0) {
        const MenuLayoutEntry* minus = GetLayout("minus");
        const MenuLayoutEntry* plus = GetLayout("plus");
        const bool onMinus = minus && minus->Contains(p.x, p.y);
        const bool onPlus = plus && plus->Contains(p.x, p.y);
        if (onMinus || onPlus) {
            // The first frame only raises the counter from 0 to 1. Five frames in a row on a
            // button therefore move four points here.
            if (m_nHeldFrames++ > 0) {
                if (onMinus)
                    OnItemMoveLeft();
                else
                    OnItemMoveRight();
            }
        } else {
            m_nHeldFrames = 0;
        }
    } else {
        m_nHeldFrames = 0;
    }
    // A slide over the list moves the selected ability.
    if (m_bSliding) {
        if (!pad->IsPressed()) {
            // Each step makes the current position the new origin, so a long drag keeps stepping.
            // One update moves the selection by one ability at most, however far the finger went.
            m_bSliding = false;
        } else if (std::abs(p.y - m_nTouchY) > kGrowthSlideStep) {
            const bool up = p.y < m_nTouchY;
            m_nTouchX = p.x;
            m_nTouchY = p.y;
            m_bNextShown = true;
            if (up)
                OnItemSlideUp();
            else
                OnItemSlideDown();
            if (m_nPage == 0)
                PlaySound(SFX_BROWSE);
        }
        // Leaving here protects the slide's origin. The code below would reset it to the finger's
        // position on each pressed frame, and a slow slide would never build up the distance for a
        // step.
        return;
    }
    // A touch on the rows, clear of the buttons, starts a slide.
    if (pad->IsPressed()) {
        m_nTouchX = p.x;
        m_nTouchY = p.y;
        const MenuLayoutEntry* list = GetLayout("rows");
        if (list && list->Contains(p.x, p.y) && !(GetLayout("minus") && GetLayout("minus")->Contains(p.x, p.y))
            && !(GetLayout("plus") && GetLayout("plus")->Contains(p.x, p.y)))
            m_bSliding = true;
    }
}

// Commits the spending, then tries for the call-up and the new skills. The order matters: the
// record is filled first, so that the tests run with the new levels already in the hero.
void CBALPlayerGrowthMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    CBecomeLegend* career = m_pCareer;
    if (!career) {
        m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
        return;
    }
    // The spent points go into the hero's record.
    CBecomeLegendPlayer& hero = career->GetHero();
    hero.m_nLegendPoints = m_nRemaining;
    // Once stored, the points belong to the hero and can no longer be taken back.
    std::memset(m_aSpent, 0, sizeof m_aSpent);
    for (int i = 0; i < kAbilities; ++i) {
        hero.m_Abilities[i] = m_aValues[i];
        hero.m_GrowthPoints[i] = m_aProgress[i];
    }
    // Has to follow the loop, which puts the new levels into the array.
    hero.AssignAbilityFromArray();
    // The call-up and the new skills are tried.
    int outcome = 0;
    if (career->JoinNationalTeamTest() == 1) {
        hero.JoinNationalTeam();
        outcome |= 1;
    }
    if (career->GetNewSPTest() == 1) {
        hero.AssignSPFromArray();
        outcome |= 2;
    }
    // With neither the hub comes back; otherwise the popup tells what happened.
    if (outcome == 0) {
        m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
        return;
    }
    // The outcome is a pair of bits: 1 for the call-up, 2 for new skills, 3 for both. The mode is
    // set before the menu changes because the popup reads it on entry.
    m_pFactory->SetFactoryMode(outcome == 1 ? FACTORY_MODE_BAL_GROWTH_CALL_UP
                               : outcome == 2 ? FACTORY_MODE_BAL_GROWTH_NEW_SKILLS
                                              : FACTORY_MODE_BAL_GROWTH_BOTH);
    m_pFactory->ChangeMenu(MENU_BAL_GROWTH_POPUP, 0, 0);
}

// Nothing is written to the hero, and the next OnEnter overwrites the edited copies from his
// record.
void CBALPlayerGrowthMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
}

void CBALPlayerGrowthMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kGrowthTitleText); }

void CBALPlayerGrowthMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    for (const char* name : {"list", "side"})
        if (const MenuLayoutEntry* e = BoxOf(this, name))
            Panel(g, *e);
}

void CBALPlayerGrowthMenu::DrawItems(CGraphics* g)
{
    // The page switch: the other page's name.
    if (const MenuLayoutEntry* e = GetLayout("page")) {
        const int area = FindArea("page");
        // The highlight is a mask with one bit per touch area. The range test comes first because
        // shifting a 32-bit value by a negative count or by 32 or more is undefined.
        const bool lit = (area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area)));
        AccentButton(g, e->x, e->y, e->w, e->h, kTeal, lit);
        Text(g, Font(FONT_BUTTON), m_nPage == 0 ? kProfileTab : kGrowthTab, e->x + e->w / 2, e->y + e->h / 2,
             CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
    if (m_nPage == 0)
        DrawGrowthPage(g);
    else
        DrawProfilePage(g);
}

void CBALPlayerGrowthMenu::DrawAbilityBar(CGraphics* g, int ability, int x, int y, int w, int h) const
{
    // The bar shows the level the ability has reached, and under it, in red, the way to the next
    // level: a new hero has spent nothing yet, and a bar of progress alone would show him nothing.
    g->SetARGBColor(kBarTrack);
    // The track is three pixels taller than the level bar: one for the gap and two for the
    // progress line.
    g->FillRect(x, y, w, h + 3);
    g->SetARGBColor(kLevelFill);
    // Multiplying before dividing keeps the fraction in whole-number arithmetic. With a width of
    // 60, level 70 fills 60 * 70 / 99 = 42 pixels, and progress 50 fills 30 in the line below.
    g->FillRect(x, y, w * m_aValues[ability] / kTopLevel, h);
    g->SetARGBColor(kBar);
    g->FillRect(x, y + h + 1, w * m_aProgress[ability] / 100, 2);
    g->SetARGBColor(0xFFFFFFFF);
}

void CBALPlayerGrowthMenu::DrawListLine(CGraphics* g, int ability, int x, int y, int w, int h, bool selected)
{
    const int cy = y + h / 2;
    char buf[16];
    const char* name = StringInGame::GetText(kGrowthAbilityTitle[ability]);
    const int value = m_aValues[ability];
    std::snprintf(buf, sizeof buf, "%d", value);
    if (selected) {
        Row(g, x, y, w, h, true);
        FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), name ? name : "", x + 6, cy, 108, false, kGold);
        // The value over its progress bar, between the minus and plus buttons.
        const MenuLayoutEntry* minus = GetLayout("minus");
        const MenuLayoutEntry* plus = GetLayout("plus");
        // The bar fills the space between the buttons with 6 pixels free on either side. A minus
        // button at 100 and 30 wide puts its left edge at 136; with plus at 230 it is 88 wide.
        const int bx = minus ? minus->x + minus->w + 6 : x + 160;
        const int bw = plus && minus ? plus->x - 6 - bx : 80;
        Text(g, Font(FONT_BUTTON), buf, bx + bw / 2, cy - 6, CGraphics::HCENTER | CGraphics::VCENTER, LevelColour(value));
        DrawAbilityBar(g, ability, bx, cy + 9, bw, 5);
        for (const char* button : {"minus", "plus"}) {
            const MenuLayoutEntry* e = GetLayout(button);
            if (!e)
                continue;
            const int area = FindArea(button);
            const bool lit = area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area));
            // These are the same conditions under which the move methods act, so a greyed button
            // is one that would do nothing. The first letter tells minus from plus.
            const bool can = button[0] == 'm' ? m_aSpent[ability] > 0 && value > 0 : m_nRemaining > 0 && value < 99;
            AccentButton(g, e->x + 2, e->y + 2, e->w - 4, e->h - 4, can ? kTeal : kPanelBorder, lit);
            Text(g, Font(FONT_BUTTON), button[0] == 'm' ? "-" : "+", e->x + e->w / 2, e->y + e->h / 2,
                 CGraphics::HCENTER | CGraphics::VCENTER, can ? kText : kTextDisabled);
        }
        return;
    }
    FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), name ? name : "", x + 6, cy, 150, false, kText);
    DrawAbilityBar(g, ability, x + w - 96, cy - 3, 60, 4);
    Text(g, Font(FONT_BODY), buf, x + w - 18, cy, CGraphics::HCENTER | CGraphics::VCENTER, LevelColour(value));
}

void CBALPlayerGrowthMenu::DrawGrowthPage(CGraphics* g)
{
    const MenuLayoutEntry* list = GetLayout("list");
    const MenuLayoutEntry* rows = GetLayout("rows");
    if (!list || !rows)
        return;
    // The points left to spend.
    char buf[32];
    FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), StringInGame::GetText(kGrowthPointsText), list->x + 10, list->y + 20, 150,
             false, kTextSecondary);
    std::snprintf(buf, sizeof buf, "%d", m_nRemaining);
    Text(g, Font(FONT_BUTTON), buf, list->x + 204, list->y + 20, CGraphics::RIGHT | CGraphics::VCENTER, kGold);
    // The list's arrows.
    DrawArrowBox(g, "up", ARROW_UP, m_nSelected > 0);
    DrawArrowBox(g, "down", ARROW_DOWN, m_nSelected < kAbilities - 1);
    // Row 0 is the selected ability, tall, with its buttons; five more follow.
    const int firstH = 46, rowH = (rows->h - firstH) / (kShownRows - 1);
    for (int i = 0; i < kShownRows; ++i) {
        const int ability = m_nSelected + i;
        // Near the end fewer rows are drawn: with ability 20 selected only 20 and 21 remain.
        if (ability >= kAbilities)
            break;
        const int y = i == 0 ? rows->y : rows->y + firstH + rowH * (i - 1);
        DrawListLine(g, ability, rows->x, y, rows->w, i == 0 ? firstH - 2 : rowH, i == 0);
    }
    // The skills he owns.
    if (const MenuLayoutEntry* side = GetLayout("side")) {
        FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), StringInGame::GetText(kSkillsText), side->x + side->w / 2,
                 side->y + 14, side->w - 12, true, kTeal);
        for (size_t j = 0; j < m_aOwnedSkills.size(); ++j)
            FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), StringInGame::GetText(kGrowthSpName[m_aOwnedSkills[j]]),
                     side->x + side->w / 2, side->y + 40 + 22 * int(j), side->w - 12, true, kText);
        if (m_aOwnedSkills.empty())
            Text(g, Font(FONT_BODY), "-", side->x + side->w / 2, side->y + 40, CGraphics::HCENTER | CGraphics::VCENTER,
                 kTextDisabled);
    }
}

void CBALPlayerGrowthMenu::DrawProfilePage(CGraphics* g)
{
    const CBecomeLegendPlayer* hero = m_pCareer ? &m_pCareer->GetHero() : nullptr;
    if (const MenuLayoutEntry* e = GetLayout("list")) {
        // The rating chart of the abilities as he came in.
        g->SetARGBColor(0x6616305A);
        // The chart is drawn even without a career, with all ratings at 0. The text column further
        // down needs the hero.
        g->FillRect(e->x + 20, e->y + 20, e->w - 40, e->h - 40);
        g->SetARGBColor(0xFFFFFFFF);
        // The chart's middle lies 40 px right of the point it is painted at; its axes are the
        // player chart's abilities, named as the player panel names them.
        const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
        m_Octagon.Paint(g, nullptr, cx - 40, cy, 0xFFF2C230);
        CPlayerPreviewPanel::DrawChartLabels(g, Font(FONT_SMALL), cx, cy);
    }
    const MenuLayoutEntry* side = GetLayout("side");
    if (!side || !hero)
        return;
    char buf[40];
    for (int k = 0; k < 8; ++k) {
        const int y = side->y + 12 + 20 * k;
        Text(g, Font(FONT_BODY), kProfileLabels[k], side->x + 10, y, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        // The numeric rows print into buf, which value already points to. The other rows point
        // value at a text instead.
        const char* value = buf;
        buf[0] = 0;
        switch (k) {
        case 0: value = hero->m_Name; break;
        case 1: value = CDataBase::GetTeamName(hero->m_nClub); break;
        case 2: std::snprintf(buf, sizeof buf, "%d", hero->m_nAge); break;
        // The hero's position is converted first because kGrowthPosName has its own order. The
        // result must lie between 0 and 12.
        case 3: value = StringInGame::GetText(kGrowthPosName[CBecomeLegendPlayer::ConvertPosInDifferentTable(hero->m_nPosition)]); break;
        case 4: std::snprintf(buf, sizeof buf, "%dcm", hero->m_nHeight); break;
        case 5: std::snprintf(buf, sizeof buf, "%dkg", hero->m_nWeight); break;
        // The remainder keeps the index below the table's size: a style of 4 reads entry 1 here.
        case 6: value = StringInGame::GetText(kGrowthPreferFootItem[hero->m_nStyle1 % 3]); break;
        case 7: value = StringInGame::GetText(kGrowthLeanItem[hero->m_nStyle2 % 8]); break;
        default: break;
        }
        // The buffer is one byte longer than the name field and starts zeroed, so a name that
        // fills the whole field still ends in a terminator.
        char name[CBecomeLegendPlayer::kNameLength + 1] = {};
        if (k == 0) {
            std::memcpy(name, hero->m_Name, CBecomeLegendPlayer::kNameLength);
            value = name;
        }
        // One line each: the small font when the body font is too wide.
        CFont* font = Fits(Font(FONT_BODY), value ? value : "", side->w - 134, 1) ? Font(FONT_BODY) : Font(FONT_SMALL);
        Text(g, font, value ? value : "", side->x + 128, y, CGraphics::LEFT | CGraphics::VCENTER, kText);
    }
}

// --- The growth popup --------------------------------------------------------------------------

CBaLGrowthPopupMenu::CBaLGrowthPopupMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_pCareer(nullptr)
{
    m_bNextShown = true;
    m_bBackShown = false;
}

void CBaLGrowthPopupMenu::OnEnter()
{
    // No item starts out selected; the popup has only text and its next button.
    m_nCurrentItem = -1;
    m_nFirstVisibleRow = 0;
    m_bNextShown = true;
    m_bBackShown = false;
    m_pCareer = CTournament::GetBecomeLegend();
    m_aNewSkills.clear();
    const int mode = m_pFactory->GetFactoryMode();
    // The skill flags are read only when the mode reports new skills, so a call-up alone leaves
    // the list empty.
    if (m_pCareer && (mode == FACTORY_MODE_BAL_GROWTH_NEW_SKILLS || mode == FACTORY_MODE_BAL_GROWTH_BOTH))
        for (int i = 0; i < 7; ++i)
            if (m_pCareer->GetHero().m_NewSkills[i])
                m_aNewSkills.push_back(uint8_t(i));
}

void CBaLGrowthPopupMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // The flags are cleared on leaving, after OnEnter has copied them. Left set, they would still
    // be in the hero's record and be listed again by a later popup that reports new skills.
    if (CBecomeLegend* career = CTournament::GetBecomeLegend())
        career->GetHero().ClearNewSPArray();
    m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
}

void CBaLGrowthPopupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kGrowthTitleText); }

void CBaLGrowthPopupMenu::DrawItems(CGraphics* g)
{
    const MenuLayoutEntry* e = GetLayout("panel");
    if (!e)
        return;
    Panel(g, *e);
    Text(g, Font(FONT_BUTTON), kGrowthCongratulations, e->x + e->w / 2, e->y + 18, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    (void)kGrowthInformationText;
    const int mode = m_pFactory->GetFactoryMode();
    int y = e->y + 40;
    // Each message moves y down by the height it took plus a gap, so the skills part starts under
    // the call-up text when both are shown and takes its place when it is not.
    if (mode == FACTORY_MODE_BAL_GROWTH_CALL_UP || mode == FACTORY_MODE_BAL_GROWTH_BOTH)
        y += Page(g, Font(FONT_BODY), StringInGame::GetText(kCalledUpText), e->x + e->w / 2, y, e->w - 32, 1, 2, kText) + 10;
    if (mode == FACTORY_MODE_BAL_GROWTH_NEW_SKILLS || mode == FACTORY_MODE_BAL_GROWTH_BOTH) {
        y += Page(g, Font(FONT_BODY), StringInGame::GetText(kNewSkillsText), e->x + e->w / 2, y, e->w - 32, 1, 2, kText) + 6;
        // Skill names are centred 20 pixels apart, the first 10 pixels below the message: at y +
        // 10, y + 30 and onwards.
        for (size_t j = 0; j < m_aNewSkills.size(); ++j)
            Text(g, Font(FONT_BODY), CBALPlayerGrowthMenu::kGrowthSpName[m_aNewSkills[j]], e->x + e->w / 2, y + 10 + 20 * int(j),
                 CGraphics::HCENTER | CGraphics::VCENTER, kTeal);
    }
}
