/*
 * Loads one language's text pack into the registered CTextTable and serves its texts by id. Load
 * frees the old blocks, reads the new pack whole, has a parser point the table's entries into that
 * block, then patches the version digits in place. The entries live only as long as the block, so
 * a pointer from GetText goes stale at the next Load or Free. Japanese texts are 16-bit strings
 * behind the same char pointers, told apart by m_bJapanese.
 */
#include "engine/StringInGame.h"

#include "engine/MemoryStream.h"
#include "engine/TextTable.h"

#include <cstdint>
#include <cstring>
#include <new>

// Patched in by position: only characters 0, 2 and 4 are used, so each part must stay one digit.
const char g_szVersion[] = "1.2.7";

namespace {

// Returned for ids without a text; long enough to end a 16-bit string as well.
char s_szEmpty[4];

const char* const kPackNames[LANGUAGE_COUNT] = {
    "text\\IPhone_us_en.lang",
    "text\\IPhone_us_fr.lang",
    "text\\IPhone_us_sp.lang",
    "text\\IPhone_us_jp.lang",
};

const char kJapaneseNamesFile[] = "db_jp_name.bin";

// Rounds up to a multiple of 4: 8 stays 8, 9 becomes 12. 64 bits keep an offset near the int32_t
// limit from overflowing.
int64_t AlignToFour(int64_t offset)
{
    return (offset + 3) & ~static_cast<int64_t>(3);
}

int32_t ReadCount(const char* block, int32_t size, int32_t capacity)
{
    if (!block || size < 4 || capacity <= 0)
        return 0;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(block);
    uint32_t n = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
                 static_cast<uint32_t>(b[3]) << 24;
    // The comparison is unsigned, so a count of 0xFFFFFFFF is cut to capacity instead of turning
    // negative.
    return n < static_cast<uint32_t>(capacity) ? static_cast<int32_t>(n) : capacity;
}

// Reads a resource whole into a block of its own; null when it is missing or empty.
char* LoadResourceBlock(const char* name, int32_t& size)
{
    CMemoryStream stream(name);
    size = stream.GetLength();
    if (size <= 0)
        return nullptr;
    return stream.ReleaseBuffer();
}

int32_t UnitLength(const uint16_t* s)
{
    int32_t n = 0;
    while (s[n])
        ++n;
    return n;
}

bool InRange(const void* p, const void* first, const void* last)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(p);
    return v >= reinterpret_cast<uintptr_t>(first) && v <= reinterpret_cast<uintptr_t>(last);
}

} // namespace

int32_t Text_loadTextBlock(char* block, int32_t size, char** table, int32_t capacity, int32_t& count)
{
    count = 0;
    int32_t n = table ? ReadCount(block, size, capacity) : 0;
    int64_t pos = 4;
    for (int32_t i = 0; i < n && pos < size; ++i) {
        // pos is below size here, so the length is positive; a text without its 0 ends the loop
        // and the earlier entries stay.
        const void* end = std::memchr(block + pos, 0, static_cast<size_t>(size - pos));
        if (!end)
            break;
        table[i] = block + pos;
        count = i + 1;
        // With "abc" at 4 the 0 is at 7 and the next text at 8; "abcd" has its 0 at 8, so the next
        // is at 12.
        pos = AlignToFour(static_cast<const char*>(end) - block + 1);
    }
    return count;
}

int32_t Text_loadTextBlockSpec(char* block, int32_t size, uint16_t** table, int32_t capacity, int32_t& count)
{
    count = 0;
    int32_t n = table ? ReadCount(block, size, capacity) : 0;
    int64_t pos = 4;
    for (int32_t i = 0; i < n; ++i) {
        int64_t end = pos;
        bool ended = false;
        // Steps by whole units, so the two adjacent zeros in the bytes 41 00 00 30 do not count as
        // an end.
        for (; end + 2 <= size; end += 2) {
            if (block[end] == 0 && block[end + 1] == 0) {
                ended = true;
                break;
            }
        }
        if (!ended)
            break;
        // Strings start on multiples of 4 within an allocated block, so they are aligned.
        table[i] = reinterpret_cast<uint16_t*>(block + pos);
        count = i + 1;
        pos = AlignToFour(end + 2);
    }
    return count;
}

