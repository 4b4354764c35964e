#include "shell/StateImage.h"

#include "engine/GLImage.h"
#include "engine/MemoryStream.h"

CGLImage* LoadStateImage(const char* name, int flags)
{
    CMemoryStream* stream = new CMemoryStream(name);
    CGLImage* image = nullptr;
    if (stream->GetLength() > 0) {
        image = new CGLImage(*stream, flags != 0, name);
        // A file the image could not read is not drawn either.
        if (image->IsNull()) {
            delete image;
            image = nullptr;
        }
    }
    stream->Close();
    delete stream;
    return image;
}
