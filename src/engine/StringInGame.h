#pragma once
#include <cstdint>

// Languages of the text packs.
enum {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_FRENCH = 1,
    LANGUAGE_SPANISH = 2,
    LANGUAGE_JAPANESE = 3,
    LANGUAGE_COUNT = 4,
};

// The version text of the program, patched into the version label (text 347) on every load.
extern const char g_szVersion[];

// StringInGame: display texts by numeric id in the current language. Load reads one language's
// text pack from the packs into the registered CTextTable, replacing the previous one. Every
// operation works on that table, so no instance is needed; destroying one frees the texts.
class StringInGame {
public:
    enum { TEXT_VERSION_LABEL = 347 };

    virtual ~StringInGame();

    // Frees the current texts and loads the pack of the language (0..3); returns text 347.
    // A missing pack leaves no texts.
    static char* Load(int language);
    // The text with that id; an empty text for an id that the loaded pack does not hold.
    static char* GetText(int id);
    static void Free();
    // Whether p points at a loaded text, a copied-text slot, the format buffer or a Japanese
    // name: the font code draws those as 16-bit glyph strings in Japanese.
    static bool IsGameString(const void* p);
    // "text\IPhone_us_<suffix>.lang"; empty for an unknown language.
    static const char* GetPackName(int language);
};

// Fill a table from a text-pack block (uint32 count, then texts each ended by a 0 and padded to
// the next multiple of 4 from the block start). 8-bit texts, and 16-bit glyph strings for the
// Japanese pack and names. At most capacity entries are filled, and only texts that end inside
// the block; returns that number, also stored in count.
int32_t Text_loadTextBlock(char* block, int32_t size, char** table, int32_t capacity, int32_t& count);
int32_t Text_loadTextBlockSpec(char* block, int32_t size, uint16_t** table, int32_t capacity, int32_t& count);
