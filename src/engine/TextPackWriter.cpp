/*
 * Serialises texts into a byte vector. Both builders clear the output, write the count low byte
 * first, then append each text with its terminator and padding.
 */
#include "engine/TextPackWriter.h"

namespace {

void PutCount(std::vector<uint8_t>& out, size_t count)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(count >> (8 * i)));
}

void PadToFour(std::vector<uint8_t>& out)
{
    // The size doubles as the offset from the block start: "abc" and its 0 need no padding, "abcd"
    // gets three bytes.
    while (out.size() % 4)
        out.push_back(0);
}

} // namespace

bool CTextPackWriter::Build8(const std::vector<std::string>& texts, std::vector<uint8_t>& out)
{
    out.clear();
    PutCount(out, texts.size());
    for (const std::string& text : texts) {
        // A 0 inside would end the text early for the reader; on false, out keeps what was built
        // so far.
        if (text.find('\0') != std::string::npos)
            return false;
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
        PadToFour(out);
    }
    return true;
}

bool CTextPackWriter::Build16(const std::vector<std::u16string>& texts, std::vector<uint8_t>& out)
{
    out.clear();
    PutCount(out, texts.size());
    for (const std::u16string& text : texts) {
        for (char16_t unit : text) {
            if (unit == 0)
                return false;
            out.push_back(static_cast<uint8_t>(unit));
            out.push_back(static_cast<uint8_t>(unit >> 8));
        }
        out.push_back(0);
        out.push_back(0);
        PadToFour(out);
    }
    return true;
}
