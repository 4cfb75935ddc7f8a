// The main of a fuzz target built without libFuzzer: runs every file it is given, and every file of
// every folder it is given, through LLVMFuzzerTestOneInput once, so that CTest replays the target's
// seeds in every build. Arguments that start with '-' are libFuzzer flags (run-fuzzers hands some
// to the libFuzzer form) and are skipped, except --hostile: it adds the inputs a reader meets when
// a file is damaged, each of which must be refused without a crash: an empty input, pseudo-random
// bytes of several lengths, and every given input cut short (to half its length and one byte short).
// Usage: FUZZER [--hostile] [FILE|FOLDER]...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Only some targets define it; the weak reference is null for the others.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{
// Every input gets a heap block of its exact length, so that AddressSanitizer sees a read past the end
// as libFuzzer's own copies let it.
void RunOne(const std::vector<uint8_t>& input)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[input.size()]);
    if (!input.empty())
        std::memcpy(copy.get(), input.data(), input.size());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

bool ReadInput(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The files an argument names: itself, or the regular files of the folder in name order, so that a
// failing run replays in the same order.
bool CollectInputs(const std::string& argument, std::vector<std::filesystem::path>& paths)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(argument, error))
    {
        paths.push_back(argument);
        return true;
    }
    if (!std::filesystem::is_directory(argument, error))
    {
        std::fprintf(stderr, "fuzz replay: %s is neither a file nor a folder\n", argument.c_str());
        return false;
    }
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(argument, error))
    {
        if (entry.is_regular_file(error))
            found.push_back(entry.path());
    }
    if (error)
    {
        std::fprintf(stderr, "fuzz replay: cannot list folder %s: %s\n", argument.c_str(), error.message().c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    paths.insert(paths.end(), found.begin(), found.end());
    return true;
}

// A fixed generator, so that a random input that crashes crashes again in the next run.
std::vector<uint8_t> PseudoRandomBytes(uint32_t& state, size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

int RunHostileInputs(const std::vector<std::vector<uint8_t>>& inputs)
{
    int count = 0;
    RunOne({});
    ++count;
    uint32_t state = 0x2545F491u;
    for (size_t size : {1, 2, 3, 4, 7, 8, 15, 16, 31, 64, 100, 255, 256, 1000, 4096, 65536})
    {
        RunOne(PseudoRandomBytes(state, size));
        ++count;
    }
    for (const std::vector<uint8_t>& input : inputs)
    {
        if (input.size() < 2)
            continue;
        RunOne(std::vector<uint8_t>(input.begin(), input.begin() + input.size() / 2));
        RunOne(std::vector<uint8_t>(input.begin(), input.end() - 1));
        count += 2;
    }
    return count;
}
}  // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    bool hostile = false;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--hostile")
            hostile = true;
        else if (argument.empty() || argument[0] != '-')
        {
            if (!CollectInputs(argument, paths))
                return 1;
        }
    }
    if (paths.empty() && !hostile)
    {
        std::fprintf(stderr, "usage: %s [--hostile] [FILE|FOLDER]...: no input to replay\n", argv[0]);
        return 1;
    }
    std::vector<std::vector<uint8_t>> inputs;
    for (const std::filesystem::path& path : paths)
    {
        std::vector<uint8_t> bytes;
        if (!ReadInput(path, bytes))
        {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", path.c_str());
            return 1;
        }
        // Named before it runs, so that the log of a crash says which file did it.
        std::fprintf(stderr, "fuzz replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
        RunOne(bytes);
        inputs.push_back(std::move(bytes));
    }
    const int hostileCount = hostile ? RunHostileInputs(inputs) : 0;
    std::fprintf(stderr, "fuzz replay: %zu inputs and %d hostile inputs ran clean\n", paths.size(), hostileCount);
    return 0;
}