StringInGame::~StringInGame()
{
    Free();
}

const char* StringInGame::GetPackName(int language)
{
    if (language < 0 || language >= LANGUAGE_COUNT)
        return "";
    return kPackNames[language];
}

void StringInGame::Free()
{
    CTextTable* t = GetTextTable();
    delete[] t->m_pTextBlock;
    t->m_pTextBlock = nullptr;
    delete[] t->m_pJPNameBlock;
    t->m_pJPNameBlock = nullptr;
    // No pointer into a freed block may survive.
    std::memset(t->m_pTexts, 0, sizeof(t->m_pTexts));
    std::memset(t->m_pJPNames, 0, sizeof(t->m_pJPNames));
    t->m_nTextCount = 0;
    t->m_nJPNameCount = 0;
    t->m_bJapanese = false;
}

char* StringInGame::Load(int language)
{
    Free();
    CTextTable* t = GetTextTable();
    const char* name = GetPackName(language);
    int32_t size = 0;
    char* block = *name ? LoadResourceBlock(name, size) : nullptr;
    if (block) {
        t->m_pTextBlock = block;
        if (language == LANGUAGE_JAPANESE) {
            // The parser needs a uint16_t* array; static keeps its 2200 pointers off the stack,
            // and only the entries filled by this call are copied.
            static uint16_t* texts[CTextTable::MAX_TEXTS];
            Text_loadTextBlockSpec(block, size, texts, CTextTable::MAX_TEXTS, t->m_nTextCount);
            for (int32_t i = 0; i < t->m_nTextCount; ++i)
                t->m_pTexts[i] = reinterpret_cast<char*>(texts[i]);
            t->m_bJapanese = true;
            if (!t->m_pJPNameBlock) {
                int32_t namesSize = 0;
                t->m_pJPNameBlock = LoadResourceBlock(kJapaneseNamesFile, namesSize);
                // A missing names file gives a null block, which the parser turns into a count of
                // 0.
                Text_loadTextBlockSpec(t->m_pJPNameBlock, namesSize, t->m_pJPNames, CTextTable::MAX_JP_NAMES,
                                       t->m_nJPNameCount);
            }
        } else {
            Text_loadTextBlock(block, size, t->m_pTexts, CTextTable::MAX_TEXTS, t->m_nTextCount);
        }
    }

    // The label reads like "v 0.0.0": its digits at bytes 2, 4 and 6 become the version's.
    if (TEXT_VERSION_LABEL < t->m_nTextCount) {
        char* label = t->m_pTexts[TEXT_VERSION_LABEL];
        // Bytes 2, 4 and 6 are the first bytes of units 1 to 3 in a 16-bit label, hence 4 units;
        // an 8-bit one needs 7 characters.
        bool fits = t->m_bJapanese ? UnitLength(reinterpret_cast<uint16_t*>(label)) >= 4 : std::strlen(label) >= 7;
        if (fits) {
            label[2] = g_szVersion[0];
            label[4] = g_szVersion[2];
            label[6] = g_szVersion[4];
        }
    }
    return GetText(TEXT_VERSION_LABEL);
}

char* StringInGame::GetText(int id)
{
    CTextTable* t = GetTextTable();
    if (id < 0 || id >= t->m_nTextCount || !t->m_pTexts[id])
        return s_szEmpty;
    return t->m_pTexts[id];
}

bool StringInGame::IsGameString(const void* p)
{
    if (!p)
        return false;
    const CTextTable* t = GetTextTable();
    // Entries ascend through the block, so the first and last bound them; the count check keeps
    // the index from being -1.
    if (t->m_nTextCount > 0 && InRange(p, t->m_pTexts[0], t->m_pTexts[t->m_nTextCount - 1]))
        return true;
    if (p == t->m_szTextArea || p == t->m_szTextArea + CTextTable::COPIED_TEXT_OFFSET || p == t->m_wFormatBuffer)
        return true;
    return t->m_nJPNameCount > 0 && InRange(p, t->m_pJPNames[0], t->m_pJPNames[t->m_nJPNameCount - 1]);
}
