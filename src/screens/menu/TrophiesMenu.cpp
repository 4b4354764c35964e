/*
 * Shows the trophies by category, with the chosen one as a turning model. The category and the
 * index within it are the master state: steps from keys, drags, flings and paging change them and
 * end in Select, which derives the kind, its won flag and list cursor from them and reloads the
 * model. OnEnter takes the won flags once, and loading and drawing rely on that snapshot until the
 * next entry. Update moves the touch offsets and the model's angle, which the drawing methods and
 * RenderCup read.
 */
#include "screens/menu/TrophiesMenu.h"

#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/GLTVector.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DDrawState.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXVector.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

GV_MENU_SCREEN(MENU_TROPHIES, CTrophiesMenu);

// The categories: clubs, nations, awards; their trophies in carousel order, their badges and names.
const int CTrophiesMenu::kCupCount[kCategories] = {10, 6, 7};
// The kinds 0 to 22 appear once each in the used part of the rows. The shorter rows are filled up
// with zeros, and 0 is also a real kind, so a loop over a row must stop at kCupCount and not at
// ten.
const int CTrophiesMenu::cupIndex[kCategories][10] = {
    {1, 6, 7, 8, 9, 10, 11, 12, 13, 22},
    {0, 14, 2, 3, 4, 5},
    {15, 16, 17, 18, 19, 20, 21},
};
const int CTrophiesMenu::kGloryFrame[kCategories] = {21, 12, 23};
const int CTrophiesMenu::kTrophiesName[kCategories] = {1663, 1655, 1798};
const CTrophiesMenu::_TouchRect CTrophiesMenu::kPageRect = {0, 30, 100, 271};
const CTrophiesMenu::_TouchRect CTrophiesMenu::kTeamRect = {100, 30, 380, 80};

namespace {

constexpr int kTitleInCompetition = 1814;
constexpr int kTrophyCaseTitle = 1597;
constexpr int kNotWonText = 277;
constexpr int kWonWithText = 1039;
constexpr int kLengthLabel = 101, kTrophyLengthText = 22;
constexpr int kDifficultyLabel = 102, kTrophyDifficultyText = 26;
// The texts of the two kinds whose ids after the competitions name something else.
constexpr int kGoldenBootText = 1212, kPlaymakerText = 1213;
// The Trophies sheet: the achievement icons come first, then one icon per trophy kind and one
// badge per category.
constexpr int kTrophyIconFrame = 30;
// Follows the trophy icons directly: kind 22 has frame 30 + 22 = 52, so a further kind would need
// this moved.
constexpr int kBadgeFrame = 53;
constexpr int kTrophyIconSize = 48;
constexpr int kCarouselCentreX = 292, kIconSpacing = 75;
// A drag along the carousel steps once past this many pixels, and is anchored again past the
// second distance; the column steps past its own.
constexpr int kStepPixels = 10, kReanchorPixels = 82, kReanchorKeep = 9;
constexpr int kColumnStepPixels = 22;
// A flick: lifted within this many frames after moving this far.
constexpr int kTrophyFlingFrames = 9, kTrophyFlingCarousel = 149, kFlingColumn = 79, kTrophyFlingSteps = 3;

// Converts to 16.16 fixed point, rounding to nearest: 1.0 gives 65536 and 0.3 gives 19661.
int32_t Fixed(float v) { return int32_t(std::lround(v * 65536.0f)); }

} // namespace

CTrophiesMenu::CTrophiesMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nKind(1)
    , m_nListCursor(1)
{
    m_nItemCount = 12;
    m_bNextShown = false;
    m_bBackShown = true;
}

CTrophiesMenu::~CTrophiesMenu() { ReleaseCup(); }

// True for the kinds 0 to 10 except 5, and for 14. The model files count from one, so these are 01
// to 11 without 06, and 15. LoadCup divides the texture coordinates of these alone.
bool CTrophiesMenu::HasScaledCoordinates(int kind) { return (kind + 1 <= 11 && kind != 5) || kind == 14; }

// The model's vertical position in whole units, which RenderCup turns into 4096ths: -1.9 becomes
// -7782. It goes with the kind's size and shape, so a replaced model may need its own value here.
float CTrophiesMenu::ModelLift(int kind)
{
    if (kind == 15 || kind == 16 || kind == 17)
        return -1.9f;
    if (kind == 20 || kind == 21)
        return -1.8f;
    return -2.1f;
}

