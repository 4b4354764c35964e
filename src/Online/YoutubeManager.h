#pragma once
// The replay video-upload component. Interim: idle until the online client issue replaces it.

class CYoutubeManager {
public:
    CYoutubeManager() {}
    virtual ~CYoutubeManager() {}
    void Update() {}
};
