/*
 * Builds the skinned player, the three hair meshes and the referee's kit sheet. MakeBindPose
 * computes the rest pose first; its joint positions place the limb tubes, its local matrices
 * become the skeleton's frames, and its combined matrices give the bone offsets and the space the
 * hair is stored in. Body parts are tubes of weighted rings gathered in one MeshBuilder, whose
 * per-vertex weights are afterwards regrouped by bone. The rectangles of the kit layout tie the
 * tubes to the areas that the referee's sheet paints.
 */
#include "content/mesh/PlayerMesh.h"

#include "content/anim/Rig.h"
#include "content/gfx/Canvas.h"
#include "content/mesh/KitLayout.h"
#include "content/mesh/MeshBuilder.h"
#include "engine/GtxFile.h"
#include "engine/m3d/M3DXMatrix.h"

#include <array>
#include <map>
#include <string>

namespace meshgen {

namespace {

using namespace anim;
using Weights = std::vector<std::pair<int, int>>;

// An affine transform in double: rotation (row, column) and translation.
struct Affine {
    // Indexed by row and then column, whereas MtxFx44 runs down its columns.
    double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double t[3] = {0, 0, 0};

    static Affine FromFixed(const MtxFx44& m)
    {
        Affine a;
        // Rotation entries have 4096 as 1.0 and are scaled down; the translation in 12 to 14 is
        // already in model units and is taken as it is.
        for (int c = 0; c < 3; ++c)
            for (int row = 0; row < 3; ++row) a.r[row][c] = m.m[4 * c + row] / 4096.0;
        for (int i = 0; i < 3; ++i) a.t[i] = m.m[12 + i];
        return a;
    }
    Vec3 Apply(const Vec3& v) const
    {
        return Vec3(r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z + t[0], r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z + t[1],
                    r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z + t[2]);
    }
    // For directions such as normals, which a translation must not move.
    Vec3 Rotate(const Vec3& v) const
    {
        return Vec3(r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z, r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
                    r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z);
    }
    // Cofactors over the determinant, not a mere transpose, because entries rounded to 1/4096 no
    // longer form an exact rotation. A determinant of 0 gives an all-zero transform, which sends
    // every point to the origin.
    Affine Inverse() const
    {
        Affine o;
        const double det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
        const double k = det != 0 ? 1.0 / det : 0.0;
        o.r[0][0] = (r[1][1] * r[2][2] - r[1][2] * r[2][1]) * k;
        o.r[0][1] = (r[0][2] * r[2][1] - r[0][1] * r[2][2]) * k;
        o.r[0][2] = (r[0][1] * r[1][2] - r[0][2] * r[1][1]) * k;
        o.r[1][0] = (r[1][2] * r[2][0] - r[1][0] * r[2][2]) * k;
        o.r[1][1] = (r[0][0] * r[2][2] - r[0][2] * r[2][0]) * k;
        o.r[1][2] = (r[0][2] * r[1][0] - r[0][0] * r[1][2]) * k;
        o.r[2][0] = (r[1][0] * r[2][1] - r[1][1] * r[2][0]) * k;
        o.r[2][1] = (r[0][1] * r[2][0] - r[0][0] * r[2][1]) * k;
        o.r[2][2] = (r[0][0] * r[1][1] - r[0][1] * r[1][0]) * k;
        // Undoing q = R p + t gives p = R^-1 q - R^-1 t, so the new translation is the old one
        // turned by the inverse and negated.
        const Vec3 nt = o.Rotate(Vec3(t[0], t[1], t[2]));
        o.t[0] = -nt.x;
        o.t[1] = -nt.y;
        o.t[2] = -nt.z;
        return o;
    }
};

// The rest pose as the engine poses it: quantised local matrices and their fixed-point
// products from the root.
struct BindPose {
    // world places the limb rings, local goes into the frames, and combined serves the bone
    // offsets and the hair.
    BoneTransforms world{};
    std::array<MtxFx44, kBoneCount> local{};
    std::array<MtxFx44, kBoneCount> combined{};
};

BindPose MakeBindPose()
{
    BindPose b;
    ComputeWorld(Pose(), b.world);
    std::array<Transform, kBoneCount> local;
    ComputeExportLocal(b.world, local);
    // Parents must stand before their children in kBones, because the parent's combined matrix is
    // read here and would still be zero otherwise.
    for (int i = 0; i < kBoneCount; ++i) {
        MtxFx44& m = b.local[size_t(i)];
        M3DXMatrix_LoadIdentity(&m);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) m.m[4 * c + r] = int32_t(Round(local[size_t(i)].r.m[r][c] * 4096));
        // Rounded before multiplying, so that combined is built from the very numbers written to
        // the file. Products of the exact matrices would drift away from them further down the
        // chain. A rotation entry of 0.5 becomes 2048.
        m.m[12] = int32_t(Round(local[size_t(i)].p.x));
        m.m[13] = int32_t(Round(local[size_t(i)].p.y));
        m.m[14] = int32_t(Round(local[size_t(i)].p.z));
        MtxFx44 parent;
        if (kBones[i].parent < 0) M3DXMatrix_LoadIdentity(&parent);
        else parent = b.combined[size_t(kBones[i].parent)];
        M3DXMatrix_GetProduct(&parent, &m, &b.combined[size_t(i)]);
    }
    return b;
}

void To43(const MtxFx44& m, int32_t out[12])
{
    // Leaves out 3, 7, 11 and 15, the bottom row of the column-major matrix. Both overloads give
    // three rotation columns followed by the translation.
    const int at[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int i = 0; i < 12; ++i) out[i] = m.m[at[i]];
}

void To43(const Affine& a, int32_t out[12])
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[3 * c + r] = int32_t(Round(a.r[r][c] * 4096));
    for (int i = 0; i < 3; ++i) out[9 + i] = int32_t(Round(a.t[i]));
}

