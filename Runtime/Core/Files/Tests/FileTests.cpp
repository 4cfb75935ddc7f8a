/*
 * Exercises File and the whole-file helpers on real files inside the fixture's temporary folder.
 * Tests write their input with WriteText, act on Path() names, then compare contents, lengths,
 * positions and the captured log. Log().Clear() comes before a step whose message must be new, as
 * an earlier failure could otherwise satisfy Logged(). Reading without permission needs a forked
 * child with fewer rights, and file use is probed with a real advisory lock.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/Tests/TempFolder.h"

namespace
{
using FileTesting::TempFolderTest;

class FileTest : public TempFolderTest
{
};

TEST_F(FileTest, OpenModes)
{
    File file;
    EXPECT_FALSE(file.Open(Path("missing"), kFileReadMode));
    EXPECT_TRUE(Logged("Failed to open file at path: " + Path("missing")));
    EXPECT_FALSE(file.IsOpen());
    // Read-write mode needs an existing file as well; unlike write and append mode, it creates
    // none.
    EXPECT_FALSE(file.Open(Path("missing"), kFileReadWriteMode));

    ASSERT_TRUE(file.Open(Path("new"), kFileWriteMode));
    EXPECT_TRUE(file.Write("hello", 5));
    EXPECT_EQ(file.GetPosition(), 5);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(GetFileLength(Path("new")), 5);

    // Write mode truncates.
    ASSERT_TRUE(file.Open(Path("new"), kFileWriteMode));
    file.Close();
    EXPECT_EQ(GetFileLength(Path("new")), 0);

    Log().Clear();
    EXPECT_FALSE(file.Open(Path("missing"), 7));
    EXPECT_TRUE(Logged("Invalid open mode 7"));
}

TEST_F(FileTest, AppendStartsAtTheEnd)
{
    WriteText("log.txt", "abc");
    File file;
    ASSERT_TRUE(file.Open(Path("log.txt"), kFileAppendMode));
    // The position is the file's length, 3 for "abc", before anything is written; the two new
    // bytes then take it to 5.
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_TRUE(file.Write("de", 2));
    EXPECT_EQ(file.GetPosition(), 5);
    file.Close();
    std::string text;
    ASSERT_TRUE(ReadTextFile(text, Path("log.txt")));
    EXPECT_EQ(text, "abcde");

    // Append creates a missing file.
    ASSERT_TRUE(file.Open(Path("created.txt"), kFileAppendMode));
    EXPECT_EQ(file.GetPosition(), 0);
    file.Close();
    EXPECT_TRUE(IsFileCreated(Path("created.txt")));
}

TEST_F(FileTest, PositionedAccess)
{
    WriteText("data.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(Path("data.bin"), kFileReadWriteMode));
    char buffer[16] = {};
    EXPECT_EQ(file.ReadAt(2, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
    // An access leaves the position behind its last byte: 2 + 3 = 5.
    EXPECT_EQ(file.GetPosition(), 5);
    // Continuing where the last access ended.
    EXPECT_EQ(file.ReadAt(5, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "56");

    // A write at the current position right after a read lands there.
    EXPECT_TRUE(file.WriteAt(7, "XY", 2));
    EXPECT_EQ(file.GetPosition(), 9);
    // Four bytes are asked for at offset 9 of a 10-byte file, so one arrives and the position
    // moves by one, not four.
    EXPECT_EQ(file.ReadAt(9, buffer, 4), 1u) << "a short count at the end of the file";
    EXPECT_EQ(buffer[0], '9');
    EXPECT_EQ(file.GetPosition(), 10);

    // At the end: 0 bytes, and the position is not poisoned.
    EXPECT_EQ(file.ReadAt(10, buffer, 4), 0u);
    EXPECT_EQ(file.GetPosition(), 10);

    // A failing seek poisons the position so the next access seeks again.
    EXPECT_EQ(file.ReadAt(-5, buffer, 1), 0u);
    EXPECT_EQ(file.GetPosition(), -1);
    // An explicit offset is enough to make the same open File usable again after the -1.
    EXPECT_EQ(file.ReadAt(0, buffer, 10), 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456XY9");
    file.Close();
}

TEST_F(FileTest, AccessWithoutAnOpenFileIsReported)
{
    File file;
    char buffer[4];
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_TRUE(Logged("Writing failed because the file was not opened"));
    EXPECT_EQ(file.ReadAt(0, buffer, 4), 0u);
    EXPECT_TRUE(Logged("Reading failed because the file was not opened"));
    // WriteAt logs the same text as Write did above, so without clearing, the check below would
    // pass on the older line.
    Log().Clear();
    EXPECT_FALSE(file.WriteAt(0, "x", 1));
    EXPECT_TRUE(Logged("Writing failed because the file was not opened"));
    // Closing a File that was never opened counts as success.
    EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, RetryWaitsFourTimesAndSilentFailLogsNothing)
{
    File file;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.Open(Path("missing"), kFileReadMode, kFileOptionRetry));
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bound sits slightly under 4 * 0.2 = 0.8 s to leave some slack in the timing.
    EXPECT_GE(elapsed, 0.78) << "four sleeps of 0.2 s";
    EXPECT_TRUE(Logged("Failed to open file at path: "));

    Log().Clear();
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.Open(Path("missing"), kFileReadMode, kFileOptionRetry | kFileOptionSilentFail));
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(elapsed, 0.78);
    // Silent failure drops the message but keeps the waiting, so the two options work
    // independently.
    EXPECT_TRUE(Log().Lines().empty());

    // Without retry a missing file fails at once.
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.Open(Path("missing"), kFileReadMode, kFileOptionSilentFail));
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Less than a single sleep, which shows that no retry took place.
    EXPECT_LT(elapsed, 0.2);
}

TEST_F(FileTest, RelativePathsResolveAgainstTheApplicationFolder)
{
    WriteText("relative.txt", "rel");
    std::string text;
    ASSERT_TRUE(ReadTextFile(text, "relative.txt"));
    EXPECT_EQ(text, "rel");
    // SetUp made the temporary folder the application folder, so the bare name lands there; an
    // absolute path comes back unchanged.
    EXPECT_EQ(PathToAbsolutePath("relative.txt"), Path("relative.txt"));
    EXPECT_EQ(PathToAbsolutePath("/abs/x"), "/abs/x");
}

TEST_F(FileTest, WholeFileOperations)
{
    // The length is given because a plain literal would end at the zero byte; the text must
    // survive with its 3 bytes.
    WriteText("text.txt", std::string("a\0b", 3));
    std::string text = "stale";
    ASSERT_TRUE(ReadTextFile(text, Path("text.txt")));
    EXPECT_EQ(text, std::string("a\0b", 3));

    char bytes[3];
    EXPECT_TRUE(ReadFileBytes(Path("text.txt"), bytes, 3));
    // A file longer than the request is fine: the first 2 of its 3 bytes are read.
    EXPECT_TRUE(ReadFileBytes(Path("text.txt"), bytes, 2));
    EXPECT_FALSE(ReadFileBytes(Path("text.txt"), bytes, 4)) << "the file is shorter than asked";

    WriteText("empty", "");
    ASSERT_TRUE(ReadTextFile(text, Path("empty")));
    EXPECT_EQ(text, "");
    EXPECT_EQ(GetFileLength(Path("empty")), 0);

    EXPECT_FALSE(ReadTextFile(text, Path("missing")));
    // A length of 0 does not tell a missing file from an empty one.
    EXPECT_EQ(GetFileLength(Path("missing")), 0);
    EXPECT_FALSE(ReadFileBytes(Path("missing"), bytes, 1));
    // Missing parent folders are not created on the way.
    EXPECT_FALSE(WriteBytesToFile("x", 1, Path("no/such/folder/file")));
}

TEST_F(FileTest, DirectoriesAreNotFiles)
{
    ASSERT_TRUE(CreateDirectory(Path("dir")));
    std::string text = "stale";
    EXPECT_FALSE(ReadTextFile(text, Path("dir")));
    // A failed read still empties the caller's string, so old text cannot pass for the file's
    // content.
    EXPECT_EQ(text, "");
    char byte;
    EXPECT_FALSE(ReadFileBytes(Path("dir"), &byte, 1));
    EXPECT_FALSE(WriteBytesToFile("x", 1, Path("dir")));
    EXPECT_FALSE(IsFileCreated(Path("dir")));
    EXPECT_TRUE(IsDirectoryCreated(Path("dir")));
}

// Permission bits do not stop root, and CI runs as root: the reads are made in a child that
// drops to an unprivileged user first, and report through its exit code.
enum UnreadableOutcome
{
    // The values travel as the child's exit code, and the parent's failure message explains them
    // by number, so both must change together.
    kUnreadableChecked = 0,
    kUnreadableReadSucceeded = 1,
    kUnreadableNotLogged = 2,
    kUnreadableNotInUse = 3,
    kUnreadableCouldNotDropPrivileges = 4,
    kUnreadableFolderNotReachable = 5,
};

TEST_F(FileTest, UnreadableFile)
{
    WriteText("secret", "x");
    WriteText("public", "y");
    ASSERT_EQ(chmod(Path("secret").c_str(), 0), 0);
    ASSERT_EQ(chmod(Path("public").c_str(), 0644), 0);
    // mkdtemp gives access to the owner alone, so the child needs these bits to reach the files
    // after changing user.
    ASSERT_EQ(chmod(m_Folder.c_str(), 0755), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const uid_t nobody = 65534;
        // The group goes first, because setgid would be refused once setuid has given up root. The
        // last condition makes sure that the change took effect. A child that does not run as root
        // skips the whole step.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0 || geteuid() == 0))
            _exit(kUnreadableCouldNotDropPrivileges);
        std::string text;
        // A readable file beside it shows that the folder itself can be reached.
        if (!ReadTextFile(text, Path("public")) || text != "y")
            _exit(kUnreadableFolderNotReachable);
        Log().Clear();
        if (ReadTextFile(text, Path("secret")))
            _exit(kUnreadableReadSucceeded);
        if (!Logged("Failed to open file at path: " + Path("secret")))
            _exit(kUnreadableNotLogged);
        // A file that cannot be opened counts as in use.
        if (!IsFileInUse(Path("secret")))
            _exit(kUnreadableNotInUse);
        // _exit ends the child here; returning would run the fixture's TearDown in it and delete
        // the folder the parent still uses.
        _exit(kUnreadableChecked);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status)) << "the reading child ended with status " << status;
    EXPECT_EQ(WEXITSTATUS(status), kUnreadableChecked)
        << "1: the read succeeded, 2: the failure was not logged, 3: not counted as in use, "
           "4: could not drop root, 5: the folder could not be reached";
}

TEST_F(FileTest, FileInUseFollowsAdvisoryLocks)
{
    WriteText("locked", "x");
    ASSERT_TRUE(CreateDirectory(Path("folder")));
    WriteText("folder/inner", "y");
    EXPECT_FALSE(IsFileInUse(Path("locked")));
    EXPECT_FALSE(IsFileInUse(Path("folder")));
    // A missing file is not in use, although one that exists but cannot be opened is.
    EXPECT_FALSE(IsFileInUse(Path("missing")));

    const int fd = open(Path("folder/inner").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // flock ties the lock to this open file description, not to the process, so a probe through a
    // descriptor of its own finds it held even from here.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(IsFileInUse(Path("folder/inner")));
    EXPECT_TRUE(IsFileInUse(Path("folder"))) << "a folder is in use when an entry is";
    EXPECT_FALSE(IsFileInUse(Path("locked")));
    flock(fd, LOCK_UN);
    close(fd);
    EXPECT_FALSE(IsFileInUse(Path("folder")));
}
} // namespace
