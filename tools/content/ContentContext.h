#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// ContentContext: what every content generator works through. It reads sources under the source
// directory, collects the files of the packs, the texts of every language and the loose files,
// and at the end assembles the text packs and writes every output whose bytes changed. Owned by
// gvcontent's main for one run. Nothing is written when any generator reported an error.
class ContentContext {
public:
    enum { PACK_METHOD_DEFAULT = -1 };

    ContentContext(const std::string& sourceDir, const std::string& outDir);

    const std::string& GetSourceDir() const { return m_SourceDir; }
    const std::string& GetOutDir() const { return m_OutDir; }
    // A folder where generators may keep intermediate results between runs (such as recordings
    // made by an external program); empty when there is none. Never part of the game folder.
    void SetCacheDir(const std::string& dir) { m_CacheDir = dir; }
    const std::string& GetCacheDir() const { return m_CacheDir; }

    // Declares a pack and the method its records are stored with (0 stored, 1 zlib, 2 LZMA).
    // A declared pack is written even when no file is added to it.
    void SetPackMethod(const std::string& pack, int method);
    // Adds a file to a pack ("res.pak", "res_db.pak"). A pack has one method for all its
    // records: a file asking for another one than its pack's is an error, as is a name
    // already in the pack or sharing its hash with one.
    void AddPackFile(const std::string& pack, const std::string& name, std::vector<uint8_t> bytes,
                     int method = PACK_METHOD_DEFAULT);
    // Adds a display text (UTF-8) with its id for language 0 English, 1 French or 2 Spanish.
    // Every id needs a text in all three.
    void AddText(int language, int id, const std::string& utf8);
    // A text added so far (by a generator that runs earlier, such as the texts'); null when none.
    const std::string* FindText(int language, int id) const;
    // A file beside the packs in the game folder, such as "Sound/whistle.wav".
    void WriteLooseFile(const std::string& relativePath, std::vector<uint8_t> bytes);

    // Sources, relative to the source directory. A missing file is reported as an error.
    bool ReadSourceFile(const std::string& relativePath, std::vector<uint8_t>& bytes);
    bool ReadSourceText(const std::string& relativePath, std::string& text);
    // Files under a source folder (all levels) with the extension (".txt"; empty for all),
    // as sorted relative paths.
    std::vector<std::string> ListSourceFiles(const std::string& relativeDir, const std::string& extension) const;

    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int GetErrorCount() const { return m_nErrors; }

    // Assembles the text packs into "res.pak", builds every pack and writes what changed.
    // false on any error.
    bool Finish();
    // Outputs rewritten by Finish (the others already held the same bytes).
    int GetWrittenCount() const { return m_nWritten; }

private:
    struct Pack {
        int method = PACK_METHOD_DEFAULT;
        std::map<std::string, std::vector<uint8_t>> files;
        std::map<uint32_t, std::string> names; // by name hash
    };

    bool IsSafeRelativePath(const std::string& path) const;
    void AssembleTexts();
    void WriteOutput(const std::string& relativePath, const std::vector<uint8_t>& bytes);

    std::string m_SourceDir;
    std::string m_OutDir;
    std::string m_CacheDir;
    std::map<std::string, Pack> m_Packs;
    std::map<int, std::map<int, std::string>> m_Texts; // language -> id -> UTF-8 text
    std::map<std::string, std::vector<uint8_t>> m_LooseFiles;
    int m_nErrors = 0;
    int m_nWritten = 0;
};
