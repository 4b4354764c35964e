/*
 * Tests the resource pack from its writer to its readers: packs are built with the test helpers,
 * opened, read back, damaged and searched by name, and LZMA blocks go straight to their decoder.
 * The pack tests share one layout: an 8-byte header with record count and method, 8-byte entries
 * of name hash and offset, a closing entry with the end offset, then records that begin with a
 * 4-byte unpacked size. Damage is made by patching those fields at fixed offsets, so a change of
 * layout must be carried into the numbers here.
 */
#include "engine/LzmaRam.h"
#include "engine/MemoryStream.h"
#include "engine/ResFile.h"
#include "engine/ResFileWriter.h"
#include "engine/ResourceManager.h"
#include "support/TestFiles.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <lzma.h>
#include <random>

namespace {

using gvtest::Bytes;
using gvtest::PackRecords;
using gvtest::TempDir;

// Bytes that repeat every 251 places, because 7 and the prime 251 share no factor. The repetition
// makes them pack well, in contrast to Noise.
std::vector<uint8_t> Patterned(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i * 7) % 251);
    return v;
}

// The generator has a fixed seed and its sequence is set by the C++ standard, so the bytes are the
// same on each run while giving a packer nothing to shorten.
std::vector<uint8_t> Noise(size_t n)
{
    std::mt19937 random(12345);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<uint8_t>(random());
    return v;
}

// Stores the low byte first, as the pack does: 5000 is 0x1388 and becomes 88 13 00 00. The vector
// must already hold at + 4 bytes; nothing is grown here.
void SetLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The reverse of SetLE32. Each byte is widened to unsigned before its shift, since a plain uint8_t
// would become an int and a high byte of 0x80 or more would be shifted into the sign bit.
uint32_t GetLE32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(ResFileHash, FoldsCaseAndSlashesAndTakesBytesAsSigned)
{
    struct Case {
        const char* name;
        uint32_t hash;
    };
    // The hash multiplies by 31 and adds the next byte, so "ab" gives 97 * 31 + 98 = 3105. A slash
    // counts as a backslash, 92. The byte 0xE9 is -23 as a signed char, which wraps to 0xFFFFFFE9.
    const Case cases[] = {
        {"", 0u},
        {"a", 97u},
        {"A", 97u},
        {"ab", 97u * 31 + 98},
        {"/", 92u},
        {"\\", 92u},
        {"\xE9", 0xFFFFFFE9u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CResFile::ComputeHash(c.name), c.hash) << c.name;
    EXPECT_EQ(CResFile::ComputeHash("Text/A.lang"), CResFile::ComputeHash("text\\a.lang"));
    // The arithmetic wraps at 32 bits.
    std::string longName(200, 'z');
    // An unsigned sum wraps by definition, so this loop is a valid yardstick for 200 letters. The
    // letter z needs no folding and is positive whether or not char is signed.
    uint32_t h = 0;
    for (char c : longName)
        h = h * 31 + static_cast<uint32_t>(c);
    EXPECT_EQ(CResFile::ComputeHash(longName.c_str()), h);
}

// Runs its tests once per packing method, the parameter being the method number. The directory
// must be declared before the path, whose initialiser uses it. The records cover a short text,
// data that packs well, data that does not, and an empty record.
class PackMethod : public ::testing::TestWithParam<int> {
protected:
    TempDir dir;
    std::string path = dir.File("test.pak");
    const PackRecords records = {
        {"text\\a.lang", Bytes("hello pack")},
        {"big.bin", Patterned(100000)},
        {"noise.bin", Noise(5000)},
        {"empty.bin", {}},
    };
};

TEST_P(PackMethod, RecordsAreFoundByFoldedNameAndUnpackedWhole)
{
    ASSERT_TRUE(gvtest::WritePack(path, GetParam(), records));
    CResFile pack;
    ASSERT_EQ(pack.Open(path.c_str()), 1);
    EXPECT_EQ(pack.GetRecordCount(), 4);
    EXPECT_EQ(pack.GetMethod(), GetParam());

    EXPECT_EQ(pack.FindRecord("TEXT/A.LANG"), pack.FindRecord("text\\a.lang"));
    for (const auto& [name, data] : records) {
        const CResFile::TableEntry* entry = pack.FindRecord(name.c_str());
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_EQ(pack.GetRecordSize(entry), data.size()) << name;
        // One spare byte filled with 0xCD stands behind the record's room, so a write past the end
        // is caught by the check below. It also gives the empty record a real buffer to point to.
        std::vector<uint8_t> out(data.size() + 1, 0xCD);
        ASSERT_EQ(pack.ReadRecord(entry, out.data(), static_cast<uint32_t>(data.size())), RES_OK) << name;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin())) << name;
        EXPECT_EQ(out.back(), 0xCD) << name << ": wrote past the record";
    }
    EXPECT_EQ(pack.FindRecord("missing.bin"), nullptr);
    EXPECT_EQ(pack.FindRecord(nullptr), nullptr);
}

