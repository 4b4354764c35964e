#include "shell/Game.h"

#include "link/service/DBUpdate.h"
#include "link/service/OnlineUtility.h"
#include "link/service/RSSUtility.h"
#include "link/service/YoutubeManager.h"
#include "screens/online/VLiveStateLogin.h"
#include "screens/online/CVLive.h"
#include "screens/online/CustomControl.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "competition/MatchHistorySave.h"
#include "competition/MyAchievement.h"
#include "competition/EditedDataBase.h"
#include "competition/ReplaySave.h"
#include "competition/Tournament.h"
#include "engine/DSSound.h"
#include "engine/Display.h"
#include "engine/FMath.h"
#include "engine/Font.h"
#include "engine/GraphicsGL.h"
#include "engine/ImageFileManager.h"
#include "engine/Keypad.h"
#include "engine/RawFile.h"
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "engine/Touchpad.h"
#include "engine/m3d/M3DDevice2.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/ReplayRecord.h"
#include "platform/PlatformEvent.h"
#include "match/TeamManager.h"
#include "view/AnimationManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "view/GVCamera.h"
#include "screens/menu/Menu.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "platform/Cinema.h"
#include "platform/FileOpen.h"
#include "platform/GLState.h"
#include "platform/PDL.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "shell/CheatCode.h"
#include "shell/AchievementFacts.h"
#include "shell/FrameLoop.h"
#include "shell/GSCorvane.h"
#include "shell/GSLanguage.h"
#include "shell/GSMenu.h"
#include "shell/GSSplash.h"
#include "shell/Global.h"
#include "shell/QuickMatch.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

bool g_bEnableOrientation;

namespace {

const char* const kFontNames[CGame::kFontCount] = {"font_11", "font_14", "font_18_1", "font_25", "font_16", "font_big"};

// Menus and touch lists the application object names.
constexpr int kTouchLanguage = 128;
constexpr int kTouchSoundQuestion = 129;
constexpr int kTouchMatchReplay = 130;
constexpr int kTouchMatch = 131;
constexpr int kTouchTraining = 132;

constexpr int kGameModeTraining1 = 7;
constexpr int kGameModeTraining2 = 8;

// Multiplayer states in which the peers are between periods or at the result.
bool IsBreakState(int state)
{
    return state == MPM3_STATE_HALFEND || state == MPM3_STATE_RESULT;
}

// Pause and resume notices to a peer: a child sends a pause request {code}, the host a pause
// message {code, 0}.
void SendPauseCode(CMultiPlayerManager3* mp, MPM3_PAUSE_CODE code)
{
    if (mp->IsHost()) {
        const std::uint16_t words[3] = {MPM3_MSG_PAUSE, static_cast<std::uint16_t>(code), 0};
        mp->SetMPData(words, sizeof words);
    } else {
        const std::uint16_t words[2] = {MPM3_MSG_PAUSE_REQUEST, static_cast<std::uint16_t>(code)};
        mp->SetMPData(words, sizeof words);
    }
}

} // namespace

CGame::CGame()
    : m_nScreenWidth(480)
    , m_nScreenHeight(320)
    , m_nLanguage(-1)
    , m_nFpsModify(kDefaultFpsModify)
    , m_bRandomMatch(true)
    , m_bMeasureFps(true)
    , m_bNewsFeed(true)
{
    // Finger-downs before the game was made are not taps of its screens.
    m_nSeenMouseDowns = g_nMouseDowns;
    SetGameApp(this);
    m_OnlineSession.SetOwner(this);
    m_pfnCVLiveFirstScreen = CVLiveStateLogin::Make;
}

CGame::~CGame()
{
    // The quit event ends a two-device session first: the other side is told that this player
    // left while the whole session (its link) is still there.
    if (m_pMPManager)
        m_pMPManager->Release();
    if (GameApp() == this)
        SetGameApp(nullptr);
    m_bInitialized = false;
    if (CM3DXMesh::GetStadiumSource() == this)
        CM3DXMesh::SetStadiumSource(nullptr);
    // The state goes first: its destructor releases what it loaded and may still need the
    // services (the trophy room frees the menu resources).
    delete m_pCurrentState;
    m_pCurrentState = nullptr;
    delete[] m_pCVLiveUID;
    m_pCVLiveUID = nullptr;
    m_OnlineSession.NewsFeed().Destory();
    CImageFileManager::Destory();
    delete m_pMenuFactory;
    m_pMenuFactory = nullptr;
    if (m_pResourceManager) {
        m_pResourceManager->RemoveResFile(m_pResFile);
        m_pResourceManager->RemoveResFile(m_pDBResFile);
    }
    delete m_pResFile;
    delete m_pDBResFile;
    delete m_pCVLive;
    m_pCVLive = nullptr;
    m_OnlineSession.CloseService();
    if (GetResourceManager() == m_pResourceManager)
        SetResourceManager(nullptr);
    delete m_pResourceManager;
    delete m_pGVCamera;
    delete m_pDisplay;
    delete m_pGraphics;
    delete m_pAIManager;
    delete m_pM3DDevice;
    for (CKeypad*& keypad : m_pKeypad) {
        delete keypad;
        keypad = nullptr;
    }
    delete m_pMPManager;
    delete m_pSoundManager;
    // The save streams are written back as their owners go.
    delete m_pTournament;
    delete m_pReplaySave;
    delete m_pMatchHistorySave;
    delete m_pTouchpad;
    delete m_pAchievement;
    delete m_pAchievementFacts;
    for (CFont*& font : m_pFont) {
        delete font;
        font = nullptr;
    }
    StringInGame::Free();
    delete m_pTouchScreen;
    CFont::FreeFontJP();
    CFont::FreeFontAR();
    m_OnlineSession.Sockets().Clearup();
}

