#pragma once
// StringManager: the texts of the online screens, six language slots loaded at once from the
// online text pack (an offsets file and a texts file per language), and the language slot in use.
// The online screens' host makes one at its start-up and owns it; its screens ask for a text by
// id through the host (CVLiveScreenHandler::GetString). The slot is the host's, fixed while it
// lives.
#include <cstdint>

class StringManager {
public:
    enum { LANGUAGE_COUNT = 6, TEXT_COUNT = 241 };
    // load(slot) results.
    enum { LOAD_OK = 0, LOAD_NO_OFFSETS = -3, LOAD_NO_TEXTS = -4, LOAD_BAD_FILE = -5 };

    StringManager();
    ~StringManager();
    StringManager(const StringManager&) = delete;
    StringManager& operator=(const StringManager&) = delete;

    // Loads the six slots; LOAD_OK, or the first failure (the other slots still load).
    int load();
    // Reads "<code>.off" and "<code>.bin" of the slot through the resource layer. A missing or
    // damaged file leaves the slot empty (every text "?") and is named in the log.
    int load(int slot);
    // Takes the two files from memory (the same checks as load(slot)).
    int load(int slot, const char* offsets, int offsetsLength, const char* texts, int textsLength);

    // Text id 0..240 of a slot (-1: the language in use); "?" for any other id or an empty slot.
    // The text stays valid while the table lives.
    const char* getString(int id, int slot = -1) const;
    int GetTextCount(int slot) const;

    // The language slot in use (0 for one out of range).
    void SetLanguage(int slot);
    int GetLanguage() const { return m_nLanguage; }
    // The text shown for one that is missing.
    static const char* Unknown();

    // The file code of a slot ("EN", "EN", "DE", "FR", "IT", "SP").
    static const char* FileCode(int slot);
    // The code sent to the service for a slot ("EN", "EN", "DE", "FR", "IT", "ES"; the online
    // client's own mapping).
    static const char* ServerCode(int slot);
    // The slot of a code the service sent; 0 when none matches.
    static int getLangIndexFromServer(const char* code);

private:
    void Clear(int slot);

    int m_nTextCount = 0;
    uint16_t* m_pOffsets[LANGUAGE_COUNT] = {};
    int m_nOffsets[LANGUAGE_COUNT] = {};
    char* m_pTexts[LANGUAGE_COUNT] = {};
    int m_nTextsLength[LANGUAGE_COUNT] = {};
    int m_nLanguage = 0;
};
