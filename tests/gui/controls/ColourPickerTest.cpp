// The colour picker and its popup driven with real keys and mouse events: what the picker reports,
// in which order, and which colour it ends with.

#include "gui/controls/ColourPicker.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "core/views/NoteColours.h"

namespace quorvalen::gui {
namespace {

namespace choice = views::choice;

constexpr Colour Yellow = rgb(255, 255, 0); // cell 26
constexpr Colour Red = rgb(255, 0, 0);      // cell 16
constexpr Colour Default = views::DefaultColourValue;

// Takes a plain grid index, as the tests use it with 0 to 39. The custom and default entries are
// not looked up here; their colours are Yellow or Red and Default.
Colour cell(int index)
{
    return views::ColourTable[static_cast<std::size_t>(index)].colour;
}

// Because equality is defaulted, whole report lists can be compared, so a test fails on a surplus
// signal or a changed order as well as on a wrong colour.
struct Signal
{
    std::string what;
    Colour colour;
    bool operator==(const Signal&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a mismatch in place of
// raw bytes.
void PrintTo(const Signal& signal, std::ostream* out)
{
    *out << signal.what << ' ' << std::hex << signal.colour;
}

// A shown window with a picker in it that records what the picker reports.
struct ColourPickerWindow
{
    explicit ColourPickerWindow(Colour colour, QPoint at = {100, 100})
        : picker(new CColourPicker(&host))
    {
        picker->setColour(colour);
        picker->setDefaultText(QStringLiteral("Use Default"));
        picker->setGeometry(10, 10, 80, 28);
        // Builds one slot per signal, each tagging its colour with a name in the shared list. The
        // connections come after setColour, so nothing that call might emit is recorded.
        const auto record = [this](const char* what) {
            return [this, what](Colour c) {
                reports.push_back({what, c});
            };
        };
        QObject::connect(picker, &CColourPicker::droppedDown, record("dropped"));
        QObject::connect(picker, &CColourPicker::selectionChanged, record("selection"));
        QObject::connect(picker, &CColourPicker::closedUp, record("closed"));
        QObject::connect(picker, &CColourPicker::confirmed, record("confirmed"));
        QObject::connect(picker, &CColourPicker::cancelled, record("cancelled"));
        host.setGeometry(QRect(at, QSize(100, 48)));
        host.show();
        host.activateWindow();
        // EXPECT and not ASSERT, because ASSERT returns from the enclosing function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    // Needs a closed picker, since a click on an open one closes it. The reports are cleared last,
    // so the "dropped" signal never appears in a test's expected list.
    CColourPopup& dropDown()
    {
        QTest::mouseClick(picker, Qt::LeftButton);
        EXPECT_TRUE(picker->isDroppedDown());
        CColourPopup* popup = picker->popup();
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
        reports.clear();
        return *popup;
    }

    // Declared before picker because members are built in declaration order and the picker takes
    // the host as its parent.
    QWidget host;
    CColourPicker* picker;
    std::vector<Signal> reports;
};

// The walk treats the grid as rows of eight, followed by the custom entry and the default entry,
// and closes into a ring. Each move reports a selection, but the picker takes on a colour only at
// the end.
TEST(ColourPicker, KeysWalkTheHighlightAndEndWithConfirmOrCancel)
{
    struct Case
    {
        const char* what;
        std::vector<Qt::Key> keys;
        std::vector<Signal> expected;
        Colour finalColour;
    };
    // Down adds 8, so 26 goes to 34; another step would leave the 40 cells and reaches the custom
    // entry, then the default entry, then cell 0. Up goes 26, 18, 10, 2 and then to the default
    // entry, from where Left passes the custom entry to cell 39.
    const Case cases[] = {
        {"down through the bottom row, the entries and back into the grid; Enter",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return},
         {{"selection", cell(34)},
          {"selection", Yellow}, // the custom entry stands for the colour the popup opened with
          {"selection", Default},
          {"selection", cell(0)},
          {"selection", cell(1)},
          {"closed", cell(1)},
          {"confirmed", cell(1)}},
         cell(1)},
        {"left from the first cell to the default entry; Space",
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Space},
         {{"selection", cell(18)},
          {"selection", cell(10)},
          {"selection", cell(2)},
          {"selection", Default},
          {"selection", Yellow},
          {"selection", cell(39)},
          {"closed", cell(39)},
          {"confirmed", cell(39)}},
         cell(39)},
        {"Escape puts back the colour the picker had",
         {Qt::Key_Right, Qt::Key_Escape},
         {{"selection", cell(27)}, {"closed", Yellow}, {"cancelled", Yellow}},
         Yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColourPickerWindow window(Yellow);
        CColourPopup& popup = window.dropDown();
        EXPECT_EQ(popup.highlighted(), 26);
        for (const Qt::Key key : c.keys) {
            // Checked before every key, the final one included, so a picker that followed the
            // highlight would fail here even if it ended with the right colour.
            EXPECT_EQ(window.picker->colour(), Yellow) << "the picker waits for the choice";
            QTest::keyClick(&popup, key);
        }
        // Closing is reported before the outcome and already carries the final colour. After
        // Escape that is Yellow, not cell 27, which was highlighted last.
        EXPECT_EQ(window.reports, c.expected);
        EXPECT_EQ(window.picker->colour(), c.finalColour);
        EXPECT_FALSE(window.picker->isDroppedDown());
    }
}

TEST(ColourPicker, ReleasingInsideConfirmsAndOutsideCancels)
{
    ColourPickerWindow window(Red);
    CColourPopup& first = window.dropDown();
    const QPoint orange = first.choiceRect(9).center();
    // Moving the mouse is enough to highlight a cell; no button is down yet.
    QTest::mouseMove(&first, orange);
    EXPECT_EQ(first.highlighted(), 9);
    QTest::mousePress(&first, Qt::LeftButton, {}, orange);
    QTest::mouseRelease(&first, Qt::LeftButton, {}, orange);
    // The single selection comes from the move, as pressing and releasing on the highlighted cell
    // add none. The parentheses round the vector stop the preprocessor from splitting the macro
    // arguments at the commas inside the braces.
    EXPECT_EQ(window.reports,
              (std::vector<Signal>{{"selection", cell(9)}, {"closed", cell(9)}, {"confirmed", cell(9)}}));
    EXPECT_EQ(window.picker->colour(), cell(9));

    // Pressed on a cell, dragged off the popup, released there.
    CColourPopup& second = window.dropDown();
    const QPoint defaultEntry = second.choiceRect(choice::DefaultEntry).center();
    QTest::mouseMove(&second, defaultEntry);
    QTest::mousePress(&second, Qt::LeftButton, {}, defaultEntry);
    // Popup coordinates, 20 pixels past the far corner in both directions.
    const QPoint outside(second.width() + 20, second.height() + 20);
    QTest::mouseMove(&second, outside);
    QTest::mouseRelease(&second, Qt::LeftButton, {}, outside);
    // Leaving the popup reports no selection of its own, and the cancel returns to cell 9, which
    // the first half of the test confirmed.
    EXPECT_EQ(window.reports,
              (std::vector<Signal>{{"selection", Default}, {"closed", cell(9)}, {"cancelled", cell(9)}}));
    EXPECT_EQ(window.picker->colour(), cell(9));

    // A click on the picker itself while it is open closes the popup and does not open a new one.
    // Sent to the window, as the window system does, so that the open popup sees it first.
    window.dropDown();
    QTest::mouseClick(window.host.windowHandle(), Qt::LeftButton, {}, window.picker->geometry().center());
    EXPECT_FALSE(window.picker->isDroppedDown());
    // A popup opened again by the same click would add a "dropped" entry to this list.
    EXPECT_EQ(window.reports, (std::vector<Signal>{{"closed", cell(9)}, {"cancelled", cell(9)}}));
}

TEST(ColourPicker, CellsNameTheirColourInTheirTooltip)
{
    ColourPickerWindow window(Yellow);
    CColourPopup& popup = window.dropDown();
    for (const int index : {0, 35, 39}) {
        const QPoint at = popup.choiceRect(index).center();
        // The help event is sent directly, so the test need not wait for the hover delay.
        QHelpEvent hover(QEvent::ToolTip, at, popup.mapToGlobal(at));
        QApplication::sendEvent(&popup, &hover);
        EXPECT_EQ(QToolTip::text().toStdString(), views::ColourTable[static_cast<std::size_t>(index)].name);
    }
    // The tooltip still shown belongs to cell 39, the last in the loop. The literal checks one
    // name independently of the table.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("White"));
}

TEST(ColourPicker, MoreColorsAsksForAColourAndItsCancelCancels)
{
    // The chooser first answers with a colour and then with an empty optional, which stands for
    // its own Cancel.
    for (const std::optional<Colour> answer : {std::optional<Colour>(rgb(1, 2, 3)), std::optional<Colour>()}) {
        SCOPED_TRACE(answer.has_value());
        ColourPickerWindow window(Red);
        std::vector<Colour> asked;
        window.picker->setColourChooser([&](Colour initial, QWidget*) {
            asked.push_back(initial);
            return answer;
        });
        CColourPopup& popup = window.dropDown();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(&popup, Qt::Key_Down); // down from cell 16, through the bottom row
        }
        // The steps are 16, 24, 32 and then the custom entry. An assertion, because Return on a
        // cell would confirm it without asking the chooser.
        ASSERT_EQ(popup.highlighted(), choice::CustomEntry);
        QTest::keyClick(&popup, Qt::Key_Return);
        EXPECT_EQ(asked, std::vector<Colour>{Red});
        const Colour ends = answer.value_or(Red);
        // Only the last two reports are compared, since the walk down has put selections before
        // them.
        EXPECT_EQ(window.reports.back(), (Signal{answer ? "confirmed" : "cancelled", ends}));
        EXPECT_EQ(window.reports.at(window.reports.size() - 2), (Signal{"closed", ends}));
        EXPECT_EQ(window.picker->colour(), ends);
    }
}

TEST(ColourPicker, LosingTheApplicationCancels)
{
    ColourPickerWindow window(Red);
    CColourPopup& popup = window.dropDown();
    QTest::keyClick(&popup, Qt::Key_Right);
    // Emitting the signal by hand reaches its listeners without taking the focus from the real
    // application.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(window.picker->isDroppedDown());
    EXPECT_EQ(window.reports, (std::vector<Signal>{{"selection", cell(17)}, {"closed", Red}, {"cancelled", Red}}));
    EXPECT_EQ(window.picker->colour(), Red);
}

TEST(ColourPicker, PopupOpensBelowOrAboveAndStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char* what;
        QPoint windowAt;
        bool above;
    };
    // In the second case the picker's top is 50 pixels above the last screen row; with its height
    // of 28 that leaves 23 rows below it, so the popup has to go above.
    for (const Case& c : {Case{"room below", screen.topLeft() + QPoint(40, 40), false},
                          Case{"at the bottom right", screen.bottomRight() - QPoint(60, 60), true}}) {
        SCOPED_TRACE(c.what);
        ColourPickerWindow window(Red, c.windowAt);
        CColourPopup& popup = window.dropDown();
        const QRect picker(window.picker->mapToGlobal(QPoint(0, 0)), window.picker->size());
        const QRect shown = popup.frameGeometry();
        EXPECT_TRUE(screen.contains(shown)) << shown.x() << ',' << shown.y();
        if (c.above) {
            EXPECT_EQ(shown.bottom() + 1, picker.top());
        } else {
            // QRect::bottom() is the last row inside the rectangle, hence the 1: a picker at y 110
            // with height 28 has bottom 137, and a popup touching it starts at 138. The left edge
            // is compared only here, as near the right border the popup may have to shift to stay
            // on the screen.
            EXPECT_EQ(shown.top(), picker.bottom() + 1);
            EXPECT_EQ(shown.left(), picker.left());
        }
        QTest::keyClick(&popup, Qt::Key_Escape);
    }
}

} // namespace
} // namespace quorvalen::gui
