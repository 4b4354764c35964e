#pragma once
// Helpers for end-to-end tests: a private X server (Xvfb on a free display) and the game run
// from a temporary copy of the game folder, with its standard output and error collected in a log
// file.
//
//     XvfbServer x;
//     if (!x.Start()) GTEST_SKIP() << x.Error();
//     GameProcess game;
//     ASSERT_TRUE(game.Start(x.Display(), {"LC_ALL=C"}));
//     ASSERT_TRUE(game.WaitForLog("[CGame] game state 1", 30000));
//     game.Signal(SIGTERM);
//     EXPECT_EQ(game.Wait(10000), 0);

#include <string>
#include <sys/types.h>
#include <vector>

// Runs a shell command line; its standard output, and pclose's status in *status (-1 when it
// could not start).
std::string RunCommand(const std::string& command, int* status);

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts Xvfb on a display number no other server of the machine uses, in whatever network
    // namespace; false (see Error) when it is not installed or fails.
    bool Start(int width = 800, int height = 600);
    void Stop();
    // ":N"
    const std::string& Display() const { return m_display; }
    const std::string& Error() const { return m_error; }

private:
    bool StartOn(int display, int width, int height);

    pid_t m_pid = -1;
    int m_claimFd = -1;
    std::string m_display;
    std::string m_error;
};

class GameProcess {
public:
    // A temporary copy of the game folder (save files left out), removed by the destructor.
    GameProcess();
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    const std::string& Folder() const { return m_folder; }

    // Runs the game (from the next Start) inside the network namespace the descriptor names and
    // in a UTS namespace of its own whose host name is hostName, so two games on one machine
    // each sit on their own network and answer to their own name. The descriptor stays the
    // caller's. A game that cannot enter them does not start (its log says why).
    void SetNamespaces(int networkNamespaceFd, const std::string& hostName);

    // Starts the game of the copy on the display with extra environment entries ("NAME=value");
    // SDL's dummy audio driver, the log at info level (GV_LOG=info, so the game-state lines are
    // written), the window at 1x (GV_SCALE=1) and the logo and the splash held only as long as
    // their work takes (GV_QUICK_START=1) unless the entries name others ("GV_SCALE=" lets the
    // desktop decide, "GV_QUICK_START=0" shows the start as a player sees it).
    bool Start(const std::string& display, const std::vector<std::string>& env = {});
    // Waits until the log holds the text (at least `times` times); false on time-out or when the
    // game ended first.
    bool WaitForLog(const std::string& text, int timeoutMs, int times = 1);
    // How many times the log holds the text.
    int CountInLog(const std::string& text) const;
    std::string Log() const;
    void Signal(int sig);
    // Waits for the game to end: its exit code, 128 + the signal when killed, -1 on time-out
    // (the game is then killed).
    int Wait(int timeoutMs);
    bool Running();

    // Runs a command line with DISPLAY set; its exit code, 124 when it ran past kCommandLimitS
    // seconds and was stopped.
    static constexpr int kCommandLimitS = 120;
    static int RunWithDisplay(const std::string& display, const std::string& command);
    // A key (an xdotool key name) pressed and let go in the game's window, and a click of the
    // left button at (x, y) of the window; xdotool's exit code.
    static int KeyInWindow(const std::string& display, const std::string& key);
    static int ClickInWindow(const std::string& display, int x, int y);
    // The xdotool words that move the pointer to (x, y) of the window found as %1 and wait until
    // it is there. A synchronous move to where the pointer already is waits some 15 s for a
    // motion that never comes, so the pointer first steps one pixel aside without waiting.
    static std::string MoveTo(int x, int y);

private:
    bool StartIsolated(const std::string& exe, char** argv, std::vector<char*>& envp);

    std::string m_folder;
    std::string m_logPath;
    int m_netFd = -1;
    std::string m_hostName;
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_exited = false;
};
