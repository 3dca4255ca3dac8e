// The Select Computers dialog driven by real input: its modes, the address rule, duplicates,
// removing, and computers that a browse reports while the dialog is open.

#include "gui/dialogs/SelectComputersDlg.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/net/ComputerChoice.h"
#include "support/RecordingPorts.h"

namespace quorvalen::test {
namespace {

using gui::CSelectComputersDlg;
using Mode = CSelectComputersDlg::Mode;

// Hands the test the callbacks of the one browse the dialog starts, and tells when it ended.
class FakeDiscovery final : public net::ServiceDiscovery
{
public:
    // Its lifetime is the signal: the flag is true from construction to destruction. It refers to
    // a member of FakeDiscovery, which must therefore outlive the browser.
    class Browser final : public net::ServiceBrowser
    {
    public:
        explicit Browser(bool& alive)
            : m_alive(alive)
        {
            m_alive = true;
        }
        ~Browser() override { m_alive = false; }
        // A copy would clear the shared flag when it was destroyed, while the first browser was
        // still there.
        Browser(const Browser&) = delete;
        Browser& operator=(const Browser&) = delete;

    private:
        bool& m_alive;
    };

    // Needed to complete the interface; it ignores name and port and hands out a plain base
    // publisher.
    std::unique_ptr<net::ServicePublisher> publish(std::string_view /*name*/, std::uint16_t /*port*/) override
    {
        return std::make_unique<net::ServicePublisher>();
    }

    // Keeps both callbacks so that a test can play the network by calling found and removed
    // itself. Another browse would replace them.
    std::unique_ptr<net::ServiceBrowser> browse(ComputerCallback foundCallback,
                                                ComputerCallback removedCallback) override
    {
        found = std::move(foundCallback);
        removed = std::move(removedCallback);
        return std::make_unique<Browser>(browsing);
    }

    ComputerCallback found;
    ComputerCallback removed;
    bool browsing = false;
};

// Each test gets a dialog that is already shown and active, with a browse that reports nothing
// until the test does.
class SelectComputersDlgTest : public ::testing::Test
{
protected:
    SelectComputersDlgTest()
    {
        dialog.show();
        dialog.activateWindow();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // On the round indicator, where a person clicks: the button may be wider than its label.
    void chooseMode(Mode mode)
    {
        QAbstractButton& button = dialog.modeButton(mode);
        // Half the height serves for both coordinates: on a button 20 pixels high the click lands
        // at (10, 10), near the left edge.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.height() / 2, button.height() / 2));
    }

    void typeAndAdd(QLineEdit& edit, const QString& text)
    {
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, text);
        QTest::mouseClick(&dialog.addButton(), Qt::LeftButton);
    }

    std::vector<QString> chosenLabels() const
    {
        std::vector<QString> out;
        for (int row = 0; row < dialog.chosenList().count(); ++row) {
            out.push_back(dialog.chosenList().item(row)->text());
        }
        return out;
    }

    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the list widget.
    void clickRow(QListWidget& list, int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint pos = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, pos);
    }

    // The first plain click selects the row, so the double click falls on a row already selected,
    // as with a real mouse.
    void doubleClickRow(QListWidget& list, int row)
    {
        const QPoint pos = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, pos);
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, pos);
    }

    // The order matters: the dialog is constructed with the two members above it and destroyed
    // before them, so a browse it still holds can clear its flag in discovery.
    ScriptedPrompts prompts;
    FakeDiscovery discovery;
    CSelectComputersDlg dialog{prompts, discovery};
};

TEST_F(SelectComputersDlgTest, EachModeEnablesItsOwnControlAndAddFollowsItsText)
{
    EXPECT_TRUE(dialog.modeButton(Mode::Network).isChecked());
    EXPECT_EQ(dialog.addressEdit().text(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(dialog.addressEdit().maxLength(), 15);
    EXPECT_FALSE(dialog.okButton().isEnabled());

    const struct
    {
        Mode mode;
        // What must be enabled in that mode: the network list, the address field, the name field
        // and the Add button.
        bool network, address, name, add;
    } cases[] = {
        {Mode::Address, false, true, false, true}, // "0.0.0.0" is there to be added
        {Mode::Name, false, false, true, false},
        {Mode::Network, true, false, false, false}, // nothing selected in the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        chooseMode(c.mode);
        EXPECT_EQ(dialog.networkList().isEnabled(), c.network);
        EXPECT_EQ(dialog.addressEdit().isEnabled(), c.address);
        EXPECT_EQ(dialog.nameEdit().isEnabled(), c.name);
        EXPECT_EQ(dialog.addButton().isEnabled(), c.add);
    }

    chooseMode(Mode::Name);
    QTest::keyClicks(&dialog.nameEdit(), QStringLiteral("d"));
    EXPECT_TRUE(dialog.addButton().isEnabled());
    QTest::keyClick(&dialog.nameEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog.addButton().isEnabled());
}

TEST_F(SelectComputersDlgTest, AnAddressNeedsThreeDotsAndIsTakenAsTypedOnTop)
{
    chooseMode(Mode::Address);
    // Two dots only, so it is refused: one warning, and nothing is added.
    typeAndAdd(dialog.addressEdit(), QStringLiteral("10.1.2"));
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].first, net::InvalidIpAddress);
    EXPECT_EQ(prompts.messages[0].second, model::MessageIcon::Warning);
    EXPECT_EQ(dialog.addressEdit().text(), QStringLiteral("10.1.2")) << "the text stays to be corrected";
    EXPECT_EQ(dialog.chosenList().count(), 0);

    // Four dots pass, and so do the letters below: the rule asks for at least three dots and does
    // not look at what stands between them.
    typeAndAdd(dialog.addressEdit(), QStringLiteral("1.2.3.4.5"));
    // Adding clears the field, which in turn disables Add. After the refusal above the text was
    // kept.
    EXPECT_TRUE(dialog.addressEdit().text().isEmpty());
    EXPECT_FALSE(dialog.addButton().isEnabled());
    typeAndAdd(dialog.addressEdit(), QStringLiteral("a.b.c.d"));
    EXPECT_EQ(prompts.messages.size(), 1U);
    // Each new entry goes on top, so the last one added comes first.
    EXPECT_EQ(dialog.chosenComputers(), (std::vector<std::string>{"a.b.c.d", "1.2.3.4.5"}));
    EXPECT_TRUE(dialog.okButton().isEnabled());
}

