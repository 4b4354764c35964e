#pragma once
// The textures a game state loads. Interim: empty until the 3D engine issue replaces it.

class CM3DTextureManager {
public:
    CM3DTextureManager() {}
    virtual ~CM3DTextureManager() {}
};
