#pragma once
// Loads a picture of a game state: the named resource read whole, made into an OpenGL image.
// Null when the resource is missing, so the picture is simply not drawn.

class CGLImage;

CGLImage* LoadStateImage(const char* name, int flags);
