// The built-in row sets and the lookup rules.
#include <set>

#include <gtest/gtest.h>

#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/SystemFontTable.h"

namespace
{
SystemFontOSVersion Version(bool v4_2, bool v5_0, bool v6_0, bool v7_0, bool v8_0)
{
    SystemFontOSVersion version;
    version.atLeast4_2 = v4_2;
    version.atLeast5_0 = v5_0;
    version.atLeast6_0 = v6_0;
    version.atLeast7_0 = v7_0;
    version.atLeast8_0 = v8_0;
    return version;
}

struct Release
{
    const char* name;
    SystemFontOSVersion version;
    size_t files;
};

const Release kReleases[] = {
    {"4.1", Version(false, false, false, false, false), 0},
    {"4.2", Version(true, false, false, false, false), 88},
    {"5.0", Version(true, true, false, false, false), 95},
    {"6.0", Version(true, true, true, false, false), 96},
    {"7.0", Version(true, true, true, true, false), 119},
    {"8.1", Version(true, true, true, true, true), 123},
};

SystemFontTable TableOf(const SystemFontOSVersion& version)
{
    SetSystemFontOSVersion(version);
    SystemFontTable table;
    InitSystemFontTable(table);
    SetSystemFontOSVersion(SystemFontOSVersion());
    return table;
}

TEST(SystemFontTable, EachReleaseListsItsFiles)
{
    std::set<std::string> everyName;
    for (const Release& release : kReleases)
    {
        const SystemFontTable table = TableOf(release.version);
        EXPECT_EQ(release.files, table.size()) << release.name;
        for (const auto& file : table)
        {
            everyName.insert(file.first);
            // Faces run from 0 without gaps, all scalable.
            int expectedIndex = 0;
            for (const auto& face : file.second)
            {
                EXPECT_EQ(expectedIndex++, face.first) << file.first;
                EXPECT_EQ(1, face.second.faceFlags & 1) << file.first;
            }
        }
    }
    EXPECT_EQ(176u, everyName.size());
}

TEST(SystemFontTable, TheDefaultReleaseIsTheLatest)
{
    SystemFontTable table;
    InitSystemFontTable(table);
    EXPECT_EQ(123u, table.size());
}

TEST(SystemFontTable, NamesMoveBetweenReleases)
{
    const struct
    {
        const char* file;
        bool listed[6]; // 4.1, 4.2, 5.0, 6.0, 7.0, 8.1
    } rows[] = {
        {"AppleColorEmoji", {false, true, true, false, false, false}},
        {"AppleColorEmoji@2x", {false, false, false, true, true, true}},
        {"_H_HelveticaNeue", {false, true, false, true, true, true}},
        {"_UH_HelveticaNeue", {false, false, true, false, false, false}},
        {"_PO_Papyrus", {false, true, false, false, false, false}},
        {"Papyrus", {false, false, true, true, true, true}},
        {"ThonburiBold", {false, true, true, true, false, false}},
        {"AppleSDGothicNeoBold", {false, false, true, true, true, false}},
        {"AppleSDGothicNeo-Bold", {false, false, false, false, false, true}},
        {"Kohinoor", {false, false, false, false, false, true}},
        {"Zapfino", {false, true, true, true, true, true}},
        {"arial", {false, false, false, false, false, false}},
    };
    for (int r = 0; r < 6; ++r)
    {
        const SystemFontTable table = TableOf(kReleases[r].version);
        for (const auto& row : rows)
            EXPECT_EQ(row.listed[r], table.count(row.file) == 1) << row.file << " in " << kReleases[r].name;
    }
}

struct PrintedRow
{
    const char* file;
    int face;
    const char* family;
    const char* style;
    int styleFlags;
    int faceFlags;
};

void ExpectRows(const SystemFontTable& table, const std::vector<PrintedRow>& rows, const char* release)
{
    for (const PrintedRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << release << " " << row.file << " face " << row.face);
        auto file = table.find(row.file);
        ASSERT_NE(table.end(), file);
        auto face = file->second.find(row.face);
        ASSERT_NE(file->second.end(), face);
        EXPECT_STREQ(row.family, face->second.familyName);
        EXPECT_STREQ(row.style, face->second.styleName);
        EXPECT_EQ(row.styleFlags, face->second.styleFlags);
        EXPECT_EQ(row.faceFlags, face->second.faceFlags);
    }
}

