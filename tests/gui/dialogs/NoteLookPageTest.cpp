// The Note page: colours chosen with the pickers' popups, the font through the font dialog's
// stand-in, "Use Defaults", and what reaches the item or the caller after OK.

#include "gui/dialogs/NoteLookPage.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "core/views/NoteColours.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/ColourPicker.h"
#include "gui/controls/NoteEdit.h"
#include "gui/dialogs/NewItemSheet.h"
#include "support/FakeClock.h"
#include "support/ItemBuilder.h"
#include "support/RecordingPorts.h"

namespace quorvalen::test {
namespace {

using gui::CColourPicker;
using gui::CNoteEdit;
using gui::CNoteLookPage;

// The cell numbers are the indexes that pick() takes and the arrow keys step through, so Right
// from Yellow in cell 26 lands on BrightGreen in cell 27.
constexpr Colour Yellow = rgb(255, 255, 0);      // cell 26
constexpr Colour BrightGreen = rgb(0, 255, 0);   // cell 27
constexpr Colour Red = rgb(255, 0, 0);           // cell 16
constexpr Colour StoredBack = rgb(10, 20, 30);   // in no cell: only the settings give it
constexpr Colour StoredText = rgb(200, 100, 50); // likewise

// Sets three fields only; the others stay as a new LogFont has them, and they count too where the
// tests compare whole fonts.
LogFont font(const char* face, std::int32_t height, std::int32_t weight)
{
    LogFont result;
    result.setFace(face);
    result.height = height;
    result.weight = weight;
    return result;
}

// The search goes through all descendants, so a widget of the page can be found from the sheet
// that holds it as well as from the page itself.
template <typename Widget>
Widget& child(const QWidget& parent, const char* name)
{
    auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
}

// Opens the picker's popup with a click and clicks one of its choices.
void pick(CColourPicker& picker, int choice)
{
    // The popup is asked for only after this click, which opens it.
    QTest::mouseClick(&picker, Qt::LeftButton);
    gui::CColourPopup* popup = picker.popup();
    ASSERT_NE(popup, nullptr);
    const QPoint at = popup->choiceRect(choice).center();
    QTest::mouseMove(popup, at);
    QTest::mousePress(popup, Qt::LeftButton, {}, at);
    QTest::mouseRelease(popup, Qt::LeftButton, {}, at);
    // A choice must also close the popup. A failed ASSERT leaves only this helper, and the calling
    // test runs on.
    ASSERT_FALSE(picker.isDroppedDown());
}

// Reads the palette role that a text edit paints its background with, so the tests check what the
// sample shows and not what the page remembers.
Colour sampleBack(const CNoteEdit& sample)
{
    return gui::toColour(sample.palette().color(QPalette::Base));
}

Colour sampleText(const CNoteEdit& sample)
{
    return gui::toColour(sample.palette().color(QPalette::Text));
}

// The settings and the opened item differ in both colours and in the font. A value found later
// therefore tells which of the two it came from.
class NoteLookPageTest : public ::testing::Test
{
protected:
    NoteLookPageTest()
    {
        // The body runs after all members are initialised, so storedFont can be used here although
        // it is declared further down.
        settings.setNoteColours({StoredBack, StoredText});
        settings.set<settings::Setting::NoteFont>(storedFont);
    }

    // Whatever a test wants the page to read from the settings at opening must be set before this
    // call.
    std::unique_ptr<gui::CNewItemSheet> openSheet()
    {
        model::CToDoItem item = ItemBuilder().title("t");
        item.backgroundColour = Yellow;
        item.textColour = 0;
        item.noteFont = itemFont;
        gui::NewItemSheetContext context{{"Work"}, settings, clock, prompts, {}};
        auto sheet =
            std::make_unique<gui::CNewItemSheet>(context, item, "Work", true, std::nullopt, gui::SheetPage::Note);
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        CNoteLookPage* page = sheet->findChild<CNoteLookPage*>();
        EXPECT_NE(page, nullptr);
        // Replaces the font dialog: the font offered is recorded and fontAnswer is returned. The
        // answer is read when the button is pressed, so it may be set before or after the sheet is
        // opened. The lambda keeps a pointer to the fixture, which outlives the sheet each test
        // holds.
        page->setFontChooser([this](const QFont& initial, QWidget*) {
            fontsAsked.push_back(initial);
            return fontAnswer;
        });
        return sheet;
    }

