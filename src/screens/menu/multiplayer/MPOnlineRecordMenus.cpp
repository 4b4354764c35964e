// The online ranking (53), profile (61) and match history (58), and the shared ways back into
// the hub and onto a launched match.
#include "screens/menu/multiplayer/MPOnlineMenus.h"
#include "screens/menu/multiplayer/MPOnlineStatus.h"

#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/MatchHistorySave.h"
#include "competition/MatchHistoryRecord.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "link/service/ProfileManager.h"
#include "link/service/XPApi.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/online/CVLive.h"
#include "screens/online/CustomControl.h"

#include <cstdio>
#include <cstring>
#include <ctime>

GV_MENU_SCREEN(MENU_MP_RANK_LIST, CMPRankListMenu);
GV_MENU_SCREEN(MENU_MP_PLAYER_PROFILE, CMPPlayerProfileMenu);
GV_MENU_SCREEN(MENU_MP_MATCH_HISTORY, CMPMatchHistoryMenu);

using namespace MenuStyle;

namespace {

constexpr int kRecordRatingText = 1750, kRecordPlayerText = 1733;
// A profile card's heading and its rank row (the rating and the columns share the ranking's).
constexpr int kOwnProfileHeading = 1731, kCardRankText = 1741;
// By period: day, week, month, year, all time.
constexpr int kPeriodTitles[5] = {1765, 1764, 1763, 1762, 1761};
constexpr int kProfileTitle = 1760;
constexpr int kSignatureInvite = 1771;
constexpr int kHistoryTitle = 1766, kHistoryHeading = 1773, kNoHistoryText = 2069;
// The two values of each side of a history record: the profile's best run and the total rating.
constexpr int kHistoryValueText = 1775, kHistoryRatingText = 1776;
// The height of the history's heading bar.
constexpr int kHistoryHeaderH = 18;
// The teams' flags at three quarters of their size, between the name and the values, on the
// team's row.
constexpr int kHistoryTeamY = 50;
constexpr float kHistoryFlagScale = 0.75f;
constexpr int kHistoryFlagW = CMenuFactory::kFlagW * 3 / 4, kHistoryFlagH = CMenuFactory::kFlagH * 3 / 4;

MPOnline::HubResetFn s_pHubReset = nullptr;


// A text passing through a clipped column from its right edge when wider than the column,
// else drawn at the anchor; scroll keeps its place from frame to frame.
void ScrollText(CGraphics* g, CFont* font, const char* text, int x, int y, int w, int h, bool centre, int& scroll,
                uint32_t colour)
{
    if (!font || !text)
        return;
    font->UpdateStringSizeEN(const_cast<char*>(text));
    const int width = font->GetStringWidth();
    g->SetClip(x, y, w, h);
    if (width > w) {
        Text(g, font, text, x + w - scroll, y + h / 2, CGraphics::LEFT | CGraphics::VCENTER, colour);
        if (++scroll > width + w)
            scroll = 0;
    } else {
        scroll = 0;
        Text(g, font, text, centre ? x + w / 2 : x, y + h / 2,
             (centre ? CGraphics::HCENTER : CGraphics::LEFT) | CGraphics::VCENTER, colour);
    }
    g->ResetClip();
}

// A column title centred on cx: drawn narrower when it is wider than the column, so that
// neighbouring titles never run into each other.
void ColumnTitle(CGraphics* g, CFont* font, int textId, int cx, int cy, int width, uint32_t colour)
{
    const char* text = StringInGame::GetText(textId);
    if (!font || !text)
        return;
    font->UpdateStringSizeEN(const_cast<char*>(text));
    const int w = font->GetStringWidth();
    if (w <= width) {
        Text(g, font, text, cx, cy, CGraphics::HCENTER | CGraphics::VCENTER, colour);
        return;
    }
    g->BeginScale(float(width) / float(w), 1.0f, cx, cy);
    Text(g, font, text, cx, cy, CGraphics::HCENTER | CGraphics::VCENTER, colour);
    g->EndScale();
}

// A profile's name within its field, whatever the field holds.
void ProfileNameOf(const CPlayerProfile& p, char (&out)[sizeof(CPlayerProfile::name) + 1])
{
    std::memset(out, 0, sizeof out);
    std::memcpy(out, p.name, strnlen(p.name, sizeof p.name));
}

const CPlayerProfile::Period& PeriodOf(const CPlayerProfile& p, int period)
{
    switch (period) {
    case 0: return p.day;
    case 1: return p.week;
    case 2: return p.month;
    case 3: return p.year;
    default: return p.total;
    }
}

} // namespace

