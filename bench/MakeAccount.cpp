// quorvalen_bench_make_account DIR [items] [groups] [reminder-every]: writes the benchmarks' large
// account into the new folder DIR (its last component is the account's name).

#include <charconv>
#include <cstdio>
#include <string_view>

#include "BenchAccount.h"

namespace {

// The whole text must be a number that fits: "20" passes, while "20x", "-1" and an empty text
// fail.
bool readCount(const char* text, std::size_t& value)
{
    const std::string_view number = text;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc{} && end == number.data() + number.size();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quorvalen;
    bench::AccountShape shape;
    // Each argc test guards the argv entry read after it. Counts that are left out keep the
    // defaults of AccountShape.
    if (argc < 2 || argc > 5 || (argc > 2 && !readCount(argv[2], shape.items))
        || (argc > 3 && !readCount(argv[3], shape.groups)) || (argc > 4 && !readCount(argv[4], shape.reminderEvery))) {
        std::fprintf(stderr, "usage: %s DIR [items=100000] [groups=20] [reminder-every=10]\n", argv[0]);
        return 2;
    }
    // A bare name such as "big" has no parent path, and makeAccount needs one as the data folder,
    // so the path is made absolute first.
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    // A shape with zero groups is refused here as well and ends with 1, whereas unreadable
    // arguments end with 2.
    if (!bench::makeAccount(folder, shape, SystemClock().now())) {
        std::fprintf(stderr, "could not create the account %s (it must not exist yet)\n", folder.c_str());
        return 1;
    }
    std::printf("%s: %zu items in %zu groups, %.1f MB\n",
                folder.c_str(),
                shape.items,
                shape.groups,
                static_cast<double>(bench::folderSize(folder)) / 1e6);
    return 0;
}
