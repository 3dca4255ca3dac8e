/*
 * Shows how far a print job is and remembers a request to stop it. The printing code calls
 * showPage() as it goes and polls cancelled(); nothing here stops the job itself. One dialog
 * serves one job, since the cancel flag is never cleared.
 */
#include "gui/print/PrintProgressDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Text.h"
#include "core/print/PrintProgress.h"

namespace quorvalen::gui {

CPrintProgressDlg::CPrintProgressDlg(const std::string& jobTitle, const std::string& printerName, QWidget* parent)
    : QDialog(parent)
    , m_status(new QLabel(this))
    , m_percent(new QLabel(this))
    , m_bar(new QProgressBar(this))
{
    setWindowTitle(QString::fromStdString(fillPlaceholder("Printing %s...", jobTitle)));
    auto* job =
        new QLabel(QString::fromStdString(fillPlaceholders("Printing %s on %s", {jobTitle, printerName})), this);
    m_bar->setTextVisible(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &CPrintProgressDlg::reject);
    auto* barRow = new QHBoxLayout;
    barRow->addWidget(m_bar, 1);
    barRow->addWidget(m_percent);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(job);
    layout->addWidget(m_status);
    layout->addLayout(barRow);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
}

void CPrintProgressDlg::showPage(int page, const print::PrintProgress& progress)
{
    m_bar->setRange(0, progress.pages());
    // The bar counts the page shown as done: page 1 of 4 stands at a quarter, and page 4 fills it.
    m_bar->setValue(page);
    m_percent->setText(QString::fromStdString(progress.percentText(page)));
    m_status->setText(QString::fromStdString(progress.statusText(page)));
}

void CPrintProgressDlg::reject()
{
    // Escape and the window's close button also land here. The base call hides the dialog without
    // deleting it, so cancelled() can still be read.
    m_cancelled = true;
    QDialog::reject();
}

} // namespace quorvalen::gui
