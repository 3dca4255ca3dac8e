// Keys for the whole desktop, pressed from outside the program with xdotool (XTEST) inside the
// private X session, with a second X client standing in for another program that holds keys.
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include "platform/desktop/HotKeysFactory.h"
#include "platform/desktop/NullHotKeys.h"
#include "platform/desktop/X11HotKeys.h"

namespace quorvalen::platform {
namespace {

constexpr xcb_keysym_t KeysymS = 0x0073;
constexpr xcb_keysym_t KeysymUpperS = 0x0053;
constexpr xcb_keysym_t KeysymC = 0x0063;
constexpr std::uint16_t Super = XCB_MOD_MASK_4;
constexpr std::uint16_t Caps = XCB_MOD_MASK_LOCK;
// Xvfb's keymap puts NumLock on Mod2, as most keymaps do.
constexpr std::uint16_t Num = XCB_MOD_MASK_2;
constexpr std::uint16_t AllVariants[] = {Super, Super | Caps, Super | Num, Super | Num | Caps};

// Collects the warnings logged while it lives.
class WarningLog
{
public:
    WarningLog()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&collect);
    }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    [[nodiscard]] const QStringList& lines() const { return m_lines; }

private:
    static void collect(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
    {
        if (type == QtWarningMsg && s_lines != nullptr) {
            s_lines->append(message);
        }
    }

    // A message handler is a plain function, so it finds the list through this.
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

using KeyboardMap = std::vector<xcb_keysym_t>;

// Another program on the same display: its own connection, its own key grabs.
class OtherProgram
{
public:
    OtherProgram()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        if (setup != nullptr && xcb_setup_roots_length(setup) > 0) {
            m_root = xcb_setup_roots_iterator(setup).data->root;
            m_firstKeycode = setup->min_keycode;
            m_keycodeCount = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        }
    }
    ~OtherProgram() { xcb_disconnect(m_connection); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    [[nodiscard]] bool connected() const { return xcb_connection_has_error(m_connection) == 0 && m_root != 0; }

    // True when the server grants this program the key with these modifiers.
    bool grab(xcb_keycode_t keycode, std::uint16_t modifiers)
    {
        const auto cookie =
            xcb_grab_key_checked(m_connection, 0, m_root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return error == nullptr;
    }

    // True when every state of the lock keys could be grabbed, so nobody else held any; gives them back.
    bool grabsEveryVariant(xcb_keycode_t keycode)
    {
        bool all = true;
        for (const std::uint16_t modifiers : AllVariants) {
            all = grab(keycode, modifiers) && all;
            xcb_ungrab_key(m_connection, keycode, m_root, modifiers);
        }
        xcb_flush(m_connection);
        return all;
    }

    KeyboardMap keyboardMap(int& perKeycode)
    {
        const auto cookie = xcb_get_keyboard_mapping(m_connection, m_firstKeycode, m_keycodeCount);
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
            xcb_get_keyboard_mapping_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply) {
            return {};
        }
        perKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
        return {keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply.get())};
    }

    bool setKeyboardMap(const KeyboardMap& map, int perKeycode)
    {
        const auto cookie = xcb_change_keyboard_mapping_checked(
            m_connection, m_keycodeCount, m_firstKeycode, static_cast<std::uint8_t>(perKeycode), map.data());
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return error == nullptr;
    }

    // The key that types the keysym unshifted; 0 when there is none.
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        int perKeycode = 0;
        const KeyboardMap map = keyboardMap(perKeycode);
        for (std::size_t i = 0; perKeycode > 0 && i < map.size(); i += static_cast<std::size_t>(perKeycode)) {
            if (map[i] == keysym) {
                return static_cast<xcb_keycode_t>(m_firstKeycode + i / static_cast<std::size_t>(perKeycode));
            }
        }
        return 0;
    }

    [[nodiscard]] xcb_keycode_t firstKeycode() const { return m_firstKeycode; }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_keycode_t m_firstKeycode = 0;
    std::uint8_t m_keycodeCount = 0;
};

