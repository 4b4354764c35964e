#pragma once
// The textures a game state loads. Interim: empty until the 3D engine issue replaces it.

class CM3DTexture2;

class CM3DTextureManager {
public:
    CM3DTextureManager() {}
    virtual ~CM3DTextureManager() {}

    // Interim: no textures are loaded yet, so no name is found.
    CM3DTexture2* GetTextureFromName(const char*) { return nullptr; }
};
