/*
 * Holds three choices, a ground on a wheel, a time of day and a weather, and turns them into the
 * stadium, weather and night values of the next match. Option 0 of time and weather and the
 * wheel's kRandomEntry mean chance; Resolve is the one place where options and drawn numbers
 * become match values. Alone, GoNext draws, resolves and moves on to the settings menu. In a
 * session the deciding device writes its choices and the draws into the shared record, and once
 * the done field is set UpdateDataFromMPManager resolves them and changes the menu.
 */
#include "screens/menu/SelectStadiumMenu.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/MemoryStream.h"
#include "engine/StadiumIconSheet.h"
#include "engine/MenuLayout.h"
#include "engine/FMath.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MatchSetup.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

#include <cmath>
#include <cstdlib>

GV_MENU_SCREEN(MENU_SELECT_STADIUM, CSelectStadiumMenu);

namespace {

constexpr int kStadiumTitleText = 1544;
constexpr int kTimeLabel = 1462;
constexpr int kWeatherLabel = 1463;
// Names and second lines are both indexed by wheel entry: entry 3 uses texts 1548 and 1562. The
// name block has room for 14 entries before the second lines begin.
constexpr int kFirstNameText = 1545;
constexpr int kFirstLineText = 1559;
// The options' pictures: time random, day, night; weather random, clear, rain, snow.
enum Icon { ICON_RANDOM, ICON_SUN, ICON_MOON, ICON_RAIN, ICON_SNOW };
// Indexed by option, not by match value; Resolve subtracts 1, so option 2 (night) becomes night =
// 1.
constexpr Icon kTimeIcon[3] = {ICON_RANDOM, ICON_SUN, ICON_MOON};
constexpr Icon kWeatherIcon[4] = {ICON_RANDOM, ICON_SUN, ICON_RAIN, ICON_SNOW};
// The wheel steps a ground per this many pixels of drag; a fling moves two.
constexpr int kStadiumDragStep = 49;
// A release counts as a fling only beyond this distance and after fewer than 10 frames of
// dragging.
constexpr int kFlingDistance = 79;
constexpr int kStadiumFlingSteps = 2;
constexpr int kFlingRange = 99;
constexpr int kFlingModulo = 100;
// The places of the stadium's values in the session's settings record.
constexpr int kFieldStadium = 6, kFieldTime = 8, kFieldWeather = 10;
// Numbers drawn once by the decider, so that a random choice comes out the same on both devices.
constexpr int kFieldDrawnStadium = 40, kFieldDrawnWeather = 42, kFieldDrawnTime = 44;
constexpr int kFieldStadiumDone = 48;
// The chosen ground's icon sits this far inside the wheel's middle row.
constexpr int kIconInset = 8;

// The second addition is needed because % keeps the sign in C++: for v = -1 and n = 14, -1 + 14 =
// 13 gives the last entry.
int WrapStadium(int v, int n) { return ((v % n) + n) % n; }

} // namespace

CSelectStadiumMenu::CSelectStadiumMenu(CMenuFactory* factory)
    : CMatchSetupMenu(factory)
{
    m_bBackShown = true;
    m_bNextShown = true;
}

CSelectStadiumMenu::~CSelectStadiumMenu() { delete m_pStadiumImage; }

int CSelectStadiumMenu::Load()
{
    // The sheet is kept across calls; after a failed load the pointer is null, so the next call
    // tries again.
    if (m_pStadiumImage)
        return 1;
    CMemoryStream stream("Stadium.gtx");
    if (stream.GetLength() > 0) {
        m_pStadiumImage = new CGLImage(stream, false, "Stadium.gtx");
        // A smaller picture is refused because the cell coordinates are laid out for the full
        // sheet size.
        if (m_pStadiumImage->IsNull() || m_pStadiumImage->GetWidth() < StadiumIconSheet::kSheetSize
            || m_pStadiumImage->GetHeight() < StadiumIconSheet::kSheetSize) {
            GV_LOG_ERROR("[CSelectStadiumMenu] Stadium.gtx is not the %d x %d icon sheet the screen reads: no icons are drawn",
                         StadiumIconSheet::kSheetSize, StadiumIconSheet::kSheetSize);
            delete m_pStadiumImage;
            m_pStadiumImage = nullptr;
        }
    } else {
        GV_LOG_ERROR("[CSelectStadiumMenu] Stadium.gtx is missing from the packs: no icons are drawn");
    }
    stream.Close();
    // Reports success even without the sheet: DrawWheel then fills a plain rectangle where the
    // icon would be.
    return 1;
}

