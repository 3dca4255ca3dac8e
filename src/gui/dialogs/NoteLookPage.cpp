/*
 * Lets the user pick a note's background colour, text colour and font while a sample note shows
 * the result at once. The current values live in m_look: setLook() loads them and pushes them to
 * the pickers and the sample, and the handlers for the controls then change them one at a time. A
 * chosen font is the exception, as it stays in the sample until acceptChoice() copies it over. On
 * a sheet, the values come from the sheet's item through initialise() and go back through apply().
 * On its own, the page works with whatever its owner passes to setLook().
 */
#include "gui/dialogs/NoteLookPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/settings/AppSettings.h"
#include "core/views/NoteColours.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/ColourPicker.h"
#include "gui/controls/NoteEdit.h"
#include "gui/dialogs/NewItemSheet.h"
#include "gui/dialogs/SheetPictures.h"

namespace quorvalen::gui {

namespace {

constexpr auto SampleText = "This is what a note will look like with the colors and font you have currently set.  "
                            "Press the 'Use Defaults' button to restore your previous settings.";
constexpr auto UseDefaultText = "Use Default";

CColourPicker* makePicker(const char* name, const QString& help)
{
    auto* picker = new CColourPicker;
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDefaultText(QString::fromLatin1(UseDefaultText));
    picker->setWhatsThis(help);
    return picker;
}

QPushButton* makeButton(const QString& text, const char* name, const QString& help)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false); // Enter stays with the sheet's OK
    button->setWhatsThis(help);
    return button;
}

} // namespace

CNoteLookPage::CNoteLookPage(QWidget* parent)
    : CToDoPropertyPage(parent)
{
    build();
}

// The settings are applied after build(), because useSettings() sets the scroll bar policy of the
// sample that build() creates.
CNoteLookPage::CNoteLookPage(settings::CAppSettings& settings, QWidget* parent)
    : CToDoPropertyPage(parent)
{
    build();
    useSettings(settings);
}

CNoteLookPage::~CNoteLookPage() = default;

// Runs before either constructor has settings, so nothing in here may depend on m_settings being
// set. The sample's hover callback therefore tests the pointer each time it is called and answers
// false while there are none.
void CNoteLookPage::build()
{
    setWindowTitle(QStringLiteral("Note"));
    // The starting chooser, which setFontChooser() can replace at any time before the Font button
    // is pressed.
    m_fontChooser = systemFontChooser();
    m_backPicker = makePicker("backPicker",
                              QStringLiteral("The background color of the note. \"Use Default\" takes the color that "
                                             "new notes get."));
    m_textPicker = makePicker("textPicker",
                              QStringLiteral("The color of the note's text. \"Use Default\" takes the color that new "
                                             "notes get."));
    m_fontButton =
        makeButton(QStringLiteral("&Font..."), "fontButton", QStringLiteral("Choose the font of the note's text."));
    m_useDefaults = makeButton(QStringLiteral("&Use Defaults"),
                               "useDefaults",
                               QStringLiteral("Puts back the colors and font that new notes get, as set in the "
                                              "preferences."));
    // Hover focus as on a real note; the setting is read when the pointer rests on it.
    m_sample = new CNoteEdit(
        true, [this] { return m_settings != nullptr && m_settings->get<settings::Setting::HoverNote>(); });
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sample->setWhatsThis(QStringLiteral("Shows how the note will look with the colors and font chosen here. You "
                                          "may type in it to try them; the text is not kept."));

    auto* backLabel = new QLabel(QStringLiteral("&Back Color:"));
    backLabel->setBuddy(m_backPicker);
    auto* textLabel = new QLabel(QStringLiteral("&Text Color:"));
    textLabel->setBuddy(m_textPicker);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(notePicture());

    auto* choices = new QGridLayout;
    choices->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    choices->addWidget(backLabel, 0, 1);
    choices->addWidget(m_backPicker, 0, 2);
    choices->addWidget(textLabel, 1, 1);
    choices->addWidget(m_textPicker, 1, 2);
    // The empty column 3 takes the spare width, which keeps the two buttons at the right edge and
    // the pickers next to their labels.
    choices->setColumnStretch(3, 1);
    choices->addWidget(m_fontButton, 0, 4);
    choices->addWidget(m_useDefaults, 1, 4);

    auto* sampleBox = new QGroupBox(QStringLiteral("Sample"));
    sampleBox->setObjectName(QStringLiteral("sampleBox"));
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->setContentsMargins(10, 6, 7, 7);
    sampleLayout->addWidget(m_sample);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(sampleBox, 1);

    connect(m_backPicker, &CColourPicker::confirmed, this, &CNoteLookPage::onBackgroundConfirmed);
    connect(m_textPicker, &CColourPicker::confirmed, this, &CNoteLookPage::onTextConfirmed);
    connect(m_fontButton, &QPushButton::clicked, this, &CNoteLookPage::chooseFont);
    connect(m_useDefaults, &QPushButton::clicked, this, &CNoteLookPage::useDefaults);
    // Gives the pickers and the sample a defined state until initialise() or the owner supplies
    // the real values.
    setLook(m_look);
}

