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
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if __has_include(<pqxx/pqxx>)
#include <pqxx/pqxx>
#define VORLANE_TEST_PQXX 1
#endif

#include "persist/OnlineScore.h"
#include "replay/ReplayRecorder.h"
#include "replay/SyntheticRace.h"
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

// /readyz answers 503 while the server cannot reach its database (here: connections
// to it forbidden and the open ones ended), 200 again once it can; /healthz stays 200.
TEST_F(OnPostgres, ReadinessFollowsTheDatabase) {
    const std::string name = "readiness";
    const std::string url = Postgres().CreateDatabase(name);
    ScoresProcess server({"--listen", "127.0.0.1:0", "--db", url});
    ASSERT_TRUE(server.WaitUntilListening()) << server.FirstLine() << server.Stderr();
    httplib::Client client = server.Client();
    ASSERT_EQ(client.Get("/readyz")->status, 200);

    Postgres().Execute("postgres", "ALTER DATABASE " + name + " ALLOW_CONNECTIONS false");
    Postgres().Execute("postgres",
                       "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name +
                           "' AND pid <> pg_backend_pid()");
    auto down = client.Get("/readyz");
    auto alive = client.Get("/healthz");
    auto page = client.Get("/api/scores");
    Postgres().Execute("postgres", "ALTER DATABASE " + name + " ALLOW_CONNECTIONS true");
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 503) << down->body;
    EXPECT_EQ(alive->status, 200);
    EXPECT_EQ(page->status, 503) << page->body;
    auto back = client.Get("/readyz");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200) << back->body;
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

