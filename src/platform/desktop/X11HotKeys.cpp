#include "platform/desktop/X11HotKeys.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QCoreApplication>
#include <QtDebug>

namespace quorvalen::platform {

namespace {

// Keysyms from the X protocol's list (keysymdef.h), spelled here to need no Xlib header.
constexpr xcb_keysym_t KeysymS = 0x0073;
constexpr xcb_keysym_t KeysymC = 0x0063;
constexpr xcb_keysym_t KeysymNumLock = 0xff7f;

constexpr std::uint8_t BadAccess = 10;
constexpr std::uint16_t ModifierBits = 0xff;

std::size_t indexOf(HotKey key)
{
    return static_cast<std::size_t>(key);
}

xcb_keysym_t keysymOf(HotKey key)
{
    return key == HotKey::MakeItemAndNote ? KeysymS : KeysymC;
}

const char* nameOf(HotKey key)
{
    return key == HotKey::MakeItemAndNote ? "Super+S" : "Super+C";
}

std::vector<std::uint32_t> rootWindows(xcb_connection_t* connection)
{
    std::vector<std::uint32_t> roots;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem > 0; xcb_screen_next(&screen)) {
        roots.push_back(screen.data->root);
    }
    return roots;
}

// One grab request on its way, kept with what it asked for so a refusal can be undone.
struct Request
{
    xcb_void_cookie_t cookie;
    xcb_window_t root;
    xcb_keycode_t keycode;
    std::uint16_t modifiers;
};

} // namespace

void X11HotKeys::SymbolsDeleter::operator()(xcb_key_symbols_t* symbols) const
{
    xcb_key_symbols_free(symbols);
}

X11HotKeys::X11HotKeys(xcb_connection_t* connection)
    : m_connection(connection)
{
    if (m_connection != nullptr && xcb_connection_has_error(m_connection) == 0) {
        m_roots = rootWindows(m_connection);
        m_symbols.reset(xcb_key_symbols_alloc(m_connection));
        m_numLock = numLockMask();
    }
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installNativeEventFilter(this);
    }
}

X11HotKeys::~X11HotKeys()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
    for (const auto& taken : m_taken) {
        if (taken) {
            giveBack(*taken);
        }
    }
}

bool X11HotKeys::grab(HotKey key, std::function<void()> action)
{
    std::optional<Taken>& slot = m_taken[indexOf(key)];
    if (slot) {
        slot->action = std::move(action);
        return true;
    }
    Taken taken;
    const Outcome outcome = take(key, taken);
    if (outcome != Outcome::Taken) {
        warnOnce(key, outcome);
        return false;
    }
    taken.action = std::move(action);
    slot = std::move(taken);
    return true;
}

void X11HotKeys::release(HotKey key)
{
    std::optional<Taken>& slot = m_taken[indexOf(key)];
    if (slot) {
        giveBack(*slot);
        slot.reset();
    }
}

bool X11HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (message == nullptr || eventType != QByteArrayLiteral("xcb_generic_event_t")) {
        return false;
    }
    // The top bit only says the event was sent by a client.
    switch (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) {
    case XCB_KEY_PRESS:
        return onKeyPress(message);
    case XCB_KEY_RELEASE:
        onKeyRelease(message);
        return false;
    case XCB_MAPPING_NOTIFY:
        // Qt updates its own keyboard from the same event, so it is passed on.
        onMappingChanged(message);
        return false;
    default:
        return false;
    }
}

