/*
 * Drives the tip dialog through real key and mouse events and reads back its text, its buttons and
 * the settings it leaves behind. The fixture writes a small tips file into a temporary directory
 * and keeps the settings in memory, so each test starts from fresh state. A dialog is built from
 * the file's path and the settings; what one dialog stores there is what the next one, or the
 * test, then reads.
 */
#include "gui/tips/TipDlg.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "support/TempDir.h"

namespace quorvalen::gui {
namespace {

using namespace Qt::Literals::StringLiterals;

class TipDlgTest : public ::testing::Test
{
protected:
    TipDlgTest()
    {
        // Four lines give two tips: the line starting with a semicolon and the indented one are
        // expected to be skipped.
        const std::string text = "; our tips\nFirst tip\n  not this\nSecond tip\n";
        test::writeBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // A button's key clicks it a moment later, as it shows itself pressed first.
    static void pressKey(CTipDlg& dialog, Qt::Key key)
    {
        // The window handle is null until the dialog has been shown, so call this after show().
        // The key goes to the window with Alt held, and the button's mnemonic has to catch it.
        QTest::keyClick(dialog.windowHandle(), key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&dialog] {
            const QList<QAbstractButton*> buttons = dialog.findChildren<QAbstractButton*>();
            return std::none_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isDown(); });
        })) << "a button stayed down";
    }

    // Compares the whole text, ampersand included, so pass "&Next Tip" and not "Next Tip". Gives
    // null if no button matches.
    static QPushButton* button(const QDialog& dialog, const QString& text)
    {
        for (QPushButton* candidate : dialog.findChildren<QPushButton*>()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Order matters: the path comes from the directory, and the settings are built on the backend,
    // which must therefore outlive them.
    test::TempDir dir;
    std::string path = dir.file("tips.txt");
    QString tipsFile = QString::fromStdString(path);
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
};

TEST_F(TipDlgTest, ShowsOneTipAtATimeAndTheNextShowingGoesOn)
{
    {
        CTipDlg dialog(tipsFile, settings);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        bool headerShown = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            headerShown = headerShown || label->text() == u"Did you know..."_s;
        }
        EXPECT_TRUE(headerShown);
        EXPECT_EQ(dialog.tipText(), u"First tip"_s);
        pressKey(dialog, Qt::Key_N);
        EXPECT_EQ(dialog.tipText(), u"Second tip"_s);
        QTest::mouseClick(button(dialog, u"&Next Tip"_s), Qt::LeftButton);
        EXPECT_EQ(dialog.tipText(), u"First tip"_s);
    }
    // The place after the last tip shown was kept.
    const CTipDlg again(tipsFile, settings);
    // The first tip was on screen last, so the kept place is the second one.
    EXPECT_EQ(again.tipText(), u"Second tip"_s);
}

TEST_F(TipDlgTest, OnlyCloseStoresTheStartUpChoice)
{
    enum class Ending
    {
        CloseButton,
        Escape,
        CloseBox
    };
    const struct
    {
        const char* name;
        // Stored 0 means show at start-up, so the box starts ticked. In the first case Alt+S
        // unticks it and Close stores 1; Escape after the same toggle leaves 0.
        std::int32_t stored;
        Ending ending;
        std::int32_t expected;
    } cases[] = {
        {"Close after unticking", 0, Ending::CloseButton, 1},
        {"Close after ticking", 1, Ending::CloseButton, 0},
        {"Escape", 0, Ending::Escape, 0},
        {"the close box", 1, Ending::CloseBox, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.set<settings::Setting::TipStartUp>(c.stored);
        CTipDlg dialog(tipsFile, settings);
        EXPECT_EQ(dialog.showAtStartUp(), c.stored == 0);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* box = dialog.findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), c.stored == 0);
        pressKey(dialog, Qt::Key_S); // toggles the box
        switch (c.ending) {
        case Ending::CloseButton:
            pressKey(dialog, Qt::Key_C);
            break;
        case Ending::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case Ending::CloseBox:
            dialog.close();
            break;
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(settings.get<settings::Setting::TipStartUp>(), c.expected);
    }
}

TEST_F(TipDlgTest, WithoutTipsFileItSaysSoAndOffersNoNextTip)
{
    // A place other than zero, so that a reset by the dialog without a file would show below.
    settings.set<settings::Setting::TipFilePos>(9);
    {
        const CTipDlg dialog(QString::fromStdString(dir.file("absent.txt")), settings);
        EXPECT_EQ(dialog.tipText(), u"Tips file does not exist in the prescribed directory"_s);
        EXPECT_FALSE(button(dialog, u"&Next Tip"_s)->isEnabled());
    }
    EXPECT_EQ(settings.get<settings::Setting::TipFilePos>(), 9);

    test::writeBytes(path, {});
    const CTipDlg empty(tipsFile, settings);
    EXPECT_EQ(empty.tipText(), u"The tips file holds no tips."_s);
    EXPECT_FALSE(button(empty, u"&Next Tip"_s)->isEnabled());
}

} // namespace
} // namespace quorvalen::gui
