/*
 * Turns the engine's 20.12 matrices, vectors and 16-bit vertex data into OpenGL ES calls that take
 * 16.16. SetTransform keeps a copy of each matrix, and the visibility test and
 * GetCurrentPipeLineMatrix read those copies, not the OpenGL stack, so pushes made with the
 * PushAnd methods do not show up there. BuildPrimitive converts raw vertices into arrays owned by
 * a display list, and DrawDisplayList later hands these to OpenGL under whatever matrix, texture
 * and blending are then current.
 */
#include "engine/m3d/M3DDevice2.h"

#include "engine/m3d/FxMath.h"
#include "engine/m3d/GLTMatrix.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXDisplayList.h"

#include <GLES/gl.h>

#include <cstring>

namespace {

// Copies the bytes because the vertex data arrives as a plain byte pointer that need not be
// aligned for 16-bit reads.
int16_t Read16(const uint8_t* p)
{
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Vertex size of a format code, 0 for one the device does not read.
int VertexSize(int code)
{
    switch (code) {
    case M3DFMT_XYZ_COLOUR: return 12;
    case M3DFMT_XYZ_N_UV: return 16;
    case M3DFMT_XYZ_UV: return 10;
    default: return 0;
    }
}

// Saves the current model-view matrix before multiplying, so every call must be matched by one
// level of PopMatrix or the OpenGL stack fills up.
void MultModelView(const GLTmatrix& m)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixx(m.m);
}

}  // namespace

CM3DDevice2::CM3DDevice2()
{
    for (MtxFx44& m : m_Transform) M3DXMatrix_LoadIdentity(&m);
}

void CM3DDevice2::SetTransform(int type, const MtxFx44* m)
{
    if (type < 0 || type > 2 || !m) return;
    m_Transform[type] = *m;
    // The view matrix must not reach OpenGL here: a load would replace the model-view matrix
    // instead of combining with it.
    if (type == M3DTS_VIEW) return;
    GLTmatrix g(*m);
    glMatrixMode(type == M3DTS_WORLD ? GL_MODELVIEW : GL_TEXTURE);
    glLoadMatrixx(g.m);
    // Model-view is left as the current matrix mode, also after a texture matrix was loaded.
    glMatrixMode(GL_MODELVIEW);
}

void CM3DDevice2::GetTransform(int type, MtxFx44* m) const
{
    if (type < 0 || type > 2 || !m) return;
    *m = m_Transform[type];
}

void CM3DDevice2::SetRenderState(int state, int value)
{
    // States and values other than those tested here change nothing.
    if (state == M3DRS_ZENABLE) {
        if (value == 1) glEnable(GL_DEPTH_TEST);
        else if (value == 0) glDisable(GL_DEPTH_TEST);
    } else if (state == M3DRS_CULLMODE) {
        if (value == 0) {
            glDisable(GL_CULL_FACE);
        } else if (value == 1 || value == 2) {
            glEnable(GL_CULL_FACE);
            glCullFace(value == 1 ? GL_FRONT : GL_BACK);
        }
    }
}

void CM3DDevice2::SetTexture(int, CM3DTexture2* texture)
{
    if (texture && texture->HasAlpha()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, texture ? texture->GetTextureId() : 0);
}

void CM3DDevice2::PushAndRotateX(int angle)
{
    GLTmatrix m;
    // The angle has 65536 steps per turn and SetRotateX takes 4096, hence the shift: 16384 becomes
    // 1024, a quarter turn. The Y and Z versions do the same.
    m.SetRotateX(angle >> 4);
    MultModelView(m);
}

void CM3DDevice2::PushAndRotateY(int angle)
{
    GLTmatrix m;
    m.SetRotateY(angle >> 4);
    MultModelView(m);
}

void CM3DDevice2::PushAndRotateZ(int angle)
{
    GLTmatrix m;
    m.SetRotateZ(angle >> 4);
    MultModelView(m);
}

void CM3DDevice2::PushAndScale(const M3DXVector3* s)
{
    GLTmatrix m;
    // Widens 20.12 to 16.16, so a scale of 1.0 goes from 4096 to 65536.
    m.SetScale(ShlWrap(s->x, 4), ShlWrap(s->y, 4), ShlWrap(s->z, 4));
    MultModelView(m);
}

void CM3DDevice2::PushAndTranslate(const M3DXVector3* t)
{
    GLTmatrix m;
    m.SetTranslate(ShlWrap(t->x, 4), ShlWrap(t->y, 4), ShlWrap(t->z, 4));
    MultModelView(m);
}

