/*
 * Draws the two-page front page and turns a chosen item into a change of menu. OnEnter resets the
 * game's state and the animation counters, and SetPage keeps the page, its global copy and the
 * touch variant equal. Drawing advances the counters that time the background and the buttons'
 * slide, so motion is counted in draws and not in time. A button is found by item + 4 x page, both
 * when it is drawn and when GoNext acts on it.
 */
#include "screens/menu/NewMainMenu.h"

#include "screens/ScreensApp.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstring>

GV_MENU_SCREEN(MENU_MAIN, CNewMainMenu);

namespace {

// The buttons by index (item + 4 x page): text, icon frame of Interface_Common, area name.
struct Button {
    int text = 0;
    int icon = 0;
    const char* area = nullptr;
};
// GoNext switches on the same index, so moving an entry here means moving its case there. Indices
// 0 to 3 make up page 0, 4 and 5 make up page 1.
const Button kButtons[6] = {
    {137, 130, "quick"}, {75, 131, "modes"}, {142, 132, "multi"}, {1390, 133, "editor"}, {71, 134, "about"}, {1708, 135, "tips"},
};

constexpr int kNewMainTitleText = 1603;
constexpr int kOptionsText = 1599;
// The options and back buttons' labels: right of the gear (or the arrow), clear of it.
constexpr int kIconLabelX = 75, kIconLabelW = 82;
// Logo frames of MenuBG_01 by language: English, French, Spanish, Japanese.
const int kLogoFrames[4] = {12, 18, 20, 22};
constexpr int kFrameArt = 0, kFrameEmblem = 11;
// Interface frames: the button plate and its lit form; the page button, the options button and
// the back button with their pressed forms.
constexpr int kPlate = 1, kPlateLit = 5, kPage = 23, kPageLit = 24, kOptions = 45, kOptionsLit = 46, kBack = 9,
              kBackLit = 10;
// Shared by the emblem's fade and the buttons' slide. Their counters are raised before use, so
// draws 1 to 6 move and draw 7 is the first at rest.
constexpr int kNewMainSlideFrames = 7;

// Replaces the top byte and keeps the other three: 0xFFFFFFFF with alpha 36 gives 0x24FFFFFF. The
// alpha must lie in 0..255, as higher bits are lost in the shift.
uint32_t WithAlpha(uint32_t colour, int alpha) { return (colour & 0x00FFFFFFu) | (uint32_t(alpha) << 24); }

} // namespace

CNewMainMenu::CNewMainMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    // The bottom buttons are items of this screen, drawn by DrawItems, so the base's next and back
    // buttons stay hidden.
    m_bNextShown = false;
    m_bBackShown = false;
}

// The low bit keeps the page at 0 or 1, so TurnPage can simply add one: from page 1, 2 & 1 gives
// 0. The three copies must change together.
void CNewMainMenu::SetPage(int page)
{
    m_nPage = page & 1;
    tempm_nMenuItemPage = m_nPage;
    m_nTouchVariant = m_nPage;
}

