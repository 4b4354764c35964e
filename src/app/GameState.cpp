/*
 * Drives a game state's loading, draws the timing list and answers key queries. Initialize is
 * called again until it returns 1, and m_nLoadingStep carries the progress between calls. The key
 * queries go through the application's first keypad and answer false without one.
 */
#include "app/GameState.h"

#include "app/GameApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/Keypad.h"
#include "engine/Profile.h"

#include <cstdio>

CGameState::CGameState(IGameApp* owner)
    : m_pGame(owner)
    , m_eState(STATE_LOADING)
    , m_nLoadingStep(0)
    , m_bProfile(false)
    , m_nFrameCounter(0)
{
}

CGameState::~CGameState()
{
}

int CGameState::Initialize()
{
    // The order differs from the slot order: state, textures, meshes, others, matrices, sounds.
    // A step that is not finished is tried again at the next call; later steps wait for it.
    while (m_nLoadingStep < kLoadingSteps) {
        int done = 0;
        switch (m_nLoadingStep) {
        case 0: done = InitiaState(); break;
        case 1: done = InitiaTexture(); break;
        case 2: done = InitiaMeshData(); break;
        case 3: done = InitiaOthers(); break;
        case 4: done = InitiaMatrix(); break;
        case 5: done = InitiaSound(); break;
        }
        // The counter stays put, so the next call runs this same step again; an unfinished step
        // must cope with being repeated.
        if (!done)
            return 0;
        ++m_nLoadingStep;
    }
    // A call after loading skips the loop and sets the running state again.
    m_eState = STATE_RUNNING;
    return 1;
}

void CGameState::DrawProfile(CGraphics* g)
{
    CProfile* profile = m_pGame ? m_pGame->GetProfile() : nullptr;
    if (!m_bProfile || !profile)
        return;
    CFont* font = m_pGame->GetFont(0);
    if (!font)
        return;
    int width = m_pGame->GetScreenWidth();
    // Narrow screens get a tighter list: at width 160 the rows lie at 20, 30, 40, at width 480 at
    // 40, 52, 64.
    int y = width < 200 ? 20 : 40;
    int step = width < 200 ? 10 : 12;
    font->SetFontColor(1);
    for (int i = 0; i < profile->GetCount(); ++i, y += step) {
        const CProfile::Section& s = profile->GetSection(i);
        char elapsed[16];
        std::snprintf(elapsed, sizeof elapsed, "%d", s.end - s.begin);
        font->DrawString(g, s.name, 5, y, 4);
        font->DrawString(g, elapsed, width - 30, y, 4);
    }
}

namespace {

CKeypad* MainKeypad()
{
    IGameApp* app = GameApp();
    return app ? app->GetKeypad(0) : nullptr;
}

} // namespace

bool CGameState::IsAnyKeyPressed()
{
    CKeypad* keypad = MainKeypad();
    return keypad && keypad->IsAnyKeyPressed();
}

bool CGameState::IsKeyPressed(int mask)
{
    CKeypad* keypad = MainKeypad();
    return keypad && keypad->IsKeyPressed(mask);
}

bool CGameState::IsKeyHold(int mask)
{
    CKeypad* keypad = MainKeypad();
    return keypad && keypad->IsKeyHold(mask);
}
