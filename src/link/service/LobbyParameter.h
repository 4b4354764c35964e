#pragma once
// The parameter block of the lobby's requests: up to seven slots (index 0..6), each one record of
// index, kind, a 2-byte big-endian length and the value as text. A create request carries the
// match's seven values (kind 0, and 2 for the text of slot 5); a list request carries search
// conditions (the kind is the comparison). Packed, the block is the count of slots set and their
// records in index order; the request writes it as raw bytes.
class CLobbyParameterAndQuery {
public:
    static constexpr int kSlots = 7;
    // Longest value a record carries; longer texts are refused, never cut.
    static constexpr int kMaxValue = 255;
    enum compareOptT { COMPARE_LESS = 0, COMPARE_GREATER = 1, COMPARE_EQUAL = 2 };

    CLobbyParameterAndQuery() = default;
    virtual ~CLobbyParameterAndQuery();
    CLobbyParameterAndQuery(const CLobbyParameterAndQuery&) = delete;
    CLobbyParameterAndQuery& operator=(const CLobbyParameterAndQuery&) = delete;

    // The slot's value with the slot's own kind; false for a bad index, null or too long a text.
    virtual bool SetParameterValue(int index, const char* text);
    virtual bool AddQueryCondition(int index, compareOptT comparison, const char* text);
    // A new array (delete[]) holding the packed block and its size in length; null and 0 when no
    // slot is set.
    virtual unsigned char* PackParameter(int& length);

    // The value kind of a slot: 2 (text) for slot 5, else 0.
    static int ValueKind(int index) { return index == 5 ? 2 : 0; }

private:
    bool Set(int index, int kind, const char* text);
    unsigned char* m_pRecord[kSlots] = {};
    int m_nRecordLength[kSlots] = {};
};