// The factor for a model's width and height. RenderCup keeps the depth factor at 24 for every
// kind, so the default kinds are scaled evenly and the others are not.
float CTrophiesMenu::ModelScale(int kind)
{
    switch (kind) {
    case 19: return 36;
    case 11: case 12: case 13: case 20: case 21: return 30;
    case 16: case 17: case 22: return 48;
    case 18: return 64;
    default: return 24;
    }
}

// Text ids run in the order of the kinds from kNameText, apart from the two awards 16 and 17.
int CTrophiesMenu::NameText(int kind)
{
    if (kind == 16)
        return kGoldenBootText;
    if (kind == 17)
        return kPlaymakerText;
    return kNameText + kind;
}

int CTrophiesMenu::GetModelVertexCount() const { return m_pModel ? m_pModel->m_nVertexCount : 0; }

// Without a tournament every trophy counts as not won. The won flags must be filled before
// LoadCup, which reads them to decide on the texture. LoadCup is called directly instead of
// through Select, so entering plays no browsing sound.
void CTrophiesMenu::OnEnter()
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    for (int k = 0; k < kKinds; ++k)
        m_bOwned[k] = t && t->HasTrophy(k);
    m_nCategory = 0;
    m_nIndex = 0;
    m_nKind = cupIndex[0][0];
    m_bKindOwned = m_bOwned[m_nKind];
    m_nListCursor = m_nKind;
    m_nCarouselOffset = m_nColumnOffset = 0;
    m_bDragging = m_bFling = false;
    m_nDragKind = DRAG_NONE;
    m_nStepsLeft = 0;
    m_nAngle = 0;
    LoadCup(m_nKind);
}

void CTrophiesMenu::OnExit() { ReleaseCup(); }

// The screen owns the model and the texture. Both pointers are cleared after deletion, so leaving
// the screen and then destroying it releases them once.
void CTrophiesMenu::ReleaseCup()
{
    delete m_pModel;
    m_pModel = nullptr;
    delete m_pTexture;
    m_pTexture = nullptr;
}

// Drops the old model first, so after a bad kind or a failed load there is no model and RenderCup
// draws nothing, while the rest of the screen still works. File names count from one with two
// digits: kind 0 loads 01.mesh and kind 22 loads 23.mesh.
void CTrophiesMenu::LoadCup(int kind)
{
    ReleaseCup();
    if (kind < 0 || kind >= kKinds)
        return;
    char name[16];
    std::snprintf(name, sizeof name, "%02d.mesh", kind + 1);
    CM3DXMesh* mesh = new CM3DXMesh;
    if (mesh->Load(name, m_p3DDevice, static_cast<CM3DTexture2*>(nullptr)) != 0) {
        GV_LOG_ERROR("[CTrophiesMenu] the trophy model %s is missing or damaged", name);
        delete mesh;
        return;
    }
    // These kinds keep their coordinates sixteen times over in the file.
    if (HasScaledCoordinates(kind) && mesh->m_pUVs)
        for (int v = 0; v < mesh->m_nVertexCount; ++v) {
            // A shift by four divides by sixteen, so 4096 becomes 256. It is done once on the
            // freshly loaded mesh; a second pass would shrink the coordinates again.
            mesh->m_pUVs[v].u >>= 4;
            mesh->m_pUVs[v].v >>= 4;
        }
    m_pModel = mesh;
    // A trophy not won gets no texture, and that absence is what makes RenderCup draw it grey. A
    // texture that fails to load is kept as an object, so users must ask IsLoaded as well as test
    // the pointer.
    if (m_bOwned[kind]) {
        std::snprintf(name, sizeof name, "%02d.gtx", kind + 1);
        m_pTexture = new CM3DTexture2(name, false);
        if (!m_pTexture->IsLoaded())
            GV_LOG_ERROR("[CTrophiesMenu] the trophy texture %s is missing or damaged", name);
    }
}

