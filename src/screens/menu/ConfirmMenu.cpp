#include "screens/menu/ConfirmMenu.h"

#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/ReplaySave.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MatchUnderMenu.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/menu/multiplayer/MPSession.h"
#include "platform/Log.h"

#include <cstring>

GV_MENU_SCREEN(MENU_CONFIRM, CConfirmMenu);

namespace {

// The one-button notices of a day without the club's match, in each career.
constexpr int kManagerNoMatchText = 1214, kHeroNoMatchText = 1215;
constexpr int kSavedText = 1831, kNotSavedText = 1955;

// Per kind: title (-1 none), message, yes label, no label (-1 none), dialog layout.
struct KindText {
    int title = 0, message = 0, yes = 0, no = 0;
    bool dialog = false;
};
const KindText kKindTexts[CConfirmMenu::kKinds] = {
    {1600, 1025, 238, 239, true},  {-1, 1025, 238, 239, true},   {1447, 1025, 238, 239, false},
    {1447, 1025, 238, 239, true},  {1447, 1025, 238, 239, true}, {1447, 1025, 238, 239, true},
    {1447, 1025, 238, 239, true},  {1720, 1025, 238, 239, true}, {1447, 1025, 238, 239, true},
    {1600, 1025, 238, 239, true},  {1338, 1025, 238, 239, true}, {1662, kManagerNoMatchText, 303, -1, true},
    {1370, kHeroNoMatchText, 303, -1, true},   {1338, 1025, 238, 239, true}, {1338, 1025, 238, 239, true},
    {-1, 1025, 303, -1, true},     {1338, kSavedText, 303, -1, true}, {1338, kNotSavedText, 303, -1, true},
};
const KindText kNoKind = {-1, 1025, 238, 239, true};

constexpr int kLogoutWaitText = 1758;
// Frames of the match's pause backdrop (menu-sprite slot 9), and the notice backdrop of MenuBG_01.
constexpr int kNoticeBackdrop = 23;

const KindText& TextsOf(int kind) { return kind >= 0 && kind < CConfirmMenu::kKinds ? kKindTexts[kind] : kNoKind; }

} // namespace

CConfirmMenu::CConfirmMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nKind(kKindNone)
    , m_nReturnId(MENU_MAIN)
{
    m_bNextShown = false;
    m_bBackShown = false;
}

int CConfirmMenu::GetMessageText() const
{
    if (m_nKind == kKindFileSetAside)
        if (const CMenuFactory::SetAsideNotice* notice = m_pFactory->GetSetAsideNotice())
            return notice->text;
    return TextsOf(m_nKind).message;
}

std::string CConfirmMenu::GetMessage() const
{
    std::string text = StringInGame::GetText(GetMessageText());
    // A set-aside notice names the kept copy where its text says %s.
    const CMenuFactory::SetAsideNotice* notice =
        m_nKind == kKindFileSetAside ? m_pFactory->GetSetAsideNotice() : nullptr;
    const size_t at = text.find("%s");
    if (notice && at != std::string::npos)
        text.replace(at, 2, notice->copy);
    return text;
}

void CConfirmMenu::SaveAndTell(CTournament* tournament, int hub)
{
    const bool saved = tournament && tournament->SaveTournament();
    if (!saved)
        GV_LOG_WARN("[CConfirmMenu] the save could not be written");
    // The question becomes its answer's notice, with one OK back to the hub.
    m_nKind = saved ? kKindSaved : kKindNotSaved;
    m_nReturnId = hub;
    m_bDialog = TextsOf(m_nKind).dialog;
    m_nTouchVariant = VARIANT_NOTICE;
    m_nCurrentItem = -1;
}

void CConfirmMenu::TellSetAsideNotice()
{
    m_pFactory->SetAsideNoticeTold();
    m_pFactory->ChangeMenu(MENU_MAIN, 0, 0);
}

int CConfirmMenu::KindFor(int previous, int mode)
{
    if (previous == MENU_SELECT_REPLAY)
        return mode == FACTORY_MODE_REPLAY_DELETE ? 9 : 0;
    if (previous == MENU_CUP_LEAGUE_MAIN && mode == FACTORY_MODE_COMPETITION_SAVE)
        return 10;
    switch (mode) {
    case FACTORY_MODE_IN_MATCH: return 1;
    case FACTORY_MODE_TRAINING_QUIT: return 2;
    case FACTORY_MODE_REMATCH_QUIT: return 3;
    case FACTORY_MODE_BAL_CAREER: return 6;
    case FACTORY_MODE_ML_NO_MATCH: return 11;
    case FACTORY_MODE_BAL_NO_MATCH: return 12;
    case FACTORY_MODE_ML_CAREER: return 5;
    case FACTORY_MODE_ML_SAVE: return 13;
    case FACTORY_MODE_BAL_SAVE: return 14;
    case FACTORY_MODE_FILE_SET_ASIDE: return kKindFileSetAside;
    default: break;
    }
    if (previous == MENU_CUP_LEAGUE_MAIN)
        return 4;
    if (previous == MENU_MP_ONLINE_MAIN)
        return 7;
    if (previous == MENU_GV_LEAGUE_MAIN)
        return 8;
    return kKindNone;
}

