/*
 * Runs the last four screens of creating a career hero: choosing his looks, showing his card,
 * picking a league and accepting one of three first offers. The screens pass control through the
 * menu factory: each sets a factory mode and then changes menu, and the next one reads that mode,
 * or the factory's m_bNewOffers flag, as it enters. Lasting choices go into the career object,
 * while row values, wheel position and drawn offers stay in the screen that made them. The looks
 * and card screens share a preview panel class, which is given a player record and draws the model
 * in a separate 3D pass. Nothing joins a squad until the offer screen's GoNext, which inserts the
 * hero, records his club, starts the career and saves it.
 */
#include "screens/menu/BecomeLegendHeroMenus.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/EditedDataBase.h"
#include "competition/TeamGroup.h"
#include "competition/Tournament.h"
#include "engine/FMath.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/BecomeLegendAreas.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

GV_MENU_SCREEN(MENU_BAL_PLAYER_STYLE, CBALPlayerStyleMenu);
GV_MENU_SCREEN(MENU_BAL_SHOW_PLAYER, CBALShowPlayerMenu);
GV_MENU_SCREEN(MENU_BAL_LEAGUE_SELECTION, CBALLeagueSelectionMenu);
GV_MENU_SCREEN(MENU_BAL_OFFER_SELECTION, CBALOfferSelectionMenu);

using namespace MenuStyle;

