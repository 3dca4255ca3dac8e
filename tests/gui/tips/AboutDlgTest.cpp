/*
 * Checks the version and licence texts of the about dialog, then works it by keyboard, where Alt+L
 * must bring the licences forward and Return must close it.
 */
#include "gui/tips/AboutDlg.h"

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>

#include "core/tips/ProgramVersion.h"

namespace quorvalen::gui {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(AboutDlgTest, ShowsTheBuildsVersionAndTheLibrariesLicences)
{
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), u"About Quorvalen"_s);
    EXPECT_EQ(dialog.versionText(), QString::fromStdString(tips::versionText(QUORVALEN_VERSION)));
    EXPECT_TRUE(dialog.versionText().startsWith(u"Version "_s));

    const QString licences = dialog.licencesText();
    for (const QString& library : {u"Qt 6"_s, u"Hunspell"_s, u"libical"_s, u"libcurl"_s, u"QtKeychain"_s, u"Avahi"_s}) {
        EXPECT_TRUE(licences.contains(library)) << library.toStdString();
    }
    // Used by the tests alone, so it doesn't belong among the libraries named to users.
    EXPECT_FALSE(licences.contains(u"GoogleTest"_s));

    // Keyboard shortcuts go to the active window, so the keys have to wait until it is.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(dialog.tabs()->tabText(dialog.tabs()->currentIndex()), u"&Licences"_s);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace quorvalen::gui