void CGame::SetApplicationPath(const char* path)
{
    m_strAppPath = path ? path : "";
    if (!m_strAppPath.empty() && m_strAppPath.back() != '/')
        m_strAppPath += '/';
}

std::string CGame::MakeAppFilePath(const char* name) const
{
    return m_strAppPath + (name ? name : "");
}

int CGame::Initialize()
{
    GetCurMTime();
    // The game's pack is checked in the pass that reads it: its table here, each record as it is
    // unpacked for use. A table that is not sound, or a record the start reads that is damaged,
    // stops the start with the file and its fault named; a record found damaged later is named in
    // the log by the reader that met it. Nothing is written beside the pack.
    const std::string gamePack = MakeAppFilePath("res.pak");
    m_pResFile = new CResFile();
    std::string fault;
    if (!m_pResFile->Open(gamePack.c_str())) {
        fault = WhyNotReadable(gamePack.c_str());
        if (fault.empty())
            fault = CRawFile::FileSize(gamePack.c_str()) == 0 ? "it is empty" : "its table of files is not sound";
    } else {
        fault = m_pResFile->CheckTable();
    }
    if (!fault.empty()) {
        GV_LOG_ERROR("[CGame] the game pack %s cannot be used: %s; the game cannot start", gamePack.c_str(),
                     fault.c_str());
        delete m_pResFile;
        m_pResFile = nullptr;
        return 0;
    }
    if (!SaveStartUpCheckNewDB())
        return 0;
    m_pDBResFile = new CResFile();
    if (!m_pDBResFile->OpenNewDB(MakeAppFilePath("res_new_db.pak").c_str())) {
        delete m_pDBResFile;
        m_pDBResFile = nullptr;
    }

    // The mesh drawer asks which stadium the match is in.
    CM3DXMesh::SetStadiumSource(this);

    m_pResourceManager = new CResourceManager();
    SetResourceManager(m_pResourceManager);
    if (m_pResFile)
        m_pResourceManager->AddResFile(m_pResFile, 1);
    if (m_pDBResFile)
        m_pResourceManager->AddResFile(m_pDBResFile, 2);
    CImageFileManager::Initialize();

    m_pDisplay = new CDisplay();
    m_pDisplay->InitializeScreen();
    m_pGraphics = new CGraphicsGL();
    UpdateOrientation();

    for (CKeypad*& keypad : m_pKeypad)
        keypad = new CKeypad(this);
    m_pTouchScreen = new CTouchScreen(m_pKeypad[0], this);
    m_pTouchpad = new CTouchpad();
    m_pM3DDevice = new CM3DDevice2();
    m_pM3DDevice->SetScreenSize(m_nScreenWidth, m_nScreenHeight);
    m_pGVCamera = new CGVCamera();

    m_pAIManager = new CAIManager();
    m_pAIManager->SetHost(this);
    m_pAIManager->SetCamera(m_pGVCamera);
    m_pAIManager->SetAnimationManager(new CAnimationManager());
    m_pAchievement = new CMyAchievement(this);
    m_pAchievementFacts = new CAchievementFacts(this);
    m_pAchievement->SetFacts(m_pAchievementFacts);
    m_pSoundManager = new CSoundManager();
    m_pSoundManager->SetMixerMaker(&CDSSound::Make);
    m_pSoundManager->SetGame(this);
    m_pAIManager->InitializeSoundManager(m_pSoundManager);
    while (m_pAIManager->InitializeAIManagerByStep(m_pM3DDevice) != 0) {
    }
    // No match can be played without the formation table; the match context said why (and the
    // game pack, when a record of it is damaged).
    if (!GamePackSound() || m_pAIManager->IsSetupFailed())
        return 0;

    m_pSoundManager->SetTeamManager(m_pAIManager->GetTeamManager());
    GV_LOG_DEBUG("[CGame] the services and the match managers are set up");
    m_pAchievement->Initialize();
    m_pSoundManager->SetVolume(66);

    m_pTournament = new CTournament(GetApplicationPath());
    if (m_pTournament->SaveStartUpCheck() == 0)
        m_pAchievement->Load();
    m_bNewTeamUnlock = m_pTournament->IsNewTeamUnlock();

    m_pReplaySave = new CReplaySave(MakeAppFilePath("gvb_replay.rec").c_str());
    m_pReplaySave->Initialize();
    m_pReplaySave->SaveStartUpCheck(GetApplicationPath(), &ReplayRecord::CheckRecord);
    m_pMatchHistorySave = new CMatchHistorySave(MakeAppFilePath("gvb_matchhistory.rec").c_str());
    m_pMatchHistorySave->Initialize();
    m_pMatchHistorySave->SaveStartUpCheck();

    const CTournament::MainSetting& setting = m_pTournament->GetSetting();
    ApplySoundVolumes();
    m_pTouchScreen->SetAccEnable(setting.shakeSprint != 0);
    // Only the four languages of the text packs count as a saved choice; anything else in the
    // file is treated as no choice.
    int saved = m_pTournament->GetLanguage();
    if (saved < LANGUAGE_ENGLISH || saved >= LANGUAGE_COUNT)
        getDeviceLanguage();
    else
        m_nLanguage = saved;
    if (m_pTournament->GetTimeType() != -1)
        SetMatchTime(m_pTournament->GetTimeType());
    if (m_pTournament->GetDifficultType() != -1)
        SetMatchLevel(m_pTournament->GetDifficultType());
    SetMatchPlayerSwitch(setting.playerSwitch);
    if (m_nLanguage != -1)
        StringInGame::Load(m_nLanguage);
    m_pTouchScreen->SetFloatPad(setting.floatPad != 0);
    m_bNewsFeed = setting.rssFeed != 0;
    g_bEnableOrientation = setting.orientation != 0;

    // Without the touch table no screen would take a tap: the start fails with the reason.
    {
        std::vector<_TouchList> lists(TouchTable::kLists);
        std::string error;
        if (!CMenuFactory::ReadTouchFile(MakeAppFilePath(TouchTable::kFileName), lists.data(), &error)) {
            GV_LOG_ERROR("[CGame] %s", error.c_str());
            return 0;
        }
    }

    // GV_MP_SPEED: match updates per frame of a multiplayer host, for the tests of two games
    // playing each other; GV_MATCH_SPEED: the same for a match on one device, for the tests that
    // walk through a whole match (2..8; anything else plays at the normal speed).
    auto testSpeed = [](const char* name) {
        const char* speed = std::getenv(name);
        const int n = speed ? std::atoi(speed) : 0;
        return n >= 2 && n <= 8 ? n : 0;
    };
    m_nMPTestSpeed = testSpeed("GV_MP_SPEED");
    m_nMatchTestSpeed = testSpeed("GV_MATCH_SPEED");
    // GV_QUICK_START=1: for the tests that walk the game from its start, which would otherwise
    // spend six seconds of each start on the logo, the legal notice and the splash.
    const char* quickStart = std::getenv("GV_QUICK_START");
    m_bQuickStart = quickStart && std::strcmp(quickStart, "1") == 0;

    // GV_MATCH names a computer-against-computer friendly to play at once, without the menus.
    ComputerFriendlySettings quick;
    std::string why;
    const char* quickMatch = std::getenv("GV_MATCH");
    if (quickMatch && ParseQuickMatch(quickMatch, &quick, &why)) {
        StartQuickMatch(quick);
    } else {
        if (quickMatch)
            GV_LOG_ERROR("[CGame] GV_MATCH=\"%s\" is not a match: %s", quickMatch, why.c_str());
        SetGameState(CGameState::GS_CORVANE);
    }

    if (!m_OnlineSession.GetYoutubeManager())
        m_OnlineSession.SetYoutubeManager(new CYoutubeManager(m_OnlineSession.Sockets()));
    if (!GamePackSound())
        return 0;
    m_bInitialized = true;
    return 1;
}

