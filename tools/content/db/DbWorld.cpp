/*
 * Reads the text tables of the database world, checks them and fills a DbWorld for the generator.
 * LoadDbWorld works in a fixed order: colours, nations, the name pools the nations ask for, then
 * teams, since a team row looks up both colours and nations. Colours and teams must be listed in
 * index order, so an index or id is also the position in its vector. The first bad row ends the
 * load with false and a message naming the file, and leaves the world partly filled.
 */
#include "DbWorld.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Carriage returns count as blanks, so a file with Windows line endings reads the same as one
// without.
std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    // A blank string must leave here: substr would throw on a start of npos.
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// An empty cell between two bars is kept, but nothing is added after a final bar: "a||b" gives
// three cells and "a|b|" only two, so a row with an empty last column fails its caller's column
// count.
std::vector<std::string> SplitBar(const std::string& line)
{
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '|')) out.push_back(Trim(cell));
    return out;
}

// A source file's meaningful lines with their numbers: comments and blank lines dropped.
bool ReadLines(const std::string& path, std::vector<std::pair<int, std::string>>* lines, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot open";
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Dropped lines are counted too, so the numbers in error messages match the file as an
        // editor shows it.
        ++n;
        std::string t = Trim(line);
        // A # starts a comment only at the beginning of a line; further along it is part of the
        // data.
        if (t.empty() || t[0] == '#') continue;
        lines->push_back({n, t});
    }
    return true;
}

// Accepts an optional minus sign and digits, nothing else, and leaves *out untouched on failure.
bool ParseInt(const std::string& s, int lo, int hi, int* out)
{
    if (s.empty()) return false;
    size_t i = 0;
    bool neg = s[0] == '-';
    if (neg) i = 1;
    if (i >= s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
        // Stopping here keeps v from overflowing on a long run of digits; it also means that no
        // limit beyond 100000 can be reached.
        if (v > 100000) return false;
    }
    if (neg) v = -v;
    if (v < lo || v > hi) return false;
    *out = int(v);
    return true;
}

bool IsLetters(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

bool Fail(std::string* error, const std::string& file, int line, const std::string& what)
{
    *error = file + ":" + std::to_string(line) + ": " + what;
    return false;
}

int FindColour(const DbWorld& w, const std::string& name)
{
    for (size_t i = 0; i < w.colours.size(); ++i)
        if (w.colours[i].name == name) return int(i);
    return -1;
}

bool ParseKit(const DbWorld& w, const std::string& cell, int* first, int* second)
{
    size_t slash = cell.find('/');
    if (slash == std::string::npos) return false;
    *first = FindColour(w, Trim(cell.substr(0, slash)));
    *second = FindColour(w, Trim(cell.substr(slash + 1)));
    return *first >= 0 && *second >= 0;
}

bool LoadColours(const std::string& dir, DbWorld* w, std::string* error)
{
    std::string path = dir + "/colours.txt";
    std::vector<std::pair<int, std::string>> lines;
    if (!ReadLines(path, &lines, error)) return false;
    for (auto& [n, line] : lines) {
        auto c = SplitBar(line);
        int index;
        // The index must equal the number of colours read so far. Kits store these positions, and
        // the generator packs two of them into one byte, so 15 is the highest that fits a nibble.
        if (c.size() != 3 || !ParseInt(c[0], 0, 15, &index) || index != int(w->colours.size()))
            return Fail(error, path, n, "expected 'index | name | r g b' in index order");
        DbColour col;
        col.name = c[1];
        std::istringstream rgb(c[2]);
        if (!(rgb >> col.r >> col.g >> col.b)) return Fail(error, path, n, "bad colour");
        w->colours.push_back(col);
    }
    if (w->colours.size() != 16) return Fail(error, path, 0, "exactly 16 colours are needed");
    return true;
}

bool LoadPools(const std::string& dir, const std::vector<std::string>& names, DbWorld* w, std::string* error)
{
    for (const std::string& name : names) {
        std::string path = dir + "/names/" + name + ".txt";
        std::vector<std::pair<int, std::string>> lines;
        if (!ReadLines(path, &lines, error)) return false;
        DbNamePool pool;
        pool.name = name;
        // Points into the local pool, so the pool is copied into the world only after its last
        // line is read.
        std::vector<std::string>* list = nullptr;
        for (auto& [n, line] : lines) {
            if (line == "[first]") list = &pool.first;
            else if (line == "[last]") list = &pool.last;
            else if (line == "[single]") list = &pool.single;
            else if (!list) return Fail(error, path, n, "names before a [first], [last] or [single] heading");
            else {
                std::istringstream in(line);
                std::string word;
                while (in >> word) {
                    // The commentary finds a player by the letters of his surname, at most 14 of them;
                    // with "F. " in front a name must still fit in 16 characters.
                    if (!IsLetters(word) || word.size() > 13) return Fail(error, path, n, "'" + word + "' must be 1..13 letters");
                    list->push_back(word);
                }
            }
        }
        // The generator indexes the first names and surnames without checking for empty lists;
        // single names are optional.
        if (pool.first.empty() || pool.last.size() < 21)
            return Fail(error, path, 0, "a pool needs first names and at least 21 surnames");
        w->pools.push_back(pool);
    }
    return true;
}

}  // namespace

