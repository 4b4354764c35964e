/*
 * Runs the settings page of a cup, league or career, both before it starts and while it is under
 * way. OnEnter copies the current settings into m_aValues, the keys and touches change them there
 * through Change, and GoNext hands them to the competition's ruler, so leaving by GoBack drops
 * them. Which menu led here decides the mode: before the start every offered row can change and
 * GoNext moves on through the setup, later length and difficulty are locked and GoNext saves and
 * returns to the hub. The ball row also drives a turning 3D preview, whose texture is loaded on
 * entry and freed on exit.
 */
#include "screens/menu/CupLeagueSettingsMenu.h"

#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_CUP_LEAGUE_SETTINGS, CCupLeagueSettingsMenu);

namespace {

// Label and option texts: row r's label is [first], option v is [first + v + 1].
const int CupMatchSettingsStringID[31] = {101,  22,   23,   24,   25,   335,  102,  26,   27,   28,   29,
                                       30,   1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241, 1242,
                                       1243, 1244, 1245, 1341, 1094, 1660, 252,  31,   335};
// Per row: the first text index and the option count.
const int kMatchSettingsMenuItem[5][2] = {{0, 4}, {6, 5}, {12, 12}, {25, 2}, {28, 2}};
constexpr int kCupSettingsTitleText = 1599;
// The manager career's extra match length.
constexpr int kCareerLengths = 5, kCareerExtraLength = 4;
// Indexed by row number, so the order has to agree with the ROW_ constants: BallPoint looks up its
// row here with ROW_BALL.
const char* const kRowNames[5] = {"row0", "row1", "row2", "row3", "row4"};
// The ball turns this far left of its row's left arrow, at the preview's depth.
constexpr int kCupSettingsBallGap = 26;

} // namespace

CCupLeagueSettingsMenu::CCupLeagueSettingsMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_Ball(factory ? factory->GetGame() : nullptr)
{
    // The table is copied because the option count of the length row can grow while the menu is
    // open.
    for (int r = 0; r < kRows; ++r) {
        m_aRows[r][0] = kMatchSettingsMenuItem[r][0];
        m_aRows[r][1] = kMatchSettingsMenuItem[r][1];
    }
    m_bBackShown = true;
    m_bNextShown = true;
    m_nNextButtonKind = 1;
    // The fifth row, the draw, is left out until OnEnter finds a cup that offers it.
    m_nItemCount = 4;
}

// Judges by the previous menu, so the answer holds just on arrival. OnEnter keeps it in
// m_bBeforeGame, and the other methods read that copy.
bool CCupLeagueSettingsMenu::IsBeforeGameSetting() const
{
    switch (m_pFactory->GetPreMenuID()) {
    case MENU_LOAD_ARCHIVE:
    case MENU_LOAD_CONFIRM:
    case MENU_CUP_TEAM_SELECTION:
    case MENU_MANUAL_GROUP:
    case 84:
    case 86:
        return true;
    default:
        return false;
    }
}

// True for the kinds 0 to 2, the ones that offer the draw row; false without a tournament.
bool CCupLeagueSettingsMenu::IsManualCup() const
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    return t && t->GetCurTourType() >= 0 && t->GetCurTourType() < 3;
}

// The menu to return to once the competition runs. Without a tournament the kind is -1, which
// falls through to the cup and league hub.
int CCupLeagueSettingsMenu::HubOfKind() const
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    const int kind = t ? t->GetCurTourType() : -1;
    return kind == CL_MANAGER_CAREER ? MENU_MASTER_LEAGUE : kind == CL_PLAYER_CAREER ? MENU_BECOME_LEGEND
                                                                                     : MENU_CUP_LEAGUE_MAIN;
}

