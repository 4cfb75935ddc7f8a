// The vendor identifier made once per install and kept, and the device identifier built from it or
// from a hardware address.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/DeviceIdentifiers.h"
#include "Platform/Folders/PlatformFolders.h"

namespace
{
class DeviceIdentifiersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
        library = std::string(scratch && *scratch ? scratch : "/tmp") + "/device-identifiers-library";
        setenv("CORVA_LIBRARY_DIR", library.c_str(), 1);
        std::remove((library + "/VendorIdentifier").c_str());
        saved = GetDeviceDescription();
    }
    void TearDown() override { SetDeviceDescription(saved); }
    std::string library;
    DeviceDescription saved;
};
} // namespace

TEST_F(DeviceIdentifiersTest, VendorIdentifierIsMadeOnceAndKept)
{
    const std::string first = GetVendorIdentifier();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << first;
    EXPECT_EQ(GetVendorIdentifier(), first);
    // A new install (the kept file gone) gets a new one.
    std::remove((library + "/VendorIdentifier").c_str());
    EXPECT_NE(GetVendorIdentifier(), first);
}

TEST_F(DeviceIdentifiersTest, HardwareAddressTextIsHashed)
{
    const uint8_t address[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    // MD5 of "00:1A:2B:3C:4D:5E", worked out with another MD5 implementation.
    EXPECT_EQ(DeviceIdentifierFromHardwareAddress(address), "64ef59ed159b1cfd56057da3b82a7677");
}

TEST_F(DeviceIdentifiersTest, DeviceIdentifierIsTheVendorIdentifierFromSevenOn)
{
    DeviceDescription description = saved;
    description.systemVersion = "7.0";
    SetDeviceDescription(description);
    EXPECT_EQ(GetDeviceUniqueIdentifier(), GetVendorIdentifier());
}
