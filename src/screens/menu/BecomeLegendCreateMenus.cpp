/*
 * Runs the opening steps of a new career as a chain of screens: the rules lead to the name, a
 * refused name goes through a popup and back, and an accepted one leads on to the nation and then
 * the player's style. The screens pass little to one another directly. The name and the nation go
 * into the career object, the factory mode tells the next screen which step it serves, and the
 * nation screen keeps its area and team in the factory's team value 0. Choosing a nation also
 * edits the national rosters, so the order of steps in that GoNext matters.
 */
#include "screens/menu/BecomeLegendCreateMenus.h"

#include "screens/online/CustomControl.h"
#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/EditedDataBase.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/Keypad.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/BecomeLegendAreas.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

GV_MENU_SCREEN(MENU_BAL_RULES, CBecomeLegendRulesMenu);
GV_MENU_SCREEN(MENU_BAL_REGISTER, CBecomeLegendRegisterMenu);
GV_MENU_SCREEN(MENU_BAL_ILLEGAL_NAME, CBecomeLegendIllegalPopupMenu);
GV_MENU_SCREEN(MENU_BAL_NATIONALITY, CBaLNationalityMenu);

using namespace MenuStyle;

namespace {

// Texts.
constexpr int kRulesTitle = 1081;
constexpr int kNameTitle = 1248;
constexpr int kNameCaption = 1375; // also the default name
constexpr int kNameHint = 1376;
constexpr int kNameRule = 1377;
constexpr int kIllegalTitle = 1369;
constexpr int kIllegalCaption = 1327;
constexpr int kIllegalMessage = 1368;
constexpr int kNationCaption = 1822;
constexpr int kNationTitle = 1823;
constexpr int kNationFull = 1085;
// In this language the name field starts empty instead of with the default name.
constexpr int kLanguageJapanese = 3;
constexpr int kCreateNextContinue = 2;


// The list's drag steps once per this many pixels, as every list of the menus.
constexpr int kCreateDragStep = 13;
// The area wheel: a step every 45 pixels of drag; a swipe of fewer than ten frames and 80 pixels
// or more runs five areas on, two quickly, three slower.
constexpr DragFlingSpec kNationWheel = {22, 0, 50, 10, 80, 5, 10, 5, 3};

using BecomeLegendAreas::Career;

using BecomeLegendAreas::AreaFirstTeam;
using BecomeLegendAreas::AreaCount;

// Lets the nation screen leave the hero out when it counts a squad he may already belong to.
bool HeroInRoster(int team)
{
    std::vector<uint16_t> roster;
    CDataBase::GetTeamPlayIDs(team, roster);
    return std::find(roster.begin(), roster.end(), uint16_t(kDBHeroPlayerId)) != roster.end();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Rules (86)

const int CBecomeLegendRulesMenu::nItemText[kTexts] = {1788, 1711, 1714, 1715};

CBecomeLegendRulesMenu::CBecomeLegendRulesMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nLineCount(0)
    , m_nScroll(0)
    , m_nDragY(0)
    , m_bDragging(false)
{
}

void CBecomeLegendRulesMenu::OnEnter()
{
    m_nCurrentItem = -1;
    m_nItemCount = 0;
    m_bBackShown = true;
    m_bNextShown = true;
    m_nNextButtonKind = kCreateNextContinue;
    m_nScroll = 150;
    m_bDragging = false;
    m_nLineCount = 0;
    const MenuLayoutEntry* box = GetLayout("text");
    // The same 28 pixel margin as in DrawItems, so the text is measured at the width at which it
    // is drawn and the line count fits the wrapping.
    const int width = box ? box->w - 28 : 312;
    for (int id : nItemText)
        if (CFont* font = Font(FONT_BODY))
            m_nLineCount += PageHeight(font, StringInGame::GetText(id), width, 0) / kLinePitch;
}

void CBecomeLegendRulesMenu::UpdateTouchpad()
{
    // The text climbs a pixel a frame and comes back from below once its end has passed the top.
    --m_nScroll;
    // The jump lands at the same height whatever the length of the text. With 40 lines the limit
    // is -45 * 16 = -720; at -721 the scroll gains 640 + 235 and becomes 154, a little under the
    // upper limit of 160.
    if (m_nScroll < -(m_nLineCount + 5) * kLinePitch)
        m_nScroll += kLinePitch * m_nLineCount + 235;
    else if (m_nScroll > 160)
        m_nScroll = 160;
    CMainMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const MenuLayoutEntry* box = GetLayout("text");
    if (!pad || !box)
        return;
    const _TouchPoint p = pad->GetPosition();
    // A drag has to begin inside the box but may then leave it; it ends when the finger lifts.
    if (pad->IsClicked() && box->Contains(p.x, p.y)) {
        m_bDragging = true;
        m_nDragY = p.y;
    } else if (!pad->IsPressed()) {
        m_bDragging = false;
    } else if (m_bDragging) {
        // The start point follows the finger, so a frame adds just the movement since the last
        // one. The automatic climb goes on underneath.
        m_nScroll += p.y - m_nDragY;
        m_nDragY = p.y;
    }
}

void CBecomeLegendRulesMenu::GoNext() { m_pFactory->ChangeMenu(MENU_BAL_REGISTER, 0, 0); }

void CBecomeLegendRulesMenu::GoBack()
{
    // The name screen's GoNext switches to the creation mode and going back does not undo it. A
    // player who had reached the nation screen would otherwise carry that mode into the
    // competition settings.
    m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CAREER);
    m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_SETTINGS, 0, 0);
}

void CBecomeLegendRulesMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kRulesTitle); }

void CBecomeLegendRulesMenu::DrawItems(CGraphics* g)
{
    const MenuLayoutEntry* box = GetLayout("text");
    CFont* font = Font(FONT_BODY);
    if (!box || !font)
        return;
    Panel(g, *box);
    // The text runs far beyond the box at both ends while it scrolls; the clip cuts it 4 pixels
    // inside the frame and has to be lifted again after the loop.
    g->SetClip(box->x + 4, box->y + 4, box->w - 8, box->h - 8);
    int y = box->y + 40 + m_nScroll;
    for (int i = 0; i < kTexts; ++i) {
        const char* text = StringInGame::GetText(nItemText[i]);
        // The first text is the heading of the others.
        const uint32_t colour = i == 0 ? kGold : kText;
        y += Page(g, font, text, box->x + 14, y, box->w - 28, CGraphics::LEFT, 0, colour);
        // Two empty lines follow the heading and one follows the other texts.
        y += (i == 0 ? 2 : 1) * kLinePitch;
    }
    g->ResetClip();
}

// ---------------------------------------------------------------------------------------------
// Name (87)

CBecomeLegendRegisterMenu::CBecomeLegendRegisterMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_pEditBox(nullptr)
    , m_nPulse(0)
{
    m_Name[0] = 0;
}

CBecomeLegendRegisterMenu::~CBecomeLegendRegisterMenu()
{
    delete m_pEditBox;
    m_pEditBox = nullptr;
}

// Works on bytes, so an accented or non-Latin letter in a multi-byte encoding is refused, as its
// bytes lie outside the accepted ranges. "A. B 10" passes with 7 characters; an empty name, a null
// pointer or 13 characters fail.
bool CBecomeLegendRegisterMenu::CheckValidRegisterName(const char* name)
{
    if (!name)
        return false;
    const size_t length = std::strlen(name);
    if (length < 1 || length > size_t(kMaxNameLength))
        return false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == ' ';
        if (!ok)
            return false;
    }
    return true;
}

void CBecomeLegendRegisterMenu::OnEnter()
{
    m_nCurrentItem = -1;
    m_nItemCount = 1;
    m_bBackShown = true;
    m_bNextShown = true;
    m_nNextButtonKind = kCreateNextContinue;
    m_nPulse = 0;
    std::memset(m_Name, 0, sizeof m_Name);
    if (!m_pGame || m_pGame->GetLanguageIndex() != kLanguageJapanese)
        std::snprintf(m_Name, sizeof m_Name, "%s", StringInGame::GetText(kNameCaption));
    // Entering again without OnExit would leak the earlier box; the pointer is null after the
    // constructor and after OnExit, where deleting it does nothing.
    delete m_pEditBox;
    const MenuLayoutEntry* box = GetLayout("name");
    // Fixed coordinates stand in when the layout has no "name" entry, so the screen can still take
    // a name.
    m_pEditBox = box ? new CCustomEditBox(Keyboard(), box->x, box->y, box->w, box->h) : new CCustomEditBox(Keyboard(), 94, 90, 230, 40);
    m_pEditBox->SetValue(m_Name);
}

