#pragma once
// The match renderer: the animation store of the match (actions, key frames, replay ring, nets)
// with the drawing of the scene on top. The application hands one to the AI manager before its
// set-up steps, so the match it runs is drawn; a headless match runs with a plain store.
// The models, kits and scene markers are drawn here as the player renderer is built; until then
// the drawing hooks draw nothing beyond what the store does.

#include "match/AnimationStore.h"

class CAnimationManager : public CAnimationStore {
public:
    CAnimationManager();
    ~CAnimationManager() override;
};
