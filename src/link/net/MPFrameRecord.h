#pragma once
// A record of the open-play frames of a session, for checking two devices against each other:
// when GV_MP_FRAMES names a file, the host writes one line per snapshot it sends (the values as
// its match holds them, before packing) and the other device one line per snapshot it shows
// exactly (the values read back from its own match after applying it; the frames it only
// approaches halfway are not written). Each line is keyed by the snapshot's sequence number on
// the link, so the two files can be joined line by line:
//
//     H|C <sequence> <clock> <ball x y z> then for each of the 22 players <x y z facing mirror action time>
//
// A relay, which numbers each device's datagrams apart, writes a host line per device with the
// device's AID (1 or 2) in place of the H.
//
// The program owns one record for its whole run (the file is written from the start once) and
// hands it to each multiplayer manager it makes. Nothing is written (and no file is opened)
// unless the variable is set.

#include "link/net/MPM3Snapshot.h"

#include <cstdint>
#include <cstdio>
#include <string>

class MPFrameRecord {
public:
    // The file GV_MP_FRAMES names, opened at the first question or line.
    MPFrameRecord();
    ~MPFrameRecord();
    MPFrameRecord(const MPFrameRecord&) = delete;
    MPFrameRecord& operator=(const MPFrameRecord&) = delete;

    bool IsOn();
    void Write(bool host, uint32_t sequence, const _MPM3Message_P_Playing& frame);
    // The same with the line's own first character.
    void Write(char who, uint32_t sequence, const _MPM3Message_P_Playing& frame);

private:
    std::FILE* File();

    std::string m_Path;
    bool m_bTried = false;
    std::FILE* m_pFile = nullptr;
};