TEST_P(PackMethod, ABufferOneByteShortReadsNothing)
{
    ASSERT_TRUE(gvtest::WritePack(path, GetParam(), records));
    CResFile pack;
    ASSERT_EQ(pack.Open(path.c_str()), 1);
    const CResFile::TableEntry* entry = pack.FindRecord("big.bin");
    ASSERT_NE(entry, nullptr);
    // The buffer really has 100000 bytes and only the stated capacity is one short, so a partial
    // or full write would land in owned memory and be seen by the loop.
    std::vector<uint8_t> out(100000, 0xCD);
    EXPECT_EQ(pack.ReadRecord(entry, out.data(), 99999), RES_ERR_CAPACITY);
    for (uint8_t b : out)
        ASSERT_EQ(b, 0xCD);
}

TEST_P(PackMethod, IncompressibleRecordsUnpackIntoABufferOfTheirOwnSize)
{
    ASSERT_TRUE(gvtest::WritePack(path, GetParam(), records));
    CResFile pack;
    ASSERT_EQ(pack.Open(path.c_str()), 1);
    const CResFile::TableEntry* entry = pack.FindRecord("noise.bin");
    ASSERT_NE(entry, nullptr);
    // A packed record counts its 4-byte size field, which is taken off before comparing. Stored
    // data is left out because it stays at exactly 5000 bytes and does not grow.
    if (GetParam() != CResFile::METHOD_STORED) {
        EXPECT_GT(pack.GetRecordPackedSize(entry) - 4, 5000u) << "the case needs data that packing grows";
    }
    // The packed form is longer than this buffer, so unpacking has to work without using the
    // output as room for the packed bytes.
    std::vector<uint8_t> out(5000);
    ASSERT_EQ(pack.ReadRecord(entry, out.data(), 5000), RES_OK);
    EXPECT_EQ(out, records.at("noise.bin"));
}

TEST_P(PackMethod, KeptRecordsReadAsUnpackedAndGoWithThePack)
{
    ASSERT_TRUE(gvtest::WritePack(path, GetParam(), records));
    CResFile pack;
    ASSERT_EQ(pack.Open(path.c_str()), 1);
    pack.KeepUnpacked(true);
    // An ASSERT that fails in here leaves the lambda and not the test, so later rounds still run;
    // the round's name in the message tells them apart.
    auto readAll = [&pack](const PackRecords& expected, const char* round) {
        for (const auto& [name, data] : expected) {
            const CResFile::TableEntry* entry = pack.FindRecord(name.c_str());
            ASSERT_NE(entry, nullptr) << name;
            std::vector<uint8_t> out(data.size() + 1, 0xCD);
            ASSERT_EQ(pack.ReadRecord(entry, out.data(), static_cast<uint32_t>(data.size())), RES_OK)
                << round << " " << name;
            EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin())) << round << " " << name;
            EXPECT_EQ(out.back(), 0xCD) << round << " " << name << ": wrote past the record";
        }
    };
    // The first round has to unpack, and the second asks for the same records again with keeping
    // switched on; both must give the same bytes.
    readAll(records, "unpacked");
    readAll(records, "kept");
    // A kept record still needs room for all of it.
    std::vector<uint8_t> shortBuffer(100000, 0xCD);
    EXPECT_EQ(pack.ReadRecord(pack.FindRecord("big.bin"), shortBuffer.data(), 99999), RES_ERR_CAPACITY);
    EXPECT_EQ(shortBuffer, std::vector<uint8_t>(100000, 0xCD));

    // Another pack opened on the same object: the same names, other bytes of the same sizes.
    PackRecords other;
    // XOR with 0x5A changes each byte but no size or name. A copy kept from the first pack would
    // therefore pass the size checks and be given away by its contents.
    for (const auto& [name, data] : records) {
        std::vector<uint8_t> changed = data;
        for (uint8_t& b : changed)
            b = static_cast<uint8_t>(b ^ 0x5A);
        other[name] = changed;
    }
    const std::string otherPath = dir.File("other.pak");
    ASSERT_TRUE(gvtest::WritePack(otherPath, GetParam(), other));
    // The second pack is opened without a Close in between, so Open itself has to drop what was
    // kept from the first.
    ASSERT_EQ(pack.Open(otherPath.c_str()), 1);
    pack.KeepUnpacked(true);
    readAll(other, "other pack");
}

