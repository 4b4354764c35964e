#pragma once
// The frame set-up object of 3D drawing: puts OpenGL into the engine's base state and, around
// each 3D drawing, loads the camera. CGame owns one for the game and the online service object
// one for its screens; menus with 3D items wrap their drawing in BeginRender and EndRender.

class CMutableImage;
class GL3DCamera;

class GlRenderer {
public:
    GlRenderer() {}
    virtual ~GlRenderer() {}

    // Base state: smooth shading, depth test off, back faces culled, nicest perspective, the
    // 320 x 480 viewport, lighting and blending off, an identity projection. Returns 1; the
    // image is not kept.
    int Init(CMutableImage* image = nullptr);
    int InvertAspect(CMutableImage* image) { return Init(image); }

    void SetCamera(GL3DCamera* camera) { m_pCamera = camera; }
    GL3DCamera* GetCamera() const { return m_pCamera; }
    // Model-view identity, the camera's matrices, then texturing and the depth test on.
    void BeginRender();
    void EndRender();
    void SwapBuffers() {}
    void Free() {}
    void PerspectiveCorrection(bool nicest);
    void BackFaceCulling(bool on);
    // No operation gives the renderer a target image: there is no pixel buffer to hand out.
    void* GetImage() const { return nullptr; }

private:
    int SetUp();

    GL3DCamera* m_pCamera = nullptr;
};
