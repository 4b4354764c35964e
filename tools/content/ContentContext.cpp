/*
 * Gathers everything the generators add in memory, checks each item as it comes in, and touches
 * the output folder only at the end. A refused item is reported through Error, which counts it and
 * lets the run go on, so one run can show many mistakes. Finish then turns the texts into files of
 * res.pak, builds all packs in memory and writes them with the loose files. Packs must be declared
 * before files are added to them, and res.pak before Finish if there are texts.
 */
#include "content/ContentContext.h"

#include "content/TextEncoding.h"
#include "engine/ResFile.h"
#include "engine/ResFileWriter.h"
#include "engine/StringInGame.h"
#include "engine/TextPackWriter.h"
#include "engine/TextTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Indexed by language id, so the order must match the ids and kTextLanguages must match the
// length.
const char* const kLanguageNames[] = {"English", "French", "Spanish"};
const int kTextLanguages = 3;

// An empty file succeeds with no bytes. After a read error, bytes may hold the part read so far.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

} // namespace

ContentContext::ContentContext(const std::string& sourceDir, const std::string& outDir)
    : m_SourceDir(sourceDir), m_OutDir(outDir)
{
}

// Does not stop the caller, which has to return by itself. The count never goes down, so a single
// error keeps Finish from succeeding.
void ContentContext::Error(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::fprintf(stderr, "gvcontent: error: ");
    std::vfprintf(stderr, format, args);
    std::fprintf(stderr, "\n");
    va_end(args);
    ++m_nErrors;
}

bool ContentContext::IsSafeRelativePath(const std::string& path) const
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
        return false;
    // Whole parts are compared, so "Sound/../x" is refused while a name such as "a..b" passes.
    for (const auto& part : fs::path(path)) {
        if (part == ".." || part == ".")
            return false;
    }
    return true;
}

void ContentContext::SetPackMethod(const std::string& pack, int method)
{
    if (method < CResFile::METHOD_STORED || method > CResFile::METHOD_LZMA) {
        Error("%s: unknown pack method %d", pack.c_str(), method);
        return;
    }
    // Creates the entry, which is what declares the pack. A later call replaces the method for
    // files already added too, since it is only used in Finish.
    m_Packs[pack].method = method;
}

void ContentContext::AddPackFile(const std::string& pack, const std::string& name, std::vector<uint8_t> bytes,
                                 int method)
{
    // At least one character must precede the extension: "a.pak" passes, ".pak" does not.
    if (pack.size() < 5 || pack.compare(pack.size() - 4, 4, ".pak") != 0 || !IsSafeRelativePath(pack) ||
        pack.find('/') != std::string::npos) {
        Error("%s: not a pack name", pack.c_str());
        return;
    }
    // Looked up with find, because indexing would quietly create an undeclared pack.
    auto found = m_Packs.find(pack);
    if (found == m_Packs.end() || found->second.method == PACK_METHOD_DEFAULT) {
        Error("%s: pack has no method; declare it with SetPackMethod", pack.c_str());
        return;
    }
    Pack& p = found->second;
    if (method != PACK_METHOD_DEFAULT && method != p.method) {
        Error("%s in %s: asks for method %d, but the pack stores every record with method %d", name.c_str(),
              pack.c_str(), method, p.method);
        return;
    }
    if (name.empty()) {
        Error("%s: a file without a name", pack.c_str());
        return;
    }
    // Names are told apart by their hash alone: refuse a second name with the same one.
    uint32_t hash = CResFile::ComputeHash(name.c_str());
    auto same = p.names.find(hash);
    if (same != p.names.end()) {
        if (same->second == name)
            Error("%s in %s: added twice", name.c_str(), pack.c_str());
        else
            Error("%s and %s in %s: same name hash", same->second.c_str(), name.c_str(), pack.c_str());
        return;
    }
    if (bytes.size() > CResFile::MAX_RECORD_SIZE) {
        Error("%s in %s: too large for a pack record", name.c_str(), pack.c_str());
        return;
    }
    p.names.emplace(hash, name);
    // The map is ordered by name, so records reach the writer in the same order whatever order the
    // generators add them in.
    p.files.emplace(name, std::move(bytes));
}

// The pointer leads into the map and stays valid while more texts are added, as map entries do not
// move and AddText never replaces one.
const std::string* ContentContext::FindText(int language, int id) const
{
    const auto texts = m_Texts.find(language);
    if (texts == m_Texts.end())
        return nullptr;
    const auto text = texts->second.find(id);
    return text == texts->second.end() ? nullptr : &text->second;
}

void ContentContext::AddText(int language, int id, const std::string& utf8)
{
    if (language < 0 || language >= kTextLanguages) {
        Error("text %d: language %d has no authored text pack", id, language);
        return;
    }
    if (id < 0 || id >= CTextTable::MAX_TEXTS) {
        Error("text %d (%s): ids run from 0 to %d", id, kLanguageNames[language], CTextTable::MAX_TEXTS - 1);
        return;
    }
    if (!m_Texts[language].emplace(id, utf8).second)
        Error("text %d (%s): given twice", id, kLanguageNames[language]);
}

