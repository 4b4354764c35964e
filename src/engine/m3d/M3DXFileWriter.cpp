/*
 * Serialises plain descriptions into the little-endian layout that the M3DX readers take apart.
 * Each public function fills one Writer with the file header, then each block's kind and contents,
 * and returns the bytes. Counts come from the vector sizes and stand before the items they count,
 * so field order here and in the readers must change together.
 */
#include "engine/m3d/M3DXFile.h"

// The M3DX writers: plain bytes from plain descriptions, apart from the readers so that the
// content tools that write the files link nothing that draws.

// ---- Writers -------------------------------------------------------------------------------

namespace {

class Writer {
public:
    std::vector<uint8_t> bytes;
    void I32(int32_t v)
    {
        // Lowest byte first: 0x12345678 is stored as 78 56 34 12. The unsigned cast keeps sign
        // bits out of the shift.
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    }
    // Keeps the low 16 bits, so signed matrix elements and unsigned indices can share it.
    void I16(int32_t v)
    {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(uint32_t(v) >> 8));
    }
    // Fills exactly field bytes. The last one is zero even for a long name: a field of 64 keeps at
    // most 63 characters.
    void Name(const std::string& s, size_t field)
    {
        for (size_t i = 0; i < field; ++i) bytes.push_back(i < s.size() && i + 1 < field ? uint8_t(s[i]) : 0);
    }
    void Header(int32_t radius, const int32_t* centre, int32_t count)
    {
        bytes.insert(bytes.end(), {'M', '3', 'D', 'F'});
        I32(2);
        I32(radius);
        // Animation files pass no centre and get zeros.
        for (int i = 0; i < 3; ++i) I32(centre ? centre[i] : 0);
        I32(count);
    }
    void Mesh(const M3DXWriteMesh& m)
    {
        Name(m.name, 64);
        I32(int32_t(m.materials.size()));
        I32(0);
        I32(int32_t(m.vertices.size()));
        I32(int32_t(m.indices.size()));
        I32(int32_t(m.bones.size()));
        I32(m.flags);
        int32_t groups = 0;
        for (const M3DXWriteMaterial& mat : m.materials) groups += int32_t(mat.groups.size());
        I32(groups);
        for (const M3DXWriteMaterial& mat : m.materials) {
            Name(mat.texture, 64);
            bytes.insert(bytes.end(), mat.data, mat.data + 10);
            I16(0);
            // Start index and index count stay zero, as ConvertIndex works them out when the mesh
            // is loaded.
            I32(0);
            I32(0);
            I32(mat.value[0]);
            I32(mat.value[1]);
            I32(int32_t(mat.groups.size()));
        }
        // Groups go after all the material records, not behind their own material, as
        // ReadMeshBlock expects.
        for (const M3DXWriteMaterial& mat : m.materials)
            for (const M3DXWriteGroup& g : mat.groups) {
                I32(g.type);
                I32(g.count);
            }
        for (const M3DXWriteVertex& v : m.vertices) {
            for (int32_t c : v.pos) I32(c);
            // The same flag bits set the record size in the reader, so a normal or colour without
            // its flag must not be written.
            if (m.flags & 0x10)
                for (int32_t c : v.normal) I32(c);
            if (m.flags & 0x40) I32(int32_t(v.colour));
            I16(v.u);
            I16(v.v);
        }
        for (uint16_t i : m.indices) I16(i);
        for (const M3DXWriteBone& b : m.bones) {
            Name(b.name, 64);
            I32(int32_t(b.weights.size()));
            for (int32_t c : b.offset) I32(c);
            for (const auto& w : b.weights) {
                I16(w.first);
                I16(w.second);
            }
        }
    }
    // Both counts come first, then all meshes, then the children, each child with its whole
    // subtree.
    void Frame(const M3DXWriteFrame& f)
    {
        Name(f.name, 64);
        for (int32_t c : f.matrix) I32(c);
        for (int32_t c : f.placement) I32(c);
        I32(int32_t(f.children.size()));
        I32(int32_t(f.meshes.size()));
        for (const M3DXWriteMesh& m : f.meshes) {
            I32(1);
            Mesh(m);
        }
        for (const M3DXWriteFrame& c : f.children) {
            I32(1);
            Frame(c);
        }
    }
};

}  // namespace

std::vector<uint8_t> M3DXWriteAnimationFile(const std::vector<M3DXWriteSet>& sets)
{
    Writer w;
    w.Header(0, nullptr, int32_t(sets.size()));
    for (const M3DXWriteSet& s : sets) {
        w.I32(2);
        w.Name(s.name, 64);
        w.I32(int32_t(s.tracks.size()));
        for (const M3DXWriteTrack& t : s.tracks) {
            w.Name(t.frame, 64);
            // Twelve zero bytes between the track's name and its key count.
            for (int i = 0; i < 12; ++i) w.bytes.push_back(0);
            w.I32(int32_t(t.keys.size()));
            for (const M3DXWriteKey& k : t.keys) {
                // The matrix precedes the time, unlike in M3DXWriteKey; a key takes 24 + 4 = 28
                // bytes.
                for (int16_t e : k.m) w.I16(e);
                w.I32(k.time);
            }
        }
    }
    return w.bytes;
}

std::vector<uint8_t> M3DXWriteStaticMeshFile(const M3DXWriteMesh& mesh, int32_t radius, const int32_t centre[3])
{
    Writer w;
    w.Header(radius, centre, 0);
    // Kind 0, the only one M3DXParseMesh accepts.
    w.I32(0);
    w.Mesh(mesh);
    return w.bytes;
}

std::vector<uint8_t> M3DXWriteHierarchyFile(const std::vector<M3DXWriteFrame>& frames, int32_t radius, const int32_t centre[3])
{
    Writer w;
    w.Header(radius, centre, int32_t(frames.size()));
    for (const M3DXWriteFrame& f : frames) {
        w.I32(1);
        w.Frame(f);
    }
    return w.bytes;
}
