/*
 * Runs the whole game inside a test and steps it by hand: a frame is one update and one paint, and
 * input is set through the pointer globals or the game's key and text events before the frame that
 * is to see it. The constructor brings the game up to the menu state, or sets m_error and leaves
 * m_ready false; after an early failure there may be no game behind Game(), so Ready() is asked
 * first. The match helpers rest on FramesUntil, which runs towards a condition and draws the way
 * there blind when there is a GL context.
 */
#include "screens/menu/MenuWorld.h"

#include "competition/Tournament.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "platform/PlatformEvent.h"
#include "screens/match/GSMatchPlaying.h"
#include "screens/menu/MenuIds.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "support/BlindFrame.h"
#include "support/RenderShot.h"

#include <cstdlib>
#include <filesystem>

namespace gvtest {

MenuWorld::MenuWorld(int language, Pictures pictures, const std::string& folder)
{
    if (pictures == WITH_PICTURES) {
        m_gl = std::make_unique<CHeadlessGL>();
        if (!m_gl->Create()) {
            m_error = std::string("no headless GL: ") + m_gl->GetError();
            return;
        }
    }
    // The C library's generator as a game process starts with it, whatever the tests before
    // drew: a world's draws (teams, results, the set-up's form, ground and weather, the matches'
    // seeds) do not hang on the order the tests run in.
    std::srand(1);
    m_app = std::make_unique<TestGame>(folder);
    if (!m_app->Started()) {
        m_error = "the game did not start";
        return;
    }
    CGame* game = Game();
    game->SetLanguageIndex(language);
    game->GetTournament()->SetLanguage(char(language));
    StringInGame::Load(language);
    // As the maker-logo state builds the menus.
    CMenuFactory* factory = new CMenuFactory(game, game->GetM3DDevice2());
    game->SetMenuFactory(factory);
    factory->LoadResource();
    game->InitFont();
    // Loading goes in steps, repeated until the factory returns 0; the menu state is entered after
    // that, with the screens built.
    while (factory->LoadMenus(-1) != 0) {
    }
    factory->UpdateSelectFrameAnimation();
    m_app->EnterState(CGameState::GS_MENU);
    // Bounded to five updates, so a state that stays in loading cannot hang the test.
    for (int i = 0; i < 5 && game->GetCurrenState() && game->GetCurrenState()->GetState() == CGameState::STATE_LOADING; ++i)
        game->Update();
    // The pointer globals outlive a world, so a press left by an earlier test must not reach this
    // one's first frame.
    g_bMousePressed = false;
    m_ready = game->GetCurrenGameState() == CGameState::GS_MENU;
    if (!m_ready)
        m_error = "the menu state was not entered";
}

MenuWorld::~MenuWorld()
{
    g_bMousePressed = false;
    // The game goes first, while the GL context it drew with still exists.
    m_app.reset();
    m_gl.reset();
}

CMenuFactory* MenuWorld::Factory() const { return Game()->GetMenuFactory(); }

void MenuWorld::Enter(int id, int item) { Factory()->ChangeMenu(id, item, 0); }

void MenuWorld::Frames(int n)
{
    for (int i = 0; i < n; ++i) {
        Game()->Update();
        Game()->Paint();
    }
    if (n > 0)
        m_lastPicture = true;
}

bool MenuWorld::FramesUntil(const std::function<bool()>& done, int maxFrames, const std::function<bool()>& before,
                            const std::function<void()>& after)
{
    // The condition is asked before the first frame too, so nothing runs if it already holds and
    // the last frame was drawn whole. If that frame was blind, one more is run to get a picture.
    for (int i = 0; i < maxFrames; ++i) {
        if (done() && m_lastPicture)
            return true;
        if (before && !before())
            return false;
        Game()->Update();
        // Without a GL context this is true at once, and `done` is not asked between update and
        // paint.
        const bool picture = !m_gl || done();
        PaintGameFrame(Game(), picture);
        m_lastPicture = picture;
        if (after)
            after();
    }
    return done();
}

CGSMatchPlaying* MenuWorld::Match() const
{
    return Game()->GetCurrenGameState() == CGameState::GS_MATCH ? static_cast<CGSMatchPlaying*>(Game()->GetCurrenState())
                                                                : nullptr;
}

bool MenuWorld::StartFriendly()
{
    Enter(MENU_MAIN);
    // A Return takes ten frames: one pressed, one released, eight to settle. The seventh takes
    // two, so the wait for the match starts right after it.
    for (int i = 0; i < 7; ++i)
        Key(GvKey::Return, i == 6 ? 0 : 8);
    if (!FramesUntil([&] { return Match() && Match()->GetState() == CGameState::STATE_RUNNING; }, 1500))
        return false;
    if (Game()->GetAIManager()->GetDevice()->IsFirstMatchTutorial())
        Match()->LeaveFirstMatchTutorial();
    return !Game()->GetAIManager()->GetDevice()->IsFirstMatchTutorial();
}

bool MenuWorld::PlayIntoOpenPlay()
{
    const _TeamShareStatus& s = Game()->GetAIManager()->GetTeamManager()->m_ShareStatus;
    // Both lambdas read the live status through the reference. The frames Key runs inside `before`
    // are not counted in the 6000.
    return FramesUntil([&] { return s.matchState == MATCH_STATE_OPENPLAY && s.ticksInState > 60; }, 6000, [&] {
        if (s.matchState == MATCH_STATE_KICKOFF && s.ticksInState > 30)
            Key('j', 0);
        return true;
    });
}

void MenuWorld::Tap(int x, int y, int settle)
{
    g_mouseX = x;
    g_mouseY = y;
    g_bMousePressed = true;
    Frames(1);
    g_bMousePressed = false;
    Frames(1 + settle);
}

void MenuWorld::Drag(int x0, int y0, int x1, int y1, int frames, int settle)
{
    g_mouseX = x0;
    g_mouseY = y0;
    g_bMousePressed = true;
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
        // Multiplying before dividing puts the last step exactly on the end: 100 to 200 over 4
        // frames gives 125, 150, 175, 200.
        g_mouseX = x0 + (x1 - x0) * i / frames;
        g_mouseY = y0 + (y1 - y0) * i / frames;
        Frames(1);
    }
    g_bMousePressed = false;
    Frames(1 + settle);
}

