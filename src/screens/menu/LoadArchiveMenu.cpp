/*
 * Lets the player start or load a competition and asks before a save is overwritten.
 * CLoadArchiveMenu moves between a list, a no-data box and a summary: GoNext opens a box, CloseBox
 * returns to the list, and two flags with the matching touch variant hold the state.
 * CLoadConfirmMenu is reached only when "new" is chosen while a save exists. Both take the
 * competition kind from the tournament's current type, so the screen before must have entered it.
 */
#include "screens/menu/LoadArchiveMenu.h"

#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/BecomeLegend.h"
#include "competition/IMatchRuler.h"
#include "competition/MasterLeague.h"
#include "competition/Tournament.h"
#include "engine/FileStream.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <string>

GV_MENU_SCREEN(MENU_LOAD_ARCHIVE, CLoadArchiveMenu);
GV_MENU_SCREEN(MENU_LOAD_CONFIRM, CLoadConfirmMenu);

namespace {

constexpr int kArchiveTitleText = 1594;
constexpr int kNewText = 110, kLoadText = 111;
constexpr int kNoDataText = 1256;
// The save of the kind is there but damaged: kept aside, named by the copy's file name.
constexpr int kDamagedText = 1834;
constexpr int kOverwriteText = 337;
constexpr int kArchiveDay0Text = 1363, kArchiveDay1Text = 1364;
constexpr int kArchiveRoundText = 96, kArchiveLengthText = 101, kArchiveDifficultyText = 102;
// Bases of runs of text ids: the ruler's value is added to them, so a time type of 2 shows text
// 24.
constexpr int kFirstLengthText = 22, kFirstDifficultyText = 26, kFirstKindText = 47;
constexpr int kManagerCareerText = 1454, kPlayerCareerText = 1453;
constexpr int kArchiveSlideFrames = 7;

// The careers have titles of their own; another kind is an offset into the run from text 47, so a
// kind of value 3 there would show text 50.
int KindTitle(int kind)
{
    if (kind == CL_MANAGER_CAREER)
        return kManagerCareerText;
    if (kind == CL_PLAYER_CAREER)
        return kPlayerCareerText;
    return kFirstKindText + kind;
}

} // namespace

// ---------------------------------------------------------------------------------------------

CLoadArchiveMenu::CLoadArchiveMenu(CMenuFactory* factory)
    : CMainMenu(factory)
{
    m_nItemCount = 2;
    m_bBackShown = true;
    SetMenuSFXFlag(16);
}

void CLoadArchiveMenu::OnEnter()
{
    // Coming back from the news feed keeps the screen as it was left, with an open summary or box
    // still open.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_bSummary = false;
    m_bNoData = false;
    // The ruler is borrowed from the tournament and not deleted here; null means that no save has
    // been loaded since this entry.
    m_pRuler = nullptr;
    m_nCurrentItem = -1;
    m_nItemCount = 2;
    m_nTouchVariant = VARIANT_LIST;
    m_bBackShown = true;
    m_nFirstVisibleRow = 0;
    // Starting again from 0 makes the two rows slide in on this entry.
    m_nItemCounter = 0;
    CTournament* tournament = m_pGame ? m_pGame->GetTournament() : nullptr;
    // Read once per entry; GoNext and HasSave use this stored answer and do not ask the tournament
    // again.
    m_bHasSave = tournament && tournament->HasSaved();
}

// Puts flags, touch variant, back button and focus back together, since they describe one state.
// The slide counter is left alone, so rows that have already slid in stay in place.
void CLoadArchiveMenu::CloseBox()
{
    m_bSummary = false;
    m_bNoData = false;
    m_bBackShown = true;
    m_nTouchVariant = VARIANT_LIST;
    m_nCurrentItem = -1;
    ResetFocus();
}

