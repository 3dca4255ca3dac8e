/*
 * Reads tasks from an iCalendar file into m_todos, lists them, and adds the selected ones to a
 * group of the account. The choose button leads through chooseFile to loadFile, which replaces
 * whatever was loaded before; the custom button runs beginImport on the current list. List rows,
 * m_todos and m_localTimeFallbacks are joined by the task's index, so the three have to be cleared
 * and filled together. Imported rows leave the list while the others remain, so a second import
 * can send those to another group.
 */
#include "gui/wizards/IcalImportWizard.h"

#include <algorithm>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizardPage>

#include "core/ical/TaskMapping.h"
#include "core/model/AccountPorts.h"
#include "core/model/ToDoAccount.h"
#include "core/views/TimeFormat.h"
#include "gui/common/GroupCombo.h"
#include "gui/common/ItemIcons.h"
#include "gui/common/QtConvert.h"
#include "gui/wizards/WizardHelp.h"
#include "gui/wizards/WizardTexts.h"
#include "platform/ical/IcsFile.h"

namespace quorvalen::gui {

namespace {

constexpr std::string_view DueFormat = "%I:%M %p, %A, %B %d, %Y";

} // namespace

CIcalImportWizard::CIcalImportWizard(model::CToDoAccount& account,
                                     model::UserPrompts& prompts,
                                     const std::string& selectedGroup,
                                     QWidget* parent)
    : QWizard(parent)
    , m_account(account)
    , m_prompts(prompts)
{
    setWindowTitle(tr("Quorvalen - iCalendar Import Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setOption(QWizard::NoCancelButton);
    setOption(QWizard::HaveCustomButton1);
    setButtonText(QWizard::CustomButton1, tr("&Begin Import"));
    setButtonText(QWizard::FinishButton, tr("&Done"));
    setWizardButtons(*this, WizardHelpButton::Hidden);
    button(QWizard::CustomButton1)->setObjectName(QStringLiteral("beginImport"));
    connect(this, &QWizard::customButtonClicked, this, [this] { beginImport(); });

    auto* page = new QWizardPage(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wizard::stepLabel(tr("Step 1: Choose an iCalendar file and select the tasks to import"), page));
    auto* choose = new QPushButton(tr("&Choose File..."), page);
    choose->setObjectName(QStringLiteral("chooseFile"));
    connect(choose, &QPushButton::clicked, this, [this] { chooseFile(); });
    layout->addWidget(choose, 0, Qt::AlignLeft);
    m_list = new QTreeWidget(page);
    m_list->setObjectName(QStringLiteral("taskList"));
    m_list->setHeaderLabels({tr("Subject"), tr("Due Date")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->resizeSection(0, 330);
    layout->addWidget(m_list, 1);
    layout->addWidget(wizard::stepLabel(tr("Step 2: Choose the group to add them to"), page));
    m_groups = new QComboBox(page);
    m_groups->setObjectName(QStringLiteral("groupCombo"));
    const std::vector<std::string> names = m_account.groupNames();
    // With no group selected the first name is asked for; with no groups at all the empty
    // selectedGroup is passed on, so front is never called on an empty list.
    fillGroupCombo(*m_groups, names, selectedGroup.empty() && !names.empty() ? names.front() : selectedGroup);
    // A group was asked for but the box ended up with no current entry: fall back to the first
    // one, if there is one.
    if (m_groups->currentIndex() < 0 && m_groups->count() > 0) {
        m_groups->setCurrentIndex(0);
    }
    layout->addWidget(m_groups);
    layout->addWidget(wizard::stepLabel(tr("Step 3: Press \"Begin Import\""), page));
    addPage(page);

    m_chooseFile = [this] {
        return QFileDialog::getOpenFileName(
            this, tr("Import Tasks"), QString(), tr("iCalendar files (*.ics);;All files (*)"));
    };
    resize(680, 480);
}

void CIcalImportWizard::chooseFile()
{
    const QString path = m_chooseFile();
    if (!path.isEmpty()) {
        loadFile(path);
    }
}

void CIcalImportWizard::loadFile(const QString& path)
{
    // Cleared before the file is opened, so a file that fails to load leaves an empty list rather
    // than tasks of the previous file.
    m_list->clear();
    m_todos.clear();
    m_localTimeFallbacks.clear();
    const std::string name = toStdString(QFileInfo(path).fileName());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompts.inform("The file " + name + " could not be read.", model::MessageIcon::Warning);
        return;
    }
    // One byte more than allowed tells a file that is too large from one that fits.
    const QByteArray bytes = file.read(static_cast<qint64>(ical::MaxIcsBytes) + 1);
    ical::IcsReadResult read =
        ical::readIcs(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!read.ok()) {
        m_prompts.inform("The file " + name + " cannot be imported: " + read.error, model::MessageIcon::Warning);
        return;
    }
    m_todos = std::move(read.todos);
    m_localTimeFallbacks = std::move(read.localTimeFallbacks);
    const QIcon picture = itemIcon(views::ItemIcon::Plain);
    for (std::size_t index = 0; index < m_todos.size(); ++index) {
        const ical::VTodo& todo = m_todos[index];
        auto* row = new QTreeWidgetItem(m_list);
        row->setIcon(0, picture);
        row->setText(0, toQString(todo.summary));
        // A task without a due date keeps an empty cell in this column.
        if (todo.due) {
            row->setText(1, toQString(views::formatLocalTime(*todo.due, DueFormat)));
        }
        // The index into m_todos, which stays valid after rows are deleted because beginImport
        // never removes anything from m_todos itself.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(index)));
    }
}

void CIcalImportWizard::beginImport()
{
    const std::string group = chosenGroup(*m_groups).value_or(std::string());
    std::vector<QTreeWidgetItem*> added;
    // Opened before the first addItem and held until the function returns, so all the additions of
    // one import fall within the same scope.
    const model::CToDoAccount::EditScope step(m_account, model::editnames::ImportItems);
    qsizetype localTimes = 0;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        if (!item->isSelected()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong());
        // An answer of 0 means the item was not added: its row stays in the list and is left out
        // of the counts.
        if (m_account.addItem(group, ical::newItemFromTodo(m_todos.at(index), m_account.makeItem())) != 0) {
            added.push_back(item);
            // Adds how often this task's index occurs among the fallbacks of the file. With
            // fallbacks 1 and 4 and tasks 1 and 3 added, localTimes ends at 1, as task 4 was not
            // imported.
            localTimes += std::count(m_localTimeFallbacks.begin(), m_localTimeFallbacks.end(), index);
        }
    }
    if (added.empty()) {
        m_prompts.inform(wizard::ImportNothingSelected, model::MessageIcon::Warning);
        return;
    }
    // Deleting a QTreeWidgetItem takes it out of the list and shifts the rows below it, so this
    // waits until the loop over row numbers is done. Deleted inside that loop, row 2 would make
    // the old row 3 the new row 2, and the loop would step over it. With the rows gone, the same
    // tasks cannot be imported twice from one load.
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        delete *it;
    }
    // Only the size of added is used from here on; the pointers in it are already dangling.
    QString summary = wizard::withCount(wizard::ImportedTasks, static_cast<qsizetype>(added.size()));
    if (localTimes > 0) {
        summary += u' ' + wizard::withCount(wizard::ImportedInLocalTime, localTimes);
    }
    m_prompts.inform(toStdString(summary), model::MessageIcon::Information);
}

} // namespace quorvalen::gui
