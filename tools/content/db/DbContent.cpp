// The database generator: the world of content/db/ becomes "db_team.bin", "db_player.bin" and
// "db_name.bin" in the database pack, the shirt-number colours in the game pack, and the team
// names and abbreviations in every language.
#include "DbGenerator.h"
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"

namespace {

void GenerateDataBase(ContentContext& ctx)
{
    DbWorld world;
    DbOutput out;
    std::string error;
    if (!LoadDbWorld(ctx.GetSourceDir(), &world, &error) || !GenerateDb(world, &out, &error)) {
        ctx.Error("%s", error.c_str());
        return;
    }
    ctx.AddPackFile("res_db.pak", "db_team.bin", std::move(out.teamFile));
    ctx.AddPackFile("res_db.pak", "db_player.bin", std::move(out.playerFile));
    ctx.AddPackFile("res_db.pak", "db_name.bin", std::move(out.nameFile));
    ctx.AddPackFile("res.pak", "PlayerNumber.bin", std::move(out.playerNumber));
    for (int language = 0; language < 3; ++language)
        for (const DbText& text : out.texts[language]) ctx.AddText(language, text.id, text.text);
}

ContentRegistration s_database("database", 200, GenerateDataBase);

}  // namespace
