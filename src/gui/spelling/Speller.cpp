/*
 * Finds the misspelt words of a line for underlining, offers replacements for a word, and runs the
 * full check of an edit. A line is split into words, each word is looked up in a hash of verdicts,
 * and the checker is asked only about words not found there. Adding a word, ignoring it and
 * finishing a check all end in dictionaryChanged(), which empties the hash before it signals, so a
 * listener that asks again at once gets fresh verdicts. A change of the setting only signals,
 * since a verdict does not depend on it.
 */
#include "gui/spelling/Speller.h"

#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/settings/AppSettings.h"
#include "core/spell/SpellChecker.h"
#include "core/spell/WordSplitter.h"

namespace quorvalen::gui {

namespace {

// Enough for every word of a long text; past it the memory is started afresh.
constexpr qsizetype MaxRemembered = 100000;
constexpr int MaxMenuSuggestions = 8;

} // namespace

// The subscription is the last member, so it is set up after everything settingChanged() could
// need and destroyed before it.
Speller::Speller(spell::SpellChecker& checker, settings::CAppSettings& settings, SpellingInform inform)
    : m_checker(checker)
    , m_settings(settings)
    , m_inform(std::move(inform))
    , m_subscription(settings.subscribe(*this))
{}

Speller::~Speller() = default;

bool Speller::available() const
{
    return m_checker.available();
}

bool Speller::underlining() const
{
    // The setting first: asking the checker loads its dictionary.
    return m_settings.get<settings::Setting::SpellAsYouType>() && m_checker.available();
}

bool Speller::isMisspelt(const QString& word)
{
    const auto known = m_verdicts.constFind(word);
    if (known != m_verdicts.constEnd()) {
        return *known;
    }
    if (m_verdicts.size() >= MaxRemembered) {
        m_verdicts.clear();
    }
    const bool misspelt = !m_checker.isCorrect(word.toStdString());
    m_verdicts.insert(word, misspelt);
    return misspelt;
}

std::vector<std::pair<int, int>> Speller::misspeltWords(const QString& line)
{
    std::vector<std::pair<int, int>> found;
    // A line without a word needs no dictionary, so an empty text does not load one.
    if (line.trimmed().isEmpty() || !underlining()) {
        return found;
    }
    const QStringView view(line);
    for (const spell::WordSpan& span :
         spell::splitWords(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())))) {
        const auto start = static_cast<qsizetype>(span.start);
        const auto length = static_cast<qsizetype>(span.length);
        if (isMisspelt(line.sliced(start, length))) {
            // For "see teh cat" with "teh" unknown to the checker this adds (4, 3): offsets are
            // UTF-16 units of the whole line, not of a trimmed one.
            found.emplace_back(static_cast<int>(start), static_cast<int>(length));
        }
    }
    return found;
}

std::optional<std::pair<int, int>> Speller::misspeltWordAt(const QString& line, int position)
{
    for (const auto& [start, length] : misspeltWords(line)) {
        // Both ends count: a word at (4, 3) matches positions 4 to 7, where 7 is the cursor just
        // after its last letter.
        if (position >= start && position <= start + length) {
            return std::pair(start, length);
        }
    }
    return std::nullopt;
}

QStringList Speller::suggestions(const QString& word) const
{
    QStringList offered;
    for (const std::string& suggestion : m_checker.suggestions(word.toStdString())) {
        // Tested before appending, so the list ends at eight entries, the first ones in the
        // checker's order.
        if (offered.size() == MaxMenuSuggestions) {
            break;
        }
        offered.append(QString::fromStdString(suggestion));
    }
    return offered;
}

void Speller::addToDictionary(const QString& word)
{
    m_checker.addToPersonal(word.toStdString());
    dictionaryChanged();
}

void Speller::ignoreAll(const QString& word)
{
    m_checker.ignoreAll(word.toStdString());
    dictionaryChanged();
}

void Speller::dictionaryChanged()
{
    m_verdicts.clear();
    emit underliningChanged();
}

void Speller::check(QPlainTextEdit& edit, QWidget* owner)
{
    check(TextTarget::of(edit), owner);
}

void Speller::check(QTextEdit& edit, QWidget* owner)
{
    check(TextTarget::of(edit), owner);
}

void Speller::check(const TextTarget& target, QWidget* owner)
{
    checkSpelling(target, m_checker, owner, m_inform);
    // The check may have added or ignored words.
    dictionaryChanged();
}

void Speller::settingChanged(settings::Setting setting)
{
    if (setting == settings::Setting::SpellAsYouType) {
        emit underliningChanged();
    }
}

} // namespace quorvalen::gui
