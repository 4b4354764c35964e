#pragma once
// Builds the formation table "form.bin" from content/match/formations.txt: the zone lines, the
// way each line of a formation follows the ball, and the 24 formations' base spots. The 500 zone
// targets of every formation are computed here from those rules, in integers, so the same source
// always gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

// Reads the source text and writes the whole file into out (73604 bytes). On a fault in the
// source, returns false with a message naming the line.
bool BuildFormationTable(const std::string& source, std::vector<uint8_t>* out, std::string* error);
