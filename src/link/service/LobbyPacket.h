#pragma once
// The packets of the online lobby. Every message to or from the lobby is one frame: a 2-byte
// big-endian count of the bytes that follow, the two bytes 01 02, a big-endian int32 message type
// and the message's fields. DataPacket is the packet interface the lobby connection queues;
// DataPacketLobby builds a request frame (cursor from 2, the length written by packMessage) or
// reads a received body (cursor from 0). Integers are big-endian, floats least significant byte
// first. Every get fails without moving the cursor when too few bytes are left, so a short or
// hostile frame can never be read past its end.
//
// DefaultDataPacket is the older fixed-buffer form of the same interface (1-byte string lengths,
// no frame length), kept for the older command set of the connection; DataBuilder fills it.

class DataPacket {
public:
    virtual ~DataPacket() = default;
    virtual bool addByte(unsigned char value) = 0;
    virtual bool getByte(unsigned char& value) = 0;
    virtual bool addInt(int value) = 0;
    virtual bool getInt(int& value) = 0;
    virtual bool addFloat(float value) = 0;
    virtual bool getFloat(float& value) = 0;
    virtual bool addShort(short value) = 0;
    virtual bool getShort(short& value) = 0;
    virtual bool addByteLenString(const char* text, unsigned char length) = 0;
    virtual bool getByteLenString(char*& text, unsigned char& length) = 0;
    virtual bool addByteLenWideString(const wchar_t* text, unsigned char length) = 0;
    virtual bool getByteLenWideString(wchar_t*& text, unsigned char& length) = 0;
    virtual bool addQueryString(const char* data, short length) = 0;
    virtual bool addShortLenString(const char* text, short length) = 0;
    virtual bool getShortLenString(char*& text, short& length) = 0;
    virtual bool addShortLenWideString(const wchar_t* text, unsigned char length) = 0;
    virtual bool getShortLenWideString(wchar_t*& text, unsigned char& length) = 0;
    virtual bool addBlob(char*, short) { return false; }
    virtual bool getBlob(char*&, short&) { return false; }
    virtual bool addPacket(DataPacket* packet) = 0;
    virtual bool getPacket(DataPacket*& packet) = 0;
    virtual void packMessage() = 0;
    virtual int getMessageLen() = 0;
    virtual unsigned char* getMessageBody() = 0;
    virtual void setMessageBody(const unsigned char* body, int length) = 0;
    virtual DataPacket* getNextPacket() = 0;
    virtual void setNextPacket(DataPacket* next) = 0;
    virtual int getDataType() = 0;
    virtual void setDataType(int type) = 0;
    virtual int getPort() = 0;
    virtual void setPort(int port) = 0;
    virtual const char* getIP() = 0;
    virtual void setIP(const char* address) = 0;
    virtual bool IsSendByTcp() = 0;
    virtual bool IsSendByUdp() = 0;
    // The 2-byte big-endian length and the message into out (at most size bytes); the count
    // written, or -1 when it does not fit.
    virtual int Packet2String(char* out, int size) = 0;
    // Takes a length-prefixed body from the bytes; the bytes used, or -1 when they are too few.
    virtual int String2Packet(const char* data, int length) = 0;
    virtual void InitMessage(int) {}
    virtual int GetMessageType() { return -1; }
};

class DataPacketLobby : public DataPacket {
public:
    static constexpr int kInitialCapacity = 2048;

    DataPacketLobby();
    // A copy of another packet's data type and body.
    explicit DataPacketLobby(DataPacket* other);
    ~DataPacketLobby() override;
    DataPacketLobby(const DataPacketLobby&) = delete;
    DataPacketLobby& operator=(const DataPacketLobby&) = delete;

