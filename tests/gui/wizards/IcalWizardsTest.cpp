// The iCalendar wizards driven by clicks: listing a file's tasks, importing the selected ones into
// a group, exporting the selected items, and the messages when nothing is selected or a file fails.

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "gui/common/GroupCombo.h"
#include "gui/wizards/IcalExportWizard.h"
#include "gui/wizards/IcalImportWizard.h"
#include "gui/wizards/WizardHelp.h"
#include "platform/ical/IcsFile.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::test {
namespace {

using gui::CIcalExportWizard;
using gui::CIcalImportWizard;
using namespace Qt::Literals::StringLiterals;
using namespace std::string_literals;

// Opens a small account for each test, builds an import or export wizard on it and works the
// wizard by finding child widgets by object name and sending them mouse and key events. File names
// come from a callback the test sets, and messages are collected in the fixture's prompts, so
// nothing waits for a person. Tests that click show the wizard first, because a click on a row
// needs widgets that are laid out. Results are read from the account, the row lists, the collected
// messages and, for an export, the written file.
class IcalWizardsTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        // The tests count on this content: one item in Errands and two in Work. Only the milk item
        // has a priority, a due time and a reminder, and only the report is done, which lets the
        // export test tell the items apart. Ids repeat between groups.
        makeAccount(
            "Home",
            {{"Errands", {ItemBuilder().id(1).title("Buy milk").priority(3).due(1599868800).reminder()}},
             {"Work", {ItemBuilder().id(1).title("Report, weekly").done(), ItemBuilder().id(2).title("Call")}}});
        // A fatal failure in SetUp keeps the test body from running, so no test meets an account
        // that did not open.
        ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    }

    template <typename Wizard>
    static QTreeWidget* list(Wizard& wizard, const QString& name)
    {
        return wizard.template findChild<QTreeWidget*>(name);
    }

    // Rows count from 0 in the order shown. The Control key makes each click toggle its row and
    // leave the others alone, so {0, 2} ends with both rows selected; a row that was already
    // selected would be cleared.
    static void select(QTreeWidget* list, std::initializer_list<int> rows)
    {
        for (const int row : rows) {
            const QRect rect = list->visualItemRect(list->topLevelItem(row));
            // Item rectangles are in viewport coordinates, so the click goes to the viewport and
            // not to the tree widget itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
        }
    }

    static void click(QWizard& wizard, const QString& name)
    {
        QTest::mouseClick(wizard.findChild<QAbstractButton*>(name), Qt::LeftButton);
    }

    // The group must exist, since the result of the lookup is dereferenced at once.
    [[nodiscard]] std::vector<std::string> titles(const std::string& group) const
    {
        std::vector<std::string> out;
        for (const model::CToDoItem& item : account->group(group)->items()) {
            out.push_back(item.title);
        }
        return out;
    }
};

TEST_F(IcalWizardsTest, TheGroupListIsSortedStartsAtTheSelectedGroupAndCutsLongNamesShort)
{
    // 201 characters, far more than the combo box is expected to show.
    const std::string longName = "a" + std::string(200, 'x');
    ASSERT_TRUE(account->addGroup(longName));
    ASSERT_TRUE(account->addGroup("beta"));
    // The group is stored as "Work"; the different case here checks that the starting group is
    // found regardless of case.
    CIcalImportWizard wizard(*account, prompts, "WORK");
    auto* groups = wizard.findChild<QComboBox*>(u"groupCombo"_s);
    QStringList shown;
    for (int i = 0; i < groups->count(); ++i) {
        shown << groups->itemText(i).left(2);
    }
    // Sorting ignores case: by character code "Errands" and "Work" would come before "ax" and
    // "beta".
    EXPECT_EQ(shown, (QStringList{u"ax"_s, u"be"_s, u"Er"_s, u"Wo"_s}));
    EXPECT_EQ(groups->currentText(), u"Work"_s);
    EXPECT_LT(groups->itemText(0).size(), 60);
    // The full name stays within reach as the tool tip of the shortened entry.
    EXPECT_EQ(groups->itemData(0, Qt::ToolTipRole).toString().toStdString(), longName);
    EXPECT_LT(groups->sizeHint().width(), 600);
    // The stored name is what an import goes to.
    groups->setCurrentIndex(0);
    EXPECT_EQ(gui::chosenGroup(*groups), longName);
}

