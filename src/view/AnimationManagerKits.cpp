// The kit textures of the 22 bound players, composed in software when a match loads.
#include "view/AnimationManager.h"

#include "competition/DataBaseRecords.h"
#include "engine/ASprite.h"
#include "engine/GraphicsT.h"
#include "engine/GtxFile.h"
#include "engine/Image.h"
#include "engine/MemoryStream.h"
#include "engine/XorShift.h"
#include "engine/m3d/M3DTexture2.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kSides = 2;
constexpr int kOnPitch = 11;
constexpr int kBootsX = 180, kBootsY = 0;
constexpr int kSkinX = 180, kSkinY = 49;
// The shirt's front on the kit layout, where a kit's shirt colour is read.
constexpr int kShirtX0 = 48, kShirtY0 = 56, kShirtX1 = 112, kShirtY1 = 156;
// A keeper kit whose shirt is closer than this to an outfield shirt (the sum of the three
// channels' differences) is not drawn for a side.
constexpr int kShirtClash = 150;

// The mean colour (0xRRGGBB) of the shirt's front of a kit picture in RGB565.
uint32_t ShirtColour(const CImage* kit)
{
    if (!kit || kit->GetBpp() != 16 || kit->GetWidth() < kShirtX1 || kit->GetHeight() < kShirtY1) return 0;
    uint64_t r = 0, g = 0, b = 0, n = 0;
    for (int y = kShirtY0; y < kShirtY1; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(kit->GetPixels()) + y * kit->GetPitch());
        for (int x = kShirtX0; x < kShirtX1; ++x, ++n) {
            r += (row[x] >> 11) * 255 / 31;
            g += ((row[x] >> 5) & 63) * 255 / 63;
            b += (row[x] & 31) * 255 / 31;
        }
    }
    return uint32_t(r / n) << 16 | uint32_t(g / n) << 8 | uint32_t(b / n);
}

int ColourDistance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
    return d;
}

// FNV-1a over the set-up: the keeper kits' generator starts from it.
uint32_t SetupSeed(const void* data, size_t size)
{
    uint32_t h = 2166136261u;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 16777619u;
    return h ? h : 1;
}

}  // namespace

// One picture of the sheet; null, with the file named in the log, when it is missing or not
// the kind of image the sheet takes (a layer is no bigger than the sheet; the number sprite's
// picture may be).
std::unique_ptr<CImage> CAnimationManager::LoadKitLayer(const char* name, KitLayer kind, bool layer)
{
    CMemoryStream s(name);
    if (s.GetLength() <= 0) {
        GV_LOG_ERROR("kit image %s is missing", name);
        return nullptr;
    }
    std::unique_ptr<CImage> image;
    if (kind == KitLayer::TrueColour) {
        auto rgb = std::make_unique<CRgbImage>();
        rgb->Load(s);
        image = std::move(rgb);
    } else {
        auto indexed = std::make_unique<CIndexedImage>();
        indexed->Load(s);
        // Magenta round the hair lets the skin show through.
        if (kind == KitLayer::Keyed) {
            indexed->SetColorKey(GTX_TRANSPARENT_565);
            indexed->EnableColorKey(true);
        }
        image = std::move(indexed);
    }
    const int most = layer ? CAnimationManager::kKitSheetSize : 0xFFFF;
    if (!image->GetPixels() || image->GetWidth() > most || image->GetHeight() > most) {
        GV_LOG_ERROR("kit image %s is damaged: not a %s image%s", name,
                     kind == KitLayer::TrueColour ? "true-colour" : "paletted", layer ? " of at most 256 x 256" : "");
        return nullptr;
    }
    return image;
}

// ---- composition ----

void CAnimationManager::ComposeKitSheet(CGraphics& g, const KitLayers& layers, CImage* kit, int numberColour,
                                        const KitWearer& w)
{
    if (w.skinTone >= 0 && w.skinTone < 3)
        g.DrawRegion(layers.skin[w.skinTone], 0, 0, layers.skinWidth, layers.skinHeight, 0, kSkinX, kSkinY, 0);
    if (w.hairColour >= 0 && w.hairColour < 4 && w.hairStyle != 2)
        g.DrawRegion(layers.hair[w.hairColour], 0, 0, layers.skinWidth, layers.skinHeight, 0, kSkinX, kSkinY, 0);
    CImage* boots = layers.boots[w.bootStyle >= 0 && w.bootStyle < 5 ? w.bootStyle : 0];
    if (boots) g.DrawRegion(boots, 0, 0, boots->GetWidth(), boots->GetHeight(), 0, kBootsX, kBootsY, 0);
    if (kit) g.DrawRegion(kit, 0, 0, kit->GetWidth(), kit->GetHeight(), 0, 0, 0, 0);
    // A slot outside the 26 would reach into the next colour's numbers: none is drawn then.
    if (layers.numbers && numberColour >= 0 && w.squadSlot >= 0 && w.squadSlot < kNumberFrames)
        layers.numbers->PaintFrame(&g, numberColour * kNumberFrames + w.squadSlot, kNumberX, kNumberY, 0);
}

