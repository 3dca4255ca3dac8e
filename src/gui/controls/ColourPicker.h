#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

#include "core/base/Types.h"
#include "gui/controls/ColourPopup.h"

namespace quorvalen::gui {

// A button showing a colour that drops down a CColourPopup to choose another. Its colour changes
// only when a choice is confirmed; while the popup is open it passes the highlight on.
class CColourPicker final : public QPushButton
{
    Q_OBJECT

public:
    explicit CColourPicker(QWidget* parent = nullptr);

    // views::DefaultColourValue stands for "the default colour": the swatch then shows the
    // button face, and whoever receives it decides what it means.
    [[nodiscard]] Colour colour() const { return m_colour; }
    void setColour(Colour colour);
    // The popup's entries; an empty text leaves the entry out.
    [[nodiscard]] const QString& defaultText() const { return m_defaultText; }
    void setDefaultText(const QString& text) { m_defaultText = text; }
    [[nodiscard]] const QString& customText() const { return m_customText; }
    void setCustomText(const QString& text) { m_customText = text; }
    // Replaces the desktop's colour dialog behind the custom entry.
    void setColourChooser(CColourPopup::ColourChooser chooser);

    [[nodiscard]] bool isDroppedDown() const { return !m_popup.isNull(); }
    // The open popup, or null.
    [[nodiscard]] CColourPopup* popup() const { return m_popup; }
    // Opens the popup, as a click does.
    void dropDown();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // In the order they come: droppedDown, any number of selectionChanged, closedUp, then one of
    // confirmed or cancelled. Each carries the colour of that moment.
    void selectionChanged(Colour colour);
    void droppedDown(Colour colour);
    void closedUp(Colour colour);
    void confirmed(Colour colour);
    void cancelled(Colour colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onPopupFinished(bool confirmedChoice, Colour colour);
    [[nodiscard]] int arrowWidth() const;

    Colour m_colour = 0;
    QString m_defaultText;
    QString m_customText;
    CColourPopup::ColourChooser m_chooser;
    QPointer<CColourPopup> m_popup;
};

} // namespace quorvalen::gui
