/*
 * Turns a feed body into category titles and their products. ReadProductList walks the parsed
 * array, has initWithDict build each product, and hands both lists over only when the whole body
 * was read.
 */
#include "Assets/Editor/Fennowick/ProductData.h"

#include <nlohmann/json.hpp>

#include "Assets/Editor/Fennowick/FeedJSON.h"

namespace
{
// A missing or non-string value leaves the field as it was, so one bad member does not cost the
// product.
void CopyText(const nlohmann::json& entry, const char* name, std::string& field)
{
    const auto found = entry.find(name);
    if (found != entry.end() && found->is_string())
        field = found->get<std::string>();
}
} // namespace

std::shared_ptr<ProductData> ProductData::initWithDict(const nlohmann::json& entry)
{
    if (!entry.is_object())
        return nullptr;
    auto product = std::make_shared<ProductData>();
    CopyText(entry, "title", product->entryTitle);
    CopyText(entry, "description", product->entryDescription);
    CopyText(entry, "analytics_tag", product->entryAnalyticTag);
    CopyText(entry, "icon_url", product->entryIconURL);
    CopyText(entry, "url", product->entryURL);
    return product;
}

bool ReadProductList(const uint8_t* bytes, size_t size, std::vector<std::string>& titles, ProductCategories& products)
{
    // On false the caller's lists are untouched.
    nlohmann::json list;
    if (!ParseFeedJSON(bytes, size, list) || !list.is_array())
        return false;
    std::vector<std::string> readTitles;
    ProductCategories readProducts;
    for (const nlohmann::json& category : list)
    {
        if (!category.is_object())
            continue;
        std::vector<std::shared_ptr<ProductData>> entries;
        const auto found = category.find("entries");
        if (found != category.end() && found->is_array())
            for (const nlohmann::json& entry : *found)
                if (std::shared_ptr<ProductData> product = ProductData::initWithDict(entry))
                    entries.push_back(product);
        const auto title = category.find("title");
        // Pushed for every category object, even without title or entries, so that titles[i]
        // always belongs to products[i]. An untitled object, a number and an object titled "A"
        // give the titles "" and "A".
        readTitles.push_back(title != category.end() && title->is_string() ? title->get<std::string>() : std::string());
        readProducts.push_back(std::move(entries));
    }
    titles = std::move(readTitles);
    products = std::move(readProducts);
    return true;
}
