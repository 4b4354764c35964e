#pragma once
// The match camera. Interim: only construction until the match presentation issue replaces it.

class CGVCamera {
public:
    CGVCamera() {}
    virtual ~CGVCamera() {}
};
