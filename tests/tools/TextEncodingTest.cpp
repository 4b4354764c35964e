#include "content/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncoding, SourceTextBecomesTheFontsCodePage)
{
    struct Case {
        const char* utf8;
        const char* expected;
    };
    const Case cases[] = {
        {"Plain ASCII 0-9 |^1", "Plain ASCII 0-9 |^1"},
        {"Fran\xC3\xA7" "ais", "Fran\xE7" "ais"},
        {"\xC2\xBFQu\xC3\xA9?", "\xBFQu\xE9?"},
        {"Espa\xC3\xB1ol \xC2\xA1" "ol\xC3\xA9!", "Espa\xF1ol \xA1ol\xE9!"},
        {"\xC3\x9C" "ber \xC3\x9F", "\xDC" "ber \xDF"},
        {"Ivi\xC4\x87", "Ivi\xAA"},   // U+0107 has the slot 170
        {"5\xE2\x80\xB2", "5\xAB"},   // U+2032 has the slot 171
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out, error;
        EXPECT_TRUE(EncodeGameText(c.utf8, out, error)) << c.utf8 << ": " << error;
        EXPECT_EQ(out, c.expected) << c.utf8;
    }
}

TEST(TextEncoding, TextsTheFontsCannotShowAreRefused)
{
    const char* cases[] = {
        "a < b",               // no glyph in the fonts
        "`quoted`",
        "\xE2\x82\xAC 5",      // euro sign
        "\xC3\xA5",            // a with ring
        "\xC2\xAB guillemets", // 171 stands for another character
        "tab\there",
        "\xC3",                // cut sequence
        "\xC3\x28",            // bad continuation
        "\xC0\xAF",            // overlong
        "\xED\xA0\x80",        // surrogate
        "\xFF",
        // Bytes the fonts would draw as one UTF-8 character: e acute, then inverted ? and !.
        "\xC3\xA9\xC2\xBF\xC2\xA1",
        "\xC3\x80\xC2\xB0",    // A grave, then degree sign
    };
    for (const char* text : cases) {
        std::string out, error;
        EXPECT_FALSE(EncodeGameText(text, out, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
