// The match flow of a multiplayer client. The host runs the match and reports its state changes;
// the client takes them over and replays the camera, caption, sound and referee cues of each
// phase, each once the multiplayer manager is in the host state that carries that phase.
#include "match/TeamManager.h"

#include "match/MatchLink.h"
#include "engine/SoundManager.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/VectorHelper.h"
#include "match/AnimationStore.h"
#include "match/MatchCamera.h"

namespace {

// The thrower stands beyond the touchline.
constexpr int kTouchline = 86016;
// Camera aims along the pitch: towards +x and towards -x.
constexpr int kAimPlusX = 0x4000;
// The two aims lie 0x8000 apart, half of the 16-bit range to which UpdateClientSetPiece masks the
// host's aim.
constexpr int kAimMinusX = 0xC000;
// After a penalty's set-up, the ball moving counts as a new scene.
constexpr int kPenaltySettleTicks = 3;

// Compared for equality with clientTicks, which restarts at each change of state or placement, so
// the celebration view and its caption come once.
constexpr int kCelebrationTick = 56;
// Compared with ticksInState, which runs on from the state change and is not restarted by a new
// placement.
constexpr int kPeriodEndTick = 90;

// Height is left out on purpose of the comparison: a ball that bounces on its spot is still at the
// same point and does not restart a camera view.
bool SamePoint(const M3DXVector3& a, const M3DXVector3& b)
{
    return a.x == b.x && a.z == b.z;
}

} // namespace

// Falls back to side 0 without a link, without player info or with a team number other than 1. The
// result is therefore fit to index m_Team, and 1 - side gives the opponents.
int CTeamManager::LocalSide() const
{
    IMatchLink* mp = MatchLink();
    const MPPlayerInfo* own = mp ? mp->GetPlayerInfoByAID(-1) : nullptr;
    return own && own->team == 1 ? 1 : 0;
}

// Takes over a state reported by the host. The shared status is filled in first, because the sound
// and camera hooks called afterwards read the new state from it; the switch then adds the captions
// and cues that need no waiting. Cues tied to a host state follow in UpdateClientPlacement.
void CTeamManager::SetMatchStateForClient(int state, CTeam* team, int x, int z)
{
    _TeamShareStatus& s = m_ShareStatus;
    // A repeated report must not restart the tick counters or wipe the scorer and offside player.
    // The team and spot it carries are dropped with it.
    if (state == s.matchState)
        return;
    s.prevMatchState = s.matchState;
    s.matchState = state;
    s.restartX = x;
    s.placementState = PLACEMENT_STATE_BEGIN;
    // Makes the next update see BEGIN as a change even if the phase before was also in BEGIN, or
    // if two reports between updates led back to the same state.
    s.prevPlacementState = -1;
    s.pGoalScorer = nullptr;
    s.pOffsidePlayer = nullptr;
    s.ticksInState = 0;
    s.pRestartTeam = team;
    s.restartZ = z;

    OnMatchStateForSoundChange(z);
    OnMatchStateChangeForClient();

    CSoundManager* sound = Sound();
    switch (state) {
    case MATCH_STATE_OPENPLAY:
        if (m_pCamera)
            m_pCamera->ResetCameraModeStack(1);
        break;
    case MATCH_STATE_KICKOFF:
        if (sound) {
            sound->StopStream(0);
            sound->Stop();
        }
        // A new period starts where the last one ended (the host's end-of-period message tells
        // when); the first kick-off of the match has no such clock.
        if (s.periodEndClock > 0) {
            s.clock = s.periodEndClock;
            // Used up once, so that a kick-off after a goal later in the period does not turn the
            // clock back.
            s.periodEndClock = 0;
        }
        break;
    case MATCH_STATE_THROWIN:
        s.commentId = 9;
        break;
    case MATCH_STATE_CORNERKICK:
        s.commentId = 8;
        break;
    case MATCH_STATE_OFFSIDE:
        s.commentId = 6;
        break;
    case MATCH_STATE_FREEKICK:
        // prevTickMatchState is the last state that UpdatePlacementForClient finished handling. A
        // free kick straight after a card keeps the card's caption instead of replacing it.
        if (s.prevTickMatchState != MATCH_STATE_CARD)
            s.commentId = 7;
        if (m_iRefereeOn)
            EnableReferee(0, nullptr, 0, nullptr);
        break;
    case MATCH_STATE_PENALTY:
        if (IsShootOut() && s.shootOutKickIndex == 0) {
            // Flag 1 means playing towards +x, as the aim chosen in UpdateClientSetPiece shows.
            // The first kick of a shoot-out sets both flags afresh, whatever ends were played
            // before.
            m_Team[0].m_iAttackFlag = 1;
            m_Team[1].m_iAttackFlag = 0;
            s.commentId = 20;
        } else if (s.prevTickMatchState != MATCH_STATE_CARD) {
            s.commentId = 5;
        }
        break;
    case MATCH_STATE_PERIODEND:
        // Decided from the client's own copy of the period and score, by the same CanEndMatch that
        // ContinueMatch asks later at kPeriodEndTick.
        if (CanEndMatch()) {
            s.commentId = 4;
            if (IsOnlineLobbyMatch())
                MatchLink()->OnLobbyMatchEnd();
        } else {
            s.commentId = PeriodEndCommentId(s.commentId);
        }
        break;
    case MATCH_STATE_INJURY:
        PlaySpeech(71 + Random(1));
        s.commentId = 19;
        EnableReferee(0, nullptr, 0, nullptr);
        m_iInjuryWait = 0;
        if (m_pCamera) {
            m_pCamera->ResetStatus();
            m_pCamera->SetInjuryMode();
        }
        break;
    case MATCH_STATE_HANDOVER:
        if (IsOnlineLobbyMatch()) {
            const int own = LocalSide();
            // The own goals go first. For a device on side 1 that is m_Team[1] and then m_Team[0].
            m_iOnlineResult = MatchLink()->SendLobbyMatchResult(m_Team[own].m_iGoals, m_Team[1 - own].m_iGoals);
        }
        break;
    default:
        break;
    }
}

