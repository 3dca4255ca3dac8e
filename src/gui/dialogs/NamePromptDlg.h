#pragma once

#include <string>

#include <QDialog>

class QLineEdit;

namespace quorvalen::gui {

// A dialog that asks for one name: a label, a line edit, OK and Cancel.
class CNamePromptDlg : public QDialog
{
    Q_OBJECT

public:
    [[nodiscard]] std::string name() const;
    [[nodiscard]] QLineEdit& nameEdit() const { return *m_name; }

protected:
    // maxLength 0: no limit. requireName: OK stays disabled while the name is empty.
    CNamePromptDlg(const QString& caption, const QString& label, int maxLength, bool requireName, QWidget* parent);

private:
    QLineEdit* m_name = nullptr;
};

} // namespace quorvalen::gui
