/*
 * Fills the groups of a new cup from a pool of team ids, by hand or at random, and creates the
 * tournament once the draw is full. OnEnter prepares the slots, four to a group in one flat list,
 * the pool for random picks and the matrix that browsing walks. GoNext and RandomAll both write
 * the slots and must keep m_aChosen and m_nMyTeam in step with them, since those tell which teams
 * are taken and which is the player's. STATE_COMPLETE turns the next GoNext from placing a team
 * into creating the tournament.
 */
#include "screens/menu/ManualGroupMenu.h"

#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/SaveVector.h"
#include "competition/TeamGroup.h"
#include "competition/TeamMatrix.h"
#include "competition/Tournament.h"
#include "engine/FMath.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "screens/menu/CupLeagueDraw.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_MANUAL_GROUP, CManualGroupMenu);

namespace {

constexpr int kManualGroupTitleText = 1428, kRandomText = 31, kYouText = 1611;
// Indexed by the slot within the group, so the order here must match items 0 to 3.
const char* const kSlotAreas[4] = {"slot0", "slot1", "slot2", "slot3"};

} // namespace

CManualGroupMenu::CManualGroupMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bBackShown = true;
    m_bNextShown = true;
    m_nMyTeam = kEmpty;
    // Paging takes the group modulo this count, so it has to be nonzero even before OnEnter sets
    // the real one.
    m_nGroupCount = 8;
}

CManualGroupMenu::~CManualGroupMenu() { delete m_pTeamMatrix; }

// Gives -1 when there is no matrix, as after OnExit; callers test for a negative id before casting
// it to uint16_t.
int CManualGroupMenu::GetCurTeam() const { return m_pTeamMatrix ? m_pTeamMatrix->GetCurTeam() : -1; }

void CManualGroupMenu::OnEnter()
{
    SetupBackground();
    m_aSlots.clear();
    m_aChosen.clear();
    m_aPool.clear();
    m_nCurrentItem = 0;
    m_nItemCount = 10;
    m_nNextButtonKind = STATE_DRAWING;
    m_nPressedButton = BUTTON_NONE;
    m_nSlot = 0;
    m_nGroup = 0;
    m_nMyTeam = kEmpty;
    m_nRandomFlash = 0;
    // Entering again without an OnExit in between would otherwise leak the previous matrix.
    delete m_pTeamMatrix;
    m_pTeamMatrix = nullptr;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    // Without a tournament the screen falls back to the world cup's setup, which the default case
    // below also gives to the remaining kinds.
    const int kind = t ? t->GetCurTourType() : CL_WORLD_CUP;
    m_bClubs = 0;
    switch (kind) {
    case CL_CHAMPIONS_CUP: {
        m_nGroupCount = 8;
        m_bClubs = 1;
        // Every club the matrix offers: the leagues of areas 5-10 and the other clubs.
        for (int id = 69; id <= 182; ++id)
            m_aPool.insert(uint16_t(id));
        // Ids 240 to 243 are left out, so this range adds 19 teams to the 114 above: 133
        // candidates for 32 slots. The highest id, 245, stays below kEmpty (250), so no pool team
        // can be mistaken for an empty slot.
        for (int id = 223; id <= 245; ++id)
            if (id < 240 || id > 243)
                m_aPool.insert(uint16_t(id));
        m_pTeamMatrix = new CTeamMatrix(CL_CHAMPIONS_CUP);
        break;
    }
    case CL_EURO_CUP:
        m_nGroupCount = 4;
        for (int id = 0; id <= 31; ++id)
            m_aPool.insert(uint16_t(id));
        m_pTeamMatrix = new CTeamMatrix(CL_EURO_CUP);
        break;
    default:
        m_nGroupCount = 8;
        for (int id = 0; id <= 59; ++id)
            m_aPool.insert(uint16_t(id));
        m_pTeamMatrix = new CTeamMatrix(CL_WORLD_CUP);
        break;
    }
    // Slot i of group g sits at g * 4 + i; eight groups make 32 slots and four make 16. This must
    // follow the switch, which sets the group count.
    m_aSlots.assign(size_t(m_nGroupCount) * 4, kEmpty);
    ResetFocus();
}

void CManualGroupMenu::OnExit()
{
    delete m_pTeamMatrix;
    m_pTeamMatrix = nullptr;
}

// A list with no slots counts as not full, so nothing can be confirmed before OnEnter has laid the
// slots out.
bool CManualGroupMenu::IsAllTeamSelect() const
{
    for (uint16_t s : m_aSlots)
        if (s == kEmpty)
            return false;
    return !m_aSlots.empty();
}

