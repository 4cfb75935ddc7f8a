#pragma once
// A social client for tests: dialogs that record what they loaded and report only when the test
// scripts it, and a cookie store the test fills.

#include <string>
#include <vector>

#include "Platform/Social/SocialClient.h"

class FakeLoginDialog final : public SocialLoginDialog
{
public:
    void LoadURL(const std::string& url) override { loaded.push_back(url); }
    void Show() override { shown = true; }
    bool IsShown() const override { return shown; }

    std::vector<std::string> loaded;
    bool shown = false;
    bool closed = false;

protected:
    void Close() override
    {
        shown = false;
        closed = true;
    }
};

class FakeSocialClient final : public SocialClient
{
public:
    SocialLoginDialog* MakeLoginDialog() override
    {
        FakeLoginDialog* dialog = new FakeLoginDialog();
        made.push_back(dialog);
        return dialog;
    }
    SocialCookieStore& Cookies() override { return cookies; }

    // Every dialog made, not owned.
    std::vector<FakeLoginDialog*> made;
    SocialCookieStore cookies;
};
