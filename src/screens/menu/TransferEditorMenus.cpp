/*
 * Edits the stored teams: their line-ups, the names of players and teams, and the reset of such
 * changes. The screens hand work to one another through the factory, whose mode and
 * m_nEditorOperation say which step is running and whose edit and rename fields carry the chosen
 * team, slot and name. The three list screens share SetupTeam, which loads a squad from the
 * database. Line-ups, names and resets go to the tournament object first and then through
 * SaveEdits. After a successful rename the mode changes to its finished form, so the next screen
 * can show the result.
 */
#include "screens/menu/TransferEditorMenus.h"

#include "screens/online/CustomControl.h"
#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "screens/menu/MenuFactory.h"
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

GV_MENU_SCREEN(MENU_TRANSFER_PLAYER_SELECTION, CTransferPlayerSelectionMenu);
GV_MENU_SCREEN(MENU_TRANSFER_LINEUP, CTransferLineupMenu);
GV_MENU_SCREEN(MENU_TRANSFER_REN_PLAYER, CTransferRenPlayerMenu);
GV_MENU_SCREEN(MENU_TRANSFER_RESET, CTransferResetMenu);
GV_MENU_SCREEN(MENU_TRANSFER_TRANS, CTransferTransMenu);
GV_MENU_SCREEN(MENU_TRANSFER_EMPTY_TEAM, CTransferEmptyTeamMenu);
GV_MENU_SCREEN(MENU_TRANSFER_REN_ILLEGAL, CTransferRenIllegalPopupMenu);

using namespace MenuStyle;

namespace {

constexpr int kLineupTitle = 1359;
constexpr int kContinueText = 226;
constexpr int kResetTitle = 1425, kResetWarning = 1148;
constexpr int kRenameHint = 1149;
// The transfer functions (74) and the editor operations they set.
const int transferTransMenuItem[3] = {1443, 1444, 1445};
constexpr int kTransTitle = 1446;
// Steps of a transfer, kept in the factory's m_nEditorOperation. The free-player list turns
// OP_CHOOSE_PLACE into OP_PLACE_CHOSEN; with OP_AFTER_MOVE the same list shows the result, and
// leaving it sets OP_NONE.
enum { OP_NONE = 0, OP_CHOOSE_PLACE = 1, OP_PLACE_CHOSEN = 2, OP_RELEASE = 9, OP_FREE_PLAYERS = 10,
       OP_AFTER_MOVE = 13 };
constexpr int kEmptyTeamTitle = 1406;
// The longest name a rule accepts and the part of the typed text that is judged.
constexpr int kMaxName = 12, kJudged = 16;

// Plain ASCII only: the bytes of an accented letter lie outside these ranges, so a name that
// contains one is refused.
bool NameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == ' ';
}

using MenuCommon::Tournament;

// An edit goes into the save image and onto the disk at once: quitting or a crash later loses
// nothing.
bool SaveEdits(CTournament* t) { return t->Save() && t->FlushSave(); }

} // namespace

// ---- the team list body ------------------------------------------------------------------------------

void CTransferTeamListMenu::SetupTeam(int team)
{
    // Common start of the list screens. The device may be missing; the squad still loads and only
    // the formation part is skipped. Callers adjust the back and next buttons after this call,
    // because it switches both on.
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (team < 0 || team >= kDBTeamCount) {
        GV_LOG_WARN("[CTransferTeamListMenu] no team %d in the database: the first team is shown", team);
        team = 0;
    }
    m_nTeamId = team;
    m_nSide = 0;
    m_nKit = 0;
    // The editor works on the database, never on a match team.
    m_pTeam = nullptr;
    // The upper bound is the size of the player array. The lower bound of 1 matters to SaveLineup,
    // which clamps to m_nSquadCount - 1 and needs that to be 0 or more.
    m_nSquadCount = std::clamp(CDataBase::GetTeamPlayerCount(team), 1, int(kSquad));
    int* order = Order();
    for (int j = 0; j < kSquad; ++j) {
        // Position j starts with squad member j, in the working order and in the saved copy alike.
        // The records are cleared for all kSquad slots because those beyond the squad are not
        // loaded and would otherwise keep a previous team's players.
        order[j] = j;
        m_aSavedLineup[j] = j;
        std::memset(static_cast<void*>(&m_aPlayers[j]), 0, sizeof m_aPlayers[j]);
        // The tournament object knows the team's current roster. Without it the index comes from
        // the fixed layout, in which team t starts at t * kDBPlayersPerTeam.
        if (j < m_nSquadCount)
            CDataBase::LoadPlayerDataBase(CTournament::GetTournament()
                                              ? CTournament::GetTournament()->GetTeamMemberIndex(team, j)
                                              : team * kDBPlayersPerTeam + j,
                                          &m_aPlayers[j]);
    }
    _TeamDataBase record{};
    CDataBase::LoadTeamInfo(team, &record);
    for (int& f : m_aPosFlags)
        f = 0;
    if (device) {
        // The small pitch shows the team's own formation.
        device->m_NewMatchInfo.formation[0] = int16_t(record.formation);
        CTeamManager::GetPlyDetailPosFlagFromTeamFormation(m_aPosFlags, device->GetTeamFormationInfo(record.formation));
    }
    // These calls come after the records, the order and the position flags have been filled for
    // the new team.
    m_pPanel->Enter(team, 0);
    ResetListView();
    m_bNextShown = m_bBackShown = true;
    RebuildPlayer();
}

