#pragma once
// Where a dynamic font puts its glyphs: the texture is tiled by square cells filled one after the
// other; inside a cell each glyph takes the first free corner in the order of the anti-diagonals
// from the cell's origin, then slides left and up while it stays free. Only the current cell's
// rectangles are ever tested, so the cost per glyph stays bounded however many cells are full.

#include <set>
#include <vector>

struct FontPackerRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct FontPackerPosition
{
    int x = 0;
    int y = 0;
    bool operator==(const FontPackerPosition& other) const { return x == other.x && y == other.y; }
};

// By x + y, then by x: corners nearer the origin first.
struct FontPackerPositionOrder
{
    bool operator()(const FontPackerPosition& a, const FontPackerPosition& b) const
    {
        const int sumA = a.x + a.y;
        const int sumB = b.x + b.y;
        return sumA != sumB ? sumA < sumB : a.x < b.x;
    }
};

// P(n): the smallest power of two at least n for n >= 1, and 0 for 0.
int FontPackerNextPowerOfTwo(int n);

class FontTexturePacker
{
public:
    using Candidates = std::set<FontPackerPosition, FontPackerPositionOrder>;

    FontTexturePacker();
    // The cursor points into the candidates, so a copy would point into the wrong set.
    FontTexturePacker(const FontTexturePacker&) = delete;
    FontTexturePacker& operator=(const FontTexturePacker&) = delete;

    // Empties the current cell: no rectangles, the one candidate (0, 0) under the cursor.
    void Reset();
    // Within the cell and overlapping none of its rectangles.
    bool IsRectFree(int x, int y, int width, int height) const;
    // Places a rectangle of the size, moving on to later cells when the current one has no room.
    // On success the outputs hold the rectangle's corner in texture texels. False when the last
    // cell has no room either; the packer is then as it was in that cell.
    bool Place(int width, int height, int& textureX, int& textureY);

    // Back to the first cell with a cell size of min(texture width, max(cell size, P(n))).
    void Restart(int cellSizeAtLeast);
    // Doubles the width when it is below the height, else the height; then the cell size grows
    // to min(texture width, max(cell size, P(cellSizeAtLeast))).
    void Grow(int cellSizeAtLeast);

    unsigned GetTextureWidth() const { return m_TextureWidth; }
    unsigned GetTextureHeight() const { return m_TextureHeight; }
    void SetTextureSize(unsigned width, unsigned height)
    {
        m_TextureWidth = width;
        m_TextureHeight = height;
    }
    int GetCellSize() const { return m_CellSize; }
    int GetCellIndex() const { return m_CellIndex; }
    int GetCellCount() const;
    // The origin of a cell in texture texels; cells run along rows.
    FontPackerPosition GetCellOrigin(int cellIndex) const;

    const std::vector<FontPackerRect>& GetPlacedRects() const { return m_Placed; }
    const Candidates& GetCandidates() const { return m_Candidates; }
    // The candidate the next search begins at (the end when the tail was used up).
    Candidates::const_iterator GetCursor() const { return m_Cursor; }

private:
    // The first free candidate from the cursor to the end, then from the first when the walk did
    // not begin there; the end when none is free.
    Candidates::iterator FindFreeCandidate(int width, int height);

    std::vector<FontPackerRect> m_Placed;
    Candidates m_Candidates;
    Candidates::iterator m_Cursor;
    unsigned m_TextureWidth = 256;
    unsigned m_TextureHeight = 256;
    int m_CellSize = 1;
    int m_CellIndex = 0;
};
