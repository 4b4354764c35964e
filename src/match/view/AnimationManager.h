#pragma once
// The match renderer: the animation store of the match (actions, key frames, replay ring, nets)
// with the drawing of the scene on top. The application hands one to the AI manager before its
// set-up steps, so the match it runs is drawn; a headless match runs with a plain store.
// AnimationManager.cpp holds the models, the staged loading and the drawing of players, ball,
// shadows, referee and nets; AnimationManagerKits.cpp the kit textures of the 22 players.

#include "match/AnimationStore.h"

class CM3DTexture2;

class CAnimationManager : public CAnimationStore {
public:
    CAnimationManager();
    ~CAnimationManager() override;

    // ---- kits (AnimationManagerKits.cpp) ----
    // (Re)builds the 22 kit textures from the sides' kits, the players' skin, hair and boots and
    // their numbers. 1, or 0 when a kit image is missing or damaged (the file is named in the
    // log; the players are then left without kit textures and the match must not be drawn).
    int BuildKitTextures();
    void BuildPlayerTexture() override { BuildKitTextures(); }
    // The strip texture name of a side ("Texture\Texture_%03d_%c.gtx") into name (size bytes,
    // always terminated); 1, or 0 when it does not fit.
    int GetPlayerStripName(int side, char* name, int size) const;
    // Bound player i's kit texture; null before a build or after a failed one.
    CM3DTexture2* GetKitTexture(int i) const { return i >= 0 && i < kBoundPlayers ? m_pKitTexture[i] : nullptr; }
    void ReleaseKitTextures();

private:
    CM3DTexture2* m_pKitTexture[kBoundPlayers] = {};
};
