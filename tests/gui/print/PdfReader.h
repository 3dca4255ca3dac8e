#pragma once

#include <optional>
#include <vector>

#include <QString>

namespace quorvalen::test {

// A word of a PDF page as poppler's pdftotext places it, in points from the page's top left.
struct PdfWord
{
    int page = 0; // 1-based
    double x = 0;
    double y = 0;
    QString text;
};

// Whether poppler's tools are installed (the tests that read PDF files skip without them).
bool havePdfTools();
// The text of the whole file as pdftotext -layout lays it out; pages separated by form feeds.
QString pdfLayoutText(const QString& path);
// Every word with its page and position.
std::vector<PdfWord> pdfWords(const QString& path);
// Page 1 rendered in grey at the given resolution: width, height and one byte per pixel.
struct GreyImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    // Pixels darker than mid-grey in the rectangle [x0, x1) x [y0, y1).
    int darkPixels(int x0, int y0, int x1, int y1) const;
};
std::optional<GreyImage> renderFirstPage(const QString& path, int dpi);

} // namespace quorvalen::test
