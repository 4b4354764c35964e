#include "engine/MediaPlayer.h"

#include <cstring>

const char* const groupItem[cMediaPlayer::kGroupCount] = {
    "Playlist 1",  "Playlist 2",  "Playlist 3",  "Playlist 4",  "Playlist 5",  "Playlist 6",
    "Playlist 7",  "Playlist 8",  "Playlist 9",  "Playlist 10", "Playlist 11", "Playlist 12",
    "Playlist 13", "Playlist 14", "Playlist 15", "Playlist 16",
};

int cMediaPlayer::GetGroupName(int i, char* out) const
{
    if (!out)
        return 0;
    // Any index names one of the sixteen, so a caller's stray index never reads past the table.
    const int n = ((i % kGroupCount) + kGroupCount) % kGroupCount;
    std::strcpy(out, groupItem[n]);
    return 0;
}