void CCupLeagueSettingsMenu::OnEnter()
{
    SetupBackground();
    m_nSpin = 0;
    // Coming back from the feed keeps the values, the mode and the chosen row as they were:
    // working out the mode again would see the feed as the previous menu and lock the rows. The
    // ball texture still has to be loaded, since OnExit freed it.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED) {
        InitBallTex();
        return;
    }
    m_bBeforeGame = IsBeforeGameSetting() ? 1 : 0;
    m_nItemCount = 4;
    m_nCurrentItem = 0;
    // UpdateTouchpad may have raised this count to five on an earlier visit, so it goes back to
    // the table's four.
    m_aRows[ROW_LENGTH][1] = kMatchSettingsMenuItem[ROW_LENGTH][1];
    for (int& v : m_aValues)
        v = 0;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    IMatchRuler* ruler = t ? t->GetCurTournament() : nullptr;
    if (ruler) {
        m_aValues[ROW_LENGTH] = ruler->GetTimeType();
        m_aValues[ROW_DIFFICULTY] = ruler->GetDifficult();
        m_aValues[ROW_AUTOSAVE] = ruler->GetAutoSave() ? 1 : 0;
    }
    m_aValues[ROW_BALL] = t ? t->GetBallType() : 0;
    // Before the start, the game's own match time and level replace what the ruler gave for these
    // two rows.
    if (m_bBeforeGame) {
        if (m_pGame) {
            m_aValues[ROW_LENGTH] = m_pGame->GetMatchTime();
            m_aValues[ROW_DIFFICULTY] = m_pGame->GetMatchLevel();
        }
        if (IsManualCup())
            m_nItemCount = 5;
        m_bEditable = 1;
    } else {
        // Length and difficulty are fixed once the competition is under way: the focus frame
        // starts on the first row that can still change (IsAreaFocusable).
        m_bEditable = 0;
    }
    // Values read from a save are kept within the options the rows offer.
    for (int r = 0; r < kRows; ++r)
        if (m_aValues[r] < 0 || m_aValues[r] >= m_aRows[r][1])
            m_aValues[r] = 0;
    // Loaded after the range check, because the ball value picks the texture. ResetFocus comes
    // last, as IsAreaFocusable depends on m_bEditable and m_nItemCount.
    InitBallTex();
    ResetFocus();
}

void CCupLeagueSettingsMenu::OnExit() { m_Ball.Free(); }

void CCupLeagueSettingsMenu::InitBallTex() { m_Ball.InitBallTex(m_aValues[ROW_BALL]); }

void CCupLeagueSettingsMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    // The manager career's fifth match length hides behind a corner of the screen.
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    const MenuLayoutEntry* e = GetLayout("extralength");
    // Answers when the finger is lifted, and not once the length is locked.
    if (pad && e && pad->IsUp() && t && t->GetCurTourType() == CL_MANAGER_CAREER && m_bEditable) {
        const _TouchPoint p = pad->GetPosition();
        if (p.x >= e->x && p.x < e->x + e->w && p.y >= e->y && p.y < e->y + e->h) {
            // The count has to grow along with the value: with five options Change can step
            // through 0 to 4, and value 4 shows the text at index 0 + 4 + 1 = 5, which the normal
            // four options never reach.
            m_aRows[ROW_LENGTH][1] = kCareerLengths;
            m_aValues[ROW_LENGTH] = kCareerExtraLength;
        }
    }
}

void CCupLeagueSettingsMenu::UpdateKeypad()
{
    // Left and right change the row in the frame without choosing it first, so choosing it by
    // Return would show nothing (on the row chosen from the start, nothing at all): Return steps
    // its value on instead.
    CKeypad* keypad = m_pGame ? m_pGame->GetKeypad(0) : nullptr;
    const int row = FocusedPickRow();
    // A locked row fails IsAreaFocusable and takes the ordinary path below, as does a confirm
    // pressed together with pause.
    if (keypad && keypad->IsKeyPressed(KEY_CONFIRM) && !keypad->IsKeyPressed(KEY_PAUSE) && row >= 0 &&
        row < m_nItemCount && IsAreaFocusable(GetFocusArea())) {
        // Change works on m_nCurrentItem, so the focused row becomes the current one first. The
        // early return keeps the base class from handling the same key press again.
        m_nCurrentItem = row;
        Change(1);
        return;
    }
    CMenu::UpdateKeypad();
}

// Stops at the last offered row instead of wrapping round to the first.
void CCupLeagueSettingsMenu::OnItemMoveDown()
{
    if (m_nCurrentItem + 1 >= m_nItemCount)
        return;
    ++m_nCurrentItem;
    PlaySound(SFX_BROWSE);
}

