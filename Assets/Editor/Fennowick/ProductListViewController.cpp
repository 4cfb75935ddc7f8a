/*
 * Answers a table's questions about sections, rows and cells from the manager's category and
 * product lists, so a new feed shows as soon as the table reloads. PresentFrom measures the window
 * and calls reloadData, which builds the cells; a product without an icon starts a download, which
 * reports back through appImageDidLoad or appImageDidFail. A loaded icon causes another reload, so
 * rows listed in m_Downloads or m_FailedThisShowing are skipped, or their requests would repeat.
 */
#include "Assets/Editor/Fennowick/ProductListViewController.h"

#include <regex>

#include "Assets/Editor/Fennowick/CrossSellEnvironment.h"
#include "Assets/Editor/Fennowick/CrossSellManager.h"
#include "Assets/Editor/Fennowick/ProductData.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/URLOpening.h"
#include "Platform/Analytics/AnalyticsService.h"
#include "Platform/Social/SocialClient.h"

std::string CrossSellAssetPath(const std::string& fileName)
{
    // The bundle's "Resources/" folder path and the file name, joined as "%@%@".
    return std::string("CrossSellAssets.bundle/Resources/") + fileName;
}

ProductListViewController::ProductListViewController(CrossSellManager& manager) : m_Manager(manager) {}

ProductListViewController::~ProductListViewController() = default;

void ProductListViewController::viewDidLoad()
{
    m_ViewLoaded = true;
    rowHeight = m_Manager.IsTablet() ? 125.0f : 150.0f;
    m_Released.clear();
    m_Downloads.clear();
    m_FailedThisShowing.clear();
    // Opening the list signs the player out of the social network.
    GetCrossSellEnvironment().social->Cookies().DeleteCookiesForHost(GetCrossPromotionRecord().socialLoginHost);
    backgroundPatternPath = CrossSellAssetPath("bg_repeat.png");
}

void ProductListViewController::viewDidUnload()
{
    // With the flag off, the next PresentFrom runs viewDidLoad again, and that call, not this one,
    // resets the downloads.
    m_ViewLoaded = false;
    m_Visible.clear();
}

const std::vector<std::vector<std::shared_ptr<ProductData>>>& ProductListViewController::getProductList() const
{
    return m_Manager.productData;
}

const std::vector<std::string>& ProductListViewController::getProductCategories() const
{
    return m_Manager.productCategories;
}

int ProductListViewController::numberOfSectionsInTableView() const
{
    // Without categories there is still one section, so that its row 0 can carry the placeholder
    // text.
    const size_t categories = getProductCategories().size();
    return categories == 0 ? 1 : int(categories);
}

int ProductListViewController::numberOfRowsInSection(int section) const
{
    // An empty list has one row, the placeholder, while a category without products has none. With
    // categories of 3 and 1 products, section 1 gives 1 and section 2 gives 0.
    const auto& list = getProductList();
    if (list.empty())
        return 1;
    return section >= 0 && size_t(section) < list.size() ? int(list[section].size()) : 0;
}

std::string ProductListViewController::titleForHeaderInSection(int section) const
{
    const auto& categories = getProductCategories();
    return section >= 0 && size_t(section) < categories.size() ? categories[section] : std::string();
}

ProductCell& ProductListViewController::cellForRowAtIndexPath(const IndexPath& indexPath)
{
    const auto& categories = getProductCategories();
    const auto& list = getProductList();
    std::unique_ptr<ProductCell>& slot = m_Visible[indexPath];
    // The tests run left to right, so list[section] is read only after the section is known to
    // exist. A negative index turns into a huge size_t and counts as out of range.
    const bool placeholder = categories.empty() || size_t(indexPath.section) >= list.size() ||
                             size_t(indexPath.row) >= list[indexPath.section].size();
    const char* identifier = placeholder ? "PlaceholderCell" : "ProductCell";
    // A row keeps its cell while the kind stays the same. A new cell ends the life of the old one,
    // so a reference returned earlier for this row must not be used after that.
    if (!slot || slot->reuseIdentifier != identifier)
        slot = std::make_unique<ProductCell>(identifier, !placeholder);
    ProductCell& cell = *slot;
    if (!placeholder)
    {
        const std::shared_ptr<ProductData>& product = list[indexPath.section][indexPath.row];
        cell.backgroundImagePath = CrossSellAssetPath("row_bg-ipad.png");
        scrollEnabled = true;
        cell.titleText = product->entryTitle;
        cell.detailText = product->entryDescription;
        cell.labelsClearBackground = true;
        cell.image = product->entryIcon;
        // The icon is kept in the product record, so a row rebuilt by a later reload finds it
        // there and asks for no second download.
        if (!product->entryIcon)
            startIconDownload(product, indexPath);
        cell.imageContentScaleFactor = 0.95f;
    }
    else if (indexPath.row != 0)
    {
        cell.detailText.clear();
    }
    else
    {
        cell.backgroundImagePath = "row_bg-ipad.png";
        scrollEnabled = false;
        // The text is chosen when the cell is built; a change of the manager's flag shows at the
        // next request for this cell.
        cell.titleText = m_Manager.isDownloadingAppList() ? "Loading..."
                                                          : "Could not connect to server. Please check internet connection.";
        cell.titleWordWrap = true;
        cell.titleLines = 0;
    }
    cell.layoutSubviews(tableWidth, rowHeight, m_Manager.IsTablet());
    return cell;
}