void CNewMainMenu::OnEnter()
{
    // Coming back from the news feed keeps the page, the counters and the current item, and skips
    // the whole clean-up below.
    if (m_pFactory && m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    CTournament* tournament = m_pGame ? m_pGame->GetTournament() : nullptr;
    if (tournament)
        tournament->UnlockNewTeam(m_pGame->GetNewTeamUnlock());
    m_nItemCount = 16;
    m_nBGCounter = 0;
    m_nItemCounter = 0;
    if (m_pFactory)
        m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    if (m_pGame) {
        m_pGame->SetPenaltyMode(false);
        if (CAIManager* ai = m_pGame->GetAIManager()) {
            ai->SetPaused(0, 0);
            if (CDevice* device = ai->GetDevice())
                device->InitializeNewMatchInfo(nullptr);
        }
        // The game releases the session first, then the menu's own pointer is cleared so that it
        // is not used afterwards.
        if (m_pMPManager) {
            m_pGame->ReleaseMultiPlayerManager();
            m_pMPManager = nullptr;
        }
    }
    if (tournament)
        tournament->ExitTournament();
    const int language = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    // A language index outside 0..3 takes the English logo, which keeps the read inside the table.
    m_nLogoFrame = kLogoFrames[language >= 0 && language < 4 ? language : 0];
    if (language == 3) {
        // The Japanese pack shows the English title: fetched from the English pack.
        StringInGame::Load(0);
        // Copied before the Japanese pack is loaded again, because DrawTitle needs the text later.
        // The buffer holds 23 characters; strncpy writes no terminator when the text fills it,
        // hence the explicit zero.
        std::strncpy(m_szEnglishTitle, StringInGame::GetText(kNewMainTitleText), sizeof m_szEnglishTitle - 1);
        m_szEnglishTitle[sizeof m_szEnglishTitle - 1] = 0;
        StringInGame::Load(3);
    }
    if (m_pFactory)
        m_pFactory->SetCurrentAnimation(MENU_ASPRITE_INTERFACE_COMMON, 3, 30, true);
    m_nTouchHighlight = 0;
    m_nCurrentItem = -1;
    // The page itself stays as it was; the call brings the global copy and the touch variant back
    // in line with it.
    SetPage(m_nPage);
}

void CNewMainMenu::Update()
{
    // The notice comes before the rest of the update: the mode is set, the confirm screen is asked
    // for, and the base update is skipped. The test of the current menu limits this to the time
    // when the front page is the current one.
    if (m_pFactory && m_pFactory->GetCurMenuID() == MENU_MAIN && m_pFactory->GetSetAsideNotice()) {
        m_pFactory->SetFactoryMode(FACTORY_MODE_FILE_SET_ASIDE);
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
        return;
    }
    CMenu::Update();
}

void CNewMainMenu::TurnPage()
{
    SetPage(m_nPage + 1);
    // The buttons of the new page slide in again.
    m_nItemCounter = 0;
    // The same item number means another button on the other page, so no choice is carried across
    // the turn.
    m_nCurrentItem = -1;
    ResetFocus();
}

// With two pages, up and down lead to the same one.
void CNewMainMenu::OnItemPageUp() { TurnPage(); }
void CNewMainMenu::OnItemPageDown() { TurnPage(); }

void CNewMainMenu::GoNext()
{
    const int item = m_nCurrentItem;
    // The page button is drawn on page 0 only, so on page 1 this item does nothing.
    if (item == ITEM_PAGE) {
        if (m_nPage == 0)
            TurnPage();
        return;
    }
    // One item serves both pages: it opens the options on page 0 and is the back button on page 1.
    if (item == ITEM_OPTIONS) {
        if (m_nPage == 0)
            m_pFactory->ChangeMenu(MENU_OPTIONS, 0, 0);
        else
            TurnPage();
        return;
    }
    if (item < 0 || item > 3)
        return;
    // Item 1 on page 1 gives 5, the tips. Items 2 and 3 there give 6 and 7, which have no button
    // and end in the default.
    switch (item + 4 * m_nPage) {
    case 0:
        m_pGame->SetGameMode(0);
        m_pFactory->ChangeMenu(MENU_TEAM_SELECTION, 0, 0);
        break;
    case 1:
        m_pGame->SetGameMode(0);
        m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
        break;
    case 2:
        m_pFactory->ChangeMenu(MENU_MP, 0, 0);
        break;
    case 3:
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR);
        m_pFactory->ChangeMenu(MENU_EDITOR, 0, 0);
        break;
    case 4:
        m_pFactory->ChangeMenu(MENU_ABOUT, 0, 0);
        break;
    case 5:
        m_nPressedButton = BUTTON_NONE;
        m_pFactory->ChangeMenu(MENU_LOADING, 0, 0);
        break;
    default:
        break;
    }
}

void CNewMainMenu::OnKeyBack()
{
    if (m_nPage == 1) {
        PlaySound(SFX_BACK);
        TurnPage();
    }
}

bool CNewMainMenu::IsPressed(int area, int item) const
{
    // The highlight is a mask with one bit an area: area 5 tests 0x20. The range is checked first,
    // since shifting by a negative count or by 32 and more is undefined.
    if (area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area)))
        return true;
    return m_nClickEffect >= 0 && m_nPressedButton == BUTTON_NEXT && m_nCurrentItem == item;
}

void CNewMainMenu::DrawBG(CGraphics* g)
{
    // A page turn does not reset this counter, so it slides the buttons in again without replaying
    // the background's opening.
    ++m_nBGCounter;
    const int b = m_nBGCounter;
    ASprite* art = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_MENU_BG_01, 0) : nullptr;
    ASprite* bg = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_MENU_BG, 0) : nullptr;
    g->SetARGBColor(0xFFFFFFFF);
    if (!art) {
        CMenu::DrawBG(g);
        return;
    }
    art->PaintFrame(g, kFrameArt, 0, 0);
    if (bg) {
        // The floodlights' glints, and the ball that rolls in and stays.
        if (b > 16) {
            bg->PaintAndUpdateCurrentAnimation(g, 0, 0, 0, 0, 0, 0);
            bg->PaintAndUpdateCurrentAnimation(g, 2, 0, 0, 0, 0, 0);
        }
        // The ball's animation runs on draws 9 to 31, then one fixed frame takes its place for
        // good.
        if (b > 31)
            bg->PaintAFrame(g, 1, 4, 0, 0, 0, 0, 0);
        else if (b > 8)
            bg->PaintAndUpdateCurrentAnimation(g, 1, 0, 0, 0, 0, 0);
    }
    const MenuLayoutEntry* box = GetLayout("art");
    const int ax = box ? box->x : 256, ay = box ? box->y : 44, aw = box ? box->w : 216, ah = box ? box->h : 204;
    // The emblem fades in under the logo over the first frames.
    if (b < kNewMainSlideFrames)
        g->SetARGBColor(WithAlpha(0xFFFFFFFF, b * 255 / kNewMainSlideFrames));
    // The alpha rises from 36 on draw 1 to 218 on draw 6, and from draw 7 the white set earlier
    // stands. White is set again below so that the fade leaves the logo alone.
    art->PaintFrame(g, kFrameEmblem, ax + aw / 2 - 32, ay + ah - 80);
    g->SetARGBColor(0xFFFFFFFF);
    art->PaintFrame(g, m_nLogoFrame, ax, ay + 6);
}

