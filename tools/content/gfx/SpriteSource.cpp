/*
 * Turns text descriptions of sprites and their PNG pictures into .bsprite and .gtx files for
 * res.pak. GenerateSprites takes each source through ParseSpriteSource, which fills a sprite
 * writer and notes the picture names, then sends the main picture and its colour variants through
 * AddPicture. There DecodePng yields 0xAARRGGBB pixels and BuildSheetTexture packs them in the
 * format the source names. A source that does not parse is reported and skipped, and the run goes
 * on with the next.
 */
#include "content/gfx/SpriteSource.h"

#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/gfx/Canvas.h"
#include "engine/GtxFile.h"

#include <png.h>

#include <cstring>
#include <map>
#include <sstream>

namespace {

// Returns false in every case, so the parser can report and leave in one statement.
bool FailAtLine(std::string& error, int line, const std::string& why)
{
    error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// Reads to the end of the line or to a word starting with '#'. An empty list counts as success, so
// callers check the size themselves.
bool ReadIntList(std::istringstream& in, std::vector<int>& values)
{
    values.clear();
    std::string word;
    while (in >> word) {
        if (word[0] == '#')
            break;
        char* end = nullptr;
        const long v = std::strtol(word.c_str(), &end, 10);
        // *end is nonzero when something follows the digits, as in "12x". The range admits both
        // signed and unsigned 16-bit values; a number too long for strtol comes back clamped and
        // fails here on platforms where long is wider than that range.
        if (*end || v < -32768 || v > 65535)
            return false;
        values.push_back(static_cast<int>(v));
    }
    return true;
}

// Read position in a PNG held in memory. The bytes are borrowed and must outlive the decoding.
struct PngReader {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t at = 0;
};

void ReadPng(png_structp png, png_bytep out, png_size_t n)
{
    PngReader* r = static_cast<PngReader*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp point in DecodePng, so the copy below
    // never runs past the end.
    if (r->at + n > r->bytes->size())
        png_error(png, "short PNG");
    std::memcpy(out, r->bytes->data() + r->at, n);
    r->at += n;
}

} // namespace

bool ParseSpriteSource(const std::string& text, SpriteSource& out, std::string& error)
{
    out = SpriteSource();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool inFrame = false, inAnim = false;
    CSpriteWriter::Frame frame;
    std::vector<CSpriteWriter::Step> anim;
    // Hands the open frame or animation to the writer and resets both. A block has no end marker
    // of its own, so this runs at the next "frame" or "anim" and once more after the last line;
    // other keywords leave the block open.
    auto close = [&]() {
        if (inFrame)
            out.writer.AddFrame(frame);
        if (inAnim)
            out.writer.AddAnimation(anim);
        inFrame = inAnim = false;
        frame = CSpriteWriter::Frame();
        anim.clear();
    };
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the numbers in messages match the file.
        ++number;
        std::istringstream in(line);
        std::string key;
        if (!(in >> key) || key[0] == '#')
            continue;
        std::vector<int> v;
        if (key == "image" || key == "format") {
            std::string value;
            // Reads a single word, so a picture name cannot contain spaces.
            if (!(in >> value))
                return FailAtLine(error, number, key + " needs a value");
            (key == "image" ? out.image : out.format) = value;
            if (key == "format" && value != "rgba4444" && value != "rgb565" && value != "palette8")
                return FailAtLine(error, number, "unknown format " + value);
        } else if (key == "variant") {
            std::string suffix, picture;
            if (!(in >> suffix >> picture) || (suffix != "_Black" && suffix != "_red" && suffix != "_green"))
                return FailAtLine(error, number, "variant needs a suffix (_Black, _red, _green) and a picture");
            out.variants.emplace_back(suffix, picture);
        } else if (key == "module") {
            if (!ReadIntList(in, v) || v.size() != 4)
                return FailAtLine(error, number, "module needs x y w h");
            out.writer.AddModule(v[0], v[1], v[2], v[3]);
        } else if (key == "frame") {
            close();
            if (!ReadIntList(in, v) || (v.size() != 0 && v.size() != 4))
                return FailAtLine(error, number, "frame takes nothing or x y w h");
            if (v.size() == 4) {
                frame.x = v[0];
                frame.y = v[1];
                frame.w = v[2];
                frame.h = v[3];
            }
            inFrame = true;
        } else if (key == "place") {
            if (!inFrame)
                return FailAtLine(error, number, "place outside a frame");
            // An optional word "frame" makes the index refer to a frame instead of a module. Any
            // other word is the index itself, so the stream goes back for ReadIntList to read it.
            // "place 3 10 -4" gives {3, 10, -4, 0, false}, and "place frame 3 10 -4 1" gives {3,
            // 10, -4, 1, true}.
            std::streampos at = in.tellg();
            std::string word;
            bool isFrame = false;
            if (in >> word && word == "frame")
                isFrame = true;
            else
                in.seekg(at);
            if (!ReadIntList(in, v) || v.size() < 3 || v.size() > 4)
                return FailAtLine(error, number, "place needs index dx dy [flags]");
            frame.placements.push_back({v[0], v[1], v[2], v.size() == 4 ? v[3] : 0, isFrame});
        } else if (key == "anim") {
            close();
            inAnim = true;
        } else if (key == "step") {
            if (!inAnim)
                return FailAtLine(error, number, "step outside an animation");
            if (!ReadIntList(in, v) || (v.size() != 2 && v.size() != 5))
                return FailAtLine(error, number, "step needs frame ticks [dx dy flags]");
            // The offsets and flags come together or not at all: "step 4 2" becomes {4, 2, 0, 0,
            // 0}.
            anim.push_back({v[0], v[1], v.size() == 5 ? v[2] : 0, v.size() == 5 ? v[3] : 0, v.size() == 5 ? v[4] : 0});
        } else {
            return FailAtLine(error, number, "unknown keyword " + key);
        }
    }
    close();
    if (out.image.empty())
        return FailAtLine(error, number, "no image");
    // A trial build whose bytes are thrown away: it lets the writer's own checks fail here, as a
    // parse error. The line number reported is then that of the last line.
    std::vector<uint8_t> check;
    std::string why;
    if (!out.writer.Build(check, &why))
        return FailAtLine(error, number, why);
    return true;
}

