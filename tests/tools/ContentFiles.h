#pragma once
// The content sources the generators read, and the header of a texture file they built.
#include "engine/GtxFile.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gvtest {

// The folder of the content sources in the source tree.
inline const std::string kContent = std::string(GV_SOURCE_DIR) + "/content";

// The header of a built texture file; a header the reader refuses fails the test.
inline GtxHeader Header(const std::vector<uint8_t>& file)
{
    GtxHeader h;
    EXPECT_TRUE(CGtxFile::ParseHeader(file.data(), int32_t(file.size()), h));
    return h;
}

} // namespace gvtest
