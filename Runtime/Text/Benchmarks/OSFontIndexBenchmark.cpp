// Building the index of system faces over a folder of 40 font files, beside the bare cost of
// opening and closing each file's face with FreeType in the same run. The index scans the folder,
// asks the system font table about each file and keeps a map; the goal is within 1.2 times the bare loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Platform/Fonts/FakeSystemFontFolders.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/OSFontFaceIndex.h"

namespace
{
constexpr int kFiles = 40;

std::vector<unsigned char> Read(const char* path)
{
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path, "rb"))
    {
        unsigned char buffer[65536];
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + read);
        std::fclose(file);
    }
    return bytes;
}

// 40 copies of DejaVu Sans, regular and bold by turns, under names the system font table does not
// list, so that every face is opened.
const std::string& Folder()
{
    static const std::string folder = [] {
        const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
        std::string path = std::string(scratch && *scratch ? scratch : "/tmp") + "/os-font-index-benchmark";
        DeleteFileOrDirectory(path);
        CreateDirectoryRecursive(path);
        const std::vector<unsigned char> fonts[2] = {Read(CORVA_DEJAVU_SANS), Read(CORVA_DEJAVU_SANS_BOLD)};
        for (int i = 0; i < kFiles; ++i)
        {
            char name[64];
            std::snprintf(name, sizeof(name), "/Face%02d.ttf", i);
            FILE* file = std::fopen((path + name).c_str(), "wb");
            if (file == nullptr)
                std::abort();
            std::fwrite(fonts[i % 2].data(), 1, fonts[i % 2].size(), file);
            std::fclose(file);
        }
        return path;
    }();
    return folder;
}

std::vector<std::string> Paths()
{
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "/Face%02d.ttf", i);
        paths.push_back(Folder() + name);
    }
    return paths;
}

void BareFreeTypeOpenLoop(benchmark::State& state)
{
    const std::vector<std::string> paths = Paths();
    FT_Library library;
    FT_Init_FreeType(&library);
    for (auto _ : state)
    {
        for (const std::string& path : paths)
        {
            FT_Face face = nullptr;
            if (FT_New_Face(library, path.c_str(), 0, &face) == 0)
            {
                benchmark::DoNotOptimize(face->family_name);
                FT_Done_Face(face);
            }
        }
    }
    FT_Done_FreeType(library);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BareFreeTypeOpenLoop)->Unit(benchmark::kMillisecond);

void BuildIndexOf40Files(benchmark::State& state)
{
    FakeSystemFontFolders folders({Folder()});
    SetSystemFontFolderSource(&folders);
    InitFreeType();
    for (auto _ : state)
    {
        BuildOSFontFaceIndex();
        if (GetOSFontFaceIndex()->size() != 2)
            state.SkipWithError("the index should hold DejaVu Sans regular and bold");
    }
    CleanupFreeType();
    SetSystemFontFolderSource(nullptr);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BuildIndexOf40Files)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