// Call this after any change of category or index; otherwise the name, won state and model would
// still belong to the previous trophy. It reads the model from its file again at each step.
void CTrophiesMenu::Select()
{
    m_nKind = cupIndex[m_nCategory][m_nIndex];
    m_bKindOwned = m_bOwned[m_nKind];
    m_nListCursor = m_nKind;
    LoadCup(m_nKind);
    PlaySound(SFX_BROWSE);
}

// Steps to the next trophy of the category and wraps at its end: in the clubs, index 9 goes to 0.
void CTrophiesMenu::OnItemMoveUp()
{
    m_nIndex = (m_nIndex + 1) % kCupCount[m_nCategory];
    Select();
}

// Steps back. Adding the count before subtracting one keeps the remainder from going negative:
// index 0 of 10 gives 9 % 10 = 9.
void CTrophiesMenu::OnItemMoveDown()
{
    m_nIndex = (m_nIndex + kCupCount[m_nCategory] - 1) % kCupCount[m_nCategory];
    Select();
}

// Next category. The index returns to 0 because the rows differ in length: index 9 of the clubs
// would land in the unused zeros of the nations' row.
void CTrophiesMenu::OnItemMoveLeft()
{
    m_nCategory = (m_nCategory + 1) % kCategories;
    m_nIndex = 0;
    Select();
}

// Previous category: with three of them, going two forward is the same as going one back, so 0
// gives 2.
void CTrophiesMenu::OnItemMoveRight()
{
    m_nCategory = (m_nCategory + 2) % kCategories;
    m_nIndex = 0;
    Select();
}

void CTrophiesMenu::OnItemPageDown()
{
    // Through all the kinds in order, the carousel and column following.
    SelectKind(m_nListCursor <= 0 ? kKinds - 1 : m_nListCursor - 1);
}

void CTrophiesMenu::OnItemPageUp()
{
    SelectKind(m_nListCursor >= kKinds - 1 ? 0 : m_nListCursor + 1);
}

// Finds the place of a kind in the table, so paging can cross categories: from 6, a club trophy,
// down to 5, the last of the nations. Stopping at kCupCount matters for kind 0, since the last
// match wins and the filling zeros of the awards would match too. An unlisted kind leaves the
// place as it was.
void CTrophiesMenu::SelectKind(int kind)
{
    for (int c = 0; c < kCategories; ++c)
        for (int i = 0; i < kCupCount[c]; ++i)
            if (cupIndex[c][i] == kind) {
                m_nCategory = c;
                m_nIndex = i;
            }
    Select();
}

// Returns to the main screen of the competition in progress, or to the game mode screen when there
// is none.
void CTrophiesMenu::GoBack()
{
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    const int kind = t && t->IsInTournament() ? t->GetCurTourType() : CL_NONE;
    if (kind == CL_MANAGER_CAREER)
        m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
    else if (kind == CL_PLAYER_CAREER)
        m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
    else if (kind != CL_NONE)
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0);
    else
        m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
}

// If the base update has led to another screen, nothing more is done here. Touch is handled before
// the fling, so a new drag stops a running fling in the same frame.
void CTrophiesMenu::Update()
{
    CMenu::Update();
    if (m_pFactory->GetCurMenuID() != MENU_TROPHIES)
        return;
    UpdateTouchTeamPage();
    if (m_bFling)
        UpdateTouchFlying();
    m_nAngle = (m_nAngle + kTurnStep) % kTurn;
}

