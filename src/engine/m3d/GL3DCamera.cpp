/*
 * Keeps a camera's position and rotation in 16.16 fixed point and turns them into a view matrix
 * and OpenGL ES projection and modelview state. The setters only store values and mark the
 * matrices dirty; GetViewMatrix and ApplyTransform rebuild them when next called. ApplyTransform
 * also refreshes the side planes, so these follow a changed camera only after that call, which
 * needs a current GL context and leaves the modelview matrix selected.
 */
#include "engine/m3d/GL3DCamera.h"

#include "engine/Graphics.h"
#include "engine/m3d/FxMath.h"
#include "engine/m3d/GLTMath.h"

#include <GLES/gl.h>

#include <cmath>

namespace {

// Limits a sine to -1..1 in 16.16. A ratio rounded up to 65537 would make asin return NaN, which
// DoubleToInt turns into 0 degrees instead of 90.
int32_t Clamp1(int32_t s) { return s < -65536 ? -65536 : s > 65536 ? 65536 : s; }

// Arcsine of a 16.16 sine as 16.16 degrees: single-precision arcsine, the rest in double.
int32_t AsinDegrees(int32_t s)
{
    const float deg = std::asin(float(s) / 65536.0f) * 180.0f;
    return DoubleToInt(double(deg) / 3.1415926535798 * 65536.0);
}

}  // namespace

GL3DCamera::GL3DCamera(bool) : m_nViewAngle(0x50000) {}

void GL3DCamera::Initialise()
{
    m_nNear = 0x18000;
    m_nFar = 0x810000;
    m_nScale = 0x10000;
    m_nViewAngle = 0x150000;
    m_nScreenCenterX = 0;
    m_nScreenCenterY = 0;
    m_nViewportWidth = 320;
    m_nViewportHeight = 480;
    m_ViewMatrix.SetIdentity();
    m_InvRotation.SetIdentity();
    m_bDirty = true;
}

void GL3DCamera::Init(bool) { Initialise(); }

void GL3DCamera::Set(const GLTvec3D& position, const GLTvec3D& rotation)
{
    m_Position = position;
    m_Rotation = rotation;
    m_bDirty = true;
}

void GL3DCamera::SetNearFarPlane(int32_t nearPlane, int32_t farPlane)
{
    m_nNear = nearPlane;
    m_nFar = farPlane;
    m_bDirty = true;
}

void GL3DCamera::SetFov(int32_t angle)
{
    m_nViewAngle = angle;
    m_bDirty = true;
}

void GL3DCamera::SetLookAt(const GLTvec3D& eye, const GLTvec3D& target)
{
    const int32_t dx = SubWrap(target.x, eye.x);
    const int32_t dy = SubWrap(target.y, eye.y);
    const int32_t dz = SubWrap(target.z, eye.z);
    const int32_t h2 = AddWrap(Mul16(dx, dx), Mul16(dz, dz));
    const int32_t h = GLTSqrt(h2);
    // With the target straight above or below the eye there is no heading to compute, so the
    // camera keeps its old position as well as its old rotation.
    if (h == 0) return;
    const int32_t yawAngle = AsinDegrees(Clamp1(GLTDiv(dx, h)));
    // Arcsine covers only -90 to 90 degrees, so the sign of dz picks the half turn. With dx 0, a
    // target at negative z gives yaw 0 and one at positive z gives 180 (0xB40000).
    const int32_t yaw = dz > 0 ? AddWrap(yawAngle, 0xB40000) : NegWrap(yawAngle);
    const int32_t len = GLTSqrt(AddWrap(h2, Mul16(dy, dy)));
    const int32_t pitch = len ? AsinDegrees(Clamp1(GLTDiv(dy, len))) : 0;
    Set(eye, GLTvec3D(pitch, yaw, ShlWrap(g_screenAngle, 16)));
}

int32_t GL3DCamera::FrustumTop() const
{
    const int32_t a = m_nViewAngle / 5760;
    const int32_t c = GLTCos(a);
    // Sine over cosine is the tangent; scaled by the near distance it gives half the height of the
    // view at the near plane. A zero cosine yields 0 instead of a division by zero.
    const int32_t t = c ? GLTDiv(GLTSin(a), c) : 0;
    return Mul16(t, m_nNear);
}

void GL3DCamera::UpdateMatrices()
{
    GLTmatrix roll, pitch, yaw, move;
    roll.SetRotate(NegWrap(m_Rotation.z), 0, 0, 65536);
    pitch.SetRotate(NegWrap(m_Rotation.x), 65536, 0, 0);
    yaw.SetRotate(NegWrap(m_Rotation.y), 0, 65536, 0);
    move.SetTranslate(NegWrap(m_Position.x), NegWrap(m_Position.y), NegWrap(m_Position.z));
    GLTmatrix id;
    id.SetIdentity();
    // The angles are negated because the view undoes the camera's own turn. Order matters: a point
    // is moved first, then turned by yaw, pitch and roll.
    m_InvRotation = id * roll * pitch * yaw;
    m_ViewMatrix = m_InvRotation * move;
    m_bDirty = false;
}

const GLTmatrix& GL3DCamera::GetViewMatrix()
{
    if (m_bDirty) UpdateMatrices();
    return m_ViewMatrix;
}

void GL3DCamera::ApplyTransform()
{
    const int32_t top = FrustumTop();
    // Width over height scales the half height: 320 by 480 makes right about two thirds of top.
    const int32_t right = Mul16(top, m_nViewportHeight ? GLTDiv(m_nViewportWidth, m_nViewportHeight) : 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustumx(NegWrap(right), right, NegWrap(top), top, m_nNear, m_nFar);

    if (m_bDirty) UpdateMatrices();
    // Side planes, kept for the screen conversions.
    const int32_t aspect = m_nViewportHeight ? GLTDiv(m_nViewportWidth, m_nViewportHeight) : 0;
    GLTvec3D u(65536, Mul16(top, aspect), 0);
    u.Normalize();
    GLTvec3D w(65536, top, 0);
    w.Normalize();
    m_Planes[0] = GLTvec3D(0, NegWrap(w.x), w.y);
    m_Planes[1] = GLTvec3D(0, w.x, w.y);
    m_Planes[2] = GLTvec3D(NegWrap(u.x), 0, u.y);
    m_Planes[3] = GLTvec3D(u.x, 0, u.y);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Repeats the order and signs of UpdateMatrices through GL calls; change both together, or
    // drawing and GetViewMatrix will disagree.
    glRotatex(NegWrap(m_Rotation.z), 0, 0, 65536);
    glRotatex(NegWrap(m_Rotation.x), 65536, 0, 0);
    glRotatex(NegWrap(m_Rotation.y), 0, 65536, 0);
    glTranslatex(NegWrap(m_Position.x), NegWrap(m_Position.y), NegWrap(m_Position.z));
}
