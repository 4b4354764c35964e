#pragma once
// Round shapes drawn from rectangles, which every renderer of the menus draws (the GL renderer
// has no circles of its own): discs for the players' tokens and the medals, rings for the cups'
// handles.

class CGraphics;

namespace MenuShapes {

// A disc of radius r in the current colour.
void FillDisc(CGraphics* g, int cx, int cy, int r);
// A ring of outer radius r and the width in the current colour.
void Ring(CGraphics* g, int cx, int cy, int r, int width);

} // namespace MenuShapes