// Turns the method number into the suffix of the test's name. The number indexes the array
// directly, so the names must stay in method order and a new method needs its own entry here.
std::string MethodName(const ::testing::TestParamInfo<int>& info)
{
    const char* names[] = {"Stored", "Zlib", "Lzma"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Methods, PackMethod, ::testing::Values(0, 1, 2), MethodName);

TEST(ResFile, AnEmptyPackFindsNothing)
{
    TempDir dir;
    std::string path = dir.File("empty.pak");
    ASSERT_TRUE(gvtest::WritePack(path, CResFile::METHOD_LZMA, {}));
    std::vector<uint8_t> bytes;
    gvtest::ReadFileBytes(path, bytes);
    // The 8-byte header and the closing entry of 8 bytes remain even without records. That entry
    // must not be found as a record, whatever name is asked for.
    EXPECT_EQ(bytes.size(), 16u);
    CResFile pack;
    ASSERT_EQ(pack.Open(path.c_str()), 1);
    EXPECT_EQ(pack.GetRecordCount(), 0);
    EXPECT_EQ(pack.FindRecord(""), nullptr);
    EXPECT_EQ(pack.FindRecord("anything"), nullptr);
}

// Each damaged copy of a small pack must be refused by Open itself, before a record is read, and
// must leave the object with nothing to find.
TEST(ResFile, UnsoundTablesAreRefused)
{
    // A valid two-record pack: header 8, table 3 x 8 = 24, records from offset 32.
    const std::vector<uint8_t> valid =
        gvtest::BuildPack(CResFile::METHOD_STORED, {{"a", Bytes("xyz")}, {"b", Bytes("0123456789")}});
    // Each record is its 4-byte size plus its data: 4 + 3 = 7 and 4 + 10 = 14, 53 bytes in total.
    ASSERT_EQ(valid.size(), 32u + 7 + 14);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The offset fields sit at 12 for "a", 20 for "b" and 28 for the end, holding 32, 39 and 53.
    // Moving b's offset to 31 puts it before a; moving it to 34 leaves a with 2 bytes, too few for
    // its size field. A count of 0x7FFFFFFF needs 0x80000000 entries, and times 8 that is 0 in 32
    // bits, so the table's size has to be worked out in a wider type.
    const Case cases[] = {
        {"file shorter than the header", [](std::vector<uint8_t>& b) { b.resize(6); }},
        {"negative count", [](std::vector<uint8_t>& b) { SetLE32(b, 0, 0xFFFFFFFFu); }},
        {"count larger than the file", [](std::vector<uint8_t>& b) { SetLE32(b, 0, 0x10000000u); }},
        {"count at the 32-bit limit", [](std::vector<uint8_t>& b) { SetLE32(b, 0, 0x7FFFFFFFu); }},
        {"table cut short", [](std::vector<uint8_t>& b) { b.resize(28); }},
        {"record beyond the file", [](std::vector<uint8_t>& b) { SetLE32(b, 12, 5000); }},
        {"record inside the table", [](std::vector<uint8_t>& b) { SetLE32(b, 12, 16); }},
        {"negative offset", [](std::vector<uint8_t>& b) { SetLE32(b, 12, 0x80000000u); }},
        {"end offset beyond the file", [](std::vector<uint8_t>& b) { SetLE32(b, 28, GetLE32(b, 28) + 1); }},
        {"records out of order", [](std::vector<uint8_t>& b) { SetLE32(b, 20, GetLE32(b, 12) - 1); }},
        {"record too short for its size field", [](std::vector<uint8_t>& b) { SetLE32(b, 20, GetLE32(b, 12) + 2); }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = valid;
        c.damage(bytes);
        std::string path = dir.File("bad.pak");
        ASSERT_TRUE(gvtest::WriteFileBytes(path, bytes));
        CResFile pack;
        EXPECT_EQ(pack.Open(path.c_str()), 0) << c.what;
        EXPECT_EQ(pack.FindRecord("a"), nullptr) << c.what;
    }
    // The undamaged bytes must open, which shows that the refusals above come from the damage and
    // not from the pack they started with.
    std::string path = dir.File("good.pak");
    ASSERT_TRUE(gvtest::WriteFileBytes(path, valid));
    CResFile pack;
    EXPECT_EQ(pack.Open(path.c_str()), 1);
    EXPECT_EQ(pack.Open(dir.File("missing.pak").c_str()), 0);
}

// The tables here are sound, so Open succeeds and the damage has to be found when the record is
// read. Even an unknown method in the header is reported at that point, with its own error code.
TEST(ResFile, DamagedRecordsAreReportedNotReturnedAsData)
{
    const std::vector<uint8_t> text = Patterned(3000);
    struct Case {
        const char* what;
        int method;
        std::function<void(std::vector<uint8_t>&, size_t record)> damage;
        int expected;
    };
    // record: offset of the record's size field.
    const Case cases[] = {
        {"stored size differs from the data", 0, [](auto& b, size_t r) { SetLE32(b, r, 2999); }, RES_ERR_DATA},
        {"zlib data damaged", 1, [](auto& b, size_t r) { b[r + 10] ^= 0x55; b[r + 11] ^= 0x55; }, RES_ERR_DATA},
        {"zlib size larger than the data", 1, [](auto& b, size_t r) { SetLE32(b, r, 3100); }, RES_ERR_DATA},
        {"lzma size larger than the data", 2, [](auto& b, size_t r) { SetLE32(b, r, 3100); }, RES_ERR_DATA},
        {"lzma filter byte 2", 2, [](auto& b, size_t r) { b[r + 4] = 2; }, RES_ERR_DATA},
        {"lzma properties invalid", 2, [](auto& b, size_t r) { b[r + 5] = 250; }, RES_ERR_DATA},
        {"size field absurd", 2, [](auto& b, size_t r) { SetLE32(b, r, 0xFFFFFFF0u); }, RES_ERR_DATA},
        {"unknown method", 1, [](auto& b, size_t) { SetLE32(b, 4, 7); }, RES_ERR_METHOD},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = gvtest::BuildPack(c.method, {{"r", text}});
        // Entry 0 keeps its offset at byte 12; with one record and the closing entry it is 8 + 2 *
        // 8 = 24. The packed data begins 4 bytes after that, which is where the LZMA cases patch
        // the filter byte and, next to it, the properties.
        size_t record = GetLE32(bytes, 12);
        c.damage(bytes, record);
        std::string path = dir.File("damaged.pak");
        ASSERT_TRUE(gvtest::WriteFileBytes(path, bytes));
        CResFile pack;
        ASSERT_EQ(pack.Open(path.c_str()), 1) << c.what;
        const CResFile::TableEntry* entry = pack.FindRecord("r");
        ASSERT_NE(entry, nullptr) << c.what;
        // 4096 bytes have room for the false sizes 2999 and 3100, so those cases cannot end in a
        // capacity error. The absurd size does not fit, yet it must be reported as damage too.
        std::vector<uint8_t> out(4096);
        EXPECT_EQ(pack.GetFault(), "") << c.what;
        EXPECT_EQ(pack.ReadRecord(entry, out.data(), 4096), c.expected) << c.what;
        // The read notes the damage for whoever asks whether what it read was sound; the whole-pack
        // check finds the same record.
        EXPECT_NE(pack.GetFault(), "") << c.what;
        EXPECT_EQ(pack.CheckRecords(), pack.GetFault()) << c.what;
    }
}

// For each method the same path is rewritten with one kind of fault at a time. Open accepts all of
// these packs; CheckTable and CheckRecords are what tell them apart.
TEST(ResFile, TheWholePackCheckNamesTheFirstRecordThatIsNotSound)
{
    // One-letter names hash to their own codes, 97 to 100, so the table order is a, b, c, d and
    // record 2 is "c".
    const PackRecords records = {{"a", Patterned(500)}, {"b", Noise(700)}, {"c", Patterned(3000)}, {"d", {}}};
    TempDir dir;
    const std::string path = dir.File("whole.pak");
    for (int method = CResFile::METHOD_STORED; method <= CResFile::METHOD_LZMA; ++method) {
        SCOPED_TRACE(method);
        const std::vector<uint8_t> sound = gvtest::BuildPack(method, records);
        ASSERT_TRUE(gvtest::WriteFileBytes(path, sound));
        CResFile pack;
        ASSERT_EQ(pack.Open(path.c_str()), 1);
        EXPECT_EQ(pack.GetPath(), path);
        EXPECT_EQ(pack.CheckTable(), "");
        EXPECT_EQ(pack.CheckRecords(), "");
        // Kept copies are left alone by the check.
        pack.KeepUnpacked(true);
        std::vector<uint8_t> out(3000);
        ASSERT_EQ(pack.ReadRecord(pack.FindRecord("c"), out.data(), 3000), RES_OK);
        EXPECT_EQ(pack.CheckRecords(), "");
        pack.Close();

        // Bytes past the last record: the table and the file disagree on where the pack ends.
        std::vector<uint8_t> extended = sound;
        extended.insert(extended.end(), 16, 0);
        ASSERT_TRUE(gvtest::WriteFileBytes(path, extended));
        ASSERT_EQ(pack.Open(path.c_str()), 1);
        EXPECT_EQ(pack.CheckTable(), "it has 16 bytes past its last record");
        // A fault in the table is what the record check reports as well, in the same words.
        EXPECT_EQ(pack.CheckRecords(), pack.CheckTable());
        pack.Close();

        // Two names' hashes swapped: the lookup by halving would miss them.
        std::vector<uint8_t> swapped = sound;
        // Only the hashes trade places, not the offsets. The table then reads 98, 97, 99, 100, and
        // the first entry lower than the one before it is record 1, counted from 0.
        const uint32_t first = GetLE32(swapped, 8), second = GetLE32(swapped, 16);
        SetLE32(swapped, 8, second);
        SetLE32(swapped, 16, first);
        ASSERT_TRUE(gvtest::WriteFileBytes(path, swapped));
        ASSERT_EQ(pack.Open(path.c_str()), 1);
        EXPECT_EQ(pack.CheckTable(), "its table is out of name order at record 1");
        EXPECT_EQ(pack.CheckRecords(), pack.CheckTable());
        pack.Close();

        // The third record in table order claims more bytes than it unpacks to.
        std::vector<uint8_t> damaged = sound;
        // Entry 2 starts at 8 + 2 * 8 = 24 and its offset field is 4 bytes further on, at 28. The
        // record's size field is then raised from 3000 to 3009.
        const size_t third = GetLE32(damaged, 8 + 2 * 8 + 4);
        SetLE32(damaged, third, GetLE32(damaged, third) + 9);
        ASSERT_TRUE(gvtest::WriteFileBytes(path, damaged));
        ASSERT_EQ(pack.Open(path.c_str()), 1);
        const std::string fault = pack.CheckRecords();
        EXPECT_EQ(fault.rfind("record 2 of 4 (name hash ", 0), 0u) << fault;
        EXPECT_NE(fault.find("is damaged"), std::string::npos) << fault;
        // The table is sound; reading the record for use finds the same fault. A buffer too
        // small is the caller's fault, not the pack's.
        EXPECT_EQ(pack.CheckTable(), "");
        EXPECT_EQ(pack.GetFault(), "") << "the whole-pack check leaves the reads' fault alone";
        const CResFile::TableEntry* damagedEntry = pack.GetEntry(2);
        std::vector<uint8_t> room(1);
        EXPECT_EQ(pack.ReadRecord(damagedEntry, room.data(), 1), RES_ERR_CAPACITY);
        EXPECT_EQ(pack.GetFault(), "");
        // Large enough for the claimed 3009 bytes, so the read gets past the capacity check and
        // meets the damage itself.
        room.resize(8192);
        EXPECT_NE(pack.ReadRecord(damagedEntry, room.data(), 8192), RES_OK);
        EXPECT_EQ(pack.GetFault(), fault);
        // Closing clears both the noted fault and the path, so neither can be taken for the next
        // pack's.
        pack.Close();
        EXPECT_EQ(pack.GetFault(), "");
        EXPECT_EQ(pack.GetPath(), "");
    }
}

// An entry is a pointer into the table of the pack that found it. Both packs hold the same name
// with data of the same size, so the pointer's origin is the one thing that can give the mistake
// away.
TEST(ResFile, EntriesOfAnotherPackAreRefused)
{
    TempDir dir;
    ASSERT_TRUE(gvtest::WritePack(dir.File("one.pak"), 0, {{"a", Bytes("1")}}));
    ASSERT_TRUE(gvtest::WritePack(dir.File("two.pak"), 0, {{"a", Bytes("2")}}));
    CResFile one, two;
    ASSERT_EQ(one.Open(dir.File("one.pak").c_str()), 1);
    ASSERT_EQ(two.Open(dir.File("two.pak").c_str()), 1);
    char out[4];
    EXPECT_EQ(one.ReadRecord(two.FindRecord("a"), out, 4), RES_ERR_ARGUMENT);
    EXPECT_EQ(one.GetRecordSize(two.FindRecord("a")), 0u);
    one.Close();
    EXPECT_EQ(one.FindRecord("a"), nullptr);
}

// A block as another LZMA producer may make it: with an end marker after the data.
std::vector<uint8_t> BlockWithEndMarker(const std::vector<uint8_t>& data)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 1);
    // liblzma reads the filter list until it meets LZMA_VLI_UNKNOWN, so the second element is
    // required.
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // The extra 1024 bytes leave room for the end marker and for data that grows when packed.
    std::vector<uint8_t> block(LZMA_RAM_HEADER_SIZE + data.size() + 1024);
    block[0] = 1; // an x86-filtered payload decodes as it stands
    // The header is 1 filter byte, 5 bytes of properties at 1 to 5, and the unpacked size as 8
    // little-endian bytes at 6 to 13.
    lzma_properties_encode(&filters[0], block.data() + 1);
    for (int i = 0; i < 8; ++i)
        block[6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(data.size()) >> (8 * i));
    size_t written = 0;
    lzma_raw_buffer_encode(filters, nullptr, data.data(), data.size(), block.data() + LZMA_RAM_HEADER_SIZE, &written,
                           block.size() - LZMA_RAM_HEADER_SIZE);
    block.resize(LZMA_RAM_HEADER_SIZE + written);
    return block;
}