// Follows one touch from press to lift. A press outside both areas starts no drag, and the test is
// repeated each frame, so a finger sliding into an area begins its drag there.
void CTrophiesMenu::UpdateTouchTeamPage()
{
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touchpad)
        return;
    const _TouchPoint p = touchpad->GetPosition();
    if (touchpad->IsPressed()) {
        if (!m_bDragging) {
            m_nDragKind = kTeamRect.Contain(p) ? DRAG_CAROUSEL : kPageRect.Contain(p) ? DRAG_COLUMN : DRAG_NONE;
            if (m_nDragKind == DRAG_NONE)
                return;
            m_StartPoint = m_Anchor = p;
            m_bDragging = true;
            m_bFling = false;
            m_nHeldFrames = 0;
            m_nDragStep = 0;
            m_nCarouselOffset = m_nColumnOffset = 0;
            return;
        }
        ++m_nHeldFrames;
        if (!touchpad->IsMoving())
            return;
        if (m_nDragKind == DRAG_CAROUSEL) {
            // Measured from the anchor, which moves along during a long drag, not from where the
            // finger came down. The addition below is a whole-number division: 0 for x from 161 to
            // 459, 1 from 460 and -1 from 160 down to 11.
            int offset = p.x - m_Anchor.x;
            // A little more the further the finger is from the middle, so a drag keeps up.
            if (std::abs(p.x - 290) > 20)
                offset += (p.x - 310) / 150;
            // m_nDragStep remembers the step already taken from this anchor, so one is taken at
            // most and is undone if the finger comes back. With the anchor at 200, x = 211 selects
            // the previous trophy and x = 210 selects the old one again.
            if (m_nDragStep == 0 && offset > kStepPixels) {
                OnItemMoveDown();
                m_nDragStep = 1;
            } else if (m_nDragStep == 0 && offset < -kStepPixels) {
                OnItemMoveUp();
                m_nDragStep = -1;
            } else if (m_nDragStep == 1 && offset <= kStepPixels) {
                OnItemMoveUp();
                m_nDragStep = 0;
            } else if (m_nDragStep == -1 && offset >= -kStepPixels) {
                OnItemMoveDown();
                m_nDragStep = 0;
            }
            // Makes the step final and allows another. With the anchor at 200 and the finger at
            // 283 the offset is 83, so the anchor moves to 274 and the offset becomes 9; two more
            // pixels take the next step.
            if (offset > kReanchorPixels) {
                m_Anchor.x = p.x - kReanchorKeep;
                offset = kReanchorKeep;
                m_nDragStep = 0;
            } else if (offset < -kReanchorPixels) {
                m_Anchor.x = p.x + kReanchorKeep;
                offset = -kReanchorKeep;
                m_nDragStep = 0;
            }
            // A step has already moved the icons one place by changing the index, so one step's
            // length is taken back from the offset to keep the strip under the finger.
            m_nCarouselOffset = m_nDragStep > 0 ? offset - kCarouselStep : m_nDragStep < 0 ? offset + kCarouselStep : offset;
        } else if (m_nDragKind == DRAG_COLUMN) {
            // Tests the offset stored at the last movement, as the new one is computed below.
            // Dragging up more than 22 pixels brings in the next category.
            if (m_nColumnOffset < -kColumnStepPixels) {
                OnItemMoveLeft();
                // Puts the offset at exactly 22 on the other side, as the new badge comes in from
                // there. The test asks for more than 22, so this does not step straight back.
                m_Anchor.y = p.y - kColumnStepPixels;
            } else if (m_nColumnOffset > kColumnStepPixels) {
                OnItemMoveRight();
                m_Anchor.y = p.y + kColumnStepPixels;
            }
            m_nColumnOffset = p.y - m_Anchor.y;
        }
        return;
    }
    if (!m_bDragging)
        return;
    // Lifted: a quick, long swipe goes on by itself.
    const int dx = p.x - m_StartPoint.x, dy = p.y - m_StartPoint.y;
    // The distance is taken from the first touch, so the moved anchors do not shorten it. Steps
    // made during the drag stay, and the fling adds its own from a zero offset.
    if (m_nHeldFrames <= kTrophyFlingFrames) {
        if (m_nDragKind == DRAG_CAROUSEL && std::abs(dx) > kTrophyFlingCarousel) {
            m_bFling = true;
            m_bFlingCarousel = true;
            m_bFlingReversed = dx < 0;
        } else if (m_nDragKind == DRAG_COLUMN && std::abs(dy) > kFlingColumn) {
            m_bFling = true;
            m_bFlingCarousel = false;
            m_bFlingReversed = dy < 0;
        }
        if (m_bFling)
            m_nStepsLeft = kTrophyFlingSteps;
    }
    m_bDragging = false;
    m_nDragKind = DRAG_NONE;
    m_nCarouselOffset = m_nColumnOffset = 0;
}