namespace {

constexpr int kHeroNextContinue = 2;
// The league wheel: a step every 45 pixels of drag; a swipe of fewer than ten frames and 50 pixels
// or more runs five leagues on, two quickly, three slower.
constexpr DragFlingSpec kLeagueWheel = {22, 0, 50, 10, 50, 5, 10, 5, 3};

// Texts.
constexpr int kStyleTitle = 1337;
constexpr int kCardTitle = 1342;
constexpr int kProfileCaption = 1083;
constexpr int kSkillsCaption = 1345;
constexpr int kRatingsCaption = 1346;
constexpr int kNameLabel = 1314;
constexpr int kNationLabel = 1315;
constexpr int kAgeLabel = 1316;
constexpr int kPositionLabel = 1317;
constexpr int kHeightLabel = 1318;
constexpr int kWeightLabel = 1319;
constexpr int kFootLabel = 1320;
constexpr int kStyleLabel = 1321;
constexpr int kClubLabel = 1343;
constexpr int kNationalLabel = 1344;
// Base of a run of consecutive texts: DrawListLine adds the rating's index to it, so rating 3 is
// labelled by text 1185.
constexpr int kRatingLabels = 1182;
constexpr int kHeroLeagueTitle = 1305;
constexpr int kOffersTitle = 1322;
constexpr int kOffersCaption = 1323;
constexpr int kHeroCaption = 119;
constexpr int kRankLabel = 1084;
constexpr int kLookButton = 1087;
constexpr int kNoticeCaption = 1327;
constexpr int kNoticeMessage = 1832;
constexpr int kNoRoomMessage = 1086;

const int kStyleRowLabel[CBALPlayerStyleMenu::ROW_COUNT] = {1335, 1336, 1329, 1330, 1625, 1331, 1332, 1333, 1334};
const int kFootText[3] = {1285, 1284, 1857};
const int kPlayStyleText[5] = {1082, 1278, 1279, 1280, 1281};
// Indexed by the designer's position value, not by the career's numbering. kConvPos below turns
// the same value into the career's number, so these two tables must keep the same order.
const int kRingPositionText[13] = {10, 8, 9, 11, 12, 13, 1311, 14, 15, 19, 17, 18, 20};
const int kConvPos[13] = {2, 0, 1, 3, 4, 5, 8, 6, 7, 11, 9, 10, 12};
const int kHairColourText[4] = {1626, 1627, 1628, 1629};
const int kHairStyleText[4] = {1630, 1631, 1632, 1633};
// The hair styles are listed in another order than their codes: the second entry on the row, value
// 1, is stored as code 3.
const int kHairStyleCode[4] = {0, 3, 1, 2};
const int kSkinText[3] = {1634, 1635, 1636};
const int kBootsText[5] = {1640, 1637, 1641, 1638, 1639};
// The position names by the career's position row.
const int kRowPositionText[13] = {10, 8, 9, 11, 12, 13, 14, 15, 1311, 19, 17, 18, 20};

using BecomeLegendAreas::Career;

using BecomeLegendAreas::AreaFirstTeam;
using BecomeLegendAreas::AreaCount;

int PositionTextOfHero(const CBecomeLegendPlayer& hero)
{
    // A row outside the table falls back to the first name, so a hero without a valid position
    // still gets a drawable text.
    const int row = hero.GetPositionRow();
    return kRowPositionText[row >= 0 && row < 13 ? row : 0];
}

int Width(CFont* font, const char* text)
{
    if (!font || !text)
        return 0;
    // The font keeps the result of its last measurement, so the size has to be updated for this
    // very text before the width is read.
    font->UpdateStringSize(text, false);
    return font->GetStringWidth();
}

// A label on the left and its value on the right of a line; when the two do not fit side by side
// the value takes the small font, and is cut short of the label if it still does not fit.
void LabelLine(CGraphics* g, CFont* font, int label, const char* value, int x, int y, int w, CFont* small)
{
    const char* labelText = StringInGame::GetText(label);
    Text(g, font, labelText, x, y, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
    const int room = w - Width(font, labelText) - 6;
    // Without a small font the body font is kept however long the value is, and the clip below
    // does the rest.
    CFont* valueFont = Width(font, value) <= room || !small ? font : small;
    // The clip is set after the label has been drawn, so it limits the value alone. As the value
    // is aligned to the right, one that is still too long loses its beginning, not its end.
    g->SetClip(x + w - room, y - 2, room, 18);
    Text(g, valueFont, value, x + w, y + (valueFont == font ? 0 : 1), CGraphics::RIGHT | CGraphics::TOP, kText);
    g->ResetClip();
}

// The hero's nation, age, position, height and weight, a line each `step` pixels from the one
// below y; the last line's y.
int HeroBodyLines(CGraphics* g, CFont* font, CFont* small, const CBecomeLegendPlayer& hero, int x, int y, int w, int step)
{
    char buf[48];
    // The step comes before each line, so the caller passes the y of the line it has just drawn
    // itself, and the returned y can be stepped on from in the same way.
    y += step;
    LabelLine(g, font, kNationLabel, CDataBase::GetTeamName(hero.m_nNation), x, y, w, small);
    y += step;
    std::snprintf(buf, sizeof buf, "%d", hero.m_nAge);
    LabelLine(g, font, kAgeLabel, buf, x, y, w, small);
    y += step;
    LabelLine(g, font, kPositionLabel, StringInGame::GetText(PositionTextOfHero(hero)), x, y, w, small);
    y += step;
    std::snprintf(buf, sizeof buf, "%d cm", hero.m_nHeight);
    LabelLine(g, font, kHeightLabel, buf, x, y, w, small);
    y += step;
    std::snprintf(buf, sizeof buf, "%d kg", hero.m_nWeight);
    LabelLine(g, font, kWeightLabel, buf, x, y, w, small);
    return y;
}

// A name right-aligned in its box, in the smaller font when the body font is too wide. One too
// wide for both shows its start first, then slides to its end, rests and starts again: every part
// of it is read whole at some time, and it is never shown cut at its start.
void ScrollingName(CGraphics* g, CFont* font, CFont* small, const char* name, int x, int y, int w, int& scroll)
{
    if (!font)
        return;
    font->UpdateStringSize(name, false);
    if (font->GetStringWidth() > w && small) {
        small->UpdateStringSize(name, false);
        if (small->GetStringWidth() <= w)
            font = small;
    }
    // Measured again because the trial above may have switched fonts; the width that counts is
    // that of the font finally chosen.
    font->UpdateStringSize(name, false);
    const int width = font->GetStringWidth();
    if (width <= w) {
        Text(g, font, name, x + w, y, CGraphics::RIGHT | CGraphics::TOP, kText);
        return;
    }
    constexpr int kRest = 40;
    // The counter belongs to the caller and grows by one per draw, so the slide moves one pixel a
    // draw. For a name 130 wide in a box of 100, travel is 30: draws 0 to 40 show the start, 41 to
    // 70 slide, the draws up to 110 rest on the end, and then the counter returns to 0.
    const int travel = width - w;
    const int shift = std::clamp(scroll - kRest, 0, travel);
    g->SetClip(x, y - 2, w, 16);
    Text(g, font, name, x - shift, y, CGraphics::LEFT | CGraphics::TOP, kText);
    g->ResetClip();
    if (++scroll > kRest + travel + kRest)
        scroll = 0;
}

void HeroArrow(CGraphics* g, int cx, int cy, bool left, uint32_t colour)
{
    // The arrow is built from six one-pixel columns, growing from a tip 1 pixel high to a base 11
    // high. The tip lies 3 pixels from cx on the side the arrow points to.
    g->SetARGBColor(colour);
    for (int k = 0; k < 6; ++k)
        g->FillRect(left ? cx - 3 + k : cx + 3 - k, cy - k, 1, 2 * k + 1);
}

void HeroRecord(const CBecomeLegendPlayer& hero, _PlayerDataBase& out) { hero.FillPlayerDataBase(&out); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Looks (89)

const int CBALPlayerStyleMenu::kBaLPlayerPropertyItems[ROW_COUNT] = {61, 111, 3, 5, 13, 4, 4, 3, 5};

CBALPlayerStyleMenu::CBALPlayerStyleMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_aValue{}
    , m_nRotation(0)
    , m_bRotateDrag(false)
    , m_nTouchX(0)
    , m_nTouchY(0)
    , m_Look{}
{
}

CBALPlayerStyleMenu::~CBALPlayerStyleMenu() {}

int CBALPlayerStyleMenu::Load()
{
    // The panel does not exist until this has run, which is why the other methods test m_pPanel
    // before using it.
    m_pPanel = std::make_unique<CPlayerPreviewPanel>(m_pGame);
    m_pPanel->LoadModel();
    return 1;
}

// Turns the designer's position value into the career's position number, counted from 0; callers
// add 1 where a number from 1 is wanted. An index outside the table gives 0.
int CBALPlayerStyleMenu::ConvPos(int index) { return index >= 0 && index < 13 ? kConvPos[index] : 0; }
// Index 0 is an average height so that the row opens there, and the scale wraps: 0 to 30 give 180
// to 210 cm, 31 to 60 give 150 to 179 cm. One step left of 180 is index 60, which is 179 cm.
int CBALPlayerStyleMenu::HeightOf(int index) { return index <= 30 ? 180 + index : 150 + (index - 31); }
// Wraps like the height: 0 to 70 give 80 to 150 kg, 71 to 110 give 40 to 79 kg. One step left of
// 80 is index 110, or 79 kg.
int CBALPlayerStyleMenu::WeightOf(int index) { return index <= 70 ? 80 + index : 40 + (index - 71); }
int CBALPlayerStyleMenu::HairStyleCode(int index) { return index >= 0 && index < 4 ? kHairStyleCode[index] : 0; }

// Turns a weight in kilograms into the model's width in steps of ten percent, each band being 20
// kg wide between the open ends. The starting 80 kg gives 100; 69 gives 90 and 70 gives 100. The
// card screen uses it too, so both show the same build.
int CBALPlayerStyleMenu::WidthPercent(int weight)
{
    if (weight <= 49)
        return 80;
    if (weight <= 69)
        return 90;
    if (weight <= 89)
        return 100;
    if (weight <= 109)
        return 110;
    if (weight <= 129)
        return 120;
    return 130;
}

void CBALPlayerStyleMenu::OnEnter()
{
    // Every entry starts from the first value of each row, also when the player comes back from
    // the card: 180 cm, 80 kg and so on. Earlier choices are not read back from the career.
    std::fill(std::begin(m_aValue), std::end(m_aValue), 0);
    m_nCurrentItem = 0;
    m_nItemCount = ROW_COUNT;
    m_nFirstVisibleRow = 0;
    m_bBackShown = true;
    m_bNextShown = true;
    m_nNextButtonKind = kHeroNextContinue;
    m_nRotation = 0;
    m_bRotateDrag = false;
    // The keys start on the buttons; UpdateKeypad moves them onto the rows at the first press of
    // up or down.
    m_bRowFocus = false;
    // The designer's model wears the plain first kit.
    if (m_pPanel)
        m_pPanel->Enter(0, 0);
    // Has to follow the resets above, because it reads both the row values and the rotation.
    BuildPlayerTexture();
}

void CBALPlayerStyleMenu::OnExit()
{
    if (m_pPanel) {
        m_pPanel->SetPlayer(nullptr, false);
        m_pPanel->Exit();
    }
}

// Rebuilds the whole preview record from the row indices and hands it to the panel. It runs on
// entry and after each change of a value, so m_Look need not be updated field by field anywhere
// else.
void CBALPlayerStyleMenu::BuildPlayerTexture()
{
    // Clearing first leaves the fields that have no row on this screen at zero instead of holding
    // stale data.
    std::memset(static_cast<void*>(&m_Look), 0, sizeof m_Look);
    m_Look.playerId = uint16_t(kDBHeroPlayerId);
    m_Look.height = uint8_t(HeightOf(m_aValue[ROW_HEIGHT]));
    m_Look.weight = uint8_t(WeightOf(m_aValue[ROW_WEIGHT]));
    m_Look.kickingSide = uint8_t(m_aValue[ROW_FOOT]);
    m_Look.playStyle = uint8_t(m_aValue[ROW_STYLE]);
    // The position is stored as one set bit, numbered from 1: value 0 converts to 2, which sets
    // bit 3 and gives 8. The thirteen positions use bits 1 to 13 and so fit in 16 bits. GoNext
    // passes the bit number itself to the career.
    m_Look.positionBits = uint16_t(1 << (ConvPos(m_aValue[ROW_POSITION]) + 1));
    m_Look.hairColour = uint8_t(m_aValue[ROW_HAIR_COLOUR]);
    m_Look.hairStyle = uint8_t(HairStyleCode(m_aValue[ROW_HAIR_STYLE]));
    m_Look.skinTone = uint8_t(m_aValue[ROW_SKIN]);
    m_Look.age = 16;
    if (!m_pPanel)
        return;
    m_pPanel->SetBoots(m_aValue[ROW_BOOTS]);
    m_pPanel->SetWidthPercent(WidthPercent(m_Look.weight));
    // The factor must be the same as in RotateHeroRight and RotateHeroLeft, or the model would
    // jump to another angle whenever a row is changed.
    m_pPanel->SetTurn(m_nRotation * 16);
    m_pPanel->SetPlayer(&m_Look, false);
}

void CBALPlayerStyleMenu::Change(int dir)
{
    if (m_nCurrentItem < 0 || m_nCurrentItem >= ROW_COUNT)
        return;
    // The number of values per row is the bound that ValueText relies on when it indexes the text
    // tables, so a table and its count have to be changed together.
    const int size = kBaLPlayerPropertyItems[m_nCurrentItem];
    // Adding the size before the remainder keeps a step to the left from going negative: value 0
    // of 61 heights becomes (0 - 1 + 61) % 61 = 60, and 60 plus one comes back to 0.
    m_aValue[m_nCurrentItem] = (m_aValue[m_nCurrentItem] + dir + size) % size;
    BuildPlayerTexture();
}

void CBALPlayerStyleMenu::OnItemMoveRight() { Change(1); }
void CBALPlayerStyleMenu::OnItemMoveLeft() { Change(-1); }

bool CBALPlayerStyleMenu::OnKeyHorizontal(int dx)
{
    // On the rows left and right change the selected row's value; on the buttons they move the
    // frame.
    if (!m_bRowFocus)
        return false;
    Change(dx < 0 ? -1 : 1);
    PlaySound(SFX_BROWSE);
    return true;
}

void CBALPlayerStyleMenu::UpdateKeypad()
{
    // The gold frame goes where the keys act: up or down puts it on the selected row, up and down
    // then move the selection, and down from the last row (or Return) brings it back to Continue.
    CKeypad* keypad = m_pGame ? m_pGame->GetKeypad(0) : nullptr;
    if (!keypad)
        return;
    const bool up = keypad->IsKeyPressed(KEY_UP), down = keypad->IsKeyPressed(KEY_DOWN);
    // While the rows have the focus the base class does not see the keys at all, so back, confirm
    // and left and right have to be handled in this branch.
    if (m_bRowFocus) {
        if (keypad->IsKeyPressed(KEY_PAUSE)) {
            // Leaves the screen the same way as from the buttons, without first putting the focus
            // back on one.
            OnKeyBack();
        } else if (keypad->IsKeyPressed(KEY_CONFIRM) || (down && m_nCurrentItem >= ROW_COUNT - 1)) {
            // Down on the last row is tested before the general up and down case; otherwise the
            // clamp there would hold the selection on the last row and the keys could not get down
            // to Continue that way.
            m_bRowFocus = false;
            SetFocusArea(FindArea("next"));
            PlaySound(SFX_BROWSE);
        } else if (up || down) {
            // The selection stops at the ends instead of wrapping, so up on the first row leaves
            // it where it is.
            m_nCurrentItem = std::clamp(m_nCurrentItem + (down ? 1 : -1), 0, ROW_COUNT - 1);
            PlaySound(SFX_BROWSE);
        } else if (keypad->IsKeyPressed(KEY_LEFT) || keypad->IsKeyPressed(KEY_RIGHT)) {
            OnKeyHorizontal(keypad->IsKeyPressed(KEY_LEFT) ? -1 : 1);
        }
        return;
    }
    if (up || down) {
        // The first press just moves the frame onto the row already selected; m_nCurrentItem does
        // not change until the next one. Clearing the focus area keeps the buttons from showing a
        // second frame.
        m_bRowFocus = true;
        SetFocusArea(-1);
        PlaySound(SFX_BROWSE);
        return;
    }
    CMainMenu::UpdateKeypad();
}

void CBALPlayerStyleMenu::RotateHeroRight()
{
    // Once the limit is reached the next step in that direction goes back to 0, so the rotation
    // does not grow without end. The left turn mirrors this with the negative limit.
    m_nRotation = m_nRotation >= kRotationLimit ? 0 : m_nRotation + kRotationStep;
    if (m_pPanel)
        m_pPanel->SetTurn(m_nRotation * 16);
}

void CBALPlayerStyleMenu::RotateHeroLeft()
{
    m_nRotation = m_nRotation <= -kRotationLimit ? 0 : m_nRotation - kRotationStep;
    if (m_pPanel)
        m_pPanel->SetTurn(m_nRotation * 16);
}

void CBALPlayerStyleMenu::UpdateTouchpad()
{
    // Remembered before the base class handles the touch, because a tap is recognised below by the
    // focus area having changed in between.
    const int focus = GetFocusArea();
    CMainMenu::UpdateTouchpad();
    // A tap on a button that acts on the selected row puts the frame on that row; a tap on
    // another button takes it off the rows.
    const int tapped = GetFocusArea();
    if (tapped != focus && tapped >= 0) {
        // The frame is taken off the rows first and put back if the tapped button is one of the
        // four that work on the selected row. The turn buttons are not in that list and therefore
        // keep the focus themselves.
        m_bRowFocus = false;
        for (const char* name : {"rowup", "rowdown", "less", "more"})
            if (tapped == FindArea(name)) {
                m_bRowFocus = true;
                SetFocusArea(-1);
            }
    }
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const MenuLayoutEntry* preview = GetLayout("preview");
    if (!pad || !preview)
        return;
    const _TouchPoint p = pad->GetPosition();
    // A turn of the model that ends with the finger over a row must not select that row. The flag
    // is cleared further down, after this test, so the release that ends the drag still finds it
    // set.
    if (pad->IsUp() && !m_bRotateDrag) {
        // A tap on a row selects it.
        for (int r = 0; r < ROW_COUNT; ++r) {
            char name[8];
            std::snprintf(name, sizeof name, "row%d", r);
            const MenuLayoutEntry* e = GetLayout(name);
            if (!e || !e->Contains(p.x, p.y))
                continue;
            // The frame follows the finger onto the row.
            m_bRowFocus = true;
            SetFocusArea(-1);
            if (r != m_nCurrentItem) {
                m_nCurrentItem = r;
                PlaySound(SFX_BROWSE);
            }
        }
    }
    // A drag counts as turning the model when it began inside the preview; afterwards the finger
    // may leave the box and the turning goes on until it is lifted.
    if (pad->IsClicked() && preview->Contains(p.x, p.y)) {
        m_bRotateDrag = true;
        m_nTouchX = p.x;
        m_nTouchY = p.y;
    } else if (!pad->IsPressed()) {
        m_bRotateDrag = false;
    } else if (m_bRotateDrag && std::abs(p.x - m_nTouchX) > 5) {
        // Each move of more than 5 pixels gives one step, and the starting point is then moved to
        // the finger. A jump of 30 pixels within one update is still a single step, so the turning
        // speed is bounded by the update rate.
        if (p.x < m_nTouchX)
            RotateHeroLeft();
        else
            RotateHeroRight();
        m_nTouchX = p.x;
        m_nTouchY = p.y;
    }
}

void CBALPlayerStyleMenu::GoNext()
{
    // The career receives converted values, not row indices: the default rows arrive as 180 cm, 80
    // kg and position 3. The position passed is the bit number that BuildPlayerTexture sets in its
    // record.
    if (CBecomeLegend* career = Career())
        career->RegistPlayerOtherInfo(HeightOf(m_aValue[ROW_HEIGHT]), WeightOf(m_aValue[ROW_WEIGHT]), m_aValue[ROW_FOOT],
                                      m_aValue[ROW_STYLE], ConvPos(m_aValue[ROW_POSITION]) + 1,
                                      m_aValue[ROW_HAIR_COLOUR], HairStyleCode(m_aValue[ROW_HAIR_STYLE]),
                                      m_aValue[ROW_SKIN], m_aValue[ROW_BOOTS]);
    // Set before the change of menu because the card reads the mode as it enters: this one makes
    // it generate the abilities and show Continue.
    m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CARD);
    m_pFactory->ChangeMenu(MENU_BAL_SHOW_PLAYER, 0, 0);
}

void CBALPlayerStyleMenu::GoBack()
{
    m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CREATION);
    m_pFactory->ChangeMenu(MENU_BAL_NATIONALITY, 0, 0);
}

void CBALPlayerStyleMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CBALPlayerStyleMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kStyleTitle); }

