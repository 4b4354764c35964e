/*
 * Creates the match managers one step at a time, wires them to each other, then runs and draws the
 * match through them. The set-up steps must be done before Update, Render or a replay is called,
 * because those use the managers without a null test. A tick advances the device's frame, stores
 * it for the replay and then runs the AI, with separate device calls for a client. While a replay
 * is on, Render draws it instead of the game and, for an automatic one, moves it forward.
 */
#include "match/AIManager.h"

#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/SoundManager.h"
#include "engine/Touchpad.h"
#include "match/AnimationStore.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/InputManager.h"
#include "match/MatchCamera.h"
#include "match/MatchHost.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/PlayerShove.h"

#include <cstdio>

namespace {

const int kSpeedTable[4] = {1, 2, 4, 8};

// Keys that end an automatic replay once it has run a little.
constexpr int kReplaySkipKeys = KEY_SKIP | KEY_PASS;
// The replay's own corner button, which a tap may hit without ending the replay.
constexpr int kReplayButtonLeft = -24, kReplayButtonRight = 54;
constexpr int kReplayButtonTop = -14, kReplayButtonBottom = 34;

} // namespace

CAIManager::CAIManager() {}

CAIManager::~CAIManager() { ReleaseAIManager(); }

void CAIManager::InitializeSoundManager(CSoundManager* sound)
{
    // The pointer is kept because the device may not exist yet; step 0 then passes it on.
    m_pSoundManager = sound;
    if (m_pDevice)
        m_pDevice->SetSoundManager(sound);
}

int CAIManager::InitializeAIManagerByStep(CM3DDevice2*)
{
    switch (m_iSetupStep) {
    case 0:
        m_pDevice = new CDevice();
        m_pDevice->SetHost(m_pHost);
        m_pDevice->SetSoundManager(m_pSoundManager);
        if (!m_pDevice->IsFormationLoaded())
            m_bSetupFailed = true;
        break;
    case 1:
        if (!m_pAnimationManager)
            m_pAnimationManager = new CAnimationStore();
        break;
    case 2:
        m_pInputManager = new CInputManager(this);
        break;
    case 3:
        m_pVectorHelper = new CVectorHelper();
        break;
    case 4:
        m_pPlayerShove = new CPlayerShove();
        break;
    case 5:
        m_pFootBall = new CFootBall();
        break;
    case 6:
        m_pTeamManager = new CTeamManager();
        break;
    case 7:
        // The camera was handed down by the owner (or there is none).
        break;
    case 8: {
        // Wiring waits until the managers exist, since each one receives the pointers of the
        // others; done earlier, some would be left with null. The case has its own braces because
        // a jump to a later label may not pass the array's initialisation.
        CAIBase* managers[] = {m_pDevice, m_pInputManager, m_pVectorHelper, m_pAnimationManager,
                               m_pPlayerShove, m_pFootBall, m_pTeamManager};
        for (CAIBase* manager : managers)
            if (manager)
                manager->SetupManager(m_pDevice, m_pInputManager, m_pVectorHelper, m_pFootBall, m_pTeamManager,
                                      m_pAnimationManager, m_pPlayerShove, m_pCamera, this);
        if (m_pCamera)
            m_pCamera->AttachToMatch(this);
        if (CSoundManager* sound = m_pDevice->GetSoundManager())
            sound->SetTeamManager(m_pTeamManager);
        break;
    }
    case 9:
        // The last step returns before the increment below and sets the counter to 10 itself, so a
        // further call lands in the default branch and returns 0 again.
        m_pTeamManager->SetupStatusAndInfo();
        m_iReady = 1;
        m_iSetupStep = kSetupSteps;
        return 0;
    default:
        // Set-up is over; further calls change nothing.
        return 0;
    }
    ++m_iSetupStep;
    return kSetupPending;
}

void CAIManager::Update()
{
    if (m_bPaused)
        return;
    const bool client = m_pDevice->IsClient();
    if (client)
        m_pDevice->AdvanceFrameForClient();
    else
        m_pDevice->AdvanceFrame();
    // The flag is tested a second time so that a pause set during the frame advance keeps this
    // frame out of the replay store. The AI update below still runs for the tick.
    if (!m_bPaused)
        m_pAnimationManager->StorageReplayInfo();
    if (client)
        m_pDevice->UpdateAIForClient();
    else
        m_pDevice->UpdateAI();
}

void CAIManager::Render()
{
    if (!m_iReplaying) {
        Render_Game();
        return;
    }
    Render_Replay();
    UpdateAutomaticReplay();
}

