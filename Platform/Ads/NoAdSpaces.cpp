#include "Platform/Ads/NoAdSpaces.h"

void NoAdSpaces::Initialize(bool /*enableTestAds*/, AdSpaceReports& reports)
{
    m_Reports = &reports;
}

void NoAdSpaces::FetchAd(const std::string& space, int /*size*/, bool /*display*/)
{
    // Before the service is started nobody listens, as on the device.
    if (m_Reports)
        m_Reports->Report(kAdSpaceDidFailToReceiveAd, space);
}