// Returns false for anything libpng rejects. The pixels are written only on success, but w and h
// may already have changed when it fails.
bool DecodePng(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint32_t>& pixels)
{
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8))
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngReader reader = {&bytes, 0};
    // Declared ahead of setjmp, because a longjmp past the construction of these vectors would
    // skip their destructors.
    std::vector<png_bytep> rows;
    std::vector<uint8_t> rgba;
    // Errors in the libpng calls below, a short read included, come back here as a nonzero return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, ReadPng);
    png_read_info(png, info);
    // Every PNG becomes 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha only where the picture has none, so each pixel takes four bytes, which
    // the buffer size below counts on.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Needed after the transformations are set and before the rows are read, so that libpng's row
    // layout matches them.
    png_read_update_info(png, info);
    w = static_cast<int>(png_get_image_width(png, info));
    h = static_cast<int>(png_get_image_height(png, info));
    // Bounds the buffer to 4096 * 4096 * 4 bytes, 64 MiB, and keeps both sides within the 16-bit
    // fields of the texture header.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        rows.push_back(rgba.data() + static_cast<size_t>(y) * w * 4);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    pixels.resize(static_cast<size_t>(w) * h);
    // The bytes R, G, B, A = 10 20 30 FF (hex) become 0xFF102030.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (static_cast<uint32_t>(rgba[4 * i + 3]) << 24) | (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8)
                    | rgba[4 * i + 2];
    return true;
}

