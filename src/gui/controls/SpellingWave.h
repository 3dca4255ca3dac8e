#pragma once

#include <QPainterPath>
#include <QTextFormat>

class QPainter;
class QTextBlock;
class QPointF;

namespace quorvalen::gui {

// Marks the characters of a misspelt word in the formats a highlighter gives a block.
inline constexpr int MisspeltWordProperty = QTextFormat::UserProperty + 1;

// The wave under a misspelt word from left to right, hanging from the line at y. It is drawn by
// the edit itself: Qt's own wave flattens into a dotted straight line at ordinary font sizes,
// which reads as a link.
QPainterPath spellingWave(qreal left, qreal right, qreal y);

// Draws the waves under the marked words of a laid-out block whose top left is at `origin`.
void paintSpellingWaves(QPainter& painter, const QTextBlock& block, const QPointF& origin);

} // namespace quorvalen::gui
