#include "screens/menu/LoadingMenu.h"

#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/Tournament.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "engine/XorShift.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_LOADING, CLoadingMenu);

namespace {

constexpr int kBrowserTitle = 1707;
constexpr int kLoadingScreenText = 1160;
constexpr int kWaitingForPeerText = 1258;
// The text tip's caption: the tips item of the title screen.
constexpr int kTipCaption = 1708;
constexpr int kFloatingStickText = 1677, kFixedStickText = 1699;
// Sprite frames: the control picture and the loading backdrop.
constexpr int kFramePicture = 0, kFrameBackdrop = 2;
// MenuBG frames of the progress bar's pieces.
constexpr int kFirstPiece = 3;

// A label of a picture: text at (x, y0 + dy), its anchor; a page is word-wrapped at 120 pixels.
struct TipLabel {
    int text = 0, x = 0, dy = 0, anchor = 0;
};
constexpr TipLabel kNone = {0, 0, 0, 0};

// The pictures' own labels above and below, for the floating (first) and the fixed stick.
struct PictureLabels {
    int heading = 0;
    TipLabel upper[2][2] = {};
    TipLabel lower[2][2] = {};
    int right = 0;   // the right-hand page (0 none; -1 the three pages of picture 0)
    int rightY[2] = {};
};

constexpr int kTop = CGraphics::HCENTER | CGraphics::TOP;
constexpr int kLeftTop = CGraphics::LEFT | CGraphics::TOP;

const PictureLabels kPictureLabels[5] = {
    {1678, {{{1686, 268, -18, kTop}, kNone}, {{1686, 268, -15, kTop}, kNone}},
     {{{1682, 271, 136, kTop}, kNone}, {{1682, 271, 136, kTop}, kNone}}, -1, {20, 30}},
    {1687, {{{1691, 217, -18, kLeftTop}, kNone}, {{1691, 268, -15, kTop}, kNone}},
     {{{1689, 271, 136, kTop}, kNone}, {{1689, 271, 136, kTop}, kNone}}, 1690, {89, 90}},
    {1692, {{{1705, 268, -15, kTop}, {1706, 271, -31, kTop}}, {{1705, 268, -15, kTop}, {1706, 268, -31, kTop}}},
     {{{1693, 271, 137, kTop}, {1694, 271, 153, kTop}}, {{1693, 271, 136, kTop}, {1694, 271, 152, kTop}}}, 1695,
     {89, 89}},
    {1696, {{{1698, 268, -15, kTop}, kNone}, {{1698, 268, -15, kTop}, kNone}}, {{kNone, kNone}, {kNone, kNone}}, 1697, {89, 89}},
    {1453, {{{1713, 268, -15, kTop}, {1709, 268, -31, kTop}}, {{1713, 268, -15, kTop}, {1709, 268, -31, kTop}}},
     {{{1682, 271, 136, kTop}, kNone}, {{1682, 271, 136, kTop}, kNone}}, -1, {20, 30}},
};

// The pages of the first picture's right-hand column.
const int kRightPages[3] = {1683, 1684, 1685};
// The keys that stand for each picture's touches, for a player at a keyboard.
const int kKeysText[5] = {1950, 1951, 1952, 1953, 1954};

constexpr int kLabelWidth = 120;
// The headings stand this far above the picture, clear of the title bar.
constexpr int kHeadingAbove = 48;

} // namespace

CLoadingMenu::CLoadingMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nSeed(0x4C6F6164u)
{
    m_bNextShown = false;
    m_bBackShown = false;
}

ASprite* CLoadingMenu::Sprite() const
{
    return m_pFactory ? m_pFactory->GetMenuSprite(MENU_ASPRITE_LOADING, 0) : nullptr;
}

int CLoadingMenu::PiecesAt(int step)
{
    int pieces = step / kPieceSteps + 1;
    return pieces < kPieces ? pieces : kPieces;
}

int CLoadingMenu::TipCareer(int text)
{
    if (text == kManagerCareerTip)
        return CL_MANAGER_CAREER;
    if (text == kPlayerCareerTip || text == kHeroGrowthTip)
        return CL_PLAYER_CAREER;
    return -1;
}

