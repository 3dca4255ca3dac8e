// Printouts written as PDF through the real printer path and read back with poppler's tools:
// the columns, the texts, the page numbers, whole items on every page and the status box.

#include <map>

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "PdfReader.h"
#include "gui/print/CItemPrinter.h"
#include "gui/print/PrintProgressDlg.h"

namespace quorvalen::test {
namespace {

using print::PrintFieldId;
using print::PrintRow;

// Prints small made-up item lists to PDF files in a temporary folder and reads the files back. A
// test fills a PrintJobSpec with field ids and rows, and the fixture sends it through CItemPrinter
// and returns the path. The layout text then serves for wording and column order, the word list
// for positions and page breaks, and a rendered image for lines that are not text. The fixture's
// window stands in as the main window, which has to be enabled again after a job. The whole suite
// is skipped when the PDF tools are missing.
std::vector<std::int32_t> fields(std::initializer_list<PrintFieldId> ids)
{
    std::vector<std::int32_t> result;
    for (PrintFieldId id : ids)
        result.push_back(static_cast<std::int32_t>(id));
    return result;
}

// This order is not the printed one: the columns come out as Status, Title, Group, Due By and
// Priority, and the message has no column heading.
const auto AllFields = {PrintFieldId::DueBy,
                        PrintFieldId::Title,
                        PrintFieldId::Message,
                        PrintFieldId::Priority,
                        PrintFieldId::Status,
                        PrintFieldId::Group};

// The fixed values show up in the expected texts: priority 3 prints as "High" and the group as
// "Work". A due time of 0 means none and prints as "No 'Due By' date set".
PrintRow row(const std::string& title, const std::string& message, bool done = false, Time due = 0)
{
    PrintRow result;
    result.item.title = title;
    result.item.message = message;
    result.item.done = done;
    result.item.priority = 3;
    result.item.reminder.dueTime = due;
    result.group = "Work";
    return result;
}

class PrintedPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running.
        if (!havePdfTools())
            GTEST_SKIP() << "poppler-utils is not installed";
    }

    // Prints through CItemPrinter on an A4 PDF printer and gives the file's path.
    QString printed(print::PrintJobSpec spec, const QString& name = QStringLiteral("out.pdf"))
    {
        // A second printout under the same name in one test would replace the first, hence the
        // name parameter.
        const QString path = m_dir.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        gui::CItemPrinter job(&m_mainWindow, std::move(spec));
        // An EXPECT, since the fatal ASSERT forms need a function returning void and this one
        // returns the path.
        EXPECT_EQ(job.printOn(printer), print::PrintOutcome::Printed);
        // The job still exists here, so it is printOn and not the job's destructor that must have
        // enabled the window again.
        EXPECT_TRUE(m_mainWindow.isEnabled());
        return path;
    }

    // Deletes its folder with the fixture, so a path from printed() is good for the current test.
    QTemporaryDir m_dir;
    QWidget m_mainWindow;
};

TEST_F(PrintedPdf, ColumnsAndCellTexts)
{
    print::PrintJobSpec spec;
    spec.header = "Quorvalen - Work";
    spec.fields = fields(AllFields);
    // The due time is 22:13:20 UTC on 14 November 2023, which the second row is expected to show
    // as "10:13 PM, 11/14/23".
    spec.rows = {row("Buy milk", "Two litres", true), row("Call Bob", "About the report", false, 1'700'000'000)};
    const QString text = pdfLayoutText(printed(spec));

    // The patterns allow any number of spaces between columns, because the layout mode pads with
    // spaces to imitate the positions on the page.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Status +Title +Group +Due By +Priority"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Quorvalen - Work +1 of 1"))));
    // The row starts with the title although Status is the first column: that cell holds a drawn
    // box and adds no text.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Buy milk +Work +No 'Due By' date set +High"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Call Bob +Work +10:13 PM, 11/14/23 +High"))));
    EXPECT_TRUE(text.contains(QStringLiteral("About the report")));
}

TEST_F(PrintedPdf, NoItemsPrintOnePageWithTheHeaders)
{
    print::PrintJobSpec spec;
    spec.header = "Quorvalen - Empty";
    spec.fields = fields({PrintFieldId::Title, PrintFieldId::DueBy});
    const QString text = pdfLayoutText(printed(spec));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Quorvalen - Empty +1 of 1")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Title +Due By"))));
    // pdftotext ends a page with a form feed, the last one included, so one page gives a count of
    // 1.
    EXPECT_EQ(text.count(u'\f'), 1) << "one page";
}

