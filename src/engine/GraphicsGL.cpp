/*
 * Draws on the screen through OpenGL ES in 16.16 fixed point, between a BeginDraw2D that sets up
 * the matrices and an EndDraw2D that takes them down. With batching on, textured quads are
 * gathered by texture and colour and go out at EndDraw2D or when the store is full, while
 * untextured shapes go out at once; depth, not call order, then settles what covers what. Scaling,
 * turning and 3D each end the current 2D pass and start another, so a pass must be open when they
 * are called.
 */
#include "engine/GraphicsGL.h"

#include "engine/GLImage.h"

#include <GLES/gl.h>

namespace {

const uint16_t kQuadIndices[6] = {0, 3, 2, 0, 2, 1};

// The shift is done unsigned so that negative values keep their bits: -1 becomes 0xFFFF0000, which
// is -1.0. Only -32768 to 32767 fit.
inline GLfixed ToFixed(int v)
{
    return static_cast<GLfixed>(static_cast<uint32_t>(v) << 16);
}

// An 8-bit channel as OpenGL's fixed-point colour: (c / 255) x 65536, truncated.
inline GLfixed Channel(unsigned c)
{
    return static_cast<GLfixed>((c & 0xFF) * 65536u / 255u);
}

void SetGLColour(uint32_t argb)
{
    glColor4x(Channel(argb >> 16), Channel(argb >> 8), Channel(argb), Channel(argb >> 24));
}

// The colour is lasting OpenGL state, and textures are multiplied by it; full white leaves later
// ones unchanged.
void ResetGLColour()
{
    glColor4x(0x10000, 0x10000, 0x10000, 0x10000);
}

// Texture corner shown at each destination corner (top-left, bottom-left, bottom-right,
// top-right), by transform: 0 = left/top, 1 = right/bottom of the region.
const uint8_t kCornerUV[8][4][2] = {
    {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
    {{0, 1}, {0, 0}, {1, 0}, {1, 1}},
    {{1, 0}, {1, 1}, {0, 1}, {0, 0}},
    {{1, 1}, {1, 0}, {0, 0}, {0, 1}},
    {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
    {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
    {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
    {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
};

} // namespace

// ResetRegions must run before anything is batched, since it fills the index table that
// RenderRegions draws with.
CGraphicsGL::CGraphicsGL()
{
    m_pImage = nullptr;
    ResetRegions();
    ResetClip();
}

CGraphicsGL::~CGraphicsGL() {}

// There is no target image to clamp to; the base version would leave the clip empty here.
void CGraphicsGL::SetClip(int x, int y, int w, int h)
{
    m_nClipLeft = static_cast<int16_t>(x + m_nTranslateX);
    m_nClipTop = static_cast<int16_t>(y + m_nTranslateY);
    m_nClipRight = static_cast<int16_t>(x + m_nTranslateX + w);
    m_nClipBottom = static_cast<int16_t>(y + m_nTranslateY + h);
}

void CGraphicsGL::ResetClip()
{
    m_nClipLeft = 0;
    m_nClipTop = 0;
    m_nClipRight = 480;
    m_nClipBottom = 320;
}

void CGraphicsGL::DrawRegion(CImage* img, int sx, int sy, int w, int h, int t, int x, int y, unsigned palette)
{
    CGraphics::DrawRegion(img, sx, sy, w, h, t, x, y, palette);
}

// Each batch numbers its vertices from 0, so one index table serves them all; quad 1 uses 4, 7, 6,
// 4, 6, 5. The indices are 16-bit, so MAX_QUADS must not exceed 16384.
void CGraphicsGL::ResetRegions()
{
    m_nBatches = 0;
    for (int q = 0; q < MAX_QUADS; ++q) {
        uint16_t* idx = m_indices + q * 6;
        const uint16_t base = static_cast<uint16_t>(q * 4);
        idx[0] = base;
        idx[1] = base + 3;
        idx[2] = base + 2;
        idx[3] = base;
        idx[4] = base + 2;
        idx[5] = base + 1;
    }
}

// Colour is part of the key because it is set once per batch, not per vertex. The corners are
// copied into the batch, as the caller's arrays are gone by the time it is drawn.
void CGraphicsGL::AddRegion(int texture, int colour, GLTvec3D* corners, GLTvertexUV* uvs)
{
    TexRegions* batch = nullptr;
    for (int i = 0; i < m_nBatches; ++i) {
        if (m_regions[i].texture == texture && m_regions[i].colour == static_cast<uint32_t>(colour)) {
            batch = &m_regions[i];
            break;
        }
    }
    // A full store is drawn early and started again; the depth of each quad keeps the order.
    if ((batch && batch->quads >= MAX_QUADS) || (!batch && m_nBatches >= MAX_BATCHES)) {
        RenderRegions();
        // RenderRegions does not empty the store; without this the same quads would be drawn
        // again.
        m_nBatches = 0;
        batch = nullptr;
    }
    if (!batch) {
        batch = &m_regions[m_nBatches++];
        batch->texture = texture;
        batch->colour = static_cast<uint32_t>(colour);
        batch->quads = 0;
    }
    const int base = batch->quads * 4;
    for (int i = 0; i < 4; ++i) {
        batch->vertices[base + i] = corners[i];
        batch->uvs[base + i] = uvs[i];
    }
    ++batch->quads;
}

// Batches go out in the order they were opened, which may differ from the order of the calls.
// Blending is not switched on here: it relies on BeginDraw2D.
void CGraphicsGL::RenderRegions()
{
    if (m_nBatches == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Texels with nothing to show must not write depth, or they would hide what an earlier quad,
    // rendered after them in another batch, puts there.
    glEnable(GL_ALPHA_TEST);
    glAlphaFuncx(GL_GREATER, 0);
    for (int i = 0; i < m_nBatches; ++i) {
        const TexRegions& b = m_regions[i];
        if (b.quads == 0)
            continue;
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(b.texture));
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glVertexPointer(3, GL_FIXED, 0, b.vertices);
        glTexCoordPointer(2, GL_FIXED, 0, b.uvs);
        SetGLColour(b.colour);
        glDrawElements(GL_TRIANGLES, b.quads * 6, GL_UNSIGNED_SHORT, m_indices);
        ResetGLColour();
    }
    glDisable(GL_ALPHA_TEST);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The image size must not be zero, as it divides the texel positions. In a 128 x 128 texture, sx =
// 32 and w = 64 give u from 16384 to 49152; sy = 0 and h = 32 give v from 65536 down to 49152.
// Corners run top left, bottom left, bottom right, top right, to match kCornerUV.
void CGraphicsGL::DrawTexturedQuad(CGLImage* img, int sx, int sy, int w, int h, int t, const int corners[4][2])
{
    const float W = static_cast<float>(img->GetWidth());
    const float H = static_cast<float>(img->GetHeight());
    // Rows are stored bottom-up, so the region's top edge has the larger v.
    const GLfixed u[2] = {static_cast<GLfixed>(sx / W * 65536.0f), static_cast<GLfixed>((sx + w) / W * 65536.0f)};
    const GLfixed v[2] = {static_cast<GLfixed>((H - sy) / H * 65536.0f), static_cast<GLfixed>((H - sy - h) / H * 65536.0f)};
    GLTvec3D vertices[4];
    GLTvertexUV uvs[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = GLTvec3D(ToFixed(corners[i][0]), ToFixed(corners[i][1]), m_nDepth);
        uvs[i].u = u[kCornerUV[t & 7][i][0]];
        uvs[i].v = v[kCornerUV[t & 7][i][1]];
    }
    if (m_bBatch) {
        // The step comes after the corners took the current depth, so the next shape gets one of
        // its own.
        m_nDepth += DEPTH_STEP;
        AddRegion(static_cast<int>(img->GetTexture()), static_cast<int>(m_color), vertices, uvs);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, img->GetTexture());
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, uvs);
    SetGLColour(m_color);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuadIndices);
    ResetGLColour();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void CGraphicsGL::DrawRegion_NoClip_NoTranslat(CImage* img, int sx, int sy, int w, int h, int t, int x, int y,
                                               unsigned)
{
    // The cast gives null for a null image and for one that is not a CGLImage; neither draws
    // anything.
    CGLImage* gl = dynamic_cast<CGLImage*>(img);
    if (!gl || gl->IsNull() || gl->GetWidth() == 0 || gl->GetHeight() == 0)
        return;
    // Transforms 4 to 7 include the quarter turn, so a 16 x 8 region covers 8 x 16 on the screen.
    const bool turn = (t & 7) >= 4;
    const int dw = turn ? h : w;
    const int dh = turn ? w : h;
    const int corners[4][2] = {{x, y}, {x, y + dh}, {x + dw, y + dh}, {x + dw, y}};
    DrawTexturedQuad(gl, sx, sy, w, h, t, corners);
}

void CGraphicsGL::DrawRegionWithVertex(CImage* img, int sx, int sy, int w, int h, int t, int x, int y, unsigned palette,
                                       int* quad)
{
    DrawRegion_NoClip_NoTranslatWithVertex(img, sx, sy, w, h, t, x, y, palette, quad);
}

void CGraphicsGL::DrawRegion_NoClip_NoTranslatWithVertex(CImage* img, int sx, int sy, int w, int h, int t, int x, int y,
                                                         unsigned, int* quad)
{
    // This changes the current colour itself, even if nothing is drawn, so later shapes are white
    // until a colour is set.
    if (!m_bTextureBlend)
        m_color = 0xFFFFFFFFu;
    CGLImage* gl = dynamic_cast<CGLImage*>(img);
    if (!gl || gl->IsNull() || gl->GetWidth() == 0 || gl->GetHeight() == 0)
        return;
    if (quad) {
        // quad lists its x, y pairs as top left, bottom left, top right, bottom right; the last
        // two are swapped to run round the outline.
        const int corners[4][2] = {{quad[0], quad[1]}, {quad[2], quad[3]}, {quad[6], quad[7]}, {quad[4], quad[5]}};
        DrawTexturedQuad(gl, sx, sy, w, h, t, corners);
    } else {
        const int corners[4][2] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
        DrawTexturedQuad(gl, sx, sy, w, h, t, corners);
    }
}

// Draws at once, even while batching. Texturing stays off afterwards, so the textured paths turn
// it on again themselves. count is used only without indices, indexCount only with them.
void CGraphicsGL::DrawUntextured(const GLTvec3D* vertices, int count, unsigned mode, const uint16_t* indices,
                                 int indexCount)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, vertices);
    SetGLColour(m_color);
    if (indices)
        glDrawElements(mode, indexCount, GL_UNSIGNED_SHORT, indices);
    else
        glDrawArrays(mode, 0, count);
    ResetGLColour();
    glPopMatrix();
}

void CGraphicsGL::FillRect(int x, int y, int w, int h)
{
    int left = x + m_nTranslateX, top = y + m_nTranslateY;
    int right = left + w, bottom = top + h;
    if (left < m_nClipLeft) left = m_nClipLeft;
    if (top < m_nClipTop) top = m_nClipTop;
    if (right > m_nClipRight) right = m_nClipRight;
    if (bottom > m_nClipBottom) bottom = m_nClipBottom;
    if (right <= left || bottom <= top)
        return;
    const GLTvec3D v[4] = {GLTvec3D(ToFixed(left), ToFixed(top), m_nDepth), GLTvec3D(ToFixed(left), ToFixed(bottom), m_nDepth),
                           GLTvec3D(ToFixed(right), ToFixed(bottom), m_nDepth), GLTvec3D(ToFixed(right), ToFixed(top), m_nDepth)};
    if (m_bBatch)
        m_nDepth += DEPTH_STEP;
    DrawUntextured(v, 4, GL_TRIANGLES, kQuadIndices, 6);
}

// Cuts 2 pixels off each corner of the rectangle left after clipping. The fan starts from the
// first point, which works because the eight-sided outline is convex when both sides are at least
// 4.
void CGraphicsGL::FillRoundRect(int x, int y, int w, int h)
{
    int left = x + m_nTranslateX, top = y + m_nTranslateY;
    int right = left + w, bottom = top + h;
    if (left < m_nClipLeft) left = m_nClipLeft;
    if (top < m_nClipTop) top = m_nClipTop;
    if (right > m_nClipRight) right = m_nClipRight;
    if (bottom > m_nClipBottom) bottom = m_nClipBottom;
    if (right <= left || bottom <= top)
        return;
    x = left;
    y = top;
    w = right - left;
    h = bottom - top;
    const int pts[8][2] = {{x + 2, y}, {x + w - 2, y}, {x + w, y + 2}, {x + w, y + h - 2},
                           {x + w - 2, y + h}, {x + 2, y + h}, {x, y + h - 2}, {x, y + 2}};
    GLTvec3D v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = GLTvec3D(ToFixed(pts[i][0]), ToFixed(pts[i][1]), m_nDepth);
    if (m_bBatch)
        m_nDepth += DEPTH_STEP;
    DrawUntextured(v, 8, GL_TRIANGLE_FAN, nullptr, 0);
}

void CGraphicsGL::DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2)
{
    // Through the pixel centres.
    const GLTvec3D v[2] = {GLTvec3D(ToFixed(x1) + 0x8000, ToFixed(y1) + 0x8000, m_nDepth),
                           GLTvec3D(ToFixed(x2) + 0x8000, ToFixed(y2) + 0x8000, m_nDepth)};
    if (m_bBatch)
        m_nDepth += DEPTH_STEP;
    DrawUntextured(v, 2, GL_LINES, nullptr, 0);
}

// Takes target coordinates as they are, without translation or clip. Two values per vertex leave z
// at 0, so m_nDepth plays no part.
void CGraphicsGL::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    const GLfixed v[6] = {ToFixed(x1), ToFixed(y1), ToFixed(x2), ToFixed(y2), ToFixed(x3), ToFixed(y3)};
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FIXED, 0, v);
    SetGLColour(m_color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ResetGLColour();
    glPopMatrix();
}

// w and h are the portrait device's size. Pushes both matrices, which EndDraw2D must pop. Gathered
// quads are discarded, not drawn, so an earlier pass must be ended first. The colour becomes
// white, here and in the scale and turn calls that come through here, so set colours afterwards.
void CGraphicsGL::BeginDraw2D(int w, int h)
{
    m_nDepth = 0;
    m_nBatches = 0;
    if (m_bBatch)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    m_color = 0xFFFFFFFFu;
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, w, h);
    // Puts the origin at the top left with y downwards, and keeps only z from -100 to 100, which
    // m_nDepth must not leave.
    glOrthox(0, ToFixed(w), ToFixed(h), 0, ToFixed(-100), ToFixed(100));

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    ResetGLColour();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLoadIdentity();
    // The turn would carry the picture off the screen, so it is shifted back: at 90 degrees and w
    // = 320, (x, y) lands on (320 - y, x), and (480, 320) on (0, 480).
    if (g_screenAngle == 90)
        glTranslatex(ToFixed(w), 0, 0);
    else if (g_screenAngle == 270)
        glTranslatex(0, ToFixed(h), 0);
    glRotatex(ToFixed(g_screenAngle), 0, 0, 0x10000);
}

