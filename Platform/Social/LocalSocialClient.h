#pragma once
// The social client of this system: there is no web view to log in with, so a dialog reports
// failure as soon as it is shown (the login ends and the caller carries on). Its cookie store is in
// memory and starts empty.

#include "Platform/Social/SocialClient.h"

class LocalSocialClient final : public SocialClient
{
public:
    SocialLoginDialog* MakeLoginDialog() override;
    SocialCookieStore& Cookies() override { return m_Cookies; }

    static constexpr const char* kNoWebViewError = "no web view to log in with on this system";

private:
    SocialCookieStore m_Cookies;
};
