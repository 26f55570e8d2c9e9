// Connections and sessions by the numbers written into their handles.
#include "library_kit/handle_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace corvane::kit {
namespace {

// The handle's HostName points into this string, so the record must not move while the connection
// is open.
struct Connection {
    std::string hostName;
};
// The owner's number is stored by the caller; RemoveSessionsIf finds a connection's sessions
// through it.
struct Session {
    int32_t serverUid = 0;
};

TEST(HandleTables, HandlesGetNumbersNoOtherHandleHas) {
    HandleTables<Connection, Session> tables;
    CorvaneServerHandle server{};
    AttributeHandle attribute{};
    ColorHandle color{};
    // Connection and session numbers go into one set, so a number shared between the two kinds
    // would also show as a size below 3.
    std::set<int32_t> numbers;
    tables.AddConnection(server, {"first"});
    numbers.insert(server.UID);
    tables.AddSession(attribute, &server, {server.UID});
    numbers.insert(attribute.SecureHandle);
    // Closed before the next session is added: a table that reused the freed number would leave
    // only two in the set.
    ASSERT_TRUE(tables.RemoveSession(attribute.SecureHandle));
    tables.AddSession(color, &server, {server.UID});
    numbers.insert(color.SecureHandle);
    EXPECT_EQ(numbers.size(), 3u) << "numbers are never given out twice, not even after a close";
    // Adding a session also writes the server's address into the handle, so the server handle must
    // outlive its sessions.
    EXPECT_EQ(color.Server, &server);

    EXPECT_EQ(tables.FindSession(attribute.SecureHandle), nullptr);
    EXPECT_FALSE(tables.RemoveSession(attribute.SecureHandle));
    EXPECT_EQ(tables.FindSession(server.UID), nullptr) << "a server UID names no session";
    EXPECT_EQ(tables.ConnectionOf(nullptr), nullptr);
}

TEST(HandleTables, HandleStringsStayValidWhileOtherConnectionsComeAndGo) {
    HandleTables<Connection, Session> tables;
    CorvaneServerHandle server{};
    Connection& kept = tables.AddConnection(server, {"printer.example:631"});
    // Points straight into the stored record, without a copy.
    server.HostName = kept.hostName.data();
    // Adds 50 connections and removes the 25 with an even index, so the table both grows and
    // shrinks around the kept one.
    for (int i = 0; i < 50; ++i) {
        CorvaneServerHandle other{};
        tables.AddConnection(other, {"other" + std::to_string(i)});
        if (i % 2 == 0) tables.RemoveConnection(other.UID);
    }
    EXPECT_STREQ(server.HostName, "printer.example:631");
    // Compares addresses: an equal record at another place would not do.
    EXPECT_EQ(tables.ConnectionOf(&server), &kept);
}

TEST(HandleTables, RemovesTheSessionsOfAConnection) {
    HandleTables<Connection, Session> tables;
    CorvaneServerHandle first{};
    CorvaneServerHandle second{};
    tables.AddConnection(first, {"a"});
    tables.AddConnection(second, {"b"});
    LocalHandle ofFirst{};
    LocalHandle ofSecond{};
    tables.AddSession(ofFirst, &first, {first.UID});
    tables.AddSession(ofSecond, &second, {second.UID});

    // The table hands each session to the predicate and does not follow the link to the server
    // itself.
    tables.RemoveSessionsIf([&](const Session& session) { return session.serverUid == first.UID; });
    EXPECT_EQ(tables.FindSession(ofFirst.SecureHandle), nullptr);
    EXPECT_NE(tables.FindSession(ofSecond.SecureHandle), nullptr);
}

}  // namespace
}  // namespace corvane::kit
