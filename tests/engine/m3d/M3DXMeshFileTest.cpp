// Static meshes and frame hierarchies in M3DX files: the index conversion of every primitive
// type, the round trip through the writer, and the checks that refuse a file that does not hold
// together.
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Three different values, so that swapped components would show.
const int32_t kCentre[3] = {1, 2, 3};

// A one-material mesh of n vertices with one group of the given type over indices 0..n-1.
M3DXWriteMesh OneGroupMesh(int type, int n, int flags = 0x102)
{
    M3DXWriteMesh m;
    m.flags = flags;
    M3DXWriteMaterial mat;
    mat.texture = "Texture\\ball.gtx";
    mat.groups.push_back({type, n});
    m.materials.push_back(mat);
    for (int i = 0; i < n; ++i) {
        // Position and u depend on i, so a test can tell which vertex it reads: vertex 2 has x =
        // 8192, y = -2 and u = 20.
        M3DXWriteVertex v{{i * 4096, -i, 7}, {0, 4096, 0}, 0xFFFFFFFF, uint16_t(i * 10), 512};
        m.vertices.push_back(v);
        m.indices.push_back(uint16_t(i));
    }
    return m;
}

std::vector<uint16_t> Indices(const CM3DXMesh& mesh)
{
    return std::vector<uint16_t>(mesh.m_pIndices, mesh.m_pIndices + mesh.m_nIndexCount);
}

