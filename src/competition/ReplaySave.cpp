/*
 * Keeps replays in numbered slots of one store file and prepares a separate compressed copy for
 * upload. SaveStartUpCheck has to run first: it validates or recreates the store, leaves m_Stream
 * open and sets the upload path. The slot methods then edit the stream's image, finding free and
 * used slots through the bit map in its first four bytes. Those edits reach the disk at Flush or
 * at destruction, while the upload copy is written straight to its own file.
 */
#include "competition/ReplaySave.h"

#include "engine/RawFile.h"
#include "platform/Log.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

#include <zlib.h>

namespace {

// Slot 0 starts at byte 36 and slot 2 at 36 + 2 * 237146 = 474328. Even the end of slot 31,
// 7588708, fits 32 bits.
int32_t ReplaySlotOffset(int slot) { return CReplaySave::kSlotOffset + slot * CReplaySave::kReplaySize; }

bool ValidSlot(int slot) { return slot >= 0 && slot < CReplaySave::kSlotCount; }

// Bounds the length from above only; callers turn away zero and negative lengths before they get
// here.
int Clamp(int length) { return length < CReplaySave::kReplaySize ? length : CReplaySave::kReplaySize; }

} // namespace

CReplaySave::CReplaySave(const char* name)
    : m_strName(name ? name : "")
{
}

CReplaySave::~CReplaySave()
{
    // A store that was never opened has nothing to write, so it must not log a failure.
    if (m_Stream.IsOpen() && !m_Stream.Close())
        GV_LOG_ERROR("[CReplaySave] the replays could not be written to %s", m_strName.c_str());
}

// Works on the file itself, not on m_Stream, so a bad store is found before its image is loaded.
// The reason goes back as text for the log, and slots are counted from 1 in it.
std::string CReplaySave::CheckStoreFile(const std::string& path, RecordCheck check)
{
    const int64_t size = CRawFile::FileSize(path.c_str());
    // The sum is done in 64 bits to match the file size it is compared with.
    constexpr int64_t kFull = int64_t(kSlotOffset) + int64_t(kSlotCount) * kReplaySize;
    char why[160];
    // The store grows by whole parts: the map, the ratings, then whole slots.
    if (size < 4 || size > kFull || (size > kSlotOffset && (size - kSlotOffset) % kReplaySize != 0)) {
        std::snprintf(why, sizeof why, "it is %lld bytes long, which no replay store is", static_cast<long long>(size));
        return why;
    }
    CRawFile file;
    if (!file.Open(path.c_str(), FILE_OPEN_READ))
        return "it cannot be read";
    uint8_t head[4] = {};
    if (file.Read(head, 4) != 4)
        return "its slot map cannot be read";
    // Puts the map together low byte first, the order WriteMap stores it in, whatever the byte
    // order of the machine.
    const uint32_t map = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    // Without a check no record is read, so the 237146-byte buffer is left out.
    std::vector<uint8_t> record(check ? size_t(kReplaySize) : 0);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // The 1 is unsigned because slot 31 needs the top bit, which a signed shift could not hold
        // portably.
        if (!(map & (1u << slot)))
            continue;
        if (ReplaySlotOffset(slot) + int64_t(kReplaySize) > size) {
            std::snprintf(why, sizeof why, "its slot map names slot %d, which the file does not hold", slot + 1);
            return why;
        }
        if (!check)
            continue;
        std::string fault;
        // The order matters: the check sees the buffer only after a full read. When the seek or
        // read fails, fault stays empty and the message falls back to "it cannot be read".
        if (!file.Seek(ReplaySlotOffset(slot), 0) || file.Read(record.data(), kReplaySize) != kReplaySize ||
            !check(record.data(), record.size(), &fault)) {
            std::snprintf(why, sizeof why, "the replay of slot %d is damaged (%s)", slot + 1,
                          fault.empty() ? "it cannot be read" : fault.c_str());
            return why;
        }
    }
    return std::string();
}

// A failure with the upload copy is only a warning, because the store works without it; the return
// value speaks for the store alone.
int CReplaySave::SaveStartUpCheck(const char* applicationPath, RecordCheck check)
{
    m_strUploadPath = std::string(applicationPath ? applicationPath : "") + "REPLAY_UPLOAD.REC";
    if (CRawFile::FileSize(m_strUploadPath.c_str()) < 0) {
        static const uint8_t kEmpty[4] = {};
        if (!CRawFile::ReplaceFile(m_strUploadPath.c_str(), kEmpty, 4))
            GV_LOG_WARN("[CReplaySave] %s cannot be created", m_strUploadPath.c_str());
    }
    m_strSetAside.clear();
    if (CRawFile::FileSize(m_strName.c_str()) >= 0) {
        const std::string why = CheckStoreFile(m_strName, check);
        if (why.empty()) {
            if (m_Stream.Open(m_strName.c_str(), FILE_OPEN_READ))
                return 0;
        } else {
            // Never used, never overwritten: kept for the player, and an empty store replaces it.
            m_strSetAside = CRawFile::KeepAside(m_strName);
            if (m_strSetAside.empty())
                GV_LOG_ERROR("[CReplaySave] the replay store %s is damaged (%s) and cannot be kept aside; an empty "
                             "store replaces it",
                             m_strName.c_str(), why.c_str());
            else
                GV_LOG_ERROR("[CReplaySave] the replay store %s is damaged (%s): it is kept as %s and an empty "
                             "store replaces it",
                             m_strName.c_str(), why.c_str(), m_strSetAside.c_str());
        }
    }
    if (!m_Stream.Open(m_strName.c_str(), FILE_OPEN_CREATE)) {
        GV_LOG_ERROR("[CReplaySave] %s cannot be created; replays cannot be saved", m_strName.c_str());
        return 1;
    }
    // The map alone makes a 4-byte store, the shortest CheckStoreFile accepts. Flushing now leaves
    // a valid file on disk even if the game ends before a replay is saved.
    WriteMap(0);
    return m_Stream.FlushBuffer() ? 0 : 1;
}

