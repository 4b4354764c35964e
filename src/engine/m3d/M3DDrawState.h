#pragma once
// The OpenGL ES state switches of a 3D scene that CM3DDevice2 does not carry: the clear at the
// start of a scene, the current colour, blending, texturing and lighting, untextured and
// textured vertex arrays in the current transform, and the copy of a finished frame into a
// texture (the match's pause backdrop) with the drawing of that copy. The match renderer and the
// match game state switch the scene's state through these instead of OpenGL ES itself. Colour
// channels and light values are 16.16 (65536 = 1); positions GL_FIXED triples.

#include <cstdint>

class CGLImage;

// One directional light with its colours (16.16 each, alpha last) and the material the scene's
// lit meshes take on both faces.
struct M3DLight {
    int32_t direction[3] = {};  // towards the light, whole units
    int32_t diffuse[4] = {};
    int32_t ambient[4] = {};
    int32_t specular[4] = {};
    int32_t matAmbient[4] = {};
    int32_t matDiffuse[4] = {};
    int32_t matEmission[4] = {};
    int32_t matSpecular[4] = {};
};

// Clears colour and depth to the colour (16.16 channels), culls front faces and turns the depth
// test on, as a scene starts before the camera is applied.
void M3DDraw_BeginScene(int32_t red, int32_t green, int32_t blue);
void M3DDraw_Colour(int32_t red, int32_t green, int32_t blue, int32_t alpha);
// Blending with source alpha, one minus source alpha.
void M3DDraw_Blend(bool on);
void M3DDraw_Texturing(bool on);
void M3DDraw_DepthTest(bool on);
// Clears the depth buffer alone (a model drawn over a finished 2D picture); face culling on or off.
void M3DDraw_ClearDepth();
void M3DDraw_Culling(bool on);
// Lighting with light 0 as given; off turns lighting off.
void M3DDraw_Light(const M3DLight& light);
void M3DDraw_LightOff();
// Untextured primitives (GL_LINES or GL_TRIANGLES by `lines`) from GL_FIXED triples.
void M3DDraw_Untextured(const int32_t* vertices, int vertexCount, bool lines);
// Textured triangles from GL_FIXED triples and 16.16 texture coordinates with 16-bit indices.
void M3DDraw_TexturedTriangles(uint32_t texture, const int32_t* vertices, const int32_t* uvs, const uint16_t* indices,
                               int indexCount);

// The render target of the pause backdrop: a square texture that holds a copy of the frame.
// Copies the 320 x 480 portrait frame into the image (its side must be at least 512). false when
// the image has no texture.
bool M3DDraw_CaptureFrame(CGLImage* image);
// Draws a captured frame back over the whole 320 x 480 frame, unlit and opaque.
void M3DDraw_CapturedFrame(CGLImage* image);