TEST(M3DXMeshFile, EveryPrimitiveTypeBecomesATriangleList)
{
    // Type 4 keeps its indices. Type 5 is a strip, where n indices give n - 2 triangles, so 5
    // become 9 indices. Type 7 splits each four into two triangles. Type 8 is a strip of quads
    // that shares a pair of indices between neighbours, so 6 indices give two quads, or 12
    // indices.
    struct Case {
        int type, n;
        std::vector<uint16_t> expect;
    } cases[] = {
        {4, 6, {0, 1, 2, 3, 4, 5}},
        {5, 5, {0, 1, 2, 1, 3, 2, 2, 3, 4}},  // the middle triangle turned round
        {7, 8, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {8, 6, {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = M3DXWriteStaticMeshFile(OneGroupMesh(c.type, c.n), 99, kCentre);
        CM3DXMesh mesh;
        ASSERT_EQ(M3DXParseMesh(bytes.data(), int32_t(bytes.size()), nullptr, nullptr, &mesh), 0) << c.type;
        EXPECT_EQ(Indices(mesh), c.expect) << "type " << c.type;
        // Ranges and counts refer to the converted triangle list, not to the indices stored in the
        // file: the strip of 5 must report 9.
        EXPECT_EQ(mesh.m_Materials[0].nStartIndex, 0);
        EXPECT_EQ(mesh.m_Materials[0].nIndexCount, int(c.expect.size()));
        EXPECT_EQ(mesh.m_pGroups[0][0].nCount, int(c.expect.size()));
    }
}

TEST(M3DXMeshFile, MaterialsTakeTheirRangesInOrder)
{
    M3DXWriteMesh m = OneGroupMesh(5, 5);
    M3DXWriteMaterial second;
    second.texture = "Texture\\net.gtx";
    second.groups.push_back({7, 4});
    second.groups.push_back({4, 3});
    m.materials.push_back(second);
    // The first four indices serve the second material's type 7 group and the last three its type
    // 4 group. They reuse the five vertices, since materials share one vertex array.
    for (uint16_t i : {0, 1, 2, 3, 4, 3, 2}) m.indices.push_back(i);
    std::vector<uint8_t> bytes = M3DXWriteStaticMeshFile(m, 99, kCentre);
    CM3DXMesh mesh;
    ASSERT_EQ(M3DXParseMesh(bytes.data(), int32_t(bytes.size()), nullptr, nullptr, &mesh), 0);
    EXPECT_EQ(mesh.m_nMaterialCount, 2);
    EXPECT_STREQ(mesh.m_Materials[1].szTextureName, "Texture\\net.gtx");
    // The first material's strip of 5 becomes 9 indices, so the second starts at 9. Its groups add
    // 6 and 3, which makes 18 in all from the 12 stored in the file.
    EXPECT_EQ(mesh.m_Materials[1].nStartIndex, 9);
    EXPECT_EQ(mesh.m_Materials[1].nIndexCount, 9);
    EXPECT_EQ(mesh.m_nIndexCount, 18);
    EXPECT_EQ(mesh.m_nRadius, 99);
    EXPECT_EQ(mesh.m_Center, M3DXVector3(1, 2, 3));
}

TEST(M3DXMeshFile, VerticesBecomeSixteenSixteen)
{
    // 28-byte records (normals, no colour) through the single-texture reader.
    std::vector<uint8_t> bytes = M3DXWriteStaticMeshFile(OneGroupMesh(4, 3, 0x112), 0, kCentre);
    CM3DXMesh mesh;
    ASSERT_EQ(M3DXParseMesh(bytes.data(), int32_t(bytes.size()), nullptr, nullptr, &mesh), 0);
    ASSERT_NE(mesh.m_pPositions, nullptr);
    ASSERT_NE(mesh.m_pNormals, nullptr);
    ASSERT_NE(mesh.m_pUVs, nullptr);
    // Multiplication binds tighter than the shift, so this is 8192 << 4. Fixed point with 4096 as
    // one becomes 16.16 with 65536 as one.
    EXPECT_EQ(mesh.m_pPositions[2].x, 2 * 4096 << 4);
    EXPECT_EQ(mesh.m_pPositions[2].y, -2 << 4);
    EXPECT_EQ(mesh.m_pNormals[1].y, 4096 << 4);
    EXPECT_EQ(mesh.m_pUVs[2].u, 20 << 6);
    EXPECT_EQ(mesh.m_pUVs[2].v, 512 << 6);

    // 20-byte records (colour, no normals): the texture-list reader scales u and v by 512.
    bytes = M3DXWriteStaticMeshFile(OneGroupMesh(4, 3, 0x142), 0, kCentre);
    CM3DXMesh listed;
    CM3DTextureManager* none = nullptr;
    ASSERT_EQ(M3DXParseMesh(bytes.data(), int32_t(bytes.size()), nullptr, none, &listed), 0);
    // A format without normals leaves the array null instead of filling it with zeros, so code
    // using it has to check.
    EXPECT_EQ(listed.m_pNormals, nullptr);
    EXPECT_EQ(listed.m_pUVs[2].u, 20 << 6);
}

// Builds a frame with no rotation whose x offset is tx. Each frame of a test gets its own offset,
// so a lookup can be checked by reading element 12 of the parsed matrix.
M3DXWriteFrame Frame(const char* name, int tx)
{
    M3DXWriteFrame f;
    f.name = name;
    const int32_t identity[12] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, tx, 0, 0};
    std::copy(identity, identity + 12, f.matrix);
    std::copy(identity, identity + 12, f.placement);
    return f;
}

// Writes Bip01 with the children Bip01_Spine and Bip01_L_Thigh, and Bip01_Head below the spine.
// The mesh hangs on Bip01 but its one bone names the head, so skin and frame are tied by name and
// not by position in the tree.
std::vector<uint8_t> SkinnedHierarchy()
{
    M3DXWriteFrame bip = Frame("Bip01", 5);
    M3DXWriteMesh mesh = OneGroupMesh(4, 3);
    M3DXWriteBone bone;
    bone.name = "Bip01_Head";
    // Twelve numbers, three for each axis and then the translation; the -100 is its y part and
    // appears as element 13 of the parsed 4x4 matrix.
    const int32_t offset[12] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, -100, 0};
    std::copy(offset, offset + 12, bone.offset);
    // Pairs of vertex and weight, where 1024 is the full weight: vertex 0 follows this bone wholly
    // and vertex 2 by half.
    bone.weights = {{0, 1024}, {2, 512}};
    mesh.bones.push_back(bone);
    bip.meshes.push_back(mesh);
    bip.children.push_back(Frame("Bip01_Spine", 6));
    bip.children[0].children.push_back(Frame("Bip01_Head", 7));
    bip.children.push_back(Frame("Bip01_L_Thigh", 8));
    return M3DXWriteHierarchyFile({bip}, 300, kCentre);
}

TEST(M3DXHierarchyFile, ReadsFramesMeshesAndSkin)
{
    std::vector<uint8_t> bytes = SkinnedHierarchy();
    M3DXFrame* root = nullptr;
    M3DXVector3 centre;
    int radius = 0;
    ASSERT_EQ(M3DXParseHierarchy(bytes.data(), int32_t(bytes.size()), nullptr, &root, &centre, &radius), 0);
    ASSERT_NE(root, nullptr);
    // The parser puts a nameless root above the frames of the file, so the file's own top frame is
    // its first child.
    EXPECT_STREQ(root->Name, "");
    ASSERT_NE(root->pFirstChild, nullptr);
    M3DXFrame* bip = root->pFirstChild;
    EXPECT_STREQ(bip->Name, "Bip01");
    EXPECT_EQ(bip->pNextSibling, nullptr);  // count 1: the only child
    EXPECT_EQ(bip->TransformationMatrix.m[12], 5);
    EXPECT_EQ(bip->CombinedMatrix.m[12], 5);
    // The file stores twelve numbers for a matrix; the parser supplies the last column, with 4096
    // as one in the corner.
    EXPECT_EQ(bip->TransformationMatrix.m[15], 4096);
    EXPECT_EQ(radius, 300);
    EXPECT_EQ(centre, M3DXVector3(1, 2, 3));

    ASSERT_NE(bip->pMeshContainer, nullptr);
    const M3DXMeshContainer* c = bip->pMeshContainer;
    ASSERT_NE(c->pSkinInfo, nullptr);
    EXPECT_EQ(c->pSkinInfo->nBones, 1);
    EXPECT_STREQ(c->pSkinInfo->GetBoneName(0), "Bip01_Head");
    EXPECT_EQ(c->pSkinInfo->pBones[0].nWeights, 2);
    EXPECT_EQ(c->pSkinInfo->pBones[0].pWeights[1].nWeight, 512);
    EXPECT_EQ(c->pSkinInfo->pOffsetMatrices[0].m[13], -100);
    EXPECT_NE(c->pWorkPositions, nullptr);  // format 0x102: positions and texture coordinates
    EXPECT_NE(c->pWorkUVs, nullptr);
    EXPECT_EQ(c->pWorkNormals, nullptr);

    // The search goes down before it goes along.
    M3DXFrame* head = M3DXFrameFind(root, "Bip01_Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->TransformationMatrix.m[12], 7);
    // From the head up through Bip01_Spine to Bip01, which checks the parent links as well as the
    // search.
    EXPECT_EQ(head->pParent->pParent, bip);
    // Found as the sibling of Bip01_Spine, after the search has been through everything below the
    // spine.
    EXPECT_NE(M3DXFrameFind(root, "Bip01_L_Thigh"), nullptr);
    EXPECT_EQ(M3DXFrameFind(root, "Bip01_R_Thigh"), nullptr);
    // The caller owns the parsed tree, and releasing the root is the one call needed here.
    M3DXReleaseFrame(root);
}

TEST(M3DXMeshFile, RefusesWhatDoesNotHoldTogether)
{
    // Overwrites four bytes, low byte first, whatever the byte order of the machine. The cast to
    // unsigned gives negative values a defined shift.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
    };
    const std::vector<uint8_t> good = M3DXWriteStaticMeshFile(OneGroupMesh(5, 5), 0, kCentre);
    // Byte offsets into the written file: the mesh block at 32, its material at 124, the group
    // record at 220 and the indices at 308, after the 8-byte group and five 16-byte vertices. A
    // change in the writer's layout or in the flags of OneGroupMesh moves these, and the cases
    // below would then damage other fields.
    const size_t block = 32, material = block + 92, group = material + 96, indices = group + 8 + 5 * 16;
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    } cases[] = {
        {"a first block that is not a mesh", 28, 2},
        {"65 materials", block + 64, 65},
        {"a negative material count", block + 64, -1},
        {"more vertices than the file holds", block + 72, 5000},
        {"more indices than the file holds", block + 76, 5000},
        {"a negative group count", material + 92, -2},
        {"more groups than the file holds", material + 92, 1 << 20},
        {"a primitive type the format does not have", group, 6},
        {"a group using more indices than there are", group + 4, 50},
    };
    for (const Case& c : cases) {
        // Each case starts again from the good file, so exactly one field is wrong when the parser
        // refuses it.
        std::vector<uint8_t> b = good;
        put32(b, c.at, c.value);
        CM3DXMesh mesh;
        EXPECT_EQ(M3DXParseMesh(b.data(), int32_t(b.size()), nullptr, nullptr, &mesh), kM3DXFail) << c.what;
    }
    // An index naming a vertex the mesh does not have.
    std::vector<uint8_t> b = good;
    // Changes the low byte of the first 16-bit index from 0 to 9; with five vertices the highest
    // valid index is 4.
    b[indices] = 9;
    CM3DXMesh mesh;
    EXPECT_EQ(M3DXParseMesh(b.data(), int32_t(b.size()), nullptr, nullptr, &mesh), kM3DXFail);
}

