#pragma once

#include <functional>
#include <optional>

#include <QFont>

#include "core/base/Types.h"
#include "core/model/ToDoItem.h"
#include "gui/dialogs/FontChooser.h"
#include "gui/dialogs/ToDoPropertyPage.h"

class QPushButton;

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CColourPicker;
class CNoteEdit;

// The "Note" page: a note's background colour, text colour and font, chosen with two colour
// pickers and the font dialog and shown live on a sample note. It edits either one item of the
// item sheet or, on its own, the defaults that new notes get.
class CNoteLookPage final : public CToDoPropertyPage
{
    Q_OBJECT

public:
    // Asks for a font, starting at the given one; nothing when the user cancels.
    using FontChooser = gui::FontChooser;

    // For the item sheet: the item and the settings come from the sheet it is attached to.
    explicit CNoteLookPage(QWidget* parent = nullptr);
    // For the defaults of new notes: no item. The caller seeds the values with setLook() before
    // the page opens and, after OK and acceptChoice(), reads them back with look().
    explicit CNoteLookPage(settings::CAppSettings& settings, QWidget* parent = nullptr);
    ~CNoteLookPage() override;

    void attachToSheet(CNewItemSheet& sheet) override;
    // OK in the item sheet: acceptChoice(), then the three values go into the item.
    void apply(model::CToDoItem& item) override;

    // Shows these values on the pickers and the sample.
    void setLook(const model::NoteDefaults& look);
    [[nodiscard]] const model::NoteDefaults& look() const { return m_look; }
    // OK: the values become what the sample shows.
    void acceptChoice();

    // Replaces the desktop's font dialog behind "Font...".
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }

protected:
    void initialise() override;

private:
    void build();
    void useSettings(settings::CAppSettings& settings);
    void onBackgroundConfirmed(Colour colour);
    void onTextConfirmed(Colour colour);
    void chooseFont();
    void useDefaults();
    [[nodiscard]] model::NoteDefaults storedDefaults() const;

    CNewItemSheet* m_sheet = nullptr;
    settings::CAppSettings* m_settings = nullptr;
    model::NoteDefaults m_look;
    // Set once the font was chosen here: only then is the sample's font taken on OK, so that an
    // OK without a change keeps the stored record exactly.
    bool m_fontChosen = false;
    FontChooser m_fontChooser;
    CColourPicker* m_backPicker = nullptr;
    CColourPicker* m_textPicker = nullptr;
    QPushButton* m_fontButton = nullptr;
    QPushButton* m_useDefaults = nullptr;
    CNoteEdit* m_sample = nullptr;
};

} // namespace quorvalen::gui
