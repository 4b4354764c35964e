#include "screens/menu/GVLeagueRankingMenu.h"

#include "screens/ScreensApp.h"
#include "engine/ASprite.h"
#include "competition/DataBase.h"
#include "competition/GVLeagueRuler.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "link/service/OnlineUtility.h"
#include "link/service/VLiveState.h"
#include "link/service/VXPlayerLogin.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "screens/menu/CupLeagueDraw.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/online/CVLive.h"

#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_GV_LEAGUE_RANKING, CGVLeagueRankingMenu);

using namespace MenuStyle;

namespace {

constexpr int kSubmitText = 1165, kClubColumnText = 122;
constexpr int kYourPointsText = 1960, kRankingPointsText = 1961, kCountryText = 1962, kClubText = 1963;
constexpr int kRankingLoadingText = 1964, kSendingText = 1965, kCloseText = 1966, kRankingEmptyText = 1967;
constexpr int kLogoutText = 1758, kRankingFailedText = 1259;
// The list rows' names in the touch source.
const char* const kListAreas[CGVLeagueRankingMenu::kListRows] = {"r0", "r1", "r2", "r3", "r4", "r5", "r6"};
// The table: its column titles' bar, six rows and the user's own row below a gap.
constexpr int kRankingHeaderH = 18, kRankingRowPitch = 20, kRankingOwnGap = 4;
// The name column's width; a wider name scrolls through it, a pixel a frame, and starts again
// once it has passed.
constexpr int kRankingNameX = 74, kRankingNameW = 112;
constexpr int kCountryX = 44, kClubFlagX = 196, kClubNameX = 226, kClubNameW = 132;
// Half-size flags in the rows.
constexpr float kFlagScale = 0.5f;
// The online service's country plates: one frame per country of its list, drawn at a quarter of
// its size (half its width and height) in a 30 x 20 cell.
constexpr int kPlateH = 20;
constexpr float kPlateScale = 0.5f;

// The plate of a country code in its cell, the cell's top-left at x, y. The sprite is the
// service's own: the ranking is reached through its login, which keeps it loaded until the ranking
// logs out. False (nothing drawn) without the service or for a code the list does not know.
bool DrawCountryPlate(CGraphics* g, CVLiveStateHandler* service, const char* code, int x, int y)
{
    auto* shell = dynamic_cast<CCVLive*>(service);
    return shell && shell->PaintCountryPlate(g, code, x, y, kPlateScale);
}

} // namespace

CGVLeagueRankingMenu::CGVLeagueRankingMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = MAIN_ITEMS;
    m_nCurrentItem = -1;
    m_bNextShown = false;
    m_bBackShown = true;
    // The screen plays its own browse sound, only when a list or page moved.
    m_nSounds[ACTION_PAGE_UP] = m_nSounds[ACTION_PAGE_DOWN] = m_nSounds[ACTION_PICK] = 0;
}

stGVRankingItem* CGVLeagueRankingMenu::Rows()
{
    CGVLeagueRuler* league = CTournament::GetGVLeague();
    return league ? league->GetRankingItems() : nullptr;
}

bool CGVLeagueRankingMenu::Idle() const { return Lobby().m_nProcessState == COnlineState::PROCESS_DONE; }

bool CGVLeagueRankingMenu::Failed() const { return Lobby().m_nProcessState == COnlineState::PROCESS_FAILED; }

int CGVLeagueRankingMenu::FilterClub() const
{
    return m_nTeamFilter == kAllText ? -1 : m_nTeamFilter - kClubNameText;
}

const char* CGVLeagueRankingMenu::FilterCountry() const
{
    return m_nCountryFilter == kAllText ? "" : CVLiveState::IndexToCountry(m_nCountryFilter);
}