TEST(LzmaRam, DecodesBlocksWithAndWithoutEndMarker)
{
    const std::vector<uint8_t> data = Patterned(20000);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(CResFileWriter::LzmaRamCompress(data, plain));
    for (const std::vector<uint8_t>& block : {plain, BlockWithEndMarker(data)}) {
        // Exactly the size of the data: the plain block must stop when the buffer is full, and the
        // marked one must accept its end marker with no room left.
        std::vector<uint8_t> out(data.size());
        uint32_t produced = 0;
        ASSERT_EQ(LzmaRamDecompress(block.data(), static_cast<uint32_t>(block.size()), out.data(),
                                    static_cast<uint32_t>(out.size()), &produced),
                  0);
        EXPECT_EQ(produced, data.size());
        EXPECT_EQ(out, data);
    }
    // With an end marker, a larger buffer shows where the data ends.
    std::vector<uint8_t> marked = BlockWithEndMarker(data);
    // With 100 bytes to spare the buffer cannot end the decoding, so a count of 20000 has to come
    // from the marker.
    std::vector<uint8_t> out(data.size() + 100);
    uint32_t produced = 0;
    ASSERT_EQ(LzmaRamDecompress(marked.data(), static_cast<uint32_t>(marked.size()), out.data(),
                                static_cast<uint32_t>(out.size()), &produced),
              0);
    EXPECT_EQ(produced, data.size());
}

