/*
 * Runs the list of saved replays and the screen that rates one. The list keeps the headers of the
 * slots in view, starting at m_nFirstSlot; in a match it saves the last highlight into the chosen
 * slot, elsewhere it plays, deletes or uploads. Keys first mark a button as pressed, and Update
 * carries out its action some frames later. The two screens talk through the factory's selected
 * slot and mode: the rating stores its stars, sets the rated mode and returns to the list, whose
 * OnEnter then saves the highlight again. While m_nSavedTimer is 0 or more a message replaces the
 * list and holds back its input.
 */
#include "screens/menu/ReplayMenus.h"

#include "screens/ScreensApp.h"
#include "competition/ReplaySave.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/AnimationStore.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/ReplayRecord.h"
#include "match/TeamManager.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/menu/UploadReplayMenu.h"
#include "platform/Log.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

GV_MENU_SCREEN(MENU_SELECT_REPLAY, CSelectReplayMenu);
GV_MENU_SCREEN(MENU_SET_REPLAY_RANKING, CSetReplayRankingMenu);

namespace {

constexpr int kListTitle = 1600;
constexpr int kHeaderText = 1457;
constexpr int kMessageTitle = 1362;
constexpr int kReplayRatingText = 138;
constexpr int kReplayTimeText = 1459;
constexpr int kScorerText = 1460;
constexpr int kAssistText = 1461;
constexpr int kPlayText = 1033, kDeleteText = 1034, kUploadText = 1035, kSaveText = 1036, kReplayEmptyText = 1037;
constexpr int kRankingTitle = 171;
// The match states in which leaving the list keeps the music: the reel and the end of a period.
constexpr int kReelState = 14, kPeriodEndState = 10;

// A five-pointed star centred on (cx, cy) of outer radius r: filled, or as an outline.
void Star(CGraphics* g, int cx, int cy, int r, bool filled, uint32_t colour)
{
    // Ten corners 36 degrees apart, starting straight up, with every second one pulled in to 0.42
    // of the radius. For r = 20 the first lies at (cx, cy - 20) and the next at about (cx + 5, cy
    // - 7).
    int px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? r * 0.42 : r;
        px[i] = cx + int(std::lround(rr * std::cos(a)));
        py[i] = cy + int(std::lround(rr * std::sin(a)));
    }
    g->SetARGBColor(colour);
    if (filled) {
        // A fan of triangles from the centre fills the shape, since each edge of a star can be
        // reached from its centre in a straight line.
        for (int i = 0; i < 10; ++i)
            g->FillTriangle(cx, cy, px[i], py[i], px[(i + 1) % 10], py[(i + 1) % 10]);
    } else {
        for (int i = 0; i < 10; ++i)
            g->DrawLine(px[i], py[i], px[(i + 1) % 10], py[(i + 1) % 10]);
    }
}