TEST(SystemFontTable, PrintedRowsOfEachRelease)
{
    const std::vector<PrintedRow> everywhere = {
        {"Arial", 0, "Arial", "Regular", 0, 2137},       {"ArialBold", 0, "Arial", "Bold", 2, 2137},
        {"ArialItalic", 0, "Arial", "Italic", 1, 2137},  {"ArialBoldItalic", 0, "Arial", "Bold Italic", 3, 2137},
        {"Fallback", 0, ".PhoneFallback", "Regular", 0, 2073}, {"LastResort", 0, ".LastResort", "Regular", 0, 2073},
    };
    const std::vector<PrintedRow> helvetica = {
        {"_H_Helvetica", 0, "Helvetica", "Regular", 0, 2073},
        {"_H_Helvetica", 1, "Helvetica", "Bold", 2, 2073},
        {"_H_Helvetica", 2, "Helvetica", "Oblique", 1, 2073},
        {"_H_Helvetica", 3, "Helvetica", "Bold Oblique", 3, 2073},
        {"_H_Helvetica", 4, "Helvetica", "Light", 0, 2137},
        {"_H_Helvetica", 5, "Helvetica", "Light Oblique", 1, 2137},
        {"_H_Helvetica", 6, ".Helvetica Light", "Regular", 0, 2137},
        {"_H_Helvetica", 7, ".Helvetica Light", "Oblique", 1, 2137},
    };
    const std::vector<PrintedRow> heiti5 = {
        {"STHeiti-Light", 0, "Heiti TC", "Light", 0, 2105}, {"STHeiti-Light", 1, "Heiti SC", "Light", 0, 2105},
        {"STHeiti-Light", 2, ".Heiti GB18030PUA", "Light", 0, 2105},
        {"STHeiti-Light", 3, ".Heiti K", "Light", 0, 2105}, {"STHeiti-Light", 4, ".Heiti J", "Light", 0, 2105},
    };
    for (int r = 1; r < 6; ++r)
    {
        const char* name = kReleases[r].name;
        const SystemFontTable table = TableOf(kReleases[r].version);
        ExpectRows(table, everywhere, name);
        const bool five = r == 2;
        if (!five)
            ExpectRows(table, helvetica, name);
        else
            EXPECT_EQ(0u, table.count("_H_Helvetica"));
        ExpectRows(table, {{"AppleGothic", 0, "AppleGothic", "Regular", 0, r == 1 ? 2105 : 537}}, name);
        ExpectRows(table, {{"PhoneKeyCaps", 0, ".PhoneKeyCaps", "Regular", r == 5 ? 0 : 2, 2137}}, name);
        if (r >= 2)
            ExpectRows(table, {{"AcademyEngraved", 0, "Academy Engraved LET", "Plain", 0, 2073}}, name);
        if (r >= 4)
            ExpectRows(table, {{"AlNile", 0, "Al Nile", "Regular", 0, 2073}, {"AlNile", 1, "Al Nile", "Bold", 2, 2073}},
                       name);
        if (r == 5)
            ExpectRows(table, {{"AppleSDGothicNeo-Bold", 0, "Apple SD Gothic Neo", "Bold", 0, 57}}, name);
        const size_t heitiFaces = r == 1 ? 4 : r == 4 ? 10 : 5;
        EXPECT_EQ(heitiFaces, table.at("STHeiti-Light").size()) << name;
        if (r == 1)
            ExpectRows(table,
                       {{"STHeiti-Light", 0, "Heiti TC", "Light", 0, 2075}, {"STHeiti-Light", 1, "Heiti SC", "Light", 0, 2075},
                        {"STHeiti-Light", 2, "Heiti K", "Light", 0, 2075}, {"STHeiti-Light", 3, "Heiti J", "Light", 0, 2075}},
                       name);
        else if (r == 4)
        {
            ExpectRows(table,
                       {{"STHeiti-Light", 0, ".HeitiUI TC", "Light", 0, 2105},
                        {"STHeiti-Light", 1, ".HeitiUI SC", "Light", 0, 2105},
                        {"STHeiti-Light", 2, ".HeitiUI GB18030PUA", "Light", 0, 2105},
                        {"STHeiti-Light", 3, ".HeitiUI K", "Light", 0, 2105},
                        {"STHeiti-Light", 4, ".HeitiUI J", "Light", 0, 2105}},
                       name);
            std::vector<PrintedRow> shifted = heiti5;
            for (PrintedRow& row : shifted)
                row.face += 5;
            ExpectRows(table, shifted, name);
        }
        else
            ExpectRows(table, heiti5, name);
    }
}

