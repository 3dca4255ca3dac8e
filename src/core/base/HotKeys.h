#pragma once

#include <functional>

namespace quorvalen {

// Keys that act from anywhere on the desktop.
enum class HotKey
{
    MakeItemAndNote, // Super+S
    Calendar         // Super+C
};

// Where the program takes keys for the whole desktop; the shell supplies the window system's.
class HotKeys
{
public:
    HotKeys() = default;
    HotKeys(const HotKeys&) = delete;
    HotKeys& operator=(const HotKeys&) = delete;
    virtual ~HotKeys() = default;

    // Takes the key for the whole desktop; action runs on the UI thread each time it is pressed.
    // False when the desktop offers no such keys or another program holds this one (the caller logs
    // nothing; the implementation logs once). Taking a key again only replaces its action.
    virtual bool grab(HotKey key, std::function<void()> action) = 0;
    // Gives the key back; nothing happens for a key not taken.
    virtual void release(HotKey key) = 0;
};

} // namespace quorvalen
