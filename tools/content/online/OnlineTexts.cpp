// The online service's text tables "CVL_str.pak": from content/online/text/{en,fr,es}.txt, one
// table per language file code (EN, FR, SP; DE and IT are copies of English), 241 texts each, the
// ids no screen shows left empty. The generator refuses an id outside 0..240, a repeated id, an
// id one language has and another lacks, and a character the online fonts have no glyph for.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "engine/OnlineGlyphs.h"
#include "engine/OnlineTextWriter.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTextCount = 241;

struct Source {
    const char* file;
    std::vector<const char*> codes;  // the file codes that take this language's table
};

const Source kSources[] = {
    {"online/text/en.txt", {"EN", "DE", "IT"}},
    {"online/text/fr.txt", {"FR"}},
    {"online/text/es.txt", {"SP"}},
};

// The texts of one source by id; false after an error.
bool ReadTexts(ContentContext& ctx, const char* file, std::vector<std::string>& texts, std::vector<bool>& present)
{
    std::string source;
    if (!ctx.ReadSourceText(file, source))
        return false;
    texts.assign(kTextCount, std::string());
    present.assign(kTextCount, false);
    std::istringstream in(source);
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find(' ');
        int id = -1;
        if (space != std::string::npos && space > 0 && space <= 3 &&
            line.find_first_not_of("0123456789") == space)
            id = std::stoi(line.substr(0, space));
        if (id < 0 || id >= kTextCount) {
            ctx.Error("%s:%d: a line is an id 0..%d, a space and the text", file, number, kTextCount - 1);
            ok = false;
            continue;
        }
        if (present[id]) {
            ctx.Error("%s:%d: text %d is given twice", file, number, id);
            ok = false;
            continue;
        }
        const std::string text = line.substr(space + 1);
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            if (text[i] == '|')
                continue;
            const int at = i;
            if (OnlineGlyphs::GetChar(text.c_str(), i) == OnlineGlyphs::GLYPH_UNKNOWN) {
                ctx.Error("%s:%d: text %d: the online fonts have no glyph for the character at byte %d", file, number, id, at);
                ok = false;
                break;
            }
        }
        texts[id] = text;
        present[id] = true;
    }
    return ok;
}

void GenerateOnlineTexts(ContentContext& ctx)
{
    std::vector<bool> english;
    for (const Source& s : kSources) {
        std::vector<std::string> texts;
        std::vector<bool> present;
        if (!ReadTexts(ctx, s.file, texts, present))
            continue;
        if (english.empty())
            english = present;
        for (int id = 0; id < kTextCount; ++id)
            if (present[id] != english[id])
                ctx.Error("%s: text %d is %s, unlike English", s.file, id, present[id] ? "given" : "missing");
        std::vector<uint8_t> off, bin;
        std::string error;
        if (!COnlineTextWriter::Build(texts, off, bin, &error)) {
            ctx.Error("%s: %s", s.file, error.c_str());
            continue;
        }
        for (const char* code : s.codes) {
            ctx.AddPackFile("CVL_str.pak", std::string(code) + ".off", off);
            ctx.AddPackFile("CVL_str.pak", std::string(code) + ".bin", bin);
        }
    }
}

ContentRegistration s_onlineTexts("online texts", 910, GenerateOnlineTexts);

} // namespace
