#pragma once

#include <QDialog>

#include "core/tips/TipFile.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

// The Tip of the Day: one tip of the tips file at a time, with the choice to see it at start-up.
// Constructing it already reads the tip to show; destroying it remembers where the next one is.
class CTipDlg final : public QDialog
{
    Q_OBJECT

public:
    // tipsFile may name a file that does not exist; the dialog then says so.
    CTipDlg(const QString& tipsFile, settings::CAppSettings& settings, QWidget* parent = nullptr);
    ~CTipDlg() override;
    CTipDlg(const CTipDlg&) = delete;
    CTipDlg& operator=(const CTipDlg&) = delete;

    // Whether the user wants the tips at start-up (as stored when the dialog opened).
    [[nodiscard]] bool showAtStartUp() const { return m_showAtStartUp; }
    [[nodiscard]] QString tipText() const;

    // Close stores the start-up choice; Escape and the close box leave it as it was.
    void accept() override;

private:
    QWidget* makeTipPanel();
    void showNextTip();
    void showCurrentTip();

    settings::CAppSettings& m_settings;
    tips::TipFile m_file;
    bool m_showAtStartUp;
    QLabel* m_tip = nullptr;
    QCheckBox* m_startUp = nullptr;
    QPushButton* m_next = nullptr;
};

} // namespace quorvalen::gui
