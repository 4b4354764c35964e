/*
 * Runs the typed reads and writes of CStream against a memory stream and two file streams, then
 * checks growth, positions and block tracking of CMemoryStream alone. The shared tests take a
 * StreamKind, whose open function gives a stream over known bytes and whose finish function hands
 * the resulting bytes back for comparison. Because the expected bytes are the same for every kind,
 * a difference in byte order between the streams fails under the name of the kind at fault. The
 * later tests build their streams directly, as they look at the buffer and the list of written
 * blocks, which they reach through CMemoryStream.
 */
#include "engine/FileStream.h"
#include "engine/MemoryStream.h"
#include "engine/RawFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using gvtest::TempDir;

// The three kinds of stream behind the one interface: typed reads and writes must agree.
struct StreamKind {
    // Also becomes the suffix of the test name, so it must be made of letters, digits or
    // underscores and be unique among the kinds.
    const char* name;
    // A stream positioned at 0 over the given bytes.
    std::function<std::unique_ptr<CStream>(TempDir&, const std::vector<uint8_t>&)> open;
    // Closes the stream and returns the bytes it holds.
    std::function<std::vector<uint8_t>(std::unique_ptr<CStream>&, TempDir&)> finish;
};

// GoogleTest finds this through the argument's namespace and prints the name on a failure instead
// of dumping the struct's bytes.
void PrintTo(const StreamKind& kind, std::ostream* os)
{
    *os << kind.name;
}

// Puts the bytes on disk before opening them. A failed open comes back as null, which the tests
// stop on with ASSERT_TRUE before using the stream.
std::unique_ptr<CStream> OpenFile(TempDir& dir, const char* name, const std::vector<uint8_t>& bytes)
{
    gvtest::WriteFileBytes(dir.File(name), bytes);
    auto stream = std::make_unique<CFileStream>();
    if (!stream->Open(dir.File(name).c_str(), FILE_OPEN_READWRITE))
        return nullptr;
    return stream;
}

std::vector<uint8_t> CloseFile(std::unique_ptr<CStream>& stream, TempDir& dir, const char* name)
{
    // The file is read only after Close, so that the comparison does not miss bytes the stream may
    // still be holding.
    stream->Close();
    std::vector<uint8_t> bytes;
    gvtest::ReadFileBytes(dir.File(name), bytes);
    return bytes;
}

const StreamKind kKinds[] = {
    {"Memory",
     [](TempDir&, const std::vector<uint8_t>& bytes) -> std::unique_ptr<CStream> {
         // The stream starts at the size of the data, so an empty vector gives a stream of length
         // 0 and the write test then makes it grow with its writes. The write moves the position
         // to the end, hence the rewind.
         auto stream = std::make_unique<CMemoryStream>(static_cast<int32_t>(bytes.size()));
         stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
         stream->SetPosition(0);
         return stream;
     },
     [](std::unique_ptr<CStream>& stream, TempDir&) {
         // The cast holds because this kind's open function creates a CMemoryStream. The bytes are
         // copied out while the stream is alive, since the buffer belongs to it.
         auto* memory = static_cast<CMemoryStream*>(stream.get());
         return std::vector<uint8_t>(memory->GetBuffer(), memory->GetBuffer() + memory->GetLength());
     }},
    {"SaveFile",
     [](TempDir& dir, const std::vector<uint8_t>& bytes) { return OpenFile(dir, "gvb_trophy.sav", bytes); },
     [](std::unique_ptr<CStream>& stream, TempDir& dir) { return CloseFile(stream, dir, "gvb_trophy.sav"); }},
    {"PlainFile",
     [](TempDir& dir, const std::vector<uint8_t>& bytes) { return OpenFile(dir, "plain.bin", bytes); },
     [](std::unique_ptr<CStream>& stream, TempDir& dir) { return CloseFile(stream, dir, "plain.bin"); }},
};

// GoogleTest constructs a new fixture for each test and kind, so each run has a TempDir object of
// its own.
class StreamByteOrder : public ::testing::TestWithParam<StreamKind> {
protected:
    TempDir dir;
};

