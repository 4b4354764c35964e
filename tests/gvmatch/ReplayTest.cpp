// The pictures of a recorded match: the replay page (its data, its escaping, and that it runs in
// a browser without script errors) and the shape picture; and that making them never changes
// the match.
#include "MatchLook.h"
#include "MatchRecording.h"
#include "MatchRunner.h"
#include "ReplayHtml.h"
#include "ShapePng.h"

#include "match/MatchStates.h"
#include "support/GameProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns finished pictures back into numbers and compares them with the recording they were made
// from. Tables of fixed cases check the escaping, the base64 and the shirt colours without playing
// anything. The ReplayTest fixture plays one match and shares its runner, recording, look and
// settings among its tests, which only read them and copy the look before altering it. The helpers
// here cut the data out of the page, decode it and read PNG files. The last tests run the gvmatch
// command itself and judge it by exit status, output and the files it leaves.
bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// Gives -1 when the file cannot be examined, which keeps a missing file apart from an empty one of
// size 0. The tests use -1 to show that a refused command wrote nothing.
long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// The text between the end of `open` and the next `close`.
std::string Between(const std::string& text, const std::string& open, const std::string& close)
{
    const size_t a = text.find(open);
    if (a == std::string::npos)
        return {};
    // The search for the closing text starts after the opening one, so an earlier `close` in the
    // page is passed over. A missing marker gives the same empty string as an empty stretch, so a
    // caller that cares must look for the marker itself.
    const size_t b = text.find(close, a + open.size());
    return b == std::string::npos ? std::string() : text.substr(a + open.size(), b - a - open.size());
}

// Each character adds six bits, and a byte is taken off the top as soon as eight are there. For
// "Zg==" Z is 25 and g is 32, making 1632 in 12 bits; shifting by 4 gives 102, the letter f. The
// four bits left over are dropped, and padding or line breaks are skipped.
std::string DecodeBase64(const std::string& text)
{
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else
            continue;
        // The accumulator is never cleared: bits already written move up and fall off the unsigned
        // value, and the 0xFF mask below hides those still in it.
        acc = acc << 6 | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return out;
}

// Reads a little-endian number of two or four bytes. Two bytes go through int16_t to keep their
// sign, so FE FF gives -2 and not 65534. The caller must make sure that at + bytes lies within the
// string.
int Le(const std::string& s, size_t at, int bytes)
{
    uint32_t v = 0;
    // The cast to uint8_t comes before the widening: where char is signed, a byte of 0x80 or more
    // would otherwise fill all the higher bits with ones.
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(uint8_t(s[at + i])) << (8 * i);
    return bytes == 2 ? int(int16_t(v)) : int(int32_t(v));
}

// Decoded pixels, three bytes each, rows one after another without padding. In a picture 100 wide,
// pixel (2, 1) starts at byte (1 * 100 + 2) * 3 = 306.
struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool ReadPng(const std::string& path, Png* out)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // The format must be set between the two read calls: PNG_IMAGE_SIZE works out the buffer from
    // it, and the finishing call converts whatever the file holds to it. A row stride of 0 there
    // means tightly packed rows, as Png expects.
    image.format = PNG_FORMAT_RGB;
    out->width = int(image.width);
    out->height = int(image.height);
    out->rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// Pixels within a few levels of a colour.
int CountNear(const Png& p, const uint8_t* c, int tolerance = 6)
{
    int n = 0;
    // All three channels must be close at once. With a tolerance of 6, (53, 119, 58) counts as
    // (47, 125, 58), but (54, 125, 58) does not; a tolerance of 0 asks for the exact colour.
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        if (std::abs(p.rgb[i] - c[0]) <= tolerance && std::abs(p.rgb[i + 1] - c[1]) <= tolerance &&
            std::abs(p.rgb[i + 2] - c[2]) <= tolerance)
            ++n;
    return n;
}

const std::string kGvmatch = std::string(GV_BINARY_DIR) + "/tools/gvmatch --data " + GV_GAME_DIR;

} // namespace