// Item numbers depend on the state, so the boxes are tested before the list. Item 0 is "continue"
// in the summary but "new" in the list, and item 1 is "close" in the one and "load" in the other.
// In the no-data box a press closes it whatever the item.
void CLoadArchiveMenu::GoNext()
{
    CTournament* tournament = m_pGame ? m_pGame->GetTournament() : nullptr;
    if (m_bSummary) {
        if (m_nCurrentItem == 0) {
            m_nPressedButton = BUTTON_NONE;
            const int hub = m_nKind == CL_MANAGER_CAREER ? MENU_MASTER_LEAGUE
                            : m_nKind == CL_PLAYER_CAREER ? MENU_BECOME_LEGEND
                                                          : MENU_CUP_LEAGUE_MAIN;
            m_pFactory->ChangeMenu(hub, 0, 0);
        } else if (m_nCurrentItem == 1) {
            CloseBox();
        }
        return;
    }
    if (m_bNoData) {
        CloseBox();
        return;
    }
    if (m_nCurrentItem == 0) {
        if (m_bHasSave) {
            // The old save is not touched yet: the confirmation screen clears it and starts the
            // new competition only after a yes.
            m_pFactory->ChangeMenu(MENU_LOAD_CONFIRM, 0, 0);
        } else {
            if (tournament)
                tournament->NewTournament();
            m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_SETTINGS, 0, 0);
        }
    } else if (m_nCurrentItem == 1) {
        // The order matters: loading is tried only with a known save and a tournament, and the
        // ruler is asked for only after the load has succeeded.
        if (!m_bHasSave || !tournament || !tournament->LoadTournament() || !tournament->GetCurTournament()) {
            // Nothing saved, or a save that does not load: the box says which, so that a player
            // does not take a damaged save for none.
            m_bNoData = true;
            // An empty name stands for "nothing saved" and selects the plain text in DrawNoData,
            // so a name from an earlier attempt must go first.
            m_strDamagedCopy.clear();
            if (m_bHasSave && tournament) {
                const std::string& copy = tournament->GetDamagedCopyPath(CL_TYPE(tournament->GetCurTourType()));
                const size_t slash = copy.find_last_of('/');
                // Only the part after the last slash is shown: "a/b.sav" becomes "b.sav", and a
                // path without a slash is kept whole. With no copy path the name becomes "-", so
                // that it is not empty and the damaged text still shows.
                m_strDamagedCopy = copy.empty() ? "-" : copy.substr(slash == std::string::npos ? 0 : slash + 1);
            }
            m_bBackShown = false;
            m_nTouchVariant = VARIANT_NO_DATA;
            m_nCurrentItem = -1;
            ResetFocus();
            return;
        }
        m_pRuler = tournament->GetCurTournament();
        m_nMyTeam = uint16_t(m_pRuler->GetMyTeamId());
        // Kept for the summary, which uses the kind for its title, its progress line and the
        // choice of hub.
        m_nKind = tournament->GetCurTourType();
        m_bSummary = true;
        m_nCurrentItem = -1;
        m_bBackShown = false;
        m_nTouchVariant = VARIANT_SUMMARY;
        ResetFocus();
    }
}

void CLoadArchiveMenu::GoBack()
{
    CTournament* tournament = m_pGame ? m_pGame->GetTournament() : nullptr;
    // Kind and league are read before ExitTournament, because the way back depends on the
    // competition being left.
    const int kind = tournament ? tournament->GetCurTourType() : 0;
    const bool league = tournament && tournament->IsLeague();
    if (tournament) {
        tournament->ExitTournament();
        tournament->SaveSetting();
    }
    if (kind == CL_MANAGER_CAREER) {
        m_pFactory->SetFactoryMode(FACTORY_MODE_ML_CAREER);
        m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
    } else if (kind == CL_PLAYER_CAREER) {
        m_pFactory->SetFactoryMode(FACTORY_MODE_BAL_CAREER);
        m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
    } else {
        // The mode screen serves both leagues and cups, so the factory mode has to say which one
        // to return to.
        m_pFactory->SetFactoryMode(league ? FACTORY_MODE_LEAGUES : FACTORY_MODE_CUPS);
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MODE, 0, 0);
    }
}

void CLoadArchiveMenu::OnKeyBack()
{
    // With a box open, the key closes only the box and stays on this screen. The base handler is
    // not reached then, so the sound is played here.
    if (m_bSummary || m_bNoData) {
        PlaySound(SFX_BACK);
        CloseBox();
        return;
    }
    CMenu::OnKeyBack();
}

void CLoadArchiveMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kArchiveTitleText); }