void CConfirmMenu::OnEnter()
{
    const int previous = m_pFactory->GetPreMenuID();
    const int mode = m_pFactory->GetFactoryMode();
    StartSessionCountDown(255);
    m_bLoggingOut = false;
    m_nCurrentItem = -1;
    m_nItemCount = 2;
    m_bNextShown = false;
    m_bBackShown = false;
    if (previous != MENU_RSS_FEED) {
        m_nKind = KindFor(previous, mode);
        m_nReturnId = m_pFactory->GetMenu(previous) && previous != MENU_CONFIRM ? previous : MENU_MAIN;
        // A question no rule explains is not answered as the last one was.
        if (m_nKind == kKindNone)
            GV_LOG_WARN("[CConfirmMenu] no question for screen %d in mode %d: its answers lead back", previous, mode);
    }
    m_bDialog = TextsOf(m_nKind).dialog;
    m_bTickerShown = m_nKind != 1;
    // The notice of a file kept aside goes to the log too, as the player reads it.
    if (m_nKind == kKindFileSetAside)
        GV_LOG_INFO("[CConfirmMenu] notice: %s", GetMessage().c_str());
    if (m_nKind == 11 || m_nKind == 12 || m_nKind == kKindFileSetAside)
        m_nTouchVariant = VARIANT_NOTICE;
    else
        m_nTouchVariant = m_bDialog ? VARIANT_DIALOG : VARIANT_FULL;
}

void CConfirmMenu::OnExit()
{
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
}

void CConfirmMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    // While the logout is awaited the command bar's back leaves: the question's own layout has
    // no back (its "no" answers for it), so a tap on the back drawn there is taken here.
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!m_bLoggingOut || !m_bBackShown || !touchpad || !touchpad->IsUp())
        return;
    namespace G = MenuGeometry;
    const _TouchPoint p = touchpad->GetPosition();
    if (p.x >= G::kBackX && p.x < G::kBackX + G::kButtonW && p.y >= G::kButtonY && p.y < G::kButtonY + G::kButtonH) {
        StartClickEffect();
        m_nPressedButton = BUTTON_BACK;
        PlaySound(SFX_BACK);
    }
}

void CConfirmMenu::Update()
{
    CMenu::Update();
    if (m_nKind == 7 && m_pFactory->GetCurMenuID() == MENU_CONFIRM
        && (Lobby().m_nProcessState == COnlineState::PROCESS_DONE || Lobby().m_nProcessState == COnlineState::PROCESS_FAILED)
        && Lobby().m_nState == COnlineState::STATE_LOGGING_OUT_SERVICE)
        LeaveOnlineService();
}

bool CConfirmMenu::IsAreaFocusable(int area) const
{
    // While the logout is awaited the focus rests on back alone.
    if (m_bLoggingOut)
        return area == FindArea("back");
    return CMenu::IsAreaFocusable(area);
}

void CConfirmMenu::LeaveOnlineService()
{
    // The online service goes with the login: the next online match logs in afresh.
    m_bLoggingOut = false;
    m_pGame->UnInitializeCorvaneLive(0);
    Lobby().m_nState = COnlineState::STATE_IDLE;
    Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
    m_pFactory->ChangeMenu(MENU_MP, 0, 0);
}

void CConfirmMenu::RequestMenuState()
{
    if (m_pGame->GetCurrenGameState() != CGameState::GS_MENU)
        m_pGame->SetGameState(CGameState::GS_MENU);
}

