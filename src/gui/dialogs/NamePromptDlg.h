#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QDialog>

class QLineEdit;

namespace quorvalen::model {
class UserPrompts;
}

namespace quorvalen::gui {

// A dialog that asks for one name: a label, a line edit, OK and Cancel. OK stays disabled while
// the name is empty; a name that cannot be used is refused with its message and the dialog stays
// open with the text selected, so nothing typed is lost.
class CNamePromptDlg : public QDialog
{
    Q_OBJECT

public:
    // The caller's check of a name against those in use: the message to show, or nothing.
    using DuplicateCheck = std::function<std::optional<std::string>(const std::string&)>;

    [[nodiscard]] std::string name() const;
    [[nodiscard]] QLineEdit& nameEdit() const { return *m_name; }

    void accept() override;

protected:
    // maxLength 0: no limit. duplicate may be empty.
    CNamePromptDlg(const QString& caption,
                   const QString& label,
                   int maxLength,
                   model::UserPrompts& prompts,
                   DuplicateCheck duplicate,
                   QWidget* parent);

private:
    [[nodiscard]] std::optional<std::string> problemWith(const std::string& name) const;

    model::UserPrompts& m_prompts;
    DuplicateCheck m_duplicate;
    QLineEdit* m_name = nullptr;
};

} // namespace quorvalen::gui