TEST(ReplayHtmlText, JsonStringsCannotEndTheScriptOrBreakTheText)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"Redmoor United", "\"Redmoor United\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"</script><b>&", "\"\\u003c/script\\u003e\\u003cb\\u003e\\u0026\""},
        {"tab\there\n", "\"tab\\u0009here\\u000a\""},
        {"Jos\xC3\xA9", "\"Jos\xC3\xA9\""},       // UTF-8 stays
        {"Jos\xE9", "\"Jos\\u00e9\""},            // a Latin-1 byte becomes its character
        {"cut \xC3", "\"cut \\u00c3\""},          // a sequence cut short
        {"\xC0\xAF", "\"\\u00c0\\u00af\""},       // an overlong form is no UTF-8
        {"", "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplayHtml::JsonString(c.in), c.out) << c.in;
}

// Bytes that are no valid UTF-8 become numeric references, and a control character becomes 65533,
// the Unicode replacement character. The literal with \x01 is split in two because the b after it
// would otherwise be read as another hex digit.
TEST(ReplayHtmlText, HtmlTextEscapesMarkup)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"Redmoor United", "Redmoor United"},
        {"<b>A&\"B</b>", "&lt;b&gt;A&amp;&quot;B&lt;/b&gt;"},
        {"Jos\xC3\xA9", "Jos\xC3\xA9"},
        {"Jos\xE9", "Jos&#233;"},
        {"a\x01" "b", "a&#65533;b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplayHtml::HtmlText(c.in), c.out) << c.in;
}

TEST(ReplayHtmlText, Base64)
{
    // The cases cover one, two and three bytes in the last group, so both lengths of padding and
    // none. The final input is given its length, since its zero byte would end a plain C string.
    const struct {
        std::string in, out;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
                 {std::string("\xFF\xFE\x00", 3), "//4A"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReplayHtml::Base64(reinterpret_cast<const unsigned char*>(c.in.data()), c.in.size()), c.out);
}

TEST(MatchLookColours, TheKitColoursAreTheContentsOwn)
{
    std::ifstream in(std::string(GV_SOURCE_DIR) + "/content/db/colours.txt");
    ASSERT_TRUE(in) << "content/db/colours.txt";
    std::string line;
    int seen = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        int index = -1, r = -1, g = -1, b = -1;
        char name[32];
        // All five fields must be read for the line to count. %31s leaves room for the terminator
        // in name and stops at white space, so a colour name has to be a single word.
        ASSERT_EQ(std::sscanf(line.c_str(), "%d | %31s | %d %d %d", &index, name, &r, &g, &b), 5) << line;
        // This has to stop the test and not merely note a failure, as index is used as a subscript
        // right below.
        ASSERT_TRUE(index >= 0 && index < 16) << line;
        EXPECT_EQ(kKitColourRgb[index][0], r) << name;
        EXPECT_EQ(kKitColourRgb[index][1], g) << name;
        EXPECT_EQ(kKitColourRgb[index][2], b) << name;
        ++seen;
    }
    EXPECT_EQ(seen, 16);
}

// The arrays are indexed by side, home first. In the last case both first colours are 2 and the
// away side's second is 2 as well, so changing the away side would not help; the home side takes
// its 6 instead.
TEST(MatchLookColours, ClashingShirtsTakeTheKitsSecondColour)
{
    const struct {
        int first[2], second[2], shown[2];
    } cases[] = {
        {{2, 9}, {0, 0}, {2, 9}},   // different colours stay
        {{2, 2}, {0, 5}, {2, 5}},   // the away side changes
        {{2, 2}, {6, 2}, {6, 2}},   // and when that clashes too, the home side
    };
    for (const auto& c : cases) {
        int shown[2];
        ChooseShirtColours(c.first, c.second, shown);
        EXPECT_EQ(shown[0], c.shown[0]);
        EXPECT_EQ(shown[1], c.shown[1]);
    }
}

// One short match, played once for the whole suite.
class ReplayTest : public ::testing::Test {
protected:
    // googletest calls this once before the first test of the suite. A failed ASSERT only leaves
    // this function, so if the runner does not start, the recording and the look stay null.
    static void SetUpTestSuite()
    {
        s_runner = new CMatchRunner;
        ASSERT_TRUE(s_runner->Start(GV_GAME_DIR)) << s_runner->Error();
        s_settings.home = 3;
        s_settings.away = 80;
        s_settings.seed = 11;
        s_settings.length = 4;
        s_recording = new CMatchRecording;
        // A stalled match is recorded all the same; the pictures are how one finds out why.
        s_runner->Play(s_settings, *s_recording);
        // The look is read after Play, when the AI manager holds the two teams of this match.
        s_look = new MatchLook(ReadMatchLook(s_runner->AIManager()));
    }
    static void TearDownTestSuite()
    {
        delete s_look;
        delete s_recording;
        delete s_runner;
        s_look = nullptr;
        s_recording = nullptr;
        s_runner = nullptr;
    }
    // Static because googletest builds a new fixture object for each test, while the match must
    // outlive them all. A test that changed one of these would change what later tests see.
    static CMatchRunner* s_runner;
    static CMatchRecording* s_recording;
    static MatchLook* s_look;
    static MatchSettings s_settings;
};
CMatchRunner* ReplayTest::s_runner = nullptr;
CMatchRecording* ReplayTest::s_recording = nullptr;
MatchLook* ReplayTest::s_look = nullptr;
MatchSettings ReplayTest::s_settings;

