// The stadium generator: the fourteen grounds described in content/stadiums/ (00.txt to
// 13.txt; 12 is the closed ground that always plays in clear weather, 13 the training ground)
// become their models and textures in each variant and their grass tile sheets, beside the
// pieces every ground shares: the sky dome with its three skies, the goal frame, the advert
// sheets, the snow flake and the two team-flag banners; the scoreboards' words in each language
// (from the texts); and the stadium screen's icon sheet.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/stadium/StadiumArt.h"
#include "content/stadium/StadiumIcons.h"
#include "content/stadium/StadiumMesh.h"
#include "content/stadium/StadiumSource.h"

#include <cstdio>

namespace stadiumgen {

namespace {

constexpr int kGrounds = 14;
// The scoreboards' home and away words.
constexpr int kScoreboardTexts[2] = {2152, 2153};

void AddScoreboardSheet(ContentContext& ctx)
{
    std::string words[StadiumScoreboard::kLanguages][2];
    for (int language = 0; language < StadiumScoreboard::kLanguages; ++language)
        for (int w = 0; w < 2; ++w) {
            const std::string* text = ctx.FindText(language, kScoreboardTexts[w]);
            if (!text) {
                ctx.Error("the scoreboards need text %d in language %d", kScoreboardTexts[w], language);
                return;
            }
            words[language][w] = *text;
        }
    std::vector<uint8_t> sheet;
    std::string error;
    if (!BuildScoreboardSheet(words, sheet, &error)) {
        ctx.Error("the scoreboards' words: %s", error.c_str());
        return;
    }
    ctx.AddPackFile("res.pak", StadiumScoreboard::kSheetName, sheet);
}

void GenerateStadiums(ContentContext& ctx)
{
    const Variant variants[3] = {Variant::Day, Variant::Dark, Variant::Night};
    const char* const meshSuffix[3] = {"", "_Dark", "_Night"};
    char name[64];
    std::vector<StadiumDesc> grounds;
    for (int n = 0; n < kGrounds; ++n) {
        std::snprintf(name, sizeof name, "stadiums/%02d.txt", n);
        std::string text, error;
        if (!ctx.ReadSourceText(name, text)) return;
        StadiumDesc d;
        d.number = n;
        if (!ParseStadium(std::string("content/") + name, text, &d, &error)) {
            ctx.Error("%s", error.c_str());
            return;
        }
        grounds.push_back(d);
        for (int v = 0; v < 3; ++v) {
            std::snprintf(name, sizeof name, "stadium\\Stadium_%02d%s.mesh", n, meshSuffix[v]);
            ctx.AddPackFile("res.pak", name, BuildStadiumMesh(d, variants[v]));
            ctx.AddPackFile("res.pak", "stadium\\" + StadiumTextureName(n, 'A', variants[v]), BuildStadiumTextureA(d, variants[v]));
            ctx.AddPackFile("res.pak", "stadium\\" + StadiumTextureName(n, 'B', variants[v]), BuildStadiumTextureB(d, variants[v]));
        }
        for (int w = 0; w < 3; ++w) {
            std::snprintf(name, sizeof name, "stadium\\BGTile_%02d_%d.gtx", n, w);
            ctx.AddPackFile("res.pak", name, BuildGrassSheet(d, w));
        }
    }
    ctx.AddPackFile("res.pak", "Stadium.gtx", BuildStadiumIconSheet(grounds));
    AddScoreboardSheet(ctx);
    ctx.AddPackFile("res.pak", "SkyBox.mesh", BuildSkyBoxMesh());
    ctx.AddPackFile("res.pak", "skybox.gtx", BuildSkyTexture(Variant::Day));
    ctx.AddPackFile("res.pak", "skybox_Dark.gtx", BuildSkyTexture(Variant::Dark));
    ctx.AddPackFile("res.pak", "skybox_Night.gtx", BuildSkyTexture(Variant::Night));
    ctx.AddPackFile("res.pak", "Cage.mesh", BuildCageMesh());
    ctx.AddPackFile("res.pak", "Cage.gtx", BuildCageTexture());
    ctx.AddPackFile("res.pak", "Adv00_noe.gtx", BuildAdvertSheet(0));
    ctx.AddPackFile("res.pak", "Adv01_noe.gtx", BuildAdvertSheet(1));
    ctx.AddPackFile("res.pak", "Adv02.gtx", BuildAdvertSheet(2));
    ctx.AddPackFile("res.pak", "Snow.gtx", BuildSnowTexture());
    ctx.AddPackFile("res.pak", "forPal.gtx", BuildFlagBanner(false));
    ctx.AddPackFile("res.pak", "forPal2.gtx", BuildFlagBanner(true));
}

ContentRegistration s_stadiums("stadiums", 430, GenerateStadiums);

}  // namespace

}  // namespace stadiumgen
