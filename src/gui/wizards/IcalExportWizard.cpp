/*
 * Copies the items of the account's groups into m_rows when the wizard is built and shows one list
 * row per copy. The custom button runs beginExport, which gathers pointers to the copies behind
 * the selected rows, asks m_chooseFile for a path and has write turn them into iCalendar text on
 * disk. Apart from a cancelled file choice, each outcome is told through m_prompts. The wizard
 * stays open afterwards, so another selection can be exported.
 */
#include "gui/wizards/IcalExportWizard.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizardPage>

#include "core/ical/TaskMapping.h"
#include "core/model/AccountPorts.h"
#include "core/model/ToDoAccount.h"
#include "core/views/TimeFormat.h"
#include "gui/common/ItemIcons.h"
#include "gui/common/QtConvert.h"
#include "gui/wizards/WizardHelp.h"
#include "gui/wizards/WizardTexts.h"
#include "platform/ical/IcsFile.h"

namespace quorvalen::gui {

CIcalExportWizard::CIcalExportWizard(const model::CToDoAccount& account,
                                     model::UserPrompts& prompts,
                                     const Clock& clock,
                                     QWidget* parent)
    : QWizard(parent)
    , m_account(account)
    , m_prompts(prompts)
    , m_clock(clock)
{
    setWindowTitle(tr("Quorvalen - iCalendar Export Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setOption(QWizard::NoCancelButton);
    setOption(QWizard::HaveCustomButton1);
    setButtonText(QWizard::CustomButton1, tr("&Begin Export"));
    setButtonText(QWizard::FinishButton, tr("&Done"));
    setWizardButtons(*this, WizardHelpButton::Hidden);
    button(QWizard::CustomButton1)->setObjectName(QStringLiteral("beginExport"));
    connect(this, &QWizard::customButtonClicked, this, [this] { beginExport(); });

    auto* page = new QWizardPage(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wizard::stepLabel(tr("Step 1: Select the items to export"), page));
    m_list = new QTreeWidget(page);
    m_list->setObjectName(QStringLiteral("itemList"));
    m_list->setHeaderLabels({tr("Title"), tr("Group"), tr("Due By"), tr("Priority")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->resizeSection(0, 200);
    m_list->header()->resizeSection(2, 160);
    layout->addWidget(m_list, 1);
    layout->addWidget(wizard::stepLabel(tr("Step 2: Press \"Begin Export\" and choose the file"), page));
    addPage(page);

    for (const model::CToDoGroup& group : m_account.groups()) {
        for (const model::CToDoItem& item : group.items()) {
            // The item is stored by value, so an export writes it as it stood when the wizard was
            // built, not as the account holds it later.
            m_rows.push_back({group.name(), item});
        }
    }
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const Row& row = m_rows[index];
        auto* entry = new QTreeWidgetItem(m_list);
        entry->setIcon(0, doneCircle(row.item.done));
        entry->setText(0, toQString(row.item.title));
        entry->setText(1, toQString(row.group));
        if (row.item.hasDueDate()) {
            entry->setText(2, toQString(views::formatLocalTime(row.item.reminder.dueTime, views::DueByFormat)));
        }
        entry->setText(3, toQString(model::priorityText(row.item.priority)));
        // Ties the list row to its entry in m_rows; beginExport reads the number back instead of
        // relying on the row's position in the list.
        entry->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(index)));
    }

    // The default chooser; setFileChooser can replace it, and then the replacement alone decides
    // the path, including its suffix.
    m_chooseFile = [this] {
        QString path = QFileDialog::getSaveFileName(
            this, tr("Export Items"), QStringLiteral("tasks.ics"), tr("iCalendar files (*.ics);;All files (*)"));
        // A cancelled dialog gives an empty path, which must stay empty for beginExport to stop. A
        // name without a suffix gets one: "tasks" becomes "tasks.ics", while "tasks.txt" is kept.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
            path += QStringLiteral(".ics");
        }
        return path;
    };
    resize(620, 480);
}

void CIcalExportWizard::beginExport()
{
    std::vector<const Row*> chosen;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* entry = m_list->topLevelItem(row);
        if (entry->isSelected()) {
            // These pointers stay good while the file dialog runs because m_rows is filled only in
            // the constructor; adding to it later could move its elements.
            chosen.push_back(&m_rows.at(static_cast<std::size_t>(entry->data(0, Qt::UserRole).toULongLong())));
        }
    }
    if (chosen.empty()) {
        m_prompts.inform(wizard::ExportNothingSelected, model::MessageIcon::Warning);
        return;
    }
    const QString path = m_chooseFile();
    if (path.isEmpty()) {
        return;
    }
    if (!write(path, chosen)) {
        m_prompts.inform(wizard::ExportFailed, model::MessageIcon::Warning);
        return;
    }
    m_prompts.inform(toStdString(wizard::withCount(wizard::ExportedItems, static_cast<qsizetype>(chosen.size()))),
                     model::MessageIcon::Information);
}

bool CIcalExportWizard::write(const QString& path, const std::vector<const Row*>& rows) const
{
    const std::string account = m_account.accountName();
    // Read once, so all the items of one export are given the same time.
    const Time now = m_clock.now();
    std::vector<ical::VTodo> todos;
    todos.reserve(rows.size());
    for (const Row* row : rows) {
        todos.push_back(ical::todoFromItem(account, row->group, row->item, now));
    }
    const std::string text = ical::writeIcs(todos);
    // Written beside the target and renamed over it, so a failed write never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // A short or failed write skips commit, and QSaveFile then drops its temporary file and leaves
    // an existing target as it was. The order matters: commit is what puts the new file in place,
    // and it can fail too.
    return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size())
           && file.commit();
}

} // namespace quorvalen::gui
