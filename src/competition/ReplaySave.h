#pragma once
// The replay store "gvb_replay.rec": up to 32 saved highlights, each with a rating byte. The file
// holds a slot map (u32, bit n set when slot n holds a replay), 32 rating bytes, then the slots,
// each one whole replay record of kReplaySize bytes; it is as long as its highest written part.
// The store is read whole at the start-up check and kept as an image; Flush (when the player
// leaves the replay list) and the exit write it back, replacing the file whole.
//
// The upload copy "REPLAY_UPLOAD.REC" holds one replay compressed with zlib, written before it
// is sent to the video service.

#include "engine/FileStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CReplaySave {
public:
    static constexpr int kSlotCount = 32;
    // One highlight record as the match presentation keeps it.
    static constexpr int kReplaySize = 237146;
    static constexpr int kRatingOffset = 4;
    static constexpr int kSlotOffset = 36;
    // The room the compressed upload copy has.
    static constexpr int kUploadBufferSize = 100000;

    // name: the store's path, copied.
    explicit CReplaySave(const char* name);
    virtual ~CReplaySave();

    void Initialize() {}
    // Checks one stored record (the match presentation knows its layout); false with the fault.
    typedef bool (*RecordCheck)(const uint8_t* record, size_t size, std::string* why);
    // Builds the upload copy's path under the application path and creates the upload copy and
    // the store when they are missing. A damaged store (see CheckStoreFile) is never used: it is
    // kept aside (GetSetAsidePath) and an empty store takes its place. 0 on success, 1 when the
    // store cannot be created.
    int SaveStartUpCheck(const char* applicationPath, RecordCheck check = nullptr);
    // What is wrong with the store file: a length no store has, a slot map naming slots the file
    // does not hold whole, or a stored record the check refuses. Empty when it is sound.
    static std::string CheckStoreFile(const std::string& path, RecordCheck check);
    // Where the damaged store of the last start-up check was kept; empty when none was.
    const std::string& GetSetAsidePath() const { return m_strSetAside; }
    uint32_t GetSaveMap();
    int GetReplayCount();
    // Copies length bytes (at most a replay) of the slot; 0 when the slot is empty or the buffer
    // is null.
    int GetReplay(int slot, void* buffer, int length);
    // Stores the replay in the slot; the slot, or -1 for a slot out of range.
    int SaveReplay(int slot, const void* replay, int length);
    // Stores the replay in the lowest free slot; the slot, or -1 (nothing changed) when all are used.
    int SaveReplay(const void* replay, int length);
    void DeleteReplay(int slot);
    int GetReplayLevel(int slot);
    void SetReplayLevel(int slot, int rating);
    // Compresses the replay into the upload copy, on disk before it returns. 0, with the copy
    // left as it was, when the replay does not compress into kUploadBufferSize bytes or the copy
    // cannot be written.
    int SaveUploadReplay(const void* replay, int length);
    // Writes the store to disk; 0 when it could not be written.
    int Flush();

    const std::string& GetUploadPath() const { return m_strUploadPath; }

private:
    bool OpenStore();
    void WriteMap(uint32_t map);

    CFileStream m_Stream;
    std::string m_strName;
    std::string m_strUploadPath;
    std::string m_strSetAside;
};
