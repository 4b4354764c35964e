/*
 * Shows one newly earned achievement per visit and works through the tracker's bit mask of new
 * ones. AnnounceBefore stores the menu to go to afterwards and switches the game to the trophy
 * state; OnEnter then picks the bit to show. GoNext clears that bit and opens the same menu again
 * while others remain, and GoBack finishes with the tracker and goes to the stored menu. The
 * progress lives in the tracker between visits, so the menu itself keeps just the index on display
 * and the pressed state.
 */
#include "screens/menu/TrophyDisplayMenu.h"

#include "screens/online/CVLive.h"
#include "screens/ScreensApp.h"
#include "competition/MyAchievement.h"
#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuShared.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"
#include "link/service/TrophyFile.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_TROPHY_DISPLAY, CTrophyDisplayMenu);

namespace {

constexpr int kDisplayPanelBox[4] = {80, 48, 320, 200};
constexpr int kDisplayIconSize = 64;

} // namespace

CTrophyDisplayMenu::CTrophyDisplayMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nShown(-1)
{
    // DrawItems paints an OK button of its own, so the standard pair stays hidden.
    m_bNextShown = false;
    m_bBackShown = false;
    m_nItemCount = 1;
}

// On true the game state has already changed, so the caller must not open nextMenu itself. A null
// game counts as nothing new.
bool CTrophyDisplayMenu::AnnounceBefore(IGameApp* game, int nextMenu)
{
    CMyAchievement* tracker = game ? game->GetAchievement() : nullptr;
    if (!tracker || tracker->IsViewAll() || tracker->GetNewAchievements() == 0)
        return false;
    GV_LOG_INFO("[CTrophyDisplayMenu] new achievements 0x%08x, then menu %d", unsigned(tracker->GetNewAchievements()),
                nextMenu);
    // GoBack reads this ID back, so it is stored before the state change.
    tracker->SetNextMenuID(nextMenu);
    game->SetGameState(CGameState::GS_TROPHY);
    return true;
}

CMyAchievement* CTrophyDisplayMenu::Tracker() const { return m_pGame ? m_pGame->GetAchievement() : nullptr; }

void CTrophyDisplayMenu::OnEnter()
{
    // OnItemPressed sets this flag and nothing else clears it, so without the reset OK would be
    // drawn pressed on the next achievement.
    m_bPressed = false;
    m_nCurrentItem = 0;
    m_nShown = -1;
    CMyAchievement* tracker = Tracker();
    if (!tracker)
        return;
    // Bit i stands for achievement i. With marks 0x0C the loop stops at 2; once GoNext has cleared
    // that bit, 0x08 is left and the next visit shows 3.
    const uint32_t marks = tracker->GetNewAchievements();
    for (int i = 0; i < CMyAchievement::ACHIEVEMENT_COUNT; ++i)
        if (marks & (1u << i)) {
            m_nShown = i;
            break;
        }
    if (m_nShown >= 0 && !tracker->IsViewAll())
        CTrophyFile::NotifyTrophy(m_nShown);
}

void CTrophyDisplayMenu::GoNext()
{
    CMyAchievement* tracker = Tracker();
    if (!tracker) {
        GoBack();
        return;
    }
    // The shown bit has to go before the mask is tested below, or the same achievement would come
    // up again.
    if (m_nShown >= 0)
        tracker->ResetNewAchievement(m_nShown);
    if (tracker->GetNewAchievements() != 0) {
        PlaySound(SFX_CONFIRM);
        // Entered again, the screen shows the next new one.
        m_pFactory->ChangeMenu(MENU_TROPHY_DISPLAY, 0, 0);
        return;
    }
    tracker->ResetNewAchievement();
    GoBack();
}

void CTrophyDisplayMenu::GoBack()
{
    CMyAchievement* tracker = Tracker();
    // Without a tracker there is no stored menu, so the main menu is the way out.
    int next = MENU_MAIN;
    if (tracker) {
        if (tracker->IsViewAll())
            tracker->ResetCheatView();
        else
            tracker->Save();
        next = tracker->GetNextMenuID();
    }
    if (m_pGame && m_pGame->GetCurrenGameState() != CGameState::GS_MENU)
        m_pGame->SetGameState(CGameState::GS_MENU);
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    m_pFactory->ChangeMenu(next, 0, 0);
}

void CTrophyDisplayMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CTrophyDisplayMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    // The layout entry wins when there is one; otherwise the built-in box is used.
    const MenuLayoutEntry* p = GetLayout("panel");
    const int px = p ? p->x : kDisplayPanelBox[0], py = p ? p->y : kDisplayPanelBox[1];
    const int pw = p ? p->w : kDisplayPanelBox[2], ph = p ? p->h : kDisplayPanelBox[3];
    Panel(g, px, py, pw, ph);
    const int i = m_nShown;
    if (i >= 0) {
        // The icon in a framed cell, the name and points beside it, the description below.
        const MenuLayoutEntry* ic = GetLayout("icon");
        const int ix = ic ? ic->x : px + 16, iy = ic ? ic->y : py + 16;
        FillRounded(g, ix, iy, kDisplayIconSize, kDisplayIconSize, 4, kTitleBar);
        ChosenFrame(g, ix, iy, kDisplayIconSize, kDisplayIconSize);
        if (ASprite* icons = m_pFactory->GetMenuSprite(MENU_ASPRITE_TROPHIES, 0)) {
            g->SetARGBColor(0xFFFFFFFF);
            icons->PaintFrame(g, i, ix, iy, 0);
        }
        const int tx = ix + kDisplayIconSize + 14;
        // Room for the name up to 12 pixels from the panel's right edge. With the built-in box and
        // no icon entry, tx is 96 + 64 + 14 = 174 and tw is 80 + 320 - 12 - 174 = 214.
        const int tw = px + pw - 12 - tx;
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(CMyAchievement::kNameText + i), tx,
                 iy + 16, tw, false, kGold);
        char points[48];
        std::snprintf(points, sizeof points, "%s: %d", StringInGame::GetText(kPointsText),
                      CMyAchievement::kAchievementPoints[i]);
        Text(g, Font(FONT_BODY), points, tx, iy + 48, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        Page(g, Font(FONT_BODY), StringInGame::GetText(CMyAchievement::kDescriptionText + i), px + pw / 2, iy + 84,
             pw - 32, CGraphics::HCENTER, 2, kText);
        Page(g, Font(FONT_SMALL), StringInGame::GetText(kCongratulationText), px + pw / 2, py + ph - 36, pw - 32,
             CGraphics::HCENTER, 2, kTeal);
    }
    // The OK button.
    const int area = FindArea("ok");
    if (const MenuLayoutEntry* e = GetAreaLayout(area)) {
        // The range test comes before the shift because shifting a 32-bit value by a negative
        // count or by 32 and more is undefined.
        const bool down = m_bPressed || (area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area)));
        AccentButton(g, e->x, e->y, e->w, e->h, kTeal, down);
        Text(g, Font(FONT_BUTTON), MenuText::kOk, e->x + e->w / 2, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
             kText);
    }
    g->SetARGBColor(0xFFFFFFFF);
}