// Tab stops every eight average characters of the 8 point message font: about 12 mm, as a
// typewriter has them, rather than most of the page width.
TEST_F(PrintedPdf, TabsInAMessageStopEveryEightCharacters)
{
    print::PrintJobSpec spec;
    spec.fields = fields({PrintFieldId::Title, PrintFieldId::Message});
    spec.rows = {row("Tabs", "one\ttwo\tthree")};
    std::map<QString, double> left;
    // A repeated word would keep its last position; the three words looked up below occur once in
    // the printout.
    for (const PdfWord& word : pdfWords(printed(spec)))
        left[word.text] = word.x;
    // Checked first because operator[] would add a missing word at position 0 and give a
    // misleading distance.
    ASSERT_TRUE(left.count(QStringLiteral("one")) && left.count(QStringLiteral("two"))
                && left.count(QStringLiteral("three")));
    // Both "one" and "two" are shorter than eight characters, so the next word starts at the very
    // next stop and the distance is one tab interval. The expected 12 mm are about 34 points, well
    // inside the limits of 25 and 45.
    const double first = left[QStringLiteral("two")] - left[QStringLiteral("one")];
    const double second = left[QStringLiteral("three")] - left[QStringLiteral("two")];
    EXPECT_GT(first, 25.0) << "points";
    EXPECT_LT(first, 45.0);
    EXPECT_NEAR(second, first, 1.0);
}

TEST_F(PrintedPdf, TitleAloneSpansThePage)
{
    print::PrintJobSpec spec;
    spec.fields = fields({PrintFieldId::Title});
    // The row also has a message and a priority, so their absence from the text shows that fields
    // not chosen are left out.
    spec.rows = {row("Only the title", "not printed")};
    const QString text = pdfLayoutText(printed(spec));
    EXPECT_TRUE(text.contains(QStringLiteral("Only the title")));
    EXPECT_FALSE(text.contains(QStringLiteral("not printed")));
    EXPECT_FALSE(text.contains(QStringLiteral("Status")));
    EXPECT_FALSE(text.contains(QStringLiteral("Priority")));
}

TEST_F(PrintedPdf, ManyPagesNumberedWithWholeItems)
{
    print::PrintJobSpec spec;
    spec.header = "Long list";
    spec.fields = fields(AllFields);
    for (int i = 0; i < 90; ++i) {
        // Messages of one to nine lines, each ending in a word that names its item.
        std::string message;
        // Runs i % 9 + 1 times: item 0 gets one sentence, item 8 gets nine and item 9 one again.
        // The varying heights make page breaks fall at different places within the list.
        for (int line = 0; line <= i % 9; ++line)
            message += "Some words of a longer message that wraps around on the printed page. ";
        spec.rows.push_back(row("Item" + std::to_string(i), message + "End" + std::to_string(i), i % 2 == 0));
    }
    const std::vector<PdfWord> words = pdfWords(printed(spec));
    ASSERT_FALSE(words.empty());
    // Takes the page of the last word as the page count, which relies on the words being listed in
    // page order.
    const int pages = words.back().page;
    // With too few pages there would be hardly any breaks, and the checks below would prove
    // little.
    ASSERT_GT(pages, 2);

    std::map<QString, PdfWord> found;
    std::map<int, int> titlesOnPage;
    std::map<int, QString> numberOfPage; // "k of N" at the top of every page
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    for (std::size_t i = 0; i < words.size(); ++i) {
        found.emplace(words[i].text, words[i]); // the first one of each text
        if (words[i].text.startsWith(QStringLiteral("Item")))
            ++titlesOnPage[words[i].page];
        // The bound is tested first so that the two following words can be read. The message text
        // also contains "of", in "words of a longer", but the word before it is not a number. The
        // first match on a page is kept.
        if (i + 2 < words.size() && words[i + 1].text == QStringLiteral("of") && digits.match(words[i].text).hasMatch()
            && !numberOfPage.count(words[i].page))
            numberOfPage[words[i].page] = words[i].text + QStringLiteral(" of ") + words[i + 2].text;
    }
    // A page without a number yields an empty string from the map and fails here. On page 2 of 5
    // the text has to be "2 of 5".
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(numberOfPage[page], QStringLiteral("%1 of %2").arg(page).arg(pages));
    for (int page = 1; page <= pages; ++page)
        EXPECT_GT(titlesOnPage[page], 0) << "page " << page << " has no item";
    for (int i = 0; i < 90; ++i) {
        const QString titleText = QStringLiteral("Item%1").arg(i);
        const QString endText = QStringLiteral("End%1").arg(i);
        // Stops before at(), which would throw for a missing word.
        ASSERT_TRUE(found.count(titleText) && found.count(endText)) << "item " << i << " not printed";
        const PdfWord& title = found.at(titleText);
        const PdfWord& end = found.at(endText);
        // The end word is the last of the message, so finding it on the title's page means that
        // the item was not broken. The y positions grow downwards, so the message must also lie
        // below its title.
        EXPECT_EQ(title.page, end.page) << "item " << i << " split across pages";
        EXPECT_GT(end.y, title.y);
    }
}

