/*
 * Asks what to print, under which header, sorted by which field and with which fields. The dialog
 * works on its own copy of the stored selection: choosing fields changes that copy and refills the
 * sort list from it. OK moves the widgets' state into the members and writes the copy to the
 * settings, so the getters for scope, sort field and header are meant to be read after an accepted
 * dialog. The settings object is held by reference and must outlive the dialog.
 */
#include "gui/print/PrintOptionsDlg.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/Text.h"
#include "gui/print/PrintFieldsDlg.h"

namespace quorvalen::gui {

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(displayText(text));
}

} // namespace

CPrintOptionsDlg::CPrintOptionsDlg(settings::CAppSettings& settings,
                                   const PrintOptionsContext& context,
                                   QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_selection(settings.printFields())
    , m_scopes(new QButtonGroup(this))
    , m_headerEdit(new QLineEdit(this))
    , m_sortBox(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Quorvalen - Print Options"));
    auto* item = new QRadioButton(QStringLiteral("&Print currently selected item"), this);
    auto* group = new QRadioButton(QStringLiteral("Print the entire &group."), this);
    auto* all = new QRadioButton(QStringLiteral("Print &all"), this);
    // The button ids are the PrintScope values, which lets accept() cast the checked id straight
    // back. A new scope needs both an enum value and a button.
    m_scopes->addButton(item, static_cast<int>(PrintScope::Item));
    m_scopes->addButton(group, static_cast<int>(PrintScope::Group));
    m_scopes->addButton(all, static_cast<int>(PrintScope::All));
    // The fallback choice, as it needs nothing selected. The buttons exclude each other, so
    // checking the item button below unchecks this one. A group name without an item title leaves
    // this choice in place.
    all->setChecked(true);
    item->setEnabled(context.itemTitle.has_value());
    if (context.itemTitle) {
        item->setText(fromUtf8(fillPlaceholder("Print current item (%s)", *context.itemTitle)));
        item->setChecked(true);
    }
    if (context.groupName)
        group->setText(fromUtf8(fillPlaceholder("Print current group (%s)", *context.groupName)));
    else
        group->setEnabled(false); // without a group there is nothing to print by group
    item->setWhatsThis(QStringLiteral("Prints the item selected in the item list."));
    group->setWhatsThis(QStringLiteral("Prints every item of the selected group."));
    all->setWhatsThis(QStringLiteral("Prints every item of the account."));
    m_headerEdit->setWhatsThis(QStringLiteral("Printed at the top of every page; empty prints the name of "
                                              "what is printed."));
    m_sortBox->setWhatsThis(QStringLiteral("The printed items are sorted by this field."));

    auto* fields = new QPushButton(QStringLiteral("&Select Fields..."), this);
    fields->setWhatsThis(QStringLiteral("Chooses the fields that are printed."));
    connect(fields, &QPushButton::clicked, this, &CPrintOptionsDlg::selectFields);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrintOptionsDlg::reject);

    auto* scopeBox = new QGroupBox(this);
    auto* scopeLayout = new QVBoxLayout(scopeBox);
    scopeLayout->addWidget(item);
    scopeLayout->addWidget(group);
    scopeLayout->addWidget(all);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Header:"), m_headerEdit);
    form->addRow(QStringLiteral("&Sort by"), m_sortBox);
    auto* layout = new QVBoxLayout(this);
    // Its size follows its content: a fixed size tells the window manager to offer no resize handle.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(scopeBox);
    layout->addLayout(form);
    layout->addWidget(fields, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    // The window manager's title bar shows the whole caption beside its own buttons.
    setMinimumWidth(std::max(minimumSizeHint().width(),
                             fontMetrics().horizontalAdvance(windowTitle()) + 24 * fontMetrics().averageCharWidth()));

    // The refill puts the list on its first entry, then the stored sort field is looked up. With
    // field ids 1, 3 and 5, a stored 3 selects entry 1; a stored 4 is not found (-1) and entry 0
    // stays.
    const std::int32_t stored = m_selection.sortBy;
    fillSortBox();
    const int entry = m_sortBox->findData(stored);
    if (entry >= 0)
        m_sortBox->setCurrentIndex(entry);
}

// Only fields that will be printed can be sorted by. The id travels as the entry's data, because
// the entry's position changes with the chosen fields.
void CPrintOptionsDlg::fillSortBox()
{
    m_sortBox->clear();
    for (const auto& field : m_selection.fields)
        m_sortBox->addItem(fromUtf8(field.label), field.id);
    m_sortBox->setCurrentIndex(m_sortBox->count() > 0 ? 0 : -1);
}

void CPrintOptionsDlg::selectFields()
{
    CPrintFieldsDlg dialog(m_selection.fields, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Changes the dialog's copy only; the settings are written in accept(), so a later Cancel here
    // also drops the new fields. The refill moves the sort choice to the first field of the new
    // list.
    m_selection.fields = dialog.selection();
    fillSortBox();
}

void CPrintOptionsDlg::accept()
{
    const int scope = m_scopes->checkedId();
    // Checked ids start at 0, and -1 means that no button is checked; m_scope then keeps its
    // default, All.
    if (scope >= 0)
        m_scope = static_cast<PrintScope>(scope);
    // An empty sort list has no current entry; the sort field loaded from the settings is then
    // kept.
    if (m_sortBox->currentIndex() >= 0)
        m_selection.sortBy = m_sortBox->currentData().toInt();
    m_header = m_headerEdit->text().toStdString();
    // Stored before the base class closes the dialog, so whoever reacts to its end finds the
    // settings and the getters up to date.
    m_settings.setPrintFields(m_selection);
    QDialog::accept();
}

} // namespace quorvalen::gui
