#include "gui/dialogs/NamePromptDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

CNamePromptDlg::CNamePromptDlg(
    const QString& caption, const QString& label, int maxLength, bool requireName, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    m_name = new QLineEdit(this);
    if (maxLength > 0) {
        m_name->setMaxLength(maxLength);
    }
    // Wide enough for the caption and a long name.
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 56);
    auto* prompt = new QLabel(label, this);
    prompt->setBuddy(m_name);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (requireName) {
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        ok->setEnabled(false);
        connect(m_name, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &CNamePromptDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNamePromptDlg::reject);

    auto* layout = new QVBoxLayout(this);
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

} // namespace quorvalen::gui
