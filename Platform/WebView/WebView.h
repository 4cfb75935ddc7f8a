#pragma once
// A view that shows a web page. No web-view library backs it on this system: only the controller
// logic above it runs, against a fake in tests.

#include <string>

struct WebViewFrame
{
    float x, y, width, height;
};

class WebView
{
public:
    virtual ~WebView() = default;
    virtual void SetFrame(const WebViewFrame& frame) = 0;
    virtual void LoadURL(const std::string& url) = 0;
    virtual void LoadHTMLString(const std::string& html) = 0;
    // Added to or removed from the application's key window.
    virtual void SetShown(bool shown) = 0;
    // Loads the current page again.
    virtual void Reload() {}
    // Runs a script in the page (the page's zoom).
    virtual void EvaluateScript(const std::string& script) { (void)script; }
};
