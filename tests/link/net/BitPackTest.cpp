// Bit packing and the open-play snapshot's wire form.
#include "link/net/BitPack.h"
#include "link/net/MPM3Snapshot.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The decoder of the protocol, written here bit by bit: most significant bit first.
uint32_t ReadBits(const std::vector<char>& b, int pos, int n)
{
    // Bit pos lives in byte pos / 8, and pos % 8 counts down from that byte's top bit, so position
    // 9 is bit 6 of byte 1. Each step shifts the earlier bits up, so a field may cross any number
    // of bytes; n must not exceed 32, or the first bits fall off the top.
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++pos)
        v = v << 1 | ((uint8_t(b[std::size_t(pos / 8)]) >> (7 - pos % 8)) & 1u);
    return v;
}

// 23 is 10111 in binary. Written from the top bit of an empty byte it leaves three zero bits below
// it: 10111000, which is 0xB8.
TEST(BitPackTest, TwentyThreeInFiveBitsIsB8)
{
    char buffer[2] = {};
    BitPack::Pack(uint32_t(23), 5, buffer, 0);
    EXPECT_EQ(uint8_t(buffer[0]), 0xB8);
    uint32_t back = 0;
    BitPack::Unpack(back, 5, buffer, 0);
    EXPECT_EQ(back, 23u);
}

TEST(BitPackTest, FieldsStraddleBytesAndKeepTheirMinimum)
{
    BitPack::PkUintRange<unsigned short, 0u, 1u> flag;
    BitPack::PkUintRange<unsigned short, 0u, 255u> byte;
    // The range holds 32001 values, which need 15 bits. A value travels as its distance from the
    // minimum, so -16000 goes out as 0 and 16000 as 32000.
    BitPack::PkInt<int, -16000, 16000> low, high;
    BitPack::BitPackCodec<4> codec;
    // The codec keeps hold of the fields themselves: values assigned after this are what Pack
    // writes, and Unpack stores back into them. The order of registration is the order on the
    // wire, so the fields begin at bits 0, 1, 9 and 24.
    codec.Register(flag);
    codec.Register(byte);
    codec.Register(low);
    codec.Register(high);
    EXPECT_EQ(low.GetBits(), 15);
    flag = 1;
    byte = 0xA5;
    low = -16000;
    high = 16000;
    // 1 + 8 + 15 + 15 is 39 bits, so five bytes. Filling them with ones first makes the zero
    // checks below mean something: Pack has to clear bits as well as set them, down to the one
    // spare bit at the end.
    std::vector<char> b(std::size_t(codec.GetPackedBytes()), char(0xFF));
    codec.Pack(b.data());
    EXPECT_EQ(ReadBits(b, 0, 1), 1u);
    EXPECT_EQ(ReadBits(b, 1, 8), 0xA5u) << "the 8-bit field crosses into the second byte";
    EXPECT_EQ(ReadBits(b, 9, 15), 0u) << "-16000 is fifteen zero bits";
    EXPECT_EQ(ReadBits(b, 24, 15), 32000u);
    EXPECT_EQ(ReadBits(b, 39, 1), 0u) << "the rest of the last byte is zero";
    // Wiped so that the values checked next can only have come from the buffer.
    flag = 0;
    byte = 0;
    low = 0;
    high = 0;
    codec.Unpack(b.data());
    EXPECT_EQ(flag.value, 1);
    EXPECT_EQ(byte.value, 0xA5);
    EXPECT_EQ(low.value, -16000);
    EXPECT_EQ(high.value, 16000);
    // One field alone, by index, leaves the others as they are.
    high = 5;
    // Index 1 is the 8-bit field. Had the last field been decoded too, it would be back at 16000
    // instead of 5.
    codec.Unpack(b.data(), 1);
    EXPECT_EQ(high.value, 5);
}

TEST(BitPackTest, ByteCountRoundsUpTheBits)
{
    // 1706 bits in all: 214 bytes.
    BitPack::PkUint<unsigned int, 32> words[53];
    // 53 words of 32 bits make 1696, and these 10 bring it to 1706. 213 bytes hold only 1704 bits,
    // so the last two need one more byte.
    BitPack::PkUint<unsigned short, 10> tail;
    BitPack::BitPackCodec<54> codec;
    for (auto& w : words)
        codec.Register(w);
    codec.Register(tail);
    EXPECT_EQ(codec.GetPackedBits(), 1706);
    EXPECT_EQ(codec.GetPackedBytes(), 214);
}

