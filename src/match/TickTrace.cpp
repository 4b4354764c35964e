#include "match/TickTrace.h"

namespace {

bool g_bEnabled;

std::string& Record()
{
    static std::string record;
    return record;
}

void Append(const std::string& what)
{
    std::string& r = Record();
    // A runaway record (a test that never takes it) stays bounded.
    if (r.size() > 65536)
        r.clear();
    if (!r.empty())
        r += ' ';
    r += what;
}

} // namespace

void TickTrace::SetEnabled(bool on)
{
    g_bEnabled = on;
    Record().clear();
}

bool TickTrace::IsEnabled() { return g_bEnabled; }

void TickTrace::Note(const char* what)
{
    if (g_bEnabled)
        Append(what);
}

void TickTrace::NotePlayer(int side, int place, char step)
{
    if (!g_bEnabled)
        return;
    if (place < 0)
        Append(std::string("ref") + step);
    else
        Append("p" + std::to_string(side) + "." + std::to_string(place) + step);
}

std::string TickTrace::Take()
{
    std::string out;
    out.swap(Record());
    return out;
}
