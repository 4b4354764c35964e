#pragma once
// Small helpers the careers (master league, become a legend) share.
#include <algorithm>
#include <cstdint>
#include <vector>

// A ranking as a record keeps it: 0xFF for none (a negative rank).
inline uint8_t RankingPosition(int rank) { return uint8_t(rank < 0 ? 0xFF : rank); }

// Whether the list of team or player ids holds the id.
inline bool IdListContains(const std::vector<uint16_t>& v, uint16_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }
