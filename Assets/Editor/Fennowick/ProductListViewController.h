#pragma once
// The modal product list: one section per category, one row per product, icons loaded row by row,
// a tap that logs the product's analytics tag and opens its address, and a Done button that closes
// it. A model of the table: while the list is presented every row is visible, and each reload asks
// for every row's cell.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Assets/Editor/Fennowick/IconDownloader.h"
#include "Assets/Editor/Fennowick/ProductCell.h"

class CrossSellManager;
class ProductData;

class ProductListViewController final : public IconDownloaderDelegate
{
public:
    // From the interface file "ProductListViewController": the table and its Done button.
    explicit ProductListViewController(CrossSellManager& manager);
    ~ProductListViewController();
    ProductListViewController(const ProductListViewController&) = delete;
    ProductListViewController& operator=(const ProductListViewController&) = delete;

    void viewDidLoad();
    void viewDidUnload();
    bool shouldAutorotateToInterfaceOrientation(int) const { return true; }
    bool IsViewLoaded() const { return m_ViewLoaded; }

    const std::vector<std::vector<std::shared_ptr<ProductData>>>& getProductList() const;
    const std::vector<std::string>& getProductCategories() const;

    int numberOfSectionsInTableView() const;
    int numberOfRowsInSection(int section) const;
    std::string titleForHeaderInSection(int section) const;
    ProductCell& cellForRowAtIndexPath(const IndexPath& indexPath);
    void didSelectRowAtIndexPath(const IndexPath& indexPath);
    void startIconDownload(const std::shared_ptr<ProductData>& product, const IndexPath& indexPath);
    void appImageDidLoad(const IndexPath& indexPath) override;
    void appImageDidFail(const IndexPath& indexPath) override;
    void doneButtonPressed();

    // The table.
    void reloadData();
    float rowHeight = 44.0f;
    bool scrollEnabled = true;
    int ReloadCount() const { return m_Reloads; }
    float tableWidth = 0.0f;
    // The visible cell of a row, or null.
    const ProductCell* VisibleCell(const IndexPath& indexPath) const;
    const std::map<IndexPath, std::unique_ptr<IconDownloader>>& currentDownloads() const { return m_Downloads; }
    std::string backgroundPatternPath;

    // Presented modally from the root view controller (null while not presented).
    void PresentFrom(void* rootViewController);
    void Dismiss();
    bool IsPresented() const { return m_PresentedFrom != nullptr; }
    void* PresentingController() const { return m_PresentedFrom; }
    int modalTransitionStyle = 0;

private:
    CrossSellManager& m_Manager;
    std::map<IndexPath, std::unique_ptr<IconDownloader>> m_Downloads;
    // Rows whose icon failed while the list is up: tried again at its next opening, not on every
    // reload in between.
    std::set<IndexPath> m_FailedThisShowing;
    // Downloaders let go inside their own callbacks, freed on the next call from outside.
    std::vector<std::unique_ptr<IconDownloader>> m_Released;
    std::map<IndexPath, std::unique_ptr<ProductCell>> m_Visible;
    void* m_PresentedFrom = nullptr;
    bool m_ViewLoaded = false;
    int m_Reloads = 0;
};

// The path of a cross-promotion image in the resource bundle "CrossSellAssets.bundle".
std::string CrossSellAssetPath(const std::string& fileName);
