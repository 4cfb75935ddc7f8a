// Writes a few small web files into a folder as the web-file fuzzer's starting corpus.
// Usage: WebFileFuzzSeeds FOLDER

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Player/TestSupport/WebFileWriter.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::vector<WebFileWriterFile> files = {{"a.txt", "123456789"}, {"CAB-x", std::string(300, 'q')}};
    int index = 0;
    for (bool compressed : {false, true})
    {
        for (uint32_t version : {1u, 2u, 3u})
        {
            WebFileWriterOptions options;
            options.compressed = compressed;
            options.version = version;
            options.dictionarySize = 4096;
            std::vector<uint8_t> file = BuildWebFile(files, options);
            // The fuzzer's first byte picks the piece size.
            file.insert(file.begin(), uint8_t(index * 3));
            const std::string path = std::string(argv[1]) + "/seed" + std::to_string(index++);
            FILE* out = fopen(path.c_str(), "wb");
            if (!out || fwrite(file.data(), 1, file.size(), out) != file.size() || fclose(out) != 0)
            {
                fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
