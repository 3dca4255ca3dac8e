// Account > Preferences... from each menu that offers it, and its changes taking effect in the
// running program.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "gui/common/CommandIds.h"
#include "gui/preferences/PreferencesSheet.h"
#include "gui/tray/SystemTray.h"
#include "gui/views/GroupView.h"

namespace quorvalen::gui::test {
namespace {

// Goes depth first: an action's own data is compared before its submenu is entered, and the first
// match wins, so an entry is found at any depth. Actions without data read as 0, so an id of 0
// would match the first of those. The result is null when nothing carries the id.
QAction* entryOf(const QMenu& menu, int id)
{
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() == id) {
            return action;
        }
        if (action->menu() != nullptr) {
            if (QAction* inner = entryOf(*action->menu(), id)) {
                return inner;
            }
        }
    }
    return nullptr;
}

class PreferencesCommandTest : public AppFixture
{
protected:
    void startHome()
    {
        makeAccount("Home", {{"Work", {}}, {"Errands", {}}});
        startWith("Home");
    }

    // Runs the entry with the sheet answered by the given steps; false when no sheet showed.
    static bool runSheet(QAction& entry, const std::function<void(CPreferencesSheet&)>& steps)
    {
        bool shown = false;
        // Queued before the trigger because the sheet is modal: trigger() returns only once the
        // sheet has closed, so the steps have to run from the sheet's own event loop.
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<CPreferencesSheet*>(QApplication::activeModalWidget());
            // A failed assertion leaves only this lambda, so shown stays false and the caller gets
            // to know.
            ASSERT_NE(sheet, nullptr);
            shown = true;
            steps(*sheet);
            // Steps that pressed OK have closed the sheet already. After any others it is still
            // up, and without the reject trigger() would not come back.
            if (sheet->isVisible()) {
                sheet->reject();
            }
        });
        entry.trigger();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return shown;
    }
};

TEST_F(PreferencesCommandTest, TheAccountMenuTheTrayMenuAndTheAccountPopUpOpenTheSheet)
{
    startHome();
    activateMainFrame();
    std::vector<std::pair<std::string, QAction*>> entries;
    for (QAction* top : mainFrame().menuBar()->actions()) {
        if (top->text() == QStringLiteral("&Account")) {
            entries.emplace_back("Account menu", entryOf(*top->menu(), cmd::Preferences));
        }
    }
    // The entry is looked up after the rebuild, so the pointer belongs to the menu as it now
    // stands.
    app->tray().rebuildMenu();
    entries.emplace_back("tray menu", entryOf(app->tray().menu(), cmd::Preferences));
    QMenu* accountPopUp = nullptr;
    // The pop-up's entry is run inside the runner, while its menu exists. Afterwards the stored
    // pointers are only compared with null, never followed.
    tree().setMenuRunner([&](QMenu& menu, const QPoint&) {
        if (QAction* entry = entryOf(menu, cmd::Preferences)) {
            accountPopUp = &menu;
            entries.emplace_back("account pop-up", entry);
            ASSERT_TRUE(entry->isEnabled());
            runSheet(*entry, [](CPreferencesSheet& sheet) {
                EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Quorvalen - Preferences"));
            });
        }
    });
    // With two groups in the tree, a point 1000 pixels down lies below the rows. The event is sent
    // straight to the viewport, so the point need not be on a visible part of it.
    const QPoint below(5, 1000);
    QContextMenuEvent onEmptySpace(QContextMenuEvent::Mouse, below, tree().viewport()->mapToGlobal(below));
    QApplication::sendEvent(tree().viewport(), &onEmptySpace);
    // The runner refers to this test's local variables and must not stay behind in the tree.
    tree().setMenuRunner({});
    EXPECT_NE(accountPopUp, nullptr);

    // A menu that lacks the entry still adds a null one, so the count shows that each menu was
    // found and the null check in the loop that each has the entry.
    ASSERT_EQ(entries.size(), 3U);
    for (const auto& [where, entry] : entries) {
        SCOPED_TRACE(where);
        ASSERT_NE(entry, nullptr);
        if (where == "account pop-up") {
            continue; // run while its menu was up
        }
        EXPECT_TRUE(entry->isEnabled());
        EXPECT_TRUE(runSheet(*entry, [](CPreferencesSheet& sheet) {
            QWidget& network = *sheet.tabs().widget(static_cast<int>(PrefPage::Network));
            sheet.tabs().setCurrentWidget(&network);
            auto* groups = network.findChild<QComboBox*>(QStringLiteral("groups"));
            ASSERT_NE(groups, nullptr);
            ASSERT_EQ(groups->count(), 2);
            EXPECT_EQ(groups->itemText(0), QStringLiteral("Errands")); // as the tree sorts them
            EXPECT_EQ(groups->itemText(1), QStringLiteral("Work"));
        }));
    }
}

TEST_F(PreferencesCommandTest, ClearingAutomaticSaveStopsTheRunningTimerAtOnce)
{
    startHome();
    ASSERT_TRUE(app->autoSave().isRunning());
    runSheet(command(cmd::Preferences), [](CPreferencesSheet& sheet) {
        auto* box = sheet.findChild<QCheckBox*>(QStringLiteral("autoSave"));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isChecked());
        // A click defaults to the widget's centre, which in a wide check box can lie beyond its
        // text, where it toggles nothing. Half the height from the left edge, such as (10, 10) at
        // a height of 20, hits the indicator.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2)); // on its box
        QTest::mouseClick(sheet.buttons().button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // Both effects are checked: the timer of the running program, and the stored interval, where 0
    // stands for switched off.
    EXPECT_FALSE(app->autoSave().isRunning());
    EXPECT_EQ(stored().get<settings::Setting::AutoSaveInterval>(), 0U) << "in the settings file for the next run";
}

} // namespace
} // namespace quorvalen::gui::test
