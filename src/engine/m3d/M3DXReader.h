#pragma once
// The bounded reader of the M3DX files, shared by the mesh readers (M3DXFile.cpp) and the
// animation reader (M3DXAnimationFile.cpp), which live in separate units so that a program that
// only animates (the headless match) links none of the mesh and texture code.

#include "engine/MemoryStream.h"
#include "engine/m3d/M3DXFile.h"

#include <cstdint>
#include <cstring>

namespace m3dxread {

// Bounded little-endian reads over a file in memory: every read checks the bytes left and the
// reader stays failed after the first short one.
class Reader {
public:
    Reader(const uint8_t* data, int32_t size) : m_p(data), m_n(size < 0 ? 0 : size) {}

    bool Ok() const { return m_ok; }
    int32_t Left() const { return m_n - m_pos; }
    bool Need(int64_t bytes)
    {
        if (!m_ok || bytes < 0 || bytes > Left()) m_ok = false;
        return m_ok;
    }
    int32_t I32()
    {
        if (!Need(4)) return 0;
        const uint8_t* b = m_p + m_pos;
        m_pos += 4;
        return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    int16_t I16()
    {
        if (!Need(2)) return 0;
        const uint8_t* b = m_p + m_pos;
        m_pos += 2;
        return int16_t(uint16_t(b[0] | b[1] << 8));
    }
    uint16_t U16() { return uint16_t(I16()); }
    // The next n bytes to decode in place; null (and failed) when fewer are left.
    const uint8_t* Take(int32_t n)
    {
        if (!Need(n)) return nullptr;
        const uint8_t* b = m_p + m_pos;
        m_pos += n;
        return b;
    }
    bool Bytes(void* dst, int32_t n)
    {
        if (!Need(n)) return false;
        std::memcpy(dst, m_p + m_pos, size_t(n));
        m_pos += n;
        return true;
    }
    // A fixed name field; false when it holds no terminator within maxLength characters.
    bool Name(char* dst, int field, int maxLength)
    {
        char buf[64];
        if (field > int(sizeof buf) || !Bytes(buf, field)) return false;
        int len = 0;
        while (len < field && buf[len]) ++len;
        if (len > maxLength) {
            m_ok = false;
            return false;
        }
        std::memcpy(dst, buf, size_t(len));
        dst[len] = 0;
        return true;
    }
    void Fail() { m_ok = false; }

private:
    const uint8_t* m_p;
    int32_t m_n;
    int32_t m_pos = 0;
    bool m_ok = true;
};

inline bool ReadHeader(Reader& r, _M3DXFile_Header& h)
{
    if (!r.Bytes(h.magic, 4)) return false;
    h.version = r.I32();
    h.radius = r.I32();
    for (int& c : h.center) c = r.I32();
    h.count = r.I32();
    return r.Ok() && M3DXCheckXFileHeader(&h);
}

inline bool LoadWhole(const char* name, CMemoryStream& s, const uint8_t*& data, int32_t& size)
{
    (void)name;
    size = s.GetLength();
    data = reinterpret_cast<const uint8_t*>(s.GetBuffer());
    return size > 0 && data;
}

} // namespace m3dxread
