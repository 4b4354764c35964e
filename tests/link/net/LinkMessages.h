#pragma once
// The link's messages as the tests write them: the type in the first two bytes, then 16-bit
// fields, each low byte first.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gvtest {

// A message of the type, the given number of bytes long, all zero after the type.
inline std::vector<uint8_t> Message(int type, int length)
{
    std::vector<uint8_t> b(std::size_t(length), 0);
    b[0] = uint8_t(type);
    b[1] = uint8_t(unsigned(type) >> 8);
    return b;
}

// The message that enters a state (type 1), with the state's three values.
inline std::vector<uint8_t> Enter(int state, int a = 0, int b = 0, int c = 0)
{
    std::vector<uint8_t> m = Message(1, 10);
    const int fields[4] = {state, a, b, c};
    for (int i = 0; i < 4; ++i) {
        m[std::size_t(2 + 2 * i)] = uint8_t(fields[i]);
        m[std::size_t(3 + 2 * i)] = uint8_t(unsigned(fields[i]) >> 8);
    }
    return m;
}

} // namespace gvtest
