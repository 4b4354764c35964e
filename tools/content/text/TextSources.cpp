// The display texts of every language, from every file of content/text/<suffix>/ (one file per
// group of screens, read in name order).
//
// One text per line: the numeric id, blanks, then the text as it stands (UTF-8; '|' breaks a
// line on screen). Empty lines and lines starting with '#' are skipped.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "engine/StringInGame.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

const char* const kSuffixes[] = {"en", "fr", "sp"};

void ParseTexts(ContentContext& ctx, int language, const std::string& file, const std::string& text)
{
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        size_t i = 0;
        long id = 0;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && id < 100000)
            id = id * 10 + (line[i++] - '0');
        if (i == 0 || i >= line.size() || (line[i] != ' ' && line[i] != '\t')) {
            ctx.Error("%s:%d: expected an id, blanks and a text", file.c_str(), lineNumber);
            continue;
        }
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        ctx.AddText(language, static_cast<int>(id), line.substr(i));
    }
}

void GenerateTexts(ContentContext& ctx)
{
    for (int language = LANGUAGE_ENGLISH; language <= LANGUAGE_SPANISH; ++language) {
        const std::string suffix = kSuffixes[language];
        const std::vector<std::string> files = ctx.ListSourceFiles("text/" + suffix, ".txt");
        if (files.empty())
            ctx.Error("no texts in content/text/%s/", suffix.c_str());
        for (const std::string& file : files) {
            std::string text;
            if (ctx.ReadSourceText(file, text))
                ParseTexts(ctx, language, file, text);
        }
    }
}

ContentRegistration s_texts("texts", 100, GenerateTexts);

} // namespace
