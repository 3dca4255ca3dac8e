#pragma once

#include <functional>
#include <optional>

#include <QRect>
#include <QString>
#include <QWidget>

#include "core/base/Types.h"

namespace quorvalen::gui {

// The drop-down of a colour picker: forty named colours in a grid, an optional entry for the
// default colour above it and one for any other colour below it. It reports the highlight as it
// moves and ends with exactly one confirm or cancel, after which it hides.
class CColourPopup final : public QWidget
{
    Q_OBJECT

public:
    // Asks for any colour, starting at the given one; nothing when the user cancels.
    using ColourChooser = std::function<std::optional<Colour>(Colour initial, QWidget* parent)>;

    // An empty text leaves its entry out.
    CColourPopup(Colour initial, const QString& defaultText, const QString& customText, QWidget* parent = nullptr);

    // Opens below the anchor (global coordinates), or above it where the screen ends below, and
    // kept within the screen sideways.
    void popUp(const QRect& anchor);
    // Replaces the desktop's colour dialog behind the custom entry.
    void setColourChooser(ColourChooser chooser) { m_chooser = std::move(chooser); }
    static ColourChooser systemColourChooser();

    // What the highlight is on: a cell 0..39 or one of views::choice.
    [[nodiscard]] int highlighted() const { return m_highlighted; }
    // Where a choice is drawn, in the popup's coordinates; empty for one it does not have.
    [[nodiscard]] QRect choiceRect(int index) const;

    [[nodiscard]] QSize sizeHint() const override;

signals:
    // The highlight moved onto a choice standing for this colour.
    void selectionChanged(Colour colour);
    void confirmed(Colour colour);
    // Carries the colour the popup opened with.
    void cancelled(Colour colour);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layOut();
    void highlight(int index);
    [[nodiscard]] int choiceAt(QPoint pos) const;
    void confirm();
    void cancel();
    void finish(bool confirmedChoice, Colour colour);
    void onApplicationStateChanged(Qt::ApplicationState state);
    void paintCell(QPainter& painter, int index) const;
    void paintEntry(QPainter& painter, int index, const QString& text) const;

    Colour m_initial;
    QString m_defaultText;
    QString m_customText;
    ColourChooser m_chooser;
    int m_highlighted;
    bool m_finished = false;
    bool m_choosingCustom = false;
    int m_cellSize = 0;
    QRect m_grid;
    QRect m_defaultEntry;
    QRect m_customEntry;
    QSize m_size;
};

} // namespace quorvalen::gui
