#pragma once
// The match history "gvb_matchhistory.rec": the results of the last 20 online matches. The file
// starts with a slot map (u32, bit n set when slot n holds a record) followed by 20 slots of 72
// bytes, slot 0 the newest; it is as long as its highest written slot. The file is read whole once
// and kept as an image; a new record writes the image back at once (replacing the file, so an
// interrupted write leaves the previous history), so the disk is always up to date.

#include "engine/FileStream.h"

#include <cstdint>
#include <string>

class CMatchHistorySave {
public:
    static constexpr int kSlotCount = 20;
    static constexpr int kSlotSize = 72;
    // What the statistics screen writes into a slot.
    static constexpr int kRecordSize = 68;

    // name: the file's path, copied.
    explicit CMatchHistorySave(const char* name);
    virtual ~CMatchHistorySave();

    void Initialize() {}
    // Creates the file with an empty slot map when it is missing. A damaged file (see
    // CheckHistoryFile) is kept aside (GetSetAsidePath) and an empty history replaces it. 0 on
    // success, 1 when it cannot be created.
    int SaveStartUpCheck();
    // What is wrong with the history file: a length no history has, or a slot map naming slots
    // that are not the newest ones in order or that the file does not hold. Empty when sound.
    static std::string CheckHistoryFile(const std::string& path);
    const std::string& GetSetAsidePath() const { return m_strSetAside; }
    uint32_t GetSaveMap();
    int GetMatchHistoryCount();
    // Copies length bytes (at most a slot) of the slot; 0, with the buffer untouched, when the
    // slot is empty or the buffer is null.
    int GetMatchHistory(int slot, void* buffer, int length);
    // Adds the record as the newest, dropping the oldest of 20; 0 when stored, 1 when the file
    // could not be written (it then holds the history as it was).
    int SaveMatchHistory(const void* record, int length);

private:
    // Opens the file into the stream's image; the map is read from it (0 for an empty file).
    bool OpenFile(uint32_t* map);
    void CloseFile();

    CFileStream m_Stream;
    std::string m_strName;
    std::string m_strSetAside;
};
