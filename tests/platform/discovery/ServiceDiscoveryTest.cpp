// Discovery through a real Avahi daemon, private to the test (tools/with_avahi.sh), and without one.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "platform/discovery/NullServiceDiscovery.h"
#include "platform/discovery/ServiceDiscoveryFactory.h"

namespace quorvalen::platform {
namespace {

using namespace std::chrono_literals;
constexpr auto Patience = 10s;

// What a browse reported, in order: "+name address port" and "-name".
struct Reports
{
    std::vector<std::string> events;
    std::unique_ptr<net::ServiceBrowser> browser;

    void start(net::ServiceDiscovery& discovery)
    {
        browser = discovery.browse(
            [this](const net::FoundComputer& c) {
                events.push_back("+" + c.name + " " + c.address + " " + std::to_string(c.port));
            },
            [this](const net::FoundComputer& c) { events.push_back("-" + c.name); });
    }

    [[nodiscard]] bool saw(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    bool waitFor(const std::string& event)
    {
        return QTest::qWaitFor([&] { return saw(event); },
                               static_cast<int>(std::chrono::milliseconds(Patience).count()));
    }
};

bool runCommand(const char* variable)
{
    const char* command = std::getenv(variable);
    return command != nullptr && std::system(command) == 0;
}

class AvahiDaemon : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("QUORVALEN_TEST_AVAHI") == nullptr) {
            GTEST_SKIP() << "no private Avahi daemon (needs root, unshare, ip, dbus-daemon and avahi-daemon)";
        }
    }
};

TEST_F(AvahiDaemon, CopiesFindEachOtherAndNameClashesGetAnAlternative)
{
    const auto discovery = makeServiceDiscovery();
    Reports reports;
    reports.start(*discovery);
    auto first = discovery->publish("desk", 4567);
    auto second = discovery->publish("desk", 4568);
    ASSERT_TRUE(reports.waitFor("+desk 10.213.0.1 4567")) << ::testing::PrintToString(reports.events);
    ASSERT_TRUE(reports.waitFor("+desk #2 10.213.0.1 4568")) << ::testing::PrintToString(reports.events);

    second.reset();
    EXPECT_TRUE(reports.waitFor("-desk #2"));
    // A browse started later sees what is already there.
    Reports later;
    later.start(*discovery);
    EXPECT_TRUE(later.waitFor("+desk 10.213.0.1 4567"));
    EXPECT_FALSE(later.saw("+desk #2 10.213.0.1 4568"));

    // Once a browse is gone, no report reaches its callbacks.
    reports.browser.reset();
    const std::size_t seen = reports.events.size();
    first.reset();
    EXPECT_TRUE(later.waitFor("-desk"));
    EXPECT_EQ(reports.events.size(), seen);
}

TEST_F(AvahiDaemon, FollowsTheDaemonAwayAndBack)
{
    const auto discovery = makeServiceDiscovery();
    const auto publisher = discovery->publish("attic", 4600);
    Reports reports;
    reports.start(*discovery);
    ASSERT_TRUE(reports.waitFor("+attic 10.213.0.1 4600"));

    ASSERT_TRUE(runCommand("QUORVALEN_TEST_AVAHI_STOP"));
    EXPECT_TRUE(reports.waitFor("-attic"));
    reports.events.clear();
    ASSERT_TRUE(runCommand("QUORVALEN_TEST_AVAHI_START"));
    EXPECT_TRUE(reports.waitFor("+attic 10.213.0.1 4600")) << ::testing::PrintToString(reports.events);
}

// Without a daemon (and here without a bus to find one on) nothing is found, nothing fails, and
// everything ends cleanly, however quickly it is dropped.
TEST(AvahiWithoutDaemon, PublishesAndFindsNothingQuietly)
{
    for (const bool nullVersion : {false, true}) {
        SCOPED_TRACE(nullVersion ? "null" : "avahi");
        std::unique_ptr<net::ServiceDiscovery> discovery =
            nullVersion ? std::make_unique<NullServiceDiscovery>() : makeServiceDiscovery();
        Reports reports;
        reports.start(*discovery);
        auto publisher = discovery->publish("desk", 4567);
        QTest::qWait(300);
        EXPECT_TRUE(reports.events.empty());
        discovery.reset(); // the announcement and the browse outlive their discovery
        publisher.reset();
        reports.browser.reset();
    }
}

} // namespace
} // namespace quorvalen::platform

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
