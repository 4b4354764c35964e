/*
 * Turns the '|'-separated text sources of the kits into one KitSources and then judges the result
 * as a whole. ReadKitSource runs once per file on the same output, trims and splits each line, and
 * stops at the first bad one with its file and line in the error. Colours become 0xRRGGBB through
 * the world's colour list, and a team's kits start from the colours its database entry names.
 * CheckKitSources belongs after the last file, because it compares counts with what is needed and
 * uses ShirtLook and ColourDistance to refuse a team whose two shirts look alike.
 */
#include "content/kits/KitSources.h"

#include <cstdlib>
#include <sstream>

namespace kitgen {

namespace {

// Carriage returns count as blanks, so files with Windows line ends read the same. A string of
// blanks alone comes back empty, which ReadKitSource skips.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// An empty field between two separators is kept, but getline yields nothing after a trailing one:
// "a|b|" gives two fields, and the size checks in ReadKitSource count them that way.
std::vector<std::string> Split(const std::string& line, char sep)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep)) out.push_back(Trim(field));
    return out;
}

// "#RRGGBB" or a kit colour's name.
bool ParseColour(const std::string& s, const DbWorld& world, uint32_t* out)
{
    if (s.size() == 7 && s[0] == '#') {
        char* end = nullptr;
        const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
        // strtoul stops at the first character it cannot use, so "#12G456" leaves end at the G and
        // is refused without being tried as a name.
        if (end && *end == 0) {
            *out = uint32_t(v);
            return true;
        }
        return false;
    }
    for (const DbColour& c : world.colours)
        if (c.name == s) {
            *out = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
            return true;
        }
    return false;
}