int CAnimationManager::MakeStripName(int kitNumber, int kitChoice, char* name, int size)
{
    if (!name || size <= 0) return 0;
    // Kit A or kit B; an unknown choice wears kit A.
    const char letter = kitChoice == 1 ? 'B' : 'A';
    const int n = std::snprintf(name, size_t(size), "Texture\\Texture_%03d_%c.gtx", kitNumber, letter);
    return n >= 0 && n < size ? 1 : 0;
}

int CAnimationManager::NumberColour(const uint8_t* table, int length, int kitNumber, int kitChoice)
{
    const int at = 3 + kitNumber;
    if (!table || kitNumber < 0 || at >= length) return -1;
    return kitChoice == 1 ? table[at] >> 4 : table[at] & 15;
}

int CAnimationManager::GetPlayerStripName(int side, char* name, int size) const
{
    if (name && size > 0) name[0] = '\0';
    CTeam* team = m_pTeamManager && (side == 0 || side == 1) ? m_pTeamManager->GetTeam(side) : nullptr;
    if (!team || !m_pDevice) return 0;
    return MakeStripName(team->m_iTeamNumber, m_pDevice->m_NewMatchInfo.kit[side], name, size);
}

void CAnimationManager::ChooseKeeperKits(_NewMatchInfo& setup, const uint32_t outfieldShirt[2], const uint32_t* keeperShirt)
{
    auto valid = [](int k) { return k >= 0 && k < kKeeperKits; };
    const bool draw0 = !valid(setup.keeperKit[0]), draw1 = !valid(setup.keeperKit[1]);
    if (!draw0 && !draw1) return;
    // Seeded with the set-up as it stands (with its unset values), so the same set-up always
    // gives the same kits and the match's own sequence is left alone.
    uint32_t state = SetupSeed(&setup, sizeof setup);
    int candidates[kKeeperKits];
    int count = 0;
    for (int k = 0; k < kKeeperKits; ++k) {
        bool clash = false;
        if (keeperShirt && outfieldShirt)
            for (int s = 0; s < kSides; ++s) clash |= ColourDistance(keeperShirt[k], outfieldShirt[s]) < kShirtClash;
        if (!clash) candidates[count++] = k;
    }
    // Two different kits are needed; with fewer clear of both shirts, any will do.
    if (count < 2) {
        count = 0;
        for (int k = 0; k < kKeeperKits; ++k) candidates[count++] = k;
    }
    int k0 = setup.keeperKit[0], k1 = setup.keeperKit[1];
    if (draw0) {
        do {
            k0 = candidates[XorShift32UpTo(state, count - 1)];
        } while (!draw1 && k0 == k1);
    }
    if (draw1) {
        do {
            k1 = candidates[XorShift32UpTo(state, count - 1)];
        } while (k1 == k0);
    }
    setup.keeperKit[0] = int16_t(k0);
    setup.keeperKit[1] = int16_t(k1);
}

// ---- building ----