void CLoadArchiveMenu::DrawItems(CGraphics* g)
{
    if (m_bSummary)
        DrawTournamentInfo(g);
    else if (m_bNoData)
        DrawNoData(g);
    else
        DrawList(g);
}

void CLoadArchiveMenu::DrawList(CGraphics* g)
{
    using namespace MenuStyle;
    // Counted by drawing, so the slide lasts a number of drawn frames.
    ++m_nItemCounter;
    const int c = m_nItemCounter;
    // On the first draw c is 1, so d is 6 and the alpha 1 * 255 / 7 = 36; row 0 then stands 6 * 12
    // = 72 pixels left of its place and row 1 6 * 18 = 108. From c = 7 on, the offset is 0 and the
    // alpha 255.
    const int d = c < kArchiveSlideFrames ? kArchiveSlideFrames - c : 0;
    const uint32_t alpha = uint32_t(c < kArchiveSlideFrames ? c * 255 / kArchiveSlideFrames : 255) << 24;
    const char* names[2] = {"new", "load"};
    const int texts[2] = {kNewText, kLoadText};
    for (int i = 0; i < 2; ++i) {
        const int area = FindArea(names[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        const bool lit = (area < 32 && (m_nTouchHighlight & (1u << area))) || GetFocusArea() == area
                         || (m_nClickEffect >= 0 && m_nCurrentItem == i);
        const int x = e->x - d * (12 + 6 * i);
        Row(g, x, e->y, e->w, e->h, lit);
        // The alpha of the text colour is replaced by the fading one; the row behind it is drawn
        // without the fade.
        Text(g, Font(FONT_TITLE), texts[i], x + e->w / 2, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
             (kText & 0x00FFFFFF) | alpha);
    }
}

void CLoadArchiveMenu::DrawNoData(CGraphics* g)
{
    // The damaged save's text names the copy where it says %s.
    std::string damaged = StringInGame::GetText(kDamagedText);
    // Found and replaced as plain text, not used as a format, so another percent sign in the text
    // or the file name does no harm. A text without the mark is shown unchanged.
    const size_t at = damaged.find("%s");
    if (at != std::string::npos)
        damaged.replace(at, 2, m_strDamagedCopy);
    DrawQuestionPanel(g, m_strDamagedCopy.empty() ? StringInGame::GetText(kNoDataText) : damaged.c_str());
    DrawItemButton(g, "ok", 0, MenuText::kOk, MenuStyle::kTeal);
}

std::string CLoadArchiveMenu::ProgressLine() const
{
    if (!m_pRuler)
        return std::string();
    char line[96];
    // A career counts weeks, not rounds: its rulers have no round count of their own.
    const CComposeMatchRuler* career = nullptr;
    int season = 0;
    if (m_nKind == CL_MANAGER_CAREER) {
        // If the career object is not there, career stays null and the round line below is used
        // instead.
        if (CMasterLeague* ml = CTournament::GetMasterLeague()) {
            career = ml;
            season = ml->GetSeasonIndex();
        }
    } else if (m_nKind == CL_PLAYER_CAREER) {
        if (CBecomeLegend* bl = CTournament::GetBecomeLegend()) {
            career = bl;
            season = bl->GetSeasonIndex();
        }
    }
    if (career) {
        const MatchDate& date = career->GetCurMatchDay();
        // Season and week count from 0: season 3 with week 4 gives "2012-2013" and week 5. A line
        // longer than the buffer is cut short.
        std::snprintf(line, sizeof line, "%d-%d %s %d %s", 2009 + season, 2010 + season, StringInGame::GetText(MenuText::kWeek),
                      date.week + 1, StringInGame::GetText(date.day == MATCH_DAY_0 ? kArchiveDay0Text : kArchiveDay1Text));
        return line;
    }
    const int total = m_pRuler->GetTotalRound();
    // The current round counts from 0 and is capped at the total: of 38 rounds, 36 shows as 37/38,
    // while 37 and 38 both show as 38/38.
    const int round = m_pRuler->GetCurRound() + 1 < total ? m_pRuler->GetCurRound() + 1 : total;
    std::snprintf(line, sizeof line, "%s: %d/%d", StringInGame::GetText(kArchiveRoundText), round, total);
    return line;
}

void CLoadArchiveMenu::DrawTournamentInfo(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* panel = GetLayout("panel");
    const MenuLayoutEntry* flag = GetLayout("flag");
    if (!panel || !m_pRuler)
        return;
    Panel(g, *panel);
    CFont* body = Font(FONT_BODY);
    CFont* heading = Font(FONT_BUTTON);
    // Title, team name and the lines below are placed from the flag, so a layout without one gets
    // a corner 16 pixels inside the panel.
    const int fx = flag ? flag->x : panel->x + 16, fy = flag ? flag->y : panel->y + 16;
    m_pFactory->DrawFlag(g, m_nMyTeam, fx, fy);
    Text(g, heading, KindTitle(m_nKind), fx + 60, fy + 2, CGraphics::LEFT | CGraphics::TOP, kGold);
    Text(g, body, CDataBase::GetTeamName(m_nMyTeam), fx + 60, fy + 22, CGraphics::LEFT | CGraphics::TOP, kText);

    const int x = panel->x + 16, right = panel->x + panel->w - 16;
    int y = fy + 48;
    Text(g, body, ProgressLine().c_str(), x, y, CGraphics::LEFT | CGraphics::TOP, kText);
    y += 26;
    Text(g, body, kArchiveLengthText, x, y, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
    Text(g, body, kFirstLengthText + m_pRuler->GetTimeType(), right, y, CGraphics::RIGHT | CGraphics::TOP, kText);
    y += 26;
    Text(g, body, kArchiveDifficultyText, x, y, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
    Text(g, body, kFirstDifficultyText + m_pRuler->GetDifficult(), right, y, CGraphics::RIGHT | CGraphics::TOP, kText);

    // The way back is the back button, in its place.
    const int close = FindArea("close");
    // Item 1 here and item 0 for "continue" are the numbers GoNext tests while the summary is
    // open.
    if (const MenuLayoutEntry* e = GetAreaLayout(close))
        DrawBackButton(g, e->x, e->y, IsItemPressed(close, 1));
    DrawItemButton(g, "continue", 0, MenuText::kOk, kGreen, m_nCurrentItem == 0);
}

// ---------------------------------------------------------------------------------------------

CLoadConfirmMenu::CLoadConfirmMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    // The answers are the two buttons drawn in DrawBG, so the standard next and back buttons stay
    // hidden.
    m_bNextShown = false;
    m_bBackShown = false;
}

void CLoadConfirmMenu::OnEnter()
{
    // No answer is chosen on entry, and GoNext does nothing with -1, so a save is cleared only
    // after item 0 has been picked.
    m_nCurrentItem = -1;
    m_nItemCount = 2;
}

void CLoadConfirmMenu::Update()
{
    CMenu::Update();
    // An interruption (a pause, a call) leaves "no" chosen, so that no pending confirmation
    // erases the save.
    if (m_pFactory->IsInterrupt()) {
        // Set after the base update, so that a choice made there in the same frame is replaced by
        // "no".
        m_nCurrentItem = 1;
        const int no = FindArea("no");
        if (no >= 0)
            SetFocusArea(no);
    }
}

void CLoadConfirmMenu::GoNext()
{
    if (m_nCurrentItem == 0) {
        if (CTournament* tournament = m_pGame ? m_pGame->GetTournament() : nullptr) {
            // The save is cleared before the new competition is made, and the flush comes last so
            // that it follows both changes.
            tournament->ClearSaved(CL_TYPE(tournament->GetCurTourType()));
            tournament->NewTournament();
            tournament->FlushSave();
        }
        // The settings open even without a tournament object; then nothing is cleared or started.
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_SETTINGS, 0, 0);
    } else if (m_nCurrentItem == 1) {
        GoBack();
    }
}

void CLoadConfirmMenu::GoBack() { m_pFactory->ChangeMenu(MENU_LOAD_ARCHIVE, 0, 0); }

void CLoadConfirmMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    DrawQuestionPanel(g, StringInGame::GetText(kOverwriteText));
    // Each text is followed by its item number: no is 1 and yes is 0, as GoNext and Update expect.
    DrawAnswers(g, MenuText::kNo, 1, MenuText::kYes, 0);
}

void CLoadConfirmMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kArchiveTitleText); }

// Empty because the question and its answers are already drawn with the background.
void CLoadConfirmMenu::DrawItems(CGraphics*) {}
