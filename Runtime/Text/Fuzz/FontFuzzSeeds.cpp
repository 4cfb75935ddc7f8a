// Writes the font fuzzer's seeds: DejaVu Sans and its bold face whole and cut at several lengths, so
// that the fuzzer starts from real tables and from files that end inside them.
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// A file that can't be opened and one with no bytes both give an empty vector, so main's single
// empty() test covers both.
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

// length must not exceed bytes.size(), since fwrite takes that many bytes straight from the
// vector.
bool Write(const std::string& path, const std::vector<unsigned char>& bytes, size_t length)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, length, file) == length;
    // The close comes first in the condition, so the file is closed after a short write too, and a
    // failed flush at the close also counts as failure.
    return std::fclose(file) == 0 && ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const struct
    {
        const char* name;
        const char* path;
    } fonts[] = {{"regular", CORVA_DEJAVU_SANS}, {"bold", CORVA_DEJAVU_SANS_BOLD}};
    for (const auto& font : fonts)
    {
        const std::vector<unsigned char> bytes = Read(font.path);
        if (bytes.empty())
        {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], font.path);
            return 1;
        }
        // The last three cuts follow the file's size: a font of 700001 bytes gives 350000, 700000
        // (one byte short) and the whole 700001. The fixed ones need a font larger than 65536
        // bytes.
        const size_t cuts[] = {12, 300, 4096, 65536, bytes.size() / 2, bytes.size() - 1, bytes.size()};
        for (size_t cut : cuts)
        {
            const std::string path = std::string(argv[1]) + "/" + font.name + "-" + std::to_string(cut);
            if (!Write(path, bytes, cut))
            {
                std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