// Kick-off and walk-on get their view at the moment of the state change. Phases that wait for a
// host state set theirs in UpdateClientPlacement, so that the view does not run ahead of the
// manager.
void CTeamManager::OnMatchStateChangeForClient()
{
    if (!m_pCamera)
        return;
    if (m_ShareStatus.matchState == MATCH_STATE_KICKOFF) {
        m_pCamera->ResetStatus();
        m_pCamera->ResetCameraModeStack(1);
        m_pCamera->PushCameraMode(3);
    } else if (m_ShareStatus.matchState == MATCH_STATE_WALKON) {
        m_pCamera->ResetStatus();
        m_pCamera->ResetCameraModeStack(1);
        m_pCamera->SetEntranceMode(0);
    }
}

// Called when the walk-on stage has changed; it does nothing in other states or once the placement
// has left BEGIN.
void CTeamManager::OnPlacementStateChangeForClient()
{
    const _TeamShareStatus& s = m_ShareStatus;
    if (s.matchState == MATCH_STATE_WALKON && s.placementState == PLACEMENT_STATE_BEGIN && m_pCamera) {
        const int stage = s.walkOnStage;
        // Stages 0 and 1 map to the entrance mode of the same number, later ones to the next:
        // stage 2 gives mode 3 and stage 3 gives mode 4, so mode 2 is not used here.
        m_pCamera->SetEntranceMode(stage > 1 ? stage + 1 : stage);
    }
}

