#pragma once
// cMediaPlayer: the phone's music-library player, which the music-box menu and the match state
// drive. This system has no music library, so it only keeps the playing and paused flags the
// screens show and answers the queries as an empty library with a chosen playlist would.
// Whoever uses one owns it.

class cMediaPlayer {
public:
    static constexpr int kGroupCount = 16;

    void Play() { m_bPlaying = true, m_bPaused = false; }
    void PlayAll() { Play(); }
    void Pause() { m_bPlaying = false, m_bPaused = true; }
    void Stop() { m_bPlaying = false, m_bPaused = false; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsPaused() const { return m_bPaused; }

    int GetNumberOfGroups() const { return 0; }
    int IsPlaylistSelected() const { return 1; }
    int IsPlaylistCancelled() const { return 0; }
    int GetMainQueryType() const { return 0; }
    // Copies the i-th placeholder group name (i taken modulo the 16 names); 0.
    int GetGroupName(int i, char* out) const;

    void Initialize() {}
    void ShutDown() {}
    void Prepare() {}
    void Reset() {}
    void Skip(int) {}
    void Seek(int) {}
    void SetMainQueryType(int) {}
    void SetTitleName(const char*) {}
    void SetCustomPlaylist(int) {}
    void SetSelectedPlaylist(int) {}
    void SetNowPlayingItem(int) {}
    void ShowPlaylistDialog() {}
    void AddFilter(int) {}
    void RemoveFilter(int) {}

private:
    bool m_bPlaying = 0;
    bool m_bPaused = 0;
};

extern const char* const groupItem[cMediaPlayer::kGroupCount];
