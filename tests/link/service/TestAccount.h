#pragma once
// The account the online tests log in with at the test service.

namespace gvtest {

inline constexpr char kUser[] = "kai";
inline constexpr char kPassword[] = "pitch2010";

} // namespace gvtest
