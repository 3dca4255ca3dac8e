#pragma once

#include <string>

#include <QDialog>

class QLineEdit;

namespace quorvalen::gui {

// Asks for the name of a new account; OK stays disabled while the name is empty.
class CNewAccountDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit CNewAccountDlg(QWidget* parent = nullptr);

    [[nodiscard]] std::string name() const;
    [[nodiscard]] QLineEdit& nameEdit() const { return *m_name; }

private:
    QLineEdit* m_name = nullptr;
};

} // namespace quorvalen::gui
