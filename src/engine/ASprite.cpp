#include "engine/ASprite.h"

ASprite::ASprite(const char*, int, bool)
{
}

void ASprite::SetCurrentAnimation(int, int, int)
{
}

void ASprite::PaintFrame(CGraphics*, int, int, int)
{
}