bool CReplaySave::OpenStore()
{
    // The stream is open from the start-up check on: this only rewinds its image.
    return m_Stream.Open(m_strName.c_str(), FILE_OPEN_READWRITE) != 0;
}

void CReplaySave::WriteMap(uint32_t map)
{
    m_Stream.SetPosition(0);
    m_Stream.WriteIntLE(int32_t(map));
}

// Reads the map afresh from the image and leaves the position behind it, so callers must set their
// own position afterwards. A store that cannot be opened, or is too short for a map, counts as
// having no replays.
uint32_t CReplaySave::GetSaveMap()
{
    if (!OpenStore() || m_Stream.GetLength() < 4)
        return 0;
    m_Stream.SetPosition(0);
    return uint32_t(m_Stream.ReadIntLE());
}

int CReplaySave::GetReplayCount()
{
    return std::popcount(GetSaveMap());
}

// The map decides whether there is a replay; bytes left in a freed slot are not handed out. If
// length exceeds 237146, the part of the buffer beyond that stays untouched.
int CReplaySave::GetReplay(int slot, void* buffer, int length)
{
    if (!buffer || !ValidSlot(slot) || length <= 0 || !(GetSaveMap() & (1u << slot)))
        return 0;
    const int n = Clamp(length);
    // A slot the file does not reach in full reads as zeros where it ends.
    std::memset(buffer, 0, size_t(n));
    m_Stream.SetPosition(ReplaySlotOffset(slot));
    m_Stream.Read(buffer, n);
    return 1;
}

// Overwrites whatever the slot held and leaves its rating byte alone. The result says the replay
// is in the image; Flush is what puts it on disk.
int CReplaySave::SaveReplay(int slot, const void* replay, int length)
{
    if (!replay || !ValidSlot(slot) || length <= 0 || !OpenStore())
        return -1;
    // GetSaveMap runs before WriteMap moves the position, so the other slots' bits are carried
    // over.
    WriteMap(GetSaveMap() | (1u << slot));
    // The image grows zero-filled: ratings and slots not written yet read as zeros.
    m_Stream.SetPosition(ReplaySlotOffset(slot));
    // Cutting the replay to the slot size keeps it from running into the next slot.
    m_Stream.Write(replay, Clamp(length));
    return slot;
}

// Takes the first clear bit: with slots 0, 1 and 3 used the map is 11 and slot 2 is chosen. If the
// store cannot be opened the map reads 0, slot 0 is tried, and the other overload answers -1.
int CReplaySave::SaveReplay(const void* replay, int length)
{
    const uint32_t map = GetSaveMap();
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (!(map & (1u << slot)))
            return SaveReplay(slot, replay, length);
    return -1;
}

void CReplaySave::DeleteReplay(int slot)
{
    if (!ValidSlot(slot))
        return;
    // The replay's bytes stay; the slot is free for the next one.
    WriteMap(GetSaveMap() & ~(1u << slot));
}

int CReplaySave::GetReplayLevel(int slot)
{
    // The rating byte must lie inside the image: slot 5 has its byte at offset 9, so at least 10
    // bytes are needed. A shorter store means the slot was not rated, which reads as 0.
    if (!ValidSlot(slot) || !OpenStore() || m_Stream.GetLength() <= kRatingOffset + slot)
        return 0;
    m_Stream.SetPosition(kRatingOffset + slot);
    return m_Stream.ReadUByte();
}

void CReplaySave::SetReplayLevel(int slot, int rating)
{
    if (!ValidSlot(slot) || !OpenStore())
        return;
    // A rating sits behind the map, so an image without one gets an empty map first.
    if (m_Stream.GetLength() < 4)
        WriteMap(0);
    m_Stream.SetPosition(kRatingOffset + slot);
    m_Stream.WriteByte(rating);
}

// Needs the path set by SaveStartUpCheck and does not touch the store or its map. The replay is
// compressed in memory first, so a failure there leaves the old upload copy in place.
int CReplaySave::SaveUploadReplay(const void* replay, int length)
{
    if (!replay || length <= 0 || m_strUploadPath.empty())
        return 0;
    std::vector<Bytef> packed(static_cast<size_t>(kUploadBufferSize));
    // Goes in as the room available and comes back as the compressed length. A full record of
    // 237146 bytes has to shrink to about 42 percent to fit.
    uLongf size = uLongf(kUploadBufferSize);
    const int result = compress(packed.data(), &size, static_cast<const Bytef*>(replay), uLong(length));
    if (result != Z_OK) {
        // Z_BUF_ERROR: the replay does not compress into the room the upload has.
        GV_LOG_ERROR("[CReplaySave] the replay does not compress into %d bytes (zlib %d); it is not uploaded",
                     kUploadBufferSize, result);
        return 0;
    }
    if (!CRawFile::ReplaceFile(m_strUploadPath.c_str(), packed.data(), int32_t(size))) {
        GV_LOG_ERROR("[CReplaySave] %s could not be written", m_strUploadPath.c_str());
        return 0;
    }
    return 1;
}

int CReplaySave::Flush()
{
    if (!m_Stream.IsOpen())
        return 0;
    if (!m_Stream.FlushBuffer()) {
        GV_LOG_ERROR("[CReplaySave] the replays could not be written to %s", m_strName.c_str());
        return 0;
    }
    return 1;
}
