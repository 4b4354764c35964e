#include "link/service/LobbyParameter.h"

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

bool CLobbyParameterAndQuery::AddQueryCondition(int index, compareOptT comparison, const char* text)
{
    return Set(index, comparison, text);
}

unsigned char* CLobbyParameterAndQuery::PackParameter(int& length)
{
    length = 0;
    int count = 0;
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