bool CManualGroupMenu::IsAllTeamUnSelect() const
{
    for (uint16_t s : m_aSlots)
        if (s != kEmpty)
            return false;
    return true;
}

// Fills the empty slots in order with random teams not yet placed, leaving those placed by hand
// where they are. On a full draw it changes nothing.
void CManualGroupMenu::RandomAll()
{
    std::set<uint16_t> candidates;
    for (uint16_t id : m_aPool)
        if (!m_aChosen.count(id))
            candidates.insert(id);
    // Read before the loop, because the first team drawn becomes the player's and would hide that
    // nothing had been placed by hand.
    const bool noneByHand = m_nMyTeam == kEmpty;
    for (uint16_t& slot : m_aSlots) {
        if (slot != kEmpty || candidates.empty())
            continue;
        const uint16_t team = PickARandomElementOfSet(candidates);
        if (m_nMyTeam == kEmpty)
            m_nMyTeam = team;
        slot = team;
        m_aChosen.insert(team);
        candidates.erase(team);
    }
    if (noneByHand) {
        // The player's team was drawn too: every team lands in a random group.
        for (size_t i = m_aSlots.size(); i > 1; --i) {
            const size_t j = size_t(Math::Random(int(i) - 1)); // 0..i-1
            std::swap(m_aSlots[i - 1], m_aSlots[j]);
        }
    }
}

void CManualGroupMenu::OnItemMoveDown()
{
    // The item acted on is the one after the current: with m_nCurrentItem at 3, this step reaches
    // 4 and runs the random fill. Item 9 has no branch here, since placing is GoNext's work.
    const int item = m_nCurrentItem + 1;
    m_nCurrentItem = item;
    if (item >= 0 && item < 4) {
        m_nSlot = item;
    } else if (item == ITEM_RANDOM) {
        RandomAll();
        // DrawItems takes one off per draw, so the button stays lit for two draws.
        m_nRandomFlash = 2;
        if (IsAllTeamSelect()) {
            m_nNextButtonKind = STATE_COMPLETE;
            m_nPressedButton = BUTTON_NEXT;
        }
    } else if (item == ITEM_TEAM_PREV) {
        // The move names run opposite to the items: "previous team" calls OnMoveDown, which steps
        // the matrix back a column, and "previous row" calls OnItemMoveRight, which steps it back
        // a row.
        OnMoveDown();
    } else if (item == ITEM_TEAM_NEXT) {
        OnMoveUp();
    } else if (item == ITEM_ROW_PREV) {
        OnItemMoveRight();
    } else if (item == ITEM_ROW_NEXT) {
        OnItemMoveLeft();
    }
}

void CManualGroupMenu::OnMoveUp()
{
    PlaySound(SFX_BROWSE);
    if (m_pTeamMatrix)
        m_pTeamMatrix->IncCol();
}

void CManualGroupMenu::OnMoveDown()
{
    PlaySound(SFX_BROWSE);
    if (m_pTeamMatrix)
        m_pTeamMatrix->DecCol();
}

void CManualGroupMenu::OnItemMoveLeft()
{
    PlaySound(SFX_BROWSE);
    if (m_pTeamMatrix)
        m_pTeamMatrix->IncRow();
}

void CManualGroupMenu::OnItemMoveRight()
{
    PlaySound(SFX_BROWSE);
    if (m_pTeamMatrix)
        m_pTeamMatrix->DecRow();
}

void CManualGroupMenu::OnItemPageDown() { m_nGroup = (m_nGroup + 1) % m_nGroupCount; }
// Adding the count before taking one off keeps the value from going negative: from group 0 of 8 it
// gives 7 % 8, the last group.
void CManualGroupMenu::OnItemPageUp() { m_nGroup = (m_nGroup + m_nGroupCount - 1) % m_nGroupCount; }

