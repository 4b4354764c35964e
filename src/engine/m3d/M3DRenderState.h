#pragma once
// The fixed-function states the scene renderers switch between their draws and that the 3D
// device has no call for: the current colour (what untextured geometry is drawn in and what a
// texture is multiplied by) and the texture stage that mixes a texture with white (the advert
// boards fading from one advert to the next). Channels and factors are 16.16 (65536 = 1.0).

#include <cstdint>

// The colour of the following draws (no colour arrays are used by the scene).
void M3DState_SetColour(int32_t red, int32_t green, int32_t blue, int32_t alpha);
// Opaque white: textures show as they are.
inline void M3DState_SetWhite() { M3DState_SetColour(65536, 65536, 65536, 65536); }
// Texture x f + current colour x (1 - f): with a white colour the texture washes out to white as
// f falls from 65536 to 0. f is clamped to 0..65536.
void M3DState_MixTextureWithColour(int32_t f);
// The usual stage: the texture multiplied by the current colour.
void M3DState_ModulateTexture();