void CTransferTeamListMenu::OnExit()
{
    CFormationMenu::OnExit();
}

// Escape is swallowed only in the plain list. With a question or the ban message open it still
// reaches the base class, even on a screen without a back button.
void CTransferTeamListMenu::OnKeyBack()
{
    // Escape only where the back button shows.
    if (!m_bBackShown && m_nDialog == kListState && !m_bBanMessage)
        return;
    CFormationMenu::OnKeyBack();
}

// ---- player picker (69) ------------------------------------------------------------------------------

void CTransferPlayerSelectionMenu::OnEnter()
{
    SetupBackground();
    const int mode = m_pFactory->GetFactoryMode();
    int team = m_pFactory->GetTeamValue(0).teamId;
    // Each editor step keeps its team in its own factory field, so the mode has to be set before
    // this screen opens. Other modes use the team of the first side.
    switch (mode) {
    case FACTORY_MODE_EDITOR_MOVE_SOURCE: team = m_pFactory->m_nEditSourceTeam; break;
    case FACTORY_MODE_EDITOR_RENAME_PLAYER:
    case FACTORY_MODE_EDITOR_PLAYER_RENAMED: team = m_pFactory->m_nRenamePlayerTeam; break;
    case FACTORY_MODE_EDITOR_MOVED: team = m_pFactory->m_nEditDestTeam; break;
    default: break;
    }
    SetupTeam(team);
    // After a move or a rename the screen only shows the result and goes on.
    const bool result = mode == FACTORY_MODE_EDITOR_MOVED || mode == FACTORY_MODE_EDITOR_PLAYER_RENAMED;
    // By the time a result is shown the edit has been made, so the only way is forward. GoBack has
    // no target for these two modes either.
    m_bBackShown = !result;
    m_bNextShown = true;
}

// The editor operation takes precedence over the factory mode. Operations without a case here,
// such as OP_NONE, fall through to the mode, and an unknown mode gets the line-up title.
int CTransferPlayerSelectionMenu::TitleText() const
{
    switch (m_pFactory->m_nEditorOperation) {
    case 1:
    case 5: return 1409;
    case 11:
    case 12:
    case 13: return 1410;
    case 14: return 1411;
    default: break;
    }
    switch (m_pFactory->GetFactoryMode()) {
    case FACTORY_MODE_EDITOR_MOVE_SOURCE:
    case FACTORY_MODE_EDITOR_MOVED: return 1389;
    case FACTORY_MODE_EDITOR_RENAME_PLAYER: return 1676;
    case FACTORY_MODE_EDITOR_PLAYER_RENAMED: return 1411;
    default: return kLineupTitle;
    }
}

// A result of -1 stands for no hint; DrawItems then draws the panel without text.
int CTransferPlayerSelectionMenu::HintText() const
{
    switch (m_pFactory->GetFactoryMode()) {
    case FACTORY_MODE_EDITOR_MOVE_SOURCE: return 1412;
    case FACTORY_MODE_EDITOR_RENAME_PLAYER: return 1413;
    case FACTORY_MODE_EDITOR_MOVED: return 1408;
    case FACTORY_MODE_EDITOR_PLAYER_RENAMED: return 1414;
    default: return -1;
    }
}

int CTransferPlayerSelectionMenu::NextButtonText() const { return kContinueText; }

void CTransferPlayerSelectionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, TitleText()); }

void CTransferPlayerSelectionMenu::DrawItems(CGraphics* g)
{
    DrawPlayerList(g, 20, 40, true);
    if (const MenuLayoutEntry* chart = GetLayout("chart"))
        m_pPanel->DrawChart(g, chart->x, chart->y, chart->w, chart->h);
    // The flow's hint where the line-up screen has its pitch.
    if (const MenuLayoutEntry* hint = GetLayout("hint")) {
        Panel(g, *hint);
        const int text = HintText();
        if (text >= 0)
            Page(g, Font(FONT_BODY), StringInGame::GetText(text), hint->x + hint->w / 2, hint->y + 10, hint->w - 14,
                 CGraphics::HCENTER, 2, kTextSecondary);
    }
    DrawPanel(g);
}

