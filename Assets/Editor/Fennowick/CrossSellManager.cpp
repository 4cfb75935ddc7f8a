/*
 * Fetches the product list in two steps and places the promo and like buttons over the game view.
 * The first feed yields the address of the second, whose categories and entries fill the list
 * controller; one flag tells the shared connection callbacks which of the two has arrived. A tap
 * on the promo button pauses the engine, fetches the feeds afresh and presents the list, and
 * closing the list resumes the engine and shows the button again. Both buttons take their frames
 * from the same corner calculation, which is repeated on rotation and whenever a button is shown.
 */
#include "Assets/Editor/Fennowick/CrossSellManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Assets/Editor/Fennowick/CrossSellEnvironment.h"
#include "Assets/Editor/Fennowick/CrossSellSoundPlayer.h"
#include "Assets/Editor/Fennowick/FBLikeButton.h"
#include "Assets/Editor/Fennowick/FeedJSON.h"
#include "Assets/Editor/Fennowick/IconDownloader.h"
#include "Assets/Editor/Fennowick/LikeWebView.h"
#include "Assets/Editor/Fennowick/ProductData.h"
#include "Assets/Editor/Fennowick/ProductListViewController.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/ShellViewCollaborators.h"
#include "Platform/Analytics/AnalyticsService.h"
#include "Platform/AppHost/Application.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Http/HttpConnection.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Platform/Social/SocialClient.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// One row of a button-size table: width, height, side margin, top and bottom margin.
struct ButtonSize
{
    float width, height, sideMargin, topMargin;
};
constexpr ButtonSize kPromoPhone6{51.0f, 102.0f, 75.0f, 6.0f};
constexpr ButtonSize kPromoTablet{82.0f, 164.0f, 128.0f, 10.0f};
constexpr ButtonSize kPromoPhone{34.0f, 68.0f, 50.0f, 4.0f};
// With both buttons at one corner these margins keep them apart sideways: here the like button
// spans 12 to 63 from the edge and the promo button 75 to 126.
constexpr ButtonSize kLikePhone6{51.0f, 90.0f, 12.0f, 75.0f};
constexpr ButtonSize kLikeTablet{72.0f, 120.0f, 20.0f, 128.0f};
constexpr ButtonSize kLikePhone{34.0f, 60.0f, 8.0f, 50.0f};

// A day: the list counts as seen within it.
constexpr double kGetMoreAfterSeconds = 86400.0;

// Resolved anew at each call, so a replaced collaborator is picked up, except by the notification
// observers, which stay with the centre found at construction.
const CrossSellEnvironment Environment()
{
    return GetCrossSellEnvironment();
}

void SetIndicator(bool visible)
{
    Environment().setNetworkActivityIndicatorVisible(visible);
}

