#include "Assets/Editor/Fennowick/ProductData.h"

#include <nlohmann/json.hpp>

namespace
{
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
