/*
 * Runs a print job on a printer the user picks, or on one handed in ready to printOn(). A callback
 * before each page updates the progress window, handles pending events and reports a cancel to the
 * page loop. The main window, if there is one, stays disabled until the page loop returns.
 */
#include "gui/print/CItemPrinter.h"

#include <limits>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "core/print/PrintProgress.h"
#include "gui/print/PrintProgressDlg.h"

namespace quorvalen::gui {

namespace {

constexpr const char* JobTitle = "Quorvalen";

} // namespace

CItemPrinter::CItemPrinter(QWidget* mainWindow, print::PrintJobSpec spec)
    : m_mainWindow(mainWindow)
    , m_spec(std::move(spec))
{}

void CItemPrinter::run()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, m_mainWindow);
    // The number of pages is not known yet, so the range gets no real upper limit.
    dialog.setMinMax(1, std::numeric_limits<int>::max());
    if (dialog.exec() != QDialog::Accepted)
        return;
    printOn(printer);
}

print::PrintOutcome CItemPrinter::printOn(QPrinter& printer)
{
    printer.setDocName(QString::fromLatin1(JobTitle));
    print::applyPrintMargins(printer);
    if (m_mainWindow != nullptr)
        m_mainWindow->setEnabled(false);
    const QString device =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    auto* progressDlg = new CPrintProgressDlg(JobTitle, device.toStdString(), m_mainWindow);
    progressDlg->show();
    if (m_progressShown)
        m_progressShown(*progressDlg);

    // A page number of 0 means not set. From 2 to 4 prints 2 to 4, from 3 to 0 prints from 3 to
    // the end, and without a range it is page 1 onwards.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int first = range ? printer.fromPage() : 1;
    const int last = range && printer.toPage() > 0 ? printer.toPage() : std::numeric_limits<int>::max();
    std::optional<print::PrintProgress> progress;
    QElapsedTimer pageTimer;
    const auto beforePage = [&](int page, int pages) {
        // The first call brings the page total and starts the clock; from the second on, restart()
        // gives the milliseconds since the previous call.
        if (!progress)
            progress.emplace(pages);
        else
            progress->pageDone(pageTimer.restart());
        pageTimer.start();
        progressDlg->showPage(page, *progress);
        // Lets Cancel and repaints through between pages.
        QApplication::processEvents();
        return !progressDlg->cancelled();
    };
    const print::PrintOutcome outcome =
        print::printPages(printer, m_spec, first, last, beforePage, [&printer] { printer.abort(); });

    // Done before the progress window goes, so that the main window can take the focus back.
    if (m_mainWindow != nullptr)
        m_mainWindow->setEnabled(true);
    delete progressDlg;
    if (outcome == print::PrintOutcome::CouldNotStart)
        QMessageBox::warning(m_mainWindow, QString::fromLatin1(JobTitle), QStringLiteral("Could not start print job."));
    return outcome;
}

} // namespace quorvalen::gui