int CAnimationManager::BuildKitTextures()
{
    ReleaseKitTextures();
    if (!m_pTeamManager || !m_pDevice) {
        GV_LOG_ERROR("[CAnimationManager] no match to build kits for");
        return 0;
    }
    // The pictures, freed when this returns.
    std::unique_ptr<CImage> skin[3], hair[4], boots[5], keeperKit[kKeeperKits], strip[kSides];
    KitLayers layers{};
    char name[64];

    // The numbers: the sprite and its picture.
    auto numbers = std::make_unique<ASprite>();
    if (!numbers->LoadSprite("number_10")) {
        GV_LOG_ERROR("[CAnimationManager] number_10.bsprite is missing or damaged");
        return 0;
    }
    std::unique_ptr<CImage> numberImage = LoadKitLayer("number_10.gtx", KitLayer::TrueColour, false);
    if (!numberImage) return 0;
    numbers->SetImage(numberImage.get());
    if (numbers->GetFrameCount() < kNumberFrames) {
        GV_LOG_ERROR("[CAnimationManager] number_10.bsprite has %d frames, fewer than one colour's %d",
                     numbers->GetFrameCount(), kNumberFrames);
        return 0;
    }
    layers.numbers = numbers.get();

    // Each side's number colour: kit A's in the low four bits, any other kit's in the high four.
    int numberColour[kSides] = {0, 0};
    {
        CMemoryStream table("PlayerNumber.bin");
        for (int s = 0; s < kSides; ++s) {
            const int kitNumber = m_pTeamManager->GetTeam(s)->m_iTeamNumber;
            numberColour[s] = NumberColour(reinterpret_cast<const uint8_t*>(table.GetBuffer()), table.GetLength(), kitNumber,
                                           m_pDevice->m_NewMatchInfo.kit[s]);
            if (numberColour[s] < 0) {
                GV_LOG_ERROR("[CAnimationManager] PlayerNumber.bin is missing or has no colour for kit number %d", kitNumber);
                return 0;
            }
        }
    }

    for (int i = 0; i < 3; ++i) {
        std::snprintf(name, sizeof name, "%s%d%s", "Texture\\Texture_SkinHair", i + 1, ".gtx");
        if (!(skin[i] = LoadKitLayer(name, KitLayer::Indexed))) return 0;
        layers.skin[i] = skin[i].get();
    }
    layers.skinWidth = skin[0]->GetWidth();
    layers.skinHeight = skin[0]->GetHeight();
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "%s%d%s", "Texture_SkinHair_", i, ".gtx");
        if (!(hair[i] = LoadKitLayer(name, KitLayer::Keyed))) return 0;
        layers.hair[i] = hair[i].get();
    }
    for (int i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "Texture\\Texture_Shoe%d.gtx", i + 1);
        if (!(boots[i] = LoadKitLayer(name, KitLayer::TrueColour))) return 0;
        layers.boots[i] = boots[i].get();
    }
    for (int s = 0; s < kSides; ++s) {
        GetPlayerStripName(s, name, sizeof name);
        if (!(strip[s] = LoadKitLayer(name, KitLayer::TrueColour))) return 0;
    }
    // The keeper kits: all six are looked at, so that a drawn one keeps clear of both shirts.
    uint32_t keeperShirt[kKeeperKits];
    for (int k = 0; k < kKeeperKits; ++k) {
        std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c.gtx", 'A' + k);
        if (!(keeperKit[k] = LoadKitLayer(name, KitLayer::TrueColour))) return 0;
        keeperShirt[k] = ShirtColour(keeperKit[k].get());
    }
    const uint32_t outfieldShirt[kSides] = {ShirtColour(strip[0].get()), ShirtColour(strip[1].get())};
    ChooseKeeperKits(m_pDevice->m_NewMatchInfo, outfieldShirt, keeperShirt);

    auto sheet = std::make_unique<CMutableImage>(kKitSheetSize, kKitSheetSize, 16);
    CGraphics16 g;
    for (int s = 0; s < kSides; ++s) {
        CTeam* team = m_pTeamManager->GetTeam(s);
        // A fresh sheet per side; each player's layers then cover the last player's.
        std::fill_n(static_cast<uint16_t*>(sheet->GetPixels()), kKitSheetSize * kKitSheetSize, uint16_t(0));
        g.SetImage(sheet.get());
        CImage* keeper = keeperKit[m_pDevice->m_NewMatchInfo.keeperKit[s]].get();
        for (int p = 0; p < kOnPitch; ++p) {
            const int i = s * kOnPitch + p;
            CPlayer* player = GetBoundPlayer(i);
            KitWearer w{};
            if (player && player->m_pDataBase) {
                w.skinTone = player->m_pDataBase->skinTone;
                w.hairColour = player->m_pDataBase->hairColour;
                w.hairStyle = player->m_pDataBase->hairStyle;
            }
            w.bootStyle = player ? player->GetPlayerShooeStyle() : 0;
            w.squadSlot = team->m_SquadSlot[p].requested;
            ComposeKitSheet(g, layers, p == 0 ? keeper : strip[s].get(), numberColour[s], w);
            m_pKitTexture[i] = new CM3DTexture2(sheet->GetPixels(), kKitSheetSize, kKitSheetSize, "Player.gtx");
        }
    }
    g.SetImage(nullptr);
    return 1;
}

void CAnimationManager::ReleaseKitTextures()
{
    for (CM3DTexture2*& texture : m_pKitTexture) {
        delete texture;
        texture = nullptr;
    }
}
