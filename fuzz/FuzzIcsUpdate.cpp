// Fuzz target fuzz_ics_update: a server's copy of a task, changed as a sync writes our change into
// it. It must not crash or hang, and what it writes is a calendar with the task changed.

#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/ical/IcsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size); // NOLINT: bytes
    ical::VTodo todo;
    todo.uid = "u1";
    todo.summary = "changed by the fuzzer";
    todo.completed = true;
    todo.due = 1'800'000'000;
    todo.alarm = ical::VAlarm{1'799'999'000, false};
    todo.repeat = 2;
    todo.own = "V=1 E=1";
    todo.dtstamp = 1'790'000'000;
    const std::optional<ical::IcsUpdate> updated = ical::updateIcs(bytes, todo);
    if (updated && updated->text != bytes) {
        const ical::IcsReadResult read = ical::readIcs(updated->text);
        fuzz::require(read.ok() && !read.todos.empty(), "an update is a calendar with a task");
    }
    return 0;
}