void CNewMainMenu::DrawTitle(CGraphics* g)
{
    // With language 3 the loaded pack is the Japanese one, so the title comes from the copy
    // OnEnter made.
    if (m_pGame && m_pGame->GetLanguageIndex() == 3) {
        if (CFont* font = Font(MenuStyle::FONT_TITLE)) {
            font->SetFontColor(CFont::COLOR_KEEP);
            g->SetARGBColor(MenuStyle::kText);
            font->DrawStringEN(g, m_szEnglishTitle, 12, 8, CGraphics::LEFT | CGraphics::TOP);
            g->SetARGBColor(0xFFFFFFFF);
        }
        return;
    }
    CMenu::DrawTitle(g, kNewMainTitleText);
}

void CNewMainMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    ++m_nItemCounter;
    ++m_nFrameCounter;
    const int c = m_nItemCounter;
    // On draw 1 d is 6, which puts row 0 60 pixels and row 3 132 pixels left of their places; on
    // draw 7 it is 0.
    const int d = c <= kNewMainSlideFrames - 1 ? kNewMainSlideFrames - c : 0;
    const int alpha = c <= kNewMainSlideFrames - 1 ? c * 255 / kNewMainSlideFrames : 255;
    ASprite* ui = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE, 0) : nullptr;
    ASprite* icons = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE_COMMON, 0) : nullptr;
    CFont* font = Font(FONT_BUTTON);

    for (int r = 0; r < 4; ++r) {
        // Page 1 draws indices 4 and 5, and 6 ends the loop.
        const int index = r + 4 * m_nPage;
        if (index > 5)
            break;
        const Button& button = kButtons[index];
        const int area = FindArea(button.area);
        // A button without an area in the layout is passed over, and the others are still drawn.
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        // Each row slides in from the left, the lower ones a little later.
        const int x = e->x - d * (10 + 4 * r), y = e->y;
        const bool lit = IsPressed(area, r) || GetFocusArea() == area;
        g->SetARGBColor(WithAlpha(0xFFFFFFFF, alpha));
        if (ui)
            ui->PaintFrame(g, lit ? kPlateLit : kPlate, x, y);
        else
            Row(g, x, y, e->w, e->h, lit);
        if (icons) {
            g->SetARGBColor(WithAlpha(0xFFFFFFFF, alpha));
            icons->PaintFrame(g, button.icon, x + 10, y + (e->h - 28) / 2);
        }
        Text(g, font, button.text, x + 48, y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER, WithAlpha(kText, alpha));
    }

    // The command bar's places: the page button and the options (page 0), back (page 1).
    if (m_nPage == 0) {
        const int more = FindArea("more"), options = FindArea("options");
        if (const MenuLayoutEntry* e = GetAreaLayout(more)) {
            if (ui)
                ui->PaintFrame(g, IsPressed(more, ITEM_PAGE) ? kPageLit : kPage, e->x, e->y);
        }
        if (const MenuLayoutEntry* e = GetAreaLayout(options)) {
            if (ui)
                ui->PaintFrame(g, IsPressed(options, ITEM_OPTIONS) ? kOptionsLit : kOptions, e->x, e->y);
            else
                Row(g, e->x, e->y, e->w, e->h, IsPressed(options, ITEM_OPTIONS));
            FitLabel(g, font, Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(kOptionsText), e->x + kIconLabelX,
                     e->y + e->h / 2, kIconLabelW, true, kText);
        }
    } else {
        const int back = FindArea("back");
        if (const MenuLayoutEntry* e = GetAreaLayout(back)) {
            if (ui)
                ui->PaintFrame(g, IsPressed(back, ITEM_OPTIONS) ? kBackLit : kBack, e->x, e->y);
            else
                Row(g, e->x, e->y, e->w, e->h, IsPressed(back, ITEM_OPTIONS));
            FitLabel(g, font, Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(MenuText::kBack), e->x + kIconLabelX,
                     e->y + e->h / 2, kIconLabelW, true, kText);
        }
    }
    g->SetARGBColor(0xFFFFFFFF);
}
