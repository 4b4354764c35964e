#pragma once
// A text in the Base64 the service's fields carry, by the game's own encoder.
#include "link/service/Base64.h"

#include <string>

namespace gvtest {

inline std::string B64(const std::string& text)
{
    return Base64Encode(text.data(), int(text.size()));
}

} // namespace gvtest