// An index outside the colour list gives black instead of reading past its end.
uint32_t KitColour(const DbWorld& world, int index)
{
    if (index < 0 || index >= int(world.colours.size())) return 0;
    const DbColour& c = world.colours[size_t(index)];
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// "pattern [shorts=c] [socks=c]" over the team's first and second colours.
bool ParseTeamKit(const std::string& s, const DbWorld& world, uint32_t first, uint32_t second, KitDesign* k,
                  std::string* why)
{
    std::istringstream in(s);
    std::string word;
    if (!(in >> word) || !ParsePattern(word, &k->pattern)) {
        *why = "unknown pattern \"" + word + "\"";
        return false;
    }
    // These defaults stand unless a setting below overwrites them, and a repeated key keeps its
    // last value. A red and white team with shorts=first gets red shorts and keeps its red socks.
    k->shirt = first;
    k->second = second;
    k->shorts = second;
    k->socks = first;
    while (in >> word) {
        const size_t eq = word.find('=');
        const std::string key = word.substr(0, eq == std::string::npos ? word.size() : eq);
        const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
        uint32_t* target = key == "shorts" ? &k->shorts : key == "socks" ? &k->socks : nullptr;
        if (!target) {
            *why = "unknown setting \"" + word + "\"";
            return false;
        }
        if (value == "first") *target = first;
        else if (value == "second") *target = second;
        else if (!ParseColour(value, world, target)) {
            *why = "unknown colour \"" + value + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

// Runs from 0 for equal colours to 765 for black against white. The channels become int before the
// subtraction, since an unsigned difference would wrap when b's channel is the larger.
int ColourDistance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
    return d;
}

// Mixes each channel by the cover percentage and drops the fraction. Red 0xFF0000 striped with
// white has green (0 * 55 + 255 * 45) / 100 = 114, and blue the same, so it reads as 0xFF7272.
uint32_t ShirtLook(const KitDesign& k)
{
    // How much of the shirt the second colour covers, in percent.
    int second = 5;
    switch (k.pattern) {
    case Pattern::Stripes:
    case Pattern::Hoops:
    case Pattern::Halves: second = 45; break;
    case Pattern::Sash: second = 25; break;
    case Pattern::Sleeves: second = 25; break;
    case Pattern::Trim: second = 15; break;
    default: break;
    }
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const int v = (int((k.shirt >> s) & 0xFF) * (100 - second) + int((k.second >> s) & 0xFF) * second) / 100;
        out |= uint32_t(v) << s;
    }
    return out;
}

bool ReadKitSource(const std::string& file, const std::string& text, const DbWorld& world, KitSources* out,
                   std::string* error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Holds number by reference, so the message carries the line being read at the time of the
    // call.
    auto fail = [&](const std::string& why) {
        *error = "content/" + file + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    const bool kits = file.find("keepers") == std::string::npos && file.find("looks") == std::string::npos;
    const bool keepers = file.find("keepers") != std::string::npos;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        // A '#' opens a comment only at the start of a line; further along it begins a colour.
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, '|');
        if (kits) {
            if (f.size() != 4) return fail("expected id | abbr | kit A | kit B");
            TeamKits t;
            t.id = std::atoi(f[0].c_str());
            t.abbr = f[1];
            // Ids run 0, 1, 2 without gaps or repeats, so a team's place in out->teams equals its
            // id. The second test keeps the lookup in world.teams within range.
            if (t.id != int(out->teams.size()) || t.id >= int(world.teams.size())) return fail("teams must follow in id order");
            const DbTeam& team = world.teams[size_t(t.id)];
            if (team.abbr != t.abbr) return fail("team " + f[0] + " is " + team.abbr + ", not " + t.abbr);
            std::string why;
            if (!ParseTeamKit(f[2], world, KitColour(world, team.kitA), KitColour(world, team.kitASecond), &t.kit[0], &why) ||
                !ParseTeamKit(f[3], world, KitColour(world, team.kitB), KitColour(world, team.kitBSecond), &t.kit[1], &why))
                return fail(why);
            out->teams.push_back(t);
        } else if (keepers) {
            if (f.size() != 6) return fail("expected letter | pattern | shirt | second | shorts | socks");
            // With two kits already stored, the next line must carry the letter C.
            if (f[0].size() != 1 || f[0][0] != char('A' + out->keepers.size())) return fail("keeper kits must follow from A");
            KitDesign k;
            if (!ParsePattern(f[1], &k.pattern)) return fail("unknown pattern \"" + f[1] + "\"");
            uint32_t* c[4] = {&k.shirt, &k.second, &k.shorts, &k.socks};
            for (int i = 0; i < 4; ++i)
                if (!ParseColour(f[size_t(2 + i)], world, c[i])) return fail("unknown colour \"" + f[size_t(2 + i)] + "\"");
            out->keepers.push_back(k);
        } else {
            std::istringstream head(f[0]);
            std::string kind;
            int n = -1;
            head >> kind >> n;
            std::vector<uint32_t> c;
            for (size_t i = 1; i < f.size(); ++i) {
                uint32_t v;
                if (!ParseColour(f[i], world, &v)) return fail("unknown colour \"" + f[i] + "\"");
                c.push_back(v);
            }
            if (kind == "skin" && n >= 0 && n < 3 && c.size() == 2) {
                out->skins[n] = SkinLook{c[0], c[1]};
                ++out->skinCount;
            } else if (kind == "hair" && n >= 0 && n < 4 && c.size() == 1) {
                out->hair[n] = c[0];
                ++out->hairCount;
            } else if (kind == "boots" && n >= 0 && n < 5 && c.size() == 3) {
                out->boots[n] = BootLook{c[0], c[1], c[2]};
                ++out->bootCount;
            } else {
                return fail("expected skin 0..2 | base | lips, hair 0..3 | colour or boots 0..4 | upper | stripes | sole");
            }
        }
    }
    return true;
}

bool CheckKitSources(const DbWorld& world, const KitSources& src, std::string* error)
{
    // The reader has already forced the ids into order, so equal counts mean that no team is left
    // out.
    if (src.teams.size() != world.teams.size()) {
        *error = "content/kits/kits.txt: " + std::to_string(src.teams.size()) + " teams, the database has " +
                 std::to_string(world.teams.size());
        return false;
    }
    // Swapping the colours of a striped kit is not enough: red with white gives 0xFF7272, white
    // with red 0xFF8C8C, and their distance of 52 is under kDistinctKits. A distance of exactly
    // 140 passes.
    for (const TeamKits& t : src.teams)
        if (ColourDistance(ShirtLook(t.kit[0]), ShirtLook(t.kit[1])) < kDistinctKits) {
            *error = "content/kits/kits.txt: the two kits of team " + std::to_string(t.id) + " (" + t.abbr +
                     ") look too much alike from afar";
            return false;
        }
    if (src.keepers.size() != 6) {
        *error = "content/kits/keepers.txt: six keeper kits, A to F, are needed";
        return false;
    }
    if (src.skinCount != 3 || src.hairCount != 4 || src.bootCount != 5) {
        *error = "content/kits/looks.txt: three skins, four hair colours and five boots are needed";
        return false;
    }
    return true;
}

}  // namespace kitgen