// ---- shared -------------------------------------------------------------------------------------

MPOnline::HubResetFn MPOnline::SetHubReset(HubResetFn fn)
{
    const HubResetFn before = s_pHubReset;
    s_pHubReset = fn;
    return before;
}

void MPOnline::ReturnToHub(CMenuFactory* factory, int list)
{
    if (!factory)
        return;
    factory->ChangeMenu(MENU_MP_ONLINE_MAIN, 0, 0);
    if (s_pHubReset && factory->GetCurMenuID() == MENU_MP_ONLINE_MAIN)
        if (CMenu* hub = factory->GetMenu(MENU_MP_ONLINE_MAIN))
            s_pHubReset(hub, list);
}

void MPOnline::WinRate(const CPlayerProfile& p, char* out, int size)
{
    const int games = p.total.wins + p.total.draws + p.total.losses;
    if (games < 1)
        std::snprintf(out, size_t(size), "--%%");
    else
        std::snprintf(out, size_t(size), "%d%%", int(int64_t(p.total.wins) * 100 / games));
}

namespace {
// A profile card, from its top left: the heading bar's height and its text's inset; the name's
// column and the country code under it; the labels' column and where the numbers end; the rows,
// 20 pixels apart: rank and rating, the columns' titles and values, then the other rows; the
// middles of the won, drawn and lost columns.
constexpr int kCardHeadingH = 18, kCardHeadingX = 16;
constexpr int kCardNameX = 14, kCardNameW = 130, kCardNameH = 20;
// The left column from the top down: the avatar (50 of its 64 pixels) when the card has one, the
// name, the country's plate at half size (30 x 20) and its code; without an avatar the rest
// moves up by its height.
constexpr float kCardAvatarScale = 0.78125f, kCardPlateScale = 0.5f;
constexpr int kCardAvatarY = 28, kCardAvatarSize = 50, kCardPlateW = 30;
constexpr int kCardNameY = 90, kCardPlateY = 104, kCardCodeY = 136, kCardNoAvatarUp = 30;
constexpr int kCardLabelX = 156, kCardRight = 356;
constexpr int kCardRankY = 33, kCardColumnsY = 73, kCardOthersY = 113, kCardRowPitch = 20;
constexpr int kCardColumnX[3] = {170, 225, 280};
// The other rows' texts: the profile's first value (points won), its second (the best winning
// run, which the match history keeps of both players under its own label), the share of dropped
// matches. Both cards pair them alike, so one player's numbers read the same on either.
constexpr int kCardOtherText[3] = {1739, 1738, 1740};
} // namespace

