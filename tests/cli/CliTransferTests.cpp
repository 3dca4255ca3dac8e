// export and import: the exact round trip, hostile files, and what an import adds.

#include <cstring>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CliRunner.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"
#include "support/ItemBuilder.h"

namespace quorvalen::cli::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::string_literals;

// Items as files from the Windows original hold them: Windows-1252 texts, a zero byte inside a
// message, every field away from its default, times after 2038.
model::CToDoGroup legacyGroup()
{
    model::CToDoGroup group("Alte Eintr\xC3\xA4ge");
    // Every field set, then the old texts and the far ends of each range.
    model::CToDoItem first = quorvalen::test::ItemBuilder()
                                 .everyField()
                                 .created(4000000000)
                                 .priority(7)
                                 .title("Caf\xE9 cr\xE8me")
                                 .message("line one\r\nline two\0after a zero"s)
                                 .noteRect({-50, -20, 300, 2147483647})
                                 .due(4294967295);
    first.backgroundColour = 0xFFFFFFFF;
    first.noteFont.setFace("Arial\xA0Narrow");
    first.reminder.lead = -600;
    model::CToDoItem second;
    second.title = "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F\x65"; // valid UTF-8 starting with a byte order mark
    second.message = "\x80\x81\xFF and \xED\xA0\x80";    // not UTF-8, an encoded surrogate among them
    second.noteFont.setFace("");
    group.addItem(first);
    group.addItem(second);
    group.addItem(model::CToDoItem{});
    return group;
}

TEST_F(CliTest, ExportThenImportIntoANewAccountRewritesTheGroupFilesExactly)
{
    ok({u"account"_s, u"new"_s, u"Src"_s});
    ok({u"add"_s, u"Src"_s, u"Things To Do"_s, u"--title"_s, u"Plain"_s, u"--due"_s, u"2031-01-02 03:04"_s});
    model::CToDoGroup legacy = legacyGroup();
    // Saved through the model, straight into the account folder, because a zero byte cannot be
    // passed in a command-line argument.
    ASSERT_TRUE(legacy.save(accountFolder(u"Src"_s), model::CurrentFormatTag));

    const std::string json = ok({u"export"_s, u"Src"_s});
    // The readable JSON text cannot carry bytes that are not valid UTF-8, so the exact bytes must
    // be present under these extra names for the files to come out the same.
    for (const char* companion : {"\"titleBytes\"", "\"messageBytes\"", "\"faceNameBytes\""}) {
        EXPECT_NE(json.find(companion), std::string::npos) << companion;
    }
    // Dst does not exist yet and is created by the import. The five items are the one a new
    // account starts with, "Plain", and the three of the legacy group.
    EXPECT_EQ(ok({u"import"_s, u"Dst"_s, writeFile(u"src.json"_s, QByteArray::fromStdString(json))}),
              "Imported 5 items in 2 groups.\n");

    const std::map<QString, QByteArray> source = groupFiles(u"Src"_s);
    // Two empty maps would be equal too, so the number of group files is checked first. The
    // comparison after it covers file names and every byte.
    ASSERT_EQ(source.size(), 2U);
    EXPECT_EQ(groupFiles(u"Dst"_s), source);
    const auto groupsOf = [&](const QString& account) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(ok({u"export"_s, account})))[u"groups"_s];
    };
    EXPECT_EQ(groupsOf(u"Dst"_s), groupsOf(u"Src"_s));
}