// Only the pointer is kept, so the settings must outlive the page. The scroll bar choice is read
// once here, whereas the hover setting is looked up again on each call.
void CNoteLookPage::useSettings(settings::CAppSettings& settings)
{
    m_settings = &settings;
    m_sample->setVerticalScrollBarPolicy(
        settings.get<settings::Setting::PreviewPaneScrollBar>() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CNoteLookPage::attachToSheet(CNewItemSheet& sheet)
{
    m_sheet = &sheet;
    useSettings(sheet.context().settings);
}

// Without a sheet this leaves everything alone, so values the owner gave to setLook() beforehand
// are not overwritten when the page is first shown.
void CNoteLookPage::initialise()
{
    if (m_sheet != nullptr) {
        const model::CToDoItem& item = m_sheet->item();
        setLook({item.backgroundColour, item.textColour, item.noteFont});
    }
}

// Replaces the whole look and also puts the standard sample text back, so a caller that wants to
// keep typed text must save it first, as useDefaults() does. Clearing m_fontChosen makes
// acceptChoice() keep look.font exactly as passed in.
void CNoteLookPage::setLook(const model::NoteDefaults& look)
{
    m_look = look;
    m_fontChosen = false;
    m_backPicker->setColour(look.background);
    m_textPicker->setColour(look.text);
    m_sample->setBodyFont(look.font);
    m_sample->setTextColour(look.text);
    m_sample->setBackColour(look.background);
    m_sample->setTextFormatted(QString::fromLatin1(SampleText));
}

// Falls back to the built-in NoteDefaults while the page has no settings.
model::NoteDefaults CNoteLookPage::storedDefaults() const
{
    return m_settings != nullptr ? model::noteDefaultsFrom(*m_settings) : model::NoteDefaults{};
}

// DefaultColourValue is a marker for "Use Default", not a colour to paint. It is swapped for the
// stored default before it reaches m_look or the sample, and the picker is set again so that it
// shows the real colour.
void CNoteLookPage::onBackgroundConfirmed(Colour colour)
{
    if (colour == views::DefaultColourValue) {
        colour = storedDefaults().background;
        m_backPicker->setColour(colour);
    }
    m_look.background = colour;
    m_sample->setBackColour(colour);
}

void CNoteLookPage::onTextConfirmed(Colour colour)
{
    if (colour == views::DefaultColourValue) {
        colour = storedDefaults().text;
        m_textPicker->setColour(colour);
    }
    m_look.text = colour;
    m_sample->setTextColour(colour);
}

void CNoteLookPage::chooseFont()
{
    // The dialog runs its own loop: the page may be gone after it, so it runs from a copy.
    const QPointer<CNoteLookPage> self(this);
    const FontChooser chooser = m_fontChooser;
    const std::optional<QFont> chosen = chooser ? chooser(m_sample->font(), this) : std::nullopt;
    // A cancelled dialog or an empty chooser gives no font and changes nothing. The test for a
    // deleted page has to come before the first use of a member.
    if (self.isNull() || !chosen) {
        return;
    }
    // The conversion uses the sample's vertical resolution. m_look.font stays as it was for now;
    // the flag tells acceptChoice() to fetch the new one.
    m_sample->setBodyFont(toLogFont(*chosen, m_sample->logicalDpiY()));
    m_fontChosen = true;
}

void CNoteLookPage::useDefaults()
{
    const model::NoteDefaults defaults = storedDefaults();
    // Saved before setLook(), which would replace what the user typed with the standard text. A
    // font chosen earlier is dropped as well, since setLook() clears the flag.
    const QString text = m_sample->toPlainText();
    setLook(defaults);
    m_sample->setTextFormatted(text);
}

void CNoteLookPage::acceptChoice()
{
    if (m_fontChosen) {
        m_look.font = m_sample->bodyFont();
    }
}

// acceptChoice() must run first, otherwise a font chosen on this page would still be missing from
// m_look.
void CNoteLookPage::apply(model::CToDoItem& item)
{
    acceptChoice();
    item.backgroundColour = m_look.background;
    item.textColour = m_look.text;
    item.noteFont = m_look.font;
}

} // namespace quorvalen::gui
