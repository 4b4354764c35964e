/*
 * Sets up and runs a corner for one side, attacking or defending as m_iOwnRestart says.
 * OnInitializeAction gives the first two members special roles, and SetPosition places the side,
 * largely through GetAttackerPosition. While the players take position, Update pairs the markers
 * once and keeps idle attackers moving; at the restart it has a computer kicker carry out
 * DoDecision's choice. SetMark reads the partner from the attacking side's pool, so both pools
 * must be set up before it runs.
 */
#include "match/team/PlacementCornerKick.h"

#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/player/PlayerLocal.h"
#include "match/team/MarkPool.h"
#include "match/team/PlacementSteps.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

using namespace PlacementSteps;
using playerlocal::Abs;

namespace {

// The kicker waits this far beyond the touchline, the first defender this far from the ball
// towards the penalty spot, the far-post guard this far in front of his goal line and this far
// from the goal's centre line.
constexpr int kKickerOut = 5120;
constexpr int kFirstDefender = 22400;
constexpr int kGuardFront = 1000;
constexpr int kCornerGuardZ = 8000;
// A cross goes this far further towards the goal, unless the receiver is already that deep.
constexpr int kCrossAhead = 4000;
constexpr int kCrossDeepest = 120064;

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

} // namespace

CTeam* CPlacementCornerKick::AttackingTeam() const { return m_iOwnRestart ? m_pTeam : m_pTeam->m_pOpTeam; }

void CPlacementCornerKick::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team->m_pShareStatus;
    // The two roles depend on the side: kicker and short-corner partner when attacking, first
    // defender and far-post guard when defending. Either pointer is null if the pool has too few
    // members.
    m_pKicker = m_iCount > 0 ? m_pMembers[0] : nullptr;
    m_pPartner = m_iCount > 1 ? m_pMembers[1] : nullptr;
    m_iOwnRestart = s->pRestartTeam == team ? 1 : 0;
    team->m_iInPossession = m_iOwnRestart ? 1 : -1;
    m_iMarkPending = 0;
    // The attacking pool puts the ball down; the defending one just gives the animation manager
    // the spot, in sixteenths of a pitch unit.
    if (m_iOwnRestart) {
        PutDownBall(team, s->restartX, s->restartZ);
    } else if (s->pAnimationManager) {
        s->pAnimationManager->SetPlacementSpot(s->restartX / 16, 0, s->restartZ / 16);
    }
    // SetPosition branches on m_iOwnRestart and the two role pointers, so they are set before it.
    // It also puts the kicker on his spot before he takes the ball below.
    SetPosition();
    if (!m_iOwnRestart) {
        m_iMarkPending = 1;
        return;
    }
    if (m_pKicker) {
        TakeBall(team, m_pKicker);
        Placement(m_pKicker, M3DXVector3(s->restartX, 0, s->restartZ), PLACEMENT_KIND_CORNER);
    }
}

// Picks a grid cell by place, converts it in the attacking side's frame and, for the attackers'
// own pool, adds a random offset. A defending pool gets the exact cell, so its defenders can be
// put on the attackers' nominal spots.
M3DXVector3 CPlacementCornerKick::GetAttackerPosition(int place)
{
    CTeam* att = AttackingTeam();
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    CPlayer* p = att->GetPlayer(place);
    const bool own = m_iOwnRestart != 0;
    // The kicker's own spot is his alone: a defender of his place number takes the place's
    // formation spot rather than stand on top of him by the flag.
    if (own && p == m_pKicker)
        return M3DXVector3(p->m_Status.position.x, 0, p->m_Status.position.z);
    const bool kickersPlace = !own && p == s->pRestartTaker;

    const int baseRow = p->m_BaseSpot.row;
    // Base row 0 counts with the negative side and gives -2.
    const int side = baseRow < 1 ? -2 : 2;
    int column, row, spread;
    if (kickersPlace) {
        column = p->m_BaseSpot.column;
        row = baseRow;
        spread = 1;
    } else if (own && p == m_pPartner) {
        column = m_iPartnerColumn;
        row = m_iPartnerRow;
        spread = 1;
    } else {
        switch (place) {
        case 9:
        case 10:
            column = 14;
            row = Sign(baseRow);
            spread = 2;
            break;
        case 5:
        case 6:
        case 7:
        case 8:
            column = 10;
            row = side;
            spread = 1;
            break;
        case 2:
        case 3:
            column = 14;
            row = side;
            spread = 2;
            break;
        case 1:
        case 4:
            column = 0;
            // Worked from left to right: side -2 gives -1 * 3 = -3, and side 2 gives 3.
            row = side / 2 * 3;
            spread = 0;
            break;
        default:
            column = p->m_BaseSpot.column;
            row = baseRow;
            spread = 1;
            break;
        }
    }
    int x = att->GridToPos(column);
    int z = att->GridToPos(row);
    if (own) {
        // Spread 2 moves x up to 8000 either way. Spread 1 moves it only towards the goal under
        // attack, because ConvertPos turns a positive offset into the side's direction of play.
        // Spread 0 asks for a range of 0, yet z still varies.
        if (spread == 2)
            x += Random(-8000, 8000);
        else
            x += att->ConvertPos(Random(8000 * spread));
        z += Random(-5000, 5000);
    }
    return M3DXVector3(x, 0, z);
}

