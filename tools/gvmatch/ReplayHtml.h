#pragma once
// The replay page: one self-contained HTML file that plays a recorded match from above, tick by
// tick, with its clock, score and events. Everything it shows comes from the recording made
// while the match ran, so writing it never touches the match.

#include <string>

struct MatchSettings;
struct MatchLook;
class CMatchRecording;

namespace ReplayHtml {
// Positions are stored in units of this many logic units, as 16-bit integers.
constexpr int kQuantum = 8;
// 16-bit values per tick: ball x, y, z; referee x, z; then x, z of the 22 players, home first.
constexpr int kValuesPerTick = 5 + 2 * 22;

// JSON string (quotes included) safe inside a script element: bytes that are not UTF-8 are read
// as Latin-1, and <, >, & are escaped so no text can close the element.
std::string JsonString(const std::string& text);
// Text for an HTML element: markup characters escaped, bytes that are not UTF-8 read as Latin-1.
std::string HtmlText(const std::string& text);
std::string Base64(const unsigned char* data, size_t size);
// The frames packed as the page reads them, little-endian, in five runs over all ticks: the
// 16-bit values of each tick; one facing byte per player (the angle's high byte); the clock
// (32-bit); the match state, period, referee-shown and ball-owner bytes; the 32-bit mask of the
// players taking part.
std::string PackFrames(const CMatchRecording& recording);
} // namespace ReplayHtml

// The whole page.
std::string MakeReplayHtml(const MatchSettings& settings, const CMatchRecording& recording, const MatchLook& look);
// Writes the page to path; false with a message in error when it cannot.
bool WriteReplayHtml(const std::string& path, const MatchSettings& settings, const CMatchRecording& recording,
                     const MatchLook& look, std::string* error);