void CM3DDevice2::PushAndMultWorldMatrix(const MtxFx44* m)
{
    MultModelView(GLTmatrix(*m));
}

void CM3DDevice2::PopMatrix(int n)
{
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < n; ++i) glPopMatrix();
}

// Works in three stages: the vertex count from the primitive type, then 16-bit indices that break
// strips and quads into separate lines or triangles, then positions and texture coordinates
// widened to 16.16. The source vertices are copied, so the caller may release them afterwards.
int CM3DDevice2::BuildPrimitive(CM3DXDisplayList* list, int type, int, int n, int code, const void* vertices)
{
    if (!list) return int(0x80004005);
    int count = 0;
    list->m_nPrimitiveCount = n;
    switch (type) {
    case M3DPT_LINELIST: count = 2 * n; list->m_nMode = GL_LINES; break;
    case M3DPT_LINESTRIP: count = n + 1; list->m_nMode = GL_LINES; break;
    case M3DPT_TRIANGLELIST: count = 3 * n; break;
    case M3DPT_TRIANGLESTRIP: count = n + 2; break;
    case M3DPT_QUADLIST: count = 4 * n; list->m_nPrimitiveCount = 2 * n; break;
    case M3DPT_QUADSTRIP: count = 2 * n + 2; list->m_nPrimitiveCount = 2 * n; break;
    default: return int(0x80004005);
    }
    const int size = VertexSize(code);
    // Indices are 16-bit: a list names at most 65536 vertices.
    if (n < 1 || count > 65536 || !size || !vertices) return int(0x80004005);

    // Must match exactly what the loops below write, since it sizes the array. A strip of 4
    // triangles has 6 vertices and 3 * 6 - 6 = 12 indices; a strip of 3 quads has 8 vertices and 6
    // / 2 * 6 = 18.
    int indexCount = 0;
    switch (type) {
    case M3DPT_LINELIST:
    case M3DPT_TRIANGLELIST: indexCount = count; break;
    case M3DPT_LINESTRIP: indexCount = 2 * (count - 1); break;
    case M3DPT_TRIANGLESTRIP: indexCount = 3 * count - 6; break;
    case M3DPT_QUADLIST: indexCount = count / 4 * 6; break;
    case M3DPT_QUADSTRIP: indexCount = (count - 2) / 2 * 6; break;
    }
    uint16_t* idx = new uint16_t[size_t(indexCount)];
    int at = 0;
    switch (type) {
    case M3DPT_LINELIST:
    case M3DPT_TRIANGLELIST:
        for (int i = 0; i < count; ++i) idx[at++] = uint16_t(i);
        break;
    case M3DPT_LINESTRIP:
        for (int i = 0; i + 1 < count; ++i) {
            idx[at++] = uint16_t(i);
            idx[at++] = uint16_t(i + 1);
        }
        break;
    case M3DPT_TRIANGLESTRIP:
        for (int i = 0; i + 2 < count; ++i) {
            // Every second triangle turns the other way round; swapping keeps the winding.
            idx[at++] = uint16_t(i);
            idx[at++] = uint16_t(i & 1 ? i + 2 : i + 1);
            idx[at++] = uint16_t(i & 1 ? i + 1 : i + 2);
        }
        break;
    case M3DPT_QUADLIST:
        for (int a = 0; a + 3 < count; a += 4) {
            const uint16_t q[6] = {uint16_t(a), uint16_t(a + 1), uint16_t(a + 2), uint16_t(a), uint16_t(a + 2), uint16_t(a + 3)};
            for (uint16_t v : q) idx[at++] = v;
        }
        break;
    case M3DPT_QUADSTRIP:
        for (int a = 0; a + 3 < count; a += 2) {
            // Strip vertices come in pairs across the strip, so the outline of a quad runs a, a +
            // 1, a + 3, a + 2; it is split along the diagonal from a to a + 3.
            const uint16_t q[6] = {uint16_t(a), uint16_t(a + 1), uint16_t(a + 3), uint16_t(a), uint16_t(a + 3), uint16_t(a + 2)};
            for (uint16_t v : q) idx[at++] = v;
        }
        break;
    }

    const uint8_t* src = static_cast<const uint8_t*>(vertices);
    GLTvec3D* pos = new GLTvec3D[size_t(count)];
    // The coloured format carries no texture coordinates; the null array makes DrawDisplayList
    // draw the list untextured.
    GLTvertexUV* uv = code == M3DFMT_XYZ_COLOUR ? nullptr : new GLTvertexUV[size_t(count)];
    const int uvAt = code == M3DFMT_XYZ_N_UV ? 12 : 6;
    for (int i = 0; i < count; ++i) {
        const uint8_t* v = src + size_t(i) * size_t(size);
        // A coordinate of 4096 becomes 65536. Signed 16-bit input limits positions to the range
        // from -8 to just under 8.
        pos[i] = GLTvec3D(Read16(v) << 4, Read16(v + 2) << 4, Read16(v + 4) << 4);
        if (uv) {
            // Read as unsigned, so values from 32768 up stay positive instead of turning into
            // negative coordinates.
            uv[i].u = int32_t(uint16_t(Read16(v + uvAt))) << 4;
            uv[i].v = int32_t(uint16_t(Read16(v + uvAt + 2))) << 4;
        }
    }
    // Built once; a list rebuilt by mistake does not leak its old arrays.
    delete[] list->m_pIndices;
    delete[] list->m_pPositions;
    delete[] list->m_pUVs;
    list->m_pIndices = idx;
    list->m_pPositions = pos;
    list->m_pUVs = uv;
    list->m_nVertexCount = count;
    list->m_nIndexCount = indexCount;
    return 0;
}

int CM3DDevice2::DrawDisplayList(CM3DXDisplayList* list, int)
{
    // An empty list is skipped and still returns 0. OpenGL gets pointers into the list's own
    // arrays, so these must stay alive through the draw call.
    if (!list || !list->m_pPositions || !list->m_pIndices) return 0;
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, list->m_pPositions);
    if (list->m_pUVs) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FIXED, 0, list->m_pUVs);
    }
    glDrawElements(GLenum(list->m_nMode), list->m_nIndexCount, GL_UNSIGNED_SHORT, list->m_pIndices);
    return 0;
}

void CM3DDevice2::TransformVectorToViewWorldSpace(const MtxFx44* m, const M3DXVector3* in, M3DXVector3* out)
{
    M3DXMatrix_TransformVector(m, in, out);
}

// Perspective division into pixels from the screen centre, with y growing downwards. The camera
// looks along -z, so (100, 100, -1000) gives sx = -96000 / -1000 = 96 and sy = 60000 / -1000 =
// -60. Callers must rule out z = 0 first. The result is 1 even for a point off screen; only the
// flags tell.
int CM3DDevice2::Project(const M3DXVector3& v, M3DXVector3* screen, unsigned long* flags)
{
    const int32_t sx = MulWrap(v.x, -960) / v.z;
    const int32_t sy = MulWrap(v.y, 600) / v.z;
    if (screen) *screen = M3DXVector3(sx, sy, NegWrap(v.z));
    // The margin lets a point lie somewhat outside before it is flagged, so an object centred
    // there can still be partly drawn. At 480 x 320 the limits are 355 and 220.
    const int hw = m_nScreenWidth / 2 + 115;
    const int hh = m_nScreenHeight / 2 + 60;
    unsigned long f = 0;
    if (sx < -hw) f |= M3DVIS_LEFT;
    else if (sx > hw) f |= M3DVIS_RIGHT;
    if (sy < -hh) f |= M3DVIS_TOP;
    else if (sy > hh) f |= M3DVIS_BOTTOM;
    if (flags) *flags = f;
    return 1;
}

int CM3DDevice2::TestPositionVisibility(const M3DXVector3* world, M3DXVector3* screen, unsigned long* flags)
{
    M3DXVector3 v;
    M3DXMatrix_TransformVector(&m_Transform[M3DTS_VIEW], world, &v);
    // In view space a visible point has negative z. On either early return screen is left
    // unwritten.
    if (v.z >= -10) {
        if (flags) *flags = M3DVIS_NEAR;
        return 0;
    }
    if (v.z < -165000) {
        if (flags) *flags = M3DVIS_FAR;
        return 0;
    }
    return Project(v, screen, flags);
}

int CM3DDevice2::TestPositionVisibility(const MtxFx44* m, const M3DXVector3* world, M3DXVector3* screen,
                                        unsigned long* flags)
{
    M3DXVector3 v;
    M3DXMatrix_TransformVector(m, world, &v);
    // Uses the caller's matrix in place of the stored view and has no far limit; rejecting z = 0
    // also protects the division in Project.
    if (v.z >= 0) {
        if (flags) *flags = M3DVIS_NEAR;
        return 0;
    }
    return Project(v, screen, flags);
}

void CM3DDevice2::GetCurrentPipeLineMatrix(MtxFx44* out) const
{
    M3DXMatrix_GetProduct(&m_Transform[M3DTS_VIEW], &m_Transform[M3DTS_WORLD], out);
}
