/*
 * Turns Qt's top-level windows into snap candidates by their frame rectangles, skipping hidden,
 * untitled and minimised ones, and ends with the whole virtual desktop when there is a screen.
 */
#include "platform/desktop/OwnDesktopWindows.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWindow>

namespace quorvalen::platform {

namespace {

Rect toRect(const QRect& rect)
{
    // QRect::right() is left + width - 1, so the edges are computed instead: left 10 and width 100
    // give 110, not 109.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

} // namespace

std::vector<views::SnapCandidate> OwnDesktopWindows::visibleWindows() const
{
    std::vector<views::SnapCandidate> candidates;
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (!window->isVisible() || window->title().isEmpty() || window->windowState() == Qt::WindowMinimized) {
            continue;
        }
        candidates.push_back({window->winId(), toRect(window->frameGeometry())});
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        candidates.push_back({0, toRect(screen->virtualGeometry())});
    }
    return candidates;
}

} // namespace quorvalen::platform
