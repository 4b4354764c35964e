#pragma once
// Untextured lines in the current 3D transform: the goal nets and their post lines. Vertices are
// fixed-point triples (GL_FIXED), widths and colour channels 16.16 (65536 = 1).

#include <cstdint>

// Untextured, unlit, alpha-blended drawing in one colour.
void M3DLines_Begin(int32_t red, int32_t green, int32_t blue, int32_t alpha);
// Pairs of indices into the vertices, drawn `width` wide; the width goes back to one after.
void M3DLines_DrawIndexed(const int32_t* vertices, const uint16_t* indices, int indexCount, int32_t width);
// Consecutive vertex pairs, one wide.
void M3DLines_DrawPairs(const int32_t* vertices, int vertexCount);
