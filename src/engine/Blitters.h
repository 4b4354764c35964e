#pragma once
#include <cstdint>

// The software renderer's inner loops for 16-bit R5G6B5 destinations. A blitter walks `height`
// source rows of `width` pixels; the i-th pixel of a row lands at the row start + i x pixel step
// (bytes), and each row start moves by the row step, so one loop serves all eight transforms.
// Suffixes: S8/S16/S32 the source form, P palette, K colour key, A per-pixel alpha, O global
// opacity, B brightness. Only the 16-bit destination forms exist: nothing draws into other depths.
struct BlitParam {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t opacity = 0;      // 0..255, for the O forms
    uint16_t sourcePitch = 0;  // bytes
    int16_t pixelStep = 0;     // destination bytes between two source pixels of a row
    int16_t rowStep = 0;       // destination bytes between two source rows
    const uint16_t* palette = nullptr;
    const uint8_t* maskRow = nullptr;
    uint32_t colorKey = 0;
    int32_t brightness = 0;
};

typedef void (*BlitFunc)(void* dst, const void* src, const BlitParam* p);

void BlitD16S8P(void* dst, const void* src, const BlitParam* p);
void BlitD16S8PO(void* dst, const void* src, const BlitParam* p);
void BlitD16S8PB(void* dst, const void* src, const BlitParam* p);
void BlitD16S8PK(void* dst, const void* src, const BlitParam* p);
void BlitD16S8PKO(void* dst, const void* src, const BlitParam* p);
void BlitD16S8A(void* dst, const void* src, const BlitParam* p);
void BlitD16S8AB(void* dst, const void* src, const BlitParam* p);
void BlitD16S32A(void* dst, const void* src, const BlitParam* p);
void BlitD16S32AO(void* dst, const void* src, const BlitParam* p);
void BlitD16S16In2Byte(void* dst, const void* src, const BlitParam* p);
void BlitD16S16(void* dst, const void* src, const BlitParam* p);
void BlitD16S16A(void* dst, const void* src, const BlitParam* p);
void BlitD16S16O(void* dst, const void* src, const BlitParam* p);
void BlitD16S16K(void* dst, const void* src, const BlitParam* p);
void BlitD16S16KO(void* dst, const void* src, const BlitParam* p);

// Solid fills over a w x h block whose first pixel is dst; pitch in bytes.
void FillRect16(void* dst, int w, int h, int pitch, uint16_t colour);
void FillRectARGB16(void* dst, int w, int h, int pitch, uint32_t argb);

// Bresenham from the pixel at p over (dx, dy), major + 1 pixels.
void DrawLine16(uint16_t* p, int dx, int dy, int pitch, unsigned colour);

// The texture a span reads: texel (u >> 12, v >> 12); texels outside it are skipped.
struct SpanSource {
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// One textured span of count pixels from dst, u and v stepped per pixel (20.12). The paletted
// forms skip texels whose index equals the key and look colours up in palette.
void FillHLineTD16S8PK(uint16_t* dst, int count, int u, int du, int v, int dv, const SpanSource& src,
                       const uint16_t* palette, uint32_t key);
void FillHLineTD16S8PKO(uint16_t* dst, int count, int u, int du, int v, int dv, const SpanSource& src,
                        const uint16_t* palette, uint32_t key, int opacity);
void FillHLineTD16S32A(uint16_t* dst, int count, int u, int du, int v, int dv, const SpanSource& src);
void FillHLineTD16S32AO(uint16_t* dst, int count, int u, int du, int v, int dv, const SpanSource& src, int opacity);

// d + a x (s - d) >> 8 in each R5G6B5 field.
uint16_t Blend565(uint16_t d, uint16_t s, int a);
// 0xAARRGGBB to R5G6B5.
inline uint16_t ARGBTo565(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x7E0) | ((c >> 3) & 0x1F));
}