// The pointer goes into the nations vector, so adding a nation may invalidate it. Null is a normal
// answer for a team whose nation is "*".
const DbNation* DbWorld::FindNation(const std::string& code) const
{
    for (const DbNation& n : nations)
        if (n.code == code) return &n;
    return nullptr;
}

const DbNamePool* DbWorld::FindPool(const std::string& name) const
{
    for (const DbNamePool& p : pools)
        if (p.name == name) return &p;
    return nullptr;
}

bool LoadDbWorld(const std::string& sourceDir, DbWorld* w, std::string* error)
{
    *w = DbWorld();
    std::string dir = sourceDir + "/db";
    if (!LoadColours(dir, w, error)) return false;

    std::string path = dir + "/nations.txt";
    std::vector<std::pair<int, std::string>> lines;
    if (!ReadLines(path, &lines, error)) return false;
    std::vector<std::string> poolNames;
    for (auto& [n, line] : lines) {
        auto c = SplitBar(line);
        if (c.size() != 5 || c[0].size() != 3) return Fail(error, path, n, "expected 'code | pool | English | French | Spanish'");
        DbNation nation{c[0], c[1], {c[2], c[3], c[4]}};
        if (w->FindNation(nation.code)) return Fail(error, path, n, "nation " + nation.code + " twice");
        w->nations.push_back(nation);
        // Nations may share a pool; its file is read once.
        if (std::find(poolNames.begin(), poolNames.end(), nation.pool) == poolNames.end()) poolNames.push_back(nation.pool);
    }
    if (!LoadPools(dir, poolNames, w, error)) return false;

    path = dir + "/teams.txt";
    // ReadLines appends, so without this the nation rows would be parsed again as teams.
    lines.clear();
    if (!ReadLines(path, &lines, error)) return false;
    for (auto& [n, line] : lines) {
        auto c = SplitBar(line);
        DbTeam t;
        if (c.size() != 11) return Fail(error, path, n, "expected 11 columns");
        if (!ParseInt(c[0], 0, 248, &t.id) || t.id != int(w->teams.size())) return Fail(error, path, n, "team ids must run 0..248 in order");
        t.abbr = c[2];
        t.nation = c[3];
        if (t.abbr.size() != 3) return Fail(error, path, n, "an abbreviation has 3 characters");
        const DbNation* nation = w->FindNation(t.nation);
        if (!nation && t.nation != "*") return Fail(error, path, n, "unknown nation " + t.nation);
        for (int l = 0; l < 3; ++l) {
            // "=" takes the nation's own name in each language; other text serves all three. With
            // nation "*" there is nothing to copy, so the "=" stays and is refused below.
            t.names[l] = c[1] == "=" && nation ? nation->names[l] : c[1];
            if (t.names[l].empty() || t.names[l].size() > 16 || t.names[l] == "=")
                return Fail(error, path, n, "a team name has 1..16 characters");
        }
        if (!ParseInt(c[4], 1, 99, &t.level) || !ParseInt(c[5], 0, 23, &t.formation) ||
            !ParseInt(c[6], 0, 15, &t.passStyle) || !ParseInt(c[7], 0, 15, &t.region))
            return Fail(error, path, n, "bad level, formation, pass style or region");
        if (!ParseKit(*w, c[8], &t.kitA, &t.kitASecond) || !ParseKit(*w, c[9], &t.kitB, &t.kitBSecond))
            return Fail(error, path, n, "a kit is 'colour/colour' with names from colours.txt");
        if (c[10] == "-") t.stadium = -1;
        else if (!ParseInt(c[10], 0, 12, &t.stadium)) return Fail(error, path, n, "stadium 0..12 or -");
        // Both sides must agree: team 245 needs a stadium number, team 246 needs "-".
        if ((t.stadium < 0) != (t.id >= 246)) return Fail(error, path, n, "exactly the unlockable teams have no stadium");
        w->teams.push_back(t);
    }
    if (w->teams.size() != 249) return Fail(error, path, 0, "249 teams are needed");

    // The commentary's name table holds 615 entries: every name it may be asked for must fit.
    std::set<std::string> spoken;
    // Surnames and single names go into one set, so a name found in several pools counts once.
    // First names are not counted; 615 distinct entries pass and 616 fail.
    for (const DbNamePool& p : w->pools) {
        for (const std::string& s : p.last) spoken.insert(s);
        for (const std::string& s : p.single) spoken.insert(s);
    }
    if (spoken.size() > 615) return Fail(error, dir + "/names", 0, "more than 615 distinct surnames");
    return true;
}
