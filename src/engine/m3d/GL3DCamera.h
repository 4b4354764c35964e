#pragma once
// The OpenGL-side camera. Interim: only what the shell calls until the 3D engine issue replaces it.

class CGame;

class GL3DCamera {
public:
    explicit GL3DCamera(bool = false) {}
    virtual ~GL3DCamera() {}
    void Init(CGame*, bool) {}
    void InvertAspect(CGame*, bool) {}
};
