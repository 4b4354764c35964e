/*
 * Drives two screens that bring the editor's database up to date: the first fetches a small
 * version record and compares it with the installed version, the second downloads the pack and
 * installs it. Each registers itself as observer of its own download object, updates that object
 * every frame and lets the callbacks move its sub-state. The sub-state sets the factory's busy
 * flag and selects the texts and buttons drawn. Size, version and unlock value pass from the first
 * screen to the second through fields of the factory, so the check has to succeed before the
 * update runs.
 */
#include "screens/menu/EditorDBMenus.h"

#include "link/service/DBUpdate.h"
#include "link/service/OnlineSession.h"
#include "link/service/VXPlayerDownload.h"
#include "screens/ScreensApp.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

#include <cstdio>
#include <string>

GV_MENU_SCREEN(MENU_EDITOR_DB_CHECKING, CEditorDBCheckingMenu);
GV_MENU_SCREEN(MENU_EDITOR_DB_UPDATING, CEditorDBUpdatingMenu);

namespace {

constexpr int kEditorDBTitleText = 1159;
constexpr int kCancelText = 1674;
// Indexes into kFiles.
constexpr int kVersionFile = 0, kPackFile = 1;
const char* const kFiles[2] = {"db_ver", "res_db"};

// Panel title and text by state.
const int DBCheckingMenuTitle[4] = {1327, 1327, 1327, 1327};
// Indexed directly by m_nSubState, so the order must follow the DBCHECK states. The two DBUpdating
// tables follow the DBUPDATE states in the same way.
const int DBCheckingMenuContent[4] = {1579, 1580, 1581, 1584};
const int DBUpdatingMenuTitle[3] = {1327, 1327, 1327};
const int DBUpdatingMenuContent[3] = {1582, 1583, 1584};

// Touch variants of 115: the two answers, or one button.
enum { VARIANT_TWO = 0, VARIANT_ONE = 1 };

// Sends a download request; false when the client refused it at once (no settings, bad
// arguments) - the screen then shows its error state.
bool SendRequest(CVXPlayerDownload* download, int file)
{
    int productId = 0;
    std::string key;
    if (!CDBUpdate::GetDownloadSettings(productId, key))
        return false;
    return download->SendDownloadFile(productId, key.c_str(), kFiles[file]) != 0;
}

void DrawPanel(CMenu* menu, CGraphics* g, CFont* titleFont, CFont* bodyFont, int title, int text, bool centred)
{
    using namespace MenuStyle;
    // Both layout entries are needed; if either is absent nothing is drawn, not even the panel.
    const MenuLayoutEntry* panel = menu->GetLayout("panel");
    const MenuLayoutEntry* message = menu->GetLayout("message");
    if (!panel || !message)
        return;
    Panel(g, *panel);
    Text(g, titleFont, title, panel->x + panel->w / 2, panel->y + 10, CGraphics::HCENTER | CGraphics::TOP, kGold);
    // Centred text is anchored at the middle of the message box, left-aligned text at its left
    // edge; both wrap to the box's width.
    Page(g, bodyFont, StringInGame::GetText(text), centred ? message->x + message->w / 2 : message->x, message->y,
         message->w, centred ? CGraphics::HCENTER : CGraphics::LEFT, 3, kText);
}

void DrawButton(CMenu* menu, CGraphics* g, CFont* big, CFont* small, const char* name, int item, uint32_t colour,
                int text)
{
    using namespace MenuStyle;
    const int area = menu->FindArea(name);
    const MenuLayoutEntry* e = menu->GetAreaLayout(area);
    if (!e)
        return;
    // The button looks pressed either under a finger or while the click effect plays on its item.
    // The test against 32 keeps the shift inside the 32-bit mask, since a larger shift is
    // undefined.
    const bool down = (area >= 0 && area < 32 && (menu->GetTouchHighlight() & (1u << area)))
                      || (menu->GetClickEffect() >= 0 && menu->GetCurrentItem() == item);
    AccentButton(g, e->x, e->y, e->w, e->h, colour, down);
    FitLabel(g, big, small, StringInGame::GetText(text), e->x + e->w / 2, e->y + e->h / 2, e->w - 12, true, kText);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The version check (115)

CEditorDBCheckingMenu::CEditorDBCheckingMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nSubState(DBCHECK_REQUESTING)
    , m_pDownload(nullptr)
{
    m_nItemCount = 2;
}

CEditorDBCheckingMenu::~CEditorDBCheckingMenu() { delete m_pDownload; }

// The one place the state changes, so that the busy flag, the factory's sub-state, the touch
// variant and the selected item stay in step. Only DBCHECK_NEWER has two buttons, and it starts on
// item 0, "no", so a plain confirm does not start a download. The single button of the other
// states is item 1.
void CEditorDBCheckingMenu::SetOnlineSubState(int state)
{
    m_nSubState = state;
    m_pFactory->SetBusy(state == DBCHECK_REQUESTING);
    m_pFactory->SetSubState(state);
    const int variant = state == DBCHECK_NEWER ? VARIANT_TWO : VARIANT_ONE;
    if (variant != m_nTouchVariant) {
        m_nTouchVariant = variant;
        ResetFocus();
    }
    m_nCurrentItem = variant == VARIANT_TWO ? 0 : 1;
}

void CEditorDBCheckingMenu::OnEnter()
{
    m_nItemCount = 2;
    m_nCurrentItem = -1;
    // OnExit deletes the download, so each visit normally makes a new one.
    if (!m_pDownload) {
        m_pDownload = new CVXPlayerDownload(OnlineSession().Sockets());
        m_pDownload->RegisterObserver(this);
    }
    SetOnlineSubState(DBCHECK_REQUESTING);
    // The state is tested again because a callback may already have changed it during the send;
    // that result is then kept.
    if (!SendRequest(m_pDownload, kVersionFile) && m_nSubState == DBCHECK_REQUESTING) {
        GV_LOG_WARN("[CEditorDBCheckingMenu] the version request could not be sent");
        SetOnlineSubState(DBCHECK_ERROR);
    }
}

void CEditorDBCheckingMenu::OnExit()
{
    delete m_pDownload;
    m_pDownload = nullptr;
}

void CEditorDBCheckingMenu::Update()
{
    CMenu::Update();
    if (m_pDownload)
        m_pDownload->Update();
}

void CEditorDBCheckingMenu::OnItemMoveDown()
{
    if (m_nItemCount > 0)
        m_nCurrentItem = (m_nCurrentItem + 1) % m_nItemCount;
}

// The way out for both answers and for back. The download is cancelled first, so that the request
// does not go on behind the next menu.
void CEditorDBCheckingMenu::Leave(int id)
{
    if (m_pDownload)
        m_pDownload->Cancel();
    // Out of the requesting state first: a busy factory refuses every change.
    if (m_nSubState == DBCHECK_REQUESTING)
        SetOnlineSubState(DBCHECK_ERROR);
    m_pFactory->ChangeMenu(id, 0, 0);
}

void CEditorDBCheckingMenu::GoNext()
{
    // With an update on offer, item 1 ("yes") opens the download screen and anything else returns
    // to the editor. In the other states only item 1, the single button, leaves.
    if (m_nSubState == DBCHECK_NEWER)
        Leave(m_nCurrentItem == 1 ? MENU_EDITOR_DB_UPDATING : MENU_EDITOR);
    else if (m_nCurrentItem == 1)
        Leave(MENU_EDITOR);
}

void CEditorDBCheckingMenu::GoBack() { Leave(MENU_EDITOR); }

// Escape answers "no" when the update is offered and takes the one button otherwise: it never
// starts a download.
void CEditorDBCheckingMenu::OnKeyBack()
{
    m_nCurrentItem = m_nSubState == DBCHECK_NEWER ? 0 : 1;
    GoNext();
}

// All three kinds of failure end in the same error state, which also clears the busy flag so that
// the screen can be left.
void CEditorDBCheckingMenu::OnNetworkError() { SetOnlineSubState(DBCHECK_ERROR); }
void CEditorDBCheckingMenu::OnRequestTimeout(int) { SetOnlineSubState(DBCHECK_ERROR); }
void CEditorDBCheckingMenu::OnRequestFailure(int, int) { SetOnlineSubState(DBCHECK_ERROR); }

void CEditorDBCheckingMenu::OnRequestSuccess(int, char* data, int length)
{
    CDBUpdate::VersionRecord record {};
    // A record that does not parse leaves the factory's fields as they were.
    if (!CDBUpdate::ParseVersionRecord(data, length, record)) {
        SetOnlineSubState(DBCHECK_ERROR);
        return;
    }
    // Stored before the comparison, because the updating screen reads them: the size for its
    // progress bar, the version and unlock value once the pack is installed.
    m_pFactory->m_nNewTeamUnlock = record.unlock;
    m_pFactory->m_nNewDBSizeKB = record.sizeKB;
    m_pFactory->m_nNewDBVersion = record.version;
    CTournament* tournament = m_pGame ? m_pGame->GetTournament() : nullptr;
    // Without a tournament the installed version counts as 0, so any positive version is newer.
    // Equal versions count as up to date: with 3 installed, 4 offers the update and 3 does not.
    const int installed = tournament ? tournament->GetDBVer() : 0;
    SetOnlineSubState(record.version > installed ? DBCHECK_NEWER : DBCHECK_LATEST);
}

void CEditorDBCheckingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kEditorDBTitleText); }

void CEditorDBCheckingMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    DrawPanel(this, g, Font(FONT_BUTTON), Font(FONT_BODY), DBCheckingMenuTitle[m_nSubState],
              DBCheckingMenuContent[m_nSubState], true);
    if (m_nSubState == DBCHECK_NEWER) {
        DrawButton(this, g, Font(FONT_BUTTON), Font(FONT_BODY), "no", 0, kRed, MenuText::kNo);
        DrawButton(this, g, Font(FONT_BUTTON), Font(FONT_BODY), "yes", 1, kGreen, MenuText::kYes);
    } else {
        // The single button is a red Cancel while the request runs and a teal OK afterwards, both
        // as item 1.
        DrawButton(this, g, Font(FONT_BUTTON), Font(FONT_BODY), "ok", 1,
                   m_nSubState == DBCHECK_REQUESTING ? kRed : kTeal,
                   m_nSubState == DBCHECK_REQUESTING ? kCancelText : MenuText::kOk);
    }
}

// ---------------------------------------------------------------------------------------------
// The download and install (116)

CEditorDBUpdatingMenu::CEditorDBUpdatingMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nSubState(DBUPDATE_DOWNLOADING)
    , m_pDownload(nullptr)
{
    m_nItemCount = 1;
}

CEditorDBUpdatingMenu::~CEditorDBUpdatingMenu() { delete m_pDownload; }

