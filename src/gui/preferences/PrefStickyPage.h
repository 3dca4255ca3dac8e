#pragma once

#include <functional>
#include <optional>

#include <QFont>

#include "gui/dialogs/FontChooser.h"
#include "gui/preferences/PrefPage.h"

class QCheckBox;
class QPushButton;

namespace quorvalen::gui {

// "Note": how notes behave, and the buttons that set the look of new notes and the title font of
// every note. Those two store their choice as soon as their own dialog is confirmed.
class CPrefStickyPage final : public CPrefPage
{
    Q_OBJECT

public:
    // Asks for a font, starting at the given one; nothing when the user cancels.
    using FontChooser = gui::FontChooser;

    explicit CPrefStickyPage(settings::CAppSettings& settings, QWidget* parent = nullptr);

    bool write() override;

    // Replaces the desktop's font dialog behind "Set Title Font...".
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }

protected:
    void initialise() override;

private:
    void editNoteLook();
    void chooseTitleFont();

    FontChooser m_fontChooser;
    QCheckBox* m_hover = nullptr;
    QCheckBox* m_border = nullptr;
    QCheckBox* m_xHides = nullptr;
    QCheckBox* m_caption = nullptr;
    QCheckBox* m_snap = nullptr;
    QPushButton* m_look = nullptr;
    QPushButton* m_titleFont = nullptr;
};

} // namespace quorvalen::gui
