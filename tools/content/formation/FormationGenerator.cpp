/*
 * Turns the text of match/formations.txt into the bytes of the formation table and hands them over
 * for res.pak. Parser reads the whole text before checking it as a whole, so rules, zone lines and
 * formations may come in varied order, as long as spots follow their own formation line.
 * BuildFormationTable then works from the parsed fields: it stores each spot as written, plus a
 * target for every ball zone with and without the ball, which ZoneSpot works out in hundredths of
 * a grid cell. It indexes without checks of its own and relies on Parser::Validate for counts and
 * ranges.
 */
#include "content/formation/FormationGenerator.h"

#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "match/TeamFormation.h"
#include "match/TeamManager.h"

#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace {

// How one line of players follows the ball (see formations.txt).
struct LineRule {
    // The fields stand in the order of the eleven values on a 'line' row, because Parse fills the
    // struct by position. lift, drop, min and max are whole columns, while follow is a percentage
    // of the distance from the pitch centre to the middle of the ball's zone.
    int follow = 0, lift = 0, drop = 0, min = 0, max = 0;
    // All three are percentages: the widths scale a spot's own row, slide scales the sideways
    // offset of the ball's zone.
    int widthWith = 100, widthWithout = 100, slide = 0;
    int back = 0, fwd = 0, side = 0;
    bool defined = false;
};

struct SourceSpot {
    std::string code;
    char line = 0;
    int column = 0, row = 0;
    int sourceLine = 0;
};

struct SourceFormation {
    std::string label;
    std::vector<SourceSpot> spots;
    // Kept so that Validate, which runs after the last line has been read, can still name the line
    // at fault.
    int sourceLine = 0;
};

// Units of the zone lines: 256 logic units; half the pitch is 528 long and 336 wide.
constexpr int kHalfLength = 528;
constexpr int kHalfWidth = 336;
// One grid cell is 32 units of 256.
constexpr int kCellUnits = 32;
// Spots are kept clear of the own goal area and the touchlines.
constexpr int kMinBaseColumn = -13;
constexpr int kMaxBaseColumn = 13;
constexpr int kMaxRow = 9;
// The team's spot rule clamps the column it derives to -13..13.
constexpr int kMaxTargetColumn = 13;

// Rounds towards minus infinity where plain division rounds towards zero: -250 / 100 gives -2 with
// remainder -50, the signs differ, so the result is -3.
int FloorDiv(int a, int b)
{
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Nearest integer of a / b (b > 0), halves away from zero.
int RoundDiv(int a, int b) { return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b); }

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The position flag each code of the source names (the role the match gives a spot).
int CodeFlag(const std::string& code)
{
    // No code maps to 0, so the 0 returned for an unlisted code cannot be mistaken for a role.
    static const std::map<std::string, int> kCodes = {
        {"LB", 0x4},    {"CB", 0x8},    {"RB", 0x2},    {"LWB", 0x20},  {"DM", 0x40},
        {"RWB", 0x10},  {"LM", 0x100},  {"CM", 0x200},  {"RM", 0x80},   {"LW", 0x800},
        {"AM", 0x1000}, {"RW", 0x400},  {"ST", 0x2000},
    };
    auto it = kCodes.find(code);
    return it == kCodes.end() ? 0 : it->second;
}

// The rank is both the index into the rules and counts arrays and the order in which spots must be
// listed. Anything else gives -1, so a letter has to be checked here before its rank is used as an
// index.
int LineRank(char line)
{
    switch (line) {
    case 'D': return 0;
    case 'M': return 1;
    case 'A': return 2;
    case 'F': return 3;
    }
    return -1;
}

class Parser {
public:
    bool Parse(const std::string& source, std::string* error);

    int columnLines[4] = {};
    int rowLines[4] = {};
    bool haveColumns = false, haveRows = false;
    // A percentage applied to the stored column. 0 means no scale line was read, since Parse
    // accepts only 1..100.
    int scale = 0;
    LineRule lines[4] = {};
    std::vector<SourceFormation> formations;

private:
    // Line 0 stands for the source as a whole.
    bool Fail(int line, const std::string& what, std::string* error)
    {
        *error = "formations.txt" + (line ? ":" + std::to_string(line) : std::string()) + ": " + what;
        return false;
    }
    bool Validate(std::string* error);
};

