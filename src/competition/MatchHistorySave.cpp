/*
 * Keeps the match history on disk as a slot map followed by fixed-size slots, reached through one
 * shared stream. SaveStartUpCheck comes first, since it accepts a readable file or creates an
 * empty one; the read and save methods then load the map through OpenFile before touching a slot.
 * Saving moves the older records to the next higher slot, puts the new one in slot 0 and flushes.
 * The number of set map bits serves as the record count.
 */
#include "competition/MatchHistorySave.h"

#include "engine/RawFile.h"
#include "platform/Log.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kUsedSlots = (1u << CMatchHistorySave::kSlotCount) - 1;

// Slot 0 starts at 4 and slot 1 at 76. Passing kSlotCount gives 4 + 20 * 72 = 1444, the longest
// valid file length.
int32_t HistorySlotOffset(int slot) { return 4 + slot * CMatchHistorySave::kSlotSize; }

} // namespace

CMatchHistorySave::CMatchHistorySave(const char* name)
    : m_strName(name ? name : "")
{
}

CMatchHistorySave::~CMatchHistorySave() {}

std::string CMatchHistorySave::CheckHistoryFile(const std::string& path)
{
    const int64_t size = CRawFile::FileSize(path.c_str());
    char why[160];
    if (size < 4 || size > HistorySlotOffset(kSlotCount)) {
        std::snprintf(why, sizeof why, "it is %lld bytes long, which no match history is", static_cast<long long>(size));
        return why;
    }
    CRawFile file;
    uint8_t head[4] = {};
    if (!file.Open(path.c_str(), FILE_OPEN_READ) || file.Read(head, 4) != 4)
        return "its slot map cannot be read";
    const uint32_t map = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    // The records shift down as new ones come: the map always names slots 0..n-1.
    const int count = std::popcount(map);
    // Bits above slot 19 are refused first, which also keeps the shift at 20 or less. Map 0x7 has
    // three bits and equals (1 << 3) - 1, so it passes; 0x5 has two bits, gives 3 and fails
    // because slot 1 is skipped.
    if ((map & ~kUsedSlots) != 0 || map != (1u << count) - 1) {
        std::snprintf(why, sizeof why, "its slot map 0x%08X is not one the history writes", map);
        return why;
    }
    // The last record may lack its slot's four tail bytes: three records need 4 + 2 * 72 + 68 =
    // 216 bytes, and the check below allows up to 220.
    if (count > 0 && HistorySlotOffset(count - 1) + kRecordSize > size) {
        std::snprintf(why, sizeof why, "its slot map names %d records, which the file does not hold", count);
        return why;
    }
    // The file grows only by the slots its map names.
    if (size > HistorySlotOffset(count)) {
        std::snprintf(why, sizeof why, "it holds %lld bytes past the %d records its slot map names",
                      static_cast<long long>(size - HistorySlotOffset(count)), count);
        return why;
    }
    return std::string();
}

int CMatchHistorySave::SaveStartUpCheck()
{
    m_strSetAside.clear();
    bool sound = false;
    if (CRawFile::FileSize(m_strName.c_str()) >= 0) {
        const std::string why = CheckHistoryFile(m_strName);
        sound = why.empty();
        if (!sound) {
            // Never used, never overwritten: kept for the player, and an empty history replaces it.
            m_strSetAside = CRawFile::KeepAside(m_strName);
            GV_LOG_ERROR("[CMatchHistorySave] the match history %s is damaged (%s): %s%s", m_strName.c_str(),
                         why.c_str(), m_strSetAside.empty() ? "it cannot be kept aside; " : "it is kept as ",
                         m_strSetAside.empty() ? "an empty history replaces it" : m_strSetAside.c_str());
        }
    }
    if (sound && m_Stream.Open(m_strName.c_str(), FILE_OPEN_READ)) {
        m_Stream.Close();
        return 0;
    }
    if (!m_Stream.Open(m_strName.c_str(), FILE_OPEN_CREATE)) {
        GV_LOG_ERROR("[CMatchHistorySave] %s cannot be created; online match results are not kept", m_strName.c_str());
        return 1;
    }
    m_Stream.WriteIntLE(0); // empty slot map
    return m_Stream.Close() ? 0 : 1;
}

