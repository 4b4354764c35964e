/*
 * Gives the set-piece pools one way to move the ball, stand and turn players and issue commands.
 * Placing writes the position and grid cell together, and turning writes the angle and sector
 * together, so callers should not set one half alone. PutDownBall and TakeBall are linked through
 * the recorded restart taker: put the ball down first, then let the taker have it. The command
 * helpers pack their arguments into a parameter block and pass it to SetCommand.
 */
#include "match/team/PlacementSteps.h"

#include "match/MatchLink.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "match/AnimationStore.h"

namespace PlacementSteps {

bool OnPitch(const CPlayer* p) { return p && p->m_iControlMode != CONTROL_MODE_OFF; }

bool IsMultiPlayerMatch(const CTeam* team)
{
    const CDevice* device = team ? team->Device() : nullptr;
    return device && device->GetMatchLink();
}

int ParticipationMode(const CTeam* team)
{
    // Unlike IsMultiPlayerMatch, this needs a team that is not null; a missing device counts as
    // the normal mode, 0.
    const CDevice* device = team->Device();
    return device ? device->GetParticipationMode() : 0;
}

bool ComputerKicks(const CPlayer* taker)
{
    // In a multiplayer match this is true even for a taker with a human input.
    return taker && (taker->m_iControlMode == CONTROL_MODE_COMPUTER || IsMultiPlayerMatch(taker->m_pTeam));
}

M3DXVector3 OwnGoalCentre(const CTeam* team) { return M3DXVector3(team->ConvertPos(-kGoalLine), 0, 0); }

M3DXVector3 KickOffPosition(CTeam* team, int place)
{
    CDevice* device = team->Device();
    if (place == 0 || !device)
        return OwnGoalCentre(team);
    // The mask keeps the side within the two formation entries of the match info.
    const _TeamFormation* formation = device->GetTeamFormationInfo(device->m_NewMatchInfo.formation[team->m_iSide & 1]);
    const _TeamFormation_PlayerInfo& spot = *formation->GetSpot(place);
    // Deep spots are kept out of the own penalty area.
    return M3DXVector3(team->GetPlayerInitalPosX(spot.column, spot.row, 0), 0, team->GridToPos(spot.row));
}

void PlaceAt(CPlayer* p, int x, int z)
{
    M3DXVector3 at(x, 0, z);
    p->SetPosition(&at);
    if (const CTeam* team = p->m_pTeam) {
        p->m_Status.gridColumn = static_cast<int8_t>(team->PosToGrid(x));
        p->m_Status.gridRow = static_cast<int8_t>(team->PosToGrid(z));
    }
}

void PlaceAt(CPlayer* p, const M3DXVector3& at) { PlaceAt(p, at.x, at.z); }

void FaceAngle(CPlayer* p, int angle)
{
    // The angle is stored signed, so 0xC000 becomes -16384. Readers mask it with 0xFFFF to get
    // 49152 back, as FacesBall does.
    p->m_Status.facing = static_cast<int16_t>(angle);
    p->m_Status.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(angle & 0xFFFF));
}

void FacePoint(CPlayer* p, const M3DXVector3& at)
{
    const M3DXVector3& pos = p->m_Status.position;
    // The angle is taken from where he stands now, so a player has to be placed before he is
    // turned.
    FaceAngle(p, CVectorHelper::DegreeFromCoordinate(at.x - pos.x, at.z - pos.z));
}

namespace {

const CFootBall* FootBallOf(const CPlayer* p) { return p->m_pShareStatus ? p->m_pShareStatus->pFootBall : nullptr; }

} // namespace

void FaceBall(CPlayer* p)
{
    if (const CFootBall* ball = FootBallOf(p))
        FacePoint(p, ball->m_Position);
}