// Lookups on rows the test installs.
void FixtureRows(const SystemFontOSVersion&, std::vector<SystemFontRow>& rows)
{
    rows.push_back({"Two", 0, {"Pair", "Regular", 0, 2073}});
    rows.push_back({"Two", 1, {"Pair", "Bold", 2, 2073}});
    rows.push_back({"Listed", -1, {nullptr, nullptr, 0, 0}});
    rows.push_back({"Gap", 2, {"Gapped", "Italic", 1, 2137}});
}

class SystemFontLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CleanupFreeType();
        SetSystemFontRowSource(&FixtureRows);
        InitFreeType();
    }
    void TearDown() override
    {
        CleanupFreeType();
        SetSystemFontRowSource(nullptr);
    }

    std::string family = "family before", style = "style before";
    int32_t styleFlags = -7, faceFlags = -8, faceCount = -9;
    uint8_t found = 77;

    bool Lookup(const char* file, int face)
    {
        return LookupSystemFont(file, face, family, style, styleFlags, faceFlags, faceCount, found);
    }
    void ExpectFaceOutputsUntouched()
    {
        EXPECT_EQ("family before", family);
        EXPECT_EQ("style before", style);
        EXPECT_EQ(-7, styleFlags);
        EXPECT_EQ(-8, faceFlags);
    }
};

TEST_F(SystemFontLookup, AListedFaceIsDescribed)
{
    ASSERT_TRUE(Lookup("Two", 1));
    EXPECT_EQ("Pair", family);
    EXPECT_EQ("Bold", style);
    EXPECT_EQ(2, styleFlags);
    EXPECT_EQ(2073, faceFlags);
    EXPECT_EQ(2, faceCount);
    EXPECT_EQ(1, found);
}

TEST_F(SystemFontLookup, AFaceTheFileDoesNotHaveIsNotFoundButTheFileIsKnown)
{
    ASSERT_TRUE(Lookup("Two", 2));
    EXPECT_EQ(0, found);
    EXPECT_EQ(2, faceCount);
    ExpectFaceOutputsUntouched();
    // The face count is the largest index plus one.
    ASSERT_TRUE(Lookup("Gap", 0));
    EXPECT_EQ(3, faceCount);
    EXPECT_EQ(0, found);
}

TEST_F(SystemFontLookup, UnlistedNamesAndFilesWithoutFacesAreNotKnown)
{
    for (const char* file : {"two", "Two.ttf", "Listed", "", "Nothing"})
    {
        EXPECT_FALSE(Lookup(file, 0)) << file;
        ExpectFaceOutputsUntouched();
        EXPECT_EQ(-9, faceCount) << file;
        EXPECT_EQ(77, found) << file;
    }
}

TEST_F(SystemFontLookup, TheTableFillsOnceAndNeverBeforeFreeTypeStarts)
{
    ASSERT_TRUE(Lookup("Two", 0));
    SystemFontTable* table = GetSystemFontTable();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(3u, table->size());
    // A filled table is not filled again, whatever the rows are now.
    SetSystemFontRowSource(nullptr);
    InitSystemFontTable(*table);
    EXPECT_EQ(3u, table->size());
    CleanupFreeType();
    EXPECT_EQ(nullptr, GetSystemFontTable());
    EXPECT_FALSE(Lookup("Arial", 0));
}

TEST(SystemFontLookupBelow4_2, EveryLookupIsFalse)
{
    CleanupFreeType();
    SetSystemFontOSVersion(Version(false, false, false, false, false));
    InitFreeType();
    std::string family, style;
    int32_t styleFlags = 0, faceFlags = 0, faceCount = 0;
    uint8_t found = 0;
    EXPECT_FALSE(LookupSystemFont("Arial", 0, family, style, styleFlags, faceFlags, faceCount, found));
    EXPECT_TRUE(GetSystemFontTable()->empty());
    CleanupFreeType();
    SetSystemFontOSVersion(SystemFontOSVersion());
}
} // namespace