// Carries a fling on, one frame per call, by growing the offset until it fills a step, then moving
// the selection the way a drag in that direction would.
void CTrophiesMenu::UpdateTouchFlying()
{
    if (m_nStepsLeft <= 0 && m_nCarouselOffset == 0 && m_nColumnOffset == 0) {
        m_bFling = false;
        return;
    }
    const bool along = m_bFlingCarousel;
    const int unit = along ? kCarouselStep : kColumnStep;
    // Fast while two or more steps are left, about half as fast for the last one. A remainder
    // after that creeps on by single pixels, so it meets the step length exactly and the fling
    // ends with the offset at 0.
    int step = m_nStepsLeft >= 2 ? (along ? 9 : 10) : m_nStepsLeft == 1 ? (along ? 4 : 5) : 1;
    if (m_bFlingReversed)
        step = -step;
    int& offset = along ? m_nCarouselOffset : m_nColumnOffset;
    offset += step;
    if (std::abs(offset) > unit - 1) {
        if (m_nStepsLeft > 0)
            --m_nStepsLeft;
        // Keeps what went beyond the step, so the movement stays even. The remainder has the sign
        // of the offset, which makes this work for reversed flings too.
        offset %= unit;
        if (along) {
            if (m_bFlingReversed)
                OnItemMoveUp();
            else
                OnItemMoveDown();
        } else {
            if (m_bFlingReversed)
                OnItemMoveLeft();
            else
                OnItemMoveRight();
        }
    }
    if (m_nStepsLeft <= 0 && offset == 0)
        m_bFling = false;
}

void CTrophiesMenu::DrawTeamPage(CGraphics* g, int x, bool)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* box = GetLayout("carousel");
    const int bx = box ? box->x : 112, by = box ? box->y : 42, bw = box ? box->w : 360, bh = box ? box->h : 72;
    Panel(g, bx, by, bw, bh);
    ASprite* sheet = m_pFactory->GetMenuSprite(MENU_ASPRITE_TROPHIES, 0);
    const int n = kCupCount[m_nCategory];
    g->SetClip(bx + 2, by + 2, bw - 4, bh - 4);
    // The selected trophy's cell.
    const int cy = by + bh / 2;
    FillRounded(g, kCarouselCentreX - 30 + x, cy - 31, 60, 62, 4, kRowSelected);
    ChosenFrame(g, kCarouselCentreX - 30 + x, cy - 31, 60, 62);
    for (int i = 0; i < 7; ++i) {
        // Already left of the panel at rest, at 292 - 225 = 67, this icon would just slide further
        // out.
        if (i == 0 && m_nCarouselOffset < 0)
            continue;
        // Adding n again brings a negative remainder into range: index 0 with i = 0 and ten
        // trophies gives -3, then 7. Among six trophies the first and last cells show the same
        // one.
        const int index = ((m_nIndex + i - 3) % n + n) % n;
        const int kind = cupIndex[m_nCategory][index];
        const int cx = kCarouselCentreX + kIconSpacing * (i - 3) + m_nCarouselOffset + x;
        // The icons away from the middle are drawn smaller, as if further off.
        const float s = i == 3 ? 1.0f : 0.8f;
        const int size = int(kTrophyIconSize * s);
        if (sheet) {
            g->SetARGBColor(m_bOwned[kind] ? 0xFFFFFFFF : 0xFF5A6478);
            g->BeginScale(s, s, cx, cy);
            sheet->PaintFrame(g, kTrophyIconFrame + kind, cx - kTrophyIconSize / 2, cy - kTrophyIconSize / 2, 0);
            g->EndScale();
        } else {
            g->SetARGBColor(m_bOwned[kind] ? kGold : kTextDisabled);
            g->FillRect(cx - size / 2, cy - size / 2, size, size);
        }
    }
    g->ResetClip();
    char counter[16];
    std::snprintf(counter, sizeof counter, "%d/%d", m_nIndex + 1, n);
    Text(g, Font(FONT_SMALL), counter, bx + bw - 8, by + 10, CGraphics::RIGHT | CGraphics::VCENTER, kTextSecondary);
    g->SetARGBColor(0xFFFFFFFF);
}

