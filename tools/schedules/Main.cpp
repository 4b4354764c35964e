// gvschedules: writes the competitions' static schedule tables as C++ source: the leagues'
// double round-robin matrices (CLeagueRuler) from content/competition/schedules.txt and the
// career calendars (CCalendar) from content/competition/calendar.txt. It refuses (exit 1) any
// source whose tables would not keep their rules, so a broken table never reaches the game.
//
// usage: gvschedules --source CONTENT_DIR --out FILE.cpp
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool ParseInt(const std::string& s, int& v)
{
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    v = std::stoi(s);
    return true;
}

// A small deterministic generator of our own, so the tables do not depend on the C library.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    }
    uint32_t Below(uint32_t n) { return n ? Next() % n : 0; }
};

typedef std::pair<int, int> Fixture;  // home, away (team indexes)
typedef std::vector<Fixture> Round;

struct ScheduleSource {
    std::string name;
    int teams = 0;
    int first = -1;  // -1: index entries
    int seed = 0;
    std::vector<Round> opening;
    int line = 0;
};

// Completes the first half round by round, a depth-first search over the pairings: every pair
// once, no team a third time in a row at the same ground (counting the mirrored second half's
// start at the turn of the season). The teams with the fewest choices are paired first, each
// preferably at the other ground from its last match.
class FirstHalf {
public:
    FirstHalf(int n, const std::vector<Round>& opening, uint64_t seed)
        : m_n(n), m_rounds(n - 1), m_rng(seed), m_venue(size_t(n), std::vector<int>(size_t(n - 1), -1)),
          m_met(size_t(n), std::vector<char>(size_t(n), 0)), m_opening(opening)
    {
        for (size_t r = 0; r < opening.size(); ++r)
            for (const Fixture& f : opening[r]) {
                m_venue[size_t(f.first)][r] = 1;
                m_venue[size_t(f.second)][r] = 0;
                m_met[size_t(f.first)][size_t(f.second)] = m_met[size_t(f.second)][size_t(f.first)] = 1;
            }
        m_result = opening;
    }

    bool Build(long limit)
    {
        m_nodes = 0;
        m_limit = limit;
        return NextRound(int(m_opening.size()));
    }
    const std::vector<Round>& Rounds() const { return m_result; }

private:
    bool Allowed(int t, int r, int v) const
    {
        const std::vector<int>& s = m_venue[size_t(t)];
        if (r >= 2 && s[size_t(r - 1)] == v && s[size_t(r - 2)] == v) return false;
        if (r == m_rounds - 1) {
            // The second half opens with the first rounds' grounds exchanged.
            const int m0 = 1 - s[0], m1 = 1 - s[1];
            if (s[size_t(r - 1)] == v && v == m0) return false;
            if (v == m0 && m0 == m1) return false;
        }
        return true;
    }

    bool NextRound(int r)
    {
        if (r == m_rounds) return true;
        std::vector<char> paired(size_t(m_n), 0);
        Round round;
        if (!Pair(r, paired, round)) return false;
        return true;
    }

    bool Pair(int r, std::vector<char>& paired, Round& round)
    {
        if (++m_nodes > m_limit) return false;
        int best = -1, bestCount = 1 << 30;
        for (int t = 0; t < m_n; ++t) {
            if (paired[size_t(t)]) continue;
            int count = 0;
            for (int u = 0; u < m_n; ++u)
                if (u != t && !paired[size_t(u)] && !m_met[size_t(t)][size_t(u)])
                    for (int v = 0; v < 2; ++v) count += Allowed(t, r, v) && Allowed(u, r, 1 - v);
            if (count < bestCount) {
                bestCount = count;
                best = t;
            }
        }
        if (best < 0) {
            m_result.push_back(round);
            if (NextRound(r + 1)) return true;
            m_result.pop_back();
            return false;
        }
        if (bestCount == 0) return false;
        const int a = best;
        std::vector<std::pair<int, int>> options;
        for (int u = 0; u < m_n; ++u)
            if (u != a && !paired[size_t(u)] && !m_met[size_t(a)][size_t(u)])
                for (int v = 0; v < 2; ++v)
                    if (Allowed(a, r, v) && Allowed(u, r, 1 - v)) options.push_back({u, v});
        for (size_t i = options.size(); i > 1; --i) std::swap(options[i - 1], options[m_rng.Below(uint32_t(i))]);
        auto alternations = [&](const std::pair<int, int>& o) {
            if (r == 0) return 0;
            return int(o.second != m_venue[size_t(a)][size_t(r - 1)]) + int(1 - o.second != m_venue[size_t(o.first)][size_t(r - 1)]);
        };
        std::stable_sort(options.begin(), options.end(),
                         [&](const std::pair<int, int>& x, const std::pair<int, int>& y) { return alternations(x) > alternations(y); });
        for (const auto& [u, v] : options) {
            paired[size_t(a)] = paired[size_t(u)] = 1;
            m_met[size_t(a)][size_t(u)] = m_met[size_t(u)][size_t(a)] = 1;
            m_venue[size_t(a)][size_t(r)] = v;
            m_venue[size_t(u)][size_t(r)] = 1 - v;
            round.push_back(v ? Fixture(a, u) : Fixture(u, a));
            if (Pair(r, paired, round)) return true;
            round.pop_back();
            paired[size_t(a)] = paired[size_t(u)] = 0;
            m_met[size_t(a)][size_t(u)] = m_met[size_t(u)][size_t(a)] = 0;
            m_venue[size_t(a)][size_t(r)] = m_venue[size_t(u)][size_t(r)] = -1;
            if (m_nodes > m_limit) return false;
        }
        return false;
    }

