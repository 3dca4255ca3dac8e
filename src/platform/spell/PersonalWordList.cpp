#include "platform/spell/PersonalWordList.h"

#include <unistd.h>

#include <QFile>
#include <QStringDecoder>

#include "core/spell/WordSplitter.h"

namespace quorvalen::platform {

namespace {

// A word list bigger than this is not a word list; reading stops there.
constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

} // namespace

PersonalWordList::PersonalWordList(QString path)
    : m_path(std::move(path))
{}

bool PersonalWordList::storable(const QString& word)
{
    if (word.isEmpty() || static_cast<std::size_t>(word.size()) > spell::MaxWordLength) {
        return false;
    }
    return std::none_of(
        word.begin(), word.end(), [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}

QStringList PersonalWordList::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList words;
    const QByteArray bytes = file.read(MaxFileSize);
    for (QByteArrayView line : bytes.split('\n')) {
        line = line.trimmed();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString word = decoder(line);
        if (!decoder.hasError() && storable(word)) {
            words.append(word);
        }
    }
    return words;
}

bool PersonalWordList::append(const QString& word) const
{
    if (!storable(word)) {
        return false;
    }
    // A file that does not end its last line (edited by hand, or cut short) gets its line ended
    // first, so the new word does not join the last one.
    QByteArray line = word.toUtf8() + '\n';
    QFile existing(m_path);
    if (existing.open(QIODevice::ReadOnly) && existing.size() > 0 && existing.seek(existing.size() - 1)
        && existing.read(1) != "\n") {
        line.prepend('\n');
    }
    existing.close();
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    // The user's own words are nobody else's business.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // On disk before the word is reported added: a power cut must not take it back.
    return file.write(line) == line.size() && file.flush() && ::fsync(file.handle()) == 0;
}

} // namespace quorvalen::platform
