// Accounts, groups and items through the command line, its exit codes and messages, the account
// lock and the desktop program's settings.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include "CliRunner.h"
#include "core/base/FileIo.h"
#include "core/model/AccountFile.h"
#include "core/model/DamagedGroups.h"
#include "core/model/FormatTags.h"
#include "core/model/Messages.h"
#include "core/model/ToDoGroup.h"
#include "platform/FileAccountLock.h"

namespace quorvalen::cli::test {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace messages = model::messages;

// An unreadable file and an empty one both come back as an empty array, so callers compare
// contents without handling an error.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(CliTest, ManagesGroupsAndItemsAcrossRuns)
{
    ok({u"account"_s, u"new"_s, u"Home"_s});
    EXPECT_EQ(ok({u"accounts"_s}), "Home\n");
    // A new account already holds the group Things To Do, so it stays in the listings below next
    // to the groups the test makes.
    EXPECT_EQ(ok({u"groups"_s, u"Home"_s}), "Things To Do\n");
    ok({u"group"_s, u"add"_s, u"Home"_s, u"Work"_s});
    EXPECT_EQ(ok({u"add"_s,
                  u"Home"_s,
                  u"Work"_s,
                  u"--title"_s,
                  u"Pay rent"_s,
                  u"--due"_s,
                  u"2024-03-05 14:30"_s,
                  u"--priority"_s,
                  u"high"_s}),
              "1\n");
    // Group names ignore case; columns are aligned by characters, not bytes.
    EXPECT_EQ(ok({u"add"_s, u"Home"_s, u"work"_s, u"--title"_s, u"Call Ænne"_s, u"--message"_s, u"car"_s}), "2\n");
    ok({u"done"_s, u"Home"_s, u"Work"_s, u"1"_s});
    // The Title column is as wide as its longest title plus two spaces: "Call Ænne" has 9
    // characters but 10 bytes in UTF-8, and a width counted in bytes would push Due one place to
    // the right. An item without a due time keeps 16 blanks there, the length of a date and time.
    EXPECT_EQ(ok({u"items"_s, u"Home"_s, u"Work"_s}),
              "Group  Id  Title      Due               Priority  Done\n"
              "Work   1   Pay rent   2024-03-05 14:30  High      Yes\n"
              "Work   2   Call Ænne                    None      No\n");

    ok({u"undone"_s, u"Home"_s, u"Work"_s, u"1"_s});
    ok({u"delete"_s, u"Home"_s, u"Work"_s, u"2"_s});
    EXPECT_EQ(ok({u"items"_s, u"Home"_s, u"Work"_s}),
              "Group  Id  Title     Due               Priority  Done\n"
              "Work   1   Pay rent  2024-03-05 14:30  High      No\n");

    ok({u"group"_s, u"rename"_s, u"Home"_s, u"Work"_s, u"Office"_s});
    EXPECT_EQ(ok({u"groups"_s, u"Home"_s}), "Office\nThings To Do\n");
    std::map<QString, QByteArray> files = groupFiles(u"Home"_s);
    // Two files for two groups: had the rename written Office.grp and left Work.grp behind, there
    // would be three.
    ASSERT_EQ(files.size(), 2U);
    EXPECT_TRUE(files.contains(u"Office.grp"_s));

    ok({u"group"_s, u"remove"_s, u"Home"_s, u"Office"_s});
    EXPECT_EQ(ok({u"groups"_s, u"Home"_s}), "Things To Do\n");
    EXPECT_EQ(groupFiles(u"Home"_s).size(), 1U);
}

// One command line that must fail. The exit code is 1 when a well-formed command cannot be carried
// out and 2 when the command line itself is wrong; the message need only be a part of the error
// text.
struct RefusedCase
{
    QStringList args;
    int exitCode;
    std::string message;
};

TEST_F(CliTest, RefusedCommandsSayWhyAndChangeNothing)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    // One snapshot serves the whole table: the commands run one after another on this account, and
    // a change made by any of them would show in the comparison after the loop.
    const std::map<QString, QByteArray> before = accountFiles(u"A"_s);
    const QString group = u"Things To Do"_s;
    // Close cases tell the two exit codes apart: id 99 is a valid id that matches no item and
    // gives 1, while id 0 is refused as an argument and gives 2. A title of blanks counts as
    // missing (2), but a group name of blanks is an unusable name (1). "things to do" clashes with
    // Things To Do because group names ignore case, and 2024-02-30 has the right form but is no
    // real day.
    const std::vector<RefusedCase> cases{
        {{u"groups"_s, u"Nope"_s}, 1, "There is no account named \"Nope\"."},
        {{u"group"_s, u"add"_s, u"A"_s, u"things to do"_s}, 1, std::string(messages::GroupNameUsed)},
        {{u"group"_s, u"add"_s, u"A"_s, u"../evil"_s}, 1, std::string(messages::UnusableName)},
        {{u"group"_s, u"rename"_s, u"A"_s, group, u"a/b"_s}, 1, std::string(messages::UnusableName)},
        {{u"account"_s, u"new"_s, u"../x"_s}, 1, std::string(messages::UnusableName)},
        {{u"items"_s, u".."_s}, 1, std::string(messages::UnusableName)},
        {{u"account"_s, u"new"_s, u"A"_s}, 1, "There is already an account or folder named \"A\"."},
        {{u"group"_s, u"remove"_s, u"A"_s, u"Nope"_s}, 1, "There is no group named \"Nope\" in account \"A\"."},
        {{u"items"_s, u"A"_s, u"Nope"_s}, 1, "There is no group named \"Nope\""},
        {{u"add"_s, u"A"_s, u"Nope"_s, u"--title"_s, u"x"_s}, 1, "There is no group named \"Nope\""},
        {{u"done"_s, u"A"_s, group, u"99"_s}, 1, "Group \"Things To Do\" has no item with id 99."},
        {{u"add"_s, u"A"_s, group}, 2, "add needs a title"},
        {{u"add"_s, u"A"_s, group, u"--title"_s, u"   "_s}, 2, "add needs a title"},
        {{u"group"_s, u"add"_s, u"A"_s, u"   "_s}, 1, std::string(messages::UnusableName)},
        {{u"group"_s, u"rename"_s, u"A"_s, group, u" "_s}, 1, std::string(messages::UnusableName)},
        {{u"add"_s, u"A"_s, group, u"--title"_s, u"x"_s, u"--due"_s, u"2024-02-30 10:00"_s}, 2, "--due must be"},
        {{u"add"_s, u"A"_s, group, u"--title"_s, u"x"_s, u"--due"_s, u"2024-03-05"_s}, 2, "--due must be"},
        {{u"add"_s, u"A"_s, group, u"--title"_s, u"x"_s, u"--priority"_s, u"urgent"_s}, 2, "--priority must be"},
        {{u"delete"_s, u"A"_s, group, u"0"_s}, 2, "the item id must be"},
        {{u"undone"_s, u"A"_s, group, u"1"_s, u"--remove-reminder"_s}, 2, "cannot be used with 'undone'"},
        {{u"groups"_s, u"A"_s, u"--title"_s, u"x"_s}, 2, "--title cannot be used with 'groups'"},
        {{u"groups"_s}, 2, "Usage: quorvalen-cli groups ACCOUNT"},
        {{u"import"_s, u"A"_s, u"/nonexistent/a.json"_s}, 1, "The file \"/nonexistent/a.json\" could not be read"},
        {{u"frobnicate"_s}, 2, "unknown command 'frobnicate'"},
        {{u"group"_s, u"move"_s, u"A"_s}, 2, "unknown command 'group move'"},
        {{u"--bogus"_s}, 2, "Unknown option 'bogus'"},
    };
    for (const RefusedCase& refused : cases) {
        SCOPED_TRACE(refused.args.join(u' ').toStdString());
        const CliResult result = run(refused.args);
        EXPECT_EQ(result.exitCode, refused.exitCode);
        EXPECT_NE(result.err.find(refused.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(accountFiles(u"A"_s), before);
    // No refused command may leave a new file or folder beside the account, not even an empty one
    // for a name such as Nope.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"A"_s});
}

TEST_F(CliTest, ShowsHelpAndVersion)
{
    EXPECT_EQ(ok({u"--version"_s}), "quorvalen-cli " QUORVALEN_VERSION "\n");
    EXPECT_NE(ok({u"--help"_s}).find("import ACCOUNT FILE"), std::string::npos);
}

// An account in the earlier layout is rewritten by any save, so a read-only command that saved
// would show in the files.
TEST_F(CliTest, ReadingCommandsNeverSave)
{
    ok({u"account"_s, u"new"_s, u"Old"_s});
    const std::string folder = accountFolder(u"Old"_s);
    model::CToDoGroup group("Errands");
    model::CToDoItem item;
    item.title = "Post office";
    group.addItem(item);
    ASSERT_TRUE(group.save(folder, model::EarlierFormatTag));
    // Creating the account made this group file. With it gone Errands is the one group left, as
    // the listing below expects.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(folder) + u"/Things To Do.grp"_s));
    ASSERT_TRUE(writeFileAtomically(folder + "/Old.acf", model::accountFileBytes(model::EarlierFormatTag, folder)));
    const std::map<QString, QByteArray> before = accountFiles(u"Old"_s);

    EXPECT_EQ(ok({u"groups"_s, u"Old"_s}), "Errands\n");
    EXPECT_NE(ok({u"items"_s, u"Old"_s}).find("Post office"), std::string::npos);
    EXPECT_NE(ok({u"export"_s, u"Old"_s}).find("Post office"), std::string::npos);
    EXPECT_EQ(accountFiles(u"Old"_s), before);

    // A command that does save is the counter-check: if it left Errands.grp as it was, the equal
    // snapshots above would prove nothing about the commands that read.
    ok({u"group"_s, u"add"_s, u"Old"_s, u"New"_s});
    const std::map<QString, QByteArray> after = accountFiles(u"Old"_s);
    EXPECT_NE(after.at(u"Errands.grp"_s), before.at(u"Errands.grp"_s)); // rewritten in the current layout
    // Old.acf, Errands.grp and New.grp.
    EXPECT_EQ(after.size(), 3U);
}

TEST_F(CliTest, AnAccountHeldByAnotherProgramIsOnlyRead)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    const std::map<QString, QByteArray> before = accountFiles(u"A"_s);
    const QString importFile = writeFile(u"one.json"_s, R"({"groups": [{"name": "G", "items": [{}]}]})");
    platform::FileAccountLock lock;
    ASSERT_TRUE(lock.acquire(accountFolder(u"A"_s)));

    const QString group = u"Things To Do"_s;
    for (const QStringList& args : {QStringList{u"group"_s, u"add"_s, u"A"_s, u"New"_s},
                                    QStringList{u"add"_s, u"A"_s, group, u"--title"_s, u"x"_s},
                                    QStringList{u"done"_s, u"A"_s, group, u"1"_s},
                                    QStringList{u"import"_s, u"A"_s, importFile}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliResult result = run(args);
        EXPECT_EQ(result.exitCode, 1);
        // The whole error text is compared here, so the lock must be the one complaint, whatever
        // else could be said about the arguments.
        EXPECT_EQ(result.err, std::string(messages::AccountInUse) + "\n");
    }
    // Reading goes on without the lock and succeeds. The notice goes to the error stream, which
    // keeps it out of the listing on the output.
    const CliResult groups = run({u"groups"_s, u"A"_s});
    EXPECT_EQ(groups.exitCode, 0);
    EXPECT_EQ(groups.out, "Things To Do\n");
    EXPECT_NE(groups.err.find("open in another Quorvalen program"), std::string::npos);
    EXPECT_EQ(accountFiles(u"A"_s), before);

    lock.release();
    // The first command refused above now goes through, which shows that the lock alone stood in
    // its way.
    ok({u"group"_s, u"add"_s, u"A"_s, u"New"_s});
}

// A group file cut short shows what it holds, and each reading command names the group once on
// the error stream, also while another program holds the account.
TEST_F(CliTest, ReadingCommandsNameADamagedGroupOnce)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    const std::string folder = accountFolder(u"A"_s);
    model::CToDoGroup group("Work");
    // The order matters: the cut below takes bytes from the end, where the item added last lies.
    for (const char* title : {"Kept item", "Lost item"}) {
        model::CToDoItem item;
        item.title = title;
        group.addItem(item);
    }
    std::vector<std::uint8_t> bytes = group.toBytes(model::CurrentFormatTag);
    // Ten bytes fewer reach into the last item while the first stays whole. The subtraction is
    // unsigned, but a group with two titles is well over ten bytes long.
    bytes.resize(bytes.size() - 10);
    ASSERT_TRUE(writeFileAtomically(folder + "/Work.grp", bytes));
    const std::map<QString, QByteArray> before = accountFiles(u"A"_s);
    const std::string message = model::damagedGroupsMessage({"Work"}).value_or("") + "\n";

    const auto check = [&](const QStringList& args, const std::string& shown) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliResult result = run(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.out.find(shown), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("Lost item"), std::string::npos);
        const std::size_t at = result.err.find(message);
        EXPECT_NE(at, std::string::npos) << result.err;
        // The second search starts one character past the first hit, so a repeat would be found.
        // If there was no first hit, at + 1 wraps from npos to 0 and the search covers the whole
        // text again.
        EXPECT_EQ(result.err.find(message, at + 1), std::string::npos) << result.err;
    };
    check({u"items"_s, u"A"_s}, "Kept item");
    check({u"export"_s, u"A"_s}, "Kept item");
    check({u"due"_s, u"A"_s}, "No reminders are due");
    platform::FileAccountLock lock;
    ASSERT_TRUE(lock.acquire(folder));
    // With the account held, the error stream also carries the notice about the other program, so
    // check() has to search for the message and cannot compare the whole text.
    check({u"items"_s, u"A"_s, u"Work"_s}, "Kept item");
    // A reader that saved what it could load would change Work.grp here.
    EXPECT_EQ(accountFiles(u"A"_s), before);
}

TEST_F(CliTest, AnAccountThatCannotBeOpenedSaysWhy)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    QFile file(QString::fromStdString(accountFolder(u"A"_s)) + u"/A.acf"_s);
    // Three bytes are left, so the file exists but is too short to be read as an account.
    ASSERT_TRUE(file.resize(3));
    for (const QStringList& args :
         {QStringList{u"items"_s, u"A"_s}, QStringList{u"group"_s, u"add"_s, u"A"_s, u"B"_s}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliResult result = run(args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "The account could not be opened (damaged account file).\n");
    }
}

TEST_F(CliTest, UsesTheDesktopSettingsWithoutChangingThem)
{
    ASSERT_TRUE(QDir().mkpath(configDir() + u"/Kestrin"_s));
    {
        // The inner block ends the life of this object, whose destructor writes pending values to
        // disk. Without it the snapshot taken next could miss them.
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(u"Preferences/General/Note Background Color"_s, 0x00FF00);
        settings.setValue(u"Preferences/General/Note Foreground Color"_s, 0x0000FF);
        settings.setValue(u"DefaultAccount"_s, u"/home/someone/Work"_s);
    }
    const QByteArray before = readFile(settingsFile());
    ok({u"account"_s, u"new"_s, u"A"_s});
    ok({u"add"_s, u"A"_s, u"Things To Do"_s, u"--title"_s, u"Coloured"_s});
    const QJsonDocument exported = QJsonDocument::fromJson(QByteArray::fromStdString(ok({u"export"_s, u"A"_s})));
    // A new account's Things To Do already has an item at index 0, so the one added here is at
    // index 1.
    const QJsonObject item = exported[u"groups"_s][0][u"items"_s][1].toObject();
    EXPECT_EQ(item[u"title"_s].toString(), u"Coloured"_s);
    EXPECT_EQ(item[u"backgroundColour"_s].toInteger(), 0x00FF00);
    EXPECT_EQ(item[u"textColour"_s].toInteger(), 0x0000FF);
    EXPECT_EQ(readFile(settingsFile()), before);
}

} // namespace
} // namespace quorvalen::cli::test
