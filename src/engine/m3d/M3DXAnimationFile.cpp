/*
 * Parses animation files into heap-allocated sets of keyed matrix tracks and finds skeleton frames
 * by name. The data is read strictly in order: header, then each set with its tracks, then each
 * track's keys. Counts are checked with Need before they size an allocation or a loop. A failure
 * frees everything built so far and returns kM3DXFail with sets null; on success the caller owns
 * both the array and the sets.
 */
#include "engine/m3d/M3DXFile.h"

#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXKeyFrameInterpolator.h"
#include "engine/m3d/M3DXReader.h"
#include "engine/m3d/M3DXSkinMesh.h"

#include <cstring>
#include <vector>

// The header check, the animation reader and the frame search: what animating a skeleton needs of
// the M3DX files, apart from the mesh readers.

namespace {

using m3dxread::LoadWhole;
using m3dxread::Reader;
using m3dxread::ReadHeader;

// Sizes in the file: a set is a 64-byte name and a 4-byte track count, a track is a 64-byte name,
// 12 skipped bytes and a 4-byte key count, a key is 12 values of 2 bytes and a 4-byte time.
constexpr int kSetSize = 68;
constexpr int kTrackSize = 80;
constexpr int kKeySize = 28;

int16_t LeI16(const uint8_t* b) { return int16_t(uint16_t(b[0] | b[1] << 8)); }
int32_t LeI32(const uint8_t* b)
{
    // Shifting unsigned bytes gives the little-endian value whatever the host's byte order or the
    // data's alignment.
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

}  // namespace

bool M3DXCheckXFileHeader(const _M3DXFile_Header* header)
{
    return header && std::memcmp(header->magic, "M3DF", 4) == 0 && header->version < 3;
}

int M3DXParseAnimationSets(const uint8_t* data, int32_t size, const char* fileName, CM3DXAnimationSet**& sets, int* count)
{
    sets = nullptr;
    if (count) *count = 0;
    Reader r(data, size);
    _M3DXFile_Header h;
    // A set takes at least 72 bytes, 4 for its type word and 68 for the rest. The 64-bit product
    // cannot overflow.
    if (!ReadHeader(r, h) || h.count < 0 || !r.Need(int64_t(h.count) * (4 + kSetSize))) return kM3DXFail;
    // The array is zeroed so that the cleanup can delete slots that were never filled.
    CM3DXAnimationSet** out = new CM3DXAnimationSet*[size_t(h.count ? h.count : 1)]();
    bool ok = true;
    for (int i = 0; i < h.count && ok; ++i) {
        if (r.I32() != 2) {
            ok = false;
            break;
        }
        char name[64];
        ok = r.Name(name, 64, 63);
        int32_t tracks = r.I32();
        if (!ok || !r.Ok() || tracks < 0 || !r.Need(int64_t(tracks) * kTrackSize)) {
            ok = false;
            break;
        }
        // The set goes into the array before its tracks are read, so a failure further down frees
        // it as well.
        out[i] = new CM3DXAnimationSet("");
        out[i]->SetName(name);
        for (int t = 0; t < tracks && ok; ++t) {
            char frame[CM3DXKeyFrameInterpolator_Matrix::kNameSize];
            // The track keeps 23 characters of its frame's name; a longer one would bind nothing.
            ok = r.Name(frame, 64, CM3DXKeyFrameInterpolator_Matrix::kNameSize - 1);
            uint8_t skip[12];
            r.Bytes(skip, 12);
            int32_t keys = r.I32();
            // At most 32767 keys makes 917476 bytes, so the int product passed to Take cannot
            // overflow.
            if (!ok || !r.Ok() || keys < 0 || keys > 32767 || !r.Need(int64_t(keys) * kKeySize)) {
                ok = false;
                break;
            }
            auto* track = new CM3DXKeyFrameInterpolator_Matrix(frame, keys);
            out[i]->AddInterpolator(track);
            // A key: the matrix's three rotation columns and its translation, 16 bits each, then
            // the time; the last row is (0, 0, 0, 4096).
            const uint8_t* b = r.Take(keys * kKeySize);
            for (int k = 0; k < keys; ++k, b += kKeySize) {
                CM3DXKeyFrameInterpolator_Matrix::Key key;
                // Maps the stored values to matrix slots, passing over 3, 7, 11 and 15: value 3
                // goes to slot 4, and value 9, the first of the translation, to slot 12.
                const int at[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
                for (int e = 0; e < 12; ++e) key.m[at[e]] = LeI16(b + 2 * e);
                key.m[15] = 4096;
                key.time = LeI32(b + 24);
                track->AddKey(key);
            }
        }
        if (ok) out[i]->UpdateAnimationState();
    }
    if (!ok || !r.Ok()) {
        for (int i = 0; i < h.count; ++i) delete out[i];
        delete[] out;
        return kM3DXFail;
    }
    // A lone set takes the file's name in place of its stored one; sets from a file with several
    // keep theirs.
    if (h.count == 1 && fileName) out[0]->SetName(fileName);
    sets = out;
    if (count) *count = h.count;
    return 0;
}

int M3DXLoadAnimationSetFromFile(const char* name, CM3DXAnimationSet**& sets, int* count)
{
    sets = nullptr;
    if (count) *count = 0;
    CMemoryStream s(name);
    const uint8_t* data;
    int32_t size;
    if (!LoadWhole(name, s, data, size)) return kM3DXFail;
    return M3DXParseAnimationSets(data, size, name, sets, count);
}

M3DXFrame* M3DXFrameFind(M3DXFrame* frame, const char* name)
{
    // Iterative depth-first walk: a deep or long hierarchy cannot exhaust the stack.
    std::vector<M3DXFrame*> todo;
    if (frame) todo.push_back(frame);
    while (!todo.empty()) {
        M3DXFrame* f = todo.back();
        todo.pop_back();
        if (name && std::strcmp(f->Name, name) == 0) return f;
        // The child is pushed last and so visited first, its whole subtree before the sibling.
        // Where names repeat, the first in that order wins. Siblings of the starting frame are
        // searched too.
        if (f->pNextSibling) todo.push_back(f->pNextSibling);
        if (f->pFirstChild) todo.push_back(f->pFirstChild);
    }
    return nullptr;
}