void CGVLeagueRankingMenu::OnEnter()
{
    m_bRankingPending = 1;
    m_nItemCount = MAIN_ITEMS;
    m_nTouchVariant = VARIANT_MAIN;
    m_bNextShown = false;
    m_bBackShown = true;
    m_nCurrentItem = -1;
    m_nOpenList = LIST_NONE;
    m_nFirstRank = 0;
    m_nCountryListTop = m_nTeamListTop = -1;
    m_nTeamFilter = m_nCountryFilter = kAllText;
    std::memset(m_aNameScroll, 0, sizeof m_aNameScroll);
    m_bWatchingLogout = false;
    // A logout or a submission reported before this entry belongs to an earlier session.
    if (Lobby().m_nState == COnlineState::STATE_LOGGING_OUT_SERVICE || Lobby().m_nState == COnlineState::STATE_LEAGUE_SCORE)
        Lobby().m_nState = COnlineState::STATE_IDLE;
    ResetFocus();
}

void CGVLeagueRankingMenu::RequestPage()
{
    COnlineUtility* utility = OnlineSession().GetOnlineUtility();
    if (!utility) {
        Lobby().m_nProcessState = COnlineState::PROCESS_FAILED;
        return;
    }
    utility->GetGVLeageuRanking(m_nFirstRank, FilterClub(), FilterCountry());
}

void CGVLeagueRankingMenu::Update()
{
    CMenu::Update();
    if (m_bRankingPending && Lobby().IsLoggedIn()) {
        m_bRankingPending = 0;
        RequestPage();
    }
    // Until the lobby controller reports its own logout, the screen watches the login client's.
    if (m_bWatchingLogout && Lobby().m_nState == COnlineState::STATE_LOGGING_OUT_SERVICE &&
        Lobby().m_nProcessState == COnlineState::PROCESS_BUSY) {
        CVXPlayerLogin* login = OnlineSession().m_cv_login;
        if (!login || !login->IsBusy()) {
            m_bWatchingLogout = false;
            Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
        }
    }
    const int state = Lobby().m_nState, process = Lobby().m_nProcessState;
    if (state == COnlineState::STATE_LOGGING_OUT_SERVICE && process != COnlineState::PROCESS_BUSY) {
        // Whether or not the service took the logout, the player goes back to the hub.
        DoGoBack();
        return;
    }
    if (state == COnlineState::STATE_LEAGUE_SCORE && process == COnlineState::PROCESS_DONE) {
        // The service has the points: they count once towards the achievements and leave the
        // league, which is saved so that a restart cannot bring them back.
        CGVLeagueRuler* league = CTournament::GetGVLeague();
        if (league) {
            if (CMyAchievement* achievement = m_pGame ? m_pGame->GetAchievement() : nullptr) {
                achievement->SubmitGVLeagueScore(league->GetGVLeagueScore());
                achievement->Save();
            }
            league->ClearGVLeagueScore();
            if (CTournament* t = CTournament::GetTournament())
                t->SaveTournament();
        }
        m_nCurrentItem = -1;
        Lobby().m_nState = COnlineState::STATE_IDLE;
        // The first page again, under the filters the screen shows.
        m_nFirstRank = 0;
        RequestPage();
    }
    m_bBackShown = m_nOpenList == LIST_NONE && Lobby().m_nProcessState != COnlineState::PROCESS_BUSY;
}

void CGVLeagueRankingMenu::UpdateKeypad()
{
    if (Lobby().m_nProcessState == COnlineState::PROCESS_BUSY)
        return;
    CMenu::UpdateKeypad();
}

void CGVLeagueRankingMenu::UpdateTouchpad()
{
    if (Lobby().m_nProcessState == COnlineState::PROCESS_BUSY)
        return;
    CMenu::UpdateTouchpad();
}

bool CGVLeagueRankingMenu::IsAreaFocusable(int area) const
{
    if (Lobby().m_nProcessState == COnlineState::PROCESS_BUSY)
        return false;
    if (Failed()) {
        // Only the way back is left after a failure.
        const _TouchList* list = GetCurrentTouchList();
        return list && area >= 0 && area < list->count && area < _TouchList::kMaxAreas &&
               list->areas[area].action == ACTION_BACK && m_bBackShown;
    }
    return CMenu::IsAreaFocusable(area);
}

void CGVLeagueRankingMenu::OnKeyBack()
{
    if (m_nOpenList != LIST_NONE) {
        PlaySound(SFX_BACK);
        CloseList();
        return;
    }
    CMenu::OnKeyBack();
}

