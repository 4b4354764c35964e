/*
 * Turns the text of one ground's description into a StadiumDesc, a line at a time. Comments are
 * cut off, the rest is split at blanks, and the first word picks the branch that checks the
 * remaining words and stores them. Values go straight into the caller's struct, so keys the text
 * leaves out keep what it already held, and a repeated key overwrites the earlier value. The first
 * bad line ends the parse with its position in the error, while settings from the lines above it
 * stay stored.
 */
#include "content/stadium/StadiumSource.h"

#include <cstdlib>
#include <sstream>

namespace stadiumgen {

namespace {

// Wants exactly '#' and six more characters, and strtoul must stop at the terminator, so "#3060B0"
// gives 0x3060B0 while "#3060BG" fails. The output is untouched on failure.
bool Colour(const std::string& s, uint32_t* out)
{
    if (s.size() != 7 || s[0] != '#') return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
    if (!end || *end) return false;
    *out = uint32_t(v);
    return true;
}

bool Number(const std::string& s, int lo, int hi, int* out)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The empty check matters because strtol turns "" into 0 without leaving a rest, which would
    // pass for ranges that start at 0. Numbers too big for long are clamped by strtol and then
    // fail the range test.
    if (s.empty() || !end || *end || v < lo || v > hi) return false;
    *out = int(v);
    return true;
}

int SideOf(const std::string& s)
{
    // The order must match the Side enum, since the position found is used as an index into
    // StadiumDesc::stand.
    static const char* const kNames[4] = {"north", "south", "west", "east"};
    for (int i = 0; i < 4; ++i)
        if (s == kNames[i]) return i;
    return -1;
}

}  // namespace

