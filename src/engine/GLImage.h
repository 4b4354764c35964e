#pragma once
// An image held as an OpenGL texture. Interim: reads nothing until the images issue replaces it.

#include "engine/Image.h"

class CStream;

class CGLImage : public CImage {
public:
    CGLImage(CStream* stream, int flags);
};