TEST(M3DXHierarchyFile, RefusesDeepNestingAndBadWeights)
{
    // 100 frames each inside the last: no skeleton is that deep.
    M3DXWriteFrame deep = Frame("leaf", 0);
    // Wraps the hierarchy from the inside out, so the leaf ends up below 100 parents.
    for (int i = 0; i < 100; ++i) {
        M3DXWriteFrame parent = Frame("f", i);
        parent.children.push_back(deep);
        deep = parent;
    }
    std::vector<uint8_t> bytes = M3DXWriteHierarchyFile({deep}, 0, kCentre);
    // Starts as a non-null dummy, so the check below proves that a failed parse resets the pointer
    // rather than leaving it alone.
    M3DXFrame* root = reinterpret_cast<M3DXFrame*>(1);
    EXPECT_EQ(M3DXParseHierarchy(bytes.data(), int32_t(bytes.size()), nullptr, &root, nullptr, nullptr), kM3DXFail);
    EXPECT_EQ(root, nullptr);

    // A weight on a vertex the mesh does not have.
    M3DXWriteFrame bip = Frame("Bip01", 0);
    M3DXWriteMesh mesh = OneGroupMesh(4, 3);
    M3DXWriteBone bone;
    bone.name = "Bip01";
    std::fill(bone.offset, bone.offset + 12, 0);
    // The mesh has vertices 0 to 2, so 3 is the first index out of range. The bone names an
    // existing frame, which leaves the weight as the reason for the refusal.
    bone.weights = {{3, 1024}};
    mesh.bones.push_back(bone);
    bip.meshes.push_back(mesh);
    bytes = M3DXWriteHierarchyFile({bip}, 0, kCentre);
    EXPECT_EQ(M3DXParseHierarchy(bytes.data(), int32_t(bytes.size()), nullptr, &root, nullptr, nullptr), kM3DXFail);
    EXPECT_EQ(root, nullptr);
}

