// The Morbrel video layers on a bare memory image: colour conversion, palette change tracking, the
// scrolling playfield window, motion objects with clipping, shadows and the tile-count check, and the
// alphanumerics.
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelVideo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace MorbrelVideo;

namespace
{
struct VideoFixture
{
    std::unique_ptr<uint8_t[]> memory{new uint8_t[0x1000000]()};
    std::vector<uint8_t> graphics = std::vector<uint8_t>(0xC0000, 0);
    std::vector<uint16_t> frame = std::vector<uint16_t>(kFrameWidth * kFrameHeight, 0xAAAA);
    MorbrelPlayfieldLayer* playfield;
    MorbrelPlayfieldIndexLayer* index;
    MorbrelMotionObjectLayer* objects;

    VideoFixture()
    {
        FillMorbrelColourLookup();
        playfield = new MorbrelPlayfieldLayer(memory.get(), graphics.data(),
                                              MorbrelPaletteMapper::Contiguous(8, 16, memory.get() + kPlayfieldPalettes));
        index = new MorbrelPlayfieldIndexLayer(memory.get(), graphics.data(),
                                               MorbrelPaletteMapper::Contiguous(8, 16, memory.get() + kShadowPalettes));
        objects = new MorbrelMotionObjectLayer(memory.get(), graphics.data(),
                                               MorbrelPaletteMapper::Contiguous(16, 16, memory.get() + kMotionPalettes),
                                               index);
        VideoLayer::SetRenderTarget(reinterpret_cast<uint8_t*>(frame.data()), kFrameWidth, 2);
    }
    ~VideoFixture()
    {
        delete objects;
        delete index;
        delete playfield;
        VideoLayer::SetRenderTarget(nullptr, 0, 0);
    }
    void Word(uint32_t address, uint16_t w)
    {
        memory[address] = uint8_t(w >> 8);
        memory[address + 1] = uint8_t(w);
    }
    void MapWord(int x, int y, uint16_t w) { Word(kPlayfieldMap + 2 * (64 * x + y), w); }
    void Object(int m, uint16_t code, uint16_t position, uint16_t size, uint16_t link)
    {
        Word(kMotionCodes + 2 * m, code);
        Word(kMotionPositions + 2 * m, position);
        Word(kMotionSizes + 2 * m, size);
        Word(kMotionLinks + 2 * m, link);
    }
    uint16_t At(int column, int row) const { return frame[row * kFrameWidth + column]; }
    void RenderAll(int sx, int sy)
    {
        playfield->Render(sx, sy);
        index->Render(sx, sy);
        objects->Render(sx, sy);
    }
};
} // namespace

TEST(MorbrelVideo, PaletteWordsConvertWithIntensity)
{
    FillMorbrelColourLookup();
    EXPECT_EQ(MorbrelColour(0xF888), 0x8410);
    EXPECT_EQ(MorbrelColour(0x0FFF), 0x0861);
    EXPECT_EQ(MorbrelColour(0xFFFF), uint16_t(30 << 11 | 60 << 5 | 30));
    EXPECT_EQ(MorbrelColour(0xF000), 0);
}

TEST(MorbrelVideo, MapperReportsThePalettesWhoseWordsChanged)
{
    std::vector<uint8_t> ram(8 * 16 * 2, 0);
    std::unique_ptr<MorbrelPaletteMapper> mapper(MorbrelPaletteMapper::Contiguous(8, 16, ram.data()));
    EXPECT_EQ(mapper->Update(), 0) << "all words start as seen (0)";
    ram[2 * (16 * 2 + 5)] = 0xF8; // palette 2, colour 5: 0xF888
    ram[2 * (16 * 2 + 5) + 1] = 0x88;
    ram[2 * (16 * 7) + 1] = 0x01;
    EXPECT_EQ(mapper->Update(), (1 << 2) | (1 << 7));
    EXPECT_EQ(mapper->Colour(16 * 2 + 5), 0x8410);
    EXPECT_EQ(mapper->Update(), 0);
    EXPECT_EQ(mapper->ColorBase(3), 48);
    EXPECT_EQ(mapper->Colour(128), 0) << "past the entries: black";
}