void CConfirmMenu::LeaveMatch()
{
    CAIManager* ai = m_pGame->GetAIManager();
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CGameState* state = m_pGame->GetCurrenState();
    const bool inMatch = m_pGame->GetCurrenGameState() == CGameState::GS_MATCH;
    if (device && device->m_NewMatchInfo.tutorial && !m_pFactory->IsQuitRequested() && inMatch && state) {
        // The tutorial ends here and its match goes on as a normal one.
        if (IMatchUnderMenu* match = IMatchUnderMenu::Of(m_pGame))
            match->LeaveFirstMatchTutorial();
        if (state->GetState() == CGameState::STATE_UNDER_MENU) {
            if (CSoundManager* sound = m_pGame->GetSoundManager()) {
                sound->Stop();
                sound->ResumeBankBGM();
            }
            state->SetState(CGameState::STATE_RUNNING);
            ai->SetPaused(0, 0);
        }
        return;
    }
    m_pFactory->SetQuitRequested(false);
    RequestMenuState();
    CTournament* tournament = m_pGame->GetTournament();
    const int kind = tournament && tournament->IsInTournament() ? tournament->GetCurTourType() : -1;
    int next = MENU_MAIN;
    if (kind == CL_PLAYER_CAREER) {
        next = MENU_BECOME_LEGEND;
    } else if (kind == CL_MANAGER_CAREER) {
        next = MENU_MASTER_LEAGUE;
    } else if (kind == CL_GV_LEAGUE) {
        m_pFactory->SetFactoryMode(FACTORY_MODE_GV_LEAGUE);
        next = MENU_GV_LEAGUE_MAIN;
    } else if (kind >= 0) {
        next = MENU_CUP_LEAGUE_MAIN;
    } else if (m_pFactory->IsTrainingRequested()) {
        next = MENU_TRAINING;
    } else if (m_pMPManager) {
        // A two-device match ends for both: the other player is told that this one left.
        next = MPSession::Leave(m_pGame, Lobby(), MENU_MAIN);
        m_pMPManager = nullptr;
    }
    m_pFactory->SetTrainingRequested(false);
    m_pFactory->ChangeMenu(next, 0, 0);
}

void CConfirmMenu::GoNext()
{
    const int item = m_nCurrentItem;
    // While the logout is awaited the question is answered already.
    if ((item != 0 && item != 1) || m_bLoggingOut) {
        m_nPressedButton = BUTTON_NONE;
        return;
    }
    CTournament* tournament = m_pGame->GetTournament();
    const bool yes = item == 0;
    if (!yes) {
        switch (m_nKind) {
        case 8:
            m_pFactory->ChangeMenu(MENU_GV_LEAGUE_MAIN, 0, 0);
            break;
        case 10:
            PlaySound(SFX_BACK);
            m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0);
            break;
        case 11:
        case 12:
            break;
        case 13:
            m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
            break;
        case 14:
            m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
            break;
        default:
            GoBack();
            break;
        }
        return;
    }
    switch (m_nKind) {
    case 0:
        m_pFactory->SetFactoryMode(FACTORY_MODE_REPLAY_RATED);
        m_pFactory->ChangeMenu(MENU_SET_REPLAY_RANKING, 0, 0);
        break;
    case 1:
        LeaveMatch();
        break;
    case 2:
        RequestMenuState();
        m_pFactory->ChangeMenu(MENU_TRAINING, 0, 0);
        break;
    case 3: {
        // After the match: the session ends here (the other player is told that this one left),
        // and the player goes back to where he came from.
        const bool relay = m_pMPManager && m_pMPManager->GetNetworkMode() == NETWORK_RELAY;
        RequestMenuState();
        const int next = MPSession::Leave(m_pGame, Lobby(), MENU_MAIN);
        m_pMPManager = nullptr;
        m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
        m_pFactory->ChangeMenu(next, 0, 0);
        if (CAIManager* ai = relay ? m_pGame->GetAIManager() : nullptr)
            if (CDevice* device = ai->GetDevice())
                std::memset(device->m_NewMatchInfo.lineUp, 0, sizeof device->m_NewMatchInfo.lineUp);
        break;
    }
    case 4:
    case 5:
    case 6:
        if (tournament)
            tournament->ExitTournament();
        m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
        m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
        break;
    case 7:
        // The screen waits for the logout's reply, its failure or its time-out (Update) before
        // the service goes; the service's screens stop running meanwhile.
        m_pGame->ClearCorvaneLiveStatus();
        // Back stays in reach: it leaves without waiting for the answer.
        m_bNextShown = false;
        m_bBackShown = true;
        m_bLoggingOut = true;
        Lobby().m_nState = COnlineState::STATE_LOGGING_OUT_SERVICE;
        Lobby().m_nProcessState = COnlineState::PROCESS_BUSY;
        if (!Lobby().Logout() && Lobby().m_nProcessState == COnlineState::PROCESS_BUSY)
            Lobby().m_nProcessState = COnlineState::PROCESS_DONE;
        Lobby().SetLoggedIn(false);
        break;
    case 8:
        if (tournament) {
            tournament->AutoSaveTournament();
            m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
            tournament->ExitTournament();
        }
        m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
        break;
    case 9:
        // The slot's replay goes; the list comes back showing the slot empty.
        if (CReplaySave* replays = m_pGame->GetReplaySave())
            replays->DeleteReplay(m_pFactory->GetSelectedReplay());
        m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
        m_pFactory->ChangeMenu(MENU_SELECT_REPLAY, 0, 0);
        break;
    case 10:
        SaveAndTell(tournament, MENU_CUP_LEAGUE_MAIN);
        break;
    case 11:
        m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
        break;
    case 12:
        m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
        break;
    case 13:
        SaveAndTell(tournament, MENU_MASTER_LEAGUE);
        break;
    case 14:
        SaveAndTell(tournament, MENU_BECOME_LEGEND);
        break;
    case kKindFileSetAside:
        TellSetAsideNotice();
        break;
    default:
        m_pFactory->ChangeMenu(m_nReturnId, 0, 0);
        break;
    }
    PlaySound(SFX_CONFIRM);
}