bool CLoadingMenu::TipFits(int text, int kind)
{
    const int career = TipCareer(text);
    const bool inCareer = kind == CL_MANAGER_CAREER || kind == CL_PLAYER_CAREER;
    return career < 0 || !inCareer || career == kind;
}

int CLoadingMenu::DotsAt(int step) { return (step / 7) % 4; }

void CLoadingMenu::OnEnter()
{
    m_nItemCount = kPictures;
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    if (m_pFactory->GetPreMenuID() == MENU_MAIN) {
        m_bBackShown = true;
        m_bNextShown = false;
        m_nNextButtonKind = 2;
        // The browser's bottom strip tells the keys instead of the news.
        m_bTickerShown = false;
    } else {
        m_bNextShown = false;
        m_bBackShown = false;
        // The strip tells the keys while the picture of the touches shows, the news after.
        m_bTickerShown = false;
        if (CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr) {
            sound->StopBGM();
            sound->StopBankSound(0);
        }
    }
    m_nCurrentItem = 0;
    m_nCurrentStep = 0;
    // A career's match does not advertise how the other career is played.
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    const int kind = t && t->IsInTournament() ? t->GetCurTourType() : -1;
    do
        m_nTipText = kFirstTip + XorShift32UpTo(m_nSeed, kLastTip - kFirstTip);
    while (!TipFits(m_nTipText, kind));
    CTouchScreen* touch = m_pGame ? m_pGame->GetTouchScreen() : nullptr;
    const bool floating = touch && touch->IsFloatPad();
    m_nTipMap = (floating ? 0 : 5) + XorShift32UpTo(m_nSeed, 4);
    m_pFactory->SetCurrentAnimation(MENU_ASPRITE_INTERFACE_COMMON, 9, 25, true);
    m_pFactory->SetCurrentAnimation(MENU_ASPRITE_INTERFACE_COMMON, 10, 26, true);
}

void CLoadingMenu::UpdateTouchpad()
{
    // The loading screen takes no taps of its own.
    if (!IsBrowser())
        return;
    CMenu::UpdateTouchpad();
}

bool CLoadingMenu::IsAreaFocusable(int area) const
{
    return IsBrowser() && CMenu::IsAreaFocusable(area);
}

void CLoadingMenu::OnKeyBack()
{
    if (IsBrowser())
        CMenu::OnKeyBack();
}

void CLoadingMenu::GoNext()
{
    if (!m_bNextShown)
        return;
    m_nNextButtonKind = 2;
    m_nCurrentItem = (m_nCurrentItem + 1) % m_nItemCount;
}

void CLoadingMenu::GoBack()
{
    if (IsBrowser())
        m_pFactory->ChangeMenu(MENU_MAIN, 0, 0);
}

void CLoadingMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!IsBrowser())
        if (ASprite* sprite = Sprite())
            sprite->PaintFrame(g, kFrameBackdrop, 0, 0);
}

void CLoadingMenu::DrawTitle(CGraphics* g)
{
    if (IsBrowser())
        CMenu::DrawTitle(g, kBrowserTitle);
}

void CLoadingMenu::DrawRichLine(CGraphics* g, int x1, int y1, int x2, int y2)
{
    g->SetARGBColor(MenuStyle::kGold);
    g->DrawLine(x1, y1, x2, y2);
    g->DrawLine(x1 + 1, y1, x2 + 1, y2);
    g->DrawLine(x1, y1 + 1, x2, y2 + 1);
    g->DrawLine(x1 + 1, y1 + 1, x2 + 1, y2 + 1);
    g->SetARGBColor(0xFFFFFFFF);
}