TEST(MorbrelVideo, PlayfieldWindowWrapsAroundTheRight)
{
    VideoFixture f;
    // Palette 1 colour 9 and colour 3 distinct; tile 2 all 9, tile 3 all 3.
    f.Word(kPlayfieldPalettes + 2 * (16 + 9), 0xF800);
    f.Word(kPlayfieldPalettes + 2 * (16 + 3), 0xF008);
    std::fill(f.graphics.begin() + 2 * 64, f.graphics.begin() + 3 * 64, 9);
    std::fill(f.graphics.begin() + 3 * 64, f.graphics.begin() + 4 * 64, 3);
    f.MapWord(62, 0, 0x1002); // columns 496-503
    f.MapWord(0, 0, 0x1003);  // columns 0-7
    f.playfield->Render(500, 0);
    EXPECT_EQ(f.At(0, 0), MorbrelColour(0xF800)) << "frame column 0 shows playfield column 500";
    EXPECT_EQ(f.At(3, 7), MorbrelColour(0xF800));
    EXPECT_EQ(f.At(12, 0), MorbrelColour(0xF008)) << "frame column 12 shows playfield column 0";
    EXPECT_EQ(f.At(19, 7), MorbrelColour(0xF008));
    EXPECT_EQ(f.At(20, 0), 0);
    EXPECT_EQ(f.At(12, 8), 0);
}

TEST(MorbrelVideo, PlayfieldMirrorAndPaletteChangesRedrawTheirTiles)
{
    VideoFixture f;
    for (int i = 0; i < 64; ++i)
        f.graphics[64 + i] = uint8_t(i & 7); // tile 1: column j has pixel j
    for (int c = 0; c < 8; ++c)
        f.Word(kPlayfieldPalettes + 2 * (32 + c), uint16_t(0xF000 + c));
    f.MapWord(1, 1, 0xA001); // palette 2, mirrored
    f.MapWord(50, 1, 0x2001); // palette 2, outside the 43-column window at scroll 0
    f.playfield->Render(0, 0);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(f.At(8 + j, 8), MorbrelColour(uint16_t(0xF000 + 7 - j))) << j;
    EXPECT_EQ(f.playfield->paletteBits[64 + 1], 1 << 2);
    EXPECT_EQ(f.playfield->drawnWords[64 * 50 + 1], 0xFFFF) << "not visible: not drawn";
    // A changed word of palette 2 marks its tiles for redrawing; the visible one is redrawn at once.
    f.Word(kPlayfieldPalettes + 2 * 32, 0xF00F);
    f.playfield->Render(0, 0);
    EXPECT_EQ(f.At(15, 8), MorbrelColour(0xF00F));
    EXPECT_EQ(f.playfield->drawnWords[64 + 1], 0xA001);
}

TEST(MorbrelVideo, LargeObjectStartingLeftOfTheScreenShowsItsRightColumns)
{
    VideoFixture f;
    // Tiles 100-163: pixel value = 2 + tile column within the object (8 x 8 tiles).
    for (int t = 0; t < 64; ++t)
        std::fill(f.graphics.begin() + (100 + t) * 64, f.graphics.begin() + (101 + t) * 64, uint8_t(2 + t % 8));
    for (int v = 2; v < 10; ++v)
        f.Word(kMotionPalettes + 2 * (16 * 4 + v), uint16_t(0xF000 + v));
    // 64 x 64 at x = 500, top = 512 - Y - 64 = 100 -> Y = 348.
    f.Object(1, 100, uint16_t(500 << 7 | 4), uint16_t(348 << 7 | 7 << 3 | 7), 1);
    f.Word(kMotionStartTable, 1);
    f.objects->Render(0, 0);
    // Object columns 12-63 at frame columns 0-51: column c shows tile column c / 8.
    for (int column = 0; column < 52; ++column)
        EXPECT_EQ(f.At(column, 100), MorbrelColour(uint16_t(0xF000 + 2 + (column + 12) / 8))) << column;
    EXPECT_EQ(f.At(52, 100), 0xAAAA);
    EXPECT_EQ(f.At(0, 99), 0xAAAA);
    EXPECT_EQ(f.At(0, 163), MorbrelColour(0xF003));
    EXPECT_EQ(f.At(0, 164), 0xAAAA);
}

