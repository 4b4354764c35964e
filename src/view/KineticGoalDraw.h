#pragma once
// The goal nets on screen: each panel of a CKineticGoal as a grid of semi-transparent lines, from
// vertices rebuilt only while it (or the back it follows) moves, with fewer lines at rest, and the
// two opaque rear support bars. The match keeps the nets' motion; drawing them belongs to the
// presentation, which calls this once a frame for each goal in view.

class CKineticGoal;
class CM3DDevice2;

// Blended white lines at 0.65 alpha: roof, sides, back, then the rear support bars. 1.
int DrawKineticGoal(CKineticGoal* goal, CM3DDevice2* device);