TEST(LzmaRam, BadBlocksAreErrors)
{
    const std::vector<uint8_t> data = Patterned(5000);
    std::vector<uint8_t> block;
    ASSERT_TRUE(CResFileWriter::LzmaRamCompress(data, block));
    std::vector<uint8_t> out(data.size());
    // The size is passed apart from the vector, so a block can be presented as shorter than it is
    // without copying it. The decoder answers 0 for success and 1 for an error.
    auto decode = [&](const std::vector<uint8_t>& b, uint32_t size) {
        uint32_t produced = 0;
        return LzmaRamDecompress(b.data(), size, out.data(), static_cast<uint32_t>(out.size()), &produced);
    };
    EXPECT_EQ(decode(block, 13), 1) << "13 bytes or less";
    EXPECT_EQ(decode(block, static_cast<uint32_t>(block.size()) - 20), 1) << "truncated stream";
    std::vector<uint8_t> filtered = block;
    filtered[0] = 2;
    EXPECT_EQ(decode(filtered, static_cast<uint32_t>(filtered.size())), 1) << "filter 2";
    // The size field is not the decoder's business: an upper half set still decodes.
    std::vector<uint8_t> wide = block;
    // Byte 13 is the top byte of the 8-byte size field. The decoder goes by the room it is given,
    // while LzmaRamGetUncompressedSize, tested below, refuses such a size.
    wide[13] = 1;
    EXPECT_EQ(decode(wide, static_cast<uint32_t>(wide.size())), 0);
    EXPECT_EQ(out, data);
}

