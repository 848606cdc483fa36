// vorlane-scores on a real PostgreSQL started for these tests: the whole server
// test program against it, two server processes sharing one database, and the
// refusal of a database that cannot be reached.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if __has_include(<pqxx/pqxx>)
#include <pqxx/pqxx>
#define VORLANE_TEST_PQXX 1
#endif

#include "server/ScoresProcess.h"
#include "server_pg/TempPostgres.h"
#ifdef VORLANE_TEST_PQXX
#include "store/PgScoreStore.h"
#endif

namespace vorlane::scores::testing {
namespace {

// One PostgreSQL for every test here; skipped only when it is not installed.
class OnPostgres : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (TempPostgres::Unavailable()) return;
        postgres_ = new TempPostgres();
    }
    static void TearDownTestSuite() {
        delete postgres_;
        postgres_ = nullptr;
    }
    void SetUp() override {
        if (const auto why = TempPostgres::Unavailable()) GTEST_SKIP() << why->c_str();
        ASSERT_NE(postgres_, nullptr);
    }
    static TempPostgres& Postgres() { return *postgres_; }

  private:
    static TempPostgres* postgres_;
};
TempPostgres* OnPostgres::postgres_ = nullptr;

// Runs a command line, its output into `outputFile`; answers its exit status.
int RunCommand(const std::string& command, const std::string& outputFile) {
    const int status = std::system((command + " >'" + outputFile + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Tail(const std::string& text, size_t chars) {
    return text.size() > chars ? "..." + text.substr(text.size() - chars) : text;
}

TEST_F(OnPostgres, TheServerTestsPassOnPostgres) {
    // The same tests that run on SQLite, with the database named by VORLANE_TEST_DB_URL.
    const std::string url = Postgres().CreateDatabase("server_suite");
    const std::string output = (Postgres().Folder() / "server_tests.out").string();
    const int status = RunCommand(
        "VORLANE_TEST_DB_URL='" + url + "' '" + std::string(VORLANE_SERVER_TESTS_EXE) + "'", output);
    const std::string text = ReadAll(output);
    EXPECT_EQ(status, 0) << Tail(text, 6000);
    EXPECT_NE(text.find("[  PASSED  ]"), std::string::npos) << Tail(text, 2000);
}

TEST_F(OnPostgres, TwoServersOnOneDatabaseShowTheSameTable) {
    const std::string name = "two_servers";
    const std::string socketUrl = Postgres().CreateDatabase(name);
    // Both start at once on the empty database: the schema is made once, under
    // the lock, while the other waits. One goes through the socket, one through TCP
    // with an address of two hosts whose first is down (as after losing a primary).
    auto start = [](const std::string& url) {
        auto process = std::make_unique<ScoresProcess>(
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", url, "--rate-limit", "0"});
        return process;
    };
    std::unique_ptr<ScoresProcess> first = start(socketUrl);
    std::unique_ptr<ScoresProcess> second = start(
        "postgresql://postgres@127.0.0.1:1,127.0.0.1:" + std::to_string(Postgres().Port()) + "/" + name);
    ASSERT_TRUE(first->WaitUntilListening()) << first->FirstLine() << first->Stderr();
    ASSERT_TRUE(second->WaitUntilListening()) << second->FirstLine() << second->Stderr();

    // Submissions through both, some of them at the same moment.
    std::vector<std::future<int>> answers;
    for (int i = 0; i < 40; ++i) {
        ScoresProcess& via = i % 2 == 0 ? *first : *second;
        std::string player = "P";
        player += std::to_string(i);
        answers.push_back(std::async(std::launch::async, [&via, player, i] {
            httplib::Client client = via.Client();
            const auto result = client.Get(SubmissionPath(player, 1000 + 10 * (i % 7)).c_str());
            return result ? result->status : -1;
        }));
    }
    for (auto& answer : answers)
        EXPECT_EQ(answer.get(), 200);

    auto body = [](ScoresProcess& server, const std::string& path) {
        const auto result = server.Client().Get(path.c_str());
        return result && result->status == 200 ? result->body : std::string("no answer to ") + path;
    };
    struct Shown {
        std::string path;
        const char* before; // what stands before a name there
        const char* after;
    };
    const Shown pages[] = {{"/cgi/version.pl?prg=Vorlane&show&type=0", "<td class=\"name\">", "</td>"},
                           {"/api/scores?limit=100", "\"name\":\"", "\""}};
    for (const Shown& page : pages) {
        const std::string fromFirst = body(*first, page.path);
        EXPECT_EQ(fromFirst, body(*second, page.path)) << page.path;
        for (int i = 0; i < 40; ++i) {
            std::string player = page.before;
            player += 'P';
            player += std::to_string(i);
            player += page.after;
            EXPECT_NE(fromFirst.find(player), std::string::npos) << page.path << " lacks " << player;
        }
    }
}

TEST_F(OnPostgres, ADatabaseFromANewerProgramIsRefused) {
    const std::string url = Postgres().CreateDatabase("newer_schema");
    {
        ScoresProcess first({"--listen", "127.0.0.1:0", "--db", url});
        ASSERT_TRUE(first.WaitUntilListening()) << first.Stderr();
        first.Signal(SIGTERM);
        ASSERT_EQ(first.WaitForExit(), 0) << first.Stderr();
    }
    Postgres().Execute("newer_schema", "INSERT INTO schema_migrations (version, applied_at) VALUES (99, 0)");
    ScoresProcess again({"--listen", "127.0.0.1:0", "--db", url});
    EXPECT_EQ(again.WaitForExit(std::chrono::seconds(20)), 2);
    const std::string message = again.Stderr();
    EXPECT_NE(message.find("schema version 99 is newer"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
}

TEST_F(OnPostgres, AnUnreachableDatabaseEndsWithOneLineAndStatusTwo) {
    // The port of the running PostgreSQL plus a database that is not there, and a
    // port nobody listens on.
    for (const std::string& url : {Postgres().TcpUrl("no_such_database"),
                                   std::string("postgresql://postgres:secret@127.0.0.1:1/vorlane")}) {
        ScoresProcess process({"--listen", "127.0.0.1:0", "--db", url});
        EXPECT_EQ(process.WaitForExit(std::chrono::seconds(20)), 2) << url;
        const std::string message = process.Stderr();
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        EXPECT_TRUE(message.starts_with("vorlane-scores: ")) << message;
        EXPECT_EQ(message.find("secret"), std::string::npos) << "the password is shown: " << message;
    }
}

// "P12": a text and a number (built in two steps: GCC 12 warns wrongly of the one-line sum).
std::string Numbered(const char* text, int number) {
    std::string numbered = text;
    numbered += std::to_string(number);
    return numbered;
}

// Many more requests at once than the server may hold connections (--db-pool 4: the
// writer and three readers): every one is answered 200, each read waiting its turn for
// a connection, and PostgreSQL never sees more than 4 connections of the server (one
// for each request at once before).
TEST_F(OnPostgres, RequestsAtOnceShareABoundedPoolOfConnections) {
#ifndef VORLANE_TEST_PQXX
    GTEST_SKIP() << "libpqxx is not installed";
#else
    const std::string name = "pool";
    const std::string url = Postgres().CreateDatabase(name);
    ScoresProcess server({"--listen", "127.0.0.1:0", "--db", url, "--rate-limit", "0", "--db-pool", "4"});
    ASSERT_TRUE(server.WaitUntilListening()) << server.FirstLine() << server.Stderr();
    {
        // Rows enough that a page far down takes the database a moment.
        auto store = OpenScoreStore(url);
        std::vector<NewScore> rows;
        for (int i = 0; i < 5000; ++i)
            rows.push_back({Numbered("P", i), "Peru", i % 977, 1000 + i, Numbered("c", i)});
        store->InsertBatch(rows);
    }

    pqxx::connection watch(url);
    std::atomic<bool> done{false};
    int most = 0;
    std::thread watcher([&] {
        while (!done) {
            pqxx::nontransaction count(watch);
            const int open = count
                                 .exec("SELECT count(*) FROM pg_stat_activity WHERE datname = 'pool'"
                                       " AND pid <> pg_backend_pid()")[0][0]
                                 .as<int>();
            most = std::max(most, open);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    constexpr int kClients = 48;
    constexpr int kRequestsEach = 4;
    std::vector<std::future<std::vector<int>>> answers;
    for (int c = 0; c < kClients; ++c)
        answers.push_back(std::async(std::launch::async, [&server, c] {
            std::vector<int> statuses;
            httplib::Client client = server.Client();
            for (int r = 0; r < kRequestsEach; ++r) {
                const std::string path =
                    (c + r) % 2 == 0 ? Numbered("/cgi/version.pl?prg=Vorlane&show&type=0&page=", 90 + c % 10)
                                     : Numbered("/api/rank?score=", c * 7);
                const auto result = client.Get(path);
                statuses.push_back(result ? result->status : -1);
            }
            return statuses;
        }));
    int answered = 0;
    for (auto& answer : answers)
        for (int status : answer.get()) {
            EXPECT_EQ(status, 200);
            answered += status == 200 ? 1 : 0;
        }
    done = true;
    watcher.join();
    EXPECT_EQ(answered, kClients * kRequestsEach);
    EXPECT_LE(most, 4) << "connections of the server seen at once";
    EXPECT_GE(most, 2) << "the pool was never seen at work";
    std::printf("%d requests from %d clients at once, at most %d connections of the server seen\n", answered,
                kClients, most);
#endif
}

#ifdef VORLANE_TEST_PQXX
// One host in the address: no connection asks which kind of server it reached; several
// hosts: the writer looks for the primary and the readers prefer a standby.
TEST(PgAddress, OnlySeveralHostsAreAskedWhichKindOfServerTheyAre) {
    const struct {
        const char* url;
        bool several;
    } cases[] = {
        {"postgresql://vorlane@db.internal:5432/vorlane", false},
        {"postgresql://vorlane:se,cret@db.internal:5432/vorlane", false}, // a comma in the password
        {"postgresql:///vorlane?host=/var/run/postgresql&port=5432", false},
        {"postgresql://postgres@%2Ftmp%2Fpg:5432/vorlane?application_name=a,b", false},
        {"postgresql://vorlane@db1:5432,db2:5432/vorlane", true},
        {"postgresql://db1,db2/vorlane", true},
        {"postgresql:///vorlane?host=db1,db2&port=5432,5432", true},
        {"postgresql:///vorlane?hostaddr=10.0.0.1%2C10.0.0.2", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PgScoreStore::NamesSeveralHosts(c.url), c.several) << c.url;
}
#endif

} // namespace
} // namespace vorlane::scores::testing
