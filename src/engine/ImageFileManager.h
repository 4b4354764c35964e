#pragma once
// The image-file cache. Interim: nothing is cached until the images issue replaces it.

class CImageFileManager {
public:
    static void Initialize() {}
    static void Destory() {}
};