TEST(LzmaRam, UncompressedSizeNeeds32Bits)
{
    std::vector<uint8_t> block(LZMA_RAM_HEADER_SIZE + 4);
    // The rest of the block is zero, so the upper half of the size at bytes 10 to 13 is 0 and the
    // value fits 32 bits.
    SetLE32(block, 6, 123456);
    uint32_t size = 0;
    EXPECT_EQ(LzmaRamGetUncompressedSize(block.data(), static_cast<uint32_t>(block.size()), &size), 0);
    EXPECT_EQ(size, 123456u);
    EXPECT_EQ(LzmaRamGetUncompressedSize(block.data(), 13, &size), 1);
    // Sets the lowest byte of the upper half, which makes the size 2^32 + 123456 and thus too
    // large for the 32-bit result.
    block[10] = 1;
    EXPECT_EQ(LzmaRamGetUncompressedSize(block.data(), static_cast<uint32_t>(block.size()), &size), 1);
}

// A pack stores name hashes and not names, so two names with one hash could not be told apart on
// lookup. The writer refuses the second at AddRecord, with a different message for a repeated name
// than for a mere clash of hashes.
TEST(ResFileWriter, RefusesNamesItCouldNotTellApart)
{
    CResFileWriter writer(CResFile::METHOD_STORED);
    std::string error;
    EXPECT_TRUE(writer.AddRecord("Dir/File.bin", Bytes("1"), &error));
    EXPECT_FALSE(writer.AddRecord("Dir/File.bin", Bytes("2"), &error));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
    EXPECT_FALSE(writer.AddRecord("dir\\file.BIN", Bytes("3"), &error));
    EXPECT_NE(error.find("same name hash"), std::string::npos) << error;
    // Different names with one hash: 98 * 31 + 33 = 97 * 31 + 64.
    ASSERT_EQ(CResFile::ComputeHash("b!"), CResFile::ComputeHash("a@"));
    EXPECT_TRUE(writer.AddRecord("b!", Bytes("4"), &error));
    EXPECT_FALSE(writer.AddRecord("a@", Bytes("5"), &error));
    EXPECT_FALSE(writer.AddRecord("", Bytes("6"), &error));
    // The refused names leave nothing behind; "Dir/File.bin" and "b!" are the two that count.
    EXPECT_EQ(writer.GetRecordCount(), 2u);
    std::vector<uint8_t> pack;
    // The constructor takes a method number it does not know, and the refusal comes from Build.
    EXPECT_FALSE(CResFileWriter(9).Build(pack, &error));
}

