/*
 * Opens a pack of records, finds them by a hash of their name and unpacks them. ReadTable loads
 * the count, the packing method and the table of hashes and offsets, and checks the offsets before
 * they are used. A caller takes an entry from FindRecord, may ask GetRecordSize how much room it
 * needs, and passes it to ReadRecord, which works through ReadChecked and Unpack. They share one
 * stream: GetRecordSize and ReadChecked seek before reading, while Unpack goes on from where
 * ReadChecked stopped. Entries point into the table, so they end with Close, which each open calls
 * first.
 */
#include "engine/ResFile.h"

#include "engine/FileStream.h"
#include "engine/LzmaRam.h"
#include "engine/RawFile.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>
#include <zlib.h>

CResFile::~CResFile()
{
    Close();
}

// Letter case (ASCII only) and the kind of slash make no difference to the hash. "A/b" is hashed
// as "a\b": 97, then 97 * 31 + 92 = 3099, then 3099 * 31 + 98 = 96167. A null name hashes to 0, as
// an empty one does.
uint32_t CResFile::ComputeHash(const char* name)
{
    uint32_t h = 0;
    if (!name)
        return h;
    for (const char* p = name; *p; ++p) {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '/')
            c = '\\';
        // The byte is widened as a signed value whatever the platform's char is, so 0xE9 adds
        // 0xFFFFFFE9. Packs are searched by this number, so a change here would lose names with
        // such bytes.
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    }
    return h;
}

int CResFile::Open(const char* path)
{
    Close();
    m_pStream = new CFileStream;
    if (!m_pStream->Open(path, FILE_OPEN_READ)) {
        Close();
        return 0;
    }
    m_strPath = path;
    return ReadTable();
}

int CResFile::OpenNewDB(const char* path)
{
    Close();
    m_pStream = new CFileStream;
    if (!m_pStream->OpenNewDB(path, FILE_OPEN_READ)) {
        Close();
        return 0;
    }
    m_strPath = path;
    return ReadTable();
}

int CResFile::ReadTable()
{
    int64_t length = m_pStream->GetLength();
    if (length < HEADER_SIZE) {
        Close();
        return 0;
    }
    m_pStream->SetPosition(0);
    int32_t count = m_pStream->ReadIntLE();
    int32_t method = m_pStream->ReadIntLE();
    // The table has one entry more than there are records: the last one's offset marks where the
    // last record ends. The sum is done in 64 bits because the count comes from the file and could
    // overflow 32 before it is checked.
    int64_t tableEnd = HEADER_SIZE + (static_cast<int64_t>(count) + 1) * ENTRY_SIZE;
    if (count < 0 || tableEnd > length) {
        Close();
        return 0;
    }

    TableEntry* table = new (std::nothrow) TableEntry[static_cast<size_t>(count) + 1];
    uint8_t* raw = new (std::nothrow) uint8_t[static_cast<size_t>(tableEnd - HEADER_SIZE)];
    bool ok = table && raw;
    if (ok) {
        int32_t bytes = static_cast<int32_t>(tableEnd - HEADER_SIZE);
        ok = m_pStream->Read(raw, bytes) == bytes;
    }
    // Every record must lie after the table and inside the file, in table order, with room
    // for its size field.
    for (int32_t i = 0; ok && i <= count; ++i) {
        const uint8_t* e = raw + static_cast<size_t>(i) * ENTRY_SIZE;
        table[i].hash = static_cast<uint32_t>(e[0]) | static_cast<uint32_t>(e[1]) << 8 |
                        static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[3]) << 24;
        table[i].offset = static_cast<int32_t>(static_cast<uint32_t>(e[4]) | static_cast<uint32_t>(e[5]) << 8 |
                                               static_cast<uint32_t>(e[6]) << 16 | static_cast<uint32_t>(e[7]) << 24);
        // The closing entry goes through the same tests, so the last record too has its 4 bytes
        // for the size field. GetRecordPackedSize and ReadChecked rely on this when they subtract.
        if (table[i].offset < tableEnd || table[i].offset > length)
            ok = false;
        else if (i > 0 && static_cast<int64_t>(table[i].offset) - table[i - 1].offset < 4)
            ok = false;
    }
    delete[] raw;
    if (!ok) {
        delete[] table;
        Close();
        return 0;
    }
    m_pTable = table;
    m_nCount = count;
    // The method is not checked here: a pack with an unknown one still opens, and ReadChecked and
    // CheckTable report it.
    m_nMethod = method;
    return 1;
}

void CResFile::Close()
{
    delete[] m_pTable;
    m_pTable = nullptr;
    delete m_pStream;
    m_pStream = nullptr;
    m_nCount = 0;
    m_Kept.clear();
    m_strPath.clear();
    m_strFault.clear();
}

