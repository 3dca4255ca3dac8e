/*
 * Answers spelling questions from in-memory sets instead of a real dictionary. A word passes when
 * it is in the starting words, the ignored set or the added set, so addToPersonal and ignoreAll
 * change later answers from isCorrect. Suggestions come from a separate map that those calls leave
 * alone.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/spell/SpellChecker.h"

namespace quorvalen::test {

// A dictionary of the words it is given, with fixed suggestions, that records what was added and
// ignored.
class FakeSpellChecker final : public spell::SpellChecker
{
public:
    explicit FakeSpellChecker(std::set<std::string, std::less<>> known,
                              std::map<std::string, std::vector<std::string>, std::less<>> suggestions = {})
        : m_known(std::move(known))
        , m_suggestions(std::move(suggestions))
    {}

    bool available() const override { return m_available; }
    // Changes only what available() reports; the other methods answer the same either way.
    void setAvailable(bool available) { m_available = available; }
    bool isCorrect(std::string_view word) const override
    {
        return m_known.contains(word) || m_ignored.contains(word) || m_added.contains(word);
    }
    std::vector<std::string> suggestions(std::string_view word) const override
    {
        // Unlike operator[], find works in a const method and adds no entry for an unlisted word.
        const auto found = m_suggestions.find(word);
        return found == m_suggestions.end() ? std::vector<std::string>{} : found->second;
    }
    void addToPersonal(std::string_view word) override { m_added.emplace(word); }
    void ignoreAll(std::string_view word) override { m_ignored.emplace(word); }

    [[nodiscard]] const std::set<std::string, std::less<>>& added() const { return m_added; }
    [[nodiscard]] const std::set<std::string, std::less<>>& ignored() const { return m_ignored; }

private:
    // std::less<> lets lookups take a string_view without first building a std::string.
    std::set<std::string, std::less<>> m_known;
    std::map<std::string, std::vector<std::string>, std::less<>> m_suggestions;
    std::set<std::string, std::less<>> m_added;
    std::set<std::string, std::less<>> m_ignored;
    bool m_available = true;
};

} // namespace quorvalen::test
