#pragma once
// The program's allocation routine (Alloc.cpp) replaces every form of `new`. It hands out memory
// as the system gives it: every object sets its own fields and every buffer is filled or
// value-initialised by its owner. A test build fills each new block with kAllocPattern instead,
// so that a field read before it is written fails a test instead of finding a zero by luck; any
// program fills too when it starts with GV_ALLOC_PATTERN set (to anything but "0") in its
// environment, which is how the end-to-end tests start the game.
//
// While the CMake option GV_ALLOC_PATTERN is off, every program still clears each new block, as
// the program did before every folder set its own fields; the option turns all of the above on.

#include <cstddef>

namespace gvalloc {

// The byte every new block is filled with when filling is on.
constexpr unsigned char kAllocPattern = 0xA5;

// Whether this process fills new blocks (fixed from the first allocation on).
bool FillsNewMemory();
// Whether it clears them (the routine of a build without GV_ALLOC_PATTERN).
bool ClearsNewMemory();

// A block of size zero bytes (never the pattern), freed with delete[] like any other; null when
// there is no memory. Memory fresh from the system is handed out as it comes, untouched: the
// pages of a large buffer that are never used then take no memory.
void* AllocateZeroed(std::size_t size) noexcept;

} // namespace gvalloc
