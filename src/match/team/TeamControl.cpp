// Which of the side's players the human inputs drive: the automatic switch that follows the ball,
// the manual switch a player asks for, the ranking of candidates by how well they are placed to
// reach the ball's path, the hand-over of an input, and who takes part at the start of a match
// or a drill.
#include "match/team/Team.h"

#include "engine/m3d/M3DXVector.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/MatchHost.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/PlacementSteps.h"

#include <cstdlib>

#include <cstdint>

using PlacementSteps::kGoalLine;

namespace {

// The cost of a candidate who cannot take the input.
constexpr int kNoCandidate = 334848;
// Angles here run to 65536 for a full turn, so 14000 is about 77 degrees. The ranking multiplies
// by the tangent of such an angle; the cap keeps it short of the quarter turn, where the cosine
// reaches zero, and the factor at about 4.3.
constexpr int kMaxProjectionTurn = 14000;

// Lists its states one by one, so a new kind of kick is not treated as a flight until it is added
// here.
bool IsFlightKick(int kind)
{
    return kind == FOOTBALLSTATE_SHOOT || kind == FOOTBALLSTATE_PASS || kind == FOOTBALLSTATE_LONGPASS ||
           kind == FOOTBALLSTATE_THROUGHPASS || kind == FOOTBALLSTATE_LONGBALL || kind == FOOTBALLSTATE_CROSS;
}

// A range test that relies on the order of the enumerators: a state placed between PASS and CROSS
// counts as a pass without any change here. Unlike IsFlightKick it leaves out the shot unless the
// enumeration puts it in that range.
bool IsPassKick(int kind) { return kind >= FOOTBALLSTATE_PASS && kind <= FOOTBALLSTATE_CROSS; }

int Distance(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(a.x - b.x, a.z - b.z); }

} // namespace

// Without an input manager the side counts as having no inputs, which makes the automatic switch
// return early.
int CTeam::GetMyTeamInputCount()
{
    return m_pInputManager ? m_pInputManager->GetInputCountOfTeam(m_iSide) : 0;
}

// Turns the n-th input of this side into its index in the manager. n is only counted down on
// inputs of this side: with team ids 0, 1, 0 and side 0, n = 1 gives index 2. Returns -1 when the
// side has fewer inputs.
int CTeam::GetMyTeamInputHandleByIndex(int n)
{
    if (!m_pInputManager)
        return -1;
    for (int i = 0; i < m_pInputManager->GetInputCount(); ++i)
        if (m_pInputManager->GetInput(i)->m_iTeamID == m_iSide && n-- == 0)
            return i;
    return -1;
}

bool CTeam::IsPlayerInFocusPlayers(CPlayer* player, _TeamFocusInfo* focus)
{
    for (int i = 0; i < focus->count; ++i)
        if (focus->players[i] == player)
            return true;
    return false;
}

// Returns 1 only when the player was really added. Null, duplicates and a full list are turned
// away here, so callers can offer whatever they have, and focus->count stays the number of
// distinct players, in order of priority.
int CTeam::AddNeedFocusPlayerToList(CPlayer* player, _TeamFocusInfo* focus)
{
    // The list is bounded: a side never has more inputs than it holds.
    if (!player || focus->count >= _TeamFocusInfo::kMaxPlayers || IsPlayerInFocusPlayers(player, focus))
        return 0;
    focus->players[focus->count++] = player;
    return 1;
}

// Bit i of the mask stands for input i of the manager, not for the i-th input of the side. The
// limit of 32 keeps the shift within the width of an int.
bool CTeam::IsPlayerInSwitchMask(CPlayer* player, int mask)
{
    for (int i = 0; m_pInputManager && i < m_pInputManager->GetInputCount() && i < 32; ++i) {
        CInput* input = m_pInputManager->GetInput(i);
        if ((mask >> i & 1) && input->m_iTeamID == m_iSide && input->GetAssociatePlayer() == player)
            return true;
    }
    return false;
}

