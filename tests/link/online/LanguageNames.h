#pragma once
// The folders of the game's three languages, in the order of its language setting: where the
// screen tests keep their pictures.

namespace gvtest {

inline constexpr const char* kLanguageNames[3] = {"en", "fr", "sp"};

} // namespace gvtest
