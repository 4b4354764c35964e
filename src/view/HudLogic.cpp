/*
 * Turns match state into the numbers and strings that the display and the commentary use: clock
 * text, board cells, pixel positions, caption frames, recording indices and replay modes. The free
 * functions keep no state of their own; those that change something do it through the caller's
 * references. NameScroll, PowerGauge and NameLine keep counters in their fields and advance by one
 * step a call, so they belong in a once-a-frame update. A player's name goes through
 * FindSoundIndex, which cleans it and hands it to BinarySearch, whose order is that of GV_strcmp;
 * the name table must be sorted the same way.
 */
#include "view/HudLogic.h"

#include "engine/Keyboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Hud {

namespace {

constexpr int kUnitsPerMinute = 12000;
constexpr int kNormalTimeEnd = 90 * kUnitsPerMinute;

// Comment id -> caption frame.
constexpr int kTextList[kCommentIds] = {
    4, 0, 2, 8, 9, 6, 7, 3, 1, 5, 3, 6, 3, 6,                 // 0..13
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 14..28
    12, 13, -1, 12, 13, 8                                      // 29..34
};

} // namespace

void FormatMatchClock(int clock, int period, char out[16])
{
    if (clock < 0)
        clock = 0;
    int minutes = clock / kUnitsPerMinute;
    // A minute of 12000 units makes 200 units a second. Clock 1098000 is 91 minutes and 6000 units
    // over, shown as 91:30 in the second half and 01:30 in extra time.
    const int seconds = (clock % kUnitsPerMinute) / 200;
    // Extra time and the shoot-out count from the end of normal time; the halves keep the real
    // minute through their added time.
    if (period >= 3 && clock >= kNormalTimeEnd)
        minutes -= 90;
    // Keeps the minutes to two digits, so the text stays five characters long.
    minutes = std::min(minutes, 99);
    std::snprintf(out, 16, "%02d:%02d", minutes, seconds);
}

ShootOutBoard BuildShootOutBoard(const std::vector<int>& results, int currentKick)
{
    ShootOutBoard board;
    if (currentKick < 0)
        return board;
    // Kick 13 is in round 6, so the board starts at round 2 with kick 4 and 9 kicks lie before the
    // current one. Its last column then holds kicks 12 and 13.
    const int round = currentKick / 2;
    const int firstRound = std::max(0, round - 4);
    board.firstKick = firstRound * 2;
    const int taken = currentKick - board.firstKick; // kicks of the board before the current
    for (int c = 0; c < 5; ++c)
        for (int side = 0; side < 2; ++side) {
            const int kick = board.firstKick + 2 * c + side;
            // Side 0's kick shows once its turn has come, side 1's once side 0 of its round has
            // kicked; the current kick shows pending.
            const bool shown = side == 0 ? taken >= 2 * c : taken > 2 * c;
            board.shown[side][c] = shown;
            // A kick without an entry in the list keeps result 0, which is how the current one
            // appears as pending.
            if (shown && kick < static_cast<int>(results.size()))
                board.result[side][c] = results[static_cast<size_t>(kick)];
        }
    return board;
}

const char* PenaltyMark(int result)
{
    return result == 1 ? "O" : result == -1 ? "X" : "";
}

int ScorerPage(int frame, int lines)
{
    if (lines <= 0)
        return 0;
    // Rounds up: 7 lines make 3 pages. Frame 120 shows page 2, and so does frame 400, because the
    // page number is capped.
    const int pages = (lines + kScorerLines - 1) / kScorerLines;
    return std::min(std::max(frame, 0) / kScorerPageFrames, pages - 1);
}

int NameScroll::Step(int width, int left, int boxWidth)
{
    // A name that fits also clears the started flag, so the next wide one enters from the right
    // edge again. A name exactly as wide as the box scrolls.
    if (width < boxWidth) {
        started = false;
        return left + (boxWidth - width) / 2;
    }
    if (!started) {
        started = true;
        x = left + boxWidth;
        return x;
    }
    --x;
    if (x < left - width)
        x = left + boxWidth;
    return x;
}

