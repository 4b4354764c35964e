#include "shell/StateImage.h"

#include "engine/GLImage.h"
#include "engine/MemoryStream.h"

CGLImage* LoadStateImage(const char* name, int flags)
{
    CMemoryStream* stream = new CMemoryStream(name);
    CGLImage* image = nullptr;
    if (stream->GetLength() > 0)
        image = new CGLImage(stream, flags);
    stream->Close();
    delete stream;
    return image;
}
