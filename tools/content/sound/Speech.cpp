/*
 * Turns lines of words into finished mono buffers by running an external speech program and
 * shaping what it returns. Start must succeed before Render, because the version text it collects
 * becomes part of the cache key. Render hands out line indexes to a small group of threads; each
 * takes a recording from the cache or from a new process, decodes it and passes the samples to
 * ProcessSpeech. The threads write only to the slots of their own index, and the counters and the
 * error message are settled after they have joined.
 */
#include "Speech.h"

#include "WavFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace snd {

namespace {

const char kProgram[] = "espeak-ng";
// The voice of the commentary: British English.
const char kVoice[] = "en-gb";

// Runs a program with `input` on its standard input and collects its standard output. The
// program gets its arguments as they are: no shell sees the words.
bool RunProgram(const std::vector<std::string>& args, const std::string& input, std::vector<uint8_t>& output,
                std::string* error)
{
    int in[2], out[2];
    // Close-on-exec, so processes started by other threads do not hold our pipe ends open.
    if (pipe2(in, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        close(in[0]);
        close(in[1]);
        return false;
    }
    // The copies made at 0 and 1 lose the close-on-exec flag, so the child keeps exactly these two
    // ends while the original descriptors vanish when the program starts.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here. While this process still held out[1], the read loop
    // below would never see the end of the output.
    close(in[0]);
    close(out[1]);
    // posix_spawnp returns the error number itself instead of reporting through errno.
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        *error = std::string("cannot run ") + args[0] + ": " + std::strerror(spawned);
        return false;
    }
    // The words are short, far below a pipe's buffer: write them all, then read.
    size_t done = 0;
    while (done < input.size()) {
        const ssize_t n = write(in[1], input.data() + done, input.size() - done);
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            done += size_t(n);
    }
    // Closing this end marks the end of the input. A child that reads to the end would otherwise
    // keep waiting for more while we wait for its output.
    close(in[1]);
    uint8_t chunk[65536];
    while (true) {
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Output is appended, so the caller passes an empty vector.
        output.insert(output.end(), chunk, chunk + n);
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as failed, just like a non-zero exit code, even when it has
    // already delivered some output.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = args[0] + " failed";
        return false;
    }
    return true;
}

// 64-bit FNV-1a; the multiplication is meant to wrap. It only names cache files, and SpeakOne
// compares the full key afterwards.
uint64_t Fnv1a(const std::string& s)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bytes.clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteAll(const std::string& path, const void* data, size_t size)
{
    // Through a temporary name, so a cache entry is whole or absent.
    const std::string temp = path + ".tmp" + std::to_string(uint64_t(getpid()));
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // fclose writes out what is still buffered, so its result counts too. It stands first in the
    // expression so that the file is closed even after a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

SpeechRenderer::SpeechRenderer(const std::string& cacheDir)
    : m_cacheDir(cacheDir)
{
}

bool SpeechRenderer::Start(std::string* error)
{
    // A process whose reader has gone must not end this one.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<uint8_t> out;
    if (!RunProgram({kProgram, "--version"}, "", out, error)) {
        *error += " (the spoken sounds need espeak-ng; scripts/install-deps.sh installs it)";
        return false;
    }
    m_version.assign(out.begin(), out.end());
    // A folder that cannot be made is no error: lookups then miss, writes fail quietly and the
    // lines are spoken anew.
    if (!m_cacheDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(m_cacheDir, ec);
    }
    return true;
}

std::vector<std::string> SpeechRenderer::Arguments(const SpeechLine& line) const
{
    return {kProgram,
            "-v", kVoice,
            "-s", std::to_string(line.speed),
            "-p", std::to_string(line.pitch),
            "-a", std::to_string(line.amplitude),
            "-b", "1",          // UTF-8 words
            "--stdin",
            "--stdout"};
}

bool SpeechRenderer::SpeakOne(const SpeechLine& line, std::vector<uint8_t>& wav, bool* fromCache, std::string* error)
{
    const std::vector<std::string> args = Arguments(line);
    // Each argument ends with a newline, which keeps neighbouring values apart: speed 165 and
    // pitch 45 enter as "-s", "165", "-p", "45" on lines of their own.
    std::string key = m_version;
    for (const std::string& a : args)
        key += a + "\n";
    key += line.words;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
    const std::string base = m_cacheDir.empty() ? std::string() : m_cacheDir + "/" + name;

    *fromCache = false;
    if (!base.empty()) {
        // Comparing the whole stored key turns a hash collision into a miss.
        std::vector<uint8_t> storedKey;
        if (ReadAll(base + ".key", storedKey) && std::string(storedKey.begin(), storedKey.end()) == key &&
            ReadAll(base + ".wav", wav)) {
            *fromCache = true;
            return true;
        }
    }
    // A recording that could not be read to its end may have left bytes here, and RunProgram
    // appends.
    wav.clear();
    if (!RunProgram(args, line.words + "\n", wav, error))
        return false;
    if (!base.empty()) {
        // The recording first: a key without its recording is never taken for a hit.
        if (WriteAll(base + ".wav", wav.data(), wav.size()))
            WriteAll(base + ".key", key.data(), key.size());
    }
    return true;
}

bool SpeechRenderer::Render(const std::vector<SpeechLine>& lines, std::vector<Buffer>& out, std::string* error)
{
    // All results get their size before the threads start, so no vector moves under a running
    // worker.
    out.assign(lines.size(), Buffer());
    std::vector<std::string> errors(lines.size());
    // char rather than bool: vector<bool> packs neighbours into one word, which two threads could
    // not write at the same time.
    std::vector<char> failed(lines.size(), 0), cached(lines.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t i = next++; i < lines.size(); i = next++) {
            std::vector<uint8_t> wav;
            bool fromCache = false;
            WavData data;
            if (!SpeakOne(lines[i], wav, &fromCache, &errors[i])) {
                failed[i] = 1;
                continue;
            }
            // Nothing here resamples or mixes down, so a recording must already be mono at kRate
            // and hold at least one sample.
            if (!DecodeWav(wav, &data) || data.channels != 1 || data.rate != kRate || data.samples.empty()) {
                errors[i] = "espeak-ng gave no usable recording";
                failed[i] = 1;
                continue;
            }
            cached[i] = fromCache;
            out[i] = ProcessSpeech(data.samples);
        }
    };
    unsigned threads = std::thread::hardware_concurrency();
    // A shared build machine: a few processes at a time are enough.
    threads = threads < 1 ? 1 : (threads > 6 ? 6 : threads);
    // The calling thread works too: for a limit of 6, five threads are started.
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();

    // Going through the results in index order reports the first failed line of the list, not the
    // first to fail in time.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (failed[i]) {
            *error = "\"" + lines[i].words + "\": " + errors[i];
            return false;
        }
        if (cached[i])
            ++m_nCached;
        else
            ++m_nSpoken;
    }
    return true;
}

