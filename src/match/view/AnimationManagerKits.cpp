// The kit textures of the 22 bound players.
// Interim: no kit art exists yet; the build reports that and leaves the players without kits.
#include "match/view/AnimationManager.h"

#include "engine/m3d/M3DTexture2.h"

#include <cstdio>

int CAnimationManager::BuildKitTextures()
{
    ReleaseKitTextures();
    return 0;
}

int CAnimationManager::GetPlayerStripName(int, char* name, int size) const
{
    if (name && size > 0)
        name[0] = '\0';
    return 0;
}

void CAnimationManager::ReleaseKitTextures()
{
    for (CM3DTexture2*& texture : m_pKitTexture) {
        delete texture;
        texture = nullptr;
    }
}