// The client's step for each frame; without a link or on the host it does nothing. It refreshes
// the bearings, works out whether state or placement changed, advances the counters and then lets
// UpdateClientPlacement play the cues.
void CTeamManager::UpdatePlacementForClient()
{
    IMatchLink* mp = MatchLink();
    if (!mp || mp->IsHost())
        return;
    _TeamShareStatus& s = m_ShareStatus;

    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->m_Position : M3DXVector3();
    for (CTeam& team : m_Team)
        for (int i = 0; i < 11; ++i) {
            _PlayerStatus& p = team.GetPlayer(i)->m_Status;
            // Ball minus player, so the bearing points from the player to the ball.
            const int dx = ball.x - p.position.x;
            const int dz = ball.z - p.position.z;
            p.ballBearing.GiveDirectionAndDistance(CVectorHelper::DirFromCoordinate(dx, dz), CVectorHelper::Distance(dx, dz));
        }

    const bool placementChanged = s.placementState != s.prevPlacementState;
    const bool change = s.matchState != s.prevTickMatchState || placementChanged;
    if (placementChanged)
        OnPlacementVoiceChange();
    // While a phase still waits for its host state, change stays true and this runs each frame.
    // clientTicks is thus 1 on the frame the phase is accepted and counts on from there, whereas
    // ticksInState includes the wait.
    if (change)
        s.clientTicks = 0;
    s.clientChange = change ? 1 : 0;
    ++s.ticksInState;
    ++s.clientTicks;

    UpdateSubstitutionStep();

    // A phase whose host state has not arrived yet is handled at a later frame.
    if (!UpdateClientPlacement(change))
        return;
    // Stored only once the phase was handled. Storing it earlier would make change false on the
    // next frame, and a phase that had to wait would lose its one-time cues.
    s.prevPlacementState = s.placementState;
    s.prevTickMatchState = s.matchState;
}

