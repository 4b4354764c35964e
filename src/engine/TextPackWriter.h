#pragma once
#include <cstdint>
#include <string>
#include <vector>

// CTextPackWriter: builds text packs in the layout StringInGame reads: a uint32 count, then each
// text ended by a 0 and padded with zeros to the next multiple of 4 from the start of the block.
// Used by the content tool and by tests.
class CTextPackWriter {
public:
    // 8-bit texts, already in the fonts' code page. false when a text holds a 0 byte.
    static bool Build8(const std::vector<std::string>& texts, std::vector<uint8_t>& out);
    // 16-bit glyph strings (Japanese texts and names). false when a string holds a 0 unit.
    static bool Build16(const std::vector<std::u16string>& texts, std::vector<uint8_t>& out);
};