// Returns either a string from the text table or the caller's buffer, so the result for height and
// weight is good for as long as that buffer lives. The indices are not checked here; Change keeps
// each one within its row's count.
const char* CBALPlayerStyleMenu::ValueText(int row, char* buf, int size) const
{
    const int v = m_aValue[row];
    switch (row) {
    case ROW_HEIGHT: std::snprintf(buf, size_t(size), "%d cm", HeightOf(v)); return buf;
    case ROW_WEIGHT: std::snprintf(buf, size_t(size), "%d kg", WeightOf(v)); return buf;
    case ROW_FOOT: return StringInGame::GetText(kFootText[v]);
    case ROW_STYLE: return StringInGame::GetText(kPlayStyleText[v]);
    case ROW_POSITION: return StringInGame::GetText(kRingPositionText[v]);
    case ROW_HAIR_COLOUR: return StringInGame::GetText(kHairColourText[v]);
    case ROW_HAIR_STYLE: return StringInGame::GetText(kHairStyleText[v]);
    case ROW_SKIN: return StringInGame::GetText(kSkinText[v]);
    default: return StringInGame::GetText(kBootsText[v]);
    }
}

void CBALPlayerStyleMenu::DrawItem(CGraphics* g, int row)
{
    char name[8];
    std::snprintf(name, sizeof name, "row%d", row);
    const MenuLayoutEntry* e = GetLayout(name);
    if (!e)
        return;
    const bool selected = row == m_nCurrentItem;
    // The selected row is lit; the gold frame is the keyboard's focus, which a tap moves with it.
    MenuStyle::Row(g, e->x, e->y, e->w, e->h, selected);
    CFont* font = Font(FONT_BODY);
    Text(g, font, kStyleRowLabel[row], e->x + 8, e->y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER,
         selected ? kText : kTextSecondary);
    char buf[24];
    // The value between its arrows in the right half of the row.
    const int lx = e->x + e->w / 2 + 4, rx = e->x + e->w - 10;
    Text(g, font, ValueText(row, buf, sizeof buf), (lx + rx) / 2, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
         kText);
    if (selected) {
        HeroArrow(g, lx, e->y + e->h / 2, true, kTeal);
        HeroArrow(g, rx, e->y + e->h / 2, false, kTeal);
        // Lit and framed are separate states: the selected row stays lit while the keys are on the
        // buttons, and gets the frame when they act on the rows.
        if (m_bRowFocus)
            MenuStyle::Focus(g, e->x, e->y, e->w, e->h);
    }
}