bool CGame::GamePackSound() const
{
    if (!m_pResFile || m_pResFile->GetFault().empty())
        return true;
    GV_LOG_ERROR("[CGame] the game pack %s cannot be used: %s; the game cannot start", m_pResFile->GetPath().c_str(),
                 m_pResFile->GetFault().c_str());
    return false;
}

void CGame::StartQuickMatch(const ComputerFriendlySettings& settings)
{
    // What the start-up screens and the set-up menus would have done: the screens' factory and
    // fonts, a language, and the match in the match context.
    // The fonts come first: every screen keeps the fonts it finds when it is built.
    if (m_nLanguage == -1)
        m_nLanguage = LANGUAGE_ENGLISH;
    StringInGame::Load(m_nLanguage);
    if (!m_pMenuFactory) {
        InitFont();
        SetMenuFactory(new CMenuFactory(this, m_pM3DDevice));
        m_pMenuFactory->LoadResource();
        while (m_pMenuFactory->LoadMenus(-1) != 0) {
        }
    }
    SetGameMode(0);
    SetPenaltyMode(false);
    SetUpComputerFriendly(m_pAIManager, settings);
    m_nQuickMatchSpeed = settings.speed;
    GV_LOG_INFO("[CGame] quick match: team %d against team %d, seed %u", settings.home, settings.away, settings.seed);
    SetGameState(CGameState::GS_MATCH);
}