void CManualGroupMenu::GoNext()
{
    // Both tests are needed. After GoBack reopens a full draw the slots are still full but the
    // state is STATE_DRAWING, and then this press must place a team instead of creating the
    // tournament.
    if (IsAllTeamSelect() && m_nNextButtonKind == STATE_COMPLETE) {
        m_nPressedButton = BUTTON_NONE;
        CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
        if (t && t->GetCurTournament()) {
            t->InitTournament(m_aSlots, uint16_t(m_nMyTeam));
            // Saving comes after InitTournament so that the save holds the new draw.
            t->SaveTournament();
        }
        m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0);
        return;
    }
    m_nPressedButton = BUTTON_NONE;
    const int team = GetCurTeam();
    // Refusing a team that is already placed keeps it from appearing in two slots. The sign test
    // comes first because -1 cast to uint16_t would look like an ordinary unplaced id.
    if (team >= 0 && !m_aChosen.count(uint16_t(team))) {
        // Group 2 and slot 1 give index 9, the second slot of group C.
        const size_t s = size_t(m_nGroup * 4 + m_nSlot);
        if (s < m_aSlots.size()) {
            const uint16_t old = m_aSlots[s];
            // The first team placed becomes the player's, and replacing the player's team hands
            // that role to the newcomer. Otherwise m_nMyTeam would name a team no longer in the
            // draw.
            if (m_nMyTeam == kEmpty || old == m_nMyTeam)
                m_nMyTeam = team;
            // The replaced team becomes free again, both for placing by hand and for the random
            // fill.
            if (old != kEmpty)
                m_aChosen.erase(old);
            m_aChosen.insert(uint16_t(team));
            m_aSlots[s] = uint16_t(team);
        }
    }
    // Tested even when nothing was placed, so a reopened full draw returns to STATE_COMPLETE when
    // the browsed team is already in it.
    if (IsAllTeamSelect()) {
        m_nNextButtonKind = STATE_COMPLETE;
        m_nPressedButton = BUTTON_NEXT;
    }
}

// Goes back one stage per press. From a complete draw the first press reopens it with its teams
// kept, the second empties the slots, and the third leaves for the settings.
void CManualGroupMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (IsAllTeamUnSelect()) {
        CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
        m_pFactory->SetFactoryMode(t && t->IsLeague() ? FACTORY_MODE_LEAGUES : FACTORY_MODE_CUPS);
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_SETTINGS, 0, 0);
        return;
    }
    if (m_nNextButtonKind == STATE_COMPLETE) {
        m_nNextButtonKind = STATE_DRAWING;
        return;
    }
    m_aSlots.assign(size_t(m_nGroupCount) * 4, kEmpty);
    m_aChosen.clear();
    m_nMyTeam = kEmpty;
    m_nNextButtonKind = STATE_DRAWING;
}

bool CManualGroupMenu::IsAreaFocusable(int area) const
{
    if (!CMenu::IsAreaFocusable(area))
        return false;
    // The same row count decides whether DrawItems draws the neighbouring rows, so the focus
    // cannot land on an arrow with nothing to step to.
    if (area == FindArea("areaprev") || area == FindArea("areanext"))
        return m_pTeamMatrix && m_pTeamMatrix->GetRowCount() > 1;
    return true;
}

void CManualGroupMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    CMenu::DrawTitle(g, kManualGroupTitleText);
    char buf[48];

    // The random button, lit for a moment after a fill.
    if (const MenuLayoutEntry* e = GetAreaLayout(FindArea("random"))) {
        // Worked out before the countdown below, so a count of 1 still gives one lit draw.
        const bool lit = m_nRandomFlash > 0 || GetFocusArea() == FindArea("random");
        if (m_nRandomFlash > 0)
            --m_nRandomFlash;
        AccentButton(g, e->x, e->y, e->w, e->h, kTeal, lit);
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(kRandomText), e->x + e->w / 2,
                 e->y + e->h / 2, e->w - 8, true, kText);
    }

    // The wheel: the matrix's row in force with its neighbours.
    if (m_pTeamMatrix) {
        const int rows = m_pTeamMatrix->GetRowCount();
        for (int i = -1; i <= 1; ++i) {
            if (rows <= 1 && i != 0)
                continue;
            // The rows land at y 100, 142 and 184, with the current one in the middle.
            const int y = 142 + 42 * i;
            Row(g, 8, y, 112, 40, i == 0);
            // GetRowId is already a text id, while a neighbour's title is an offset from
            // kFirstArea.
            const int text = i == 0 ? m_pTeamMatrix->GetRowId() : MenuText::kFirstArea + m_pTeamMatrix->GetRowTitle(i);
            FitLabel(g, Font(i == 0 ? FONT_LABEL : FONT_SMALL), Font(FONT_SMALL), StringInGame::GetText(text), 64, y + 20,
                     104, true, i == 0 ? kText : kTextSecondary);
        }
        if (rows > 1) {
            std::snprintf(buf, sizeof buf, "%d/%d", m_pTeamMatrix->GetCurRow(), rows);
            Text(g, Font(FONT_SMALL), buf, 64, 228, CGraphics::HCENTER | CGraphics::TOP, kTextSecondary);
        }
        // The carousel: placed teams dimmed.
        // The browsed team between its two neighbours, clear of the arrows.
        for (int i = -1; i <= 1; ++i) {
            const int team = m_pTeamMatrix->GetCurIndex(i);
            // The three flags start at x 180, 252 and 324.
            const int x = 276 + 72 * i - 24;
            m_pFactory->DrawFlag(g, team, x, 48);
            if (team >= 0 && m_aChosen.count(uint16_t(team))) {
                g->SetARGBColor(0x99000000);
                g->FillRect(x, 48, CMenuFactory::kFlagW, CMenuFactory::kFlagH);
            }
            // The browsed flag's mark is teal: gold is the keyboard's frame alone.
            if (i == 0) {
                g->SetARGBColor(kTeal);
                g->DrawRect(x - 3, 45, 53, 38);
            }
            g->SetARGBColor(0xFFFFFFFF);
        }
        std::snprintf(buf, sizeof buf, "%d/%d", m_pTeamMatrix->GetCurCol(), m_pTeamMatrix->GetColCount());
        Text(g, Font(FONT_SMALL), buf, 466, 44, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);
        const int team = m_pTeamMatrix->GetCurTeam();
        const char* name = team >= 0 ? CDataBase::GetTeamName(team) : "";
        Text(g, Font(FONT_SMALL), name ? name : "", 276, 84, CGraphics::HCENTER | CGraphics::TOP, kTextSecondary);
    }
    for (const char* arrow : {"teamprev", "teamnext"})
        if (const MenuLayoutEntry* e = GetAreaLayout(FindArea(arrow))) {
            const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
            g->SetARGBColor(kTeal);
            // The fifth letter tells the two names apart: 'p' in "teamprev" points left, 'n' in
            // "teamnext" points right.
            if (arrow[4] == 'p')
                g->FillTriangle(cx + 6, cy - 9, cx + 6, cy + 9, cx - 6, cy);
            else
                g->FillTriangle(cx - 6, cy - 9, cx - 6, cy + 9, cx + 6, cy);
            g->SetARGBColor(0xFFFFFFFF);
        }

    // The group shown and its four slots.
    if (const MenuLayoutEntry* e = GetLayout("group")) {
        Panel(g, *e);
        // Group 0 shows as A; with eight groups the last is H.
        std::snprintf(buf, sizeof buf, "%s %c", StringInGame::GetText(MenuText::kGroup), 'A' + m_nGroup);
        Text(g, Font(FONT_BUTTON), buf, e->x + e->w / 2, e->y + 16, CGraphics::HCENTER | CGraphics::VCENTER, kText);
        for (const char* arrow : {"prevgroup", "nextgroup"})
            if (const MenuLayoutEntry* a = GetAreaLayout(FindArea(arrow))) {
                const int cx = a->x + a->w / 2, cy = a->y + a->h / 2;
                g->SetARGBColor(kTeal);
                if (arrow[0] == 'p')
                    g->FillTriangle(cx + 6, cy - 8, cx + 6, cy + 8, cx - 6, cy);
                else
                    g->FillTriangle(cx - 6, cy - 8, cx - 6, cy + 8, cx + 6, cy);
                g->SetARGBColor(0xFFFFFFFF);
            }
    }
    for (int i = 0; i < 4; ++i) {
        const MenuLayoutEntry* e = GetAreaLayout(FindArea(kSlotAreas[i]));
        if (!e)
            continue;
        const size_t s = size_t(m_nGroup * 4 + i);
        // An index past the slots reads as empty, so drawing before OnEnter has laid them out
        // shows dashes.
        const uint16_t team = s < m_aSlots.size() ? m_aSlots[s] : kEmpty;
        Row(g, e->x, e->y, e->w, e->h, i == m_nSlot);
        if (i == m_nSlot) {
            g->SetARGBColor(kTeal);
            g->FillRect(e->x + 1, e->y + 4, 3, e->h - 8);
            g->SetARGBColor(0xFFFFFFFF);
        }
        if (team != kEmpty) {
            // The team's short name on a tag, its name beside it, "you" under the player's.
            const char* abbr = CDataBase::GetTeamAbbrName(team);
            FillRounded(g, e->x + 8, e->y + 8, 32, e->h - 16, 3, kPanelBorder);
            Text(g, Font(FONT_SMALL), abbr ? abbr : "", e->x + 24, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
                 kText);
            const char* name = CDataBase::GetTeamName(team);
            const bool my = team == m_nMyTeam;
            // The player's team moves its name up to y + 14 to leave room for the "you" line at y
            // + 30; other names are centred in the row.
            FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), name ? name : "", e->x + 46, e->y + (my ? 14 : e->h / 2),
                     e->w - 52, false, my ? kGold : kText);
            if (my)
                Text(g, Font(FONT_SMALL), kYouText, e->x + 46, e->y + 30, CGraphics::LEFT | CGraphics::VCENTER, kGold);
        } else {
            Text(g, Font(FONT_BODY), "-", e->x + 46, e->y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER, kTextDisabled);
        }
    }
}
