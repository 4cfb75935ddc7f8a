#pragma once
// The ad spaces of this platform: there is no ad network, so every fetch fails at once and no ad
// is ever available. The targeting data is kept, as a network would keep it, and goes nowhere.

#include "Platform/Ads/AdSpaceService.h"

class NoAdSpaces final : public AdSpaceService
{
public:
    void Initialize(bool enableTestAds, AdSpaceReports& reports) override;
    void SetUserCookies(const std::string& cookiesJson) override { m_Cookies = cookiesJson; }
    void ClearUserCookies() override { m_Cookies.clear(); }
    void SetKeywords(const std::string& keywordsJson) override { m_Keywords = keywordsJson; }
    void ClearKeywords() override { m_Keywords.clear(); }
    void FetchAd(const std::string& space, int size, bool display) override;
    bool IsAdAvailable(const std::string&, int) const override { return false; }
    void DisplayAd(const std::string&, int) override {}
    void RemoveAd(const std::string&) override {}

    const std::string& GetUserCookies() const { return m_Cookies; }
    const std::string& GetKeywords() const { return m_Keywords; }

private:
    AdSpaceReports* m_Reports = nullptr;
    std::string m_Cookies;
    std::string m_Keywords;
};
