#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvalen::spell {

class SpellChecker;

// A misspelt word of the text being checked; start counts UTF-16 units from the text's start.
struct Misspelling
{
    std::size_t start = 0;
    std::u16string word;

    bool operator==(const Misspelling&) const = default;
};

// A replacement made in the text. start is a position in the text as it stood after the edits
// before this one, so applying the edits in order to a copy of the text keeps it in step.
struct TextEdit
{
    std::size_t start = 0;
    std::size_t length = 0;
    std::u16string replacement;

    bool operator==(const TextEdit&) const = default;
};

// The check of one text, a misspelt word at a time: the caller shows current(), answers with one
// of the actions, applies the edits it takes to its own copy of the text, and goes on until
// current() is empty. Words chosen with Change All are replaced without asking wherever they come
// up again. A check always moves forward: a replacement is never checked again, so no answer can
// make it ask forever.
class SpellCheckLoop
{
public:
    SpellCheckLoop(SpellChecker& checker, std::u16string text);

    // The word to ask about; empty when the check has finished or was cancelled.
    [[nodiscard]] const std::optional<Misspelling>& current() const { return m_current; }
    [[nodiscard]] const std::u16string& text() const { return m_text; }
    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    // The edits made since the last call, in the order they were made.
    [[nodiscard]] std::vector<TextEdit> takeEdits();

    void change(std::u16string_view replacement);
    void changeAll(std::u16string_view replacement);
    void ignore();
    void ignoreAll();
    void addToDictionary();
    void cancel();

private:
    // Looks for the next misspelt word from `from`, replacing Change All words on the way.
    void advance(std::size_t from);
    // Replaces the current word; the position just after the replacement.
    std::size_t replaceCurrent(std::u16string_view replacement);

    SpellChecker& m_checker;
    std::u16string m_text;
    std::optional<Misspelling> m_current;
    std::vector<TextEdit> m_edits;
    std::map<std::u16string, std::u16string, std::less<>> m_changeAll;
    bool m_cancelled = false;
};

} // namespace quorvalen::spell
