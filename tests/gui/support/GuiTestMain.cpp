// main() of every widget test: a headless QApplication with the C locale, UTC, and config and data
// folders of its own, so tests never touch the user's files and run side by side. Inside the private
// X session of tools/with_xsession.sh the same tests get a real display and window manager.

#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("QUORVALEN_TEST_XSESSION") ? "xcb" : "offscreen");
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toUtf8());
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
