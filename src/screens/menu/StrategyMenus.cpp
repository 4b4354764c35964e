/*
 * Lets a side choose its formation and mentality before or during a match, and lets the editor
 * change a team's stored formation. The strategy and tactics pages start from the formation in the
 * device's match info and the mentality on the side's team, and GoNext writes the choice back
 * there. Scrolling can already load a formation into the team through the shared preview, so
 * GoBack reloads the committed one. The editor page works on a database team instead, keeping its
 * choice in its own fields until GoNext saves it. In an online session the leader's committed
 * values are also copied into the line-up record, so a commit has to come before that copy.
 */
#include "screens/menu/StrategyMenus.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/menu/FormationPreview.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShapes.h"
#include "engine/MenuStyle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_STRATEGY, CStrategyMenu);
GV_MENU_SCREEN(MENU_STRATEGY_TACTICS, CStrategyTacticsMenu);
GV_MENU_SCREEN(MENU_TRANSFER_STRATEGY, CTransferStrategyMenu);

// Scrolling the strategy list fills these two as a pair: the last id gets the formation before the
// step, the current id the one after it. GoNext makes them equal. -1 stands until the first
// scroll.
int g_nCurEditFormationID = -1;
int g_nLastEditFormationID = -1;

using namespace MenuStyle;

namespace StrategyPages {

// Percentages indexed by mentality 0..4, so 2 is the even 50%. An index from outside has to go
// through ValidMentality first, because the array has no entry for anything else.
const int AttackDegree[5] = {0, 30, 50, 70, 100};

CFont* AppFont(int i)
{
    IGameApp* app = GameApp();
    return app ? app->GetFont(i) : nullptr;
}
// Tells the strategy page how it is being entered: at 11 its OnEnter keeps the offsets saved
// earlier instead of taking a new snapshot. OnItemPageDown sets 22 before it opens the tuning
// page.
int g_nPageMarker = 0;
// The choice passed to the tuning page. Both values have to be set before ChangeMenu opens that
// page; mentality 2 is the middle of 0..4.
int g_nHandOverFormation = 0;
int g_nHandOverMentality = 2;

// Null whenever the game or its AI manager is absent, so callers test the result before touching
// the match info.
CDevice* Device(IGameApp* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetDevice() : nullptr;
}

// Walks game, AI manager and team manager, giving null at the first one that is absent. The pages
// can be drawn without a match team, which is why callers check.
CTeam* SideTeam(IGameApp* game, int side)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    return tm ? tm->GetTeam(side) : nullptr;
}

// Decides in a fixed order which side the user plays: a running online session first, then the
// career offer modes, which are always side 0, then the current ruler's home or away side. Without
// any of these it is side 0.
int LocalSide(CMenuFactory* factory)
{
    IScreensApp* game = factory ? factory->GetGame() : nullptr;
    CMultiPlayerManager3* mp = game ? game->GetMultiPlayerManager() : nullptr;
    // A manager without a current state does not count as a session; the choice then falls through
    // to the offer and tournament rules below.
    if (mp && mp->GetCurMPState())
        return CMultiPlayerManager3::LocalUserSide(mp);
    const int mode = factory ? factory->GetFactoryMode() : FACTORY_MODE_NONE;
    // The range test relies on the three offer modes having consecutive values in the enum.
    if (mode >= FACTORY_MODE_BAL_OFFER_1 && mode <= FACTORY_MODE_BAL_OFFER_3)
        return 0;
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!t || !t->IsInTournament() || !ruler)
        return 0;
    return ruler->IsHomeTeam() ? 0 : 1;
}

// The formation last written to the match info, not the one under a page's cursor. GoBack uses it
// to undo a scroll.
int CommittedFormation(IGameApp* game, int side)
{
    CDevice* device = Device(game);
    const int f = device ? device->m_NewMatchInfo.formation[side & 1] : 0;
    // An index outside 0..kFormations-1 becomes formation 0, so the result can be used to look up
    // a formation record or as the top of the list.
    return f >= 0 && f < kFormations ? f : 0;
}

// Replaces a bad value with the middle rather than clamping it to the nearest end: 7 gives 2, not
// 4.
int ValidMentality(int mentality) { return mentality >= 0 && mentality <= 4 ? mentality : 2; }

bool InPlayerCareer()
{
    CTournament* t = CTournament::GetTournament();
    return t && t->IsInTournament() && t->GetCurTourType() == CL_PLAYER_CAREER;
}

// Says whether this device may edit the side. Play without a session, relay mode and a session
// without a state all count as leading, so only a state that denies it locks the page.
bool IsTeamLeader(CMultiPlayerManager3* mp)
{
    if (!mp || mp->GetNetworkMode() == NETWORK_RELAY)
        return true;
    CMPM3State* state = mp->GetCurMPState();
    return !state || state->IsTeamLeader() != 0;
}

// Copies the committed choice into the session's line-up record. It reads the match info and the
// team, not the page's cursor, so a page has to commit before calling it. Outside the sub-main
// state, or without a device, nothing is written.
void UpdateDataFromMPManager(CMultiPlayerManager3* mp, IGameApp* game, int side)
{
    if (!mp)
        return;
    // The cast gives null for a missing state as well as for one of another type, so both end
    // here.
    auto* state = dynamic_cast<CMPM3State_SubMain*>(mp->GetCurMPState());
    if (!state)
        return;
    CDevice* device = Device(game);
    if (!device)
        return;
    // Only the side's leader speaks for it.
    if (!IsTeamLeader(mp))
        return;
    // The line-up record carries formation, mentality and the eleven's tuned places where the
    // state reads them.
    uint16_t* record = state->IsParent() ? state->HostRecord(side) : state->ChildRecord();
    // Words 27 and 28 take formation and mentality; words 29 to 39 take one packed offset per
    // player. Readers of the record depend on these positions.
    record[27] = uint16_t(device->m_NewMatchInfo.formation[side & 1]);
    record[28] = uint16_t(device->m_NewMatchInfo.mentality[side & 1]);
    if (CTeam* team = SideTeam(game, side))
        for (int i = 0; i < 11; ++i) {
            const CPlayer* p = team->GetPlayer(i);
            // Each offset has to fit a signed byte, as two share one 16-bit word. The masks keep a
            // negative value's sign bits out of the other half: dx -3 and dz 5 pack to 0xFD05, and
            // a reader has to sign-extend each byte.
            const int dx = std::clamp<int>(p->m_iTuneOffset[0], -128, 127);
            const int dz = std::clamp<int>(p->m_iTuneOffset[1], -128, 127);
            record[29 + i] = uint16_t((dx & 0xFF) << 8 | (dz & 0xFF));
        }
}

