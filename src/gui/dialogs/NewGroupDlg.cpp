#include "gui/dialogs/NewGroupDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

// The name goes to the account as typed: it decides whether the name is usable and unique.
CNewGroupDlg::CNewGroupDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Quorvalen - New Group"));
    m_name = new QLineEdit(this);
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 56);
    auto* label = new QLabel(QStringLiteral("&Name of the new group:"), this);
    label->setBuddy(m_name);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewGroupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewGroupDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_name);
    layout->addStretch();
    layout->addWidget(buttons);
    m_name->setFocus();
}

std::string CNewGroupDlg::name() const
{
    return toStdString(m_name->text());
}

} // namespace quorvalen::gui
