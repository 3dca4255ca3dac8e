#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ToDoItem.h"

namespace quorvalen::print {

// The fixed ids of the printable fields, as stored in the settings.
enum class PrintFieldId : std::int32_t
{
    DueBy = 0,
    Title = 1,
    Message = 2,
    Priority = 3,
    Status = 4,
    Group = 5,
};

// One item to print, with the name of the group it belongs to.
struct PrintRow
{
    model::CToDoItem item;
    std::string group;
};

enum class ColumnAlign
{
    Left,
    Centre,
};

// One printed column, in device units from the left edge of the printable area.
struct PrintColumn
{
    int left = 0;
    int width = 0;
    ColumnAlign align = ColumnAlign::Left;
    std::string_view header;
    PrintFieldId field = PrintFieldId::Title;
    bool operator==(const PrintColumn&) const = default;
};

// The columns for the selected field ids, in the printed order Status, Title, Group, Due By,
// Priority. The fixed columns take a share of the width rounded down; Title gets the rest and is
// always there.
std::vector<PrintColumn> buildColumns(const std::vector<std::int32_t>& fieldIds, int printableWidth);

bool hasField(const std::vector<std::int32_t>& fieldIds, PrintFieldId field);

// Sorts by the field with a stable insertion sort; an unknown field leaves the order alone.
void sortRows(std::vector<PrintRow>& rows, std::int32_t sortField);

// The text of a cell: title, group name, due-by time or priority text; empty for other fields.
std::string cellText(const PrintRow& row, PrintFieldId field);

inline constexpr std::string_view NoDueByText = "No 'Due By' date set";

// "%i of %i".
std::string pageNumberText(int page, int pageCount);

// The first item index of every page. Pages fill from bodyTop; an item goes on the page when it
// ends at or above bottom, else it starts the next page, so an item is never split or pushed off
// the paper. Only an item taller than a whole page reaches below bottom, alone on its page.
// Every item is printed and no page is empty; without items there is the one page of headers.
std::vector<std::size_t> pageStarts(const std::vector<int>& itemHeights, int bodyTop, int bottom);

// The rough page count printers of this kind used to announce before laying out: the sum of the
// item heights divided by the page height, plus one. It leaves out the headers, so it can be
// wrong in both directions; kept only to compare with the real count.
int estimatedPageCount(const std::vector<int>& itemHeights, int printableHeight);

// The page header: the text the user gave, else "Quorvalen - " and the name of what is printed
// (account, group or item title), else empty when there is no such name.
std::string headerText(std::string_view given, std::string_view printedName);

} // namespace quorvalen::print