// Works in a fixed order: trim, filter, fade, then level. The level comes last because the filters
// and fades change the peak.
Buffer ProcessSpeech(const std::vector<int16_t>& samples)
{
    // Trim the silence espeak-ng leaves around the words, keeping a breath on either side.
    const int threshold = 250;
    size_t first = 0, last = samples.size();
    while (first < last && std::abs(samples[first]) < threshold)
        ++first;
    while (last > first && std::abs(samples[last - 1]) < threshold)
        --last;
    // 441 frames. If the first loud sample is at 1000 the cut starts at 559; the comparison below
    // keeps the unsigned subtraction from wrapping. A recording that is quiet throughout leaves
    // first and last at its end, so up to 441 quiet frames remain.
    const size_t margin = size_t(Frames(0.02));
    first = first > margin ? first - margin : 0;
    last = last + margin < samples.size() ? last + margin : samples.size();

    Buffer b;
    b.reserve(last - first);
    Biquad rumble = Biquad::HighPass(110.0, 0.7);
    Biquad presence = Biquad::Peak(2800.0, 1.0, 3.0);
    for (size_t i = first; i < last; ++i)
        b.push_back(presence.Process(rumble.Process(samples[i] / 32768.0)));
    // The cut may fall on a sample that is not zero; the fades bring both ends to zero so that no
    // click is heard.
    FadeIn(b, Frames(0.008));
    FadeOut(b, Frames(0.02));
    Normalize(b, 0.85);
    return b;
}

} // namespace snd