// Gives the icon's top left corner, centred vertically in the middle row. When the layout is
// missing, x and y are left untouched.
bool CSelectStadiumMenu::IconPoint(int* x, int* y) const
{
    const MenuLayoutEntry* mid = GetLayout("stadium");
    if (!mid)
        return false;
    *x = mid->x + kIconInset;
    *y = mid->y + (mid->h - StadiumIconSheet::kIconH) / 2;
    return true;
}

void CSelectStadiumMenu::OnEnter()
{
    SetupBackground();
    // Returning from the feed keeps the choices and the session state as they were; only the
    // background is set up again.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_nItemCount = 2;
    m_nStadium = kRandomEntry;
    // Option 1 is day here and clear weather below, so by default only the ground is left to
    // chance.
    m_nTimeOption = 1;
    m_nWeatherOption = 1;
    m_bDragging = false;
    m_nOffset = m_nMovedFrames = 0;
    m_bFling = false;
    m_nFlingSteps = 0;
    // Counted down by DrawWheel, one per draw: at 4 and 3 the name uses FONT_LABEL, from 2 on
    // FONT_TITLE. Each change of ground starts it again.
    m_nNameZoom = 4;
    m_bBackShown = m_bNextShown = true;
    m_bCanChoose = 1;
    m_pSettingState = nullptr;
    if (!m_pMPManager)
        return;
    m_pSettingState = EnterSettingSession();
    // Without a setting state nobody may choose on this device, and the next button goes with that
    // right.
    m_bCanChoose = m_pSettingState && m_pSettingState->IsAuthority() ? 1 : 0;
    m_bNextShown = m_bCanChoose != 0;
    // The shared draws for a random choice; the decider's reach the other device in the record.
    if (m_pSettingState && m_bCanChoose) {
        // All three are drawn up front, whatever is chosen later; Resolve uses a draw only where
        // the final option is random.
        m_pSettingState->SetField(kFieldDrawnStadium, Math::Random(0, kRandomEntry - 1));
        m_pSettingState->SetField(kFieldDrawnWeather, Math::Random(0, 2));
        m_pSettingState->SetField(kFieldDrawnTime, Math::Random(0, 1));
    }
}

void CSelectStadiumMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager)
        return;
    if (!m_pMPManager->IsCurrentMPState(MPM3_STATE_MATCHSETTING)) {
        // Dropped as soon as the session is in another state, so the pointer doesn't outlive the
        // state it was cast from.
        m_pSettingState = nullptr;
        return;
    }
    // Fetched anew on each call; the cast holds because the state was checked just above.
    m_pSettingState = static_cast<CMPM3State_MatchSetting*>(m_pMPManager->GetCurMPState());
    CMPM3State_MatchSetting* s = m_pSettingState;
    if (m_bCanChoose) {
        s->SetField(kFieldStadium, m_nStadium);
        s->SetField(kFieldTime, m_nTimeOption);
        s->SetField(kFieldWeather, m_nWeatherOption);
    } else {
        // The decider's choices, each kept within its range.
        const int stadium = s->GetField(kFieldStadium), time = s->GetField(kFieldTime), weather = s->GetField(kFieldWeather);
        // The test for a real change matters: without it the name's zoom would start again on each
        // update.
        if (stadium >= 0 && stadium < kEntries && stadium != m_nStadium) {
            m_nStadium = stadium;
            m_nNameZoom = 4;
        }
        if (time >= 0 && time < 3)
            m_nTimeOption = time;
        if (weather >= 0 && weather < 4)
            m_nWeatherOption = weather;
    }
    // Until the decider confirms, the call only passes the choices along; from here on both
    // devices do the same work.
    if (!s->GetField(kFieldStadiumDone))
        return;
    int stadium = 0, weather = 0, night = 0;
    // The remainders bring the record's draws into range before use, so a drawn weather of 5 would
    // count as 2.
    Resolve(m_nStadium, m_nTimeOption, m_nWeatherOption, s->GetField(kFieldDrawnStadium) % 13,
            s->GetField(kFieldDrawnWeather) % 3, s->GetField(kFieldDrawnTime) % 2, &stadium, &weather, &night);
    if (CDevice* d = MatchSetup::Device(m_pGame)) {
        d->m_NewMatchInfo.stadium = int16_t(stadium);
        d->m_NewMatchInfo.weather = weather;
        d->m_NewMatchInfo.night = night;
    }
    // Cleared before leaving the menu, as the state belongs to the session and not to this screen.
    m_pSettingState = nullptr;
    m_pFactory->ChangeMenu(MENU_SETTING, 0, 0);
}