// Plays the cues of the current phase and returns false while the multiplayer manager is not yet
// in the state that carries it; the caller then offers the same change again. The link is used
// unchecked because the caller has already tested it. Open play, kick-off and walk-on do not wait.
bool CTeamManager::UpdateClientPlacement(bool change)
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchLink* mp = MatchLink();
    CSoundManager* sound = Sound();
    IMatchCamera* camera = m_pCamera;
    const int placement = s.placementState;
    // Mode 1 is left alone, so a view that is already right is not reset.
    auto gameCamera = [&] {
        if (camera && camera->GetCameraMode() != 1)
            camera->ResetCameraModeStack(1);
    };

    switch (s.matchState) {
    case MATCH_STATE_OPENPLAY:
        if (change)
            gameCamera();
        return true;

    case MATCH_STATE_GOAL:
        // The goal phase has no manager state of its own: celebration, replay and walk back are
        // all played in the kick-off state.
        if (!mp->IsCurrentMPState(MPM3_STATE_KICKOFF))
            return false;
        if (placement == PLACEMENT_STATE_BEGIN) {
            if (s.clientTicks == kCelebrationTick) {
                if (camera)
                    camera->SetCeleberateMode();
                s.commentId = 3;
            }
        } else if (placement == PLACEMENT_STATE_SCENEOVER && change && m_pDevice &&
                   m_pDevice->GetAIType() == AI_TYPE_NORMAL) {
            // The side that concedes kicks off, so a scorer who belongs to the restarting side has
            // put the ball into his own goal. That gets view 12. With no known scorer the ordinary
            // views are used.
            const bool scorerRestarts =
                s.pGoalScorer && s.pRestartTeam && s.pGoalScorer->GetTeamID() == s.pRestartTeam->m_iSide;
            // Integer division turns the draw into one of two views: 0 to 999 gives 7, 1000 to
            // 1999 gives 8.
            const int view = scorerRestarts ? 12 : 7 + Random(1999) / 1000;
            if (camera) {
                camera->ResetStatus();
                camera->ResetCameraModeStack(1);
                camera->PushCameraMode(11);
                camera->SetReplayCameraMode(view);
            }
        } else if (placement == PLACEMENT_STATE_POSITIONING && change) {
            // The placement's voice cue ran when the change was seen.
            PlayEffect(135, -1);
            // Without a restart team, or if it has no such player, owner and taker keep their
            // values.
            if (CPlayer* taker = s.pRestartTeam ? s.pRestartTeam->GetPlayerByOffset(10) : nullptr) {
                s.pBallOwner = taker;
                s.pRestartTaker = taker;
            }
            if (camera) {
                camera->ResetCameraModeStack(1);
                camera->PushCameraMode(3);
            }
        }
        return true;

    case MATCH_STATE_KICKOFF:
        // Equality lets the effect sound once, on the fifth tick after the state change.
        if (s.ticksInState == 5)
            PlayEffect(135, -1);
        return true;

    case MATCH_STATE_THROWIN:
        if (!mp->IsCurrentMPState(MPM3_STATE_PLACEMENT))
            return false;
        if (placement == PLACEMENT_STATE_POSITIONING) {
            CPlayer* taker = s.pRestartTaker;
            if (taker && s.pRestartTeam && s.pRestartTeam->m_iSide == LocalSide() && camera) {
                const M3DXVector3& at = taker->m_Status.position;
                // The line itself does not count: z = 86016 is still on the pitch, 86017 is beyond
                // it.
                const bool beyond = at.z > kTouchline || at.z < -kTouchline;
                const bool following = camera->GetCameraMode() == 5;
                if (beyond && (!following || !SamePoint(at, m_ClientThrowInPos))) {
                    // The camera takes the thrower once he stands at the line and again when he moves.
                    if (following)
                        camera->PopCameraMode();
                    // A view that already follows the thrower was popped just before, so his small
                    // moves do not pile up views on the camera stack. The spot is stored next, and
                    // an unchanged position then leaves the view alone.
                    camera->SetThrowInMode(taker);
                    m_ClientThrowInPos = at;
                }
            }
        } else if (placement == PLACEMENT_STATE_RESTART && change && camera && camera->GetCameraMode() == 5) {
            // Popped only while mode 5 is on top; otherwise some other view would be removed in
            // its place.
            camera->PopCameraMode();
        }
        return true;

    case MATCH_STATE_GOALKICK:
    case MATCH_STATE_CORNERKICK:
    case MATCH_STATE_OFFSIDE:
    case MATCH_STATE_FREEKICK:
        // These four restarts share one manager state; UpdateClientSetPiece tells them apart by
        // the match state.
        if (!mp->IsCurrentMPState(MPM3_STATE_PLACEMENT))
            return false;
        UpdateClientSetPiece(change);
        return true;

    case MATCH_STATE_PENALTY:
        if (!mp->IsCurrentMPState(MPM3_STATE_PENALTY))
            return false;
        UpdateClientPenalty(change);
        return true;

    case MATCH_STATE_PERIODEND:
        if (!mp->IsCurrentMPState(MPM3_STATE_HALFEND))
            return false;
        if (change && placement == PLACEMENT_STATE_BEGIN && camera) {
            camera->ResetStatus();
            gameCamera();
        }
        if (s.ticksInState == kPeriodEndTick) {
            if (sound)
                sound->PlayMusic(3, true);
            if (camera) {
                // The view has to be picked before ContinueMatch. After a drawn extra time
                // CanEndMatch answers 0 here, but ContinueMatch moves the period to the shoot-out,
                // for which it answers 1, and the end-of-match view would come too soon.
                if (CanEndMatch())
                    camera->SetEndMatchMode();
                else
                    camera->SetHalfMatchMode();
            }
            // On a client this neither ends the match nor starts the first penalty, as both come
            // from the host. It does move the period to the shoot-out and reset the kick index.
            ContinueMatch();
        }
        return true;

    case MATCH_STATE_CARD:
        if (!mp->IsCurrentMPState(MPM3_STATE_CARD))
            return false;
        if (!change)
            return true;
        if (placement == PLACEMENT_STATE_BEGIN) {
            PlayEffect(8);
        } else if (placement == PLACEMENT_STATE_REFEREEACTION) {
            // The restart belongs to the fouled side, so the carded player is looked up among its
            // opponents.
            CTeam* offenders = s.pRestartTeam ? s.pRestartTeam->m_pOpTeam : nullptr;
            CPlayer* carded = nullptr;
            int cardFlag = 1;
            if (offenders) {
                // An index outside 0 to 10 names nobody. The referee then still appears, but with
                // no player to show the card to.
                if (offenders->m_iCardPlayerIndex >= 0 && offenders->m_iCardPlayerIndex <= 10)
                    carded = offenders->GetPlayer(offenders->m_iCardPlayerIndex);
                // The host's banner tells the colour: 10 and 11 yellow, 12 and 13 red.
                cardFlag = s.commentId == 12 || s.commentId == 13 ? 0 : 1;
            }
            EnableReferee(1, carded, cardFlag, s.pFoulVictim);
            if (camera)
                camera->SetRefereeRaiseCardMode();
        } else if (placement == PLACEMENT_STATE_SCENEOVER) {
            EnableReferee(0, nullptr, 0, nullptr);
            if (camera) {
                // The card view is taken off before the replay is pushed, so it does not come back
                // when the replay ends.
                camera->PopCameraMode();
                camera->PushCameraMode(11);
                camera->SetReplayCameraMode(9);
            }
        }
        return true;

    case MATCH_STATE_HANDOVER:
        if (!mp->IsCurrentMPState(MPM3_STATE_RESULT))
            return false;
        // Done once, on the change, for all 22 players.
        if (change)
            for (CTeam& team : m_Team)
                for (int i = 0; i < 11; ++i)
                    team.GetPlayer(i)->SetAvailable(0);
        return true;

    case MATCH_STATE_WALKON:
        // The host sends no state message for the walk-on: its stages arrive with the host's
        // status of every frame, so the client follows them whatever state the manager is in.
        if (s.ticksInState == 3 && sound) {
            sound->StartBankBGM();
            sound->StopStream(0);
            sound->PlayMusic(0, false);
        }
        if (s.walkOnStage != s.prevWalkOnStage) {
            // Stored before the stage is acted on, so the announcement and the entrance view come
            // once for each stage.
            s.prevWalkOnStage = s.walkOnStage;
            if (s.walkOnStage == 3)
                PlayStadiumAnnouncement();
            OnPlacementStateChangeForClient();
        }
        return true;

    default:
        return true;
    }
}