bool FacesBall(const CPlayer* p)
{
    const CFootBall* ball = FootBallOf(p);
    // Without a ball the answer is true, which keeps callers from turning him for nothing.
    if (!ball)
        return true;
    const M3DXVector3& pos = p->m_Status.position;
    const int angle = CVectorHelper::DegreeFromCoordinate(ball->m_Position.x - pos.x, ball->m_Position.z - pos.z);
    // An exact match works because FaceBall stores the angle from this same calculation. Any
    // change of that angle, by ball or player moving, makes it false until he is turned again.
    return (p->m_Status.facing & 0xFFFF) == angle;
}

void PutDownBall(CTeam* team, int x, int z)
{
    _TeamShareStatus* s = team->m_pShareStatus;
    CPlayer* owner = s->pBallOwner;
    // Both sides put the ball down at a free kick: the other side's taker, who has already taken
    // it onto the spot, keeps it.
    const bool othersTaker = owner && owner == s->pRestartTaker && owner->m_pTeam != team;
    if (!othersTaker) {
        if (owner)
            owner->LoseBall();
        if (CFootBall* ball = team->Ball())
            ball->PutDownFootball(x, z);
    }
    // The spot is passed on even when the other side's taker keeps the ball. A penalty at x =
    // 103936 becomes 6496 here.
    if (s->pAnimationManager)
        s->pAnimationManager->SetPlacementSpot(x / 16, 0, z / 16);
}

void TakeBall(CTeam* team, CPlayer* taker)
{
    taker->GetBall();
    if (ParticipationMode(team) == 0)
        team->SetupPlayerInputHandle();
    // This record is what lets PutDownBall recognise the taker when the other side's pool runs
    // after this one.
    team->m_pShareStatus->pRestartTaker = taker;
}

void MarkCells(CTeam* team, int c0, int c1, int r0, int r1)
{
    // Side 0 marks with 1 and side 1 with 2, so the marks tell the sides apart; both ends of each
    // range are included.
    const int mark = team->m_iSide + 1;
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r)
            team->SetGridValue(c, r, 0, mark, -1, false);
}

void Placement(CPlayer* p, const M3DXVector3& spot, int kind)
{
    _Cmd_Param_Placement param = {M3DXVector3(spot.x, 0, spot.z), kind};
    p->SetCommand(PLAYER_COMMAND_PLACEMENT, &param);
}

void ShortPass(CPlayer* p, CPlayer* receiver, const M3DXVector3& point)
{
    _Cmd_Param_ShortPass param = {receiver, point};
    p->SetCommand(PLAYER_COMMAND_SHORTPASS, &param);
}

void LongPass(CPlayer* p, CPlayer* receiver, const M3DXVector3& point)
{
    _Cmd_Param_LongPass param = {receiver, point};
    p->SetCommand(PLAYER_COMMAND_LONGPASS, &param);
}

void Shoot(CPlayer* p, const M3DXVector3& point, int power)
{
    _Cmd_Param_Shoot param = {nullptr, point, power};
    p->SetCommand(PLAYER_COMMAND_SHOOT, &param);
}

void Emotion(CPlayer* p, int kind, int duration)
{
    // The point (-1, 0, -1) stands for no point, so the player is not turned towards a place.
    _Cmd_Param_Emotion param = {kind, duration, M3DXVector3(-1, 0, -1)};
    p->SetCommand(PLAYER_COMMAND_EMOTION, &param);
}

void EmotionTo(CPlayer* p, int kind, const M3DXVector3& point)
{
    _Cmd_Param_Emotion param = {kind, -1, M3DXVector3(point.x, 0, point.z)};
    p->SetCommand(PLAYER_COMMAND_EMOTION, &param);
}

void WallReaction(CPlayer* p, int reaction)
{
    _Cmd_Param_Fool param = {};
    // The flag says that the reaction was chosen by the caller; the other fields stay zero.
    param.reactionGiven = 1;
    param.reaction = reaction;
    p->SetCommand(PLAYER_COMMAND_FOOL, &param);
}

} // namespace PlacementSteps
