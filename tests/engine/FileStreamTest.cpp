/*
 * Tests CFileStream, which treats files with save names differently from the rest. Open on a save
 * name works on an image in memory, and the disk copy changes when Close or FlushBuffer writes
 * that image out by way of a ".tmp" file beside it. Most tests put known bytes on disk, drive a
 * stream, and compare the disk before and after that point. Others cover images with blocks of
 * zeros, failed writes, long paths, plain files and OpenNewDB.
 */
#include "engine/FileStream.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

using gvtest::Bytes;
using gvtest::ReadFileBytes;
using gvtest::TempDir;
using gvtest::WriteFileBytes;

// Reads the file anew at each call, past any open stream, so it shows what has really been
// written. The read's result is dropped, which is why the first-run test checks FileExists before
// expecting no bytes.
std::vector<uint8_t> DiskBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// The string starts as n NUL bytes and the count from Read is ignored, so bytes that Read does not
// fill stay NUL and fail the caller's comparison.
std::string ReadString(CStream& stream, int32_t n)
{
    std::string s(static_cast<size_t>(n), '\0');
    stream.Read(s.data(), n);
    return s;
}

// The file name is one that IsSaveFileName accepts, which is what selects the in-memory image. dir
// must stay declared before path, whose initialiser uses it.
class SaveFile : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("gvb_gvbsav.sav");
};

TEST_F(SaveFile, IsHeldInMemoryUntilClose)
{
    ASSERT_TRUE(WriteFileBytes(path, Bytes("0123456789")));
    CFileStream stream;
    ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_READ), 1);
    EXPECT_EQ(stream.GetLength(), 10);
    stream.SetPosition(4);
    // A save opened with FILE_OPEN_READ still accepts writes, since they go to the image.
    stream.Write("ab", 2);
    EXPECT_EQ(DiskBytes(path), Bytes("0123456789"));
    EXPECT_EQ(stream.Close(), 1);
    EXPECT_EQ(DiskBytes(path), Bytes("0123ab6789"));
    EXPECT_FALSE(gvtest::FileExists(path + ".tmp"));

    CFileStream again;
    ASSERT_EQ(again.Open(path.c_str(), FILE_OPEN_READ), 1);
    EXPECT_EQ(ReadString(again, 10), "0123ab6789");
}

TEST_F(SaveFile, ReopenWithoutCloseWorksFromTheImage)
{
    ASSERT_TRUE(WriteFileBytes(path, Bytes("disk")));
    CFileStream stream;
    ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_READ), 1);
    stream.Write("mem", 3);
    ASSERT_TRUE(WriteFileBytes(path, Bytes("changed on disk")));
    // The second Open goes back to position 0 but keeps the image, so the new disk contents are
    // ignored: "mem" over "disk" reads as "memk".
    ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_READ), 1);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(ReadString(stream, 4), "memk");
}

TEST_F(SaveFile, CreateBuffersWithoutReadingAndKeepsTheOldSaveUntilClose)
{
    ASSERT_TRUE(WriteFileBytes(path, Bytes("previous save")));
    CFileStream stream;
    ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_CREATE), 1);
    EXPECT_EQ(stream.GetLength(), 1); // the stream's initial image, nothing read
    // The image becomes exactly these 9 bytes; nothing of the 13-byte old save may remain after
    // them.
    stream.Write("new image", 9);
    EXPECT_EQ(DiskBytes(path), Bytes("previous save"));
    EXPECT_EQ(stream.Close(), 1);
    EXPECT_EQ(DiskBytes(path), Bytes("new image"));
}

TEST_F(SaveFile, CreateOnAFirstRunMakesAnEmptyFileUntilTheFirstWrite)
{
    CFileStream stream;
    ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_CREATE), 1);
    // Create makes the file at once when there is none, before anything is written.
    ASSERT_TRUE(gvtest::FileExists(path));
    EXPECT_TRUE(DiskBytes(path).empty());
    stream.Write("abc", 3);
    EXPECT_EQ(stream.FlushBuffer(), 1);
    EXPECT_EQ(DiskBytes(path), Bytes("abc"));
}

TEST_F(SaveFile, CreateAndCloseWithNothingWrittenLeavesAnEmptyFile)
{
    ASSERT_TRUE(WriteFileBytes(path, Bytes("old")));
    CFileStream stream;
    ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_CREATE), 1);
    EXPECT_EQ(stream.Close(), 1);
    // The one-byte initial image is not written out, so closing without a write leaves no bytes at
    // all.
    EXPECT_TRUE(DiskBytes(path).empty());
}