void MPOnline::DrawProfileCard(CGraphics* g, CFont* small, CFont* body, CFont* big, int x, int y, int w, int h,
                               int heading, const char* name, const CPlayerProfile& p, bool dashes, CCVLive* shell,
                               bool avatar, int& nameScroll)
{
    Panel(g, x, y, w, h);
    g->SetARGBColor(kTeal);
    g->FillRect(x + 1, y + 1, w - 2, kCardHeadingH);
    Text(g, small, heading, x + kCardHeadingX, y + 1 + kCardHeadingH / 2, CGraphics::LEFT | CGraphics::VCENTER,
         kTextOnLight);
    // Left: the avatar, the name, the country's plate and its code.
    const int cx = x + kCardNameX + kCardNameW / 2;
    avatar = avatar && shell;
    const int top = y - (avatar ? 0 : kCardNoAvatarUp);
    if (avatar)
        shell->PaintUserAvatar(g, cx - kCardAvatarSize / 2, y + kCardAvatarY, kCardAvatarScale);
    ScrollText(g, big, name, x + kCardNameX, top + kCardNameY - kCardNameH / 2, kCardNameW, kCardNameH, true,
               nameScroll, kGold);
    char code[sizeof p.country + 1] = {};
    std::memcpy(code, p.country, strnlen(p.country, sizeof p.country));
    if (shell)
        shell->PaintCountryPlate(g, code, cx - kCardPlateW / 2, top + kCardPlateY, kCardPlateScale);
    Text(g, body, code, cx, top + kCardCodeY, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
    // Right: rank and rating, each number at the row's end.
    char buf[24];
    const int lx = x + kCardLabelX, rx = x + kCardRight;
    const int ranks[2][2] = {{kCardRankText, p.total.rank}, {kRecordRatingText, p.GetTotalRating()}};
    for (int i = 0; i < 2; ++i) {
        const int ry = y + kCardRankY + kCardRowPitch * i;
        Text(g, small, ranks[i][0], lx, ry, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        std::snprintf(buf, sizeof buf, "%d", ranks[i][1]);
        Text(g, body, buf, rx, ry, CGraphics::RIGHT | CGraphics::VCENTER, kText);
    }
    // The games: won, drawn and lost in their columns, the win rate ending where the numbers do.
    const int columns[3] = {MenuText::kWon, MenuText::kDrawn, MenuText::kLost};
    const int games[3] = {p.total.wins, p.total.draws, p.total.losses};
    const int ty = y + kCardColumnsY, vy = ty + kCardRowPitch;
    for (int c = 0; c < 3; ++c) {
        Text(g, small, columns[c], x + kCardColumnX[c], ty, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
        std::snprintf(buf, sizeof buf, "%d", games[c]);
        Text(g, body, buf, x + kCardColumnX[c], vy, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
    Text(g, small, MenuText::kWinRate, rx, ty, CGraphics::RIGHT | CGraphics::VCENTER, kTextSecondary);
    const int played = p.total.wins + p.total.draws + p.total.losses;
    if (played < 1 && !dashes)
        std::snprintf(buf, sizeof buf, "0%%");
    else
        MPOnline::WinRate(p, buf, sizeof buf);
    Text(g, body, buf, rx, vy, CGraphics::RIGHT | CGraphics::VCENTER, kText);
    // The other rows: points won, the best winning run, the share of dropped matches.
    const int others[3] = {p.other1, p.other2, p.GetTotalDisconnect()};
    for (int i = 0; i < 3; ++i) {
        const int oy = y + kCardOthersY + kCardRowPitch * i;
        Text(g, small, kCardOtherText[i], lx, oy, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        std::snprintf(buf, sizeof buf, i == 2 ? "%d%%" : "%d", others[i]);
        Text(g, body, buf, rx, oy, CGraphics::RIGHT | CGraphics::VCENTER, kText);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

// ---- ranking ------------------------------------------------------------------------------------

namespace {
// The table: column titles on a bar, then the rows.
constexpr int kRecordHeaderH = 18, kRecordRowPitch = 22, kRecordOwnGap = 6;
constexpr int kRecordRankX = 30, kRecordNameX = 40, kRecordNameW = 110;
constexpr int kRecordColumnX[5] = {188, 248, 300, 348, 394};
} // namespace

CMPRankListMenu::CMPRankListMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = 5;
    m_nCurrentItem = PERIOD_TOTAL;
    m_bNextShown = false;
    m_bBackShown = true;
    // The screen plays its own browse sound, only when a page turns.
    m_nSounds[ACTION_PAGE_UP] = m_nSounds[ACTION_PAGE_DOWN] = 0;
}

int CMPRankListMenu::PeriodRank(const CPlayerProfile& p, int period) { return PeriodOf(p, period).rank; }

int CMPRankListMenu::PeriodRating(const CPlayerProfile& p, int period) { return PeriodOf(p, period).rating + 1000; }

void CMPRankListMenu::OnEnter()
{
    m_nOffset = 0;
    m_bLoading = 1;
    m_bNextShown = false;
    m_bBackShown = true;
    if (m_nCurrentItem < PERIOD_DAY || m_nCurrentItem > PERIOD_TOTAL)
        m_nCurrentItem = PERIOD_TOTAL;
    std::memset(m_aScroll, 0, sizeof m_aScroll);
    ResetFocus();
}

bool CMPRankListMenu::IsLoading() const
{
    CProfileManager* pm = Lobby().GetProfileManager();
    const CPlayerProfile* first = pm ? pm->GetProfile(0) : nullptr;
    return !first || PeriodRank(*first, GetPeriod()) == 0;
}

bool CMPRankListMenu::HasNextPage() const
{
    CProfileManager* pm = Lobby().GetProfileManager();
    const CPlayerProfile* last = pm ? pm->GetProfile(kPageRows) : nullptr;
    return last && last->name[0] != 0;
}

void CMPRankListMenu::Request()
{
    std::memset(m_aScroll, 0, sizeof m_aScroll);
    if (CProfileManager* pm = Lobby().GetProfileManager())
        pm->SendGetRankingProfiles(m_nOffset, kRequestCount, GetPeriod());
}

void CMPRankListMenu::OnItemPageUp()
{
    if (!HasNextPage() || IsLoading())
        return;
    PlaySound(SFX_BROWSE);
    m_nOffset += kPageRows;
    Request();
}

void CMPRankListMenu::OnItemPageDown()
{
    if (m_nOffset <= 0 || IsLoading())
        return;
    PlaySound(SFX_BROWSE);
    m_nOffset = m_nOffset > kPageRows ? m_nOffset - kPageRows : 0;
    Request();
}

void CMPRankListMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (CProfileManager* pm = Lobby().GetProfileManager())
        pm->SendGetMyProfile();
    MPOnline::ReturnToHub(m_pFactory, MPOnline::HUB_RANKING);
}

void CMPRankListMenu::DrawTitle(CGraphics* g)
{
    const int period = GetPeriod();
    CMenu::DrawTitle(g, period >= 0 && period < 5 ? kPeriodTitles[period] : kPeriodTitles[PERIOD_TOTAL]);
}

void CMPRankListMenu::DrawItems(CGraphics* g)
{
    const MenuLayoutEntry* e = GetLayout("table");
    if (!e)
        return;
    Panel(g, *e);
    CFont* font = Font(FONT_SMALL);
    g->SetARGBColor(kTeal);
    g->FillRect(e->x + 1, e->y + 1, e->w - 2, kRecordHeaderH);
    const int hy = e->y + 1 + kRecordHeaderH / 2;
    Text(g, font, MenuText::kRank, e->x + kRecordRankX, hy, CGraphics::RIGHT | CGraphics::VCENTER, kTextOnLight);
    Text(g, font, kRecordPlayerText, e->x + kRecordNameX, hy, CGraphics::LEFT | CGraphics::VCENTER, kTextOnLight);
    const int heads[5] = {kRecordRatingText, MenuText::kWon, MenuText::kDrawn, MenuText::kLost, MenuText::kWinRate};
    for (int c = 0; c < 5; ++c)
        ColumnTitle(g, font, heads[c], e->x + kRecordColumnX[c], hy, c == 0 ? 60 : 48, kTextOnLight);

    CProfileManager* pm = Lobby().GetProfileManager();
    m_bLoading = IsLoading() ? 1 : 0;
    DrawArrowBox(g, "pageprev", ARROW_UP, m_nOffset > 0 && !m_bLoading);
    DrawArrowBox(g, "pagenext", ARROW_DOWN, HasNextPage() && !m_bLoading);
    if (m_bLoading || !pm) {
        if (ASprite* sprite = m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE, 0) : nullptr)
            sprite->PaintAndUpdateCurrentAnimation(g, 4, e->x + e->w / 2 - 12, e->y + e->h / 2 - 12, 0, 0, 0);
        g->SetARGBColor(0xFFFFFFFF);
        return;
    }
    const int top = e->y + 2 + kRecordHeaderH;
    // Rows 0..6 are the page, row 7 the user's own line under a gap.
    for (int i = 0; i <= kPageRows; ++i) {
        const bool own = i == kPageRows;
        const CPlayerProfile* p = pm->GetProfile(own ? -1 : i);
        if (!p || PeriodRank(*p, GetPeriod()) == 0)
            continue;
        const int y = top + kRecordRowPitch * i + (own ? kRecordOwnGap : 0);
        const int h = kRecordRowPitch - 2;
        if (own) {
            g->SetARGBColor(kPanelBorder);
            g->FillRect(e->x + 4, y - kRecordOwnGap / 2 - 1, e->w - 8, 1);
            Row(g, e->x + 2, y, e->w - 4, h, true);
        }
        const int cy = y + h / 2;
        char buf[24];
        std::snprintf(buf, sizeof buf, "%d", PeriodRank(*p, GetPeriod()));
        Text(g, font, buf, e->x + kRecordRankX, cy, CGraphics::RIGHT | CGraphics::VCENTER, own ? kTeal : kText);
        char name[sizeof p->name + 1];
        ProfileNameOf(*p, name);
        ScrollText(g, font, name, e->x + kRecordNameX, y, kRecordNameW, h, false, m_aScroll[i], kText);
        const CPlayerProfile::Period& period = PeriodOf(*p, GetPeriod());
        const int values[4] = {PeriodRating(*p, GetPeriod()), period.wins, period.draws, period.losses};
        for (int c = 0; c < 4; ++c) {
            std::snprintf(buf, sizeof buf, "%d", values[c]);
            Text(g, font, buf, e->x + kRecordColumnX[c], cy, CGraphics::HCENTER | CGraphics::VCENTER,
                 c == 0 ? kText : kTextSecondary);
        }
        const int games = period.wins + period.draws + period.losses;
        if (games < 1)
            std::snprintf(buf, sizeof buf, "--%%");
        else
            std::snprintf(buf, sizeof buf, "%d%%", int(int64_t(period.wins) * 100 / games));
        Text(g, font, buf, e->x + kRecordColumnX[4], cy, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

// ---- profile ------------------------------------------------------------------------------------

CMPPlayerProfileMenu::CMPPlayerProfileMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = 1;
    m_nCurrentItem = -1;
    m_bNextShown = false;
    m_bBackShown = true;
}

CMPPlayerProfileMenu::~CMPPlayerProfileMenu() { delete m_pEditBox; }

bool CMPPlayerProfileMenu::Busy() const { return Lobby().m_nProcessState == COnlineState::PROCESS_BUSY; }

const CPlayerProfile* CMPPlayerProfileMenu::Shown() const
{
    CProfileManager* pm = Lobby().GetProfileManager();
    return pm ? pm->GetProfile(m_nPlayerIndex) : nullptr;
}

void CMPPlayerProfileMenu::OnEnter()
{
    m_nCurrentItem = -1;
    m_nItemCount = 1;
    m_bBackShown = true;
    m_bNextShown = false;
    delete m_pEditBox;
    const MenuLayoutEntry* e = nullptr;
    const int area = FindArea("signature");
    if (area >= 0)
        e = GetAreaLayout(area);
    m_pEditBox = e ? new CCustomEditBox(Keyboard(), e->x, e->y, e->w, e->h) : new CCustomEditBox(Keyboard(), 8, 208, 464, 44);
    if (CProfileManager* pm = Lobby().GetProfileManager()) {
        pm->SendGetMyProfile();
        if (const CPlayerProfile* p = Shown()) {
            char signature[sizeof p->signature + 1] = {};
            std::memcpy(signature, p->signature, strnlen(p->signature, sizeof p->signature));
            signature[kSignatureMax] = 0;
            m_pEditBox->SetValue(signature);
        }
    }
    m_bWaitingForProfile = 0;
    m_bFirstDraw = 1;
    m_bRefresh = 0;
    m_nNameScroll = m_nSignatureScroll = 0;
    ResetFocus();
}

void CMPPlayerProfileMenu::OnExit()
{
    delete m_pEditBox;
    m_pEditBox = nullptr;
}

bool CMPPlayerProfileMenu::CanStore() const
{
    const CPlayerProfile* p = Shown();
    if (!m_pEditBox || !p || m_nPlayerIndex != -1)
        return false;
    const char* text = m_pEditBox->GetValue();
    char stored[sizeof p->signature + 1] = {};
    std::memcpy(stored, p->signature, strnlen(p->signature, sizeof p->signature));
    // The invitation as the box would hold it.
    char invite[kSignatureMax + 1] = {};
    std::snprintf(invite, sizeof invite, "%s", StringInGame::GetText(kSignatureInvite));
    return std::strcmp(text, stored) != 0 && std::strcmp(text, invite) != 0;
}

void CMPPlayerProfileMenu::Update()
{
    if (Lobby().m_nProcessState == COnlineState::PROCESS_DONE) {
        if (Lobby().m_nState == COnlineState::STATE_SIGNATURE)
            m_bWaitingForProfile = 1;
        else if (Lobby().m_nState == COnlineState::STATE_OWN_PROFILE)
            m_bWaitingForProfile = 0;
    }
    if (m_pEditBox) {
        // The signature travels as one field of the service's request ('|' between fields) and
        // comes back inside a profile record ('^' between fields): neither may be part of it. A
        // text longer than a signature holds is cut where the keyboard leaves it.
        const char* text = m_pEditBox->GetValue();
        char clean[kSignatureMax + 1] = {};
        int n = 0;
        bool changed = false;
        for (const char* c = text; *c; ++c) {
            if (*c == '|' || *c == '^' || n >= kSignatureMax) {
                changed = true;
                continue;
            }
            clean[n++] = *c;
        }
        if (changed)
            m_pEditBox->SetValue(clean);
    }
    m_bNextShown = !Busy() && !m_bWaitingForProfile && CanStore();
    if (Keyboard().IsEditMode()) {
        m_nCurrentItem = -1;
        return;
    }
    CMenu::Update();
}

void CMPPlayerProfileMenu::UpdateTouchpad()
{
    if (Busy())
        return;
    CMenu::UpdateTouchpad();
}

void CMPPlayerProfileMenu::UpdateKeypad()
{
    if (Busy())
        return;
    CMenu::UpdateKeypad();
}

void CMPPlayerProfileMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    if (m_nPlayerIndex != -1 || !m_pEditBox)
        return;
    m_pEditBox->SetActive(m_nCurrentItem == 0 && !Busy());
}

void CMPPlayerProfileMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (!m_bNextShown || !m_pEditBox)
        return;
    m_pEditBox->SetActive(false);
    if (m_nPlayerIndex != -1)
        return;
    if (CProfileManager* pm = Lobby().GetProfileManager()) {
        pm->SetSignature(m_pEditBox->GetValue());
        m_bRefresh = 1;
    }
    m_bNextShown = false;
}

void CMPPlayerProfileMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_pEditBox)
        m_pEditBox->SetActive(false);
    if (CProfileManager* pm = Lobby().GetProfileManager())
        pm->SendGetMyProfile();
    MPOnline::ReturnToHub(m_pFactory, MPOnline::HUB_MAIN);
}

void CMPPlayerProfileMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kProfileTitle); }

void CMPPlayerProfileMenu::DrawItems(CGraphics* g)
{
    CProfileManager* pm = Lobby().GetProfileManager();
    if (!Busy() && m_bRefresh && pm && !pm->IsBusy()) {
        // The stored signature is read back with the whole profile once the service is free.
        m_bRefresh = 0;
        pm->SendGetMyProfile();
    }
    const CPlayerProfile* p = Shown();
    const MenuLayoutEntry* card = GetLayout("card");
    if (Busy() || m_bWaitingForProfile || !p || !card) {
        m_bNextShown = false;
        m_nWaitingText = OnlineMatchMaking::kTextBusy;
        DrawWaiting(g, true);
        return;
    }
    m_bFirstDraw = 0;
    char name[sizeof p->name + 1];
    ProfileNameOf(*p, name);
    MPOnline::DrawProfileCard(g, Font(FONT_SMALL), Font(FONT_BODY), Font(FONT_BUTTON), card->x, card->y, card->w, card->h,
                              kOwnProfileHeading, name, *p, true,
                              dynamic_cast<CCVLive*>(OnlineSession().GetServiceHost()), true, m_nNameScroll);
    CFont* body = Font(FONT_BODY);
    // The signature row: the box's text, or the invitation to write one.
    const int area = FindArea("signature");
    if (const MenuLayoutEntry* s = area >= 0 ? GetAreaLayout(area) : nullptr) {
        const bool lit = IsAreaHeld(area) || (m_pEditBox && m_pEditBox->IsActive());
        Row(g, s->x, s->y, s->w, s->h, lit);
        const char* text = m_pEditBox ? m_pEditBox->GetText() : "";
        const bool empty = !text || !*text;
        ScrollText(g, body, empty ? StringInGame::GetText(kSignatureInvite) : text, s->x + 8, s->y, s->w - 16, s->h,
                   true, m_nSignatureScroll, empty ? kTextSecondary : kText);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

// ---- match history ------------------------------------------------------------------------------

CMPMatchHistoryMenu::CMPMatchHistoryMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = 0;
    m_nCurrentItem = -1;
    m_bNextShown = false;
    m_bBackShown = true;
    m_nSounds[ACTION_PAGE_UP] = m_nSounds[ACTION_PAGE_DOWN] = 0;
}

void CMPMatchHistoryMenu::LoadRecords()
{
    CMatchHistorySave* save = m_pGame ? m_pGame->GetMatchHistorySave() : nullptr;
    for (int k = 0; k < 2; ++k) {
        std::memset(m_Record[k], 0, sizeof m_Record[k]);
        m_bPresent[k] = save && save->GetMatchHistory(m_nIndex + k, m_Record[k], int(sizeof m_Record[k])) != 0;
    }
    std::memset(m_aScroll, 0, sizeof m_aScroll);
}

void CMPMatchHistoryMenu::OnEnter()
{
    m_nIndex = 0;
    m_bAtEnd = 0;
    m_bNextShown = false;
    m_bBackShown = true;
    LoadRecords();
    ResetFocus();
}

void CMPMatchHistoryMenu::OnItemPageDown()
{
    if (m_nIndex + 1 > kLastIndex)
        return;
    ++m_nIndex;
    LoadRecords();
    if (!m_bPresent[1]) {
        // The last stored match is already on show.
        m_bAtEnd = 1;
        --m_nIndex;
        LoadRecords();
        return;
    }
    PlaySound(SFX_BROWSE);
}

void CMPMatchHistoryMenu::OnItemPageUp()
{
    if (m_nIndex - 1 < 0)
        return;
    --m_nIndex;
    PlaySound(SFX_BROWSE);
    LoadRecords();
    if (m_bPresent[1])
        m_bAtEnd = 0;
}

void CMPMatchHistoryMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    MPOnline::ReturnToHub(m_pFactory, MPOnline::HUB_RANKING);
}

void CMPMatchHistoryMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kHistoryTitle); }

