// The kit generator: every team's two strips from content/kits/kits.txt and the team colours of
// content/db/teams.txt, the keeper kits of content/kits/keepers.txt, the skin, hair and boot
// layers of content/kits/looks.txt and the shirt-number sprite in the 16 kit colours of
// content/db/colours.txt (the colours PlayerNumber.bin names).
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/db/DbWorld.h"
#include "content/kits/KitArt.h"
#include "content/kits/KitSources.h"

#include <cstdio>

namespace kitgen {

namespace {

void GenerateKits(ContentContext& ctx)
{
    DbWorld world;
    std::string error;
    if (!LoadDbWorld(ctx.GetSourceDir(), &world, &error)) {
        ctx.Error("%s", error.c_str());
        return;
    }
    KitSources src;
    std::string text;
    for (const char* file : {"kits/kits.txt", "kits/keepers.txt", "kits/looks.txt"}) {
        if (!ctx.ReadSourceText(file, text)) return;
        if (!ReadKitSource(file, text, world, &src, &error)) {
            ctx.Error("%s", error.c_str());
            return;
        }
    }
    if (!CheckKitSources(world, src, &error)) {
        ctx.Error("%s", error.c_str());
        return;
    }
    char name[64];
    for (const TeamKits& t : src.teams)
        for (int k = 0; k < 2; ++k) {
            // Named by the kit number (team id + 1) and the kit letter.
            std::snprintf(name, sizeof name, "Texture\\Texture_%03d_%c.gtx", t.id + 1, 'A' + k);
            ctx.AddPackFile("res.pak", name, BuildStripTexture(t.kit[k]));
        }
    for (int k = 0; k < int(src.keepers.size()); ++k) {
        std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c.gtx", 'A' + k);
        ctx.AddPackFile("res.pak", name, BuildStripTexture(src.keepers[size_t(k)]));
    }
    for (int i = 0; i < 3; ++i) {
        std::snprintf(name, sizeof name, "Texture\\Texture_SkinHair%d.gtx", i + 1);
        ctx.AddPackFile("res.pak", name, BuildSkinTexture(src.skins[size_t(i)]));
    }
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "Texture_SkinHair_%d.gtx", i);
        ctx.AddPackFile("res.pak", name, BuildHairTexture(src.hair[size_t(i)]));
    }
    for (int i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "Texture\\Texture_Shoe%d.gtx", i + 1);
        ctx.AddPackFile("res.pak", name, BuildBootsTexture(src.boots[size_t(i)]));
    }
    std::vector<uint32_t> colours;
    for (const DbColour& c : world.colours) colours.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
    ctx.AddPackFile("res.pak", "number_10.gtx", BuildNumberImage(colours));
    std::vector<uint8_t> sprite = BuildNumberSprite(&error);
    if (sprite.empty()) {
        ctx.Error("number_10.bsprite: %s", error.c_str());
        return;
    }
    ctx.AddPackFile("res.pak", "number_10.bsprite", std::move(sprite));
}

ContentRegistration s_kits("kits", 420, GenerateKits);

}  // namespace

}  // namespace kitgen
