#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QObject>

#include "core/base/HotKeys.h"

struct xcb_connection_t;
// libxcb-keysyms' keyboard table, declared as that library's header does.
typedef struct _XCBKeySymbols xcb_key_symbols_t; // NOLINT(modernize-use-using)

namespace quorvalen::platform {

// Super+S and Super+C for the whole X display: passive key grabs on the root windows, for every
// state of NumLock and CapsLock, taken again when the keyboard mapping changes. Presses arrive
// through Qt's native event filter; each runs its action from the event loop afterwards.
class X11HotKeys final
    : public HotKeys
    , private QAbstractNativeEventFilter
{
public:
    // The connection stays Qt's; it must outlive this object. Needs the QCoreApplication.
    explicit X11HotKeys(xcb_connection_t* connection);
    ~X11HotKeys() override;

    bool grab(HotKey key, std::function<void()> action) override;
    void release(HotKey key) override;

private:
    static constexpr std::size_t KeyCount = 2;

    // What one key holds on the server: every combination of root, keycode and modifiers.
    struct Taken
    {
        std::function<void()> action;
        std::vector<std::uint8_t> keycodes;
        std::vector<std::uint16_t> modifiers;
    };

    enum class Outcome
    {
        Taken,
        InUse,
        NotOnKeyboard,
        Refused
    };

    struct SymbolsDeleter
    {
        void operator()(xcb_key_symbols_t* symbols) const;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool onKeyPress(const void* event);
    void onKeyRelease(const void* event);
    void onMappingChanged(void* event);

    [[nodiscard]] bool usable() const;
    std::vector<std::uint8_t> keycodesOf(std::uint32_t keysym) const;
    std::uint16_t numLockMask() const;
    std::vector<std::uint16_t> modifierVariants() const;
    Outcome take(HotKey key, Taken& into);
    void giveBack(const Taken& taken);
    void warnOnce(HotKey key, Outcome outcome);
    void run(HotKey key);

    xcb_connection_t* m_connection;
    std::vector<std::uint32_t> m_roots;
    std::unique_ptr<xcb_key_symbols_t, SymbolsDeleter> m_symbols;
    std::uint16_t m_numLock = 0;
    std::array<std::optional<Taken>, KeyCount> m_taken;
    std::array<bool, KeyCount> m_warned{};
    // The keycode of the last hot key press and when it was let go, to tell repeats from presses.
    std::uint8_t m_heldKeycode = 0;
    std::optional<std::uint32_t> m_releasedAt;
    // Receiver of the queued presses: they are dropped with this object.
    QObject m_context;
};

} // namespace quorvalen::platform