// Handles Back while the session is paused outside a match: it ends the session and opens the
// group list. True means the menu has already been changed and the caller must stop; false leaves
// everything untouched for the caller's usual way back.
bool LeaveMultiPlayerOnBack(CMenu* menu, CMultiPlayerManager3* mp, IScreensApp* game, CMenuFactory* factory)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    // A null game also gives a null ai, so the test on ai shields the later use of game. The order
    // of the conditions matters.
    if (!mp || !ai || !ai->IsPaused() || game->GetCurrenGameState() == CGameState::GS_MATCH)
        return false;
    factory->SetFactoryMode(FACTORY_MODE_NONE);
    ai->SetPaused(0, ai->GetPausingDevice());
    // The menu drops its pointer before the game releases the manager, so it does not go on
    // holding one to a released object.
    menu->SetMultiPlayerManager(nullptr);
    game->ReleaseMultiPlayerManager();
    factory->ChangeMenu(MENU_MP_GROUP_LIST, 0, 0);
    return true;
}

// Takes a snapshot of the eleven's tuned places for RestoreOffsets. Without a team it stores
// zeros, so the snapshot never keeps values from an earlier entry.
void SaveOffsets(CTeam* team, Offsets& out)
{
    for (int i = 0; i < 11; ++i) {
        CPlayer* p = team ? team->GetPlayer(i) : nullptr;
        out.v[i][0] = int16_t(p ? p->m_iTuneOffset[0] : 0);
        out.v[i][1] = int16_t(p ? p->m_iTuneOffset[1] : 0);
    }
}

// Unlike SaveOffsets this does nothing without a team. It writes both axes of players 0 to 10,
// overwriting any tuning done since the snapshot.
void RestoreOffsets(CTeam* team, const Offsets& in)
{
    if (!team)
        return;
    for (int i = 0; i < 11; ++i) {
        team->GetPlayer(i)->m_iTuneOffset[0] = in.v[i][0];
        team->GetPlayer(i)->m_iTuneOffset[1] = in.v[i][1];
    }
}

// Builds the shown label from the digits of the formation's stored one: "442" becomes "4 - 4 - 2"
// when spaced, otherwise "4-4-2". Without a device the text is empty, so out needs room for at
// least the terminator.
void FormationLabel(IGameApp* game, int formation, char* out, int size, bool spaced)
{
    out[0] = 0;
    CDevice* device = Device(game);
    if (!device)
        return;
    const char* label = device->GetTeamFormationInfo(formation)->GetLabel();
    int n = 0;
    // Stops at the first character that is not a digit and after four digits at the latest. Four
    // digits with three wide separators take 13 characters plus the terminator, which the callers'
    // 32-byte buffers hold.
    for (int i = 0; i < 4 && label[i] >= '0' && label[i] <= '9'; ++i) {
        if (i > 0)
            n += std::snprintf(out + n, size_t(size - n), spaced ? " - " : "-");
        n += std::snprintf(out + n, size_t(size - n), "%c", label[i]);
        if (n >= size - 1)
            break;
    }
}

// Colours for the roles DrawFormationPreview assigns by player index: 1 for defenders, 2 for
// midfielders, and the default for those in front of them.
uint32_t RoleColour(int role)
{
    switch (role) {
    case 0: return 0xFFF2C230; // keeper: gold, readable on the grass
    case 1: return 0xFF0096FF;
    case 2: return 0xFF00D000;
    default: return 0xFFFF3B30;
    }
}

// Draws a pitch lying on its side, goals left and right, with the markings scaled from w and h
// inside a 4 px border. The colour is left at opaque white, as the other drawing helpers here
// leave it.
void DrawPitch(CGraphics* g, int x, int y, int w, int h)
{
    FillRounded(g, x, y, w, h, 4, 0xFF1E7A36);
    // Mown stripes across the pitch.
    g->SetARGBColor(0xFF24883E);
    // Every second of eight strips is painted. Multiplying by i before dividing keeps the rounding
    // from adding up across the strips.
    for (int i = 0; i < 8; i += 2)
        g->FillRect(x + 4 + i * (w - 8) / 8, y + 4, (w - 8) / 8, h - 8);
    g->SetARGBColor(0xCCFFFFFF);
    g->DrawRect(x + 4, y + 4, w - 9, h - 9);
    g->DrawLine(x + w / 2, y + 4, x + w / 2, y + h - 5);
    MenuShapes::Ring(g, x + w / 2, y + h / 2, h / 7, 1);
    const int boxH = h * 3 / 5, boxW = w / 7;
    g->DrawRect(x + 4, y + (h - boxH) / 2, boxW, boxH);
    // The right box ends at x + w - 5, the same edge as the outline, which starts at x + 4 and is
    // w - 9 wide.
    g->DrawRect(x + w - 5 - boxW, y + (h - boxH) / 2, boxW, boxH);
    g->SetARGBColor(0xFFFFFFFF);
}

