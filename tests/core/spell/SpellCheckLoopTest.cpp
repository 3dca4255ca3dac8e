/*
 * Checks the loop that walks through a text, stops at each unknown word and acts on the answer
 * given. Tests script the answers as steps, and runCheck() plays them against the loop while a
 * second copy of the text follows the reported edits, as an editor would. The loop's word, its
 * position, its text and its edits therefore have to agree after each answer. A fake checker
 * supplies the known words and records what was ignored or added.
 */
#include "core/spell/SpellCheckLoop.h"

#include <gtest/gtest.h>

#include "core/spell/Utf16Text.h"
#include "support/FakeSpellChecker.h"

namespace quorvalen::spell {
namespace {

enum class Answer
{
    Change,
    ChangeAll,
    Ignore,
    IgnoreAll,
    Add,
    Cancel,
};

struct Step
{
    std::u16string asked; // the word the loop asks about
    Answer answer;
    // Used by Change and ChangeAll only; an empty text there deletes the word.
    std::u16string replacement = {};
};

// Runs a check with scripted answers, applying every edit to a copy of the text as an editor
// would; the copy must always match the loop's own text.
std::u16string runCheck(test::FakeSpellChecker& checker, std::u16string text, const std::vector<Step>& steps)
{
    SpellCheckLoop loop(checker, text);
    std::u16string shown = text;
    for (const Step& step : steps) {
        SCOPED_TRACE(toUtf8(step.asked));
        // The function returns a value, so it cannot use ASSERT macros. It records the failure and
        // leaves the loop before the empty current() is dereferenced.
        if (!loop.current()) {
            ADD_FAILURE() << "the check ended early";
            break;
        }
        EXPECT_EQ(loop.current()->word, step.asked);
        // The position has to count in the text as edited so far, not in the original.
        EXPECT_EQ(shown.substr(loop.current()->start, loop.current()->word.size()), step.asked);
        switch (step.answer) {
        case Answer::Change:
            loop.change(step.replacement);
            break;
        case Answer::ChangeAll:
            loop.changeAll(step.replacement);
            break;
        case Answer::Ignore:
            loop.ignore();
            break;
        case Answer::IgnoreAll:
            loop.ignoreAll();
            break;
        case Answer::Add:
            loop.addToDictionary();
            break;
        case Answer::Cancel:
            loop.cancel();
            break;
        }
        // One answer can bring several edits, as with ChangeAll. They are applied in turn, so each
        // position has to allow for the edits before it. Taking them also has to empty the loop's
        // list, or the next step would apply them twice.
        for (const TextEdit& edit : loop.takeEdits()) {
            shown.replace(edit.start, edit.length, edit.replacement);
        }
        EXPECT_EQ(shown, loop.text());
    }
    // Catches a script that is too short: once the steps are used up, no word may be left to ask
    // about.
    EXPECT_FALSE(loop.current()) << "asked about more words than expected";
    return shown;
}

TEST(SpellCheckLoop, AnswersShapeTheTextAndWhatIsAskedNext)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        std::vector<Step> steps;
        std::u16string result;
    };
    using A = Answer;
    // Replacements of another length move the words behind them. In "x teh y dgo" the first change
    // adds 9 units and the second removes 2, so "dgo" is asked about at 8 + 9 - 2 = 15. In the
    // last case the emoji takes two units, and the replacement is one unit shorter because it has
    // no separate combining mark, so "cafe" moves from 15 to 14.
    const Case cases[] = {
        {"nothing misspelt", u"the cat", {}, u"the cat"},
        {"empty text", u"", {}, u""},
        {"change shifts later words",
         u"teh cat teh dgo",
         {{u"teh", A::Change, u"the"}, {u"teh", A::Change, u"the"}, {u"dgo", A::Change, u"dog"}},
         u"the cat the dog"},
        {"a longer and a shorter replacement",
         u"x teh y dgo",
         {{u"x", A::Change, u"extra long"}, {u"teh", A::Change, u"a"}, {u"y", A::Ignore}, {u"dgo", A::Change, u""}},
         u"extra long a y "},
        {"change all replaces later copies without asking",
         u"teh cat, teh dgo; teh",
         {{u"teh", A::ChangeAll, u"the"}, {u"dgo", A::Change, u"dog"}},
         u"the cat, the dog; the"},
        {"ignore asks again, ignore all does not",
         u"zorp zorp blig blig zorp",
         {{u"zorp", A::Ignore}, {u"zorp", A::IgnoreAll}, {u"blig", A::Add}},
         u"zorp zorp blig blig zorp"},
        {"a replacement is not checked again", u"teh cat", {{u"teh", A::Change, u"tehh"}}, u"tehh cat"},
        {"a replacement that is the word does not ask forever", u"teh", {{u"teh", A::Change, u"teh"}}, u"teh"},
        {"cancel stops with the edits so far",
         u"teh dgo teh",
         {{u"teh", A::Change, u"the"}, {u"dgo", A::Cancel}},
         u"the dgo teh"},
        {"non-ASCII words and offsets",
         u"\U0001F600 caf\u00E9 nai\u0308ve cafe",
         {{u"nai\u0308ve", A::Change, u"na\u00EFve"}, {u"cafe", A::Change, u"caf\u00E9"}},
         u"\U0001F600 caf\u00E9 na\u00EFve caf\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new checker for each case keeps words ignored or added in one case from being known in
        // the next. Its words are UTF-8, while the loop's text is UTF-16.
        test::FakeSpellChecker checker({"the", "cat", "dog", "a", "extra", "long", "caf\xC3\xA9", "na\xC3\xAFve"});
        EXPECT_EQ(runCheck(checker, c.text, c.steps), c.result);
    }
}

TEST(SpellCheckLoop, IgnoreAllAndAddReachTheDictionary)
{
    test::FakeSpellChecker checker({"the"});
    runCheck(checker, u"the zorp blig", {{u"zorp", Answer::IgnoreAll}, {u"blig", Answer::Add}});
    // The two answers are kept apart: a word ignored for this run must not end up among the added
    // ones.
    EXPECT_EQ(checker.ignored(), (std::set<std::string, std::less<>>{"zorp"}));
    EXPECT_EQ(checker.added(), (std::set<std::string, std::less<>>{"blig"}));
    // Both are known to a later check of the same run.
    SpellCheckLoop later(checker, u"zorp blig");
    EXPECT_FALSE(later.current());
}

TEST(SpellCheckLoop, CancelReportsItself)
{
    // With no known words the loop has "abc" to ask about, so it is the cancel that ends it.
    test::FakeSpellChecker checker({});
    SpellCheckLoop loop(checker, u"abc");
    EXPECT_FALSE(loop.cancelled());
    loop.cancel();
    EXPECT_TRUE(loop.cancelled());
    EXPECT_FALSE(loop.current());
    loop.change(u"x"); // answers after the end change nothing
    EXPECT_TRUE(loop.takeEdits().empty());
    EXPECT_EQ(loop.text(), u"abc");
}

} // namespace
} // namespace quorvalen::spell