// Lookup halves the table, so writer and reader must agree on the order. Taken as signed,
// 0xFFFFFFE9 would be -23 and sort first; here it has to come last.
TEST(ResFileWriter, TableIsSortedByUnsignedHash)
{
    // "\xE9" hashes above every plain ASCII name as an unsigned number.
    std::vector<uint8_t> bytes =
        gvtest::BuildPack(CResFile::METHOD_STORED, {{"\xE9", Bytes("1")}, {"b", Bytes("2")}, {"a", Bytes("3")}});
    ASSERT_EQ(GetLE32(bytes, 0), 3u);
    EXPECT_EQ(GetLE32(bytes, 8), 97u);
    EXPECT_EQ(GetLE32(bytes, 16), 98u);
    EXPECT_EQ(GetLE32(bytes, 24), 0xFFFFFFE9u);
    // The closing entry is number 3, at 8 + 3 * 8 = 32, and its offset field is at 36.
    EXPECT_EQ(GetLE32(bytes, 36), bytes.size()) << "entry N holds the end offset";
}

// Three open packs, one per packing method, with names that overlap on purpose: "shared.txt" is in
// game and db, "d.txt" in db and online. Their contents differ, so the bytes show which pack
// answered. The directory is declared first and so outlives the open packs.
class ResourceLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gvtest::WritePack(dir.File("game.pak"), 2, {{"shared.txt", Bytes("game")}, {"g.txt", Bytes("G")}}));
        ASSERT_TRUE(gvtest::WritePack(dir.File("db.pak"), 1, {{"shared.txt", Bytes("db")}, {"d.txt", Bytes("D")}}));
        ASSERT_TRUE(gvtest::WritePack(dir.File("online.pak"), 0, {{"o.txt", Bytes("O")}, {"d.txt", Bytes("online")}}));
        ASSERT_EQ(game.Open(dir.File("game.pak").c_str()), 1);
        ASSERT_EQ(db.Open(dir.File("db.pak").c_str()), 1);
        ASSERT_EQ(online.Open(dir.File("online.pak").c_str()), 1);
    }

    TempDir dir;
    CResFile game, db, online;
};