void CBALPlayerStyleMenu::DrawItems(CGraphics* g)
{
    if (const MenuLayoutEntry* preview = GetLayout("preview"))
        Panel(g, *preview);
    for (const char* name : {"turnleft", "turnright", "less", "more"})
        if (const MenuLayoutEntry* e = GetLayout(name)) {
            const int i = FindArea(name);
            // Bit i of the highlight mask belongs to touch area i; the index is checked first
            // because a button can have a layout entry without a touch area.
            MenuStyle::Row(g, e->x, e->y, e->w, e->h, i >= 0 && (m_nTouchHighlight >> i & 1));
            // The direction is read from the name itself: the fifth letter tells turnleft from
            // turnright, and the first tells less from more. Renaming one of these layout entries
            // can therefore flip its arrow.
            HeroArrow(g, e->x + e->w / 2, e->y + e->h / 2, name[4] == 'l' || name[0] == 'l', kTeal);
        }
    for (const char* name : {"rowup", "rowdown"})
        if (const MenuLayoutEntry* e = GetLayout(name)) {
            const int i = FindArea(name);
            MenuStyle::Row(g, e->x, e->y, e->w, e->h, i >= 0 && (m_nTouchHighlight >> i & 1));
            // The fourth letter tells rowup from rowdown. The triangle is drawn as six rows, 1 to
            // 11 pixels wide, with the tip 3 pixels from the centre.
            const bool up = name[3] == 'u';
            const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
            g->SetARGBColor(kTeal);
            for (int k = 0; k < 6; ++k)
                g->FillRect(cx - k, up ? cy - 3 + k : cy + 3 - k, 2 * k + 1, 1);
        }
    for (int r = 0; r < ROW_COUNT; ++r)
        DrawItem(g, r);
    // The panel is advanced once per drawing of the items; the model itself is drawn in Draw3D.
    if (m_pPanel)
        m_pPanel->Tick();
}

void CBALPlayerStyleMenu::Draw3D()
{
    const MenuLayoutEntry* preview = GetLayout("preview");
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    // The model starts 4 pixels below the top of the preview box and ends 48 above its bottom,
    // leaving a strip below it free.
    if (preview && g && m_pPanel)
        m_pPanel->DrawModel(g, preview->x, preview->y + 4, preview->w, preview->h - 52);
}

// ---------------------------------------------------------------------------------------------
// Card (90)

const int CBALShowPlayerMenu::kSpName[7] = {259, 260, 261, 263, 264, 265, 266};

CBALShowPlayerMenu::CBALShowPlayerMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nPage(0)
    , m_nNameScroll(0)
    , m_nFrame(0)
    , m_nSkills(0)
    , m_aSkills{}
    , m_aChartRatings{}
    , m_Record{}
{
}

CBALShowPlayerMenu::~CBALShowPlayerMenu() {}

int CBALShowPlayerMenu::Load()
{
    m_pPanel = std::make_unique<CPlayerPreviewPanel>(m_pGame);
    m_pPanel->LoadModel();
    return 1;
}

// Prepares the card for its two uses, during creation and from the career hub, told apart by the
// factory mode. The order matters: abilities are generated first, since the record, the skill list
// and the chart are all read from the hero afterwards.
void CBALShowPlayerMenu::OnEnter()
{
    CBecomeLegend* career = Career();
    m_nPage = 0;
    m_nCurrentItem = -1;
    m_nItemCount = 0;
    m_nNextButtonKind = kHeroNextContinue;
    const int mode = m_pFactory->GetFactoryMode();
    m_bBackShown = true;
    // From the hub the card is just looked at, so there is nothing to continue to.
    m_bNextShown = mode != FACTORY_MODE_BAL_CARD_FROM_HUB;
    // Runs at each entry in creation mode, so coming back from the league screen, which sets this
    // mode again, asks for the abilities anew. Opening the card from the hub leaves them alone.
    if (mode == FACTORY_MODE_BAL_CARD && career)
        career->BaLPlayerGenRandAbility();
    m_nFrame = 0;
    m_nNameScroll = 0;
    m_nSkills = 0;
    // Without a career the record stays zero, and its weight of 0 then gives the narrowest build.
    std::memset(static_cast<void*>(&m_Record), 0, sizeof m_Record);
    if (career) {
        const CBecomeLegendPlayer& hero = career->GetHero();
        HeroRecord(hero, m_Record);
        // Packs the set flags into a list of indices for drawing: with skills 1 and 4 set,
        // m_aSkills begins 1, 4 and m_nSkills is 2. The count was set to 0 above, so a new entry
        // does not append to the old list.
        for (int i = 0; i < 7; ++i)
            if (hero.m_SpecialSkills[i])
                m_aSkills[m_nSkills++] = static_cast<unsigned char>(i);
    }
    InitPlayerHexagon();
    if (m_pPanel) {
        m_pPanel->Enter(0, 0);
        m_pPanel->SetTurn(0);
        m_pPanel->SetWidthPercent(CBALPlayerStyleMenu::WidthPercent(m_Record.weight));
        m_pPanel->SetBoots(career ? career->GetHero().m_nStyle6 : -1);
        m_pPanel->SetPlayer(&m_Record, false);
        // The chart of the hero's own ratings, not of the nine bytes of his match record.
        int ratings[8];
        // The panel works on a copy, so m_aChartRatings keeps the plain ratings whatever is done
        // with the array.
        std::copy(std::begin(m_aChartRatings), std::end(m_aChartRatings), ratings);
        m_pPanel->SetChart(ratings);
    }
}

void CBALShowPlayerMenu::InitPlayerHexagon()
{
    // Which ability each axis of the chart shows, in drawing order: the first axis takes ability
    // 2, the second ability 0. There are eight axes, whatever the method's name suggests.
    static const int kAxes[8] = {2, 0, 7, 10, 12, 1, 13, 9};
    CBecomeLegend* career = Career();
    for (int i = 0; i < 8; ++i)
        m_aChartRatings[i] = career ? career->GetHero().m_Abilities[kAxes[i]] : 0;
    // Init turns the array it is given into the chart's lengths.
    int ratings[8];
    std::copy(std::begin(m_aChartRatings), std::end(m_aChartRatings), ratings);
    m_Chart.Init(ratings);
}

