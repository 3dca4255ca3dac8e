/*
 * Writes text tables with aligned columns to a stream, and the item table built on them. A first
 * pass over the rows finds each column's width; a second appends the cells to a shared buffer,
 * pads them and passes the buffer on in blocks. Both passes ask the same column functions, so the
 * data must not change between them. The cell functions also keep a row on one line by turning
 * control characters into spaces.
 */
#include "cli/ItemTable.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "cli/DateParsing.h"
#include "core/base/Text.h"

namespace quorvalen::cli {

namespace {

// Output leaves in blocks of about this size rather than a write per line.
constexpr std::size_t BlockSize = std::size_t{1} << 16U;

// Columns are aligned by characters, not bytes: a UTF-8 sequence counts once.
std::size_t widthOf(std::string_view text)
{
    // Bytes of the form 10xxxxxx continue a character and are skipped: "é" is 0xC3 0xA9 and counts
    // as 1.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80; }));
}

bool isControl(char c)
{
    // Without the cast, a signed char would make bytes from 0x80 up negative, and parts of UTF-8
    // characters would pass for control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

void appendNumber(std::string& line, std::uint32_t number)
{
    // A 32-bit number has at most 10 digits, so to_chars cannot run out of room and its error
    // needs no test.
    std::array<char, 16> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    line.append(digits.data(), end);
}

std::size_t digitCount(std::uint32_t number)
{
    // Starts at 1 because 0 is written with one digit. For 305 the loop runs twice, over 305 and
    // 30, and gives 3.
    std::size_t count = 1;
    for (; number >= 10; number /= 10) {
        ++count;
    }
    return count;
}

// The widths of the header and every row; a column without a width function is measured written.
std::vector<std::size_t> columnWidths(std::span<const TableColumn> columns, std::size_t count)
{
    std::vector<std::size_t> widths;
    std::string scratch;
    for (const TableColumn& column : columns) {
        // Starting from the header keeps a column at least as wide as its title, also in a table
        // without rows.
        std::size_t widest = widthOf(column.header);
        for (std::size_t row = 0; row < count; ++row) {
            if (column.width) {
                widest = std::max(widest, column.width(row));
                continue;
            }
            // One string serves every measured cell, so its memory is reused from row to row.
            scratch.clear();
            column.append(row, scratch);
            widest = std::max(widest, widthOf(scratch));
        }
        widths.push_back(widest);
    }
    return widths;
}

// Appends one line: each cell padded to its column and two spaces apart, trailing spaces dropped.
template <typename AppendCell>
void appendLine(std::string& buffer, const std::vector<std::size_t>& widths, AppendCell appendCell)
{
    const std::size_t lineStart = buffer.size();
    for (std::size_t column = 0; column < widths.size(); ++column) {
        const std::size_t cellStart = buffer.size();
        appendCell(column);
        // The last column gets no padding, as nothing follows it.
        if (column + 1 < widths.size()) {
            // Measured from what was really appended, and before the padding, since growing the
            // buffer would leave the view dangling.
            const std::size_t width = widthOf(std::string_view(buffer).substr(cellStart));
            // The min keeps the unsigned subtraction from wrapping if a cell is wider than its
            // column was measured. A cell of 5 in a column of 8 gets 3 + 2 = 5 spaces.
            buffer.append(widths[column] - std::min(width, widths[column]) + 2, ' ');
        }
    }
    // Empty cells at the end leave only padding. The search runs over the whole buffer and may
    // stop in an earlier line, so a blank line is cut back to lineStart and no further.
    const std::size_t kept = buffer.find_last_not_of(' ');
    buffer.resize(kept == std::string::npos || kept < lineStart ? lineStart : kept + 1);
    buffer += '\n';
}

} // namespace

void appendCell(std::string& line, std::string_view bytes)
{
    const std::size_t start = line.size();
    if (isValidUtf8(bytes)) {
        line += bytes;
    } else {
        line += displayText(bytes);
    }
    // Only the new part is changed, so earlier cells stay as they are. One byte becomes one space,
    // which is why cellWidth can count without doing the replacement.
    std::replace_if(line.begin() + static_cast<std::ptrdiff_t>(start), line.end(), isControl, ' ');
}

std::size_t cellWidth(std::string_view bytes)
{
    // Text that is not UTF-8 is shown as Windows-1252: one character a byte.
    return isValidUtf8(bytes) ? widthOf(bytes) : bytes.size();
}

void writeTable(std::ostream& out, std::span<const TableColumn> columns, std::size_t count)
{
    const std::vector<std::size_t> widths = columnWidths(columns, count);
    std::string buffer;
    // The extra 4096 bytes leave room for the row that takes the buffer past the block size, so it
    // seldom has to grow.
    buffer.reserve(BlockSize + 4096);
    appendLine(buffer, widths, [&](std::size_t column) { buffer += columns[column].header; });
    for (std::size_t row = 0; row < count; ++row) {
        appendLine(buffer, widths, [&](std::size_t column) { columns[column].append(row, buffer); });
        // Tested after a complete row, so blocks end at line ends. Clearing keeps the memory for
        // the next block.
        if (buffer.size() >= BlockSize) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    // Sends the remainder, which is the header alone when there are no rows.
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

void writeItemTable(std::ostream& out, const std::vector<ItemRow>& rows)
{
    const auto item = [&](std::size_t row) -> const model::CToDoItem& {
        return rows[row].item;
    };
    // Used for both the text and the width of the Done column, so the two cannot disagree.
    const auto done = [&](std::size_t row) {
        return std::string_view(item(row).done ? "Yes" : "No");
    };
    // The functions refer to rows and to the helpers above by reference, so the columns are usable
    // only during this call. A change to how a cell is written needs the same change in its width
    // function.
    const std::array<TableColumn, 6> columns{{
        {"Group",
         [&](std::size_t row, std::string& line) { appendCell(line, rows[row].group); },
         [&](std::size_t row) {
             return cellWidth(rows[row].group);
         }},
        {"Id",
         [&](std::size_t row, std::string& line) { appendNumber(line, item(row).id); },
         [&](std::size_t row) {
             return digitCount(item(row).id);
         }},
        {"Title",
         [&](std::size_t row, std::string& line) { appendCell(line, item(row).title); },
         [&](std::size_t row) {
             return cellWidth(item(row).title);
         }},
        {"Due",
         [&](std::size_t row, std::string& line) { appendLocalDateTime(line, item(row).reminder.dueTime); },
         [&](std::size_t row) {
             return localDateTimeWidth(item(row).reminder.dueTime);
         }},
        {"Priority",
         [&](std::size_t row, std::string& line) { line += model::priorityText(item(row).priority); },
         [&](std::size_t row) {
             return model::priorityText(item(row).priority).size();
         }},
        {"Done",
         [&](std::size_t row, std::string& line) { line += done(row); },
         [&](std::size_t row) {
             return done(row).size();
         }},
    }};
    writeTable(out, columns, rows.size());
}

} // namespace quorvalen::cli