TEST(MorbrelVideo, ShadowPixelsShowTheShadowPaletteOfThePlayfieldBeneath)
{
    VideoFixture f;
    std::fill(f.graphics.begin() + 7 * 64, f.graphics.begin() + 8 * 64, 5);  // playfield tile 7: pixel 5
    std::fill(f.graphics.begin() + 9 * 64, f.graphics.begin() + 10 * 64, 1); // object tile 9: shadow
    f.Word(kShadowPalettes + 2 * 37, 0xF0F0);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            f.MapWord(x, y, 0x2007); // palette 2
    // 8 x 8 object at x = 40, top = 50 (Y = 512 - 50 - 8).
    f.Object(1, 9, uint16_t(40 << 7), uint16_t((512 - 58) << 7), 1);
    f.Word(kMotionStartTable, 1);
    f.RenderAll(0, 0);
    EXPECT_EQ(f.At(40, 50), MorbrelColour(0xF0F0)) << "pixel 5 of palette 2 shows shadow colour 37";
    EXPECT_EQ(f.At(47, 57), MorbrelColour(0xF0F0));
}

TEST(MorbrelVideo, ObjectListsAreWalkedOnceAndZeroPixelsAreTransparent)
{
    VideoFixture f;
    std::fill(f.graphics.begin() + 4 * 64, f.graphics.begin() + 5 * 64, 3);
    f.graphics[4 * 64] = 0; // top-left pixel transparent
    f.Word(kMotionPalettes + 2 * 3, 0xF00F);
    f.Word(kMotionPalettes + 2 * (16 + 3), 0xFF00);
    // List 2 -> 3 -> 2 (a loop); object 3 is drawn later and covers object 2.
    f.Object(2, 4, uint16_t(10 << 7), uint16_t((512 - 18) << 7), 3);
    f.Object(3, 4, uint16_t(14 << 7 | 1), uint16_t((512 - 18) << 7), 2);
    f.Word(kMotionStartTable, 0); // a first entry of 0 is skipped
    f.Word(kMotionStartTable + 2, 2);
    f.Word(kMotionStartTable + 4, 3); // already visited
    f.objects->Render(0, 0);
    EXPECT_EQ(f.At(10, 10), 0xAAAA);
    EXPECT_EQ(f.At(11, 10), MorbrelColour(0xF00F));
    EXPECT_EQ(f.At(14, 10), MorbrelColour(0xF00F)) << "object 3's transparent pixel leaves object 2's colour";
    EXPECT_EQ(f.At(15, 10), MorbrelColour(0xFF00)) << "object 3 is drawn over object 2";
    EXPECT_EQ(f.At(21, 17), MorbrelColour(0xFF00));
}

TEST(MorbrelVideo, ObjectWhoseTilesRunPastTheGraphicsIsNotDrawn)
{
    VideoFixture f;
    std::fill(f.graphics.end() - 64, f.graphics.end(), 3);
    f.Word(kMotionPalettes + 2 * 3, 0xF00F);
    // Code 12287 with 2 x 1 tiles needs tile 12288, which does not exist.
    f.Object(1, 12287, uint16_t(20 << 7), uint16_t((512 - 28) << 7 | 1 << 3), 1);
    f.Word(kMotionStartTable, 1);
    f.objects->Render(0, 0);
    EXPECT_EQ(f.At(20, 20), 0xAAAA);
    // The last tile alone exists and is drawn.
    f.Object(1, 12287, uint16_t(20 << 7), uint16_t((512 - 28) << 7), 1);
    f.objects->Render(0, 0);
    EXPECT_EQ(f.At(20, 20), MorbrelColour(0xF00F));
    // Codes above the tile count (bits 0-14 allow 32,767) are refused too.
    f.Object(1, 0x7FFF, uint16_t(30 << 7), uint16_t((512 - 38) << 7), 1);
    f.objects->Render(0, 0);
    EXPECT_EQ(f.At(30, 30), 0xAAAA);
}

TEST(MorbrelVideo, MotionObjectBlocksArrangeTilesRowByRowAndAreReused)
{
    std::vector<uint8_t> graphics(0xC0000);
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < 64; ++i)
            graphics[t * 64 + i] = uint8_t(t * 16 + i / 8);
    MotionObjectCache cache(graphics.data());
    const uint8_t* block = cache.GetMotionObjectBlock(0, 3, 2);
    ASSERT_NE(block, nullptr);
    // Row 9 (tile row 1, pixel row 1), column 17 (tile column 2): tile 0 + 1 x 3 + 2 = 5, row 1.
    EXPECT_EQ(block[9 * 24 + 17], 5 * 16 + 1);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(cache.GetMotionObjectBlock(0, 3, 2), block);
    EXPECT_EQ(cache.GetMotionObjectBlock(2, 1, 1), graphics.data() + 2 * 64);
    EXPECT_NE(cache.GetMotionObjectBlock(0, 2, 2), block) << "another size arranges another block";
    // Filling the storage starts it over.
    for (int code = 0; code < 1000; ++code)
        ASSERT_NE(cache.GetMotionObjectBlock(code, 8, 8), nullptr) << code;
}

