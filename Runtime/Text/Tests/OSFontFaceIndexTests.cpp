// The folder scan and the index of system faces on fixture folders, and the fontconfig backend on
// this machine's own fonts.
#include <sys/stat.h>

#include <algorithm>

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include "Platform/Fonts/FontconfigFontFolders.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/OSFontFaceIndex.h"
#include "Runtime/Text/OSFontLookup.h"
#include "Runtime/Text/SystemFontTable.h"
#include "Runtime/Text/Tests/FontTestSupport.h"

namespace
{
// The single zero byte is no font data. It is enough for the scan tests because the scan goes by
// file name and does not open what it lists.
void Touch(const std::string& path)
{
    WriteBytes(path, {0});
}

// The vector starts with a stale entry, so each comparison with the result also proves that the
// scan replaces the caller's contents instead of appending to them.
std::vector<std::string> Scan()
{
    std::vector<std::string> paths = {"left over"};
    ScanSystemFontDirectory(paths);
    return paths;
}

// The expected list also fixes what the scan leaves alone: names starting with a dot, and files
// inside subfolders such as Folder/inner.ttf. A directory whose own name ends in .ttf is listed
// like a file, so whoever opens the paths must cope with that.
TEST(SystemFontScan, ListsFontExtensionsInAnyCaseInByteOrderOfTheFullPaths)
{
    const std::string a = MakeFixtureFolder("scan-a");
    const std::string b = MakeFixtureFolder("scan-b");
    for (const char* name : {"b.otf", "A.TTF", "c.ttc", "d.DFont", "e.ttf.bak", "noextension", ".hidden.ttf", "f.ttf~",
                             "g.tmp", "h.OtF", "i.fon", "j.ttfx"})
        Touch(a + "/" + name);
    mkdir((a + "/Folder.ttf").c_str(), 0755);
    mkdir((a + "/Folder").c_str(), 0755);
    Touch(a + "/Folder/inner.ttf");
    Touch(b + "/0.ttf");
    // The missing folder sits between two real ones, so b/0.ttf in the result shows that an
    // unreadable folder is skipped without ending the scan.
    FreeTypeModuleFixture module({a, "/nonexistent/fonts", b});

    const std::vector<std::string> expected = {a + "/A.TTF",      a + "/Folder.ttf", a + "/b.otf", a + "/c.ttc",
                                               a + "/d.DFont",    a + "/h.OtF",      b + "/0.ttf"};
    EXPECT_EQ(expected, Scan());
    // Scanning again replaces, never doubles; the folders are asked anew each time.
    EXPECT_EQ(expected, Scan());
    // Two scans make two requests, so setting up the module asks for none. The count is checked
    // before the direct call to GetSystemFontFolders below.
    EXPECT_EQ(2, module.folders.requests);
    EXPECT_EQ((std::vector<std::string>{a, "/nonexistent/fonts", b}), GetSystemFontFolders());
}

TEST(SystemFontScan, NoReadableFolderGivesAnEmptyListAndAnEmptyIndex)
{
    FreeTypeModuleFixture module({"/nonexistent/fonts"});
    EXPECT_TRUE(Scan().empty());
    BuildOSFontFaceIndex();
    // Building over nothing still yields an index. A null pointer and an empty index are different
    // results.
    ASSERT_NE(nullptr, GetOSFontFaceIndex());
    EXPECT_TRUE(GetOSFontFaceIndex()->empty());
}

TEST(FallbackFontNames, AreTheElevenNamesEveryTime)
{
    FreeTypeModuleFixture module;
    const std::vector<std::string> expected = {"Arial",    "Arial Unicode MS", "Microsoft Sans Serif",
                                               "Microsoft YaHei", "Gulim", "MS Gothic",
                                               "Hiragino Kaku Gothic ProN", "Heiti TC", "AppleGothic",
                                               ".LastResort", "LastResort"};
    // A list that grew with each call would pass the first round and fail the second.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(expected, GetFallbackFontNames());
}

// A minimal bitmap-only font (BDF), which FreeType opens as a face without outlines.
const char kBitmapFont[] = "STARTFONT 2.1\nFONT -misc-Bitmapped-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                           "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 3\nFAMILY_NAME \"Bitmapped\"\n"
                           "FONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\n"
                           "SWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n18\n24\n42\n42\n7E\n42\n42\n00\nENDCHAR\n"
                           "ENDFONT\n";

// The style name of DejaVu Sans ("Book") replaced by one of the same length, in both encodings the
// name table holds it in.
std::vector<unsigned char> DejaVuWithStyleName(const char* four)
{
    // The patch works on raw bytes anywhere in the file. Keeping the length at four letters leaves
    // all offsets and lengths in the font's tables valid. The argument must hold at least four
    // characters, because four are read without looking for a terminator.
    std::vector<unsigned char> bytes = ReadBytes(DejaVuSansPath());
    const unsigned char mac[] = {'B', 'o', 'o', 'k'};
    const unsigned char wide[] = {0, 'B', 0, 'o', 0, 'o', 0, 'k'};
    int replaced = 0;
    // The bound of eight bytes covers the longer pattern and therefore the shorter one too. The
    // two cannot match at the same position, since one starts with 0 and the other with 'B'.
    for (size_t i = 0; i + 8 <= bytes.size(); ++i)
    {
        if (std::equal(wide, wide + 8, bytes.begin() + i))
        {
            // Only the low byte of each two-byte letter changes: for k = 0 to 3 these are offsets
            // 1, 3, 5 and 7 from i. The zero high bytes stay.
            for (int k = 0; k < 4; ++k)
                bytes[i + 2 * k + 1] = (unsigned char)four[k];
            ++replaced;
        }
        else if (std::equal(mac, mac + 4, bytes.begin() + i))
        {
            std::copy(four, four + 4, bytes.begin() + i);
            ++replaced;
        }
    }
    // Without a match the caller would get the plain font back and test nothing.
    EXPECT_GT(replaced, 0);
    return bytes;
}

std::string StyleNameOf(const std::string& path)
{
    std::string family, style;
    int32_t styleFlags = -1, faceFlags = -1, faceCount = 0;
    // EXPECT is used because gtest's ASSERT macros only work in functions returning void; a failed
    // read is reported and the function still returns.
    EXPECT_TRUE(GetOSFontFaceInfo(path, family, style, styleFlags, faceFlags, 0, faceCount)) << path;
    return style;
}

// Nine paths go in and two entries come out. Three files compete for family "DejaVu Sans" with
// style 0, the bold file has style 1 to itself, and the other five must leave no trace.
TEST(OSFontFaceIndex, IndexesScalableFacesThatOpenAndKeepsTheCanonicalOne)
{
    const std::string folder = MakeFixtureFolder("index");
    CopyFile(DejaVuSansPath(), folder + "/DejaVuSans.ttf");
    CopyFile(DejaVuSansBoldPath(), folder + "/DejaVuSans-Bold.ttf");
    // Sorts first, but names its style "Thin": the later "Book" face replaces it.
    WriteBytes(folder + "/A-Thin.ttf", DejaVuWithStyleName("Thin"));
    // Sorts last, with a name that is not canonical: the earlier face stays.
    WriteBytes(folder + "/Z-Wide.ttf", DejaVuWithStyleName("Wide"));
    std::vector<unsigned char> truncated = ReadBytes(DejaVuSansPath());
    // The first third keeps the header and table directory, which then point to tables beyond the
    // end of the file.
    truncated.resize(truncated.size() / 3);
    WriteBytes(folder + "/Truncated.ttf", truncated);
    std::vector<unsigned char> random(20000);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    unsigned state = 99;
    for (unsigned char& byte : random)
    {
        // Unsigned arithmetic wraps at 32 bits. The top byte is taken because the low bits of such
        // a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        byte = (unsigned char)(state >> 24);
    }
    WriteBytes(folder + "/Random.ttf", random);
    WriteBytes(folder + "/Empty.ttf", {});
    // The subtracted one drops the string literal's terminating null. The .ttf name gets the file
    // past the scan, while FreeType recognises the format by content.
    WriteBytes(folder + "/Bitmapped.ttf", std::vector<unsigned char>(kBitmapFont, kBitmapFont + sizeof(kBitmapFont) - 1));
    mkdir((folder + "/Directory.ttf").c_str(), 0755);
    FreeTypeModuleFixture module({folder});

    // These reads confirm that the patched names are really seen, so the index result below comes
    // from choosing between styles.
    EXPECT_EQ("Thin", StyleNameOf(folder + "/A-Thin.ttf"));
    EXPECT_EQ("Wide", StyleNameOf(folder + "/Z-Wide.ttf"));
    std::string family, style;
    int32_t styleFlags = 0, faceFlags = -1, faceCount = 0;
    // The bitmap font opens, but is not scalable.
    ASSERT_TRUE(GetOSFontFaceInfo(folder + "/Bitmapped.ttf", family, style, styleFlags, faceFlags, 0, faceCount));
    EXPECT_EQ("Bitmapped", family);
    // Bit 0 is FreeType's scalable flag. The variable started as -1 with all bits set, so a clear
    // bit must have been written by the call.
    EXPECT_EQ(0, faceFlags & 1);
    for (const char* broken : {"/Truncated.ttf", "/Random.ttf", "/Empty.ttf", "/Directory.ttf"})
        EXPECT_FALSE(GetOSFontFaceInfo(folder + broken, family, style, styleFlags, faceFlags, 0, faceCount)) << broken;

    BuildOSFontFaceIndex();
    const OSFontFaceIndex& index = *GetOSFontFaceIndex();
    std::vector<std::pair<FontFaceKey, std::string>> entries;
    // Entries are reduced to file name and face index, which keeps the fixture folder's path out
    // of the comparison. The order of iteration is compared as well.
    for (const auto& entry : index)
        entries.emplace_back(entry.first, GetLastPathNameComponent(entry.second.path) + ":" +
                                              std::to_string(entry.second.faceIndex));
    const std::vector<std::pair<FontFaceKey, std::string>> expected = {
        {{"DejaVu Sans", 0}, "DejaVuSans.ttf:0"},
        {{"DejaVu Sans", 1}, "DejaVuSans-Bold.ttf:0"},
    };
    EXPECT_EQ(expected, entries);
}

TEST(OSFontFaceIndex, CanonicalStyleNames)
{
    // A name counts only for its own style, so "Bold" is canonical for 1 but not for 0. Case and
    // spacing matter: "regular" and "BoldItalic" are refused.
    const struct
    {
        int style;
        const char* name;
        bool canonical;
    } rows[] = {{0, "Regular", true},      {0, "Book", true},          {0, "Normal", true},  {0, "Roman", true},
                {0, "Thin", false},        {0, "regular", false},      {0, "Bold", false},   {1, "Bold", true},
                {1, "Regular", false},     {2, "Italic", true},        {2, "Oblique", true}, {3, "Bold Italic", true},
                {3, "Bold Oblique", true}, {3, "BoldItalic", false},   {2, "Bold Italic", false}};
    for (const auto& row : rows)
        EXPECT_EQ(row.canonical, IsCanonicalStyleName(row.style, row.name)) << row.style << " " << row.name;
}

// The same file named like the phone's Arial: the table describes it without opening it on 8.1; on
// 4.1 the table is empty, and FreeType reports what the file really holds.
TEST(OSFontFaceIndex, AFileTheTableListsIsDescribedByTheTable)
{
    const std::string folder = MakeFixtureFolder("arial");
    CopyFile(DejaVuSansPath(), folder + "/Arial.ttf");
    {
        SetSystemFontOSVersion(SystemFontOSVersion());
        FreeTypeModuleFixture module({folder});
        BuildOSFontFaceIndex();
        // No file was opened, so the "Arial" key below can only come from the table; the file
        // itself calls its family DejaVu Sans.
        EXPECT_EQ(0, FreeTypeModuleFixture::OpenCount());
        const OSFontFaceIndex& index = *GetOSFontFaceIndex();
        ASSERT_EQ(1u, index.size());
        EXPECT_EQ(FontFaceKey("Arial", 0), index.begin()->first);
        EXPECT_EQ(folder + "/Arial.ttf", index.begin()->second.path);
    }
    {
        SystemFontOSVersion below4_2;
        below4_2.atLeast4_2 = below4_2.atLeast5_0 = below4_2.atLeast6_0 = below4_2.atLeast7_0 = below4_2.atLeast8_0 =
            false;
        SetSystemFontOSVersion(below4_2);
        FreeTypeModuleFixture module({folder});
        BuildOSFontFaceIndex();
        EXPECT_EQ(1, FreeTypeModuleFixture::OpenCount());
        const OSFontFaceIndex& index = *GetOSFontFaceIndex();
        ASSERT_EQ(1u, index.size());
        EXPECT_EQ(FontFaceKey("DejaVu Sans", 0), index.begin()->first);
        // The version is shared state that outlives the test, so the default is put back for the
        // tests that follow.
        SetSystemFontOSVersion(SystemFontOSVersion());
    }
}

std::string FontconfigFileOf(const char* pattern)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    // Fontconfig expects both substitutions, the configuration's and then the defaults, before a
    // match is asked for.
    FcConfigSubstitute(config, asked, FcMatchPattern);
    FcDefaultSubstitute(asked);
    FcResult result;
    FcPattern* match = FcFontMatch(config, asked, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The returned path belongs to the matched pattern, so it is copied into the string before
    // that pattern is destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(asked);
    FcConfigDestroy(config);
    return file;
}

TEST(FontconfigFontFolders, IndexDejaVuSansRegularAndBoldFromTheirFolder)
{
    const std::string regular = FontconfigFileOf("DejaVu Sans:style=Book");
    const std::string bold = FontconfigFileOf("DejaVu Sans:style=Bold");
    // Fontconfig returns its nearest font even when the requested one is not installed, so the
    // file names are checked before anything is built on them.
    ASSERT_EQ("DejaVuSans.ttf", GetLastPathNameComponent(regular));
    ASSERT_EQ("DejaVuSans-Bold.ttf", GetLastPathNameComponent(bold));

    FontconfigFontFolders system;
    const std::vector<std::string> folders = system.GetSystemFontFolders();
    const std::string folder = DeleteLastPathNameComponent(regular);
    EXPECT_NE(folders.end(), std::find(folders.begin(), folders.end(), folder)) << folder;

    FreeTypeModuleFixture module;
    // This must follow the module's construction, which installs its own folder list. The source
    // is declared before the module and so outlives it.
    SetSystemFontFolderSource(&system);
    BuildOSFontFaceIndex();
    const OSFontFaceIndex& index = *GetOSFontFaceIndex();
    // Single keys are looked up because the machine's folders may hold many other fonts.
    auto regularFace = index.find(FontFaceKey("DejaVu Sans", 0));
    auto boldFace = index.find(FontFaceKey("DejaVu Sans", 1));
    ASSERT_NE(index.end(), regularFace);
    ASSERT_NE(index.end(), boldFace);
    EXPECT_EQ(regular, regularFace->second.path);
    EXPECT_EQ(bold, boldFace->second.path);
}
} // namespace
