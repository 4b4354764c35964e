#pragma once
// The OpenGL ES renderer of the 2D interface. Interim: draws nothing until the 2D drawing issue
// replaces it; the frame loop's clear gives a black frame meanwhile.

#include "engine/Graphics.h"

class CGraphicsGL : public CGraphics {
public:
    CGraphicsGL() {}
};
