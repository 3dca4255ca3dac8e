/*
 * Covers both ends of an exchange: where a received item is stored, and which answers are matched
 * to items sent earlier. The receiving tests share a fixture account and push a fixed item through
 * the same helper, changing only settings, the selected group or whether the account is open. The
 * sending test needs no account, as it works on a record of address, group and id.
 */
#include <gtest/gtest.h>

#include "core/model/ToDoGroup.h"
#include "core/net/ReceivedItems.h"
#include "core/net/SentItems.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::net {
namespace {

using test::ItemBuilder;

class ReceivedItems : public test::AccountFixture
{
protected:
    ReceivedItems()
    {
        // Work already holds id 1, the id that the received item also carries, so storing into
        // Work forces a clash.
        makeAccount("Home",
                    {{"Work", {ItemBuilder().id(1).title("Report").build()}}, {"Shopping", {}}, {"Network", {}}});
        open("Home");
    }

    // Where the item went, and the item as stored there.
    std::pair<std::optional<model::ItemRef>, model::CToDoItem> receive(std::string_view selected)
    {
        const model::CToDoItem sent = ItemBuilder().id(1).title("From Bo").noteShown(true).build();
        std::optional<model::ItemRef> ref = addReceivedItem(*account, settings, sent, selected);
        model::CToDoItem stored;
        // Without a reference nothing was stored, and the returned item stays as default
        // constructed.
        if (ref) {
            account->getItem(ref->group, ref->id, stored);
        }
        return {ref, stored};
    }
};

TEST_F(ReceivedItems, GoToTheNamedGroupOrElseTheSelectedOne)
{
    struct Case
    {
        const char* named;
        const char* selected;
        const char* expected;
    };
    const Case cases[] = {
        {"", "Shopping", "Shopping"},
        {"Network", "Shopping", "Network"},
        {"network", "Shopping", "Network"}, // group names compare without case
        {"Gone", "Shopping", "Shopping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // The named group wins when it exists. An empty name or one that matches no group, such as
        // "Gone", falls back to the selected group.
        settings.setDefaultNetworkGroup(c.named);
        const auto [ref, stored] = receive(c.selected);
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->group, c.expected);
        EXPECT_EQ(stored.title, "From Bo");
    }
}

TEST_F(ReceivedItems, GetAnIdOfTheirOwnAndNoNoteWhenNotesAreOff)
{
    // The sender's id 1 is taken in Work already.
    auto [ref, stored] = receive("Work");
    ASSERT_TRUE(ref);
    EXPECT_NE(ref->id, 1U);
    EXPECT_TRUE(stored.noteShown);

    // The sent item still asks for a shown note, so the setting on the receiving side must
    // override it.
    settings.setNoNote(true);
    std::tie(ref, stored) = receive("Work");
    ASSERT_TRUE(ref);
    EXPECT_FALSE(stored.noteShown);
}

TEST_F(ReceivedItems, AreDroppedWithoutAGroup)
{
    account->closeAccount();
    EXPECT_FALSE(receive("Work").first);
}

// Each recorded send allows one answer, and address, group and id must all match. The three
// mismatches use nothing up: both recorded sends can still be answered afterwards, and the third
// try fails.
TEST(SentItems, AnAnswerCountsOnlyFromTheAddressAnItemWentTo)
{
    SentItems sent;
    sent.recordSent("10.0.0.2", "Work", 7);
    sent.recordSent("10.0.0.2", "Work", 7); // the same item twice: two answers
    EXPECT_FALSE(sent.takeAnswer("10.0.0.3", "Work", 7));
    EXPECT_FALSE(sent.takeAnswer("10.0.0.2", "Home", 7));
    EXPECT_FALSE(sent.takeAnswer("10.0.0.2", "Work", 8));
    EXPECT_TRUE(sent.takeAnswer("10.0.0.2", "Work", 7));
    EXPECT_TRUE(sent.takeAnswer("10.0.0.2", "Work", 7));
    EXPECT_FALSE(sent.takeAnswer("10.0.0.2", "Work", 7));
}

} // namespace
} // namespace quorvalen::net