void CBALShowPlayerMenu::OnExit()
{
    if (m_pPanel) {
        m_pPanel->SetPlayer(nullptr, false);
        m_pPanel->Exit();
    }
}

// With two pages a step either way is the same flip between 0 and 1, so the pages wrap in both
// directions.
void CBALShowPlayerMenu::OnItemMoveLeft() { m_nPage ^= 1; }
void CBALShowPlayerMenu::OnItemMoveRight() { m_nPage ^= 1; }

bool CBALShowPlayerMenu::OnKeyHorizontal(int dx)
{
    MoveSideways(dx);
    return true;
}

void CBALShowPlayerMenu::GoNext()
{
    // Continue belongs to creation; from the hub or in another mode the call does nothing.
    if (m_pFactory->GetFactoryMode() != FACTORY_MODE_BAL_CARD)
        return;
    m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_OFFERS);
    m_pFactory->ChangeMenu(MENU_BAL_LEAGUE_SELECTION, 0, 0);
}

void CBALShowPlayerMenu::GoBack()
{
    // The mode that opened the card also tells where it came from, so it decides the way back. In
    // a mode other than these two the card stays open.
    const int mode = m_pFactory->GetFactoryMode();
    if (mode == FACTORY_MODE_BAL_CARD)
        m_pFactory->ChangeMenu(MENU_BAL_PLAYER_STYLE, 0, 0);
    else if (mode == FACTORY_MODE_BAL_CARD_FROM_HUB)
        m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
}

void CBALShowPlayerMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CBALShowPlayerMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, kCardTitle);
    ++m_nFrame;
}

void CBALShowPlayerMenu::DrawHeroName(CGraphics* g, int x, int y, int w)
{
    CBecomeLegend* career = Career();
    // One byte longer than the stored name and cleared first, so the text is terminated even when
    // the name fills its whole field. Without a career it is empty.
    char name[CBecomeLegendPlayer::kNameLength + 1] = {};
    if (career)
        std::memcpy(name, career->GetHero().m_Name, CBecomeLegendPlayer::kNameLength);
    ScrollingName(g, Font(FONT_BODY), Font(FONT_SMALL), name, x, y, w, m_nNameScroll);
}

void CBALShowPlayerMenu::DrawListLine(CGraphics* g, int n, int value, int x, int y, int w)
{
    CFont* font = Font(FONT_SMALL);
    Text(g, font, kRatingLabels + n, x, y, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d", value);
    Text(g, font, buf, x + w, y, CGraphics::RIGHT | CGraphics::TOP, CPlayerPreviewPanel::RatingColour(value));
}

void CBALShowPlayerMenu::DrawItems(CGraphics* g)
{
    CBecomeLegend* career = Career();
    if (!career)
        return;
    const CBecomeLegendPlayer& hero = career->GetHero();
    CFont* body = Font(FONT_BODY);
    char buf[48];
    if (const MenuLayoutEntry* info = GetLayout("info")) {
        Panel(g, *info);
        const int x = info->x + 8, w = info->w - 16;
        Text(g, body, kProfileCaption, x, info->y + 6, CGraphics::LEFT | CGraphics::TOP, kGold);
        int y = info->y + 24;
        // The name keeps clear of its label, whose width differs by language.
        const char* nameLabel = StringInGame::GetText(kNameLabel);
        Text(g, body, nameLabel, x, y, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
        // The name starts at least 50 pixels in and 6 beyond the label: a label 38 wide gives 50,
        // one 60 wide gives 66. The same offset is taken off the width so the name's right edge
        // stays put.
        const int nameX = std::max(50, Width(body, nameLabel) + 6);
        DrawHeroName(g, x + nameX, y, w - nameX);
        // The name's own y goes in and the last line's y comes back: with the name at 24 the five
        // lines fall at 38, 52, 66, 80 and 94, and the hub's two extra lines follow at 108 and
        // 122.
        y = HeroBodyLines(g, body, Font(FONT_SMALL), hero, x, y, w, 14);
        // During creation the hero has no club and no call-up to show yet, so these lines belong
        // to the hub's view.
        if (m_pFactory->GetFactoryMode() == FACTORY_MODE_BAL_CARD_FROM_HUB) {
            y += 14;
            LabelLine(g, body, kClubLabel, CDataBase::GetTeamName(career->GetMyTeamId()), x, y, w, Font(FONT_SMALL));
            y += 14;
            LabelLine(g, body, kNationalLabel, StringInGame::GetText(hero.m_bCalledUp ? MenuText::kYes : MenuText::kNo), x, y, w, Font(FONT_SMALL));
        }
    }
    if (const MenuLayoutEntry* skills = GetLayout("skills")) {
        Panel(g, *skills);
        Text(g, body, kSkillsCaption, skills->x + 8, skills->y + 6, CGraphics::LEFT | CGraphics::TOP, kGold);
        // Goes through the packed list from OnEnter, so the skills he lacks leave no gaps. An
        // empty list shows a dash instead.
        for (int i = 0; i < m_nSkills; ++i)
            Text(g, Font(FONT_SMALL), kSpName[m_aSkills[i]], skills->x + 10, skills->y + 24 + 10 * i,
                 CGraphics::LEFT | CGraphics::TOP, kText);
        if (m_nSkills == 0)
            Text(g, Font(FONT_SMALL), "-", skills->x + 10, skills->y + 24, CGraphics::LEFT | CGraphics::TOP, kTextDisabled);
    }
    if (const MenuLayoutEntry* model = GetLayout("model"))
        Panel(g, *model);
    if (const MenuLayoutEntry* chart = GetLayout("chart"); chart && m_pPanel)
        m_pPanel->DrawChart(g, chart->x, chart->y, chart->w, chart->h);
    if (const MenuLayoutEntry* ratings = GetLayout("ratings")) {
        Panel(g, *ratings);
        std::snprintf(buf, sizeof buf, "%s  %d/2", StringInGame::GetText(kRatingsCaption), m_nPage + 1);
        Text(g, body, buf, ratings->x + ratings->w / 2, ratings->y + 6, CGraphics::HCENTER | CGraphics::TOP, kGold);
        // The first page holds the first kFirstPageRatings ratings and the second the remainder.
        // The line position counts from the page's first rating, so both pages start at the same
        // height.
        const int first = m_nPage == 0 ? 0 : CPlayerPreviewPanel::kFirstPageRatings;
        const int last = m_nPage == 0 ? CPlayerPreviewPanel::kFirstPageRatings : CPlayerPreviewPanel::kRatings;
        for (int n = first; n < last; ++n)
            DrawListLine(g, n, hero.m_Abilities[n], ratings->x + 10, ratings->y + 26 + 12 * (n - first), ratings->w - 20);
        HeroArrow(g, ratings->x + 12, ratings->y + 13, true, kTeal);
        HeroArrow(g, ratings->x + ratings->w - 12, ratings->y + 13, false, kTeal);
    }
    if (m_pPanel)
        m_pPanel->Tick();
}

void CBALShowPlayerMenu::Draw3D()
{
    const MenuLayoutEntry* model = GetLayout("model");
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    if (model && g && m_pPanel)
        m_pPanel->DrawModel(g, model->x, model->y + 4, model->w, model->h - 8);
}

// ---------------------------------------------------------------------------------------------
// League (91)

CBALLeagueSelectionMenu::CBALLeagueSelectionMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nRow(0)
    , m_Wheel(kLeagueWheel)
    , m_bFreeDrag(false)
    , m_nFreeDragY(0)
{
}

CBALLeagueSelectionMenu::~CBALLeagueSelectionMenu() {}

TeamValue& CBALLeagueSelectionMenu::GetCurTeamValue() { return m_pFactory->GetTeamValue(0); }

// Slot 0 of the factory's team values is where the chosen league is kept; this screen has no copy.
// A value outside the leagues, such as the 0 left by clearing, reads as the first league, so
// callers can rely on the range.
int CBALLeagueSelectionMenu::GetArea() const
{
    const int area = m_pFactory->GetTeamValue(0).area;
    return area >= kFirstLeague && area <= kLastLeague ? area : kFirstLeague;
}

void CBALLeagueSelectionMenu::UpdateCurrentTeamSelection(int area)
{
    // Area, index, team and record are set together so that the slot describes one club, the first
    // of the area, after each step of the wheel.
    TeamValue& v = GetCurTeamValue();
    v.area = area;
    v.index = 0;
    v.teamId = AreaFirstTeam(area);
    CDataBase::LoadTeamInfo(v.teamId, &v.record);
}

void CBALLeagueSelectionMenu::OnEnter()
{
    m_bBackShown = true;
    m_bNextShown = true;
    m_nNextButtonKind = kHeroNextContinue;
    m_nCurrentItem = -1;
    m_nRow = 0;
    // All three slots are cleared before the first league is put into slot 0; the other way round
    // the selection would be wiped. A league chosen earlier is therefore not restored on return.
    for (int i = 0; i < 3; ++i) {
        TeamValue& v = m_pFactory->GetTeamValue(i);
        v.area = v.index = v.teamId = 0;
        std::memset(static_cast<void*>(&v.record), 0, sizeof v.record);
    }
    UpdateCurrentTeamSelection(kFirstLeague);
    m_Wheel.Reset();
    m_bFreeDrag = false;
}

void CBALLeagueSelectionMenu::OnItemMoveLeft()
{
    const int area = GetArea();
    // Left goes forward through the leagues and right goes back, each wrapping at its end.
    // OnKeyHorizontal turns the sign round for the keys.
    UpdateCurrentTeamSelection(area == kLastLeague ? kFirstLeague : area + 1);
}

void CBALLeagueSelectionMenu::OnItemMoveRight()
{
    const int area = GetArea();
    UpdateCurrentTeamSelection(area == kFirstLeague ? kLastLeague : area - 1);
}

// The row is held between 0 and 7 and does not wrap.
void CBALLeagueSelectionMenu::OnItemMoveUp() { m_nRow = std::max(0, m_nRow - 1); }
void CBALLeagueSelectionMenu::OnItemMoveDown() { m_nRow = std::min(7, m_nRow + 1); }

bool CBALLeagueSelectionMenu::OnKeyHorizontal(int dx)
{
    // The wheel turns against the key.
    MoveSideways(dx < 0 ? 1 : -1);
    return true;
}

void CBALLeagueSelectionMenu::GoNext()
{
    // The career is told of the league before the menu changes, because the offer screen reads the
    // hero's chosen league as it enters. m_bNewOffers makes it draw new clubs instead of keeping
    // those of an earlier visit.
    if (CBecomeLegend* career = Career())
        career->ChooseLeague(GetArea());
    m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_OFFERS);
    m_pFactory->m_bNewOffers = true;
    m_pFactory->ChangeMenu(MENU_BAL_OFFER_SELECTION, 0, 0);
}

void CBALLeagueSelectionMenu::GoBack()
{
    m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CARD);
    m_pFactory->ChangeMenu(MENU_BAL_SHOW_PLAYER, 0, 0);
}

