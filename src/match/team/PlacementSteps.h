#pragma once
// The steps the set-piece placements share: putting the ball dead on the spot and handing it to the
// taker, standing players on their marks and turning them, the commands a placement gives (the
// taker's wait for his kick, the kicks a computer taker chooses, emotions, wall stances), and the
// few questions they ask of the match (a multiplayer match, a taker the computer kicks for).
// Every placement pool of a side uses these on its own players; nothing here keeps state.

#include "engine/m3d/M3DXVector.h"

class CPlayer;
class CTeam;

namespace PlacementSteps {

// Pitch constants of the restarts.
constexpr int kGoalLine = 135168;
constexpr int kPenaltySpotX = 103936;
// No limit for the distance of a player look-up.
constexpr int kAnyDistance = 268435455;

bool OnPitch(const CPlayer* p);
bool IsMultiPlayerMatch(const CTeam* team);
// The match context's participation mode (0 normal, 1 career hero, 2 computer against computer).
int ParticipationMode(const CTeam* team);
// The computer chooses the taker's kick: he is computer-driven, or the match is a multiplayer one.
bool ComputerKicks(const CPlayer* taker);

// The centre of the side's own goal line.
M3DXVector3 OwnGoalCentre(const CTeam* team);
// Where the player of a place stands for a kick-off: the keeper on the centre of his goal line,
// the others at their initial formation position (the match context's formation of the side).
M3DXVector3 KickOffPosition(CTeam* team, int place);
// Stands the player at (x, 0, z) with his grid cell brought up to date, so that the grid search of
// the pools starts from where he now stands.
void PlaceAt(CPlayer* p, int x, int z);
void PlaceAt(CPlayer* p, const M3DXVector3& at);
// Turns him at once: facing angle and the sector of that angle.
void FaceAngle(CPlayer* p, int angle);
void FacePoint(CPlayer* p, const M3DXVector3& at);
void FaceBall(CPlayer* p);
// Whether his facing differs from the direction to the ball.
bool FacesBall(const CPlayer* p);

// The ball dead on the spot: its owner loses it, it is put down at rest, and the animation
// manager's set-piece spot follows in render units. The other side's taker of this restart, who
// already has it on the spot, keeps it.
void PutDownBall(CTeam* team, int x, int z);
// The taker takes the ball and is recorded as the taker of the restart; in a normal match the
// side's human inputs are bound again so that a human may control him.
void TakeBall(CTeam* team, CPlayer* taker);
// Marks the cells of columns c0..c1 and rows r0..r1 (the side's frame) as taken by the side.
void MarkCells(CTeam* team, int c0, int c1, int r0, int r1);

// The commands of the placements.
// The taker waits for his kick on the spot; kind 0 a direct kick, 1 a corner, 2 a penalty.
void Placement(CPlayer* p, const M3DXVector3& spot, int kind);
void ShortPass(CPlayer* p, CPlayer* receiver, const M3DXVector3& point);
void LongPass(CPlayer* p, CPlayer* receiver, const M3DXVector3& point);
void Shoot(CPlayer* p, const M3DXVector3& point, int power);
// An emotion of a kind, with a duration in ticks (below 1: none) and without a point.
void Emotion(CPlayer* p, int kind, int duration);
// An emotion of a kind that turns him to a point first (the walk to it for kind 11).
void EmotionTo(CPlayer* p, int kind, const M3DXVector3& point);
// The wall's stances and jumps: a foul reaction given explicitly.
void WallReaction(CPlayer* p, int reaction);

} // namespace PlacementSteps