void CBecomeLegendRegisterMenu::OnExit()
{
    delete m_pEditBox;
    m_pEditBox = nullptr;
    // Update ties the busy flag to the keyboard, but it no longer runs for this screen once it is
    // left; the flag is released here so that it does not stay set.
    m_pFactory->SetBusy(false);
}

void CBecomeLegendRegisterMenu::Update()
{
    CMainMenu::Update();
    // No screen change may happen while the keyboard is up.
    m_pFactory->SetBusy(Keyboard().IsEditMode());
}

void CBecomeLegendRegisterMenu::OnItemMoveDown()
{
    CMainMenu::OnItemMoveDown();
    // The base class moves the current item first, and the box is active just while that item is
    // the field, number 0.
    if (m_pEditBox)
        m_pEditBox->SetActive(m_nCurrentItem == 0);
}

// Copies the typed text from the edit box into m_Name, which is what gets drawn, checked and
// registered. Without a box m_Name keeps its content. The clearing also supplies the end of the
// string, as the copy brings none.
void CBecomeLegendRegisterMenu::RefreshName()
{
    if (!m_pEditBox)
        return;
    // Only the first 16 characters are kept: the rule refuses anything longer than 12 anyway.
    std::memset(m_Name, 0, sizeof m_Name);
    const char* text = m_pEditBox->GetValue();
    std::memcpy(m_Name, text, strnlen(text, 16));
}

// Ignored while the keyboard is up. Otherwise the field is closed and read once more before the
// check, so the name judged is the latest one typed. A refused name is not passed to the career.
void CBecomeLegendRegisterMenu::GoNext()
{
    if (Keyboard().IsEditMode())
        return;
    if (m_pEditBox)
        m_pEditBox->SetActive(false);
    RefreshName();
    if (!CheckValidRegisterName(m_Name)) {
        m_pFactory->ChangeMenu(MENU_BAL_ILLEGAL_NAME, 0, 0);
        return;
    }
    if (CBecomeLegend* career = Career())
        career->RegistPlayerName(m_Name);
    // Set before the change of screen, because the nation screen reads the mode in its OnEnter.
    m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CREATION);
    m_pFactory->ChangeMenu(MENU_BAL_NATIONALITY, 0, 0);
}

void CBecomeLegendRegisterMenu::GoBack()
{
    if (Keyboard().IsEditMode())
        return;
    if (m_pEditBox)
        m_pEditBox->SetActive(false);
    m_pFactory->ChangeMenu(MENU_BAL_RULES, 0, 0);
}

void CBecomeLegendRegisterMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kNameTitle); }

void CBecomeLegendRegisterMenu::DrawItems(CGraphics* g)
{
    const MenuLayoutEntry* panel = GetLayout("panel");
    const MenuLayoutEntry* name = GetLayout("name");
    CFont* body = Font(FONT_BODY);
    if (!panel || !name)
        return;
    Panel(g, *panel);
    Text(g, body, kNameCaption, panel->x + 14, panel->y + 12, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
    // Read on each draw, so the field shows the letters as they are typed.
    RefreshName();
    // The field breathes while it waits to be tapped.
    const int t = m_nPulse++ % 32;
    // A triangle wave over 32 frames: t = 0 gives 32 + 48 = 80, t = 16 gives 32, then it rises
    // again. At its peak red is 192 + 40 = 232 and green 144 + 80 = 224, so neither overflows into
    // the next colour byte.
    const int glow = 0x20 + 3 * std::abs(t - 16);
    FillRounded(g, name->x, name->y, name->w, name->h, 4, kRowSelected);
    StrokeRounded(g, name->x, name->y, name->w, name->h, 4, 2, 0xFF000000u | uint32_t(0xC0 + glow / 2) << 16
                                                               | uint32_t(0x90 + glow) << 8 | 0x30u);
    Text(g, Font(FONT_BUTTON), m_Name, name->x + name->w / 2, name->y + name->h / 2,
         CGraphics::HCENTER | CGraphics::VCENTER, kText);
    if (const MenuLayoutEntry* hint = GetLayout("hint")) {
        int y = hint->y;
        // The height of the wrapped hint moves y down, so the rule starts 8 pixels below it
        // however many lines the hint takes in a language.
        y += Page(g, body, StringInGame::GetText(kNameHint), hint->x, y, hint->w, CGraphics::LEFT, 2, kText);
        Page(g, body, StringInGame::GetText(kNameRule), hint->x, y + 8, hint->w, CGraphics::LEFT, 2, kTextSecondary);
    }
}

// ---------------------------------------------------------------------------------------------
// Invalid-name popup (88)

CBecomeLegendIllegalPopupMenu::CBecomeLegendIllegalPopupMenu(CMenuFactory* factory)
    : CMainMenu(factory)
{
}

// The screen's own next and back buttons are hidden, which leaves the message's OK as the single
// item. GoNext and GoBack have the same target, so either way out returns to the name.
void CBecomeLegendIllegalPopupMenu::OnEnter()
{
    m_nCurrentItem = -1;
    m_nItemCount = 1;
    m_bBackShown = false;
    m_bNextShown = false;
}

void CBecomeLegendIllegalPopupMenu::GoNext() { m_pFactory->ChangeMenu(MENU_BAL_REGISTER, 0, 0); }
void CBecomeLegendIllegalPopupMenu::GoBack() { m_pFactory->ChangeMenu(MENU_BAL_REGISTER, 0, 0); }

void CBecomeLegendIllegalPopupMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    // The name screen stays faintly behind the question.
    g->SetARGBColor(0x90000000);
    // The veil starts below the title bar, which keeps its full brightness.
    g->FillRect(0, kTitleBarH, kScreenW, kScreenH - kTitleBarH);
}

void CBecomeLegendIllegalPopupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kIllegalTitle); }

void CBecomeLegendIllegalPopupMenu::DrawItems(CGraphics* g) { DrawOkMessage(g, kIllegalCaption, kIllegalMessage, 38); }

// ---------------------------------------------------------------------------------------------
// Nationality (125)

const unsigned char CBaLNationalityMenu::kTeamMap[CMenuFactory::kFlagAreas] = {12, 2, 6, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};

CBaLNationalityMenu::CBaLNationalityMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nTop(0)
    , m_nCursorRow(0)
    , m_nCount(0)
    , m_bPageLock(true)
    , m_Wheel(kNationWheel)
    , m_bListDrag(false)
    , m_nListY(0)
    , m_bListMoved(false)
    , m_bFullMessage(false)
{
}

CBaLNationalityMenu::~CBaLNationalityMenu() {}

// The area and team under selection live in the factory's slot 0 rather than in a member. GetArea
// reads the same slot, so a change made through this reference counts at once.
TeamValue& CBaLNationalityMenu::GetCurTeamValue() { return m_pFactory->GetTeamValue(0); }

// Reads an area outside 0 to 3 as 0, so that lookups in the area table, which hold no check of
// their own, get a valid row.
int CBaLNationalityMenu::GetArea() const
{
    const int area = m_pFactory->GetTeamValue(0).area;
    return area >= 0 && area < kNationAreas ? area : 0;
}

// Each entry starts at the first area with its first row highlighted; an earlier choice is not
// shown again. The area and index have to be set before InitTeamInformation, which works from
// them.
void CBaLNationalityMenu::OnEnter()
{
    m_bPageLock = m_pFactory->GetFactoryMode() == FACTORY_MODE_BAL_CREATION;
    m_bBackShown = true;
    m_bNextShown = true;
    m_nNextButtonKind = kCreateNextContinue;
    m_nCurrentItem = -1;
    m_nTouchVariant = 0;
    TeamValue& v = GetCurTeamValue();
    v.area = 0;
    v.index = kTeamMap[0];
    m_Wheel.Reset();
    m_bListDrag = false;
    InitTeamInformation();
    m_nTop = 0;
    m_nCursorRow = 0;
    m_nCount = AreaCount(0);
    m_bFullMessage = false;
}

void CBaLNationalityMenu::InitTeamInformation()
{
    TeamValue& v = GetCurTeamValue();
    const int area = GetArea();
    const int count = AreaCount(area);
    // Brings the index into range from either side, since % keeps the sign of a negative number.
    // With 10 nations, 12 becomes 2 and -1 becomes -1 + 10 = 9. The area must hold at least one
    // nation.
    v.index = ((v.index % count) + count) % count;
    v.teamId = AreaFirstTeam(area) + v.index;
    CDataBase::LoadTeamInfo(v.teamId, &v.record);
}

