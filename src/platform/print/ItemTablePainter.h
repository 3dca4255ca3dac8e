#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QFont>

#include "core/print/PrintLayout.h"

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

namespace quorvalen::print {

// What one printout shows: the rows in printed order, the page header and the chosen field ids.
struct PrintJobSpec
{
    std::vector<PrintRow> rows;
    std::string header;
    std::vector<std::int32_t> fields;
};

// Lays the items out for one paged device and paints its pages. Measuring happens once, on
// construction, so the page count is exact before the first page is painted.
class ItemTablePainter
{
public:
    ItemTablePainter(QPaintDevice& device, PrintJobSpec spec);

    int pageCount() const { return static_cast<int>(m_pageStarts.size()); }
    // Paints page index (0-based) with a painter that is active on the device.
    void paintPage(QPainter& painter, int index) const;

private:
    int units(int dots) const;
    int messageHeight(const PrintRow& row) const;
    int paintHeader(QPainter& painter, int index) const;
    void paintColumnHeaders(QPainter& painter, int y) const;
    int paintItem(QPainter& painter, const PrintRow& row, int y) const;
    void paintStatusBox(QPainter& painter, const PrintColumn& column, int y, bool done) const;

    QPaintDevice& m_device;
    PrintJobSpec m_spec;
    QFont m_headerFont;
    QFont m_boldFont;
    QFont m_messageFont;
    int m_width = 0;
    int m_height = 0;
    int m_rowHeight = 0;
    int m_headerHeight = 0;
    int m_tabStops = 0; // as Qt takes a tab distance for this device
    bool m_printMessage = false;
    std::vector<PrintColumn> m_columns;
    std::vector<int> m_itemHeights;
    std::vector<std::size_t> m_pageStarts;
};

enum class PrintOutcome
{
    Printed,
    Cancelled,
    CouldNotStart,
};

// Prints pages first..last (1-based, clamped to the document) on a device whose page layout is
// set. beforePage(k, n) is asked before the k-th of n pages; false cancels the job, and abort (if
// given) is called while the document is still open so a printer can drop it.
PrintOutcome printPages(QPagedPaintDevice& device,
                        const PrintJobSpec& spec,
                        int first,
                        int last,
                        const std::function<bool(int, int)>& beforePage,
                        const std::function<void()>& abort = {});

// Sets the margins the printouts use (left 10 mm, top 5 mm, right 10 mm, bottom 10 mm).
void applyPrintMargins(QPagedPaintDevice& device);

} // namespace quorvalen::print
