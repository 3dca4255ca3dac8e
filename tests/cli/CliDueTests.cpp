// due: the coming firings of an account's reminders, read without changing or locking anything.

#include <ctime>

#include <QDateTime>

#include "CliRunner.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"
#include "platform/FileAccountLock.h"

namespace quorvalen::cli::test {
namespace {

using namespace Qt::Literals::StringLiterals;

model::CToDoItem reminderItem(const std::string& title, Time due, TimeSpan lead, model::RepeatKind repeat)
{
    model::CToDoItem item;
    item.title = title;
    item.reminder.dueTime = due;
    item.reminder.lead = lead;
    item.reminder.repeat = static_cast<std::int32_t>(repeat);
    item.reminder.enabled = true;
    // A firing also mails and shows the note; neither may reach the files.
    item.reminder.email = true;
    item.reminder.showNote = true;
    return item;
}

TEST_F(CliTest, DueListsTheComingFiringsAndChangesNothing)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    EXPECT_EQ(ok({u"due"_s, u"A"_s, u"--until"_s, u"2030-01-01 00:00"_s}),
              "No reminders are due by 2030-01-01 00:00.\n");

    const Time before = QDateTime::currentSecsSinceEpoch();
    const Time minute = before / 60 * 60;
    model::CToDoGroup group("Reminders");
    group.addItem(reminderItem("Call the bank", minute + 3600, 15 * 60, model::RepeatKind::None));
    group.addItem(reminderItem("Water plants", minute - 86400 + 120, 0, model::RepeatKind::Day));
    ASSERT_TRUE(group.save(accountFolder(u"A"_s), model::CurrentFormatTag));
    const std::map<QString, QByteArray> files = accountFiles(u"A"_s);
    // The desktop program holding the account does not keep due from reading it.
    platform::FileAccountLock desktop;
    ASSERT_TRUE(desktop.acquire(accountFolder(u"A"_s)));

    const std::string out = ok({u"due"_s, u"A"_s, u"--until"_s, QString::fromStdString(shown(minute + 86400))});
    const Time after = QDateTime::currentSecsSinceEpoch();
    // The daily reminder catches up at once, then at its moment today; the one-time reminder fires
    // 15 minutes before it is due and ends; tomorrow's daily firing lies beyond --until.
    const std::string header = "Fires             Group      Id  Title          Due               Next\n";
    ASSERT_GT(out.size(), header.size() + 16);
    const std::string firstCheck = out.substr(header.size(), 16);
    EXPECT_TRUE(firstCheck == shown(before) || firstCheck == shown(after)) << firstCheck;
    EXPECT_EQ(out,
              header + firstCheck + "  Reminders  2   Water plants   " + shown(minute - 86400 + 120) + "  "
                  + shown(minute + 120) + "\n" + shown(minute + 120) + "  Reminders  2   Water plants   "
                  + shown(minute + 120) + "  " + shown(minute + 86400 + 120) + "\n" + shown(minute + 2700)
                  + "  Reminders  1   Call the bank  " + shown(minute + 3600) + "\n");
    EXPECT_EQ(accountFiles(u"A"_s), files);

    for (const QString& until : {u"2024-02-30 10:00"_s, u"tomorrow"_s}) {
        const CliResult refused = run({u"due"_s, u"A"_s, u"--until"_s, until});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(refused.err.find("--until must be"), std::string::npos) << refused.err;
        EXPECT_EQ(refused.out, "");
    }
    EXPECT_EQ(run({u"items"_s, u"A"_s, u"--until"_s, u"2030-01-01 00:00"_s}).exitCode, 2);
    EXPECT_EQ(run({u"due"_s, u"Nope"_s}).exitCode, 1);
}

} // namespace
} // namespace quorvalen::cli::test
