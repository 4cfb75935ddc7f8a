/*
 * Computes the plain subtitle layout first, then for product rows replaces it with an icon column
 * and a text column sized for the device.
 */
#include "Assets/Editor/Fennowick/ProductCell.h"

void ProductCell::layoutSubviews(float width, float height, bool tablet)
{
    // The subtitle style: the two labels centred together, left of the cell's edge by 15.
    const float labelsTop = (height - kTitleHeight - kDetailHeight) / 2.0f;
    titleFrame = ViewRect{15.0f, labelsTop, width - 30.0f, kTitleHeight};
    detailFrame = ViewRect{15.0f, labelsTop + kTitleHeight, width - 30.0f, kDetailHeight};
    if (!m_ProductLayout)
        return;
    imageAspectFit = true;
    titleLines = 1;
    detailTruncatesTail = true;
    if (tablet)
    {
        imageBounds = imageFrame = ViewRect{12.5f, 12.5f, 100.0f, 100.0f};
        // Only the horizontal values change; y and height stay from the plain layout. A width of
        // 700 leaves 550 for the text.
        titleFrame = ViewRect{125.0f, titleFrame.y, width - 125.0f - 25.0f, titleFrame.height};
        detailFrame = ViewRect{125.0f, detailFrame.y, width - 125.0f - 25.0f, detailFrame.height};
        detailLines = 5;
        return;
    }
    imageBounds = imageFrame = ViewRect{10.0f, 35.0f, 80.0f, 80.0f};
    titleFrame = ViewRect{100.0f, 10.0f, width - 100.0f - 20.0f, titleFrame.height};
    // Starts under the title at 10 + 22 = 32; a height of 120 leaves 78, ending 10 above the
    // bottom.
    detailFrame = ViewRect{100.0f, titleFrame.y + titleFrame.height, width - 100.0f - 20.0f,
                           height - titleFrame.height - 20.0f};
    detailLines = 0;
}
