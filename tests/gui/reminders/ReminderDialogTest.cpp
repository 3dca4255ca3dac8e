/*
 * Builds the reminder dialog from a to-do item, in-memory settings and a fake clock, then presses
 * its buttons and keys and compares the outcome it reports. Where the dialog is not run, a
 * simulated click is handled before the call returns, so outcome() can be read straight after it.
 * Where run() is used, the answer is queued on a zero timer beforehand, because run() returns only
 * once the dialog has been answered. The settings are input and result at once: the snooze
 * position is read from them and checked there afterwards.
 */
#include "gui/reminders/ReminderDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "support/FakeClock.h"

namespace quorvalen::gui {
namespace {

using reminders::DialogResult;

class ReminderDialog : public ::testing::Test
{
protected:
    // The due time is relative to the fake clock at the moment of the call. A negative value such
    // as -60 gives an item that is already a minute overdue.
    model::CToDoItem itemDueIn(Time seconds)
    {
        model::CToDoItem item;
        item.title = "Pay rent";
        item.message = "Transfer to the landlord";
        item.reminder.dueTime = clock.now() + seconds;
        return item;
    }

    // Compares the text with its mnemonic ampersand, so callers pass "&Snooze", not "Snooze".
    // ADD_FAILURE is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    QPushButton* button(CReminderDlg& dialog, const QString& text)
    {
        for (auto* candidate : dialog.findChildren<QPushButton*>()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    // Has to stand before settings, which is constructed from it: members are initialised in the
    // order of declaration.
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    test::FakeClock clock;
};

TEST_F(ReminderDialog, CaptionAndSnoozeListFollowTheDueTime)
{
    CReminderDlg soon(itemDueIn(10 * 60), settings, clock);
    EXPECT_EQ(soon.windowTitle(), QStringLiteral("ToDo - Pay rent"));
    // The six entries an overdue item gets too, and one more at index 6, since five minutes before
    // the start is still ahead.
    ASSERT_EQ(soon.snoozeList()->count(), 7);
    EXPECT_EQ(soon.snoozeList()->itemText(6), QStringLiteral("5 Minutes Before Start"));
    EXPECT_EQ(soon.snoozeList()->currentIndex(), 0); // "MRU Snooze Time" missing: the first entry
}

// Pop-up help covers each time and its caption alike.
TEST_F(ReminderDialog, TimeCaptionsHaveTheHelpOfTheirTimes)
{
    CReminderDlg dialog(itemDueIn(10 * 60), settings, clock);
    const auto* form = dialog.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    QStringList captions;
    for (int row = 0; row < form->rowCount(); ++row) {
        const auto* caption = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
        const QWidget* value = form->itemAt(row, QFormLayout::FieldRole)->widget();
        // The cast gives null for anything but a label, so this must hold before the caption is
        // read.
        ASSERT_NE(caption, nullptr);
        captions << caption->text();
        EXPECT_FALSE(caption->whatsThis().isEmpty()) << caption->text().toStdString();
        EXPECT_EQ(caption->whatsThis(), value->whatsThis());
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Reminder Time:"), QStringLiteral("Current Time:")}));
}

TEST_F(ReminderDialog, SnoozeCountsFromThePressAndRemembersThePosition)
{
    settings.set<settings::Setting::MruSnoozeTime>(3); // "1 Hour"
    CReminderDlg dialog(itemDueIn(3 * 3600), settings, clock);
    // Two minutes pass between opening and pressing. Counted from the opening, the snooze would
    // end 120 seconds earlier than expected below.
    clock.advance(120);
    QTest::mouseClick(button(dialog, QStringLiteral("&Snooze")), Qt::LeftButton);
    EXPECT_EQ(dialog.outcome().result, DialogResult::Snoozed);
    EXPECT_EQ(dialog.outcome().snoozeUntil, clock.now() + 3600);
    EXPECT_EQ(settings.get<settings::Setting::MruSnoozeTime>(), 3);
}

TEST_F(ReminderDialog, RememberedPositionMissingFromTheListSnoozesAsDismiss)
{
    // Seven entries have the positions 0 to 6, so 7 is one past the last and no entry is selected.
    settings.set<settings::Setting::MruSnoozeTime>(7);
    CReminderDlg dialog(itemDueIn(10 * 60), settings, clock); // only one "Before Start" entry
    EXPECT_EQ(dialog.snoozeList()->currentIndex(), -1);
    QTest::mouseClick(button(dialog, QStringLiteral("&Snooze")), Qt::LeftButton);
    EXPECT_EQ(dialog.outcome().result, DialogResult::Dismissed);
}

TEST_F(ReminderDialog, ButtonsReportTheirChoice)
{
    const std::pair<QString, DialogResult> cases[] = {
        {QStringLiteral("&Dismiss"), DialogResult::Dismissed},
        {QStringLiteral("&Modify Item..."), DialogResult::ModifyItem},
        {QStringLiteral("D&elete Item"), DialogResult::DeleteItem},
    };
    for (const auto& [text, result] : cases) {
        CReminderDlg dialog(itemDueIn(-60), settings, clock);
        EXPECT_EQ(dialog.snoozeList()->count(), 6); // already due: no "Before Start" entries
        // Queued now, fired by the event loop inside run(). The text is copied by an init-capture,
        // as C++17 lambdas cannot capture a structured binding directly.
        QTimer::singleShot(0, &dialog, [&, text = text] { QTest::mouseClick(button(dialog, text), Qt::LeftButton); });
        EXPECT_EQ(dialog.run().result, result) << text.toStdString();
    }
}

TEST_F(ReminderDialog, EnterDismissesFromTheMessage)
{
    CReminderDlg dialog(itemDueIn(-60), settings, clock);
    QTimer::singleShot(0, &dialog, [&dialog] {
        QWidget* focused = dialog.focusWidget();
        // inherits() compares the class name, so the header of the edit is not needed here.
        EXPECT_TRUE(focused != nullptr && focused->inherits("QPlainTextEdit"));
        QTest::keyClick(focused != nullptr ? focused : &dialog, Qt::Key_Return);
        dialog.reject(); // never leaves the test waiting, whatever happened
    });
    EXPECT_EQ(dialog.run().result, DialogResult::Dismissed);
    EXPECT_EQ(settings.get<settings::Setting::MruSnoozeTime>(), 0); // nothing snoozed, nothing stored
}

} // namespace
} // namespace quorvalen::gui