void ProductListViewController::didSelectRowAtIndexPath(const IndexPath& indexPath)
{
    const auto& list = getProductList();
    // The placeholder row has no product behind it, so a tap on it ends here, before anything is
    // logged.
    if (list.empty() || indexPath.section < 0 || size_t(indexPath.section) >= list.size() || indexPath.row < 0 ||
        size_t(indexPath.row) >= list[indexPath.section].size())
        return;
    const std::shared_ptr<ProductData>& product = list[indexPath.section][indexPath.row];
    const CrossSellEnvironment environment = GetCrossSellEnvironment();
    environment.analytics->LogEvent(product->entryAnalyticTag, "{}", false);
    std::string url = product->entryURL;
    std::smatch scheme;
    static const std::regex kScheme("[a-zA-Z0-9]+://", std::regex::icase);
    const std::string found = std::regex_search(url, scheme, kScheme) ? scheme.str() : std::string();
    if (found == "fb://" && !environment.canOpenURL(url))
    {
        // Only the digits the pattern matched follow the site's address.
        static const std::regex kPageID("/[0-9]+$", std::regex::icase);
        std::smatch page;
        const std::string site = GetCrossPromotionRecord().socialSiteAddress;
        url = std::regex_search(url, page, kPageID) ? site + page.str() : site;
    }
    OpenURL(url);
}

void ProductListViewController::startIconDownload(const std::shared_ptr<ProductData>& product,
                                                  const IndexPath& indexPath)
{
    if (m_Downloads.count(indexPath) || m_FailedThisShowing.count(indexPath))
        return;
    auto downloader = std::make_unique<IconDownloader>();
    downloader->productData = product;
    downloader->indexPathInTableView = indexPath;
    downloader->delegate = this;
    IconDownloader& started = *downloader;
    // Stored before the start: should startDownload report back before it returns, the callback
    // has to find the row here. The callbacks move the downloader to m_Released without destroying
    // it, so the reference stays valid.
    m_Downloads[indexPath] = std::move(downloader);
    started.startDownload();
}

void ProductListViewController::appImageDidLoad(const IndexPath& indexPath)
{
    const auto found = m_Downloads.find(indexPath);
    if (found == m_Downloads.end())
        return;
    std::unique_ptr<IconDownloader> downloader = std::move(found->second);
    m_Downloads.erase(found);
    if (const auto visible = m_Visible.find(indexPath); visible != m_Visible.end())
        visible->second->image = downloader->productData->entryIcon;
    // Its connection is still reporting: freed on a later call.
    m_Released.push_back(std::move(downloader));
    reloadData();
}

void ProductListViewController::appImageDidFail(const IndexPath& indexPath)
{
    // Left in the downloads, the row would never get its icon while the list lives; removed, it is
    // tried again the next time the list is shown.
    const auto found = m_Downloads.find(indexPath);
    if (found == m_Downloads.end())
        return;
    // No reload follows a failure; the mark set below keeps reloads caused by other icons from
    // trying this row again.
    m_Released.push_back(std::move(found->second));
    m_Downloads.erase(found);
    m_FailedThisShowing.insert(indexPath);
}

void ProductListViewController::doneButtonPressed()
{
    m_Manager.closingViewController();
    Dismiss();
}

void ProductListViewController::reloadData()
{
    // Counts calls made while the list is closed too; those stop at the next line, so they build
    // no cells and start no icon downloads.
    ++m_Reloads;
    if (!IsPresented())
        return;
    // A feed reload makes new records: rows of the old ones are forgotten.
    m_Visible.clear();
    for (int section = 0; section < numberOfSectionsInTableView(); ++section)
        for (int row = 0; row < numberOfRowsInSection(section); ++row)
            cellForRowAtIndexPath(IndexPath{section, row});
}

const ProductCell* ProductListViewController::VisibleCell(const IndexPath& indexPath) const
{
    const auto found = m_Visible.find(indexPath);
    return found == m_Visible.end() ? nullptr : found->second.get();
}

void ProductListViewController::PresentFrom(void* rootViewController)
{
    // This pointer doubles as the presented flag, so a null root is replaced by the controller's
    // own address.
    m_PresentedFrom = rootViewController ? rootViewController : this;
    if (!m_ViewLoaded)
        viewDidLoad();
    m_FailedThisShowing.clear();
    float width = 0.0f, height = 0.0f;
    // The longer side is taken, the width in landscape: 320 x 480 gives 480. Without a window the
    // former width stays.
    if (GetCrossSellEnvironment().keyWindowSize(width, height))
        tableWidth = width > height ? width : height;
    // Comes last, because reloadData builds nothing before m_PresentedFrom is set and the cells
    // are laid out with tableWidth.
    reloadData();
}

void ProductListViewController::Dismiss()
{
    m_PresentedFrom = nullptr;
    m_Visible.clear();
}