// Percent-encodes everything but the unreserved characters.
std::string PercentEncoded(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would be invalid for isalnum and would index outside kHex.
    for (unsigned char c : text)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += char(c);
        else
        {
            // The high four bits come first: '/' is 0x2F, giving 2 and 15, hence "%2F".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// An address a connection can be made for: http or https with a host.
bool IsConnectableAddress(const std::string& url)
{
    for (const char* scheme : {"http://", "https://"})
    {
        const size_t length = std::strlen(scheme);
        if (url.size() > length && strncasecmp(url.c_str(), scheme, length) == 0 &&
            url.find_first_of("/?#", length) != length)
            return true;
    }
    return false;
}

bool ReadLastTap(double& seconds)
{
    if (!PlayerPrefs::HasKey(CrossSellManager::kDateOfLastTapKey))
        return false;
    const std::string text = PlayerPrefs::GetString(CrossSellManager::kDateOfLastTapKey);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be one finite number. "12abc" fails because parsing stops at 'a', and
    // "inf" or "nan", which strtod accepts, fail the last test. The output is then left as it was,
    // and the caller treats the list as never opened.
    if (text.empty() || *end != '\0' || !std::isfinite(value))
        return false;
    seconds = value;
    return true;
}

void* RootView()
{
    return ShellGetRootViewController();
}
} // namespace

CrossSellManager& CrossSellManager::sharedManager()
{
    // The static is a pointer, so no destructor runs at exit and the observers that captured the
    // manager stay valid.
    static CrossSellManager* manager = NewObjectWithLabel<CrossSellManager>(kMemManager);
    return *manager;
}

bool CrossSellManager::IsConfigured()
{
    // The record is read at every call, so the answer follows the configuration; only the message
    // is limited to once.
    if (!GetCrossPromotionRecord().feedAddress.empty())
        return true;
    static bool logged = false;
    if (!logged)
        PrintfToConsole("CrossSellManager: the cross-promotion is not configured (no crossPromotion.feedAddress); "
                        "it stays off\n");
    logged = true;
    return false;
}

std::string CrossSellManager::LikePluginAddress()
{
    const CrossPromotionRecord& settings = GetCrossPromotionRecord();
    // Just the page address is encoded, since it travels as a query value; its own ':' and '/'
    // become "%3A" and "%2F".
    return settings.socialSiteAddress + "/plugins/like.php?href=" + PercentEncoded(settings.makerPageAddress) +
           "&send=false&layout=box_count&width=450&show_faces=false&action=like&colorscheme=light&font&height=90";
}

CrossSellManager::CrossSellManager()
{
    overlayButton = std::make_unique<AnimatedButton>();
    overlayButton->delegate = this;
    fbLikeButtonWebView = std::make_unique<LikeWebView>();
    fbLikeButtonWebView->opaque = false;
    fbLikeButtonWebView->scalesPageToFit = false;
    // Must follow the creation of the web view, which is handed over by reference.
    fbLikeButtonOverlay = std::make_unique<FBLikeButton>(*fbLikeButtonWebView, LikePluginAddress());
    fbLikeButtonWebView->hidden = true;
    productListViewController = std::make_unique<ProductListViewController>(*this);
    happyAnim = {CrossSellAssetPath("PromoShield.png")};
    sadAnim = {CrossSellAssetPath("PromoShield_GetMore.png")};
    gettingAppList = false;
    // 4 stands for "not placed yet". It differs from the real corners 0 to 3, so the first
    // placement passes the same-corner test.
    currentButtonCorner = currentFBButtonCorner = 4;
    // For the process's life, as the manager's.
    NotificationCenter& center = *Environment().notifications;
    center.AddObserver(FBLikeButton::kLikeLoadedNotification, nullptr, [this](const Notification&) { refreshFBLikeButton(); });
    center.AddObserver(kApplicationDidChangeStatusBarOrientationNotification, nullptr,
                       [this](const Notification&) { onRotation(); });
}

bool CrossSellManager::StartFetch(const std::string& url)
{
    HttpClient* client = Environment().http;
    // Refused before the slot is touched: a bad address leaves a running fetch and its bytes
    // alone. An empty address gets just the general message.
    if (!IsConnectableAddress(url) || !client)
    {
        if (!url.empty() && !IsConnectableAddress(url))
            CheckFetchableAddress(url, "feed address");
        PrintfErrorToConsole("URLConnection failed - Maybe URL is invalid?\n");
        return false;
    }
    // One slot for both feeds: the fetch in flight goes first, so that one body never mixes with
    // another in the shared buffer.
    if (productListURLConnection)
        productListURLConnection->Cancel();
    // State of the previous fetch must go before the new one starts; a leftover too-large flag
    // would make the data callback discard the whole new body.
    productListData.clear();
    m_FeedTooLarge = false;
    m_FeedStatus = 0;
    HttpRequest request;
    request.url = url;
    productListURLConnection = client->Start(request, *this);
    SetIndicator(true);
    return true;
}

void CrossSellManager::getProductURL()
{
    appProductURL = GetCrossPromotionRecord().feedAddress;
    if (!StartFetch(appProductURL))
        return;
    // Set only once the fetch has started, so that a refused address does not announce a feed that
    // will never arrive.
    gettingAppList = true;
}

void CrossSellManager::loadProducts()
{
    // The address is filled by reading the first feed and emptied when that feed has no usable
    // entry.
    if (productListFeed.empty())
    {
        PrintfToConsole("Error - need to call getProductURL first.\n");
        return;
    }
    StartFetch(productListFeed);
}

void CrossSellManager::HttpDidReceiveResponse(HttpConnection&, const HttpResponse& response)
{
    m_FeedStatus = response.status;
    // The body restarts with each response, so bytes gathered before it are not parsed with it.
    productListData.clear();
}

void CrossSellManager::HttpDidReceiveData(HttpConnection& connection, const uint8_t* bytes, size_t length)
{
    // Chunks may still arrive after the limit was passed; taking them would refill the emptied
    // buffer.
    if (m_FeedTooLarge)
        return;
    const size_t limit = size_t(GetCrossPromotionRecord().maximumDownloadBytes);
    // Tested before the bytes are stored, so the buffer never exceeds the limit. With a limit of
    // 1000 and 900 held, a chunk of 200 makes 1100 and ends the fetch, while a chunk of 100 is
    // still accepted.
    if (productListData.size() + length > limit)
    {
        PrintfErrorToConsole("Error: CrossSellManager - feed too large ('%s' sends more than %zu bytes)\n",
                             connection.GetURL().c_str(), limit);
        m_FeedTooLarge = true;
        productListData.clear();
        productListData.shrink_to_fit();
        // The same cleanup as in HttpDidFail, done here before the connection is cancelled.
        gettingAppList = false;
        SetIndicator(false);
        connection.Cancel();
        return;
    }
    productListData.insert(productListData.end(), bytes, bytes + length);
}

void CrossSellManager::HttpDidFinishLoading(HttpConnection&)
{
    // Must come first: reading feed 1 can start the second fetch, which turns the indicator on
    // again. Switched off afterwards, it would stay dark during that fetch.
    SetIndicator(false);
    if (gettingAppList)
        ReadFeed1();
    else
        ReadFeed2();
}

void CrossSellManager::HttpDidFail(HttpConnection&, const std::string& description)
{
    PrintfErrorToConsole("Error: CrossSellManager - %s \n", description.c_str());
    // The product data is not touched, so the list loaded earlier remains available.
    gettingAppList = false;
    // Left on, the indicator would spin for good after one failed fetch.
    SetIndicator(false);
}

void CrossSellManager::ReadFeed1()
{
    // Cleared before loadProducts, because the next completion has to be read as the product list
    // and not as another index.
    gettingAppList = false;
    nlohmann::json index;
    // Emptied up front, so a broken index or one without this application leaves no stale address
    // for loadProducts.
    productListFeed.clear();
    bool present = false;
    if (ParseFeedJSON(productListData.data(), productListData.size(), index) && index.is_object())
    {
        const std::string& identifier = GetApplicationInfo().bundleIdentifier;
        // An empty identifier skips the lookup, otherwise an entry with an empty key would match
        // it.
        const auto found = identifier.empty() ? index.end() : index.find(identifier);
        if (found != index.end() && found->is_string())
        {
            productListFeed = found->get<std::string>();
            present = true;
        }
    }
    // Without an entry the chain ends here, and the list keeps what it had.
    if (present)
        loadProducts();
}

void CrossSellManager::ReadFeed2()
{
    // A list that cannot be read leaves the one shown before as it was.
    if (!ReadProductList(productListData.data(), productListData.size(), productCategories, productData))
    {
        PrintfErrorToConsole("Error: CrossSellManager - the product list from '%s' is no JSON array of categories; "
                             "the list shown before is kept\n",
                             productListFeed.c_str());
        return;
    }
    std::string categories, icons;
    // Categories and product rows are parallel arrays: productData[i] belongs to
    // productCategories[i]. A category "Puzzle" with three entries is logged as "Puzzle (3)".
    for (size_t i = 0; i < productCategories.size(); ++i)
    {
        categories += (i ? ", " : "") + productCategories[i] + " (" + std::to_string(productData[i].size()) + ")";
        for (const auto& product : productData[i])
            icons += (icons.empty() ? "" : ", ") + product->entryIconURL;
    }
    PrintfToConsole("CrossSellManager: product list of %zu categories: %s; icons: %s\n", productCategories.size(),
                    categories.c_str(), icons.c_str());
    productListViewController->reloadData();
}

ViewRect CrossSellManager::sizeInOrientation(int orientation) const
{
    float width = 0.0f, height = 0.0f;
    // No window gives an empty rectangle, from which the corner calculation produces negative
    // positions at the right and bottom.
    if (!Environment().keyWindowSize(width, height))
        return ViewRect{};
    // Sorting the two sides makes the result independent of how the window reports itself: 1024 x
    // 768 in orientation 1 becomes 768 x 1024. An orientation outside 1 to 4 takes the size as
    // reported.
    const float larger = std::max(width, height), smaller = std::min(width, height);
    if (orientation == 3 || orientation == 4)
        return ViewRect{0.0f, 0.0f, larger, smaller};
    if (orientation == 1 || orientation == 2)
        return ViewRect{0.0f, 0.0f, smaller, larger};
    return ViewRect{0.0f, 0.0f, width, height};
}

bool CrossSellManager::IsTablet() const
{
    return GetDeviceDescription().interfaceIdiom == 1;
}

bool CrossSellManager::isIPhone6() const
{
    const DeviceDescription& device = GetDeviceDescription();
    // The longer side is compared, so the answer is the same whichever way the screen is
    // described.
    return !IsTablet() && std::max(device.screenWidth, device.screenHeight) == 667.0f;
}

bool CrossSellManager::isIPhone6P() const
{
    const DeviceDescription& device = GetDeviceDescription();
    return !IsTablet() && std::max(device.screenWidth, device.screenHeight) == 736.0f;
}

void CrossSellManager::onRotation()
{
    // Hidden buttons are moved too; a button that was never placed is skipped.
    recalculateButtonLocation();
    recalculateFBButtonLocation();
}

std::unique_ptr<CrossSellSoundPlayer> CrossSellManager::soundNamed(const std::string& name)
{
    const std::string path = GetApplicationContentsPath() + "/" + name;
    struct stat info;
    // Checked ahead of the audio system, so a missing file is logged with its full path instead of
    // as a player error.
    if (stat(path.c_str(), &info) != 0)
    {
        PrintfToConsole("Sound file '%s' doesn't exist at '%s'\n", name.c_str(), path.c_str());
        return nullptr;
    }
    std::string error;
    std::unique_ptr<CrossSellSoundPlayer> player = CrossSellSoundPlayer::Prepare(path, error);
    if (!player)
        PrintfToConsole("Sound named '%s' had error %s\n", name.c_str(), error.c_str());
    return player;
}

ViewRect CrossSellManager::CornerFrame(int corner, float width, float height, float sideMargin, float topMargin) const
{
    const ViewRect size = sizeInOrientation(Environment().statusBarOrientation());
    // Bit-like numbering: 0 and 1 are the top left and right, 2 and 3 the bottom ones, and other
    // values fall to bottom right. In a 375 x 667 window, corner 3 with kPromoPhone6 gives x = 375
    // - 51 - 75 = 249 and y = 667 - 102 - 6 = 559.
    switch (corner)
    {
    case 0:
        return ViewRect{sideMargin, topMargin, width, height};
    case 1:
        return ViewRect{size.width - width - sideMargin, topMargin, width, height};
    case 2:
        return ViewRect{sideMargin, size.height - height - topMargin, width, height};
    default:
        return ViewRect{size.width - width - sideMargin, size.height - height - topMargin, width, height};
    }
}

void CrossSellManager::calculateButtonLocationForCorner(int corner)
{
    // A detached button keeps its old frame; it is laid out once it has a superview.
    if (!overlayButton->Superview())
        return;
    const ButtonSize& size = isIPhone6() || isIPhone6P() ? kPromoPhone6 : IsTablet() ? kPromoTablet : kPromoPhone;
    overlayButton->SetFrame(CornerFrame(corner, size.width, size.height, size.sideMargin, size.topMargin));
    // Touches count in a square as wide as the button, not in its full height. For 34 x 68 at
    // corner 2 it starts at y = 68 - 34 = 34, the lower half; elsewhere it is the upper half.
    overlayButton->touchableArea = corner == 2 ? ViewRect{0.0f, size.height - size.width, size.width, size.width}
                                               : ViewRect{0.0f, 0.0f, size.width, size.width};
}

void CrossSellManager::recalculateButtonLocation()
{
    if (currentButtonCorner != 4)
        calculateButtonLocationForCorner(currentButtonCorner);
}

void CrossSellManager::createAndAddButtonAtCorner(int corner, void* view)
{
    // Asking for the current corner changes nothing, even when another view is passed: visibility,
    // image and superview stay.
    if (corner == currentButtonCorner)
        return;
    overlayButton->RemoveFromSuperview();
    if (view)
        overlayButton->AddToSuperview(view);
    overlayButton->ResetTransform();
    // The corner is passed explicitly because currentButtonCorner still holds the old one until
    // the end of this method.
    calculateButtonLocationForCorner(corner);
    overlayButton->animationDuration = 1.75;
    overlayButton->animationRepeatCount = 0;
    double lastTap = 0.0;
    // No readable tap counts as long ago. With a tap at 1000000, the time 1086400 is exactly a day
    // later and still counts as seen; 1086401 selects the "get more" image.
    const bool getMore = !ReadLastTap(lastTap) || Environment().now() - lastTap > kGetMoreAfterSeconds;
    setEmotionalState(getMore ? 1 : 0);
    overlayButton->SetHidden(true);
    currentButtonCorner = corner;
}

void CrossSellManager::setButtonVisible(bool visible)
{
    if (!overlayButton)
        return;
    overlayButton->SetHidden(!visible);
    // Laid out again on showing, since the window may have changed size while the button was
    // hidden.
    if (visible)
        recalculateButtonLocation();
}

void CrossSellManager::setEmotionalState(int state)
{
    // 0 picks the happy images and 1 the sad ones; another state is recorded but leaves the
    // running animation alone.
    const std::vector<std::string>* images = state == 0 ? &happyAnim : state == 1 ? &sadAnim : nullptr;
    if (images && !images->empty())
    {
        overlayButton->StopAnimating();
        overlayButton->animationImages = *images;
        overlayButton->StartAnimating();
    }
    _emotionalState = state;
}

void CrossSellManager::animatedButtonTouchUp(AnimatedButton*)
{
    SetEnginePaused(true);
    // Each opening refetches the feeds. The list is presented without waiting, showing earlier
    // data until reloadData runs.
    getProductURL();
    Environment().analytics->LogEvent("XPROMO_OPENED", "{}", false);
    setEmotionalState(0);
    // Stored as text with milliseconds, such as "1086400.250", which ReadLastTap parses back.
    PlayerPrefs::SetString(kDateOfLastTapKey, FormatString("%.3f", Environment().now()));
    setButtonVisible(false);
    productListViewController->modalTransitionStyle = 0;
    productListViewController->PresentFrom(RootView());
}

void CrossSellManager::closingViewController()
{
    // Undoes the pause and the hiding done on opening; a way of closing the list that skipped this
    // call would leave the engine paused.
    SetEnginePaused(false);
    Environment().analytics->LogEvent("XPROMO_CLOSED", "{}", false);
    setButtonVisible(true);
}

void CrossSellManager::createAndAddFBButtonAtCorner(int corner, void* view)
{
    // The same scheme as for the promo button: a repeated corner is ignored, and a new one leaves
    // the view hidden until it is shown.
    if (corner == currentFBButtonCorner)
        return;
    fbLikeButtonWebView->RemoveFromSuperview();
    if (view)
        fbLikeButtonWebView->AddToSuperview(view);
    fbLikeButtonWebView->transformIsIdentity = true;
    calculateFBButtonLocationForCorner(corner);
    fbLikeButtonWebView->hidden = true;
    currentFBButtonCorner = corner;
}

void CrossSellManager::calculateFBButtonLocationForCorner(int corner)
{
    LikeWebView& webView = *fbLikeButtonWebView;
    if (!webView.Superview())
        return;
    // The 667 and 736 phones keep zoom 1 and run no script; tablets enlarge the page and other
    // phones halve it.
    float zoom = 1.0f;
    const ButtonSize* size = &kLikePhone;
    if (isIPhone6() || isIPhone6P())
        size = &kLikePhone6;
    else if (IsTablet())
    {
        size = &kLikeTablet;
        zoom = 1.3f;
        webView.EvaluateScript("document.head.style.zoom = 1.3;");
        webView.EvaluateScript("document.body.style.zoom = 1.3;");
    }
    else
    {
        zoom = 0.5f;
        webView.EvaluateScript("document.head.style.zoom = 0.5;");
        webView.EvaluateScript("document.body.style.zoom = 0.5;");
    }
    webView.SetFrame(CornerFrame(corner, size->width, size->height, size->sideMargin, size->topMargin));
    // Comes after the frame is set and passes on the zoom that was chosen for the page.
    fbLikeButtonOverlay->updatedFrameSize(zoom);
    webView.scrollEnabled = false;
}

void CrossSellManager::recalculateFBButtonLocation()
{
    if (currentFBButtonCorner != 4)
        calculateFBButtonLocationForCorner(currentFBButtonCorner);
}

void CrossSellManager::refreshFBLikeButton()
{
    // The zoom scripts change the document present when they run, so a newly loaded page needs
    // them again.
    calculateFBButtonLocationForCorner(currentFBButtonCorner);
}

void CrossSellManager::setFBButtonVisible(bool visible)
{
    fbLikeButtonWebView->hidden = !visible;
    fbLikeButtonWebView->alpha = 1.0f;
    if (visible)
        recalculateFBButtonLocation();
}

bool CrossSellManager::isFBLoggedIn() const
{
    // Goes by the presence of the cookie alone; the site is not asked whether the session still
    // holds.
    return Environment().social->Cookies().HasCookieNamed(GetCrossPromotionRecord().socialLoginHost, "xs");
}

void CrossSellManager::FBLogOut()
{
    // The cookies go before the reload, so that the page is requested without the old login.
    Environment().social->Cookies().DeleteCookiesForHost(GetCrossPromotionRecord().socialLoginHost);
    fbLikeButtonWebView->Reload();
}