void CConfirmMenu::GoBack()
{
    switch (m_nKind) {
    case 0:
    case 9:
        m_pFactory->ChangeMenu(MENU_SELECT_REPLAY, 0, 0);
        break;
    case 1:
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        break;
    case 2:
        // Back to the pause screen only over the match it pauses; elsewhere to where it came from.
        if (m_pGame->GetCurrenGameState() == CGameState::GS_MATCH)
            m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        else
            m_pFactory->ChangeMenu(m_nReturnId, 0, 0);
        break;
    case 3:
        m_pFactory->ChangeMenu(MENU_REMATCH, 0, 0);
        break;
    case 4:
    case 10:
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0);
        break;
    case 5:
        m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
        break;
    case 6:
        m_pFactory->ChangeMenu(MENU_BECOME_LEGEND, 0, 0);
        break;
    case 7:
        // Back while the logout is awaited leaves without its answer.
        if (m_bLoggingOut)
            LeaveOnlineService();
        else
            m_pFactory->ChangeMenu(MENU_MP_ONLINE_MAIN, 0, 0);
        break;
    case 8:
        m_pFactory->ChangeMenu(MENU_GV_LEAGUE_MAIN, 0, 0);
        break;
    case 11:
    case 12:
    case 13:
    case 14:
        break;
    case kKindFileSetAside:
        // Nothing to refuse: the way back is the same answer.
        TellSetAsideNotice();
        break;
    default:
        m_pFactory->ChangeMenu(m_nReturnId, 0, 0);
        break;
    }
    PlaySound(SFX_BACK);
}

void CConfirmMenu::DrawBG(CGraphics* g)
{
    using namespace MenuStyle;
    ASprite* backdrop = m_pFactory->GetMenuSprite(MENU_ASPRITE_PAUSE, 0);
    if (!m_bLoggingOut && m_nKind == 1 && !m_pFactory->IsTrainingRequested() && backdrop) {
        backdrop->PaintFrame(g, 0, 0, 195);
        backdrop->PaintFrame(g, 1, 403, 0);
        backdrop->PaintFrame(g, 2, 310, 157);
    } else {
        CMenu::DrawBG(g);
    }
    if (m_bLoggingOut)
        return;
    if (m_nKind == 11 || m_nKind == 12)
        if (ASprite* art = m_pFactory->GetMenuSprite(MENU_ASPRITE_MENU_BG_01, 0))
            art->PaintFrame(g, kNoticeBackdrop, 0, 0);
    // A set-aside notice names a file and its copy: longer than a question, in the small font.
    const std::string message = GetMessage();
    DrawQuestionPanel(g, message.c_str(), -1, m_nKind == kKindFileSetAside);
}

void CConfirmMenu::DrawTitle(CGraphics* g)
{
    const int title = TextsOf(m_nKind).title;
    if (title >= 0)
        CMenu::DrawTitle(g, title);
}

void CConfirmMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (m_bLoggingOut) {
        m_nWaitingText = kLogoutWaitText;
        DrawWaiting(g, true);
        return;
    }
    const KindText& t = TextsOf(m_nKind);
    auto button = [&](const char* name, int item, uint32_t colour, int text) {
        if (text >= 0)
            DrawItemButton(g, name, item, text, colour);
    };
    if (m_nTouchVariant == VARIANT_NOTICE) {
        button("ok", 0, kTeal, t.yes);
        return;
    }
    button("no", 1, kRed, t.no);
    button("yes", 0, kGreen, t.yes);
}
