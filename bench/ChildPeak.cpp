/*
 * Measures another program's memory peak by forking, running it under ptrace and reading /proc at
 * its last stop. The parent loops on waitpid: the first SIGTRAP marks the exec, where exit tracing
 * is switched on, and the later exit event is where the peak is read. Other signals are passed on
 * to the child. The figure counts only if the child then exits with 0.
 */
#include "ChildPeak.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long ReadPeakKb(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    long peak = -1;
    if (FILE* f = std::fopen(path, "r")) {
        char line[256];
        // For a line such as "VmHWM:    5120 kB", strtol skips the blanks and stops before the
        // unit, giving 5120. Without such a line the result stays -1.
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                peak = std::strtol(line + 6, nullptr, 10);
        std::fclose(f);
    }
    return peak;
}

} // namespace

long PeakRssOfProgram(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        // Stops at the exec, where the parent asks to be told of the exit as well.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            std::_Exit(126);
        ::execv(path.c_str(), argv.data());
        // _Exit skips the exit handlers and stream buffers copied from the parent. 127, like 126
        // above, is nonzero, so the parent returns -1.
        std::_Exit(127);
    }
    long peak = -1;
    int status = 0;
    bool execSeen = false;
    while (::waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        if (!WIFSTOPPED(status))
            continue;
        // Stays 0 at the exec stop: a SIGTRAP delivered there would by default kill the child.
        int deliver = 0;
        const int event = status >> 16;
        if (event == PTRACE_EVENT_EXIT) {
            peak = ReadPeakKb(pid);
        } else if (!execSeen && WSTOPSIG(status) == SIGTRAP) {
            // The stop at the exec: from here on only the exit stops it.
            execSeen = true;
            ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(long(PTRACE_O_TRACEEXIT)));
        } else {
            deliver = WSTOPSIG(status);
        }
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(long(deliver)));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return peak;
}
