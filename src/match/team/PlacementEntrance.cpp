#include "match/team/PlacementEntrance.h"

#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/PlacementSteps.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

using namespace PlacementSteps;

namespace {

// The tunnel's two columns stand this far either side of the halfway line, the players walk out
// to this line across the pitch, and line up for the presentation at this z.
constexpr int kTunnelX = 3584;
constexpr int kWalkOutX = 2304;
constexpr int kWalkOutLineZ = 43008;
constexpr int kPresentationZ = 28672;
// A player this near his place walks to it, one farther runs.
constexpr int kWalkReach = 49152;
// Bounds the stepping of a turn that never ends.
constexpr int kMaxTurnSteps = 64;

} // namespace

void CPlacementEntrance::OnPlacementStateChange()
{
    if (m_iStep < ENTRANCE_STEP_KICKOFF)
        ++m_iStep;
    m_iActionCounter = 0;
}

void CPlacementEntrance::WalkOut(CPlayer* p)
{
    const int x = (m_pTeam->m_iSide == 0 ? -kTunnelX : kTunnelX) + Random(-2, 2) * 256;
    EmotionTo(p, EMOTION_WALK, M3DXVector3(x, 0, kWalkOutLineZ));
}

void CPlacementEntrance::SetPosition()
{
    const bool first = m_pTeam->m_iSide == 0;
    for (int i = 0; i < m_iCount; ++i) {
        CPlayer* p = m_pMembers[i];
        const int place = p->m_iIndex;
        ResetPlayer(p);
        switch (m_iStep) {
        case ENTRANCE_STEP_TUNNEL: {
            const int x = (first ? -kTunnelX : kTunnelX) + Random(-2, 2) * 256;
            PlaceAt(p, x, (516 + 30 * place + Random(-2, 2)) * 256);
            // Facing the pitch, so the walk out starts without a turn: a turn off the pitch
            // would clamp him onto the touchline, and his facing would come from the last match.
            FaceAngle(p, 0);
            break;
        }
        case ENTRANCE_STEP_WALKOUT: {
            const int x = (first ? -kWalkOutX : kWalkOutX) + Random(-2, 2) * 256;
            PlaceAt(p, x, (336 + 30 * place + Random(-2, 2)) * 256);
            FaceAngle(p, 0);
            break;
        }
        case ENTRANCE_STEP_PRESENTATION: {
            const int x = kTunnelX + 2560 * place + Random(-1, 1) * 256;
            PlaceAt(p, first ? -x : x, kPresentationZ);
            FaceAngle(p, 0x8000);
            break;
        }
        default:
            break;
        }
    }
}

void CPlacementEntrance::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team->m_pShareStatus;
    if (s->pBallOwner)
        s->pBallOwner->LoseBall();
    SetPosition();
    const int step = m_iStep < 0 ? 0 : m_iStep > ENTRANCE_STEP_KICKOFF ? ENTRANCE_STEP_KICKOFF : m_iStep;
    switch (step) {
    case ENTRANCE_STEP_TUNNEL:
        for (int i = 0; i < m_iCount; ++i) {
            const int place = m_pMembers[i]->m_iIndex;
            m_iCountdown[place] = 40 * place + Random(10);
        }
        break;
    case ENTRANCE_STEP_WALKOUT:
        for (int i = 0; i < m_iCount; ++i) {
            CPlayer* p = m_pMembers[i];
            WalkOut(p);
            // He sets off at once: turned, and into his walk.
            for (int k = 0; k < kMaxTurnSteps && p->m_Status.command == PLAYER_COMMAND_EMOTION &&
                            p->m_Status.state != PLAYER_STATE_EMOTION;
                 ++k) {
                p->UpdateCommand();
                p->UpdateState();
            }
        }
        break;
    case ENTRANCE_STEP_PRESENTATION:
        for (int i = 0; i < m_iCount; ++i)
            Emotion(m_pMembers[i], EMOTION_POSE1 + Random(2), -1);
        break;
    case ENTRANCE_STEP_TOPLACES:
        for (int i = 0; i < m_iCount; ++i) {
            CPlayer* p = m_pMembers[i];
            const M3DXVector3 target = KickOffPosition(team, p->m_iIndex);
            p->m_Status.destination = target;
            const M3DXVector3& at = p->m_Status.position;
            if (CVectorHelper::Distance(target.x - at.x, target.z - at.z) <= kWalkReach)
                EmotionTo(p, EMOTION_WALK, target);
            else
                PoolCommands::RunTo(p, 0, 0, 1, target.x, target.z);
        }
        break;
    case ENTRANCE_STEP_KICKOFF:
        team->m_pAIPool[AI_POOL_KICKOFF]->InitializeAction();
        if (s->pTeamManager)
            s->pTeamManager->UpdateInfo();
        for (int i = 0; i <= 10; ++i) {
            CPlayer* p = team->GetPlayer(i);
            if (!OnPitch(p))
                continue;
            FaceBall(p);
            if (team->m_iSide == 0 && (i == 9 || i == 10))
                p->SetState(PLAYER_STATE_WARMUP, nullptr);
        }
        break;
    default:
        break;
    }
    m_iTimer = kStepFrames[step];
}

void CPlacementEntrance::Update()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    if (m_iCount == 0) {
        // The walk-on's clock does not depend on who is still lined up: a side whose players were
        // taken from the pool (by the kick-off set-up of the last step, or any other pool) would
        // otherwise never end its step, and the match would wait for a key for ever.
        if (s && s->matchState == MATCH_STATE_WALKON)
            CountStep();
        return;
    }
    if (s->matchState != MATCH_STATE_WALKON) {
        Clean();
        return;
    }
    if (m_iStep == ENTRANCE_STEP_TUNNEL) {
        for (int i = 0; i <= 10; ++i) {
            CPlayer* p = team->GetPlayer(i);
            if (!OnPitch(p) || m_iCountdown[i] < 0)
                continue;
            if (m_iCountdown[i] == 0)
                WalkOut(p);
            --m_iCountdown[i];
        }
    } else if (m_iStep == ENTRANCE_STEP_TOPLACES) {
        const CFootBall* ball = team->Ball();
        for (int i = 0; i <= 10; ++i) {
            CPlayer* p = team->GetPlayer(i);
            if (!OnPitch(p) || !p->IsCommandFinished() || !p->m_pCurrentCommand)
                continue;
            const int command = p->m_Status.command;
            if (command == PLAYER_COMMAND_EMOTION || command == PLAYER_COMMAND_RUNTO) {
                const M3DXVector3 to = ball ? ball->m_Position : M3DXVector3();
                const M3DXVector3& at = p->m_Status.position;
                PoolCommands::TurnOn(p, CVectorHelper::DirFromCoordinate(to.x - at.x, to.z - at.z));
            } else if (command == PLAYER_COMMAND_TURNON) {
                if (p->IsGK()) {
                    p->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
                } else {
                    p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                    p->SetState(PLAYER_STATE_WAIT, nullptr);
                }
            }
        }
    }
    CountStep();
}

void CPlacementEntrance::CountStep()
{
    if (m_pTeam->m_iSide == 0 && ++m_iActionCounter > m_iTimer)
        Skip();
}

void CPlacementEntrance::Skip()
{
    SetPlacementState(m_iStep < ENTRANCE_STEP_KICKOFF ? PLACEMENT_STATE_BEGIN : PLACEMENT_STATE_RESTART);
}
