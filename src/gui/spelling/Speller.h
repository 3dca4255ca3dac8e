#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QHash>
#include <QObject>
#include <QStringList>

#include "core/settings/SettingsListener.h"
#include "gui/spelling/CheckSpelling.h"

class QPlainTextEdit;
class QTextEdit;

namespace quorvalen::settings {
class CAppSettings;
}
namespace quorvalen::spell {
class SpellChecker;
}

namespace quorvalen::gui {

// The application's spell checker as edits use it: the check of an edit (F7), and the misspelt
// words of a line for underlining as the user types, while "Check Spelling As You Type" is on.
// Lines are re-checked at every key, so each word's verdict is remembered until the dictionary
// changes.
class Speller final
    : public QObject
    , private settings::SettingsListener
{
    Q_OBJECT

public:
    Speller(spell::SpellChecker& checker, settings::CAppSettings& settings, SpellingInform inform);
    ~Speller() override;

    [[nodiscard]] bool available() const;
    // Whether misspelt words are underlined now.
    [[nodiscard]] bool underlining() const;
    // The misspelt words of a line as (start, length); none while not underlining.
    [[nodiscard]] std::vector<std::pair<int, int>> misspeltWords(const QString& line);
    [[nodiscard]] bool isMisspelt(const QString& word);
    // The misspelt word of a line at a position (inside it or just after it), as (start, length).
    [[nodiscard]] std::optional<std::pair<int, int>> misspeltWordAt(const QString& line, int position);
    [[nodiscard]] QStringList suggestions(const QString& word) const;
    void addToDictionary(const QString& word);
    void ignoreAll(const QString& word);

    // Checks the edit's selection or whole text; the messages and the dialog go over owner.
    void check(QPlainTextEdit& edit, QWidget* owner);
    void check(QTextEdit& edit, QWidget* owner);

signals:
    // Underlining was turned on or off, or words became known: underlined text should be looked
    // at again.
    void underliningChanged();

private:
    void settingChanged(settings::Setting setting) override;
    void check(const TextTarget& target, QWidget* owner);
    void dictionaryChanged();

    spell::SpellChecker& m_checker;
    settings::CAppSettings& m_settings;
    SpellingInform m_inform;
    QHash<QString, bool> m_verdicts; // word -> misspelt
    settings::SettingsSubscription m_subscription;
};

} // namespace quorvalen::gui