bool MenuWorld::AreaCentre(const char* name, int& x, int& y) const
{
    CMenu* menu = Current();
    if (!menu)
        return false;
    const MenuLayoutEntry* e = Factory()->GetLayout().Find(CurrentId(), menu->GetTouchVariant(), name);
    // A name may also belong to an entry that is not a touch area; that counts as not found.
    if (!e || e->kind != MenuLayoutEntry::KIND_AREA)
        return false;
    x = e->x + e->w / 2;
    y = e->y + e->h / 2;
    return true;
}

bool MenuWorld::TapArea(const char* name, int settle)
{
    int x = 0, y = 0;
    if (!AreaCentre(name, x, y))
        return false;
    Tap(x, y, settle);
    return true;
}

void MenuWorld::Key(int key, int settle)
{
    Game()->KeyEvent(key, true);
    // A key that makes text sends it too, as the platform does after the key's press.
    if (key >= ' ' && key < 127) {
        const char text[2] = {char(key), 0};
        Game()->TextEvent(text);
    }
    Frames(1);
    Game()->KeyEvent(key, false);
    Frames(1 + settle);
}

void MenuWorld::TypeText(const std::string& utf8, int settle)
{
    Game()->TextEvent(utf8.c_str());
    Frames(1 + settle);
}

bool MenuWorld::Shot(const std::string& path)
{
    if (!m_gl)
        return false;
    // Draws a fresh whole frame to read back, so the game moves on by one frame with each shot.
    Frames(1);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return SavePng(ReadLandscape(), path);
}

} // namespace gvtest
