/*
 * Converts the touch table between its file bytes and the array of area lists. Read walks the
 * records with a single offset and checks the bytes left before each fetch, so a wrong length is
 * refused before anything past the end is read. Any failure clears all the lists, so a caller
 * never sees half a table. Write emits the same layout but checks neither sizes nor actions; its
 * caller must supply areas that Read accepts.
 */
#include "engine/TouchTable.h"

#include <cstdio>
#include <cstring>

namespace {

int32_t ReadI32(const uint8_t* p)
{
    // The bytes are joined as unsigned values, so a top byte of 0x80 or more never shifts into a
    // sign bit, and the result does not depend on the host's byte order or alignment.
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

int16_t ReadI16(const uint8_t* p) { return static_cast<int16_t>(uint16_t(p[0] | p[1] << 8)); }

void PutI32(std::vector<uint8_t>& out, int32_t v)
{
    for (int s = 0; s < 32; s += 8)
        out.push_back(static_cast<uint8_t>(uint32_t(v) >> s));
}

void PutI16(std::vector<uint8_t>& out, int16_t v)
{
    out.push_back(static_cast<uint8_t>(uint16_t(v)));
    out.push_back(static_cast<uint8_t>(uint16_t(v) >> 8));
}

// Drops the lists already filled by earlier records, then names the failing one: record 395 is
// screen 131 (395 / 3), variant 2 (395 % 3).
bool Refuse(_TouchList* lists, std::string* error, const char* why, int record)
{
    std::memset(static_cast<void*>(lists), 0, sizeof(_TouchList) * TouchTable::kLists);
    if (error) {
        char text[160];
        std::snprintf(text, sizeof text, "%s in the list of screen %d variant %d", why,
                      record / TouchTable::kVariants, record % TouchTable::kVariants);
        *error = text;
    }
    return false;
}

} // namespace

namespace TouchTable {

bool Read(const uint8_t* data, size_t size, _TouchList* lists, std::string* error)
{
    std::memset(static_cast<void*>(lists), 0, sizeof(_TouchList) * kLists);
    // A table with no list at all would leave every screen deaf to taps and keys.
    if (size == 0) {
        if (error)
            *error = "the file is empty";
        return false;
    }
    size_t at = 0;
    for (int record = 0; record < kLists; ++record) {
        if (at == size)
            break; // a short file: the remaining lists stay empty
        // The offset never passes size, so this unsigned subtraction cannot wrap.
        if (size - at < 4)
            return Refuse(lists, error, "the file ends inside a count", record);
        const int32_t count = ReadI32(data + at);
        at += 4;
        // The list keeps the zero count of the initial clear, so a negative count does not reach
        // the caller.
        if (count <= 0)
            continue;
        // Must come before the size product and the loop, which both rely on a count of 1..80.
        if (count > _TouchList::kMaxAreas)
            return Refuse(lists, error, "more than 80 areas", record);
        if (size - at < size_t(count) * sizeof(_TouchArea))
            return Refuse(lists, error, "the file ends inside the areas", record);
        _TouchList& list = lists[record];
        list.count = count;
        for (int i = 0; i < count; ++i, at += sizeof(_TouchArea)) {
            _TouchArea& a = list.areas[i];
            a.x = ReadI16(data + at);
            a.y = ReadI16(data + at + 2);
            a.w = ReadI16(data + at + 4);
            a.h = ReadI16(data + at + 6);
            a.action = ReadI16(data + at + 8);
            a.param = ReadI16(data + at + 10);
            // Damaged bytes show as areas no tap can reach or actions no screen knows.
            if (a.w <= 0 || a.h <= 0)
                return Refuse(lists, error, "an area of no size", record);
            if (a.action < 0 || a.action > 9)
                return Refuse(lists, error, "an area of an unknown action", record);
        }
    }
    // Reached after the last record or the early break; the break leaves no bytes over, so only a
    // file longer than 399 records fails here.
    if (at != size) {
        std::memset(static_cast<void*>(lists), 0, sizeof(_TouchList) * kLists);
        if (error) {
            char text[96];
            std::snprintf(text, sizeof text, "extra bytes after the last list (%zu)", size - at);
            *error = text;
        }
        return false;
    }
    return true;
}

std::vector<uint8_t> Write(const _TouchList* lists)
{
    std::vector<uint8_t> out;
    for (int record = 0; record < kLists; ++record) {
        const _TouchList& list = lists[record];
        // The stored count must be the clamped one, because Read takes it as the number of areas
        // that follow.
        int32_t count = list.count > _TouchList::kMaxAreas ? _TouchList::kMaxAreas : list.count;
        PutI32(out, count);
        for (int i = 0; i < count; ++i) {
            const _TouchArea& a = list.areas[i];
            // This order must match the byte offsets 0 to 10 used in Read.
            for (int16_t v : {a.x, a.y, a.w, a.h, a.action, a.param})
                PutI16(out, v);
        }
    }
    return out;
}

} // namespace TouchTable
