#pragma once
#include <cstdint>

// CTextTable: the display texts of the loaded language and the Japanese name table, with the
// two copied-text slots and the 16-bit format buffer that the font code treats as game texts.
// CGlobal holds one and registers it with SetTextTable; StringInGame fills it, screens read it
// through StringInGame::GetText. Plain data: it starts zeroed (zero-filled allocation or static
// storage) and StringInGame::Free releases what it points at.
class CTextTable {
public:
    enum {
        MAX_TEXTS = 2200,
        MAX_JP_NAMES = 5229,
        TEXT_AREA_SIZE = 208,   // bytes 0..127 a setting, 128..207 a copied text
        COPIED_TEXT_OFFSET = 128,
        FORMAT_BUFFER_UNITS = 256,
    };

    // Entry i is the text with id i (a 16-bit glyph string when the pack is Japanese).
    char* m_pTexts[MAX_TEXTS] = {};
    int32_t m_nTextCount = 0;
    char* m_pTextBlock = nullptr;    // the loaded pack, whole; the entries point into it
    char m_szTextArea[TEXT_AREA_SIZE] = {};
    uint16_t m_wFormatBuffer[FORMAT_BUFFER_UNITS] = {};
    char* m_pJPNameBlock = nullptr;  // "db_jp_name.bin", whole
    uint16_t* m_pJPNames[MAX_JP_NAMES] = {};
    int32_t m_nJPNameCount = 0;
    bool m_bJapanese = 0;
};

// The registered table; until one is registered, a process-wide one of this unit's own (so
// tools and tests run without the application objects).
CTextTable* GetTextTable();
void SetTextTable(CTextTable* table);