    bool addByte(unsigned char value) override;
    bool getByte(unsigned char& value) override;
    bool addInt(int value) override;
    bool getInt(int& value) override;
    bool addFloat(float value) override;
    bool getFloat(float& value) override;
    bool addShort(short value) override;
    bool getShort(short& value) override;
    bool addByteLenString(const char*, unsigned char) override { return false; }
    bool getByteLenString(char*&, unsigned char&) override { return false; }
    bool addByteLenWideString(const wchar_t*, unsigned char) override { return false; }
    bool getByteLenWideString(wchar_t*&, unsigned char&) override { return false; }
    // The bytes as given, no length.
    bool addQueryString(const char* data, short length) override;
    // Nothing at all (not even a length) for an empty or null text: false.
    bool addShortLenString(const char* text, short length) override;
    // A new L + 1 byte text (delete[]); false with a null text for L = 0 or too few bytes.
    bool getShortLenString(char*& text, short& length) override;
    bool addShortLenWideString(const wchar_t*, unsigned char) override { return false; }
    bool getShortLenWideString(wchar_t*&, unsigned char&) override { return false; }
    // An empty blob is written as a zero length.
    bool addBlob(char* data, short length) override;
    // An empty blob reads as an empty text and true.
    bool getBlob(char*& data, short& length) override;
    bool addPacket(DataPacket* packet) override;
    bool getPacket(DataPacket*& packet) override;
    void packMessage() override;
    int getMessageLen() override { return m_nMessageLength; }
    unsigned char* getMessageBody() override { return m_pBuffer; }
    void setMessageBody(const unsigned char* body, int length) override;
    DataPacket* getNextPacket() override { return m_pNext; }
    void setNextPacket(DataPacket* next) override { m_pNext = next; }
    int getDataType() override { return m_nDataType; }
    void setDataType(int type) override { m_nDataType = type; }
    int getPort() override { return m_nPort; }
    void setPort(int port) override { m_nPort = port; }
    const char* getIP() override { return m_szAddress; }
    void setIP(const char* address) override;
    bool IsSendByTcp() override { return m_nDataType == 1 || m_nDataType == 3; }
    bool IsSendByUdp() override { return m_nDataType == 2; }
    int Packet2String(char* out, int size) override;
    int String2Packet(const char* data, int length) override;
    void InitMessage(int type) override;
    int GetMessageType() override;

    int getCapacity() const { return m_nCapacity; }
    int getCursor() const { return m_nCursor; }

private:
    // Room for k more bytes, doubling the buffer as needed; false leaves the packet unchanged.
    bool Reserve(int k);
    bool Append(const void* bytes, int k);
    // k bytes at the cursor, or false (cursor unchanged).
    bool Left(int k) const { return k >= 0 && m_nCursor >= 0 && m_nMessageLength - m_nCursor >= k; }

    int m_nCapacity;
    unsigned char* m_pBuffer;
    int m_nCursor;
    int m_nMessageLength;
    DataPacket* m_pNext;
    int m_nDataType;
    int m_nPort;
    char* m_szAddress;
};

// The older packet: a fixed buffer inside the object, strings with a 1-byte length, no frame
// length of its own.
class DefaultDataPacket : public DataPacket {
public:
    static constexpr int kSize = 2048;

    DefaultDataPacket() = default;
    bool addByte(unsigned char value) override;
    bool getByte(unsigned char& value) override;
    bool addInt(int value) override;
    bool getInt(int& value) override;
    bool addFloat(float value) override;
    bool getFloat(float& value) override;
    bool addShort(short value) override;
    bool getShort(short& value) override;
    bool addByteLenString(const char* text, unsigned char length) override;
    bool getByteLenString(char*& text, unsigned char& length) override;
    // A 1-byte count of 4-byte characters.
    bool addByteLenWideString(const wchar_t* text, unsigned char length) override;
    bool getByteLenWideString(wchar_t*& text, unsigned char& length) override;
    bool addQueryString(const char* data, short length) override;
    bool addShortLenString(const char*, short) override { return false; }
    bool getShortLenString(char*&, short&) override { return false; }
    bool addShortLenWideString(const wchar_t*, unsigned char) override { return false; }
    bool getShortLenWideString(wchar_t*&, unsigned char&) override { return false; }
    bool addPacket(DataPacket*) override { return false; }
    bool getPacket(DataPacket*&) override { return false; }
    void packMessage() override {}
    int getMessageLen() override { return m_nLength; }
    unsigned char* getMessageBody() override { return m_Buffer; }
    void setMessageBody(const unsigned char* body, int length) override;
    DataPacket* getNextPacket() override { return m_pNext; }
    void setNextPacket(DataPacket* next) override { m_pNext = next; }
    int getDataType() override { return m_nDataType; }
    void setDataType(int type) override { m_nDataType = type; }
    int getPort() override { return 0; }
    void setPort(int) override {}
    const char* getIP() override { return nullptr; }
    void setIP(const char*) override {}
    bool IsSendByTcp() override { return m_nDataType == 1 || m_nDataType == 3; }
    bool IsSendByUdp() override { return m_nDataType == 2; }
    int Packet2String(char* out, int size) override;
    int String2Packet(const char* data, int length) override;

private:
    bool Put(const void* bytes, int k);
    bool Take(void* bytes, int k);
    unsigned char m_Buffer[kSize] = {};
    int m_nLength = 0;
    int m_nCursor = 0;
    DataPacket* m_pNext = nullptr;
    int m_nDataType = 1;
};

// Fills older packets with their two-letter headers.
class DataBuilder {
public:
    enum Kind { PUSH, RESULT, GAME_MESSAGE, KEEP_ALIVE, GAME_DATA, GAME_DATA_TO };
    // The header letters of a kind ("gp", "gs", "gr", "ga", "gg", "gt").
    static const char* Header(Kind kind);
    // A new packet starting with the kind's header (the caller owns it).
    static DefaultDataPacket* Begin(Kind kind);
};