void CResFile::KeepUnpacked(bool keep)
{
    m_bKeepUnpacked = keep;
    if (!keep)
        m_Kept.clear();
}

// True only for a pointer to a record of the table now open. The closing entry is left out, so
// entry[1] exists for each entry that passes.
bool CResFile::IsEntry(const TableEntry* entry) const
{
    return m_pTable && entry && entry >= m_pTable && entry < m_pTable + m_nCount;
}

// A binary search that needs the hashes in rising order, which CheckTable checks but opening does
// not. Only hashes are compared, since the table holds no names.
const CResFile::TableEntry* CResFile::FindRecord(const char* name) const
{
    if (!name || !m_pTable)
        return nullptr;
    uint32_t hash = ComputeHash(name);
    int32_t lo = 0;
    int32_t hi = m_nCount;
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        uint32_t h = m_pTable[mid].hash;
        if (h == hash)
            return &m_pTable[mid];
        if (h < hash)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

// Reads the unpacked size from the front of the record, which moves the stream. 0 means a failure
// as well as an empty record.
uint32_t CResFile::GetRecordSize(const TableEntry* entry)
{
    if (!IsEntry(entry) || !m_pStream->SetPosition(entry->offset))
        return 0;
    uint8_t b[4];
    if (m_pStream->Read(b, 4) != 4)
        return 0;
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

// Worked out from the table without touching the stream. It counts the 4-byte size field too:
// offsets 100 and 150 give 50, of which 46 are packed data.
uint32_t CResFile::GetRecordPackedSize(const TableEntry* entry) const
{
    if (!IsEntry(entry))
        return 0;
    return static_cast<uint32_t>(entry[1].offset - entry[0].offset);
}

int CResFile::ReadRecord(const TableEntry* entry, void* dst, uint32_t capacity)
{
    if (!IsEntry(entry) || !dst)
        return RES_ERR_ARGUMENT;
    const int result = ReadChecked(entry, dst, capacity);
    // The pack's fault, not the caller's: noted for whoever asks whether what it read was sound.
    if ((result == RES_ERR_IO || result == RES_ERR_DATA || result == RES_ERR_METHOD) && m_strFault.empty())
        m_strFault = RecordFault(entry, result);
    return result;
}

int CResFile::ReadChecked(const TableEntry* entry, void* dst, uint32_t capacity)
{
    if (m_nMethod < METHOD_STORED || m_nMethod > METHOD_LZMA)
        return RES_ERR_METHOD;

    // This cannot fall below 0, because ReadTable refuses records that begin less than 4 bytes
    // apart.
    uint32_t packed = GetRecordPackedSize(entry) - 4;
    if (!m_pStream->SetPosition(entry->offset))
        return RES_ERR_IO;
    uint8_t b[4];
    if (m_pStream->Read(b, 4) != 4)
        return RES_ERR_IO;
    uint32_t unpacked = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                        static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    // Both sizes come from the file, so they are bounded before they size a buffer or reach an
    // unpacker.
    if (unpacked > MAX_RECORD_SIZE || packed > MAX_RECORD_SIZE)
        return RES_ERR_DATA;
    // Every method needs room for the whole record; nothing is read otherwise.
    if (capacity < unpacked)
        return RES_ERR_CAPACITY;
    if (!m_bKeepUnpacked)
        return Unpack(packed, unpacked, dst);

    const size_t index = static_cast<size_t>(entry - m_pTable);
    // One slot for each record, made at the first kept read; Close and KeepUnpacked(false) empty
    // the list, so copies never pass from one pack to the next.
    if (m_Kept.size() != static_cast<size_t>(m_nCount))
        m_Kept.resize(static_cast<size_t>(m_nCount));
    std::vector<uint8_t>& kept = m_Kept[index];
    // A record of no bytes has nothing to keep and is cheap to read again.
    if (unpacked == 0 || kept.size() != unpacked) {
        // The record is unpacked straight into the caller's buffer and copied from there, so a
        // failed read keeps nothing, though dst may be partly written.
        const int result = Unpack(packed, unpacked, dst);
        if (result != RES_OK)
            return result;
        kept.assign(static_cast<const uint8_t*>(dst), static_cast<const uint8_t*>(dst) + unpacked);
        return RES_OK;
    }
    std::memcpy(dst, kept.data(), unpacked);
    return RES_OK;
}

const char* CResFile::DescribeResult(int result)
{
    switch (result) {
    case RES_OK: return "";
    case RES_ERR_ARGUMENT: return "it is not a record of an open pack";
    case RES_ERR_CAPACITY: return "it is larger than the room given for it";
    case RES_ERR_IO: return "it cannot be read";
    case RES_ERR_METHOD: return "its pack's packing method is not one of 0, 1, 2";
    default: return "it is damaged: it does not unpack to its stated size";
    }
}

std::string CResFile::RecordFault(const TableEntry* entry, int result) const
{
    if (result == RES_ERR_METHOD)
        return "its packing method " + std::to_string(m_nMethod) + " is not one of 0, 1, 2";
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x", entry->hash);
    return "record " + std::to_string(entry - m_pTable) + " of " + std::to_string(m_nCount) + " (name hash " + hash +
           ") " + (result == RES_ERR_IO ? "cannot be read" : "is damaged: it does not unpack to its stated size");
}

std::string CResFile::CheckTable() const
{
    if (!m_pTable)
        return "it is not open";
    if (m_nMethod < METHOD_STORED || m_nMethod > METHOD_LZMA)
        return "its packing method " + std::to_string(m_nMethod) + " is not one of 0, 1, 2";
    const int64_t length = m_pStream->GetLength();
    // ReadTable accepts a closing offset short of the file's end; only this check notices. A
    // length of 1000 with a closing offset of 990 reports 10 bytes.
    if (m_pTable[m_nCount].offset != length)
        return "it has " + std::to_string(length - m_pTable[m_nCount].offset) + " bytes past its last record";
    // Equal hashes are refused too, since FindRecord could return only one of the two records.
    for (int32_t i = 1; i < m_nCount; ++i)
        if (m_pTable[i].hash <= m_pTable[i - 1].hash)
            return "its table is out of name order at record " + std::to_string(i);
    return std::string();
}

std::string CResFile::CheckRecords(std::vector<std::vector<uint8_t>>* unpacked)
{
    if (unpacked)
        unpacked->clear();
    std::string fault = CheckTable();
    if (!fault.empty())
        return fault;
    // Read around the kept copies: a kept record was checked when it was first read.
    const bool keep = m_bKeepUnpacked;
    // This also stops the pass from filling m_Kept with the whole pack. The loop ends on a fault
    // instead of returning, so the setting is always put back below.
    m_bKeepUnpacked = false;
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < m_nCount && fault.empty(); ++i) {
        const uint32_t size = GetRecordSize(&m_pTable[i]);
        // A stored record's size must be its packed size: a hostile one is refused unread.
        const bool plainWrong = m_nMethod == METHOD_STORED && size != GetRecordPackedSize(&m_pTable[i]) - 4;
        // The size is judged before the buffer grows, so a damaged size field cannot ask for more
        // than MAX_RECORD_SIZE.
        int result = size > MAX_RECORD_SIZE || plainWrong ? RES_ERR_DATA : RES_OK;
        if (result == RES_OK) {
            // An empty record still gets one byte, so that data() is not null for ReadChecked and
            // the unpackers; only size bytes are handed on.
            bytes.resize(size ? size : 1);
            // ReadRecord is passed by, so a fault found here is returned and not noted in
            // m_strFault.
            result = ReadChecked(&m_pTable[i], bytes.data(), uint32_t(bytes.size()));
            if (result == RES_OK && unpacked)
                unpacked->emplace_back(bytes.begin(), bytes.begin() + size);
        }
        if (result != RES_OK)
            fault = RecordFault(&m_pTable[i], result);
    }
    m_bKeepUnpacked = keep;
    // The caller gets all the records or none.
    if (!fault.empty() && unpacked)
        unpacked->clear();
    return fault;
}

int CResFile::Unpack(uint32_t packed, uint32_t unpacked, void* dst)
{
    // The size field has been read: the stream stands at the packed bytes.
    if (m_nMethod == METHOD_STORED) {
        // Stored bytes are the record itself, so a record of 100 bytes must take 104 in the pack
        // with its size field.
        if (packed != unpacked)
            return RES_ERR_DATA;
        if (m_pStream->Read(dst, static_cast<int32_t>(packed)) != static_cast<int32_t>(packed))
            return RES_ERR_IO;
        return RES_OK;
    }

    uint8_t* data = new (std::nothrow) uint8_t[packed ? packed : 1];
    if (!data)
        return RES_ERR_DATA;
    int result = RES_OK;
    if (m_pStream->Read(data, static_cast<int32_t>(packed)) != static_cast<int32_t>(packed)) {
        result = RES_ERR_IO;
    } else if (m_nMethod == METHOD_ZLIB) {
        // zlib takes the room in produced and leaves there the number of bytes written. A stream
        // that ends early can still return Z_OK, so the count is compared as well.
        uLongf produced = unpacked;
        if (uncompress(static_cast<Bytef*>(dst), &produced, data, packed) != Z_OK || produced != unpacked)
            result = RES_ERR_DATA;
    } else {
        uint32_t produced = 0;
        if (LzmaRamDecompress(data, packed, dst, unpacked, &produced) != 0 || produced != unpacked)
            result = RES_ERR_DATA;
    }
    delete[] data;
    return result;
}
