// LZMA web-file decoding through the compressed in-memory stream (pieces of a web stream's
// chunk size, blocks, directory) against liblzma decoding the same raw stream straight into one
// buffer. Both figures are bytes of decoded data per second.

#include <benchmark/benchmark.h>
#include <lzma.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Player/TestSupport/WebFileWriter.h"
#include "Runtime/Player/WebFiles/CompressedFileStreamMemory.h"

namespace
{
struct Sample
{
    std::vector<uint8_t> body;  // the LZMA stream after the web-file header
    size_t decodedSize = 0;
};

// Eight megabytes of mixed content: text-like runs and pseudo-random bytes, so the decoder
// sees both long matches and literals.
const Sample& GetSample()
{
    // Built on the first call and then shared. Both benchmarks fetch it before their timed loop,
    // so generation and compression are not measured.
    static Sample sample = [] {
        std::vector<WebFileWriterFile> files;
        uint32_t seed = 12345;
        for (int f = 0; f < 8; ++f)
        {
            std::string contents;
            contents.reserve(1 << 20);
            while (contents.size() < (1u << 20))
            {
                // A fixed seed and wrapping 32-bit arithmetic give the same bytes in every run,
                // which keeps results comparable.
                seed = seed * 1664525u + 1013904223u;
                // The top four bits range from 0 to 15, so 0 to 9 append the text and 10 to 15
                // append 32 pseudo-random bytes.
                if ((seed >> 28) < 10)
                    contents += "vertex position normal uv0 uv1 tangent color ";
                else
                    for (int i = 0; i < 32; ++i)
                    {
                        seed = seed * 1664525u + 1013904223u;
                        contents.push_back(char(seed >> 24));
                    }
            }
            files.push_back({"CAB-" + std::to_string(f), contents});
        }
        WebFileWriterOptions options;
        options.dictionarySize = 8u << 20;
        std::vector<uint8_t> file = BuildWebFile(files, options);
        Sample s;
        s.body.assign(file.begin() + WebFileHeaderSize(options), file.end());
        // Measured rather than assumed to be 8 MiB, because the last append can carry a file past
        // 1 MiB.
        s.decodedSize = BuildWebFileData(files).size();
        return s;
    }();
    return sample;
}

void BM_WebFileStreamDecode(benchmark::State& state)
{
    const Sample& sample = GetSample();
    for (auto _ : state)
    {
        CompressedFileStreamMemory stream;
        // The last piece may be shorter: a body of 300000 bytes is fed as 131072, 131072 and
        // 37856.
        for (size_t at = 0; at < sample.body.size(); at += 131072)
            stream.Feed(sample.body.data() + at, std::min<size_t>(131072, sample.body.size() - at));
        stream.Finish();
        // Eight is the number of files GetSample writes.
        if (stream.HasError() || stream.GetDirectory().size() != 8)
            state.SkipWithError("decode failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample.decodedSize));
}
BENCHMARK(BM_WebFileStreamDecode)->Unit(benchmark::kMillisecond);

void BM_LiblzmaRawDecode(benchmark::State& state)
{
    const Sample& sample = GetSample();
    std::vector<uint8_t> out(sample.decodedSize);
    for (auto _ : state)
    {
        // The second element ends the filter chain.
        lzma_filter filters[2] = {};
        filters[0].id = LZMA_FILTER_LZMA1EXT;
        // The first five bytes of the body are the LZMA properties. Decoding them allocates the
        // options, which this function must free.
        if (lzma_properties_decode(&filters[0], nullptr, sample.body.data(), 5) != LZMA_OK)
            abort();
        lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
        // This filter takes the decoded size from its options. The size is little more than 8 MiB,
        // so the low 32 bits hold it all.
        options->ext_size_low = uint32_t(sample.decodedSize);
        options->ext_size_high = 0;
        filters[1].id = LZMA_VLI_UNKNOWN;
        lzma_stream stream = LZMA_STREAM_INIT;
        if (lzma_raw_decoder(&stream, filters) != LZMA_OK)
            abort();
        // The decoder has been set up by now and no longer needs the options. With a null
        // allocator they came from malloc, hence free.
        free(options);
        // Skips the 13-byte LZMA header, five property bytes and eight size bytes, which a raw
        // decoder does not expect.
        stream.next_in = sample.body.data() + 13;
        stream.avail_in = sample.body.size() - 13;
        stream.next_out = out.data();
        stream.avail_out = out.size();
        const lzma_ret ret = lzma_code(&stream, LZMA_RUN);
        // LZMA_OK is accepted as well, since a completely filled output buffer is what shows
        // success.
        if ((ret != LZMA_OK && ret != LZMA_STREAM_END) || stream.avail_out != 0)
            state.SkipWithError("decode failed");
        // Each iteration creates and releases its own decoder, so setup cost is part of this
        // figure, as it is for the stream benchmark.
        lzma_end(&stream);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample.decodedSize));
}
BENCHMARK(BM_LiblzmaRawDecode)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
