/*
 * Turns bytes into Base64 text and back. The encoder takes three bytes at a time and writes four
 * symbols; the decoder takes one symbol at a time, gathers its six bits in a small store and
 * writes a byte as soon as eight are held.
 */
#include "link/service/Base64.h"

#include <cstdint>

namespace {

const char kSymbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string Base64Encode(const void* data, int length)
{
    const auto* p = static_cast<const uint8_t*>(data);
    std::string out;
    if (!p || length <= 0)
        return out;
    // Rounded up to whole groups: 4 bytes make (4 + 2) / 3 = 2 groups, so 8 symbols.
    out.reserve(std::size_t((length + 2) / 3) * 4);
    for (int i = 0; i < length; i += 3) {
        const uint32_t b0 = p[i], b1 = i + 1 < length ? p[i + 1] : 0, b2 = i + 2 < length ? p[i + 2] : 0;
        const uint32_t v = b0 << 16 | b1 << 8 | b2;
        out += kSymbols[v >> 18 & 63];
        out += kSymbols[v >> 12 & 63];
        out += i + 1 < length ? kSymbols[v >> 6 & 63] : '=';
        out += i + 2 < length ? kSymbols[v & 63] : '=';
    }
    return out;
}

bool Base64Decode(const char* text, std::string& out)
{
    out.clear();
    if (!text)
        return false;
    uint32_t bits = 0;
    int held = 0, padding = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == ' ' || *c == '\r' || *c == '\n' || *c == '\t')
            continue;
        if (*c == '=') {
            ++padding;
            continue;
        }
        const int v = ValueOf(*c);
        // A symbol after '=' is refused too, so padding can stand only at the end.
        if (v < 0 || padding) {
            out.clear();
            return false;
        }
        bits = bits << 6 | uint32_t(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            // For "TW" the store is 19 << 6 | 22 = 1238 with 12 bits held; shifted right by 4 it
            // gives 77, 'M'.
            out += static_cast<char>(bits >> held & 0xff);
        }
    }
    if (padding > 2) {
        out.clear();
        return false;
    }
    return true;
}