// Draws the players from the formation record alone, adding tuned offsets only when a team is
// given. DrawPreviewBox and the tactics page fall back to it when the shared preview has no team
// to show.
void DrawFormationPreview(CGraphics* g, IGameApp* game, int formation, CTeam* team, int x, int y, int w, int h,
                          int attackDegree)
{
    DrawPitch(g, x, y, w, h);
    CDevice* device = Device(game);
    if (!device)
        return;
    const _TeamFormation* record = device->GetTeamFormationInfo(formation);
    const char* label = record->GetLabel();
    // The first two label digits set the role colours, and a character that is not a digit counts
    // as 4. For "442" players 1 to 4 are defenders, 5 to 8 midfielders and 9 and 10 forwards.
    const int defenders = label[0] >= '0' && label[0] <= '9' ? label[0] - '0' : 4;
    const int midfielders = label[1] >= '0' && label[1] <= '9' ? label[1] - '0' : 4;
    // How far up the pitch the side pushes.
    const int lineX = x + 10 + (w - 20) * attackDegree / 100;
    // The marker line stays 10 px inside either end: degree 0 puts it at x + 10, degree 100 at x +
    // w - 10.
    g->SetARGBColor(0xB01FB5A3);
    g->FillRect(lineX - 1, y + 6, 3, h - 12);
    const int r = std::max(4, h / 18);
    for (int i = 0; i < 11; ++i) {
        // The keeper has no spot read from the record: he stays at the left end in the middle row,
        // and tuning does not move him here.
        int column = -16, row = 0;
        if (i > 0) {
            column = record->GetSpot(i)->column;
            row = record->GetSpot(i)->row;
        }
        if (team && i > 0) {
            column += team->GetPlayer(i)->m_iTuneOffset[0];
            row += team->GetPlayer(i)->m_iTuneOffset[1];
        }
        // Shifts columns -16..16 to 0..32 and rows -10..10 to 0..20. Clamping comes after the
        // offsets are added, so a far-tuned player stops at the pitch's edge. Column 0, row 0 on a
        // 176 by 96 pitch lands at 88, 48, its centre.
        const int cx = std::clamp(column + 16, 0, 32), cy = std::clamp(row + 10, 0, 20);
        const int px = x + 8 + cx * (w - 16) / 32, py = y + 8 + cy * (h - 16) / 20;
        const int role = i == 0 ? 0 : i <= defenders ? 1 : i <= defenders + midfielders ? 2 : 3;
        // A dark disc one pixel larger lies under the coloured one and shows as its outline, so it
        // has to be drawn first.
        g->SetARGBColor(0xFF0B1A33);
        MenuShapes::FillDisc(g, px, py, r + 1);
        g->SetARGBColor(RoleColour(role));
        MenuShapes::FillDisc(g, px, py, r);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

// The shown index is 0 for strategy, 1 for tuning and 2 for tactics, following the order of the
// two tables.
void DrawTabs(CMenu* menu, CGraphics* g, int shown)
{
    static const char* const kNames[3] = {"tab-strategy", "tab-tuning", "tab-tactics"};
    static const int kLabels[3] = {1667, 1668, 1132};
    // One font for the three labels: the body font when every label fits its tab.
    CFont* font = AppFont(FONT_BODY);
    // One label too wide for its tab switches all three to the small font, so this pass has to
    // finish before any tab is drawn.
    for (int i = 0; i < 3; ++i) {
        const MenuLayoutEntry* e = menu->GetLayout(kNames[i]);
        if (e && !Fits(font, StringInGame::GetText(kLabels[i]), e->w - 8, 1))
            font = AppFont(FONT_SMALL);
    }
    for (int i = 0; i < 3; ++i) {
        const MenuLayoutEntry* e = menu->GetLayout(kNames[i]);
        if (!e)
            continue;
        const bool lit = i == shown;
        Row(g, e->x, e->y, e->w, e->h, lit);
        if (lit) {
            g->SetARGBColor(kTeal);
            g->FillRect(e->x + 1, e->y + 6, 3, e->h - 12);
            g->SetARGBColor(0xFFFFFFFF);
        }
        FitLabel(g, font, font, StringInGame::GetText(kLabels[i]), e->x + e->w / 2 + 1, e->y + e->h / 2, e->w - 8, true,
                 lit ? kGold : kText);
    }
}

} // namespace StrategyPages

using namespace StrategyPages;

namespace {

constexpr int kStrategyTitle = 1665, kCareerTitle = 1480, kFormationHeading = 1666;
constexpr int kDefence = 84, kAttack = 85;
constexpr int kTacticsTitle = 1133, kTacticsEditorTitle = 1426;
// The drags: a step per 20 px.
constexpr int kStrategyDragStep = 20;
// The formation rows.
constexpr int kStrategyRowH = 28;

// The right and bottom edges lie outside: x 10 with width 20 takes 10 to 29. A missing layout
// entry is never hit, so callers can pass GetLayout's result directly.
bool Inside(const MenuLayoutEntry* e, int x, int y) { return e && x >= e->x && x < e->x + e->w && y >= e->y && y < e->y + e->h; }

// The formation list: heading, the rows with the cursor, the arrows.
void DrawFormationList(CMenu* menu, CGraphics* g, IGameApp* game, const MenuLayoutEntry* box, int rows, int top, int row,
                       bool arrows, int headingText)
{
    if (!box)
        return;
    Panel(g, *box);
    Text(g, AppFont(FONT_BUTTON), headingText, box->x + 10, box->y + 14, CGraphics::LEFT | CGraphics::VCENTER, kGold);
    // The 56 px left over are the 6 px margin on the left and 50 px on the right beside the rows.
    const int listW = box->w - 56;
    char label[32];
    for (int i = 0; i < rows; ++i) {
        const int ry = box->y + 28 + i * kStrategyRowH;
        const bool cursor = i == row;
        Row(g, box->x + 6, ry, listW, kStrategyRowH - 2, cursor);
        if (cursor) {
            ChosenFrame(g, box->x + 6, ry, listW, kStrategyRowH - 2);
        }
        // The window wraps round the end of the formations: with the last one at the top, the next
        // row shows formation 0. Both callers pass kRows, so their labels get the wide separators.
        FormationLabel(game, (top + i) % kFormations, label, sizeof label, rows == CStrategyMenu::kRows);
        Text(g, AppFont(FONT_BUTTON), label, box->x + 6 + listW / 2, ry + (kStrategyRowH - 2) / 2,
             CGraphics::HCENTER | CGraphics::VCENTER, cursor ? kGold : kText);
    }
    if (!arrows)
        return;
    for (const char* name : {"list-up", "list-down"}) {
        const MenuLayoutEntry* a = menu->GetLayout(name);
        if (!a)
            continue;
        Row(g, a->x, a->y, a->w, a->h, false);
        const int cx = a->x + a->w / 2, cy = a->y + a->h / 2;
        g->SetARGBColor(kTeal);
        // Character 5 is the first after "list-", 'u' or 'd'. Renaming the layout entries would
        // break this choice of direction.
        if (name[5] == 'u')
            g->FillTriangle(cx, cy - 8, cx - 10, cy + 6, cx + 10, cy + 6);
        else
            g->FillTriangle(cx, cy + 8, cx - 10, cy - 6, cx + 10, cy - 6);
        g->SetARGBColor(0xFFFFFFFF);
    }
}

// The mentality bar between its two step buttons, filled to the attack degree. In a tall box the
// degree also shows as a number above the bar.
void DrawMentality(CMenu* menu, CGraphics* g, const MenuLayoutEntry* box, int mentality, bool buttons, bool knob)
{
    if (!box)
        return;
    Panel(g, *box);
    const int degree = AttackDegree[ValidMentality(mentality)];
    const bool tall = box->h > 80;
    // 48 px stay free at either end of the bar for the step buttons. by is the bar's middle line,
    // and the arrows below use it too.
    const int bx = box->x + 48, bw = box->w - 96, by = box->y + box->h - (tall ? 26 : 14);
    if (tall) {
        Text(g, AppFont(FONT_BUTTON), kAttack, box->x + box->w / 2, box->y + 18, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
        char value[16];
        std::snprintf(value, sizeof value, "%d%%", degree);
        Text(g, AppFont(FONT_TITLE), value, box->x + box->w / 2, box->y + box->h / 2 - 6, CGraphics::HCENTER | CGraphics::VCENTER,
             kText);
    } else {
        // Over the bar's two ends, clear of the step buttons at the sides (their focus frame
        // would cut through a caption in the corner).
        Text(g, AppFont(FONT_SMALL), kDefence, bx, box->y + 11, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        Text(g, AppFont(FONT_SMALL), kAttack, bx + bw, box->y + 11, CGraphics::RIGHT | CGraphics::VCENTER, kTextSecondary);
    }
    FillRounded(g, bx, by - 5, bw, 10, 4, 0xFF0B1A33);
    // With a 200 px bar, degree 70 fills 140 px. Degree 0 draws no fill at all, and only the knob
    // then marks the position. 70 and 100 are red, 30 is blue and 50 teal.
    const int fill = bw * degree / 100;
    if (fill > 0)
        FillRounded(g, bx, by - 5, fill, 10, 4, degree >= 70 ? kRed : degree <= 30 ? 0xFF0096FF : kTeal);
    if (knob) {
        g->SetARGBColor(kGold);
        MenuShapes::FillDisc(g, bx + fill, by, 8);
        g->SetARGBColor(0xFFFFFFFF);
    }
    (void)menu;
    if (!buttons)
        return;
    for (const char* name : {"less", "more"}) {
        const MenuLayoutEntry* a = menu->GetLayout(name);
        if (!a)
            continue;
        // The arrows take their x from the layout but their height from the bar, so they stay
        // level with it in both tall and low boxes.
        const int cx = a->x + a->w / 2, cy = by;
        g->SetARGBColor(kTeal);
        if (name[0] == 'l')
            g->FillTriangle(cx - 8, cy, cx + 6, cy - 10, cx + 6, cy + 10);
        else
            g->FillTriangle(cx + 8, cy, cx - 6, cy - 10, cx - 6, cy + 10);
        g->SetARGBColor(0xFFFFFFFF);
    }
}

// The formation on a mini pitch as large as fits under the label of the box.
void DrawPreviewBox(CGraphics* g, IGameApp* game, const MenuLayoutEntry* p, int formation, CFormationPreview* preview,
                    int degree, bool spaced)
{
    if (!p)
        return;
    Panel(g, *p);
    char label[32];
    FormationLabel(game, formation, label, sizeof label, spaced);
    Text(g, AppFont(FONT_TITLE), label, p->x + p->w / 2, p->y + 22, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    // The 33:21 shape matches the preview's 33 columns and 21 rows. Width is tried first, and
    // height takes over if the pitch is too tall, with 68 px kept for the label above and the
    // caption below. A 210 by 180 box first gives 198 by 126, then 176 by 112.
    int pw = p->w - 12, ph = pw * 21 / 33;
    if (ph > p->h - 68) {
        ph = p->h - 68;
        pw = ph * 33 / 21;
    }
    // The side's own team as the preview shows it; the editor's database team from its record.
    if (preview && preview->GetControlTeam())
        preview->Paint(g, p->x + (p->w - pw) / 2, p->y + 44, pw, ph, -1, true, degree);
    else
        DrawFormationPreview(g, game, formation, nullptr, p->x + (p->w - pw) / 2, p->y + 44, pw, ph, degree);
    char value[48];
    std::snprintf(value, sizeof value, "%s %d%%", StringInGame::GetText(kAttack), degree);
    Text(g, AppFont(FONT_BODY), value, p->x + p->w / 2, p->y + 44 + ph + 12, CGraphics::HCENTER | CGraphics::VCENTER,
         kTextSecondary);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Strategy page (menu 6)

CStrategyMenu::CStrategyMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nRow(0)
    , m_nMentality(2)
    , m_nListTop(0)
    , m_nSide(0)
{
}

// The page can be looked at but not changed in the player career, or when someone else leads the
// side. The list, the mentality steps and the tab changes in OnItemMoveDown all test this.
bool CStrategyMenu::Locked() const { return InPlayerCareer() || !IsTeamLeader(m_pMPManager); }

void CStrategyMenu::OnEnter()
{
    const bool career = InPlayerCareer();
    if (career)
        m_pFactory->SetSubState(8);
    m_nTouchVariant = career ? 1 : 0;
    // Coming back from the feed keeps the list, the mentality and the saved offsets as they were.
    // The sub state and touch variant above are set on every entry.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_nItemCount = 2;
    // -1 means no item is chosen and the list has the up and down moves; OnItemMoveUp and
    // OnItemMoveDown scroll only in this state.
    m_nCurrentItem = -1;
    m_bCountDownRunning = m_pMPManager && m_pMPManager->GetNetworkMode() != NETWORK_NONE;
    if (m_bCountDownRunning) {
        m_nCountDownX = 217;
        m_nCountDownY = 255;
    }
    m_nSide = LocalSide(m_pFactory);
    CTeam* team = SideTeam(m_pGame, m_nSide);
    CFormationPreview* preview = m_pFactory->GetFormationPreview();
    preview->SetControlTeam(team);
    // A return from the tuning page keeps the page's own row and mentality; any other entry starts
    // again from the committed formation, placed at the top with the cursor on it.
    if (m_pFactory->GetPreMenuID() != MENU_STRATEGY_TUNING) {
        m_nListTop = CommittedFormation(m_pGame, m_nSide);
        m_nRow = 0;
        m_nMentality = ValidMentality(team ? team->GetTeamMentality() : 2);
        if (team)
            preview->SelectFormation(GetFormation());
    }
    m_bMentalityDrag = m_bListDrag = false;
    m_bNextShown = !career;
    // Keeps the positions GoBack will restore. Skipping this at marker 11 leaves the earlier
    // snapshot in place, so Back still returns to the state before that entry.
    if (g_nPageMarker != 11)
        SaveOffsets(team, m_EntryOffsets);
}

// Moves the cursor one formation and shows it through the preview. The match info is not written
// here; that is left to Commit.
void CStrategyMenu::MoveList(int step)
{
    if (Locked())
        return;
    // The factory is given the row from before the step, so these two lines must stay above
    // StepWindow.
    m_pFactory->m_nStrategyRow = m_nRow;
    m_pFactory->m_nStrategyMentality = m_nMentality;
    g_nLastEditFormationID = GetFormation();
    // Changes row and top in place, so GetFormation gives the old formation above this line and
    // the new one below it. The two global ids rely on that.
    StepWindow(step, kRows, kFormations, m_nRow, m_nListTop);
    // The formation under the cursor is loaded into the side's team at once.
    CFormationPreview* preview = m_pFactory->GetFormationPreview();
    if (preview->GetControlTeam())
        preview->SelectFormation(GetFormation());
    g_nCurEditFormationID = GetFormation();
    m_pFactory->ClearPlayerFormationOffset();
    if (step > 0)
        UpdateDataFromMPManager(m_pMPManager, m_pGame, m_nSide);
}

// Writes the page's choice to the match info and the mentality to the team. Loading the formation
// into the team is optional: the way to the tuning page asks for it, while GoNext does it
// separately and only during a match. A missing device or team skips just its own part.
void CStrategyMenu::Commit(bool loadFormation)
{
    if (CDevice* device = Device(m_pGame))
        device->m_NewMatchInfo.formation[m_nSide & 1] = int16_t(GetFormation());
    CTeam* team = SideTeam(m_pGame, m_nSide);
    if (team) {
        team->SetTeamMentality(m_nMentality);
        if (loadFormation)
            team->LoadFormationInfo(GetFormation());
    }
}

void CStrategyMenu::OnItemMoveUp()
{
    if (m_nCurrentItem < 0)
        MoveList(-1);
}

// Down either scrolls or opens another tab, depending on the chosen item. The item is reset before
// anything else, so the next Down scrolls the list again. Item 0, this page's own tab, does
// nothing more.
void CStrategyMenu::OnItemMoveDown()
{
    const int item = m_nCurrentItem;
    m_nCurrentItem = -1;
    if (Locked())
        return;
    switch (item) {
    case -1:
        MoveList(1);
        break;
    case 1:
        m_pFactory->m_nStrategyRow = m_nRow;
        m_pFactory->m_nStrategyMentality = m_nMentality;
        Commit(true);
        // The tuning page commits what it is handed: hand it the choice just committed.
        g_nHandOverFormation = GetFormation();
        g_nHandOverMentality = m_nMentality;
        m_pFactory->ChangeMenu(MENU_STRATEGY_TUNING, 0, 0);
        break;
    case 2:
        m_pFactory->ChangeMenu(MENU_STRATEGY_TACTICS, 0, 0);
        break;
    default:
        break;
    }
}

// Stops at 0 instead of wrapping, unlike the tactics page. The team gets the new mentality at
// once, without waiting for GoNext, and GoBack does not reset it.
void CStrategyMenu::OnItemMoveLeft()
{
    if (Locked() || m_nMentality <= 0)
        return;
    m_pFactory->m_nStrategyMentality = --m_nMentality;
    if (CTeam* team = SideTeam(m_pGame, m_nSide))
        team->SetTeamMentality(m_nMentality);
}

void CStrategyMenu::OnItemMoveRight()
{
    if (Locked() || m_nMentality >= 4)
        return;
    m_pFactory->m_nStrategyMentality = ++m_nMentality;
    if (CTeam* team = SideTeam(m_pGame, m_nSide))
        team->SetTeamMentality(m_nMentality);
}

// Opens the tuning page with the choice handed over but not committed, unlike item 1 of
// OnItemMoveDown, which commits first.
void CStrategyMenu::OnItemPageDown()
{
    if (InPlayerCareer())
        return;
    g_nPageMarker = 22;
    g_nHandOverFormation = GetFormation();
    g_nHandOverMentality = m_nMentality;
    m_nCurrentItem = 0;
    m_pFactory->ChangeMenu(MENU_STRATEGY_TUNING, 0, 0);
}

// Turns a drag over the bar or the list into the same single steps the keys make, so the limits
// and locks in those methods apply to touch as well.
void CStrategyMenu::Update()
{
    CMenu::Update();
    if (!IsTeamLeader(m_pMPManager))
        return;
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touchpad)
        return;
    const _TouchPoint p = touchpad->GetPosition();
    // A drag belongs to the area where it began, and a new one cannot start while another runs.
    // Sliding off the bar onto the list therefore goes on changing the mentality.
    if (touchpad->IsClicked() && !m_bMentalityDrag && !m_bListDrag) {
        if (Inside(GetLayout("mentality-bar"), p.x, p.y)) {
            m_bMentalityDrag = true;
            m_nDragX = p.x;
        } else if (Inside(GetLayout("list-rows"), p.x, p.y)) {
            m_bListDrag = true;
            m_nDragY = p.y;
        }
    }
    if (touchpad->IsMoving()) {
        // A step needs more than 20 px, and the start point then moves to the finger. A jump of 50
        // px in one update is thus one step, not two, and the rest is dropped.
        if (m_bMentalityDrag && p.x - m_nDragX > kStrategyDragStep) {
            OnItemMoveRight();
            m_nDragX = p.x;
        } else if (m_bMentalityDrag && m_nDragX - p.x > kStrategyDragStep) {
            OnItemMoveLeft();
            m_nDragX = p.x;
        }
        if (m_bListDrag && p.y - m_nDragY > kStrategyDragStep) {
            // Without this reset a chosen tab item would make OnItemMoveDown open another page
            // instead of scrolling.
            m_nCurrentItem = -1;
            OnItemMoveDown();
            m_nDragY = p.y;
        } else if (m_bListDrag && m_nDragY - p.y > kStrategyDragStep) {
            m_nCurrentItem = -1;
            OnItemMoveUp();
            m_nDragY = p.y;
        }
    }
    if (!touchpad->IsPressed())
        m_bMentalityDrag = m_bListDrag = false;
}

void CStrategyMenu::GoNext()
{
    if (InPlayerCareer())
        return;
    // The commit has to come first: the record update at the end of this method sends what the
    // match info holds.
    Commit(false);
    g_nLastEditFormationID = g_nCurEditFormationID;
    // Only a running match needs the formation loaded into the team here; before kick-off the
    // match info carries it to the start page.
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH) {
        if (CTeam* team = SideTeam(m_pGame, m_nSide))
            team->LoadFormationInfo(GetFormation());
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
    } else {
        m_pFactory->ChangeMenu(MENU_START_MATCH, 0, 0);
    }
    UpdateDataFromMPManager(m_pMPManager, m_pGame, m_nSide);
}

void CStrategyMenu::GoBack()
{
    if (LeaveMultiPlayerOnBack(this, m_pMPManager, m_pGame, m_pFactory))
        return;
    // Back keeps what was committed: the side's team gets the committed formation again (a
    // scroll loaded another one into it) and the positions it had when the page was entered.
    if (CTeam* team = SideTeam(m_pGame, m_nSide)) {
        team->LoadFormationInfo(CommittedFormation(m_pGame, m_nSide));
        // Restored after the formation is loaded, so the saved positions have the last word
        // whatever the load does to them.
        RestoreOffsets(team, m_EntryOffsets);
    }
    m_pFactory->ChangeMenu(m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH ? MENU_PAUSE : MENU_START_MATCH, 0, 0);
}

void CStrategyMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CStrategyMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, InPlayerCareer() ? kCareerTitle : kStrategyTitle); }

void CStrategyMenu::FollowSession()
{
    // Not while the other device holds the session paused before the match.
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (m_pMPManager && ai && ai->IsPaused() && m_pGame->GetCurrenGameState() != CGameState::GS_MATCH)
        return;
    UpdateDataFromMPManager(m_pMPManager, m_pGame, m_nSide);
}

// While the session is paused outside a match, only the waiting notice and Back are shown. That is
// the same condition under which LeaveMultiPlayerOnBack ends the session.
void CStrategyMenu::DrawItems(CGraphics* g)
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (m_pMPManager && ai && ai->IsPaused() && m_pGame->GetCurrenGameState() != CGameState::GS_MATCH) {
        m_bNextShown = false;
        m_bBackShown = true;
        DrawWaiting(g, true);
        return;
    }
    const bool leader = IsTeamLeader(m_pMPManager);
    if (!leader)
        m_bNextShown = false;
    if (!InPlayerCareer())
        DrawTabs(this, g, 0);
    // Someone who does not lead the side still sees the list and the bar, but without arrows and
    // step buttons.
    DrawFormationList(this, g, m_pGame, GetLayout("formations"), kRows, m_nListTop, m_nRow, leader, kFormationHeading);
    DrawMentality(this, g, GetLayout("mentality"), m_nMentality, leader, true);
    DrawPreviewBox(g, m_pGame, GetLayout("preview"), GetFormation(), m_pFactory->GetFormationPreview(),
                   AttackDegree[ValidMentality(m_nMentality)], true);
}

// ---------------------------------------------------------------------------------------------
// Tactics page (menu 10)

CStrategyTacticsMenu::CStrategyTacticsMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nFormation(0)
    , m_nAttackDegree(2)
{
}

void CStrategyTacticsMenu::OnEnter()
{
    m_nItemCount = 2;
    m_nCurrentItem = -1;
    // A return from the formation page keeps the formation and degree chosen so far; any other
    // entry reads them again from the match info and the team.
    if (m_pFactory->GetPreMenuID() != MENU_FORMATION) {
        // The user's own side, as the strategy page shows it.
        const int side = LocalSide(m_pFactory);
        m_nFormation = CommittedFormation(m_pGame, side);
        CTeam* team = SideTeam(m_pGame, side);
        m_nAttackDegree = ValidMentality(team ? team->GetTeamMentality() : 2);
    }
    // The preview shows the user's side in the formation of the page.
    CFormationPreview* preview = m_pFactory->GetFormationPreview();
    preview->SetControlTeam(SideTeam(m_pGame, LocalSide(m_pFactory)));
    if (preview->GetControlTeam())
        preview->SelectFormation(m_nFormation);
}

// Steps backwards through the formations and wraps from 0 to the last; adding kFormations - 1
// keeps the sum from going negative before the modulo. This is the page's only formation step, as
// Down opens other pages.
void CStrategyTacticsMenu::OnItemMoveUp()
{
    m_nFormation = (m_nFormation + kFormations - 1) % kFormations;
    CFormationPreview* preview = m_pFactory->GetFormationPreview();
    if (preview->GetControlTeam())
        preview->SelectFormation(m_nFormation);
}

void CStrategyTacticsMenu::OnItemMoveDown()
{
    const int item = m_nCurrentItem;
    m_nCurrentItem = -1;
    if (item == 0)
        m_pFactory->ChangeMenu(MENU_STRATEGY, 0, 0);
    else if (item == 1)
        m_pFactory->ChangeMenu(MENU_STRATEGY_TUNING, 0, 0);
}

// Wraps both ways, 0 to 4 and 4 to 0. Only the page's field changes, and the team gets the degree
// in GoNext.
void CStrategyTacticsMenu::OnItemMoveLeft() { m_nAttackDegree = (m_nAttackDegree + 4) % 5; }

void CStrategyTacticsMenu::OnItemMoveRight() { m_nAttackDegree = (m_nAttackDegree + 1) % 5; }

void CStrategyTacticsMenu::GoNext()
{
    // The user's side takes the formation and the attack degree; the line-ups stay as they are.
    const int side = LocalSide(m_pFactory);
    if (CDevice* device = Device(m_pGame))
        device->m_NewMatchInfo.formation[side] = int16_t(m_nFormation);
    CTeam* team = SideTeam(m_pGame, side);
    if (team)
        team->SetTeamMentality(m_nAttackDegree);
    // As on the strategy page, the formation goes into the team here only during a match;
    // otherwise the match info alone carries it.
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH) {
        if (team)
            team->LoadFormationInfo(m_nFormation);
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
    } else {
        m_pFactory->ChangeMenu(MENU_START_MATCH, 0, 0);
    }
}

