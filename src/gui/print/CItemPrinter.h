#pragma once

#include <functional>

#include "platform/print/ItemTablePainter.h"

class QPrinter;
class QWidget;

namespace quorvalen::gui {

class CPrintProgressDlg;

// One print command: asks for the printer, then prints the table page by page under a progress
// dialog while the main window is disabled.
class CItemPrinter
{
public:
    CItemPrinter(QWidget* mainWindow, print::PrintJobSpec spec);

    // The platform's print dialog, then the job; nothing happens when the dialog is cancelled.
    void run();
    // Prints on a printer that is set up already.
    print::PrintOutcome printOn(QPrinter& printer);

    // Called with the progress dialog once it is shown (tests press its buttons).
    void setProgressShown(std::function<void(CPrintProgressDlg&)> shown) { m_progressShown = std::move(shown); }

private:
    QWidget* m_mainWindow;
    print::PrintJobSpec m_spec;
    std::function<void(CPrintProgressDlg&)> m_progressShown;
};

} // namespace quorvalen::gui
