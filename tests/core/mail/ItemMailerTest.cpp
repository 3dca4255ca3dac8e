// Mailing items of an open account through a client that answers as told.

#include "core/mail/ItemMailer.h"

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::mail {
namespace {

using test::ItemBuilder;

// Gives out the queued answers in order and records each subject and mode before answering, so
// attempts that fail are counted too. With the queue empty it answers Sent.
class ScriptedClient final : public MailClient
{
public:
    MailResult send(const MailMessage& message, MailMode mode) override
    {
        sent.push_back(message.subject);
        modes.push_back(mode);
        // Calling front on an empty deque is undefined, so this check has to come first.
        if (answers.empty()) {
            return MailResult::Sent;
        }
        const MailResult answer = answers.front();
        answers.pop_front();
        return answer;
    }

    [[nodiscard]] std::string attemptDescription() const override { return attempt; }

    std::deque<MailResult> answers;
    std::string attempt;
    std::vector<std::string> sent;
    std::vector<MailMode> modes;
};

class ItemMailing : public test::AccountFixture
{
protected:
    void SetUp() override
    {
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().id(1).title("one"),
                       ItemBuilder().id(2).title("two"),
                       ItemBuilder().id(3).title("three")}}});
        ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    }

    std::vector<model::ItemRef> allThree() const { return {{"Work", 1}, {"Work", 2}, {"Work", 3}}; }

    ScriptedClient client;
    // Members are built in the order of declaration, so client must stay above the mailer that is
    // given it. *account is evaluated here as well, before SetUp opens "Home".
    CItemMailer mailer{*account, settings, client, prompts};
};

TEST_F(ItemMailing, EveryFailedItemIsToldAndTheNextIsStillMailed)
{
    // One answer per item: if mailing stopped at the first failure, sent would hold just "one".
    // The text of attemptDescription is expected at the end of each message.
    client.answers = {MailResult::Failed, MailResult::Failed, MailResult::Failed};
    client.attempt = "The command tried was xdg-open.";
    mailer.mailItems(allThree());
    EXPECT_EQ(client.sent, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(messageTexts(),
              std::vector<std::string>(3,
                                       "The item could not be sent via E-Mail.\nNo mail program could be started. "
                                       "The command tried was xdg-open."));
    EXPECT_EQ(prompts.messages.front().second, model::MessageIcon::Warning);
}

TEST_F(ItemMailing, CancelAndFailedLogonAreNotFailures)
{
    // A cancelled mail or a failed logon brings up no message, yet the loop goes on to the third
    // item.
    client.answers = {MailResult::Cancelled, MailResult::LogonFailed, MailResult::Sent};
    mailer.mailItems(allThree());
    EXPECT_EQ(client.sent.size(), 3U);
    EXPECT_TRUE(messageTexts().empty());
    EXPECT_EQ(client.modes, std::vector<MailMode>(3, MailMode::Interactive));
}

TEST_F(ItemMailing, MissingItemFailsWithoutReachingTheClient)
{
    // The first reference has a known group but no such item, the second an unknown group. Each
    // gets its own message.
    mailer.mailItems({{"Work", 99}, {"Gone", 1}});
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(messageTexts().size(), 2U);
}

TEST_F(ItemMailing, ReminderWithoutRecipientSendsAndShowsNothing)
{
    // Automatic mode needs the MailTo setting and gives up before the client is called, reporting
    // this through the return value alone. The interactive tests above reach the client without
    // setting it.
    EXPECT_FALSE(mailer.mailItem("Work", 1, MailMode::Automatic));
    EXPECT_TRUE(client.sent.empty());
    settings.set<settings::Setting::MailTo>("sam@work.example");
    EXPECT_TRUE(mailer.mailItem("Work", 1, MailMode::Automatic));
    EXPECT_EQ(client.sent, std::vector<std::string>{"one"});
    EXPECT_TRUE(messageTexts().empty());
}

} // namespace
} // namespace quorvalen::mail
