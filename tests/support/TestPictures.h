#pragma once
// Keeps a picture a test checked as build/test-output/<suite>.<test>/<name>.dds, for a person to look at.
#include "platform/gfx/DdsWriter.h"
#include "platform/gfx/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

inline void SaveTestPicture(const platform::gfx::Image& image, const std::string& name)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::path(GM_BINARY_DIR) / "test-output" / (std::string(test->test_suite_name()) + "." + test->name());
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string error;
    platform::gfx::DdsWriter::WriteFile(image, (folder / (name + ".dds")).string(), error);
}

}  // namespace testsupport