// The mentality needs no restoring, as this page gives it to the team only in GoNext.
void CStrategyTacticsMenu::GoBack()
{
    const int side = LocalSide(m_pFactory);
    // The page loads the formation it shows into the team; Back gives the committed one back.
    if (CTeam* team = SideTeam(m_pGame, side))
        team->LoadFormationInfo(CommittedFormation(m_pGame, side));
    m_pFactory->ChangeMenu(m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH ? MENU_PAUSE : MENU_START_MATCH, 0, 0);
}

void CStrategyTacticsMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CStrategyTacticsMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTacticsTitle); }

void CStrategyTacticsMenu::DrawItems(CGraphics* g)
{
    DrawTabs(this, g, 2);
    char label[32];
    if (const MenuLayoutEntry* e = GetLayout("formation")) {
        Row(g, e->x, e->y, e->w, e->h, GetFocusArea() == FindArea("formation"));
        FormationLabel(m_pGame, m_nFormation, label, sizeof label, true);
        Text(g, Font(FONT_BUTTON), kFormationHeading, e->x + 12, e->y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER,
             kTextSecondary);
        Text(g, Font(FONT_TITLE), label, e->x + e->w / 2, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
        g->SetARGBColor(kTeal);
        const int ax = e->x + e->w - 24, ay = e->y + e->h / 2;
        // The arrow points up only, matching OnItemMoveUp as the way to change the formation.
        g->FillTriangle(ax, ay - 9, ax - 9, ay + 6, ax + 9, ay + 6);
        g->SetARGBColor(0xFFFFFFFF);
    }
    if (const MenuLayoutEntry* p = GetLayout("preview")) {
        Panel(g, *p);
        // With no caption to leave room for, the pitch takes the full width and only its height is
        // limited by the panel.
        const int pw = p->w - 12, ph = std::min(p->h - 12, pw * 21 / 33);
        CFormationPreview* preview = m_pFactory->GetFormationPreview();
        if (preview->GetControlTeam())
            preview->Paint(g, p->x + 6, p->y + (p->h - ph) / 2, pw, ph, -1, true, AttackDegree[m_nAttackDegree]);
        else
            DrawFormationPreview(g, m_pGame, m_nFormation, nullptr, p->x + 6, p->y + (p->h - ph) / 2, pw, ph,
                                 AttackDegree[m_nAttackDegree]);
    }
    DrawMentality(this, g, GetLayout("degree"), m_nAttackDegree, true, true);
}

// ---------------------------------------------------------------------------------------------
// The editor's formation page (menu 71)

CTransferStrategyMenu::CTransferStrategyMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nRow(0)
    , m_nMentality(2)
    , m_nListTop(0)
    , m_bListDrag(false)
    , m_nDragY(0)
{
}

// Starts the list at the formation stored for the edited team. With no team, a failed load or an
// index past the last formation it starts at 0. The mentality starts at 2 and is not read from the
// record.
void CTransferStrategyMenu::OnEnter()
{
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_nItemCount = 2;
    m_nCurrentItem = -1;
    m_nRow = 0;
    m_nMentality = 2;
    m_nListTop = 0;
    const int team = m_pFactory->m_nEditTeamId;
    _TeamDataBase record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    if (team >= 0 && CDataBase::LoadTeamInfo(team, &record) && record.formation < kFormations)
        m_nListTop = record.formation;
    m_bListDrag = false;
}

// Neither the preview nor the match team gets the formation under the cursor, so the choice stays
// on this page until GoNext.
void CTransferStrategyMenu::MoveList(int step)
{
    m_pFactory->m_nStrategyRow = m_nRow;
    m_pFactory->m_nStrategyMentality = m_nMentality;
    StepWindow(step, kRows, kFormations, m_nRow, m_nListTop);
    m_pFactory->ClearPlayerFormationOffset();
}

void CTransferStrategyMenu::OnItemMoveUp()
{
    if (m_nCurrentItem < 0)
        MoveList(-1);
}

// Item -1 scrolls and item 2 opens the tactics page. Any other item is only cleared, so the next
// Down scrolls.
void CTransferStrategyMenu::OnItemMoveDown()
{
    const int item = m_nCurrentItem;
    m_nCurrentItem = -1;
    if (item == -1)
        MoveList(1);
    else if (item == 2)
        m_pFactory->ChangeMenu(MENU_STRATEGY_TACTICS, 0, 0);
}

void CTransferStrategyMenu::Update()
{
    CMenu::Update();
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touchpad)
        return;
    const _TouchPoint p = touchpad->GetPosition();
    if (touchpad->IsClicked() && !m_bListDrag && Inside(GetLayout("list-rows"), p.x, p.y)) {
        m_bListDrag = true;
        m_nDragY = p.y;
    }
    // Follows the strategy page's rule of one step per update once the finger has moved more than
    // 20 px, then measures again from where it is.
    if (m_bListDrag && touchpad->IsMoving()) {
        if (p.y - m_nDragY > kStrategyDragStep) {
            m_nCurrentItem = -1;
            OnItemMoveDown();
            m_nDragY = p.y;
        } else if (m_nDragY - p.y > kStrategyDragStep) {
            m_nCurrentItem = -1;
            OnItemMoveUp();
            m_nDragY = p.y;
        }
    }
    if (!touchpad->IsPressed())
        m_bListDrag = false;
}

