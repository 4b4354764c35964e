#pragma once
// The stadium scene of a match on the headless context, for the render tests and the pictures
// under build/shots/stadium/: the built game and database packs, a match between two teams set
// up as the match state sets it up (the AI manager with the match renderer's kit builder as its
// animation store, and the match camera attached), the ground loaded as the match's loading
// steps load it, and the 22 players drawn on the player model in their composed kits, standing
// in their kick-off places.

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/GlRenderer.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimationController.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "view/PlayGround.h"
#include "platform/HeadlessGL.h"
#include "support/RenderShot.h"
#include "support/TestPacks.h"

#include <memory>
#include <string>

class CAIManager;
class CAnimationManager;
class CGVCamera;
class CTournament;

namespace gvtest {

class StadiumScene {
public:
    StadiumScene();
    ~StadiumScene();
    StadiumScene(const StadiumScene&) = delete;
    StadiumScene& operator=(const StadiumScene&) = delete;

    // The context, the packs, the database, the match managers and the player model; false
    // with a message when something is missing.
    bool Open(std::string& error);

    // A new match in the match context: teams by id, their kit choices (0 A, 1 B), the ground,
    // weather and time of day, as the set-up screens leave them. The players stand in their
    // kick-off places and the kits are built (false when they cannot be).
    bool NewMatch(int home, int away, int homeKit, int awayKit, int stadium, int weather, int night);
    // The ground of the current match into a fresh texture list and scene (1, or 0 as
    // CPlayGround::Initialize says).
    int LoadGround();

    // The match camera's own view in a mode after some frames (its eye and target).
    void RunCamera(int mode, int frames);
    // A frame from eye to target: the scene's three draws round the players (when asked).
    void Draw(const M3DXVector3& eye, const M3DXVector3& target, bool players);
    // A frame from the match camera's current eye and look-at.
    void DrawFromMatchCamera(bool players);
    void SavePicture(const std::string& name) const;
    // Where a world point (render units) fell in the last frame, in the landscape picture; false
    // when behind the eye or off the picture.
    bool Project(const M3DXVector3& world, int* x, int* y) const;

    CPlayGround& Ground() { return *m_ground; }
    CAnimationManager* Kits() { return m_kits; }
    CAIManager* AI() { return m_ai; }
    CGVCamera* Camera() { return m_camera; }
    CM3DDevice2& Device() { return m_device; }
    CM3DTextureManager& Textures() { return *m_textures; }
    GL3DCamera& GLCamera() { return m_glCamera; }

    // One player on the model at a render position, facing a 16-bit angle, in a kit texture.
    void DrawPlayer(const M3DXVector3& at, int facing, CM3DTexture2* kit, int hairStyle);

private:
    // Answers the mesh drawer's question as the application does in a match: the stadium of the
    // match being played, so grounds 5 and 13 draw their materials their own way.
    struct MatchStadium : IMatchStadium {
        const StadiumScene* scene = nullptr;
        int GetMatchStadium() const override;
    };

    void LightOn();

    CHeadlessGL m_gl;
    GamePacks m_packs;
    CTournament* m_database = nullptr;
    CAIManager* m_ai = nullptr;
    CAnimationManager* m_kits = nullptr;
    CGVCamera* m_camera = nullptr;
    CM3DDevice2 m_device;
    GL3DCamera m_glCamera;
    GlRenderer m_renderer;
    std::unique_ptr<CM3DTextureManager> m_textures;
    std::unique_ptr<CPlayGround> m_ground;
    CM3DTextureManager m_noTextures;
    CM3DXSkinMesh m_player;
    CM3DXMesh m_hair[3];
    CM3DXAnimationController m_actions;
    CM3DXAnimationSet* m_wait = nullptr;
    MatchStadium m_stadiumSource;
    float m_modelView[16] = {}, m_projection[16] = {};
    const IMatchStadium* m_previousSource = nullptr;
};

}  // namespace gvtest
