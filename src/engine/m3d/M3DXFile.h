#pragma once
// The M3DX files, which hold all 3D content: static meshes (".mesh"), frame hierarchies with
// skin data (".smesh") and skeletal animations (".anim"). The readers take a file through
// CMemoryStream (packs first, then the disk) and treat it as untrusted: every count, name,
// material number, index and nesting depth is checked against the bytes there are, and a file
// that does not hold together fails to load (0x80004005) without reading past its end.
//
// The writers beside them make the same files from plain descriptions; the content tools and
// the tests use them, so what the tools write is what the game reads.
//
// The mesh readers (M3DXFile.cpp), the animation reader with the frame search
// (M3DXAnimationFile.cpp) and the writers (M3DXFileWriter.cpp) are units of their own: a program
// that only animates skeletons or only writes files links none of the mesh and texture code.

#include "engine/m3d/M3DXVector.h"

#include <cstdint>
#include <string>
#include <vector>

class CM3DDevice2;
class CM3DTexture2;
class CM3DTextureManager;
class CM3DXAnimationSet;
class CM3DXMesh;
struct M3DXFrame;

constexpr int kM3DXFail = int(0x80004005);

// File header, 28 bytes: "M3DF", version (accepted below 3), bounding radius and centre, and
// the number of top-level frames or animation sets.
struct _M3DXFile_Header {
    char magic[4] = {};
    int32_t version = 0;
    int32_t radius = 0;
    int32_t center[3] = {};
    int32_t count = 0;
};

bool M3DXCheckXFileHeader(const _M3DXFile_Header* header);

// A static mesh with one texture for every material, or each material's texture looked up in a
// manager. 0, or 0x80004005.
int M3DXLoadMeshFromFile(const char* name, CM3DDevice2* device, CM3DTexture2* texture, CM3DXMesh* mesh);
int M3DXLoadMeshFromFile(const char* name, CM3DDevice2* device, CM3DTextureManager* textures, CM3DXMesh* mesh);
// A frame hierarchy under a new unnamed root; 0, or 0x80004005 with *root null.
int M3DXLoadMeshHierarchyFromFile(const char* name, CM3DDevice2* device, CM3DTextureManager* textures, M3DXFrame** root,
                                  M3DXVector3* centre, int* radius);
// The animation sets of a file in a new array (the caller owns the array and the sets). A file
// with exactly one set names it after the file as passed. 0, or 0x80004005 with count 0.
int M3DXLoadAnimationSetFromFile(const char* name, CM3DXAnimationSet**& sets, int* count);
// Depth first: the frame, its children, then its following siblings; null when none has the name.
M3DXFrame* M3DXFrameFind(M3DXFrame* frame, const char* name);

// The same parsers over a file already in memory.
int M3DXParseAnimationSets(const uint8_t* data, int32_t size, const char* fileName, CM3DXAnimationSet**& sets, int* count);
int M3DXParseMesh(const uint8_t* data, int32_t size, CM3DTexture2* texture, CM3DTextureManager* textures, CM3DXMesh* mesh);
int M3DXParseHierarchy(const uint8_t* data, int32_t size, CM3DTextureManager* textures, M3DXFrame** root,
                       M3DXVector3* centre, int* radius);

// Turns the primitive groups of a mesh into one triangle list: types 4 (list), 5 (strip),
// 7 (quads) and 8 (quad strip). Fills the new indices and each group's and material's counts.
// false when a group has another type or the groups ask for more indices than there are.
bool ConvertIndex(CM3DXMesh* mesh, const uint16_t* source, int sourceCount);

// ---- Writers -------------------------------------------------------------------------------

// A key of an animation track: time, then the 4x3 matrix (x, y, z axes, translation), 20.12.
struct M3DXWriteKey {
    int32_t time = 0;
    int16_t m[12] = {};
};

struct M3DXWriteTrack {
    std::string frame;  // at most 23 characters
    std::vector<M3DXWriteKey> keys;
};

struct M3DXWriteSet {
    std::string name;
    std::vector<M3DXWriteTrack> tracks;
};

std::vector<uint8_t> M3DXWriteAnimationFile(const std::vector<M3DXWriteSet>& sets);

struct M3DXWriteGroup {
    int32_t type = 0;   // 4, 5, 7 or 8
    int32_t count = 0;  // source indices
};

struct M3DXWriteMaterial {
    std::string texture;
    uint8_t data[10] = {};
    int32_t value[2] = {0, 0};
    std::vector<M3DXWriteGroup> groups;
};

struct M3DXWriteVertex {
    int32_t pos[3] = {};     // 20.12
    int32_t normal[3] = {};  // 20.12, written when the flags have 0x10
    uint32_t colour = 0;     // written when the flags have 0x40
    uint16_t u = 0, v = 0;   // 1024 = 1.0
};

struct M3DXWriteBone {
    std::string name;
    int32_t offset[12] = {};
    std::vector<std::pair<uint16_t, uint16_t>> weights;  // vertex, weight (1024 = 1.0)
};

struct M3DXWriteMesh {
    std::string name;
    int32_t flags = 0x102;
    std::vector<M3DXWriteMaterial> materials;
    std::vector<M3DXWriteVertex> vertices;
    std::vector<uint16_t> indices;  // the groups' source indices, in order
    std::vector<M3DXWriteBone> bones;
};

struct M3DXWriteFrame {
    std::string name;
    int32_t matrix[12] = {};
    int32_t placement[12] = {};
    std::vector<M3DXWriteMesh> meshes;
    std::vector<M3DXWriteFrame> children;
};

std::vector<uint8_t> M3DXWriteStaticMeshFile(const M3DXWriteMesh& mesh, int32_t radius, const int32_t centre[3]);
std::vector<uint8_t> M3DXWriteHierarchyFile(const std::vector<M3DXWriteFrame>& frames, int32_t radius, const int32_t centre[3]);