void CLoadingMenu::DrawTipMap(CGraphics* g)
{
    using namespace MenuStyle;
    const int picture = GetShownPicture();
    if (picture < 0 || picture >= kPictures)
        return;
    const int pair = picture % 5;
    const int fixed = picture >= 5 ? 1 : 0;
    const MenuLayoutEntry* box = m_pFactory->GetLayout().Find(MENU_LOADING, 0, IsBrowser() ? "map" : "maploading");
    const int x0 = box ? box->x : 142;
    const int y0 = box ? box->y : (IsBrowser() ? 86 : 65);
    const int dx = x0 - 142;
    CFont* labels = Font(FONT_BODY);
    CFont* headings = Font(FONT_BUTTON);

    g->SetARGBColor(0xFFFFFFFF);
    if (ASprite* sprite = Sprite())
        sprite->PaintFrame(g, kFramePicture, x0, y0);

    DrawRichLine(g, 134 + dx, y0 + 8, 145 + dx, y0 + 8);
    DrawRichLine(g, 134 + dx, y0 + 96, 176 + dx, y0 + 96);
    DrawRichLine(g, 324 + dx, y0 + 107, 344 + dx, y0 + 107);
    DrawRichLine(g, 268 + dx, y0 - 3, 268 + dx, y0 + 58);
    if (pair != 3)
        DrawRichLine(g, 275 + dx, y0 + 116, 275 + dx, y0 + 131);

    const PictureLabels& p = kPictureLabels[pair];
    Text(g, headings, p.heading, 33, y0 - kHeadingAbove, kLeftTop, kGold);
    Text(g, headings, fixed ? kFixedStickText : kFloatingStickText, 438, y0 - kHeadingAbove,
         CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);

    // The left-hand labels: the pause corner, then the stick's two pages.
    Text(g, labels, 1679, 130 + dx, y0 + 1, CGraphics::RIGHT | CGraphics::TOP, kText);
    const int h1680 = Page(g, labels, StringInGame::GetText(1680), 130 + dx, y0 + 70, kLabelWidth, CGraphics::RIGHT, 3, kText);
    Page(g, labels, StringInGame::GetText(1681), 130 + dx, y0 + 75 + h1680, kLabelWidth, CGraphics::RIGHT, fixed ? 3 : 4,
         kText);

    for (const TipLabel& l : p.upper[fixed])
        if (l.text)
            Text(g, labels, l.text, l.x + dx, y0 + l.dy, l.anchor, kText);
    for (const TipLabel& l : p.lower[fixed])
        if (l.text)
            Text(g, labels, l.text, l.x + dx, y0 + l.dy, l.anchor, kText);

    const int rx = 350 + dx;
    if (p.right > 0) {
        Page(g, labels, StringInGame::GetText(p.right), rx, y0 + p.rightY[fixed], kLabelWidth, CGraphics::LEFT, 3, kText);
    } else if (p.right < 0) {
        int y = y0 + p.rightY[fixed];
        for (int text : kRightPages)
            y += 5 + Page(g, labels, StringInGame::GetText(text), rx, y, kLabelWidth, CGraphics::LEFT, 3, kText);
    }
}

bool CLoadingMenu::IsWaitingForPeer() const
{
    if (!m_pMPManager || !m_pMPManager->IsCurrentMPState(MPM3_STATE_LOADING))
        return false;
    auto* loading = static_cast<CMPM3State_Loading*>(m_pMPManager->GetCurMPState());
    return loading->IsOwnConfirmed() && !loading->HadAllPlayerConfirmed();
}

void CLoadingMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (IsWaitingForPeer()) {
        // Loaded here: only the box that says the other device is still loading.
        m_nWaitingText = kWaitingForPeerText;
        DrawWaiting(g, true);
        return;
    }
    if (!IsBrowser()) {
        // The progress bar: a dark track, then one piece more every 30 steps.
        const MenuLayoutEntry* bar = m_pFactory->GetLayout().Find(MENU_LOADING, 0, "progress");
        const int bx = bar ? bar->x : (480 - 276) / 2, by = bar ? bar->y : 254;
        FillRounded(g, bx - 3, by - 3, 282, 20, 4, 0xC0000000);
        if (ASprite* bg = m_pFactory->GetMenuSprite(MENU_ASPRITE_MENU_BG, 0)) {
            int x = bx;
            const int pieces = PiecesAt(m_nCurrentStep);
            g->SetARGBColor(0xFFFFFFFF);
            for (int i = 0; i < pieces; ++i) {
                bg->PaintFrame(g, kFirstPiece + i, x, by);
                x += bg->GetFrameWidth(kFirstPiece + i);
            }
        }
        // The loading line and its dots, placed as the line with three dots would be, so that
        // it stays still while the dots come and go.
        const char* word = StringInGame::GetText(kLoadingScreenText);
        char full[96], shown[96];
        std::snprintf(full, sizeof full, "%s ...", word);
        std::snprintf(shown, sizeof shown, "%s %.*s", word, DotsAt(m_nCurrentStep), "...");
        const MenuLayoutEntry* text = m_pFactory->GetLayout().Find(MENU_LOADING, 0, "loadtext");
        if (CFont* font = Font(FONT_BUTTON)) {
            font->UpdateStringSize(full, false);
            const int tx = text ? text->x + (text->w - font->GetStringWidth()) / 2 : 200;
            const int ty = text ? text->y + text->h / 2 : 274;
            Text(g, font, shown, tx, ty, CGraphics::LEFT | CGraphics::VCENTER, kText);
        }
    }
    if (!IsBrowser() && ShowsTextTip(m_nCurrentStep)) {
        const MenuLayoutEntry* tip = m_pFactory->GetLayout().Find(MENU_LOADING, 0, "tip");
        if (tip) {
            Panel(g, *tip);
            g->SetARGBColor(kTeal);
            g->FillRect(tip->x + 1, tip->y + 1, tip->w - 2, 3);
            Text(g, Font(FONT_SMALL), kTipCaption, tip->x + 12, tip->y + 10, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
            CFont* font = Font(FONT_BUTTON);
            const char* text = StringInGame::GetText(m_nTipText);
            const int h = PageHeight(font, text, tip->w - 40, 3);
            // Centred in the box, but never up into its caption.
            const int top = std::max(tip->y + 26, tip->y + (tip->h - h) / 2);
            Page(g, font, text, tip->x + tip->w / 2, top, tip->w - 40, CGraphics::HCENTER, 3, kText);
        }
    } else {
        DrawTipMap(g);
    }
    // Along the bottom strip, in the news' place while a picture of the touches shows: the keys
    // that stand for them, for a player at a keyboard (the loading screen's text tip leaves the
    // strip to the news again).
    const bool keysShown = IsBrowser() || !ShowsTextTip(m_nCurrentStep);
    m_bTickerShown = !keysShown;
    const int picture = GetShownPicture();
    if (keysShown && picture >= 0 && picture < kPictures) {
        g->SetARGBColor(kTitleBar);
        g->FillRect(0, kTickerY, kScreenW, kTickerH);
        Text(g, Font(FONT_SMALL), kKeysText[picture % 5], kScreenW / 2, kTickerY + kTickerH / 2,
             CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
    if (IsBrowser()) {
        // The arrows to step through the pictures and the page counter between them.
        ASprite* ui = m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE, 0);
        ASprite* common = m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE_COMMON, 0);
        const int prev = FindArea("prev"), next = FindArea("next");
        const MenuLayoutEntry* p = GetAreaLayout(prev);
        const MenuLayoutEntry* n = GetAreaLayout(next);
        if (p && n) {
            Row(g, p->x, p->y, p->w, p->h, prev < 32 && (m_nTouchHighlight & (1u << prev)));
            Row(g, n->x, n->y, n->w, n->h, next < 32 && (m_nTouchHighlight & (1u << next)));
            if (common) {
                common->PaintAndUpdateCurrentAnimation(g, 9, p->x + (p->w - 20) / 2, p->y + (p->h - 20) / 2, 0, 0, 0);
                common->PaintAndUpdateCurrentAnimation(g, 10, n->x + (n->w - 20) / 2, n->y + (n->h - 20) / 2, 0, 0, 0);
            } else if (ui) {
                ui->PaintFrame(g, 58, p->x + (p->w - 20) / 2, p->y + (p->h - 20) / 2);
                ui->PaintFrame(g, 59, n->x + (n->w - 20) / 2, n->y + (n->h - 20) / 2);
            }
        }
        if (const MenuLayoutEntry* c = GetLayout("counter")) {
            char counter[12];
            std::snprintf(counter, sizeof counter, "%d/%d", m_nCurrentItem + 1, m_nItemCount);
            Text(g, Font(FONT_BODY), counter, c->x + c->w / 2, c->y + c->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
                 kTextSecondary);
        }
    }
    DrawCommandBar(g);
}
