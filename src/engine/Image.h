#pragma once
// Base of the program's images. Interim: the images issue owns this class.

class CImage {
public:
    virtual ~CImage() {}
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

protected:
    int m_nWidth;
    int m_nHeight;
};
