// Costs of the stored preferences: writes that change nothing must never reach the disk, and a
// changed write must stay cheap enough to do every frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace {

// Summed over every run of the unchanged-writes benchmark, printed once at the end.
int64_t unchangedRounds = 0;
uint64_t unchangedDiskWrites = 0;

// A store opened on a fresh temporary folder, removed afterwards.
struct OpenStore {
  OpenStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder = pattern;
    std::string error;
    ok = store.open(folder, &error);
    if (!ok) std::fprintf(stderr, "cannot open the store: %s\n", error.c_str());
    // Twenty keys, like a real save: the map lookups are not on a trivial tree.
    for (int i = 0; i < 20; ++i) store.setInt("upgrade/" + std::to_string(i), i);
    store.setInt("score", 7);
    store.setFloat("volume", 0.5f);
    store.flush();
  }
  ~OpenStore() {
    store.close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
  // Echoes what the store reports.
  engine::Log log;
  engine::PreferenceStore store{log};
  bool ok = false;
};

// 10 000 writes of unchanged values, then tick() and flush(): no file may be written.
void BM_UnchangedWritesThenFlush(benchmark::State& state) {
  OpenStore fixture;
  if (!fixture.ok) {
    state.SkipWithError("cannot open the store");
    return;
  }
  engine::PreferenceStore& store = fixture.store;
  const std::string score = "score";
  const std::string volume = "volume";
  const uint64_t before = store.diskWrites();
  double now = 100.0;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      store.setInt(score, 7);
      store.setFloat(volume, 0.5f);
    }
    now += 2.0;
    store.tick(now);
    store.flush();
  }
  const uint64_t writes = store.diskWrites() - before;
  state.counters["disk_writes"] = double(writes);
  state.SetItemsProcessed(int64_t(state.iterations()) * 20000);
  unchangedRounds += int64_t(state.iterations());
  unchangedDiskWrites += writes;
  if (writes != 0) state.SkipWithError("unchanged writes reached the disk");
}
BENCHMARK(BM_UnchangedWritesThenFlush);

// One write of a new value: the in-memory cost a game pays per changed write.
void BM_ChangedWriteInMemory(benchmark::State& state) {
  OpenStore fixture;
  const std::string score = "score";
  int32_t n = 0;
  for (auto _ : state) {
    fixture.store.setInt(score, ++n);
  }
  benchmark::DoNotOptimize(fixture.store.isDirty());
}
BENCHMARK(BM_ChangedWriteInMemory);

// One write of the stored value, for comparison with the changed write.
void BM_UnchangedWriteInMemory(benchmark::State& state) {
  OpenStore fixture;
  const std::string score = "score";
  for (auto _ : state) {
    fixture.store.setInt(score, 7);
  }
  benchmark::DoNotOptimize(fixture.store.isDirty());
}
BENCHMARK(BM_UnchangedWriteInMemory);

// A durable write of the whole store (temporary file, fsync, rename, folder fsync).
void BM_FlushToDisk(benchmark::State& state) {
  OpenStore fixture;
  int32_t n = 0;
  for (auto _ : state) {
    fixture.store.setInt("score", ++n);
    if (!fixture.store.flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_FlushToDisk)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (unchangedRounds > 0) {
    std::printf("unchanged writes: %lld rounds of 10000 writes + tick + flush -> %llu disk writes\n",
                static_cast<long long>(unchangedRounds), static_cast<unsigned long long>(unchangedDiskWrites));
  }
  return unchangedDiskWrites == 0 ? 0 : 1;
}
