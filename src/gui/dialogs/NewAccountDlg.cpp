#include "gui/dialogs/NewAccountDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {
constexpr int MaxNameLength = 256;
}

CNewAccountDlg::CNewAccountDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Quorvalen - New Account"));
    m_name = new QLineEdit(this);
    m_name->setMaxLength(MaxNameLength);
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 56);
    auto* label = new QLabel(QStringLiteral("&Name of the new account:"), this);
    label->setBuddy(m_name);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    connect(m_name, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewAccountDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewAccountDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_name);
    layout->addStretch();
    layout->addWidget(buttons);
    m_name->setFocus();
}

std::string CNewAccountDlg::name() const
{
    return toStdString(m_name->text());
}

} // namespace quorvalen::gui
