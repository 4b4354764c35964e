/*
 * Carries the hero's career over from one season to the next and shows his record. The choice
 * screen either opens the team selection in transfer mode or starts the next year at once; after a
 * transfer request the result screen starts it instead, so the year is advanced on just one of the
 * two paths. The record screen changes nothing in the career: it copies the club records on entry,
 * adds them up and scrolls through the seasons five at a time. Apart from the team selection, the
 * ways out lead to the career menu.
 */
#include "screens/menu/BaLTransferMenus.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/CompetitionTexts.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <cstdlib>

GV_MENU_SCREEN(MENU_BAL_TRANSFER_POPUP, CBaLTransferPopupMenu);
GV_MENU_SCREEN(MENU_BAL_TRANSFER_RESULT, CBaLTransferResultMenu);
GV_MENU_SCREEN(MENU_BAL_TRANSFER_INFO, CBaLTransferInfoMenu);

using namespace MenuStyle;

namespace {

constexpr int kSeasonEndTitle = 1370, kBaLTransferInformationText = 1327, kMovedText = 1357, kBaLTransferRefusedText = 1358;
constexpr int kRecordTitle = 1352, kTotalsText = 1348, kSeasonText = 1111, kBaLTransferMatchesText = 1350;
constexpr int kBaLTransferSlideStep = 13;

// The column titles of the record's totals: goals, assists, rating, yellow and red cards.
constexpr int kTotalTitles[3] = {274, 275, 123};

} // namespace

// --- Season-end choice -------------------------------------------------------------------------

const int CBaLTransferPopupMenu::kBaLTransferPopupMenuItem[2] = {1353, 1354};

CBaLTransferPopupMenu::CBaLTransferPopupMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_pCareer(nullptr)
    , m_nFrames(0)
{
}

// Starts with no choice made: -1 keeps GoNext from doing anything until an item is set. The back
// button is hidden and both back handlers are empty, so the player has to pick one of the two.
// Resetting m_nFrames replays the entrance on each visit.
void CBaLTransferPopupMenu::OnEnter()
{
    m_nItemCount = 2;
    m_nFrames = 0;
    m_nCurrentItem = -1;
    m_bBackShown = false;
    m_bNextShown = false;
    m_nFirstVisibleRow = 0;
    m_pCareer = CTournament::GetBecomeLegend();
}

void CBaLTransferPopupMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // The choice is copied and cleared before it is acted on, so that a second call finds -1 and
    // cannot start another year.
    const int item = m_nCurrentItem;
    m_nCurrentItem = -1;
    if (item == 0) {
        // Set before the menu changes, so that the mode is already in place when the team
        // selection opens. No new year is started here; that is left to the result screen.
        m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_TRANSFER);
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
    } else if (item == 1) {
        // Runs before the menu change, so the career menu opens on the new season.
        if (CBecomeLegend* career = CTournament::GetBecomeLegend())
            career->InitNextYear();
        m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
    }
}

void CBaLTransferPopupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kSeasonEndTitle); }

