/*
 * Asks for one name and closes as accepted once that name passes two checks in turn: the shared
 * name rules, then the caller's own check for duplicates. OK ends in accept(), which reads the
 * line edit afresh; a refused name is reported through m_prompts and the dialog stays open. name()
 * also reads the live field, so the caller can fetch the result after the dialog has closed but
 * not after it is destroyed.
 */
#include "gui/dialogs/NamePromptDlg.h"

#include <utility>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/AccountPorts.h"
#include "core/model/NameRules.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

CNamePromptDlg::CNamePromptDlg(const QString& caption,
                               const QString& label,
                               int maxLength,
                               model::UserPrompts& prompts,
                               DuplicateCheck duplicate,
                               QWidget* parent)
    : QDialog(parent)
    , m_prompts(prompts)
    , m_duplicate(std::move(duplicate))
{
    setWindowTitle(caption);
    m_name = new QLineEdit(this);
    // A maximum length of 0 would let nothing be typed, so 0, meaning no limit, must not reach the
    // line edit.
    if (maxLength > 0) {
        m_name->setMaxLength(maxLength);
    }
    // Wide enough for the caption and a long name.
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 56);
    auto* prompt = new QLabel(label, this);
    prompt->setBuddy(m_name);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // The field starts empty and sends no textChanged until it is edited, so OK has to be disabled
    // by hand first.
    ok->setEnabled(false);
    connect(m_name, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CNamePromptDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNamePromptDlg::reject);

    auto* layout = new QVBoxLayout(this);
    // Its size follows its content: a fixed size tells the window manager to offer no resize handle.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(prompt);
    layout->addWidget(m_name);
    layout->addStretch();
    layout->addWidget(buttons);
    m_name->setFocus();
}

std::string CNamePromptDlg::name() const
{
    return toStdString(m_name->text());
}

std::optional<std::string> CNamePromptDlg::problemWith(const std::string& name) const
{
    if (std::optional<std::string> problem = model::nameProblem(name)) {
        return problem;
    }
    // Calling an empty std::function throws, so a dialog made without a duplicate check must skip
    // the call.
    return m_duplicate ? m_duplicate(name) : std::nullopt;
}

void CNamePromptDlg::accept()
{
    if (const std::optional<std::string> problem = problemWith(name())) {
        m_prompts.inform(*problem, model::MessageIcon::Warning);
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace quorvalen::gui
