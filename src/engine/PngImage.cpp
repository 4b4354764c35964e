/*
 * Checks a PNG held in memory against the size limits and unpacks it to RGBA through libpng's
 * simplified interface. The work goes from the cheapest test to the dearest: length, signature,
 * header, picture size, then the pixels. The outputs are emptied first and filled only at the end,
 * so a failure leaves no pixels and a size of 0 x 0.
 */
#include "engine/PngImage.h"

#include <png.h>

#include <cstring>

namespace PngImage {

bool Decode(const void* data, int length, std::vector<uint8_t>& rgba, int& width, int& height, std::string* why)
{
    rgba.clear();
    width = height = 0;
    auto fail = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!data || length <= 0)
        return fail("no bytes");
    if (length > kMaxFileBytes)
        return fail("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length < 8 || std::memcmp(data, kSignature, 8) != 0)
        return fail("not a PNG picture");

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // This step reads only the header, so the size is known before memory is taken for the pixels.
    if (!png_image_begin_read_from_memory(&image, data, static_cast<size_t>(length)))
        return fail(std::string("damaged PNG header: ") + image.message);
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
        image.height > static_cast<png_uint_32>(kMaxSide)) {
        const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
        // libpng holds its read state between the two steps, so leaving before the second one must
        // free it.
        png_image_free(&image);
        return fail("picture of " + size + " pixels, over the " + std::to_string(kMaxSide) + " x " +
                    std::to_string(kMaxSide) + " limit");
    }
    image.format = PNG_FORMAT_RGBA;
    // With the sides held to 1024, this is at most 1024 x 1024 x 4 bytes, or 4 MiB.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        return fail("damaged PNG data: " + message);
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba.swap(pixels);
    return true;
}

} // namespace PngImage