TEST_P(StreamByteOrder, TypedReadsAssembleTheStatedOrder)
{
    // Chosen so that order and sign both show: FF FE is -2 as a signed big-endian short but
    // 0xFEFF, or -257, in little-endian order. From offset 2, 01 00 00 80 is 0x80000001 in
    // little-endian order and 0x01000080 in big-endian order.
    const std::vector<uint8_t> bytes = {0xFF, 0xFE, 0x01, 0x00, 0x00, 0x80};
    struct Case {
        const char* what;
        int32_t at;
        // The 64-bit result keeps unsigned values such as 2147483649 distinct from the negative
        // number with the same 32 bits.
        std::function<int64_t(CStream&)> read;
        int64_t expected;
    };
    // ReadShort and ReadInt name no order; their expected values are the big-endian ones.
    const Case cases[] = {
        {"ReadByte", 0, [](CStream& s) { return s.ReadByte(); }, -1},
        {"ReadUByte", 0, [](CStream& s) { return s.ReadUByte(); }, 255},
        {"ReadShortBE", 0, [](CStream& s) { return s.ReadShortBE(); }, -2},
        {"ReadUShortBE", 0, [](CStream& s) { return s.ReadUShortBE(); }, 65534},
        {"ReadShortLE", 0, [](CStream& s) { return s.ReadShortLE(); }, -257},
        {"ReadUShortLE", 0, [](CStream& s) { return s.ReadUShortLE(); }, 65279},
        {"ReadShort", 0, [](CStream& s) { return s.ReadShort(); }, -2},
        {"ReadIntLE", 2, [](CStream& s) { return s.ReadIntLE(); }, -2147483647},
        {"ReadUIntLE", 2, [](CStream& s) { return s.ReadUIntLE(); }, 2147483649LL},
        {"ReadIntBE", 2, [](CStream& s) { return s.ReadIntBE(); }, 0x01000080},
        {"ReadUIntBE", 0, [](CStream& s) { return s.ReadUIntBE(); }, 0xFFFE0100LL},
        {"ReadInt", 0, [](CStream& s) { return s.ReadInt(); }, static_cast<int32_t>(0xFFFE0100u)},
    };
    auto stream = GetParam().open(dir, bytes);
    ASSERT_TRUE(stream);
    for (const Case& c : cases) {
        // Each case sets its own offset, so it does not depend on how far the previous read
        // advanced.
        stream->SetPosition(c.at);
        EXPECT_EQ(c.read(*stream), c.expected) << c.what;
    }
}

TEST_P(StreamByteOrder, TypedWritesSerialiseTheStatedOrder)
{
    auto stream = GetParam().open(dir, {});
    ASSERT_TRUE(stream);
    // This value and the next are too wide for their fields and must lose their high bits: 0x1AB
    // leaves AB, and 0x12345 leaves 0x2345, stored as 45 23.
    stream->WriteByte(0x1AB);
    stream->WriteShortLE(0x12345);
    stream->WriteShortBE(-2);
    stream->WriteIntLE(0x11223344);
    // As 32 bits this is 0x80000001, so the big-endian bytes are 80 00 00 01.
    stream->WriteIntBE(-2147483647);
    stream->WriteShort(0x0102);
    stream->WriteInt(0x03040506);
    EXPECT_EQ(stream->GetPosition(), 1 + 2 + 2 + 4 + 4 + 2 + 4);
    const std::vector<uint8_t> expected = {0xAB, 0x45, 0x23, 0xFF, 0xFE, 0x44, 0x33, 0x22, 0x11,
                                           0x80, 0x00, 0x00, 0x01, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    EXPECT_EQ(GetParam().finish(stream, dir), expected);
}

TEST_P(StreamByteOrder, ReadsPastTheEndGiveZeros)
{
    auto stream = GetParam().open(dir, {0x12, 0x34, 0x56});
    ASSERT_TRUE(stream);
    stream->SetPosition(1);
    // Only 34 and 56 remain after position 1; the two missing high bytes count as zero, giving
    // 0x00005634.
    EXPECT_EQ(stream->ReadUIntLE(), 0x5634u);
    uint8_t buffer[4] = {9, 9, 9, 9};
    // The position is now at the end, so nothing is read, yet the buffer must still be cleared. It
    // starts as nines to make that visible.
    EXPECT_EQ(stream->Read(buffer, 4), 0);
    for (uint8_t b : buffer)
        EXPECT_EQ(b, 0);
}

// Runs each StreamByteOrder test once per entry of kKinds and puts the kind's name into the test
// name.
INSTANTIATE_TEST_SUITE_P(Kinds, StreamByteOrder, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<StreamKind>& info) { return info.param.name; });

