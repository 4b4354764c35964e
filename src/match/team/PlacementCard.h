#pragma once
// CPlacementCard: the card pool (match state 11), the referee's scene after a foul with a card.
// While the match flow brings the referee on and points the camera at him, the pool steps the
// carded player away from the spot, keeps the others off the ball's surroundings, turns the
// computer's players towards the referee and after a fixed time ends the scene. The free kick or
// penalty that follows applies the card. Each side owns one; it acts on its whole side.

#include "match/AIPool.h"

class CPlacementCard : public CAIPool {
public:
    // Frames of the referee's scene before the pool ends it.
    static constexpr int kSceneFrames = 180;
    // The carded player walks this far ahead of him.
    static constexpr int kStepAway = 5120;

    void OnInitializeAction() override;
    int GetLevel() override { return 8; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_CARD; }

private:
    // The player shown the card when this side is the carded side, else null.
    CPlayer* CardedPlayer() const;
};
