#pragma once
// The 3D device over OpenGL ES. Interim: only construction until the 3D engine issue replaces it.

class CGame;

class CM3DDevice2 {
public:
    explicit CM3DDevice2(CGame*) {}
    virtual ~CM3DDevice2() {}
};