// A ring given in centimetres, kept in model units.
Ring R(const Vec3& cm, double rx, double rz, Weights w)
{
    return Ring{cm * kModelUnitsPerCm, rx * kModelUnitsPerCm, rz * kModelUnitsPerCm, std::move(w)};
}

Vec3 Lerp(const Vec3& a, const Vec3& b, double t) { return a + (b - a) * t; }

// Angle 0 of the tubes. Rings listed from the bottom up then have their front at -z, so a positive
// z in a ring's centre moves it towards the back.
const Vec3 kSide(1, 0, 0);

// Rings run from bottom to top, so the lowest takes the bottom row of its rectangle. The weights
// of a ring add up to 1024, a rule the arms and legs keep too. Parts overlap instead of sharing
// vertices: the shorts reach up to 98 cm inside a shirt that starts at 95 cm and is slightly wider
// there.
void BuildTorsoAndHead(MeshBuilder& mb)
{
    // Shorts round the hips, tucked under the shirt.
    mb.Tube({R({0, 83, 0.5}, 16.3, 11, {{kPelvis, 1024}}), R({0, 98, 0}, 15.6, 10.6, {{kPelvis, 512}, {kSpine, 512}})}, 8,
            kSide, kShortsFront, kShortsBack, true, false);
    // The shirt from the waist to the shoulders; the neck rises from its top.
    mb.Tube({R({0, 95, 0}, 16.4, 11.3, {{kPelvis, 640}, {kSpine, 384}}), R({0, 110, 0}, 14.8, 10.2, {{kSpine, 1024}}),
             R({0, 126, -0.5}, 17.2, 11, {{kSpine, 256}, {kSpine1, 768}}), R({0, 139, 0}, 19.5, 10.5, {{kSpine1, 1024}}),
             R({0, 145.5, 0.5}, 12.5, 8, {{kSpine1, 768}, {kNeck, 256}})},
            8, kSide, kShirtFront, kShirtBack, false, true);
    // Starts at 144 cm, below the shirt's top ring at 145.5 cm, so its open lower end is hidden
    // under the shirt's cap.
    mb.Tube({R({0, 144, 0.5}, 5.6, 5.8, {{kSpine1, 512}, {kNeck, 512}}), R({0, 154, 0}, 5.2, 5.4, {{kNeck, 512}, {kHead, 512}})}, 8,
            kSide, kNeckFront, kNeckBack, false, false);
    // Begins half a centimetre below the neck's end and follows mostly the head bone, so the two
    // stay overlapped when the head turns. The cap on the last ring closes the crown.
    mb.Tube({R({0, 153.5, -1.5}, 5.5, 6, {{kNeck, 256}, {kHead, 768}}), R({0, 158, -1.5}, 7.5, 9, {{kHead, 1024}}),
             R({0, 164, -0.5}, 9, 10.5, {{kHead, 1024}}), R({0, 170, 0}, 9.6, 11, {{kHead, 1024}}),
             R({0, 176, 0.5}, 8.8, 10, {{kHead, 1024}}), R({0, 180.5, 0.5}, 5.5, 6.5, {{kHead, 1024}})},
            8, kSide, kHeadFront, kHeadBack, false, true);
}