// Turns the wheel by dir areas and wraps round: from area 0, -1 gives (0 - 1 + 4) % 4 = 3, and
// from area 3, +1 gives 0. Area and index are written before InitTeamInformation, which derives
// the team and its record from them.
void CBaLNationalityMenu::ChangeArea(int dir)
{
    TeamValue& v = GetCurTeamValue();
    v.area = (GetArea() + dir + kNationAreas) % kNationAreas;
    v.index = kTeamMap[v.area];
    InitTeamInformation();
    // The new area shows from its first nation; the highlighted row stays where it was.
    m_nTop = 0;
    m_nCount = AreaCount(v.area);
    PlaySound(SFX_BROWSE);
}

// Left goes to the following area and right to the preceding one. OnKeyHorizontal crosses the two
// over, so the left key goes back an area.
void CBaLNationalityMenu::OnItemMoveLeft() { ChangeArea(1); }
void CBaLNationalityMenu::OnItemMoveRight() { ChangeArea(-1); }

// The arrows beside the list and the up and down keys move the highlighted row, which is the
// nation a player sees and chooses.
void CBaLNationalityMenu::OnItemMoveUp() { StepList(-1); }
void CBaLNationalityMenu::OnItemMoveDown() { StepList(1); }

// Reloads the team record for the current index; it neither chooses the nation nor leaves the
// screen, which is left to GoNext.
void CBaLNationalityMenu::OnItemPressed() { InitTeamInformation(); }

void CBaLNationalityMenu::StepList(int dir)
{
    // Row and top are handed over together because the highlighted nation is their sum. An empty
    // list is left alone.
    if (m_nCount > 0)
        StepWindow(dir, kRows, m_nCount, m_nCursorRow, m_nTop);
}

// The choice comes from the window, not from the index in the team value. With 10 nations, top 8
// and row 3 give 11 % 10 = 1, the second nation of the area. DrawItems wraps its rows in the same
// way; the two must stay alike, or the nation chosen would differ from the one highlighted.
int CBaLNationalityMenu::GetHighlightedNation() const
{
    const int area = GetArea();
    const int count = AreaCount(area);
    return AreaFirstTeam(area) + (m_nTop + m_nCursorRow) % count;
}

// Takes the highlighted nation in a fixed order: test the squad, remove the hero from his earlier
// nation, register the new one, insert him and store his slot. The test comes before the removal,
// so a squad refused there leaves the earlier choice untouched.
void CBaLNationalityMenu::GoNext()
{
    if (m_bFullMessage)
        return;
    CTournament* t = CTournament::GetTournament();
    CBecomeLegend* career = Career();
    if (!t || !career)
        return;
    const int nation = GetHighlightedNation();
    // A squad that already holds more than 25 others cannot take the hero: say so and stay.
    const int others = CDataBase::GetTeamPlayerCount(nation) - (HeroInRoster(nation) ? 1 : 0);
    if (others > kRosterLimit) {
        GV_LOG_INFO("[CBaLNationalityMenu] nation %d has a full squad (%d players): choose another", nation, others);
        m_bFullMessage = true;
        // The message's OK is item 0: its tap must not move the list.
        m_nCurrentItem = 0;
        m_bNextShown = m_bBackShown = false;
        m_nTouchVariant = 1;
        ResetFocus();
        return;
    }
    // Back from the looks and chosen again: the nation chosen before lets the hero go first, so
    // he is in one national squad only.
    t->DelBaLHeroFromTeam(true);
    career->RegistPlayerNation(uint16_t(nation));
    const int slot = t->InsertBaLHeroToTeam(nation, false, true);
    // The insertion can refuse too, and its answer is then a marker and not a place in the squad,
    // so it is tested before the slot is stored.
    if (slot == CEditedDataBase::kRosterFull) {
        GV_LOG_ERROR("[CBaLNationalityMenu] nation %d refused the hero", nation);
        m_bFullMessage = true;
        // The message's OK is item 0: its tap must not move the list.
        m_nCurrentItem = 0;
        m_bNextShown = m_bBackShown = false;
        m_nTouchVariant = 1;
        ResetFocus();
        return;
    }
    career->GetHero().m_nNationalSlot = uint8_t(slot);
    m_pFactory->ChangeMenu(MENU_BAL_PLAYER_STYLE, 0, 0);
}

