/*
 * Turns the bytes of a menu layout into a list of named rectangles and back, and looks entries up
 * in that list. Read replaces the list and leaves it empty on failure, so a caller never sees half
 * a layout. The lookups scan from the front, so the earliest of several matching entries wins. The
 * pointers they return refer into the list and go stale once Read, Add or Clear changes it.
 */
#include "engine/MenuLayout.h"

#include "engine/TouchTable.h"

#include <cstring>

namespace {

// The bytes are joined low one first as an unsigned value and the cast then gives the sign: 2C 01
// is 300, FF FF is -1.
int16_t ReadLayoutI16(const uint8_t* p) { return static_cast<int16_t>(uint16_t(p[0] | p[1] << 8)); }

void PutLayoutI16(std::vector<uint8_t>& out, int v)
{
    out.push_back(static_cast<uint8_t>(uint16_t(v)));
    out.push_back(static_cast<uint8_t>(uint16_t(v) >> 8));
}

constexpr size_t kHeader = 8;
// Four single bytes and five 16-bit values. The name's length byte follows them, hence the + 1
// where an entry is read.
constexpr size_t kFixed = 14; // the fields before the name

} // namespace

bool CMenuLayout::Read(const uint8_t* data, size_t size, std::string* error)
{
    m_Entries.clear();
    auto fail = [&](const std::string& why) {
        m_Entries.clear();
        if (error)
            *error = why;
        return false;
    };
    if (size < kHeader || std::memcmp(data, "GVML", 4) != 0)
        return fail("not a menu layout");
    if (ReadLayoutI16(data + 4) != kVersion)
        return fail("unknown layout version " + std::to_string(ReadLayoutI16(data + 4)));
    // Going back to unsigned lets the count run to 65535; as a signed value, anything above 32767
    // would be negative and the loop would read nothing.
    const int count = uint16_t(ReadLayoutI16(data + 6));
    size_t at = kHeader;
    for (int i = 0; i < count; ++i) {
        // The position moves on only after a check that the bytes are there, so it never passes
        // size and this unsigned subtraction cannot wrap.
        if (size - at < kFixed + 1)
            return fail("the file ends inside entry " + std::to_string(i));
        MenuLayoutEntry e;
        e.screen = data[at];
        e.variant = data[at + 1];
        e.kind = data[at + 2];
        e.flags = data[at + 3];
        e.area = ReadLayoutI16(data + at + 4);
        e.x = ReadLayoutI16(data + at + 6);
        e.y = ReadLayoutI16(data + at + 8);
        e.w = ReadLayoutI16(data + at + 10);
        e.h = ReadLayoutI16(data + at + 12);
        const size_t length = data[at + kFixed];
        at += kFixed + 1;
        if (e.screen >= TouchTable::kScreens || e.variant >= TouchTable::kVariants || e.kind > MenuLayoutEntry::KIND_BOX)
            return fail("entry " + std::to_string(i) + " names no screen, variant or kind of the table");
        // Only areas are held to the range of a touch list; a box keeps whatever index the file
        // gives.
        if (e.kind == MenuLayoutEntry::KIND_AREA && (e.area < 0 || e.area >= _TouchList::kMaxAreas))
            return fail("entry " + std::to_string(i) + " names no area of a list");
        if (length == 0 || length > MenuLayoutEntry::kMaxName || size - at < length)
            return fail("entry " + std::to_string(i) + " has no whole name");
        e.name.assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
        m_Entries.push_back(std::move(e));
    }
    return true;
}

std::vector<uint8_t> CMenuLayout::Write() const
{
    std::vector<uint8_t> out = {'G', 'V', 'M', 'L'};
    PutLayoutI16(out, kVersion);
    PutLayoutI16(out, static_cast<int>(m_Entries.size()));
    for (const MenuLayoutEntry& e : m_Entries) {
        out.push_back(e.screen);
        out.push_back(e.variant);
        out.push_back(e.kind);
        out.push_back(e.flags);
        for (int v : {int(e.area), int(e.x), int(e.y), int(e.w), int(e.h)})
            PutLayoutI16(out, v);
        // A longer name is cut to 31 bytes, which keeps the length within its byte and within the
        // limit that Read enforces.
        const size_t length = e.name.size() > size_t(MenuLayoutEntry::kMaxName) ? MenuLayoutEntry::kMaxName : e.name.size();
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), e.name.begin(), e.name.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return out;
}

const MenuLayoutEntry* CMenuLayout::Find(int screen, int variant, const char* name) const
{
    for (const MenuLayoutEntry& e : m_Entries)
        if (e.screen == screen && e.variant == variant && e.name == name)
            return &e;
    return nullptr;
}

const MenuLayoutEntry* CMenuLayout::FindArea(int screen, int variant, int area) const
{
    for (const MenuLayoutEntry& e : m_Entries)
        if (e.screen == screen && e.variant == variant && e.kind == MenuLayoutEntry::KIND_AREA && e.area == area)
            return &e;
    return nullptr;
}

// A box with the focus flag is passed over, since only an area has an index to return.
int CMenuLayout::GetDefaultFocus(int screen, int variant) const
{
    for (const MenuLayoutEntry& e : m_Entries)
        if (e.screen == screen && e.variant == variant && e.kind == MenuLayoutEntry::KIND_AREA
            && (e.flags & MenuLayoutEntry::FLAG_FOCUS))
            return e.area;
    return -1;
}
