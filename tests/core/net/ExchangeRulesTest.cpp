/*
 * Checks the rules for exchanging items with other computers: where a received item is stored and
 * what is altered on the way, how a failed send is worded, and which answers are accepted. The
 * tests for received items share a fixture with an open account and read each item back from it,
 * so they see what was stored and not what was sent. The tests for failure texts and for sent
 * items need no account.
 */
#include <gtest/gtest.h>

#include "core/model/ToDoGroup.h"
#include "core/net/ReceivedItems.h"
#include "core/net/SendFailure.h"
#include "core/net/SentItems.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::net {
namespace {

using test::ItemBuilder;

class ReceivedItems : public test::AccountFixture
{
protected:
    // Only Work holds an item, with id 1, the same id that receive() gives the item it sends. That
    // collision is what the id test relies on.
    ReceivedItems()
    {
        makeAccount("Home",
                    {{"Work", {ItemBuilder().id(1).title("Report").build()}}, {"Shopping", {}}, {"Network", {}}});
        open("Home");
    }

    // Where the item went, and the item as stored there.
    std::pair<std::optional<model::ItemRef>, model::CToDoItem> receive(std::string_view selected)
    {
        const model::CToDoItem sent = ItemBuilder().id(1).title("From Bo").noteShown(true).build();
        // Empty when the item found no group; the item returned is then a default one and says
        // nothing.
        std::optional<model::ItemRef> ref = addReceivedItem(*account, settings, sent, selected);
        model::CToDoItem stored;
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
        // The group selected at the time, used when the setting names no group of the account, as
        // with "Gone".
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
        // Set anew for each case. The account is not reset, so received items pile up in its
        // groups, which these checks don't mind.
        settings.set<settings::Setting::DefaultNetworkGroup>(c.named);
        const auto [ref, stored] = receive(c.selected);
        ASSERT_TRUE(ref);
        // The reference carries the group's own spelling: the setting "network" must give
        // "Network".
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

    settings.set<settings::Setting::NoNote>(true);
    // Assigns both results over the earlier ones, so the checks below look at the second item,
    // received with notes off.
    std::tie(ref, stored) = receive("Work");
    ASSERT_TRUE(ref);
    EXPECT_FALSE(stored.noteShown);
}

TEST_F(ReceivedItems, AreDroppedWithoutAGroup)
{
    // With the account closed there is no group to fall back on, not even the selected one.
    account->closeAccount();
    EXPECT_FALSE(receive("Work").first);
}

TEST_F(ReceivedItems, KeepTheirReminderTimeButNeverMailAndStayReadable)
{
    // Known fallback colours, black on yellow. No case sends this pair, so a replaced look can be
    // told from a kept one.
    settings.setNoteColours({rgb(255, 255, 0), rgb(0, 0, 0)});
    struct Case
    {
        const char* what;
        Colour background;
        Colour text;
        bool keepsColours;
    };
    // Navy on black shows that unequal colours are not enough: they must differ clearly for the
    // text to be readable.
    const Case cases[] = {
        {"black on black", rgb(0, 0, 0), rgb(0, 0, 0), false},
        {"white on white", rgb(255, 255, 255), rgb(255, 255, 255), false},
        {"navy on black", rgb(0, 0, 60), rgb(0, 0, 0), false},
        {"white on navy", rgb(0, 0, 128), rgb(255, 255, 255), true},
        {"black on pink", rgb(255, 192, 203), rgb(0, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model::CToDoItem sent = ItemBuilder().title("Mail me").build();
        sent.reminder.enabled = true;
        // Set on purpose, so that finding it off afterwards shows it was cleared on receipt while
        // time, repeat and the reminder itself were kept.
        sent.reminder.email = true;
        sent.reminder.dueTime = 1'800'000'000;
        sent.reminder.repeat = static_cast<std::int32_t>(model::RepeatKind::Week);
        sent.backgroundColour = c.background;
        sent.textColour = c.text;
        const std::optional<model::ItemRef> ref = addReceivedItem(*account, settings, sent, "Work");
        ASSERT_TRUE(ref);
        model::CToDoItem stored;
        ASSERT_TRUE(account->getItem(ref->group, ref->id, stored));
        EXPECT_FALSE(stored.reminder.email);
        EXPECT_TRUE(stored.reminder.enabled);
        EXPECT_EQ(stored.reminder.dueTime, sent.reminder.dueTime);
        EXPECT_EQ(stored.reminder.repeat, sent.reminder.repeat);
        // The colours are replaced as a pair. Changing just one could leave the sender's other
        // colour unreadable against it.
        EXPECT_EQ(stored.backgroundColour, c.keepsColours ? c.background : rgb(255, 255, 0));
        EXPECT_EQ(stored.textColour, c.keepsColours ? c.text : rgb(0, 0, 0));
    }
}

TEST(SendFailure, SaysTheSystemsNumberAndTheCauseOrOnlyTheCause)
{
    struct Case
    {
        SendFailure failure;
        // True when an answer was being sent back, not an item offered. It changes the wording for
        // a refused connection only; other failures read the same either way.
        bool answer;
        const char* expected;
    };
    // With a number but no cause, the system's own text for the number is added: 113 is "No route
    // to host" on Linux. With number 0 the bracketed part is left out. A refused connection shows
    // no number, though 111 is given.
    const Case cases[] = {
        {{SendFailureKind::Other, 113, {}},
         false,
         "The item could not be sent to 'desk'.  (Error Number: 113) No route to host."},
        {{SendFailureKind::Other, 0, "No computer of that name was found."},
         false,
         "The item could not be sent to 'desk'.  No computer of that name was found."},
        {{SendFailureKind::Other, 110, "It took too long."},
         true,
         "The item could not be sent to 'desk'.  (Error Number: 110) It took too long."},
        {{SendFailureKind::Refused, 111, {}},
         false,
         "The item could not be sent to 'desk' because the connection was refused.\nThe destination computer "
         "probably doesn't have Quorvalen or it's an older version of Quorvalen."},
        {{SendFailureKind::Refused, 111, {}},
         true,
         "The person who originally sent this item is no longer running Quorvalen.\nNote: It is also possible that "
         "the sender changed their Quorvalen port number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(sendFailureText(c.failure, c.answer, "desk"), c.expected);
    }
}

TEST(SentItems, AnAnswerCountsOnlyFromTheAddressAnItemWentTo)
{
    SentItems sent;
    // Each send allows one answer, and address, group and id must all match. The three mismatches
    // below must not use one up: after two sends, two matching answers pass and the third fails.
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
