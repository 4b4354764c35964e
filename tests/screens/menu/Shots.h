#pragma once
// The screens' pictures: where they are kept (build/shots/<topic>/<language>/), and the counts of
// pixels their tests read from them.
#include "support/RenderShot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace gvtest {

// The folder of each of the game's languages, by its index.
inline constexpr const char* kLanguageDir[3] = {"en", "fr", "sp"};

// The name of a test of each language: the language's folder.
inline std::string LanguageName(const ::testing::TestParamInfo<int>& info)
{
    return kLanguageDir[info.param];
}

// The folder of a topic's pictures in a language, made when missing, with its closing slash.
inline std::string ShotDir(const std::string& topic, int language)
{
    const std::filesystem::path dir = std::filesystem::path(GV_BINARY_DIR) / "shots" / topic / kLanguageDir[language];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string() + "/";
}

// The path of a picture (its file name with the extension) among a topic's in a language.
inline std::string ShotPath(const std::string& topic, int language, const std::string& file)
{
    return ShotDir(topic, language) + file;
}

// Pixels of the middle of a menu screen well lighter than its navy background: text, rows, flags
// and panels.
inline int Ink(const Picture& p)
{
    int n = 0;
    for (int y = 44; y < 250; ++y)
        for (int x = 10; x < 470; ++x) {
            const uint32_t c = p.At(x, y);
            if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 300)
                ++n;
        }
    return n;
}

// Pixels of a rectangle that differ between two pictures.
inline int Changed(const Picture& a, const Picture& b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

} // namespace gvtest
