#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// CResFileWriter: builds a resource pack in the layout CResFile reads: the table sorted by the
// unsigned name hash, entry N holding the end offset, every record packed with the pack's one
// method. Used by the content tool and by tests; the game never writes packs.
class CResFileWriter {
public:
    explicit CResFileWriter(int method) : m_nMethod(method) {}

    // false (with a reason) when the name is empty, already present, or shares its hash with
    // another record: such names could not be told apart by the reader.
    bool AddRecord(const std::string& name, const std::vector<uint8_t>& data, std::string* error);
    // The whole pack file. false (with a reason) for an unknown method or a pack too large for
    // 32-bit offsets.
    bool Build(std::vector<uint8_t>& out, std::string* error) const;

    int GetMethod() const { return m_nMethod; }
    size_t GetRecordCount() const { return m_Records.size(); }

    // Packs one record's data with a method: the bytes that follow its unpacked size.
    static bool PackData(int method, const std::vector<uint8_t>& data, std::vector<uint8_t>& packed);
    // An LZMA block as LzmaRamDecompress reads it (filter 0, no end marker).
    static bool LzmaRamCompress(const std::vector<uint8_t>& data, std::vector<uint8_t>& block);

private:
    struct Record {
        std::string name;
        std::vector<uint8_t> data;
    };

    int m_nMethod;
    std::map<uint32_t, Record> m_Records; // by hash: the table order
};