// Serves goal kick, corner, offside and free kick. BEGIN brings the game camera and the effect,
// SCENEOVER a replay, and POSITIONING follows the ball and turns the taker's view; other
// placements do nothing.
void CTeamManager::UpdateClientSetPiece(bool change)
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchCamera* camera = m_pCamera;
    const int state = s.matchState;
    const int placement = s.placementState;

    if (placement == PLACEMENT_STATE_BEGIN) {
        if (change) {
            if (camera && camera->GetCameraMode() != 1)
                camera->ResetCameraModeStack(1);
            PlayEffect(state == MATCH_STATE_OFFSIDE ? 11 : 13);
        }
        return;
    }
    if (placement == PLACEMENT_STATE_SCENEOVER) {
        if (change && camera) {
            // Corners and free kicks have no replay and keep the current view.
            if (state == MATCH_STATE_OFFSIDE)
                camera->SetReplayCameraMode(10);
            else if (state == MATCH_STATE_GOALKICK)
                camera->SetReplayCameraMode(7 + Random(1999) / 1000);
        }
        return;
    }
    if (placement != PLACEMENT_STATE_POSITIONING)
        return;

    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->m_Position : M3DXVector3();
    if (change) {
        // The player the card before this free kick sent off leaves the pitch.
        CTeam* offenders = s.pRestartTeam ? s.pRestartTeam->m_pOpTeam : nullptr;
        // The range is tested first because the index is used to fetch the player. The card may
        // have been a yellow one, so being sent off is tested separately, and a cautioned player
        // stays on.
        if (offenders && offenders->m_iCardPlayerIndex >= 0 && offenders->m_iCardPlayerIndex <= 10 &&
            offenders->IsMemberSentOff(offenders->MemberAt(offenders->m_iCardPlayerIndex)))
            offenders->GetPlayer(offenders->m_iCardPlayerIndex)->SetAvailable(0);
        if (camera && camera->GetCameraMode() != 1)
            camera->ResetCameraModeStack(1);
        // The circle takes the ball's position in units 16 times coarser: 86016 becomes 5376.
        if (state == MATCH_STATE_FREEKICK && m_pAnimationManager)
            m_pAnimationManager->EnableFreeKickCircle(ball.x >> 4, ball.y >> 4, ball.z >> 4);
    }
    // The own taker's view turns with the aim the host reports (0 until he stands at the ball).
    CPlayer* own = s.pRestartTaker;
    // The aim is taken only once the ball lies where the view was set up; before that, the block
    // below would overwrite it with the default. The mask brings negative aims into the 16-bit
    // range: -0x4000 becomes 0xC000, the same as kAimMinusX.
    if (camera && own && own->GetTeamID() == LocalSide() && s.setPieceValue != 0 &&
        m_ClientCameraPoint.x == ball.x && m_ClientCameraPoint.z == ball.z)
        m_iClientCameraAngle = s.setPieceValue & 0xFFFF;
    // The camera follows the ball to its spot; this side's taker gets the view behind him.
    if (!camera || SamePoint(ball, m_ClientCameraPoint))
        return;
    // Remembered for either side's restart, so this point is handled once, until the ball is moved
    // again.
    m_ClientCameraPoint = ball;
    CPlayer* taker = s.pRestartTaker;
    if (taker && taker->GetTeamID() == LocalSide()) {
        // The view of the former spot is popped before the new one is set, so moving the ball does
        // not stack views.
        if (camera->GetCameraMode() == 4)
            camera->PopCameraMode();
        // The starting aim looks the way the taker's side plays; a taker without a team looks
        // towards -x.
        m_iClientCameraAngle = taker->m_pTeam && taker->m_pTeam->m_iAttackFlag ? kAimPlusX : kAimMinusX;
        camera->SetPlacementMode(ball, &m_iClientCameraAngle, state == MATCH_STATE_CORNERKICK ? 1 : 0);
    }
}