    int m_n;
    int m_rounds;
    Rng m_rng;
    std::vector<std::vector<int>> m_venue;
    std::vector<std::vector<char>> m_met;
    std::vector<Round> m_opening;
    std::vector<Round> m_result;
    long m_nodes = 0;
    long m_limit = 0;
};

// Checks a whole season: every team once a round, every ordered pair once, the mirror, and the
// grounds: no third match in a row at the same ground unless the opening rounds start one.
std::string CheckSeason(const std::vector<Round>& season, int n, size_t opening)
{
    if (int(season.size()) != 2 * (n - 1)) return "wrong number of rounds";
    std::vector<std::vector<int>> meets(size_t(n), std::vector<int>(size_t(n), 0));
    std::vector<std::string> grounds(static_cast<size_t>(n));
    for (size_t r = 0; r < season.size(); ++r) {
        if (int(season[r].size()) != n / 2) return "round " + std::to_string(r) + " is not full";
        std::vector<int> seen(size_t(n), 0);
        for (const Fixture& f : season[r]) {
            if (f.first < 0 || f.first >= n || f.second < 0 || f.second >= n || f.first == f.second)
                return "round " + std::to_string(r) + " names a team outside the league";
            if (seen[size_t(f.first)]++ || seen[size_t(f.second)]++)
                return "a team plays twice in round " + std::to_string(r);
            ++meets[size_t(f.first)][size_t(f.second)];
            grounds[size_t(f.first)] += 'H';
            grounds[size_t(f.second)] += 'A';
        }
    }
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (a != b && meets[size_t(a)][size_t(b)] != 1)
                return "teams " + std::to_string(a) + " and " + std::to_string(b) + " do not meet once at each ground";
    const size_t half = size_t(n - 1);
    for (size_t r = 0; r < half; ++r) {
        Round back = season[r + half];
        for (Fixture& f : back) std::swap(f.first, f.second);
        std::vector<Fixture> x = season[r], y = back;
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        if (x != y) return "round " + std::to_string(r + half) + " is not round " + std::to_string(r) + " turned round";
    }
    for (int t = 0; t < n; ++t) {
        const std::string& g = grounds[size_t(t)];
        for (size_t k = 2; k < g.size(); ++k) {
            if (g[k] != g[k - 1] || g[k] != g[k - 2]) continue;
            // A run the opening rounds start, and its mirror in the second half, are allowed.
            const size_t start = k - 2;
            const bool forced = start + 2 < opening || (start >= half && start - half + 2 < opening);
            if (!forced) return "team " + std::to_string(t) + " plays three in a row at the same ground from round " +
                                std::to_string(start);
        }
    }
    return "";
}

bool BuildSchedule(const ScheduleSource& src, std::vector<Round>& season, std::string& error)
{
    const int n = src.teams;
    for (int attempt = 0; attempt < 20000; ++attempt) {
        FirstHalf half(n, src.opening, uint64_t(src.seed) * 100003u + uint64_t(attempt));
        if (!half.Build(3000)) continue;
        season = half.Rounds();
        // The second half: each round turned round, its fixtures listed the other way.
        for (int r = 0; r < n - 1; ++r) {
            Round back(season[size_t(r)].rbegin(), season[size_t(r)].rend());
            for (Fixture& f : back) std::swap(f.first, f.second);
            season.push_back(back);
        }
        error = CheckSeason(season, n, src.opening.size());
        return error.empty();
    }
    error = "no schedule keeps the rules with these opening rounds";
    return false;
}

