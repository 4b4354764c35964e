#include "support/GameProcess.h"

#include "platform/alloc/Alloc.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Display numbers are shared by the whole machine, network namespaces or not: an X server
// listens both on an abstract socket (one per network namespace) and on the file
// /tmp/.X11-unix/X<n> (one for the machine), and names its compiled keymap after its number.
// Left to pick a free number itself, every server started inside a private network finds :0
// free there, takes the socket file from the one before and shares its keymap file, so a client
// that reaches a server through the file (a game in another namespace) meets another test's
// server, and a server can die loading a keymap half written by another. Each server of the
// tests therefore takes a number of its own, held by a lock on a claim file for as long as the
// server runs; the lock goes with the process, however it ends.
// (A test of a game without a display uses :999, above them.)
constexpr int kFirstDisplay = 100;
constexpr int kLastDisplay = 899;

// True when a live server answers on the display's socket file, or another server's lock file
// names the display.
bool DisplayInUse(int display)
{
    const std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
    if (::access(lock.c_str(), F_OK) == 0)
        return true;
    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(display);
    if (::access(socketPath.c_str(), F_OK) != 0)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
    const bool live = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return live;
}

// The first display number after `after` that this process could lock and no server uses; -1
// when there is none. *lockFd holds the lock.
int ClaimDisplay(int after, int* lockFd)
{
    for (int n = std::max(after + 1, kFirstDisplay); n <= kLastDisplay; ++n) {
        const std::string path = "/tmp/.gvtest-display-" + std::to_string(n);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && !DisplayInUse(n)) {
            *lockFd = fd;
            return n;
        }
        ::close(fd);
    }
    return -1;
}

} // namespace

XvfbServer::~XvfbServer()
{
    Stop();
}

bool XvfbServer::Start(int width, int height)
{
    if (!FindProgram("Xvfb")) {
        m_error = "Xvfb is not installed";
        return false;
    }
    // A number claimed here may still be refused by the server (one of another kind on it): the
    // next one is tried.
    int display = kFirstDisplay - 1;
    for (int attempt = 0; attempt < 8; ++attempt) {
        display = ClaimDisplay(display, &m_claimFd);
        if (display < 0) {
            m_error = "no free display number";
            return false;
        }
        if (StartOn(display, width, height))
            return true;
    }
    return false;
}

bool XvfbServer::StartOn(int display, int width, int height)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        m_error = "pipe failed";
        return false;
    }
    // The server writes its number to the descriptor once it listens.
    std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: the server would otherwise reset whenever its last client leaves, and a client that
    // connects during the reset waits for ever for its greeting.
    std::vector<std::string> args = {"Xvfb", ":" + std::to_string(display), "-displayfd", fd, "-screen", "0", screen,
                                     "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        m_pid = -1;
        m_error = "cannot start Xvfb";
        return false;
    }
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty()) {
        Stop();
        m_error = "Xvfb did not start on display :" + std::to_string(display);
        return false;
    }
    m_display = ":" + number;
    return true;
}

void XvfbServer::Stop()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status;
        ::waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
    if (m_claimFd >= 0)
        ::close(m_claimFd);
    m_claimFd = -1;
}

GameProcess::GameProcess()
{
    char pattern[] = "/tmp/gvplay-XXXXXX";
    if (::mkdtemp(pattern))
        m_folder = pattern;
    m_logPath = m_folder + "/stdout.log";
    for (const auto& entry : fs::directory_iterator(GV_GAME_DIR)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("gvb_", 0) == 0 || name == "res_new_db.pak" || name == "REPLAY_UPLOAD.REC")
            continue;
        fs::copy(entry.path(), fs::path(m_folder) / name, fs::copy_options::recursive);
    }
}

GameProcess::~GameProcess()
{
    if (Running()) {
        ::kill(m_pid, SIGKILL);
        Wait(5000);
    }
    if (!m_folder.empty())
        fs::remove_all(m_folder);
}

bool GameProcess::Start(const std::string& display, const std::vector<std::string>& env)
{
    // The entries given replace inherited ones of the same name.
    auto given = [&](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        for (const std::string& e : env) {
            if (e.rfind(name, 0) == 0)
                return true;
        }
        return false;
    };
    // Inherited entries the game always gets from here instead: the display, the locale, and the
    // defaults set below.
    static const char* const kSetHere[] = {"DISPLAY=",        "LC_ALL=",          "LANG=",
                                           "LC_MESSAGES=",    "SDL_AUDIODRIVER=", "GV_LOG=",
                                           "GV_SCALE=",       "GV_ALLOC_PATTERN=", "GV_QUICK_START="};
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        const bool setHere = std::any_of(std::begin(kSetHere), std::end(kSetHere),
                                         [&](const char* name) { return s.rfind(name, 0) == 0; });
        if (setHere || given(s))
            continue;
        entries.push_back(s);
    }
    entries.push_back("DISPLAY=" + display);
    // Entries the game gets unless the test gives its own of the same name.
    auto byDefault = [&](const std::string& entry) {
        if (!given(entry))
            entries.push_back(entry);
    };
    // Silent unless the test picks an audio driver of its own.
    byDefault("SDL_AUDIODRIVER=dummy");
    // The game-state lines the tests wait for are info lines of the log, quiet by default.
    byDefault("GV_LOG=info");
    // The window at 1x, whatever the screen, so pictures and click positions are those of the
    // game's own 480 x 320.
    byDefault("GV_SCALE=1");
    // The logo and the splash only as long as their work takes ("GV_QUICK_START=0" for the tests
    // of the start itself).
    byDefault("GV_QUICK_START=1");
    // A test program that fills new memory with a pattern has the game fill too.
    if (gvalloc::FillsNewMemory())
        entries.push_back("GV_ALLOC_PATTERN=1");
    for (const std::string& e : env)
        entries.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string exe = m_folder + "/goalvex";
    char* argv[] = {exe.data(), nullptr};
    m_exited = false;
    if (m_netFd >= 0)
        return StartIsolated(exe, argv, envp);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int rc = posix_spawn(&m_pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_pid = -1;
        return false;
    }
    return true;
}

