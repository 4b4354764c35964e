#pragma once
// CPlacementEmotion: the celebration pool. It holds every player of both sides during the reaction
// phase that begins every stoppage (placement state 0 of every match state but open play, the
// kick-off, the hand-over, the highlights reel and the walk-on): it stops everybody, makes them
// stand and watch (an injured player lies), times the phase and moves the match on to the replay,
// the referee's scene or the set-up. After a goal a second phase runs short scripts of coach
// commands: the scorer runs to a corner flag and celebrates, his team-mates join him or walk back,
// the side that conceded shows its disappointment. Each side owns one.

#include "engine/m3d/M3DXVector.h"
#include "match/AIPool.h"
#include "match/player/PlayerCommand.h"

#include <cstdint>

// One coach command of a script: the command (0 an empty slot) and three values. RunTo (5): the
// destination (a, b, c). Emotion (20): a the kind; b and c the point's x and z for the kinds that
// go to a point (0, 7, 8, 11), else b the duration in ticks (below 1: until the animation ends).
struct _CoachCommand {
    PLAYER_COMMAND command{};
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};
static_assert(sizeof(_CoachCommand) == 16, "a coach command is 16 bytes");

class CPlacementEmotion : public CAIPool {
public:
    static constexpr int kQueueLength = 3;
    // Frames of the reaction phase and of the goal's scripts.
    static constexpr int kReactionFrames = 50;
    static constexpr int kGoalFrames = 210;

    void OnInitializeAction() override;
    void Skip() override;
    int GetLevel() override { return 2; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_EMOTION; }

    // Called by the team on the first change away from the reaction phase.
    void OnExit();
    void SetTimer(int frames) { m_iTimer = frames; }
    int GetTimer() const { return m_iTimer; }
    int GetExitCount() const { return m_iExitCount; }
    int GetPhaseLimit() const { return m_iPhaseLimit; }
    // Queues a command for a place: 1, or 0 when its three slots are taken.
    int AddCmd(int place, PLAYER_COMMAND command, const M3DXVector3* abc);
    // The oldest command of a place (command 0 when none), taken off the queue.
    _CoachCommand Pop(int place);
    const _CoachCommand& PeekCmd(int place, int slot) const { return m_Queue[place][slot]; }
    void CleanCommandList();
    static void RunCommand(CPlayer* player, const _CoachCommand& command);
    // Fills the scripts after a goal.
    void EmotionGoal();

private:
    // The stop of the reaction phase.
    void SetPosition();
    // Queues an emotion of a kind: with a point (x, z), or with a duration.
    void AddEmotion(int place, int kind, int durationOrX, int z = 0);
    void AddRunTo(int place, int x, int z);

    int32_t m_iTimer = 0;
    int32_t m_iExitCount = 0;
    int32_t m_iPhaseLimit = 0;
    _CoachCommand m_Queue[11][kQueueLength]{};
};
