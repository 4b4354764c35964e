/*
 * Draws lines with GL_LINES from fixed-point vertices held in client memory. M3DLines_Begin has to
 * come first, since the draw calls take blending and colour from the GL state it sets, and none of
 * these functions restores that state.
 */
#include "engine/m3d/M3DLines.h"

#include <GLES/gl.h>

namespace {

constexpr GLfixed kOneWide = 65536;

void UntexturedVertices(const int32_t* vertices)
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // A colour array left enabled would override the single colour set by glColor4x.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, vertices);
}

} // namespace

void M3DLines_Begin(int32_t red, int32_t green, int32_t blue, int32_t alpha)
{
    glEnable(GL_BLEND);
    glColor4x(red, green, blue, alpha);
}

void M3DLines_DrawIndexed(const int32_t* vertices, const uint16_t* indices, int indexCount, int32_t width)
{
    UntexturedVertices(vertices);
    glLineWidthx(width);
    glDrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
    glLineWidthx(kOneWide);
}

void M3DLines_DrawPairs(const int32_t* vertices, int vertexCount)
{
    glLineWidthx(kOneWide);
    UntexturedVertices(vertices);
    glDrawArrays(GL_LINES, 0, vertexCount);
}