TEST_F(ReplayTest, TheLookComesFromTheDatabase)
{
    ASSERT_GT(s_recording->Ticks(), 0);
    for (int s = 0; s < 2; ++s) {
        const MatchLookSide& side = s_look->side[s];
        SCOPED_TRACE(s);
        EXPECT_EQ(side.teamId, s ? 80 : 3);
        EXPECT_FALSE(side.name.empty());
        EXPECT_EQ(side.abbr.size(), 3u);
        EXPECT_FALSE(side.formation.empty());
        EXPECT_GE(side.squad.size(), 11u);
    }
    // Compares the three colour bytes of the shirts. The later pixel counts per side mean
    // something only if the two sides differ.
    EXPECT_NE(std::memcmp(s_look->side[0].shirt, s_look->side[1].shirt, 3), 0);
    // The kick-off taker is one of the squad.
    const MatchEvent& kickoff = s_recording->Events().at(0);
    ASSERT_EQ(kickoff.kind, EVENT_KICKOFF);
    EXPECT_NE(s_look->FindPlayer(kickoff.side, kickoff.player), nullptr);
}

TEST_F(ReplayTest, TheRecordingKnowsWhoHoldsEachPlaceAndHowPeriodsBegan)
{
    const std::vector<MatchLineUpChange>& changes = s_recording->LineUpChanges();
    // The first 22 entries are the starting line-ups, eleven for each side at tick 0. Later
    // changes follow in tick order.
    ASSERT_GE(changes.size(), 22u);
    // A set drops repeats, so a size of eleven below proves that no shirt number occurs twice
    // within a side.
    std::set<int> numbers[2];
    for (size_t k = 0; k < 22; ++k) {
        EXPECT_EQ(changes[k].tick, 0);
        EXPECT_EQ(changes[k].sentOff, 0);
        EXPECT_GE(changes[k].number, 1);
        numbers[changes[k].side & 1].insert(changes[k].number);
    }
    EXPECT_EQ(numbers[0].size(), 11u);
    EXPECT_EQ(numbers[1].size(), 11u);
    for (size_t k = 1; k < changes.size(); ++k)
        EXPECT_LE(changes[k - 1].tick, changes[k].tick);

    const std::vector<MatchPeriodStart>& periods = s_recording->PeriodStarts();
    ASSERT_FALSE(periods.empty());
    EXPECT_EQ(periods[0].tick, 0);
    EXPECT_EQ(periods[0].period, PERIOD_FIRST_HALF);
    for (const MatchPeriodStart& p : periods) {
        EXPECT_NE(p.attackPlusX[0], p.attackPlusX[1]);
        // The keeper's spot is on his own goal line, the others in front of it.
        for (int s = 0; s < 2; ++s)
            for (int i = 1; i < 11; ++i)
                EXPECT_GT(p.spot[s][i][0], p.spot[s][0][0]);
    }
}

