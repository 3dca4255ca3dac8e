/*
 * Works out the layout of a printed item list without drawing anything: columns, row order, cell
 * texts, page breaks and header. ColumnOrder drives buildColumns, and the field kept in each
 * PrintColumn is what cellText needs to fill a cell. Widths and heights are plain integers in the
 * caller's units.
 */
#include "core/print/PrintLayout.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/base/Text.h"
#include "core/views/TimeFormat.h"

namespace quorvalen::print {

namespace {

struct ColumnSpec
{
    PrintFieldId field;
    std::string_view header;
    ColumnAlign align;
    int percent; // 0 for Title, which takes what the others leave
};

constexpr std::array<ColumnSpec, 5> ColumnOrder = {{
    {PrintFieldId::Status, "Status", ColumnAlign::Centre, 5},
    {PrintFieldId::Title, "Title", ColumnAlign::Left, 0},
    {PrintFieldId::Group, "Group", ColumnAlign::Left, 20},
    {PrintFieldId::DueBy, "Due By", ColumnAlign::Left, 15},
    {PrintFieldId::Priority, "Priority", ColumnAlign::Centre, 10},
}};

// Multiplies in 64 bits so that a large width cannot overflow; 15 percent of 1001 gives 150,
// rounded down.
int shareOf(int width, int percent)
{
    return static_cast<int>(static_cast<long long>(width) * percent / 100);
}

// Positive means that a belongs before b, which is the only result sortRows acts on, so the group
// case need not tell equal from after.
int order(const PrintRow& a, const PrintRow& b, PrintFieldId field)
{
    switch (field) {
    case PrintFieldId::DueBy:
        return model::orderByDueTime(a.item, b.item);
    case PrintFieldId::Title:
        return model::orderByTitle(a.item, b.item);
    case PrintFieldId::Message:
        return model::orderByMessage(a.item, b.item);
    case PrintFieldId::Priority:
        return model::orderByPriority(a.item, b.item);
    case PrintFieldId::Status:
        return model::orderByStatus(a.item, b.item);
    case PrintFieldId::Group:
        return compareNoCase(a.group, b.group) < 0 ? 1 : 0;
    }
    return 0;
}

} // namespace

// The ids are compared as raw integers, so unknown ids in the list match no column and duplicates
// change nothing.
bool hasField(const std::vector<std::int32_t>& fieldIds, PrintFieldId field)
{
    return std::find(fieldIds.begin(), fieldIds.end(), static_cast<std::int32_t>(field)) != fieldIds.end();
}

std::vector<PrintColumn> buildColumns(const std::vector<std::int32_t>& fieldIds, int printableWidth)
{
    const int width = std::max(printableWidth, 0);
    // Title stands second but takes the remainder, so the fixed shares must be summed before any
    // column is placed. With all fields and a width of 1000 they are 50, 200, 150 and 100, which
    // leaves Title 500 and puts the left edges at 0, 50, 550, 750 and 900.
    int fixed = 0;
    for (const auto& spec : ColumnOrder) {
        if (spec.percent > 0 && hasField(fieldIds, spec.field))
            fixed += shareOf(width, spec.percent);
    }
    std::vector<PrintColumn> columns;
    int left = 0;
    for (const auto& spec : ColumnOrder) {
        const bool title = spec.field == PrintFieldId::Title;
        if (!title && !hasField(fieldIds, spec.field))
            continue;
        const int columnWidth = title ? width - fixed : shareOf(width, spec.percent);
        columns.push_back({left, columnWidth, spec.align, spec.header, spec.field});
        left += columnWidth;
    }
    return columns;
}

void sortRows(std::vector<PrintRow>& rows, std::int32_t sortField)
{
    // Checked before the cast, so that only values with a PrintFieldId reach order. The test
    // relies on the ids running from DueBy to Group without a gap.
    if (sortField < 0 || sortField > static_cast<std::int32_t>(PrintFieldId::Group))
        return;
    const auto field = static_cast<PrintFieldId>(sortField);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Moves a row up only past rows it strictly precedes, so equal rows keep their order.
        for (std::size_t j = i; j > 0 && order(rows[j], rows[j - 1], field) > 0; --j)
            std::swap(rows[j], rows[j - 1]);
    }
}

std::string cellText(const PrintRow& row, PrintFieldId field)
{
    switch (field) {
    case PrintFieldId::Title:
        return row.item.title;
    case PrintFieldId::Group:
        return row.group;
    case PrintFieldId::DueBy:
        if (!row.item.hasDueDate())
            return std::string(NoDueByText);
        return views::formatLocalTime(row.item.reminder.dueTime, views::DueByFormat);
    case PrintFieldId::Priority:
        return std::string(model::priorityText(row.item.priority));
    case PrintFieldId::Message:
    case PrintFieldId::Status:
        break;
    }
    return {};
}

std::string pageNumberText(int page, int pageCount)
{
    return std::to_string(page) + " of " + std::to_string(pageCount);
}

std::vector<std::size_t> pageStarts(const std::vector<int>& itemHeights, int bodyTop, int bottom)
{
    // Without items there is still the one page with its headers.
    std::vector<std::size_t> starts{0};
    // Heights 40, 50 and 30 with bodyTop 10 and bottom 100: the first ends at 50, the second at
    // exactly 100 and still fits, the third would end at 130 and opens a page, so the result is 0,
    // 2. Negative heights count as 0.
    std::size_t next = 0;
    while (next < itemHeights.size()) {
        if (next > 0) {
            starts.push_back(next);
        }
        // The first item of a page is always placed, so every page has one.
        long long y = bodyTop + static_cast<long long>(std::max(itemHeights[next], 0));
        ++next;
        while (next < itemHeights.size() && y + std::max(itemHeights[next], 0) <= bottom) {
            y += std::max(itemHeights[next], 0);
            ++next;
        }
    }
    return starts;
}

int estimatedPageCount(const std::vector<int>& itemHeights, int printableHeight)
{
    long long total = 0;
    for (int height : itemHeights)
        total += std::max(height, 0);
    // The divisor is at least 1, so a zero height cannot divide by zero. A total of 200 on a
    // height of 100 gives 3, not 2, because one is added even when the pages come out even.
    return static_cast<int>(total / std::max(printableHeight, 1)) + 1;
}

std::string headerText(std::string_view given, std::string_view printedName)
{
    if (!given.empty())
        return std::string(given);
    if (printedName.empty())
        return {};
    return "Quorvalen - " + std::string(printedName);
}

} // namespace quorvalen::print
