// Reading every member of a ".qnp" archive through TFile against reading the same files
// loose with plain stdio: "ArchiveReadAll/engine" vs "ArchiveReadAll/baseline".
#include "fs/file.h"
#include "scratch_home.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kArchiveBenchFiles = 200;
constexpr size_t kArchiveBenchFileSize = 8 * 1024;

// A scratch folder holding assets/data.qnp and the same files loose, mounted once.
struct ArchiveBenchData {
    TBenchScratchFolder folder{"archive_bench"};
    std::filesystem::path root;
    std::vector<std::string> names;       // resource names of the archive members
    std::vector<std::string> loosePaths;  // the same files on disk

    // Without a scratch folder nothing is made and root stays empty.
    ArchiveBenchData()
    {
        if (!folder.Made())
            return;
        root = folder.Path();
        std::filesystem::create_directories(root / "assets");
        std::filesystem::create_directories(root / "loose");

        std::string directory = "QNPK", data;
        auto le32 = [](std::string& out, uint32_t v) {
            for (int shift = 0; shift < 32; shift += 8)
                out += char((v >> shift) & 0xFF);
        };
        le32(directory, kArchiveBenchFiles);
        uint32_t dataStart = 8;
        for (int i = 0; i < kArchiveBenchFiles; ++i) {
            names.push_back("bench/file" + std::to_string(i) + ".bin");
            dataStart += uint32_t(9 + names.back().size());
        }
        for (int i = 0; i < kArchiveBenchFiles; ++i) {
            std::string bytes(kArchiveBenchFileSize, char('a' + i % 26));
            directory += char(names[i].size());
            directory += names[i];
            le32(directory, dataStart + uint32_t(data.size()));
            le32(directory, uint32_t(bytes.size()));
            data += bytes;
            loosePaths.push_back((root / "loose" / ("file" + std::to_string(i) + ".bin")).string());
            std::ofstream(loosePaths.back(), std::ios::binary) << bytes;
        }
        std::ofstream(root / "assets/data.qnp", std::ios::binary) << directory << data;

        // Like the game, the benchmark runs with the folder holding "assets" as working directory.
        std::filesystem::current_path(root);
        CV50::TFile::ScanForResources();
    }

    // The folder (a member) goes after this: not as the working directory.
    ~ArchiveBenchData()
    {
        if (!root.empty())
            std::filesystem::current_path("/");
    }
};

ArchiveBenchData& BenchFiles()
{
    static ArchiveBenchData data;
    return data;
}

void ArchiveReadAllEngine(benchmark::State& state)
{
    auto& files = BenchFiles();
    if (files.root.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::vector<char> buffer(kArchiveBenchFileSize);
    for (auto _ : state) {
        size_t total = 0;
        for (auto const& name : files.names) {
            CV50::TFile file;
            if (!file.Open(CV50::str(name.c_str()), CV50::kFileRead)) {
                state.SkipWithError("member did not open");
                break;
            }
            total += file.Read(buffer.data(), buffer.size());
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kArchiveBenchFiles * kArchiveBenchFileSize);
}

void ArchiveReadAllBaseline(benchmark::State& state)
{
    auto& files = BenchFiles();
    if (files.root.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::vector<char> buffer(kArchiveBenchFileSize);
    for (auto _ : state) {
        size_t total = 0;
        for (auto const& path : files.loosePaths) {
            FILE* file = std::fopen(path.c_str(), "rb");
            if (!file) {
                state.SkipWithError("loose file did not open");
                break;
            }
            total += std::fread(buffer.data(), 1, buffer.size(), file);
            std::fclose(file);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kArchiveBenchFiles * kArchiveBenchFileSize);
}

} // namespace

BENCHMARK(ArchiveReadAllEngine)->Name("ArchiveReadAll/engine");
BENCHMARK(ArchiveReadAllBaseline)->Name("ArchiveReadAll/baseline");