bool CGame::SaveStartUpCheckNewDB()
{
    std::string target = MakeAppFilePath("res_new_db.pak");
    m_strDBSetAside.clear();
    if (CRawFile::FileSize(target.c_str()) >= 0) {
        const std::string why = CEditedDataBase::CheckDataBasePack(target);
        if (why.empty())
            return true;
        // Never played on: kept for the player, and made again from the shipped database below.
        m_strDBSetAside = CRawFile::KeepAside(target);
        GV_LOG_ERROR("[CGame] the edited database %s is damaged (%s): %s; it is made again from res_db.pak",
                     target.c_str(), why.c_str(),
                     m_strDBSetAside.empty() ? "it cannot be kept aside" : ("it is kept as " + m_strDBSetAside).c_str());
    }
    // The shipped database is read only to make the working copy, and checked then: a damaged one
    // would be copied into every later start, since it is not read again. The copy is made only
    // from a real one: an empty copy would hide one shipped later for ever.
    const std::string shippedDB = MakeAppFilePath("res_db.pak");
    if (CRawFile::FileSize(shippedDB.c_str()) < 0)
        return true;
    const std::string fault = CEditedDataBase::CheckDataBasePack(shippedDB);
    if (!fault.empty()) {
        GV_LOG_ERROR("[CGame] the shipped database %s is damaged (%s); the game cannot start", shippedDB.c_str(),
                     fault.c_str());
        return false;
    }
    CRawFile source;
    if (!source.Open(shippedDB.c_str(), FILE_OPEN_READ))
        return true;
    const std::int32_t length = source.GetLength();
    std::vector<char> bytes(static_cast<std::size_t>(length > 0 ? length : 0));
    if (length <= 0 || source.Read(bytes.data(), length) != length)
        return true;
    source.Close();
    CRawFile::ReplaceFile(target.c_str(), bytes.data(), length);
    return true;
}

void CGame::getDeviceLanguage()
{
    char language[256] = {};
    PDL_GetLanguage(language, sizeof language);
    char a = static_cast<char>(std::tolower(static_cast<unsigned char>(language[0])));
    char b = a ? static_cast<char>(std::tolower(static_cast<unsigned char>(language[1]))) : 0;
    int index = -1;
    if (a == 'e' && b == 'n')
        index = LANGUAGE_ENGLISH;
    else if (a == 'e' && b == 's')
        index = LANGUAGE_SPANISH;
    else if ((a == 'f' && b == 'r') || (a == 'd' && b == 'e') || (a == 'i' && b == 't'))
        index = LANGUAGE_FRENCH;
    m_nLanguage = index;
    if (m_pTournament)
        m_pTournament->SetLanguage(static_cast<char>(index));
}

void CGame::ApplySoundVolumes()
{
    if (!m_pSoundManager || !m_pTournament)
        return;
    const CTournament::MainSetting& setting = m_pTournament->GetSetting();
    if (setting.music != -1)
        m_pSoundManager->SetMusicVolume(unsigned(setting.music * 33), -1);
    if (setting.voice != -1)
        m_pSoundManager->SetVoiceVolume(unsigned(setting.voice * 33));
    if (setting.sfx != -1)
        m_pSoundManager->SetSfxVolume(unsigned(setting.sfx * 33));
}

