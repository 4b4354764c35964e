/*
 * Parses the service's text reply into an array of TrophyInfo records, each owning separate copies
 * of its texts.
 */
#include "link/service/TrophyList.h"

#include "engine/GLImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char* CopyTrophyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

TrophyInfo::~TrophyInfo()
{
    delete icon;
    delete[] name;
    delete[] description;
    delete[] extra;
}

TrophyInfo* processTrophyList(const char* data, int length, int& count)
{
    count = 0;
    if (!data || length <= 0)
        return nullptr;
    const std::size_t size = strnlen(data, static_cast<std::size_t>(length));
    if (size == 0)
        return nullptr;
    const std::string text(data, size);

    // n separators make n + 1 records, so "a|b|" gives 3, the last one empty.
    int records = 1;
    for (char c : text)
        records += c == '|';
    if (records > kTrophyMaxRecords)
        records = kTrophyMaxRecords;

    TrophyInfo* list = new TrophyInfo[records];
    std::size_t start = 0;
    for (int r = 0; r < records; ++r) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        // Only the copy is cut to the limit; start moves on from the real separator, so an
        // overlong record does not spill into the next one.
        const std::string record = text.substr(start, std::min<std::size_t>(end - start, kTrophyMaxRecord));
        start = end + 1;

        std::string fields[5];
        std::size_t from = 0;
        // After the last field, from is size + 1, where substr would throw, so the loop stops and
        // the remaining fields stay empty. "7^Win^^30" gives id 7, name Win, an empty description,
        // 30 points and an empty extra.
        for (int f = 0; f < 5 && from <= record.size(); ++f) {
            std::size_t to = record.find('^', from);
            if (to == std::string::npos)
                to = record.size();
            fields[f] = record.substr(from, std::min<std::size_t>(to - from, kTrophyMaxField));
            from = to + 1;
        }
        TrophyInfo& t = list[r];
        t.id = std::atoi(fields[0].c_str());
        t.name = CopyTrophyText(fields[1]);
        t.description = CopyTrophyText(fields[2]);
        t.points = std::atoi(fields[3].c_str());
        t.extra = CopyTrophyText(fields[4]);
    }
    count = records;
    return list;
}
