#pragma once
// CPressPool: while the other side has the ball, up to two players of a side close the ball owner
// down: the presser (press type 0) and his assistant (1). The team AI's defence assignment picks
// them; the pool keeps both under the Press command aimed at the owner and tells each command
// whether it assists and who its partner is. Each side owns one.

#include "match/AIPool.h"

#include <cstdint>

enum _PRESS_TYPE {
    PRESS_TYPE_NONE = -1,
    PRESS_TYPE_PRESS = 0,
    PRESS_TYPE_ASSIST = 1
};

class CPressPool : public CAIPool {
public:
    int Add(int place) override { return CAIPool::Add(place); }
    int Remove(int place) override;
    void Clean() override;
    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_PRESS; }
    // Adds the player with a press type; the type is written to the last member even when the
    // pool refuses him. Whether he was added.
    int Add(int place, _PRESS_TYPE type);

    // The place of the presser when the computer drives him, else -1.
    int GetPressPlayerID();
    // The place of the assistant, whoever drives him; -1 when none.
    int GetAsistPlayerID();
    int GetPressType(int slot) const { return m_iPressType[slot]; }

    void UpdateOnePlayer(CPlayer* member, int slot);

private:
    int32_t m_iPressType[2] = {};
};
