/*
 * Builds the byte blocks that carry match values and search conditions to the lobby. In the slot
 * builder both setters go through Set, which stores one finished record per slot, and
 * PackParameter copies those records into a fresh array. In the named-field builder the typed
 * adders encode their bounds, Range or AddText forms the condition, Put stores it under its name,
 * and ToPacket joins the stored conditions. Packing changes no stored state in either, so it can
 * be repeated.
 */
#include "link/service/LobbyParameter.h"

#include "link/service/LobbyPacket.h"

#include <cstring>

CLobbyParameterAndQuery::~CLobbyParameterAndQuery()
{
    for (unsigned char* record : m_pRecord)
        delete[] record;
}

bool CLobbyParameterAndQuery::Set(int index, int kind, const char* text)
{
    if (index < 0 || index >= kSlots || !text)
        return false;
    const std::size_t n = std::strlen(text);
    if (n > std::size_t(kMaxValue))
        return false;
    // For index 5, kind 2 and "abc" the record is 5, 2, 0, 3, 'a', 'b', 'c': 7 bytes. It is built
    // before the old one is deleted, so a refused call or a failed allocation leaves the slot as
    // it was.
    unsigned char* record = new unsigned char[4 + n];
    record[0] = static_cast<unsigned char>(index);
    record[1] = static_cast<unsigned char>(kind);
    record[2] = static_cast<unsigned char>(n >> 8);
    record[3] = static_cast<unsigned char>(n);
    std::memcpy(record + 4, text, n);
    delete[] m_pRecord[index];
    m_pRecord[index] = record;
    m_nRecordLength[index] = int(4 + n);
    return true;
}

bool CLobbyParameterAndQuery::SetParameterValue(int index, const char* text)
{
    return Set(index, ValueKind(index), text);
}

// Conditions and plain values share the seven slots, so a later call of either kind for an index
// replaces the earlier one.
bool CLobbyParameterAndQuery::AddQueryCondition(int index, compareOptT comparison, const char* text)
{
    return Set(index, comparison, text);
}

unsigned char* CLobbyParameterAndQuery::PackParameter(int& length)
{
    length = 0;
    int count = 0;
    // The 1 is the count byte. With "12" in slot 0 and "abc" in slot 5 the total is 1 + 6 + 7 =
    // 14, and the block starts with 2.
    int total = 1;
    for (int i = 0; i < kSlots; ++i) {
        if (m_pRecord[i]) {
            ++count;
            total += m_nRecordLength[i];
        }
    }
    if (count == 0)
        return nullptr;
    unsigned char* block = new unsigned char[std::size_t(total)];
    block[0] = static_cast<unsigned char>(count);
    int at = 1;
    for (int i = 0; i < kSlots; ++i) {
        if (m_pRecord[i]) {
            std::memcpy(block + at, m_pRecord[i], std::size_t(m_nRecordLength[i]));
            at += m_nRecordLength[i];
        }
    }
    length = total;
    return block;
}

// ---- CQueryCondition -------------------------------------------------------------------------

namespace {

// Keeps the low bytes: a short of -2 arrives as 0xfffffffe and gives ff fe. The result can hold
// zero bytes, so its size counts, not a terminator.
std::string BigEndian(unsigned value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xff);
    return out;
}

// Shifting makes the order independent of the host: 1.0f is 0x3f800000 and gives 00 00 80 3f.
std::string FloatBytes(float value)
{
    unsigned bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += char((bits >> (8 * i)) & 0xff);
    return out;
}

} // namespace

bool CQueryCondition::Put(const char* name, std::string condition)
{
    if (!name || !*name)
        return false;
    for (OnlineQueryField& field : m_Fields) {
        // A replaced condition keeps its field's place, so the order in the packet stays that of
        // first adding.
        if (field.name == name) {
            field.condition = std::move(condition);
            return true;
        }
    }
    m_Fields.push_back({name, std::move(condition)});
    return true;
}

bool CQueryCondition::Range(const char* name, char type, const std::string& low, const std::string& high, bool lowIn,
                            bool highIn)
{
    std::string condition(1, type);
    condition += lowIn ? '[' : '(';
    condition += low;
    condition += ',';
    condition += high;
    condition += highIn ? ']' : ')';
    return Put(name, std::move(condition));
}

bool CQueryCondition::AddByteRange(const char* name, unsigned char low, unsigned char high, bool lowIn, bool highIn)
{
    return Range(name, TYPE_BYTE, BigEndian(low, 1), BigEndian(high, 1), lowIn, highIn);
}

bool CQueryCondition::AddShortRange(const char* name, short low, short high, bool lowIn, bool highIn)
{
    return Range(name, TYPE_SHORT, BigEndian(unsigned(low), 2), BigEndian(unsigned(high), 2), lowIn, highIn);
}

bool CQueryCondition::AddIntRange(const char* name, int low, int high, bool lowIn, bool highIn)
{
    return Range(name, TYPE_INT, BigEndian(unsigned(low), 4), BigEndian(unsigned(high), 4), lowIn, highIn);
}

bool CQueryCondition::AddFloatRange(const char* name, float low, float high, bool lowIn, bool highIn)
{
    return Range(name, TYPE_FLOAT, FloatBytes(low), FloatBytes(high), lowIn, highIn);
}

bool CQueryCondition::AddText(const char* name, const char* text, bool equal)
{
    if (!text)
        return false;
    const std::size_t n = std::strlen(text);
    if (n > std::size_t(kMaxText))
        return false;
    // "%c=%c%s" or "%c?%c%s": the type, the test, the length as one byte, the text.
    std::string condition(1, TYPE_TEXT);
    condition += equal ? '=' : '?';
    condition += char(n);
    condition.append(text, n);
    return Put(name, std::move(condition));
}

const OnlineQueryField* CQueryCondition::GetField(int index) const
{
    // The pointer leads into m_Fields, so adding another field can invalidate it.
    return index >= 0 && index < GetCount() ? &m_Fields[std::size_t(index)] : nullptr;
}

DataPacketLobby* CQueryCondition::ToPacket() const
{
    if (m_Fields.empty())
        return nullptr;
    std::string joined;
    for (const OnlineQueryField& field : m_Fields) {
        // A condition has at least its type letter, so joined is empty only before the first one.
        if (!joined.empty())
            joined += '|';
        joined += field.condition;
    }
    // The length is passed as a short; a larger size would not fit it.
    if (joined.size() > 0x7fff)
        return nullptr;
    DataPacketLobby* packet = new DataPacketLobby;
    packet->addQueryString(joined.data(), short(joined.size()));
    packet->packMessage();
    return packet;
}