TEST_F(ReplayTest, ThePagesDataIsTheRecording)
{
    const std::string page = MakeReplayHtml(s_settings, *s_recording, *s_look);
    const std::string packed = DecodeBase64(Between(page, "id=\"frames\">", "</script>"));
    ASSERT_EQ(packed, ReplayHtml::PackFrames(*s_recording));

    const std::vector<MatchFrame>& frames = s_recording->Frames();
    const size_t n = frames.size();
    const int values = ReplayHtml::kValuesPerTick;
    // The data is stored by kind and not by tick: the two-byte positions of all ticks, then 22
    // facing bytes per tick, then four bytes each for clock, state and the players on the pitch.
    // The offsets below follow this order, and a change in packing must be matched here.
    ASSERT_EQ(packed.size(), n * (values * 2 + 22 + 4 + 4 + 4));
    const std::string json = Between(page, "id=\"match\">", "</script>");
    EXPECT_NE(json.find("\"ticks\":" + std::to_string(n) + ","), std::string::npos);
    const int q = ReplayHtml::kQuantum;
    const size_t facingAt = n * values * 2, clockAt = facingAt + n * 22, metaAt = clockAt + n * 4,
                 onPitchAt = metaAt + n * 4;
    for (size_t t = 0; t < n; t += 97) {
        const MatchFrame& f = frames[t];
        const size_t at = t * values * 2;
        // Positions are stored in steps of kQuantum, so a decoded value may be off by up to half a
        // step.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(Le(packed, at + 2 * k, 2) * q, f.ball[k], q / 2) << t;
        EXPECT_NEAR(Le(packed, at + 6, 2) * q, f.referee[0], q / 2);
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 11; ++i) {
                // Ten bytes come before the players: three values for the ball and two for the
                // referee. Each player takes four, so the first player of side 1 starts at 10 + 11
                // * 4 = 54.
                const size_t p = at + 10 + (s * 11 + i) * 4;
                EXPECT_NEAR(Le(packed, p, 2) * q, f.player[s][i][0], q / 2) << t;
                EXPECT_NEAR(Le(packed, p + 2, 2) * q, f.player[s][i][1], q / 2) << t;
                // Only the high byte of the facing is kept, so 0x4000 is stored as 0x40. The cast
                // to uint16_t makes a negative facing shift like its bit pattern.
                EXPECT_EQ(uint8_t(packed[facingAt + t * 22 + s * 11 + i]), uint16_t(f.facing[s][i]) >> 8);
            }
        EXPECT_EQ(Le(packed, clockAt + t * 4, 4), f.clock);
        EXPECT_EQ(uint8_t(packed[metaAt + t * 4]), f.matchState);
        EXPECT_EQ(uint8_t(packed[metaAt + t * 4 + 1]), f.period);
        EXPECT_EQ(uint8_t(packed[metaAt + t * 4 + 3]), f.ballOwner);
        EXPECT_EQ(uint32_t(Le(packed, onPitchAt + t * 4, 4)), f.onPitch);
    }
}

TEST_F(ReplayTest, TeamNamesAreShownAsTextNeverAsMarkup)
{
    MatchLook look = *s_look;
    look.side[0].name = "</script><script>document.title='x'</script>&";
    look.side[1].name = "<b>A\"way</b>";
    const std::string page = MakeReplayHtml(s_settings, *s_recording, look);
    const std::string clean = MakeReplayHtml(s_settings, *s_recording, *s_look);
    // The page has script elements of its own, so their number is compared with that of a page
    // with ordinary names; equal counts mean that the names added no tag.
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(page, "<script"), count(clean, "<script"));
    EXPECT_EQ(count(page, "</script"), count(clean, "</script"));
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("<title>&lt;/script&gt;&lt;script&gt;document.title='x'&lt;/script&gt;&amp; v &lt;b&gt;A&quot;way"),
              std::string::npos);
}

TEST_F(ReplayTest, ShapesAreInEachSidesAttackingFrame)
{
    const std::vector<std::vector<PeriodShape>> shapes = ComputePeriodShapes(*s_recording);
    ASSERT_FALSE(shapes.empty());
    const std::vector<MatchPeriodStart>& starts = s_recording->PeriodStarts();
    for (const std::vector<PeriodShape>& period : shapes)
        for (int s = 0; s < 2; ++s) {
            const PeriodShape& shape = period[s];
            SCOPED_TRACE("period " + std::to_string(shape.period) + " side " + std::to_string(s));
            // A place may be empty only once its player has been sent off.
            int end = s_recording->Ticks();
            // A period ends where the next one starts. The last has no successor and keeps the end
            // of the recording.
            for (size_t k = 0; k + 1 < starts.size(); ++k)
                if (starts[k].period == shape.period)
                    end = starts[k + 1].tick;
            bool sentOff[11] = {};
            // Sendings-off from earlier periods count too, since a place emptied in the first half
            // is still empty in the second.
            for (const MatchLineUpChange& c : s_recording->LineUpChanges())
                if (c.side == s && c.tick < end && c.sentOff)
                    sentOff[c.place % 11] = true;
            // Back lines stand deeper than front lines: the deepest third of the spots against the
            // most advanced third, in the side's own frame whichever end it plays towards.
            std::vector<std::pair<int, int>> byColumn;
            for (int i = 1; i < 11; ++i) {
                if (!shape.present[i]) {
                    EXPECT_TRUE(sentOff[i]) << i;
                    continue;
                }
                EXPECT_LE(std::abs(shape.mean[i][0]), 135168);
                EXPECT_LE(std::abs(shape.mean[i][1]), 86016);
                byColumn.push_back({shape.spot[i][0], shape.mean[i][0]});
            }
            // With fewer than three players a third would be zero and both sums 0, which could
            // never pass the comparison. With ten players, three are taken from each end.
            ASSERT_GE(byColumn.size(), 3u);
            // Pairs sort by formation spot first, so the order comes from the formation while the
            // sums use the mean positions actually played.
            std::sort(byColumn.begin(), byColumn.end());
            const size_t third = byColumn.size() / 3;
            long back = 0, front = 0;
            for (size_t k = 0; k < third; ++k) {
                back += byColumn[k].second;
                front += byColumn[byColumn.size() - 1 - k].second;
            }
            EXPECT_LT(back, front);
        }
}