TEST(MemoryStream, GrowsExactlyToTheHighestByteWritten)
{
    CMemoryStream stream(10);
    stream.SetPosition(8);
    // Four bytes from position 8 end at 12, so a length of 10 becomes 12 exactly, with no spare
    // room counted in.
    EXPECT_EQ(stream.WriteIntLE(0x04030201), 4);
    EXPECT_EQ(stream.GetLength(), 12);
    EXPECT_EQ(stream.GetPosition(), 12);
    const char expected[12] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(stream.GetBuffer(), expected, 12), 0);

    // Writing past a gap leaves zeros in the gap.
    stream.SetPosition(20);
    // One byte at position 20 makes the length 21; bytes 12 to 19 were not written by anyone and
    // must read as zero.
    stream.WriteByte(7);
    EXPECT_EQ(stream.GetLength(), 21);
    EXPECT_EQ(stream.GetBuffer()[15], 0);
    EXPECT_EQ(stream.GetBuffer()[20], 7);
}

TEST(MemoryStream, CallersBufferIsWrittenInPlaceAndCopiedOnGrowth)
{
    char caller[4] = {'a', 'b', 'c', 'd'};
    {
        // The inner scope ends the stream's life before the last check, which shows that neither
        // growth nor destruction altered the caller's array.
        CMemoryStream stream(caller, 4);
        stream.WriteByte('X');
        EXPECT_EQ(caller[0], 'X');
        stream.SetPosition(3);
        // Two bytes from position 3 need a length of 5, one more than the caller's array has. The
        // 'Y' therefore replaces 'd' in the copy alone, and the caller keeps "Xbcd".
        stream.WriteShortBE(0x595A); // grows: the stream moves to a copy of its own
        EXPECT_EQ(stream.GetLength(), 5);
        EXPECT_NE(stream.GetBuffer(), caller);
        EXPECT_EQ(std::memcmp(stream.GetBuffer(), "XbcYZ", 5), 0);
    }
    EXPECT_EQ(std::memcmp(caller, "Xbcd", 4), 0); // still ours, untouched by the growth
}

TEST(MemoryStream, SetLengthGrowsRewindsAndNeverShrinks)
{
    CMemoryStream stream(3);
    stream.Write("abc", 3);
    // A smaller size still reports success, but length and position stay as they were.
    EXPECT_EQ(stream.SetLength(2), 1);
    EXPECT_EQ(stream.GetLength(), 3);
    EXPECT_EQ(stream.GetPosition(), 3);
    // Real growth moves the position back to 0, so code that wants to go on writing at the end
    // must set the position again.
    EXPECT_EQ(stream.SetLength(8), 1);
    EXPECT_EQ(stream.GetLength(), 8);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(std::memcmp(stream.GetBuffer(), "abc\0\0\0\0\0", 8), 0);
}

TEST(MemoryStream, PositionsOutsideTheBufferAreSafe)
{
    CMemoryStream stream(4);
    // A negative position is accepted and kept; it is the read and the write that must cope, by
    // giving zero and by writing nothing.
    EXPECT_EQ(stream.SetPosition(-3), 1);
    EXPECT_EQ(stream.ReadIntLE(), 0);
    EXPECT_EQ(stream.WriteByte(1), 0);
    EXPECT_EQ(stream.GetLength(), 4);
    // Adding four bytes here would pass the largest int32_t, so the write must return 0 without
    // growing the buffer.
    stream.SetPosition(INT32_MAX - 1);
    EXPECT_EQ(stream.WriteIntLE(1), 0);
    EXPECT_EQ(stream.GetLength(), 4);
    stream.SetPosition(2);
    EXPECT_EQ(stream.Skip(-5), 1);
    // 2 - 5 is kept as -3, so Skip does not clamp at the start.
    EXPECT_EQ(stream.GetPosition(), -3);
}

