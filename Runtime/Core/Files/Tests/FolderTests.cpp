/*
 * Tests listing, creating, deleting and moving folders, and how the application folders follow
 * environment variables. Most tests build a small tree in the temporary folder, call an operation
 * and check what exists afterwards. Some touch process-wide state: the umask is put back at once,
 * and ScopedEnvironment restores the variables it sets. One test runs four threads against the
 * same path to provoke a race.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Files/Tests/TempFolder.h"
#include "Platform/Folders/PlatformFolders.h"

namespace
{
class FolderTest : public FileTesting::TempFolderTest
{
};

TEST_F(FolderTest, FolderContentsSkipIgnoredNames)
{
    // Names are dropped for a leading dot, a trailing ~, a .tmp ending or being CVS, the last two
    // in either letter case. "tmp" and "a.tmpx" stay, since .tmp must be the whole ending.
    for (const char* name : {"kept.txt", "tmp", "b", "a.tmpx", "notes~", "x.TMP", "y.tmp", "CVS", "cvs", ".svn", ".hidden"})
        WriteText(name, "x");
    ASSERT_TRUE(CreateDirectory(Path("sub")));

    std::set<std::string> contents;
    ASSERT_TRUE(GetFolderContents(m_Folder, contents));
    const std::set<std::string> expected = {Path("a.tmpx"), Path("b"), Path("kept.txt"), Path("sub"), Path("tmp")};
    // Entries come back as full paths, and the folder sub is listed like a file.
    EXPECT_EQ(contents, expected);

    EXPECT_FALSE(GetFolderContents(Path("missing"), contents));
    EXPECT_TRUE(IsIgnoredFolderEntry(".tmp"));
    EXPECT_FALSE(IsIgnoredFolderEntry("tmp"));
    EXPECT_TRUE(IsIgnoredFolderEntry(""));
}

TEST_F(FolderTest, CreateDirectory)
{
    // The mask is process-wide, so it is fixed just for the creation whose permission bits are
    // checked. Under 022 a requested 0777 becomes 0755.
    const mode_t oldMask = umask(022);
    EXPECT_TRUE(CreateDirectory(Path("d")));
    umask(oldMask);
    EXPECT_TRUE(CreateDirectory(Path("d"))) << "an existing directory is fine";
    struct stat status;
    ASSERT_EQ(stat(Path("d").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755u);
    WriteText("f", "x");
    EXPECT_FALSE(CreateDirectory(Path("f"))) << "a regular file is in the way";
    EXPECT_FALSE(CreateDirectory(Path("no/parent")));
}

TEST_F(FolderTest, CreateDirectoryRecursive)
{
    EXPECT_TRUE(CreateDirectoryRecursive(Path("a/b/c")));
    EXPECT_TRUE(IsDirectoryCreated(Path("a/b/c")));
    EXPECT_TRUE(CreateDirectoryRecursive(Path("a/b/c")));
    WriteText("a/file", "x");
    EXPECT_FALSE(CreateDirectoryRecursive(Path("a/file")));
    EXPECT_FALSE(CreateDirectoryRecursive(Path("a/file/deeper")));
}

// Parallel tests and processes make the same folders at once: whoever loses the race to mkdir must
// still report the folder made.
TEST_F(FolderTest, CreateDirectoryRecursiveRacingItselfSucceedsOnBothSides)
{
    for (int round = 0; round < 200; ++round)
    {
        // A new name per round means that the six levels, from race0 down to e, are missing when
        // the threads start.
        const std::string path = Path("race" + std::to_string(round) + "/a/b/c/d/e");
        std::atomic<int> ready{0};
        bool results[4] = {false, false, false, false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                // A spin barrier: no thread goes on until four have arrived, so their first
                // attempts fall close together.
                ready.fetch_add(1);
                while (ready.load() < 4)
                {
                }
                // Each thread writes its own element, and the results are read after the joins, so
                // plain bools need no lock.
                results[t] = CreateDirectoryRecursive(path);
            });
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < 4; ++t)
            ASSERT_TRUE(results[t]) << "round " << round << ", thread " << t;
        ASSERT_TRUE(IsDirectoryCreated(path));
    }
}

TEST_F(FolderTest, DeleteRecursivelyWithoutFollowingLinks)
{
    ASSERT_TRUE(CreateDirectoryRecursive(Path("tree/a/b")));
    WriteText("tree/a/b/file", "x");
    WriteText("tree/top", "y");
    ASSERT_TRUE(CreateDirectory(Path("outside")));
    WriteText("outside/keep", "z");
    // Following this link would delete outside/keep, which lies beyond the tree.
    ASSERT_EQ(symlink(Path("outside").c_str(), Path("tree/link").c_str()), 0);

    EXPECT_TRUE(DeleteFileOrDirectory(Path("tree")));
    EXPECT_FALSE(IsDirectoryCreated(Path("tree")));
    EXPECT_TRUE(IsFileCreated(Path("outside/keep"))) << "the link was removed, not followed";

    EXPECT_TRUE(DeleteFileOrDirectory(Path("outside/keep")));
    EXPECT_FALSE(DeleteFileOrDirectory(Path("missing")));
}

TEST_F(FolderTest, MoveDoesNotResolveAgainstTheApplicationFolder)
{
    WriteText("from", "x");
    // The file exists in the application folder but is not expected in the working folder, so the
    // bare name must fail.
    EXPECT_FALSE(MoveFileOrDirectory("from", "to")) << "relative names are the process's own";
    EXPECT_TRUE(MoveFileOrDirectory(Path("from"), Path("to")));
    EXPECT_TRUE(IsFileCreated(Path("to")));
    EXPECT_FALSE(IsFileCreated(Path("from")));
}

// Sets an environment variable for one scope and restores it in the destructor. The name is kept
// as a pointer, so it must outlive the object, as string literals do. m_HadValue tells an unset
// variable from an empty one, so the former is unset again instead of becoming empty.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_Name(name)
    {
        const char* old = getenv(name);
        m_HadValue = old != nullptr;
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        if (old)
            m_Old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_HadValue)
            setenv(m_Name, m_Old.c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::string m_Old;
    bool m_HadValue = false;
};

TEST_F(FolderTest, ApplicationFoldersFollowTheEnvironment)
{
    EXPECT_EQ(GetStreamingAssetsFolder(), AppendPathName(GetDataFolder(), "Raw"));
    EXPECT_EQ(GetDataFolder(), AppendPathName(GetApplicationContentsPath(), "Data"));

    {
        ScopedEnvironment data("XDG_DATA_HOME", Path("xdg-data"));
        ScopedEnvironment cache("XDG_CACHE_HOME", Path("xdg-cache"));
        // With these cleared, the paths below can come only from the two XDG variables.
        unsetenv("CORVA_DOCUMENTS_DIR");
        unsetenv("CORVA_CACHES_DIR");
        unsetenv("CORVA_LIBRARY_DIR");
        EXPECT_EQ(GetPersistentDataPath(), Path("xdg-data/Corva/Documents"));
        EXPECT_TRUE(IsDirectoryCreated(Path("xdg-data/Corva/Documents"))) << "created on demand";
        EXPECT_EQ(GetCachesFolderPath(), Path("xdg-cache/Corva"));
        EXPECT_TRUE(IsDirectoryCreated(Path("xdg-cache/Corva")));
        EXPECT_EQ(GetLibraryFolder(), Path("xdg-data/Corva/Library"));
    }
    {
        ScopedEnvironment documents("CORVA_DOCUMENTS_DIR", Path("docs"));
        EXPECT_EQ(GetPersistentDataPath(), Path("docs"));
    }
    {
        // A relative folder is the one under the working folder the program runs in.
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        ScopedEnvironment library("CORVA_LIBRARY_DIR", "relative/library");
        // The application folder set by the fixture plays no part here.
        EXPECT_EQ(GetLibraryFolder(), std::string(cwd) + "/relative/library");
    }
    {
        // A documents folder that cannot be created gives the empty text.
        WriteText("blocker", "x");
        // blocker is a regular file, so no folder can be made beneath it.
        ScopedEnvironment documents("CORVA_DOCUMENTS_DIR", Path("blocker/docs"));
        EXPECT_EQ(GetPersistentDataPath(), "");
    }
}
} // namespace
