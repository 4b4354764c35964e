/*
 * Collects named records in memory and turns them into one pack image. AddRecord checks a record
 * and files it in a map under its name hash; Build walks that map, so the table comes out in the
 * hash order that lookups depend on. Build reserves the table, appends each packed record and
 * fills in its entry. PackData does the packing and hands LZMA records to LzmaRamCompress.
 */
#include "engine/ResFileWriter.h"

#include "engine/LzmaRam.h"
#include "engine/ResFile.h"

#include <climits>
#include <lzma.h>
#include <zlib.h>

namespace {

void PutLE32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 24));
}

void SetLE32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
    out[at + 2] = static_cast<uint8_t>(v >> 16);
    out[at + 3] = static_cast<uint8_t>(v >> 24);
}

} // namespace

bool CResFileWriter::AddRecord(const std::string& name, const std::vector<uint8_t>& data, std::string* error)
{
    if (name.empty()) {
        if (error)
            *error = "empty record name";
        return false;
    }
    if (data.size() > CResFile::MAX_RECORD_SIZE) {
        if (error)
            *error = "record " + name + " is too large";
        return false;
    }
    uint32_t hash = CResFile::ComputeHash(name.c_str());
    // The table stores hashes and no names, so two names with one hash would be the same record to
    // a lookup. ComputeHash folds case and slashes, so names that differ only in those are refused
    // here too.
    auto found = m_Records.find(hash);
    if (found != m_Records.end()) {
        if (error) {
            if (found->second.name == name)
                *error = "record " + name + " added twice";
            else
                *error = "records " + found->second.name + " and " + name + " have the same name hash";
        }
        return false;
    }
    m_Records.emplace(hash, Record{name, data});
    return true;
}

bool CResFileWriter::Build(std::vector<uint8_t>& out, std::string* error) const
{
    out.clear();
    if (m_nMethod < CResFile::METHOD_STORED || m_nMethod > CResFile::METHOD_LZMA) {
        if (error)
            *error = "unknown pack method " + std::to_string(m_nMethod);
        return false;
    }
    size_t count = m_Records.size();
    PutLE32(out, static_cast<uint32_t>(count));
    PutLE32(out, static_cast<uint32_t>(m_nMethod));
    size_t table = out.size();
    // Entries are filled in by index later, because an offset is known only once the data before
    // it is packed, and appending can move the buffer. With one stored record of 5 bytes the table
    // takes bytes 8 to 23, the record starts at 24 and the end offset is 24 + 4 + 5 = 33.
    out.resize(table + (count + 1) * CResFile::ENTRY_SIZE);

    size_t index = 0;
    std::vector<uint8_t> packed;
    for (const auto& [hash, record] : m_Records) {
        if (!PackData(m_nMethod, record.data, packed)) {
            if (error)
                *error = "cannot pack " + record.name;
            return false;
        }
        SetLE32(out, table + index * CResFile::ENTRY_SIZE, hash);
        SetLE32(out, table + index * CResFile::ENTRY_SIZE + 4, static_cast<uint32_t>(out.size()));
        PutLE32(out, static_cast<uint32_t>(record.data.size()));
        out.insert(out.end(), packed.begin(), packed.end());
        // Checked before this end becomes the next entry's offset or the end offset, because the
        // reader holds offsets as int32. On failure out keeps the part built so far.
        if (out.size() > INT32_MAX) {
            if (error)
                *error = "pack larger than 2 GB";
            return false;
        }
        ++index;
    }
    SetLE32(out, table + count * CResFile::ENTRY_SIZE, 0);
    SetLE32(out, table + count * CResFile::ENTRY_SIZE + 4, static_cast<uint32_t>(out.size()));
    return true;
}

bool CResFileWriter::PackData(int method, const std::vector<uint8_t>& data, std::vector<uint8_t>& packed)
{
    packed.clear();
    switch (method) {
    case CResFile::METHOD_STORED:
        packed = data;
        return true;
    case CResFile::METHOD_ZLIB: {
        // compressBound gives the worst case, so the output fits; compress2 then sets size to the
        // bytes used and the second resize drops the rest.
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        packed.resize(size);
        if (compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
            return false;
        packed.resize(size);
        return true;
    }
    case CResFile::METHOD_LZMA:
        return LzmaRamCompress(data, packed);
    default:
        return false;
    }
}

bool CResFileWriter::LzmaRamCompress(const std::vector<uint8_t>& data, std::vector<uint8_t>& block)
{
    block.clear();
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 6))
        return false;
    // The reader knows the size from the header; no end marker is written.
    options.ext_flags = 0;
    lzma_filter filters[2];
    filters[0].id = LZMA_FILTER_LZMA1EXT;
    filters[0].options = &options;
    filters[1].id = LZMA_VLI_UNKNOWN;
    filters[1].options = nullptr;

    block.resize(LZMA_RAM_HEADER_SIZE);
    block[LZMA_RAM_FILTER_OFFSET] = 0;
    if (lzma_properties_encode(&filters[0], block.data() + LZMA_RAM_PROPS_OFFSET) != LZMA_OK)
        return false;
    uint64_t size = data.size();
    // Low byte first: a size of 0x1234 is written as 34 12 and six zero bytes.
    for (int i = 0; i < 8; ++i)
        block[LZMA_RAM_SIZE_OFFSET + i] = static_cast<uint8_t>(size >> (8 * i));

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        return false;
    stream.next_in = data.data();
    stream.avail_in = data.size();
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) {
        size_t used = block.size();
        // Each pass adds room (165,536 bytes for 800,000 bytes of data) and then trims what the
        // encoder left unused, so the next pass continues right after the last byte written. Only
        // LZMA_STREAM_END counts as success.
        block.resize(used + 65536 + data.size() / 8);
        stream.next_out = block.data() + used;
        stream.avail_out = block.size() - used;
        ret = lzma_code(&stream, LZMA_FINISH);
        block.resize(block.size() - stream.avail_out);
    }
    lzma_end(&stream);
    return ret == LZMA_STREAM_END;
}
