// The device tables: generation and dots per inch from the model, language codes, rendering size.
#include <gtest/gtest.h>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/DeviceTables.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"

// Checks the lookup functions behind the device description with tables of inputs and expected
// results. A model string gives a generation, and the generation gives the dots per inch; language
// and rendering size have lookups of their own. The first three tests pass everything as
// arguments, while the last goes through the process-wide device description and has to put it
// back.
TEST(DeviceTablesTest, GenerationAndDotsPerInchFromTheModel)
{
    struct Case
    {
        const char* model;
        int generation;
        float dpi;
    };
    // The number after the family name matters: iPhone2,1 gives 3 but iPhone2,2 gives 10001, and
    // iPad5,3 gives 24 but iPad5,1 gives 10002. Text of no device family, the empty string
    // included, gives generation 0 and -1 dots per inch.
    const Case cases[] = {
        {"iPad4,7", 23, 326.0f},   {"iPad4,4", 20, 326.0f},    {"iPad4,6", 20, 326.0f},  {"iPad4,1", 19, 264.0f},
        {"iPad5,1", 10002, 264.0f}, {"iPad5,3", 24, 264.0f},   {"iPhone5,2", 13, 326.0f}, {"iPhone5,3", 17, 326.0f},
        {"iPhone2,1", 3, 163.0f},  {"iPhone2,2", 10001, 326.0f}, {"iPhone3,3", 8, 326.0f}, {"iPhone7,1", 22, 401.0f},
        {"iPhone7,2", 21, 326.0f}, {"iPod4,1", 9, 326.0f},     {"iPod4,2", 10003, 326.0f}, {"iPad1,1", 7, 132.0f},
        {"iPad2,4", 10, 132.0f},   {"iPad2,5", 15, 163.0f},    {"iPad3,3", 12, 264.0f},  {"iPad3,4", 16, 264.0f},
        {"x86_64", 0, -1.0f},      {"", 0, -1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DeviceGenerationForModel(c.model), c.generation) << c.model;
        EXPECT_EQ(ScreenDPIForGeneration(DeviceGenerationForModel(c.model)), c.dpi) << c.model;
    }
}

TEST(DeviceTablesTest, LanguageCodeFromTheFirstTwoCharacters)
{
    // Case counts and one character is not enough, so "EN" and "e" both end at 40, like the
    // unknown "zz". Two codes may share a value: "hr" and "sr" are both 31.
    const std::pair<const char*, int> cases[] = {{"pt-PT", 28}, {"nb", 26}, {"zz", 40}, {"en-GB", 10}, {"iw", 17},
                                                 {"hr", 31},    {"sr-Latn", 31}, {"e", 40}, {"", 40}, {"EN", 40}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageCodeForText(c.first), c.second) << c.first;
}

TEST(DeviceTablesTest, TargetRenderingResolutionBySetting)
{
    struct Case
    {
        int setting, generation, displayWidth, displayHeight, width, height;
    };
    // Settings 3 and 4 scale the display by a factor that depends on the generation, dropping
    // fractions: 750x1334 at three quarters is 562.5x1000.5, hence 562x1000. The rows for 5, 6 and
    // 7 give sizes that do not keep the display's proportions, and the other settings return the
    // display size.
    const Case cases[] = {
        {3, 8, 640, 960, 384, 576},   {3, 7, 768, 1024, 384, 512},  {3, 21, 750, 1334, 562, 1000},
        {4, 8, 640, 960, 512, 768},   {4, 7, 768, 1024, 576, 768},  {4, 21, 750, 1334, 750, 1334},
        {5, 21, 750, 1334, 320, 480}, {6, 21, 750, 1334, 640, 960}, {7, 21, 750, 1334, 768, 1024},
        {0, 8, 640, 960, 640, 960},   {99, 8, 640, 960, 640, 960},  {-1, 8, 640, 960, 640, 960},
    };
    for (const Case& c : cases)
    {
        // No row expects zero, so a result that is never written fails.
        int width = 0, height = 0;
        TargetRenderingResolution(c.setting, c.generation, c.displayWidth, c.displayHeight, width, height);
        EXPECT_EQ(width, c.width) << c.setting << " " << c.generation;
        EXPECT_EQ(height, c.height) << c.setting << " " << c.generation;
    }
}

TEST(DeviceTablesTest, ScreenDotsPerInchFollowTheDescribedModel)
{
    const DeviceDescription saved = GetDeviceDescription();
    DeviceDescription description = saved;
    description.hardwareModel = "iPad4,7";
    SetDeviceDescription(description);
    EXPECT_EQ(GetScreenDPI(), 326.0f);
    // A second model after the first shows that the answer follows the current description and is
    // not kept from the earlier call.
    description.hardwareModel = "iPad2,1";
    SetDeviceDescription(description);
    EXPECT_EQ(GetScreenDPI(), 132.0f);
    SetDeviceDescription(saved);
}