// What next means depends on the mode. When a source is picked, slot and name are remembered and
// the destination team is chosen next; for a rename the slot is remembered and the name screen
// opens. The two result modes return to the editor and put the factory back into its plain editor
// mode.
void CTransferPlayerSelectionMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // The picker never swaps: next takes the player under the cursor.
    const int p = GetCursorPosition();
    switch (m_pFactory->GetFactoryMode()) {
    case FACTORY_MODE_EDITOR_MOVE_SOURCE: {
        m_pFactory->m_nEditPlayerSlot = p;
        // Wiping the buffer first leaves nothing of an earlier player's name behind the copied
        // bytes. The name travels with the slot, so a later screen need not load the record again.
        std::memset(m_pFactory->m_szEditPlayerName, 0, sizeof m_pFactory->m_szEditPlayerName);
        std::memcpy(m_pFactory->m_szEditPlayerName, m_aPlayers[std::clamp(p, 0, kSquad - 1)].name, kDBNameLength);
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR_MOVE_DEST);
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
        break;
    }
    case FACTORY_MODE_EDITOR_RENAME_PLAYER:
        m_pFactory->m_nRenamePlayerSlot = p;
        m_pFactory->ChangeMenu(MENU_TRANSFER_REN_PLAYER, 0, 0);
        break;
    case FACTORY_MODE_EDITOR_MOVED:
        m_pFactory->ChangeMenu(MENU_EDITOR_TEAM, 0, 0);
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR);
        break;
    case FACTORY_MODE_EDITOR_PLAYER_RENAMED:
        m_pFactory->ChangeMenu(MENU_EDITOR, 0, 0);
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR);
        break;
    default: break;
    }
}

// In a match this leads back to the pause menu. The two picking modes return to the team selection
// they came from; in other modes nothing happens.
void CTransferPlayerSelectionMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    const int mode = m_pFactory->GetFactoryMode();
    if (mode == FACTORY_MODE_IN_MATCH) {
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        return;
    }
    if (mode == FACTORY_MODE_EDITOR_MOVE_SOURCE || mode == FACTORY_MODE_EDITOR_RENAME_PLAYER)
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
}

// ---- line-up (70) ------------------------------------------------------------------------------------

void CTransferLineupMenu::OnEnter()
{
    SetupBackground();
    SetupTeam(m_pFactory->m_nEditLineupTeam);
}

void CTransferLineupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kLineupTitle); }

// The mode is set again before the team selection opens, so that it opens for choosing a line-up
// and not for another editor step.
void CTransferLineupMenu::Leave()
{
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH) {
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        return;
    }
    m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR_LINEUP);
    m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
}

// Turns the order on screen into the stored roster. Every failure is logged with the team's number
// and none is reported to the caller.
void CTransferLineupMenu::SaveLineup()
{
    CTournament* t = Tournament(m_pGame);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    int* order = Order();
    if (!t) {
        GV_LOG_ERROR("[CTransferLineupMenu] no edited database: the line-up of team %d is not saved", m_nTeamId);
        return;
    }
    // The database player standing at each line-up position becomes the roster's order.
    int ids[kSquad];
    // If order[0] is 3, ids[0] becomes the database index of roster member 3. All indices are
    // collected before EditTeamLineup changes the roster they are read from; looking them up
    // afterwards would mix the old order with the new.
    for (int i = 0; i < m_nSquadCount; ++i)
        ids[i] = t->GetTeamMemberIndex(m_nTeamId, std::clamp(order[i], 0, m_nSquadCount - 1));
    if (!t->EditTeamLineup(m_nTeamId, ids, m_nSquadCount))
        GV_LOG_ERROR("[CTransferLineupMenu] the database refused the line-up of team %d", m_nTeamId);
    else if (!SaveEdits(t))
        GV_LOG_ERROR("[CTransferLineupMenu] the line-up of team %d could not be written to the save", m_nTeamId);
    // The saved roster order now holds the line-up.
    for (int j = 0; j < kSquad; ++j) {
        // The order is now relative to the new roster, so it returns to 0, 1, 2 and so on.
        // Otherwise a second save would apply the same change again: a swap of positions 0 and 3
        // would undo itself.
        order[j] = j;
        if (device)
            device->m_NewMatchInfo.lineUp[0][j][1] = uint8_t(j);
    }
}

// Only the answer to the open question is handled here; otherwise the base class decides. Item 1
// declines and takes the way back. On saving, the dialog and the changed flag are cleared before
// the screen changes, so that no question is left pending.
void CTransferLineupMenu::GoNext()
{
    if (m_nDialog == kQuestionState) {
        m_nPressedButton = BUTTON_NONE;
        if (m_nCurrentItem == 1) {
            GoBack();
            return;
        }
        SaveLineup();
        m_nDialog = kListState;
        m_bChanged = false;
        const bool inMatch = m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH;
        m_pFactory->ChangeMenu(inMatch ? MENU_PAUSE : MENU_EDITOR_TEAM, 0, 0);
        return;
    }
    CFormationMenu::GoNext();
}