void PowerGauge::Update(const void* who, bool charging, int power)
{
    if (charging && who) {
        player = who;
        hold = kHold;
        // Scales 5..100 to the gauge's range of 90: full power gives 90, 50 gives 45, and the
        // floor of 5 gives 4, which still fills one pixel of the bar.
        value = std::max(5, std::min(power, 100)) * 90 / 100;
        return;
    }
    // With the hold at 0 the countdown below ends at once, so a new player does not inherit the
    // last one's value. A null player leaves the countdown running.
    if (who && who != player) {
        player = who;
        hold = 0;
    }
    // From 10 the value survives ten calls and is cleared on the eleventh. The counter is then
    // held at -1 so that it does not run on downwards.
    --hold;
    if (hold < 0) {
        hold = -1;
        value = 0;
    }
}

int CaptionFrame(int id)
{
    return id >= 0 && id < kCommentIds ? kTextList[id] : -1;
}

int CardComment(int id, int cardColour)
{
    // Id 31 has no caption of its own in kTextList, so it must be turned into 29 or 30 before
    // CaptionFrame is asked.
    if (id != 31)
        return id;
    return cardColour == 1 ? 30 : 29;
}

bool CommentFitsState(int id, int matchState)
{
    switch (id) {
    case 9: return matchState == 4;
    case 8: return matchState == 6;
    case 7: return matchState == 8;
    case 4: return matchState == 10;
    default: return true;
    }
}

int BannerOffset(int count, int width)
{
    // Each slide takes 15 frames. For width 240 the offset is 240 at count 20, 16 at 34, 0 from 35
    // to 65, and -240 at 80, where kCommentHideFrame lies.
    if (count <= 34)
        return width + (20 - count) * width / 15;
    if (count <= 65)
        return 0;
    return (65 - count) * width / 15;
}

int GV_strcmp(const char* first, const char* second)
{
    // The dot rule works one way: the plain name must be the first argument and the table entry
    // the second. "smith.2" against "smith" is not equal.
    for (;; ++first, ++second) {
        if (*first != *second) {
            if (*first == '\0' && *second == '.')
                return 0;
            return static_cast<signed char>(*first) - static_cast<signed char>(*second);
        }
        if (*first == '\0')
            return 0;
    }
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int BinarySearch(const char (*table)[16], const char* key, int n)
{
    // Among several recordings of one name the search may return whichever it meets first. An
    // empty table gives -1.
    int low = 0;
    int high = n - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = GV_strcmp(key, table[middle]);
        if (order > 0)
            low = middle + 1;
        else if (order < 0)
            high = middle - 1;
        else
            return middle;
    }
    return -1;
}

int FindSoundIndex(const char (*table)[16], int n, const char* name, int& count)
{
    char buffer[32] = {};
    if (!name || !*name)
        return -1;
    // Copies at most 31 characters; the zeroed buffer supplies the terminator for longer names.
    std::strncpy(buffer, name, sizeof buffer - 1);
    for (char& c : buffer)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    int length = static_cast<int>(std::strlen(buffer));
    // A trailing dot or digit is no part of the spoken name; at most two go.
    if (length > 0 && !IsLetter(buffer[length - 1]))
        buffer[--length] = '\0';
    if (length > 0 && !IsLetter(buffer[length - 1]))
        buffer[--length] = '\0';
    if (length == 0)
        return -1;
    // The last non-letter splits the name: "J. Smith" gives the key "jsmith" and the fallback
    // "smith". A name of letters alone is its own key and has no fallback.
    int separator = -1;
    for (int i = length - 1; i >= 0; --i)
        if (!IsLetter(buffer[i])) {
            separator = i;
            break;
        }
    char key[32] = {};
    const char* fallback = nullptr;
    if (separator >= 0) {
        key[0] = buffer[0];
        std::strncpy(key + 1, buffer + separator + 1, sizeof key - 2);
        fallback = buffer + separator + 1;
    } else {
        std::memcpy(key, buffer, sizeof key);
    }
    const char* matched = key;
    int entry = BinarySearch(table, key, n);
    if (entry < 0 && fallback && *fallback) {
        matched = fallback;
        entry = BinarySearch(table, fallback, n);
    }
    if (entry < 0)
        return -1;
    // The search may land on a later recording of the name; its first one leads the group so
    // every variant stays within it.
    while (entry > 0 && GV_strcmp(matched, table[entry - 1]) == 0)
        --entry;
    // Adds to what the caller's count already holds, which is left alone when no name is found.
    ++count;
    if (entry < n - 1 && GV_strcmp(key, table[entry + 1]) == 0)
        ++count;
    if (entry < n - 2 && GV_strcmp(key, table[entry + 2]) == 0)
        ++count;
    return entry;
}