void ContentContext::WriteLooseFile(const std::string& relativePath, std::vector<uint8_t> bytes)
{
    if (!IsSafeRelativePath(relativePath)) {
        Error("%s: loose files must stay inside the game folder", relativePath.c_str());
        return;
    }
    // Finish puts packs and loose files into one map by path, where a shared name would make one
    // overwrite the other.
    if (m_Packs.count(relativePath) || !m_LooseFiles.emplace(relativePath, std::move(bytes)).second)
        Error("%s: written twice", relativePath.c_str());
}

bool ContentContext::ReadSourceFile(const std::string& relativePath, std::vector<uint8_t>& bytes)
{
    if (!IsSafeRelativePath(relativePath) || !ReadWholeFile(m_SourceDir + "/" + relativePath, bytes)) {
        Error("%s: cannot read the source", relativePath.c_str());
        // Drops what a failed read may have left, so callers never see part of a file.
        bytes.clear();
        return false;
    }
    return true;
}

bool ContentContext::ReadSourceText(const std::string& relativePath, std::string& text)
{
    std::vector<uint8_t> bytes;
    bool ok = ReadSourceFile(relativePath, bytes);
    text.assign(bytes.begin(), bytes.end());
    return ok;
}

std::vector<std::string> ContentContext::ListSourceFiles(const std::string& relativeDir,
                                                         const std::string& extension) const
{
    std::vector<std::string> files;
    fs::path root = fs::path(m_SourceDir) / relativeDir;
    std::error_code ec;
    // A missing folder counts as having no files and is not an error.
    if (!fs::is_directory(root, ec))
        return files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        if (!extension.empty() && it->path().extension() != extension)
            continue;
        // The folder is put back in front, so the result can go straight to ReadSourceFile.
        files.push_back(fs::path(relativeDir).append(fs::relative(it->path(), root).string()).generic_string());
    }
    // Directories are walked in no fixed order; sorting makes every run the same.
    std::sort(files.begin(), files.end());
    return files;
}

void ContentContext::AssembleTexts()
{
    // Also makes sure that ids is not empty when its last element is read below.
    if (m_Texts.empty())
        return;
    // Every id needs its wording in every language, or a screen would show nothing.
    std::set<int> ids;
    for (const auto& [language, texts] : m_Texts) {
        for (const auto& [id, text] : texts)
            ids.insert(id);
    }
    for (int language = 0; language < kTextLanguages; ++language) {
        // Indexing adds an empty map for a language without texts, so each id is then reported as
        // missing.
        const std::map<int, std::string>& texts = m_Texts[language];
        for (int id : ids) {
            if (!texts.count(id))
                Error("text %d has no %s wording", id, kLanguageNames[language]);
        }
        // The slot number is the id, so the highest id sets the size: ids 0 and 7 give 8 slots,
        // with 1 to 6 left empty. All languages get the same size.
        std::vector<std::string> encoded(static_cast<size_t>(*ids.rbegin()) + 1);
        for (const auto& [id, text] : texts) {
            std::string reason;
            if (!EncodeGameText(text, encoded[static_cast<size_t>(id)], reason))
                Error("text %d (%s): %s", id, kLanguageNames[language], reason.c_str());
        }
        std::vector<uint8_t> pack;
        CTextPackWriter::Build8(encoded, pack);
        // A second Finish would fail here, as the text packs would be added twice.
        AddPackFile("res.pak", StringInGame::GetPackName(language), std::move(pack));
    }
}

void ContentContext::WriteOutput(const std::string& relativePath, const std::vector<uint8_t>& bytes)
{
    fs::path path = fs::path(m_OutDir) / relativePath;
    std::vector<uint8_t> existing;
    // An unchanged file is left alone and keeps its modification time. A missing one fails to read
    // and so gets written.
    if (ReadWholeFile(path.string(), existing) && existing == bytes)
        return;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Through a temporary file, so that an interrupted run never leaves half a pack.
    std::string temp = path.string() + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // fclose comes first in the expression so that the file is closed even after a failed
        // write. It also flushes, so a full disk may only show here.
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok || std::rename(temp.c_str(), path.string().c_str()) != 0) {
        std::remove(temp.c_str());
        Error("%s: cannot write", path.string().c_str());
        return;
    }
    ++m_nWritten;
}

bool ContentContext::Finish()
{
    // Must run before the packs are built, because it adds files to res.pak and can report errors.
    AssembleTexts();
    if (m_nErrors)
        return false;

    // Everything is built before anything is written, so a pack that fails to build leaves the
    // game folder as it was.
    std::map<std::string, std::vector<uint8_t>> outputs;
    for (const auto& [name, pack] : m_Packs) {
        CResFileWriter writer(pack.method);
        std::string reason;
        for (const auto& [file, bytes] : pack.files) {
            if (!writer.AddRecord(file, bytes, &reason))
                Error("%s: %s", name.c_str(), reason.c_str());
        }
        if (!writer.Build(outputs[name], &reason))
            Error("%s: %s", name.c_str(), reason.c_str());
    }
    for (const auto& [path, bytes] : m_LooseFiles)
        outputs[path] = bytes;
    if (m_nErrors)
        return false;

    for (const auto& [path, bytes] : outputs)
        WriteOutput(path, bytes);
    // Writing can still fail, and outputs written before the failure stay in place.
    return m_nErrors == 0;
}