TEST_F(ReplayTest, TheShapePictureIsAPngInTheSidesColours)
{
    gvtest::TempDir dir;
    const std::string path = dir.File("shape.png");
    std::string error;
    ASSERT_TRUE(WriteShapePng(path, s_settings, *s_recording, *s_look, &error)) << error;
    Png png;
    ASSERT_TRUE(ReadPng(path, &png));
    // PNG loses nothing, so the pixels read back must equal a fresh drawing byte for byte. This
    // also shows that drawing twice gives the same picture.
    const ShapeImage drawn = DrawShapeImage(s_settings, *s_recording, *s_look);
    EXPECT_EQ(png.width, drawn.width);
    EXPECT_EQ(png.height, drawn.height);
    EXPECT_EQ(png.rgb, drawn.rgb);
    for (int s = 0; s < 2; ++s)
        EXPECT_GT(CountNear(png, s_look->side[s].shirt, 0), 100) << s;
    EXPECT_FALSE(WriteShapePng(dir.File("no/such/folder/shape.png"), s_settings, *s_recording, *s_look, &error));
    EXPECT_NE(error.find("shape.png"), std::string::npos);
}

TEST_F(ReplayTest, TheReplayRunsInAHeadlessBrowser)
{
    const char* const candidates[] = {"/usr/bin/chromium", "/usr/bin/chromium-browser"};
    std::string chromium;
    for (const char* c : candidates)
        if (access(c, X_OK) == 0)
            chromium = c;
    // A machine without the browser skips the test and does not fail it.
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it): the replay page is not "
                        "opened in a browser";

    gvtest::TempDir dir;
    const std::string page = MakeReplayHtml(s_settings, *s_recording, *s_look);
    ASSERT_TRUE(WriteFile(dir.File("replay.html"), page));
    // The same page with a fault in its script: the check must see it.
    std::string broken = page;
    const size_t strict = broken.find("'use strict';");
    ASSERT_NE(strict, std::string::npos);
    // 13 is the length of the text searched for, so the call lands right behind the directive,
    // which has to stay the first statement to take effect.
    broken.insert(strict + 13, " gvNoSuchFunction();");
    ASSERT_TRUE(WriteFile(dir.File("broken.html"), broken));

    // A private profile, and a time limit so a hung browser cannot hang the test.
    auto browse = [&](const std::string& args, int* status) {
        // timeout ends the browser after 120 seconds and kills it 5 seconds later if it is still
        // there. The virtual time budget lets the page's timers run on before the result is taken.
        const std::string command = "timeout -k 5 120 " + chromium +
                                    " --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run"
                                    " --user-data-dir=" + dir.File("profile") + " --virtual-time-budget=5000 " + args +
                                    " 2>/dev/null";
        return RunCommand(command, status);
    };
    auto errorsBox = [](const std::string& dom) { return Between(dom, "<pre id=\"errors\">", "</pre>"); };

    int status = 0;
    const std::string dom = browse("--dump-dom file://" + dir.File("replay.html") + "#tick=600", &status);
    ASSERT_EQ(status, 0) << "chromium failed";
    // The box must be present before its emptiness means anything, because errorsBox gives an
    // empty string for a missing box too.
    ASSERT_NE(dom.find("<pre id=\"errors\">"), std::string::npos) << dom.substr(0, 400);
    EXPECT_EQ(errorsBox(dom), "");
    EXPECT_NE(dom.find("data-drawn=\"1\""), std::string::npos);
    EXPECT_NE(dom.find(">" + s_look->side[0].name + "<"), std::string::npos);
    EXPECT_NE(dom.find("tick 600 / "), std::string::npos);

    // A match that recorded nothing still gives a page that opens.
    const CMatchRecording empty;
    ASSERT_TRUE(WriteFile(dir.File("empty.html"), MakeReplayHtml(s_settings, empty, *s_look)));
    const std::string none = browse("--dump-dom file://" + dir.File("empty.html"), &status);
    EXPECT_EQ(errorsBox(none), "");
    EXPECT_NE(none.find("data-drawn=\"1\""), std::string::npos);

    // The faulty page must name the unknown function in its error box and must not reach the drawn
    // mark. Without this, a check that never sees errors would pass for the good page.
    const std::string bad = browse("--dump-dom file://" + dir.File("broken.html"), &status);
    EXPECT_NE(errorsBox(bad).find("gvNoSuchFunction"), std::string::npos);
    EXPECT_EQ(bad.find("data-drawn=\"1\""), std::string::npos);

    browse("--window-size=1200,800 --screenshot=" + dir.File("shot.png") + " file://" + dir.File("replay.html") +
               "#tick=600",
           &status);
    ASSERT_EQ(status, 0) << "chromium failed";
    Png shot;
    ASSERT_TRUE(ReadPng(dir.File("shot.png"), &shot));
    // Each colour is packed into one number to count the different ones; a blank or nearly blank
    // window would have only a few.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
        colours.insert(uint32_t(shot.rgb[i]) << 16 | uint32_t(shot.rgb[i + 1]) << 8 | shot.rgb[i + 2]);
    EXPECT_GT(colours.size(), 50u);
    // The grass, and both sides' players on it.
    const uint8_t grass[3] = {47, 125, 58};
    // More than a tenth of the window must be grass: for 1200 by 800 pixels that is over 96000.
    EXPECT_GT(CountNear(shot, grass, 2), shot.width * shot.height / 10);
    for (int s = 0; s < 2; ++s)
        EXPECT_GT(CountNear(shot, s_look->side[s].shirt, 4), 100) << s;
}