void CPlacementCornerKick::SetPosition()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    const int spotX = s->restartX, spotZ = s->restartZ;
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p))
            continue;
        ResetPlayer(p);
        // Place 0 is tested before the roles, so the goalkeeper stands in goal whatever slot he
        // has in the pool.
        if (i == 0) {
            PlaceAt(p, OwnGoalCentre(team));
        } else if (m_iOwnRestart && p == m_pKicker) {
            // The offset follows the sign of z to move him outwards: a spot at z = -90000 puts him
            // at -95120.
            PlaceAt(p, spotX, spotZ < 0 ? spotZ - kKickerOut : spotZ + kKickerOut);
            FaceAngle(p, spotZ < 0 ? 0x8000 : 0);
        } else if (!m_iOwnRestart && p == m_pKicker) {
            const int penaltyX = spotX >= 0 ? kPenaltySpotX : -kPenaltySpotX;
            // The vector runs from the corner towards the penalty spot at the same end of the
            // pitch, which puts this defender on the line between the two.
            const M3DXVector3 v = CVectorHelper::Vec3FromCoordinateAndLen(kFirstDefender, penaltyX - spotX, -spotZ);
            PlaceAt(p, spotX + v.x, spotZ + v.z);
        } else if (m_iOwnRestart && p == m_pPartner) {
            // Three cells back towards the halfway line and in from the touchline.
            const int cornerColumn = team->PosToGrid(spotX), cornerRow = team->PosToGrid(spotZ);
            const int* step = DIR_TRANSFORM[cornerRow < 1 ? 5 : 7];
            // The cell is kept in fields because GetAttackerPosition uses it when Update later
            // sends the partner to a fresh spot.
            m_iPartnerColumn = cornerColumn + 3 * step[0];
            m_iPartnerRow = cornerRow + 3 * step[1];
            const int x = team->GridToPosRandom(m_iPartnerColumn);
            PlaceAt(p, x, team->GridToPosRandom(m_iPartnerRow));
        } else if (!m_iOwnRestart && p == m_pPartner) {
            // The sign of the corner's z picks the opposite post: a spot at negative z puts the
            // guard at z = 8000. m_iAttackFlag decides which way along x is in front of the goal
            // line.
            PlaceAt(p, team->m_iAttackFlag ? spotX + kGuardFront : spotX - kGuardFront, spotZ < 1 ? kCornerGuardZ : -kCornerGuardZ);
        } else {
            PlaceAt(p, GetAttackerPosition(i));
        }
    }
}

// Lists the free defenders upwards and the free attackers downwards, so low places take the
// forwards. If places 2 and 4 have the defending roles and 7 and 8 are kicker and partner, A
// starts 1, 3, 5 and B starts 10, 9, 6, so 1 marks 10, 3 marks 9 and 5 marks 6.
void CPlacementCornerKick::SetMark()
{
    CTeam* team = m_pTeam;
    const CDevice* device = team->Device();
    const int aiType = device ? device->GetAIType() : 0;
    if (aiType == 1 || aiType == 5 || aiType == 7 || aiType == 8 || aiType == 9)
        return;
    CTeam* att = AttackingTeam();
    if (!att)
        return;
    const CPlacementCornerKick* attPool = static_cast<CPlacementCornerKick*>(att->m_pAIPool[AI_POOL_CORNERKICK]);
    const CPlayer* attKicker = team->m_pShareStatus->pRestartTaker;
    CPlayer* attPartner = attPool->GetPartner();

    int A[10], B[10], na = 0, nb = 0;
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (OnPitch(p) && p != m_pKicker && p != m_pPartner)
            A[na++] = i;
    }
    for (int i = 10; i >= 1; --i) {
        CPlayer* q = att->GetPlayer(i);
        if (OnPitch(q) && q != attKicker && q != attPartner)
            B[nb++] = i;
    }
    // The shorter list sets the number of pairs; a defender left over keeps the spot SetPosition
    // gave him.
    const int n = na < nb ? na : nb;
    CMarkPool* mark = static_cast<CMarkPool*>(team->m_pAIPool[AI_POOL_MARK]);
    mark->Clean();
    // In this pool m_pKicker is the first defender, and his man is the short-corner partner.
    if (m_pKicker && attPartner)
        mark->Add(m_pKicker->m_iIndex, attPartner->m_iIndex);
    for (int k = 0; k < n; ++k) {
        mark->Add(A[k], B[k]);
        PlaceAt(team->GetPlayer(A[k]), GetAttackerPosition(B[k]));
    }
}