void CSelectStadiumMenu::OnItemMoveUp()
{
    PlaySound(SFX_BROWSE);
    if (!m_bCanChoose)
        return;
    // Up means the next entry, with the last one followed by entry 0; the wheel code relies on
    // this direction.
    m_nStadium = (m_nStadium + 1) % kEntries;
    m_nNameZoom = 4;
}

void CSelectStadiumMenu::OnItemMoveDown()
{
    PlaySound(SFX_BROWSE);
    if (!m_bCanChoose)
        return;
    // Adding kEntries - 1 goes one back without a negative remainder: from 0 it lands on kEntries
    // - 1.
    m_nStadium = (m_nStadium + kEntries - 1) % kEntries;
    m_nNameZoom = 4;
}

void CSelectStadiumMenu::OnItemMoveRight()
{
    PlaySound(SFX_BROWSE);
    if (!m_bCanChoose)
        return;
    // Item 0 is the time row and anything else the weather row.
    if (m_nCurrentItem == 0)
        m_nTimeOption = (m_nTimeOption + 1) % 3;
    else
        m_nWeatherOption = (m_nWeatherOption + 1) % 4;
}

void CSelectStadiumMenu::OnItemMoveLeft()
{
    PlaySound(SFX_BROWSE);
    if (!m_bCanChoose)
        return;
    if (m_nCurrentItem == 0)
        m_nTimeOption = (m_nTimeOption + 2) % 3;
    else
        m_nWeatherOption = (m_nWeatherOption + 3) % 4;
}

// The page keys change the weather whichever row is current, and make no sound.
void CSelectStadiumMenu::OnItemPageDown()
{
    if (m_bCanChoose)
        m_nWeatherOption = (m_nWeatherOption + 1) % 4;
}

void CSelectStadiumMenu::OnItemPageUp()
{
    if (m_bCanChoose)
        m_nWeatherOption = (m_nWeatherOption + 3) % 4;
}

// Makes a horizontal key act on the focused touch area. False means that the area has no arrow
// action, so the key was not used here.
bool CSelectStadiumMenu::OnKeyHorizontal(int dx)
{
    const _TouchList* list = GetCurrentTouchList();
    const int f = GetFocusArea();
    if (!list || f < 0 || f >= list->count)
        return false;
    const _TouchArea& a = list->areas[f];
    if (a.action == ACTION_LEFT || a.action == ACTION_RIGHT) {
        // Set before the move, because the move handlers pick time or weather by the current item.
        m_nCurrentItem = a.param;
        if (dx < 0)
            OnItemMoveLeft();
        else
            OnItemMoveRight();
        return true;
    }
    if (a.action == ACTION_UP || a.action == ACTION_DOWN) {
        // On the wheel's arrows left means the previous ground and right the next one.
        if (dx < 0)
            OnItemMoveDown();
        else
            OnItemMoveUp();
        return true;
    }
    return false;
}

