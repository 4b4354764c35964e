/*
 * Runs the players' reactions just after play stops, before the restart is set up.
 * OnInitializeAction stops the members and sets a timer; when it runs out Skip picks the next
 * placement state. A goal under the normal AI type has a second phase: Skip asks for the same
 * state again, and OnExit has EmotionGoal fill a short command queue per player, which Update then
 * feeds out as commands finish. Once the placement state moves on, the pool empties itself.
 */
#include "match/team/PlacementEmotion.h"

#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"
#include "match/team/PlacementSteps.h"
#include "match/team/PoolCommands.h"
#include "match/team/Team.h"

using namespace PlacementSteps;

namespace {

// A goal kick from this near the goal's centre line gets a replay first.
constexpr int kReplayedGoalKickZ = 22784;
// A scorer farther than this from his celebration point runs only this far towards it first.
constexpr int kCelebrationRun = 35000;

// For these kinds a queued command's b and c are the x and z of a point; for the others b is a
// duration. RunCommand relies on this split.
bool GoesToPoint(int kind)
{
    return kind == EMOTION_RUNTO || kind == EMOTION_CELEBRATION2 || kind == EMOTION_CELEBRATION1 || kind == EMOTION_WALK;
}

int AIType(const CTeam* team)
{
    const CDevice* device = team->Device();
    return device ? device->GetAIType() : 0;
}

} // namespace

void CPlacementEmotion::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    // The ball is taken off its owner first, so nobody holds it during the reactions.
    if (s->pBallOwner)
        s->pBallOwner->LoseBall();
    m_iExitCount = 0;
    // The limit is compared with the number of exits: 2 allows one repeat of the begin state, 1
    // moves on straight away.
    m_iPhaseLimit = AIType(team) == AI_TYPE_NORMAL && s->matchState == MATCH_STATE_GOAL ? 2 : 1;
    // The first kick of a shoot-out follows at once.
    m_iTimer = s->period == PERIOD_SHOOTOUT && s->shootOutKickIndex == 0 ? 0 : kReactionFrames;
    SetPosition();
}

void CPlacementEmotion::SetPosition()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    for (int i = 0; i < m_iCount; ++i) {
        CPlayer* p = m_pMembers[i];
        p->CancelCurrentCommand();
        const int state = p->m_Status.state;
        // Cancelling the command is not relied on to end a run, so the running state is marked
        // complete as well.
        if ((state == PLAYER_STATE_RUNON || state == PLAYER_STATE_RUNTO) && p->m_pCurrentState)
            p->m_pCurrentState->SetComplete(true);
        // After a goal the players are merely stopped here; their reactions are queued in the
        // second phase by EmotionGoal.
        if (s->matchState == MATCH_STATE_GOAL)
            continue;
        // Everybody stands and watches; the injured player lies.
        const bool injured = s->injuryPending && s->pFoulVictim == p && team->GetInjury(p->m_iIndex);
        Emotion(p, injured ? EMOTION_INJURED : EMOTION_WALK, -1);
    }
}

void CPlacementEmotion::Update()
{
    if (m_iCount == 0)
        return;
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    if (s->placementState != PLACEMENT_STATE_BEGIN) {
        Clean();
        return;
    }
    // Only the restart side's pool counts and calls Skip, so the two pools don't both advance the
    // shared state. The other side's counter stays still because the && stops before the
    // increment.
    if (s->pRestartTeam == team && ++m_iActionCounter > m_iTimer)
        Skip();
    // The queues are filled in OnExit at the earliest, so there is nothing to hand out before the
    // first exit.
    if (m_iExitCount <= 0)
        return;
    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!p->m_pCurrentCommand)
            continue;
        // A player under INPUTHANDLE takes his next queued command at once; the others finish the
        // current one first.
        if (!p->m_pCurrentCommand->IsComplete() && p->m_Status.command != PLAYER_COMMAND_INPUTHANDLE)
            continue;
        const _CoachCommand c = Pop(i);
        if (c.command != PLAYER_COMMAND_NONE)
            RunCommand(p, c);
    }
}

void CPlacementEmotion::Skip()
{
    CTeam* team = m_pTeam;
    const _TeamShareStatus* s = team->m_pShareStatus;
    // With a limit of 2, the first call sees 0 + 1 < 2 and repeats the phase; after one exit 1 + 1
    // < 2 fails and the state moves on.
    if (m_iExitCount + 1 < m_iPhaseLimit) {
        // The next phase of the reaction (the goal's scripts).
        SetPlacementState(PLACEMENT_STATE_BEGIN);
        return;
    }
    int next = PLACEMENT_STATE_POSITIONING;
    // Other AI types skip the scenes and go straight to positioning.
    if (AIType(team) == AI_TYPE_NORMAL) {
        switch (s->matchState) {
        case MATCH_STATE_CARD:
        case MATCH_STATE_INJURY:
            next = PLACEMENT_STATE_REFEREEACTION;
            break;
        case MATCH_STATE_GOAL:
        case MATCH_STATE_OFFSIDE:
            next = PLACEMENT_STATE_SCENEOVER;
            break;
        case MATCH_STATE_GOALKICK:
            // Both limits count as near: a restart at z = 20000 gets the scene, one at z = 30000
            // goes straight to positioning.
            next = s->restartZ >= -kReplayedGoalKickZ && s->restartZ <= kReplayedGoalKickZ ? PLACEMENT_STATE_SCENEOVER
                                                                                            : PLACEMENT_STATE_POSITIONING;
            break;
        default:
            break;
        }
    }
    SetPlacementState(static_cast<PLACEMENT_STATE>(next));
}

