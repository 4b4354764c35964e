#pragma once
// What the end-to-end match tests read back from the games and the host that served them: the
// multiplayer states and screens in the order a log gives them, and the frame records
// (GV_MP_FRAMES) the sending host and a showing device write, compared as the packing carries
// the values.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace gvtest {

// The numbers that follow each occurrence of the mark, in order ("[MP] state ").
inline std::vector<int> NumbersAfter(const std::string& log, const std::string& mark)
{
    std::vector<int> numbers;
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
        numbers.push_back(std::atoi(log.c_str() + at + mark.size()));
    return numbers;
}

// The line a game logs as it enters a screen.
inline std::string MenuLine(int id) { return "[CMenuFactory] menu " + std::to_string(id) + "\n"; }

// The screen a game's log shows last (-1 none yet).
inline int LastMenuInLog(const std::string& log)
{
    const std::vector<int> menus = NumbersAfter(log, "[CMenuFactory] menu ");
    return menus.empty() ? -1 : menus.back();
}

// The line holding the first occurrence of the text, from the text on ("" when absent).
inline std::string LineFrom(const std::string& log, const std::string& text)
{
    const std::size_t at = log.find(text);
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

// One frame record line: the sequence and the values after it.
struct FrameLine {
    uint32_t sequence = 0;
    std::vector<long> values;
};

// The lines of one writer (H host, C showing device, 1 / 2 a relay's line for that AID), by
// sequence.
inline std::map<uint32_t, FrameLine> ReadFrames(const std::string& path, char who)
{
    std::map<uint32_t, FrameLine> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 2 || line[0] != who || line[1] != ' ')
            continue;
        std::istringstream s(line.substr(2));
        FrameLine f;
        s >> f.sequence;
        long v;
        while (s >> v)
            f.values.push_back(v);
        // A line cut short by a stopped game is not a frame.
        if (f.values.size() == 4 + 22 * 7)
            lines[f.sequence] = f;
    }
    return lines;
}

inline long ClampValue(long v, long lo, long hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The host's frame as the packing carries it: each value within its field's range, the
// animation time in whole frames (512 each, up to 127), the mirror flag as 0 or 1.
inline std::vector<long> Quantised(const std::vector<long>& host)
{
    std::vector<long> q = host;
    q[0] = ClampValue(q[0], 0, 1440000);
    for (int i = 1; i <= 3; ++i)
        q[size_t(i)] = ClampValue(q[size_t(i)], -16384, 16383);
    for (int p = 0; p < 22; ++p) {
        long* b = &q[size_t(4 + 7 * p)];
        b[0] = ClampValue(b[0], -16000, 16000);
        b[1] = ClampValue(b[1], -64, 191);
        b[2] = ClampValue(b[2], -8180, 8180);
        b[4] = b[4] ? 1 : 0;
        b[5] = ClampValue(b[5], 0, 255);
        b[6] = ClampValue(b[6] >> 9, 0, 127) << 9;
    }
    return q;
}

// The frames a device showed exactly, joined with what the host sent under the same sequence.
struct FrameComparison {
    int compared = 0;
    int differing = 0;
    uint32_t firstDiffering = 0;
};

inline FrameComparison CompareFrames(const std::map<uint32_t, FrameLine>& sent, const std::map<uint32_t, FrameLine>& shown)
{
    FrameComparison c;
    for (const auto& [sequence, line] : shown) {
        const auto s = sent.find(sequence);
        if (s == sent.end())
            continue;
        ++c.compared;
        if (Quantised(s->second.values) != line.values && !c.differing++)
            c.firstDiffering = sequence;
    }
    return c;
}

} // namespace gvtest