// Export and --json are written by hand; files written before must stay byte for byte the same, which
// is Qt's compact JSON: members in name order, its escapes. Each item line is compared with what Qt
// writes for the same value.
TEST_F(CliTest, ExportedLinesAreExactlyQtsCompactJson)
{
    ok({u"account"_s, u"new"_s, u"Src"_s});
    model::CToDoGroup legacy = legacyGroup();
    model::CToDoItem escapes;
    for (char c = 1; c < 0x20; ++c) {
        escapes.title += c;
    }
    escapes.title += "\"quote\" back\\slash / \x7F";
    escapes.message = "\xF0\x9F\x98\x80 \xE2\x80\xA8 \xC3\xA9\t\"\xEF\xBF\xBE"; // valid UTF-8 beyond ASCII
    escapes.priority = -2147483647 - 1;
    escapes.reminder.lead = 2147483647;
    legacy.addItem(escapes);
    ASSERT_TRUE(legacy.save(accountFolder(u"Src"_s), model::CurrentFormatTag));

    const auto expectQtForm = [](const std::string& text, const char* command) {
        std::size_t lines = 0;
        for (const QByteArray& full : QByteArray::fromStdString(text).split('\n')) {
            QByteArray line = full;
            if (!line.startsWith("{\"alwaysOnTop\"")) {
                continue;
            }
            ++lines;
            while (line.endsWith(',') || line.endsWith(']') || line.endsWith('}')) {
                line.chop(1); // what closes the lists and objects around the item, and the item's own brace
            }
            line += '}';
            QJsonParseError error{};
            const QJsonDocument parsed = QJsonDocument::fromJson(line, &error);
            ASSERT_EQ(error.error, QJsonParseError::NoError) << command << ": " << line.toStdString();
            EXPECT_EQ(parsed.toJson(QJsonDocument::Compact), line) << command;
        }
        EXPECT_GE(lines, 4U) << command; // the new account may hold a first item too
    };
    expectQtForm(ok({u"export"_s, u"Src"_s}), "export");
    expectQtForm(ok({u"find"_s, u"Src"_s, u"--text"_s, u""_s, u"--json"_s}), "find --json");
}

// One refused file and the start of its complaint. The text is looked for right behind "cannot be
// imported: ", so it must begin with the path to the faulty field but may stop early, as in
// "priority: must be a whole".
struct HostileCase
{
    const char* json;
    std::string problem;
};

TEST_F(CliTest, ImportRefusesAHostileFileWholeAndChangesNothing)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    const std::map<QString, QByteArray> before = accountFiles(u"A"_s);
    const std::string item = "groups[0].items[0].";
    // The numbers lie just outside their ranges: 2147483648 is one above the signed 32-bit limit,
    // 4294967296 one above the unsigned one, 256 one above a byte, and -1 one below zero. A group
    // without a name gets the same answer as one with a forbidden name.
    const std::vector<HostileCase> cases{
        {"{", "not valid JSON"},
        {"[]", "the file must hold one object"},
        {R"({"groups": 5})", "groups: must be a list"},
        {R"({"groups": [7]})", "groups[0]: must be an object"},
        {R"({"groups": [{"name": "../evil"}]})", "groups[0].name: That name cannot be used."},
        {R"({"groups": [{"items": []}]})", "groups[0].name: That name cannot be used."},
        {R"({"groups": [{"name": "G", "items": {}}]})", "groups[0].items: must be a list."},
        {R"({"groups": [{"name": "G", "items": [5]}]})", "groups[0].items[0]: must be an object."},
        {R"({"groups": [{"name": "G", "items": [{"priority": "high"}]}]})",
         item + "priority: must be a whole number from -2147483648 to 2147483647."},
        {R"({"groups": [{"name": "G", "items": [{"priority": 2147483648}]}]})", item + "priority: must be a whole"},
        {R"({"groups": [{"name": "G", "items": [{"created": -1}]}]})",
         item + "created: must be a whole number from 0 to 4294967295."},
        {R"({"groups": [{"name": "G", "items": [{"reminder": {"lead": 1.5}}]}]})", item + "reminder.lead: must be"},
        {R"({"groups": [{"name": "G", "items": [{"font": {"italic": 256}}]}]})",
         item + "font.italic: must be a whole number from 0 to 255."},
        {R"({"groups": [{"name": "G", "items": [{"font": {"faceName": "A face name far longer than 31 bytes"}}]}]})",
         item + "font.faceName: must be at most 31 bytes"},
        {R"({"groups": [{"name": "G", "items": [{"noteRect": [1, 2, 3]}]}]})",
         item + "noteRect: must be a list of four"},
        {R"({"groups": [{"name": "G", "items": [{"titleBytes": "!!!"}]}]})", item + "titleBytes: must be base64"},
        {R"({"groups": [{"name": "G", "items": [{"done": "yes"}]}]})", item + "done: must be true or false."},
        {R"({"groups": [{"name": "G", "items": [{"reminder": []}]}]})", item + "reminder: must be an object."},
        // A good group first: nothing of it may be applied either.
        {R"({"groups": [{"name": "Good", "items": [{"title": "x"}]},
                        {"name": "Bad", "items": [{"reminder": {"dueTime": 4294967296}}]}]})",
         "groups[1].items[0].reminder.dueTime: must be a whole number from 0 to 4294967295."},
    };
    for (const HostileCase& hostile : cases) {
        SCOPED_TRACE(hostile.json);
        const QString file = writeFile(u"hostile.json"_s, hostile.json);
        // Each file is tried on an account that exists and on one that does not, as import would
        // create the second.
        for (const QString& account : {u"A"_s, u"New"_s}) {
            const CliResult result = run({u"import"_s, account, file});
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_NE(result.err.find("cannot be imported: " + hostile.problem), std::string::npos) << result.err;
        }
    }
    EXPECT_EQ(accountFiles(u"A"_s), before);
    // The data folder must still hold A alone, so a refused import may not leave even an empty
    // folder for New. The hostile file is written beside the data folder and does not show up
    // here.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"A"_s});
}

