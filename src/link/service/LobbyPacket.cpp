/*
 * Turns message fields into wire bytes and back for both packet classes, each using a single
 * cursor for writing and reading. A lobby request is built by InitMessage, then the adds, then
 * packMessage; until that last call its message length stays 0, so gets fail and the packet counts
 * as empty. Reading starts with setMessageBody, which copies the bytes in and rewinds the cursor,
 * after which the gets must run in the order the fields were written. The older packet keeps its
 * length current with every write instead, so it needs no closing step. Adds and gets report
 * failure by returning false.
 */
#include "link/service/LobbyPacket.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Null comes back both for a null text and for a failed allocation, so a caller cannot tell the
// two apart.
char* NewTextNoThrow(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t n = std::strlen(text);
    char* copy = new (std::nothrow) char[n + 1];
    if (copy)
        std::memcpy(copy, text, n + 1);
    return copy;
}

// The memcpy reads the float's bits as an integer without breaking the aliasing rules, as a
// pointer cast would.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

} // namespace

// ---- DataPacketLobby ------------------------------------------------------------------------

DataPacketLobby::DataPacketLobby()
    : m_nCapacity(kInitialCapacity), m_pBuffer(new unsigned char[kInitialCapacity]()), m_nCursor(2),
      m_nMessageLength(0), m_pNext(nullptr), m_nDataType(1), m_nPort(0), m_szAddress(nullptr)
{
}

// Only the data type and the body are taken; port, address and queue link keep their defaults. A
// copied body is ready to be read from its start, while a null or empty source leaves a fresh
// packet with the cursor at 2, ready for building.
DataPacketLobby::DataPacketLobby(DataPacket* other)
    : DataPacketLobby()
{
    if (!other)
        return;
    m_nDataType = other->getDataType();
    if (other->getMessageBody() && other->getMessageLen() > 0)
        setMessageBody(other->getMessageBody(), other->getMessageLen());
}

DataPacketLobby::~DataPacketLobby()
{
    delete[] m_pBuffer;
    delete[] m_szAddress;
}

bool DataPacketLobby::Reserve(int k)
{
    if (k < 0)
        return false;
    // Summed in 64 bits so that a large k cannot overflow. With the cursor at 2040 and k = 5000,
    // need is 7040 and the capacity doubles from 2048 through 4096 to 8192.
    long long need = (long long)m_nCursor + k;
    if (need <= m_nCapacity)
        return true;
    long long capacity = m_nCapacity;
    while (capacity < need)
        capacity *= 2;
    // The capacity is kept in an int, so a doubling that reaches 2^31 is refused.
    if (capacity > 0x7fffffff)
        return false;
    unsigned char* grown = new (std::nothrow) unsigned char[std::size_t(capacity)]();
    if (!grown)
        return false;
    std::memcpy(grown, m_pBuffer, std::size_t(m_nCapacity));
    delete[] m_pBuffer;
    m_pBuffer = grown;
    m_nCapacity = int(capacity);
    return true;
}

// Moves the cursor but not the message length: what is appended shows in getMessageLen only after
// packMessage.
bool DataPacketLobby::Append(const void* bytes, int k)
{
    if (!Reserve(k))
        return false;
    std::memcpy(m_pBuffer + m_nCursor, bytes, std::size_t(k));
    m_nCursor += k;
    return true;
}

bool DataPacketLobby::addByte(unsigned char value) { return Append(&value, 1); }

bool DataPacketLobby::addShort(short value)
{
    // The unsigned cast keeps the sign out of the shift: -2 is 0xFFFE and goes out as FF FE.
    const unsigned char b[2] = {static_cast<unsigned char>(uint16_t(value) >> 8), static_cast<unsigned char>(value)};
    return Append(b, 2);
}

bool DataPacketLobby::addInt(int value)
{
    const uint32_t v = uint32_t(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    return Append(b, 4);
}

bool DataPacketLobby::addFloat(float value)
{
    const uint32_t v = FloatBits(value);
    // The reverse of addInt's byte order: 1.0f has the bits 0x3F800000 and goes out as 00 00 80
    // 3F.
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return Append(b, 4);
}

bool DataPacketLobby::getByte(unsigned char& value)
{
    // Cleared first, so a failed read leaves 0 and not the caller's old value; the other number
    // gets do the same.
    value = 0;
    if (!Left(1))
        return false;
    value = m_pBuffer[m_nCursor++];
    return true;
}

bool DataPacketLobby::getShort(short& value)
{
    value = 0;
    if (!Left(2))
        return false;
    value = short(uint16_t(m_pBuffer[m_nCursor] << 8 | m_pBuffer[m_nCursor + 1]));
    m_nCursor += 2;
    return true;
}

bool DataPacketLobby::getInt(int& value)
{
    value = 0;
    if (!Left(4))
        return false;
    const unsigned char* p = m_pBuffer + m_nCursor;
    // Each byte is widened to unsigned before the shift, since a first byte of 0x80 or more would
    // not fit a signed int when shifted by 24.
    value = int(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
    m_nCursor += 4;
    return true;
}

bool DataPacketLobby::getFloat(float& value)
{
    value = 0;
    if (!Left(4))
        return false;
    const unsigned char* p = m_pBuffer + m_nCursor;
    value = BitsFloat(uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]));
    m_nCursor += 4;
    return true;
}

