// A 64 MiB download from a server on 127.0.0.1 through the platform web request, against a bare
// libcurl transfer of the same file into memory in the same run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/WWW/Tests/LocalHttpServer.h"
#include "Classes/WWW/Tests/WWWTestSupport.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr size_t kFileSize = 64u << 20;

struct Fixture
{
    std::string folder;
    LocalHttpServer* server = nullptr;
    Fixture()
    {
        char pattern[] = "/tmp/corva-www-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::vector<char> bytes(kFileSize);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 131) ^ (i >> 11));
        std::ofstream(folder + "/big.bin", std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        LocalHttpServer::Options options;
        options.filesFolder = folder;
        options.lifetimeSeconds = 600;
        server = new LocalHttpServer(options);
    }
    ~Fixture()
    {
        delete server;
        unlink((folder + "/big.bin").c_str());
        rmdir(folder.c_str());
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

size_t Append(char* bytes, size_t size, size_t count, void* target)
{
    static_cast<std::vector<char>*>(target)->insert(static_cast<std::vector<char>*>(target)->end(), bytes,
                                                    bytes + size * count);
    return size * count;
}

void BM_BareCurlIntoMemory(benchmark::State& state)
{
    const std::string url = GetFixture().server->URL("/files/big.bin");
    for (auto _ : state)
    {
        std::vector<char> received;
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        const CURLcode result = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        if (result != CURLE_OK || received.size() != kFileSize)
            state.SkipWithError("bare transfer failed");
        benchmark::DoNotOptimize(received.data());
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * kFileSize));
}

void BM_PlatformWebRequest(benchmark::State& state)
{
    GetMemoryManager();
    InstallIPhoneWWW();
    const std::string url = GetFixture().server->URL("/files/big.bin");
    MainLoopWithHttp main;
    for (auto _ : state)
    {
        WWW* www = CreateWWWRequest(url.c_str(), nullptr, -1, {}, false, false, 0, 0);
        // The loop's turns without a sleep: the run loop's pump is all that drives the transfer.
        while (!www->IsDownloadingDone())
            main.GetLoop().RunTurn(0.0);
        if (www->GetError() || www->GetSize() != kFileSize)
            state.SkipWithError("platform request failed");
        www->Release();
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * kFileSize));
}
} // namespace

BENCHMARK(BM_BareCurlIntoMemory)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PlatformWebRequest)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_BareCurlIntoMemory)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->Name("BM_BareCurlIntoMemory_again");
BENCHMARK_MAIN();