class X11HotKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs the private X session of with_xsession.sh (Xvfb and openbox)";
        }
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            GTEST_SKIP() << "needs xdotool to press keys from outside the program";
        }
        m_qtConnection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        m_hotKeys = makeHotKeys();
        ASSERT_NE(dynamic_cast<platform::X11HotKeys*>(m_hotKeys.get()), nullptr);
        m_other = std::make_unique<OtherProgram>();
        ASSERT_TRUE(m_other->connected());
        m_keycodeS = m_other->keycodeOf(KeysymS);
        ASSERT_NE(m_keycodeS, 0) << "the keyboard has an S key";
    }

    [[nodiscard]] static bool xdotool(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Presses keys as a user would, e.g. "super+s"; several are pressed in order.
    [[nodiscard]] static bool press(const QString& keys)
    {
        return xdotool(QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' ')));
    }

    // Our requests reached the server before another client asks about the same keys.
    void sync() const
    {
        std::free(xcb_get_input_focus_reply(m_qtConnection, xcb_get_input_focus(m_qtConnection), nullptr));
    }

    static std::function<void()> counter(int& count)
    {
        return [&count] {
            ++count;
        };
    }

    xcb_connection_t* m_qtConnection = nullptr;
    std::unique_ptr<HotKeys> m_hotKeys;
    std::unique_ptr<OtherProgram> m_other;
    xcb_keycode_t m_keycodeS = 0;
};

// Super+C closes each round: its action follows every earlier press, so when it has run, the
// count of Super+S is final.
TEST_F(X11HotKeys, APressRunsItsActionOnceWhateverTheLockKeysAndFocus)
{
    int makeNote = 0;
    int calendar = 0;
    ASSERT_TRUE(m_hotKeys->grab(HotKey::MakeItemAndNote, counter(makeNote)));
    ASSERT_TRUE(m_hotKeys->grab(HotKey::Calendar, counter(calendar)));
    QWindow own;
    own.setTitle(QStringLiteral("Own window"));
    own.setGeometry(100, 100, 200, 100);

    struct Case
    {
        const char* locks;
        bool ownWindowFocused;
        const char* keys;
        int notes;
    };
    const Case cases[] = {
        {"", false, "super+s", 1},
        {"Num_Lock", false, "super+s", 1},
        {"Caps_Lock", false, "super+s", 1},
        {"Num_Lock Caps_Lock", false, "super+s", 1},
        {"Num_Lock", true, "super+s", 1},
        {"", true, "s", 0},
        {"", false, "ctrl+super+s shift+super+s", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.keys) + " with locks '" + test.locks + "'"
                     + (test.ownWindowFocused ? " in our own window" : ""));
        if (test.ownWindowFocused) {
            own.show();
            own.requestActivate();
            ASSERT_TRUE(QTest::qWaitFor([&] { return own.isActive(); }));
        }
        if (*test.locks != '\0') {
            ASSERT_TRUE(press(QString::fromLatin1(test.locks)));
        }
        const int notesBefore = makeNote;
        const int calendarBefore = calendar;
        ASSERT_TRUE(press(QString::fromLatin1(test.keys) + QStringLiteral(" super+c")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return calendar == calendarBefore + 1; }));
        EXPECT_EQ(makeNote - notesBefore, test.notes);
        if (*test.locks != '\0') {
            ASSERT_TRUE(press(QString::fromLatin1(test.locks)));
        }
        own.hide();
    }
}

TEST_F(X11HotKeys, HeldDownItActsOnceAndAgainOnlyWhenPressedAgain)
{
    int makeNote = 0;
    int calendar = 0;
    ASSERT_TRUE(m_hotKeys->grab(HotKey::MakeItemAndNote, counter(makeNote)));
    ASSERT_TRUE(m_hotKeys->grab(HotKey::Calendar, counter(calendar)));
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("super+s")}));
    // Longer than the server waits before it repeats a held key (660 ms unless set otherwise).
    QTest::qWait(1200);
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("super+s")}));
    ASSERT_TRUE(press(QStringLiteral("super+s super+c")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar == 1; }));
    EXPECT_EQ(makeNote, 2);
}

TEST_F(X11HotKeys, AKeyAnotherProgramHoldsIsRefusedWholeAndSaidOnce)
{
    ASSERT_TRUE(m_other->grab(m_keycodeS, Super));
    WarningLog log;
    int makeNote = 0;
    EXPECT_FALSE(m_hotKeys->grab(HotKey::MakeItemAndNote, counter(makeNote)));
    EXPECT_FALSE(m_hotKeys->grab(HotKey::MakeItemAndNote, counter(makeNote)));
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("Super+S is in use by another program; Quorvalen runs without it.")});
    EXPECT_TRUE(m_hotKeys->grab(HotKey::Calendar, [] {})) << "the other key is free";

    // The lock key variants granted before the refusal were given back.
    sync();
    for (const std::uint16_t modifiers : AllVariants) {
        if (modifiers != Super) {
            EXPECT_TRUE(m_other->grab(m_keycodeS, modifiers)) << modifiers;
        }
    }
}

