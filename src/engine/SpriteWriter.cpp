/*
 * Collects modules, frames and animations in memory, then turns them into one little-endian byte
 * image. Each Add call appends to its list and returns the entry's index, which later placements
 * and steps use to refer to it. Those indexes are checked only in Build, so a frame may name an
 * entry that is added afterwards. Build leaves the lists unchanged and writes the tables in a
 * fixed order: header, modules, placements, frames with their rectangles, steps, animations. When
 * it returns false, the output holds only the bytes written up to the failure.
 */
#include "engine/SpriteWriter.h"

#include "engine/ASprite.h"

#include <algorithm>

namespace {

// Keeps the low eight bits, so a negative value is stored in two's complement: -3 becomes 253.
void Put8(std::vector<uint8_t>& out, int v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

void Put16(std::vector<uint8_t>& out, int v)
{
    Put8(out, v);
    Put8(out, v >> 8);
}

bool Fits16(int v)
{
    return v >= -32768 && v <= 32767;
}

// Returns false in every case, so a check can give its reason and leave in one statement; a null
// error drops the reason.
bool Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

int CSpriteWriter::AddModule(int x, int y, int w, int h)
{
    m_Modules.push_back({x, y, w, h});
    return static_cast<int>(m_Modules.size()) - 1;
}

int CSpriteWriter::AddFrame(const Frame& frame)
{
    m_Frames.push_back(frame);
    return static_cast<int>(m_Frames.size()) - 1;
}

int CSpriteWriter::AddModuleFrame(int module)
{
    Frame f;
    f.placements.push_back({module, 0, 0, 0, false});
    return AddFrame(f);
}

int CSpriteWriter::AddAnimation(const std::vector<Step>& steps)
{
    m_Anims.push_back(steps);
    return static_cast<int>(m_Anims.size()) - 1;
}

bool CSpriteWriter::Build(std::vector<uint8_t>& out, std::string* error) const
{
    out.clear();
    size_t placements = 0;
    for (const Frame& f : m_Frames)
        placements += f.placements.size();
    size_t steps = 0;
    for (const auto& a : m_Anims)
        steps += a.size();
    // Placements and steps stop at 0x7FFF because the running start indexes below are written in
    // 16 bits. The 1024 frames match the ten-bit index of a placement.
    if (m_Modules.size() > 0xFFFF || placements > 0x7FFF || m_Frames.size() > 1024 || steps > 0x7FFF
        || m_Anims.size() > 0xFFFF)
        return Fail(error, "too many modules, frames, placements or animations");

    Put16(out, ASprite::VERSION);
    const uint32_t flags = ASprite::BS_MODULE_SIZES | ASprite::BS_MODULE_POSITIONS | ASprite::BS_FMODULES_6BYTES;
    Put16(out, flags & 0xFFFF);
    Put16(out, flags >> 16);
    Put16(out, static_cast<int>(m_Modules.size()));
    for (const Module& m : m_Modules) {
        if (!Fits16(m.x) || !Fits16(m.y) || m.w < 0 || m.h < 0 || m.w > 32767 || m.h > 255)
            return Fail(error, "module rectangle out of range");
        Put16(out, m.x);
        Put16(out, m.y);
        Put16(out, m.w);
        Put16(out, m.h);
    }

    Put16(out, static_cast<int>(placements));
    for (const Frame& f : m_Frames) {
        for (const Placement& p : f.placements) {
            const size_t limit = p.isFrame ? m_Frames.size() : m_Modules.size();
            // Ten bits hold the index, so only the first 1024 modules can be placed, even when the
            // module table is longer.
            if (p.index < 0 || static_cast<size_t>(p.index) >= limit || p.index > 1023)
                return Fail(error, "placement index out of range");
            if (!Fits16(p.x) || !Fits16(p.y))
                return Fail(error, "placement offset out of range");
            Put8(out, p.index & 0xFF);
            Put16(out, p.x);
            Put16(out, p.y);
            // The last byte shares its bits: flags in the low four, the frame mark, and index bits
            // 8 and 9 at the top. Index 700 (0x2BC) is stored as 0xBC above, with 2 << 6 = 128
            // added here.
            Put8(out, (p.flags & 0xF) | (p.isFrame ? ASprite::FLAG_FRAME : 0) | ((p.index >> 8) << 6));
        }
    }

    Put16(out, static_cast<int>(m_Frames.size()));
    int first = 0;
    for (const Frame& f : m_Frames) {
        if (f.placements.size() > 255)
            return Fail(error, "too many placements in a frame");
        Put8(out, static_cast<int>(f.placements.size()));
        Put8(out, 0);
        // Start of this frame's run in the shared placement table: frames of 3, 2 and 4 placements
        // start at 0, 3 and 5. The placements must therefore be written in the same frame order.
        Put16(out, first);
        first += static_cast<int>(f.placements.size());
    }
    for (const Frame& f : m_Frames) {
        int x = f.x, y = f.y, w = f.w, h = f.h;
        // A zero width replaces the whole rectangle, including any x, y and h given. Nested frames
        // add nothing to the union, so a frame made only of them, or an empty one, gets 0, 0, 0,
        // 0.
        if (w == 0) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            bool any = false;
            for (const Placement& p : f.placements) {
                if (p.isFrame)
                    continue;
                const Module& m = m_Modules[p.index];
                const bool turn = (p.flags & ASprite::FLAG_TURN) != 0;
                // A quarter turn swaps the sides: a 10 x 4 module covers 4 x 10.
                const int pw = turn ? m.h : m.w, ph = turn ? m.w : m.h;
                // The first module sets the bounds; starting from the zeros would pull the origin
                // into every union.
                if (!any) {
                    x0 = p.x;
                    y0 = p.y;
                    x1 = p.x + pw;
                    y1 = p.y + ph;
                    any = true;
                } else {
                    x0 = std::min(x0, p.x);
                    y0 = std::min(y0, p.y);
                    x1 = std::max(x1, p.x + pw);
                    y1 = std::max(y1, p.y + ph);
                }
            }
            x = x0;
            y = y0;
            w = x1 - x0;
            h = y1 - y0;
        }
        // Rectangles are stored as bytes; the width and height are read back unsigned.
        if (x < -128 || x > 127 || y < -128 || y > 127 || w < 0 || w > 255 || h < 0 || h > 255)
            return Fail(error, "frame rectangle does not fit its bytes");
        Put8(out, x);
        Put8(out, y);
        Put8(out, w);
        Put8(out, h);
    }

    Put16(out, static_cast<int>(steps));
    for (const auto& a : m_Anims) {
        for (const Step& s : a) {
            // A step stores its frame in one byte, so animations reach only frames 0 to 255 of the
            // possible 1024.
            if (s.frame < 0 || static_cast<size_t>(s.frame) >= m_Frames.size() || s.frame > 255 || s.time < 0
                || s.time > 255 || !Fits16(s.x) || !Fits16(s.y))
                return Fail(error, "animation step out of range");
            Put8(out, s.frame);
            Put8(out, s.time);
            Put16(out, s.x);
            Put16(out, s.y);
            Put8(out, s.flags & 0xF);
        }
    }
    Put16(out, static_cast<int>(m_Anims.size()));
    first = 0;
    for (const auto& a : m_Anims) {
        if (a.size() > 255)
            return Fail(error, "too many steps in an animation");
        Put8(out, static_cast<int>(a.size()));
        Put8(out, 0);
        Put16(out, first);
        first += static_cast<int>(a.size());
    }
    return true;
}