// The factory gets the state shifted by 4, past the four values of the checking screen, so the two
// screens' sub-states do not overlap. The three states here become 4 to 6.
void CEditorDBUpdatingMenu::SetOnlineSubState(int state)
{
    m_nSubState = state;
    m_pFactory->SetBusy(state == DBUPDATE_DOWNLOADING);
    m_pFactory->SetSubState(state + 4);
}

void CEditorDBUpdatingMenu::OnEnter()
{
    m_nItemCount = 1;
    m_nCurrentItem = 0;
    if (!m_pDownload) {
        m_pDownload = new CVXPlayerDownload(OnlineSession().Sockets());
        m_pDownload->RegisterObserver(this);
    }
    // An existing download object is used again, so its count is cleared; otherwise progress would
    // start from the bytes of an earlier run.
    m_pDownload->SetReceived(0);
    SetOnlineSubState(DBUPDATE_DOWNLOADING);
    if (!SendRequest(m_pDownload, kPackFile) && m_nSubState == DBUPDATE_DOWNLOADING) {
        GV_LOG_WARN("[CEditorDBUpdatingMenu] the pack request could not be sent");
        SetOnlineSubState(DBUPDATE_ERROR);
    }
}

void CEditorDBUpdatingMenu::Update()
{
    CMenu::Update();
    if (m_pDownload)
        m_pDownload->Update();
}