bool Highlighted(const CMenu* menu, uint32_t highlight, const char* name)
{
    const int area = menu->FindArea(name);
    // The highlight holds one bit per touch area. The range test comes first because shifting by a
    // negative number or by 32 and more is undefined.
    return area >= 0 && area < 32 && (highlight & (1u << area));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The replay list

CSelectReplayMenu::CSelectReplayMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nSavedTimer(-1)
{
    m_nItemCount = kRows;
    m_bNextShown = false;
    m_bBackShown = true;
}

// Frees the buffer that SaveReplay allocates on its first use; deleting null is harmless if
// nothing was saved.
CSelectReplayMenu::~CSelectReplayMenu() { delete[] m_pRecord; }

CReplaySave* CSelectReplayMenu::Store() const { return m_pGame ? m_pGame->GetReplaySave() : nullptr; }

// This one test decides between the two uses of the list: saving a highlight during a match, or
// managing the stored ones from the menus.
bool CSelectReplayMenu::InMatch() const { return m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH; }

void CSelectReplayMenu::OnEnter()
{
    if (m_pGame)
        if (CAIManager* ai = m_pGame->GetAIManager())
            if (CDevice* device = ai->GetDevice())
                device->ClearKeyPress();
    // Set before the early return below, so that the touch areas fit even when the rest of the
    // entry is skipped.
    m_nTouchVariant = m_nSavedTimer >= 0 ? VARIANT_SAVED : InMatch() ? VARIANT_MATCH : VARIANT_MENU;
    // Coming back from the news item leaves the window, the selection and a message still showing
    // as they were.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    const int mode = m_pFactory->GetFactoryMode();
    if (mode == FACTORY_MODE_REPLAY_RATED) {
        // Back from the rating: the highlight goes into its slot once more, rated.
        const int slot = m_pFactory->GetSelectedReplay();
        // The row is found again from the selected slot: with the window starting at slot 4, slot
        // 5 is row 1. A slot outside the window leaves m_nSaveRow as it was.
        if (slot >= m_nFirstSlot && slot < m_nFirstSlot + kRows)
            m_nSaveRow = slot - m_nFirstSlot;
        // Has to run before LoadAllReplayList below, so that the rows are read with the new record
        // in place.
        SaveReplay();
        m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
        m_nCurrentItem = m_nSaveRow;
    } else {
        m_nCurrentItem = 0;
        if (mode == FACTORY_MODE_REPLAY_PLAYING)
            m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
        // Any other way in starts again at the first slot with the first row selected.
        m_nFirstSlot = 0;
    }
    LoadAllReplayList();
    for (int b = 0; b < BUTTONS; ++b) {
        m_bPressed[b] = false;
        m_nPressCount[b] = 0;
    }
    m_bUpload = false;
    // Chosen a second time because SaveReplay above may have started the message, which has its
    // own touch areas.
    m_nTouchVariant = m_nSavedTimer >= 0 ? VARIANT_SAVED : InMatch() ? VARIANT_MATCH : VARIANT_MENU;
}

void CSelectReplayMenu::LoadAllReplayList()
{
    CReplaySave* store = Store();
    for (int row = 0; row < kRows; ++row) {
        // Cleared first so that an empty slot keeps nothing of the header shown in that row
        // before.
        std::memset(m_Header[row], 0, kHeaderBytes);
        m_bStored[row] = store && store->GetReplay(m_nFirstSlot + row, m_Header[row], kHeaderBytes) != 0;
    }
}

// Reads just the slot that came into view and moves the other header over; m_nFirstSlot must
// already hold its new value. Going down from slot 4 to 5, the header of slot 5 moves from row 1
// to row 0 and slot 6 is read into row 1. Going up, row 0 moves to row 1 and row 0 is read. The
// indices work for two rows; more rows would need a different shift.
void CSelectReplayMenu::UpdateReplayList(bool down)
{
    CReplaySave* store = Store();
    const int keep = down ? 1 : 0, fresh = down ? 1 : 0;
    std::memcpy(m_Header[1 - keep], m_Header[keep], kHeaderBytes);
    m_bStored[1 - keep] = m_bStored[keep];
    std::memset(m_Header[fresh], 0, kHeaderBytes);
    m_bStored[fresh] = store && store->GetReplay(m_nFirstSlot + fresh, m_Header[fresh], kHeaderBytes) != 0;
}

void CSelectReplayMenu::OnItemPageDown()
{
    if (m_nSavedTimer >= 0)
        return;
    ++m_nFirstSlot;
    // After a wrap from the last window to the first the old rows are of no use, so both are read
    // again. OnItemPageUp does the same in the other direction.
    if (m_nFirstSlot > kLastFirstSlot) {
        m_nFirstSlot = 0;
        LoadAllReplayList();
    } else {
        UpdateReplayList(true);
    }
    m_nCurrentItem = (m_nCurrentItem + 1) % kRows;
}

void CSelectReplayMenu::OnItemPageUp()
{
    if (m_nSavedTimer >= 0)
        return;
    --m_nFirstSlot;
    if (m_nFirstSlot < 0) {
        m_nFirstSlot = kLastFirstSlot;
        LoadAllReplayList();
    } else {
        UpdateReplayList(false);
    }
    // Adding kRows before taking 1 away keeps the remainder from going negative: with two rows,
    // row 0 goes to row 1.
    m_nCurrentItem = (m_nCurrentItem + kRows - 1) % kRows;
}

// Starts the pressed look and its frame count; the action itself waits for RunButton. Another
// press of the same button before then starts the count again.
void CSelectReplayMenu::Press(int button)
{
    if (m_nSavedTimer >= 0)
        return;
    m_bPressed[button] = true;
    m_nPressCount[button] = 0;
}

// Left stands for the first button in both uses: in a match that is "save", because BUTTON_PLAY
// ends in GoNext, which saves there.
void CSelectReplayMenu::OnItemMoveLeft() { Press(BUTTON_PLAY); }

void CSelectReplayMenu::OnItemMoveRight()
{
    if (!InMatch())
        Press(BUTTON_DELETE);
}

void CSelectReplayMenu::OnItemMoveUp()
{
    if (!InMatch())
        Press(BUTTON_UPLOAD);
}

// Called once a frame for a pressed button and acts on call number kPressFrames, so that the
// button is seen going down before the screen changes.
void CSelectReplayMenu::RunButton(int button)
{
    if (++m_nPressCount[button] < kPressFrames)
        return;
    // The press is cleared before the action, which may leave this screen; otherwise it would
    // still be pending afterwards.
    m_bPressed[button] = false;
    m_nPressCount[button] = 0;
    switch (button) {
    case BUTTON_PLAY:
        GoNext();
        break;
    case BUTTON_UPLOAD:
        // Upload shares the path of play through GoNext; this flag makes Play branch off once the
        // record has been read and checked.
        m_bUpload = true;
        GoNext();
        break;
    case BUTTON_DELETE:
        Delete();
        break;
    default:
        break;
    }
}

// Removes nothing itself: it hands the slot and the delete mode to the confirm screen. An empty
// row or a running match makes it do nothing.
void CSelectReplayMenu::Delete()
{
    const int row = m_nCurrentItem;
    if (InMatch() || row < 0 || row >= kRows || !m_bStored[row])
        return;
    m_pFactory->SetSelectedReplay(m_nFirstSlot + row);
    m_pFactory->SetFactoryMode(FACTORY_MODE_REPLAY_DELETE);
    m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
}

void CSelectReplayMenu::Update()
{
    // The lock also stops the message's timer and the count of the pressed buttons.
    if (m_bInputLock)
        return;
    CMenu::Update();
    // The current menu is asked for each button, because CMenu::Update or the button before it may
    // already have changed the screen, and a second action must not follow.
    for (int b = 0; b < BUTTONS; ++b)
        if (m_bPressed[b] && m_pFactory->GetCurMenuID() == MENU_SELECT_REPLAY)
            RunButton(b);
    // The timer closes the message on the frame it reaches 0. The resting value is -1, not 0,
    // since the other methods take 0 or more as a message being shown.
    if (m_nSavedTimer > 0 && --m_nSavedTimer == 0)
        CloseMessage();
}

void CSelectReplayMenu::UpdateTouchpad() { CMenu::UpdateTouchpad(); }

void CSelectReplayMenu::CloseMessage()
{
    m_nSavedTimer = -1;
    m_bNextShown = false;
    m_nTouchVariant = InMatch() ? VARIANT_MATCH : VARIANT_MENU;
}

void CSelectReplayMenu::DrawCommandBar(CGraphics* g)
{
    // The message has its own OK in its box.
    if (m_nSavedTimer < 0)
        CMenu::DrawCommandBar(g);
}

// Plays or uploads the selected slot. The whole record is read and checked before any of it
// reaches the match set-up; if a manager is missing, the slot cannot be read or the record is
// damaged, nothing is started.
void CSelectReplayMenu::Play()
{
    const int row = m_nCurrentItem;
    if (row < 0 || row >= kRows)
        return;
    // Nothing to view or upload: the player is told, not left wondering.
    if (!m_bStored[row]) {
        ShowMessage(kEmptySlotText);
        return;
    }
    CReplaySave* store = Store();
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CAnimationStore* match = ai ? ai->GetAnimationManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (!store || !match || !device)
        return;
    const int slot = m_nFirstSlot + row;
    uint8_t* buffer = match->GetSavedReplayBuffer();
    if (!store->GetReplay(slot, buffer, ReplayRecord::kRecordBytes))
        return;
    std::string why;
    // The check has to stay ahead of both the upload and the copy into the match set-up, which use
    // the bytes as they are. The log counts slots from 1, as the list does.
    if (!ReplayRecord::CheckRecord(buffer, ReplayRecord::kRecordBytes, &why)) {
        GV_LOG_ERROR("[CSelectReplayMenu] the replay of slot %d in gvb_replay.rec is damaged (%s); it is not played",
                     slot + 1, why.c_str());
        return;
    }
    if (m_bUpload) {
        m_bUpload = false;
        CUploadReplayMenu::SetReplay(buffer);
        m_pFactory->ChangeMenu(MENU_UPLOAD_REPLAY, 0, 0);
        store->SaveUploadReplay(buffer, ReplayRecord::kRecordBytes);
        return;
    }
    // The match is set up as the replay's, its kits and score included.
    m_pGame->SetSaveReplayMode(true, slot);
    // The record begins with the match set-up, so its first kSetUpBytes must keep the layout of
    // m_NewMatchInfo. The copy is made before the change to the match state.
    std::memcpy(&device->m_NewMatchInfo, buffer, ReplayRecord::kSetUpBytes);
    m_pGame->SetGameState(CGameState::GS_MATCH);
    // OnEnter clears this mode when the list is opened again after the replay.
    m_pFactory->SetFactoryMode(FACTORY_MODE_REPLAY_PLAYING);
}

// Does one of three things: closes a message, plays or uploads outside a match, or saves during
// one. When a message is up, the same press does not go on to the row behind it.
void CSelectReplayMenu::GoNext()
{
    if (m_nSavedTimer >= 0) {
        CloseMessage();
        return;
    }
    const int row = m_nCurrentItem;
    if (row < 0 || row >= kRows)
        return;
    if (!InMatch()) {
        Play();
        // Play can return early, on an empty slot for example, without using the flag. Left set,
        // it would turn the next "play" into an upload.
        m_bUpload = false;
        return;
    }
    const int slot = m_nFirstSlot + row;
    // The row and the slot are noted before either way on, since OnEnter needs them to save again
    // after the rating.
    m_nSaveRow = row;
    m_pFactory->SetSelectedReplay(slot);
    if (m_bStored[row]) {
        // Overwriting is asked first; the confirm screen leads to the rating, which saves.
        m_pFactory->ChangeMenu(MENU_CONFIRM, 0, 0);
        return;
    }
    // An empty slot needs no question: the highlight is stored at once and then rated, and OnEnter
    // saves it a second time on the way back.
    SaveReplay();
    LoadAllReplayList();
    m_pFactory->ChangeMenu(MENU_SET_REPLAY_RANKING, 0, 0);
}

// Builds the record of the last highlight and stores it in the slot of m_nSaveRow, counted from
// the first slot in view. Both must be set beforehand. The message appears only if the store
// accepts the slot.
void CSelectReplayMenu::SaveReplay()
{
    CReplaySave* store = Store();
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CAnimationStore* match = ai ? ai->GetAnimationManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* teams = ai ? ai->GetTeamManager() : nullptr;
    if (!store || !match || !device || !teams)
        return;
    // Allocated at the first save and used again for later ones; the destructor frees it.
    if (!m_pRecord)
        m_pRecord = new uint8_t[ReplayRecord::kRecordBytes];
    // A goal's highlight keeps its scorer and assistant for the list.
    const bool goal = match->GetLastHighlightState() == MATCH_STATE_GOAL;
    match->SaveReplayInfo(m_pRecord, goal);
    const int slot = m_nFirstSlot + m_nSaveRow;
    if (store->SaveReplay(slot, m_pRecord, ReplayRecord::kRecordBytes) < 0) {
        GV_LOG_ERROR("[CSelectReplayMenu] slot %d is out of range; the highlight is not saved", slot);
        return;
    }
    ShowMessage(kSavedText);
}

// Starting the timer is what puts the list on hold: paging and presses are ignored until
// CloseMessage sets it back to -1. The next button is shown meanwhile because GoNext closes the
// message.
void CSelectReplayMenu::ShowMessage(int text)
{
    m_nMessageText = text;
    m_nSavedTimer = kSavedFrames;
    m_nTouchVariant = VARIANT_SAVED;
    m_bNextShown = true;
}

void CSelectReplayMenu::GoBack()
{
    // Back closes an open message first; leaving the list takes another press.
    if (m_nSavedTimer >= 0) {
        GoNext();
        return;
    }
    // The store is flushed to its file on leaving. A failure is logged and does not keep the
    // player on this screen.
    if (CReplaySave* store = Store())
        if (!store->Flush())
            GV_LOG_ERROR("[CSelectReplayMenu] gvb_replay.rec could not be written");
    if (!InMatch()) {
        m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
        return;
    }
    CGameState* state = m_pGame->GetCurrenState();
    CAIManager* ai = m_pGame->GetAIManager();
    // In a match the list was opened over a paused game, so leaving sets the state running again
    // and lifts the pause. A game in another state is left alone.
    if (state && state->GetState() == CGameState::STATE_UNDER_MENU) {
        state->SetState(CGameState::STATE_RUNNING);
        if (ai)
            ai->SetPaused(0, 0);
    }
    // Without a team manager the state is -1, which matches neither of the two states that keep
    // the music, so it stops.
    const int matchState = ai && ai->GetTeamManager() ? ai->GetTeamManager()->GetMatchState() : -1;
    if (matchState != kReelState && matchState != kPeriodEndState)
        if (CSoundManager* sound = m_pGame->GetSoundManager())
            sound->StopBGM();
}

void CSelectReplayMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CSelectReplayMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kListTitle); }

