/*
 * Measures fetching records by name from a pack, once per storage method. BenchPack builds the
 * pack in memory, writes it to a temporary file and opens that, all before the timed loop. Each
 * iteration then looks up, sizes and reads one record.
 */
#include "engine/ResFile.h"
#include "engine/ResFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A pack of 256 records of 8 KB of text-like data, written once per method.
class BenchPack {
public:
    explicit BenchPack(int method)
    {
        CResFileWriter writer(method);
        for (int i = 0; i < 256; ++i) {
            std::vector<uint8_t> data(8192);
            // 7 and 26 share no factor, so k steps through all 26 characters (0, 7, 14, 21, 2)
            // before repeating, and i shifts the start.
            for (size_t k = 0; k < data.size(); ++k)
                data[k] = static_cast<uint8_t>("goalvex pitch ball keeper "[(k * 7 + static_cast<size_t>(i)) % 26]);
            writer.AddRecord(Name(i), data, nullptr);
        }
        std::vector<uint8_t> bytes;
        writer.Build(bytes, nullptr);
        // A writable array, because mkstemp replaces the X's in place with the name it chose.
        char path[] = "/tmp/gvbench.XXXXXX";
        int fd = mkstemp(path);
        if (fd >= 0) {
            if (write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()))
                m_path = path;
            close(fd);
        }
        pack.Open(m_path.c_str());
    }
    ~BenchPack()
    {
        pack.Close();
        std::remove(m_path.c_str());
    }

    static std::string Name(int i) { return "Data/Record" + std::to_string(i) + ".bin"; }

    CResFile pack;

private:
    std::string m_path;
};

// Finding a record by name and unpacking it, as CMemoryStream(name) does.
void BM_ResFileLookupAndUnpack(benchmark::State& state)
{
    BenchPack bench(static_cast<int>(state.range(0)));
    std::vector<std::string> names;
    for (int i = 0; i < 256; ++i)
        names.push_back(BenchPack::Name(i));
    std::vector<uint8_t> buffer(8192);
    size_t next = 0;
    for (auto _ : state) {
        const CResFile::TableEntry* entry = bench.pack.FindRecord(names[next].c_str());
        uint32_t size = bench.pack.GetRecordSize(entry);
        int result = bench.pack.ReadRecord(entry, buffer.data(), size);
        benchmark::DoNotOptimize(result);
        // 37 is coprime to 256, so the walk 0, 37, up to 222, then 3 reaches every record before
        // one repeats.
        next = (next + 37) % names.size();
    }
    // Counts unpacked bytes, so the methods compare by output whatever their packed size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 8192);
}
BENCHMARK(BM_ResFileLookupAndUnpack)->Arg(CResFile::METHOD_STORED)->Arg(CResFile::METHOD_ZLIB)->Arg(CResFile::METHOD_LZMA);

} // namespace
