/*
 * Converts bytes to symbols of a fixed 64-character alphabet and back, six bits per symbol. Both
 * encoders share Encode and differ in the closing symbol; the text decoder reuses the byte
 * decoder's array. There is no key, so this hides nothing.
 */
#include "link/service/SSEncDec.h"

#include <cstring>

namespace {

// The service's alphabet: characters that need no escaping in a URL query or a form body.
const char kAlphabet[] = "BWV0GHU8sK5v2Fj_4YebAzXDElJuhpSLr1aTCk9yxtqnIfZ7m.PwgMNQ36cioOd-";
static_assert(sizeof kAlphabet == 65, "64 symbols");

char* Encode(const unsigned char* bytes, int n, bool closing)
{
    if (n <= 0)
        return new char[1]();
    // Rounds up to whole symbols: 1 byte needs 2, 3 bytes need 4. The two extra places hold the
    // closing symbol and the terminator.
    const int symbols = (8 * n + 5) / 6;
    char* out = new char[symbols + 2]();
    int k = 0;
    unsigned int bits = 0;
    int held = 0;
    // The byte 65 gives 65 & 63 = 1, symbol W, and leaves 1 in two held bits, written after the
    // loop as another W.
    for (int i = 0; i < n; ++i) {
        bits |= unsigned(bytes[i]) << held;
        held += 8;
        while (held >= 6) {
            out[k++] = kAlphabet[bits & 63];
            bits >>= 6;
            held -= 6;
        }
    }
    if (held > 0)
        out[k++] = kAlphabet[bits & 63];
    if (closing && n % 3 == 0)
        out[k++] = kAlphabet[0];
    out[k] = '\0';
    return out;
}

} // namespace

char CVLive_SSEncDec_GetCharFromKeyByIndex(int v)
{
    return v >= 0 && v < 64 ? kAlphabet[v] : '\0';
}

int SSEncDec_GetKeyFromChar(char c)
{
    // strchr would find the terminator and return 64, which is no symbol value.
    if (c == '\0')
        return -1;
    const char* p = std::strchr(kAlphabet, c);
    return p ? static_cast<int>(p - kAlphabet) : -1;
}

char* SSEncDec_String2Blob(const char* text)
{
    if (!text)
        return new char[1]();
    return Encode(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)), true);
}

char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int n)
{
    return Encode(bytes, bytes ? n : 0, false);
}

int SSEncDec_Blob2ByteArray(unsigned char** out, const char* blob)
{
    if (!out)
        return -1;
    *out = nullptr;
    const int m = blob ? static_cast<int>(std::strlen(blob)) : 0;
    // Rounding down drops padding and the closing symbol: 5 symbols carry 30 bits, which make 3
    // bytes.
    const int n = 6 * m / 8;
    unsigned char* bytes = new unsigned char[n + 1]();
    unsigned int bits = 0;
    int held = 0, k = 0;
    for (int i = 0; i < m; ++i) {
        const int v = SSEncDec_GetKeyFromChar(blob[i]);
        if (v < 0) {
            delete[] bytes;
            return -1;
        }
        bits |= unsigned(v) << held;
        held += 6;
        if (held >= 8 && k < n) {
            bytes[k++] = static_cast<unsigned char>(bits & 0xff);
            bits >>= 8;
            held -= 8;
        }
    }
    *out = bytes;
    return k;
}

char* SSEncDec_Blob2String(const char* blob)
{
    unsigned char* bytes = nullptr;
    // The count is not passed on, so a decoded zero byte ends the text early for the caller.
    const int n = SSEncDec_Blob2ByteArray(&bytes, blob);
    if (n < 0)
        return nullptr;
    // The array was made one longer than the bytes, zero-filled: it is already terminated.
    return reinterpret_cast<char*>(bytes);
}