TEST_F(ResourceLookup, SlotsAreFilledInOrderWithinTheGivenCount)
{
    CResourceManager manager;
    manager.AddResFile(&db, 1);   // the game pack is missing: the database pack takes slot 0
    manager.AddResFile(&db, 2);   // already there
    manager.AddResFile(&game, 1); // no free slot among the first one
    EXPECT_EQ(manager.GetResFile(0), &db);
    EXPECT_EQ(manager.GetResFile(1), nullptr);
    // The count limits the slots that may be filled, and the lowest free one is taken. With 3
    // allowed, slot 0 is occupied and game goes to slot 1.
    manager.AddResFile(&game, 3);
    EXPECT_EQ(manager.GetResFile(1), &game);
    manager.RemoveResFile(&db);
    // Removal leaves a gap and does not move game down, so the other packs keep their place in the
    // search order until the next pack added fills the gap.
    EXPECT_EQ(manager.GetResFile(0), nullptr);
    manager.AddResFile(&online, 3);
    EXPECT_EQ(manager.GetResFile(0), &online);
}

TEST_F(ResourceLookup, TheFirstPackThatHasTheNameWins)
{
    CResourceManager manager;
    manager.AddResFile(&game, 1);
    manager.AddResFile(&db, 2);
    const CResFile::TableEntry* entry = nullptr;
    CResFile* pack = nullptr;
    // Starts at a value no record can have, so the checks show that the search wrote it.
    int size = -1;
    EXPECT_EQ(manager.FindRecord("SHARED.TXT", &entry, &pack, size, 2), 1);
    EXPECT_EQ(pack, &game);
    // The size is that of the unpacked text "game", although this pack is LZMA-packed.
    EXPECT_EQ(size, 4);
    EXPECT_EQ(manager.FindRecord("d.txt", &entry, &pack, size, 2), 1);
    EXPECT_EQ(pack, &db);
    // The last argument is the number of slots to search. A miss also clears the three results, so
    // nothing of the earlier hit in db remains.
    EXPECT_EQ(manager.FindRecord("d.txt", &entry, &pack, size, 1), 0) << "only the first slot searched";
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(pack, nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(ResourceLookup, MemoryStreamsSearchGamePacksThenOnlinePacksThenDisk)
{
    gvtest::GamePacks packs;
    packs.Manager().AddResFile(&game, 1);
    packs.Manager().AddResFile(&db, 2);
    CResourceManager onlineManager;
    onlineManager.AddResFile(&online, 3);

    // A stream without a buffer must report length 0, since the empty literal put in its place has
    // no bytes to copy. Missing names and empty records both come out as an empty string.
    auto text = [](const char* name) {
        CMemoryStream stream(name);
        return std::string(stream.GetBuffer() ? stream.GetBuffer() : "", static_cast<size_t>(stream.GetLength()));
    };
    std::string diskName = dir.File("loose.txt");
    ASSERT_TRUE(gvtest::WriteFileBytes(diskName, Bytes("from disk")));

    EXPECT_EQ(text("shared.txt"), "game");
    EXPECT_EQ(text("d.txt"), "D");
    EXPECT_EQ(text("o.txt"), "") << "online packs are searched only while registered";
    SetOnlineResourceManager(&onlineManager);
    EXPECT_EQ(text("o.txt"), "O");
    // The online pack has this name too, with other contents, but the game packs are asked first.
    EXPECT_EQ(text("d.txt"), "D");
    // The registration is global and points to a local manager, so it is withdrawn before that
    // goes out of scope. The checks in between are EXPECTs, which do not leave the test early.
    SetOnlineResourceManager(nullptr);
    EXPECT_EQ(text(diskName.c_str()), "from disk");
    EXPECT_EQ(text(dir.File("missing.txt").c_str()), "");
}

TEST_F(ResourceLookup, ADamagedRecordGivesAnEmptyStream)
{
    std::vector<uint8_t> bytes = gvtest::BuildPack(1, {{"r.txt", Patterned(500)}});
    // Byte 12 of the file gives the record's offset; 8 bytes on, past the size field and the first
    // 4 bytes of zlib data, one byte is inverted. The table stays sound, so the pack can still be
    // added.
    bytes[GetLE32(bytes, 12) + 8] ^= 0xFF;
    ASSERT_TRUE(gvtest::WriteFileBytes(dir.File("bad.pak"), bytes));
    gvtest::GamePacks packs;
    ASSERT_TRUE(packs.Add(dir.File("bad.pak")));
    CMemoryStream stream("r.txt");
    // The stream is found by name but fails to unpack, and it shows that as length 0 instead of
    // handing out partly unpacked bytes.
    EXPECT_EQ(stream.GetLength(), 0);
}

} // namespace
