#include "core/spell/LazySpellChecker.h"

namespace quorvalen::spell {

namespace {

// Stands in when the factory gives nothing: no dictionary.
class NoDictionary final : public SpellChecker
{
public:
    [[nodiscard]] bool available() const override { return false; }
    [[nodiscard]] bool isCorrect(std::string_view /*word*/) const override { return true; }
    [[nodiscard]] std::vector<std::string> suggestions(std::string_view /*word*/) const override { return {}; }
    void addToPersonal(std::string_view /*word*/) override {}
    void ignoreAll(std::string_view /*word*/) override {}
};

} // namespace

LazySpellChecker::LazySpellChecker(Factory load)
    : m_load(std::move(load))
{}

SpellChecker& LazySpellChecker::checker() const
{
    if (m_checker == nullptr) {
        m_checker = m_load ? m_load() : nullptr;
        if (m_checker == nullptr) {
            m_checker = std::make_unique<NoDictionary>();
        }
    }
    return *m_checker;
}

bool LazySpellChecker::available() const
{
    return checker().available();
}

bool LazySpellChecker::isCorrect(std::string_view word) const
{
    return checker().isCorrect(word);
}

std::vector<std::string> LazySpellChecker::suggestions(std::string_view word) const
{
    return checker().suggestions(word);
}

void LazySpellChecker::addToPersonal(std::string_view word)
{
    checker().addToPersonal(word);
}

void LazySpellChecker::ignoreAll(std::string_view word)
{
    checker().ignoreAll(word);
}

} // namespace quorvalen::spell