bool DataPacketLobby::addQueryString(const char* data, short length)
{
    if (!data || length <= 0)
        return false;
    return Append(data, length);
}

bool DataPacketLobby::addShortLenString(const char* text, short length)
{
    if (!text || length <= 0)
        return false;
    // Room for length and text is secured together, so a refusal never leaves a length in the
    // frame without its text. The two writes below then cannot run out of space.
    if (!Reserve(2 + length))
        return false;
    addShort(length);
    return Append(text, length);
}

bool DataPacketLobby::getShortLenString(char*& text, short& length)
{
    text = nullptr;
    length = 0;
    if (!Left(2))
        return false;
    // Read as unsigned, so the bytes FF FE mean 65534 here, not -2.
    const int n = m_pBuffer[m_nCursor] << 8 | m_pBuffer[m_nCursor + 1];
    m_nCursor += 2;
    // The cursor is already past the length at this point. After an empty text the next get
    // therefore reads the following field, even though this call returns false.
    if (n == 0 || !Left(n))
        return false;
    text = new char[std::size_t(n) + 1];
    std::memcpy(text, m_pBuffer + m_nCursor, std::size_t(n));
    text[n] = '\0';
    m_nCursor += n;
    length = short(n);
    return true;
}

bool DataPacketLobby::addBlob(char* data, short length)
{
    // A null pointer or a negative length becomes an empty blob, so the field still takes its
    // place in the frame as 00 00.
    if (!data || length < 0)
        length = 0;
    if (!Reserve(2 + length))
        return false;
    addShort(length);
    return length == 0 || Append(data, length);
}

bool DataPacketLobby::getBlob(char*& data, short& length)
{
    data = nullptr;
    short n = 0;
    const bool read = getShort(n);
    length = 0;
    // The length is signed here, unlike in getShortLenString, so anything above 32767 arrives
    // negative and is refused. The cursor then stays behind the length bytes.
    if (!read || n < 0 || !Left(n))
        return false;
    data = new char[std::size_t(n) + 1];
    std::memcpy(data, m_pBuffer + m_nCursor, std::size_t(n));
    data[n] = '\0';
    m_nCursor += n;
    length = n;
    return true;
}

// Nests the other packet's body behind a 2-byte length. A lobby packet must be packed first, or
// its length is still 0 and it goes in empty; once packed, its own two length bytes are part of
// what is nested.
bool DataPacketLobby::addPacket(DataPacket* packet)
{
    if (!packet || packet->getMessageLen() < 0 || packet->getMessageLen() > 0x7fff)
        return false;
    const int n = packet->getMessageLen();
    if (!Reserve(2 + n))
        return false;
    addShort(short(n));
    return n == 0 || Append(packet->getMessageBody(), n);
}

bool DataPacketLobby::getPacket(DataPacket*& packet)
{
    packet = nullptr;
    if (!Left(2))
        return false;
    const int n = m_pBuffer[m_nCursor] << 8 | m_pBuffer[m_nCursor + 1];
    // Length and body are checked together before the cursor moves, so a failure leaves it in
    // front of the length.
    if (!Left(2 + n))
        return false;
    m_nCursor += 2;
    DataPacketLobby* nested = new DataPacketLobby;
    // The bytes are copied, so the nested packet stays valid after this one is deleted. The caller
    // owns it.
    nested->setMessageBody(m_pBuffer + m_nCursor, n);
    m_nCursor += n;
    packet = nested;
    return true;
}

// On a new packet this fills bytes 2 to 7, so the message's fields begin at offset 8.
void DataPacketLobby::InitMessage(int type)
{
    addByte(1);
    addByte(2);
    addInt(type);
}

// Reads at the cursor and not at a fixed offset, so the two leading bytes must have been read
// before. It also moves on by four: a second call would return the next field. With fewer than
// four bytes left the result is 0.
int DataPacketLobby::GetMessageType()
{
    int type = 0;
    getInt(type);
    return type;
}

