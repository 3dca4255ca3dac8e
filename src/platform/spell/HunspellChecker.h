#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include "core/spell/SpellChecker.h"
#include "platform/spell/PersonalWordList.h"
#include "platform/spell/SpellDictionaries.h"

class Hunspell;

namespace quorvalen::platform {

// Spelling with a Hunspell dictionary and the user's personal word list. Words cross to Hunspell
// in the dictionary's own encoding.
class HunspellChecker final : public spell::SpellChecker
{
public:
    // Without a dictionary, or with one Hunspell cannot read, the checker is unavailable. The
    // personal list's words are known from the start; a missing or damaged list is no error.
    HunspellChecker(const std::optional<DictionaryFiles>& dictionary, const QString& personalFile);
    ~HunspellChecker() override;

    bool available() const override { return m_hunspell != nullptr; }
    bool isCorrect(std::string_view word) const override;
    std::vector<std::string> suggestions(std::string_view word) const override;
    void addToPersonal(std::string_view word) override;
    void ignoreAll(std::string_view word) override;

private:
    // The word in the dictionary's encoding; nothing when it has letters the encoding lacks.
    [[nodiscard]] std::optional<std::string> encode(std::string_view word) const;
    void addForThisRun(std::string_view word);

    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
    QByteArray m_encoding;
    PersonalWordList m_personal;
};

// The checker of the user's language (falling back to en_US) with "custom.dic" in dataFolder.
std::unique_ptr<spell::SpellChecker> makeSpellChecker(const QString& dataFolder);

} // namespace quorvalen::platform
