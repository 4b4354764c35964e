#pragma once
// The OpenGL-side camera: a position and three angles (pitch, yaw, roll in 16.16 degrees) turned
// into the OpenGL projection and model-view matrices, all in 16.16 fixed point. CGame owns one
// for the game, every game state owns one for its own 3D content, and the online service object
// owns one; the match state points the game camera at the match camera's eye and target every
// frame.

#include "engine/m3d/GLTMatrix.h"
#include "engine/m3d/GLTVector.h"

#include <cstdint>

class GL3DCamera {
public:
    explicit GL3DCamera(bool = false);
    virtual ~GL3DCamera() {}
    virtual void Update(int) {}

    // Near 1.5, far 129, a 21-degree view angle, a 320 x 480 viewport. The flag is not read.
    void Init(bool = false);
    void InvertAspect(bool flag) { Init(flag); }

    void Set(const GLTvec3D& position, const GLTvec3D& rotation);
    void SetNearFarPlane(int32_t nearPlane, int32_t farPlane);
    void SetFov(int32_t angle);
    // Position and angles that look from eye to target (16.16); nothing changes when the eye is
    // straight above or below the target.
    void SetLookAt(const GLTvec3D& eye, const GLTvec3D& target);
    // Loads the projection and model-view matrices.
    void ApplyTransform();

    const GLTvec3D& GetPosition() const { return m_Position; }
    const GLTvec3D& GetRotation() const { return m_Rotation; }
    int32_t GetFov() const { return m_nViewAngle; }
    int32_t GetNear() const { return m_nNear; }
    int32_t GetFar() const { return m_nFar; }
    // The model-view matrix ApplyTransform loads (recomputed when dirty).
    const GLTmatrix& GetViewMatrix();

private:
    void Initialise();
    void UpdateMatrices();
    int32_t FrustumTop() const;

    GLTvec3D m_Position;
    GLTvec3D m_Rotation;  // pitch, yaw, roll
    int32_t m_nViewAngle = 0;
    int32_t m_nScale = 0;
    int32_t m_nNear = 0;
    int32_t m_nFar = 0;
    int32_t m_nScreenCenterX = 0;
    int32_t m_nScreenCenterY = 0;
    int32_t m_nViewportWidth = 0;
    int32_t m_nViewportHeight = 0;
    bool m_bDirty = false;
    GLTmatrix m_ViewMatrix;
    GLTmatrix m_InvRotation;
    GLTvec3D m_Planes[4];  // bottom, top, left, right
};
