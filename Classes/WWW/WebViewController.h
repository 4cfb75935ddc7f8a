#pragma once
// A full-screen web page with a "Close" button below it. Closing resumes the engine. A page that
// fails to load shows an error page with the failure's description, escaped for HTML.

#include <string>

#include "Platform/WebView/WebView.h"

class WebViewController
{
public:
    // Neither is owned; the controller sets their frames.
    WebViewController(WebView& webView, WebView& closeButton);
    ~WebViewController();

    void load(const std::string& url);
    // The close button's touch-up-inside.
    void action();
    void webViewDidFailLoadWithError(const std::string& localizedDescription);
    void webViewDidStartLoad() {}
    void webViewDidFinishLoad() {}

    static const WebViewFrame kWebViewFrame;
    static const WebViewFrame kCloseButtonFrame;
    static const char kCloseTitle[];

private:
    WebView& m_webView;
    WebView& m_closeButton;
};

// Replaces & < > " ' by their character references.
std::string EscapeForHTML(const std::string& text);
// The page a failed load shows.
std::string WebViewErrorPage(const std::string& localizedDescription);
