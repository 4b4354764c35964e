#pragma once
// Decoding of PNG pictures held in memory (avatars and adverts the online service sends, and the
// copies kept in its cache folder), through libpng. The bytes come from outside: the decoder
// refuses anything that is not a whole PNG within the size limits before it allocates the pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace PngImage {

// Largest accepted file and picture. The service's pictures are avatars (64 x 64) and adverts
// (a banner at most the screen's width); anything much larger is not one of them.
constexpr int kMaxFileBytes = 2 * 1024 * 1024;
constexpr int kMaxSide = 1024;

// The picture as 8-bit RGBA rows, top row first. false, with the reason, for bytes that are not a
// PNG, a cut or damaged file, or a picture over the limits.
bool Decode(const void* data, int length, std::vector<uint8_t>& rgba, int& width, int& height, std::string* why);

} // namespace PngImage