TEST_F(SaveFile, LengthAfterOpenIsTheLargerOfFileAndReserve)
{
    ASSERT_TRUE(WriteFileBytes(path, Bytes("0123456789")));
    CFileStream reserved;
    // The reserve has to be requested before Open. The length is then max(10, 64) = 64, and the
    // bytes past the file's 10 are zeros, which is what ReadIntLE finds below.
    ASSERT_EQ(reserved.RequestMemory(64), 1);
    ASSERT_EQ(reserved.Open(path.c_str(), FILE_OPEN_READ), 1);
    EXPECT_EQ(reserved.GetLength(), 64);
    EXPECT_EQ(ReadString(reserved, 10), "0123456789");
    EXPECT_EQ(reserved.ReadIntLE(), 0);
    // The whole image is written back, reserve included.
    EXPECT_EQ(reserved.Close(), 1);
    EXPECT_EQ(DiskBytes(path).size(), 64u);
}

TEST_F(SaveFile, FlushWritesAndKeepsTheStreamOpen)
{
    CFileStream stream;
    ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_CREATE), 1);
    stream.Write("first", 5);
    EXPECT_EQ(stream.FlushBuffer(), 1);
    EXPECT_EQ(DiskBytes(path), Bytes("first"));
    EXPECT_TRUE(stream.IsOpen());
    // A flush leaves the position alone, so this lands at offset 5, right after "first".
    stream.Write("+more", 5);
    EXPECT_EQ(stream.Close(), 1);
    EXPECT_EQ(DiskBytes(path), Bytes("first+more"));
}

// The image is written with its blocks of zeros left as holes: whatever lies where, the file reads
// back byte for byte, and an image mostly of zeros takes only the disk its data needs.
TEST_F(SaveFile, AnImageOfDataAndZerosReadsBackByteForByte)
{
    struct Case {
        const char* what;
        int32_t size;
        // Offsets not listed stay zero. The partial-block case is 8292 bytes long with its mark at
        // 8291, the very last byte, in a third block of just 100 bytes.
        std::vector<std::pair<int32_t, uint8_t>> marks; // offset, value
    };
    const int32_t kBlock = 4096;
    const std::vector<Case> cases = {
        {"all zeros", 3 * kBlock, {}},
        {"data in the first block only", 8 * kBlock, {{0, 7}, {kBlock - 1, 9}}},
        {"data in the last, partial block", 2 * kBlock + 100, {{2 * kBlock + 99, 1}}},
        {"data around a run of zero blocks", 6 * kBlock, {{5, 1}, {kBlock, 2}, {5 * kBlock + 17, 3}}},
        {"one byte past a block edge", kBlock + 1, {{kBlock, 0xff}}},
        {"shorter than a block", 10, {{3, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image(size_t(c.size), 0);
        for (const auto& [at, value] : c.marks)
            image[size_t(at)] = value;
        CFileStream stream;
        // The cases share one path, so each must fully replace the file before it: the 4097-byte
        // image follows one of 24576 bytes.
        ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_CREATE), 1) << c.what;
        stream.Write(image.data(), c.size);
        ASSERT_EQ(stream.Close(), 1) << c.what;
        EXPECT_EQ(DiskBytes(path), image) << c.what;
    }

    // A save image's size with a few hundred KB used.
    std::vector<uint8_t> image(size_t(0x800000), 0);
    // The multiplier is odd, so the pattern runs through all 256 byte values and holds a zero once
    // every 256 bytes; no whole block of this data is zeros.
    for (size_t i = 0; i < 300000; ++i)
        image[i] = uint8_t(i * 7 + 1);
    CFileStream stream;
    ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_CREATE), 1);
    stream.Write(image.data(), int32_t(image.size()));
    ASSERT_EQ(stream.Close(), 1);
    EXPECT_EQ(DiskBytes(path), image);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // st_size counts holes as well, so the length must be the full 8388608 bytes.
    EXPECT_EQ(st.st_size, off_t(image.size()));
}

