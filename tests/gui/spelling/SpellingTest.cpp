/*
 * Tests spelling in two forms, the dialog that walks through misspelt words and the underline and
 * menu entries in a note edit, mostly with a fake checker that knows a few words. For the dialog,
 * checkSpelling() hands it to a callback that plays the user; each click moves the edit's
 * selection on to the next word, which the callback compares. For the underline, a Speller joins
 * checker and settings and is given to the edit, whose text layout then shows which ranges are
 * marked. In those tests the Speller is declared before the edit, so it outlives the edit that
 * holds its address.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "core/spell/LazySpellChecker.h"
#include "gui/controls/NoteEdit.h"
#include "gui/controls/SpellingWave.h"
#include "gui/spelling/CheckSpelling.h"
#include "gui/spelling/Speller.h"
#include "gui/spelling/SpellingDlg.h"
#include "support/FakeSpellChecker.h"

namespace quorvalen::gui {
namespace {

// Collects the texts that would otherwise be shown to the user. The function from inform() refers
// to this object, so the object has to outlive it.
struct Messages
{
    SpellingInform inform()
    {
        return [this](QWidget*, const QString& text) {
            shown.append(text);
        };
    }
    QStringList shown;
};

// The first list holds the right words, the second maps misspelt words to their suggestions in the
// order they are offered. A word in neither, such as "zorp", is misspelt and has no suggestions.
test::FakeSpellChecker englishChecker()
{
    return test::FakeSpellChecker({"the", "cat", "sat", "on", "mat", "a", "dog"},
                                  {{"teh", {"the", "ten"}}, {"catt", {"cat"}}, {"dgo", {"dog", "ago"}}});
}

void click(CSpellingDlg& dialog, const QString& button)
{
    QPushButton* target = dialog.button(button);
    // A failed ASSERT leaves only this helper, so the button is not clicked and the test goes on
    // to its next check.
    ASSERT_NE(target, nullptr) << button.toStdString();
    QTest::mouseClick(target, Qt::LeftButton);
}

TEST(SpellingDialog, AnswersChangeTheEditAndTheSelectionComesBack)
{
    test::FakeSpellChecker checker = englishChecker();
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("teh catt sat\non teh mat zorp teh dgo zorp catt"));
    edit.show();
    Messages messages;
    std::vector<QString> asked;
    // The callback gets the dialog once and has to answer every word itself. It shows the dialog
    // without a loop of its own, since simulated clicks and keys take effect before they return.
    checkSpelling(TextTarget::of(edit), checker, &edit, messages.inform(), [&](CSpellingDlg& dialog) {
        dialog.show();
        // Reads the edit anew on each call: the word being asked about is the one selected there.
        const auto selected = [&] {
            return edit.textCursor().selectedText();
        };
        // The first suggestion is offered to change to; Change All also takes the later "teh"s.
        EXPECT_EQ(selected(), u"teh");
        EXPECT_EQ(dialog.changeTo()->text(), u"the");
        EXPECT_EQ(dialog.suggestionList()->count(), 2);
        click(dialog, QStringLiteral("Change A&ll"));
        EXPECT_EQ(selected(), u"catt");
        // A typed replacement wins over the suggestion.
        dialog.changeTo()->clear();
        // Change replaces this "catt" alone; the one at the end of the text is asked about later.
        QTest::keyClicks(dialog.changeTo(), QStringLiteral("kitten"));
        click(dialog, QStringLiteral("&Change"));
        EXPECT_EQ(selected(), u"zorp");
        click(dialog, QStringLiteral("&Ignore"));
        // Picking a suggestion and pressing Enter changes the word.
        EXPECT_EQ(selected(), u"dgo");
        // Row 1 of "dog" and "ago" is "ago", which is why that word stands in the final text.
        dialog.suggestionList()->setCurrentRow(1);
        QTest::keyClick(dialog.changeTo(), Qt::Key_Return);
        EXPECT_EQ(selected(), u"zorp") << "ignored once, asked again";
        click(dialog, QStringLiteral("&Add"));
        EXPECT_EQ(selected(), u"catt");
        click(dialog, QStringLiteral("&Ignore"));
        EXPECT_FALSE(dialog.isVisible()) << "the dialog closes after the last word";
    });
    // All three "teh" went with Change All, the first "catt" became "kitten" and "dgo" became
    // "ago". Both "zorp" stay, one ignored and one added, and so does the ignored last "catt".
    EXPECT_EQ(edit.toPlainText(), u"the kitten sat\non the mat zorp the ago zorp catt");
    EXPECT_EQ(checker.added(), (std::set<std::string, std::less<>>{"zorp"}));
    EXPECT_EQ(messages.shown, QStringList{QString::fromLatin1(SpellCheckComplete)});
    // The cursor was at the start with nothing selected before the check, and that state is
    // restored.
    EXPECT_FALSE(edit.textCursor().hasSelection());
    EXPECT_EQ(edit.textCursor().position(), 0);
}

// In "teh cat teh dgo teh" the words start at 0, 4, 8, 12 and 16. The selection covers 8 to 15, so
// the first and the last "teh" lie outside and must stay as they are.
TEST(SpellingDialog, ChecksOnlyTheSelectionAndKeepsItAfterCancel)
{
    test::FakeSpellChecker checker = englishChecker();
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("teh cat teh dgo teh"));
    QTextCursor selection(edit.document());
    selection.setPosition(15); // backwards, from after "dgo" to before the second "teh"
    selection.setPosition(8, QTextCursor::KeepAnchor);
    edit.setTextCursor(selection);
    Messages messages;
    checkSpelling(TextTarget::of(edit), checker, &edit, messages.inform(), [&](CSpellingDlg& dialog) {
        dialog.show();
        // The first word asked about is the "teh" at 8, not the one at 0.
        EXPECT_EQ(edit.textCursor().selectionStart(), 8);
        click(dialog, QStringLiteral("&Change")); // "teh" -> "the"
        // Leaves a replacement for "dgo" in the field but unapplied, so that the text shows
        // whether Escape drops it.
        dialog.changeTo()->setText(QStringLiteral("doggy"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(edit.toPlainText(), u"teh cat the dgo teh");
    // The same text selected, in the same direction; "Cancel" still ends with the message.
    EXPECT_EQ(edit.textCursor().selectedText(), u"the dgo");
    // The anchor is still the far end, as in the backwards selection. The number is unchanged
    // because "teh" and "the" are equally long.
    EXPECT_EQ(edit.textCursor().anchor(), 15);
    EXPECT_EQ(messages.shown, QStringList{QString::fromLatin1(SpellCheckComplete)});
}

TEST(SpellingDialog, SaysWhenThereIsNoCheckerAndWhenNothingIsMisspelt)
{
    test::FakeSpellChecker checker = englishChecker();
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("the cat"));
    Messages messages;
    int dialogs = 0;
    const auto count = [&](CSpellingDlg&) {
        ++dialogs;
    };
    // With every word right, the closing message comes at once and no dialog is made.
    checkSpelling(TextTarget::of(edit), checker, &edit, messages.inform(), count);
    checker.setAvailable(false);
    checkSpelling(TextTarget::of(edit), checker, &edit, messages.inform(), count);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(messages.shown,
              (QStringList{QString::fromLatin1(SpellCheckComplete), QString::fromLatin1(SpellCheckerUnavailable)}));
}

// The ranges of the first line that carry the spelling underline, as (start, length).
std::vector<std::pair<int, int>> spellUnderlined(const CNoteEdit& edit)
{
    std::vector<std::pair<int, int>> ranges;
    // Reads the formats laid over the line for display, which are not part of the document's own
    // text formats. The property tells the spelling underline from other formats, and starts count
    // from the beginning of the line.
    for (const QTextLayout::FormatRange& range : edit.document()->firstBlock().layout()->formats()) {
        if (range.format.boolProperty(MisspeltWordProperty)) {
            ranges.emplace_back(range.start, range.length);
        }
    }
    return ranges;
}

TEST(SpellingAsYouType, UnderlinesMisspeltWordsWhileTheSettingIsOn)
{
    test::FakeSpellChecker checker = englishChecker();
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    Speller speller(checker, settings, [](QWidget*, const QString&) {});
    CNoteEdit edit(false, {});
    edit.setPlainText(QStringLiteral("the catt sat http://teh.example"));
    edit.setSpeller(&speller);
    edit.show();
    using Ranges = std::vector<std::pair<int, int>>;
    // "catt" starts at 4 and has four letters. The "teh" inside the address is not marked,
    // although it is misspelt as a word.
    EXPECT_EQ(spellUnderlined(edit), (Ranges{{4, 4}}));

    // Typing re-checks the line as it changes.
    QTextCursor end(edit.document());
    // Typing goes in at the edit's cursor, which is at the start after setPlainText(). The text is
    // 31 characters long, so after the typed space "dgo" starts at 32.
    end.movePosition(QTextCursor::End);
    edit.setTextCursor(end);
    QTest::keyClicks(&edit, QStringLiteral(" dgo"));
    EXPECT_EQ(spellUnderlined(edit), (Ranges{{4, 4}, {32, 3}}));

    // Nothing touches the edit between these checks: changing the setting alone has to remove the
    // underlines and bring them back.
    settings.set<settings::Setting::SpellAsYouType>(false);
    EXPECT_EQ(spellUnderlined(edit), Ranges{});
    settings.set<settings::Setting::SpellAsYouType>(true);
    EXPECT_EQ(spellUnderlined(edit), (Ranges{{4, 4}, {32, 3}}));
}

// Drawn as a red wave under the word, over more than one pixel row, not as a straight line like a
// link's, at the ordinary font size.
TEST(SpellingAsYouType, AMisspeltWordIsDrawnWithARedWave)
{
    test::FakeSpellChecker checker = englishChecker();
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    Speller speller(checker, settings, [](QWidget*, const QString&) {});
    CNoteEdit edit(false, {});
    edit.resize(300, 100);
    edit.setPlainText(QStringLiteral("catt"));
    edit.setSpeller(&speller);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    // Takes the text area alone, without the frame or scroll bars around it.
    const QImage shot = edit.viewport()->grab().toImage();
    // Collects rows, not pixels: a straight line one pixel thick gives a single row however long
    // it is, while a wave reaches at least two.
    QSet<int> redRows;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // White and yellow fail on their high green, black text on its low red. Red blended
            // half with white, about 255, 128, 128, still counts, so soft edges of the wave are
            // found too.
            const QColor pixel = shot.pixelColor(x, y);
            // Red over the note's yellow, or over white.
            if (pixel.red() > 200 && pixel.green() < 160 && pixel.blue() < 160) {
                redRows.insert(y);
            }
        }
    }
    EXPECT_GE(redRows.size(), 2) << "rows with red: " << redRows.size();
}

TEST(SpellingAsYouType, TheDictionaryLoadsOnlyWhenAWordIsToBeChecked)
{
    int loads = 0;
    // The function stands for loading the dictionary, and the counter shows how often that
    // happens. This checker knows just "the" and "cat".
    spell::LazySpellChecker checker([&loads]() -> std::unique_ptr<spell::SpellChecker> {
        ++loads;
        return std::make_unique<test::FakeSpellChecker>(std::set<std::string, std::less<>>{"the", "cat"});
    });
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    Speller speller(checker, settings, [](QWidget*, const QString&) {});
    CNoteEdit edit(false, {});
    edit.setSpeller(&speller);
    edit.show();
    // Must come before the text is set, or "teh" would be checked and the dictionary loaded too
    // early.
    settings.set<settings::Setting::SpellAsYouType>(false);
    edit.setPlainText(QStringLiteral("teh"));
    EXPECT_EQ(spellUnderlined(edit), (std::vector<std::pair<int, int>>{}));
    // The text has to be empty before the setting goes on again, since turning it on checks the
    // words that are there.
    edit.clear();
    settings.set<settings::Setting::SpellAsYouType>(true);
    EXPECT_EQ(loads, 0) << "an empty text, or words while the setting is off";

    edit.setPlainText(QStringLiteral("teh cat"));
    EXPECT_EQ(spellUnderlined(edit), (std::vector<std::pair<int, int>>{{0, 3}}));
    edit.setPlainText(QStringLiteral("catt"));
    // The second text needs checking as well, but the checker loaded for the first one is used
    // again.
    EXPECT_EQ(loads, 1);
}

TEST(SpellingAsYouType, TheEditMenuOffersSuggestionsForTheWordUnderThePointer)
{
    test::FakeSpellChecker checker = englishChecker();
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    Speller speller(checker, settings, [](QWidget*, const QString&) {});
    CNoteEdit edit(false, {});
    edit.setPlainText(QStringLiteral("the dgo sat on zorp"));
    edit.setSpeller(&speller);
    edit.show();
    // Opens the menu for a text position instead of a mouse position. The call returns with the
    // menu still open, so the caller triggers entries itself and closes it before opening the
    // next.
    const auto menuAt = [&](int position) {
        QTextCursor at(edit.document());
        at.setPosition(position);
        return edit.showEditMenu({}, at);
    };
    const auto texts = [](QMenu* menu) {
        QStringList entries;
        for (QAction* action : menu->actions()) {
            entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return entries;
    };
    // Position 5 lies inside "dgo", which covers 4 to 7.
    QMenu* menu = menuAt(5);
    // Only the spelling entries and the separator that ends them are compared; the ordinary edit
    // entries follow.
    const QStringList top = texts(menu).mid(0, 6);
    EXPECT_EQ(top,
              (QStringList{QStringLiteral("dog"),
                           QStringLiteral("ago"),
                           QStringLiteral("-"),
                           QStringLiteral("Add to &Dictionary"),
                           QStringLiteral("I&gnore All"),
                           QStringLiteral("-")}));
    // Entry 0 is the first suggestion, "dog"; triggering it replaces the whole word, not just the
    // part after the cursor.
    menu->actions().at(0)->trigger();
    menu->close();
    EXPECT_EQ(edit.toPlainText(), u"the dog sat on zorp");

    // A right word has no spelling entries; the menu starts with Cut.
    menu = menuAt(1);
    // The tab divides the entry's label from the shortcut shown beside it.
    EXPECT_EQ(texts(menu).front(), QStringLiteral("&Cut\tCtrl+X"));
    menu->close();

    // The end of a word counts as part of it: "zorp" covers 15 to 19, and 19 is also the end of
    // the text.
    menu = menuAt(19); // just after "zorp"
    EXPECT_EQ(texts(menu).front(), QStringLiteral("(No Suggestions)"));
    // The placeholder and a separator come first here, so this entry is at 2; with the two
    // suggestions for "dgo" it was at 3.
    menu->actions().at(2)->trigger(); // Add to Dictionary
    menu->close();
    EXPECT_TRUE(checker.added().contains("zorp"));
    // Adding the word clears its underline without any edit to the text, and "dgo" was already
    // corrected above, so no range is left.
    EXPECT_EQ(spellUnderlined(edit), (std::vector<std::pair<int, int>>{}));
}

} // namespace
} // namespace quorvalen::gui
