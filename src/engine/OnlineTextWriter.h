#pragma once
#include <cstdint>
#include <string>
#include <vector>

// COnlineTextWriter: builds one language's pair of online text files in the layout the online
// screens' text table reads: the offsets file (a 16-bit little-endian count n, then n 16-bit
// offsets; offset k is where text k + 1 begins) and the texts file (each text ended by a 0; '|'
// stands for a line break). Used by the content tool and by tests.
class COnlineTextWriter {
public:
    // false (with a reason) when a text holds a 0 byte or the texts pass the 64 KiB the 16-bit
    // offsets reach.
    static bool Build(const std::vector<std::string>& texts, std::vector<uint8_t>& offsets, std::vector<uint8_t>& bin,
                      std::string* error);
};
