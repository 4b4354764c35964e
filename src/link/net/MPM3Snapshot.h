#pragma once
// The open-play snapshot the host sends every frame: the 388-byte record as both devices keep it
// and its bit-packed wire form of 214 bytes; and the child's key message.
//
// The wire form differs from a straight packing of the record in two places, so that nothing a
// match can show arrives wrong: a player's height may be negative (a keeper's dive) and is
// carried in -64..191, and his animation frame in 7 bits, which covers the whole 16-bit
// animation time (6 bits wrapped animations longer than 63 frames). The bits for that come from
// the ball's third animation value, which the child never applies and which is not carried;
// the message stays 214 bytes (1712 bits).

#include "link/net/BitPack.h"
#include "match/LinkIds.h"

#include <cstddef>
#include <cstdint>

constexpr uint16_t kMPM3MsgPlaying = MPM3MessageTypeOf(MPM3_STATE_PLAYING);

#pragma pack(push, 1)
struct _MPM3PlayerBlock {
    int16_t x = 0, y = 0, z = 0;
    int16_t facing = 0;
    uint16_t mirror = 0;
    uint16_t action = 0;
    uint32_t time = 0; // 512 per animation frame
};

struct _MPM3Message_P_Playing {
    uint16_t type = 0;
    uint16_t unused0 = 0;
    uint32_t elapsed = 0;
    _MPM3PlayerBlock player[22] = {};
    int16_t ballX = 0, ballY = 0, ballZ = 0;
    int16_t ballA = 0, ballB = 0, ballC = 0;
    uint32_t sounds = 0;
    uint16_t holder = 0;     // side x 11 + index, 255 none
    uint16_t clockHigh = 0;  // the match clock's high and low halves
    uint16_t clockLow = 0;
    uint16_t gauge = 0;
    uint16_t receiver = 0;   // bits 0..7 side x 11 + index (255 none), bit 8 offside
    uint16_t unused1 = 0;

    uint32_t GetClock() const { return uint32_t(clockHigh) << 16 | clockLow; }
    void SetClock(uint32_t clock)
    {
        clockHigh = uint16_t(clock >> 16);
        clockLow = uint16_t(clock);
    }
};
#pragma pack(pop)
static_assert(sizeof(_MPM3Message_P_Playing) == 388, "the snapshot record is 388 bytes");
static_assert(offsetof(_MPM3Message_P_Playing, ballX) == 360 && offsetof(_MPM3Message_P_Playing, sounds) == 372 &&
                  offsetof(_MPM3Message_P_Playing, receiver) == 384,
              "the snapshot record's fields sit where both devices read them");

// The key message of the child: the Playing state's type, then the 32-bit key word, low half first.
constexpr int kMPM3KeyMessageBytes = 6;

struct _MPM3Message_P_Playing_X {
    _MPM3Message_P_Playing_X();
    _MPM3Message_P_Playing_X(const _MPM3Message_P_Playing_X&) = delete;
    _MPM3Message_P_Playing_X& operator=(const _MPM3Message_P_Playing_X&) = delete;

    void SetValue(const _MPM3Message_P_Playing& record);
    // Writes the carried fields back; the fields not carried keep their values.
    void GetValue(_MPM3Message_P_Playing& record) const;

    struct Player {
        BitPack::PkInt<int, -16000, 16000> x;
        BitPack::PkInt<int, -64, 191> y;
        BitPack::PkInt<int, -8180, 8180> z;
        BitPack::PkInt<short, -32768, 32767> facing;
        BitPack::PkUintRange<unsigned short, 0u, 1u> mirror;
        BitPack::PkUintRange<unsigned short, 0u, 255u> action;
        BitPack::PkUintRange<unsigned short, 0u, 127u> frame;
    };

    BitPack::PkUintRange<unsigned char, 0u, 31u> type;
    BitPack::PkUint<unsigned int, 32> elapsed;
    BitPack::PkUintRange<unsigned short, 0u, 22u> holder;
    BitPack::PkUint<unsigned int, 32> sounds;
    BitPack::PkUintRange<unsigned int, 0u, 1440000u> clock;
    BitPack::PkUint<unsigned short, 16> gauge;
    BitPack::PkUint<unsigned short, 6> receiver;
    BitPack::PkInt<short, -16384, 16383> ballX;
    BitPack::PkInt<short, -32768, 32767> ballA;
    BitPack::PkInt<short, -16384, 16383> ballY;
    BitPack::PkInt<short, -32768, 32767> ballB;
    BitPack::PkInt<short, -16384, 16383> ballZ;
    Player player[22];

    BitPack::BitPackCodec<167> codec;
};

// The packed size of a snapshot.
constexpr int kMPM3PackedPlayingBytes = 214;

// Packs a record into out (at least kMPM3PackedPlayingBytes). Returns the bytes written.
int PackPlayingSnapshot(const _MPM3Message_P_Playing& record, char* out);
// Reads a packed snapshot into record; false (record untouched) when the data is too short or
// its first field is not the Playing state's type.
bool UnpackPlayingSnapshot(const void* data, int length, _MPM3Message_P_Playing& record);