bool ParseSchedules(const std::string& text, std::vector<ScheduleSource>& out, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = "schedules.txt:" + std::to_string(number) + ": ";
        if (line.find('#') != std::string::npos) line.erase(line.find('#'));
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        if (w[0] == "schedule") {
            ScheduleSource s;
            s.line = number;
            if (w.size() != 5 || !ParseInt(w[2], s.teams) || !ParseInt(w[4], s.seed) ||
                (w[3] != "index" && !ParseInt(w[3], s.first))) {
                error = where + "expected: schedule NAME TEAMS FIRST SEED";
                return false;
            }
            if (s.teams < 4 || s.teams > 20 || s.teams % 2 || (s.first >= 0 && s.first + s.teams > 256)) {
                error = where + "a league has an even number of 4 to 20 teams whose ids fit a byte";
                return false;
            }
            s.name = w[1];
            out.push_back(s);
        } else if (w[0] == "round") {
            if (out.empty()) {
                error = where + "a round belongs to a schedule";
                return false;
            }
            ScheduleSource& s = out.back();
            Round round;
            std::vector<int> seen(size_t(s.teams), 0);
            for (size_t i = 1; i < w.size(); ++i) {
                const size_t dash = w[i].find('-');
                int h = -1, a = -1;
                if (dash == std::string::npos || !ParseInt(w[i].substr(0, dash), h) || !ParseInt(w[i].substr(dash + 1), a) ||
                    h >= s.teams || a >= s.teams || h == a || seen[size_t(h)]++ || seen[size_t(a)]++) {
                    error = where + "\"" + w[i] + "\" is not a fixture of two other teams of the league";
                    return false;
                }
                round.push_back({h, a});
            }
            if (int(round.size()) != s.teams / 2) {
                error = where + "a round pairs every team of the league";
                return false;
            }
            s.opening.push_back(round);
            if (int(s.opening.size()) > s.teams / 2) {
                error = where + "too many opening rounds";
                return false;
            }
        } else {
            error = where + "unknown keyword \"" + w[0] + "\"";
            return false;
        }
    }
    return true;
}

// The calendar: per week the (type, round) of day 0 and day 1, for tables A and B.
struct Day {
    int type = 5;
    int round = 0;
};

bool ParseDay(const std::string& w, Day& d)
{
    static const char kTypes[] = "LCEFN";
    if (w == "-") {
        d = Day();
        return true;
    }
    const char* t = std::strchr(kTypes, w[0]);
    if (w.size() < 2 || !t || !ParseInt(w.substr(1), d.round) || d.round > 255) return false;
    d.type = int(t - kTypes);
    return true;
}

bool ParseCalendar(const std::string& text, std::vector<Day> tables[2], std::string& error)
{
    tables[0].assign(104, Day());
    tables[1].assign(104, Day());
    std::vector<int> weeks(52, 0);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = "calendar.txt:" + std::to_string(number) + ": ";
        if (line.find('#') != std::string::npos) line.erase(line.find('#'));
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        int week = -1;
        if (w.size() != 5 || !ParseInt(w[0], week) || week >= 52 || weeks[size_t(week)]++) {
            error = where + "expected: WEEK A-DAY-0 A-DAY-1 B-DAY-0 B-DAY-1, each week 0..51 once";
            return false;
        }
        for (int i = 0; i < 4; ++i)
            if (!ParseDay(w[size_t(1 + i)], tables[i / 2][size_t(2 * week + i % 2)])) {
                error = where + "\"" + w[size_t(1 + i)] + "\" is not a day (-, or L, C, E, F or N and a round)";
                return false;
            }
    }
    if (std::count(weeks.begin(), weeks.end(), 1) != 52) {
        error = "calendar.txt: every week 0..51 needs a line";
        return false;
    }
    // Rounds per competition (league, league cup, champions cup, friendly, national cup).
    static const int kRounds[2][5] = {{38, 5, 13, 8, 7}, {22, 5, 13, 8, 7}};
    static const char* kNames[5] = {"league", "league cup", "champions cup", "friendly", "national cup"};
    for (int t = 0; t < 2; ++t) {
        int next[5] = {0, 0, 0, 0, 0};
        for (const Day& d : tables[t]) {
            if (d.type == 5) continue;
            if (d.round != next[d.type]) {
                error = std::string("calendar.txt: table ") + char('A' + t) + ": " + kNames[d.type] + " round " +
                        std::to_string(d.round) + " comes where round " + std::to_string(next[d.type]) + " is due";
                return false;
            }
            ++next[d.type];
        }
        for (int c = 0; c < 5; ++c)
            if (next[c] != kRounds[t][c]) {
                error = std::string("calendar.txt: table ") + char('A' + t) + " has " + std::to_string(next[c]) + " " +
                        kNames[c] + " days, not " + std::to_string(kRounds[t][c]);
                return false;
            }
    }
    for (size_t i = 0; i < 104; ++i) {
        const Day& a = tables[0][i];
        const Day& b = tables[1][i];
        if ((a.type != 0 && a.type != 5) || (b.type != 0 && b.type != 5))
            if (a.type != b.type || a.round != b.round) {
                error = "calendar.txt: week " + std::to_string(i / 2) + " day " + std::to_string(i % 2) +
                        ": the cups and friendlies fall on the same dates in both tables";
                return false;
            }
    }
    return true;
}