// Expects w * h pixels, row by row from the top. A format other than "palette8" and "rgb565" is
// stored as RGBA 4-4-4-4.
bool BuildSheetTexture(int w, int h, const std::vector<uint32_t>& pixels, const std::string& format,
                       std::vector<uint8_t>& out, std::string& error)
{
    GtxHeader hd;
    hd.width = static_cast<uint16_t>(w);
    hd.height = static_cast<uint16_t>(h);
    if (format == "palette8") {
        // Transparent pixels take magenta; at most 256 colours, taken in order of appearance.
        std::map<uint16_t, int> index;
        std::vector<uint8_t> palette(512, 0);
        std::vector<uint8_t> rows;
        for (uint32_t c : pixels) {
            // Alpha is reduced to a yes or no at 128, and colours are compared after the cut to
            // 5-6-5 bits, so near shades can share an entry. 0xFFFF8000 becomes 0xFC00, stored
            // below low byte first as 00 FC.
            const uint16_t p = (c >> 24) < 128 ? GTX_TRANSPARENT_565
                                                : static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x7E0) | ((c >> 3) & 0x1F));
            auto it = index.find(p);
            if (it == index.end()) {
                // Checked only for a new colour: a picture with exactly 256 passes, and the
                // indices stay within a byte.
                if (index.size() == 256) {
                    error = "more than 256 colours for palette8";
                    return false;
                }
                const int i = static_cast<int>(index.size());
                palette[2 * i] = static_cast<uint8_t>(p & 0xFF);
                palette[2 * i + 1] = static_cast<uint8_t>(p >> 8);
                it = index.emplace(p, i).first;
            }
            rows.push_back(static_cast<uint8_t>(it->second));
        }
        hd.format = GTX_PALETTE8_R5_G6_B5;
        hd.type = GTX_TYPE_UNSIGNED_BYTE;
        hd.paletteCount = 1;
        if (!CGtxFile::Build(hd, palette, rows, false, out)) {
            error = "cannot store the picture";
            return false;
        }
        return true;
    }
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.Set(x, y, pixels[static_cast<size_t>(y) * w + x]);
    const bool rgb = format == "rgb565";
    hd.format = rgb ? GTX_RGB : GTX_RGBA;
    hd.type = rgb ? GTX_TYPE_565 : GTX_TYPE_4444;
    if (!CGtxFile::Build(hd, {}, rgb ? c.To565() : c.To4444(), false, out)) {
        error = "cannot store the picture";
        return false;
    }
    return true;
}

namespace {

bool AddPicture(ContentContext& ctx, const std::string& dir, const std::string& file, const std::string& format,
                const std::string& packName)
{
    std::vector<uint8_t> bytes, gtx;
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    std::string error;
    // No message is added here for a failed read, unlike the two failures below.
    if (!ctx.ReadSourceFile(dir + file, bytes))
        return false;
    if (!DecodePng(bytes, w, h, pixels)) {
        ctx.Error("%s%s: not a PNG picture", dir.c_str(), file.c_str());
        return false;
    }
    if (!BuildSheetTexture(w, h, pixels, format, gtx, error)) {
        ctx.Error("%s%s: %s", dir.c_str(), file.c_str(), error.c_str());
        return false;
    }
    ctx.AddPackFile("res.pak", packName, std::move(gtx));
    return true;
}

void GenerateSprites(ContentContext& ctx)
{
    for (const std::string& path : ctx.ListSourceFiles("sprites", ".sprite")) {
        std::string text, error;
        if (!ctx.ReadSourceText(path, text))
            continue;
        SpriteSource source;
        if (!ParseSpriteSource(text, source, error)) {
            ctx.Error("%s: %s", path.c_str(), error.c_str());
            continue;
        }
        const size_t slash = path.find_last_of('/');
        // "sprites/ui/button.sprite" gives the directory "sprites/ui/" and the name "button".
        // Pictures are looked up beside their source, while the pack name drops the directory, so
        // equal file names in different directories yield equal pack names.
        const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        const std::string name = path.substr(dir.size(), path.size() - dir.size() - std::strlen(".sprite"));
        std::vector<uint8_t> bsprite;
        // The result is not tested because ParseSpriteSource has already built this same writer
        // successfully.
        source.writer.Build(bsprite, &error);
        ctx.AddPackFile("res.pak", name + ".bsprite", std::move(bsprite));
        AddPicture(ctx, dir, source.image, source.format, name + ".gtx");
        // A variant adds only a texture, such as "button_red.gtx", in the format of the main
        // picture; no .bsprite is made for it. A picture that fails does not stop the ones after
        // it.
        for (const auto& v : source.variants)
            AddPicture(ctx, dir, v.second, source.format, name + v.first + ".gtx");
    }
}

ContentRegistration s_sprites("sprites", 320, GenerateSprites);

} // namespace
