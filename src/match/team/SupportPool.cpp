/*
 * Decides how team-mates help the man on the ball and steers each helper through it.
 * GetSupportType turns ball zone, role and distance into a kind of support, Add stores it in the
 * record of the player's place, and Update then runs each member's small state machine. Timer and
 * phase in that record carry the state between ticks, while GetSupportPostion fills its target
 * point. Players leave when their run or hold is over, or all together once the ball is captured.
 */
#include "match/team/SupportPool.h"

#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/team/FormationPool.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

#include <cstdlib>

// Rows by the ball's third (own, middle, attacking) and role (centre forward, attacking central
// midfielder, central midfielder, holding midfielder, wide players, full-backs, centre-backs);
// columns by the distance to the ball, far to near.
const int stSupportDecide[84] = {
    0, 5, 4, 1, 0, 3, 3, 1, 0, 3, 3, 3, 0, 2, 3, 3, 0, 5, 6, 1, 0, 5, 1, 1, 0, 0, 3, 3,
    0, 5, 4, 1, 0, 10, 4, 1, 0, 2, 4, 4, 0, 3, 3, 3, 0, 4, 6, 1, 0, 3, 4, 4, 0, 0, 3, 3,
    0, 4, 6, 1, 0, 7, 4, 6, 0, 10, 4, 4, 0, 3, 3, 3, 0, 4, 6, 1, 0, 3, 5, 4, 0, 0, 3, 3,
};

namespace {

constexpr int kCentreDefenderRole = 6;

int RoleOf(int detail)
{
    switch (detail) {
    case 0x2000:
        return 0;
    case 0x1000:
        return 1;
    case 0x200:
        return 2;
    case 0x40:
        return 3;
    case 0x80:
    case 0x100:
    case 0x400:
    case 0x800:
        return 4;
    case 0x2:
    case 0x4:
    case 0x10:
    case 0x20:
        return 5;
    default:
        return kCentreDefenderRole;
    }
}

} // namespace

void CSupportPool::InitializePool(CTeam* team)
{
    CAIPool::InitializePool(team);
    for (SupportRecord& r : m_Record)
        r = SupportRecord{SUPPORT_NONE, M3DXVector3(), 0, 0};
}

int CSupportPool::GetSupportType(int place)
{
    CTeam* team = m_pTeam;
    CPlayer* p = team->GetPlayer(place);
    if (p->m_pDataBase && p->m_pDataBase->specialSkill[3])
        return SUPPORT_FORWARD_RUN;
    CFootBall* ball = team->Ball();
    const int X = ball ? team->ConvertPos(ball->m_Position.x) : 0;
    const int role = RoleOf(team->Manager()->GetPlayerDetailPos(place, team->m_iSide));
    if (role == kCentreDefenderRole && X > 0)
        return SUPPORT_NONE;
    const int zone = X < -54066 ? 0 : X > 54067 ? 2 : 1;
    const int d = p->m_Status.BallDistance();
    // Bands run from far to near: 50000 is above 43008 and gives band 1. Beyond 86016 the band is
    // 0, whose table column holds only 0, so the table gives no support from that far away.
    const int band = d > 86016 ? 0 : d > 43008 ? 1 : d > 21504 ? 2 : 3;
    // With X = 0 (zone 1), an attacking midfielder (role 1) in band 1 reads entry (7 + 1) x 4 + 1
    // = 33, which is 10 and leads to the default case below.
    const int value = stSupportDecide[(zone * 7 + role) * 4 + band];
    if (value <= 3)
        return value;
    const int r = Random(10);
    switch (value) {
    case 4:
        return r <= 4 ? SUPPORT_FORWARD_RUN : SUPPORT_SEEK_SPACE;
    case 5:
        return r <= 2 ? SUPPORT_FORWARD_RUN : SUPPORT_SEEK_SPACE;
    case 6:
        return r <= 6 ? SUPPORT_FORWARD_RUN : SUPPORT_SEEK_SPACE;
    case 7:
        return r <= 4 ? SUPPORT_FORWARD_RUN : SUPPORT_SHOW_FOR_BALL;
    case 8:
        return r <= 2 ? SUPPORT_FORWARD_RUN : SUPPORT_SHOW_FOR_BALL;
    case 9:
        return r <= 6 ? SUPPORT_FORWARD_RUN : SUPPORT_SHOW_FOR_BALL;
    default:
        return r <= 4 ? SUPPORT_SHOW_FOR_BALL : SUPPORT_SEEK_SPACE;
    }
}

