// The Tip of the Day at start-up and by its command, and the About box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "gui/common/CommandIds.h"
#include "gui/tips/AboutDlg.h"
#include "gui/tips/TipDlg.h"

namespace quorvalen::gui::test {
namespace {

class TipsCommandsTest : public AppFixture
{
protected:
    TipsCommandsTest() { makeAccount("Home", {{"Work", {}}}); }

    [[nodiscard]] CTipDlg* shownTip() const
    {
        for (CTipDlg* dialog : mainFrame().findChildren<CTipDlg*>()) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Runs the command and answers the modal dialog it opens with Escape; the dialog's class name.
    QString runModal(int id)
    {
        QString shown;
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = QString::fromLatin1(modal->metaObject()->className());
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        EXPECT_TRUE(command(id).isEnabled());
        app->actions().trigger(id);
        return shown;
    }
};

TEST_F(TipsCommandsTest, AtStartUpTheTipShowsBeforeRemindersAndMovesOnEvenWhenHidden)
{
    tipsAtStartUp = true;
    startWith("Home");
    CTipDlg* tip = shownTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->tipText().isEmpty());
    EXPECT_TRUE(app->reminderQueue().isHeld());
    ASSERT_TRUE(QTest::qWaitForWindowActive(tip));
    // The buttons' keys click them a moment later, as they show themselves pressed first.
    QTest::keyClick(tip, Qt::Key_S, Qt::AltModifier); // no more tips at start-up
    EXPECT_TRUE(QTest::qWaitFor([tip] { return !tip->findChild<QCheckBox*>()->isDown(); }));
    QTest::keyClick(tip, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !app->reminderQueue().isHeld(); }));
    EXPECT_FALSE(app->reminderQueue().isHeld());
    closeApp();
    EXPECT_EQ(stored().get<settings::Setting::TipStartUp>(), 1);
    const std::int32_t afterFirst = stored().get<settings::Setting::TipFilePos>();
    EXPECT_GT(afterFirst, 0);

    startWith("Home");
    EXPECT_EQ(shownTip(), nullptr);
    EXPECT_FALSE(app->reminderQueue().isHeld());
    closeApp();
    EXPECT_GT(stored().get<settings::Setting::TipFilePos>(), afterFirst);
}

TEST_F(TipsCommandsTest, HelpMenuOpensTheTipAndTheAboutBox)
{
    startWith("Home");
    EXPECT_EQ(shownTip(), nullptr); // the tests' runs show no tip at start-up
    EXPECT_EQ(runModal(cmd::TipOfTheDay), u"quorvalen::gui::CTipDlg");
    EXPECT_EQ(runModal(cmd::About), u"quorvalen::gui::CAboutDlg");
}

} // namespace
} // namespace quorvalen::gui::test