// ---- transfer functions (74) ---------------------------------------------------------------------

CTransferTransMenu::CTransferTransMenu(CMenuFactory* factory)
    : CEditorHubMenu(factory, transferTransMenuItem, 3, kTransTitle, true)
{
}

// Stores the chosen function in m_nEditorOperation, which the free-player list reads for its
// title, its hint and its next step. OP_FREE_PLAYERS has neither title nor hint there.
void CTransferTransMenu::GoNext()
{
    switch (m_nCurrentItem) {
    case 0: m_pFactory->m_nEditorOperation = OP_CHOOSE_PLACE; break;
    case 1: m_pFactory->m_nEditorOperation = OP_RELEASE; break;
    case 2:
        m_pFactory->m_nEditorOperation = OP_FREE_PLAYERS;
        m_pFactory->ChangeMenu(MENU_TRANSFER_EMPTY_TEAM, 0, 0);
        break;
    default: break;
    }
}

void CTransferTransMenu::GoBack() { m_pFactory->ChangeMenu(MENU_TRANSFER_EDITOR, 0, 0); }

// ---- free players (75) -------------------------------------------------------------------------------

void CTransferEmptyTeamMenu::OnEnter()
{
    SetupBackground();
    // The full setup runs first and the squad it loaded is emptied afterwards. The other way
    // round, SetupTeam would fill the list again.
    SetupTeam(m_pFactory->GetTeamValue(0).teamId);
    // Nothing is listed: no record, no player in the panel.
    m_nListCount = 0;
    m_nSquadCount = 0;
    for (_PlayerDataBase& p : m_aPlayers)
        std::memset(static_cast<void*>(&p), 0, sizeof p);
    m_pPanel->SetPlayer(nullptr, false);
    m_nInfoPage = 0;
    if (m_pFactory->m_nEditorOperation == OP_AFTER_MOVE) {
        // Back at the place chosen before.
        const int v = std::max(0, m_pFactory->m_nEditPlayerSlot);
        // Top row and cursor together add up to the slot v. A slot within the first kRows keeps
        // the list at the top; slot kRows + 1 gives a top row of 2 with the cursor on the last
        // visible row.
        m_nListTop = v > kRows - 1 ? v - (kRows - 1) : 0;
        m_nCursor = std::min(v, kRows - 1);
        // The move is done, so only next is offered, as on the picker's result screens.
        m_bBackShown = false;
        m_nNextButtonKind = 0;
    } else {
        m_bBackShown = true;
    }
    m_bNextShown = true;
}

int CTransferEmptyTeamMenu::TitleText() const
{
    const int op = m_pFactory->m_nEditorOperation;
    return op == OP_CHOOSE_PLACE || op == OP_AFTER_MOVE ? kEmptyTeamTitle : -1;
}

int CTransferEmptyTeamMenu::HintText() const
{
    switch (m_pFactory->m_nEditorOperation) {
    case OP_CHOOSE_PLACE: return 1407;
    case OP_AFTER_MOVE: return 1408;
    default: return -1;
    }
}

int CTransferEmptyTeamMenu::NextButtonText() const { return kContinueText; }

// The flag is set after the base class has run, so next stays offered whatever the list code
// decided about it for an empty list.
void CTransferEmptyTeamMenu::UpdateTouchpad()
{
    CTransferTeamListMenu::UpdateTouchpad();
    m_bNextShown = true;
}

// An empty list has no row to move to.
void CTransferEmptyTeamMenu::OnItemMoveUp()
{
    if (m_nListCount > 0)
        CTransferTeamListMenu::OnItemMoveUp();
}

void CTransferEmptyTeamMenu::OnItemMoveDown()
{
    if (m_nListCount > 0)
        CTransferTeamListMenu::OnItemMoveDown();
}

// Both directions step forward: with two panel pages, a step either way lands on the same page.
void CTransferEmptyTeamMenu::OnItemMoveLeft() { m_nInfoPage = (m_nInfoPage + 1) % kPanelPages; }
void CTransferEmptyTeamMenu::OnItemMoveRight() { m_nInfoPage = (m_nInfoPage + 1) % kPanelPages; }

// A place is accepted only when the team pick has reached step 2; the slot is then kept in
// m_nEditPlayerSlot, from which OnEnter restores the cursor after the move. After a move the
// operation is cleared, so that its titles do not appear on later screens. In other states next
// does nothing.
void CTransferEmptyTeamMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    const int op = m_pFactory->m_nEditorOperation;
    if (op == OP_CHOOSE_PLACE && m_pFactory->m_nTeamPickStep == 2) {
        m_pFactory->m_nEditorOperation = OP_PLACE_CHOSEN;
        m_pFactory->m_nEditPlayerSlot = GetCursorPosition();
    } else if (op == OP_AFTER_MOVE) {
        m_pFactory->m_nEditorOperation = OP_NONE;
        m_pFactory->ChangeMenu(MENU_TRANSFER_EDITOR, 0, 0);
    }
}

void CTransferEmptyTeamMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH) {
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        return;
    }
    m_pFactory->m_nEditorOperation = OP_CHOOSE_PLACE;
    // Starts the team pick over: GoNext takes a place only at step 2, so a half-finished pick
    // cannot be continued from an old state.
    m_pFactory->m_nTeamPickStep = 0;
    // Back leaves for the transfer functions, the only way here: the list never has anything to
    // drop or keep, and staying would leave the player nowhere to go.
    m_pFactory->ChangeMenu(MENU_TRANSFER_TRANS, 0, 0);
}

void CTransferEmptyTeamMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, TitleText()); }

// The player panel is drawn by hand, with title, page number and dividing line only, because there
// is no record to show in it.
void CTransferEmptyTeamMenu::DrawItems(CGraphics* g)
{
    DrawPlayerList(g, 20, 40, true);
    if (const MenuLayoutEntry* hint = GetLayout("hint")) {
        Panel(g, *hint);
        const int text = HintText();
        if (text >= 0)
            Page(g, Font(FONT_BODY), StringInGame::GetText(text), hint->x + hint->w / 2, hint->y + 10, hint->w - 14,
                 CGraphics::HCENTER, 2, kTextSecondary);
    }
    if (const MenuLayoutEntry* box = GetLayout("panel")) {
        // The player panel's two pages, with no player to show.
        Panel(g, *box);
        CFont* font = Font(FONT_SMALL);
        Text(g, font, kPanelTitleText, box->x + 6, box->y + 5, CGraphics::LEFT | CGraphics::TOP, kGold);
        char buf[8];
        std::snprintf(buf, sizeof buf, "%d/%d", m_nInfoPage + 1, kPanelPages);
        Text(g, font, buf, box->x + box->w - 6, box->y + 5, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);
        g->SetARGBColor(kPanelBorder);
        g->FillRect(box->x + 6, box->y + 40, box->w - 12, 1);
        g->SetARGBColor(0xFFFFFFFF);
    }
}

// ---- rename (73) -------------------------------------------------------------------------------------

bool CTransferRenPlayerMenu::CheckValidPlayerName(const char* name)
{
    // Accepts 1 to 12 characters from NameChar, counted in bytes. "No. 10" passes; an empty name,
    // one of 13 characters or one with a hyphen does not. A name of spaces alone also meets the
    // rule.
    if (!name)
        return false;
    const size_t n = std::strlen(name);
    if (n < 1 || n > size_t(kMaxName))
        return false;
    return std::all_of(name, name + n, NameChar);
}

bool CTransferRenPlayerMenu::CheckValidTeamName(const char* name) { return CheckValidPlayerName(name); }

