#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CFileStream;

// Results of CResFile::ReadRecord.
enum {
    RES_OK = 0,
    RES_ERR_ARGUMENT = -1, // no pack open, or an entry of another pack
    RES_ERR_CAPACITY = -2, // the buffer cannot hold the unpacked record
    RES_ERR_IO = -3,       // the record could not be read from the file
    RES_ERR_DATA = -4,     // corrupt record: bad sizes or a decoder error
    RES_ERR_METHOD = -5,   // the pack's method is not one of 0, 1, 2
};

// CResFile: one open resource pack (".pak"): a table of records sorted by the unsigned hash of
// their names, each record stored raw, with zlib or with LZMA (one method per pack). The file
// stays open for lookups. Owned by CGame (the game and database packs) and by the online
// screens (their three packs); CResourceManager only refers to them.
//
// Layout, little-endian: int32 N, int32 method, N + 1 table entries {uint32 hash, int32 offset}
// (entry N holds only the end offset), then the records: uint32 unpacked size + packed data.
class CResFile {
public:
    struct TableEntry {
        uint32_t hash = 0;
        int32_t offset = 0;
    };
    enum { METHOD_STORED = 0, METHOD_ZLIB = 1, METHOD_LZMA = 2 };
    enum { HEADER_SIZE = 8, ENTRY_SIZE = 8 };
    // No record of the game comes near this; a larger size field marks a damaged pack.
    static const uint32_t MAX_RECORD_SIZE = 0x10000000;

    CResFile() {}
    ~CResFile();

    // 1 on success; 0 when the file cannot be opened or its table is not sound (a hostile
    // count, offsets outside the file or out of order).
    int Open(const char* path);
    // As Open, through CFileStream::OpenNewDB (the database pack).
    int OpenNewDB(const char* path);
    const TableEntry* FindRecord(const char* name) const;
    // The unpacked size stored at the record's start; 0 when it cannot be read.
    uint32_t GetRecordSize(const TableEntry* entry);
    uint32_t GetRecordPackedSize(const TableEntry* entry) const;
    // Unpacks the record into dst. RES_OK, or a RES_ERR_* code with nothing usable in dst.
    int ReadRecord(const TableEntry* entry, void* dst, uint32_t capacity);
    // Unpacks every record once, keeping nothing, and checks that the records end where the file
    // does: an empty string when the whole pack is sound, else what is wrong with it (a table out
    // of name order, bytes past the last record, or the first record that cannot be unpacked, by
    // index and name hash).
    // For the packs the game cannot do without, checked once before they are used. With
    // unpacked given, a sound pack's records are left there by table index, for a caller that
    // reads a small pack whole and need not unpack it twice.
    std::string CheckRecords(std::vector<std::vector<uint8_t>>* unpacked = nullptr);
    // The file's length and the CRC-32 of its bytes, as text ("" when it cannot be read): the same
    // pack gives the same fingerprint, a pack changed in any byte another. Reading it takes a few
    // milliseconds where CheckRecords takes a third of a second.
    static std::string Fingerprint(const char* path);
    // With keep set, every record is unpacked only once: its bytes are kept and later reads of it
    // copy them. For a reader that loads the same records again and again (the headless runner
    // builds each match afresh); the kept bytes go when this is switched off or the pack closes.
    void KeepUnpacked(bool keep);
    void Close();

    int32_t GetRecordCount() const { return m_nCount; }
    // Entry i of the table (0 .. count - 1); null outside it.
    const TableEntry* GetEntry(int i) const { return m_pTable && i >= 0 && i < m_nCount ? &m_pTable[i] : nullptr; }
    int32_t GetMethod() const { return m_nMethod; }

    // Lower-case ASCII, slash counted as backslash, h = h * 31 + signed byte.
    static uint32_t ComputeHash(const char* name);

private:
    int ReadTable();
    bool IsEntry(const TableEntry* entry) const;
    // Reads the packed bytes at the stream's position and unpacks them into dst.
    int Unpack(uint32_t packed, uint32_t unpacked, void* dst);

    int32_t m_nCount = 0;
    TableEntry* m_pTable = nullptr;
    CFileStream* m_pStream = nullptr;
    int32_t m_nMethod = 0;
    bool m_bKeepUnpacked = false;
    // Per table entry, its unpacked bytes once read while keeping; empty until then.
    std::vector<std::vector<uint8_t>> m_Kept;
};
