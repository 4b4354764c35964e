#pragma once
// A computer-against-computer friendly played by the application's match game state on the
// headless OpenGL ES context: the application object started as the entry unit starts it (see
// TestGame), the match set up in code as the quick match does, loaded through the six loading
// steps with the loading screen drawn, then stepped and drawn frame by frame.
//
//     gvtest::MatchWindow window(settings);
//     ASSERT_TRUE(window.Load()) << window.Error();
//     while (window.InMatch()) window.Frame(8, [&] { ... after each match tick ... });

#include "match/ComputerFriendly.h"
#include "platform/HeadlessGL.h"
#include "support/RenderShot.h"
#include "support/TestGame.h"

#include <functional>
#include <memory>
#include <string>

class CAIManager;
class CAnimationManager;
class CGame;
class CGSMatchPlaying;

namespace gvtest {

class MatchWindow {
public:
    explicit MatchWindow(const ComputerFriendlySettings& settings);
    ~MatchWindow();
    MatchWindow(const MatchWindow&) = delete;
    MatchWindow& operator=(const MatchWindow&) = delete;

    // Runs the application's frames until the match is loaded and running; false (see Error)
    // when it is not. The frame that finishes the loading runs the match's first update too
    // (onTick follows it when it ran a tick).
    bool Load(const std::function<void()>& onTick = {});
    const std::string& Error() const { return m_error; }

    // One drawn frame: the match state's update `updates` times (a watched match's speed), each
    // followed by onTick when it ran a tick of the match, then the frame drawn. false once the
    // match state has asked for another game state (the match is over or was left).
    bool Frame(int updates = 1, const std::function<void()>& onTick = {});
    // Frames until the predicate holds or the match ends; false when it did not hold. Only the
    // frame at which it holds is drawn whole: the frames on the way are drawn blind (see
    // BlindFrame.h).
    bool RunUntil(const std::function<bool()>& done, int maxFrames, int updates = 1);
    bool InMatch() const;

    CGame* Game() const { return m_app ? m_app->Game() : nullptr; }
    CAIManager* AI() const;
    CGSMatchPlaying* State() const;
    CAnimationManager* Renderer() const;
    // The picture of the last drawn frame as the window shows it.
    Picture Shot() const { return ReadLandscape(); }

private:
    bool Step(int updates, const std::function<void()>& onTick, bool blind, const std::function<bool()>& afterUpdates);
    // The application's paint and the window's swap; `picture` false draws the frame blind.
    void Paint(bool picture);

    CHeadlessGL m_gl;
    std::unique_ptr<TestGame> m_app;
    std::string m_error;
    bool m_lastPicture = true;
};

} // namespace gvtest