void CGVLeagueRankingMenu::OpenList(int list)
{
    m_nOpenList = list;
    m_nTouchVariant = list == LIST_CLUB ? VARIANT_CLUBS : VARIANT_COUNTRIES;
    m_nItemCount = kListItems;
    m_bBackShown = false;
    ResetFocus();
}

void CGVLeagueRankingMenu::CloseList()
{
    const int list = m_nOpenList;
    m_nOpenList = LIST_NONE;
    m_nTouchVariant = VARIANT_MAIN;
    m_nItemCount = MAIN_ITEMS;
    m_nCurrentItem = -1;
    m_bBackShown = Lobby().m_nProcessState != COnlineState::PROCESS_BUSY;
    // The keys come back to the filter that was open.
    ResetFocus();
    const int area = FindArea(list == LIST_CLUB ? "club" : "country");
    if (area >= 0)
        SetFocusArea(area);
}

void CGVLeagueRankingMenu::OnItemMoveDown()
{
    if (m_nItemCount <= 0)
        return;
    m_nCurrentItem = (m_nCurrentItem + 1) % m_nItemCount;
    if (m_nCurrentItem < 0)
        m_nCurrentItem = 0;
    if (m_nOpenList != LIST_NONE)
        ChooseListRow(m_nCurrentItem);
}

void CGVLeagueRankingMenu::ChooseListRow(int row)
{
    if (row != kCloseItem) {
        const bool clubs = m_nOpenList == LIST_CLUB;
        const int position = (clubs ? m_nTeamListTop : m_nCountryListTop) + row;
        // A row past the list's end shows nothing and chooses nothing.
        if (row < 0 || row > kCloseItem || position < -1 || position > (clubs ? kClubTopLast : kCountryTopLast))
            return;
        std::memset(m_aNameScroll, 0, sizeof m_aNameScroll);
        PlaySound(SFX_BROWSE);
        m_nFirstRank = 0;
        if (clubs)
            m_nTeamFilter = position == -1 ? kAllText : position + kFirstClub + kClubNameText;
        else
            m_nCountryFilter = position == -1 ? kAllText : position + 1;
        RequestPage();
    } else {
        PlaySound(SFX_BACK);
    }
    CloseList();
}

void CGVLeagueRankingMenu::Turn(int dir)
{
    if (!Idle())
        return;
    if (m_nOpenList != LIST_NONE) {
        // A list moves by its seven rows while its top stays within the list.
        const bool clubs = m_nOpenList == LIST_CLUB;
        int& top = clubs ? m_nTeamListTop : m_nCountryListTop;
        const int next = top + dir * kListRows;
        if (next < -1 || next > (clubs ? kClubTopLast : kCountryTopLast))
            return;
        top = next;
        PlaySound(SFX_BROWSE);
        return;
    }
    // A further page exists only when the page's seventh row came filled.
    stGVRankingItem* rows = Rows();
    if (dir > 0 ? !rows || rows[kPageRows].rank == 0 : m_nFirstRank < kPageRows)
        return;
    m_nFirstRank += dir * kPageRows;
    std::memset(m_aNameScroll, 0, sizeof m_aNameScroll);
    PlaySound(SFX_BROWSE);
    RequestPage();
}

void CGVLeagueRankingMenu::OnItemPageUp() { Turn(1); }

void CGVLeagueRankingMenu::OnItemPageDown() { Turn(-1); }

void CGVLeagueRankingMenu::OnItemPressed()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_nOpenList != LIST_NONE || !Idle())
        return;
    switch (m_nCurrentItem) {
    case ITEM_SUBMIT: {
        CGVLeagueRuler* league = CTournament::GetGVLeague();
        COnlineUtility* utility = OnlineSession().GetOnlineUtility();
        if (!league || !utility)
            return;
        // The score is the game's own count: the service takes it as sent.
        const int club = league->GetMyTeamId();
        utility->SubmitGVLeageuScore(uint16_t(club), StringInGame::GetText(club + kClubNameText),
                                     league->GetGVLeagueScore());
        break;
    }
    case ITEM_COUNTRY:
        OpenList(LIST_COUNTRY);
        break;
    case ITEM_CLUB:
        OpenList(LIST_CLUB);
        break;
    default:
        break;
    }
}

void CGVLeagueRankingMenu::GoNext() { OnItemPressed(); }

void CGVLeagueRankingMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (Lobby().m_nProcessState == COnlineState::PROCESS_BUSY)
        return;
    Logout();
}

void CGVLeagueRankingMenu::Logout()
{
    Lobby().m_nState = COnlineState::STATE_LOGGING_OUT_SERVICE;
    Lobby().m_nProcessState = COnlineState::PROCESS_BUSY;
    Lobby().SetLoggedIn(false);
    // The logout goes out through the service's login client; the lobby controller's own logout
    // (reporting through the same status words) takes its place once it exists.
    CVXPlayerLogin* login = OnlineSession().m_cv_login;
    if (!login) {
        Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
        return;
    }
    if (login->SendLogout())
        m_bWatchingLogout = true;
    else
        Lobby().m_nProcessState = COnlineState::PROCESS_FAILED;
}

void CGVLeagueRankingMenu::DoGoBack()
{
    m_bWatchingLogout = false;
    Lobby().m_nState = COnlineState::STATE_IDLE;
    m_pFactory->ChangeMenu(MENU_GV_LEAGUE_MAIN, 0, 0);
    if (m_pGame)
        m_pGame->UnInitializeCorvaneLive(0);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CGVLeagueRankingMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, kTitleText);
    // The screen's own heading at the bar's right end: the ranking, or the list that is open.
    const int heading = m_nOpenList == LIST_CLUB ? kClubText : m_nOpenList == LIST_COUNTRY ? kCountryText : kHeadingText;
    Text(g, Font(FONT_BODY), heading, kScreenW - kMargin - 4, kTitleBarH / 2, CGraphics::RIGHT | CGraphics::VCENTER,
         kTextSecondary);
}

void CGVLeagueRankingMenu::DrawCommandBar(CGraphics* g)
{
    if (m_nOpenList != LIST_NONE) {
        DrawItemButton(g, "close", kCloseItem, kCloseText, 0);
        return;
    }
    CMenu::DrawCommandBar(g);
}

void CGVLeagueRankingMenu::DrawItems(CGraphics* g)
{
    const int process = Lobby().m_nProcessState;
    if (process == COnlineState::PROCESS_BUSY) {
        m_nWaitingText = Lobby().m_nState == COnlineState::STATE_LOGGING_OUT_SERVICE      ? kLogoutText
                         : Lobby().m_nState == COnlineState::STATE_LEAGUE_SCORE ? kSendingText
                                                                     : kRankingLoadingText;
        DrawWaiting(g, true);
        return;
    }
    if (process == COnlineState::PROCESS_FAILED) {
        m_nWaitingText = kRankingFailedText;
        DrawWaiting(g, false);
        return;
    }
    if (m_nOpenList != LIST_NONE) {
        DrawList(g);
        return;
    }
    DrawFilters(g);
    DrawTable(g);
    stGVRankingItem* rows = Rows();
    DrawArrowBox(g, "pageprev", ARROW_UP, m_nFirstRank > 0);
    DrawArrowBox(g, "pagenext", ARROW_DOWN, rows && rows[kPageRows].rank != 0);
    DrawItemButton(g, "submit", ITEM_SUBMIT, kSubmitText, kGreen);
    g->SetARGBColor(0xFFFFFFFF);
}