void CMPMatchHistoryMenu::DrawRecord(CGraphics* g, int k, int y)
{
    MatchHistoryRecord r;
    if (!MatchHistoryRecord::Read(m_Record[k], sizeof m_Record[k], r))
        return;
    const MenuLayoutEntry* e = GetLayout("list");
    if (!e)
        return;
    CFont* small = Font(FONT_SMALL);
    CFont* body = Font(FONT_BODY);
    const int cx = e->x + e->w / 2;
    char buf[48];
    const time_t when = time_t(r.time);
    struct tm local = {};
    if (localtime_r(&when, &local))
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min);
    else
        buf[0] = 0;
    Text(g, small, buf, cx, y + 8, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
    std::snprintf(buf, sizeof buf, "%d : %d", r.goals[0], r.goals[1]);
    Text(g, Font(FONT_TITLE), buf, cx, y + 52, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    // The user on the left, the opponent on the right, each name over the team and two values.
    constexpr int kSideW = 140;
    for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? e->x + 10 : e->x + e->w - 10 - kSideW;
        const int anchor = side == 0 ? CGraphics::LEFT : CGraphics::RIGHT;
        const int ax = side == 0 ? x : x + kSideW;
        ScrollText(g, body, r.name[side], x, y + 16, kSideW, 20, false, m_aScroll[2 * k + side], kText);
        // The team's flag at the outer edge, its name beside it.
        const int flagX = side == 0 ? x : x + kSideW - kHistoryFlagW;
        const int flagY = y + kHistoryTeamY - kHistoryFlagH / 2;
        g->BeginScale(kHistoryFlagScale, kHistoryFlagScale, flagX, flagY);
        m_pFactory->DrawFlag(g, r.team[side], flagX, flagY);
        g->EndScale();
        const int teamX = side == 0 ? x + kHistoryFlagW + 4 : x;
        const int teamW = kSideW - kHistoryFlagW - 4;
        FitLabel(g, small, small, CDataBase::GetTeamName(r.team[side]), teamX + teamW / 2, y + kHistoryTeamY, teamW, true,
                 kTextSecondary);
        std::snprintf(buf, sizeof buf, "%s %d", StringInGame::GetText(kHistoryValueText), r.value[side]);
        Text(g, small, buf, ax, y + kHistoryTeamY + 20, anchor | CGraphics::VCENTER, kTextSecondary);
        std::snprintf(buf, sizeof buf, "%s %d", StringInGame::GetText(kHistoryRatingText), r.rating[side]);
        Text(g, small, buf, ax, y + kHistoryTeamY + 36, anchor | CGraphics::VCENTER, kTextSecondary);
    }
}

