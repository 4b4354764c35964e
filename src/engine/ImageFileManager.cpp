/*
 * Keeps one shared set of textures, loading each on the first GetImage and handing out the same
 * pointer until it is released. Initialize has to run before GetInstance returns anything but
 * null.
 */
#include "engine/ImageFileManager.h"

#include "engine/GLImage.h"
#include "engine/MemoryStream.h"

#include <string>

CImageFileManager* CImageFileManager::m_stImageFileManager = nullptr;

// The order must match eImageFileID, whose values index this array.
const char* const CImageFileManager::szImageFileName[IMAGE_FILE_COUNT] = {"font", "AlphaFlag"};

void CImageFileManager::Initialize()
{
    if (!m_stImageFileManager)
        m_stImageFileManager = new CImageFileManager;
}

void CImageFileManager::Destory()
{
    delete m_stImageFileManager;
    // Cleared so that a later Initialize makes a new manager.
    m_stImageFileManager = nullptr;
}

CImageFileManager::~CImageFileManager()
{
    ReleaseImage();
}

// The manager keeps ownership, so callers must not delete the result or use it after a release.
CGLImage* CImageFileManager::GetImage(eImageFileID id)
{
    if (id < 0 || id >= IMAGE_FILE_COUNT)
        return nullptr;
    if (!m_pImages[id]) {
        const std::string name = std::string(szImageFileName[id]) + ".gtx";
        CMemoryStream* s = new CMemoryStream(name.c_str());
        m_pImages[id] = new CGLImage(*s, false, name.c_str());
        // The stream goes at once, so the image must not hold on to it.
        delete s;
    }
    return m_pImages[id];
}

void CImageFileManager::ReleaseImage(eImageFileID id)
{
    if (id < 0 || id >= IMAGE_FILE_COUNT)
        return;
    delete m_pImages[id];
    // Null makes the next GetImage load the file again.
    m_pImages[id] = nullptr;
}

void CImageFileManager::ReleaseImage()
{
    for (int i = 0; i < IMAGE_FILE_COUNT; ++i)
        ReleaseImage(static_cast<eImageFileID>(i));
}

void CImageFileManager::RemoveImage(eImageFileID id)
{
    if (m_stImageFileManager)
        m_stImageFileManager->ReleaseImage(id);
}