TEST_F(IcalWizardsTest, ImportsTheSelectedTasksIntoTheChosenGroup)
{
    CIcalImportWizard wizard(*account, prompts, "Errands");
    wizard.setFileChooser([] { return QStringLiteral(QUORVALEN_ICAL_DATA "/desktop_calendar.ics"); });
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    click(wizard, u"chooseFile"_s);
    QTreeWidget* tasks = list(wizard, u"taskList"_s);
    ASSERT_EQ(tasks->topLevelItemCount(), 2);
    EXPECT_EQ(tasks->topLevelItem(0)->text(1), u"08:00 AM, Saturday, July 04, 2026"_s);
    EXPECT_EQ(tasks->topLevelItem(1)->text(0), u"Steuererklärung"_s);
    EXPECT_FALSE(tasks->topLevelItem(0)->icon(0).isNull());

    // Nothing is selected yet, so this click must end in a warning.
    click(wizard, u"beginImport"_s);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(
        prompts.messages.back(),
        std::pair("Before importing you must select some tasks to import in Step 1"s, model::MessageIcon::Warning));
    EXPECT_EQ(titles("Work").size(), 2U);

    // The wizard started at Errands; choosing Work now shows that the import follows the combo box
    // and not the group it was built with.
    wizard.findChild<QComboBox*>(u"groupCombo"_s)->setCurrentText(u"Work"_s);
    select(tasks, {1});
    click(wizard, u"beginImport"_s);
    EXPECT_EQ(prompts.messages.back(),
              std::pair("Quorvalen has imported 1 task(s) successfully."s, model::MessageIcon::Information));
    // The imported task goes after the items the group already had.
    EXPECT_EQ(titles("Work"), (std::vector<std::string>{"Report, weekly", "Call", "Steuererklärung"}));
    EXPECT_TRUE(account->group("Work")->items().back().done);
    ASSERT_EQ(tasks->topLevelItemCount(), 1) << "an imported task is not offered again";
    // The row left over is the one that was at index 0, as only row 1 was imported.
    EXPECT_EQ(tasks->topLevelItem(0)->text(0).left(5), u"Äpfel"_s);
}

TEST_F(IcalWizardsTest, TheSummaryCountsTasksWhoseTimeZoneIsNotKnown)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"zones.ics"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first task names a zone that does not exist, the second gives its time in UTC with a
    // trailing Z. Only the first may count as unknown.
    file.write("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:Mars\r\nDUE;TZID=Olympus/Mons:20260704T100000\r\n"
               "END:VTODO\r\nBEGIN:VTODO\r\nSUMMARY:Earth\r\nDUE:20260704T080000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    // Closing writes out what QFile still buffers, so the wizard reads the complete file.
    file.close();
    CIcalImportWizard wizard(*account, prompts, "");
    wizard.setFileChooser([&path] { return path; });
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    click(wizard, u"chooseFile"_s);
    QTreeWidget* tasks = list(wizard, u"taskList"_s);
    ASSERT_EQ(tasks->topLevelItemCount(), 2);
    EXPECT_EQ(tasks->topLevelItem(0)->text(1), u"10:00 AM, Saturday, July 04, 2026"_s) << "the wall-clock time";
    select(tasks, {0, 1});
    click(wizard, u"beginImport"_s);
    ASSERT_FALSE(prompts.messages.empty());
    // Both tasks are imported: an unknown zone adds a sentence to the summary but does not hold
    // the task back.
    EXPECT_EQ(prompts.messages.back().first,
              "Quorvalen has imported 2 task(s) successfully. 1 of them named a time zone that is not known; their "
              "times were taken as local time.");
}