TEST(BitPackTest, ByteOrderHelpers)
{
    // The two swaps below are expected only on a little-endian machine, so this is checked first.
    EXPECT_TRUE(BitPack::IsPlatformLittleEndian());
    EXPECT_EQ(BitPack::HostToNetworkOrder(uint32_t(0x11223344)), 0x44332211u);
    EXPECT_EQ(BitPack::NetworkToHostOrder(uint16_t(0x1122)), 0x2211);
}

// ---- the snapshot ----------------------------------------------------------------------------

_MPM3Message_P_Playing* SampleRecord()
{
    // The caller deletes the record. Fields not set below stay zero.
    auto* r = new _MPM3Message_P_Playing{};
    r->type = 23;
    r->elapsed = 123456;
    for (int i = 0; i < 22; ++i) {
        _MPM3PlayerBlock& p = r->player[i];
        p.x = int16_t(-15000 + i * 1300);
        p.y = int16_t(i * 8);
        p.z = int16_t(8000 - i * 700);
        p.facing = int16_t(-32768 + i * 3000);
        p.mirror = uint16_t(i & 1);
        p.action = uint16_t(i * 6);
        // The extra 100 is less than one 512-unit animation frame, so it must vanish on the way:
        // player 3's 1636 comes back as 1536.
        p.time = uint32_t(i * 512 + 100);
    }
    r->ballX = -16384;
    r->ballY = 300;
    r->ballZ = 16383;
    r->ballA = -32768;
    r->ballB = 32767;
    r->ballC = 77;
    r->sounds = 0x03040102;
    r->holder = 13;
    r->SetClock(600000);
    r->gauge = 0xC3 | 2 << 8;
    // The low byte is the player and 0x100 marks him offside. On the wire the mark moves down to
    // bit 5 of a six-bit field, giving 37.
    r->receiver = 5 | 0x100;
    return r;
}

TEST(SnapshotTest, PacksTo214BytesBeginningWithTheType)
{
    auto* r = SampleRecord();
    std::vector<char> packed(kMPM3PackedPlayingBytes + 8, 0);
    EXPECT_EQ(PackPlayingSnapshot(*r, packed.data()), 214);
    // The type fills only the top five bits; the low three are the start of the elapsed time and
    // may be anything, hence a range.
    EXPECT_GE(uint8_t(packed[0]), 0xB8);
    EXPECT_LE(uint8_t(packed[0]), 0xBF);
    // The scripted decoder reads the header fields where the wire order puts them.
    EXPECT_EQ(ReadBits(packed, 0, 5), 23u);
    // Each field starts where the one before ends: 5 + 32 = 37, then 42, 74, 95, 111 and 117.
    EXPECT_EQ(ReadBits(packed, 5, 32), 123456u);
    EXPECT_EQ(ReadBits(packed, 37, 5), 13u);
    EXPECT_EQ(ReadBits(packed, 42, 32), 0x03040102u);
    EXPECT_EQ(ReadBits(packed, 74, 21), 600000u);
    EXPECT_EQ(ReadBits(packed, 95, 16), unsigned(0xC3 | 2 << 8));
    EXPECT_EQ(ReadBits(packed, 111, 6), 5u + 32u) << "an offside receiver carries bit 5";
    EXPECT_EQ(ReadBits(packed, 117, 15), 0u) << "ball x -16384";
    delete r;
}

TEST(SnapshotTest, ComesBackUpToTheQuantisation)
{
    auto* r = SampleRecord();
    std::vector<char> packed(kMPM3PackedPlayingBytes, 0);
    PackPlayingSnapshot(*r, packed.data());
    auto* back = new _MPM3Message_P_Playing{};
    // Values unlike the sample's 77 and 0, so that a field the unpacking overwrote would show.
    back->ballC = 5;
    back->unused1 = 9;
    ASSERT_TRUE(UnpackPlayingSnapshot(packed.data(), int(packed.size()), *back));
    EXPECT_EQ(back->elapsed, r->elapsed);
    EXPECT_EQ(back->holder, 13);
    EXPECT_EQ(back->GetClock(), 600000u);
    EXPECT_EQ(back->receiver, 5 | 0x100);
    EXPECT_EQ(back->ballX, -16384);
    EXPECT_EQ(back->ballZ, 16383);
    EXPECT_EQ(back->ballA, -32768);
    EXPECT_EQ(back->ballB, 32767);
    EXPECT_EQ(back->ballC, 5) << "not carried";
    EXPECT_EQ(back->unused1, 9) << "not carried";
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->player[i].x, r->player[i].x);
        EXPECT_EQ(back->player[i].y, r->player[i].y);
        EXPECT_EQ(back->player[i].z, r->player[i].z);
        EXPECT_EQ(back->player[i].facing, r->player[i].facing);
        EXPECT_EQ(back->player[i].mirror, r->player[i].mirror);
        EXPECT_EQ(back->player[i].action, r->player[i].action);
        EXPECT_EQ(back->player[i].time, r->player[i].time & ~511u) << "whole animation frames";
    }
    delete back;
    delete r;
}

