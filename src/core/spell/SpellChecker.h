#pragma once

#include <string>
#include <string_view>
#include <vector>

// The port a spelling dictionary sits behind. Words are single UTF-8 words as the word splitter
// finds them; the dictionary never sees whole texts, so offsets stay the caller's business.
namespace quorvalen::spell {

class SpellChecker
{
public:
    SpellChecker() = default;
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;
    virtual ~SpellChecker() = default;

    // False when no dictionary could be loaded; then every other call is harmless and says nothing.
    [[nodiscard]] virtual bool available() const = 0;
    // Whether the word is spelt right, added to the personal list, or ignored for this run.
    [[nodiscard]] virtual bool isCorrect(std::string_view word) const = 0;
    // Replacements to offer, best first; may be empty.
    [[nodiscard]] virtual std::vector<std::string> suggestions(std::string_view word) const = 0;
    // Known from now on, and after a restart.
    virtual void addToPersonal(std::string_view word) = 0;
    // Known until the program ends.
    virtual void ignoreAll(std::string_view word) = 0;
};

} // namespace quorvalen::spell