void CBALLeagueSelectionMenu::Update()
{
    // The touch input is handled first, then the drag on the wheel, then the steps still owed by a
    // swipe.
    CMainMenu::Update();
    UpdateTouchTeamPage();
    UpdateTouchFlying();
}

void CBALLeagueSelectionMenu::UpdateTouchpad()
{
    CMainMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const MenuLayoutEntry* wheel = GetLayout("wheel");
    if (!pad || !wheel)
        return;
    const _TouchPoint p = pad->GetPosition();
    if (pad->IsClicked()) {
        // Two gestures begin with the same touch: a vertical drag that may start anywhere and
        // moves m_nRow, and a press on the wheel, which is noted when the finger lands inside its
        // box.
        m_bFreeDrag = true;
        m_nFreeDragY = p.y;
        if (wheel->Contains(p.x, p.y))
            m_Wheel.Press(p.y);
    } else if (pad->IsPressed()) {
        // A move of 14 pixels or more gives one step, and counting then starts again from the
        // finger's new position.
        if (m_bFreeDrag && std::abs(p.y - m_nFreeDragY) > 13) {
            if (p.y < m_nFreeDragY)
                OnItemMoveUp();
            else
                OnItemMoveDown();
            m_nFreeDragY = p.y;
            PlaySound(SFX_BROWSE);
        }
    } else if (pad->IsUp()) {
        // The wheel is told of each release, wherever the finger is by then, so that a press does
        // not stay open when the finger leaves the box.
        m_Wheel.Release(p.y);
        m_bFreeDrag = false;
    }
}

// An upward drag or swipe brings the next league.
void CBALLeagueSelectionMenu::UpdateTouchTeamPage() { DragColumnInBox(m_Wheel, "wheel"); }

void CBALLeagueSelectionMenu::UpdateTouchFlying() { StepSideways(m_Wheel.Tick()); }

void CBALLeagueSelectionMenu::DrawTeamPageTitle(CGraphics* g)
{
    const MenuLayoutEntry* wheel = GetLayout("wheel");
    if (!wheel)
        return;
    Panel(g, *wheel);
    const int area = GetArea();
    const int leagues = kLastLeague - kFirstLeague + 1;
    // The names move by half the wheel's offset, so they travel more slowly than the finger.
    const int cx = wheel->x + wheel->w / 2, cy = wheel->y + wheel->h / 2 + m_Wheel.Offset() / 2;
    // Keeps 42 pixels free at the top and bottom of the box, so a name moving with the wheel is
    // cut off there.
    g->SetClip(wheel->x + 2, wheel->y + 42, wheel->w - 4, wheel->h - 84);
    for (int d = -1; d <= 1; ++d) {
        // Adding twice the number of leagues keeps the remainder positive: from the first league,
        // one step back gives the last one, the same wrap as OnItemMoveLeft and OnItemMoveRight
        // make.
        const int a = kFirstLeague + (area - kFirstLeague + d + 2 * leagues) % leagues;
        FitLabel(g, Font(d == 0 ? FONT_BUTTON : FONT_BODY), Font(FONT_SMALL), StringInGame::GetText(MenuText::kFirstArea + a), cx,
                 cy + d * 46, wheel->w - 12, true, d == 0 ? kGold : kTextDisabled);
    }
    g->ResetClip();
    for (const char* name : {"areaprev", "areanext"})
        if (const MenuLayoutEntry* e = GetLayout(name)) {
            const int i = FindArea(name);
            MenuStyle::Row(g, e->x + 4, e->y + 4, e->w - 8, e->h - 8, i >= 0 && (m_nTouchHighlight >> i & 1));
            // The fifth letter tells areaprev from areanext and so gives the direction of the
            // arrow.
            const bool up = name[4] == 'p';
            g->SetARGBColor(kTeal);
            const int ax = e->x + e->w / 2, ay = e->y + e->h / 2;
            for (int k = 0; k < 6; ++k)
                g->FillRect(ax - k, up ? ay - 3 + k : ay + 3 - k, 2 * k + 1, 1);
        }
}

void CBALLeagueSelectionMenu::DrawTeamPage(CGraphics* g)
{
    const MenuLayoutEntry* grid = GetLayout("grid");
    if (!grid)
        return;
    Panel(g, *grid);
    const int area = GetArea();
    // Four rows of five: the twenty clubs the hero's league season is played by, each code whole
    // under its flag and clear of the flag below (the wheel beside names the league).
    const int cellW = (grid->w - 12) / 5, cellH = (grid->h - 12) / 4;
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 5; ++i) {
            const int k = 5 * r + i;
            // Team ids within a league are consecutive, so the club in row 2, column 3, counted
            // from 0, is the league's first team plus 13.
            const int team = AreaFirstTeam(area) + k;
            const int x = grid->x + 6 + cellW * i, y = grid->y + 6 + cellH * r;
            m_pFactory->DrawFlag(g, team, x + (cellW - CMenuFactory::kFlagW) / 2, y);
            Text(g, Font(FONT_SMALL), CDataBase::GetTeamAbbrName(team), x + cellW / 2, y + CMenuFactory::kFlagH + 1,
                 CGraphics::HCENTER | CGraphics::TOP, kText);
        }
}