int CSupportPool::Add(int place, _SupportType type)
{
    CTeam* team = m_pTeam;
    CPlayer* p = team->GetPlayer(place);
    // A forward run becomes a search for space when the player is already beyond 92160 in attack,
    // or when his direction to the ball is close to direction 4, the way such a run would go.
    if (type == SUPPORT_FORWARD_RUN &&
        (team->ConvertPos(p->m_Status.position.x) > 92160 ||
         CVectorHelper::DirDiffAbsIn(1, p->m_Status.BallDirection() & 15, team->ConvertDir(4))))
        type = SUPPORT_SEEK_SPACE;
    SupportRecord& r = m_Record[place];
    // A member keeps his seat and starts the new kind with timer 0, without the delay a newcomer
    // gets.
    if (p->m_Status.pool == this) {
        r.type = type;
        r.timer = 0;
        r.phase = 0;
        return 1;
    }
    if (!CAIPool::Add(place))
        return 0;
    r.type = type;
    // Difficulty 6 gives 10 ticks of delay; at 4 or below the result is zero or less and the first
    // update acts at once.
    r.timer = 5 * GetDifficult() - 20;
    if (type == SUPPORT_FORWARD_RUN && Random(100 - p->GetAbility(ABILITY_ATTACK)) <= 19)
        r.timer += 15;
    r.phase = 0;
    return 1;
}

int CSupportPool::HavePlayerForSeekingSpace()
{
    for (int i = 0; i < m_iCount; ++i)
        if (m_Record[m_pMembers[i]->m_iIndex].type == SUPPORT_SEEK_SPACE)
            return 1;
    return 0;
}

void CSupportPool::GetSupportPostion(int place, int)
{
    CTeam* team = m_pTeam;
    CPlayer* p = team->GetPlayer(place);
    SupportRecord& r = m_Record[place];
    if (r.type == SUPPORT_FORWARD_RUN)
        r.point = p->m_Status.position + CVectorHelper::Vec3FromDirAndLen(30000, team->ConvertDir(4));
    else if (r.type == SUPPORT_SHOW_FOR_BALL || r.type == SUPPORT_SEEK_SPACE)
        GetBestSeekPosition(place, &r.point, r.type == SUPPORT_SHOW_FOR_BALL);
    M3DXVector3& q = r.point;
    if (q.x > 134656)
        q.x = 133888;
    else if (q.x < -134656)
        q.x = -133888;
    if (q.z > 85504)
        q.z = 84736;
    else if (q.z < -85504)
        q.z = -84736;
    // Compared after ConvertPos so that one test serves both directions of play; it comes last, so
    // the offside line overrides the x chosen above.
    if (team->ConvertPos(q.x) > team->ConvertPos(team->m_iOffsideLine))
        q.x = team->m_iOffsideLine;
}

