/*
 * Builds a zigzag path and draws it with the painter's current pen under the marked words of a
 * block, line by line.
 */
#include "gui/controls/SpellingWave.h"

#include <algorithm>

#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

namespace quorvalen::gui {

namespace {

// Pixels: the desktop's wave is two pixels high with a period of four.
constexpr qreal WaveHeight = 2.0;
constexpr qreal HalfPeriod = 2.0;

} // namespace

// Strokes go down and up by turns, the last one cut off at the right end. From 0 to 5 at y 10 the
// points are (0, 10), (2, 12), (4, 10) and (5, 12).
QPainterPath spellingWave(qreal left, qreal right, qreal y)
{
    QPainterPath path(QPointF(left, y));
    bool down = true;
    for (qreal x = left; x < right; x += HalfPeriod) {
        const qreal next = std::min(x + HalfPeriod, right);
        path.lineTo(next, down ? y + WaveHeight : y);
        down = !down;
    }
    return path;
}

void paintSpellingWaves(QPainter& painter, const QTextBlock& block, const QPointF& origin)
{
    const QTextLayout* layout = block.layout();
    if (layout == nullptr) {
        return;
    }
    for (const QTextLayout::FormatRange& range : layout->formats()) {
        if (!range.format.boolProperty(MisspeltWordProperty)) {
            continue;
        }
        // A word wrapped over two lines gets a wave on each.
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            const int from = std::max(range.start, line.textStart());
            const int to = std::min(range.start + range.length, line.textStart() + line.textLength());
            if (from >= to) {
                continue;
            }
            // One pixel below the baseline.
            const qreal y = origin.y() + line.y() + line.ascent() + 1.0;
            painter.drawPath(spellingWave(origin.x() + line.cursorToX(from), origin.x() + line.cursorToX(to), y));
        }
    }
}

} // namespace quorvalen::gui
