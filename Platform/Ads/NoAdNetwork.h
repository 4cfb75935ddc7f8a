#pragma once
// The ad network of this platform: there is none, so nothing ever loads and nothing ever fails.
// Views have the sizes the phone's network gives its banners.

#include "Platform/Ads/AdNetwork.h"

class NoAdNetwork final : public AdNetwork
{
public:
    bool BannersAcceptAdType() const override { return true; }
    AdBannerView* MakeBannerView(int adType) override;
    AdInterstitial* MakeInterstitial() override;
};

// Banner sizes by content-size identifier and ad type (1: medium rectangle, 300 x 250).
void StandardBannerSize(int adType, int contentSize, float& width, float& height);