// Succeeds only if exactly n integers are left on the line. Leftover text fails too: a last value
// of "12x" reads as 12 and then leaves "x". On failure some values may already have been
// overwritten.
bool ReadInts(std::istringstream& in, int* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (!(in >> values[i]))
            return false;
    std::string rest;
    return !(in >> rest);
}

bool Parser::Parse(const std::string& source, std::string* error)
{
    std::istringstream text(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(text, raw)) {
        ++lineNo;
        // Comments are cut before the line is split, so a line holding only a comment counts as
        // blank but still advances the line number.
        std::string::size_type hash = raw.find('#');
        if (hash != std::string::npos)
            raw.erase(hash);
        std::istringstream in(raw);
        std::string word;
        if (!(in >> word))
            continue;
        if (word == "zones") {
            std::string axis;
            in >> axis;
            int* dst = axis == "columns" ? columnLines : axis == "rows" ? rowLines : nullptr;
            int half = axis == "columns" ? kHalfLength : kHalfWidth;
            if (!dst || !ReadInts(in, dst, 4))
                return Fail(lineNo, "expected 'zones columns|rows' and four lines", error);
            // Strictly rising lines, strictly inside the edges, give all five zones a width above
            // zero; ZoneMiddle takes the pitch edges as the outer bounds.
            for (int i = 0; i < 4; ++i)
                if (dst[i] <= -half || dst[i] >= half || (i > 0 && dst[i] <= dst[i - 1]))
                    return Fail(lineNo, "zone lines must rise strictly inside the pitch", error);
            (axis == "columns" ? haveColumns : haveRows) = true;
        } else if (word == "scale") {
            if (!ReadInts(in, &scale, 1) || scale <= 0 || scale > 100)
                return Fail(lineNo, "scale must be 1..100", error);
        } else if (word == "line") {
            std::string name;
            in >> name;
            int rank = name.size() == 1 ? LineRank(name[0]) : -1;
            int v[11];
            if (rank < 0 || !ReadInts(in, v, 11))
                return Fail(lineNo, "expected 'line D|M|A|F' and eleven values", error);
            LineRule& r = lines[rank];
            // Marks the rule as defined, which Validate asks of all four lines. A second row for
            // the same letter replaces the first.
            r = LineRule{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], true};
            // min and max may go beyond the 13 columns a target can reach; ZoneSpot clamps once
            // more for that reason.
            if (r.min > r.max || r.min < -16 || r.max > 16 || r.back < 0 || r.fwd < 0 || r.side < 0 ||
                r.back > 16 || r.fwd > 16 || r.side > 10)
                return Fail(lineNo, "line limits or extents out of range", error);
        } else if (word == "formation") {
            SourceFormation f;
            f.sourceLine = lineNo;
            if (!(in >> f.label))
                return Fail(lineNo, "formation without a label", error);
            formations.push_back(f);
        } else {
            // Once a formation has been opened, any word that is not a keyword is taken as a
            // spot's position code. The code itself is checked later, in Validate.
            if (formations.empty())
                return Fail(lineNo, "unknown keyword '" + word + "'", error);
            SourceSpot s;
            s.code = word;
            s.sourceLine = lineNo;
            std::string line;
            int pos[2];
            if (!(in >> line) || line.size() != 1 || LineRank(line[0]) < 0 || !ReadInts(in, pos, 2))
                return Fail(lineNo, "expected a spot: CODE LINE column row", error);
            s.line = line[0];
            s.column = pos[0];
            s.row = pos[1];
            formations.back().spots.push_back(s);
        }
    }
    return Validate(error);
}

