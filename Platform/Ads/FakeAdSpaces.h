#pragma once
// A scripted ad-space service for tests: it records every call as a line of text and lets the test
// play the network's part through the reports it was started with.

#include <set>
#include <string>
#include <vector>

#include "Platform/Ads/AdSpaceService.h"

class FakeAdSpaces final : public AdSpaceService
{
public:
    void Initialize(bool enableTestAds, AdSpaceReports& reports) override
    {
        m_Reports = &reports;
        calls.push_back(std::string("initialize ") + (enableTestAds ? "test" : "live"));
    }
    void SetUserCookies(const std::string& cookiesJson) override { calls.push_back("cookies " + cookiesJson); }
    void ClearUserCookies() override { calls.push_back("clear cookies"); }
    void SetKeywords(const std::string& keywordsJson) override { calls.push_back("keywords " + keywordsJson); }
    void ClearKeywords() override { calls.push_back("clear keywords"); }
    void FetchAd(const std::string& space, int size, bool display) override
    {
        calls.push_back(std::string(display ? "fetch and display " : "fetch ") + space + " " + std::to_string(size));
    }
    bool IsAdAvailable(const std::string& space, int) const override { return available.count(space) != 0; }
    void DisplayAd(const std::string& space, int size) override { calls.push_back("display " + space + " " + std::to_string(size)); }
    void RemoveAd(const std::string& space) override { calls.push_back("remove " + space); }

    // The network's part; false before the service was started.
    bool Report(const char* message, const std::string& space)
    {
        if (!m_Reports)
            return false;
        m_Reports->Report(message, space);
        return true;
    }

    std::vector<std::string> calls;
    std::set<std::string> available;

private:
    AdSpaceReports* m_Reports = nullptr;
};
