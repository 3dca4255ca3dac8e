// Benchmarks of one group file on its own: parsing it and writing it, in both layouts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "AccountBenches.h"
#include "BenchAccount.h"
#include "core/model/FormatTags.h"

namespace quorvalen::bench {

namespace {

// Each iteration parses into a new group, so nothing carries over from the one before. The time
// includes building and freeing that group, as no manual timing is used here.
void readGroup(benchmark::State& state, const std::vector<std::uint8_t>& bytes, std::string_view formatTag)
{
    for (auto _ : state) {
        model::CToDoGroup group;
        if (!group.readBytes(bytes, formatTag)) {
            state.SkipWithError("the group file did not read");
            break;
        }
        benchmark::DoNotOptimize(group.items().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void writeGroup(benchmark::State& state, const model::CToDoGroup& group, std::string_view formatTag)
{
    // Kept outside the loop for the throughput figure. One size stands for all iterations because
    // the group is const and the tag does not change.
    std::size_t size = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = group.toBytes(formatTag);
        benchmark::DoNotOptimize(bytes.data());
        size = bytes.size();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

} // namespace

void registerGroupFileBenchmarks(std::size_t items)
{
    // The fixed seed repeats the same random draws in every run. Of the default shape, the item
    // maker uses just reminderEvery; the number of items comes from the parameter.
    const model::CToDoGroup group = makeGroup("Parse", items, AccountShape{}, SystemClock().now(), 1);
    for (const auto& [layout, tag] :
         {std::pair{"current", model::CurrentFormatTag}, std::pair{"earlier", model::EarlierFormatTag}}) {
        const std::string suffix = std::string(layout) + "/" + std::to_string(items);
        // toBytes runs here, at registration, so encoding is not part of the read time. The
        // benchmark keeps its own copy of the bytes.
        benchmark::RegisterBenchmark(("groupReadBytes/" + suffix).c_str(), readGroup, group.toBytes(tag), tag)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("groupToBytes/" + suffix).c_str(), writeGroup, group, tag)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace quorvalen::bench
