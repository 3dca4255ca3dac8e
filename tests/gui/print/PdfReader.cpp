/*
 * Runs poppler's command-line tools on a PDF and turns their output into values a test can
 * compare. Text and word positions come from pdftotext's standard output, while the page image
 * goes through a temporary file that is parsed by hand. The callers share one process helper whose
 * failures look like empty output, so a broken PDF shows up as empty text, no words or no image.
 */
#include "PdfReader.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace quorvalen::test {

namespace {

// Gives an empty array when the tool cannot start, runs past 60 seconds or exits with a non-zero
// code.
QByteArray runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

bool havePdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QString pdfLayoutText(const QString& path)
{
    return QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}));
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    // -bbox writes XHTML: a <page> per page and a <word xMin yMin ...>text</word> per word.
    const QString html =
        QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    // The groups are filled only by the word alternative; the page alternative just marks where a
    // new page begins.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(0) == QStringLiteral("<page ")) {
            ++page;
            continue;
        }
        QString text = match.captured(3);
        // The ampersand is decoded last, so "&amp;apos;" becomes "&apos;" and is not decoded twice
        // into an apostrophe.
        text.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({page, match.captured(1).toDouble(), match.captured(2).toDouble(), text});
    }
    return words;
}

int GreyImage::darkPixels(int x0, int y0, int x1, int y1) const
{
    int count = 0;
    // Clamping to the image means a rectangle partly or wholly outside it counts just the pixels
    // that exist.
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
            count += pixels[static_cast<std::size_t>(y * width + x)] < 128 ? 1 : 0;
    }
    return count;
}

std::optional<GreyImage> renderFirstPage(const QString& path, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"),
             QStringLiteral("-r"),
             QString::number(dpi),
             QStringLiteral("-f"),
             QStringLiteral("1"),
             QStringLiteral("-l"),
             QStringLiteral("1"),
             QStringLiteral("-singlefile"),
             path,
             stem});
    QFile file(stem + QStringLiteral(".pgm"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Binary PGM: "P5", width, height, maximum value, one whitespace, then the pixels.
    const QByteArray data = file.readAll();
    static const QRegularExpression header(QStringLiteral(R"(^P5\s+(\d+)\s+(\d+)\s+(\d+)\s)"));
    // Latin-1 maps each byte to one character, so the match length is also a byte offset:
    // "P5\n2480 3508\n255\n" puts the first pixel at 17.
    const auto match = header.match(QString::fromLatin1(data.left(64)));
    if (!match.hasMatch())
        return std::nullopt;
    GreyImage image;
    image.width = match.captured(1).toInt();
    image.height = match.captured(2).toInt();
    const qsizetype start = match.capturedLength(0);
    // Widening before the multiplication keeps the size out of int range trouble; a file with too
    // few pixels gives no image.
    if (data.size() < start + qsizetype(image.width) * image.height)
        return std::nullopt;
    image.pixels.assign(data.begin() + start, data.begin() + start + qsizetype(image.width) * image.height);
    return image;
}

} // namespace quorvalen::test
