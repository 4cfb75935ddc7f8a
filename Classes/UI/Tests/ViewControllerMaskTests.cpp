// The root controllers' rotation answers: the masks for each requested orientation and enabled set,
// the fixed controllers' masks, and slots that the adding functions fill only when empty.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/UI/CorvaViewController.h"

namespace
{
int SeventeenMask(const CorvaViewControllerBase&)
{
    return 17;
}
bool NeverRotate(const CorvaViewControllerBase&, int)
{
    return false;
}
} // namespace

TEST(ViewControllerMaskTest, MasksFromTheRequestedOrientationAndTheEnabledOnes)
{
    const bool portraitAndRight[4] = {true, false, false, true};
    const bool all[4] = {true, true, true, true};
    const bool none[4] = {false, false, false, false};
    EXPECT_EQ(SupportedInterfaceOrientationsFor(5, portraitAndRight), 2 + 16);
    EXPECT_EQ(SupportedInterfaceOrientationsFor(5, all), 30);
    EXPECT_EQ(SupportedInterfaceOrientationsFor(5, none), 0);
    const int single[][2] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {0, 2}, {6, 2}, {-1, 2}};
    for (const auto& c : single)
        EXPECT_EQ(SupportedInterfaceOrientationsFor(c[0], none), c[1]) << "requested " << c[0];

    // Automatic rotation: the enabled flag of the orientation's bit; otherwise only the requested one.
    for (int o = 1; o <= 4; ++o)
        EXPECT_EQ(ShouldAutorotateToOrientationFor(5, portraitAndRight, o), o == 1 || o == 4) << o;
    EXPECT_TRUE(ShouldAutorotateToOrientationFor(5, portraitAndRight, 9)) << "an unknown orientation is portrait";
    EXPECT_TRUE(ShouldAutorotateToOrientationFor(3, none, 3));
    EXPECT_FALSE(ShouldAutorotateToOrientationFor(3, all, 4));
}

TEST(ViewControllerMaskTest, FixedControllersKeepTheirMaskAndAddedSlotsLeaveFilledOnesInPlace)
{
    SetOSVersionFlags(ComputeOSVersionFlags("8.1"));
    const struct
    {
        CorvaViewControllerKind kind;
        int mask;
    } fixed[] = {{CorvaViewControllerKind::kPortraitOnly, 2},
                 {CorvaViewControllerKind::kPortraitUpsideDownOnly, 4},
                 {CorvaViewControllerKind::kLandscapeLeftOnly, 8},
                 {CorvaViewControllerKind::kLandscapeRightOnly, 16}};
    for (const auto& c : fixed)
    {
        CorvaViewControllerBase controller(c.kind);
        AddRotationMethods(controller, &NeverRotate, &SeventeenMask, nullptr);
        ASSERT_NE(controller.supportedInterfaceOrientations, nullptr);
        EXPECT_EQ(controller.supportedInterfaceOrientations(controller), c.mask) << "the own answer stays";
        EXPECT_NE(controller.prefersStatusBarHidden, nullptr) << "status-bar answers added at the start";
        EXPECT_EQ(controller.shouldAutorotateToInterfaceOrientation, nullptr) << "not from OS 6 on";
    }
    CorvaViewControllerBase automatic(CorvaViewControllerKind::kDefault);
    EXPECT_EQ(automatic.supportedInterfaceOrientations, nullptr);
    AddRotationMethods(automatic, &NeverRotate, &SeventeenMask, nullptr);
    EXPECT_EQ(automatic.supportedInterfaceOrientations(automatic), 17);
    AddDefaultRotationMethods(automatic);
    EXPECT_EQ(automatic.supportedInterfaceOrientations(automatic), 17) << "a filled slot is not replaced";
    EXPECT_EQ(automatic.shouldAutorotate, &ShouldAutorotateImpl);

    SetOSVersionFlags(ComputeOSVersionFlags("5.1"));
    CorvaViewControllerBase old(CorvaViewControllerKind::kDefault);
    AddDefaultRotationMethods(old);
    EXPECT_EQ(old.shouldAutorotateToInterfaceOrientation, &ShouldAutorotateToOrientationImpl) << "below OS 6";
    SetOSVersionFlags(OSVersionFlags());
}

TEST(ViewControllerStatusBarTest, TheStatusBarSlotsAnswerFromTheInfoKeysAndHideTheBarWhenTheKeyIsAbsent)
{
    const ApplicationInfo saved = GetApplicationInfo();
    // Every controller's start adds the status-bar answers.
    CorvaViewControllerBase controller(CorvaViewControllerKind::kDefault);
    ASSERT_NE(controller.prefersStatusBarHidden, nullptr);
    ASSERT_NE(controller.preferredStatusBarStyle, nullptr);
    const std::pair<std::optional<bool>, bool> hidden[] = {{std::nullopt, true}, {false, false}, {true, true}};
    for (const auto& [key, answer] : hidden)
    {
        ApplicationInfo info;
        info.statusBarHidden = key;
        info.statusBarStyle = "UIStatusBarStyleBlackTranslucent";
        SetApplicationInfo(info);
        EXPECT_EQ(controller.prefersStatusBarHidden(controller), answer) << key.has_value();
        EXPECT_EQ(controller.preferredStatusBarStyle(controller), 1);
    }
    SetApplicationInfo(saved);
}
