#include "Classes/WWW/WebViewController.h"

#include "Platform/AppHost/Application.h"
#include "Runtime/Player/Startup/PlayerState.h"

const WebViewFrame WebViewController::kWebViewFrame = {0, 16, 320, 432};
const WebViewFrame WebViewController::kCloseButtonFrame = {0, 448, 320, 32};
const char WebViewController::kCloseTitle[] = "Close";

namespace
{
void SetStatusBarHidden(bool hidden)
{
    if (Application* application = GetSharedApplication())
        application->SetStatusBarHidden(hidden);
}
} // namespace

std::string EscapeForHTML(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string WebViewErrorPage(const std::string& localizedDescription)
{
    // The description comes from the failed load, whose text a server may have chosen.
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + EscapeForHTML(localizedDescription) +
           "</font></center></html>";
}

WebViewController::WebViewController(WebView& webView, WebView& closeButton)
    : m_webView(webView), m_closeButton(closeButton)
{
    m_webView.SetFrame(kWebViewFrame);
    m_closeButton.SetFrame(kCloseButtonFrame);
}

WebViewController::~WebViewController()
{
    m_webView.SetShown(false);
    m_closeButton.SetShown(false);
}

void WebViewController::load(const std::string& url)
{
    m_webView.SetShown(true);
    m_closeButton.SetShown(true);
    SetStatusBarHidden(false);
    m_webView.LoadURL(url);
}

void WebViewController::action()
{
    m_webView.SetShown(false);
    m_closeButton.SetShown(false);
    SetStatusBarHidden(true);
    SetPlayerPause(0);
}

void WebViewController::webViewDidFailLoadWithError(const std::string& localizedDescription)
{
    m_webView.LoadHTMLString(WebViewErrorPage(localizedDescription));
}