void CSupportPool::GetBestSeekPosition(int place, M3DXVector3* point, bool showForBall)
{
    CTeam* team = m_pTeam;
    CPlayer* p = team->GetPlayer(place);
    CFootBall* footBall = team->Ball();
    if (!footBall)
        return;
    const M3DXVector3 ball = footBall->m_Position;
    // Half a turn is added because the angle is wanted from the ball to the player, not the
    // reverse; the mask wraps it, so 40000 becomes 72768 and then 7232.
    const int a0 = (p->m_Status.BallAngle() + 32768) & 0xFFFF;
    const int lo[3] = {(a0 - 6000) & 0xFFFF, (a0 - 3000) & 0xFFFF, (a0 + 3000) & 0xFFFF};
    const int hi[3] = {(a0 - 3000) & 0xFFFF, (a0 + 3000) & 0xFFFF, (a0 + 6000) & 0xFFFF};

    M3DXVector3 Q = p->m_Status.position;
    // The centre of the search is his own spot, unless he is too close or shows for the ball; then
    // it moves along the same line to 32256 from the ball.
    if (p->m_Status.BallDistance() < 21504 || showForBall)
        Q = ball + CVectorHelper::Vec3FromDegreeAndLen(32256, a0);
    const int L = CVectorHelper::Distance(Q.x - ball.x, Q.z - ball.z);
    const int ring[3] = {L - 5000, L, L + 5000};

    // Nine cells, three angle sectors by three distance rings, start open and are closed by the
    // tests below; the cell index is 3 x sector + ring.
    bool open[9];
    for (bool& cell : open)
        cell = true;
    auto close = [&](int sector, int ringIndex) { open[3 * sector + ringIndex] = false; };
    for (int i = 1; i <= 10 && team->m_pOpTeam; ++i) {
        const CPlayer* q = team->m_pOpTeam->GetPlayer(i);
        if (q->m_iControlMode == CONTROL_MODE_OFF)
            continue;
        const int angle = (q->m_Status.BallAngle() + 32768) & 0xFFFF;
        const int D = q->m_Status.BallDistance();
        for (int s = 0; s < 3; ++s) {
            if (!CVectorHelper::DegreeBetween(angle, lo[s], hi[s], true))
                continue;
            // An opponent shuts his own ring and those behind it, since a pass would have to get
            // past him: with L = 32256 and D = 30000 ring 0 stays open while rings 1 and 2 close.
            if (D < L - 2500)
                close(s, 0);
            if (D < L + 2500)
                close(s, 1);
            if (D < L + 7500)
                close(s, 2);
        }
    }
    // Sectors the ball owner is not looking at.
    if (CPlayer* owner = team->m_pShareStatus->pBallOwner) {
        const int facing = owner->m_Status.facing & 0xFFFF;
        // 8192 is an eighth of a turn. Only the side sectors are tested, so the owner's facing
        // never closes the middle one.
        if (std::abs(CVectorHelper::DegreeDiff(facing, (a0 - 4500) & 0xFFFF)) > 8192)
            for (int k = 0; k < 3; ++k)
                close(0, k);
        if (std::abs(CVectorHelper::DegreeDiff(facing, (a0 + 4500) & 0xFFFF)) > 8192)
            for (int k = 0; k < 3; ++k)
                close(2, k);
    }
    // Not too far from where the formation wants him.
    CFormationPool* formation = static_cast<CFormationPool*>(team->m_pAIPool[AI_POOL_FORMATION]);
    int fx = 0, fz = 0;
    const _TeamFormation_PlayerInfo* spot = formation->GetMyPosition(p, &fx, &fz, ball);
    const int wx = team->GridToPos(spot->column) - ball.x, wz = team->GridToPos(spot->row) - ball.z;
    const int W = CVectorHelper::Distance(wx, wz);
    // A formation spot much farther from the ball than the player rules out the near ring; one
    // much nearer rules out the far ring.
    if (W - p->m_Status.BallDistance() > 15000)
        for (int s = 0; s < 3; ++s)
            close(s, 0);
    else if (p->m_Status.BallDistance() - W > 15000)
        for (int s = 0; s < 3; ++s)
            close(s, 2);
    const int diff = CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(wx, wz), a0);
    if (std::abs(diff) > 4000)
        for (int k = 0; k < 3; ++k)
            close(diff < 0 ? 0 : 2, k);

    int count = 0;
    for (bool cell : open)
        count += cell ? 1 : 0;
    // With no cell open the point keeps its earlier value.
    if (count == 0)
        return;
    int pick = Random(count - 1);
    // Only open cells use up the pick: with 1, 4 and 7 open and pick 1, cell 1 is passed over and
    // cell 4 is taken.
    for (int cell = 0; cell < 9; ++cell) {
        if (!open[cell] || pick-- > 0)
            continue;
        const int sector = cell / 3, ringIndex = cell % 3;
        if (sector == 1 && ringIndex == 1) {
            *point = Q;
        } else {
            static const int kOffset[3] = {-4500, 0, 4500};
            *point = ball + CVectorHelper::Vec3FromDegreeAndLen(ring[ringIndex], (a0 + kOffset[sector]) & 0xFFFF);
        }
        point->y = 0;
        return;
    }
}