// A save image reserved whole and filled with zeros past its data, as a new save is made, holds
// only the blocks with data (the rest takes no memory), on writing and on reading it back.
TEST_F(SaveFile, AReservedImageHoldsOnlyTheBlocksWithData)
{
    const int32_t kImage = 0x800000;
    const int32_t kBlock = CRawFile::kSparseBlock;
    // Counts the blocks flagged as holding data; a zero flag stands for a block of zeros.
    auto writtenCount = [](const CFileStream& s) {
        int n = 0;
        for (uint8_t w : s.GetWrittenBlocks())
            n += w != 0;
        return n;
    };
    std::vector<uint8_t> image(size_t(kImage), 0);
    // The values run from 1 to 251 and are never zero. The 10 extra bytes spill into a second
    // block, hence the count of 2 expected below.
    for (int32_t i = 0; i < kBlock + 10; ++i)
        image[size_t(i)] = uint8_t(i % 251 + 1);
    {
        CFileStream stream;
        ASSERT_EQ(stream.RequestMemory(kImage), 1);
        ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_CREATE), 1);
        stream.Write(image.data(), kBlock + 10);
        static const char zeros[65536] = {};
        // Zeros written over untouched blocks must not flag them as data. The min cuts the last
        // chunk so that the writes end exactly at kImage.
        for (int32_t at = kBlock + 10; at < kImage; at += int32_t(sizeof zeros))
            stream.Write(zeros, std::min(int32_t(sizeof zeros), kImage - at));
        EXPECT_EQ(writtenCount(stream), 2);
        ASSERT_EQ(stream.Close(), 1);
    }
    EXPECT_EQ(DiskBytes(path), image);

    CFileStream reread;
    ASSERT_EQ(reread.RequestMemory(kImage), 1);
    ASSERT_EQ(reread.Open(path.c_str(), FILE_OPEN_READ), 1);
    EXPECT_EQ(writtenCount(reread), 2);
    EXPECT_EQ(std::memcmp(reread.GetImage(), image.data(), image.size()), 0);
    // Filled with 0xEE so that Read has to store the zeros of the empty blocks itself; skipping
    // them would show.
    std::vector<uint8_t> back(image.size(), 0xEE);
    EXPECT_EQ(reread.Read(back.data(), kImage), kImage);
    EXPECT_EQ(back, image);

    // A block known to hold zeros is taken as zeros, whatever the memory there holds: it is not
    // read at all.
    std::vector<uint8_t> stale(size_t(3 * kBlock), 0x5A);
    // One flag per block: the middle one is declared to be zeros although its memory holds 0x5A.
    const std::vector<uint8_t> written = {1, 0, 1};
    ASSERT_TRUE(CRawFile::ReplaceFile(path.c_str(), stale.data(), int32_t(stale.size()), &written));
    // Turns the source into the expected file, after the write: its middle block must read as
    // zeros on disk.
    std::fill(stale.begin() + kBlock, stale.begin() + 2 * kBlock, uint8_t(0));
    EXPECT_EQ(DiskBytes(path), stale);
}

TEST_F(SaveFile, AFailedWriteIsReportedAndThePreviousSaveKept)
{
    ASSERT_TRUE(WriteFileBytes(path, Bytes("previous save")));
    CFileStream stream;
    ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_READWRITE), 1);
    stream.Write("NEW", 3);
    // A directory in the way of the temporary file makes the write fail, even for root.
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0755), 0);
    EXPECT_EQ(stream.FlushBuffer(), 0);
    // A failed Close must keep the image, as the Close further down writes it once the directory
    // is gone.
    EXPECT_EQ(stream.Close(), 0);
    EXPECT_EQ(DiskBytes(path), Bytes("previous save"));

    // Once the way is clear the image, still held, is written.
    ASSERT_EQ(rmdir((path + ".tmp").c_str()), 0);
    EXPECT_EQ(stream.Close(), 1);
    EXPECT_EQ(DiskBytes(path), Bytes("NEWvious save"));
}

TEST_F(SaveFile, AWriteIntoAVanishedFolderIsReported)
{
    std::string folder = dir.File("saves");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string inFolder = folder + "/gvb_replay.rec";
    CFileStream stream;
    ASSERT_EQ(stream.Open(inFolder.c_str(), FILE_OPEN_CREATE), 1);
    stream.Write("replay", 6);
    // Create has already succeeded, so the loss of the folder can show no earlier than the write
    // at Close.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(stream.Close(), 0);
}