void CBaLNationalityMenu::GoBack()
{
    if (m_bFullMessage)
        return;
    m_pFactory->ChangeMenu(MENU_BAL_REGISTER, 0, 0);
}

// Undoes what GoNext set up for the message: the current item, the two buttons and the touch
// variant. The pressed button is cleared as well, so that the OK is not taken for the screen's
// next button afterwards.
void CBaLNationalityMenu::CloseMessage()
{
    m_bFullMessage = false;
    m_nCurrentItem = -1;
    m_bNextShown = m_bBackShown = true;
    m_nTouchVariant = 0;
    m_nPressedButton = BUTTON_NONE;
    ResetFocus();
}

void CBaLNationalityMenu::OnKeyBack()
{
    // The back key first closes an open message; it takes a second press to leave the screen.
    if (m_bFullMessage) {
        CloseMessage();
        return;
    }
    CMenu::OnKeyBack();
}

// Returns true under the message as well, where the key changes nothing, so the area cannot turn
// behind it.
bool CBaLNationalityMenu::OnKeyHorizontal(int dx)
{
    if (m_bFullMessage)
        return true;
    // Left and right turn the area wheel, as its arrows do.
    if (dx < 0)
        OnItemMoveRight();
    else
        OnItemMoveLeft();
    return true;
}

void CBaLNationalityMenu::UpdateKeypad()
{
    CKeypad* keypad = m_pGame ? m_pGame->GetKeypad(0) : nullptr;
    if (keypad && !m_bFullMessage) {
        // Up and down are dealt with here and the base class is skipped for that frame, so one
        // press does not act twice. If both are down, up wins.
        if (keypad->IsKeyPressed(KEY_UP) || keypad->IsKeyPressed(KEY_DOWN)) {
            StepList(keypad->IsKeyPressed(KEY_UP) ? -1 : 1);
            PlaySound(SFX_BROWSE);
            return;
        }
    }
    CMenu::UpdateKeypad();
}

void CBaLNationalityMenu::Update()
{
    // The OK arrives as the next button. It is caught before CMenu::Update can act on it, and the
    // rest of the frame is skipped.
    if (m_bFullMessage && m_nClickEffect >= 0 && m_nPressedButton == BUTTON_NEXT) {
        // The message's OK.
        EndClickEffect();
        CloseMessage();
        return;
    }
    CMenu::Update();
    UpdateWheelDrag();
    UpdateFling();
}

// Follows a finger from press to release. A press in the list or on the wheel starts a drag there,
// movement steps the list, and the release ends both. Nothing of this runs while the message is
// up.
void CBaLNationalityMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || m_bFullMessage)
        return;
    const _TouchPoint p = pad->GetPosition();
    const MenuLayoutEntry* list = GetLayout("list");
    const MenuLayoutEntry* wheel = GetLayout("wheel");
    if (pad->IsClicked()) {
        if (list && list->Contains(p.x, p.y)) {
            m_bListDrag = true;
            m_bListMoved = false;
            m_nListY = p.y;
        }
        if (wheel && wheel->Contains(p.x, p.y))
            m_Wheel.Press(p.y);
        return;
    }
    if (pad->IsPressed()) {
        // A step needs more than 13 pixels: from y = 100 a finger at 86 moves the list on by one,
        // and 86 becomes the new start. A long jump within one frame still gives a single step.
        if (m_bListDrag && std::abs(p.y - m_nListY) > kCreateDragStep) {
            // A finger moved up brings the next nations up.
            StepList(p.y < m_nListY ? 1 : -1);
            m_nListY = p.y;
            m_bListMoved = true;
            PlaySound(SFX_BROWSE);
        }
        return;
    }
    if (pad->IsUp()) {
        // A tap on a row without a drag highlights it.
        if (m_bListDrag && !m_bListMoved && list) {
            for (int i = 0; i < kRows; ++i) {
                char name[8];
                std::snprintf(name, sizeof name, "row%d", i);
                const MenuLayoutEntry* row = GetLayout(name);
                if (row && row->Contains(p.x, p.y)) {
                    // The window stays where it is and only the row changes.
                    m_nCursorRow = i;
                    PlaySound(SFX_BROWSE);
                }
            }
        }
        m_Wheel.Release(p.y);
        m_bListDrag = false;
    }
}

