#pragma once
// The cross-promotion: one manager per process (made on first use by any of its entry points,
// never destroyed) that holds the promo button, the product list built from two JSON feeds, and the
// social network's like button. Feed 1, at the configured address, maps application identifiers to
// the address of their product list (feed 2); feed 2 is an array of categories with their entries.
// Both share one connection slot: a new fetch cancels the one in flight. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Assets/Editor/Fennowick/AnimatedButton.h"
#include "Assets/Editor/Fennowick/ViewRect.h"
#include "Platform/Http/HttpConnectionDelegate.h"
#include "Platform/Http/HttpTypes.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

class CrossSellSoundPlayer;
class FBLikeButton;
class HttpConnection;
class LikeWebView;
class ProductData;
class ProductListViewController;

class CrossSellManager final : public AnimatedButtonDelegate, public HttpConnectionDelegate
{
public:
    static CrossSellManager& sharedManager();
    // False (logged once) while the configuration names no feed address: the entry points do nothing.
    static bool IsConfigured();

    // Feeds.
    void getProductURL();
    void loadProducts();
    bool isDownloadingAppList() const { return gettingAppList; }
    // Origin 0, 0 and the key window's size in the orientation (1, 2 portrait; 3, 4 landscape).
    ViewRect sizeInOrientation(int orientation) const;
    bool isIPhone6() const;
    bool isIPhone6P() const;
    bool IsTablet() const;
    void onRotation();
    // A prepared player of a sound of the application's resources, or null (logged: the file is
    // missing, or the player could not be made).
    std::unique_ptr<CrossSellSoundPlayer> soundNamed(const std::string& name);

    // The promo button and the list.
    void createAndAddButtonAtCorner(int corner, void* view);
    void calculateButtonLocationForCorner(int corner);
    void recalculateButtonLocation();
    void setButtonVisible(bool visible);
    void setEmotionalState(int state);
    void animatedButtonTouchUp(AnimatedButton* button) override;
    void closingViewController();

    // The like button.
    void createAndAddFBButtonAtCorner(int corner, void* view);
    void calculateFBButtonLocationForCorner(int corner);
    void recalculateFBButtonLocation();
    void refreshFBLikeButton();
    void setFBButtonVisible(bool visible);
    bool isFBLoggedIn() const;
    void FBLogOut();
    // The like plugin's address for the configured site and maker's page.
    static std::string LikePluginAddress();

    // Fields, in the manager's order.
    void* audioPlayer = nullptr;
    std::unique_ptr<AnimatedButton> overlayButton;
    std::vector<std::string> happyAnim;
    std::vector<std::string> sadAnim;
    int _emotionalState = 0;
    std::unique_ptr<ProductListViewController> productListViewController;
    std::string appProductURL;
    std::string productListFeed;
    int currentButtonCorner = 4;
    std::unique_ptr<HttpConnection> productListURLConnection;
    std::vector<uint8_t> productListData;
    std::vector<std::vector<std::shared_ptr<ProductData>>> productData;
    std::vector<std::string> productCategories;
    bool gettingAppList = false;
    std::unique_ptr<LikeWebView> fbLikeButtonWebView;
    std::unique_ptr<FBLikeButton> fbLikeButtonOverlay;
    int currentFBButtonCorner = 4;

    // The preference key of the last opening of the list, seconds since 1970.
    static constexpr const char* kDateOfLastTapKey = "dateOfLastTap";

    // URL-connection delegate (both feeds, told apart by gettingAppList).
    void HttpDidReceiveResponse(HttpConnection& connection, const HttpResponse& response) override;
    void HttpDidReceiveData(HttpConnection& connection, const uint8_t* bytes, size_t length) override;
    void HttpDidFinishLoading(HttpConnection& connection) override;
    void HttpDidFail(HttpConnection& connection, const std::string& description) override;

private:
    CrossSellManager();
    ~CrossSellManager() = delete;
    template <class T, class... Arguments>
    friend T* NewObjectWithLabel(MemoryLabel label, Arguments&&... arguments);

    // Starts a GET into the one slot; false when it could not start.
    bool StartFetch(const std::string& url);
    void ReadFeed1();
    void ReadFeed2();
    // The frame of a w x h view at a corner with margins, in the current orientation.
    ViewRect CornerFrame(int corner, float width, float height, float sideMargin, float topMargin) const;

    // The feed in flight sent more than the limit: its bytes are dropped and it counts as failed.
    bool m_FeedTooLarge = false;
    int m_FeedStatus = 0;
};