void CGame::Update()
{
    // The keys and text held back behind a menu's key press go on once this update has read it,
    // whichever way the update ends.
    struct ReleaseAtEnd {
        CGame* game;
        ~ReleaseAtEnd() { game->ReleaseHeldInput(); }
    } release{this};
    m_bMessageReceived = false;
    if (m_pMPManager)
        m_pMPManager->UpdateMPManager();
    CheckRestartMatch();
    CheckChildDisconnect();
    CheckIfLostParent();

    if (m_eRequestedStateId != CGameState::GS_NONE) {
        CGameState::GameState leaving = m_eCurrentStateId;
        CGameState::GameState entering = m_eRequestedStateId;
        delete m_pCurrentState;
        // The new state's constructor may already ask for the touch list, which reads the
        // current state: none until it exists.
        m_pCurrentState = nullptr;
        m_pCurrentState = CreateGameState(entering);
        if (leaving == CGameState::GS_MATCH && m_pSoundManager)
            m_pSoundManager->Resume(0);
        m_eCurrentStateId = entering;
        m_eRequestedStateId = CGameState::GS_NONE;
        if (m_pMenuFactory) {
            if (entering == CGameState::GS_MATCH) {
                m_pMenuFactory->FreeResource();
            } else if (entering == CGameState::GS_MENU) {
                m_pMenuFactory->LoadResource();
                // A screen opened over a running match (the notice of a lost or departed player)
                // found the match's touch areas: its focus starts again on its own.
                if (CMenu* menu = m_pMenuFactory->GetCurMenu()) {
                    menu->OnEnter();
                    menu->ResetFocus();
                }
                m_pMenuFactory->PlayMusic(true);
            }
        }
        m_bStatePainting = true;
        GV_LOG_INFO("[CGame] game state %d", int(entering));
    }

    if (!m_pCurrentState)
        return;

    // The online session's clients, chat and lobby run once a frame, the service's screens shown
    // or not.
    m_OnlineSession.Update();
    // The online service runs while it is open, shown or not; when it asks to leave, the game is
    // back on the screen it was entered from.
    if (m_pCVLive && m_eCVLiveStatus != CVL_NONE && m_pCVLive->Update())
        ExitCorvaneLive();
    else if (m_pCVLive && m_pCVLive->IsExitRequested())
        ExitCorvaneLive();
    if (m_bCVLiveShown && m_pCVLive)
        return;
    // Shown without a host to draw it would freeze the game on nothing.
    m_bCVLiveShown = false;

    if (m_pKeypad[0])
        m_pKeypad[0]->Update();
    if (m_pTouchpad) {
        // A tap shorter than a frame (a mouse click) went down and up between two updates: the
        // screens' pointer sees it down now and up at the next update.
        bool pressed = g_bMousePressed;
        if (g_nMouseDowns != m_nSeenMouseDowns) {
            m_nSeenMouseDowns = g_nMouseDowns;
            pressed = pressed || !m_pTouchpad->IsPressed();
        }
        m_pTouchpad->Update(float(g_mouseX), float(g_mouseY), pressed);
    }
    if (m_pSoundManager)
        m_pSoundManager->Update(int(GetCurMTime()));

    CGameState* state = m_pCurrentState;
    switch (state->GetState()) {
    case CGameState::STATE_LOADING:
        if (m_pMPManager && m_pAIManager && m_pAIManager->IsPaused()) {
            state->AdvanceFrameCounter();
            break;
        }
        // The update in the frame the state becomes ready does not count as a frame.
        if (state->Initialize()) {
            if (m_nQuickMatchSpeed > 1 && m_eCurrentStateId == CGameState::GS_MATCH && m_pAIManager)
                m_pAIManager->SetCvCUpdateRatio(m_nQuickMatchSpeed);
            m_nQuickMatchSpeed = 0;
            state->Update();
        }
        break;
    case CGameState::STATE_RUNNING:
    case CGameState::STATE_UNDER_MENU:
        if (m_eCurrentStateId == CGameState::GS_MATCH && IsComputerMatchWatched()) {
            // A menu over the match takes one update a frame, as any menu: a key or tap of the
            // frame acts once. The frame's remaining updates stop when one opens a menu.
            const int updates = state->GetState() == CGameState::STATE_UNDER_MENU ? 1 : m_pAIManager->GetCvCUpdateRatio();
            for (int i = 0; i < updates; ++i) {
                state->Update();
                state->AdvanceFrameCounter();
                if (state->GetState() != CGameState::STATE_RUNNING)
                    break;
            }
            break;
        }
        if (m_eCurrentStateId == CGameState::GS_MATCH && m_nMPTestSpeed > 1 && m_pMPManager && m_pMPManager->IsHost() &&
            state->GetState() == CGameState::STATE_RUNNING) {
            // A test's two-device match played faster by the host (GV_MP_SPEED): the other device
            // sees one snapshot a frame. A change of the session's state ends the frame's updates,
            // so the other device is told of every state the host passes.
            const int session = m_pMPManager->GetState();
            for (int i = 0; i < m_nMPTestSpeed; ++i) {
                state->Update();
                state->AdvanceFrameCounter();
                if (state->GetState() != CGameState::STATE_RUNNING || m_pMPManager->GetState() != session)
                    break;
            }
            break;
        }
        if (m_eCurrentStateId == CGameState::GS_MATCH && m_nMatchTestSpeed > 1 && !m_pMPManager &&
            state->GetState() == CGameState::STATE_RUNNING) {
            // A test's match on one device played faster (GV_MATCH_SPEED): the frame's presses act
            // in its first update and the later ones see the keys held, as frames with no new
            // press would; a menu opened over the match ends the frame's updates.
            for (int i = 0; i < m_nMatchTestSpeed; ++i) {
                if (i > 0 && m_pKeypad[0])
                    m_pKeypad[0]->UpdateKeyStatusRemote(m_pKeypad[0]->GetCurrentKeys());
                state->Update();
                state->AdvanceFrameCounter();
                if (state->GetState() != CGameState::STATE_RUNNING)
                    break;
            }
            break;
        }
        if (m_keyboard.IsEditMode())
            m_keyboard.HandlerEvent(g_mouseX, g_mouseY, g_bMousePressed);
        else
            state->Update();
        state->AdvanceFrameCounter();
        break;
    default:
        break;
    }
}

void CGame::Paint()
{
    bool measure = m_bMeasureFps || m_pMPManager;
    unsigned now = measure ? GetCurMTime() : 0;

    if (m_bCVLiveShown && m_pCVLive) {
        m_pCVLive->Paint();
    } else if (m_pCurrentState && m_bStatePainting) {
        m_pCurrentState->Render();
    } else if (m_pGraphics) {
        m_pGraphics->EnableBatch(false);
        m_pGraphics->BeginDraw2D(320, 480);
        m_pGraphics->SetARGBColor(0xFF000000);
        m_pGraphics->FillRect(0, 0, 480, 320);
        m_pGraphics->EndDraw2D(true);
    }

    if (measure) {
        if (now - m_nFpsWindowStart < 1000) {
            ++m_nFpsFrames;
        } else {
            m_nFpsWindowStart = now;
            m_nFps = m_nFpsFrames;
            m_nFpsFrames = 0;
        }
    }

    if (m_keyboard.IsEditMode())
        m_keyboard.Render(m_pGraphics);
}

void CGame::UpdateLastFrameTime()
{
    // A peer may agree on a rate of 0; the step then stays the default one instead of dividing
    // by zero.
    int fps = m_nFpsModify > 0 ? m_nFpsModify : kDefaultFpsModify;
    m_nTickTimeOffset = m_nFps == 0 ? 33 : 1000 / fps;
    if (m_pAIManager && m_pAIManager->GetDevice())
        m_pAIManager->GetDevice()->SetTickTimeOffset(m_nTickTimeOffset);
}

void CGame::InitFont()
{
    for (int i = 0; i < kFontCount; ++i) {
        delete m_pFont[i];
        m_pFont[i] = new CFont();
        m_pFont[i]->Load(kFontNames[i], 1);
        m_pFont[i]->SetFontID(i);
        m_pFont[i]->SetLanguageSource(this);
    }
}

void CGame::SoundInitialize()
{
    if (m_pSoundManager)
        m_pSoundManager->Initialize();
}

