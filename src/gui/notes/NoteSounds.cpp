#include "gui/notes/NoteSounds.h"

#include <QSoundEffect>
#include <QUrl>

// Outside any namespace, where the resource's start-up function is declared. A static library's
// resource is only linked in when something refers to it.
static void loadSoundResource()
{
    Q_INIT_RESOURCE(sounds);
}

namespace quorvalen::gui {

namespace {

QUrl soundUrl(NoteSounds::Sound sound)
{
    switch (sound) {
    case NoteSounds::Sound::Open:
        return QUrl(QStringLiteral("qrc:/sounds/note-open.wav"));
    case NoteSounds::Sound::Close:
        return QUrl(QStringLiteral("qrc:/sounds/note-close.wav"));
    case NoteSounds::Sound::PickUp:
        break;
    }
    return QUrl(QStringLiteral("qrc:/sounds/note-pick.wav"));
}

} // namespace

NoteSounds::NoteSounds(std::function<bool()> enabled)
    : m_enabled(std::move(enabled))
{}

NoteSounds::~NoteSounds() = default;

void NoteSounds::play(Sound sound)
{
    if (!m_enabled()) {
        return;
    }
    if (m_player) {
        m_player(sound);
        return;
    }
    std::unique_ptr<QSoundEffect>& effect = m_effects.at(static_cast<std::size_t>(sound));
    if (!effect) {
        loadSoundResource();
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(soundUrl(sound));
        effect->setVolume(0.6F);
    }
    // Without an audio device the effect stays silent; a note sound is not worth a beep.
    effect->play();
}

} // namespace quorvalen::gui
