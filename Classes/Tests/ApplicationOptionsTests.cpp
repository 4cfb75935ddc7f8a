// The application's options: what each gives, and bad values refused with the option and value named
// before anything starts.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/ApplicationOptions.h"

namespace
{
bool Parse(std::vector<std::string> words, ApplicationOptions& options, std::string& error)
{
    words.insert(words.begin(), "corva-app");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    return ParseApplicationOptions(int(argv.size()), argv.data(), options, error);
}

std::string TempFolder()
{
    char pattern[] = "/tmp/corva-options-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made != nullptr ? made : "";
}
} // namespace

TEST(ApplicationOptionsTest, HeadlessFramesAndAPngFolderThatIsMadeWhenMissing)
{
    const std::string root = TempFolder();
    ASSERT_FALSE(root.empty());
    const std::string folder = root + "/frames";
    ApplicationOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "-batchmode", "--frames", "12", "--png", folder}, options, error)) << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.pngFolder, folder);
    struct stat info{};
    EXPECT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    ApplicationOptions plain;
    ASSERT_TRUE(Parse({}, plain, error));
    EXPECT_FALSE(plain.headless) << "windowed by default";
    EXPECT_EQ(plain.frames, 0);
    EXPECT_TRUE(plain.pngFolder.empty());
    rmdir(folder.c_str());
    rmdir(root.c_str());
}

TEST(ApplicationOptionsTest, BadFrameCountsAreRefusedWithTheValueNamed)
{
    const char* bad[] = {"0", "-3", "abc", "12x", "", "99999999999", "1.5", "+4"};
    for (const char* value : bad)
    {
        ApplicationOptions options;
        options.frames = 77;
        std::string error;
        EXPECT_FALSE(Parse({"--frames", value}, options, error)) << value;
        EXPECT_NE(error.find("--frames"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("'") + value + "'"), std::string::npos) << error;
        EXPECT_EQ(options.frames, 77) << "nothing taken from a refused line";
    }
    ApplicationOptions options;
    std::string error;
    EXPECT_FALSE(Parse({"--frames"}, options, error));
    EXPECT_EQ(error, "--frames needs a value");
}

TEST(ApplicationOptionsTest, AFrameTimeIsAStepInSecondsAboveZero)
{
    const struct
    {
        const char* value;
        double seconds;
    } good[] = {{"0.02", 0.02}, {"1", 1.0}, {"1e-3", 0.001}, {"3600", 3600.0}};
    for (const auto& row : good)
    {
        ApplicationOptions options;
        std::string error;
        ASSERT_TRUE(Parse({"--frame-time", row.value}, options, error)) << row.value << ": " << error;
        EXPECT_EQ(options.frameTime, row.seconds) << row.value;
    }
    ApplicationOptions plain;
    std::string error;
    ASSERT_TRUE(Parse({"--headless"}, plain, error));
    EXPECT_EQ(plain.frameTime, 0.0) << "the real clock unless asked";

    const char* bad[] = {"0", "-0.02", "abc", "0.02s", "", "nan", "inf", "1e999", "3600.5", "+1", " 1"};
    for (const char* value : bad)
    {
        ApplicationOptions options;
        options.frameTime = 5.0;
        EXPECT_FALSE(Parse({"--frame-time", value}, options, error)) << value;
        EXPECT_NE(error.find(std::string("--frame-time needs seconds above 0 and at most 3600, got '") + value + "'"),
                  std::string::npos)
            << error;
        EXPECT_EQ(options.frameTime, 5.0) << "nothing taken from a refused line";
    }
    EXPECT_FALSE(Parse({"--frame-time"}, plain, error));
    EXPECT_EQ(error, "--frame-time needs a value");
}

TEST(ApplicationOptionsTest, APngFolderThatCannotBeWrittenIsRefused)
{
    const std::string root = TempFolder();
    ASSERT_FALSE(root.empty());
    const std::string file = root + "/plain-file";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const std::string readOnly = root + "/read-only";
    ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
    struct Case
    {
        std::string folder;
        std::string says;
    } cases[] = {{file, "is not a folder"},
                 {root + "/missing/deeper", "cannot be made"},
                 {file + "/below", "cannot be made"}};
    for (const Case& c : cases)
    {
        ApplicationOptions options;
        std::string error;
        EXPECT_FALSE(Parse({"--png", c.folder}, options, error)) << c.folder;
        EXPECT_NE(error.find("'" + c.folder + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Root may write anywhere; the check is only meaningful for other users.
    if (geteuid() != 0)
    {
        ApplicationOptions options;
        std::string error;
        EXPECT_FALSE(Parse({"--png", readOnly}, options, error));
        EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    }
    ApplicationOptions options;
    std::string error;
    EXPECT_FALSE(Parse({"--png"}, options, error));
    EXPECT_FALSE(Parse({"--png", ""}, options, error));
    unlink(file.c_str());
    rmdir(readOnly.c_str());
    rmdir(root.c_str());
}

TEST(ApplicationOptionsTest, AnInputFileIsTakenAsGivenAndNeedsAName)
{
    ApplicationOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--input", "/tmp/session.txt"}, options, error)) << error;
    EXPECT_EQ(options.inputFile, "/tmp/session.txt");
    ApplicationOptions plain;
    EXPECT_FALSE(Parse({"--input"}, plain, error));
    EXPECT_EQ(error, "--input needs a value");
    EXPECT_FALSE(Parse({"--input", ""}, plain, error));
    EXPECT_EQ(error, "--input needs a file");
    EXPECT_TRUE(plain.inputFile.empty());
}