void BuildArm(MeshBuilder& mb, const BoneTransforms& w, Side s)
{
    const int clav = s == kLeft ? kLClavicle : kRClavicle;
    const int upper = s == kLeft ? kLUpperArm : kRUpperArm;
    const int fore = s == kLeft ? kLForearm : kRForearm;
    const int hand = s == kLeft ? kLHand : kRHand;
    const Vec3 sh = w[size_t(upper)].p, el = w[size_t(fore)].p, wr = w[size_t(hand)].p;
    // Continues the forearm's line past the wrist; the fingertip ring lies 9 cm along it.
    const Vec3 dir = Normalised(wr - el);
    const Vec3 sleeveEnd = Lerp(sh, el, 0.45);
    // Listed from the open end up to the shoulder, which keeps the front at -z. Sharing the upper
    // rings between upper arm and clavicle spreads the bend of the shoulder.
    mb.Tube({R(sleeveEnd, 5.2, 5.6, {{upper, 1024}}), R(sh, 6, 6.5, {{upper, 640}, {clav, 384}}),
             R(sh + Vec3(0, 3.5, 0), 4, 5, {{upper, 384}, {clav, 640}})},
            6, kSide, kSleeveFront, kSleeveBack, false, true);
    // The last ring has the same centre and bone as the sleeve's end but smaller radii, 4.9
    // against 5.2 across, so the arm stays inside the sleeve as both move. The elbow ring is split
    // evenly between the two bones that meet there.
    mb.Tube({R(wr, 2.8, 3.2, {{fore, 768}, {hand, 256}}), R(Lerp(el, wr, 0.5), 3.8, 4, {{fore, 1024}}),
             R(el, 4.2, 4.4, {{fore, 512}, {upper, 512}}), R(sleeveEnd, 4.9, 5.3, {{upper, 1024}})},
            6, kSide, kArmFront, kArmBack, false, false);
    // The hand is flat, its palm towards the thigh.
    mb.Tube({R(wr + dir * 9, 1.2, 2.6, {{hand, 1024}}), R(wr + dir * 4.5, 1.8, 4.2, {{hand, 1024}}),
             R(wr, 2.2, 3, {{hand, 768}, {fore, 256}})},
            6, kSide, kHandFront, kHandBack, true, false);
}

// Cloth, skin, sock and boot are separate tubes that overlap at their open ends. All but the boot
// run upwards; the boot's rings run towards -z, which turns the tube's front downwards.
void BuildLeg(MeshBuilder& mb, const BoneTransforms& w, Side s)
{
    const int thigh = s == kLeft ? kLThigh : kRThigh;
    const int calf = s == kLeft ? kLCalf : kRCalf;
    const int foot = s == kLeft ? kLFoot : kRFoot;
    const int toe = s == kLeft ? kLToe : kRToe;
    const Vec3 hip = w[size_t(thigh)].p, knee = w[size_t(calf)].p, ankle = w[size_t(foot)].p;
    // The cloth ends 38 percent of the way from hip to knee. The skin tube reaches the same centre
    // with radii 0.4 cm smaller, so its edge is covered.
    const Vec3 shortsEnd = Lerp(hip, knee, 0.38);
    mb.Tube({R(shortsEnd, 8.8, 9.2, {{thigh, 1024}}), R(hip, 9, 9.5, {{thigh, 768}, {kPelvis, 256}})}, 8, kSide,
            kShortsLegFront, kShortsLegBack, false, false);
    // The skin ends 14 percent down the shin while the sock climbs to 12 percent with larger
    // radii, so the open end of the skin lies inside the sock.
    mb.Tube({R(Lerp(knee, ankle, 0.14), 5.3, 5.8, {{calf, 1024}}), R(knee, 5.6, 6.2, {{thigh, 512}, {calf, 512}}),
             R(Lerp(hip, knee, 0.7), 7, 7.6, {{thigh, 1024}}), R(shortsEnd, 8.4, 8.8, {{thigh, 1024}})},
            8, kSide, kLegFront, kLegBack, false, false);
    // The third ring is shifted 0.6 cm towards the back for the calf muscle.
    mb.Tube({R(ankle, 3.4, 4, {{foot, 1024}}), R(ankle + Vec3(0, 3, 0), 3.6, 4.2, {{calf, 768}, {foot, 256}}),
             R(Lerp(knee, ankle, 0.4) + Vec3(0, 0, 0.6), 5.6, 6.6, {{calf, 1024}}),
             R(Lerp(knee, ankle, 0.12), 5.5, 6, {{calf, 896}, {thigh, 128}})},
            8, kSide, kSockFront, kSockBack, false, false);
    // The boot runs forwards from the heel; its front half is the sole.
    mb.Tube({R(ankle + Vec3(0, -2, 6), 4, 4.2, {{foot, 1024}}), R(ankle + Vec3(0, -2.5, -2), 4.8, 4.4, {{foot, 1024}}),
             R(ankle + Vec3(0, -3.8, -12), 4.6, 2.9, {{foot, 512}, {toe, 512}}), R(ankle + Vec3(0, -4.3, -20), 3.6, 2.3, {{toe, 1024}})},
            8, kSide, kBootFront, kBootBack, true, true);
}

