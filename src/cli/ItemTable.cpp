#include "cli/ItemTable.h"

#include <algorithm>
#include <array>

#include "cli/DateParsing.h"
#include "core/base/Text.h"

namespace quorvalen::cli {

namespace {

constexpr std::size_t ColumnCount = 6;
using Cells = std::array<std::string, ColumnCount>;

std::string cellText(std::string_view bytes)
{
    std::string text = displayText(bytes);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    return text;
}

// Columns are aligned by characters, not bytes: a UTF-8 sequence counts once.
std::size_t widthOf(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80; }));
}

Cells cellsOf(const ItemRow& row)
{
    return {cellText(row.group),
            std::to_string(row.item.id),
            cellText(row.item.title),
            formatLocalDateTime(row.item.reminder.dueTime),
            std::string(model::priorityText(row.item.priority)),
            row.item.done ? "Yes" : "No"};
}

void writeLine(std::ostream& out, const Cells& cells, const std::array<std::size_t, ColumnCount>& widths)
{
    std::string line;
    for (std::size_t column = 0; column < ColumnCount; ++column) {
        line += cells[column];
        if (column + 1 < ColumnCount) {
            line.append(widths[column] - widthOf(cells[column]) + 2, ' ');
        }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
}

} // namespace

// The cells are made twice, once for the widths and once for writing, so that a large account is
// not held a second time as text.
void writeItemTable(std::ostream& out, const std::vector<ItemRow>& rows)
{
    const Cells header{"Group", "Id", "Title", "Due", "Priority", "Done"};
    std::array<std::size_t, ColumnCount> widths{};
    const auto widen = [&](const Cells& cells) {
        for (std::size_t column = 0; column < ColumnCount; ++column) {
            widths[column] = std::max(widths[column], widthOf(cells[column]));
        }
    };
    widen(header);
    for (const ItemRow& row : rows) {
        widen(cellsOf(row));
    }
    writeLine(out, header, widths);
    for (const ItemRow& row : rows) {
        writeLine(out, cellsOf(row), widths);
    }
}

} // namespace quorvalen::cli