// BEGIN clears the view and shows the outcome of the kick before, POSITIONING sets the scene for
// the next one. Other placements do nothing.
void CTeamManager::UpdateClientPenalty(bool change)
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchCamera* camera = m_pCamera;
    IMatchLink* mp = MatchLink();
    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->m_Position : M3DXVector3();

    if (s.placementState == PLACEMENT_STATE_BEGIN) {
        if (change && camera && camera->GetCameraMode() != 1)
            camera->ResetCameraModeStack(1);
        // Asked on each frame of BEGIN, not just on the change, so a score that arrives later
        // still gets its caption. Before kick 0 there is no shoot-out result to show.
        if (IsShootOut() && s.shootOutKickIndex > 0) {
            if (mp->TakeShootScore())
                s.commentId = 21;
        }
        return;
    }
    if (s.placementState != PLACEMENT_STATE_POSITIONING)
        return;
    // Ball moves in ticks 1 to 3 belong to the set-up. From tick 4 a ball away from the remembered
    // point replays the scene. Only the local flag is raised, so clientTicks runs on.
    if (!change && s.clientTicks > kPenaltySettleTicks && !SamePoint(ball, m_ClientCameraPoint))
        change = true;
    if (!change)
        return;
    if (camera && camera->GetCameraMode() != 1)
        camera->ResetCameraModeStack(1);
    // The opening kick of a shoot-out has its own caption, 18. Later kicks and penalties during
    // play get 17.
    s.commentId = IsShootOut() && s.shootOutKickIndex == 0 ? 18 : 17;
    m_ClientCameraPoint = ball;
    if (!camera)
        return;
    // The kicker's or the keeper's own device looks along the kick.
    const int own = mp->GetOwnAID();
    if (s.penaltyInputId[0] == own || s.penaltyInputId[1] == own) {
        // The sign of the ball's x tells which goal is shot at, so the attack flags are not
        // needed.
        m_iClientCameraAngle = ball.x > 0 ? kAimPlusX : kAimMinusX;
        camera->SetPlacementMode(ball, &m_iClientCameraAngle, 2);
    }
}
