/*
 * Walks a text from one misspelt word to the next, pausing at each until the caller answers. Apart
 * from cancel(), every answer ends in advance(), which either sets m_current or leaves it empty at
 * the end of the text. Replacements all go through replaceCurrent(), which changes m_text and
 * records the same change in m_edits.
 */
#include "core/spell/SpellCheckLoop.h"

#include "core/spell/SpellChecker.h"
#include "core/spell/Utf16Text.h"
#include "core/spell/WordSplitter.h"

namespace quorvalen::spell {

SpellCheckLoop::SpellCheckLoop(SpellChecker& checker, std::u16string text)
    : m_checker(checker)
    , m_text(std::move(text))
{
    advance(0);
}

std::vector<TextEdit> SpellCheckLoop::takeEdits()
{
    std::vector<TextEdit> edits;
    edits.swap(m_edits);
    return edits;
}

void SpellCheckLoop::advance(std::size_t from)
{
    m_current.reset();
    while (const std::optional<WordSpan> span = nextWord(m_text, from)) {
        std::u16string word = m_text.substr(span->start, span->length);
        from = span->start + span->length;
        if (m_checker.isCorrect(toUtf8(word))) {
            continue;
        }
        m_current = Misspelling{span->start, std::move(word)};
        const auto chosen = m_changeAll.find(m_current->word);
        if (chosen == m_changeAll.end()) {
            return;
        }
        // The replacement reads m_current, so the reset has to come after it.
        from = replaceCurrent(chosen->second);
        m_current.reset();
    }
}

std::size_t SpellCheckLoop::replaceCurrent(std::u16string_view replacement)
{
    const Misspelling& word = *m_current;
    m_text.replace(word.start, word.word.size(), replacement);
    m_edits.push_back({word.start, word.word.size(), std::u16string(replacement)});
    return word.start + replacement.size();
}

void SpellCheckLoop::change(std::u16string_view replacement)
{
    if (m_current) {
        advance(replaceCurrent(replacement));
    }
}

void SpellCheckLoop::changeAll(std::u16string_view replacement)
{
    if (m_current) {
        // Stored before change() moves on, so the search it starts already replaces later
        // occurrences. The match is exact, including case.
        m_changeAll.insert_or_assign(m_current->word, std::u16string(replacement));
        change(replacement);
    }
}

void SpellCheckLoop::ignore()
{
    if (m_current) {
        advance(m_current->start + m_current->word.size());
    }
}

void SpellCheckLoop::ignoreAll()
{
    if (m_current) {
        // The checker must know the word before ignore() searches on, or its next occurrence would
        // be asked about again.
        m_checker.ignoreAll(toUtf8(m_current->word));
        ignore();
    }
}

void SpellCheckLoop::addToDictionary()
{
    if (m_current) {
        m_checker.addToPersonal(toUtf8(m_current->word));
        ignore();
    }
}

void SpellCheckLoop::cancel()
{
    // With no word pending, as after a finished check, this leaves the flag false.
    m_cancelled = m_current.has_value();
    m_current.reset();
}

} // namespace quorvalen::spell
