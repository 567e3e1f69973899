#pragma once
// A device on the null backend with recording on, for tests that check state and calls without pixels.
#include "platform/gfx/Device.h"

#include <gtest/gtest.h>

namespace gfxtest {

namespace gfx = platform::gfx;

class NullDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::PresentParams params;
        params.width = 64;
        params.height = 32;
        device = gfx::Device::Create(gfx::BackendKind::Null, nullptr, params);
        ASSERT_TRUE(device);
        device->EnableDrawLog(true);
    }

    const gfx::DrawLog& Log() { return *device->GetDrawLog(); }

    std::unique_ptr<gfx::Device> device;
};

}  // namespace gfxtest
