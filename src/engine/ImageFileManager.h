#pragma once

class CGLImage;

enum eImageFileID {
    IMAGE_FILE_FONT = 0,
    IMAGE_FILE_ALPHA_FLAG = 1,
    IMAGE_FILE_COUNT = 2,
};

// CImageFileManager: the two textures several screens share (the flag menus, the stadium menu,
// the online screens' font), each loaded from its file on first use and kept until released.
// One instance, created by CGame at start-up and destroyed at exit.
class CImageFileManager {
public:
    static void Initialize();
    static void Destory();
    static CImageFileManager* GetInstance() { return m_stImageFileManager; }

    ~CImageFileManager();

    CGLImage* GetImage(eImageFileID id);
    void ReleaseImage(eImageFileID id);
    void ReleaseImage();
    static void RemoveImage(eImageFileID id);

    // Names of the files, without ".gtx".
    static const char* const szImageFileName[IMAGE_FILE_COUNT];

private:
    static CImageFileManager* m_stImageFileManager;
    CGLImage* m_pImages[IMAGE_FILE_COUNT] = {};
};