void CBaLTransferPopupMenu::DrawItems(CGraphics* g)
{
    // The animation advances by one on each draw, so its speed follows the frame rate. The count
    // is read before it is raised, which makes the first draw frame 0, and it stops at
    // kFadeFrames.
    const int frames = m_nFrames < kFadeFrames ? m_nFrames : kFadeFrames;
    if (m_nFrames < kFadeFrames)
        ++m_nFrames;
    // Both choices slide in from the sides and fade in over the first frames.
    const int alpha = frames * 255 / kFadeFrames;
    const char* names[2] = {"transfer", "stay"};
    for (int i = 0; i < 2; ++i) {
        const MenuLayoutEntry* e = GetLayout(names[i]);
        if (!e)
            continue;
        // The first button comes from the left and the second from the right. Frame 0 is 84 pixels
        // out at alpha 0, frame 3 is 48 out at alpha 109, and frame 7 is in place at 255.
        const int shift = (kFadeFrames - frames) * 12 * (i == 0 ? -1 : 1);
        const int area = FindArea(names[i]);
        // The highlight holds one bit per touch area. The range test comes first because shifting
        // a 32-bit value by a negative count or by 32 and more is undefined in C++.
        const bool lit = area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area));
        const uint32_t a = uint32_t(alpha) << 24;
        const uint32_t colour = i == 0 ? kTeal : kGreen;
        // The colour's own alpha byte is masked off and replaced by the fade's; the icon and the
        // label do the same, so all parts fade together.
        AccentButton(g, e->x + shift, e->y, e->w, e->h, (colour & 0x00FFFFFF) | a, lit || m_nCurrentItem == i);
        // A suitcase for the move, a home for staying: drawn from plain boxes.
        const int cx = e->x + shift + e->w / 2, cy = e->y + 52;
        g->SetARGBColor((kText & 0x00FFFFFF) | a);
        if (i == 0) {
            g->FillRect(cx - 26, cy - 14, 52, 34);
            g->FillRect(cx - 10, cy - 22, 20, 8);
            // Painting in the button's colour cuts the opening in the handle and the seam across
            // the case, so these two boxes have to come after the light ones.
            g->SetARGBColor((colour & 0x00FFFFFF) | a);
            g->FillRect(cx - 6, cy - 18, 12, 4);
            g->FillRect(cx - 26, cy, 52, 3);
        } else {
            // Builds the roof from 18 lines of one pixel, each 3 wider than the last: from 4 wide
            // at the top to 55 at the bottom. The last line lies at cy - 5, right above the walls,
            // which are 44 wide, so the roof overhangs them.
            for (int r = 0; r < 18; ++r)
                g->FillRect(cx - r * 3 / 2 - 2, cy - 22 + r, r * 3 + 4, 1);
            g->FillRect(cx - 22, cy - 4, 44, 24);
            // The door is cut out in the button's colour and ends at cy + 20, level with the foot
            // of the walls.
            g->SetARGBColor((colour & 0x00FFFFFF) | a);
            g->FillRect(cx - 6, cy + 6, 12, 14);
        }
        g->SetARGBColor(0xFFFFFFFF);
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(kBaLTransferPopupMenuItem[i]),
                 e->x + shift + e->w / 2, e->y + e->h - 40, e->w - 16, true, (kText & 0x00FFFFFF) | a);
    }
}

// --- Transfer result ---------------------------------------------------------------------------

CBaLTransferResultMenu::CBaLTransferResultMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_pCareer(nullptr)
    , m_nResult(0)
{
}

// Takes the transfer result once, so the message stays the same while the screen is open. Without
// a career it is 0, which reads as refused.
void CBaLTransferResultMenu::OnEnter()
{
    m_nCurrentItem = -1;
    m_nFirstVisibleRow = 0;
    m_bBackShown = false;
    m_bNextShown = false;
    m_pCareer = CTournament::GetBecomeLegend();
    m_nResult = m_pCareer ? m_pCareer->GetHero().m_nTransferResult : 0;
}

// The only way off this screen, since back is disabled. The year is advanced first, so that the
// career menu opens on the new season.
void CBaLTransferResultMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // The next season begins whether or not he moved.
    if (CBecomeLegend* career = CTournament::GetBecomeLegend())
        career->InitNextYear();
    m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
}

void CBaLTransferResultMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kSeasonEndTitle); }

void CBaLTransferResultMenu::DrawItems(CGraphics* g)
{
    // Without the panel entry nothing is drawn, the OK button included.
    const MenuLayoutEntry* e = GetLayout("panel");
    if (!e)
        return;
    Panel(g, *e);
    Text(g, Font(FONT_BODY), kBaLTransferInformationText, e->x + 12, e->y + 14, CGraphics::LEFT | CGraphics::VCENTER, kTeal);
    if (m_pCareer) {
        // The club is read from the hero on each draw, unlike the result, which was stored on
        // entry.
        const int club = m_pCareer->GetHero().m_nClub;
        // Half the flag's width is taken off because DrawFlag is given the left edge, while the
        // name below is centred on the same middle line.
        m_pFactory->DrawFlag(g, club, e->x + e->w / 2 - CMenuFactory::kFlagW / 2, e->y + 30);
        const char* name = CDataBase::GetTeamName(club);
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), name ? name : "", e->x + e->w / 2, e->y + 80, e->w - 24, true, kText);
    }
    Page(g, Font(FONT_BODY), StringInGame::GetText(m_nResult ? kMovedText : kBaLTransferRefusedText), e->x + e->w / 2, e->y + 96,
         e->w - 32, 1, 2, m_nResult ? kGold : kTextSecondary);
    if (const MenuLayoutEntry* ok = GetLayout("ok")) {
        const int area = FindArea("ok");
        const bool lit = area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area));
        AccentButton(g, ok->x, ok->y, ok->w, ok->h, kTeal, lit);
        Text(g, Font(FONT_BUTTON), MenuText::kOk, ok->x + ok->w / 2, ok->y + ok->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
             kText);
    }
}

