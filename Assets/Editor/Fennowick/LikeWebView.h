#pragma once
// The like button's web view: a small transparent view over the game view that shows the social
// network's like plugin. A model of the view (frame, hidden, alpha, place in the view tree, scroll
// and bounce switches) over the web-view layer, which has no backend on this system (nothing loads;
// tests install a fake). Every load asks its delegate first; the start, finish and failure of a load
// reach the delegate as the backend reports them.

#include <string>

#include "Assets/Editor/Fennowick/ViewRect.h"

class WebView;

class LikeWebViewDelegate
{
public:
    virtual bool webViewShouldStartLoad(const std::string& url) = 0;
    virtual void webViewDidStartLoad() = 0;
    virtual void webViewDidFinishLoad() = 0;
    virtual void webViewDidFailLoadWithError(const std::string& localizedDescription) = 0;

protected:
    ~LikeWebViewDelegate() = default;
};

class LikeWebView
{
public:
    // Not opaque, pages not scaled to fit, a clear background.
    LikeWebView() = default;

    // Not owned; null: the loads go nowhere.
    void SetBackend(WebView* backend) { m_Backend = backend; }
    void SetDelegate(LikeWebViewDelegate* delegate) { m_Delegate = delegate; }

    // Asks the delegate; a refused address is not loaded.
    void LoadURL(const std::string& url);
    void Reload();
    void EvaluateScript(const std::string& script);
    const std::string& CurrentURL() const { return m_URL; }

    // The backend's reports.
    void DidFinishLoad();
    void DidFailLoad(const std::string& localizedDescription);

    void SetFrame(const ViewRect& frame) { m_Frame = frame; }
    const ViewRect& Frame() const { return m_Frame; }
    bool hidden = false;
    float alpha = 1.0f;
    bool opaque = false;
    bool scalesPageToFit = false;
    bool bounces = true;
    bool scrollEnabled = true;
    bool transformIsIdentity = true;
    void AddToSuperview(void* view) { m_Superview = view; }
    void RemoveFromSuperview() { m_Superview = nullptr; }
    void* Superview() const { return m_Superview; }
    bool IsFrontmost() const { return m_Superview != nullptr; }

private:
    WebView* m_Backend = nullptr;
    LikeWebViewDelegate* m_Delegate = nullptr;
    std::string m_URL;
    ViewRect m_Frame;
    void* m_Superview = nullptr;
};