// Steps the current row's value and wraps at both ends. Locked rows and a row outside the offered
// ones are left alone, without a sound.
void CCupLeagueSettingsMenu::Change(int step)
{
    const int s = m_nCurrentItem;
    if (s < 0 || s >= m_nItemCount)
        return;
    if (!m_bEditable && (s == ROW_LENGTH || s == ROW_DIFFICULTY))
        return;
    const int count = m_aRows[s][1];
    // Adding count keeps the left side from going negative: with 4 options, value 0 and step -1
    // give (0 - 1 + 4) % 4 = 3, and value 3 with step 1 gives 8 % 4 = 0.
    m_aValues[s] = (m_aValues[s] + step + count) % count;
    if (s == ROW_BALL)
        InitBallTex();
    PlaySound(SFX_BROWSE);
}

// Keeps the focus off a locked row and off both of its arrows. A row counts as locked when it is
// not offered (the draw row while m_nItemCount is 4) or when it is length or difficulty in a
// running competition. Other areas are left to the base class.
bool CCupLeagueSettingsMenu::IsAreaFocusable(int area) const
{
    if (area < 0)
        return false;
    static const char* const kRowAreas[kRows][3] = {
        {"row0", "less0", "more0"}, {"row1", "less1", "more1"}, {"row2", "less2", "more2"},
        {"row3", "less3", "more3"}, {"row4", "less4", "more4"}};
    for (int r = 0; r < kRows; ++r) {
        const bool locked = r >= m_nItemCount || (!m_bEditable && (r == ROW_LENGTH || r == ROW_DIFFICULTY));
        if (locked)
            for (const char* name : kRowAreas[r])
                if (area == FindArea(name))
                    return false;
    }
    return CMenu::IsAreaFocusable(area);
}

void CCupLeagueSettingsMenu::OnItemMoveLeft() { Change(-1); }
void CCupLeagueSettingsMenu::OnItemMoveRight() { Change(1); }

// Returns true when the focus is on an offered row, even if Change then refuses the step; false
// leaves the key unused. The test for a non-negative focus area keeps "no focus" from matching a
// row.
bool CCupLeagueSettingsMenu::OnKeyHorizontal(int dx)
{
    // Left and right change the row in the focus frame.
    for (int r = 0; r < m_nItemCount; ++r)
        if (FindArea(kRowNames[r]) == GetFocusArea() && GetFocusArea() >= 0) {
            m_nCurrentItem = r;
            Change(dx < 0 ? -1 : 1);
            return true;
        }
    return false;
}

void CCupLeagueSettingsMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    PlaySound(SFX_CONFIRM);
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    IMatchRuler* ruler = t ? t->GetCurTournament() : nullptr;
    // The ruler gets the values first, ahead of the SaveSetting call that ends the running case.
    if (ruler) {
        ruler->SetTimeType(m_aValues[ROW_LENGTH]);
        ruler->SetDifficult(m_aValues[ROW_DIFFICULTY]);
        ruler->SetBallType(static_cast<signed char>(m_aValues[ROW_BALL]));
        ruler->SetAutoSave(m_aValues[ROW_AUTOSAVE] != 0);
    }
    if (m_bBeforeGame) {
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        // A new competition also passes length and difficulty to the device's new match info.
        if (CDevice* device = ai ? ai->GetDevice() : nullptr) {
            device->m_NewMatchInfo.difficulty = m_aValues[ROW_DIFFICULTY];
            device->m_NewMatchInfo.matchLength = m_aValues[ROW_LENGTH];
        }
        const int mode = m_pFactory->GetFactoryMode();
        if (mode == FACTORY_MODE_ML_CAREER) {
            m_pFactory->ChangeMenu(MENU_ML_RULES, 0, 0);
        } else if (mode == FACTORY_MODE_BAL_CAREER) {
            // The careers are tested before the draw, so they go to their rules pages whatever the
            // draw row holds. The row's value counts only when the row was offered, hence the test
            // on m_nItemCount.
            m_pFactory->ChangeMenu(MENU_BAL_RULES, 0, 0);
        } else if (IsManualCup() && m_nItemCount == kRows && m_aValues[ROW_DRAW] == 1) {
            m_pFactory->SetFactoryMode(FACTORY_MODE_MANUAL_DRAW);
            m_pFactory->ChangeMenu(MENU_MANUAL_GROUP, 0, 0);
        } else {
            m_pFactory->SetFactoryMode(FACTORY_MODE_NEW_COMPETITION);
            m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
        }
        return;
    }
    if (t)
        t->SaveSetting();
    m_pFactory->ChangeMenu(HubOfKind(), 0, 0);
}