// Reads the placement state to tell a repeated phase from the end, so the new state must be set
// before this is called.
void CPlacementEmotion::OnExit()
{
    const _TeamShareStatus* s = m_pTeam->m_pShareStatus;
    ++m_iExitCount;
    for (int i = 0; i < m_iCount; ++i) {
        CPlayer* p = m_pMembers[i];
        p->CancelCurrentCommand();
        if (p->m_pCurrentState)
            p->m_pCurrentState->SetComplete(true);
    }
    // The counter restarts so that the goal phase gets its full time, and the queues are emptied
    // before EmotionGoal fills them.
    m_iActionCounter = 0;
    CleanCommandList();
    if (s->placementState == PLACEMENT_STATE_BEGIN && s->matchState == MATCH_STATE_GOAL) {
        EmotionGoal();
        m_iTimer = kGoalFrames;
    } else if (s->placementState != PLACEMENT_STATE_BEGIN) {
        Clean();
    }
}

// Takes the first free slot of the player's queue. Returns 0 when the place is out of range or the
// queue is full, and the command is then dropped.
int CPlacementEmotion::AddCmd(int place, PLAYER_COMMAND command, const M3DXVector3* abc)
{
    if (place < 0 || place > 10)
        return 0;
    for (_CoachCommand& slot : m_Queue[place]) {
        if (slot.command != PLAYER_COMMAND_NONE)
            continue;
        slot = _CoachCommand{command, abc ? abc->x : 0, abc ? abc->y : 0, abc ? abc->z : 0};
        return 1;
    }
    return 0;
}

// Hands out the oldest command and moves the other two up, which keeps the queue free of gaps. An
// empty queue or a bad place gives a command of kind NONE.
_CoachCommand CPlacementEmotion::Pop(int place)
{
    if (place < 0 || place > 10)
        return _CoachCommand{};
    _CoachCommand* q = m_Queue[place];
    const _CoachCommand first = q[0];
    if (first.command != PLAYER_COMMAND_NONE) {
        q[0] = q[1];
        q[1] = q[2];
        q[2] = _CoachCommand{};
    }
    return first;
}

void CPlacementEmotion::CleanCommandList()
{
    for (auto& queue : m_Queue)
        for (_CoachCommand& slot : queue)
            slot = _CoachCommand{};
}

void CPlacementEmotion::RunCommand(CPlayer* player, const _CoachCommand& command)
{
    if (command.command == PLAYER_COMMAND_RUNTO) {
        PoolCommands::RunTo(player, 0, 1, 1, command.a, command.c);
    } else if (command.command == PLAYER_COMMAND_EMOTION) {
        if (GoesToPoint(command.a))
            EmotionTo(player, command.a, M3DXVector3(command.b, 0, command.c));
        else
            Emotion(player, command.a, command.b);
    }
}

void CPlacementEmotion::AddEmotion(int place, int kind, int durationOrX, int z)
{
    // The vector is just a carrier for three numbers: kind, then duration or x, then z, which come
    // back as a, b and c in RunCommand.
    const M3DXVector3 abc(kind, durationOrX, z);
    AddCmd(place, PLAYER_COMMAND_EMOTION, &abc);
}

void CPlacementEmotion::AddRunTo(int place, int x, int z)
{
    const M3DXVector3 abc(x, 0, z);
    AddCmd(place, PLAYER_COMMAND_RUNTO, &abc);
}

