#include "link/net/MPFrameRecord.h"

#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>

namespace MPFrameRecord {

namespace {

std::FILE* File()
{
    static bool s_tried = false;
    static std::FILE* s_file = nullptr;
    if (!s_tried) {
        s_tried = true;
        const char* path = std::getenv("GV_MP_FRAMES");
        if (path && *path) {
            s_file = std::fopen(path, "w");
            if (!s_file)
                GV_LOG_WARN("[MP] cannot write the frame record \"%s\"", path);
        }
    }
    return s_file;
}

} // namespace

bool IsOn() { return File() != nullptr; }

void Write(bool host, uint32_t sequence, const _MPM3Message_P_Playing& r) { Write(host ? 'H' : 'C', sequence, r); }

void Write(char who, uint32_t sequence, const _MPM3Message_P_Playing& r)
{
    std::FILE* f = File();
    if (!f)
        return;
    std::fprintf(f, "%c %u %u %d %d %d", who, sequence, r.GetClock(), r.ballX, r.ballY, r.ballZ);
    for (const _MPM3PlayerBlock& p : r.player)
        std::fprintf(f, " %d %d %d %d %u %u %u", p.x, p.y, p.z, p.facing, unsigned(p.mirror), unsigned(p.action),
                     unsigned(p.time));
    std::fputc('\n', f);
    // Whole lines only: the other side of the test reads the file while the game runs.
    std::fflush(f);
}

} // namespace MPFrameRecord