TEST_F(SelectComputersDlgTest, TheSameComputerInOtherLettersIsRefusedAndListedOnce)
{
    chooseMode(Mode::Name);
    typeAndAdd(dialog.nameEdit(), QStringLiteral("Desk"));
    typeAndAdd(dialog.nameEdit(), QStringLiteral("DESK"));
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].first, net::ComputerAlreadyChosen);
    EXPECT_EQ(prompts.messages[0].second, model::MessageIcon::Warning);
    // Letter case is ignored in the comparison, but the entry keeps the spelling that was added
    // first.
    EXPECT_EQ(chosenLabels(), std::vector<QString>{QStringLiteral("Desk")});
}

TEST_F(SelectComputersDlgTest, RemoveAndDeleteTakeTheSelectedEntryAndOkNeedsOne)
{
    chooseMode(Mode::Name);
    // Inserted on top one after another, they end up as three, two, one, so row 1 below is "two".
    for (const char* name : {"one", "two", "three"}) {
        typeAndAdd(dialog.nameEdit(), QString::fromLatin1(name));
    }
    EXPECT_FALSE(dialog.removeButton().isEnabled());
    clickRow(dialog.chosenList(), 1);
    QTest::mouseClick(&dialog.removeButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.chosenComputers(), (std::vector<std::string>{"three", "one"}));

    // Each pass selects the top row anew, so the loop does not depend on what is selected after a
    // removal. The count goes from 2 to 1 to 0.
    for (int left = 2; left > 0; --left) {
        clickRow(dialog.chosenList(), 0);
        QTest::keyClick(&dialog.chosenList(), Qt::Key_Delete);
        EXPECT_EQ(dialog.chosenList().count(), left - 1);
    }
    EXPECT_FALSE(dialog.okButton().isEnabled());
    // Removed names can be chosen again.
    typeAndAdd(dialog.nameEdit(), QStringLiteral("ONE"));
    // "ONE" would have clashed with "one" had it still been listed; duplicates are looked for only
    // among the present entries.
    EXPECT_TRUE(prompts.messages.empty());
    QTest::mouseClick(&dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenComputers(), std::vector<std::string>{"ONE"});
}

TEST_F(SelectComputersDlgTest, ComputersFoundWhileOpenAreListedByNameAndChosenByAddress)
{
    // The browse has begun by the time the fixture is set up, so the callbacks are there before
    // the first report.
    ASSERT_TRUE(discovery.browsing);
    ASSERT_TRUE(discovery.found);
    EXPECT_EQ(dialog.networkList().count(), 0);
    // The literal stands for two backslashes before the name. They are left out of it, so the
    // later "desk" with a new address updates this row, and two rows remain instead of three.
    discovery.found({"\\\\desk", "192.168.1.7", 5000});
    discovery.found({"attic", "fe80::1%eth0", 5000});
    discovery.found({"desk", "192.168.1.8", 5000}); // moved
    ASSERT_EQ(dialog.networkList().count(), 2);
    // Row 1 although it was found first: the list is sorted by name, and "attic" comes before
    // "desk".
    EXPECT_EQ(dialog.networkList().item(1)->text(), QStringLiteral("desk (192.168.1.8)"));

    doubleClickRow(dialog.networkList(), 1);
    EXPECT_EQ(dialog.chosenComputers(), std::vector<std::string>{"192.168.1.8"});
    EXPECT_EQ(chosenLabels(), std::vector<QString>{QStringLiteral("desk (192.168.1.8)")});

    // Both selected: each is inserted on top in turn, and the one already chosen is refused.
    clickRow(dialog.networkList(), 0);
    // Control adds this row to the selection; a plain click would drop row 0.
    clickRow(dialog.networkList(), 1, Qt::ControlModifier);
    QTest::mouseClick(&dialog.addButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.chosenComputers(), (std::vector<std::string>{"fe80::1%eth0", "192.168.1.8"}));
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].first, net::ComputerAlreadyChosen);

    discovery.removed({"attic", "fe80::1%eth0", 5000});
    EXPECT_EQ(dialog.networkList().count(), 1);
    EXPECT_EQ(dialog.chosenList().count(), 2) << "chosen computers stay chosen";

    chooseMode(Mode::Address);
    typeAndAdd(dialog.addressEdit(), QStringLiteral("192.168.1.8"));
    // The first warning came from the double selection above and the second from this entry.
    // Duplicates are compared by address, whichever mode they came from.
    EXPECT_EQ(prompts.messages.size(), 2U) << "typed, the same address is the same computer";

    // The dialog object is a member of the fixture and still exists here, so it is the closing,
    // not the destruction, that ends the browse.
    dialog.reject();
    EXPECT_FALSE(discovery.browsing) << "closing the dialog ends the browse";
}

} // namespace
} // namespace quorvalen::test
