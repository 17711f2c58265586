// The strategic map's land mask as the content makers read it (tools/mkdata/move_map.h): the mask's
// file with the necks of content/geography/necks.tsv mended, for the tests that hold what the makers
// made against it.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../../tools/mkdata/land_mask.h"
#include "support/test_env.h"

namespace qorv::test {

inline ::testing::AssertionResult readContentMask(geography::LandMask& mask) {
    const std::filesystem::path content = std::filesystem::path(QORV_SOURCE_DIR) / "content";
    std::string error;
    if (!geography::parseLandMask(readFileBytes(content / geography::kLandMaskSource), mask, error) ||
        !geography::mendNecks(readFileBytes(content / geography::kNecksSource), mask, error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

} // namespace qorv::test
