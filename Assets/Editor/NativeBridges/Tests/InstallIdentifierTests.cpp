// The analytics client's device identifier: a version-4 UUID made once per install and kept in the
// library folder; a damaged file is replaced; a folder that cannot be written still gives one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Assets/Editor/NativeBridges/InstallIdentifier.h"

// Checks an identifier through its whole life: its written form, its making, its storage in a
// folder and its return through the C entry point. The loading tests call
// LoadOrCreateInstallIdentifier with a scratch folder, compare the answer with the first line of
// the stored file, then damage or remove that file and load again. The last test takes the same
// path through the environment: CORVA_LIBRARY_DIR must be set before the entry point is called,
// and is put back afterwards.
extern "C" char* _zindoraMacAddress();

namespace
{
// Gives a path under the temporary directory and clears what an earlier run left there, but does
// not create the folder: that is left to the code under test. The process id keeps runs at the
// same time apart.
std::filesystem::path ScratchFolder(const char* name)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("corva-install-id-" + std::string(name) + "-" +
                                                                             std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

std::string ReadFirstLine(const std::filesystem::path& path)
{
    // A missing file gives an empty line, which then fails the comparison with an identifier.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string Answer()
{
    // The text belongs to the caller and is released with free, so it is copied first. A null
    // answer becomes "(null)", which is no valid identifier and fails the test readably.
    char* text = _zindoraMacAddress();
    std::string copy = text ? text : "(null)";
    std::free(text);
    return copy;
}
} // namespace

TEST(InstallIdentifier, TheFormIsTheLowerCaseUuidForm)
{
    struct Case
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"123e4567-e89b-42d3-a456-426614174000", true},  {"123E4567-E89B-42D3-A456-426614174000", false},
        {"123e4567e89b42d3a456426614174000", false},     {"123e4567-e89b-42d3-a456-42661417400", false},
        {"123e4567-e89b-42d3-a456-4266141740000", false}, {"123e4567-e89b-42d3-a456_426614174000", false},
        {"g23e4567-e89b-42d3-a456-426614174000", false},  {"", false},
        {"00:1a:2b:3c:4d:5e", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInstallIdentifier(c.text), c.valid) << c.text;
}

TEST(InstallIdentifier, MadeOnceKeptAndReplacedWhenDamaged)
{
    std::filesystem::path folder = ScratchFolder("kept");
    std::string error;
    std::string first = LoadOrCreateInstallIdentifier(folder.string(), error);
    EXPECT_EQ(error, "");
    ASSERT_TRUE(IsInstallIdentifier(first)) << first;
    // The groups have 8, 4, 4, 4 and 12 digits, so with the dashes the third group starts at index
    // 14 and the fourth at 19.
    EXPECT_EQ(first[14], '4') << "version 4";
    EXPECT_NE(std::string("89ab").find(first[19]), std::string::npos) << "variant 1";
    EXPECT_EQ(ReadFirstLine(folder / kInstallIdentifierFileName), first);
    EXPECT_EQ(LoadOrCreateInstallIdentifier(folder.string(), error), first) << "kept across launches";

    {
        // The inner block closes the stream, so the damaged text is in the file before it is
        // loaded again.
        std::ofstream damaged(folder / kInstallIdentifierFileName, std::ios::trunc);
        damaged << "not an identifier\n";
    }
    std::string second = LoadOrCreateInstallIdentifier(folder.string(), error);
    EXPECT_TRUE(IsInstallIdentifier(second)) << second;
    EXPECT_NE(second, first) << "a new random identifier";
    EXPECT_EQ(ReadFirstLine(folder / kInstallIdentifierFileName), second);
    EXPECT_FALSE(std::filesystem::exists(folder / (std::string(kInstallIdentifierFileName) + ".new")));

    std::filesystem::remove(folder / kInstallIdentifierFileName);
    std::string third = LoadOrCreateInstallIdentifier(folder.string(), error);
    EXPECT_NE(third, second) << "a new install";
    std::filesystem::remove_all(folder);
}

TEST(InstallIdentifier, AFolderThatCannotBeWrittenStillGivesOneAndSaysSo)
{
    std::filesystem::path blocker = ScratchFolder("blocked");
    {
        std::ofstream file(blocker);
        file << "a file where the folder should be";
    }
    std::string error;
    // The parent of this path is a plain file, so the folder can be neither found nor made.
    std::string identifier = LoadOrCreateInstallIdentifier((blocker / "Library").string(), error);
    EXPECT_TRUE(IsInstallIdentifier(identifier)) << identifier;
    EXPECT_NE(error.find("the install identifier is not kept"), std::string::npos) << error;
    std::filesystem::remove(blocker);
}

TEST(InstallIdentifier, TheEntryPointAnswersTheKeptIdentifierOfTheLibraryFolder)
{
    std::filesystem::path folder = ScratchFolder("entry");
    const char* previous = std::getenv("CORVA_LIBRARY_DIR");
    // The text is copied because the pointer from getenv may no longer hold once setenv changes
    // the variable.
    std::string saved = previous ? previous : "";
    setenv("CORVA_LIBRARY_DIR", folder.c_str(), 1);
    std::string first = Answer();
    EXPECT_TRUE(IsInstallIdentifier(first)) << first;
    EXPECT_EQ(Answer(), first);
    EXPECT_EQ(ReadFirstLine(folder / kInstallIdentifierFileName), first);
    // A variable that was not set is removed again rather than set to an empty text, which would
    // be a different state.
    if (previous)
        setenv("CORVA_LIBRARY_DIR", saved.c_str(), 1);
    else
        unsetenv("CORVA_LIBRARY_DIR");
    std::filesystem::remove_all(folder);
}
