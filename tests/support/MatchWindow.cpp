#include "support/MatchWindow.h"

#include "support/BlindFrame.h"

#include "match/AIManager.h"
#include "match/TeamManager.h"
#include "view/AnimationManager.h"
#include "screens/match/GSMatchPlaying.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "engine/Keypad.h"
#include "engine/Touchpad.h"

#include <GLES/gl.h>

namespace gvtest {

MatchWindow::MatchWindow(const ComputerFriendlySettings& settings)
{
    if (!m_gl.Create()) {
        m_error = m_gl.GetError();
        return;
    }
    m_app = std::make_unique<TestGame>();
    if (!m_app->Started()) {
        m_error = "the application did not start";
        return;
    }
    m_app->Game()->StartQuickMatch(settings);
}

MatchWindow::~MatchWindow()
{
    m_app.reset();
}

CAIManager* MatchWindow::AI() const { return Game() ? Game()->GetAIManager() : nullptr; }

CGSMatchPlaying* MatchWindow::State() const
{
    CGame* game = Game();
    if (!game || game->GetCurrenGameState() != CGameState::GS_MATCH)
        return nullptr;
    return static_cast<CGSMatchPlaying*>(game->GetCurrenState());
}

CAnimationManager* MatchWindow::Renderer() const
{
    return AI() ? dynamic_cast<CAnimationManager*>(AI()->GetAnimationManager()) : nullptr;
}

bool MatchWindow::InMatch() const
{
    CGame* game = Game();
    return game && game->GetCurrenGameState() == CGameState::GS_MATCH &&
           game->GetRequestedGameState() == CGameState::GS_NONE;
}

bool MatchWindow::Load(const std::function<void()>& onTick)
{
    CGame* game = Game();
    if (!game)
        return false;
    CTeamManager* tm = AI()->GetTeamManager();
    for (int frame = 0; frame < 1000; ++frame) {
        const int before = tm->m_ShareStatus.tickCounter;
        game->Update();
        if (onTick && tm->m_ShareStatus.tickCounter != before)
            onTick();
        // Only the frame that shows the loaded match is looked at: the loading screen's frames
        // before it are drawn blind (see BlindFrame.h).
        CGSMatchPlaying* state = State();
        const bool loaded = state && !state->HasLoadingFailed() && state->GetState() == CGameState::STATE_RUNNING;
        Paint(loaded);
        state = State();
        if (!state) {
            if (frame > 0) {
                m_error = "the match state was left while loading";
                return false;
            }
            continue;
        }
        if (state->HasLoadingFailed()) {
            m_error = "a loading step failed";
            return false;
        }
        if (state->GetState() == CGameState::STATE_RUNNING)
            return true;
    }
    m_error = "the match did not load in 1000 frames";
    return false;
}

void MatchWindow::Paint(bool picture)
{
    m_lastPicture = picture;
    PaintGameFrame(Game(), picture);
    // The frame ends as the window's swap ends it.
    glFinish();
}

bool MatchWindow::Frame(int updates, const std::function<void()>& onTick)
{
    return Step(updates, onTick, false, {});
}

bool MatchWindow::Step(int updates, const std::function<void()>& onTick, bool blind,
                       const std::function<bool()>& afterUpdates)
{
    CGame* game = Game();
    CGSMatchPlaying* state = State();
    if (!game || !state || !InMatch())
        return false;
    CTeamManager* tm = AI()->GetTeamManager();
    // The frame's input, as the application's update takes it.
    if (CKeypad* keypad = game->GetKeypad())
        keypad->Update();
    if (CTouchpad* touchpad = game->GetTouchpad())
        touchpad->Update(float(g_mouseX), float(g_mouseY), g_bMousePressed);
    // As the application: a menu over the match takes one update a frame.
    if (state->GetState() == CGameState::STATE_UNDER_MENU)
        updates = 1;
    for (int i = 0; i < updates && InMatch(); ++i) {
        const int before = tm->m_ShareStatus.tickCounter;
        state->Update();
        state->AdvanceFrameCounter();
        if (onTick && tm->m_ShareStatus.tickCounter != before)
            onTick();
        if (state->GetState() != CGameState::STATE_RUNNING)
            break;
    }
    if (!InMatch())
        return false;
    // A frame under a menu may capture the picture of the match behind it: always drawn whole.
    Paint(!blind || state->GetState() != CGameState::STATE_RUNNING || (afterUpdates && afterUpdates()));
    return true;
}

bool MatchWindow::RunUntil(const std::function<bool()>& done, int maxFrames, int updates)
{
    // The frames on the way are drawn blind; the one at which the predicate holds is drawn
    // whole, so that a picture taken then is the window's. The predicate is asked after the
    // frame's updates, before its drawing; when the drawing itself makes it hold (a replay ends,
    // the camera settles) that frame was blind, and one more frame is played and drawn whole.
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done() && m_lastPicture)
            return true;
        if (!Step(updates, {}, true, done))
            return false;
    }
    return done();
}

} // namespace gvtest
