#pragma once
// BitPack: a fixed list of numeric fields written into a byte stream with exactly the bits each
// field's range needs, most significant bit first (bit p of the stream is bit 7 - p % 8 of byte
// p / 8), and read back. A field stores value - minimum; nothing separates the fields, and the
// stream's last byte is filled with zero bits. No range test is made: callers clamp first.

#include <cstdint>

namespace BitPack {

// Writes the low `bits` bits of value at bit position `pos`, ORed into the (zeroed) buffer.
void Pack(uint32_t value, int bits, char* buffer, int pos);
void Pack(uint16_t value, int bits, char* buffer, int pos);
// Reads `bits` bits at `pos` into the low bits of value (the upper bits 0).
void Unpack(uint32_t& value, int bits, const char* buffer, int pos);
void Unpack(uint16_t& value, int bits, const char* buffer, int pos);

bool IsPlatformLittleEndian();
uint32_t ReverseBytes(uint32_t value);
uint16_t ReverseBytes(uint16_t value);
// Big-endian (network) order of a value and back.
uint32_t HostToNetworkOrder(uint32_t value);
uint16_t HostToNetworkOrder(uint16_t value);
uint32_t NetworkToHostOrder(uint32_t value);
uint16_t NetworkToHostOrder(uint16_t value);

// The smallest n for which 2^n exceeds span.
constexpr int BitsFor(uint64_t span)
{
    int n = 0;
    while ((uint64_t(1) << n) <= span)
        ++n;
    return n;
}

class Packable {
public:
    virtual ~Packable() = default;
    void Pack(char* buffer, int* pos) const
    {
        BitPack::Pack(uint32_t(Raw()), GetBits(), buffer, *pos);
        *pos += GetBits();
    }
    void Unpack(const char* buffer, int* pos)
    {
        uint32_t raw = 0;
        BitPack::Unpack(raw, GetBits(), buffer, *pos);
        SetRaw(raw);
        *pos += GetBits();
    }
    virtual int GetBits() const = 0;
    virtual int64_t GetMin() const { return 0; }
    virtual int64_t GetMax() const { return (int64_t(1) << GetBits()) + GetMin() - 1; }

protected:
    // The value less the minimum, as the stream carries it.
    virtual uint32_t Raw() const = 0;
    virtual void SetRaw(uint32_t raw) = 0;
};

template <typename T>
class PackableT : public Packable {
public:
    T value{};
    operator T() const { return value; }
};

template <typename T, int N>
class PkUint : public PackableT<T> {
public:
    PkUint& operator=(T v)
    {
        this->value = v;
        return *this;
    }
    int GetBits() const override { return N; }

protected:
    uint32_t Raw() const override { return uint32_t(this->value); }
    void SetRaw(uint32_t raw) override { this->value = T(raw); }
};

template <typename T, uint32_t MIN, uint32_t MAX>
class PkUintRange : public PackableT<T> {
public:
    static_assert(MIN <= MAX, "an empty range");
    PkUintRange& operator=(T v)
    {
        this->value = v;
        return *this;
    }
    int GetBits() const override { return BitsFor(uint64_t(MAX) - MIN); }
    int64_t GetMin() const override { return MIN; }
    int64_t GetMax() const override { return MAX; }

protected:
    uint32_t Raw() const override { return uint32_t(this->value) - MIN; }
    void SetRaw(uint32_t raw) override { this->value = T(raw + MIN); }
};

template <typename T, int MIN, int MAX>
class PkInt : public PackableT<T> {
public:
    static_assert(MIN <= MAX, "an empty range");
    PkInt& operator=(int v)
    {
        this->value = T(v);
        return *this;
    }
    int GetBits() const override { return BitsFor(uint64_t(int64_t(MAX) - MIN)); }
    int64_t GetMin() const override { return MIN; }
    int64_t GetMax() const override { return MAX; }

protected:
    uint32_t Raw() const override { return uint32_t(int64_t(this->value) - MIN); }
    void SetRaw(uint32_t raw) override { this->value = T(int64_t(raw) + MIN); }
};

// Up to N registered fields (owned elsewhere), packed in registration order.
template <int N>
class BitPackCodec {
public:
    bool Register(Packable& field)
    {
        if (m_nCount >= N)
            return false;
        m_pFields[m_nCount++] = &field;
        return true;
    }
    int GetFieldCount() const { return m_nCount; }
    int GetPackedBits() const
    {
        int bits = 0;
        for (int i = 0; i < m_nCount; ++i)
            bits += m_pFields[i]->GetBits();
        return bits;
    }
    int GetPackedBytes() const { return (GetPackedBits() + 7) / 8; }
    void Pack(char* buffer) const
    {
        const int bytes = GetPackedBytes();
        for (int i = 0; i < bytes; ++i)
            buffer[i] = 0;
        int pos = 0;
        for (int i = 0; i < m_nCount; ++i)
            m_pFields[i]->Pack(buffer, &pos);
    }
    void Unpack(const char* buffer)
    {
        int pos = 0;
        for (int i = 0; i < m_nCount; ++i)
            m_pFields[i]->Unpack(buffer, &pos);
    }
    // The field at index alone (the fields before it are skipped).
    void Unpack(const char* buffer, int index)
    {
        if (index < 0 || index >= m_nCount)
            return;
        int pos = 0;
        for (int i = 0; i < index; ++i)
            pos += m_pFields[i]->GetBits();
        m_pFields[index]->Unpack(buffer, &pos);
    }

private:
    Packable* m_pFields[N] = {};
    int m_nCount = 0;
};

} // namespace BitPack
