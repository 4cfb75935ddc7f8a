/*
 * Holds the shared half of the login dialog, the in-memory cookie store and the choice of the
 * client in use. A dialog's outcome goes to its delegate first and the dialog closes afterwards.
 * The cookie store is a flat list searched from the front, with at most one entry for each pair of
 * host and name.
 */
#include "Platform/Social/SocialClient.h"

#include <strings.h>

#include <algorithm>

#include "Platform/Social/LocalSocialClient.h"

namespace
{
SocialClient* g_Installed = nullptr;

// Whole names are compared, so "login.social.example" does not match "social.example".
bool SameHost(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Reports a failure once shown: there is nothing to show the login pages in.
class LocalLoginDialog final : public SocialLoginDialog
{
public:
    void LoadURL(const std::string& url) override { m_URL = url; }
    void Show() override
    {
        m_Shown = true;
        if (SocialLoginDialogDelegate* delegate = Delegate())
            delegate->dialogDidFailWithError(*this, LocalSocialClient::kNoWebViewError);
        // Closing comes after the report, so the delegate still sees the dialog as shown and must
        // not destroy it from inside the callback.
        Close();
    }
    bool IsShown() const override { return m_Shown; }

protected:
    void Close() override { m_Shown = false; }

private:
    std::string m_URL;
    bool m_Shown = false;
};
} // namespace

void SocialLoginDialog::dialogDidSucceed(const std::string& url)
{
    if (SocialLoginDialogDelegate* delegate = m_Delegate)
        delegate->dialogCompleteWithUrl(*this, url);
    // The dialog closes even with no delegate set.
    Close();
}

void SocialLoginDialog::dialogDidCancel(const std::string& url)
{
    if (SocialLoginDialogDelegate* delegate = m_Delegate)
        delegate->dialogDidNotCompleteWithUrl(*this, url);
    Close();
}

std::vector<SocialCookie> SocialCookieStore::CookiesForHost(const std::string& host) const
{
    std::vector<SocialCookie> found;
    for (const SocialCookie& cookie : m_Cookies)
        if (SameHost(cookie.host, host))
            found.push_back(cookie);
    return found;
}

bool SocialCookieStore::HasCookieNamed(const std::string& host, const std::string& name) const
{
    return std::any_of(m_Cookies.begin(), m_Cookies.end(), [&](const SocialCookie& cookie) {
        return SameHost(cookie.host, host) && cookie.name == name;
    });
}

int SocialCookieStore::DeleteCookiesForHost(const std::string& host)
{
    const size_t before = m_Cookies.size();
    m_Cookies.erase(std::remove_if(m_Cookies.begin(), m_Cookies.end(),
                                   [&](const SocialCookie& cookie) { return SameHost(cookie.host, host); }),
                    m_Cookies.end());
    // With three cookies held and one left after the erase, the answer is 2; an unknown host gives
    // 0.
    return int(before - m_Cookies.size());
}

void SocialCookieStore::SetCookie(const SocialCookie& cookie)
{
    for (SocialCookie& held : m_Cookies)
        if (SameHost(held.host, cookie.host) && held.name == cookie.name)
        {
            // Overwriting in place keeps the cookie's position in the list, and with it the order
            // CookiesForHost answers.
            held = cookie;
            return;
        }
    m_Cookies.push_back(cookie);
}

SocialLoginDialog* LocalSocialClient::MakeLoginDialog()
{
    return new LocalLoginDialog();
}

SocialClient& GetSocialClient()
{
    // Built on the first call and kept while another client is installed, so its cookies are still
    // there when null restores it.
    static LocalSocialClient local;
    return g_Installed ? *g_Installed : local;
}

void SetSocialClient(SocialClient* client)
{
    g_Installed = client;
}
