/*
 * Packs one match record into its fixed byte layout and unpacks it again. Write and Read walk the
 * same offsets, with side s adding 16 bytes for a name and 4 for an integer, so the two must be
 * changed together.
 */
#include "competition/MatchHistoryRecord.h"

#include <cstring>

namespace {

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

} // namespace

void MatchHistoryRecord::Write(uint8_t* out) const
{
    std::memset(out, 0, kSize);
    Put32(out, time);
    for (int s = 0; s < 2; ++s) {
        // At most 15 characters, so the field always ends.
        std::memcpy(out + 4 + kNameSize * s, name[s], strnlen(name[s], kNameSize - 1));
        Put32(out + 36 + 4 * s, uint32_t(team[s]));
        Put32(out + 44 + 4 * s, uint32_t(value[s]));
        Put32(out + 52 + 4 * s, uint32_t(rating[s]));
        Put32(out + 60 + 4 * s, uint32_t(goals[s]));
    }
}

bool MatchHistoryRecord::Read(const uint8_t* in, int length, MatchHistoryRecord& out)
{
    // Resetting first leaves a default record behind a false return and zeroes the names. Since
    // name[s] has 17 bytes and at most 16 are copied, a zero always follows.
    out = MatchHistoryRecord();
    if (!in || length < kSize)
        return false;
    out.time = Get32(in);
    for (int s = 0; s < 2; ++s) {
        const char* field = reinterpret_cast<const char*>(in + 4 + kNameSize * s);
        std::memcpy(out.name[s], field, strnlen(field, kNameSize));
        out.team[s] = int32_t(Get32(in + 36 + 4 * s));
        out.value[s] = int32_t(Get32(in + 44 + 4 * s));
        out.rating[s] = int32_t(Get32(in + 52 + 4 * s));
        out.goals[s] = int32_t(Get32(in + 60 + 4 * s));
    }
    return true;
}