// Holds the checks that need the complete source. The table builder depends on them for its fixed
// loops: the exact number of formations, ten spots in each, labels of at most four characters, and
// columns and rows small enough for int8_t.
bool Parser::Validate(std::string* error)
{
    if (!haveColumns || !haveRows || scale == 0)
        return Fail(0, "zones and scale must be given", error);
    for (const LineRule& r : lines)
        if (!r.defined)
            return Fail(0, "every line D, M, A and F needs a rule", error);
    if (int(formations.size()) != FormationFile::kFormationCount)
        return Fail(0, "the table holds exactly 24 formations", error);

    std::set<std::string> labels;
    for (const SourceFormation& f : formations) {
        int at = f.sourceLine;
        if (!labels.insert(f.label).second)
            return Fail(at, "formation " + f.label + " appears twice", error);
        if (f.label.size() < 3 || f.label.size() > 4)
            return Fail(at, "a label has three or four digits", error);
        int digits[4] = {};
        int sum = 0;
        for (size_t i = 0; i < f.label.size(); ++i) {
            if (f.label[i] < '0' || f.label[i] > '9')
                return Fail(at, "a label has three or four digits", error);
            digits[i] = f.label[i] - '0';
            sum += digits[i];
        }
        if (sum != 10)
            return Fail(at, "the label's digits must add up to ten players", error);
        if (f.spots.size() != 10)
            return Fail(at, "formation " + f.label + " needs ten spots", error);

        // Counts per line, in label order: D M F, or D M A F.
        int counts[4] = {};
        int lastRank = 0;
        std::set<std::pair<int, int>> cells;
        for (const SourceSpot& s : f.spots) {
            int rank = LineRank(s.line);
            // A spot's position in the list becomes its place number 1..10 in the record, so the
            // order has meaning. Equal ranks may follow one another; only a step back is refused.
            if (rank < lastRank)
                return Fail(s.sourceLine, "spots go in place order: D, then M, then A, then F", error);
            lastRank = rank;
            ++counts[rank];
            if (s.column < kMinBaseColumn || s.column > kMaxBaseColumn || s.row < -kMaxRow || s.row > kMaxRow)
                return Fail(s.sourceLine, "spot outside the outfield", error);
            int flag = CodeFlag(s.code);
            if (!flag)
                return Fail(s.sourceLine, "unknown position code " + s.code, error);
            // The written code has to agree with the role CTeamManager derives from the cell, so
            // moving a spot can call for a new code as well.
            if (flag != CTeamManager::GetDetailPosFlag(s.column, s.row))
                return Fail(s.sourceLine, "depth and side do not fit position " + s.code, error);
            if (!cells.insert({s.column, s.row}).second)
                return Fail(s.sourceLine, "two spots in one cell", error);
        }
        bool four = f.label.size() == 4;
        // A three-digit label has no A line: "442" expects {4, 4, 0, 2}, while "4231" expects {4,
        // 2, 3, 1}.
        int expected[4] = {digits[0], digits[1], four ? digits[2] : 0, four ? digits[3] : digits[2]};
        for (int i = 0; i < 4; ++i)
            if (counts[i] != expected[i])
                return Fail(at, "formation " + f.label + ": line counts do not match the label", error);
    }
    return true;
}


// Middle of zone i (0..4) between the given inner lines, in hundredths of a grid cell.
int ZoneMiddle(const int* lines, int half, int i)
{
    // The two outer zones run to the pitch edge. With a first line at -300, zone 0 of the length
    // spans -528..-300 and the result is -82800 / 64 = -1293, nearly 13 cells behind the centre.
    int lo = i == 0 ? -half : lines[i - 1];
    int hi = i == 4 ? half : lines[i];
    return (lo + hi) * 100 / (2 * kCellUnits);
}

_TeamFormation_PlayerInfo BaseSpot(const SourceSpot& s, const LineRule& r)
{
    return _TeamFormation_PlayerInfo{int8_t(s.column), int8_t(s.row), int8_t(r.back),
                                     int8_t(r.fwd),    int8_t(r.side), int8_t(r.side)};
}

