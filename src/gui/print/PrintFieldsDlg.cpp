/*
 * Lets the user tick which fields a printout shows. The constructor makes one row per entry of the
 * field table and ticks those found in the selection it was given. On OK the list is built anew
 * from the rows; until that succeeds selection() still gives the starting list, so Cancel or a
 * refused OK changes nothing. An unticked title is what refuses OK.
 */
#include "gui/print/PrintFieldsDlg.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

#include "core/print/PrintLayout.h"

namespace quorvalen::gui {

// Follows the order of PrintFieldTable, which thereby sets the order of the rows and of the list
// that accept() builds.
std::vector<settings::PrintField> allPrintFields()
{
    std::vector<settings::PrintField> fields;
    for (const auto& info : settings::PrintFieldTable)
        fields.push_back({info.id, std::string(info.label)});
    return fields;
}

CPrintFieldsDlg::CPrintFieldsDlg(const std::vector<settings::PrintField>& selection, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_selection(selection)
{
    setWindowTitle(QStringLiteral("Quorvalen - Print Field Selection"));
    setMinimumWidth(360); // wide enough for the caption
    auto* label = new QLabel(QStringLiteral("Select printable fields:"), this);
    label->setBuddy(m_list);
    for (const auto& field : allPrintFields()) {
        auto* entry = new QListWidgetItem(QString::fromStdString(field.label), m_list);
        // The row carries its field id, so accept() can tell fields apart without comparing
        // labels.
        entry->setData(Qt::UserRole, field.id);
        // Matched by id alone: a stored field whose label differs from the table's is still
        // ticked, and an id that the table lacks gets no row and so drops out on OK.
        const bool chosen = std::any_of(
            selection.begin(), selection.end(), [&](const settings::PrintField& s) { return s.id == field.id; });
        entry->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    m_list->setWhatsThis(QStringLiteral("Check the fields to print. The title is always printed."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintFieldsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrintFieldsDlg::reject);
    auto* layout = new QVBoxLayout(this);
    // Its size follows its content: a fixed size tells the window manager to offer no resize handle.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

void CPrintFieldsDlg::accept()
{
    std::vector<settings::PrintField> chosen;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* entry = m_list->item(row);
        const int id = entry->data(Qt::UserRole).toInt();
        if (entry->checkState() != Qt::Checked) {
            // Returning here keeps the dialog open with its ticks as they are; the partly filled
            // list is thrown away and m_selection is untouched.
            if (id == static_cast<int>(print::PrintFieldId::Title)) {
                QMessageBox::warning(this,
                                     QStringLiteral("Quorvalen"),
                                     QStringLiteral("The 'Title' field must always be shown in printouts.\n"
                                                    "Please select this field and try again."));
                return;
            }
            continue;
        }
        chosen.push_back({id, entry->text().toStdString()});
    }
    m_selection = std::move(chosen);
    QDialog::accept();
}

} // namespace quorvalen::gui
