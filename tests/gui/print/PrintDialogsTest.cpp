// The print options and field dialogs driven by real input: the scope, the sort box from the
// chosen fields, the title rule and what is stored on OK and on Cancel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/settings/MemorySettingsBackend.h"
#include "gui/print/PrintFieldsDlg.h"
#include "gui/print/PrintOptionsDlg.h"

namespace quorvalen::test {
namespace {

using gui::CPrintFieldsDlg;
using gui::CPrintOptionsDlg;
using gui::PrintOptionsContext;

// Drives the print dialogs through their own widgets, found by type and label, and checks the
// result in those widgets and in settings held in memory. A test first stores a field selection or
// passes a context, then opens a dialog and clicks. A click that opens a modal window returns
// after that window closes, so the answer has to be queued with whenModalOpens before the click.
// The settings belong to the fixture, so nothing stored carries over between tests.
QRadioButton* radio(QWidget& dialog, const QString& startsWith)
{
    for (auto* button : dialog.findChildren<QRadioButton*>()) {
        // A prefix is enough because some labels end in the selected name, as in "Print current
        // item (Call Bob)". An ampersand marking the shortcut key counts as part of the text.
        if (button->text().startsWith(startsWith))
            return button;
    }
    return nullptr;
}

void press(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    // The click is delivered synchronously, so the dialog has handled the button when this
    // returns.
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

QStringList sortEntries(QWidget& dialog)
{
    // Keeps the order of the box, so callers compare both the names and their sequence.
    QStringList entries;
    auto* box = dialog.findChild<QComboBox*>();
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// Answers the next modal window that opens (a message box or the field dialog) with run.
void whenModalOpens(std::function<void(QWidget&)> run)
{
    // A zero timer fires once an event loop runs, which here is the loop of the modal window
    // itself. If no modal window is active by then, the assertion leaves the lambda and run is not
    // called.
    QTimer::singleShot(0, [run = std::move(run)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        run(*modal);
    });
}

class PrintDialogs : public ::testing::Test
{
protected:
    // Saves the ids with blank names. The sort box still shows names such as "Priority" for them,
    // so its labels do not come from what is stored here.
    void store(std::vector<std::int32_t> ids, std::int32_t sortBy)
    {
        settings::PrintSelection selection;
        for (auto id : ids)
            selection.fields.push_back({id, ""});
        selection.sortBy = sortBy;
        m_settings.setPrintFields(selection);
    }

    // Declared before m_settings, which is constructed with it; members are initialised in
    // declaration order.
    settings::MemorySettingsBackend m_backend;
    settings::CAppSettings m_settings{m_backend};
};

TEST_F(PrintDialogs, ScopeFollowsTheSelection)
{
    CPrintOptionsDlg none(m_settings, {}, nullptr);
    // Without a context the item choice has another label and is disabled, which leaves "Print
    // all" as the default.
    EXPECT_FALSE(radio(none, QStringLiteral("&Print currently"))->isEnabled());
    EXPECT_TRUE(radio(none, QStringLiteral("Print &all"))->isChecked());

    CPrintOptionsDlg some(m_settings, PrintOptionsContext{"Call Bob", "Work"}, nullptr);
    QRadioButton* item = radio(some, QStringLiteral("Print current item"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Print current item (Call Bob)"));
    EXPECT_TRUE(item->isChecked());
    QRadioButton* group = radio(some, QStringLiteral("Print current group"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(), QStringLiteral("Print current group (Work)"));
    // With a selection the item choice is the default, so clicking the group shows that scope()
    // reports the user's choice and not the initial one.
    QTest::mouseClick(group, Qt::LeftButton);
    press(some, QDialogButtonBox::Ok);
    EXPECT_EQ(some.scope(), gui::PrintScope::Group);
}

// Its caption must not be cut short in the title bar, which also holds the window buttons.
TEST_F(PrintDialogs, OptionsAreWideEnoughForTheirCaption)
{
    CPrintOptionsDlg dialog(m_settings, {}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Qt limits the requested single pixel to the minimum width, so the width read below is that
    // minimum.
    dialog.resize(1, dialog.height()); // as narrow as the user can make it
    const int caption = dialog.fontMetrics().horizontalAdvance(QStringLiteral("Quorvalen - Print Options"));
    // Half the caption's width is added for the window buttons: a caption of 160 pixels needs a
    // dialog of at least 240.
    EXPECT_GE(dialog.width(), caption * 3 / 2) << "caption " << caption;
}

TEST_F(PrintDialogs, SortBoxListsTheStoredFieldsAndShowsTheStoredSort)
{
    // Sorting by id 3, the second of the three entries, tells a restored choice from a box that
    // just shows its first entry.
    store({1, 3, 5}, 3);
    CPrintOptionsDlg dialog(m_settings, {}, nullptr);
    EXPECT_EQ(sortEntries(dialog),
              (QStringList{QStringLiteral("Item Title"), QStringLiteral("Priority"), QStringLiteral("Group")}));
    EXPECT_EQ(dialog.findChild<QComboBox*>()->currentText(), QStringLiteral("Priority"));
}

TEST_F(PrintDialogs, AStoredValueOtherThanOneIsNotChosen)
{
    // Written straight to the backend, because a PrintSelection lists chosen ids and has no place
    // for a raw value of 2.
    m_backend.writeDword("Preferences/Printing", "Print Group", 2);
    CPrintOptionsDlg dialog(m_settings, {}, nullptr);
    EXPECT_FALSE(sortEntries(dialog).contains(QStringLiteral("Group")));
}

TEST_F(PrintDialogs, ChangedFieldsRefillTheSortBoxAndAreStoredOnlyOnOk)
{
    store({0, 1, 2, 3, 4, 5}, 0);
    // Cancel has to come first: it must leave the six stored fields untouched, and the second pass
    // then starts from the same six. After an OK there would be three left to start from.
    for (const bool confirm : {false, true}) {
        CPrintOptionsDlg dialog(m_settings, {}, nullptr);
        whenModalOpens([](QWidget& fieldsDlg) {
            auto* list = fieldsDlg.findChild<QListWidget*>();
            // Rows follow the field ids, so ids 1, 3 and 5 remain, the three entries expected in
            // the sort box below.
            for (int row : {0, 2, 4}) // Due By, Message, Status off
                list->item(row)->setCheckState(Qt::Unchecked);
            press(static_cast<QDialog&>(fieldsDlg), QDialogButtonBox::Ok);
        });
        for (auto* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("&Select Fields..."))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        EXPECT_EQ(sortEntries(dialog),
                  (QStringList{QStringLiteral("Item Title"), QStringLiteral("Priority"), QStringLiteral("Group")}));
        // The stored sort was id 0, which has just been switched off, so the choice falls back to
        // the first remaining entry.
        EXPECT_EQ(dialog.findChild<QComboBox*>()->currentIndex(), 0);
        press(dialog, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        EXPECT_EQ(m_settings.printFields().fields.size(), confirm ? 3U : 6U);
    }
    // The stored value is the field's id and not its index in the box: entry 0 is "Item Title",
    // whose id is 1.
    EXPECT_EQ(m_settings.printFields().sortBy, 1);
}

TEST_F(PrintDialogs, TheTitleCannotBeLeftOut)
{
    CPrintFieldsDlg dialog({{1, "Item Title"}, {3, "Priority"}}, nullptr);
    // Shown without exec(), so the test keeps control and isVisible() can later tell whether OK
    // closed the dialog.
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>();
    EXPECT_EQ(list->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    list->item(1)->setCheckState(Qt::Unchecked);
    QString shown;
    // Capturing by reference works because the click on OK returns after the message box has
    // closed. Accepting the box here is what ends its event loop; otherwise the test would hang.
    whenModalOpens([&](QWidget& box) {
        shown = static_cast<QMessageBox&>(box).text();
        static_cast<QMessageBox&>(box).accept();
    });
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(shown,
              QStringLiteral(
                  "The 'Title' field must always be shown in printouts.\nPlease select this field and try again."));
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is also the result a new dialog starts with, so this shows that it was not
    // accepted, while the visibility check rules out that it was closed.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
} // namespace quorvalen::test