void DataPacketLobby::packMessage()
{
    m_nMessageLength = m_nCursor;
    // The count leaves out its own two bytes, while the message length includes them. A request
    // without fields has the cursor at 8, so it starts with 00 06 and is 8 bytes long.
    const int n = m_nCursor - 2;
    m_pBuffer[0] = static_cast<unsigned char>(n >> 8);
    m_pBuffer[1] = static_cast<unsigned char>(n);
}

void DataPacketLobby::setMessageBody(const unsigned char* body, int length)
{
    if (length < 0 || (length > 0 && !body))
        length = 0;
    if (length > m_nCapacity) {
        // The old contents are about to be replaced, so nothing is carried over and the new buffer
        // has exactly the needed size. If the allocation fails, the packet becomes empty and keeps
        // its old buffer.
        unsigned char* grown = new (std::nothrow) unsigned char[std::size_t(length)]();
        if (!grown)
            length = 0;
        else {
            delete[] m_pBuffer;
            m_pBuffer = grown;
            m_nCapacity = length;
        }
    }
    if (length > 0)
        std::memmove(m_pBuffer, body, std::size_t(length));
    m_nMessageLength = length;
    m_nCursor = 0;
}

void DataPacketLobby::setIP(const char* address)
{
    // Copied before the old text is freed, so passing in the packet's own getIP() works. Null
    // clears the address.
    char* copy = NewTextNoThrow(address);
    delete[] m_szAddress;
    m_szAddress = copy;
}

// The prefix comes on top of whatever the body holds. A packed request of 8 bytes gives 10: 00 08,
// then its own 00 06 and the rest.
int DataPacketLobby::Packet2String(char* out, int size)
{
    const int n = m_nMessageLength;
    if (!out || n < 0 || n > 0xffff || size < n + 2)
        return -1;
    out[0] = char(n >> 8);
    out[1] = char(n);
    std::memcpy(out + 2, m_pBuffer, std::size_t(n));
    return n + 2;
}

int DataPacketLobby::String2Packet(const char* data, int length)
{
    if (!data || length < 2)
        return -1;
    // The casts matter where char is signed: a byte of 0x80 or more would otherwise turn negative
    // and spoil the length.
    const int n = static_cast<unsigned char>(data[0]) << 8 | static_cast<unsigned char>(data[1]);
    if (length < n + 2)
        return -1;
    setMessageBody(reinterpret_cast<const unsigned char*>(data) + 2, n);
    // Bytes beyond the body are left alone, so the caller can step by this count to reach whatever
    // follows.
    return n + 2;
}

// ---- DefaultDataPacket ----------------------------------------------------------------------

bool DefaultDataPacket::Put(const void* bytes, int k)
{
    if (k < 0 || m_nCursor + k > kSize)
        return false;
    std::memcpy(m_Buffer + m_nCursor, bytes, std::size_t(k));
    m_nCursor += k;
    // The length only grows. Writing after setMessageBody, which puts the cursor at 0, overwrites
    // the body from its start without shortening it.
    if (m_nCursor > m_nLength)
        m_nLength = m_nCursor;
    return true;
}

bool DefaultDataPacket::Take(void* bytes, int k)
{
    // The limit is the bytes written, not the buffer size. While a packet is being built the
    // cursor stands at that limit, so gets fail until setMessageBody rewinds it.
    if (k < 0 || m_nCursor + k > m_nLength)
        return false;
    std::memcpy(bytes, m_Buffer + m_nCursor, std::size_t(k));
    m_nCursor += k;
    return true;
}

bool DefaultDataPacket::addByte(unsigned char value) { return Put(&value, 1); }

bool DefaultDataPacket::addShort(short value)
{
    // Refused from the buffer's last byte on, as the older packet always did.
    if (m_nCursor >= kSize - 1)
        return false;
    const unsigned char b[2] = {static_cast<unsigned char>(uint16_t(value) >> 8), static_cast<unsigned char>(value)};
    return Put(b, 2);
}

bool DefaultDataPacket::addInt(int value)
{
    // The last cursor accepted is 2044, where the four bytes fill 2044 to 2047 exactly.
    if (m_nCursor >= kSize - 3)
        return false;
    const uint32_t v = uint32_t(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    return Put(b, 4);
}

bool DefaultDataPacket::addFloat(float value)
{
    if (m_nCursor >= kSize - 3)
        return false;
    const uint32_t v = FloatBits(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return Put(b, 4);
}

bool DefaultDataPacket::getByte(unsigned char& value)
{
    value = 0;
    return Take(&value, 1);
}

bool DefaultDataPacket::getShort(short& value)
{
    unsigned char b[2];
    value = 0;
    if (!Take(b, 2))
        return false;
    value = short(uint16_t(b[0] << 8 | b[1]));
    return true;
}

bool DefaultDataPacket::getInt(int& value)
{
    unsigned char b[4];
    value = 0;
    if (!Take(b, 4))
        return false;
    value = int(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]));
    return true;
}

