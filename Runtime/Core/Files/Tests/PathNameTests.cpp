/*
 * Checks the path name functions with tables of inputs and expected texts. Many rows stand for an
 * edge, such as an empty side, a doubled slash or a dot in a folder name. The join that must stay
 * within a folder uses the temporary folder fixture, because its refusals are looked up in the
 * captured log.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Files/Tests/TempFolder.h"

namespace
{
TEST(PathNames, AppendPathName)
{
    struct Row
    {
        const char* a;
        const char* b;
        const char* joined;
    };
    // One slash joins the parts: where two meet, one goes, and an empty side adds none. Further
    // slashes stay, so "a//" and "b" give "a//b".
    const Row rows[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"},   {"a", "", "a"},       {"a/", "b", "a/b"},
        {"a", "/b", "a/b"}, {"", "", ""},      {"/", "/", "/"}, {"a//", "b", "a//b"}, {"/x/y", "z.txt", "/x/y/z.txt"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AppendPathName(row.a, row.b), row.joined) << "'" << row.a << "' + '" << row.b << "'";
}

TEST(PathNames, Extensions)
{
    struct Row
    {
        const char* path;
        const char* extension;
        const char* withoutExtension;
    };
    // The extension follows the last dot of the last component, so dir.d/file has none and .hidden
    // is nothing but extension. A trailing dot is removed although the extension is empty: "name."
    // becomes "name".
    const Row rows[] = {
        {"dir.d/file", "", "dir.d/file"}, {"file.tar.gz", "gz", "file.tar"}, {"file", "", "file"},
        {"", "", ""},                     {"a/b.c", "c", "a/b"},            {"name.", "", "name"},
        {".hidden", "hidden", ""},        {"dir/", "", "dir/"},             {"../up", "", "../up"},
        {"a.b/", "", "a.b/"},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(GetPathNameExtension(row.path), row.extension) << row.path;
        EXPECT_EQ(DeletePathNameExtension(row.path), row.withoutExtension) << row.path;
    }
    EXPECT_EQ(AppendPathNameExtension("file", ""), "file");
    EXPECT_EQ(AppendPathNameExtension("file", "png"), "file.png");
}

TEST(PathNames, Components)
{
    struct Row
    {
        const char* path;
        const char* last;
        const char* rest;
    };
    // Both functions cut at the last slash, which neither returns: "a/b/" gives "" and "a/b".
    const Row rows[] = {
        {"a/b/c", "c", "a/b"}, {"c", "c", ""}, {"a/b/", "", "a/b"}, {"/a", "a", ""}, {"", "", ""}, {"a/..", "..", "a"},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(GetLastPathNameComponent(row.path), row.last) << row.path;
        EXPECT_EQ(DeleteLastPathNameComponent(row.path), row.rest) << row.path;
    }
    EXPECT_TRUE(IsAbsoluteFilePath("/x"));
    EXPECT_FALSE(IsAbsoluteFilePath("x/"));
    EXPECT_FALSE(IsAbsoluteFilePath(""));
}

TEST(PathNames, SplitStringSkipsEmptyPieces)
{
    const char text[] = "//a/bc//d/";
    // sizeof counts the terminating zero, so 1 is taken off.
    EXPECT_EQ(SplitString(text, sizeof(text) - 1, '/'), (std::vector<std::string>{"a", "bc", "d"}));
    EXPECT_TRUE(SplitString("", 0, '/').empty());
    // Only the given length is read.
    EXPECT_EQ(SplitString("a,b,c", 3, ','), (std::vector<std::string>{"a", "b"}));
}

class SafeJoinTest : public FileTesting::TempFolderTest
{
};

TEST_F(SafeJoinTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    // A ".." component is refused even where the path would end inside the folder, as x/../y does.
    const char* refused[] = {"..", "../x", "a/../../x", "a/..", "/etc/passwd", "", "x/../y"};
    for (const char* name : refused)
    {
        Log().Clear();
        std::string out = "unchanged";
        EXPECT_FALSE(AppendPathNameWithinFolder("/base", name, out)) << name;
        EXPECT_EQ(out, "unchanged");
        EXPECT_TRUE(Logged("Refusing path name '" + std::string(name) + "'")) << name;
    }
    // Dots are judged per component, so "..hidden" and "a..b" pass. A "." is kept, giving
    // /base/./x.
    const char* accepted[] = {"file", "sub/file", "..hidden", "a..b", "./x"};
    for (const char* name : accepted)
    {
        std::string out;
        EXPECT_TRUE(AppendPathNameWithinFolder("/base", name, out)) << name;
        EXPECT_EQ(out, "/base/" + std::string(name));
    }
}
} // namespace