void CSelectReplayMenu::DrawItem(CGraphics* g, bool selected, int row)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* e = GetAreaLayout(FindArea(row ? "row1" : "row0"));
    if (!e)
        return;
    const int x = e->x, y = e->y, w = e->w, h = e->h;
    Row(g, x, y, w, h, selected);
    if (selected) {
        // The selected row's frame pulses with the frame counter, in teal: gold is the focus's.
        static int s_nFrame = 0;
        // The phase runs from 0 to 31, each value lasting two draws, so a pulse takes 64. The
        // alpha climbs from 128 at phase 0 to 248 at 15, stays there at 16 and falls back to 128
        // at 31. The counter is static and moves on just for the selected row, so once per drawing
        // of the list.
        const int phase = (++s_nFrame / 2) % 32;
        const int alpha = 0x80 + (phase < 16 ? phase : 31 - phase) * 8;
        StrokeRounded(g, x, y, w, h, 4, 2, (uint32_t(alpha) << 24) | (kTeal & 0xFFFFFF));
    }
    char number[8];
    // Slots count from 0 inside and from 1 on the screen: slot 0 reads "01".
    std::snprintf(number, sizeof number, "%02d", m_nFirstSlot + row + 1);
    Text(g, Font(FONT_BIG), number, x + 28, y + h / 2, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    if (!m_bStored[row]) {
        Text(g, Font(FONT_BODY), kReplayEmptyText, x + w / 2 + 20, y + h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
             kTextDisabled);
        return;
    }
    const uint8_t* r = m_Header[row];
    // The two teams' flags with the score between them.
    const int home = ReplayRecord::TeamId(r, 0), away = ReplayRecord::TeamId(r, 1);
    m_pFactory->DrawFlag(g, home, x + 60, y + 10);
    m_pFactory->DrawFlag(g, away, x + 60, y + 50);
    // The rating.
    CReplaySave* store = Store();
    // The rating is asked from the store by slot, not read from the header, so it is current even
    // if the row was loaded earlier.
    const int rating = store ? store->GetReplayLevel(m_nFirstSlot + row) : 0;
    Text(g, Font(FONT_SMALL), kReplayRatingText, x + 124, y + 16, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    for (int i = 0; i < 5; ++i)
        Star(g, x + 132 + 20 * i, y + 36, 8, i < rating, i < rating ? kGold : kTextSecondary);
    // The time of the highlight and who scored it.
    const int clock = ReplayRecord::TimeStamp(r);
    char time[16];
    // The clock runs at 200 units a second, 12000 a minute: 541000 gives 45 minutes and a rest of
    // 1000, or 5 seconds, shown as "45:05".
    std::snprintf(time, sizeof time, "%02d:%02d", clock / 12000, clock % 12000 / 200);
    Text(g, Font(FONT_SMALL), kReplayTimeText, x + 124, y + 58, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    Text(g, Font(FONT_BODY), time, x + 124, y + 76, CGraphics::LEFT | CGraphics::VCENTER, kText);
    // Kept in local strings so that the pointers from c_str() stay valid while the text is drawn.
    // A highlight without a scorer or assistant shows a dash.
    const std::string scorer = ReplayRecord::Name(r, 0), assist = ReplayRecord::Name(r, 1);
    Text(g, Font(FONT_SMALL), kScorerText, x + 240, y + 16, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    Text(g, Font(FONT_BODY), scorer.empty() ? "-" : scorer.c_str(), x + 240, y + 34,
         CGraphics::LEFT | CGraphics::VCENTER, kText);
    Text(g, Font(FONT_SMALL), kAssistText, x + 240, y + 58, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    Text(g, Font(FONT_BODY), assist.empty() ? "-" : assist.c_str(), x + 240, y + 76,
         CGraphics::LEFT | CGraphics::VCENTER, kText);
}

void CSelectReplayMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    // The message is drawn instead of the list, not over it, which matches the touch areas
    // ShowMessage switched to.
    if (m_nSavedTimer >= 0) {
        const MenuLayoutEntry* p = GetLayout("panel");
        // Position and size used when the layout has no "panel" entry.
        const int px = p ? p->x : 96, py = p ? p->y : 72, pw = p ? p->w : 288, ph = p ? p->h : 150;
        Panel(g, px, py, pw, ph);
        Text(g, Font(FONT_BUTTON), kMessageTitle, px + pw / 2, py + 20, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
        Page(g, Font(FONT_BODY), StringInGame::GetText(m_nMessageText), px + pw / 2, py + 50, pw - 32, CGraphics::HCENTER, 2,
             kText);
        if (const MenuLayoutEntry* e = GetAreaLayout(FindArea("ok"))) {
            AccentButton(g, e->x, e->y, e->w, e->h, kTeal, Highlighted(this, m_nTouchHighlight, "ok"));
            Text(g, Font(FONT_BUTTON), MenuText::kOk, e->x + e->w / 2, e->y + e->h / 2,
                 CGraphics::HCENTER | CGraphics::VCENTER, kText);
        }
        g->SetARGBColor(0xFFFFFFFF);
        return;
    }
    if (const MenuLayoutEntry* hdr = GetLayout("header"))
        Text(g, Font(FONT_BODY), kHeaderText, hdr->x + hdr->w / 2, hdr->y + hdr->h / 2,
             CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
    for (int row = 0; row < kRows; ++row)
        DrawItem(g, row == m_nCurrentItem, row);
    // The paging arrows.
    auto arrow = [&](const char* name, bool up) {
        const MenuLayoutEntry* e = GetAreaLayout(FindArea(name));
        if (!e)
            return;
        Row(g, e->x, e->y, e->w, e->h, Highlighted(this, m_nTouchHighlight, name));
        const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
        g->SetARGBColor(kTeal);
        // Nine lines one pixel high, 17 pixels wide at the base and 2 less each time down to 1.
        // Pointing up, they go from cy + 4 to cy - 4; pointing down, the other way.
        for (int i = 0; i < 9; ++i)
            g->FillRect(cx - (8 - i), up ? cy + 4 - i : cy - 4 + i, 2 * (8 - i) + 1, 1);
    };
    arrow("pageup", true);
    arrow("pagedown", false);
    // The buttons of the place the screen serves.
    auto button = [&](const char* name, int text, int index, uint32_t colour) {
        const MenuLayoutEntry* e = GetAreaLayout(FindArea(name));
        if (!e)
            return;
        // Lights up for a key press still being counted as well as for a finger on the area, so
        // both look the same.
        const bool down = (index >= 0 && m_bPressed[index]) || Highlighted(this, m_nTouchHighlight, name);
        AccentButton(g, e->x, e->y, e->w, e->h, colour, down);
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_SMALL), StringInGame::GetText(text), e->x + e->w / 2,
                 e->y + e->h / 2, e->w - 8, true, kText);
    };
    if (InMatch()) {
        // Uses the pressed state of BUTTON_PLAY, the button that the left key presses in both uses
        // of the list.
        button("save", kSaveText, BUTTON_PLAY, kGreen);
    } else {
        button("play", kPlayText, BUTTON_PLAY, kGreen);
        button("delete", kDeleteText, BUTTON_DELETE, kRed);
        button("upload", kUploadText, BUTTON_UPLOAD, kTeal);
    }
    g->SetARGBColor(0xFFFFFFFF);
}

// ---------------------------------------------------------------------------------------------
// The rating

const int CSetReplayRankingMenu::SetRankingMenuItem[2] = {1589, 1590};

namespace {
constexpr int kStarX[5] = {136, 186, 236, 286, 336};
constexpr int kStarY = 128;
constexpr int kStarR = 20;
// Where a finger rates: the stars' band, and the wider field a drag may continue in.
constexpr int kDragField[4] = {105, 95, 260, 135};
// Right edge, top and bottom of the band in which a drag can begin; its left edge is that of the
// drag field, which is tested first.
constexpr int kStartBand[3] = {360, 97, 169};
} // namespace

CSetReplayRankingMenu::CSetReplayRankingMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nRanking(kDefaultRating)
{
    m_bNextShown = true;
    m_bBackShown = false;
}

void CSetReplayRankingMenu::OnEnter()
{
    // Each visit starts from the default, whatever rating the slot had before.
    m_nRanking = kDefaultRating;
    m_nCurrentItem = -1;
    m_nItemCount = 2;
    m_bDragging = false;
}

// Together with DecreaseRankings this keeps the rating between 1 and 5, so a step cannot take away
// the last star.
void CSetReplayRankingMenu::IncreaseRankings()
{
    if (m_nRanking < 5)
        ++m_nRanking;
}

void CSetReplayRankingMenu::DecreaseRankings()
{
    if (m_nRanking > 1)
        --m_nRanking;
}

// Turns a sideways drag into rating steps. The first touch inside the start band sets an anchor;
// each time the finger is more than kDragStep from it, the rating moves by one and the anchor
// follows. A long drag thus changes several stars, at most one per call, and a finger resting on a
// spot changes none.
void CSetReplayRankingMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touchpad)
        return;
    const _TouchPoint p = touchpad->GetPosition();
    if (!touchpad->IsPressed()) {
        m_bDragging = false;
        return;
    }
    const bool inField = p.x >= kDragField[0] && p.x < kDragField[0] + kDragField[2] && p.y >= kDragField[1]
                         && p.y < kDragField[1] + kDragField[3];
    // Leaving the field pauses the drag without ending it: the anchor stays, and a finger that
    // comes back still pressed goes on from there.
    if (!inField)
        return;
    if (!m_bDragging) {
        if (p.x < kStartBand[0] && p.y >= kStartBand[1] && p.y <= kStartBand[2]) {
            m_bDragging = true;
            m_nLastX = p.x;
            m_nLastY = p.y;
        }
        return;
    }
    // Measured from the anchor, not from the last frame, so slow movements add up until they
    // count.
    if (touchpad->IsMoving() && (p.x - m_nLastX > kDragStep || m_nLastX - p.x > kDragStep)) {
        if (p.x > m_nLastX)
            IncreaseRankings();
        else
            DecreaseRankings();
        m_nLastX = p.x;
        m_nLastY = p.y;
    }
}

// The mode and the stars are set before the change of screen, because the list's OnEnter reads the
// mode to know that it must save again.
void CSetReplayRankingMenu::GoNext()
{
    m_pFactory->SetFactoryMode(FACTORY_MODE_REPLAY_RATED);
    if (CReplaySave* store = m_pGame ? m_pGame->GetReplaySave() : nullptr)
        store->SetReplayLevel(m_pFactory->GetSelectedReplay(), m_nRanking);
    m_pFactory->ChangeMenu(MENU_SELECT_REPLAY, 0, 0);
}

void CSetReplayRankingMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CSetReplayRankingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kRankingTitle); }

void CSetReplayRankingMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* p = GetLayout("panel");
    const int px = p ? p->x : 100, py = p ? p->y : 56, pw = p ? p->w : 280, ph = p ? p->h : 188;
    Panel(g, px, py, pw, ph);
    Text(g, Font(FONT_BUTTON), SetRankingMenuItem[0], px + pw / 2, py + 20, CGraphics::HCENTER | CGraphics::VCENTER,
         kGold);
    for (int i = 0; i < 5; ++i) {
        // A filled star in the title bar's colour lies under each one, so that those not given
        // show as an outline on a dark body, not on the bare panel.
        Star(g, kStarX[i], kStarY, kStarR, true, kTitleBar);
        Star(g, kStarX[i], kStarY, kStarR, i < m_nRanking, i < m_nRanking ? kGold : kTextSecondary);
    }
    Page(g, Font(FONT_SMALL), StringInGame::GetText(SetRankingMenuItem[1]), px + pw / 2, kStarY + kStarR + 12,
         pw - 24, CGraphics::HCENTER, 2, kTextSecondary);
    auto step = [&](const char* name, bool more) {
        const MenuLayoutEntry* e = GetAreaLayout(FindArea(name));
        if (!e)
            return;
        Row(g, e->x, e->y, e->w, e->h, Highlighted(this, m_nTouchHighlight, name));
        const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
        g->SetARGBColor(kTeal);
        // The bar alone is the minus sign; "more" adds an upright of the same size across it to
        // make a plus.
        g->FillRect(cx - 8, cy - 1, 17, 3);
        if (more)
            g->FillRect(cx - 1, cy - 8, 3, 17);
    };
    step("less", false);
    step("more", true);
    g->SetARGBColor(0xFFFFFFFF);
}