void CMPMatchHistoryMenu::DrawItems(CGraphics* g)
{
    const MenuLayoutEntry* e = GetLayout("list");
    if (!e)
        return;
    Panel(g, *e);
    // The list's heading on a bar, as the ranking's column titles are.
    g->SetARGBColor(kTeal);
    g->FillRect(e->x + 1, e->y + 1, e->w - 2, kHistoryHeaderH);
    Text(g, Font(FONT_SMALL), kHistoryHeading, e->x + 12, e->y + 1 + kHistoryHeaderH / 2,
         CGraphics::LEFT | CGraphics::VCENTER, kTextOnLight);
    DrawArrowBox(g, "newer", ARROW_UP, m_nIndex > 0);
    DrawArrowBox(g, "older", ARROW_DOWN, !m_bAtEnd && m_bPresent[1] && m_nIndex < kLastIndex);
    if (!m_bPresent[0]) {
        Page(g, Font(FONT_BODY), StringInGame::GetText(kNoHistoryText), e->x + e->w / 2, e->y + 80, e->w - 60,
             CGraphics::HCENTER, 3, kTextSecondary);
        g->SetARGBColor(0xFFFFFFFF);
        return;
    }
    // Two records under the heading, each in its half of what is left.
    const int top = e->y + 1 + kHistoryHeaderH;
    const int half = (e->h - kHistoryHeaderH - 2) / 2;
    for (int k = 0; k < 2; ++k) {
        if (!m_bPresent[k])
            continue;
        if (k == 1) {
            g->SetARGBColor(kPanelBorder);
            g->FillRect(e->x + 8, top + half, e->w - 16, 1);
        }
        DrawRecord(g, k, top + 2 + half * k);
    }
    g->SetARGBColor(0xFFFFFFFF);
}
