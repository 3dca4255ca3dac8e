#include "cli/ItemTable.h"

#include <algorithm>

#include "cli/DateParsing.h"
#include "core/base/Text.h"

namespace quorvalen::cli {

namespace {

// Columns are aligned by characters, not bytes: a UTF-8 sequence counts once.
std::size_t widthOf(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80; }));
}

void writeLine(std::ostream& out, const std::vector<std::string>& cells, const std::vector<std::size_t>& widths)
{
    std::string line;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        const std::string_view cell = column < cells.size() ? std::string_view(cells[column]) : std::string_view();
        line += cell;
        if (column + 1 < widths.size()) {
            line.append(widths[column] - widthOf(cell) + 2, ' ');
        }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
}

} // namespace

std::string cellText(std::string_view bytes)
{
    std::string text = displayText(bytes);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    return text;
}

void writeTable(std::ostream& out,
                const std::vector<std::string>& header,
                std::size_t count,
                const std::function<std::vector<std::string>(std::size_t)>& row)
{
    std::vector<std::size_t> widths(header.size(), 0);
    const auto widen = [&](const std::vector<std::string>& cells) {
        for (std::size_t column = 0; column < widths.size() && column < cells.size(); ++column) {
            widths[column] = std::max(widths[column], widthOf(cells[column]));
        }
    };
    widen(header);
    for (std::size_t i = 0; i < count; ++i) {
        widen(row(i));
    }
    writeLine(out, header, widths);
    for (std::size_t i = 0; i < count; ++i) {
        writeLine(out, row(i), widths);
    }
}

void writeItemTable(std::ostream& out, const std::vector<ItemRow>& rows)
{
    writeTable(out, {"Group", "Id", "Title", "Due", "Priority", "Done"}, rows.size(), [&](std::size_t i) {
        const ItemRow& row = rows[i];
        return std::vector<std::string>{cellText(row.group),
                                        std::to_string(row.item.id),
                                        cellText(row.item.title),
                                        formatLocalDateTime(row.item.reminder.dueTime),
                                        std::string(model::priorityText(row.item.priority)),
                                        row.item.done ? "Yes" : "No"};
    });
}

} // namespace quorvalen::cli
