/*
 * Turns the open-play record into its bit-packed wire form and back. A field list registered with
 * a codec fixes the layout, and both directions share it. Packing first forces each value into its
 * field's range, while unpacking checks the type and the player codes before it touches the
 * caller's record.
 */
#include "link/net/MPM3Snapshot.h"

#include <algorithm>

namespace {

constexpr int kNone = 255;
// Holder and receiver codes travel in 0..22; 22 stands for none.
constexpr int kPackedNone = 22;

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

} // namespace

_MPM3Message_P_Playing_X::_MPM3Message_P_Playing_X()
{
    // The order of registration is the order on the wire, so both devices must agree on it. The
    // type stays first because UnpackPlayingSnapshot reads it alone before the rest.
    BitPack::Packable* head[] = {&type, &elapsed, &holder, &sounds, &clock, &gauge,
                                 &receiver, &ballX, &ballA, &ballY, &ballB, &ballZ};
    for (BitPack::Packable* field : head)
        codec.Register(*field);
    for (Player& p : player) {
        codec.Register(p.x);
        codec.Register(p.y);
        codec.Register(p.z);
        codec.Register(p.facing);
        codec.Register(p.mirror);
        codec.Register(p.action);
        codec.Register(p.frame);
    }
}

void _MPM3Message_P_Playing_X::SetValue(const _MPM3Message_P_Playing& r)
{
    type = static_cast<unsigned char>(r.type & 31);
    elapsed = r.elapsed;
    // Any holder above 21, including the record's 255, becomes 22, and GetValue turns that back
    // into 255.
    holder = static_cast<unsigned short>(r.holder <= 21 ? r.holder : kPackedNone);
    sounds = r.sounds;
    clock = std::min<uint32_t>(r.GetClock(), 1440000u);
    gauge = r.gauge;
    // The offside bit moves from bit 8 to bit 5 to fit six bits: player 7 offside is 0x107 in the
    // record, travels as 7 + 32 = 39, and comes back as 0x107. With no receiver the offside bit is
    // dropped.
    const int code = r.receiver & 0xFF;
    receiver = static_cast<unsigned short>(code <= 21 ? (code | ((r.receiver & 0x100) ? 32 : 0)) : kPackedNone);
    ballX = static_cast<short>(Clamp(r.ballX, -16384, 16383));
    ballA = r.ballA;
    ballY = static_cast<short>(Clamp(r.ballY, -16384, 16383));
    ballB = r.ballB;
    ballZ = static_cast<short>(Clamp(r.ballZ, -16384, 16383));
    for (int i = 0; i < 22; ++i) {
        const _MPM3PlayerBlock& b = r.player[i];
        Player& p = player[i];
        p.x = Clamp(b.x, -16000, 16000);
        p.y = Clamp(b.y, -64, 191);
        p.z = Clamp(b.z, -8180, 8180);
        p.facing = b.facing;
        p.mirror = static_cast<unsigned short>(b.mirror ? 1 : 0);
        p.action = static_cast<unsigned short>(std::min<int>(b.action, 255));
        // Only whole animation frames travel: a time of 5000 gives frame 9 and is read back as
        // 4608.
        p.frame = static_cast<unsigned short>(std::min<uint32_t>(b.time >> 9, 127u));
    }
}

void _MPM3Message_P_Playing_X::GetValue(_MPM3Message_P_Playing& r) const
{
    r.type = type.value;
    r.elapsed = elapsed.value;
    r.holder = holder.value >= kPackedNone ? kNone : holder.value;
    r.sounds = sounds.value;
    r.SetClock(clock.value);
    r.gauge = gauge.value;
    const int code = receiver.value & 31;
    r.receiver = code >= kPackedNone ? kNone : uint16_t(code | ((receiver.value & 32) ? 0x100 : 0));
    r.ballX = ballX.value;
    r.ballA = ballA.value;
    r.ballY = ballY.value;
    r.ballB = ballB.value;
    r.ballZ = ballZ.value;
    for (int i = 0; i < 22; ++i) {
        const Player& p = player[i];
        _MPM3PlayerBlock& b = r.player[i];
        b.x = int16_t(p.x.value);
        b.y = int16_t(p.y.value);
        b.z = int16_t(p.z.value);
        b.facing = p.facing.value;
        b.mirror = p.mirror.value;
        b.action = p.action.value;
        b.time = uint32_t(p.frame.value) << 9;
    }
}

int PackPlayingSnapshot(const _MPM3Message_P_Playing& record, char* out)
{
    _MPM3Message_P_Playing_X* x = new _MPM3Message_P_Playing_X;
    x->SetValue(record);
    x->codec.Pack(out);
    const int bytes = x->codec.GetPackedBytes();
    delete x;
    return bytes;
}

bool UnpackPlayingSnapshot(const void* data, int length, _MPM3Message_P_Playing& record)
{
    if (!data || length < kMPM3PackedPlayingBytes)
        return false;
    _MPM3Message_P_Playing_X* x = new _MPM3Message_P_Playing_X;
    const char* bytes = static_cast<const char*>(data);
    x->codec.Unpack(bytes, 0);
    bool ok = x->type.value == kMPM3MsgPlaying;
    if (ok) {
        // The full read happens only once the type matches. Five bits can hold codes up to 31, so
        // 23 to 31 must be refused here, or GetValue would take them for none.
        x->codec.Unpack(bytes);
        // Holder and receiver name a player 0..21 or none (22); anything else is refused.
        ok = x->holder.value <= kPackedNone && (x->receiver.value & 31) <= kPackedNone;
    }
    // This is the only write to the caller's record, so a refused code leaves it untouched too.
    if (ok)
        x->GetValue(record);
    delete x;
    return ok;
}
