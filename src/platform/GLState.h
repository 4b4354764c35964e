#pragma once
// The OpenGL ES state of a frame that the shell sets up: the start-up state, the orthographic
// projection over the window, the clear at the start of a frame and the finish at its end. The
// shell calls these instead of OpenGL ES itself.

// Alpha blending with source alpha, alpha writes off, and the projection over width x height.
void GLState_Init(int width, int height);
// Orthographic projection over width x height (near -100, far 1000), the model view reset.
void GLState_SetOrtho(int width, int height);
// Clears the frame to opaque black; alpha writes stay off for the rest of the frame.
void GLState_BeginFrame();
// Clears to transparent black (the film player's background).
void GLState_ClearTransparent();
// Flushes and waits for the frame's drawing.
void GLState_Finish();
