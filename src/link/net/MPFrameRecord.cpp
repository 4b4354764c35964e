/*
 * Writes open-play frames as text lines to a file that is opened at the first question or line, so
 * with no path set each write ends at a null check.
 */
#include "link/net/MPFrameRecord.h"

#include "platform/Log.h"

#include <cstdlib>

MPFrameRecord::MPFrameRecord()
{
    if (const char* path = std::getenv("GV_MP_FRAMES"))
        m_Path = path;
}

MPFrameRecord::~MPFrameRecord()
{
    if (m_pFile)
        std::fclose(m_pFile);
}

std::FILE* MPFrameRecord::File()
{
    // The attempt is marked before the open, so a path that cannot be opened gives one warning and
    // every later call returns null without trying again.
    if (!m_bTried) {
        m_bTried = true;
        if (!m_Path.empty()) {
            m_pFile = std::fopen(m_Path.c_str(), "w");
            if (!m_pFile)
                GV_LOG_WARN("[MP] cannot write the frame record \"%s\"", m_Path.c_str());
        }
    }
    return m_pFile;
}

bool MPFrameRecord::IsOn() { return File() != nullptr; }

void MPFrameRecord::Write(bool host, uint32_t sequence, const _MPM3Message_P_Playing& r)
{
    Write(host ? 'H' : 'C', sequence, r);
}

void MPFrameRecord::Write(char who, uint32_t sequence, const _MPM3Message_P_Playing& r)
{
    std::FILE* f = File();
    if (!f)
        return;
    std::fprintf(f, "%c %u %u %d %d %d", who, sequence, r.GetClock(), r.ballX, r.ballY, r.ballZ);
    // Seven values for each of 22 players follow the six leading ones, so a line holds 160 fields.
    for (const _MPM3PlayerBlock& p : r.player)
        std::fprintf(f, " %d %d %d %d %u %u %u", p.x, p.y, p.z, p.facing, unsigned(p.mirror), unsigned(p.action),
                     unsigned(p.time));
    std::fputc('\n', f);
    // Whole lines only: the other side of the test reads the file while the game runs.
    std::fflush(f);
}