void CTransferStrategyMenu::GoNext()
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : CTournament::GetTournament();
    const int team = m_pFactory->m_nEditTeamId;
    // Without a tournament or a team the stored data stays as it is, but the match info below is
    // still updated.
    if (t && team >= 0) {
        // The edit is changed in the tournament first and then saved, so both calls are needed in
        // this order for it to last.
        t->EditTeamFormation(team, GetFormation(), m_nMentality);
        t->Save();
    }
    // The same choice also goes to the user's own side in the match info and its team, whichever
    // team was being edited.
    const int side = LocalSide(m_pFactory);
    if (CDevice* device = Device(m_pGame))
        device->m_NewMatchInfo.formation[side] = int16_t(GetFormation());
    CTeam* matchTeam = SideTeam(m_pGame, side);
    if (matchTeam)
        matchTeam->SetTeamMentality(m_nMentality);
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH) {
        if (matchTeam)
            matchTeam->LoadFormationInfo(GetFormation());
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
    } else {
        m_pFactory->ChangeMenu(MENU_EDITOR_TEAM, 0, 0);
    }
}

// Leaves without saving or reloading anything, as scrolling changed neither the stored team nor
// the match info.
void CTransferStrategyMenu::GoBack()
{
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH) {
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        return;
    }
    // The mode is set before the menu changes, so the team selection already finds it when it
    // opens.
    m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR_FORMATION);
    m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
}

void CTransferStrategyMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CTransferStrategyMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTacticsEditorTitle); }

void CTransferStrategyMenu::DrawItems(CGraphics* g)
{
    const int team = m_pFactory->m_nEditTeamId;
    if (const MenuLayoutEntry* h = GetLayout("team"); h && team >= 0) {
        Panel(g, *h);
        // White is set before the flag is drawn, so no colour left by the panel carries over.
        g->SetARGBColor(0xFFFFFFFF);
        m_pFactory->DrawFlag(g, team, h->x + 6, h->y + (h->h - CMenuFactory::kFlagH) / 2);
        Text(g, Font(FONT_BUTTON), CDataBase::GetTeamName(team), h->x + 60, h->y + h->h / 2, CGraphics::LEFT | CGraphics::VCENTER,
             kText);
    }
    DrawFormationList(this, g, m_pGame, GetLayout("formations"), kRows, m_nListTop, m_nRow, true, kFormationHeading);
    DrawMentality(this, g, GetLayout("mentality"), m_nMentality, false, false);
    // Passing no preview makes the box draw from the formation record, since the edited team need
    // not be the one in the match.
    DrawPreviewBox(g, m_pGame, GetLayout("preview"), GetFormation(), nullptr, AttackDegree[ValidMentality(m_nMentality)],
                   false);
}
