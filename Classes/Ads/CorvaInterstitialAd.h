#pragma once
// Full-screen ads presented from a view controller. The engine pauses once the ad has covered the
// main view and resumes when the main view comes back; after the ad the wrapper loads the next one
// or lets the ad go.

#include <memory>
#include <string>

#include "Platform/Ads/AdNetwork.h"

// 0 idle, 1 presenting, 2 shown with the engine paused.
int GetInterstitialPresentationState();

class CorvaInterstitialAd final : public AdInterstitialDelegate
{
public:
    CorvaInterstitialAd(void* presentController, bool autoReload);
    ~CorvaInterstitialAd();
    CorvaInterstitialAd(const CorvaInterstitialAd&) = delete;
    CorvaInterstitialAd& operator=(const CorvaInterstitialAd&) = delete;

    void Show();
    void UnloadAD();
    void ReloadAD();
    AdInterstitial* View() { return m_View.get(); }

    // "kCorvaMainViewDidDisappear" and "kCorvaMainViewWillAppear".
    void ViewDidDisappear();
    void ViewWillAppear();

    void InterstitialDidLoad() override;
    void InterstitialDidFail(const std::string& localizedDescription) override;
    void InterstitialDidUnload() override;
    bool InterstitialActionShouldBegin(bool willLeaveApplication) override;
    void InterstitialActionDidFinish() override;

private:
    void AfterAd();

    std::unique_ptr<AdInterstitial> m_View;
    void* m_PresentController;
    bool m_AutoReload;
    int m_DisappearToken = 0;
    int m_AppearToken = 0;
};