int CGame::SoundInitializeByStep()
{
    return m_pSoundManager ? m_pSoundManager->SoundInitializeByStep() : 1;
}

void CGame::PlayCinema(const char* name)
{
    CPlatform::DrainEvents();
    if (!CIN_Init())
        return;
    if (CIN_LoadCIN(MakeAppFilePath(name).c_str())) {
        CIN_Play();
        bool done = false;
        bool quit = false;
        while (!done) {
            GLState_ClearTransparent();
            CPlatform::SwapFrame();
            PlatformEvent ev;
            if (!CPlatform::WaitEvent(ev))
                break;
            do {
                switch (ev.type) {
                case PlatformEvent::FocusLost:
                case PlatformEvent::FocusGained:
                case PlatformEvent::KeyDown:
                case PlatformEvent::FingerDown:
                    done = true;
                    break;
                case PlatformEvent::Quit:
                    // The film ends and the frame loop still sees the quit.
                    quit = true;
                    done = true;
                    break;
                default:
                    break;
                }
            } while (!quit && CPlatform::PollEvent(ev));
        }
        if (quit)
            CPlatform::PostQuit();
        CIN_Stop();
    }
    CIN_DeInit();
}

void CGame::SetGameState(CGameState::GameState id)
{
    if (m_eCurrentStateId != CGameState::GS_SPLASH && m_pSoundManager) {
        m_pSoundManager->StopBGM();
        m_pSoundManager->StopBankSound(1);
    }
    m_eRequestedStateId = id;
}

CGameState* CGame::CreateGameState(CGameState::GameState id)
{
    switch (id) {
    case CGameState::GS_MENU: return new CGSMenu(this);
    case CGameState::GS_MATCH: return new CGSMatchPlaying(this);
    case CGameState::GS_SPLASH: return new CGSSplash(this);
    case CGameState::GS_LANGUAGE: return new CGSLanguage(this);
    case CGameState::GS_CORVANE: return new CGSCorvane(this);
    case CGameState::GS_TROPHY: return new CGSTrophy(this);
    // The video (3), sound question (6) and stadium preview (7) states are never entered.
    default: return nullptr;
    }
}

void CGame::Pause()
{
    m_bPaused = true;
    if (m_pSoundManager)
        m_pSoundManager->Pause(int(GetCurMTime()));
    CMultiPlayerManager3* mp = m_pMPManager;
    if (!mp)
        return;
    bool aiPaused = m_pAIManager && m_pAIManager->IsPaused();
    int state = mp->GetState();
    if (m_eCurrentStateId == CGameState::GS_MATCH) {
        if (!mp->IsHost()) {
            if (!aiPaused && !IsBreakState(state)) {
                mp->SetPauseByChild(1);
                mp->SetOtherPauseTick(m_nFpsModify * CMultiPlayerManager3::kOtherPauseSeconds);
            }
            mp->SetPauseSent(true);
            SendPauseCode(mp, MPM3_PAUSE_PAUSE);
        } else if (state == MPM3_STATE_LOADING || IsBreakState(state)) {
            SendPauseCode(mp, MPM3_PAUSE_PAUSE);
        } else {
            if (!aiPaused)
                mp->SetPauseByParent(1);
            mp->SetMPData(mp->GetPauseRecord(), CMultiPlayerManager3::kEnterMessageBytes);
        }
    } else if (state >= MPM3_STATE_SELECTSIDE) {
        if (!mp->IsHost())
            mp->SetPauseByChild(1);
        SendPauseCode(mp, MPM3_PAUSE_OUTSIDE_MATCH);
    }
    mp->SetPauseSent(true);
}

void CGame::Resume()
{
    m_bPaused = false;
    if (m_pSoundManager)
        m_pSoundManager->Resume(int(GetCurMTime()));
    CMultiPlayerManager3* mp = m_pMPManager;
    int mpState = mp ? mp->GetState() : MPM3_STATE_NONE;
    CGameState* state = m_pCurrentState;

    if (m_eCurrentStateId != CGameState::GS_MATCH) {
        if (mp && mpState >= MPM3_STATE_SELECTSIDE) {
            if (!mp->IsHost())
                mp->SetPauseByChild(0);
            SendPauseCode(mp, MPM3_PAUSE_RESUME_OUTSIDE_MATCH);
        }
        if (m_pSoundManager)
            m_pSoundManager->PlayMusic(unsigned(m_pSoundManager->GetCurrentMusic()), true);
    } else if (state && state->GetState() == CGameState::STATE_RUNNING) {
        CGSMatchPlaying* match = static_cast<CGSMatchPlaying*>(state);
        if (m_pAIManager && m_pAIManager->IsReplaying()) {
            if (!match->IsReplayLocked()) {
                if (m_pSoundManager)
                    m_pSoundManager->Stop();
                match->StartReplay();
            }
        } else if (!match->IsViewingSavedReplay()) {
            if (!mp || !IsBreakState(mpState)) {
                match->DoPause();
            } else {
                if (!mp->IsHost())
                    mp->SetPauseByChild(0);
                SendPauseCode(mp, MPM3_PAUSE_RESUME);
            }
            if (m_pMenuFactory && m_pAIManager) {
                if (!mp)
                    m_pAIManager->SetPaused(1, 0);
                else if (!IsBreakState(mpState))
                    m_pAIManager->SetPaused(1, mp->GetPauserId());
            }
        }
    } else {
        if (m_pSoundManager)
            m_pSoundManager->PlayMusic(unsigned(m_pSoundManager->GetCurrentMusic()), true);
        if (state && state->GetState() == CGameState::STATE_UNDER_MENU) {
            if (m_pMenuFactory && m_pMenuFactory->GetCurMenuID() == MENU_STATISTICS) {
                if (m_pSoundManager)
                    m_pSoundManager->ResumeBankBGM();
                if (mp && IsBreakState(mpState))
                    SendPauseCode(mp, MPM3_PAUSE_RESUME);
            } else {
                GV_LOG_DEBUG("[CGame] resumed under a menu of the match: it stays paused");
            }
        } else if (mp) {
            if (!mp->IsHost())
                mp->SetPauseByChild(0);
            else if (mpState == MPM3_STATE_LOADING)
                SendPauseCode(mp, MPM3_PAUSE_RESUME);
            else
                mp->SetPauseByParent(0);
        }
    }

    if (mp && mp->IsHost())
        mp->SetPauseSent(false);
    if (m_pMenuFactory)
        m_pMenuFactory->SetInterrupt();
    ApplySoundVolumes();
}