TEST_F(IcalWizardsTest, HelpButtonAndF1OpenTheWizardsTopicOnlyWithHelpPages)
{
    // Factories rather than finished wizards, because each kind is built twice below: once without
    // help pages and once with them.
    const std::vector<std::function<std::unique_ptr<QWizard>()>> wizards = {
        [this] { return std::make_unique<CIcalImportWizard>(*account, prompts, ""); },
        [this] {
            return std::make_unique<CIcalExportWizard>(*account, prompts, clock);
        }};
    for (const auto& make : wizards) {
        const std::unique_ptr<QWizard> without = make();
        // An empty function stands for missing help pages; the Help button must then stay hidden.
        gui::offerWizardHelp(*without, {});
        without->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(without.get()));
        EXPECT_FALSE(without->button(QWizard::HelpButton)->isVisible());

        // Declared before the wizard whose callback refers to it, so it is destroyed after that
        // wizard.
        std::vector<int> topics;
        const std::unique_ptr<QWizard> wizard = make();
        SCOPED_TRACE(wizard->windowTitle().toStdString());
        gui::offerWizardHelp(*wizard, [&topics](int topic) { topics.push_back(topic); });
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        QAbstractButton* help = wizard->button(QWizard::HelpButton);
        ASSERT_TRUE(help->isVisible());
        QTest::mouseClick(help, Qt::LeftButton);
        QTest::keyClick(wizard.get(), Qt::Key_F1);
        // One entry comes from the button and one from F1; both wizards share the same topic.
        EXPECT_EQ(topics, (std::vector<int>{gui::help::IcalWizards, gui::help::IcalWizards}));
    }
}

TEST_F(IcalWizardsTest, AFileThatIsNotACalendarIsReported)
{
    const std::string path = dataDir.file("notes.ics");
    std::ofstream(path) << "just some notes\n";
    CIcalImportWizard wizard(*account, prompts, "");
    // Loads directly, without the chooser or a click, so this wizard need not be shown.
    wizard.loadFile(QString::fromStdString(path));
    EXPECT_EQ(list(wizard, u"taskList"_s)->topLevelItemCount(), 0);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages.back().second, model::MessageIcon::Warning);
    EXPECT_NE(prompts.messages.back().first.find("notes.ics"), std::string::npos);
}

TEST_F(IcalWizardsTest, ExportsTheSelectedItems)
{
    const std::string path = dataDir.file("out.ics");
    QString chosen = QString::fromStdString(path);
    CIcalExportWizard wizard(*account, prompts, clock);
    // The chooser captures by reference, so changing the variable later sends the next export to
    // another path.
    wizard.setFileChooser([&chosen] { return chosen; });
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    QTreeWidget* items = list(wizard, u"itemList"_s);
    ASSERT_EQ(items->topLevelItemCount(), 3);
    // Errands has a single item, so row 2 is "Buy milk" and rows 0 and 1 belong to Work.
    EXPECT_EQ(items->topLevelItem(2)->text(1), u"Errands"_s);

    click(wizard, u"beginExport"_s);
    EXPECT_EQ(prompts.messages.back(),
              std::pair("Before exporting you must select one or more items in Step 1"s, model::MessageIcon::Warning));

    select(items, {0, 2});
    click(wizard, u"beginExport"_s);
    EXPECT_EQ(prompts.messages.back(),
              std::pair("Quorvalen exported 2 items successfully."s, model::MessageIcon::Information));
    std::ifstream in(path, std::ios::binary);
    // Reading the file back with the program's own parser checks the content without depending on
    // its exact text.
    const ical::IcsReadResult read =
        ical::readIcs(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ASSERT_EQ(read.todos.size(), 2U);
    // The tasks follow the row order: row 0 is the finished report, row 2 the milk item.
    EXPECT_TRUE(read.todos[0].completed);
    EXPECT_EQ(read.todos[1].summary, "Buy milk");
    // The item's priority 3 is written as 1 on the iCalendar scale.
    EXPECT_EQ(read.todos[1].priority, 1);
    EXPECT_TRUE(read.todos[1].alarm);

    // The folder does not exist, so the file cannot be created. The two rows are still selected,
    // otherwise the message about selecting items would appear instead.
    chosen = QString::fromStdString(dataDir.file("missing-folder/out.ics"));
    click(wizard, u"beginExport"_s);
    EXPECT_EQ(
        prompts.messages.back(),
        std::pair("Quorvalen was unable to export these items to the iCalendar file"s, model::MessageIcon::Warning));
}

} // namespace
} // namespace quorvalen::test