void CPlacementCornerKick::Update()
{
    if (m_iCount == 0)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    const CPlayer* owner = s->pBallOwner;
    // A loose ball, or one the attackers hold, keeps the pool going after the match state has
    // changed.
    if (s->matchState != MATCH_STATE_CORNERKICK && owner && owner->m_pTeam != AttackingTeam()) {
        // The defending side has won the ball: the corner is over for both pools of the side.
        Clean();
        team->m_pAIPool[AI_POOL_MARK]->Clean();
        return;
    }
    if (s->placementState == PLACEMENT_STATE_POSITIONING) {
        if (m_iMarkPending) {
            // Cleared before the call, so the pairing is tried once even when SetMark returns
            // early.
            m_iMarkPending = 0;
            SetMark();
        }
        for (int i = 0; i < m_iCount; ++i) {
            CPlayer* p = m_pMembers[i];
            if (!FacesBall(p))
                FaceBall(p);
            if (!m_iOwnRestart || p == m_pKicker || p->m_Status.state != PLAYER_STATE_WAIT || !p->m_pCurrentState ||
                !p->m_pCurrentState->IsComplete())
                continue;
            // About one idle attacker in ten moves off on a given tick, so they don't all start
            // together.
            if (Random(100) > 90) {
                const int speed = Random(0, 1) ? p->m_Status.jogSpeed : p->m_Status.walkSpeed;
                const M3DXVector3 to = GetAttackerPosition(p->m_iIndex);
                PoolCommands::RunTo(p, 1, speed, 0, to.x, to.z);
            }
        }
        return;
    }
    CPlayer* kicker = m_pKicker;
    // The wait test stops a fresh decision from being made once the kicker has another command.
    if (s->placementState != PLACEMENT_STATE_RESTART || !m_iOwnRestart || !owner || !ComputerKicks(kicker) ||
        kicker->m_Status.command != PLAYER_COMMAND_WAIT)
        return;
    CarryOut(DoDecision());
}

void CPlacementCornerKick::CarryOut(const _CPUDecision& d)
{
    CPlayer* kicker = m_pKicker;
    if (!kicker)
        return;
    // This must come first: the empty entry has kind 0 and no receiver, so the branches below
    // could not use it.
    if (d.score < 1) {
        CPlayer* mate = m_pTeam->GetPlayerNear(10);
        LongPass(kicker, mate, mate->m_Status.position);
    } else if (d.kind == 2 || d.kind == 3) {
        // A through pass is a short pass to the point ahead of the receiver.
        ShortPass(kicker, d.param, d.point);
    } else if (d.kind == 6) {
        LongPass(kicker, d.param, M3DXVector3(d.point.x, 0, d.point.z));
    }
}

_CPUDecision CPlacementCornerKick::DoDecision()
{
    CTeam* team = m_pTeam;
    CDribblePool* scores = static_cast<CDribblePool*>(team->m_pAIPool[AI_POOL_DRIBBLE]);
    _CPUDecision entries[11] = {};
    for (int i = 1; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!OnPitch(p) || p == m_pKicker)
            continue;
        int a = 0, b = 0;
        // Integer division drops a shooting window narrower than 1200: 1199 gives 0 and 1200 gives
        // 1.
        if (!scores->CheckShootAngle(p, &a, &b) || (b - a) / 1200 == 0)
            continue;
        const int o = scores->GetOpPlayerAroundMe(p, 0);
        const int d = p->m_Status.BallDistance();
        const M3DXVector3 at = p->m_Status.position;
        // Each option aims at the receiver unless its score gives a point of its own.
        _CPUDecision through = {3, 0, p, at};
        _CPUDecision shortPass = {2, 0, p, at};
        _CPUDecision cross = {6, 0, p, at};
        if (d > 10752 && d < 92160) {
            through.score = scores->GetThroughPassScore(p, &through.point);
            shortPass.score = scores->GetShortPassScore(p, o);
        }
        // The division is the tighter lower limit: d / 1408 must reach 46, so a cross needs d of
        // at least 64768.
        if (d > 46080 && d < 140800 && d / 1408 > 45 && p->IsInForbiddenZone(0)) {
            cross.score = 8 * scores->GetLongPassScore(p, o);
            if (Abs(at.x) < kCrossDeepest)
                cross.point.x += team->ConvertPos(kCrossAhead);
        }
        // A floor of 1 keeps the sum below positive and leaves an option that earned no score a
        // slight chance.
        for (_CPUDecision* option : {&through, &shortPass, &cross})
            if (option->score < 1)
                option->score = 1;
        // A draw weighted by score: with 20, 10 and 1 the sum is 31, so r under 20 is a through
        // pass, 20 to 29 a short pass and 30 or more a cross.
        const int r = Random(through.score + shortPass.score + cross.score);
        if (r < through.score)
            entries[i] = through;
        else if (r - through.score < shortPass.score)
            entries[i] = shortPass;
        else
            entries[i] = cross;
    }
    // Entry 0 is never filled, so a result of 0 or less returns the empty entry, which CarryOut
    // turns into the long ball.
    const int chosen = scores->SelectOneDecision(entries, 11, 0, 0);
    return entries[chosen > 0 ? chosen : 0];
}
