// Connections and sessions by the numbers written into their handles, also
// with many threads opening, finding and closing their own at once.
#include "library_kit/handle_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace corvane::kit {
namespace {

struct Connection {
    std::string hostName;
};
struct SessionData {
    int32_t serverUid = 0;
};
using Session = std::shared_ptr<SessionData>;
using Tables = HandleTables<Connection, Session>;

Session SessionOf(int32_t serverUid) {
    return std::make_shared<SessionData>(SessionData{serverUid});
}

const Connection* Found(const Connection* connection) {
    return connection;
}

TEST(HandleTables, HandlesGetNumbersNoOtherHandleHas) {
    Tables tables;
    CorvaneServerHandle server{};
    AttributeHandle attribute{};
    ColorHandle color{};
    std::set<int32_t> numbers;
    tables.AddConnection(server, {"first"});
    numbers.insert(server.UID);
    tables.AddSession(attribute, &server, SessionOf(server.UID));
    numbers.insert(attribute.SecureHandle);
    ASSERT_TRUE(tables.RemoveSession(attribute.SecureHandle));
    tables.AddSession(color, &server, SessionOf(server.UID));
    numbers.insert(color.SecureHandle);
    EXPECT_EQ(numbers.size(), 3u) << "numbers are never given out twice, not even after a close";
    EXPECT_EQ(color.Server, &server);

    EXPECT_EQ(tables.FindSession(attribute.SecureHandle), nullptr);
    EXPECT_FALSE(tables.RemoveSession(attribute.SecureHandle));
    EXPECT_EQ(tables.FindSession(server.UID), nullptr) << "a server UID names no session";
    EXPECT_EQ(tables.ReadConnection(nullptr, Found), nullptr);
    EXPECT_FALSE(tables.HasConnection(color.SecureHandle)) << "a SecureHandle names no connection";
}

TEST(HandleTables, HandleStringsStayValidWhileOtherConnectionsComeAndGo) {
    Tables tables;
    CorvaneServerHandle server{};
    Connection& kept = tables.AddConnection(server, {"printer.example:631"});
    server.HostName = kept.hostName.data();
    for (int i = 0; i < 50; ++i) {
        CorvaneServerHandle other{};
        tables.AddConnection(other, {"other" + std::to_string(i)});
        if (i % 2 == 0) tables.RemoveConnection(other.UID);
    }
    EXPECT_STREQ(server.HostName, "printer.example:631");
    EXPECT_EQ(tables.ReadConnection(&server, Found), &kept);
}

TEST(HandleTables, RemovesTheSessionsOfAConnectionWhateverTheirShard) {
    Tables tables;
    CorvaneServerHandle first{};
    CorvaneServerHandle second{};
    tables.AddConnection(first, {"a"});
    tables.AddConnection(second, {"b"});
    // A thread's numbers fill a shard a block at a time: enough sessions for
    // every shard to hold some.
    constexpr std::size_t kEach = Tables::kShards * kIdBlock;
    std::vector<LocalHandle> ofFirst(kEach);
    std::vector<LocalHandle> ofSecond(kEach);
    for (std::size_t i = 0; i < ofFirst.size(); ++i) {
        tables.AddSession(ofFirst[i], &first, SessionOf(first.UID));
        tables.AddSession(ofSecond[i], &second, SessionOf(second.UID));
    }

    tables.RemoveSessionsIf([&](const Session& session) { return session->serverUid == first.UID; });
    for (std::size_t i = 0; i < ofFirst.size(); ++i) {
        EXPECT_EQ(tables.FindSession(ofFirst[i].SecureHandle), nullptr);
        EXPECT_NE(tables.FindSession(ofSecond[i].SecureHandle), nullptr);
    }
    EXPECT_TRUE(tables.AnySession([&](const Session& session) { return session->serverUid == second.UID; }));
    EXPECT_FALSE(tables.AnySession([&](const Session& session) { return session->serverUid == first.UID; }));
    EXPECT_FALSE(tables.RemoveSessionIf(ofSecond[0].SecureHandle, [](const Session&) { return false; }))
        << "a session the predicate does not take stays";
    EXPECT_NE(tables.FindSession(ofSecond[0].SecureHandle), nullptr);
}

TEST(HandleTables, NumbersAreNeverGivenTwiceAndSkip0WhenTheCounterComesRoundToIt) {
    // Several threads, and the counter started at the last block before 0.
    IdBlocks ids(-4 * kIdBlock);
    constexpr int kThreads = 4;
    constexpr int kEach = 3 * kIdBlock;
    std::vector<std::vector<int32_t>> given(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) given[t].push_back(ids.Next());
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<int32_t> all;
    for (const auto& own : given) all.insert(own.begin(), own.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach)) << "a number given twice";
    EXPECT_EQ(all.count(0), 0u) << "0 names no handle";
}

TEST(HandleTables, ThreadsOpeningAndClosingAtOnceEachFindOnlyTheirOwn) {
    Tables tables;
    constexpr int kThreads = 8;
    constexpr int kCycles = 300;
    std::vector<std::set<int32_t>> numbers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            CorvaneServerHandle server{};
            const std::string host = "printer" + std::to_string(t);
            tables.AddConnection(server, {host});
            numbers[t].insert(server.UID);
            for (int cycle = 0; cycle < kCycles; ++cycle) {
                AttributeHandle attribute{};
                tables.ReadConnection(&server, [&](const Connection* connection) {
                    EXPECT_TRUE(connection != nullptr && connection->hostName == host);
                    tables.AddSession(attribute, &server, SessionOf(server.UID));
                    return 0;
                });
                numbers[t].insert(attribute.SecureHandle);
                const Session found = tables.FindSession(attribute.SecureHandle);
                EXPECT_TRUE(found != nullptr && found->serverUid == server.UID);
                EXPECT_TRUE(tables.RemoveSession(attribute.SecureHandle));
            }
            EXPECT_TRUE(tables.RemoveConnection(server.UID));
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<int32_t> all;
    for (const auto& own : numbers) all.insert(own.begin(), own.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * (kCycles + 1))) << "no number given out twice";
    EXPECT_FALSE(tables.AnySession([](const Session&) { return true; }));
}

}  // namespace
}  // namespace corvane::kit