void CSelectStadiumMenu::Resolve(int entry, int timeOption, int weatherOption, int drawnStadium, int drawnWeather,
                                 int drawnTime, int* stadium, int* weather, int* night)
{
    // An entry outside the wheel is treated like the random one. With ground, time and weather
    // options random, 0 and 2 and draws of 7, 1 and 1, the result is ground 7 (if it isn't the
    // covered one), rain (1) and night (1).
    const int s = entry == kRandomEntry || entry < 0 || entry >= kEntries ? drawnStadium : entry;
    *stadium = s;
    // The dome keeps the weather out whatever was asked for.
    if (s == kCoveredStadium)
        *weather = 0;
    else
        *weather = weatherOption == 0 ? drawnWeather : weatherOption - 1;
    *night = timeOption == 0 ? drawnTime : timeOption - 1;
}

void CSelectStadiumMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_pMPManager) {
        // The decider confirms; both devices move on together (UpdateDataFromMPManager).
        if (m_bCanChoose && m_pMPManager->IsCurrentMPState(MPM3_STATE_MATCHSETTING)) {
            auto* state = static_cast<CMPM3State_MatchSetting*>(m_pMPManager->GetCurMPState());
            // The latest choices must be in the record before the done field goes up, or the other
            // device could resolve older ones.
            UpdateDataFromMPManager();
            // Checked again because the update above can itself end in a menu change or find the
            // session in another state.
            if (m_pMPManager && m_pMPManager->IsCurrentMPState(MPM3_STATE_MATCHSETTING))
                state->SetField(kFieldStadiumDone, 1);
        }
        return;
    }
    // A random choice is drawn from the game's generator, in the order ground, weather, time, and
    // only where the player left it to chance.
    int stadium = 0, weather = 0, night = 0;
    // The drawn ground is needed before the weather, since a covered ground takes no weather draw.
    // It is passed to Resolve both as entry and as draw, so either path yields the same ground.
    const int ground = m_nStadium == kRandomEntry ? Math::Random(0, kRandomEntry - 1) : m_nStadium;
    const int drawnWeather = m_nWeatherOption == 0 && ground != kCoveredStadium ? Math::Random(0, 2) : 0;
    const int drawnTime = m_nTimeOption == 0 ? Math::Random(0, 1) : 0;
    Resolve(ground, m_nTimeOption, m_nWeatherOption, ground, drawnWeather, drawnTime, &stadium, &weather, &night);
    if (CDevice* d = MatchSetup::Device(m_pGame)) {
        d->m_NewMatchInfo.stadium = int16_t(stadium);
        d->m_NewMatchInfo.weather = weather;
        d->m_NewMatchInfo.night = night;
    }
    m_pFactory->ChangeMenu(MENU_SETTING, 0, 0);
}

void CSelectStadiumMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    // Only the waiting session's way out (paused, or past the clock): a fresh search for rooms.
    if (m_pMPManager && !SessionWaitHolds())
        return;
    // True means that leaving the session was handled there, so the team selection isn't opened as
    // well.
    if (LeaveSession())
        return;
    m_pFactory->ChangeMenu(MENU_TEAM_SELECTION, 0, 0);
}

