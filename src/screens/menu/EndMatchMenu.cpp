/*
 * Asks a yes-or-no question and routes the answer by two facts fixed in OnEnter: whether the
 * screen came from a match, kept in m_bBackShown, and whether a competition is running, kept in
 * m_nAnswerBase. The base, 0 or 2, plus the cursor gives a number from 0 to 3 that selects the
 * case in GoNext; DrawItems uses the same base for the button texts. Both facts must therefore be
 * set before an answer is taken or drawn.
 */
#include "screens/menu/EndMatchMenu.h"

#include "screens/ScreensApp.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

GV_MENU_SCREEN(MENU_END_MATCH, CEndMatchMenu);

namespace {

constexpr int kTextEndMatchTitle = 184;
constexpr int kTextMessage = 338;
// Two pairs of yes and no, the first for a competition and the second for none. Both pairs use the
// same texts at present.
const int kEndMatchMenuText[4] = {238, 239, 238, 239};
const char* const kAnswerArea[CEndMatchMenu::kItems] = {"yes", "no"};

} // namespace

CEndMatchMenu::CEndMatchMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nAnswerBase(0)
{
    m_nItemCount = kItems;
    m_bNextShown = false;
    m_bBackShown = false;
}

void CEndMatchMenu::OnEnter()
{
    // The cursor starts on "no", so a confirmation pressed by accident doesn't end the match.
    m_nCurrentItem = 1;
    m_nItemCount = kItems;
    // The back-button flag only remembers the way in: the answers are the screen's buttons.
    m_bBackShown = m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH;
    CTournament* tournament = m_pGame ? m_pGame->GetTournament() : nullptr;
    // Without a game or a tournament object the question counts as asked outside a competition.
    m_nAnswerBase = tournament && tournament->IsInTournament() ? 0 : 2;
    m_bTickerShown = false;
}

void CEndMatchMenu::Update()
{
    CMenu::Update();
    // An interrupt puts the choice back on "no", for the same reason as on entry.
    if (m_pFactory->IsInterrupt())
        m_nCurrentItem = 1;
}

// Adding kItems - 1 instead of subtracting 1 keeps the remainder from going negative: from item 0
// it gives (0 + 1) % 2 = 1.
void CEndMatchMenu::OnItemMoveUp() { m_nCurrentItem = (m_nCurrentItem + kItems - 1) % kItems; }

void CEndMatchMenu::OnItemMoveDown() { m_nCurrentItem = (m_nCurrentItem + 1) % kItems; }

void CEndMatchMenu::OnKeyBack()
{
    if (m_bBackShown) {
        PlaySound(SFX_BACK);
        GoBack();
    }
}

void CEndMatchMenu::GoBack()
{
    if (m_bBackShown)
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
}

void CEndMatchMenu::GoNext()
{
    const bool inMatch = m_bBackShown;
    switch (m_nAnswerBase + m_nCurrentItem) {
    case 0:
        if (inMatch) {
            m_pGame->SetGameState(CGameState::GS_MENU);
            // The in-match mode is dropped here because shared screens choose their behaviour by
            // it.
            m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
            m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0);
        }
        break;
    case 1:
        m_pFactory->ChangeMenu(inMatch ? MENU_PAUSE : MENU_CUP_LEAGUE_MAIN, 0, 0);
        break;
    case 2:
        if (inMatch)
            m_pGame->SetGameState(CGameState::GS_MENU);
        m_pFactory->ChangeMenu(MENU_MAIN, 0, 0);
        break;
    case 3:
        if (inMatch)
            m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        else
            m_pGame->SetGameState(CGameState::GS_MATCH);
        break;
    default:
        break;
    }
}

void CEndMatchMenu::DrawBG(CGraphics* g)
{
    using namespace MenuStyle;
    if (m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH) {
        // Over the match: the scene dimmed, under the title bar.
        g->SetARGBColor(0x80000000);
        g->FillRect(0, 0, kScreenW, kScreenH);
        g->SetARGBColor(kTitleBar);
        g->FillRect(0, 0, kScreenW, kTitleBarH);
    } else {
        // CMenu's background would hide the match, so it is drawn only when no match is behind the
        // question.
        CMenu::DrawBG(g);
    }
    if (const MenuLayoutEntry* panel = GetLayout("panel"))
        Panel(g, *panel);
    if (const MenuLayoutEntry* box = GetLayout("message")) {
        CFont* font = Font(FONT_BUTTON);
        const char* text = StringInGame::GetText(kTextMessage);
        // The height is measured first to centre the text: 40 pixels of text in a box of 60 start
        // 10 below its top.
        const int h = PageHeight(font, text, box->w, 4);
        Page(g, font, text, box->x + box->w / 2, box->y + (box->h - h) / 2, box->w, CGraphics::HCENTER, 4, kText);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

void CEndMatchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextEndMatchTitle); }

void CEndMatchMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    for (int i = 0; i < kItems; ++i)
        DrawItemButton(g, kAnswerArea[i], i, kEndMatchMenuText[m_nAnswerBase + i], i == 0 ? kGreen : kRed,
                       m_nCurrentItem == i);
}
