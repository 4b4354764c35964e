#pragma once
// The match worlds of the match's tests with the presentation's camera attached, for the tests of
// what the camera shows as the match drives it: the camera is made before the match managers,
// which wire it in their set-up steps, and goes after them.
#include "support/MatchWorld.h"
#include "support/PlayerWorld.h"
#include "view/GVCamera.h"

#include <memory>

namespace gvtest {

// Owns the camera; a base, so that it is made before the world and goes after it.
struct OwnedCamera {
    std::unique_ptr<CGVCamera> owned{new CGVCamera};
};

class CameraMatchWorld : private OwnedCamera, public MatchWorld {
public:
    CameraMatchWorld() : MatchWorld(true, owned.get()) {}
    CGVCamera* const camera = owned.get();
};

class CameraPlayerWorld : private OwnedCamera, public PlayerWorld {
public:
    explicit CameraPlayerWorld(int difficulty = 3) : PlayerWorld(difficulty, owned.get()) {}
    CGVCamera* const camera = owned.get();
};

} // namespace gvtest