void CSelectStadiumMenu::UpdateTouchpad()
{
    CTouchpad* touch = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const MenuLayoutEntry* wheel = GetLayout("wheel");
    // The wheel turns only where it shows: not under the session's waiting box.
    if (!touch || !wheel || !m_bCanChoose || SessionWaitHolds()) {
        MatchSetup::AimArrowTap(this, m_pGame);
        // The arrows and buttons still get their touches when the wheel itself is locked.
        CMenu::UpdateTouchpad();
        return;
    }
    const _TouchPoint p = touch->GetPosition();
    // An option's arrows act on their own option, whichever was changed last.
    MatchSetup::AimArrowTap(this, m_pGame);
    const bool inWheel = p.x >= wheel->x && p.x < wheel->x + wheel->w && p.y >= wheel->y && p.y < wheel->y + wheel->h;
    // A finger that dragged the wheel is no tap on the ground it lets go over.
    const bool dragged = m_bDragging && std::abs(p.y - m_nDownY) > 10;
    // Only the frame in which a dragging finger lifts is kept from the base class; other frames go
    // through it as usual.
    if (!(touch->IsUp() && dragged))
        CMenu::UpdateTouchpad();
    if (touch->IsClicked() && inWheel) {
        m_bDragging = true;
        m_bFling = false;
        // The two start equal but part later: m_nDownY stays for the whole gesture and measures
        // the fling, while m_nAnchorY moves on with each ground stepped.
        m_nAnchorY = m_nDownY = p.y;
        m_nOffset = 0;
        m_nMovedFrames = 0;
    } else if (touch->IsPressed() && m_bDragging) {
        // Tests the offset of the previous frame, so at most one ground passes per frame. A finger
        // going from 300 to 240 leaves -60; the next frame steps to the next ground, moves the
        // anchor to 251 and leaves -11.
        if (m_nOffset < -kStadiumDragStep) {
            OnItemMoveUp();
            m_nAnchorY -= kStadiumDragStep;
        } else if (m_nOffset > kStadiumDragStep) {
            OnItemMoveDown();
            m_nAnchorY += kStadiumDragStep;
        }
        m_nOffset = p.y - m_nAnchorY;
        ++m_nMovedFrames;
    } else if (touch->IsUp() && m_bDragging) {
        const int delta = p.y - m_nDownY;
        // Measured from the first touch, not from the anchor: 80 pixels in 9 frames is a fling, 79
        // is not.
        m_bFling = m_nMovedFrames < 10 && std::abs(delta) > kFlingDistance;
        m_bFlingUp = delta < 0;
        // Set even without a fling; Update looks at it only while m_bFling is true.
        m_nFlingSteps = kStadiumFlingSteps;
        m_nOffset = 0;
        m_bDragging = false;
    }
}

void CSelectStadiumMenu::Update()
{
    // Once the wait is over the deciding device loses its back button, matching GoBack, which
    // ignores it from then on.
    if (m_pMPManager && m_bCanChoose && m_bBackShown && !SessionWaitHolds()) {
        m_bBackShown = false;
        m_bNextShown = true;
    }
    CMenu::Update();
    if (!m_bFling || !m_bCanChoose)
        return;
    // The wheel runs on by two grounds, slowing for the last.
    const int speed = m_nFlingSteps > 1 ? 10 : 5;
    // From 0 the first ground passes after 10 updates of 10 pixels, when the offset reaches 100,
    // and the second after 20 updates of 5.
    m_nOffset += m_bFlingUp ? -speed : speed;
    if (m_nFlingSteps > 0 && (m_nOffset < -kFlingRange || m_nOffset > kFlingRange)) {
        if (m_bFlingUp)
            OnItemMoveUp();
        else
            OnItemMoveDown();
        // Keeps what went beyond 100 and its sign, so both 100 and -100 become 0 and the next
        // ground starts from rest.
        m_nOffset %= kFlingModulo;
        --m_nFlingSteps;
    }
    // Clearing the offset as well leaves the wheel centred on the ground it stopped at.
    if (m_nFlingSteps == 0) {
        m_nOffset = 0;
        m_bFling = false;
    }
}

