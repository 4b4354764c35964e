#pragma once
// The game started as for a player (a fresh folder with the built packs and touch table), its
// menus built as the maker-logo state builds them, in a language, and the menu state entered, so a
// test drives the screens frame by frame with taps and keys as the player would. With a headless
// GL context made first (WithPictures), the screens can be drawn and read back.
//
//     gvtest::MenuWorld world(LANGUAGE_ENGLISH);
//     ASSERT_TRUE(world.Ready());
//     world.Enter(MENU_GAME_MODE);
//     world.Key(GvKey::Return);

#include "screens/menu/Menu.h"
#include "screens/menu/MenuFactory.h"
#include "platform/HeadlessGL.h"
#include "support/TestGame.h"

#include <functional>
#include <memory>
#include <string>

class CGame;
class CGSMatchPlaying;

namespace gvtest {

class MenuWorld {
public:
    enum Pictures { NO_PICTURES, WITH_PICTURES };

    // The game starts in a fresh folder, or in the given one (which outlives the world).
    explicit MenuWorld(int language = 0, Pictures pictures = NO_PICTURES, const std::string& folder = std::string());
    ~MenuWorld();

    bool Ready() const { return m_ready; }
    const std::string& Error() const { return m_error; }
    CGame* Game() const { return m_app->Game(); }
    CMenuFactory* Factory() const;
    CMenu* Current() const { return Factory()->GetCurMenu(); }
    int CurrentId() const { return Factory()->GetCurMenuID(); }
    template <typename T> T* Screen(int id) const { return dynamic_cast<T*>(Factory()->GetMenu(id)); }

    // Changes to a screen as a flow would (the previous screen and the factory mode as given).
    void Enter(int id, int item = 0);
    // Runs frames of the game (input, the menu's update, drawing).
    void Frames(int n = 1);
    // Frames until `done` holds, at most maxFrames; false when it did not hold. `before` runs
    // before each frame (the test's own keys; false stops the run, which then fails) and `after`
    // after it. For passing through a match to a situation: the frames on the way are drawn
    // blind (see BlindFrame.h), the one at which `done` holds whole. `done` is asked between a
    // frame's update and its drawing; when the drawing makes it hold, one more frame is run.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames, const std::function<bool()>& before = {},
                     const std::function<void()>& after = {});
    // A finger down on a landscape point for one frame and up the next; then the frames the click
    // effect needs to act.
    void Tap(int x, int y, int settle = 8);
    // The centre of an area of the current screen's list in force, by its name in the source.
    bool AreaCentre(const char* name, int& x, int& y) const;
    bool TapArea(const char* name, int settle = 8);
    // A finger down at (x0, y0), moved to (x1, y1) in equal steps over `frames` frames and let go
    // there; then the settle frames.
    void Drag(int x0, int y0, int x1, int y1, int frames, int settle = 8);
    // A key pressed and let go (a platform key code; one that makes text sends its text too, as
    // the platform does), then the frames a click needs.
    void Key(int key, int settle = 8);
    // Text typed on the keyboard as its layout makes it (UTF-8, shifted and accented letters as
    // they are), then the settle frames.
    void TypeText(const std::string& utf8, int settle = 1);
    // Enters the match game state and runs frames until the match is loaded; false when it does
    // not run then.
    bool EnterMatch() { return m_app->EnterMatch(); }
    // The current frame as the window shows it, saved as a PNG (WITH_PICTURES only).
    bool Shot(const std::string& path);

    // The match state while the game is in a match, else null.
    CGSMatchPlaying* Match() const;
    // A friendly from the title with Return alone, run to its first running frame, a first
    // match's offer to teach the controls declined; false when the match does not start.
    bool StartFriendly();
    // On from the walk-on into open play, the player's side kicking off with a pass, until a
    // second of it has run; false when open play does not come.
    bool PlayIntoOpenPlay();

private:
    std::unique_ptr<CHeadlessGL> m_gl;
    std::unique_ptr<TestGame> m_app;
    bool m_ready = false;
    std::string m_error;
    bool m_lastPicture = true;
};

} // namespace gvtest
