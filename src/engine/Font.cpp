#include "engine/Font.h"

void CFont::Load(const char*, int)
{
}

void CFont::DrawString(CGraphics*, const char*, int, int, int)
{
}

void CFont::DrawString(CGraphics*, int, int, int, int)
{
}