// Every file cut short, and a spread of single-byte corruptions, fails cleanly or loads: never a
// read past the end (run under the sanitizers) or a crash.
TEST(M3DXFilesFuzz, TruncatedAndCorruptedFilesAreSafe)
{
    const std::vector<std::vector<uint8_t>> files = {
        M3DXWriteStaticMeshFile(OneGroupMesh(8, 6, 0x152), 0, kCentre),
        SkinnedHierarchy(),
        M3DXWriteAnimationFile({{"A", {{"Bip01", {{0, {1}}, {1024, {2}}}}, {"Bip01_Head", {{0, {3}}}}}},
                                {"B", {{"Bip01", {{0, {4}}}}}}}),
    };
    // A fixed seed makes every run try the same corruptions, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (size_t fi = 0; fi < files.size(); ++fi) {
        const std::vector<uint8_t>& good = files[fi];
        // Gives the same bytes to all three parsers, so each also meets files of the other two
        // kinds. Results are not compared; they decide only what has to be freed.
        auto tryAll = [&](const std::vector<uint8_t>& b) {
            const uint8_t* data = b.empty() ? nullptr : b.data();
            CM3DXMesh mesh;
            M3DXParseMesh(data, int32_t(b.size()), nullptr, nullptr, &mesh);
            M3DXFrame* root = nullptr;
            if (M3DXParseHierarchy(data, int32_t(b.size()), nullptr, &root, nullptr, nullptr) == 0) M3DXReleaseFrame(root);
            CM3DXAnimationSet** sets = nullptr;
            int count = 0;
            // On success the caller owns both the sets and the array that holds them, so each set
            // is deleted before the array.
            if (M3DXParseAnimationSets(data, int32_t(b.size()), "f", sets, &count) == 0) {
                for (int i = 0; i < count; ++i) delete sets[i];
                delete[] sets;
            }
        };
        for (size_t cut = 0; cut < good.size(); ++cut) {
            // The copy holds just the first cut bytes, so a read beyond them leaves the vector's
            // contents and a sanitizer can report it. Cut 0 covers the empty file, passed as a
            // null pointer.
            std::vector<uint8_t> b(good.begin(), good.begin() + long(cut));
            tryAll(b);
        }
        for (int i = 0; i < 400; ++i) {
            std::vector<uint8_t> b = good;
            // The new byte may equal the old one, so a copy can stay intact and load normally. The
            // value comes from the upper bits because the low bits of such a generator repeat
            // quickly.
            b[next() % b.size()] = uint8_t(next() >> 16);
            tryAll(b);
        }
    }
}

} // namespace