bool NameLine::Update(const void* holder, bool openPlay)
{
    bool speak = false;
    // The holder is remembered even when he is not spoken, so he is not named late once the
    // cooldown ends. A null holder changes nothing but the cooldown.
    if (holder && holder != last) {
        last = holder;
        captionCount = 0;
        if (cooldown <= 0 && openPlay) {
            speak = true;
            cooldown = kCooldown;
        }
    }
    // Runs in the speaking call too, so a name spoken on frame 0 leaves 50, and frame 51 is the
    // first that can speak again.
    if (cooldown > 0)
        --cooldown;
    return speak;
}

bool NameLine::TakeCaption()
{
    if (!last || captionCount >= kCaptionFrames)
        return false;
    ++captionCount;
    return true;
}

namespace Replay {

int KnobOffset(int cursor, int length)
{
    // Half of a 150-frame recording, cursor 75, gives 233.
    return length > 0 ? cursor * kBarWidth / length : 0;
}

bool GrabsKnob(int fingerX, int fingerY, int cursor, int length)
{
    const int k = KnobOffset(cursor, length);
    return fingerX >= k - 9 && fingerX <= k + 29 && fingerY >= 231 && fingerY <= 269;
}

int ScrubTarget(int fingerX, int length)
{
    if (length <= 0)
        return 0;
    // The reverse of KnobOffset: x 241 with 150 frames gives 75. A finger left of the bar gives a
    // negative frame, limited to 0.
    const int target = length * (fingerX - 8) / kBarWidth;
    return std::clamp(target, 0, length - 1);
}

int RewindAndStop(int& start, int& cursor)
{
    if (cursor > 0) {
        // The remainder keeps the sign in C++, so the ring length is added before the second one:
        // start 10 and cursor 30 give -20, then 130.
        start = ((start - cursor) % kRingFrames + kRingFrames) % kRingFrames;
        cursor = 0;
    }
    return 3;
}

int KeyAction(unsigned pressed, unsigned held)
{
    // The first match wins, so one action comes back a frame. Leaving, play and rewind react to
    // the press alone; stepping and turning repeat while held.
    if (pressed & KeyboardControlBit(KEYBOARD_PAUSE))
        return 9;
    if (pressed & KeyboardControlBit(KEYBOARD_SKIP))
        return 0;
    if (pressed & KeyboardControlBit(KEYBOARD_LEFT))
        return 2;
    if (held & KeyboardControlBit(KEYBOARD_RIGHT))
        return 1;
    if (held & KeyboardControlBit(KEYBOARD_UP))
        return 3;
    if (held & KeyboardControlBit(KEYBOARD_DOWN))
        return 4;
    return -1;
}

int PlayOrStop(int mode, int& start, int& cursor, int length)
{
    // The rewind returns 3, which the next line turns into 2, so at the last frame the button
    // always starts playing from the beginning.
    if (length > 0 && cursor >= length - 1)
        mode = RewindAndStop(start, cursor);
    return mode == 2 ? 3 : 2;
}

} // namespace Replay

} // namespace Hud
