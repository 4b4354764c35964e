#pragma once
// CMarkPool: the defenders who mark an opponent each. The team AI's defence assignment pairs
// them; every member takes up a goal-side position next to his man, faces the ball there, and
// reacts only every few ticks (sooner at higher difficulty, for a human's side and for better
// players). A member whose man gets the ball leaves, as the pressing takes over. Each side owns
// one.

#include "match/AIPool.h"

#include <cstdint>

class CMarkPool : public CAIPool {
public:
    int Add(int place) override { return CAIPool::Add(place); }
    int Remove(int place) override;
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_MARK; }
    // Adds the player marking that opponent (place of the other side). Always 1.
    int Add(int place, int opponent);

    // The place of the member marking that opponent, -1 when nobody does.
    int ChechEnemyInMark(int opponent);
    // Whether the opponent's marker has come close to his marking point.
    bool CheckEnemyBeMarked(int opponent);
    // The opponent the member at that place marks, -1 when none.
    int GetPlayerMarkID(int place);
    void UpdateOnePlayer(CPlayer* member, int slot, CPlayer* lastMan);

    // Ticks between the updates of a member.
    int ReactionDelay(CPlayer* member);
    int GetDelay(int slot) const { return m_iDelay[slot]; }

private:
    struct MarkRecord {
        int32_t opponent = 0;
        int32_t close = 0;
    };

    int32_t m_iDelay[11] = {};
    MarkRecord m_Mark[11]{};
};
