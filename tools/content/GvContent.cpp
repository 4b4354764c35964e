// gvcontent: builds every data file the game reads from the sources in content/.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "engine/ResFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv)
{
    const char* source = nullptr;
    const char* out = nullptr;
    const char* cache = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--source"))
            source = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out"))
            out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--cache"))
            cache = argv[i + 1];
    }
    if (!source || !out) {
        std::fprintf(stderr, "usage: gvcontent --source DIR --out DIR [--cache DIR]\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(source, ec)) {
        std::fprintf(stderr, "gvcontent: error: %s is not a folder\n", source);
        return 1;
    }

    ContentContext ctx(source, out);
    if (cache)
        ctx.SetCacheDir(cache);
    // LZMA packs the most; every record of a pack shares its method.
    ctx.SetPackMethod("res.pak", CResFile::METHOD_LZMA);
    ctx.SetPackMethod("res_db.pak", CResFile::METHOD_LZMA);
    // The online service's own packs: its fonts, its pictures and its texts.
    for (const char* pack : {"CVL_font.pak", "CVL_res.pak", "CVL_str.pak"})
        ctx.SetPackMethod(pack, CResFile::METHOD_LZMA);
    for (const ContentGenerator& generator : GetContentGenerators()) {
        int before = ctx.GetErrorCount();
        generator.function(ctx);
        if (ctx.GetErrorCount() != before)
            std::fprintf(stderr, "gvcontent: generator \"%s\" failed\n", generator.name);
    }
    if (!ctx.Finish())
        return 1;
    std::printf("gvcontent: %d file(s) updated in %s\n", ctx.GetWrittenCount(), out);
    return 0;
}