TEST_F(SaveFile, LongInstallPathsAreNotCut)
{
    std::string folder = dir.Path();
    for (int i = 0; i < 7; ++i) {
        // Each level adds 91 characters, so seven add 637 and pass the 600 asserted below, while
        // every single name stays short enough for common file systems. mkdir makes one level at a
        // time.
        folder += "/" + std::string(90, static_cast<char>('a' + i));
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    }
    std::string longPath = folder + "/gvb_matchhistory.rec";
    ASSERT_GT(longPath.size(), 600u);
    {
        CFileStream stream;
        ASSERT_EQ(stream.Open(longPath.c_str(), FILE_OPEN_CREATE), 1);
        stream.WriteIntBE(0x01020304);
        EXPECT_EQ(stream.Close(), 1);
    }
    CFileStream stream;
    ASSERT_EQ(stream.Open(longPath.c_str(), FILE_OPEN_READ), 1);
    EXPECT_EQ(stream.ReadIntBE(), 0x01020304);
}

TEST(FileStream, SaveFileNamesAreRecognisedByTheirLastPart)
{
    struct Case {
        const char* path;
        bool save;
    };
    // The part after the last slash must match whole, with letter case ignored. A further ".bak"
    // fails, and so does a save name used as a folder.
    const Case cases[] = {
        {"gvb_gvbsav.sav", true},
        {"/opt/game/gvb_replay.rec", true},
        {"dir/GVB_MatchHistory.REC", true},
        {"gvb_profile.sav", true},
        {"online/gvb_trophy.sav", true},
        {"gvb_replay.rec.bak", false},
        {"gvb_replay.rec/other", false},
        {"res.pak", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileStream::IsSaveFileName(c.path), c.save) << c.path;
}

TEST(FileStream, PlainFilesGoStraightToDisk)
{
    TempDir dir;
    std::string path = dir.File("plain.bin");
    ASSERT_TRUE(WriteFileBytes(path, Bytes("0123456789")));
    {
        CFileStream stream;
        ASSERT_EQ(stream.Open(path.c_str(), FILE_OPEN_READ), 1);
        // Unlike a save, a plain file opened for reading is read-only; the writer below needs
        // FILE_OPEN_READWRITE and changes two bytes in place.
        EXPECT_TRUE(stream.IsReadOnly());
        EXPECT_EQ(stream.GetLength(), 10);
        stream.SetPosition(6);
        EXPECT_EQ(ReadString(stream, 4), "6789");
        EXPECT_EQ(stream.Close(), 1);
    }
    EXPECT_EQ(DiskBytes(path), Bytes("0123456789"));

    CFileStream writer;
    ASSERT_EQ(writer.Open(path.c_str(), FILE_OPEN_READWRITE), 1);
    EXPECT_FALSE(writer.IsReadOnly());
    writer.SetPosition(2);
    writer.Write("xy", 2);
    EXPECT_EQ(writer.Close(), 1);
    EXPECT_EQ(DiskBytes(path), Bytes("01xy456789"));
}

TEST(FileStream, MissingFilesDoNotOpen)
{
    TempDir dir;
    CFileStream plain;
    EXPECT_EQ(plain.Open(dir.File("missing.bin").c_str(), FILE_OPEN_READ), 0);
    CFileStream save;
    EXPECT_EQ(save.Open(dir.File("gvb_trophy.sav").c_str(), FILE_OPEN_READ), 0);
    EXPECT_EQ(save.Open(dir.File("no/such/folder/gvb_trophy.sav").c_str(), FILE_OPEN_CREATE), 0);
    // After failed opens there is nothing to write, so Close reports success and must not create
    // the file.
    EXPECT_EQ(save.Close(), 1);
    EXPECT_FALSE(gvtest::FileExists(dir.File("gvb_trophy.sav")));
}

TEST(FileStream, OpenNewDBIsNeverBuffered)
{
    TempDir dir;
    // Open would hold this name in memory; here it goes through OpenNewDB. The two bytes written
    // at the start leave the rest of the file as it was.
    std::string path = dir.File("gvb_profile.sav");
    ASSERT_TRUE(WriteFileBytes(path, Bytes("abcd")));
    CFileStream stream;
    ASSERT_EQ(stream.OpenNewDB(path.c_str(), FILE_OPEN_READWRITE), 1);
    stream.Write("XY", 2);
    EXPECT_EQ(stream.Close(), 1);
    EXPECT_EQ(DiskBytes(path), Bytes("XYcd"));
}

} // namespace
