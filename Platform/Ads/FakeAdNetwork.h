#pragma once
// A scripted ad network for tests: it makes views like the real one and lets the test play the
// network's part (loads, failures, the user's actions, unloads) on the last view or ad it made.

#include "Platform/Ads/NoAdNetwork.h"

class FakeAdNetwork final : public AdNetwork
{
public:
    class Banner final : public AdBannerView
    {
    public:
        bool SizeThatFits(float, float, float& w, float& h) const override
        {
            if (!answersSizeThatFits)
                return false;
            w = fitWidth, h = fitHeight;
            return true;
        }
        void SizeForContentSize(int contentSize, float& w, float& h) const override
        {
            StandardBannerSize(adType, contentSize, w, h);
        }
        bool answersSizeThatFits = false;
        float fitWidth = 0.0f, fitHeight = 0.0f;
    };
    class Interstitial final : public AdInterstitial
    {
    public:
        void PresentFromController(void* controller) override
        {
            ++presentations;
            presentedFrom = controller;
        }
        int presentations = 0;
        void* presentedFrom = nullptr;
    };

    bool BannersAcceptAdType() const override { return acceptsAdType; }
    AdBannerView* MakeBannerView(int adType) override
    {
        lastBanner = new Banner();
        lastBanner->adType = adType;
        ++bannersMade;
        return lastBanner;
    }
    AdInterstitial* MakeInterstitial() override
    {
        lastInterstitial = new Interstitial();
        ++interstitialsMade;
        return lastInterstitial;
    }

    bool acceptsAdType = true;
    Banner* lastBanner = nullptr;
    Interstitial* lastInterstitial = nullptr;
    int bannersMade = 0;
    int interstitialsMade = 0;
};
