// quorvalen_bench: generates a large account in a temporary folder once, then runs the core's
// benchmarks over it. Besides Google Benchmark's own flags it takes --items=N, --groups=N
// and --reminder-every=N (one in N dated items has its reminder enabled; 0 for none).

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

#include <benchmark/benchmark.h>

#include "AccountBenches.h"
#include "BenchAccount.h"

namespace {

constexpr std::size_t GroupFileItems = 5'000;

// False means either another flag or a bad number. The number has to fill the rest of the
// argument: "--items=12x", an empty value, a sign and a value too large for size_t all fail.
bool readCount(std::string_view argument, std::string_view flag, std::size_t& value)
{
    if (!argument.starts_with(flag)) {
        return false;
    }
    const std::string_view number = argument.substr(flag.size());
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc{} && end == number.data() + number.size();
}

bool readShape(int argc, char** argv, quorvalen::bench::AccountShape& shape)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The first reader that accepts the argument ends the chain. A known flag with a bad
        // number is accepted by none of them and is reported as unknown.
        if (!readCount(argument, "--items=", shape.items) && !readCount(argument, "--groups=", shape.groups)
            && !readCount(argument, "--reminder-every=", shape.reminderEvery)) {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return false;
        }
    }
    // No items is allowed, but no groups is not, because makeAccount divides the items among them.
    return shape.groups > 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quorvalen;
    // Must run before readShape: it takes the library's own flags out of argv and lowers argc, and
    // readShape refuses whatever it does not know.
    benchmark::Initialize(&argc, argv);
    bench::AccountShape shape;
    if (!readShape(argc, argv, shape)) {
        return 2;
    }
    try {
        // Has to outlive RunSpecifiedBenchmarks, since the benchmarks open the account inside it.
        // Leaving the try block removes it, on an early return or an exception too.
        const bench::TemporaryFolder folder;
        const auto accountFolder = folder.path() / "Bench";
        std::fprintf(stderr, "generating %zu items in %zu groups...\n", shape.items, shape.groups);
        if (!bench::makeAccount(accountFolder, shape, SystemClock().now())) {
            std::fprintf(stderr, "could not generate the account in %s\n", accountFolder.c_str());
            return 1;
        }
        std::fprintf(stderr, "account files: %.1f MB\n", static_cast<double>(bench::folderSize(accountFolder)) / 1e6);
        // With the default shape this gives "100000items/20groups/reminders1in10".
        const std::string label =
            std::to_string(shape.items) + "items/" + std::to_string(shape.groups) + "groups/"
            + (shape.reminderEvery == 0 ? "noreminders" : "reminders1in" + std::to_string(shape.reminderEvery));
        bench::registerAccountBenchmarks(label, accountFolder);
        bench::registerGroupFileBenchmarks(GroupFileItems);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