TEST(MorbrelVideo, AlphanumericsOpaqueAndTransparentCharacters)
{
    VideoFixture f;
    std::vector<uint8_t> alpha(0x8000, 0);
    for (int i = 0; i < 64; ++i)
        alpha[i] = uint8_t(i & 1);               // character 0: alternate 0, 1
    std::fill(alpha.begin() + 64, alpha.begin() + 128, 2); // character 1: all 2
    const uint8_t* pointers[32];
    for (int p = 0; p < 32; ++p)
        pointers[p] = p < 16 ? f.memory.get() + kAlphaPalettes + 8 * p : f.memory.get() + kAlphaUpperPalettes + 8 * (p - 16);
    MorbrelAlphaLayer layer(f.memory.get(), alpha.data(), new MorbrelPaletteMapper(32, 4, pointers));
    f.Word(kAlphaPalettes, 0xF00F);           // palette 0 colour 0
    f.Word(kAlphaPalettes + 2, 0xF0F0);       // palette 0 colour 1
    f.Word(kAlphaUpperPalettes + 8 * 4 + 4, 0xFF00); // palette 20 colour 2
    f.Word(kAlphaMap, 0x8000);                // character 0, opaque
    f.Word(kAlphaMap + 2, 0x0000);            // nothing
    f.Word(kAlphaMap + 2 * 64, 20 << 10 | 1); // row 1: character 1, palette 20
    EXPECT_EQ(layer.Render(0, 0), 1);
    EXPECT_EQ(f.At(0, 0), MorbrelColour(0xF00F));
    EXPECT_EQ(f.At(1, 0), MorbrelColour(0xF0F0));
    EXPECT_EQ(f.At(8, 0), 0xAAAA);
    EXPECT_EQ(f.At(3, 9), MorbrelColour(0xFF00));
}

TEST(MorbrelVideo, PixelValuesPastThePaletteTablesDrawBlackInsteadOfReadingBeyondThem)
{
    // Pre-decoded graphics come from the ROM images: a pixel byte larger than its plane's colours must not
    // index past the mapper's colour table (palette 31 of the alphanumerics is the last 4 of 128 entries).
    VideoFixture f;
    std::vector<uint8_t> alpha(0x8000, 0);
    alpha[64 * 5] = 0xFF;     // character 5, pixel (0, 0)
    alpha[64 * 5 + 1] = 2;    // pixel (0, 1)
    const uint8_t* pointers[32];
    for (int p = 0; p < 32; ++p)
        pointers[p] = p < 16 ? f.memory.get() + kAlphaPalettes + 8 * p : f.memory.get() + kAlphaUpperPalettes + 8 * (p - 16);
    MorbrelAlphaLayer layer(f.memory.get(), alpha.data(), new MorbrelPaletteMapper(32, 4, pointers));
    f.Word(kAlphaUpperPalettes + 8 * 15 + 4, 0xFF00); // palette 31 colour 2
    f.Word(kAlphaMap, 0x8000 | 31 << 10 | 5);
    layer.Render(0, 0);
    EXPECT_EQ(f.At(0, 0), 0);
    EXPECT_EQ(f.At(1, 0), MorbrelColour(0xFF00));
    // The same for a motion object of palette 15 and a playfield tile whose bytes exceed 15.
    std::fill(f.graphics.begin() + 3 * 64, f.graphics.begin() + 4 * 64, 0xF3);
    f.Object(1, 3, uint16_t(20 << 7 | 15), uint16_t((512 - 28) << 7), 1);
    f.Word(kMotionStartTable, 1);
    f.MapWord(0, 0, 0x7003);
    f.RenderAll(0, 0);
    EXPECT_EQ(f.At(20, 20), 0);
    EXPECT_EQ(f.At(0, 0), 0);
    EXPECT_EQ(f.index->Index()[0], 0x73) << "the index byte keeps palette 7 and the low four bits";
}