void CBALLeagueSelectionMenu::DrawItems(CGraphics* g)
{
    CMenu::DrawTitle(g, kHeroLeagueTitle);
    DrawTeamPageTitle(g);
    DrawTeamPage(g);
}

// ---------------------------------------------------------------------------------------------
// First offers (92)

CBALOfferSelectionMenu::CBALOfferSelectionMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_aPlace{5, 8, 11}
    , m_nLookAt(-1)
    , m_bNotice(false)
    , m_bHasOffers(false)
    , m_nNameScroll(0)
    , m_nArea(CBALLeagueSelectionMenu::kFirstLeague)
{
}

CBALOfferSelectionMenu::~CBALOfferSelectionMenu() {}

// A place counts the league's clubs from its second one: place 5 is the first team plus 6, and the
// offer row shows it as rank 7. The league's first club therefore has no place and makes no offer.
int CBALOfferSelectionMenu::ClubOfPlace(int area, int place) { return AreaFirstTeam(area) + 1 + place; }

int CBALOfferSelectionMenu::GetOfferClub(int i) const
{
    return i >= 0 && i < kOffers ? ClubOfPlace(m_nArea, m_aPlace[i]) : -1;
}

// Fills places with three clubs that can take the hero and tells whether it managed to. It first
// repeats the career's own draw until all three have room, and after that picks each offer itself.
// When it returns false the places are not to be used; they may be untouched or partly replaced.
bool CBALOfferSelectionMenu::GenAndCheckOfferTeam(CBecomeLegend* career, int area, int places[kOffers])
{
    if (!career || area < CBALLeagueSelectionMenu::kFirstLeague || area > CBALLeagueSelectionMenu::kLastLeague)
        return false;
    // A place names a club of the league (index place + 1 below the league's count).
    const int lastPlace = AreaCount(area) - 2;
    // The range is tested before the squad is counted, so a place outside the league does not
    // reach the database. A squad of exactly kRosterLimit still counts as having room.
    auto hasRoom = [&](int place) {
        return place >= 0 && place <= lastPlace && CDataBase::GetTeamPlayerCount(ClubOfPlace(area, place)) <= kRosterLimit;
    };
    // The number of draws is limited because with enough full clubs in the bands no draw might
    // succeed.
    for (int attempt = 0; attempt < kMaxOfferDraws; ++attempt) {
        career->GenFirstOffer(places[0], places[1], places[2]);
        if (hasRoom(places[0]) && hasRoom(places[1]) && hasRoom(places[2]))
            return true;
    }
    // A band whose clubs are all full gives way to the nearest club with room outside it.
    GV_LOG_INFO("[CBALOfferSelectionMenu] league %d: full clubs in the offer bands; offers taken from the clubs with room",
                area);
    // Indexed by place, so it reaches up to place 31, enough for a league of up to 33 clubs.
    // hasRoom is asked first in both loops and keeps the index within the league.
    bool taken[32] = {};
    for (int i = 0; i < kOffers; ++i) {
        std::vector<int> band;
        for (int p = kBands[i][0]; p <= kBands[i][1]; ++p)
            if (hasRoom(p) && !taken[p])
                band.push_back(p);
        if (band.empty()) {
            // Looks for the free place nearest the middle of the band. Going upwards with a strict
            // comparison lets the lower place win a tie: for a band from 4 to 6 with 3 and 7 free,
            // both 2 away from 5, it takes 3.
            const int middle = (kBands[i][0] + kBands[i][1]) / 2;
            int best = -1;
            for (int p = 0; p <= lastPlace; ++p)
                if (hasRoom(p) && !taken[p] && (best < 0 || std::abs(p - middle) < std::abs(best - middle)))
                    best = p;
            if (best < 0) {
                GV_LOG_WARN("[CBALOfferSelectionMenu] league %d: no club has room for the hero", area);
                return false;
            }
            band.push_back(best);
        }
        // The fallback puts exactly one club into the list, so this line serves both cases and the
        // list is not empty here.
        places[i] = band[size_t(Math::Random(0, int(band.size()) - 1))];
        // Keeps the later offers from naming the same club, which matters most when the fallback
        // has gone outside its own band.
        taken[places[i]] = true;
    }
    return true;
}

void CBALOfferSelectionMenu::OnEnter()
{
    m_nNextButtonKind = kHeroNextContinue;
    m_nItemCount = kOffers;
    m_nCurrentItem = 0;
    m_nLookAt = -1;
    m_nNameScroll = 0;
    CBecomeLegend* career = Career();
    // Coming back from a look at an offer finds the flag down and the offers present, so the same
    // three clubs stay and the notice is not shown again. New ones are drawn after a league
    // choice, or when the last attempt found none.
    if (m_pFactory->m_bNewOffers || !m_bHasOffers) {
        m_nArea = career ? career->GetHero().m_nChosenLeague : CBALLeagueSelectionMenu::kFirstLeague;
        if (m_nArea < CBALLeagueSelectionMenu::kFirstLeague || m_nArea > CBALLeagueSelectionMenu::kLastLeague)
            m_nArea = CBALLeagueSelectionMenu::kFirstLeague;
        m_bNotice = true;
        m_bHasOffers = GenAndCheckOfferTeam(career, m_nArea, m_aPlace);
        // The career gets the club ids, while this screen keeps the places. It is not told
        // anything when no offers could be made.
        if (career && m_bHasOffers)
            career->SetFirstOfferTeams(GetOfferClub(0), GetOfferClub(1), GetOfferClub(2));
        // Lowered once the draw is done, even a failed one; m_bHasOffers then makes the next entry
        // try again.
        m_pFactory->m_bNewOffers = false;
    }
    // While the notice is up only its OK answers.
    m_bNextShown = m_bBackShown = !m_bNotice;
    // The notice has its own set of touch areas, so the rows and look buttons beneath it do not
    // answer.
    m_nTouchVariant = m_bNotice ? 1 : 0;
    ResetFocus();
}

void CBALOfferSelectionMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
}

void CBALOfferSelectionMenu::Update()
{
    // The notice's OK is the Next button, so its click is caught here before the base class can
    // handle it as Continue. The click effect and pressed button are cleared by hand because the
    // base update is skipped this time.
    if (m_bNotice && m_nClickEffect >= 0 && m_nPressedButton == BUTTON_NEXT) {
        // The notice's OK; without offers it leads back to the league choice.
        EndClickEffect();
        m_nPressedButton = BUTTON_NONE;
        if (!m_bHasOffers) {
            m_pFactory->m_bNewOffers = true;
            m_pFactory->ChangeMenu(MENU_BAL_LEAGUE_SELECTION, 0, 0);
            return;
        }
        m_bNotice = false;
        m_bNextShown = m_bBackShown = true;
        m_nTouchVariant = 0;
        ResetFocus();
        return;
    }
    CMenu::Update();
}

void CBALOfferSelectionMenu::OnKeyBack()
{
    if (m_bNotice) {
        // With offers present the back key is swallowed and the notice waits for its OK. Without
        // them it leads to the league choice, as OK does.
        if (!m_bHasOffers) {
            m_pFactory->m_bNewOffers = true;
            m_pFactory->ChangeMenu(MENU_BAL_LEAGUE_SELECTION, 0, 0);
        }
        return;
    }
    CMenu::OnKeyBack();
}

