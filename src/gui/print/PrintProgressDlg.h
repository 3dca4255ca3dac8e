#pragma once

#include <string>

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quorvalen::print {
class PrintProgress;
}

namespace quorvalen::gui {

// Shown while a document prints: the page, the percentage, the time left and Cancel.
class CPrintProgressDlg final : public QDialog
{
    Q_OBJECT

public:
    CPrintProgressDlg(const std::string& jobTitle, const std::string& printerName, QWidget* parent);

    // Shows page k of the range.
    void showPage(int page, const print::PrintProgress& progress);
    // Set by Cancel; the job stops at its next check.
    [[nodiscard]] bool cancelled() const { return m_cancelled; }

    void reject() override;

private:
    QLabel* m_status = nullptr;
    QLabel* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_cancelled = false;
};

} // namespace quorvalen::gui