TEST_F(X11HotKeys, ReleasedOrDestroyedTheKeysGoBackToTheDesktop)
{
    int makeNote = 0;
    int calendar = 0;
    // The action gives its own key back, while a second press of it is already on its way.
    ASSERT_TRUE(m_hotKeys->grab(HotKey::MakeItemAndNote, [&] {
        ++makeNote;
        m_hotKeys->release(HotKey::MakeItemAndNote);
    }));
    ASSERT_TRUE(m_hotKeys->grab(HotKey::Calendar, counter(calendar)));
    ASSERT_TRUE(press(QStringLiteral("super+s super+s super+c")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar == 1; }));
    EXPECT_EQ(makeNote, 1);
    ASSERT_TRUE(press(QStringLiteral("super+s super+c")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar == 2; }));
    EXPECT_EQ(makeNote, 1);
    sync();
    EXPECT_TRUE(m_other->grabsEveryVariant(m_keycodeS));

    const xcb_keycode_t keycodeC = m_other->keycodeOf(KeysymC);
    ASSERT_FALSE(m_other->grab(keycodeC, Super)) << "still held before the hot keys go";
    m_hotKeys.reset();
    sync();
    EXPECT_TRUE(m_other->grabsEveryVariant(keycodeC));
}

// Restores the keyboard map a test changed, however the test ends.
class KeyboardMapGuard
{
public:
    KeyboardMapGuard(OtherProgram& other, KeyboardMap map, int perKeycode)
        : m_other(other)
        , m_map(std::move(map))
        , m_perKeycode(perKeycode)
    {}
    ~KeyboardMapGuard() { m_other.setKeyboardMap(m_map, m_perKeycode); }
    KeyboardMapGuard(const KeyboardMapGuard&) = delete;
    KeyboardMapGuard& operator=(const KeyboardMapGuard&) = delete;

private:
    OtherProgram& m_other;
    KeyboardMap m_map;
    int m_perKeycode;
};

TEST_F(X11HotKeys, FollowsItsKeyWhenTheKeyboardMapMovesIt)
{
    int makeNote = 0;
    ASSERT_TRUE(m_hotKeys->grab(HotKey::MakeItemAndNote, counter(makeNote)));
    int perKeycode = 0;
    KeyboardMap map = m_other->keyboardMap(perKeycode);
    ASSERT_GT(perKeycode, 1);
    const auto per = static_cast<std::size_t>(perKeycode);
    // S moves to the first keycode without symbols, as a remapping tool would put it.
    std::size_t freeKey = 0;
    while (freeKey * per < map.size()
           && std::any_of(map.begin() + static_cast<std::ptrdiff_t>(freeKey * per),
                          map.begin() + static_cast<std::ptrdiff_t>((freeKey + 1) * per),
                          [](xcb_keysym_t keysym) { return keysym != 0; })) {
        ++freeKey;
    }
    ASSERT_LT(freeKey * per, map.size()) << "the keyboard map has a free keycode";
    const auto movedKeycode = static_cast<xcb_keycode_t>(m_other->firstKeycode() + freeKey);
    const KeyboardMapGuard restore(*m_other, map, perKeycode);
    const std::size_t oldKey = m_keycodeS - m_other->firstKeycode();
    std::fill(map.begin() + static_cast<std::ptrdiff_t>(oldKey * per),
              map.begin() + static_cast<std::ptrdiff_t>((oldKey + 1) * per),
              0);
    map[freeKey * per] = KeysymS;
    map[freeKey * per + 1] = KeysymUpperS;
    ASSERT_TRUE(m_other->setKeyboardMap(map, perKeycode));

    // Taken again once the program has seen the new map; until then a press goes nowhere. (Probing
    // with the other program's grabs instead could take the new keycode just before the program does.)
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return press(QStringLiteral("super+s")) && QTest::qWaitFor([&] { return makeNote > 0; }, 200); }));
    sync();
    EXPECT_FALSE(m_other->grab(movedKeycode, Super));
    EXPECT_TRUE(m_other->grabsEveryVariant(m_keycodeS)) << "the old keycode was given back";
}

TEST(NullHotKeys, ChosenWhereTheProgramDoesNotRunOnXAndRefusesEveryKey)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        GTEST_SKIP() << "runs under the offscreen platform";
    }
    const std::unique_ptr<HotKeys> hotKeys = makeHotKeys();
    ASSERT_NE(dynamic_cast<NullHotKeys*>(hotKeys.get()), nullptr);
    WarningLog log;
    EXPECT_FALSE(hotKeys->grab(HotKey::MakeItemAndNote, [] {}));
    EXPECT_FALSE(hotKeys->grab(HotKey::Calendar, [] {}));
    hotKeys->release(HotKey::Calendar);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Global hot keys are not available on this desktop.")});
}

} // namespace
} // namespace quorvalen::platform