bool CMatchHistorySave::OpenFile(uint32_t* map)
{
    *map = 0;
    if (!m_Stream.Open(m_strName.c_str(), FILE_OPEN_READ))
        return false;
    if (m_Stream.GetLength() >= 4) {
        m_Stream.SetPosition(0);
        *map = uint32_t(m_Stream.ReadIntLE());
    }
    return true;
}

void CMatchHistorySave::CloseFile()
{
    // The stream stays on its image, so that reading never rewrites the file; only a new
    // record is written to disk.
}

uint32_t CMatchHistorySave::GetSaveMap()
{
    uint32_t map = 0;
    if (OpenFile(&map))
        CloseFile();
    return map;
}

int CMatchHistorySave::GetMatchHistoryCount()
{
    return std::popcount(GetSaveMap() & kUsedSlots);
}

int CMatchHistorySave::GetMatchHistory(int slot, void* buffer, int length)
{
    if (!buffer || slot < 0 || slot >= kSlotCount || length <= 0)
        return 0;
    uint32_t map = 0;
    if (!OpenFile(&map))
        return 0;
    int ok = 0;
    if (map & (1u << slot)) {
        const int n = length < kSlotSize ? length : kSlotSize;
        std::vector<uint8_t> bytes(size_t(kSlotSize), 0);
        m_Stream.SetPosition(HistorySlotOffset(slot));
        // The last slot in the file can be shorter than the request, so the zeroed vector supplies
        // what the file does not hold.
        m_Stream.Read(bytes.data(), n);
        std::memcpy(buffer, bytes.data(), size_t(n));
        ok = 1;
    }
    CloseFile();
    return ok;
}

int CMatchHistorySave::SaveMatchHistory(const void* record, int length)
{
    if (!record || length <= 0)
        return 1;
    uint32_t map = 0;
    if (!OpenFile(&map) && !m_Stream.Open(m_strName.c_str(), FILE_OPEN_CREATE)) {
        GV_LOG_ERROR("[CMatchHistorySave] %s cannot be opened; the match is not recorded", m_strName.c_str());
        return 1;
    }
    const int count = std::popcount(map & kUsedSlots);
    // Five records are all kept; of twenty, only 19 are, and the shift overwrites slot 19.
    const int kept = count < kSlotCount - 1 ? count : kSlotCount - 1;
    // Shift the kept records one slot down, the oldest first out of the way.
    std::vector<uint8_t> slot(static_cast<size_t>(kSlotSize));
    // Going from the highest slot down copies each record before its place is taken. Going up
    // would spread slot 0 over the rest.
    for (int s = kept - 1; s >= 0; --s) {
        std::memset(slot.data(), 0, slot.size());
        m_Stream.SetPosition(HistorySlotOffset(s));
        m_Stream.Read(slot.data(), kSlotSize);
        m_Stream.SetPosition(HistorySlotOffset(s + 1));
        m_Stream.Write(slot.data(), kSlotSize);
    }
    const int top = count < kSlotCount ? count : kSlotCount - 1;
    // Five records set bit 5, turning 0x1F into 0x3F; a full history sets bit 19 again and the map
    // stays the same.
    map |= 1u << top;
    m_Stream.SetPosition(0);
    m_Stream.WriteIntLE(int32_t(map));
    m_Stream.SetPosition(HistorySlotOffset(0));
    m_Stream.Write(record, length < kSlotSize ? length : kSlotSize);
    // The writes above go to the stream's image; this call's result decides whether the match
    // counts as stored.
    if (!m_Stream.FlushBuffer()) {
        GV_LOG_ERROR("[CMatchHistorySave] %s could not be written; the match is not recorded", m_strName.c_str());
        return 1;
    }
    return 0;
}