// Exactly three capital letters: "ABC" passes, "AbC" and "AB1" do not. The length is tested first,
// so that reading three characters stays inside the string.
bool CTransferRenPlayerMenu::CheckValidAbbrName(const char* name)
{
    if (!name || std::strlen(name) != 3)
        return false;
    return std::all_of(name, name + 3, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Static because the refusal popup shows the same rules without having a rename screen at hand.
// For modes that rename nothing the result is -1, and the callers then draw no text.
int CTransferRenPlayerMenu::RulesText(int mode)
{
    switch (mode) {
    case FACTORY_MODE_EDITOR_RENAME_PLAYER: return 1368;
    case FACTORY_MODE_EDITOR_RENAME_TEAM: return 1420;
    case FACTORY_MODE_EDITOR_RENAME_ABBR: return 1421;
    default: return -1;
    }
}

CTransferRenPlayerMenu::CTransferRenPlayerMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_szName{}
    , m_pEditBox(nullptr)
    , m_nTitleID(-1)
    , m_nFrame(0)
{
}

// The edit box belongs to this object. OnExit sets the pointer to null after deleting it, so a box
// already freed there is not freed twice.
CTransferRenPlayerMenu::~CTransferRenPlayerMenu()
{
    delete m_pEditBox;
}

void CTransferRenPlayerMenu::OnEnter()
{
    SetupBackground();
    const int mode = m_pFactory->GetFactoryMode();
    m_nTitleID = mode == FACTORY_MODE_EDITOR_RENAME_PLAYER ? 1422
                 : mode == FACTORY_MODE_EDITOR_RENAME_TEAM ? 1423
                 : mode == FACTORY_MODE_EDITOR_RENAME_ABBR ? 1424
                                                           : -1;
    // A box left from an earlier visit is freed before the new one is made, in case this runs
    // twice without OnExit in between.
    delete m_pEditBox;
    const MenuLayoutEntry* box = GetLayout("name");
    m_pEditBox = box ? new CCustomEditBox(Keyboard(), box->x, box->y, box->w, box->h) : new CCustomEditBox(Keyboard(), 125, 80, 230, 40);
    // The copy below takes characters without a terminator, so the text relies on the buffer being
    // zero beforehand.
    std::memset(m_szName, 0, sizeof m_szName);
    const char* stored = "";
    CTournament* t = Tournament(m_pGame);
    switch (mode) {
    case FACTORY_MODE_EDITOR_RENAME_PLAYER:
        // Without a tournament object the roster cannot be searched, and the name of player 0 is
        // used.
        stored = CDataBase::GetPlayerName(t ? t->GetTeamMemberIndex(m_pFactory->m_nRenamePlayerTeam, m_pFactory->m_nRenamePlayerSlot) : 0);
        break;
    case FACTORY_MODE_EDITOR_RENAME_TEAM: stored = CDataBase::GetTeamName(m_pFactory->m_nRenameTeam); break;
    case FACTORY_MODE_EDITOR_RENAME_ABBR: stored = CDataBase::GetTeamAbbrName(m_pFactory->m_nRenameAbbrTeam); break;
    default: break;
    }
    // In Japanese a team's name or abbreviation is typed afresh.
    const bool team = mode == FACTORY_MODE_EDITOR_RENAME_TEAM || mode == FACTORY_MODE_EDITOR_RENAME_ABBR;
    const bool fresh = team && m_pGame && m_pGame->GetLanguageIndex() == 3;
    // At most 16 characters of the stored name are taken over, the same limit that CopyName
    // applies to typed text.
    if (!fresh && stored)
        std::memcpy(m_szName, stored, std::min<size_t>(std::strlen(stored), kJudged));
    m_pEditBox->SetValue(m_szName);
    m_nCurrentItem = -1;
    m_nFirstVisibleRow = 0;
    m_nItemCount = 1;
    m_nFrame = 0;
    m_bNextShown = m_bBackShown = true;
    m_nTouchVariant = 0;
    ResetFocus();
}

void CTransferRenPlayerMenu::OnExit()
{
    // The box is deactivated while it still exists, so that it does not hold the keyboard when it
    // is deleted.
    CloseEditBox();
    delete m_pEditBox;
    m_pEditBox = nullptr;
}

void CTransferRenPlayerMenu::CloseEditBox()
{
    if (m_pEditBox && m_pEditBox->IsActive())
        m_pEditBox->SetActive(false);
}

// The busy flag is written on every update, not just when the keyboard opens, so it clears itself
// once editing ends.
void CTransferRenPlayerMenu::Update()
{
    CMenu::Update();
    // No change of screen while the keyboard is open.
    m_pFactory->SetBusy(Keyboard().IsEditMode());
}

void CTransferRenPlayerMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    if (!m_pEditBox)
        return;
    // Item 0 is the name box; it is active exactly when the move has landed on it.
    m_pEditBox->SetActive(m_nCurrentItem == 0);
}

void CTransferRenPlayerMenu::OnItemMoveUp()
{
    // Up leaves the name box; it never leads to another screen.
    CMenu::OnItemMoveUp();
    CloseEditBox();
}

// DrawItems calls this for each frame and GoNext once more before judging, so the text tested is
// the one on screen. A typed text of 20 characters arrives as 16, still above the limit of 12, and
// cannot pass in shortened form.
void CTransferRenPlayerMenu::CopyName()
{
    if (!m_pEditBox)
        return;
    // Only the first sixteen characters are judged: a longer text is refused by its length.
    std::memset(m_szName, 0, sizeof m_szName);
    const char* typed = m_pEditBox->GetValue();
    std::memcpy(m_szName, typed, std::min<size_t>(std::strlen(typed), kJudged));
}

// The name goes through four stages: taken from the box, checked against the rule for the mode,
// stored in the database, and saved. A refused name opens the popup; a missing or refusing
// database leaves this screen open. The mode changes only after the database has accepted the
// name.
void CTransferRenPlayerMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (Keyboard().IsEditMode())
        return;
    CloseEditBox();
    CopyName();
    const int mode = m_pFactory->GetFactoryMode();
    const bool valid = mode == FACTORY_MODE_EDITOR_RENAME_ABBR ? CheckValidAbbrName(m_szName)
                       : mode == FACTORY_MODE_EDITOR_RENAME_TEAM ? CheckValidTeamName(m_szName)
                                                  : CheckValidPlayerName(m_szName);
    if (mode != FACTORY_MODE_EDITOR_RENAME_PLAYER && mode != FACTORY_MODE_EDITOR_RENAME_TEAM &&
        mode != FACTORY_MODE_EDITOR_RENAME_ABBR)
        return;
    if (!valid) {
        GV_LOG_INFO("[CTransferRenPlayerMenu] name refused: %s", StringInGame::GetText(RulesText(mode)));
        // The mode is left as it is, so the popup can choose its title and rules by it, and the
        // rename screen can resume the same task afterwards.
        m_pFactory->ChangeMenu(MENU_TRANSFER_REN_ILLEGAL, 0, 0);
        return;
    }
    CTournament* t = Tournament(m_pGame);
    if (!t) {
        GV_LOG_ERROR("[CTransferRenPlayerMenu] no edited database: the name is not stored");
        return;
    }
    int done = 0;
    switch (mode) {
    case FACTORY_MODE_EDITOR_RENAME_PLAYER:
        done = t->RenamePlayer(m_pFactory->m_nRenamePlayerTeam, m_pFactory->m_nRenamePlayerSlot, m_szName);
        break;
    case FACTORY_MODE_EDITOR_RENAME_TEAM: done = t->RenameTeam(m_pFactory->m_nRenameTeam, m_szName); break;
    default: done = t->RenameTeamAbbr(m_pFactory->m_nRenameAbbrTeam, m_szName); break;
    }
    // The rename calls report refusal with 0. Nothing is saved in that case.
    if (!done) {
        GV_LOG_ERROR("[CTransferRenPlayerMenu] the database refused the new name (mode %d)", mode);
        return;
    }
    // A failed save is logged but does not stop the flow: the database has already taken the new
    // name, so the result screen is still right to show it.
    if (!SaveEdits(t))
        GV_LOG_ERROR("[CTransferRenPlayerMenu] the new name could not be written to the save");
    switch (mode) {
    case FACTORY_MODE_EDITOR_RENAME_PLAYER:
        // The finished mode is set before the screen changes, since the picker reads it on entry
        // to find the team, show the result text and hide its back button.
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR_PLAYER_RENAMED);
        m_pFactory->ChangeMenu(MENU_TRANSFER_PLAYER_SELECTION, 0, 0);
        break;
    case FACTORY_MODE_EDITOR_RENAME_TEAM:
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR_TEAM_RENAMED);
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
        break;
    default:
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR_ABBR_RENAMED);
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
        break;
    }
}