TEST(ReplayCommand, ThePicturesDoNotChangeTheMatch)
{
    gvtest::TempDir dir;
    const std::string match = kGvmatch + " --home 12 --away 140 --seed 5 --length 0";
    int plain = 0, pictured = 0;
    const std::string a = RunCommand(match + " 2>/dev/null", &plain);
    const std::string b = RunCommand(match + " --replay " + dir.File("r.html") + " --shape " + dir.File("s.png") +
                                         " 2>/dev/null",
                                     &pictured);
    // The two runs are compared with each other and not with 0, so only a difference made by the
    // pictures fails here. The output must not be empty, or two runs that printed nothing would
    // count as equal.
    EXPECT_EQ(plain, pictured);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // A whole match at the longest length stays a file a browser opens with ease.
    const long size = FileSize(dir.File("r.html"));
    EXPECT_GT(size, 0);
    EXPECT_LT(size, 20L * 1024 * 1024);
    EXPECT_GT(FileSize(dir.File("s.png")), 0);
}

TEST(ReplayCommand, RefusesPicturesOfSeveralMatchesAndReportsUnwritableFiles)
{
    gvtest::TempDir dir;
    int status = 0;
    std::string out = RunCommand(kGvmatch + " --home 1 --away 2 --seed 1 --length 4 --matches 2 --replay " +
                                     dir.File("r.html") + " 2>/dev/null",
                                 &status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(FileSize(dir.File("r.html")), -1);

    // The shell takes the redirection for itself, so --replay arrives as the last argument with no
    // file name after it.
    out = RunCommand(kGvmatch + " --home 1 --away 2 --seed 1 --length 4 --replay 2>/dev/null", &status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(out.empty());

    // The order of the redirections matters: the error output first goes where the captured output
    // went, then the normal output is thrown away. The other way round both would be lost and the
    // message could not be checked.
    out = RunCommand(kGvmatch + " --home 1 --away 2 --seed 1 --length 4 --replay " + dir.File("no/such/r.html") +
                         " 2>&1 >/dev/null",
                     &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("cannot write"), std::string::npos) << out;
}