// Where the spot's player stands for the ball in zone (c, r), with the ball (set 0) or without it
// (set 1). The team adds up to five columns across a zone as the ball moves through it, centred
// half a column ahead of the stored spot, so the stored column is the wanted depth rounded down.
_TeamFormation_PlayerInfo ZoneSpot(const Parser& p, const SourceSpot& s, int set, int c, int r)
{
    const LineRule& rule = p.lines[LineRank(s.line)];
    // Example: column -8 at scale 80 is -640, a lift of 1 makes it -540, and follow 50 with a zone
    // middle of -1293 adds -646. The sum of -1186 floors to column -12.
    int depth = s.column * p.scale + (set == 0 ? rule.lift * 100 : -rule.drop * 100) +
                rule.follow * ZoneMiddle(p.columnLines, kHalfLength, c) / 100;
    depth = ClampInt(depth, rule.min * 100, rule.max * 100);
    int column = ClampInt(FloorDiv(depth, 100), -kMaxTargetColumn, kMaxTargetColumn);

    int width = set == 0 ? rule.widthWith : rule.widthWithout;
    // Rows are rounded to nearest, not floored, so that spots mirrored about the centre line stay
    // mirrored. Row 4 at width 110 is 440; slide 30 with a zone middle of 525 adds 157, and 597
    // becomes row 6.
    int across = s.row * width + rule.slide * ZoneMiddle(p.rowLines, kHalfWidth, r) / 100;
    int row = ClampInt(RoundDiv(across, 100), -kMaxRow, kMaxRow);

    return _TeamFormation_PlayerInfo{int8_t(column), int8_t(row), int8_t(rule.back),
                                     int8_t(rule.fwd), int8_t(rule.side), int8_t(rule.side)};
}

// Writes the low byte first whatever the host's byte order, negatives as two's complement: -300
// becomes D4 FE. The caller must have sized out already.
void PutShortLE(std::vector<uint8_t>& out, int at, int v)
{
    out[at] = uint8_t(v & 0xFF);
    out[at + 1] = uint8_t((v >> 8) & 0xFF);
}

} // namespace

bool BuildFormationTable(const std::string& source, std::vector<uint8_t>* out, std::string* error)
{
    Parser p;
    // out is left untouched when the source is refused.
    if (!p.Parse(source, error))
        return false;

    // Bytes that no later step writes stay zero, which keeps the output repeatable.
    out->assign(FormationFile::kSize, 0);
    // The two kept header bytes: the number of formations and of zones along each axis.
    (*out)[2] = uint8_t(FormationFile::kFormationCount);
    (*out)[3] = uint8_t(_TeamFormation::kZones);
    for (int i = 0; i < FormationFile::kGridLineCount; ++i) {
        PutShortLE(*out, FormationFile::kRowLinesOffset + 2 * i, p.rowLines[i]);
        PutShortLE(*out, FormationFile::kColumnLinesOffset + 2 * i, p.columnLines[i]);
    }

    for (int f = 0; f < FormationFile::kFormationCount; ++f) {
        const SourceFormation& src = p.formations[f];
        _TeamFormation record;
        // Copies the digits without a terminator.
        std::memcpy(&record.entry[0], src.label.data(), src.label.size());
        for (int place = 1; place <= 10; ++place) {
            const SourceSpot& s = src.spots[place - 1];
            *record.GetSpot(place) = BaseSpot(s, p.lines[LineRank(s.line)]);
            for (int set = 0; set < _TeamFormation::kZoneSets; ++set)
                for (int c = 0; c < _TeamFormation::kZones; ++c)
                    for (int r = 0; r < _TeamFormation::kZones; ++r)
                        *record.GetZoneSpot(set, c, r, place) = ZoneSpot(p, s, set, c, r);
        }
        // The record's memory layout is the file's layout, so a change to _TeamFormation changes
        // the file format. Records lie back to back.
        std::memcpy(out->data() + FormationFile::kRecordsOffset + f * sizeof(_TeamFormation), &record,
                    sizeof(record));
    }
    return true;
}

namespace {

void GenerateFormations(ContentContext& ctx)
{
    std::string source;
    if (!ctx.ReadSourceText("match/formations.txt", source))
        return;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!BuildFormationTable(source, &bytes, &error)) {
        // The message can quote words from the source, so it is passed as an argument and never as
        // the format string.
        ctx.Error("%s", error.c_str());
        return;
    }
    ctx.AddPackFile("res.pak", FormationFile::kName, std::move(bytes));
}

// Constructing this object at program start registers the generator; nothing else here refers to
// the function.
ContentRegistration s_formations("formations", 200, GenerateFormations);

} // namespace