bool DefaultDataPacket::getFloat(float& value)
{
    unsigned char b[4];
    value = 0;
    if (!Take(b, 4))
        return false;
    value = BitsFloat(uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | uint32_t(b[0]));
    return true;
}

bool DefaultDataPacket::addByteLenString(const char* text, unsigned char length)
{
    // Tested for count and text together, so a text that does not fit leaves no stray count. An
    // empty text is written as a single 0 byte.
    if (!text || m_nCursor + 1 + length > kSize)
        return false;
    addByte(length);
    return Put(text, length);
}

bool DefaultDataPacket::getByteLenString(char*& text, unsigned char& length)
{
    text = nullptr;
    length = 0;
    const int start = m_nCursor;
    unsigned char n = 0;
    // getByte has already moved the cursor, so a text cut short puts it back in front of the
    // count.
    if (!getByte(n) || m_nCursor + n > m_nLength) {
        m_nCursor = start;
        return false;
    }
    text = new char[std::size_t(n) + 1];
    Take(text, n);
    text[n] = '\0';
    length = n;
    return true;
}

bool DefaultDataPacket::addByteLenWideString(const wchar_t* text, unsigned char length)
{
    // Each character takes four bytes whatever the size of wchar_t, so three characters need 13
    // bytes with the count.
    if (!text || m_nCursor + 1 + 4 * length > kSize)
        return false;
    addByte(length);
    for (int i = 0; i < length; ++i) {
        const uint32_t c = uint32_t(text[i]);
        const unsigned char b[4] = {static_cast<unsigned char>(c >> 24), static_cast<unsigned char>(c >> 16),
                                    static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)};
        Put(b, 4);
    }
    return true;
}

bool DefaultDataPacket::getByteLenWideString(wchar_t*& text, unsigned char& length)
{
    text = nullptr;
    length = 0;
    const int start = m_nCursor;
    unsigned char n = 0;
    if (!getByte(n) || m_nCursor + 4 * n > m_nLength) {
        m_nCursor = start;
        return false;
    }
    text = new wchar_t[std::size_t(n) + 1];
    for (int i = 0; i < n; ++i) {
        int c = 0;
        // Cannot fail, since the check above covered all 4 * n bytes.
        getInt(c);
        text[i] = wchar_t(c);
    }
    text[n] = 0;
    length = n;
    return true;
}

bool DefaultDataPacket::addQueryString(const char* data, short length)
{
    if (!data || length <= 0)
        return false;
    return Put(data, length);
}

void DefaultDataPacket::setMessageBody(const unsigned char* body, int length)
{
    if (!body || length < 0)
        length = 0;
    // A body that is too long is cut to the buffer size, not refused.
    if (length > kSize)
        length = kSize;
    if (length > 0)
        std::memmove(m_Buffer, body, std::size_t(length));
    m_nLength = length;
    m_nCursor = 0;
}

int DefaultDataPacket::Packet2String(char* out, int size)
{
    if (!out || size < m_nLength + 2)
        return -1;
    out[0] = char(m_nLength >> 8);
    out[1] = char(m_nLength);
    std::memcpy(out + 2, m_Buffer, std::size_t(m_nLength));
    return m_nLength + 2;
}

int DefaultDataPacket::String2Packet(const char* data, int length)
{
    if (!data || length < 2)
        return -1;
    const int n = static_cast<unsigned char>(data[0]) << 8 | static_cast<unsigned char>(data[1]);
    // Refused here because setMessageBody would silently cut a longer body.
    if (length < n + 2 || n > kSize)
        return -1;
    setMessageBody(reinterpret_cast<const unsigned char*>(data) + 2, n);
    return n + 2;
}

// ---- DataBuilder ----------------------------------------------------------------------------

const char* DataBuilder::Header(Kind kind)
{
    switch (kind) {
    case PUSH: return "gp";
    case RESULT: return "gs";
    case GAME_MESSAGE: return "gr";
    case KEEP_ALIVE: return "ga";
    case GAME_DATA: return "gg";
    case GAME_DATA_TO: return "gt";
    }
    return "";
}

DefaultDataPacket* DataBuilder::Begin(Kind kind)
{
    DefaultDataPacket* packet = new DefaultDataPacket;
    // The two letters go in without a length or a closing zero, so the fields follow from offset
    // 2.
    packet->addQueryString(Header(kind), 2);
    return packet;
}
