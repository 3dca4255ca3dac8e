#include "gui/icons/Pictures.h"

#include <array>
#include <vector>

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

// Outside any namespace: the resource's start-up function is declared in the global one. A static
// library's resource is not linked in unless something refers to it, so the loader does.
static void loadPictureResource()
{
    Q_INIT_RESOURCE(icons);
}

namespace quorvalen::gui {

namespace {

// A picture's files: <grid>/<name>.svg for its small design and, where it has one, 24/<name>.svg.
// Symbolic designs are drawn in one colour and take the palette's text colour, as the theme's
// symbolic icons do; the others keep the colours that carry their meaning (done, priority, ours).
struct Design
{
    const char* name;
    int grid;
    bool large;
    bool symbolic;
};

// In the order of Picture.
constexpr std::array<Design, PictureCount> Designs{{
    {"item", 16, false, true},
    {"item-reminder", 16, false, true},
    {"item-note", 16, false, true},
    {"item-note-reminder", 16, false, true},
    {"item-quicklist", 16, false, true},
    {"item-quicklist-reminder", 16, false, true},
    {"group", 16, false, true},
    {"not-done", 16, false, true},
    {"done", 16, false, false},
    {"priority-low", 12, false, false},
    {"priority-normal", 12, false, false},
    {"priority-high", 12, false, false},
    {"list", 16, false, true},
    {"alarm", 16, false, true},
    {"save", 16, true, true},
    {"print", 16, true, true},
    {"add-group", 16, true, true},
    {"add-item", 16, true, true},
    {"add-to-quicklist", 16, true, true},
    {"send", 16, true, true},
    {"find", 16, true, true},
    {"today", 16, true, true},
    {"item-and-note", 16, true, true},
    {"command", 16, true, true},
    {"new-account", 24, false, false},
    {"program", 16, true, false},
}};

constexpr int LargeGrid = 24;
// The 24-pixel designs keep a one-pixel margin, so their inner 22 pixels make the 22-pixel size.
constexpr int InnerGrid = 22;
constexpr std::array Sizes{12, 16, 22, 24, 32, 44, 48, 64};

QString fileOf(const Design& design, int grid)
{
    return QStringLiteral(":/pictures/%1/%2.svg").arg(grid).arg(QLatin1String(design.name));
}

QPixmap render(QSvgRenderer& renderer, int size, const QRectF& viewBox)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.setViewBox(viewBox);
    renderer.render(&painter);
    painter.end();
    return pixmap;
}

QPixmap inked(QPixmap pixmap, const QColor& ink)
{
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), ink);
    painter.end();
    return pixmap;
}

} // namespace

QIcon pictureIcon(Picture picture)
{
    loadPictureResource();
    const Design& design = Designs.at(static_cast<std::size_t>(picture));
    QSvgRenderer small(fileOf(design, design.grid));
    QSvgRenderer large;
    if (design.large) {
        large.load(fileOf(design, LargeGrid));
    }
    const QPalette palette = QGuiApplication::palette();
    QIcon icon;
    auto add = [&](const QPixmap& pixmap) {
        if (!design.symbolic) {
            icon.addPixmap(pixmap);
            return;
        }
        // Selected rows and pressed buttons draw on the highlight: the picture follows their text.
        icon.addPixmap(inked(pixmap, palette.color(QPalette::WindowText)), QIcon::Normal);
        icon.addPixmap(inked(pixmap, palette.color(QPalette::HighlightedText)), QIcon::Selected);
        icon.addPixmap(inked(pixmap, palette.color(QPalette::Disabled, QPalette::WindowText)), QIcon::Disabled);
    };
    // The program's picture also fills large tray slots on doubled screens.
    std::vector<int> sizes(Sizes.begin(), Sizes.end());
    if (picture == Picture::Program) {
        sizes.insert(sizes.end(), {20, 40, 96, 128});
    }
    for (const int size : sizes) {
        if (design.large && size % InnerGrid == 0) {
            add(render(large, size, QRectF(1, 1, InnerGrid, InnerGrid)));
        } else if (design.large && size % LargeGrid == 0) {
            add(render(large, size, QRectF(0, 0, LargeGrid, LargeGrid)));
        } else {
            add(render(small, size, QRectF(0, 0, design.grid, design.grid)));
        }
    }
    return icon;
}

namespace {

constexpr std::array SymbolicSizes{16, 22, 24, 32, 48};

// Symbolic icons are drawn in one dark colour for the desktop to recolour; Qt does not, so they
// are tinted with the text colour here, which keeps them readable on dark palettes.
QIcon tinted(const QIcon& symbolic)
{
    const QPalette palette = QGuiApplication::palette();
    QIcon icon;
    for (const int size : SymbolicSizes) {
        for (const qreal scale : {1.0, 2.0}) {
            const QPixmap pixmap = symbolic.pixmap(QSize(size, size), scale);
            if (pixmap.isNull()) {
                continue;
            }
            icon.addPixmap(inked(pixmap, palette.color(QPalette::WindowText)), QIcon::Normal);
            icon.addPixmap(inked(pixmap, palette.color(QPalette::HighlightedText)), QIcon::Selected);
            icon.addPixmap(inked(pixmap, palette.color(QPalette::Disabled, QPalette::WindowText)), QIcon::Disabled);
        }
    }
    return icon;
}

} // namespace

QIcon themeIcon(const QString& themeName)
{
    // A theme entry that cannot be drawn (an SVG theme without Qt's SVG support) counts as missing.
    const QIcon full = QIcon::fromTheme(themeName);
    if (!full.pixmap(16).isNull()) {
        return full;
    }
    // Current themes ship many actions only in their symbolic form.
    const QIcon symbolic = QIcon::fromTheme(themeName + QStringLiteral("-symbolic"));
    return symbolic.pixmap(16).isNull() ? QIcon() : tinted(symbolic);
}

QIcon themedIcon(const QString& themeName, Picture fallback)
{
    const QIcon theme = themeIcon(themeName);
    return theme.isNull() ? pictureIcon(fallback) : theme;
}

} // namespace quorvalen::gui