void GameProcess::SetNamespaces(int networkNamespaceFd, const std::string& hostName)
{
    m_netFd = networkNamespaceFd;
    m_hostName = hostName;
}

bool GameProcess::StartIsolated(const std::string& exe, char** argv, std::vector<char*>& envp)
{
    const int log = ::open(m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(log);
        return false;
    }
    if (pid == 0) {
        // Only system calls from here to exec: the parent may have threads.
        ::dup2(log, 1);
        ::dup2(log, 2);
        auto fail = [](const char* what) {
            const char* why = std::strerror(errno);
            (void)!::write(2, what, std::strlen(what));
            (void)!::write(2, ": ", 2);
            (void)!::write(2, why, std::strlen(why));
            (void)!::write(2, "\n", 1);
            ::_exit(126);
        };
        if (::setns(m_netFd, CLONE_NEWNET) != 0)
            fail("[GameProcess] setns(network)");
        if (::unshare(CLONE_NEWUTS) != 0)
            fail("[GameProcess] unshare(UTS)");
        if (::sethostname(m_hostName.data(), m_hostName.size()) != 0)
            fail("[GameProcess] sethostname");
        ::execve(exe.c_str(), argv, envp.data());
        fail("[GameProcess] execve");
    }
    ::close(log);
    m_pid = pid;
    return true;
}

std::string GameProcess::Log() const
{
    std::ifstream in(m_logPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool GameProcess::WaitForLog(const std::string& text, int timeoutMs, int times)
{
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        if (CountInLog(text) >= times)
            return true;
        if (!Running())
            return CountInLog(text) >= times;
        SleepMs(50);
    }
    return false;
}

int GameProcess::CountInLog(const std::string& text) const
{
    const std::string log = Log();
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++n;
    return n;
}

void GameProcess::Signal(int sig)
{
    if (Running())
        ::kill(m_pid, sig);
}

bool GameProcess::Running()
{
    if (m_pid <= 0 || m_exited)
        return false;
    int status;
    pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
        m_exited = true;
        m_status = status;
        return false;
    }
    return r == 0;
}

int GameProcess::Wait(int timeoutMs)
{
    for (int waited = 0; Running(); waited += 20) {
        if (waited > timeoutMs) {
            ::kill(m_pid, SIGKILL);
            int status;
            ::waitpid(m_pid, &status, 0);
            m_exited = true;
            return -1;
        }
        SleepMs(20);
    }
    if (!m_exited)
        return -1;
    if (WIFEXITED(m_status))
        return WEXITSTATUS(m_status);
    if (WIFSIGNALED(m_status))
        return 128 + WTERMSIG(m_status);
    return -1;
}

int GameProcess::RunWithDisplay(const std::string& display, const std::string& command)
{
    // xdotool's --sync waits for ever for a window that never comes (a game that has ended): the
    // command is bounded, so such a test fails with the game's log instead of hanging until the
    // test runner kills it with nothing to show.
    std::string quoted = "'";
    for (char c : command)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    std::string line = "DISPLAY=" + display + " timeout -k 5 " + std::to_string(kCommandLimitS) + " sh -c " + quoted;
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int GameProcess::KeyInWindow(const std::string& display, const std::string& key)
{
    return RunWithDisplay(display, "xdotool search --sync --name '^Goalvex 2010$' windowfocus --sync key " + key +
                                       " >/dev/null 2>&1");
}

int GameProcess::ClickInWindow(const std::string& display, int x, int y)
{
    return RunWithDisplay(display, "xdotool search --sync --name '^Goalvex 2010$' " + MoveTo(x, y) +
                                       " click 1 >/dev/null 2>&1");
}

std::string GameProcess::MoveTo(int x, int y)
{
    const std::string to = std::to_string(x) + " " + std::to_string(y);
    return "mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y + 1) + " mousemove --window %1 --sync " +
           to;
}

std::string RunCommand(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    *status = pclose(pipe);
    return out;
}
