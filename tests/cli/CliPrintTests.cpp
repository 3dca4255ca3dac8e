// print: an account or one group as a table in a PDF file, read back with poppler's pdftotext.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "CliRunner.h"

namespace quorvalen::cli::test {
namespace {

using namespace Qt::Literals::StringLiterals;

QString pdfText(const QString& path)
{
    QProcess process;
    // -layout keeps the columns of a table row on one line of text, and "-" sends the text to
    // standard output. If the PDF cannot be read, the text is empty and the checks for expected
    // phrases fail.
    process.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class CliPrintTest : public CliTest
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, and GoogleTest then leaves out the test body, so no test
        // of this fixture runs without the tool, not even the refusals.
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            GTEST_SKIP() << "poppler-utils is not installed";
        // Importing an empty list creates the account without the group and item that "account
        // new" would put in it, so the PDFs hold these two items alone.
        ok({u"import"_s, u"A"_s, writeFile(u"empty.json"_s, R"({"groups": []})")});
        ok({u"group"_s, u"add"_s, u"A"_s, u"Work"_s});
        ok({u"group"_s, u"add"_s, u"A"_s, u"Home"_s});
        ok({u"add"_s, u"A"_s, u"Work"_s, u"--title"_s, u"Water plants"_s, u"--priority"_s, u"high"_s});
        ok({u"add"_s, u"A"_s, u"Home"_s, u"--title"_s, u"Buy milk"_s, u"--message"_s, u"Two litres"_s});
    }

    // Beside the data folder, in the test's own temporary folder.
    QString pdf() const { return QDir::cleanPath(dataDir() + u"/../out.pdf"_s); }
};

TEST_F(CliPrintTest, GroupWithChosenFields)
{
    const QString file = pdf();
    // The fields are named as priority,due, yet the header expected below is Title, Due By,
    // Priority: the title is added, and the order on the command line does not set the column
    // order.
    ok({u"print"_s, u"A"_s, u"Work"_s, u"--pdf"_s, file, u"--fields"_s, u"priority,due"_s});
    const QString text = pdfText(file);
    // The patterns allow one or more spaces between cells, as the padding depends on the page
    // layout.
    EXPECT_TRUE(text.contains(QRegularExpression(u"Quorvalen - Work +1 of 1"_s))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"Title +Due By +Priority"_s)));
    EXPECT_TRUE(text.contains(QRegularExpression(u"Water plants +No 'Due By' date set +High"_s)));
    EXPECT_FALSE(text.contains(u"Buy milk"_s));
    EXPECT_FALSE(text.contains(u"Status"_s));
}

TEST_F(CliPrintTest, WholeAccountSorted)
{
    const QString file = pdf();
    ok({u"print"_s, u"A"_s, u"--pdf"_s, file, u"--sort"_s, u"title"_s, u"--fields"_s, u"title,message,group"_s});
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(u"Quorvalen - A"_s));
    // "Water plants" was added first, so finding "Buy milk" ahead of it cannot come from the order
    // of adding.
    const auto milk = text.indexOf(u"Buy milk"_s);
    const auto plants = text.indexOf(u"Water plants"_s);
    // indexOf gives -1 for missing text, and any hit for "Water plants" would then count as later.
    // This check has to come before the comparison.
    ASSERT_GE(milk, 0);
    EXPECT_GT(plants, milk);
    EXPECT_GT(text.indexOf(u"Two litres"_s), milk);
}

TEST_F(CliPrintTest, RefusedRequests)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        std::string says;
    };
    const QString file = pdf();
    // Exit code 2 marks a missing or unknown option value, 1 a sound request that cannot be
    // carried out, such as an unknown group or a folder that does not exist.
    const std::vector<Case> cases = {
        {{u"print"_s, u"A"_s}, 2, "--pdf"},
        {{u"print"_s, u"A"_s, u"--pdf"_s, file, u"--fields"_s, u"title,colour"_s}, 2, "colour"},
        {{u"print"_s, u"A"_s, u"--pdf"_s, file, u"--sort"_s, u"size"_s}, 2, "size"},
        {{u"print"_s, u"A"_s, u"Garden"_s, u"--pdf"_s, file}, 1, "Garden"},
        {{u"print"_s, u"A"_s, u"--pdf"_s, u"/nonexistent/folder/out.pdf"_s}, 1, "Could not start print job."},
    };
    for (const Case& test : cases) {
        const CliResult result = run(test.args);
        EXPECT_EQ(result.exitCode, test.exitCode) << test.args.join(u' ').toStdString();
        EXPECT_NE(result.err.find(test.says), std::string::npos) << result.err;
    }
    ok({u"group"_s, u"add"_s, u"A"_s, u"Empty"_s});
    const CliResult empty = run({u"print"_s, u"A"_s, u"Empty"_s, u"--pdf"_s, file});
    EXPECT_EQ(empty.exitCode, 1);
    // The earlier cases named the same path in a temporary folder new to this test, so this also
    // shows that no refused request left a PDF behind.
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
} // namespace quorvalen::cli::test
