#pragma once

#include <array>
#include <functional>
#include <memory>

class QSoundEffect;

namespace quorvalen::gui {

// The notes' short sounds, played when the "Sound" setting is on. The audio system is only
// touched when a sound is first played, so opening many notes at start-up costs nothing.
class NoteSounds
{
public:
    enum class Sound
    {
        Open,   // a note appears
        Close,  // a note goes
        PickUp, // a note is grabbed by its caption
    };

    explicit NoteSounds(std::function<bool()> enabled);
    ~NoteSounds();
    NoteSounds(const NoteSounds&) = delete;
    NoteSounds& operator=(const NoteSounds&) = delete;

    void play(Sound sound);
    // Tests count what would have been played instead of playing it.
    void setPlayer(std::function<void(Sound)> player) { m_player = std::move(player); }

private:
    std::function<bool()> m_enabled;
    std::function<void(Sound)> m_player;
    std::array<std::unique_ptr<QSoundEffect>, 3> m_effects;
};

} // namespace quorvalen::gui