// An upward drag or swipe brings the next areas.
void CBaLNationalityMenu::UpdateWheelDrag() { DragColumnInBox(m_Wheel, "wheel"); }

void CBaLNationalityMenu::UpdateFling() { StepSideways(m_Wheel.Tick()); }

void CBaLNationalityMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kNationTitle); }

void CBaLNationalityMenu::DrawItems(CGraphics* g)
{
    CFont* body = Font(FONT_BODY);
    const int area = GetArea();
    // The area wheel: the area in force in the middle, its neighbours fading above and below.
    if (const MenuLayoutEntry* wheel = GetLayout("wheel")) {
        Panel(g, *wheel);
        const int cx = wheel->x + wheel->w / 2, cy = wheel->y + wheel->h / 2 + m_Wheel.Offset() / 2;
        // Keeps the sliding names out of the top 42 and the bottom 56 pixels of the panel. The
        // page number is drawn 50 pixels above the bottom edge, outside this clip, so the clip is
        // lifted before it.
        g->SetClip(wheel->x + 2, wheel->y + 42, wheel->w - 4, wheel->h - 98);
        for (int d = -1; d <= 1; ++d) {
            // The added 8 keeps the sum positive: above area 0 stands (0 - 1 + 8) % 4 = 3.
            const int a = (area + d + 2 * kNationAreas) % kNationAreas;
            const uint32_t colour = d == 0 ? kGold : (std::abs(d) == 1 ? kTextSecondary : kTextDisabled);
            FitLabel(g, Font(d == 0 ? FONT_BUTTON : FONT_BODY), body, StringInGame::GetText(MenuText::kFirstArea + a), cx,
                     cy + d * 32, wheel->w - 12, true, colour);
        }
        g->ResetClip();
        char page[16];
        std::snprintf(page, sizeof page, "%d/%d", area + 1, kNationAreas);
        Text(g, Font(FONT_SMALL), page, cx, wheel->y + wheel->h - 50, CGraphics::HCENTER | CGraphics::VCENTER,
             kTextSecondary);
    }
    for (const char* arrow : {"areaprev", "areanext", "listup", "listdown"}) {
        const MenuLayoutEntry* e = GetLayout(arrow);
        if (!e)
            continue;
        const int i = FindArea(arrow);
        // The touch highlight is a bit mask over the touch areas; the test for a negative index
        // comes first because a shift by one is undefined.
        MenuStyle::Row(g, e->x + 4, e->y + 4, e->w - 8, e->h - 8, i >= 0 && (m_nTouchHighlight >> i & 1));
        const bool up = std::strcmp(arrow, "areaprev") == 0 || std::strcmp(arrow, "listup") == 0;
        const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
        g->SetARGBColor(kTeal);
        for (int k = 0; k < 6; ++k)
            g->FillRect(cx - k, up ? cy - 3 + k : cy + 3 - k, 2 * k + 1, 1);
    }
    const MenuLayoutEntry* list = GetLayout("list");
    if (!list)
        return;
    Panel(g, *list);
    Text(g, body, kNationCaption, list->x + 12, list->y + 14, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    const int count = AreaCount(area);
    for (int i = 0; i < kRows; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "row%d", i);
        const MenuLayoutEntry* row = GetLayout(name);
        if (!row)
            continue;
        // Past the last nation the rows go on with the first; an area with fewer than five would
        // show some of them twice.
        const int team = AreaFirstTeam(area) + (m_nTop + i) % count;
        MenuStyle::Row(g, row->x, row->y, row->w, row->h, i == m_nCursorRow);
        if (i == m_nCursorRow)
            MenuStyle::ChosenFrame(g, row->x, row->y, row->w, row->h);
        m_pFactory->DrawFlag(g, team, row->x + 6, row->y + (row->h - CMenuFactory::kFlagH) / 2);
        Text(g, body, CDataBase::GetTeamName(team), row->x + 62, row->y + row->h / 2, CGraphics::LEFT | CGraphics::VCENTER,
             kText);
    }
    // Drawn last, so that the veil covers the wheel and the list and the message lies on top.
    if (m_bFullMessage) {
        g->SetARGBColor(0xA0000000);
        g->FillRect(0, kTitleBarH, kScreenW, kScreenH - kTitleBarH);
        DrawOkMessage(g, -1, kNationFull, 20);
    }
}