int CEditorDBUpdatingMenu::GetProgress() const
{
    // The finished state reports 100 without asking the download, so the bar ends full even if the
    // announced size was only approximate.
    if (m_nSubState == DBUPDATE_DONE)
        return 100;
    // Without a positive size there is nothing to measure against, so progress stays at 0.
    if (!m_pDownload || m_pFactory->m_nNewDBSizeKB <= 0)
        return 0;
    // A kilobyte counts as 1000 bytes here: an announced 250 KB gives a total of 250000.
    return m_pDownload->CalcProgress(float(m_pFactory->m_nNewDBSizeKB) * 1000.0f);
}

void CEditorDBUpdatingMenu::GoNext()
{
    // The one button serves as Cancel and OK. During a download the error state is set first to
    // clear the busy flag, as a busy factory would refuse the menu change.
    if (m_nSubState == DBUPDATE_DOWNLOADING) {
        // Cancelling leaves the database and the save as they were.
        if (m_pDownload)
            m_pDownload->Cancel();
        SetOnlineSubState(DBUPDATE_ERROR);
    }
    m_pFactory->ChangeMenu(MENU_EDITOR, 0, 0);
}

void CEditorDBUpdatingMenu::GoBack() { m_pFactory->ChangeMenu(MENU_MAIN, 0, 0); }

void CEditorDBUpdatingMenu::OnNetworkError() { SetOnlineSubState(DBUPDATE_ERROR); }
void CEditorDBUpdatingMenu::OnRequestTimeout(int) { SetOnlineSubState(DBUPDATE_ERROR); }
void CEditorDBUpdatingMenu::OnRequestFailure(int, int) { SetOnlineSubState(DBUPDATE_ERROR); }

void CEditorDBUpdatingMenu::OnRequestSuccess(int, char* data, int length)
{
    // The pack is installed before anything is recorded, so the saved version does not run ahead
    // of the database in use.
    if (!m_pGame || !m_pGame->InstallDatabasePack(data, length)) {
        // The old pack, version and unlock value stay; the log names what was wrong.
        SetOnlineSubState(DBUPDATE_ERROR);
        return;
    }
    if (CTournament* tournament = m_pGame->GetTournament()) {
        // Unlock value and version are both set before SaveSetting, so one save holds the two
        // together. The game then gets its flag from the tournament's own answer, not from the
        // downloaded value.
        tournament->UnlockNewTeam(m_pFactory->m_nNewTeamUnlock);
        tournament->SetDBVer(m_pFactory->m_nNewDBVersion);
        tournament->SaveSetting();
        m_pGame->SetNewTeamUnlock(tournament->IsNewTeamUnlock() ? 1 : 0);
    }
    SetOnlineSubState(DBUPDATE_DONE);
}

void CEditorDBUpdatingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kEditorDBTitleText); }

void CEditorDBUpdatingMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    DrawPanel(this, g, Font(FONT_BUTTON), Font(FONT_BODY), DBUpdatingMenuTitle[m_nSubState],
              DBUpdatingMenuContent[m_nSubState], false);
    // The bar is left out in the error state, where no progress is left to show.
    if (m_nSubState != DBUPDATE_ERROR) {
        if (const MenuLayoutEntry* bar = GetLayout("bar")) {
            int percent = GetProgress();
            // Clamped so that the fill stays inside the bar: a bar 200 wide is filled to 70 at 35
            // percent, and never beyond 200.
            percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
            FillRounded(g, bar->x, bar->y, bar->w, bar->h, 3, kPanelBorder);
            if (percent > 0)
                FillRounded(g, bar->x, bar->y, bar->w * percent / 100, bar->h, 3, kTeal);
            char label[16];
            std::snprintf(label, sizeof label, "%d%%", GetProgress());
            Text(g, Font(FONT_SMALL), label, bar->x + bar->w / 2, bar->y + bar->h + 4, CGraphics::HCENTER | CGraphics::TOP,
                 kTextSecondary);
        }
    }
    DrawButton(this, g, Font(FONT_BUTTON), Font(FONT_BODY), "ok", 0,
               m_nSubState == DBUPDATE_DOWNLOADING ? kRed : kTeal,
               m_nSubState == DBUPDATE_DOWNLOADING ? kCancelText : MenuText::kOk);
}