// Picks the input whose present player stands closest to the target. Inputs driving somebody on
// the focus list are passed over, so serving one wanted player does not strip another. The scan
// runs downwards with a strict comparison, so at equal distance the higher index wins. Returns -1
// when no input can be spared.
int CTeam::GetNearestInputHandlePlayerIndexToTargetPlayer(CPlayer* target, _TeamFocusInfo* focus, CInput* except)
{
    int best = -1, bestDistance = 0;
    for (int i = m_pInputManager ? m_pInputManager->GetInputCount() - 1 : -1; i >= 0; --i) {
        CInput* input = m_pInputManager->GetInput(i);
        CPlayer* p = input->GetAssociatePlayer();
        if (input == except || input->m_iTeamID != m_iSide || !p || IsPlayerInFocusPlayers(p, focus))
            continue;
        const int d = Distance(p->m_Status.position, target->m_Status.position);
        if (best == -1 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// The same search restricted to inputs whose bit is set in m_iSwitchMask, so a human who did not
// ask for a switch does not lose his player to one who did.
int CTeam::GetNearestInputHandlePlayerIndexToTargetPlayer_InManuelSwitchMask(CPlayer* target, _TeamFocusInfo* focus)
{
    int best = -1, bestDistance = 0;
    for (int i = m_pInputManager ? m_pInputManager->GetInputCount() - 1 : -1; i >= 0; --i) {
        CInput* input = m_pInputManager->GetInput(i);
        CPlayer* p = input->GetAssociatePlayer();
        if (i >= 32 || !(m_iSwitchMask >> i & 1) || input->m_iTeamID != m_iSide || !p || IsPlayerInFocusPlayers(p, focus))
            continue;
        const int d = Distance(p->m_Status.position, target->m_Status.position);
        if (best == -1 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Switching

void CTeam::SetupPlayerInputHandle()
{
    const CDevice* device = Device();
    const IMatchHost* host = device ? device->GetHost() : nullptr;
    const int option = host ? host->GetMatchPlayerSwitch() : 0;
    // The automatic switch runs under option 0, which is also what a lacking host gives, and under
    // the other options while m_iInPossession is 1. Manual requests are served afterwards and so
    // have the last word.
    if (option == 0 || m_iInPossession == 1)
        SetupPlayerInputHandle_Auto();
    if (m_iSwitchMask != 0) {
        // Must come before the manual switch, which reads the side's receiver afresh and puts him
        // first on its list.
        CheckToSwitchBallReceiver();
        SetupPlayerInputHandle_Manuel();
        // Requests are used up even when no switch came of them; otherwise one press would be
        // tried again on the next call.
        m_iSwitchMask = 0;
    }
}

void CTeam::SetupPlayerInputHandle_Auto()
{
    const _TeamShareStatus* s = m_pShareStatus;
    CPlayer* owner = s->pBallOwner;
    // A loose ball counts as a change on every call, so the candidates are ranked again as long as
    // nobody owns it. With an owner the flag is 1 only on the first call that sees him. It is
    // updated before the early returns below so that it stays current.
    m_bOwnerChanged = owner != m_pLastBallOwnerSeen || !owner ? 1 : 0;
    m_pLastBallOwnerSeen = owner;
    // A human on the ball keeps it.
    if (owner && owner->m_pTeam == this && owner->m_pInput)
        return;
    const int N = GetMyTeamInputCount();
    if (N <= 0)
        return;
    _TeamFocusInfo focus = {};
    CInput* except = nullptr;
    // With two or more inputs, the human who just had the ball is held back from the first
    // hand-over below, so that a team-mate's input is used for it.
    const CPlayer* loser = s->pPrevBallOwner;
    if (N >= 2 && loser && loser->m_pTeam == this && loser->m_pInput)
        except = loser->m_pInput;
    CPlayer* receiver = s->pBallReceiver[m_iSide & 1];
    // Only a receiver who is actually going for the ball is wanted here; the manual switch takes
    // the receiver whatever his command.
    if (receiver && receiver->m_Status.command == PLAYER_COMMAND_GETBALL)
        AddNeedFocusPlayerToList(receiver, &focus);
    if (owner && owner->m_pTeam == this)
        AddNeedFocusPlayerToList(owner, &focus);

    const bool multiplayer = IsMultiPlayerMatch();
    CFootBall* ball = Ball();
    // Free places are filled from the ranking only when the owner changed or the ball is loose, or
    // in a multiplayer match when neither receiver nor owner was found. While the same opponent
    // keeps the ball in a single-player match the humans therefore keep their players instead of
    // being switched on every call.
    if (ball && (m_bOwnerChanged || (multiplayer && focus.count == 0)) && focus.count < N) {
        const int kind = ball->m_eState;
        M3DXVector3 P = ball->m_Position;
        M3DXVector3 target;
        int targetFrame = 0;
        ball->GetBallTargetPosition(&target, &targetFrame);
        bool byDistance = false;
        if (IsFlightKick(kind)) {
            // The receiver of the side that kicked, which may be the opponents' one.
            const CPlayer* loserReceiver = loser ? s->pBallReceiver[loser->GetTeamID() & 1] : nullptr;
            // P becomes the point the candidates are ranked against. While the other side has
            // possession, a cross still in flight is met where it comes down, and another kick at
            // the man it is meant for; the order of the branches matters, as a cross can have a
            // receiver too.
            if (m_iInPossession == -1 && kind == FOOTBALLSTATE_CROSS && !ball->IsBallArriveTarget()) {
                P = target;
            } else if (m_iInPossession == -1 && loserReceiver) {
                P = loserReceiver->m_Status.position;
            } else if (kind == FOOTBALLSTATE_SHOOT) {
                // Where the shot will be a third of the way along.
                const int ahead = targetFrame / 3 - ball->m_Buffer.currentFrame;
                ball->GetFutureFramePos(ahead > 0 ? ahead : 0, &P);
            } else if (!ball->IsBallArriveTarget()) {
                P = target;
            }
        } else if (loser && loser->IsGK() && kind == FOOTBALLSTATE_REFLECT) {
            P = target;
            byDistance = true;
        } else {
            // A ball that is neither in a listed flight nor owned goes to whoever is near; with an
            // owner the line from ball to goal matters.
            byDistance = !owner;
        }
        int order[10];
        GetNearInputPlayer(&P, order, false, byDistance);
        // The ranking puts the best candidate last, hence the walk from 9 down. Players already on
        // the list are refused without using up a place.
        for (int k = 9; k >= 0 && focus.count < N; --k)
            AddNeedFocusPlayerToList(&m_Players[order[k]], &focus);
    }

    if (focus.count == 0)
        return;
    // A single input goes straight to the head of the list, so the receiver comes before the owner
    // and both before the ranked candidates. No distance search is needed, and the hand-over does
    // nothing if he is already driven by it.
    if (N == 1) {
        ChangeFocusPlayerTo(focus.players[0], GetMyTeamInputHandleByIndex(0));
        return;
    }
    for (int i = 0; i < focus.count; ++i) {
        CPlayer* p = focus.players[i];
        if (p->m_pInput)
            continue;
        // Only the first wanted player is denied the previous owner's input; later ones may take
        // it.
        const int input = GetNearestInputHandlePlayerIndexToTargetPlayer(p, &focus, i == 0 ? except : nullptr);
        if (input >= 0)
            ChangeFocusPlayerTo(p, input);
    }
}

void CTeam::SetupPlayerInputHandle_Manuel()
{
    const _TeamShareStatus* s = m_pShareStatus;
    const int N = GetMyTeamInputCount();
    _TeamFocusInfo focus = {};
    AddNeedFocusPlayerToList(s->pBallReceiver[m_iSide & 1], &focus);
    CPlayer* owner = s->pBallOwner;
    // A keeper holding the ball is not offered to a switching human unless he is already driven or
    // has to take the restart.
    if (owner && owner->m_pTeam == this && (!owner->IsGK() || owner->m_pInput || owner == s->pRestartTaker))
        AddNeedFocusPlayerToList(owner, &focus);
    CFootBall* ball = Ball();
    if (ball && focus.count < N) {
        M3DXVector3 P = ball->m_Position;
        // A pass on its way is judged by where it will arrive; for a shot or a ball that has
        // arrived, P stays at the ball.
        if (IsPassKick(ball->m_eState) && !ball->IsBallArriveTarget())
            ball->GetBallTargetPosition(&P, nullptr);
        int order[10];
        // With humansLast set, players who already have an input rank as no candidates, so the
        // request leads to somebody not yet driven.
        GetNearInputPlayer(&P, order, true, false);
        for (int k = 9; k >= 0 && focus.count < N; --k)
            AddNeedFocusPlayerToList(&m_Players[order[k]], &focus);
    }
    for (int i = 0; i < focus.count; ++i) {
        CPlayer* p = focus.players[i];
        if (p->m_pInput)
            continue;
        // Without a free input among those that asked, the wanted player simply stays undriven.
        const int input = GetNearestInputHandlePlayerIndexToTargetPlayer_InManuelSwitchMask(p, &focus);
        if (input >= 0)
            ChangeFocusPlayerTo(p, input);
    }
}

// When the human who asks for a switch is driving the receiver himself, the task of receiving
// moves to another player near the meeting point. A keeper, or a receiver whose input did not ask,
// keeps the task.
void CTeam::CheckToSwitchBallReceiver()
{
    const _TeamShareStatus* s = m_pShareStatus;
    CPlayer* receiver = s->pBallReceiver[m_iSide & 1];
    CFootBall* ball = Ball();
    if (!receiver || receiver->IsGK() || !ball || !IsPlayerInSwitchMask(receiver, m_iSwitchMask))
        return;
    const int kind = ball->m_eState;
    M3DXVector3 P;
    // For these kicks, or when the receiver is not going for the ball, the meeting point is the
    // ball's target, or the ball itself once it has arrived. Otherwise it is the spot he is
    // already running to.
    if (kind == FOOTBALLSTATE_NONE || kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_CROSS ||
        receiver->m_Status.command != PLAYER_COMMAND_GETBALL) {
        if (ball->IsBallArriveTarget())
            P = ball->m_Position;
        else
            ball->GetBallTargetPosition(&P, nullptr);
    } else {
        P = receiver->m_Status.destination;
    }
    CPlayer* q = FindNearestUnfocusPlayerToPosition(&P, nullptr);
    // The old receiver's command is cancelled only when somebody else has been found, so the ball
    // is not left without a man going for it.
    if (q && q != receiver) {
        q->SetBallReceiver();
        receiver->CancelCurrentCommand();
    }
}

// Fills order with the places 1 to 10, the keeper left out, from highest cost to lowest. The cost
// is normally the distance from the point, along the line to the side's own goal, at which the
// player could meet a ball moving as fast as he does; with byDistance it is the plain distance.
// order must have room for ten entries.
void CTeam::GetNearInputPlayer(const M3DXVector3* point, int* order, bool humansLast, bool byDistance)
{
    const _TeamShareStatus* s = m_pShareStatus;
    CFootBall* ball = Ball();
    M3DXVector3 P = *point;
    M3DXVector3 G(ConvertPos(-kGoalLine), 0, 0);
    const M3DXVector3 V = G - P;
    int cost[11] = {};
    bool projected = false;
    // In the first two frames of a kick the humans are ranked like everyone else.
    const int kind = ball ? ball->m_eState : 0;
    // True just after a kick that left the ball without an owner. Driven players then lose their
    // automatic cost of 0 and compete on position, which is what lets the input move to a better
    // placed team-mate.
    const bool kickStart = ball && ball->m_Buffer.currentFrame <= 1 && kind != FOOTBALLSTATE_NONE &&
                           !(kind == FOOTBALLSTATE_REFLECT && s->ballOwnerFrames > 1) && !s->pBallOwner;
    CVectorHelper helper;
    if (!byDistance) {
        for (int i = 1; i <= 10; ++i) {
            CPlayer* q = &m_Players[i];
            if (!Available(q)) {
                cost[i] = kNoCandidate;
                continue;
            }
            // The owner costs nothing and so ranks at the best end, even if he is driven and
            // humansLast is set, because this test comes before the one for inputs.
            if (q == s->pBallOwner) {
                cost[i] = 0;
                continue;
            }
            if (q->m_pInput && (humansLast || !kickStart)) {
                cost[i] = humansLast ? kNoCandidate : 0;
                continue;
            }
            projected = true;
            M3DXVector3 Q = q->m_Status.position;
            // For these positions the shadow on the line is not used and the straight distance to
            // the point stands in as cost.
            if (CVectorHelper::CalculateShadowPointSideInfo(&P, &G, &Q) == -1) {
                cost[i] = Distance(P, Q);
                continue;
            }
            // a runs along the line from P to the shadow S, b from S across to the player. d1 is
            // the angle at P and d2 the angle at the player, each between the line joining the two
            // and the direction to S.
            auto measure = [&](const M3DXVector3& at, int* a, int* b, int* d1, int* d2) {
                M3DXVector3 from = P, to = G, who = at;
                const M3DXVector3 S = *helper.CalculateShadowPoint(&from, &to, &who);
                *a = Distance(S, P);
                *b = Distance(S, at);
                *d1 = std::abs(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(at.x - P.x, at.z - P.z),
                                                         CVectorHelper::DegreeFromCoordinate(S.x - P.x, S.z - P.z)));
                *d2 = std::abs(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(P.x - at.x, P.z - at.z),
                                                         CVectorHelper::DegreeFromCoordinate(S.x - at.x, S.z - at.z)));
            };
            int a, b, d1, d2;
            measure(Q, &a, &b, &d1, &d2);
            // Finds the point on the line equally far from P and the player: b times the tangent
            // of the difference between the angles is its offset from S. With a = 3000 and b =
            // 4000, d1 is about 53 and d2 about 37 degrees; the tangent of 16 degrees adds about
            // 1167, giving 4167, which is also the player's own way there. The wide type holds b
            // times the sine before the division.
            int64_t c = a;
            if (d2 < d1) {
                int u = d1 - d2;
                if (u > kMaxProjectionTurn) {
                    // Far out to the side: judged from a step back towards the goal's line.
                    Q = Q - CVectorHelper::Vec3FromCoordinateAndLen(5000, V.x, V.z);
                    measure(Q, &a, &b, &d1, &d2);
                    u = d1 - d2;
                    // The second measurement can fall outside the range on either side, so both
                    // ends are limited here.
                    u = u < 0 ? 0 : u > kMaxProjectionTurn ? kMaxProjectionTurn : u;
                }
                const int cosine = M3DXCosIdx(u);
                c = a + (cosine != 0 ? static_cast<int64_t>(b) * M3DXSinIdx(u) / cosine : 0);
            } else if (d1 < d2) {
                // The player is further along the line than he is off it, so the meeting point
                // lies before S and the offset is subtracted.
                const int u = d2 - d1 < kMaxProjectionTurn ? d2 - d1 : kMaxProjectionTurn;
                const int cosine = M3DXCosIdx(u);
                c = a - (cosine != 0 ? static_cast<int64_t>(b) * M3DXSinIdx(u) / cosine : 0);
            }
            // A negative cost would rank ahead of the owner at 0.
            cost[i] = c < 0 ? 0 : static_cast<int>(c);
        }
    }
    // When no player needed a projection, the costs hold only fixed values and say nothing about
    // position, so all of them are replaced by distances.
    if (byDistance || !projected) {
        for (int i = 1; i <= 10; ++i) {
            CPlayer* q = &m_Players[i];
            if (!Available(q)) {
                // A player off the pitch never takes an input.
                cost[i] = kNoCandidate;
                continue;
            }
            const int d = Distance(q->m_Status.position, P);
            // A driven player counts as half as far away: at 12000 he costs 6000 and still beats
            // an undriven team-mate at 7000. This keeps the input from jumping for a small gain.
            cost[i] = q->m_pInput ? d / 2 : d;
        }
    }
    for (int i = 0; i < 10; ++i)
        order[i] = i + 1;
    // By falling cost, the best candidate last; equal costs keep their order.
    for (int pass = 0; pass < 9; ++pass)
        for (int i = 0; i < 9 - pass; ++i)
            if (cost[order[i]] < cost[order[i + 1]]) {
                const int t = order[i];
                order[i] = order[i + 1];
                order[i + 1] = t;
            }
}

// Moves an input from the player it drives to another and returns 1 only if the hand-over took
// place. The old player is released first, with his pending ball-winning work, so that he does not
// go on with an order left over from the human.
int CTeam::ChangeFocusPlayerTo(CPlayer* player, int inputIndex)
{
    CInput* input = m_pInputManager ? m_pInputManager->GetInput(inputIndex) : nullptr;
    if (!player || !input)
        return 0;
    CFootBall* ball = Ball();
    // Nothing to do when both sides of the link agree. If only the input knows the player, the
    // link is made again, except while the ball's capture is set.
    if (input->GetAssociatePlayer() == player && (player->m_pInput == input || (ball && ball->GetCapture())))
        return 0;
    if (CPlayer* c = input->GetAssociatePlayer()) {
        c->SetInputHandle(nullptr);
        // Leaving the pool alone would not be enough: the receivers are cleared as well, since he
        // may be recorded as the one to fetch the ball.
        if (c->m_Status.pool && c->m_Status.pool->GetType() == AI_POOL_GOFORBALL) {
            c->m_Status.pool->Remove(c->m_iIndex);
            c->ClearBallReceivers();
        }
        const int command = c->m_Status.command, state = c->m_Status.state;
        // Only a run or a wait is cut short; a tackle already being carried out in another state
        // is left to finish.
        if ((command == PLAYER_COMMAND_TACKLE || command == PLAYER_COMMAND_PRESS || command == PLAYER_COMMAND_GETBALL) &&
            (state == PLAYER_STATE_RUNTO || state == PLAYER_STATE_WAIT)) {
            if (c->m_pCurrentState)
                c->m_pCurrentState->SetComplete(true);
            c->CancelCurrentCommand();
        }
    }
    // A keeper in the middle of a save keeps his concentration.
    if (player->IsGK() && player->m_Status.state == PLAYER_STATE_GK_SAVE)
        return 0;
    player->SetInputHandle(input);
    // Both values are read before anything is cancelled, so the two tests below judge what he was
    // doing at the hand-over.
    const int command = player->m_Status.command, state = player->m_Status.state;
    if (command == PLAYER_COMMAND_RUNTO || command == PLAYER_COMMAND_PRESS)
        player->CancelCurrentCommand();
    if ((state == PLAYER_STATE_WAIT || state == PLAYER_STATE_RUNTO || state == PLAYER_STATE_RUNON) &&
        player->m_pCurrentState)
        player->m_pCurrentState->SetComplete(true);
    // Comes after the cancelling above, which would otherwise remove this command again.
    player->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
    player->ClearPowerGuage();
    return 1;
}

// Looks for a free dribbling direction among 16, starting from the side's direction 4 and fanning
// out. A player who is not going for the ball gets that starting direction untested; -1 means that
// all directions are blocked.
int CTeam::GetPlayerBestDirection(CPlayer* player)
{
    int d = ConvertDir(4);
    if (!player || player->m_Status.command != PLAYER_COMMAND_GETBALL)
        return d;
    const _TeamShareStatus* s = m_pShareStatus;
    // The kick-off receiver first plays the ball back.
    if (player->m_iIndex == 9 && (s->prevMatchState == MATCH_STATE_GOAL || s->prevMatchState == MATCH_STATE_KICKOFF) &&
        s->ticksInState < 20)
        d = (d + 8) & 15;
    int free[16];
    player->CheckAvailDribbleDir(free, 0);
    // From d = 4 the order is 4, then 5 and 3, 6 and 2, and so on to 12. At k = 0 and k = 8 both
    // sides are the same direction, so one test is enough.
    for (int k = 0; k <= 8; ++k) {
        const int up = (d + k) & 15, down = (d - k) & 15;
        if (k == 0 || k == 8) {
            if (free[up])
                return up;
            continue;
        }
        // When both sides are equally good, a random draw decides between them.
        if (free[up])
            return free[down] && Random(10) > 5 ? down : up;
        if (free[down])
            return down;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Who takes part

void CTeam::EnableAllPlayersStatus(int mode)
{
    // Puts the keeper and outfield players alike back to an undriven, idle state. Mode 0 takes
    // them all out, so that a drill can bring in only those it needs; otherwise everyone takes
    // part except those sent off, which is looked up by team member and not by place.
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = &m_Players[i];
        if (p->m_pInput)
            p->SetInputHandle(nullptr);
        p->SetAvailable(mode && !IsMemberSentOff(MemberAt(i)) && !m_bSentOff[MemberAt(i)] ? 1 : 0);
        p->CancelCurrentCommand();
        p->SetCommand(PLAYER_COMMAND_NONE, nullptr);
        p->SetState(PLAYER_STATE_WAIT, nullptr);
    }
}

void CTeam::SetPlayerDefaultState()
{
    // Starts at 1, so the keeper's state is left alone.
    for (int i = 1; i <= 10; ++i)
        m_Players[i].SetState(PLAYER_STATE_WAIT, nullptr);
}

void CTeam::SetupPlayersAvailableStatus(int aiType, int noInputs)
{
    CDevice* device = Device();
    CFootBall* ball = Ball();
    // With noInputs set every look-up gives null and drive does nothing, so the drills need no
    // separate case for it.
    auto input = [&](int k) -> CInput* {
        return !noInputs && m_pInputManager ? m_pInputManager->GetInput(k) : nullptr;
    };
    // Brings a player in after EnableAllPlayersStatus(0) has taken him out. A negative facing
    // keeps his present rotation; otherwise the stored direction is derived from the same angle so
    // that the two agree.
    auto place = [&](int i, int x, int z, int facing) {
        CPlayer* p = &m_Players[i];
        p->SetAvailable(1);
        M3DXVector3 at(x, 0, z);
        p->SetPosition(&at);
        if (facing >= 0) {
            p->SetRotation(facing);
            p->m_Status.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(facing));
        }
    };
    auto drive = [&](int i, CInput* in, int side) {
        if (!in)
            return;
        // The input joins the side before it is attached, because the look-ups of this class find
        // a side's inputs by their team id.
        in->ModifyTeamID(side);
        m_Players[i].SetInputHandle(in);
    };
    auto keeperWaits = [&] {
        place(0, m_Players[0].m_Status.position.x, m_Players[0].m_Status.position.z, -1);
        m_Players[0].SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
    };
    const int inputCount = m_pInputManager ? m_pInputManager->GetInputCount() : 0;
    switch (aiType) {
    case AI_TYPE_NORMAL: {
        EnableAllPlayersStatus(1);
        // This runs once for each side; only side 0 puts the ball down, so it is placed once.
        if (m_iSide == 0 && ball)
            ball->PutDownFootball(0, 0);
        const int participation = device ? device->GetParticipationMode() : 0;
        if (noInputs || participation == 2 || !m_pInputManager)
            break;
        // Only one player of the side is driven, by its first input, and only if heroIndex is a
        // valid place.
        if (participation == 1) {
            const int hero = device->m_NewMatchInfo.heroIndex;
            const int first = GetMyTeamInputHandleByIndex(0);
            if (first >= 0 && hero >= 0 && hero <= 10)
                m_Players[hero].SetInputHandle(m_pInputManager->GetInput(first));
        } else {
            // The inputs are dealt from place 10 downwards: the first drives 10, the second 9, the
            // third 8. The loop ends at the side's last input.
            for (int k = 0; k <= 10; ++k) {
                const int index = GetMyTeamInputHandleByIndex(k);
                if (index < 0)
                    break;
                m_Players[10 - k].SetInputHandle(m_pInputManager->GetInput(index));
            }
        }
        break;
    }
    case 1:
        EnableAllPlayersStatus(0);
        if (m_iSide == 0) {
            place(10, 0, 0, -1);
            drive(10, input(0), 0);
        } else {
            place(0, 134000, 0, 0x4000);
        }
        break;
    case 2:
        EnableAllPlayersStatus(0);
        if (m_iSide == 0) {
            place(10, -10000, 0, -1);
            place(9, 10000, 0, -1);
            drive(10, input(0), 0);
            drive(9, input(1), 0);
        }
        break;
    case 3:
        EnableAllPlayersStatus(0);
        if (m_iSide == 0) {
            place(0, -134000, 0, 0xC000);
            place(10, -10000, 0, -1);
            drive(10, input(0), 0);
        } else {
            place(0, 134000, 0, 0x4000);
            place(10, 10000, 0, -1);
            // The second input is moved to side 1, so two humans face each other.
            drive(10, input(1), 1);
        }
        break;
    case 4:
        EnableAllPlayersStatus(0);
        if (m_iSide == 0) {
            place(10, 67584, 0, -1);
            if (ball)
                ball->PutDownFootball(67584, 0);
        }
        break;
    case AI_TYPE_TRAINING:
    case AI_TYPE_COURSE_1:
    case AI_TYPE_COURSE_2:
        if (m_iSide == 0) {
            EnableAllPlayersStatus(1);
            if (ball)
                ball->PutDownFootball(0, 0);
            // Takes every input of the manager, whichever side it belonged to before, up to the
            // eleven places.
            for (int k = 0; k < inputCount && k <= 10; ++k)
                drive(10 - k, input(k), 0);
        } else {
            EnableAllPlayersStatus(0);
            keeperWaits();
        }
        break;
    case AI_TYPE_TOUCHPAD:
        EnableAllPlayersStatus(0);
        if (m_iSide == 0) {
            for (int i : {10, 9, 0})
                m_Players[i].SetAvailable(1);
            if (ball)
                ball->PutDownFootball(0, 0);
            for (int k = 0; k < inputCount && k <= 10; ++k)
                drive(10 - k, input(k), 0);
        } else {
            const int training = device ? device->GetTrainingState() : 0;
            // In these training states one opponent joins the waiting keeper.
            if (training == 31 || (training >= 34 && training <= 39) || training == 41)
                m_Players[10].SetAvailable(1);
            keeperWaits();
        }
        break;
    default:
        EnableAllPlayersStatus(1);
        break;
    }
    SetPlayerDefaultState();
}
