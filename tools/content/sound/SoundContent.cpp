// The sound generator: every file of the game's Sound folder. The four music tracks are composed
// and the match, crowd and menu effects synthesised here; the commentator's phrases and stadium
// calls (content/sound/commentary.txt) and the player-name calls are spoken by espeak-ng. The
// player-name calls speak the surnames of the database's name pools (content/db/names), which the
// sound table names: every entry there must still be a surname of its pool.
#include "SoundContent.h"

#include "Effects.h"
#include "Music.h"
#include "Speech.h"
#include "WavFile.h"
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/db/DbWorld.h"
#include "engine/SoundTable.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <map>
#include <thread>

namespace snd {

namespace {

const char kCommentaryFile[] = "sound/commentary.txt";
// A name call is this prefix, a pool name, an underscore and a surname key, with an optional
// variant digit after a dot.
const char kNameCallPrefix[] = "vfx_team_";

// The casts matter because isspace is undefined for negative char values, which bytes above 127
// can be. A string of nothing but spaces comes back empty.
std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// Works byte by byte, so a letter stored in several bytes is not folded as one letter.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An unknown style still returns a line holding the words, so the caller must test `known` before
// using it.
SpeechLine Delivery(const std::string& words, const std::string& style, bool* known)
{
    SpeechLine line;
    line.words = words;
    *known = true;
    if (style == "calm") {
        line.speed = 160, line.pitch = 40, line.amplitude = 110;
    } else if (style == "lively") {
        line.speed = 172, line.pitch = 48, line.amplitude = 125;
    } else if (style == "excited") {
        line.speed = 185, line.pitch = 62, line.amplitude = 140;
    } else {
        *known = false;
    }
    return line;
}

std::vector<uint8_t> MonoWav(const Buffer& b)
{
    return EncodeWav(ToPcm16(b), 1, kRate);
}

// Runs `job(i)` for i in 0..count-1 on a few threads.
template <typename Job>
void Parallel(size_t count, Job job)
{
    // Workers draw indices from one shared counter, so an index goes to one thread and a slow job
    // does not hold up the rest. Jobs finish in no fixed order and must not write to the same
    // data.
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t i = next++; i < count; i = next++)
            job(i);
    };
    // hardware_concurrency may report 0, so the count is held within 1..6. The calling thread is
    // one of the workers: with 8 cores, five threads are started.
    unsigned threads = std::thread::hardware_concurrency();
    threads = threads < 1 ? 1 : (threads > 6 ? 6 : threads);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // The workers refer to this function's locals, so they must be joined before it returns.
    for (std::thread& t : pool)
        t.join();
}

} // namespace

// Stops at the first bad line and reports its number; entries read before it stay in `lines`.
bool ParseCommentary(const std::string& text, std::map<std::string, SpeechLine>& lines, std::string* error)
{
    int lineNumber = 0;
    size_t at = 0;
    // The comparison includes the end of the text, so a last line without a newline is read. After
    // a final newline this gives one empty line, which is skipped.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string raw = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t bar1 = line.find('|');
        // A missing first bar carries npos over to `bar2`, so one test covers both. Further bars
        // are not searched for and stay part of the spoken words.
        const size_t bar2 = bar1 == std::string::npos ? bar1 : line.find('|', bar1 + 1);
        if (bar2 == std::string::npos) {
            *error = "line " + std::to_string(lineNumber) + ": expected 'file name | delivery | words'";
            return false;
        }
        const std::string name = Trim(line.substr(0, bar1));
        const std::string style = Trim(line.substr(bar1 + 1, bar2 - bar1 - 1));
        const std::string words = Trim(line.substr(bar2 + 1));
        bool known = false;
        SpeechLine speech = Delivery(words, style, &known);
        if (name.empty() || words.empty() || !known) {
            *error = "line " + std::to_string(lineNumber) + ": needs a file name, calm, lively or excited, and words";
            return false;
        }
        // emplace does not replace an existing key, which is how a repeated name is noticed.
        if (!lines.emplace(name, speech).second) {
            *error = "line " + std::to_string(lineNumber) + ": \"" + name + "\" is given twice";
            return false;
        }
    }
    return true;
}

// Turns a file name back into the surname to speak. "vfx_team_pool_name.2" gives the pool "pool",
// the key "name" and variant 2.
bool NameCallLine(const DbWorld& world, const std::string& fileName, SpeechLine* line, std::string* error)
{
    const size_t prefix = sizeof kNameCallPrefix - 1;
    // The pool name ends at the first underscore after the prefix, so it cannot contain one
    // itself; the surname key can.
    const size_t bar = fileName.find('_', prefix);
    if (fileName.compare(0, prefix, kNameCallPrefix) != 0 || bar == std::string::npos) {
        *error = "\"" + fileName + "\" is not a name call";
        return false;
    }
    const std::string poolName = fileName.substr(prefix, bar - prefix);
    std::string key = fileName.substr(bar + 1);
    int variant = 0;
    // A suffix of .1 to .5 is cut off as the variant. The length test makes sure that some key is
    // left.
    if (key.size() > 2 && key[key.size() - 2] == '.' && key.back() >= '1' && key.back() <= '5') {
        variant = key.back() - '0';
        key.resize(key.size() - 2);
    }
    const DbNamePool* pool = world.FindPool(poolName);
    if (!pool) {
        *error = "\"" + fileName + "\": the database has no name pool \"" + poolName + "\"";
        return false;
    }
    // Last names are searched before single names and the first match wins. The pool's name is
    // lowered for the comparison but the key is not, so the key must be lower case already. The
    // words keep the pool's own spelling.
    for (const std::vector<std::string>* names : {&pool->last, &pool->single}) {
        for (const std::string& name : *names) {
            if (Lower(name) != key)
                continue;
            // The first recording says the name plainly; a further one calls it out.
            line->words = variant ? name + "!" : name + ".";
            line->speed = variant ? 176 : 165;
            line->pitch = variant ? 62 : 48;
            line->amplitude = variant ? 140 : 125;
            return true;
        }
    }
    *error = "\"" + fileName + "\": \"" + key + "\" is not a surname of the name pool \"" + poolName +
             "\" any more; update the player-name calls of the sound table";
    return false;
}

