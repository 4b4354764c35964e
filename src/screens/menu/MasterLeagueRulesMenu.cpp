/*
 * Shows one page of career rules between the settings screen, where back leads, and the team
 * selection, where next leads. The same font, width and line gap are used to measure the text and
 * to draw it, so TextFits tells whether the page holds all of it.
 */
#include "screens/menu/MasterLeagueRulesMenu.h"

#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

GV_MENU_SCREEN(MENU_ML_RULES, CMasterLeagueRulesMenu);

using namespace MenuStyle;

namespace {

// Left, top, width and height. The text starts 16 px inside the left edge and ends at 56 + 368 =
// 424, 16 px before the right one.
constexpr int kRulesPanelBox[4] = {40, 42, 400, 206};
constexpr int kTextX = 56, kTextY = 56, kTextW = 368, kRulesGap = 3;
// The next button's label: "Continue".
constexpr int kRulesNextKindContinue = 2;

} // namespace

CMasterLeagueRulesMenu::CMasterLeagueRulesMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nOffset(0)
{
}

void CMasterLeagueRulesMenu::OnEnter()
{
    m_nCurrentItem = -1;
    m_bBackShown = true;
    m_bNextShown = true;
    m_nNextButtonKind = kRulesNextKindContinue;
    m_nOffset = 0;
    ResetFocus();
}

void CMasterLeagueRulesMenu::GoNext() { m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0); }

void CMasterLeagueRulesMenu::GoBack() { m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_SETTINGS, 0, 0); }

void CMasterLeagueRulesMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    Panel(g, kRulesPanelBox[0], kRulesPanelBox[1], kRulesPanelBox[2], kRulesPanelBox[3]);
}

void CMasterLeagueRulesMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

int CMasterLeagueRulesMenu::GetTextHeight() const
{
    return PageHeight(Font(FONT_BODY), StringInGame::GetText(kRulesText), kTextW, kRulesGap);
}

// The text has to end by 42 + 206 - 6 = 242; starting at 56, it may be 186 px high.
bool CMasterLeagueRulesMenu::TextFits() const { return kTextY + GetTextHeight() <= kRulesPanelBox[1] + kRulesPanelBox[3] - 6; }

void CMasterLeagueRulesMenu::DrawItems(CGraphics* g)
{
    // What does not fit the page is cut off: the text is written to fit it.
    g->SetClip(kRulesPanelBox[0] + 2, kRulesPanelBox[1] + 2, kRulesPanelBox[2] - 4, kRulesPanelBox[3] - 4);
    Page(g, Font(FONT_BODY), StringInGame::GetText(kRulesText), kTextX, kTextY + m_nOffset, kTextW, 4, kRulesGap, kText);
    // The clip is lifted again, or whatever is drawn next would be cut to the panel.
    g->ResetClip();
}