TEST_F(CliTest, ImportAddsToExistingGroupsAndDoneAsksAboutTheReminder)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    const QByteArray json = R"({"groups": [
        {"name": "things to do", "items": [{"title": "Renew passport", "reminder": {"enabled": true}}]},
        {"name": "Garden", "items": [{"title": "Mow"}]}]})";
    EXPECT_EQ(ok({u"import"_s, u"A"_s, u"-"_s}, json), "Imported 2 items in 2 groups.\n");
    EXPECT_EQ(ok({u"import"_s, u"A"_s, u"-"_s}, R"({"groups": [{"name": "Garden", "items": [{"title": "Rake"}]}]})"),
              "Imported 1 item in 1 group.\n");

    const auto renewed = [&] {
        const QJsonDocument exported = QJsonDocument::fromJson(QByteArray::fromStdString(ok({u"export"_s, u"A"_s})));
        EXPECT_EQ(exported[u"groups"_s][0][u"name"_s], u"Garden"_s);
        return exported[u"groups"_s][1][u"items"_s][1].toObject();
    };
    QJsonObject item = renewed();
    EXPECT_EQ(item[u"id"_s].toInteger(), 2); // the group's next id, not one from the file
    EXPECT_EQ(item[u"title"_s], u"Renew passport"_s);
    // Fields the file left out have the values of a new item.
    EXPECT_EQ(item[u"backgroundColour"_s].toInteger(), 0x0000FFFF);
    EXPECT_EQ(item[u"reminder"_s][u"playSound"_s], true);
    EXPECT_EQ(item[u"reminder"_s][u"dueTime"_s].toInteger(), 0);

    ok({u"done"_s, u"A"_s, u"Things To Do"_s, u"2"_s});
    item = renewed();
    EXPECT_EQ(item[u"done"_s], true);
    EXPECT_EQ(item[u"reminder"_s][u"enabled"_s], true);
    ok({u"done"_s, u"A"_s, u"Things To Do"_s, u"2"_s, u"--remove-reminder"_s});
    EXPECT_EQ(renewed()[u"reminder"_s][u"enabled"_s], false);
}

} // namespace
} // namespace quorvalen::cli::test