void CGraphicsGL::EndDraw2D(bool)
{
    // The gathered quads need this pass's matrices, so they go out before the pops.
    RenderRegions();
    m_nBatches = 0;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// The shift keeps (cx, cy) in place: cx = 240 and sx = 2 give tx = -240, and 240 * 2 - 240 is 240.
// The clip is divided back into unscaled coordinates, so 0 to 480 becomes 120 to 360. Neither
// scale may be 0. There is one saved clip, so scales cannot be nested.
void CGraphicsGL::BeginScale(float sx, float sy, int cx, int cy)
{
    EndDraw2D(false);
    BeginDraw2D(320, 480);
    const int tx = static_cast<int>(cx * (1 - sx));
    const int ty = static_cast<int>(cy * (1 - sy));
    glMatrixMode(GL_MODELVIEW);
    glTranslatex(ToFixed(tx), ToFixed(ty), 0);
    glScalex(static_cast<GLfixed>(sx * 65536.0f), static_cast<GLfixed>(sy * 65536.0f), 0x10000);
    KeepClip(m_savedClip);
    const int left = m_nClipLeft, top = m_nClipTop, right = m_nClipRight, bottom = m_nClipBottom;
    SetClip(static_cast<int>((left - tx) / sx), static_cast<int>((top - ty) / sy), static_cast<int>((right - left) / sx),
            static_cast<int>((bottom - top) / sy));
}

void CGraphicsGL::KeepClip(int16_t clip[4]) const
{
    clip[0] = m_nClipLeft;
    clip[1] = m_nClipTop;
    clip[2] = m_nClipRight;
    clip[3] = m_nClipBottom;
}

void CGraphicsGL::Restart2D(const int16_t clip[4])
{
    // What was drawn under the scale or turn goes out; plain drawing resumes in the kept clip.
    EndDraw2D(false);
    BeginDraw2D(320, 480);
    // The kept values already include the translation, which SetClip would add again.
    m_nClipLeft = clip[0];
    m_nClipTop = clip[1];
    m_nClipRight = clip[2];
    m_nClipBottom = clip[3];
}

void CGraphicsGL::EndScale() { Restart2D(m_savedClip); }

void CGraphicsGL::BeginRotate(int degrees, int cx, int cy)
{
    // What was drawn so far goes out unturned.
    EndDraw2D(false);
    BeginDraw2D(320, 480);
    glMatrixMode(GL_MODELVIEW);
    // The last call acts first: points move to the origin, turn, and move back. At 90 degrees (cx
    // + 10, cy) goes to (cx, cy + 10).
    glTranslatex(ToFixed(cx), ToFixed(cy), 0);
    glRotatex(ToFixed(degrees), 0, 0, 0x10000);
    glTranslatex(ToFixed(-cx), ToFixed(-cy), 0);
    KeepClip(m_rotateClip);
    ResetClip();
}

void CGraphicsGL::EndRotate() { Restart2D(m_rotateClip); }

void CGraphicsGL::BeginDraw3D()
{
    EndDraw2D(true);
    // EndDraw3D does not turn batching on again.
    EnableBatch(false);
    glDisable(GL_DEPTH_TEST);
    // Stored column by column. The x scale is 1.5 times the y scale, matching 480 to 320, so
    // shapes keep their proportions on the portrait viewport. Clip z equals w, so all points get
    // the same depth.
    static const GLfloat kPerspective[16] = {2.598076f, 0, 0, 0, 0, 1.7320508f, 0, 0, 0, 0, -1, -1, 0, 0, -0.0f, 0};
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMultMatrixf(kPerspective);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(-90, 0, 0, 1);
    glRotatef(180, 1, 0, 0);
    if (g_screenAngle == 270)
        glRotatef(180, 0, 0, 1);
}

void CGraphicsGL::EndDraw3D()
{
    // Pops the two matrices that BeginDraw3D pushed, as the pairs are the same as in 2D.
    EndDraw2D(true);
    BeginDraw2D(320, 480);
}