void CSupportPool::Update()
{
    CFootBall* ball = m_pTeam->Ball();
    if (ball && ball->GetCapture()) {
        while (m_iCount > 0) {
            CPlayer* p = m_pMembers[0];
            if (p->m_Status.command == PLAYER_COMMAND_PRESS)
                p->CancelCurrentCommand();
            Remove(p->m_iIndex);
        }
        return;
    }
    for (int i = 0; i < m_iCount;) {
        CPlayer* p = m_pMembers[i];
        UpdateOneSupporter(p->m_iIndex, i);
        // A removal moves the next member into this slot, so the index advances only if the same
        // player is still here.
        if (i < m_iCount && m_pMembers[i] == p)
            ++i;
    }
}

void CSupportPool::UpdateOneSupporter(int place, int slot)
{
    using namespace PoolCommands;
    CPlayer* p = m_pTeam->GetPlayer(place);
    SupportRecord& r = m_Record[place];
    // The timer counts down a delay for the moving kinds; SUPPORT_HOLD counts the same field
    // upwards instead.
    if (r.timer > 0 && r.type != SUPPORT_HOLD) {
        --r.timer;
        return;
    }
    _PlayerStatus& st = p->m_Status;
    switch (r.type) {
    case SUPPORT_FORWARD_RUN:
        if (r.phase == 0) {
            GetSupportPostion(place, slot);
            if (Runs(p, PLAYER_COMMAND_RUNTO)) {
                p->m_CmdRunTo.ModifyDestination(&r.point);
            } else {
                p->CancelCurrentCommand();
                RunTo(p, RUNTO_MODE_LEVEL, 1, 1, r.point.x, r.point.z);
            }
            r.phase = 1;
        } else {
            CFootBall* ball = m_pTeam->Ball();
            // While the ball is level with him to within 9999 in x, the target is worked out again
            // from where he is now, so the run goes on.
            if (ball && std::abs(ball->m_Position.x - st.position.x) <= 9999 && Runs(p, PLAYER_COMMAND_RUNTO)) {
                GetSupportPostion(place, slot);
                p->m_CmdRunTo.ModifyDestination(&r.point);
            }
            if (p->IsCommandFinished()) {
                if (st.command == PLAYER_COMMAND_WAIT)
                    Remove(place);
                else
                    Wait(p, 10);
            }
        }
        break;
    case SUPPORT_SHOW_FOR_BALL:
    case SUPPORT_SEEK_SPACE:
        if (r.phase == 0) {
            if (!FacesWanted(p)) {
                TurnOn(p, p->GetBestDirTurnToBall());
                return;
            }
            GetSupportPostion(place, slot);
            if (Runs(p, PLAYER_COMMAND_RUNTO)) {
                p->m_CmdRunTo.ModifyDestination(&r.point);
            } else {
                p->CancelCurrentCommand();
                RunTo(p, RUNTO_MODE_SPEED, st.jogSpeed, 0, r.point.x, r.point.z);
            }
            r.phase = 1;
        } else if (r.phase == 1) {
            if (p->IsCommandFinished()) {
                if (!FacesWanted(p))
                    TurnOn(p, p->GetBestDirTurnToBall());
                r.phase = 2;
            }
        } else if (p->IsCommandFinished()) {
            // The first time through he has finished his run or turn and gets a 15-tick wait; when
            // that wait ends the cycle restarts after a new delay.
            if (st.command == PLAYER_COMMAND_WAIT) {
                r.phase = 0;
                r.timer = 5 * GetDifficult() - 20;
            } else {
                Wait(p, 15);
            }
        }
        break;
    case SUPPORT_HOLD:
        // Counting from 0, nothing happens for ten ticks; after that he turns to the ball and
        // leaves once no order is running.
        if (++r.timer > 10) {
            if (!FacesWanted(p))
                TurnOn(p, p->GetBestDirTurnToBall());
            if (p->IsCommandFinished())
                Remove(place);
        }
        break;
    default:
        break;
    }
}