// --- Career record -----------------------------------------------------------------------------

CBaLTransferInfoMenu::CBaLTransferInfoMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_pCareer(nullptr)
    , m_nSeason(0)
    , m_aTotals{}
    , m_nFirstSeason(0)
    , m_bSliding(false)
    , m_nTouchX(0)
    , m_nTouchY(0)
{
    m_bBackShown = true;
}

// Copies the club records and adds them up once, so drawing only has to read the sums. The list
// opens at the first season.
void CBaLTransferInfoMenu::OnEnter()
{
    m_nCurrentItem = -1;
    m_nFirstVisibleRow = 0;
    m_bNextShown = false;
    m_bBackShown = true;
    m_pCareer = CTournament::GetBecomeLegend();
    m_nSeason = m_pCareer ? m_pCareer->GetSeasonIndex() : 0;
    m_aRecords = m_pCareer ? m_pCareer->GetAllHeroRecrodsClub() : std::vector<BaLHeroStatistic>();
    // The sums below only add, so figures left from an earlier visit would be counted again
    // without this.
    for (int& t : m_aTotals)
        t = 0;
    for (const BaLHeroStatistic& r : m_aRecords) {
        m_aTotals[0] += r.Get(BaLHeroStatistic::GOALS);
        m_aTotals[1] += r.Get(BaLHeroStatistic::ASSISTS);
        m_aTotals[2] += r.Get(BaLHeroStatistic::AVERAGE_SCORE);
        m_aTotals[3] += r.Get(BaLHeroStatistic::YELLOW_CARDS);
        m_aTotals[4] += r.Get(BaLHeroStatistic::RED_CARDS);
    }
    m_bSliding = false;
    m_nFirstSeason = 0;
}

// Named after the finger, not the list: sliding up brings later seasons into view. The limit is
// fixed and does not depend on the number of records: with 15 as the first row, the five rows show
// 15 to 19, the last of twenty seasons.
void CBaLTransferInfoMenu::OnItemSlideUp()
{
    if (m_nFirstSeason < kLastFirstSeason)
        ++m_nFirstSeason;
}

void CBaLTransferInfoMenu::OnItemSlideDown()
{
    if (m_nFirstSeason > 0)
        --m_nFirstSeason;
}

// Moves the list by finger, one season per step. Unlike a plain drag anywhere on the screen, a
// slide has to begin with a click inside the list, so touches on other parts do not scroll it.
void CBaLTransferInfoMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const _TouchPoint p = pad->GetPosition();
    if (!pad->IsPressed()) {
        m_bSliding = false;
        return;
    }
    const MenuLayoutEntry* list = GetLayout("seasons");
    if (!m_bSliding) {
        // If the layout has no list entry, no slide can start.
        if (pad->IsClicked() && list && list->Contains(p.x, p.y)) {
            m_bSliding = true;
            m_nTouchX = p.x;
            m_nTouchY = p.y;
        }
        return;
    }
    // It takes 14 pixels to make a step. The anchor then moves to the finger, so a longer jump
    // within one update is still one season.
    if (std::abs(p.y - m_nTouchY) > kBaLTransferSlideStep) {
        const bool up = p.y < m_nTouchY;
        m_nTouchX = p.x;
        m_nTouchY = p.y;
        PlaySound(SFX_BROWSE);
        if (up)
            OnItemSlideUp();
        else
            OnItemSlideDown();
    }
}

void CBaLTransferInfoMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
}

void CBaLTransferInfoMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
}

void CBaLTransferInfoMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kRecordTitle); }

