/*
 * Builds one line of JSON by appending to a single string: seed and sides, result, length,
 * statistics per side, optional figures, then the events and the trace hash. Each piece is written
 * with its own separators, so the order of the appends is what keeps the line well formed.
 * Two-value fields give side 0 first, side 1 second.
 */
#include "MatchJson.h"

#include "MatchFigures.h"
#include "MatchRecording.h"
#include "MatchRunner.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Writes no comma of its own; the caller places it. Pair(out, "goals", 2, 1) appends
// "goals":[2,1].
void Pair(std::string& out, const char* name, int home, int away)
{
    // snprintf cuts an over-long name instead of overrunning the buffer, but the cut text would
    // break the JSON.
    char buf[96];
    std::snprintf(buf, sizeof(buf), "\"%s\":[%d,%d]", name, home, away);
    out += buf;
}

} // namespace

std::string MatchJsonLine(const MatchSettings& settings, const CMatchRecording& rec, bool stalled, bool figures)
{
    std::string out;
    char buf[128];
    std::snprintf(buf, sizeof(buf), "{\"seed\":%" PRIu32 ",\"home\":%d,\"away\":%d,", settings.seed, settings.home,
                  settings.away);
    out += buf;
    Pair(out, "goals", rec.Goals(0), rec.Goals(1));
    out += ",\"shootout\":";
    // null tells a match without a shoot-out apart from one whose shoot-out stands at 0-0.
    if (rec.HadShootOut()) {
        std::snprintf(buf, sizeof(buf), "[%d,%d]", rec.ShootOutGoals(0), rec.ShootOutGoals(1));
        out += buf;
    } else {
        out += "null";
    }
    std::snprintf(buf, sizeof(buf), ",\"ticks\":%d,\"periods\":%d,", rec.Ticks(), rec.Periods());
    out += buf;

    const MatchSideStats& h = rec.Stats(0);
    const MatchSideStats& a = rec.Stats(1);
    out += "\"stats\":{";
    Pair(out, "shots", h.shots, a.shots), out += ',';
    Pair(out, "shots_on_target", h.shotsOnTarget, a.shotsOnTarget), out += ',';
    // The away share is the remainder, so the two add up to 100 despite rounding: 55 gives 45.
    const int possession = rec.HomePossessionPercent();
    Pair(out, "possession", possession, 100 - possession), out += ',';
    Pair(out, "passes", h.passes, a.passes), out += ',';
    Pair(out, "fouls", h.fouls, a.fouls), out += ',';
    Pair(out, "yellow", h.yellow, a.yellow), out += ',';
    Pair(out, "red", h.red, a.red), out += ',';
    Pair(out, "corners", h.corners, a.corners), out += ',';
    Pair(out, "offsides", h.offsides, a.offsides), out += ',';
    Pair(out, "throw_ins", h.throwIns, a.throwIns), out += ',';
    Pair(out, "goal_kicks", h.goalKicks, a.goalKicks), out += ',';
    Pair(out, "free_kicks", h.freeKicks, a.freeKicks), out += ',';
    Pair(out, "penalties", h.penalties, a.penalties), out += ',';
    Pair(out, "saves", h.saves, a.saves);
    out += "},";
    std::snprintf(buf, sizeof(buf), "\"longest_restart\":%d,", rec.LongestRestartTicks());
    out += buf;
    // The key appears only for a stalled match; readers must take its absence as false.
    if (stalled)
        out += "\"stalled\":true,";
    if (figures)
        out += MatchFiguresJson(ComputeMatchFigures(rec)) + ",";

    out += "\"events\":[";
    // The comma goes in front of every event but the first, so an empty list still gives [].
    bool first = true;
    for (const MatchEvent& e : rec.Events()) {
        std::snprintf(buf, sizeof(buf), "%s{\"clock\":%d,\"kind\":\"%s\",\"side\":%d,\"player\":%d}",
                      first ? "" : ",", e.clock, MatchEventName(e.kind), e.side, e.player);
        out += buf;
        first = false;
    }
    // The hash is written as a string of 16 hex digits, because readers that hold JSON numbers as
    // doubles lose exactness above 2^53.
    std::snprintf(buf, sizeof(buf), "],\"trace\":\"%016" PRIx64 "\"}", rec.TraceHash());
    out += buf;
    return out;
}
