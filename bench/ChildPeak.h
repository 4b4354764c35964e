#pragma once
// The peak resident set of a program the benchmark starts, as that program alone held it. The
// kernel's figure for a child (wait4's ru_maxrss) also counts the memory the child held between
// its fork and its exec, a copy of the benchmark process itself; here the child's own peak
// (VmHWM) is read as it ends, while its memory still exists: the child is traced and stopped at
// its exit.

#include <string>
#include <vector>

// Runs `path` with `args` (args[0] is the program's name) and the extra environment entries
// ("NAME=value"), its output thrown away. The peak in kB, or -1 when it could not be started,
// did not stop at its end or did not exit with code 0.
long PeakRssOfProgram(const std::string& path, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {});
