#pragma once

#include <functional>
#include <memory>

#include "core/spell/SpellChecker.h"

namespace quorvalen::spell {

// A spell checker whose dictionary is loaded when it is first asked something: loading one takes
// longer than the rest of a start, and many runs never check a word.
class LazySpellChecker final : public SpellChecker
{
public:
    using Factory = std::function<std::unique_ptr<SpellChecker>()>;
    explicit LazySpellChecker(Factory load);

    [[nodiscard]] bool available() const override;
    [[nodiscard]] bool isCorrect(std::string_view word) const override;
    [[nodiscard]] std::vector<std::string> suggestions(std::string_view word) const override;
    void addToPersonal(std::string_view word) override;
    void ignoreAll(std::string_view word) override;

    // Whether the dictionary has been loaded yet.
    [[nodiscard]] bool loaded() const { return m_checker != nullptr; }

private:
    SpellChecker& checker() const;

    Factory m_load;
    mutable std::unique_ptr<SpellChecker> m_checker;
};

} // namespace quorvalen::spell
