// Product lists and feed indexes of any shape, as the network hands them to the cross-promotion: read
// as the list of categories, and as the index the list's address is looked up in.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "Assets/Editor/Fennowick/FeedJSON.h"
#include "Assets/Editor/Fennowick/ProductData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> titles;
    ProductCategories products;
    size_t used = 0;
    if (ReadProductList(data, size, titles, products))
    {
        for (size_t i = 0; i < titles.size(); ++i)
            for (const auto& product : products.at(i))
                used += titles[i].size() + product->entryTitle.size() + product->entryIconURL.size();
    }
    nlohmann::json index;
    if (ParseFeedJSON(data, size, index) && index.is_object())
    {
        const auto found = index.find("com.example.arcade");
        if (found != index.end() && found->is_string())
            used += found->get<std::string>().size();
    }
    volatile size_t kept = used;
    (void)kept;
    return 0;
}