void CBALOfferSelectionMenu::LookAt(int offer)
{
    if (m_bNotice || !m_bHasOffers)
        return;
    m_nLookAt = offer;
    // The three offer modes have to be consecutive, since the offer's number is added to the
    // first; offer 2 gives FACTORY_MODE_BAL_OFFER_1 + 2.
    m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_OFFER_1 + offer);
    m_pFactory->ChangeMenu(MENU_BAL_VIEW_OFFER, 0, 0);
}

// The inherited move handlers stand for the three look actions here, one for each offer, and do
// not change the selected row.
void CBALOfferSelectionMenu::OnItemMoveLeft() { LookAt(0); }
void CBALOfferSelectionMenu::OnItemMoveRight() { LookAt(1); }
void CBALOfferSelectionMenu::OnItemPageUp() { LookAt(2); }

// Accepts the selected offer and turns the new hero into a running career. The steps depend on
// each other: he joins the squad, his club data is recorded, the career is initialised for that
// club, and then the result is saved.
void CBALOfferSelectionMenu::GoNext()
{
    if (m_bNotice || !m_bHasOffers)
        return;
    CTournament* t = CTournament::GetTournament();
    CBecomeLegend* career = Career();
    if (!t || !career || m_nCurrentItem < 0 || m_nCurrentItem >= kOffers)
        return;
    m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_OFFERS);
    CBecomeLegendPlayer& hero = career->GetHero();
    const int place = m_aPlace[m_nCurrentItem];
    const int club = ClubOfPlace(m_nArea, place);
    // Done before the hero's own fields are written, so a refusal leaves him without a club and
    // the player can choose another offer.
    const int slot = t->InsertBaLHeroToTeam(club, false, false);
    if (slot == CEditedDataBase::kRosterFull) {
        // The offers were drawn from clubs with room; a club that filled up since is not joined.
        GV_LOG_ERROR("[CBALOfferSelectionMenu] club %d refused the hero: its squad is full", club);
        return;
    }
    // The place is kept beside the club id: for place 5 the index is 5, while the club is the
    // league's first team plus 6.
    hero.m_nOfferIndex = uint8_t(place);
    hero.m_nClub = uint8_t(club);
    hero.m_nClubSlot = uint8_t(slot);
    career->Init(CL_TYPE(GetLeagueTypeFromeId(club)), uint16_t(club));
    // A failed save is logged and does not stop the career, which goes on in memory.
    if (!t->SaveTournament())
        GV_LOG_WARN("[CBALOfferSelectionMenu] the new career could not be saved");
    m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
}

void CBALOfferSelectionMenu::GoBack()
{
    // With the notice up the screen can be left through its OK or the back key, and then only when
    // there are no offers.
    if (m_bNotice)
        return;
    m_pFactory->m_bNewOffers = true;
    m_pFactory->ChangeMenu(MENU_BAL_LEAGUE_SELECTION, 0, 0);
}

void CBALOfferSelectionMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CBALOfferSelectionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kOffersTitle); }

void CBALOfferSelectionMenu::DrawHeroName(CGraphics* g, int x, int y, int w)
{
    CBecomeLegend* career = Career();
    char name[CBecomeLegendPlayer::kNameLength + 1] = {};
    if (career)
        std::memcpy(name, career->GetHero().m_Name, CBecomeLegendPlayer::kNameLength);
    ScrollingName(g, Font(FONT_BODY), Font(FONT_SMALL), name, x, y, w, m_nNameScroll);
}

void CBALOfferSelectionMenu::DrawItems(CGraphics* g)
{
    CBecomeLegend* career = Career();
    CFont* body = Font(FONT_BODY);
    char buf[48];
    if (const MenuLayoutEntry* offers = GetLayout("offers")) {
        Panel(g, *offers);
        Text(g, body, kOffersCaption, offers->x + 10, offers->y + 4, CGraphics::LEFT | CGraphics::TOP, kGold);
    }
    for (int i = 0; i < kOffers && m_bHasOffers; ++i) {
        // The buffer is reused for both layout names and later for the rank line, so each lookup
        // is made before the next text is written.
        std::snprintf(buf, sizeof buf, "offer%d", i);
        const MenuLayoutEntry* row = GetLayout(buf);
        std::snprintf(buf, sizeof buf, "look%d", i);
        const MenuLayoutEntry* look = GetLayout(buf);
        if (!row)
            continue;
        const int club = GetOfferClub(i);
        // While the notice is up no row is shown as selected, as none can be accepted then.
        const bool selected = i == m_nCurrentItem && !m_bNotice;
        MenuStyle::Row(g, row->x, row->y, row->w, row->h, selected);
        if (selected)
            MenuStyle::ChosenFrame(g, row->x, row->y, row->w, row->h);
        m_pFactory->DrawFlag(g, club, row->x + 6, row->y + 4);
        const int textX = row->x + 6 + CMenuFactory::kFlagW + 8;
        // The name may run up to the look button, or to the row's edge when there is none, less 4
        // pixels: from 80 to a button at 300 that leaves 216.
        const int nameW = (look ? look->x : row->x + row->w) - textX - 4;
        // A long club name takes the smaller font on its one line, cut at the button if still too long.
        const char* clubName = CDataBase::GetTeamName(club);
        CFont* nameFont = Fits(body, clubName, nameW, 1) ? body : Font(FONT_SMALL);
        g->SetClip(textX, row->y, nameW, row->h);
        Text(g, nameFont, clubName, textX, row->y + 14, CGraphics::LEFT | CGraphics::VCENTER, kText);
        g->ResetClip();
        // A place starts at the league's second club and a rank counts from 1, so the two differ
        // by 2.
        std::snprintf(buf, sizeof buf, "%s %d", StringInGame::GetText(kRankLabel), m_aPlace[i] + 2);
        Text(g, Font(FONT_SMALL), buf, textX, row->y + 32, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
        if (look) {
            AccentButton(g, look->x, look->y, look->w, look->h, kTeal, m_nLookAt == i);
            FitLabel(g, Font(FONT_SMALL), Font(FONT_SMALL), StringInGame::GetText(kLookButton), look->x + look->w / 2,
                     look->y + look->h / 2, look->w - 6, true, kText);
        }
    }
    if (const MenuLayoutEntry* heroBox = GetLayout("hero"); heroBox && career) {
        const CBecomeLegendPlayer& hero = career->GetHero();
        Panel(g, *heroBox);
        Text(g, body, kHeroCaption, heroBox->x + 8, heroBox->y + 6, CGraphics::LEFT | CGraphics::TOP, kGold);
        const int x = heroBox->x + 8, w = heroBox->w - 16;
        int y = heroBox->y + 26;
        Text(g, body, kNameLabel, x, y, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
        DrawHeroName(g, x + 60, y, w - 60);
        // Uses wider steps than the card: with the name at 26 the body lines fall at 46 to 126,
        // and the foot and playing style follow at 146 and 166.
        y = HeroBodyLines(g, body, Font(FONT_SMALL), hero, x, y, w, 20);
        y += 20;
        // A stored value outside the table is shown as its first entry, here and for the playing
        // style below.
        LabelLine(g, body, kFootLabel, StringInGame::GetText(kFootText[hero.m_nStyle1 < 3 ? hero.m_nStyle1 : 0]), x, y, w, Font(FONT_SMALL));
        y += 20;
        LabelLine(g, body, kStyleLabel, StringInGame::GetText(kPlayStyleText[hero.m_nStyle2 < 5 ? hero.m_nStyle2 : 0]), x,
                  y, w, Font(FONT_SMALL));
    }
    if (m_bNotice) {
        // Drawn after everything else so that it lies on top: black at an alpha of 160 out of 255
        // dims the offers but leaves them visible, and starting below the title bar keeps the
        // title clear.
        g->SetARGBColor(0xA0000000);
        g->FillRect(0, kTitleBarH, kScreenW, kScreenH - kTitleBarH);
        DrawOkMessage(g, kNoticeCaption, m_bHasOffers ? kNoticeMessage : kNoRoomMessage, 36);
    }
}