#ifdef VORLANE_TEST_PQXX
// The database as the queue of checks: a web server with no checkers of its own and
// two checking processes (--checker) on one PostgreSQL, one of them killed (kill -9)
// in the middle of a check. Every replay is judged, and once: the killed one's replay
// is taken up by the other once its lease runs out, and no verdict is written twice.
TEST_F(OnPostgres, CheckingProcessesShareTheQueueAndOutliveOneKilledInACheck) {
    const std::string name = "checkers";
    const std::string url = Postgres().CreateDatabase(name);
    ScoresProcess web({"--listen", "127.0.0.1:0", "--db", url, "--rate-limit", "0", "--checkers", "0"});
    ASSERT_TRUE(web.WaitUntilListening()) << web.FirstLine() << web.Stderr();

    // Made-up races of a few minutes (not races the game would play that way: each
    // check plays until it parts from its file) for results of their score.
    constexpr int kReplays = 10;
    httplib::Client client = web.Client();
    for (int i = 0; i < kReplays; ++i) {
        replaytest::SyntheticRaceSettings settings;
        settings.Seed = static_cast<uint32_t>(i + 1);
        settings.Frames = 85 * 240;
        Replay race = replaytest::MakeSyntheticRace(settings);
        race.Outcome.Result = {1000, 2, 1};
        const std::vector<uint8_t> bytes = WriteReplay(race);
        const std::string player = Numbered("R", i);
        ASSERT_EQ(client.Get(SubmissionPath(player, 1000, "Peru"))->status, 200);
        const auto upload = client.Post("/api/replays?prg=Vorlane&inf=" +
                                            EncodeSubmission(BuildSubmissionText(player, 1000, "Peru")),
                                        std::string(bytes.begin(), bytes.end()), "application/octet-stream");
        ASSERT_TRUE(upload);
        ASSERT_EQ(upload->status, 200) << upload->body;
        EXPECT_NE(upload->body.find("queued for checking"), std::string::npos) << upload->body;
    }
    pqxx::connection watch(url);
    const auto pendingCount = [&watch] {
        pqxx::nontransaction read(watch);
        return read.exec("SELECT count(*) FROM replays WHERE state = 'pending'")[0][0].as<int>();
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(pendingCount(), kReplays) << "the web server checked replays itself";

    const auto startChecker = [&url] {
        auto checker = std::make_unique<ScoresProcess>(
            std::vector<std::string>{"--checker", "--db", url, "--checkers", "1", "--replay-lease", "3"});
        checker->WaitUntilListening();
        return checker;
    };
    std::unique_ptr<ScoresProcess> doomed = startChecker();
    std::unique_ptr<ScoresProcess> survivor = startChecker();
    const std::string prefix = "checking replays as ";
    ASSERT_TRUE(doomed->FirstLine().starts_with(prefix)) << doomed->FirstLine() << doomed->Stderr();
    ASSERT_TRUE(survivor->FirstLine().starts_with(prefix)) << survivor->FirstLine() << survivor->Stderr();
    const std::string doomedName =
        doomed->FirstLine().substr(prefix.size(), doomed->FirstLine().size() - prefix.size() - 1);
    const std::string survivorName =
        survivor->FirstLine().substr(prefix.size(), survivor->FirstLine().size() - prefix.size() - 1);

    // The doomed checker in the middle of a check: it holds the lease of a replay not
    // judged yet. Killed then, its replay stays pending with nobody checking it.
    int64_t cutShort = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (cutShort == 0 && std::chrono::steady_clock::now() < giveUp) {
        pqxx::nontransaction read(watch);
        const pqxx::result held = read.exec_params(
            "SELECT id FROM replays WHERE state = 'pending' AND lease_until IS NOT NULL AND checker = $1",
            doomedName);
        if (!held.empty()) {
            doomed->Signal(SIGKILL);
            cutShort = held[0][0].as<int64_t>();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ASSERT_NE(cutShort, 0) << "the checker never took a replay: " << doomed->Stderr();
    EXPECT_EQ(doomed->WaitForExit(), -1); // ended by the signal
    {
        pqxx::nontransaction read(watch);
        ASSERT_EQ(
            read.exec_params("SELECT state FROM replays WHERE id = $1", cutShort)[0][0].as<std::string>(),
            "pending")
            << "its verdict came before the kill";
    }

    const auto allJudged = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (pendingCount() > 0 && std::chrono::steady_clock::now() < allJudged)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(pendingCount(), 0);
    survivor->Signal(SIGTERM);
    EXPECT_EQ(survivor->WaitForExit(), 0);

    // Each replay judged once: one verdict line over both checkers, the one cut short
    // by the survivor; every replay has a verdict with its reason.
    std::map<int64_t, int> verdicts;
    std::map<int64_t, std::string> judgedBy;
    const std::regex line(R"(replay (\d+) judged: )");
    for (auto* checker : {doomed.get(), survivor.get()}) {
        const std::string text = checker->Stderr();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator();
             ++it) {
            const int64_t id = std::stoll((*it)[1]);
            ++verdicts[id];
            judgedBy[id] = checker == doomed.get() ? doomedName : survivorName;
        }
    }
    EXPECT_EQ(verdicts.size(), static_cast<size_t>(kReplays));
    for (const auto& [id, count] : verdicts)
        EXPECT_EQ(count, 1) << "replay " << id;
    EXPECT_EQ(judgedBy[cutShort], survivorName);
    pqxx::nontransaction read(watch);
    for (const pqxx::row& row : read.exec("SELECT id, state, reason, checker FROM replays ORDER BY id")) {
        EXPECT_EQ(row[1].as<std::string>(), "failed") << row[0].as<int64_t>(); // made-up races prove nothing
        EXPECT_FALSE(row[2].as<std::string>().empty());
        if (row[0].as<int64_t>() == cutShort) {
            EXPECT_EQ(row[3].as<std::string>(), survivorName);
        }
    }
    std::printf("%d replays judged by two checkers, one killed in the check of replay %lld\n", kReplays,
                static_cast<long long>(cutShort));
}

// A checking process needs the database that is the queue: PostgreSQL.
TEST(ScoresChecker, RefusesSqliteWithOneLine) {
    ScoresProcess checker({"--checker", "--db", "sqlite:never-made.db"});
    EXPECT_EQ(checker.WaitForExit(), 2);
    EXPECT_NE(checker.Stderr().find("--checker needs a PostgreSQL database"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("never-made.db"));
}
#endif

} // namespace
} // namespace vorlane::scores::testing