    // Goes through the real button, so the page's values reach the item by the sheet's own path.
    // The sheet object stays alive after it, and the tests read item() from it.
    static void pressOk(gui::CNewItemSheet& sheet)
    {
        QTest::mouseClick(sheet.buttons().button(QDialogButtonBox::Ok), Qt::LeftButton);
        ASSERT_EQ(sheet.result(), QDialog::Accepted);
    }

    // Must stay above settings, which is constructed with it; members are initialised in the order
    // of declaration.
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    FakeClock clock{1'600'000'000};
    ScriptedPrompts prompts;
    const LogFont itemFont = font("DejaVu Sans", -13, 400);
    const LogFont storedFont = font("DejaVu Serif", -16, 700);
    std::vector<QFont> fontsAsked;
    // Empty unless a test fills it. The tests that leave it empty do not press the font button of
    // a sheet.
    std::optional<QFont> fontAnswer;
};

TEST_F(NoteLookPageTest, OkWritesTheChosenColoursAndFontIntoTheItem)
{
    // With this setting on, the sample's scroll bar appears as needed; the last test leaves the
    // setting alone and expects it always off.
    settings.set<settings::Setting::PreviewPaneScrollBar>(true);
    fontAnswer = QFont(QStringLiteral("DejaVu Sans Mono"), 14, QFont::Bold);
    auto sheet = openSheet();
    auto& back = child<CColourPicker>(*sheet, "backPicker");
    auto& text = child<CColourPicker>(*sheet, "textPicker");
    auto& sample = child<CNoteEdit>(*sheet, "sample");
    EXPECT_EQ(sheet->tabs().tabText(3), QStringLiteral("Note"));
    EXPECT_EQ(back.colour(), Yellow);
    EXPECT_EQ(text.colour(), 0U);
    EXPECT_EQ(sample.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(sample.toPlainText(),
              QStringLiteral("This is what a note will look like with the colors and font you have currently set.  "
                             "Press the 'Use Defaults' button to restore your previous settings."));

    // The background by keys, the text colour by mouse, the font through the dialog.
    QTest::mouseClick(&back, Qt::LeftButton);
    // The popup opens on the picker's present colour, so one step right from Yellow (26) gives
    // BrightGreen (27), and Return takes it.
    QTest::keyClick(back.popup(), Qt::Key_Right);
    QTest::keyClick(back.popup(), Qt::Key_Return);
    pick(text, 16);
    QTest::mouseClick(&child<QPushButton>(*sheet, "fontButton"), Qt::LeftButton);
    // One press asks once, and the dialog starts from the item's own font, not from the serif one
    // in the settings.
    ASSERT_EQ(fontsAsked.size(), 1U);
    EXPECT_EQ(fontsAsked[0].family(), QStringLiteral("DejaVu Sans"));
    // The sample already shows all the choices here, before OK is pressed.
    EXPECT_EQ(sampleBack(sample), BrightGreen);
    EXPECT_EQ(sampleText(sample), Red);
    EXPECT_EQ(sample.font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(sample.font().bold());

    pressOk(*sheet);
    const model::CToDoItem& item = sheet->item();
    EXPECT_EQ(item.backgroundColour, BrightGreen);
    EXPECT_EQ(item.textColour, Red);
    // The item receives the sample's body font converted to a LogFont; QFont::Bold comes out as
    // weight 700.
    EXPECT_EQ(item.noteFont, sample.bodyFont());
    EXPECT_EQ(item.noteFont.face(), "DejaVu Sans Mono");
    EXPECT_EQ(item.noteFont.weight, 700);
}

TEST_F(NoteLookPageTest, UseDefaultInAPickerTakesTheStoredColourNotTheOpeningOne)
{
    struct Case
    {
        const char* picker;
        Colour expectedBack, expectedText;
    };
    // Only the picker that was used changes. With backPicker the background becomes StoredBack and
    // the text stays 0; with textPicker the background stays Yellow and the text becomes
    // StoredText.
    for (const Case& c : {Case{"backPicker", StoredBack, 0}, Case{"textPicker", Yellow, StoredText}}) {
        SCOPED_TRACE(c.picker);
        // A new sheet for each case, so the first picker's choice cannot carry over into the
        // second.
        auto sheet = openSheet();
        auto& picker = child<CColourPicker>(*sheet, c.picker);
        auto& sample = child<CNoteEdit>(*sheet, "sample");
        pick(picker, 13); // blue first, so the default is not the opening colour by chance
        pick(picker, views::choice::DefaultEntry);
        // The string_view makes this a comparison of the characters; two const char pointers would
        // be compared by address.
        EXPECT_EQ(picker.colour(), c.picker == std::string_view("backPicker") ? StoredBack : StoredText);
        EXPECT_EQ(sampleBack(sample), c.expectedBack);
        EXPECT_EQ(sampleText(sample), c.expectedText);
        pressOk(*sheet);
        EXPECT_EQ(sheet->item().backgroundColour, c.expectedBack);
        EXPECT_EQ(sheet->item().textColour, c.expectedText);
        EXPECT_EQ(sheet->item().noteFont, itemFont) << "an untouched font is kept as stored";
    }
}

TEST_F(NoteLookPageTest, UseDefaultsPutsBackTheStoredLookAndKeepsTheText)
{
    // Not bold, so the bold sample expected after "Use Defaults" can come only from the stored
    // weight of 700.
    fontAnswer = QFont(QStringLiteral("DejaVu Sans Mono"), 20);
    auto sheet = openSheet();
    auto& back = child<CColourPicker>(*sheet, "backPicker");
    auto& text = child<CColourPicker>(*sheet, "textPicker");
    auto& sample = child<CNoteEdit>(*sheet, "sample");
    // The stored colours are in no cell, so whichever cells are picked here, both pickers show
    // something else before the button is pressed.
    pick(back, 0);
    pick(text, 39);
    QTest::mouseClick(&child<QPushButton>(*sheet, "fontButton"), Qt::LeftButton);
    sample.setFocus();
    // Moves the cursor behind the last character. The typed words then end the text, and the check
    // below finds them there.
    QTest::keyClick(&sample, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&sample, QStringLiteral(" Tried."));

    QTest::mouseClick(&child<QPushButton>(*sheet, "useDefaults"), Qt::LeftButton);
    EXPECT_EQ(back.colour(), StoredBack);
    EXPECT_EQ(text.colour(), StoredText);
    EXPECT_EQ(sampleBack(sample), StoredBack);
    EXPECT_EQ(sampleText(sample), StoredText);
    EXPECT_EQ(sample.font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(sample.font().bold());
    EXPECT_TRUE(sample.toPlainText().endsWith(QStringLiteral("previous settings. Tried.")));

    pressOk(*sheet);
    EXPECT_EQ(sheet->item().backgroundColour, StoredBack);
    EXPECT_EQ(sheet->item().textColour, StoredText);
    // Compared whole: the stored height of -16 and weight of 700 arrive unchanged, although
    // another font was chosen in between.
    EXPECT_EQ(sheet->item().noteFont, storedFont);
}

// The page stands alone here, without a sheet. The test itself therefore seeds it with setLook,
// activates it once shown, and calls acceptChoice before it reads look().
TEST_F(NoteLookPageTest, ForTheDefaultsTheCallerSeedsAndReadsBackTheValues)
{
    LogFont semiBold = font("DejaVu Sans", -13, 600);
    // Together with weight 600 this makes a font that the sample cannot hand back unchanged, which
    // shows whether the page kept the seeded one.
    semiBold.charSet = 2;
    CNoteLookPage page(settings);
    page.setLook({Yellow, 0, semiBold});
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.activate();
    auto& text = child<CColourPicker>(page, "textPicker");
    EXPECT_EQ(child<CColourPicker>(page, "backPicker").colour(), Yellow);
    EXPECT_EQ(child<CNoteEdit>(page, "sample").verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    pick(text, 16);
    page.acceptChoice();
    EXPECT_EQ(page.look().background, Yellow);
    EXPECT_EQ(page.look().text, Red);
    EXPECT_EQ(page.look().font, semiBold) << "an untouched font is kept as stored";

    // Once chosen, the font is what the sample shows: weight 600 is not bold there.
    page.setFontChooser([](const QFont& initial, QWidget*) { return std::optional<QFont>(initial); });
    // The chooser returns the very font it was offered, and that still counts as a choice. The
    // font is now taken from the sample, so the seeded 600 comes back as 400.
    QTest::mouseClick(&child<QPushButton>(page, "fontButton"), Qt::LeftButton);
    page.acceptChoice();
    EXPECT_EQ(page.look().font.weight, 400);
    EXPECT_EQ(page.look().font.face(), "DejaVu Sans");
}

} // namespace
} // namespace quorvalen::test
