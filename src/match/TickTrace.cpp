/*
 * Collects step notes in one shared string, in the order they arrive and separated by spaces; Take
 * hands the string over and leaves it empty, and SetEnabled empties it whether it switches on or
 * off.
 */
#include "match/TickTrace.h"

bool TickTrace::g_bEnabled = false;

namespace {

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

void TickTrace::NoteWhenEnabled(const char* what) { Append(what); }

void TickTrace::NotePlayerWhenEnabled(int side, int place, char step)
{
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