void WriteBytes(std::ostringstream& s, const char* decl, const std::vector<int>& bytes, int perLine)
{
    s << decl << "[" << bytes.size() << "] = {\n";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % size_t(perLine) == 0) s << "    ";
        s << bytes[i] << ",";
        s << ((i + 1) % size_t(perLine) == 0 || i + 1 == bytes.size() ? "\n" : " ");
    }
    s << "};\n\n";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string source, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--source")) source = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    }
    if (source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: gvschedules --source CONTENT_DIR --out FILE.cpp\n");
        return 2;
    }
    std::string schedulesText, calendarText, error;
    if (!ReadFile(source + "/competition/schedules.txt", schedulesText) ||
        !ReadFile(source + "/competition/calendar.txt", calendarText)) {
        std::fprintf(stderr, "gvschedules: cannot read %s/competition/schedules.txt or calendar.txt\n", source.c_str());
        return 1;
    }
    std::vector<ScheduleSource> sources;
    if (!ParseSchedules(schedulesText, sources, error)) {
        std::fprintf(stderr, "gvschedules: %s\n", error.c_str());
        return 1;
    }
    // The tables the league ruler declares, with their team counts.
    static const std::pair<const char*, int> kTables[10] = {
        {"s_leagueMatrixForMLA", 20}, {"s_leagueMatrixForMLB", 12}, {"s_EnglandRealMatrix", 20},
        {"s_ItalianRealMatrix", 20},  {"s_FrenchRealMatrix", 20},   {"s_SpainRealMatrix", 20},
        {"s_GernamyRealMatrix", 18},  {"s_PortugalRealMatrix", 16}, {"s_ArgenRealMatrix", 20},
        {"s_BrazilRealMatrix", 20},
    };
    std::ostringstream s;
    s << "// Made by gvschedules from content/competition/: the leagues' schedules and the career\n"
         "// calendars. Do not edit; change the sources instead.\n"
         "#include \"competition/Calendar.h\"\n#include \"competition/LeagueRuler.h\"\n\n";
    for (const auto& table : kTables) {
        const char* name = table.first;
        const int teams = table.second;
        auto it = std::find_if(sources.begin(), sources.end(), [&](const ScheduleSource& x) { return x.name == name; });
        if (it == sources.end() || it->teams != teams) {
            std::fprintf(stderr, "gvschedules: schedules.txt needs %s with %d teams\n", name, teams);
            return 1;
        }
        std::vector<Round> season;
        if (!BuildSchedule(*it, season, error)) {
            std::fprintf(stderr, "gvschedules: schedules.txt:%d: %s: %s\n", it->line, name, error.c_str());
            return 1;
        }
        // A national league's clubs take their places in an order of their own.
        std::vector<int> ids(static_cast<size_t>(teams));
        for (int i = 0; i < teams; ++i) ids[size_t(i)] = it->first < 0 ? i : it->first + i;
        if (it->first >= 0) {
            Rng order(uint64_t(it->seed) ^ 0xC1A5u);
            for (size_t i = ids.size(); i > 1; --i) std::swap(ids[i - 1], ids[order.Below(uint32_t(i))]);
        }
        std::vector<int> bytes;
        for (const Round& r : season)
            for (const Fixture& f : r) {
                bytes.push_back(ids[size_t(f.first)]);
                bytes.push_back(ids[size_t(f.second)]);
            }
        WriteBytes(s, (std::string("const uint8_t CLeagueRuler::") + name).c_str(), bytes, teams);
    }
    std::vector<Day> calendar[2];
    if (!ParseCalendar(calendarText, calendar, error)) {
        std::fprintf(stderr, "gvschedules: %s\n", error.c_str());
        return 1;
    }
    for (int t = 0; t < 2; ++t) {
        std::vector<int> bytes;
        for (const Day& d : calendar[t]) {
            bytes.push_back(d.type);
            bytes.push_back(d.type == 5 ? 0 : d.round);
        }
        WriteBytes(s, t == 0 ? "const uint8_t CCalendar::s_ClendarTableA" : "const uint8_t CCalendar::s_ClendarTableB", bytes, 8);
    }
    std::string old;
    if (ReadFile(out, old) && old == s.str()) return 0;
    std::ofstream f(out, std::ios::binary);
    f << s.str();
    if (!f) {
        std::fprintf(stderr, "gvschedules: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