TEST_F(PrintedPdf, MessageStartsUnderTheTitleColumnWhenStatusIsPrinted)
{
    struct Case
    {
        std::vector<std::int32_t> fields;
        bool underTitle;
    };
    // The two cases differ in the status column alone, which moves the title away from the left
    // edge.
    const std::vector<Case> cases = {
        {fields({PrintFieldId::Status, PrintFieldId::Title, PrintFieldId::Message}), true},
        {fields({PrintFieldId::Title, PrintFieldId::Message}), false},
    };
    for (const auto& test : cases) {
        print::PrintJobSpec spec;
        spec.fields = test.fields;
        spec.rows = {row("Heading", "Bodytext here")};
        const std::vector<PdfWord> words = pdfWords(printed(spec));
        // Stays negative when the word is not found, which the assertions below catch, as real
        // positions start at 0.
        double titleX = -1;
        double messageX = -1;
        for (const auto& word : words) {
            if (word.text == QStringLiteral("Heading"))
                titleX = word.x;
            if (word.text == QStringLiteral("Bodytext"))
                messageX = word.x;
        }
        ASSERT_GE(titleX, 0);
        ASSERT_GE(messageX, 0);
        if (test.underTitle)
            EXPECT_NEAR(messageX, titleX, 1.5);
        else
            EXPECT_LT(messageX, titleX + 5); // a small indent from the page edge, not under a column
    }
}

TEST_F(PrintedPdf, CompletedItemsHaveACrossedBox)
{
    // The status column of an A4 page at 300 dpi: 10 mm margin, 5 % of the 190 mm table; the
    // thin lines of the box only turn dark at a resolution like a printer's.
    const auto statusInk = [this](bool done) {
        // The two printouts differ in the done flag alone, so a difference in dark pixels comes
        // from the mark in the box.
        print::PrintJobSpec spec;
        spec.fields = fields({PrintFieldId::Status, PrintFieldId::Title});
        spec.rows = {row("Boxed", "", done)};
        const auto image =
            renderFirstPage(printed(spec, done ? QStringLiteral("done.pdf") : QStringLiteral("open.pdf")), 300);
        // At 300 dpi the 10 mm margin ends at pixel 118, and the 9.5 mm column adds 112, giving
        // the right edge of 230. The rows from 60 to 600 cover about 5 to 51 mm from the top,
        // which takes in the header and the item.
        EXPECT_TRUE(image.has_value());
        // Without an image the count is 0, which fails the comparisons below instead of reading an
        // empty optional.
        return image ? image->darkPixels(118, 60, 230, 600) : 0;
    };
    const int open = statusInk(false);
    const int done = statusInk(true);
    EXPECT_GT(open, 200);        // header cell, its text and the box frame
    // Compared with the open box and not with a fixed number, so the frame and header cancel out:
    // 900 dark pixels when open require more than 1000 when done.
    EXPECT_GT(done, open + 100); // and the two diagonals
}

TEST_F(PrintedPdf, CancelAbortsAndEnablesTheMainWindow)
{
    print::PrintJobSpec spec;
    spec.fields = fields(AllFields);
    for (int i = 0; i < 200; ++i)
        spec.rows.push_back(row("Item", "Message"));
    // Sets up its own printer because printed() expects the job to finish and offers no access to
    // the progress dialog.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath(QStringLiteral("cancelled.pdf")));
    gui::CItemPrinter job(&m_mainWindow, spec);
    bool disabledWhilePrinting = false;
    // Runs inside printOn, while the job is under way, so the click reaches the dialog before the
    // outcome is decided.
    job.setProgressShown([&](gui::CPrintProgressDlg& dialog) {
        // Kept in a variable and checked after the job: if this callback did not run, it would
        // stay false and the test would fail.
        disabledWhilePrinting = !m_mainWindow.isEnabled();
        auto* cancel = dialog.findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_EQ(job.printOn(printer), print::PrintOutcome::Cancelled);
    EXPECT_TRUE(disabledWhilePrinting);
    EXPECT_TRUE(m_mainWindow.isEnabled());
}

} // namespace
} // namespace quorvalen::test