// A grown buffer is zeros that take no memory until something else is written: the stream keeps
// which blocks were written, and the bytes it gives back are always those written. Writes and
// growths in turn against a plain copy of what the bytes must be.
TEST(MemoryStream, OnlyBlocksHoldingDataAreWritten)
{
    const int32_t kBlock = CRawFile::kSparseBlock;
    struct Step {
        const char* what;
        int32_t at;    // where the write starts; -1: grow to `size` instead
        int32_t size;  // bytes written, or the size grown to
        uint8_t value; // the byte written (0: zeros)
    };
    // Offsets sit on and beside block edges. The 20 bytes at 2 * kBlock - 10, for example, put ten
    // bytes in block 1 and ten in block 2, so both must become written. Order matters, as each
    // step works on the contents left by those before it.
    const Step steps[] = {
        {"the reserve", -1, 3 * kBlock + 100, 0},
        {"zeros over every block", 0, 3 * kBlock + 100, 0},
        {"one byte in the second block", kBlock + 5, 1, 7},
        {"data across the second and third blocks", 2 * kBlock - 10, 20, 9},
        {"zeros from the last byte of a block into the next", kBlock - 1, 2, 0},
        {"zeros over written data", kBlock, 8, 0},
        {"data in the last, partial block", 3 * kBlock + 99, 1, 3},
        {"growth past the end by a write", 5 * kBlock + 1, 2, 4},
        {"zeros past the end", 7 * kBlock, kBlock, 0},
        {"growth by SetLength", -1, 9 * kBlock, 0},
        {"data in the first block", 0, 1, 1},
    };
    CMemoryStream stream(1);
    std::vector<uint8_t> mirror(1, 0);
    // May stay shorter than the stream's own list; the comparison below takes a block beyond its
    // end as not written.
    std::vector<bool> touched(1, false); // blocks that were given anything but zeros
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.at < 0) {
            ASSERT_EQ(stream.SetLength(step.size), 1);
            mirror.resize(size_t(step.size), 0);
        } else {
            const std::vector<uint8_t> bytes(size_t(step.size), step.value);
            stream.SetPosition(step.at);
            ASSERT_EQ(stream.Write(bytes.data(), step.size), step.size);
            if (mirror.size() < size_t(step.at + step.size))
                mirror.resize(size_t(step.at + step.size), 0);
            std::memcpy(mirror.data() + step.at, bytes.data(), bytes.size());
            // Zeros do not mark a block, and zeros over earlier data do not unmark it, so a flag
            // once set stays set.
            if (step.value)
                for (int32_t b = step.at / kBlock; b <= (step.at + step.size - 1) / kBlock; ++b) {
                    if (touched.size() <= size_t(b))
                        touched.resize(size_t(b) + 1, false);
                    touched[size_t(b)] = true;
                }
        }
        ASSERT_EQ(stream.GetLength(), int32_t(mirror.size()));
        // The 0xEE filling exposes bytes that Read fails to set; with a zeroed buffer they would
        // pass for the expected zeros.
        std::vector<uint8_t> read(mirror.size(), 0xEE);
        stream.SetPosition(0);
        EXPECT_EQ(stream.Read(read.data(), int32_t(read.size())), int32_t(read.size()));
        EXPECT_EQ(read, mirror);
        EXPECT_EQ(std::memcmp(stream.GetBuffer(), mirror.data(), mirror.size()), 0);
        // A read across a block edge, beginning inside a block.
        stream.SetPosition(kBlock - 3);
        // Six bytes from kBlock - 3 take three from each side of the first block edge.
        uint8_t edge[6] = {};
        stream.Read(edge, 6);
        for (int i = 0; i < 6 && size_t(kBlock - 3 + i) < mirror.size(); ++i)
            EXPECT_EQ(edge[i], mirror[size_t(kBlock - 3 + i)]);
        const std::vector<uint8_t>& written = stream.GetWrittenBlocks();
        // The block count is rounded up: 3 * kBlock + 100 bytes need four flags, the last one for
        // a partial block.
        ASSERT_EQ(written.size(), (mirror.size() + size_t(kBlock) - 1) / size_t(kBlock));
        for (size_t b = 0; b < written.size(); ++b)
            EXPECT_EQ(written[b] != 0, b < touched.size() && touched[b]) << "block " << b;
    }
}

// Bytes that came whole (a caller's buffer, a resource, a file) count as written everywhere.
TEST(MemoryStream, BytesGivenWholeAreAllWritten)
{
    // Two blocks and one byte make three flags. The content is all zeros on purpose: the flags
    // must follow from how the bytes arrived and not from their values.
    std::vector<char> caller(size_t(CRawFile::kSparseBlock) * 2 + 1, 0);
    CMemoryStream stream(caller.data(), int32_t(caller.size()));
    EXPECT_EQ(stream.GetWrittenBlocks(), std::vector<uint8_t>(3, 1));
    // Growth keeps them so and adds blocks of zeros not written.
    stream.SetPosition(int32_t(caller.size()) + CRawFile::kSparseBlock * 2);
    // The write lands at 4 * kSparseBlock + 1, in the fifth block. Its value is zero, so even the
    // block it falls in stays unmarked.
    stream.WriteByte(0);
    EXPECT_EQ(stream.GetWrittenBlocks(), (std::vector<uint8_t>{1, 1, 1, 0, 0}));
}

TEST(MemoryStream, CloseReleasesTheOwnedBuffer)
{
    CMemoryStream stream(16);
    // The object stays usable after Close: length 0, a null buffer, and reads that give zero.
    stream.Close();
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    EXPECT_EQ(stream.ReadIntBE(), 0);
}

} // namespace
