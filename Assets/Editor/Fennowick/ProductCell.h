#pragma once
// A row of the product list: a subtitle-style table cell (title, detail, image, background image)
// that lays out a product's icon, title and description. The placeholder row is a plain cell of the
// same kind that keeps the table cell's own layout. A model: its frames are what the table would
// show.

#include <memory>
#include <string>

#include "Assets/Editor/Fennowick/ViewRect.h"

struct ProductIcon;

class ProductCell
{
public:
    // productLayout false: a plain table cell (the placeholder row).
    ProductCell(std::string reuseIdentifier, bool productLayout)
        : reuseIdentifier(std::move(reuseIdentifier)), m_ProductLayout(productLayout)
    {
    }

    const std::string reuseIdentifier;
    std::string titleText;
    std::string detailText;
    bool labelsClearBackground = false;
    bool titleWordWrap = false;
    // 0: no limit.
    int titleLines = 1;
    int detailLines = 1;
    bool detailTruncatesTail = false;
    // Null: no image.
    std::shared_ptr<const ProductIcon> image;
    float imageContentScaleFactor = 1.0f;
    bool imageAspectFit = false;
    // The background view's image, as looked up (empty: none); scaled to fill.
    std::string backgroundImagePath;

    ViewRect imageFrame;
    ViewRect imageBounds;
    ViewRect titleFrame;
    ViewRect detailFrame;

    // The table cell's own layout for a W x H cell, then (product rows) the product layout: tablet
    // (interface idiom 1) or other devices.
    void layoutSubviews(float width, float height, bool tablet);

    // The subtitle style's own label heights.
    static constexpr float kTitleHeight = 22.0f;
    static constexpr float kDetailHeight = 18.0f;

private:
    bool m_ProductLayout;
};
