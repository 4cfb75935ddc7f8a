// The face search on fixture folders. Under the 8.1 table, files named like the phone's Arial files
// are indexed as Arial without being opened; their bytes are DejaVu's, which the search opens when a
// key leads to them. Every open is counted through the glue's seam.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Text/FontFaceSearch.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/OSFontFaceIndex.h"
#include "Runtime/Text/Tests/FontTestSupport.h"

namespace
{
class FaceSearch : public ::testing::Test
{
protected:
    // Indexing opens the files the table does not list; the tests count the search's own opens.
    void SetUp() override
    {
        BuildOSFontFaceIndex();
        FreeTypeModuleFixture::Opens().clear();
    }

    static std::string Folder()
    {
        const std::string folder = MakeFixtureFolder("search");
        CopyFile(DejaVuSansPath(), folder + "/Arial.ttf");
        CopyFile(DejaVuSansBoldPath(), folder + "/ArialBold.ttf");
        CopyFile(DejaVuSansPath(), folder + "/ArialItalic.ttf");
        CopyFile(DejaVuSansPath(), folder + "/DejaVuSans.ttf");
        CopyFile(DejaVuSansPath(), folder + "/STHeiti-Light.ttf");
        return folder;
    }

    int OpensOf(const std::string& file) const
    {
        int count = 0;
        for (const auto& entry : FreeTypeModuleFixture::Opens())
            count += entry.first.first == folder + "/" + file ? entry.second : 0;
        return count;
    }

    FT_Face Search(const std::vector<std::string>& names, int style, int code = 'A')
    {
        return FindFontFaceByNameAndStyle(font.cache, names, font.fallbacks, style, code);
    }

    std::vector<FontFaceKey> CachedKeys() const
    {
        std::vector<FontFaceKey> keys;
        for (const auto& entry : font.cache.GetFaces())
            keys.push_back(entry.first);
        return keys;
    }

    std::string folder = Folder();
    FreeTypeModuleFixture module{{folder}};
    TestFont font;
};

TEST_F(FaceSearch, ABoldNameAskedForRegularFindsTheBoldFaceOfTheFamily)
{
    FT_Face face = Search({"Arial Bold"}, 0);
    ASSERT_NE(nullptr, face);
    EXPECT_EQ(FT_STYLE_FLAG_BOLD, face->style_flags);
    // ("Arial Bold", regular) is in no index and so is not recorded; ("Arial", bold) is.
    EXPECT_EQ((std::vector<FontFaceKey>{{"Arial", 1}}), CachedKeys());
    EXPECT_EQ(1, OpensOf("ArialBold.ttf"));
    EXPECT_EQ(1, FreeTypeModuleFixture::OpenCount());
}

TEST_F(FaceSearch, BoldItalicNamesBecomeBothStyleBitsAndFallBackToRegular)
{
    // No Arial file is bold italic: the family's regular face answers, before any other name.
    FT_Face face = Search({"Arial Bold Italic", "DejaVu Sans"}, 0);
    ASSERT_NE(nullptr, face);
    EXPECT_EQ(0, face->style_flags);
    EXPECT_EQ((std::vector<FontFaceKey>{{"Arial", 0}}), CachedKeys());
    EXPECT_EQ(1, OpensOf("Arial.ttf"));
}

TEST_F(FaceSearch, AStyleTheFamilyLacksFallsBackToItsRegularFaceBeforeTheNextName)
{
    FT_Face face = Search({"DejaVu Sans", "Arial"}, 3);
    ASSERT_NE(nullptr, face);
    EXPECT_STREQ("DejaVu Sans", face->family_name);
    EXPECT_EQ(1, OpensOf("DejaVuSans.ttf"));
    EXPECT_EQ(0, OpensOf("Arial.ttf"));
}

TEST_F(FaceSearch, EachKeyIsOpenedOnceFailuresIncluded)
{
    FreeTypeModuleFixture::RefusedFileNames() = {"ArialItalic.ttf"};
    for (int round = 0; round < 3; ++round)
    {
        for (int code : {(int)'A', (int)'b', 0x416})
        {
            FT_Face face = Search({"Arial"}, 2, code);
            ASSERT_NE(nullptr, face);
            // The italic file did not open, so the regular face draws it.
            EXPECT_EQ(0, face->style_flags);
            Search({"Arial"}, 1, code);
            Search({"Arial"}, 0, code);
        }
    }
    EXPECT_EQ(1, OpensOf("ArialItalic.ttf"));
    EXPECT_EQ(1, OpensOf("Arial.ttf"));
    EXPECT_EQ(1, OpensOf("ArialBold.ttf"));
    FT_Face failed = reinterpret_cast<FT_Face>(1);
    ASSERT_TRUE(font.cache.Find(FontFaceKey("Arial", 2), failed));
    EXPECT_EQ(nullptr, failed);
}

TEST_F(FaceSearch, TheFallbackFamilyNamesComeAfterTheFontsOwn)
{
    // The 8.1 table indexes "STHeiti-Light" face 0 as "Heiti TC", one of the fallback names; there
    // is no face for "Nothing", and "Arial", the first fallback name, is asked for italic, which
    // its refused file cannot give and whose regular face is refused too.
    FreeTypeModuleFixture::RefusedFileNames() = {"Arial.ttf", "ArialItalic.ttf"};
    FT_Face face = Search({"Nothing"}, 2);
    ASSERT_NE(nullptr, face);
    FT_Face heiti = nullptr;
    ASSERT_TRUE(font.cache.Find(FontFaceKey("Heiti TC", 0), heiti));
    EXPECT_EQ(heiti, face);
    EXPECT_EQ(1, OpensOf("STHeiti-Light.ttf"));
}

TEST_F(FaceSearch, FallbackFontsLendOnlyTheFacesTheyHaveOpened)
{
    TestFont lender;
    lender.data = ReadBytes(DejaVuSansBoldPath());
    lender.names = {"Lender"};
    LoadFontFromMemory(lender);
    FT_Face lent = nullptr;
    ASSERT_TRUE(lender.cache.Find(FontFaceKey("DejaVu Sans", 1), lent));
    font.fallbacks.caches = {nullptr, &lender.cache};

    EXPECT_EQ(lent, Search({"DejaVu Sans"}, 1));
    EXPECT_EQ(0, FreeTypeModuleFixture::OpenCount());
    // Not recorded in the font's own cache.
    EXPECT_EQ(0u, font.cache.size());
    // A key the lender has not opened goes on to the system's faces.
    FT_Face arial = Search({"Arial"}, 0);
    ASSERT_NE(nullptr, arial);
    EXPECT_EQ(1, OpensOf("Arial.ttf"));
    EXPECT_EQ(2u, lender.cache.size());
}

TEST_F(FaceSearch, NoFaceForTheCharacterGivesNull)
{
    EXPECT_EQ(nullptr, Search({"DejaVu Sans", "Arial"}, 0, 0xE0FF));
}
} // namespace
