#pragma once
// Base of every game state: a full-screen mode of the program (maker logo, language choice,
// splash, menus, match, trophy room) with its own loading, update and drawing. The loader
// spreads six loading steps over frames so the screen keeps being drawn while data loads; the
// run value tells the application whether to load, run or leave the state alone. The application
// creates states by id, owns the current one and switches only at the start of a frame.

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXMeshManager.h"

class CGraphics;
class IGameApp;

class CGameState {
public:
    enum GameState {
        GS_NONE = 0,
        GS_MENU = 1,
        GS_MATCH = 2,
        GS_VIDEO = 3,
        GS_SPLASH = 4,
        GS_SOUND = 6,
        GS_STADIUM = 7,
        GS_LANGUAGE = 8,
        GS_CORVANE = 10,
        GS_TROPHY = 12,
    };

    enum State {
        STATE_LOADING = 0,
        STATE_RUNNING = 1,
        STATE_UNDER_MENU = 2, // running with a menu over it
    };

    // Number of loading steps: state, textures, meshes, others, matrices, sounds.
    static constexpr int kLoadingSteps = 6;

    explicit CGameState(IGameApp* owner);
    virtual ~CGameState();

    // Runs the loading steps that finish in this call; 1 once the state is ready.
    virtual int Initialize();
    // Loading steps; each returns 1 when finished. The base ones finish at once.
    virtual int InitiaMatrix() { return 1; }
    virtual int InitiaOthers() { return 1; }
    virtual int InitiaMeshData() { return 1; }
    virtual int InitiaSound() { return 1; }
    virtual int InitiaTexture() { return 1; }
    virtual int InitiaState() { return 1; }
    virtual void Release() {}
    virtual void Render() = 0;
    virtual void Update() = 0;

    State GetState() const { return m_eState; }
    void SetState(State state) { m_eState = state; }
    int GetLoadingStep() const { return m_nLoadingStep; }
    int GetFrameCounter() const { return m_nFrameCounter; }
    // Only the application advances the frame counter.
    void AdvanceFrameCounter() { ++m_nFrameCounter; }
    void SetProfileFlag(bool on) { m_bProfile = on; }

    void DrawTestStamp(CGraphics*) {}
    void DrawProfile(CGraphics* g);

    static bool IsAnyKeyPressed();
    static bool IsKeyPressed(int mask);
    static bool IsKeyHold(int mask);

protected:
    IGameApp* m_pGame;
    State m_eState;
    GL3DCamera m_Camera;
    CM3DXMeshManager m_MeshManager;
    CM3DTextureManager m_TextureManager;
    int m_nLoadingStep;
    bool m_bProfile;
    int m_nFrameCounter;
};