// The scale is opened and closed around the flag alone, so the club name drawn next in the row
// keeps its full size.
void CBaLTransferInfoMenu::DrawTeamFlag(CGraphics* g, int team, int x, int y)
{
    g->SetARGBColor(0xFFFFFFFF);
    g->BeginScale(0.6f, 0.6f, x, y);
    m_pFactory->DrawFlag(g, team, x, y);
    g->EndScale();
}

void CBaLTransferInfoMenu::DrawItems(CGraphics* g)
{
    char buf[32];
    // The totals of all seasons.
    if (const MenuLayoutEntry* e = GetLayout("totals")) {
        Panel(g, *e);
        Text(g, Font(FONT_BODY), kTotalsText, e->x + 10, e->y + 12, CGraphics::LEFT | CGraphics::VCENTER, kTeal);
        // Shares the width out among five columns inside margins of 10; the first three have text
        // titles, the last two a yellow and a red card.
        const int cw = (e->w - 20) / 5;
        for (int c = 0; c < 5; ++c) {
            const int cx = e->x + 10 + cw * c + cw / 2;
            if (c < 3)
                Text(g, Font(FONT_SMALL), kTotalTitles[c], cx, e->y + 32, CGraphics::HCENTER | CGraphics::VCENTER,
                     kTextSecondary);
            else
                Card(g, cx, e->y + 32, 10, 14, c == 3 ? 0xFFF2C230 : kRed);
            if (c == 2)
                std::snprintf(buf, sizeof buf, "%d%s%d", m_aTotals[2] / 10, StringInGame::GetText(MenuText::kDecimal),
                              m_aTotals[2] % 10);
            else
                std::snprintf(buf, sizeof buf, "%d", m_aTotals[c]);
            Text(g, Font(FONT_BUTTON), buf, cx, e->y + 54, CGraphics::HCENTER | CGraphics::VCENTER, kText);
        }
    }
    // One line per season: the season, the club, the matches.
    const MenuLayoutEntry* e = GetLayout("seasons");
    // The totals are already drawn by now; without the list entry, the rows and the arrows are
    // left out.
    if (!e)
        return;
    Panel(g, *e);
    Text(g, Font(FONT_SMALL), kSeasonText, e->x + 12, e->y + 10, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    Text(g, Font(FONT_SMALL), kBaLTransferMatchesText, e->x + e->w - 64, e->y + 10, CGraphics::HCENTER | CGraphics::VCENTER,
         kTextSecondary);
    // Keeps 20 pixels for the titles and 2 to spare: a list 172 high gives rows of 30, the last
    // one ending at 168.
    const int rowH = (e->h - 22) / kShownSeasons;
    for (int i = 0; i < kShownSeasons; ++i) {
        const int season = m_nFirstSeason + i;
        const int y = e->y + 20 + rowH * i;
        // Leaves 48 pixels free on the right for the arrows. The row ends 52 from the panel's
        // edge, so the matches, centred at 64, stay inside it.
        Row(g, e->x + 4, y, e->w - 8 - 48, rowH - 2, false);
        CompetitionTexts::SeasonLabel(buf, sizeof buf, season, false);
        Text(g, Font(FONT_BODY), buf, e->x + 12, y + rowH / 2, CGraphics::LEFT | CGraphics::VCENTER, kGold);
        // Row and record share one index. Seasons with no record yet keep their label but show no
        // club or matches.
        if (season < int(m_aRecords.size())) {
            const BaLHeroStatistic& r = m_aRecords[size_t(season)];
            const int club = r.GetFirstKey();
            DrawTeamFlag(g, club, e->x + 104, y + rowH / 2 - 10);
            const char* name = CDataBase::GetTeamName(club);
            FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), name ? name : "", e->x + 140, y + rowH / 2, 160, false, kText);
            std::snprintf(buf, sizeof buf, "%d", r.Get(BaLHeroStatistic::MATCHES));
            Text(g, Font(FONT_BODY), buf, e->x + e->w - 64, y + rowH / 2, CGraphics::HCENTER | CGraphics::VCENTER, kText);
        }
    }
    // The list's arrows, on the right of the lines.
    DrawArrowBox(g, "up", ARROW_UP, m_nFirstSeason > 0);
    // Lit under the same fixed limit as OnItemSlideUp, so it stays lit over seasons that have no
    // record.
    DrawArrowBox(g, "down", ARROW_DOWN, m_nFirstSeason < kLastFirstSeason);
}