bool X11HotKeys::onKeyPress(const void* event)
{
    const auto* press = static_cast<const xcb_key_press_event_t*>(event);
    if (std::find(m_roots.begin(), m_roots.end(), press->event) == m_roots.end()) {
        return false;
    }
    const auto locks = static_cast<std::uint16_t>(m_numLock | XCB_MOD_MASK_LOCK);
    if ((press->state & ModifierBits & ~locks) != XCB_MOD_MASK_4) {
        return false;
    }
    const auto taken = std::find_if(m_taken.begin(), m_taken.end(), [press](const std::optional<Taken>& slot) {
        return slot && std::find(slot->keycodes.begin(), slot->keycodes.end(), press->detail) != slot->keycodes.end();
    });
    if (taken == m_taken.end()) {
        return false;
    }
    // A key held down repeats; one press is one action, however long it is held.
    const bool repeat = press->detail == m_heldKeycode && (!m_releasedAt || *m_releasedAt == press->time);
    m_heldKeycode = press->detail;
    m_releasedAt.reset();
    if (!repeat) {
        // Run from the event loop, not inside Qt's event handling: the action may open dialogs or
        // release keys.
        const auto key = static_cast<HotKey>(taken - m_taken.begin());
        QMetaObject::invokeMethod(
            &m_context, [this, key] { run(key); }, Qt::QueuedConnection);
    }
    return true;
}

// Without detectable auto-repeat the server sends each repeat as a release and a press with the
// same time; a release at another time is the key let go.
void X11HotKeys::onKeyRelease(const void* event)
{
    const auto* release = static_cast<const xcb_key_release_event_t*>(event);
    if (release->detail == m_heldKeycode
        && std::find(m_roots.begin(), m_roots.end(), release->event) != m_roots.end()) {
        m_releasedAt = release->time;
    }
}

void X11HotKeys::onMappingChanged(void* event)
{
    auto* mapping = static_cast<xcb_mapping_notify_event_t*>(event);
    if (mapping->request == XCB_MAPPING_POINTER || !usable()) {
        return;
    }
    xcb_refresh_keyboard_mapping(m_symbols.get(), mapping);
    m_numLock = numLockMask();
    // The keys may sit on other keycodes now, or NumLock on another modifier.
    for (std::size_t i = 0; i < KeyCount; ++i) {
        std::optional<Taken>& slot = m_taken[i];
        if (!slot) {
            continue;
        }
        giveBack(*slot);
        Taken taken;
        const Outcome outcome = take(static_cast<HotKey>(i), taken);
        if (outcome == Outcome::Taken) {
            taken.action = std::move(slot->action);
            slot = std::move(taken);
        } else {
            slot.reset();
            warnOnce(static_cast<HotKey>(i), outcome);
        }
    }
}

bool X11HotKeys::usable() const
{
    // The keysym table reads its reply without looking at it, so it is only asked on a sound connection.
    return m_symbols && !m_roots.empty() && xcb_connection_has_error(m_connection) == 0;
}

std::vector<std::uint8_t> X11HotKeys::keycodesOf(std::uint32_t keysym) const
{
    std::vector<std::uint8_t> keycodes;
    if (!usable()) {
        return keycodes;
    }
    xcb_keycode_t* found = xcb_key_symbols_get_keycode(m_symbols.get(), keysym);
    for (const xcb_keycode_t* code = found; code != nullptr && *code != XCB_NO_SYMBOL; ++code) {
        keycodes.push_back(*code);
    }
    std::free(found);
    return keycodes;
}

// The modifier bit NumLock sets (usually Mod2); none when no modifier carries it.
std::uint16_t X11HotKeys::numLockMask() const
{
    const std::vector<std::uint8_t> numLockKeys = keycodesOf(KeysymNumLock);
    if (numLockKeys.empty()) {
        return 0;
    }
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), &error), &std::free);
    std::free(error);
    if (!reply) {
        return 0;
    }
    const int perModifier = reply->keycodes_per_modifier;
    const int length = xcb_get_modifier_mapping_keycodes_length(reply.get());
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = modifier * perModifier; i < (modifier + 1) * perModifier && i < length; ++i) {
            if (keycodes[i] != 0
                && std::find(numLockKeys.begin(), numLockKeys.end(), keycodes[i]) != numLockKeys.end()) {
                return static_cast<std::uint16_t>(1U << modifier);
            }
        }
    }
    return 0;
}

