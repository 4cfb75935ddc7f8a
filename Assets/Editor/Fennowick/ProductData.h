#pragma once
// One product of the cross-promotion list, from one entry object of feed 2, with its icon once the
// list has downloaded it (kept in memory in the record, never in a file).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// A decoded icon: RGBA rows, top first.
struct ProductIcon
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class ProductData
{
public:
    // Copies "title", "description", "analytics_tag", "icon_url" and "url" when they are texts; a
    // member that is missing or no text leaves its field empty. Null when the entry is no object.
    static std::shared_ptr<ProductData> initWithDict(const nlohmann::json& entry);

    std::shared_ptr<const ProductIcon> entryIcon;
    std::string entryTitle;
    std::string entryDescription;
    std::string entryAnalyticTag;
    std::string entryIconURL;
    std::string entryURL;
};

typedef std::vector<std::vector<std::shared_ptr<ProductData>>> ProductCategories;

// The product list (feed 2, outside input): a JSON array of category objects, each with a "title"
// text and an "entries" array of product objects; other elements and members are passed over. False,
// with both outputs untouched, when the bytes are no JSON array.
bool ReadProductList(const uint8_t* bytes, size_t size, std::vector<std::string>& titles, ProductCategories& products);
