#include "Platform/Ads/NoAdNetwork.h"

namespace
{
class SilentBannerView final : public AdBannerView
{
public:
    bool SizeThatFits(float, float, float&, float&) const override { return false; }
    void SizeForContentSize(int contentSize, float& w, float& h) const override
    {
        StandardBannerSize(adType, contentSize, w, h);
    }
};

class SilentInterstitial final : public AdInterstitial
{
public:
    void PresentFromController(void*) override {}
};
} // namespace

void StandardBannerSize(int adType, int contentSize, float& width, float& height)
{
    if (adType == 1)
    {
        width = 300.0f, height = 250.0f;
        return;
    }
    switch (contentSize)
    {
        case kAdContentSizeLandscape:
        case kAdContentSize480x32:
            width = 480.0f, height = 32.0f;
            break;
        default:
            width = 320.0f, height = 50.0f;
            break;
    }
}

AdBannerView* NoAdNetwork::MakeBannerView(int adType)
{
    auto* view = new SilentBannerView();
    view->adType = adType;
    return view;
}

AdInterstitial* NoAdNetwork::MakeInterstitial()
{
    return new SilentInterstitial();
}
