// Streams against the C library on one 256 MiB file, in the same run: ReadBlock / WriteBlock
// of a TCStream against fread / fwrite with the same chunk size, and LoadBytes against reading
// the file whole with fread into one buffer of its size. The file lives in the page cache, so
// the figures measure the per-call cost of the layers, not the disk.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"
#include "core/tc_stream.h"

namespace {

constexpr int64_t kFileBytes = 256LL << 20;
constexpr int kRounds = 7;

// The clock is read right before and right after the call, so whatever body does itself, such as
// opening and closing a file, counts towards the result.
double Seconds(const std::function<void()>& body) {
  auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy, so the caller's order stays as it was, and takes the middle element: with 7
// rounds that is index 3, with three values on either side, so one outlier cannot shift the figure
// much. v must hold at least one value.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Ends the whole run with exit code 1 at the first failure, because the time of an incomplete
// transfer would compare unequal work.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "stream_bench: %s failed\n", what);
    std::exit(1);
  }
}

// Two ways to do the same job, timed against each other for one table row. Both closures can run
// again and again, since each call opens its file afresh.
struct Pair {
  std::string name;
  std::function<void()> engine;
  std::function<void()> library;
};

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "/tmp";
  // The process id keeps two runs that share a directory from writing to each other's files.
  std::string path = dir + "/stream_bench_" + std::to_string(::getpid()) + ".bin";
  std::string out = path + ".out";
  TString enginePath = StringFromBytes(path);
  TString engineOut = StringFromBytes(out);

  std::vector<uint8_t> pattern(1 << 20);
  // The multiplication binds tighter than the shift, so each byte is bits 13 to 20 of the product:
  // index 0 gives 0 and index 1 gives 187.
  for (size_t i = 0; i < pattern.size(); ++i)
    pattern[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr, "creating the file");
    // 256 writes of 1 MiB fill the file exactly, because kFileBytes is a multiple of the pattern
    // size.
    for (int64_t done = 0; done < kFileBytes; done += static_cast<int64_t>(pattern.size()))
      Check(std::fwrite(pattern.data(), 1, pattern.size(), f) == pattern.size(), "filling");
    std::fclose(f);
  }

  std::vector<Pair> pairs;
  for (int32_t chunk : {4096, 65536}) {
    // The closures outlive this loop pass, so they hold the buffer by shared pointer: [=] copies
    // the pointer, not the bytes. Engine and library thus work on the same memory for a given
    // chunk size.
    auto buffer = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(chunk));
    std::string label = std::to_string(chunk / 1024) + " KiB";
    pairs.push_back({"read, " + label + " chunks",
                     [=] {
                       auto s = TCStream::OpenPath(enginePath, 1, 0);
                       int64_t total = 0;
                       while (!s->AtEnd()) total += s->ReadBlock(buffer->data(), chunk);
                       s->CloseIO();
                       Check(total >= kFileBytes, "ReadBlock");
                     },
                     [=] {
                       std::FILE* f = std::fopen(path.c_str(), "rb");
                       int64_t total = 0;
                       size_t n;
                       while ((n = std::fread(buffer->data(), 1, static_cast<size_t>(chunk), f)) >
                              0)
                         total += static_cast<int64_t>(n);
                       std::fclose(f);
                       Check(total == kFileBytes, "fread");
                     }});
    pairs.push_back({"write, " + label + " chunks",
                     [=] {
                       auto s = TCStream::OpenPath(engineOut, 0, 1);
                       // Both chunk sizes divide 256 MiB evenly, so counting in whole chunks asks
                       // for exactly the file's size: 65536 calls at 4 KiB, 4096 calls at 64 KiB.
                       for (int64_t done = 0; done < kFileBytes; done += chunk)
                         s->WriteBlock(buffer->data(), chunk);
                       s->CloseIO();
                     },
                     [=] {
                       std::FILE* f = std::fopen(out.c_str(), "wb");
                       for (int64_t done = 0; done < kFileBytes; done += chunk)
                         Check(std::fwrite(buffer->data(), 1, static_cast<size_t>(chunk), f) ==
                                   static_cast<size_t>(chunk),
                               "fwrite");
                       std::fclose(f);
                     }});
  }
  pairs.push_back({"whole file: LoadBytes / fread into one buffer",
                   [=] {
                     TByteArray bytes = LoadBytes(enginePath);
                     Check(static_cast<int64_t>(bytes.size()) == kFileBytes, "LoadBytes");
                   },
                   [=] {
                     std::FILE* f = std::fopen(path.c_str(), "rb");
                     std::fseek(f, 0, SEEK_END);
                     long size = std::ftell(f);
                     std::fseek(f, 0, SEEK_SET);
                     // malloc does not fill the memory, so the time includes no explicit clearing
                     // of 256 MiB, which a vector of that size would add.
                     auto* bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
                     size_t n = std::fread(bytes, 1, static_cast<size_t>(size), f);
                     std::fclose(f);
                     Check(static_cast<int64_t>(n) == kFileBytes, "whole fread");
                     std::free(bytes);
                   }});

  std::printf("256 MiB file in %s, median of %d rounds, MiB/s\n\n", dir.c_str(), kRounds);
  std::printf("| operation | engine | C library | engine / C library |\n|---|---:|---:|---:|\n");
  for (const auto& pair : pairs) {
    std::vector<double> engine;
    std::vector<double> library;
    pair.engine();  // warm-up of the page cache and the allocator
    pair.library();
    for (int round = 0; round < kRounds; ++round) {
      // Alternate which side goes first so that neither always inherits a warmer cache.
      if (round % 2 == 0) {
        engine.push_back(Seconds(pair.engine));
        library.push_back(Seconds(pair.library));
      } else {
        library.push_back(Seconds(pair.library));
        engine.push_back(Seconds(pair.engine));
      }
    }
    // Turns times into speeds: 256 MiB in 0.125 s is 2048 MiB/s. A last column above 1 therefore
    // means that the engine is the faster side.
    double mib = static_cast<double>(kFileBytes) / (1 << 20);
    double e = mib / Median(engine);
    double l = mib / Median(library);
    std::printf("| %s | %.0f | %.0f | %.2f |\n", pair.name.c_str(), e, l, e / l);
  }
  std::remove(path.c_str());
  std::remove(out.c_str());
  return 0;
}