TEST(SnapshotTest, EdgeValuesArriveAsTheProtocolSays)
{
    // Each case changes one field of the sample record, sends it through packing and unpacking,
    // and checks what arrives. Times are cut to whole frames of 512: 1000 becomes 512, and 65535
    // becomes 127 * 512 = 65024.
    struct Case {
        const char* what;
        void (*set)(_MPM3Message_P_Playing&);
        bool (*check)(const _MPM3Message_P_Playing&);
    } cases[] = {
        {"no holder", [](_MPM3Message_P_Playing& r) { r.holder = 255; },
         [](const _MPM3Message_P_Playing& r) { return r.holder == 255; }},
        {"no receiver", [](_MPM3Message_P_Playing& r) { r.receiver = 255; },
         [](const _MPM3Message_P_Playing& r) { return r.receiver == 255; }},
        {"a clock past the end", [](_MPM3Message_P_Playing& r) { r.SetClock(2000000); },
         [](const _MPM3Message_P_Playing& r) { return r.GetClock() == 1440000u; }},
        {"time 1000 is frame 1", [](_MPM3Message_P_Playing& r) { r.player[3].time = 1000; },
         [](const _MPM3Message_P_Playing& r) { return r.player[3].time == 512u; }},
        {"a long animation keeps its frame", [](_MPM3Message_P_Playing& r) { r.player[4].time = 100 * 512; },
         [](const _MPM3Message_P_Playing& r) { return r.player[4].time == 100u * 512; }},
        {"the last frame of a 16-bit time", [](_MPM3Message_P_Playing& r) { r.player[4].time = 65535; },
         [](const _MPM3Message_P_Playing& r) { return r.player[4].time == 127u * 512; }},
        {"a keeper below the ground", [](_MPM3Message_P_Playing& r) { r.player[0].y = -40; },
         [](const _MPM3Message_P_Playing& r) { return r.player[0].y == -40; }},
        {"x beyond the range is held at its edge", [](_MPM3Message_P_Playing& r) { r.player[1].x = 20000; },
         [](const _MPM3Message_P_Playing& r) { return r.player[1].x == 16000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* r = SampleRecord();
        c.set(*r);
        std::vector<char> packed(kMPM3PackedPlayingBytes, 0);
        PackPlayingSnapshot(*r, packed.data());
        auto* back = new _MPM3Message_P_Playing{};
        ASSERT_TRUE(UnpackPlayingSnapshot(packed.data(), int(packed.size()), *back));
        EXPECT_TRUE(c.check(*back));
        delete back;
        delete r;
    }
}

TEST(SnapshotTest, ForeignOrShortOrOutOfRangeSnapshotsAreRefused)
{
    auto* r = SampleRecord();
    std::vector<char> packed(kMPM3PackedPlayingBytes, 0);
    PackPlayingSnapshot(*r, packed.data());
    auto* back = new _MPM3Message_P_Playing{};
    EXPECT_FALSE(UnpackPlayingSnapshot(packed.data(), 100, *back)) << "too short";
    std::vector<char> other = packed;
    // Keeps the three bits that belong to the elapsed time and replaces only the type.
    other[0] = char((uint8_t(other[0]) & 0x07) | (22 << 3));
    EXPECT_FALSE(UnpackPlayingSnapshot(other.data(), int(other.size()), *back)) << "type 22";
    // A holder index of 30 (beyond 21 and the none marker 22).
    std::vector<char> holder = packed;
    // The holder's five bits lie across bytes 4 and 5. They are cleared first because 30 laid over
    // the sample's 13 would read as 31.
    for (int bit = 37; bit < 42; ++bit)
        holder[std::size_t(bit / 8)] = char(uint8_t(holder[std::size_t(bit / 8)]) & ~(0x80 >> (bit % 8)));
    const uint32_t thirty = 30;
    for (int i = 0; i < 5; ++i)
        if ((thirty >> (4 - i)) & 1)
            holder[std::size_t((37 + i) / 8)] = char(uint8_t(holder[std::size_t((37 + i) / 8)]) | (0x80 >> ((37 + i) % 8)));
    // 30 fits in five bits, so only a check of the decoded value can refuse it.
    EXPECT_FALSE(UnpackPlayingSnapshot(holder.data(), int(holder.size()), *back));
    delete back;
    delete r;
}

} // namespace