bool CGame::IsCheatOn(int slot) const
{
    return slot >= 0 && slot < CHEAT_COUNT && TestCheat(CheatCode(slot));
}

void CGame::CheatInput(int key)
{
    if (key >= 0 && key <= 0xFFFF)
        ::CheatInput(static_cast<unsigned short>(key));
}

int CGame::Random(int n)
{
    // As a range from 0, a negative bound gives n..0, never the raw generator value.
    return Math::Random(0, n);
}

int CGame::Random(int a, int b)
{
    return Math::Random(a, b);
}

unsigned CGame::GetCurMTime()
{
    return CPlatform::GetTicks();
}

void CGame::SetMenuFactory(CMenuFactory* factory)
{
    m_pMenuFactory = factory;
    if (factory) {
        factory->SetOnlineSession(&m_OnlineSession);
        factory->SetKeyboard(&m_keyboard);
    }
}

// Hands the waiting keys and text on, in order, until one of them starts a hold again.
void CGame::ReleaseHeldInput()
{
    m_bHoldInput = false;
    m_bHoldingKeyText = false;
    if (m_HeldInput.empty())
        return;
    std::vector<HeldInput> held;
    held.swap(m_HeldInput);
    for (size_t i = 0; i < held.size(); ++i) {
        if (m_bHoldInput) {
            // A key among them was read as a press again: the rest waits for the next update.
            m_HeldInput.insert(m_HeldInput.end(), held.begin() + long(i), held.end());
            return;
        }
        if (held[i].text.empty())
            KeyEvent(held[i].key, held[i].down);
        else
            TextEvent(held[i].text.c_str());
    }
}

void CGame::KeyEvent(int key, bool down)
{
    if (m_bHoldInput) {
        // A release always waits with the rest, so no key stays held for want of room.
        if (!down || m_HeldInput.size() < kMaxHeldInput)
            m_HeldInput.push_back(HeldInput{key, down, std::string()});
        // A key's text follows its press: after another key's press it is no longer the held key's.
        if (down)
            m_bHoldingKeyText = false;
        return;
    }
    // While the on-screen keyboard is open the desktop keyboard types into it (its text through
    // TextEvent), and the screen under it never sees those keys.
    if (down && m_keyboard.IsEditMode() && m_keyboard.TypeKey(key))
        return;
    // The online screens take the keys while they are shown. A key let go there may have been
    // pressed before they opened (the Return that opened them): the game lets go of it too, or
    // back from the service that key's next press would count as still held, and be lost.
    if (m_bCVLiveShown && m_pCVLive && down) {
        m_pCVLive->KeyEvent(key);
        return;
    }
    if (!m_pKeypad[0] || !m_Keyboard.KeyEvent(key, down))
        return;
    // Each key reaches the keypad once: in a match through the touch it stands for (only the skip
    // key, which has no touch, directly), elsewhere and under a menu of the match directly.
    const unsigned held = m_Keyboard.GetHeld();
    m_pKeypad[0]->SetKeyboardControls(held);
    // A screen of the menus reads the press at the next update: what follows waits for it.
    if (down && m_eCurrentStateId == CGameState::GS_MENU) {
        m_bHoldInput = true;
        m_bHoldingKeyText = key >= ' ' && key < 127;
    }
    if (m_pTouchScreen)
        m_pTouchScreen->SetKeyboardControls(IsMatchStateCurrent() && !IsMatchUnderMenu() ? held : 0);
}

void CGame::TextEvent(const char* text)
{
    if (m_bHoldInput) {
        // The held key's own text: the screen took that key as a press.
        if (m_bHoldingKeyText) {
            m_bHoldingKeyText = false;
            return;
        }
        if (text && *text && m_HeldInput.size() < kMaxHeldInput)
            m_HeldInput.push_back(HeldInput{0, false, std::string(text)});
        return;
    }
    if (m_keyboard.IsEditMode())
        m_keyboard.TypeText(text);
    else if (m_bCVLiveShown && m_pCVLive)
        m_pCVLive->TextEvent(text);
}

