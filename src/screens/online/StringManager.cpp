/*
 * Loads the online texts of each language slot from a pair of files and hands them out by number.
 * The offsets file holds a count and the start of each text after the first; the texts file holds
 * the characters. Loading checks both, copies them into buffers the slot owns and installs them
 * together. Lookups return pointers into those buffers, so reloading or clearing a slot ends the
 * life of its strings.
 */
#include "screens/online/StringManager.h"

#include "engine/MemoryStream.h"
#include "link/service/OnlineLanguage.h"
#include "platform/Log.h"

#include <cstring>
#include <new>
#include <string>


namespace {

// Slots 0 and 1 read the same files but hold separate copies.
const char* const kFileCodes[StringManager::LANGUAGE_COUNT] = {"EN", "EN", "DE", "FR", "IT", "SP"};
const char kUnknown[] = "?";

} // namespace

const char* StringManager::FileCode(int slot)
{
    return slot >= 0 && slot < LANGUAGE_COUNT ? kFileCodes[slot] : kFileCodes[0];
}

const char* StringManager::ServerCode(int slot)
{
    return ServerLanguageCode(slot);
}

// The match is exact, case included; null or an unknown code falls back to slot 0.
int StringManager::getLangIndexFromServer(const char* code)
{
    if (!code)
        return 0;
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        if (std::strcmp(code, ServerLanguageCode(i)) == 0)
            return i;
    return 0;
}

void StringManager::SetLanguage(int slot)
{
    m_nLanguage = slot >= 0 && slot < LANGUAGE_COUNT ? slot : 0;
}

StringManager::StringManager() {}

StringManager::~StringManager()
{
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        Clear(i);
}

void StringManager::Clear(int slot)
{
    delete[] m_pOffsets[slot];
    delete[] m_pTexts[slot];
    m_pOffsets[slot] = nullptr;
    m_pTexts[slot] = nullptr;
    m_nOffsets[slot] = 0;
    m_nTextsLength[slot] = 0;
}

int StringManager::load()
{
    int result = LOAD_OK;
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        // A failing slot does not stop the others; the first failure is the one reported.
        const int r = load(i);
        if (r != LOAD_OK && result == LOAD_OK)
            result = r;
    }
    return result;
}

int StringManager::load(int slot)
{
    if (slot < 0 || slot >= LANGUAGE_COUNT)
        return LOAD_BAD_FILE;
    const std::string offName = std::string(FileCode(slot)) + ".off";
    const std::string binName = std::string(FileCode(slot)) + ".bin";
    CMemoryStream offsets(offName.c_str());
    CMemoryStream texts(binName.c_str());
    if (offsets.GetLength() == 0 || texts.GetLength() == 0) {
        Clear(slot);
        GV_LOG_WARN("[StringManager] the online texts \"%s\" are missing", offsets.GetLength() == 0 ? offName.c_str() : binName.c_str());
        return LOAD_BAD_FILE;
    }
    return load(slot, offsets.GetBuffer(), offsets.GetLength(), texts.GetBuffer(), texts.GetLength());
}

int StringManager::load(int slot, const char* offsets, int offsetsLength, const char* texts, int textsLength)
{
    if (slot < 0 || slot >= LANGUAGE_COUNT)
        return LOAD_BAD_FILE;
    // Cleared before the checks, so a failed load leaves the slot empty instead of keeping its old
    // texts.
    Clear(slot);
    const std::string name = std::string(FileCode(slot)) + ".off";
    if (!offsets || offsetsLength < 2 || !texts || textsLength < 1) {
        GV_LOG_WARN("[StringManager] the online texts \"%s\" are empty or shorter than their count", name.c_str());
        return LOAD_BAD_FILE;
    }
    const uint8_t* o = reinterpret_cast<const uint8_t*>(offsets);
    // Little-endian, whatever the machine: bytes 03 00 give 3, and the file must then hold at
    // least 2 + 2 * 3 = 8 bytes.
    const int count = o[0] | (o[1] << 8);
    if (offsetsLength < 2 + 2 * count) {
        GV_LOG_WARN("[StringManager] the online texts \"%s\" count %d texts but hold %d offsets", name.c_str(), count,
                    (offsetsLength - 2) / 2);
        return LOAD_BAD_FILE;
    }
    uint16_t* table = new (std::nothrow) uint16_t[static_cast<size_t>(count) + 1];
    if (!table)
        return LOAD_NO_OFFSETS;
    for (int k = 0; k < count; ++k) {
        table[k] = static_cast<uint16_t>(o[2 + 2 * k] | (o[3 + 2 * k] << 8));
        // A start equal to textsLength is allowed: it points at the NUL added below and reads as
        // an empty text.
        if (table[k] > textsLength) {
            GV_LOG_WARN("[StringManager] the online texts \"%s\": text %d starts at %u, past the %d bytes of its texts file",
                        name.c_str(), k + 1, table[k], textsLength);
            delete[] table;
            return LOAD_BAD_FILE;
        }
    }
    // One more byte than the file: the last text ends even when the file lacks its NUL.
    char* buffer = new (std::nothrow) char[static_cast<size_t>(textsLength) + 1];
    if (!buffer) {
        delete[] table;
        return LOAD_NO_TEXTS;
    }
    std::memcpy(buffer, texts, static_cast<size_t>(textsLength));
    buffer[textsLength] = 0;
    // The bar marks a line break. One byte replaces another, so the offsets stay valid.
    for (int i = 0; i < textsLength; ++i)
        if (buffer[i] == '|')
            buffer[i] = '\n';
    m_pOffsets[slot] = table;
    m_nOffsets[slot] = count;
    m_pTexts[slot] = buffer;
    m_nTextsLength[slot] = textsLength;
    // One more than the offsets, because text 0 has none. This field follows the slot loaded last;
    // GetTextCount answers per slot.
    m_nTextCount = count + 1;
    return LOAD_OK;
}

int StringManager::GetTextCount(int slot) const
{
    return slot >= 0 && slot < LANGUAGE_COUNT && m_pTexts[slot] ? m_nOffsets[slot] + 1 : 0;
}

const char* StringManager::getString(int id, int slot) const
{
    if (id < 0 || id >= TEXT_COUNT)
        return kUnknown;
    // -1 selects the language set by SetLanguage.
    if (slot == -1)
        slot = m_nLanguage;
    if (slot < 0 || slot >= LANGUAGE_COUNT || !m_pTexts[slot] || id > m_nOffsets[slot])
        return kUnknown;
    // Text 0 starts at the beginning and text 5 at offset entry 4, which is why an id equal to the
    // count is still valid.
    const int start = id == 0 ? 0 : m_pOffsets[slot][id - 1];
    return m_pTexts[slot] + start;
}

// The same pointer getString returns for a text it cannot find.
const char* StringManager::Unknown()
{
    return kUnknown;
}
