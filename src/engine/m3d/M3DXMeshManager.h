#pragma once
// The meshes a game state loads. Interim: empty until the 3D engine issue replaces it.

class CM3DXMeshManager {
public:
    CM3DXMeshManager() {}
    virtual ~CM3DXMeshManager() {}
};
