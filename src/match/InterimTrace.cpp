#include "match/InterimTrace.h"

namespace {
bool g_bEnabled;

std::string& Record()
{
    static std::string record;
    return record;
}
} // namespace

void InterimTrace::SetEnabled(bool on)
{
    g_bEnabled = on;
    Record().clear();
}

bool InterimTrace::IsEnabled() { return g_bEnabled; }

void InterimTrace::Note(const std::string& what)
{
    if (!g_bEnabled)
        return;
    std::string& r = Record();
    // A runaway record (a test that never takes it) stays bounded.
    if (r.size() > 65536)
        r.clear();
    if (!r.empty())
        r += ' ';
    r += what;
}

std::string InterimTrace::Take()
{
    std::string out;
    out.swap(Record());
    return out;
}
