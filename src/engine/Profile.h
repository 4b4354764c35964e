#pragma once
// The frame profiler: named timing sections that the match state brackets its update and
// drawing stages with, shown by CGameState::DrawProfile. Owned by CGlobal.

// Milliseconds since start, from the monotonic clock (no window system needed).
unsigned GetMTime();

class CProfile {
public:
    static constexpr int kMaxSections = 256;
    static constexpr int kNameSize = 256;

    struct Section {
        char name[kNameSize] = {};
        int begin = 0;
        int end = 0;
    };

    // Opens a section; a name already present keeps its first begin time. With every section
    // in use a new name is dropped.
    void Begin(const char* name);
    // Closes every section of that name.
    void End(const char* name);
    void Clear() { m_nCount = 0; }

    int GetCount() const { return m_nCount; }
    const Section& GetSection(int i) const { return m_Sections[i]; }

private:
    Section m_Sections[kMaxSections] = {};
    int m_nCount = 0;
};