// Fills the queues for one side's reaction to a goal. The side due to restart is the one that
// conceded; its players sulk, and the other side's celebrate. The queue holds three commands, and
// the scorer's longest script uses all three.
void CPlacementEmotion::EmotionGoal()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team->m_pShareStatus;
    CTeam* conceding = s->pRestartTeam;
    CTeam* scoring = conceding ? conceding->m_pOpTeam : nullptr;
    CTeamManager* manager = s->pTeamManager;
    if (!scoring || !manager)
        return;

    // The scorer, from the last goal the scoring side recorded.
    CPlayer* scorer = nullptr;
    bool ownScorer = false;
    // The newest goal is the last record; when there is none, or it lies past the record limit,
    // the forward at place 10 stands in as scorer.
    const int index = scoring->m_iGoals - 1;
    if (index >= 0 && index < CTeam::kMaxGoalRecords) {
        const _TeamGoalInfo& goal = scoring->m_GoalInfo[index];
        CTeam* named = manager->GetTeam(goal.scorerTeam);
        for (int i = 0; i <= 10 && !scorer; ++i) {
            CPlayer* p = named->GetPlayer(i);
            if (p->m_pDataBase && p->m_pDataBase->playerId == static_cast<uint16_t>(goal.scorerId))
                scorer = p;
        }
        if (!scorer)
            scorer = named->GetPlayer(10);
        // Compares with this pool's side, so after an own goal it is true for the conceding pool
        // and false for the celebrating one.
        ownScorer = goal.scorerTeam == team->m_iSide;
    } else {
        scorer = scoring->GetPlayer(10);
        ownScorer = scoring == team;
    }
    s->pGoalScorer = scorer;

    const int h = Random(7000);

    if (team == conceding) {
        // After an own goal the man who scored it reacts in place of the goalkeeper.
        CPlayer* first = ownScorer ? scorer : team->GetPlayer(0);
        AddEmotion(first->m_iIndex, Random(9000) < 7000 ? EMOTION_ANGRY : EMOTION_LOSE_HOLD, 0);
        for (int i = 1; i <= 10; ++i) {
            CPlayer* p = team->GetPlayer(i);
            if (p == scorer || !OnPitch(p))
                continue;
            // The draw falls into bands: under 2000 holds his head at once by LOSE_HOLD, under
            // 4500 walks first, under 6000 plays kind 14 for 60, and under 9000 walks and then
            // plays it. A draw of 5000 gives kind 14 without the walk.
            const int r = Random(9000);
            if (r <= 1999) {
                AddEmotion(i, EMOTION_LOSE_HOLD, 0);
            } else if (r <= 4499) {
                AddEmotion(i, EMOTION_WALK, 0, 0);
                AddEmotion(i, EMOTION_LOSE_HOLD, 0);
            } else if (r <= 5999) {
                AddEmotion(i, 14, 60);
            } else if (r <= 8999) {
                AddEmotion(i, EMOTION_WALK, 0, 0);
                AddEmotion(i, 14, 60);
            }
        }
        return;
    }

    // The celebration corner, a cell of the side's grid.
    int column, row;
    // A low draw picks column 8 on the side of the pitch where the previous owner was, or row 10
    // if there was none; otherwise it is column 16 on a random side.
    if (h <= 2500) {
        column = 8;
        const CPlayer* loser = s->pPrevBallOwner;
        row = loser && loser->m_Status.position.z < 0 ? -10 : 10;
    } else {
        column = 16;
        row = Random(0, 1) == 1 ? -10 : 10;
    }
    // Captures column and row by reference, so the shift made below for the scorer counts too, for
    // his team-mates as well. Each call draws a new point in the cell.
    auto cellPoint = [&]() {
        const int x = team->GridToPosRandom(column);
        return M3DXVector3(x, 0, team->GridToPosRandom(row));
    };

    if (ownScorer) {
        column -= 3;
        // Moves the cell two rows in from the edge: -10 becomes -8 and 10 becomes 8.
        row += row < 1 ? 2 : -2;
        const int place = scorer->m_iIndex;
        if (h <= 2500) {
            const M3DXVector3 to = cellPoint();
            AddRunTo(place, to.x, to.z);
            // His team-mates join him there.
            ownScorer = false;
        } else if (Random(0, 1) == 1) {
            const M3DXVector3 T = cellPoint();
            const M3DXVector3& at = scorer->m_Status.position;
            if (CVectorHelper::Distance(T.x - at.x, T.z - at.z) > kCelebrationRun) {
                // The run stops 35000 short of T: from 50000 away he covers 15000, and the
                // celebration then gets T as its point.
                const M3DXVector3 back = CVectorHelper::Vec3FromCoordinateAndLen(kCelebrationRun, T.x - at.x, T.z - at.z);
                AddRunTo(place, T.x - back.x, T.z - back.z);
            } else {
                AddRunTo(place, at.x, at.z);
            }
            AddEmotion(place, EMOTION_CELEBRATION2, T.x, T.z);
        } else {
            // Drawn once so that the celebration and the run share the same point.
            const M3DXVector3 P = cellPoint();
            AddEmotion(place, EMOTION_CELEBRATION1, P.x, P.z);
            AddRunTo(place, P.x, P.z);
        }
        AddEmotion(place, EMOTION_WIN, 0);
    }

    for (int i = 0; i <= 10; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (p == scorer || !OnPitch(p))
            continue;
        const int gridColumn = team->PosToGrid(p->m_Status.position.x);
        // Only players from column 6 onwards join, and the goalkeeper must be beyond column 8, so
        // those far back don't cross the pitch.
        const bool mayJoin = gridColumn >= 6 && (i != 0 || gridColumn > 8);
        if (mayJoin && !ownScorer) {
            const M3DXVector3 to = cellPoint();
            AddRunTo(i, to.x, to.z);
        } else if (Random(4000) > 1999) {
            AddEmotion(i, EMOTION_WALK, 0, 0);
        }
        AddEmotion(i, EMOTION_WIN, 0);
    }
}
