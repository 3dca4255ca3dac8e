#include "cli/ItemsJson.h"

#include "cli/JsonExport.h"

namespace quorvalen::cli {

bool writeItemsJson(std::ostream& out, const std::vector<ItemRow>& rows)
{
    std::string buffer = "[";
    for (std::size_t i = 0; i < rows.size() && out; ++i) {
        buffer += i == 0 ? "\n" : ",\n";
        // Group names are the program's own files' names: shown as the desktop shows them.
        appendItemJson(buffer, rows[i].item, rows[i].group);
        if (buffer.size() >= 1 << 16) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    buffer += "]\n";
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.flush();
    return static_cast<bool>(out);
}
ExitCode writeFoundItems(Invocation& call, const std::vector<finders::FoundItem>& found, std::string_view nothingFound)
{
    std::vector<ItemRow> rows;
    rows.reserve(found.size());
    for (const finders::FoundItem& each : found) {
        rows.push_back({each.group, each.item});
    }
    std::ostream& out = call.session.io().out;
    if (call.options.json) {
        // An empty list rather than a sentence, so that a script always reads JSON.
        if (!writeItemsJson(out, rows)) {
            return call.session.fail("The items could not be written.");
        }
        return ExitCode::Success;
    }
    if (rows.empty() && !nothingFound.empty()) {
        out << nothingFound << '\n';
        return ExitCode::Success;
    }
    writeItemTable(out, rows);
    return ExitCode::Success;
}

} // namespace quorvalen::cli
