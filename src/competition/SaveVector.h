#pragma once
// The vector writers and readers every competition uses inside its region of the competition
// save. Each element is written and read as its raw image of a given size; the 32-bit counts are
// big-endian (CStream::WriteInt). A count read back is checked against the bound the caller gives
// and against the bytes left in the stream, so a damaged save never sizes a vector: the reader
// then leaves the vector empty and answers 0. All answer 1 on success, 0 on failure.
#include "engine/Stream.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <type_traits>
#include <vector>

// What a vector read from a save may hold at most unless the caller says otherwise.
constexpr int32_t kMaxSavedVectorCount = 1 << 16;

template <class T>
int SaveVector(CStream& stream, const std::vector<T>& v, int size)
{
    static_assert(std::is_trivially_copyable_v<T>, "saved elements are raw images");
    if (size <= 0 || size > int(sizeof(T))) return 0;
    if (stream.WriteInt(int32_t(v.size())) != 4) return 0;
    for (const T& e : v)
        if (stream.Write(&e, size) != size) return 0;
    return 1;
}

template <class T>
int LoadVector(CStream& stream, std::vector<T>& v, int size, int32_t maxCount = kMaxSavedVectorCount)
{
    static_assert(std::is_trivially_copyable_v<T>, "saved elements are raw images");
    v.clear();
    if (size <= 0 || size > int(sizeof(T))) return 0;
    const int32_t left = stream.GetLength() - stream.GetPosition();
    if (left < 4) return 0;
    const int32_t count = stream.ReadInt();
    if (count < 0 || count > maxCount || int64_t(count) * size > int64_t(left - 4)) return 0;
    v.resize(size_t(count));
    for (T& e : v)
        if (stream.Read(&e, size) != size) {
            v.clear();
            return 0;
        }
    return 1;
}

template <class T>
int SaveVector2(CStream& stream, const std::vector<std::vector<T>>& v, int size)
{
    if (stream.WriteInt(int32_t(v.size())) != 4) return 0;
    for (const std::vector<T>& inner : v)
        if (!SaveVector(stream, inner, size)) return 0;
    return 1;
}

template <class T>
int LoadVector2(CStream& stream, std::vector<std::vector<T>>& v, int size, int32_t maxOuter = kMaxSavedVectorCount,
                int32_t maxInner = kMaxSavedVectorCount)
{
    v.clear();
    const int32_t left = stream.GetLength() - stream.GetPosition();
    if (left < 4) return 0;
    const int32_t count = stream.ReadInt();
    // Every inner vector takes at least its 4-byte count.
    if (count < 0 || count > maxOuter || int64_t(count) * 4 > int64_t(left - 4)) return 0;
    v.resize(size_t(count));
    for (std::vector<T>& inner : v)
        if (!LoadVector(stream, inner, size, maxInner)) {
            v.clear();
            return 0;
        }
    return 1;
}

// Exactly N elements of size bytes each in one write: the vector's first N, then empty markers.
template <int N, class T>
int SaveVectorWithMaxLength(CStream& stream, const std::vector<T>& v, const T& marker, int size = int(sizeof(T)))
{
    static_assert(std::is_trivially_copyable_v<T>, "saved elements are raw images");
    if (size <= 0 || size > int(sizeof(T))) return 0;
    std::vector<uint8_t> block(static_cast<size_t>(N) * size_t(size));
    for (size_t i = 0; i < static_cast<size_t>(N); ++i)
        std::memcpy(&block[i * size_t(size)], i < v.size() ? &v[i] : &marker, size_t(size));
    const int32_t bytes = int32_t(block.size());
    return stream.Write(block.data(), bytes) == bytes ? 1 : 0;
}

// Reads N elements of size bytes and appends, in order, every one that differs from the marker.
template <int N, class T>
int LoadVectorWithMaxLength(CStream& stream, std::vector<T>& v, const T& marker, int size = int(sizeof(T)))
{
    static_assert(std::is_trivially_copyable_v<T>, "saved elements are raw images");
    if (size <= 0 || size > int(sizeof(T))) return 0;
    const int32_t bytes = int32_t(size) * N;
    std::vector<uint8_t> block(static_cast<size_t>(bytes));
    if (stream.GetLength() - stream.GetPosition() < bytes || stream.Read(block.data(), bytes) != bytes) return 0;
    for (size_t i = 0; i < static_cast<size_t>(N); ++i) {
        T e = marker;
        std::memcpy(&e, &block[i * size_t(size)], size_t(size));
        if (e != marker) v.push_back(e);
    }
    return 1;
}

// A uniformly drawn element of the set (Math::Random), in ascending order; 0 for an empty set.
uint16_t PickARandomElementOfSet(const std::set<uint16_t>& set);
