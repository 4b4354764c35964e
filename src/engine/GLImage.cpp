#include "engine/GLImage.h"

CGLImage::CGLImage(CStream*, int)
{
}
