#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ToDoItem.h"

namespace quorvalen::cli {

// One row of the item table: an item and the name of its group, both borrowed.
struct ItemRow
{
    const std::string& group;
    const model::CToDoItem& item;
};

// Appends a text as one table cell: shown as the desktop shows it, with control characters as
// spaces so that a row stays one line.
void appendCell(std::string& line, std::string_view bytes);
// The width in characters of that cell, without writing it.
[[nodiscard]] std::size_t cellWidth(std::string_view bytes);

// One column of a table: its header and, for row i, its cell appended to a line. width, when set,
// gives the cell's width in characters without writing it and must agree with append; without it
// the cell is written once more to be measured.
struct TableColumn
{
    std::string_view header;
    std::function<void(std::size_t row, std::string& line)> append;
    std::function<std::size_t(std::size_t row)> width;
};

// Writes a table with columns aligned by characters: the header, then rows 0 to count - 1. Rows are
// visited twice (for the widths, then for writing) and written through one buffer in large blocks,
// so a large table is never held whole as text and costs no text of its own per cell.
void writeTable(std::ostream& out, std::span<const TableColumn> columns, std::size_t count);

// Writes the items as a table: group, id, title, due, priority, done.
void writeItemTable(std::ostream& out, const std::vector<ItemRow>& rows);

} // namespace quorvalen::cli