// Writes the matrix relative to the parent and then recurses into every bone that names this one
// as its parent. Multiplying down the finished tree gives the combined matrices again, so kBones
// must not contain a cycle.
M3DXWriteFrame MakeFrame(const BindPose& b, int bone)
{
    M3DXWriteFrame f;
    f.name = kBones[bone].name;
    To43(b.local[size_t(bone)], f.matrix);
    const int32_t id[12] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0};
    std::copy(id, id + 12, f.placement);
    for (int c = 0; c < kBoneCount; ++c)
        if (kBones[c].parent == bone) f.children.push_back(MakeFrame(b, c));
    return f;
}

// The patch frame of the drawn model: the head's rest matrix times the patch offset (a quarter
// turn about z, then (15, 0, 5)).
Affine HairSpace(const BindPose& b)
{
    // patch takes points from hair space to their place on the resting head. The inverse returned
    // here moves model positions into hair space, so drawing them through patch puts them back
    // where they were built.
    MtxFx44 offset, patch;
    M3DXMatrix_DefRotateZ(-16384, &offset);
    offset.m[12] = 15;
    offset.m[13] = 0;
    offset.m[14] = 5;
    M3DXMatrix_GetProduct(&b.combined[kHead], &offset, &patch);
    return Affine::FromFixed(patch).Inverse();
}

}  // namespace

// The order matters in two places: the vertices must be complete before their weights are
// regrouped, and the bones must be attached before the mesh goes into its frame.
std::vector<uint8_t> BuildPlayerHierarchy()
{
    const BindPose b = MakeBindPose();
    MeshBuilder mb;
    BuildTorsoAndHead(mb);
    for (Side s : {kLeft, kRight}) {
        BuildArm(mb, b.world, s);
        BuildLeg(mb, b.world, s);
    }
    M3DXWriteMesh mesh = mb.ToMesh("Player", "Player.gtx", 0x112);
    // Bones in skeleton order; each keeps the inverse of its rest matrix as its offset.
    std::map<int, std::vector<std::pair<uint16_t, uint16_t>>> weights;
    // Turns weights per vertex into lists per bone; a waist vertex with 640 on the pelvis and 384
    // on the spine enters two lists. v is valid in the written mesh because ToMesh keeps the
    // order, and the 601 vertices fit 16 bits.
    for (size_t v = 0; v < mb.Vertices().size(); ++v)
        for (const auto& w : mb.Vertices()[v].weights) weights[w.first].push_back({uint16_t(v), uint16_t(w.second)});
    // The map yields bones by rising number and leaves out those without vertices. With the
    // inverse rest matrix as offset, combined times offset is the identity at rest up to rounding,
    // so the skin stays as modelled.
    for (const auto& [bone, list] : weights) {
        M3DXWriteBone wb;
        wb.name = kBones[bone].name;
        To43(Affine::FromFixed(b.combined[size_t(bone)]).Inverse(), wb.offset);
        wb.weights = list;
        mesh.bones.push_back(wb);
    }
    M3DXWriteFrame body;
    body.name = "Player_Body";
    const int32_t id[12] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0};
    std::copy(id, id + 12, body.matrix);
    std::copy(id, id + 12, body.placement);
    // This copies the mesh, so later changes to mesh would be lost.
    body.meshes.push_back(mesh);
    const int32_t centre[3] = {0, int32_t(Round(91 * kModelUnitsPerCm)), 0};
    // The skeleton and the body are two separate top frames, the body with an identity matrix. A
    // radius of 100 cm about a centre 91 cm up covers heights from -9 to 191 cm.
    return M3DXWriteHierarchyFile({MakeFrame(b, kRoot), body}, int32_t(Round(100 * kModelUnitsPerCm)), centre);
}