void CGame::GetFramePointer(int& x, int& y, bool& pressed)
{
    x = g_mouseX;
    y = g_mouseY;
    pressed = g_bMousePressed;
    // A tap that went down and up between two updates is seen down now and up at the next.
    if (g_nMouseDowns != m_nSeenMouseDowns) {
        m_nSeenMouseDowns = g_nMouseDowns;
        pressed = pressed || !m_bFramePointerDown;
    }
    m_bFramePointerDown = pressed;
}

bool CGame::IsKeyPressed(int mask)
{
    CGame* game = TheGame();
    return game && game->GetKeypad() && game->GetKeypad()->IsKeyPressed(mask);
}

bool CGame::IsKeyHold(int mask)
{
    CGame* game = TheGame();
    return game && game->GetKeypad() && game->GetKeypad()->IsKeyHold(mask);
}

bool CGame::IsKeyReleased(int mask)
{
    CGame* game = TheGame();
    return game && game->GetKeypad() && game->GetKeypad()->IsKeyReleased(mask);
}

bool CGame::IsAnyKeyPressed()
{
    CGame* game = TheGame();
    return game && game->GetKeypad() && game->GetKeypad()->IsAnyKeyPressed();
}

void CGame::ClearKeyPress()
{
    CGame* game = TheGame();
    if (game && game->GetKeypad())
        game->GetKeypad()->ClearKeyPress();
}

_TouchList* CGame::GetTouchList(int layout) const
{
    if (!m_pMenuFactory)
        return nullptr;
    int screen = m_pMenuFactory->GetCurMenuID();
    bool replay = m_pAIManager && m_pAIManager->IsReplaying();
    switch (m_eCurrentStateId) {
    case CGameState::GS_LANGUAGE:
        screen = kTouchLanguage;
        break;
    case CGameState::GS_SOUND:
        screen = kTouchSoundQuestion;
        break;
    case CGameState::GS_MATCH:
        if (m_pCurrentState && m_pCurrentState->GetState() != CGameState::STATE_UNDER_MENU) {
            if (m_nGameMode == kGameModeTraining1 || m_nGameMode == kGameModeTraining2) {
                CDevice* device = m_pAIManager ? m_pAIManager->GetDevice() : nullptr;
                bool tutorial = device && device->m_NewMatchInfo.tutorial != 0;
                screen = replay && tutorial ? kTouchMatchReplay : kTouchTraining;
            } else {
                screen = replay ? kTouchMatchReplay : kTouchMatch;
            }
        }
        break;
    case CGameState::GS_MENU:
        if (m_pMPManager && m_pAIManager && m_pAIManager->IsPaused())
            screen = MENU_MP_PLAYER_LIST;
        break;
    default:
        break;
    }
    return m_pMenuFactory->GetTouchList(screen, layout);
}

int CGame::UpdateReplayTouchpad()
{
    if (!m_pTouchpad || !(m_pTouchpad->IsPressed() || m_pTouchpad->IsUp()))
        return -1;
    const _TouchList* list = GetTouchList(0);
    if (!list)
        return -1;
    bool training = m_nGameMode == kGameModeTraining1 || m_nGameMode == kGameModeTraining2;
    _TouchPoint p = m_pTouchpad->GetPosition();
    int count = list->count < 80 ? list->count : 80;
    for (int i = count - 1; i >= 0; --i) {
        const _TouchArea& a = list->areas[i];
        if (p.x < a.x || p.x >= a.x + a.w || p.y < a.y || p.y >= a.y + a.h)
            continue;
        if (!training && a.param != 0 && a.param != 2 && a.param != 9)
            return a.param;
        if (m_pTouchpad->IsUp())
            return a.param;
    }
    return -1;
}

void CGame::SetupScreen(int)
{
    // One display mode: 480 x 320.
    m_nScreenWidth = 480;
    m_nScreenHeight = 320;
    if (m_pM3DDevice)
        m_pM3DDevice->SetScreenSize(m_nScreenWidth, m_nScreenHeight);
    m_GLCamera.Init(false);
    m_GLRender.SetCamera(&m_GLCamera);
    m_GLRender.InvertAspect(nullptr);
}

void CGame::UpdateOrientation()
{
    SetupScreen(GetCurrentDisplayMode());
}

void CGame::SetupLandscape(int orientation)
{
    if (m_pDisplay)
        m_pDisplay->SetDeviceOrientation(orientation);
    UpdateOrientation();
}

int CGame::GetCurrentDisplayMode() const
{
    return m_pDisplay ? m_pDisplay->GetDisplayMode() : 0;
}

void CGame::SetCVLiveUID(const char* uid)
{
    delete[] m_pCVLiveUID;
    m_pCVLiveUID = nullptr;
    if (uid) {
        std::size_t n = std::strlen(uid);
        m_pCVLiveUID = new char[n + 1];
        std::memcpy(m_pCVLiveUID, uid, n + 1);
    }
}

CProfile* CGame::GetProfile() const
{
    CGlobal* global = GetGlobal();
    return global ? global->GetProfile() : nullptr;
}

CGame* TheGame() { return static_cast<CGame*>(GameApp()); }

bool CGame::InstallDatabasePack(const char* data, int length)
{
    return CDBUpdate::InstallPack(MakeAppFilePath("").c_str(), data, length, m_pResourceManager, m_pDBResFile,
                                  m_pTournament);
}