void CGVLeagueRankingMenu::DrawFilters(CGraphics* g)
{
    struct Filter {
        const char* area;
        int caption;
        int item;
    } const filters[2] = {{"country", kCountryText, ITEM_COUNTRY}, {"club", kClubText, ITEM_CLUB}};
    for (const Filter& f : filters) {
        const int area = FindArea(f.area);
        const MenuLayoutEntry* e = area >= 0 ? GetAreaLayout(area) : nullptr;
        if (!e)
            continue;
        Row(g, e->x, e->y, e->w, e->h, IsItemPressed(area, f.item));
        Text(g, Font(FONT_SMALL), f.caption, e->x + 8, e->y + 3, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
        const char* value = f.item == ITEM_COUNTRY
                                ? (m_nCountryFilter == kAllText ? StringInGame::GetText(kAllText) : FilterCountry())
                                : StringInGame::GetText(m_nTeamFilter);
        FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), value, e->x + 8, e->y + 27, e->w - 30, false, kText);
        // The list opens below: a small teal triangle at the right end.
        g->SetARGBColor(kTeal);
        for (int k = 0; k < 5; ++k)
            g->FillRect(e->x + e->w - 18 + k, e->y + e->h / 2 - 2 + k, 10 - 2 * k, 1);
    }
    if (const MenuLayoutEntry* e = GetLayout("points")) {
        Panel(g, *e);
        CGVLeagueRuler* league = CTournament::GetGVLeague();
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", league ? league->GetGVLeagueScore() : 0);
        Text(g, Font(FONT_SMALL), kYourPointsText, e->x + e->w / 2, e->y + 3, CGraphics::HCENTER | CGraphics::TOP,
             kTextSecondary);
        Text(g, Font(FONT_BODY), buf, e->x + e->w / 2, e->y + 27, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
}

void CGVLeagueRankingMenu::DrawRow(CGraphics* g, const stGVRankingItem& row, int index, int x, int y, int w, int h,
                                   bool own)
{
    CFont* font = Font(FONT_SMALL);
    if (!font)
        return;
    if (own)
        Row(g, x, y, w, h, true);
    const int cy = y + h / 2;
    const uint32_t colour = own ? kText : kTextSecondary;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d", int(row.rank));
    Text(g, font, buf, x + 34, cy, CGraphics::RIGHT | CGraphics::VCENTER, own ? kTeal : kText);
    // The service's codes and names are copied within their fields and always end there.
    char country[sizeof row.country + 1] = {};
    std::memcpy(country, row.country, strnlen(row.country, sizeof row.country));
    // The country's plate carries its code; without the service the code alone.
    if (!DrawCountryPlate(g, OnlineSession().GetServiceHost(), country, x + kCountryX - 2, cy - kPlateH / 2))
        Text(g, font, country, x + kCountryX, cy, CGraphics::LEFT | CGraphics::VCENTER, colour);
    char name[sizeof row.name + 1] = {};
    std::memcpy(name, row.name, strnlen(row.name, sizeof row.name));
    font->UpdateStringSize(name, false);
    const int width = font->GetStringWidth();
    int& scroll = m_aNameScroll[index];
    g->SetClip(x + kRankingNameX, y, kRankingNameW, h);
    if (width > kRankingNameW) {
        // A name wider than its column passes through it from the right and starts again.
        Text(g, font, name, x + kRankingNameX + kRankingNameW - scroll, cy, CGraphics::LEFT | CGraphics::VCENTER, kText);
        if (++scroll > width + kRankingNameW)
            scroll = 0;
    } else {
        scroll = 0;
        Text(g, font, name, x + kRankingNameX, cy, CGraphics::LEFT | CGraphics::VCENTER, kText);
    }
    g->ResetClip();
    if (row.team >= kFirstClub && row.team <= kLastClub) {
        g->BeginScale(kFlagScale, kFlagScale, x + kClubFlagX, y + (h - CMenuFactory::kFlagH / 2) / 2);
        CupLeagueDraw::SmallFlag(g, m_pFactory, row.team, x + kClubFlagX, y + (h - CMenuFactory::kFlagH / 2) / 2);
        g->EndScale();
        const char* club = StringInGame::GetText(row.team + kClubNameText);
        FitLabel(g, font, font, club, x + kClubNameX, cy, kClubNameW, false, colour);
    }
    std::snprintf(buf, sizeof buf, "%d", int(row.score));
    Text(g, font, buf, x + w - 8, cy, CGraphics::RIGHT | CGraphics::VCENTER, kText);
}

void CGVLeagueRankingMenu::DrawTable(CGraphics* g)
{
    const MenuLayoutEntry* e = GetLayout("table");
    if (!e)
        return;
    Panel(g, *e);
    CFont* font = Font(FONT_SMALL);
    // The column titles on a teal bar.
    g->SetARGBColor(kTeal);
    g->FillRect(e->x + 1, e->y + 1, e->w - 2, kRankingHeaderH);
    const int hy = e->y + 1 + kRankingHeaderH / 2;
    Text(g, font, MenuText::kRank, e->x + 34, hy, CGraphics::RIGHT | CGraphics::VCENTER, kTextOnLight);
    Text(g, font, MenuText::kPlayer, e->x + kRankingNameX, hy, CGraphics::LEFT | CGraphics::VCENTER, kTextOnLight);
    Text(g, font, kClubColumnText, e->x + kClubFlagX, hy, CGraphics::LEFT | CGraphics::VCENTER, kTextOnLight);
    Text(g, font, kRankingPointsText, e->x + e->w - 8, hy, CGraphics::RIGHT | CGraphics::VCENTER, kTextOnLight);

    stGVRankingItem* rows = Rows();
    int shown = 0;
    const int top = e->y + 2 + kRankingHeaderH;
    for (int k = 0; rows && k < kPageRows; ++k) {
        if (rows[k].rank == 0)
            continue;
        DrawRow(g, rows[k], k, e->x + 2, top + kRankingRowPitch * k, e->w - 4, kRankingRowPitch - 1, false);
        ++shown;
    }
    if (!shown)
        Page(g, Font(FONT_BODY), StringInGame::GetText(kRankingEmptyText), e->x + e->w / 2, top + 2 * kRankingRowPitch, e->w - 40,
             CGraphics::HCENTER, 2, kTextSecondary);
    // The user's own place, under a line.
    const int oy = top + kRankingRowPitch * kPageRows + kRankingOwnGap;
    g->SetARGBColor(kPanelBorder);
    g->FillRect(e->x + 4, oy - kRankingOwnGap / 2 - 1, e->w - 8, 1);
    if (rows && rows[kOwnRow].rank != 0)
        DrawRow(g, rows[kOwnRow], kOwnRow, e->x + 2, oy, e->w - 4, e->y + e->h - 2 - oy, true);
    g->SetARGBColor(0xFFFFFFFF);
}

void CGVLeagueRankingMenu::DrawList(CGraphics* g)
{
    const MenuLayoutEntry* box = GetLayout("list");
    if (box)
        Panel(g, *box);
    const bool clubs = m_nOpenList == LIST_CLUB;
    const int top = clubs ? m_nTeamListTop : m_nCountryListTop;
    const int last = clubs ? kClubTopLast : kCountryTopLast;
    const int chosen = clubs ? (m_nTeamFilter == kAllText ? -1 : m_nTeamFilter - kClubNameText - kFirstClub)
                             : (m_nCountryFilter == kAllText ? -1 : m_nCountryFilter - 1);
    for (int r = 0; r < kListRows; ++r) {
        const int position = top + r;
        const int area = FindArea(kListAreas[r]);
        const MenuLayoutEntry* e = area >= 0 ? GetAreaLayout(area) : nullptr;
        if (!e || position < -1 || position > last)
            continue;
        Row(g, e->x, e->y, e->w, e->h, IsAreaHeld(area));
        if (position == chosen)
            ChosenFrame(g, e->x, e->y, e->w, e->h);
        if (position == -1) {
            FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), StringInGame::GetText(kAllText), e->x + e->w / 2,
                     e->y + e->h / 2, e->w - 12, true, kText);
        } else if (clubs) {
            const int club = position + kFirstClub;
            const int fy = e->y + (e->h - CMenuFactory::kFlagH / 2) / 2;
            g->BeginScale(kFlagScale, kFlagScale, e->x + 8, fy);
            CupLeagueDraw::SmallFlag(g, m_pFactory, club, e->x + 8, fy);
            g->EndScale();
            FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), StringInGame::GetText(club + kClubNameText), e->x + 40,
                     e->y + e->h / 2, e->w - 48, false, kText);
        } else {
            // The plate where a club's row has its flag, the code in the middle.
            const char* code = CVLiveState::IndexToCountry(position + 1);
            DrawCountryPlate(g, OnlineSession().GetServiceHost(), code, e->x + 8, e->y + (e->h - kPlateH) / 2);
            Text(g, Font(FONT_BODY), code, e->x + e->w / 2, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
                 kText);
        }
    }
    DrawArrowBox(g, "listprev", ARROW_UP, top > 5);
    DrawArrowBox(g, "listnext", ARROW_DOWN, top + kListRows <= last);
    g->SetARGBColor(0xFFFFFFFF);
}
