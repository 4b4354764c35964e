#pragma once
// The match server (gvrelay) started by a test inside the network namespace the calling thread
// is in, with its standard output and error kept in a file: the relay's own record of what it
// did, which the test reads while it runs.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace gvtest {

class RelayProcess {
public:
    ~RelayProcess() { Stop(); }
    // Starts it with the arguments (after --data) and extra environment entries ("NAME=value");
    // true once it waits for players.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
    {
        char name[] = "/tmp/gvrelay-test-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            return false;
        m_log = name;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            for (const std::string& e : env)
                ::putenv(::strdup(e.c_str()));
            std::vector<std::string> all = {std::string(GV_BINARY_DIR) + "/tools/gvrelay", "--data", GV_GAME_DIR};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fd);
        return m_pid > 0 && WaitForLog("waiting for players", 30000);
    }
    std::string Log() const
    {
        std::ifstream in(m_log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int CountInLog(const std::string& text) const
    {
        const std::string log = Log();
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    // Waits until the record holds the text at least `times` times.
    bool WaitForLog(const std::string& text, int timeoutMs, int times = 1)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (CountInLog(text) >= times)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The exit code, or -1 when it is still running after the wait (it is then killed).
    int Wait(int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (m_pid > 0 && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Stop();
        return -1;
    }
    void Stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        if (!m_log.empty())
            ::unlink(m_log.c_str());
        m_log.clear();
    }

private:
    pid_t m_pid = -1;
    std::string m_log;
};

} // namespace gvtest
