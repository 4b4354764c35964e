#pragma once
// The frame set-up object of 3D drawing. Interim: only what the shell calls until the 3D engine
// issue replaces it.

class CGame;
class CMutableImage;
class GL3DCamera;

class GlRenderer {
public:
    GlRenderer() {}
    int Init(CGame*, CMutableImage*) { return 1; }
    int InvertAspect(CGame*, CMutableImage*) { return 1; }
    void SetCamera(GL3DCamera* camera) { m_pCamera = camera; }

private:
    GL3DCamera* m_pCamera;
};
