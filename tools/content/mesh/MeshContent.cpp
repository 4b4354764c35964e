// The mesh generator: the player model with its hair and the referee's kit, the kit on its own
// for the set-up screens, the balls, and a test pitch, into the game pack.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/mesh/BallAndPitch.h"
#include "content/mesh/PlayerMesh.h"
#include "content/mesh/StripMesh.h"

#include <string>

namespace meshgen {

namespace {

void GenerateMeshes(ContentContext& ctx)
{
    // Slot 0 keeps the cached key frames and slot 1 is drawn; both are the same model.
    const std::vector<uint8_t> player = BuildPlayerHierarchy();
    ctx.AddPackFile("res.pak", "Player0.smesh", player);
    ctx.AddPackFile("res.pak", "Player1.smesh", player);
    for (int i = 0; i < 3; ++i) ctx.AddPackFile("res.pak", "hair_" + std::to_string(i) + ".mesh", BuildHairMesh(i));
    ctx.AddPackFile("res.pak", "Referee.gtx", BuildRefereeTexture());
    for (int i = 0; i < 3; ++i) ctx.AddPackFile("res.pak", "FootBall" + std::to_string(i) + ".mesh", BuildBallMesh(i));
    for (int t = 0; t < kBallTypes; ++t) ctx.AddPackFile("res.pak", "Football" + std::to_string(t) + ".gtx", BuildBallTexture(t));
    ctx.AddPackFile("res.pak", "Strip.mesh", BuildStripMesh());
    ctx.AddPackFile("res.pak", "TestPitch.mesh", BuildTestPitch());
    ctx.AddPackFile("res.pak", "TestPitch.gtx", BuildGrassTexture());
    ctx.AddPackFile("res.pak", "TestLines.gtx", BuildLineTexture());
}

ContentRegistration s_meshes("meshes", 410, GenerateMeshes);

}  // namespace

}  // namespace meshgen
