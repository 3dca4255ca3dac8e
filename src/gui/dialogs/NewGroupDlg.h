#pragma once

#include <string>

#include <QDialog>

class QLineEdit;

namespace quorvalen::gui {

// Asks for the name of a new group.
class CNewGroupDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit CNewGroupDlg(QWidget* parent = nullptr);

    [[nodiscard]] std::string name() const;
    [[nodiscard]] QLineEdit& nameEdit() const { return *m_name; }

private:
    QLineEdit* m_name = nullptr;
};

} // namespace quorvalen::gui