// Nothing is written to the ruler here. Before the start it leads to the archive menu, later to
// the hub of the competition's kind.
void CCupLeagueSettingsMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(m_bBeforeGame ? MENU_LOAD_ARCHIVE : HubOfKind(), 0, 0);
}

void CCupLeagueSettingsMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kCupSettingsTitleText); }

void CCupLeagueSettingsMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    // One step per drawn frame; Draw3D passes it on as the ball's turn.
    ++m_nSpin;
    for (int r = 0; r < m_nItemCount; ++r) {
        const int area = FindArea(kRowNames[r]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        const bool locked = !m_bEditable && (r == ROW_LENGTH || r == ROW_DIFFICULTY);
        const bool selected = r == m_nCurrentItem;
        Row(g, e->x, e->y, e->w, e->h, selected && !locked);
        // The current row can be a locked one, since OnEnter starts at row 0 in a running
        // competition too; it then gets no highlight.
        if (selected && !locked) {
            g->SetARGBColor(kTeal);
            g->FillRect(e->x + 1, e->y + 5, 3, e->h - 10);
        }
        const uint32_t colour = locked ? kTextDisabled : kText;
        FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), StringInGame::GetText(CupMatchSettingsStringID[m_aRows[r][0]]),
                 e->x + 14, e->y + e->h / 2, 140, false, locked ? kTextDisabled : kTextSecondary);
        // The value between its two arrows.
        const MenuLayoutEntry* less = GetLayout(r == 0 ? "less0" : r == 1 ? "less1" : r == 2 ? "less2" : r == 3 ? "less3" : "less4");
        const MenuLayoutEntry* more = GetLayout(r == 0 ? "more0" : r == 1 ? "more1" : r == 2 ? "more2" : r == 3 ? "more3" : "more4");
        if (less && more) {
            const int lx = less->x + less->w / 2, rx = more->x + more->w / 2, cy = e->y + e->h / 2;
            g->SetARGBColor(locked ? kTextDisabled : kTeal);
            g->FillTriangle(lx + 5, cy - 7, lx + 5, cy + 7, lx - 5, cy);
            g->FillTriangle(rx - 5, cy - 7, rx - 5, cy + 7, rx + 5, cy);
            const int v = m_aValues[r];
            // Skips the label, which stands first: the second row starts at index 6, so value 2
            // reads index 6 + 2 + 1 = 9, text 28.
            const int text = CupMatchSettingsStringID[m_aRows[r][0] + v + 1];
            // Centred in the gap between the arrow areas: with the left one at x 100, 20 wide, and
            // the right one at 200, the middle is 160 and the width 200 - 100 - 20 - 4 = 76.
            FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), StringInGame::GetText(text), (less->x + less->w + more->x) / 2,
                     cy, more->x - less->x - less->w - 4, true, colour);
        }
    }
    // Back to white, so the arrows' colour does not carry over into later drawing.
    g->SetARGBColor(0xFFFFFFFF);
}

// Finds the screen point of the ball preview, level with the middle of its row. When a layout
// entry is missing it returns false and leaves x and y unset.
bool CCupLeagueSettingsMenu::BallPoint(int* x, int* y) const
{
    const MenuLayoutEntry* e = GetAreaLayout(FindArea(kRowNames[ROW_BALL]));
    const MenuLayoutEntry* less = GetLayout("less2");
    if (!e || !less)
        return false;
    *x = less->x - kCupSettingsBallGap;
    *y = e->y + e->h / 2;
    return true;
}

void CCupLeagueSettingsMenu::Draw3D()
{
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    int x, y;
    // The order matters: x and y have no value until BallPoint succeeds, so the drawing depends on
    // its result.
    if (g && IsBallShown() && BallPoint(&x, &y))
        m_Ball.RenderOnScreen(g, x, y, m_nSpin);
}
