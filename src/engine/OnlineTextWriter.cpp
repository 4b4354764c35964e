/*
 * Packs a list of texts into one block of 0-ended strings and a table of where each text after the
 * first begins.
 */
#include "engine/OnlineTextWriter.h"

bool COnlineTextWriter::Build(const std::vector<std::string>& texts, std::vector<uint8_t>& offsets,
                              std::vector<uint8_t>& bin, std::string* error)
{
    offsets.clear();
    bin.clear();
    if (texts.empty() || texts.size() > 0x10000) {
        if (error)
            *error = "a table holds 1 to 65536 texts";
        return false;
    }
    // The first text begins at 0 and needs no offset. For "ab" and "c" the count is 1, the offsets
    // file is 01 00 03 00 and the texts take 5 bytes.
    const size_t count = texts.size() - 1;
    offsets.push_back(static_cast<uint8_t>(count & 0xff));
    offsets.push_back(static_cast<uint8_t>(count >> 8));
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].find('\0') != std::string::npos) {
            if (error)
                *error = "text " + std::to_string(i) + " holds a 0 byte";
            return false;
        }
        if (i > 0) {
            // Only a text's start must fit 16 bits, so the last text may run on past 0xffff.
            if (bin.size() > 0xffff) {
                if (error)
                    *error = "text " + std::to_string(i) + " starts past the 64 KiB the offsets reach";
                return false;
            }
            offsets.push_back(static_cast<uint8_t>(bin.size() & 0xff));
            offsets.push_back(static_cast<uint8_t>(bin.size() >> 8));
        }
        bin.insert(bin.end(), texts[i].begin(), texts[i].end());
        bin.push_back(0);
    }
    return true;
}