std::vector<uint8_t> BuildHairMesh(int style)
{
    const BindPose b = MakeBindPose();
    MeshBuilder cm;  // built in centimetres in the rest pose, then moved into patch space
    // Style 2 is a fuller cap, with radii 2.2 cm larger and a top ring 0.6 * 2.2 = 1.32 cm higher.
    // Style 0 adds the tail, and other values give the plain cap.
    const double grow = style == 2 ? 2.2 : 0.0;
    // Low at the back, inside the forehead at the front: the hairline shows at about 176 cm.
    cm.Tube({Ring{{0, 166, 3}, 10.1 + grow, 10.5 + grow, {}}, Ring{{0, 172, 1.5}, 10.2 + grow, 11.4 + grow, {}},
             Ring{{0, 177.5, 0.8}, 8.9 + grow, 10.2 + grow, {}}, Ring{{0, 181.5 + grow * 0.6, 0.8}, 5.8 + grow, 6.8 + grow, {}}},
            8, kSide, kHairFront, kHairBack, false, true);
    if (style == 0) {
        // Tied back: a tail that the run swings about the head's side axis.
        cm.Tube({Ring{{0, 152, 13.5}, 1.4, 1.4, {}}, Ring{{0, 158, 14.2}, 2.2, 2.2, {}}, Ring{{0, 165, 13.2}, 2.6, 2.6, {}},
                 Ring{{0, 170, 10.5}, 2.4, 2.4, {}}},
                6, kSide, kHairFront, kHairBack, true, false);
    }
    const Affine space = HairSpace(b);
    MeshBuilder out;
    for (const BuildVertex& v : cm.Vertices()) {
        BuildVertex p = v;
        // Scaled before the transform, because the head matrix and the patch offset are in model
        // units. Positions stay in double until ToMesh, so they are rounded once.
        p.pos = space.Apply(v.pos * kModelUnitsPerCm);
        p.normal = Normalised(space.Rotate(v.normal));
        out.AddVertex(p);
    }
    const std::vector<uint16_t>& idx = cm.Indices();
    // The vertices were copied in order and a rotation doesn't mirror, so both the numbers and the
    // winding carry over.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) out.Triangle(idx[i], idx[i + 1], idx[i + 2]);
    const int32_t centre[3] = {0, 0, 0};
    return M3DXWriteStaticMeshFile(out.ToMesh("hair", "Player.gtx", 0x112), int32_t(Round(16 * kModelUnitsPerCm)), centre);
}

std::vector<uint8_t> BuildRefereeTexture()
{
    Canvas c(256, 256, 0xFF202020);
    auto fill = [&c](const UvRect& r, uint32_t col) {
        c.FillRect(int(r.x0), int(r.y0), int(r.x1 - r.x0), int(r.y1 - r.y0), col);
    };
    const uint32_t black = 0xFF181818, skin = 0xFFD9A27A, hair = 0xFF3A2A1C, white = 0xFFE8E8E8;
    // Base colours come first, since the trims below are painted over them.
    for (const UvRect& r : {kShirtFront, kShirtBack, kSleeveFront, kSleeveBack, kShortsFront, kShortsBack, kShortsLegFront,
                            kShortsLegBack, kSockFront, kSockBack})
        fill(r, black);
    // A white collar band and cuffs; white sock tops.
    c.FillRect(48, 56, 128, 5, white);
    c.FillRect(0, 56, 48, 3, white);
    c.FillRect(0, 210, 88, 5, white);
    for (const UvRect& r : {kBootFront, kBootBack}) fill(r, 0xFF101010);
    for (const UvRect& r : {kHeadFront, kHeadBack, kNeckFront, kNeckBack, kArmFront, kArmBack, kHandFront, kHandBack, kLegFront,
                            kLegBack})
        fill(r, skin);
    // Hair over the crown and down the back of the head; eyes and brows on the face.
    c.FillRect(180, 49, 38, 14, hair);
    c.FillRect(218, 49, 38, 48, hair);
    // Brows, eyes and mouth lie evenly about x = 199, the middle of the face. Row 72 is 41 / 64 of
    // the way up the head's rectangle, which falls between its fourth and fifth rings at about 171
    // cm.
    c.FillRect(189, 72, 6, 3, 0xFF2A1A10);
    c.FillRect(203, 72, 6, 3, 0xFF2A1A10);
    c.FillRect(190, 76, 4, 3, 0xFF202020);
    c.FillRect(204, 76, 4, 3, 0xFF202020);
    c.FillRect(195, 92, 8, 2, 0xFF9A5A4A);
    GtxHeader h;
    h.format = GTX_RGB;
    h.type = GTX_TYPE_565;
    h.width = 256;
    h.height = 256;
    std::vector<uint8_t> out;
    // Stored top row first, the way the kit sheets are uploaded.
    CGtxFile::Build(h, {}, c.To565(), true, out);
    return out;
}

}  // namespace meshgen
