// quorvalen_bench_open_memory ACCOUNT_FOLDER: opens the account and prints how far opening raised
// the peak resident memory, against the size of the account's files, and how long this first open
// of the process took. Exits 1 when the peak is not under three times the files' size.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "BenchAccount.h"

namespace {

constexpr double TargetRatio = 3.0;
constexpr double Megabyte = 1e6;

// A "Vm...:  <n> kB" line of /proc/self/status, in bytes.
std::optional<double> statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) {
            return std::stod(line.substr(field.size() + 1)) * 1024.0;
        }
    }
    return std::nullopt;
}

// Lowers the recorded peak to the present size, so that start-up does not hide the peak of opening.
bool resetPeak()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.close();
    return static_cast<bool>(clearRefs);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quorvalen;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ACCOUNT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    const double files = static_cast<double>(bench::folderSize(folder));
    bench::AccountHarness harness(folder.parent_path());

    const bool peakReset = resetPeak();
    const std::optional<double> before = statusBytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    const model::OpenResult opened = harness.account().openAccount(folder.string());
    const std::chrono::duration<double, std::milli> openTime = std::chrono::steady_clock::now() - start;
    if (opened != model::OpenResult::Opened) {
        std::fprintf(stderr, "could not open the account %s\n", folder.c_str());
        return 2;
    }
    const std::optional<double> peak = statusBytes("VmHWM");
    const std::optional<double> after = statusBytes("VmRSS");
    if (!before || !peak || !after || files <= 0) {
        std::fprintf(stderr, "no memory figures in /proc/self/status or no account files\n");
        return 2;
    }
    std::size_t items = 0;
    for (const model::CToDoGroup& group : harness.account().groups()) {
        items += group.size();
    }
    const double growth = *peak - *before;
    const double ratio = growth / files;
    std::printf("account:             %zu items in %zu groups\n", items, harness.account().groups().size());
    std::printf("account files:       %.1f MB\n", files / Megabyte);
    std::printf("open, fresh process: %.1f ms\n", openTime.count());
    std::printf("peak growth:         %.1f MB (VmHWM after opening - VmRSS before%s)\n",
                growth / Megabyte,
                peakReset ? "" : "; the peak could not be reset, so it may include start-up");
    std::printf("held while open:     %.1f MB\n", (*after - *before) / Megabyte);
    std::printf("peak / files:        %.2f (target: under %.0f) %s\n",
                ratio,
                TargetRatio,
                ratio < TargetRatio ? "met" : "MISSED");
    return ratio < TargetRatio ? 0 : 1;
}