void CTrophiesMenu::DrawTeamPageTitle(CGraphics* g, int, int)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* box = GetLayout("column");
    const int bx = box ? box->x : 8, by = box ? box->y : 42, bw = box ? box->w : 96, bh = box ? box->h : 206;
    Panel(g, bx, by, bw, bh);
    ASprite* sheet = m_pFactory->GetMenuSprite(MENU_ASPRITE_TROPHIES, 0);
    const int cx = bx + bw / 2, cy = by + 84;
    g->SetClip(bx + 2, by + 2, bw - 4, bh - 40);
    // The previous and next categories above and below, fainter; the current one in the middle.
    for (int i = -2; i <= 2; ++i) {
        // Five places for three categories, so the neighbours repeat: from category 0, both -2 and
        // 1 give category 1. With the default layout the outer two are centred at 2 and 250,
        // outside the clip from 44 to 210, and come into view as the column is dragged.
        const int c = ((m_nCategory + i) % kCategories + kCategories) % kCategories;
        const int y = cy + 62 * i + m_nColumnOffset;
        const int alpha = i == 0 ? 0xFF : (std::abs(i) == 1 ? 0x90 : 0x40);
        const float s = i == 0 ? 1.0f : 0.75f;
        if (sheet) {
            g->SetARGBColor((uint32_t(alpha) << 24) | 0xFFFFFF);
            g->BeginScale(s, s, cx, y);
            sheet->PaintFrame(g, kBadgeFrame + c, cx - kTrophyIconSize / 2, y - kTrophyIconSize / 2, 0);
            g->EndScale();
        }
    }
    g->ResetClip();
    // The current category's name at the column's foot.
    FitLabel(g, Font(FONT_SMALL), Font(FONT_SMALL), StringInGame::GetText(kTrophiesName[m_nCategory]), cx,
             by + bh - 18, bw - 8, true, kGold);
    g->SetARGBColor(0xFFFFFFFF);
}

void CTrophiesMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    CMenu::DrawTitle(g, t && t->IsInTournament() ? kTitleInCompetition : kTrophyCaseTitle);
    DrawTeamPage(g, 0, true);
    DrawTeamPageTitle(g, 0, 30);

    // The stand the model turns on.
    const MenuLayoutEntry* model = GetLayout("model");
    const int mx = model ? model->x : 112, my = model ? model->y : 120, mw = model ? model->w : 156,
              mh = model ? model->h : 128;
    FillRounded(g, mx + 16, my + mh - 14, mw - 32, 10, 4, m_bKindOwned ? 0xFF2D4F86 : 0xFF1A2A44);

    const MenuLayoutEntry* box = GetLayout("details");
    const int bx = box ? box->x : 276, by = box ? box->y : 120, bw = box ? box->w : 196, bh = box ? box->h : 128;
    Panel(g, bx, by, bw, bh);
    const int pad = 8, tw = bw - 2 * pad;
    // The name in the one bold font every trophy's takes, a long one on two lines.
    const char* name = StringInGame::GetText(NameText(m_nKind));
    const uint32_t nameColour = m_bKindOwned ? kGold : kText;
    FitLabel(g, Font(FONT_LABEL), Font(FONT_LABEL), name, bx + pad, by + 21, tw, false, nameColour);
    // The tournament is tested as well because the flag is a snapshot, while the details are asked
    // for afresh on each draw.
    if (m_bKindOwned && t) {
        const STrophyInfo info = t->GetTrophyInfo(m_nKind);
        Text(g, Font(FONT_SMALL), kWonWithText, bx + pad, by + 46, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        m_pFactory->DrawFlag(g, info.teamId, bx + pad, by + 56);
        if (const char* team = CDataBase::GetTeamName(info.teamId))
            FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), team, bx + pad + 54, by + 72, tw - 54, false, kText);
        char line[96];
        // The limit keeps to the four length texts, 22 to 25; a value of 4 would show 26, the
        // first difficulty text. The difficulty below is held to its five texts, 26 to 30, in the
        // same way.
        std::snprintf(line, sizeof line, "%s: %s", StringInGame::GetText(kLengthLabel),
                      StringInGame::GetText(kTrophyLengthText + (info.timeType < 4 ? info.timeType : 3)));
        Text(g, Font(FONT_SMALL), line, bx + pad, by + 100, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        std::snprintf(line, sizeof line, "%s: %s", StringInGame::GetText(kDifficultyLabel),
                      StringInGame::GetText(kTrophyDifficultyText + (info.difficulty < 5 ? info.difficulty : 4)));
        Text(g, Font(FONT_SMALL), line, bx + pad, by + 116, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    } else {
        Page(g, Font(FONT_SMALL), StringInGame::GetText(kNotWonText), bx + pad, by + 46, tw, CGraphics::LEFT, 2,
             kTextSecondary);
    }

    // The stepping buttons, and the category button: the name of the category shown (a press
    // steps to the next).
    DrawStepButton(g, "previous", true);
    DrawStepButton(g, "following", false);
    const int category = FindArea("category");
    if (const MenuLayoutEntry* e = GetAreaLayout(category)) {
        Row(g, e->x, e->y, e->w, e->h, IsAreaHeld(category));
        g->SetARGBColor(kTeal);
        FitLabel(g, Font(FONT_SMALL), Font(FONT_SMALL),
                 StringInGame::GetText(CategoryButtonText()), e->x + e->w / 2,
                 e->y + e->h / 2, e->w - 8, true, kText);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

// Draws the model over the menu: depth is cleared first so that nothing drawn earlier hides it.
// Without a model, device or camera it leaves the drawing state untouched.
void CTrophiesMenu::RenderCup()
{
    if (!m_pModel || !m_p3DDevice || !m_pGame)
        return;
    GL3DCamera* camera = m_pGame->GetGLCamera();
    if (!camera)
        return;
    camera->SetLookAt(GLTvec3D(0, Fixed(0.3f), Fixed(1.0f)), GLTvec3D(0, 0, 0));
    camera->ApplyTransform();
    M3DDraw_ClearDepth();
    M3DDraw_DepthTest(true);
    M3DDraw_Culling(false);
    M3DLight light{};
    light.direction[0] = 0;
    light.direction[1] = -10;
    light.direction[2] = 50;
    // Decided by the texture and not by the won flag, so a won trophy whose texture failed to load
    // appears as the grey shape.
    const bool textured = m_pTexture && m_pTexture->IsLoaded();
    // Won: the texture's colours under a white light; not won: a dull grey shape.
    const float diffuse = textured ? 0.85f : 0.16f, ambient = textured ? 0.45f : 0.1f;
    for (int c = 0; c < 3; ++c) {
        light.diffuse[c] = Fixed(0.8f);
        light.ambient[c] = 0;
        light.specular[c] = Fixed(1.0f);
        light.matAmbient[c] = Fixed(ambient);
        light.matDiffuse[c] = Fixed(diffuse);
        light.matEmission[c] = Fixed(textured ? 0.08f : 0.03f);
        light.matSpecular[c] = Fixed(textured ? 0.3f : 0.08f);
    }
    light.diffuse[3] = light.ambient[3] = light.specular[3] = Fixed(1.0f);
    light.matAmbient[3] = light.matDiffuse[3] = light.matEmission[3] = light.matSpecular[3] = Fixed(1.0f);
    M3DDraw_Light(light);
    const float s = ModelScale(m_nKind);
    // Over the middle of its stand.
    const M3DXVector3 at(int(std::lround(-0.38f * 4096)), int(std::lround(ModelLift(m_nKind) * 4096)), -4 * 4096);
    const M3DXVector3 scale(int(std::lround(s * 4096)), int(std::lround(s * 4096)), 24 * 4096);
    // Being pushed last, the turn acts on the model first, then the scale, then the move, so it
    // spins about its own axis. The three pushes must match the count given to PopMatrix.
    m_p3DDevice->PushAndTranslate(&at);
    m_p3DDevice->PushAndScale(&scale);
    m_p3DDevice->PushAndRotateY(m_nAngle << 4);
    M3DDraw_Texturing(textured);
    const int32_t shade = textured ? 65536 : Fixed(0.3f);
    M3DDraw_Colour(shade, shade, shade, 65536);
    m_pModel->Draw(textured ? m_pTexture : nullptr, nullptr);
    m_p3DDevice->PopMatrix(3);
    M3DDraw_LightOff();
    // Puts depth testing and texturing back for the flat drawing that follows; with texturing left
    // off after a grey trophy, sprites would lose their images.
    M3DDraw_DepthTest(false);
    M3DDraw_Texturing(true);
}
