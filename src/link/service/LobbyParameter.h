#pragma once
// The parameter block of the lobby's requests: up to seven slots (index 0..6), each one record of
// index, kind, a 2-byte big-endian length and the value as text. A create request carries the
// match's seven values (kind 0, and 2 for the text of slot 5); a list request carries search
// conditions (the kind is the comparison). Packed, the block is the count of slots set and their
// records in index order; the request writes it as raw bytes.
#include <string>
#include <vector>

class DataPacketLobby;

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

// The other condition builder the lobby offers (no request of the game uses it): named fields,
// each with a condition text. A range is the type letter (b byte, s short, i int, f float), the
// opening bracket ('[' inclusive, '(' exclusive), the lower bound's bytes, ',', the upper bound's
// bytes and the closing bracket (']' or ')'); the bytes are the lobby's field encodings (big-endian
// integers, a float least significant byte first). A text is 't', '=' (equal) or '?' (the
// lobby's other text test), a byte of its length and the text. ToPacket joins the condition texts
// with '|'.
struct OnlineQueryField {
    std::string name;
    std::string condition;
};

class CQueryCondition {
public:
    enum Type : char { TYPE_BYTE = 'b', TYPE_SHORT = 's', TYPE_INT = 'i', TYPE_FLOAT = 'f', TYPE_TEXT = 't' };
    // Longest text a condition carries (its length is one byte); longer ones are refused.
    static constexpr int kMaxText = 255;

    // Each adds the field's condition, replacing one the field had; false (nothing changed) for a
    // null or empty name, a null text or one too long.
    bool AddByteRange(const char* name, unsigned char low, unsigned char high, bool lowIn = true, bool highIn = true);
    bool AddShortRange(const char* name, short low, short high, bool lowIn = true, bool highIn = true);
    bool AddIntRange(const char* name, int low, int high, bool lowIn = true, bool highIn = true);
    bool AddFloatRange(const char* name, float low, float high, bool lowIn = true, bool highIn = true);
    bool AddText(const char* name, const char* text, bool equal);

    int GetCount() const { return int(m_Fields.size()); }
    const OnlineQueryField* GetField(int index) const;
    // A new packet (the caller owns it) without a type header: the 2-byte length and the
    // conditions joined with '|'; null when there is none.
    DataPacketLobby* ToPacket() const;

private:
    bool Range(const char* name, char type, const std::string& low, const std::string& high, bool lowIn, bool highIn);
    bool Put(const char* name, std::string condition);
    std::vector<OnlineQueryField> m_Fields;
};