void CAIManager::UpdateAutomaticReplay()
{
    // Counted before the kind is tested, so the number also grows in a replay whose cursor the
    // caller moves.
    ++m_iReplayFrames;
    if (m_iReplayKind == 0)
        return;

    const bool keyPressed = m_pDevice->IsKeyPressed(kReplaySkipKeys);
    m_pAnimationManager->ForwardReplayCursor();
    CTouchpad* touchpad = m_pHost ? m_pHost->GetTouchpad() : nullptr;
    bool tappedOutside = false;
    if (touchpad && touchpad->IsClicked()) {
        _TouchPoint p = touchpad->GetPosition();
        // The edges belong to the button: x = -24 is still on it, while x = -25 is outside and can
        // end the replay.
        tappedOutside = p.x < kReplayButtonLeft || p.x > kReplayButtonRight || p.y < kReplayButtonTop ||
                        p.y > kReplayButtonBottom;
    }
    // The counter has already been raised, so a key works from the 16th frame and a tap outside
    // the button from the 3rd. A press left over from play therefore does not end the replay at
    // once.
    if (m_pAnimationManager->IsReplayCursorReachEnd() || (keyPressed && m_iReplayFrames > 15) ||
        (tappedOutside && m_iReplayFrames > 2)) {
        EndReplay();
        m_pTeamManager->m_ShareStatus.commentId = 27;
    }
}

void CAIManager::Render_Game()
{
    if (m_pDevice->IsClient()) {
        m_pAnimationManager->RenderAll(1);
        const _TeamShareStatus& status = m_pTeamManager->m_ShareStatus;
        // The line needs a recorded player as well as the two states, so nothing is drawn while
        // pOffsidePlayer is null.
        if (status.matchState == MATCH_STATE_OFFSIDE && status.placementState == PLACEMENT_STATE_SCENEOVER &&
            status.pOffsidePlayer)
            m_pAnimationManager->RenderOffsideLine();
        m_pAnimationManager->RenderFreeKickCircle();
        return;
    }
    m_pAnimationManager->RenderAll(m_bPaused ? 0 : 1);
}

void CAIManager::Render_Replay() { m_pAnimationManager->RenderReplayAll(); }

void CAIManager::StartReplay(int kind)
{
    m_iReplayKind = kind;
    m_iReplayFrames = 0;
    m_iReplaying = 1;
    m_pAnimationManager->StartReplay();
    if (kind != 0)
        m_pAnimationManager->SaveReplayInfo(m_pTeamManager->m_ShareStatus.matchState);
    // EndReplay pops the mode pushed here, so starts and ends must pair up; a second start without
    // an end would push the mode twice.
    if (m_pCamera)
        m_pCamera->PushCameraMode(11);
}

void CAIManager::EndReplay()
{
    // The kind is left as it was, so GetReplayKind still tells which replay ran last. Only
    // IsReplaying shows whether one is running.
    m_iReplaying = 0;
    m_pAnimationManager->EndReplay();
    if (m_pCamera)
        m_pCamera->PopCameraMode();
}

void CAIManager::SetPaused(unsigned char paused, int device)
{
    m_bPaused = paused;
    m_iPausingDevice = device;
}

int CAIManager::GetCvCUpdateRatio()
{
    // Only a match the player watches may run faster than one update per frame.
    if (!m_pDevice || m_pDevice->GetParticipationMode() != 2)
        m_iSpeedIndex = 0;
    // Reading the ratio has a side effect: outside participation mode 2 the stored index has just
    // gone back to 0, so a speed chosen earlier does not return by itself.
    return kSpeedTable[m_iSpeedIndex];
}

void CAIManager::SetCvCUpdateRatio(int ratio)
{
    // A ratio that is not in the table leaves the speed as it was: 4 selects index 2, while 3
    // changes nothing.
    for (int i = 0; i < 4; ++i)
        if (kSpeedTable[i] == ratio)
            m_iSpeedIndex = i;
}

void CAIManager::IncreaseCvCUpdateRatio()
{
    if (m_iSpeedIndex < 3)
        ++m_iSpeedIndex;
}

void CAIManager::DecreaseCvCUpdateRatio()
{
    if (m_iSpeedIndex > 0)
        --m_iSpeedIndex;
}

int CAIManager::LoadMeshAndTexture(CM3DTextureManager* textures)
{
    return m_pAnimationManager->LoadMeshAndTexture(textures);
}

void CAIManager::ReleaseAIManager()
{
    // CAIBase has no virtual destructor, so each manager is deleted through its own pointer and
    // not through a base array like the one in step 8. Nulling the pointers lets the destructor
    // run this again after an explicit release, since delete on null does nothing.
    delete m_pDevice;
    m_pDevice = nullptr;
    delete m_pInputManager;
    m_pInputManager = nullptr;
    delete m_pVectorHelper;
    m_pVectorHelper = nullptr;
    delete m_pFootBall;
    m_pFootBall = nullptr;
    delete m_pTeamManager;
    m_pTeamManager = nullptr;
    delete m_pAnimationManager;
    m_pAnimationManager = nullptr;
    delete m_pPlayerShove;
    m_pPlayerShove = nullptr;
}