// Computes music and effects first, then gathers the lines to be spoken for the numbers that were
// not synthesised. Effect files are written at the end, so an earlier return leaves none of them,
// though the music is out by then.
void GenerateSounds(ContentContext& ctx)
{
    auto write = [&](const char* name, std::vector<uint8_t> bytes) {
        ctx.WriteLooseFile(std::string("Sound/") + name + ".wav", std::move(bytes));
    };

    // Music and effects: independent recipes, computed side by side.
    std::vector<StereoBuffer> music(kSndMusicCount);
    std::vector<Buffer> effects(kSndSfxCount);
    // Char rather than bool: vector<bool> packs its flags into shared bytes, and jobs setting
    // neighbouring flags at once would race.
    std::vector<char> synthesised(kSndSfxCount, 0);
    // One index range covers both kinds: jobs below kSndMusicCount are tracks, the rest are
    // effects shifted down by that count. A job writes to its own slots, so no lock is needed.
    Parallel(size_t(kSndMusicCount + kSndSfxCount), [&](size_t job) {
        if (job < size_t(kSndMusicCount))
            ComposeMusic(int(job), music[job]);
        else
            synthesised[job - kSndMusicCount] = SynthesizeEffect(int(job - kSndMusicCount), effects[job - kSndMusicCount]);
    });
    for (int i = 0; i < kSndMusicCount; ++i)
        write(kcMusicFiles[i], EncodeWav(ToPcm16Stereo(music[size_t(i)].left, music[size_t(i)].right), 2, kRate));

    // Everything else is spoken.
    std::string text, error;
    std::map<std::string, SpeechLine> commentary;
    if (!ctx.ReadSourceText(kCommentaryFile, text))
        return;
    if (!ParseCommentary(text, commentary, &error)) {
        ctx.Error("%s: %s", kCommentaryFile, error.c_str());
        return;
    }
    DbWorld world;
    if (!LoadDbWorld(ctx.GetSourceDir(), &world, &error)) {
        ctx.Error("%s", error.c_str());
        return;
    }
    // These two lists run in step: the line at position i belongs to the sound number at position
    // i. An entry must go into both or neither.
    std::vector<int> spokenNumbers;
    std::vector<SpeechLine> spokenLines;
    std::map<std::string, int> used;
    // A bad entry is reported and skipped rather than ending the loop, so one run lists the
    // problems of the whole table.
    for (int n = 0; n < kSndSfxCount; ++n) {
        if (synthesised[size_t(n)])
            continue;
        SpeechLine line;
        if (n >= kSndNameFirst && n <= kSndNameLast) {
            if (!NameCallLine(world, kcSFXFiles[n], &line, &error)) {
                ctx.Error("%s", error.c_str());
                continue;
            }
        } else {
            auto found = commentary.find(kcSFXFiles[n]);
            if (found == commentary.end()) {
                ctx.Error("%s: no line for the sound \"%s\"", kCommentaryFile, kcSFXFiles[n]);
                continue;
            }
            line = found->second;
            ++used[found->first];
        }
        spokenNumbers.push_back(n);
        spokenLines.push_back(line);
    }
    // The reverse check: a line that no sound asked for, such as one with a misspelt file name, is
    // an error too.
    for (const auto& [name, line] : commentary) {
        if (!used.count(name))
            ctx.Error("%s: \"%s\" is not a sound of the game", kCommentaryFile, name.c_str());
    }
    // Stops before the speech engine starts if the context holds any error.
    if (ctx.GetErrorCount())
        return;

    SpeechRenderer speech(ctx.GetCacheDir().empty() ? std::string() : ctx.GetCacheDir() + "/speech");
    std::vector<Buffer> voices;
    // Render is reached only if Start succeeds, and either one leaves its message in `error`.
    if (!speech.Start(&error) || !speech.Render(spokenLines, voices, &error)) {
        ctx.Error("sounds: %s", error.c_str());
        return;
    }
    // Voices come back in the order of the lines, so position i leads to the sound's number and
    // fills the slot left empty by the synthesiser.
    for (size_t i = 0; i < spokenNumbers.size(); ++i)
        effects[size_t(spokenNumbers[i])] = std::move(voices[i]);
    for (int n = 0; n < kSndSfxCount; ++n)
        write(kcSFXFiles[n], MonoWav(effects[size_t(n)]));
    std::printf("gvcontent: sounds: %d line(s) spoken, %d from the cache\n", speech.GetSpokenCount(),
                speech.GetCachedCount());
}

namespace {
// After the database, whose name pools the player-name calls speak.
ContentRegistration s_sounds("sounds", 700, GenerateSounds);
} // namespace

} // namespace snd