void CSelectStadiumMenu::DrawWheel(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* wheel = GetLayout("wheel");
    const MenuLayoutEntry* prev = GetLayout("stadprev");
    const MenuLayoutEntry* mid = GetLayout("stadium");
    const MenuLayoutEntry* next = GetLayout("stadnext");
    // The wheel is drawn whole or not at all: each of the four layout entries is needed below.
    if (!wheel || !prev || !mid || !next)
        return;
    Panel(g, *wheel);
    // The chosen ground between its neighbours, moved by the drag (half its pixels, so the names
    // stay inside the wheel while the finger runs on).
    const int shift = m_nOffset / 2;
    const int prevEntry = WrapStadium(m_nStadium - 1, kEntries), nextEntry = WrapStadium(m_nStadium + 1, kEntries);
    Text(g, Font(FONT_BODY), kFirstNameText + prevEntry, prev->x + prev->w / 2, prev->y + prev->h / 2 + shift,
         CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
    Text(g, Font(FONT_BODY), kFirstNameText + nextEntry, next->x + next->w / 2, next->y + next->h / 2 + shift,
         CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
    // The middle row follows much less than its neighbours: an offset of 40 moves them by 20
    // pixels and this row by 5.
    Row(g, mid->x + 4, mid->y + shift / 4, mid->w - 8, mid->h, true);
    // The chosen ground's icon, its name beside it and the second line under the name.
    int ix = 0, iy = 0;
    if (!IconPoint(&ix, &iy))
        return;
    iy += shift / 4;
    const int cell = StadiumIconSheet::CellOfEntry(m_nStadium);
    // A negative cell means that the entry has no icon; it gets the same plain rectangle as a
    // missing sheet.
    if (m_pStadiumImage && cell >= 0) {
        g->SetARGBColor(0xFFFFFFFF);
        g->DrawRegion(m_pStadiumImage, StadiumIconSheet::CellX(cell), StadiumIconSheet::CellY(cell), StadiumIconSheet::kIconW,
                      StadiumIconSheet::kIconH, 0, ix, iy, 0);
    } else {
        g->SetARGBColor(kGreen);
        g->FillRect(ix, iy, StadiumIconSheet::kIconW, StadiumIconSheet::kIconH);
    }
    g->SetARGBColor(0xFFFFFFFF);
    const int tx = ix + StadiumIconSheet::kIconW + 8, tw = mid->x + mid->w - 8 - tx;
    // Drawing itself advances the zoom, so its length is counted in draws and not in updates.
    const int zoom = m_nNameZoom > 0 ? m_nNameZoom-- : 0;
    // A name on two lines keeps clear of the line under it.
    FitLabel(g, Font(zoom > 2 ? FONT_LABEL : FONT_TITLE), Font(FONT_BODY), StringInGame::GetText(kFirstNameText + m_nStadium), tx,
             iy + 22, tw, false, kGold);
    FitLabel(g, Font(FONT_SMALL), Font(FONT_SMALL), StringInGame::GetText(kFirstLineText + m_nStadium), tx, iy + 64, tw, false,
             kText);
    // Where the wheel goes on: a chevron above and below.
    g->SetARGBColor(kTeal);
    const int cx = wheel->x + wheel->w / 2;
    g->FillTriangle(cx - 8, prev->y + 10, cx + 8, prev->y + 10, cx, prev->y + 3);
    g->FillTriangle(cx - 8, next->y + next->h - 10, cx + 8, next->y + next->h - 10, cx, next->y + next->h - 3);
    g->SetARGBColor(0xFFFFFFFF);
}

namespace {

// A picture of a time of day or a weather, centred on (cx, cy), about 36 x 30 pixels.
void DrawIcon(CGraphics* g, CFont* font, int icon, int cx, int cy, bool locked)
{
    using namespace MenuStyle;
    const uint32_t sun = locked ? kTextDisabled : 0xFFFFD23F;
    const uint32_t cloud = locked ? kTextDisabled : 0xFFE6ECF5;
    switch (icon) {
    case ICON_RANDOM:
        Text(g, font, "?", cx, cy, CGraphics::HCENTER | CGraphics::VCENTER, locked ? kTextDisabled : kGold);
        break;
    case ICON_SUN:
        g->SetARGBColor(sun);
        MatchSetup::FillDisc(g, cx, cy, 8);
        for (int k = 0; k < 8; ++k) {
            static const int dx[8] = {0, 9, 13, 9, 0, -9, -13, -9}, dy[8] = {-13, -9, 0, 9, 13, 9, 0, -9};
            // Each ray starts at 8/13 of its outer end, about the disc's edge: the top one runs
            // from 8 to 13 pixels above the centre.
            g->DrawLine(cx + dx[k] * 8 / 13, cy + dy[k] * 8 / 13, cx + dx[k], cy + dy[k]);
        }
        break;
    case ICON_MOON:
        // A crescent: the disc less a bite from its upper right.
        g->SetARGBColor(sun);
        // Drawn line by line: the disc has radius 11, the bite radius 10 with its centre 6 right
        // and 4 up. At dy = 0 the disc reaches 11 to each side and the bite begins at cx - 3, so 8
        // pixels from cx - 11 are filled.
        for (int dy = -11; dy <= 11; ++dy) {
            const int half = int(std::sqrt(double(121 - dy * dy)) + 0.5);
            int right = cx + half;
            const int by = dy + 4;
            // Outside this range the bite doesn't touch the line, and the root below would be
            // taken of a negative number.
            if (by >= -10 && by <= 10) {
                const int bite = cx + 6 - int(std::sqrt(double(100 - by * by)) + 0.5);
                if (bite < right)
                    right = bite;
            }
            // Lines with nothing left are skipped, such as the topmost, where the disc's half
            // width is 0.
            if (right > cx - half)
                g->FillRect(cx - half, cy + dy, right - (cx - half), 1);
        }
        break;
    default:
        // Rain and snow share the cloud, three discs on a flat base, and differ only in what falls
        // from it: slanted strokes or small squares.
        g->SetARGBColor(cloud);
        MatchSetup::FillDisc(g, cx - 7, cy - 2, 7);
        MatchSetup::FillDisc(g, cx + 2, cy - 6, 9);
        MatchSetup::FillDisc(g, cx + 9, cy - 1, 6);
        g->FillRect(cx - 14, cy - 1, 24, 7);
        g->SetARGBColor(icon == ICON_RAIN ? (locked ? kTextDisabled : 0xFF5DB8FF) : cloud);
        for (int k = 0; k < 3; ++k) {
            const int x = cx - 8 + 8 * k, y = cy + 10;
            if (icon == ICON_RAIN) {
                g->DrawLine(x + 2, y, x, y + 6);
            } else {
                g->FillRect(x - 1, y + 1, 3, 3);
            }
        }
        break;
    }
    g->SetARGBColor(0xFFFFFFFF);
}

} // namespace

void CSelectStadiumMenu::DrawOption(CGraphics* g, const char* row, const char* label, int labelText, int icon,
                                    bool locked)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* e = GetLayout(row);
    const MenuLayoutEntry* l = GetLayout(label);
    if (!e)
        return;
    if (l)
        Text(g, Font(FONT_BODY), labelText, l->x + 4, l->y + l->h / 2, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    // The row's name decides the item by its first letter, so a time row must begin with t; the
    // numbers match those the move handlers use for m_nCurrentItem.
    const int item = row[0] == 't' ? 0 : 1;
    Row(g, e->x, e->y, e->w, e->h, item == m_nCurrentItem);
    DrawIcon(g, Font(FONT_TITLE), icon, e->x + e->w / 2, e->y + e->h / 2, locked);
    // A locked option shows its greyed picture but no arrows.
    if (locked)
        return;
    g->SetARGBColor(kTeal);
    const int cy = e->y + e->h / 2;
    g->FillTriangle(e->x + 14, cy, e->x + 26, cy - 8, e->x + 26, cy + 8);
    g->FillTriangle(e->x + e->w - 14, cy, e->x + e->w - 26, cy - 8, e->x + e->w - 26, cy + 8);
    g->SetARGBColor(0xFFFFFFFF);
}

void CSelectStadiumMenu::FollowSession()
{
    // Not while the other device holds the session paused.
    if (m_pMPManager && MultiplayerPaused())
        return;
    UpdateDataFromMPManager();
}

void CSelectStadiumMenu::DrawItems(CGraphics* g)
{
    CMenu::DrawTitle(g, kStadiumTitleText);
    // While the paused session's picture is up, neither wheel nor options are drawn, and the
    // name's zoom stands still.
    if (DrawPausedSession(g))
        return;
    DrawWheel(g);
    DrawOption(g, "time", "timelabel", kTimeLabel, kTimeIcon[m_nTimeOption % 3], false);
    // Under the roof there is no weather to choose.
    const bool covered = m_nStadium == kCoveredStadium;
    // Only the picture is replaced: m_nWeatherOption keeps its value and shows again when the
    // wheel leaves the covered ground.
    DrawOption(g, "weather", "weatherlabel", kWeatherLabel, covered ? ICON_SUN : kWeatherIcon[m_nWeatherOption % 4], covered);
}
