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
    // What is wrong with the pack's table beyond what Open refuses, for a pack the game cannot do
    // without: a packing method not one of 0, 1, 2, bytes past the last record, or names out of
    // order (a lookup halves the table: a hash out of order would hide records). An empty string
    // when it is sound. The table is in memory: this reads nothing.
    std::string CheckTable() const;
    // The first damage a read met since the pack was opened (a record that cannot be read or does
    // not unpack to its stated size, by index and name hash); empty while none. Each record is
    // checked as it is unpacked for use, so a caller that has read what it needs asks here
    // whether all of it was sound.
    const std::string& GetFault() const { return m_strFault; }
    // CheckTable, then every record unpacked once, keeping nothing: an empty string when the whole
    // pack is sound, else what is wrong with it. For a small pack read whole (the databases). With
    // unpacked given, a sound pack's records are left there by table index, for a caller that
    // need not unpack them twice.
    std::string CheckRecords(std::vector<std::vector<uint8_t>>* unpacked = nullptr);
    // The path the pack was opened from, for the log; empty when none is open.
    const std::string& GetPath() const { return m_strPath; }
    // What a ReadRecord result says of the record, for the log ("" for RES_OK).
    static const char* DescribeResult(int result);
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
    // ReadRecord's work, without noting a fault.
    int ReadChecked(const TableEntry* entry, void* dst, uint32_t capacity);
    bool IsEntry(const TableEntry* entry) const;
    // Reads the packed bytes at the stream's position and unpacks them into dst.
    int Unpack(uint32_t packed, uint32_t unpacked, void* dst);
    // The text of a damaged record, for GetFault and CheckRecords.
    std::string RecordFault(const TableEntry* entry, int result) const;

    std::string m_strPath;
    std::string m_strFault;
    int32_t m_nCount = 0;
    TableEntry* m_pTable = nullptr;
    CFileStream* m_pStream = nullptr;
    int32_t m_nMethod = 0;
    bool m_bKeepUnpacked = false;
    // Per table entry, its unpacked bytes once read while keeping; empty until then.
    std::vector<std::vector<uint8_t>> m_Kept;
};