// While the keyboard is being edited on, back is ignored, just as next is. Each mode returns to
// the list from which its player or team was picked.
void CTransferRenPlayerMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (Keyboard().IsEditMode())
        return;
    CloseEditBox();
    // Back keeps the stored name: nothing is written.
    const int mode = m_pFactory->GetFactoryMode();
    if (mode == FACTORY_MODE_EDITOR_RENAME_PLAYER)
        m_pFactory->ChangeMenu(MENU_TRANSFER_PLAYER_SELECTION, 0, 0);
    else if (mode == FACTORY_MODE_EDITOR_RENAME_TEAM || mode == FACTORY_MODE_EDITOR_RENAME_ABBR)
        m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
}

void CTransferRenPlayerMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, m_nTitleID); }

void CTransferRenPlayerMenu::DrawItems(CGraphics* g)
{
    CopyName();
    const MenuLayoutEntry* panel = GetLayout("panel");
    if (panel)
        Panel(g, *panel);
    const int area = FindArea("name");
    const MenuLayoutEntry* box = area >= 0 ? GetAreaLayout(area) : nullptr;
    if (box) {
        // The name box breathes while it waits for the keyboard.
        const int t = m_nFrame++ % 32;
        // The pulse falls from 48 at frame 0 of the cycle to 0 at frame 16 and rises again until
        // frame 31, so a full breath takes 32 frames without a jump.
        const int pulse = std::abs(t - 16) * 3;
        const bool lit = m_nCurrentItem == 0 || GetFocusArea() == area;
        // Red rises by half the pulse, green and blue by all of it. At the peak of 48 they are 55,
        // 111 and 163, so no channel passes 255 and spills into its neighbour.
        const uint32_t fill = 0xFF000000 | uint32_t(0x1F + pulse / 2) << 16 | uint32_t(0x3F + pulse) << 8 | uint32_t(0x73 + pulse);
        FillRounded(g, box->x, box->y, box->w, box->h, 4, fill);
        StrokeRounded(g, box->x, box->y, box->w, box->h, 4, lit ? 2 : 1, lit ? kGold : kPanelBorder);
        Text(g, Font(FONT_BUTTON), m_szName, box->x + box->w / 2, box->y + box->h / 2,
             CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
    if (const MenuLayoutEntry* rules = GetLayout("rules")) {
        const int text = RulesText(m_pFactory->GetFactoryMode());
        if (text >= 0)
            Page(g, Font(FONT_BODY), StringInGame::GetText(text), rules->x + rules->w / 2, rules->y, rules->w,
                 CGraphics::HCENTER, 2, kTextSecondary);
        Text(g, Font(FONT_SMALL), kRenameHint, rules->x + rules->w / 2, rules->y + rules->h - 2,
             CGraphics::HCENTER | CGraphics::BOTTOM, kTextDisabled);
    }
    DrawFocus(g);
}

// ---- refused name (77) -------------------------------------------------------------------------------

CTransferRenIllegalPopupMenu::CTransferRenIllegalPopupMenu(CMenuFactory* factory)
    : CMainMenu(factory)
{
}

// Only back and the ok button are offered. Both ways out lead to the same screen, so the player
// cannot get past a refused name from here.
void CTransferRenIllegalPopupMenu::OnEnter()
{
    SetupBackground();
    m_nFirstVisibleRow = 0;
    m_nCurrentItem = -1;
    m_nItemCount = 1;
    m_bBackShown = true;
    m_bNextShown = false;
    ResetFocus();
}

// The factory still holds the mode of the rename that failed. A player's name is the default case.
int CTransferRenIllegalPopupMenu::TitleText() const
{
    switch (m_pFactory->GetFactoryMode()) {
    case FACTORY_MODE_EDITOR_RENAME_TEAM: return 1416;
    case FACTORY_MODE_EDITOR_RENAME_ABBR: return 1417;
    default: return 1415;
    }
}

// Both the confirm and back return to the rename screen, which starts again from the stored name.
void CTransferRenIllegalPopupMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_TRANSFER_REN_PLAYER, 0, 0);
}

void CTransferRenIllegalPopupMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_TRANSFER_REN_PLAYER, 0, 0);
}

void CTransferRenIllegalPopupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, TitleText()); }

void CTransferRenIllegalPopupMenu::DrawItems(CGraphics* g)
{
    const MenuLayoutEntry* panel = GetLayout("panel");
    const MenuLayoutEntry* message = GetLayout("message");
    // Panel and message belong together: when the layout lacks either, nothing is drawn at all.
    if (!panel || !message)
        return;
    Panel(g, *panel);
    Text(g, Font(FONT_BODY), TitleText(), panel->x + panel->w / 2, panel->y + 8, CGraphics::HCENTER | CGraphics::TOP, kGold);
    const int text = CTransferRenPlayerMenu::RulesText(m_pFactory->GetFactoryMode());
    if (text >= 0)
        Page(g, Font(FONT_BODY), StringInGame::GetText(text), message->x + message->w / 2, message->y, message->w,
             CGraphics::HCENTER, 2, kText);
    const int area = FindArea("ok");
    if (const MenuLayoutEntry* e = area >= 0 ? GetAreaLayout(area) : nullptr) {
        // The area cannot be negative here, since e would be null; the test against 32 keeps the
        // shift within the bits of the highlight mask. The running click effect keeps the button
        // pressed after the finger has gone.
        const bool pressed = (area < 32 && (m_nTouchHighlight >> area & 1)) || m_nClickEffect >= 0;
        AccentButton(g, e->x, e->y, e->w, e->h, kTeal, pressed);
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(303), e->x + e->w / 2, e->y + e->h / 2,
                 e->w - 8, true, kText);
    }
    DrawFocus(g);
}

// ---- reset (76) --------------------------------------------------------------------------------------

CTransferResetMenu::CTransferResetMenu(CMenuFactory* factory)
    : CMenu(factory)
{
}

// Neither answer is chosen at first, and the usual back and next buttons are hidden, so the
// question is answered with its own two buttons.
void CTransferResetMenu::OnEnter()
{
    SetupBackground();
    m_nItemCount = 2;
    m_nCurrentItem = -1;
    m_bNextShown = m_bBackShown = false;
    m_nTouchVariant = 0;
    ResetFocus();
}

// Because OnEnter leaves the choice at -1, confirming without a pick ends in GoBack and the
// database stays as it is.
void CTransferResetMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // Only the yes button resets; anything else is a no.
    if (m_nCurrentItem != 0) {
        GoBack();
        return;
    }
    CTournament* t = Tournament(m_pGame);
    if (t) {
        // Rosters, formations and the three kinds of names are reset one after another and then
        // written with a single save. A failure is logged, and the flow returns to the editor in
        // either case.
        t->ResetTeamPlayerInfo();
        t->ResetTeamFormation();
        t->ResetPlayerRename();
        t->ResetTeamRename();
        t->ResetTeamAbbrRename();
        if (!SaveEdits(t))
            GV_LOG_ERROR("[CTransferResetMenu] the reset database could not be written to the save");
    } else {
        GV_LOG_ERROR("[CTransferResetMenu] no edited database to reset");
    }
    m_pFactory->ChangeMenu(MENU_EDITOR, 0, 0);
}

void CTransferResetMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(MENU_EDITOR, 0, 0);
}

void CTransferResetMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kResetTitle); }

void CTransferResetMenu::DrawItems(CGraphics* g)
{
    // The question as every other: no in red, yes in green.
    DrawQuestionPanel(g, StringInGame::GetText(kResetWarning));
    // The numbers are the item indices of the answers: no is 1, and yes is 0, the one value on
    // which GoNext resets.
    DrawAnswers(g, MenuText::kNo, 1, MenuText::kYes, 0);
    DrawFocus(g);
}