bool ParseStadium(const std::string& file, const std::string& text, StadiumDesc* d, std::string* error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Returns false so that a branch can store the message and leave in one statement; number is
    // captured by reference and is therefore the current line.
    auto fail = [&](const std::string& why) {
        *error = file + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // "# " (or a '#' ending the line) starts a comment; "#RRGGBB" is a colour.
        std::string body = line;
        // In "#3060B0 # home" the first '#' is followed by '3' and is kept, and the second is
        // followed by a blank and cuts the line.
        for (size_t at = body.find('#'); at != std::string::npos; at = body.find('#', at + 1))
            if (at + 1 >= body.size() || body[at + 1] == ' ' || body[at + 1] == '\t') {
                body = body.substr(0, at);
                break;
            }
        std::istringstream words(body);
        std::string key;
        if (!(words >> key)) continue;
        std::vector<std::string> v;
        for (std::string w; words >> w;) v.push_back(w);
        // Tested before v[0] or v[1] is read; the || after it stops the evaluation when words are
        // missing.
        auto need = [&](size_t n) { return v.size() >= n; };
        if (key == "name") {
            d->name.clear();
            // Rejoins the words with one space between them, so runs of blanks in the source
            // collapse.
            for (const std::string& w : v) d->name += (d->name.empty() ? "" : " ") + w;
        } else if (key == "seats") {
            if (!need(2) || !Colour(v[0], &d->seats) || !Colour(v[1], &d->seats2)) return fail("seats: two colours");
        } else if (key == "steel" || key == "roof" || key == "concrete" || key == "facade") {
            uint32_t* c = key == "steel" ? &d->steel : key == "roof" ? &d->roof : key == "concrete" ? &d->concrete : &d->facade;
            if (!need(1) || !Colour(v[0], c)) return fail(key + ": a colour");
        } else if (key == "crowd") {
            if (!need(1) || !Number(v[0], 0, 100, &d->crowd)) return fail("crowd: a percentage");
        } else if (key == "grass") {
            if (!need(1) || !Colour(v[0], &d->grass)) return fail("grass: a colour");
            // The pattern words after the colour are optional; if several are given, the last one
            // counts.
            for (size_t i = 1; i < v.size(); ++i) {
                if (v[i] == "checks") d->grassStripes = 0;
                else if (v[i] == "stripes=1") d->grassStripes = 1;
                else if (v[i] == "stripes=2") d->grassStripes = 2;
                else return fail("grass: stripes=1, stripes=2 or checks");
            }
        } else if (key == "corners") {
            if (!need(1) || (v[0] != "filled" && v[0] != "open")) return fail("corners: filled or open");
            d->cornersFilled = v[0] == "filled";
        } else if (key == "lights") {
            if (!need(1)) return fail("lights: towers, roof or none");
            if (v[0] == "towers") d->lights = Lights::Towers;
            else if (v[0] == "roof") d->lights = Lights::Roof;
            else if (v[0] == "none") d->lights = Lights::None;
            else return fail("lights: towers, roof or none");
        } else if (key == "outside") {
            if (!need(1)) return fail("outside: city, trees, hills or none");
            if (v[0] == "city") d->outside = Outside::City;
            else if (v[0] == "trees") d->outside = Outside::Trees;
            else if (v[0] == "hills") d->outside = Outside::Hills;
            else if (v[0] == "none") d->outside = Outside::None;
            else return fail("outside: city, trees, hills or none");
        } else if (key == "special") {
            if (!need(1)) return fail("special: dome, banks, training or track");
            if (v[0] == "dome") d->special = Special::Dome;
            else if (v[0] == "banks") d->special = Special::Banks;
            else if (v[0] == "training") d->special = Special::Training;
            else if (v[0] == "track") d->special = Special::Track;
            else return fail("special: dome, banks, training or track");
        } else if (key == "flags" || key == "scoreboard") {
            // A missing word and an unknown side both become -1, so one message covers the two
            // cases.
            const int s = need(1) ? SideOf(v[0]) : -1;
            if (s < 0) return fail(key + ": north, south, west or east");
            (key == "flags" ? d->flagsSide : d->scoreboardSide) = s;
        } else if (key == "stand") {
            const int s = need(1) ? SideOf(v[0]) : -1;
            if (s < 0) return fail("stand: north, south, west or east, then its settings");
            StandDesc& st = d->stand[s];
            // Naming a side is enough to make it a seated stand; a kind= setting further on may
            // change that. A second line for the same side resets the kind but keeps the other
            // settings.
            st.kind = StandKind::Stand;
            for (size_t i = 1; i < v.size(); ++i) {
                const size_t eq = v[i].find('=');
                // "roof=full" splits into "roof" and "full". A word without '=' becomes the key
                // with an empty value, which the settings below reject.
                const std::string k = v[i].substr(0, eq), val = eq == std::string::npos ? "" : v[i].substr(eq + 1);
                if (k == "kind") {
                    if (val == "stand") st.kind = StandKind::Stand;
                    else if (val == "terrace") st.kind = StandKind::Terrace;
                    else if (val == "building") st.kind = StandKind::Building;
                    else if (val == "none") st.kind = StandKind::None;
                    else return fail("kind: stand, terrace, building or none");
                } else if (k == "tiers") {
                    if (!Number(val, 1, 2, &st.tiers)) return fail("tiers: 1 or 2");
                } else if (k == "height") {
                    if (!Number(val, 200, 9000, &st.height)) return fail("height: 200 to 9000");
                } else if (k == "depth") {
                    if (!Number(val, 300, 9000, &st.depth)) return fail("depth: 300 to 9000");
                } else if (k == "gap") {
                    if (!Number(val, 0, 4000, &st.gap)) return fail("gap: 0 to 4000");
                } else if (k == "roof") {
                    if (val == "none") st.roof = Roof::None;
                    else if (val == "cantilever") st.roof = Roof::Cantilever;
                    else if (val == "full") st.roof = Roof::Full;
                    else return fail("roof: none, cantilever or full");
                } else {
                    return fail("unknown stand setting \"" + v[i] + "\"");
                }
            }
            // Checked after the loop so the settings may come in any order. Zero can only mean
            // "not given" for a fresh description, as the accepted ranges start at 200 and 300.
            if (st.kind != StandKind::None && (st.height == 0 || st.depth == 0)) return fail("a stand needs its height and depth");
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    return true;
}

}  // namespace stadiumgen