// Super with every state of the lock keys, since the server matches a grab's modifiers exactly.
std::vector<std::uint16_t> X11HotKeys::modifierVariants() const
{
    std::vector<std::uint16_t> variants;
    for (const std::uint16_t locks : {std::uint16_t{0},
                                      std::uint16_t{XCB_MOD_MASK_LOCK},
                                      m_numLock,
                                      static_cast<std::uint16_t>(m_numLock | XCB_MOD_MASK_LOCK)}) {
        const auto variant = static_cast<std::uint16_t>(XCB_MOD_MASK_4 | locks);
        if (std::find(variants.begin(), variants.end(), variant) == variants.end()) {
            variants.push_back(variant);
        }
    }
    return variants;
}

// Grabs every combination of the key, all requests first so the answers come in one round trip;
// if any is refused, the ones granted are given back, so the key is held whole or not at all.
X11HotKeys::Outcome X11HotKeys::take(HotKey key, Taken& into)
{
    into.keycodes = keycodesOf(keysymOf(key));
    into.modifiers = modifierVariants();
    if (into.keycodes.empty()) {
        return usable() ? Outcome::NotOnKeyboard : Outcome::Refused;
    }
    std::vector<Request> requests;
    for (const xcb_window_t root : m_roots) {
        for (const xcb_keycode_t keycode : into.keycodes) {
            for (const std::uint16_t modifiers : into.modifiers) {
                // Not owner events: while the key is held, its repeats and its release also come to
                // the root, not to one of our own windows that has the focus, where Qt would take
                // them as typing.
                const auto cookie = xcb_grab_key_checked(
                    m_connection, 0, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
                requests.push_back({cookie, root, keycode, modifiers});
            }
        }
    }
    Outcome outcome = Outcome::Taken;
    std::vector<const Request*> granted;
    for (const Request& request : requests) {
        xcb_generic_error_t* error = xcb_request_check(m_connection, request.cookie);
        if (error == nullptr) {
            granted.push_back(&request);
        } else if (error->error_code == BadAccess) {
            outcome = Outcome::InUse;
        } else if (outcome == Outcome::Taken) {
            outcome = Outcome::Refused;
        }
        std::free(error);
    }
    if (outcome != Outcome::Taken) {
        for (const Request* request : granted) {
            xcb_ungrab_key(m_connection, request->keycode, request->root, request->modifiers);
        }
        xcb_flush(m_connection);
    }
    return outcome;
}

void X11HotKeys::giveBack(const Taken& taken)
{
    // Its release may never reach us now, so the next press must not pass for a repeat.
    m_heldKeycode = 0;
    if (m_connection == nullptr || xcb_connection_has_error(m_connection) != 0) {
        return;
    }
    for (const xcb_window_t root : m_roots) {
        for (const xcb_keycode_t keycode : taken.keycodes) {
            for (const std::uint16_t modifiers : taken.modifiers) {
                xcb_ungrab_key(m_connection, keycode, root, modifiers);
            }
        }
    }
    xcb_flush(m_connection);
}

void X11HotKeys::warnOnce(HotKey key, Outcome outcome)
{
    bool& warned = m_warned[indexOf(key)];
    if (warned) {
        return;
    }
    warned = true;
    switch (outcome) {
    case Outcome::InUse:
        qWarning("%s is in use by another program; Quorvalen runs without it.", nameOf(key));
        break;
    case Outcome::NotOnKeyboard:
        qWarning("%s cannot be typed on this keyboard; Quorvalen runs without it.", nameOf(key));
        break;
    case Outcome::Refused:
    case Outcome::Taken:
        qWarning("The X server refused %s; Quorvalen runs without it.", nameOf(key));
        break;
    }
}

void X11HotKeys::run(HotKey key)
{
    // A copy, so the action may release or replace its own key.
    if (const auto& taken = m_taken[indexOf(key)]) {
        const std::function<void()> action = taken->action;
        if (action) {
            action();
        }
    }
}

} // namespace quorvalen::platform
