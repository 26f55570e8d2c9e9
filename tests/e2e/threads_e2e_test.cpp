// Many handles on many threads: each thread works its own context through
// whole cycles (initialize, connect, every attribute, the color defaults, the
// job templates, disconnect, terminate) at the same time as the others, in its
// own locale, and every answer must be the one a lone run gets. (One handle is
// for one thread at a time; that is the caller's rule and not tested here.)
// Through each communication library of ours: the simulator; the IPP bridge
// over ipp and ipps against the fixture printer (many connections at once);
// the SNMP bridge over v2c and v3 against the tests' snmpd. The printers are
// the ctest fixtures' (their env files are named at build time); without
// them the network paths are skipped.
//
// The run is bounded by a number of cycles, never by a clock. The CI run also
// builds it with ThreadSanitizer (the tsan preset). VEZAVODI_STRESS_CYCLES sets
// the cycles per thread for a longer run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "loaded_module.h"
#include "scoped_environment.h"
#include "security/credential_store.h"
#include "simulator_control.h"
#include "simulator_folder.h"
#include "test_files.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

// Every answer of one cycle, one line per call: the export, its result and
// what it wrote.
using Transcript = std::vector<std::string>;

constexpr int kDefaultCyclesPerThread = 6;
// These limits end the walks below even if the library never reports an end. A walk that hits one
// still gives a transcript, which then differs from the expected one or equals it, but does not
// hang.
constexpr int kMostOptionsPerKey = 64;
constexpr int kMostKeys = 64;
constexpr int kMostTemplateItems = 256;

// atoi gives 0 for text that is no number, so an unset variable, "abc", "0" and "-3" all lead to
// the default of 6, while "50" gives 50 cycles.
int CyclesPerThread() {
    const char* text = std::getenv("VEZAVODI_STRESS_CYCLES");
    const int cycles = text != nullptr ? std::atoi(text) : 0;
    return cycles > 0 ? cycles : kDefaultCyclesPerThread;
}

class Cycle {
public:
    Cycle(std::string ppdPath, std::string address, std::string locale)
        : ppdPath_(std::move(ppdPath)), address_(std::move(address)), locale_(std::move(locale)) {}

    Transcript Run() {
        transcript_.clear();
        VEZAVODI_HANDLE handle = nullptr;
        Note("initialize", VezAvodi_Initialize(&handle, ppdPath_.c_str()));
        Note("connect", VezAvodi_Connect(&handle, address_.c_str(), nullptr));
        Attributes(&handle);
        ColorDefaults(&handle);
        JobTemplates(&handle);
        Note("disconnect", VezAvodi_Disconnect(&handle));
        Note("terminate", VezAvodi_Terminate(&handle));
        return transcript_;
    }

private:
    // Takes the result first: the answer must be read after the call that
    // writes it.
    void Note(const std::string& call, int32_t result, const std::string& answer = {}) {
        // A line reads like "key -> 0 ColorMode|Farbmodus". The test compares whole lines with
        // such texts, so the format here and the texts there must change together. A call without
        // an answer leaves a trailing blank.
        transcript_.push_back(call + " -> " + std::to_string(result) + " " + answer);
    }

    void Attributes(VEZAVODI_HANDLE* handle) {
        Note("attribute session", Attribute_OpenSession(handle, locale_.c_str(), nullptr));
        using Feature = int32_t(VEZAVODI_CALL*)(VEZAVODI_HANDLE*, char*, int32_t);
        // The nine queries share one signature, so a table of names and function pointers lets one
        // loop make and note them.
        const std::pair<const char*, Feature> features[] = {
            {"sorter", Attribute_GetSorter},
            {"duplex", Attribute_GetDuplex},
            {"lower tray", Attribute_GetLowerTray},
            {"fax", Attribute_GetFax},
            {"finisher", Attribute_GetFinisher},
            {"face-down unit", Attribute_GetFaceDownUnit},
            {"finisher type", Attribute_GetFinisherType},
            {"finisher option", Attribute_GetFinisherOption},
            {"MFP option", Attribute_GetMFPOption},
        };
        for (const auto& [name, get] : features) {
            // A new zeroed buffer for each query keeps the last answer from showing up under the
            // next name when a call writes nothing.
            char value[VEZAVODI_FEATURE_SIZE] = {};
            const int32_t result = get(handle, value, 0);
            Note(name, result, value);
        }

        int32_t trays = 0;
        const int32_t trayResult = Attribute_GetNumTrays(handle, &trays);
        Note("tray count", trayResult, std::to_string(trays));
        // Trays count from 1, so the last index equals the count. The bound of 64 keeps a wildly
        // wrong count from stretching the cycle.
        for (int32_t index = 1; index <= trays && index <= 64; ++index) {
            char name[VEZAVODI_NAME_SIZE] = {};
            char pageSize[VEZAVODI_PAGE_SIZE_SIZE] = {};
            char mediaType[VEZAVODI_NAME_SIZE] = {};
            char mediaName[VEZAVODI_NAME_SIZE] = {};
            int32_t level = 0;
            int32_t capacity = 0;
            const int32_t result = Attribute_GetIndexedTrays(handle, &index, name, &level, &capacity,
                                                             pageSize, mediaType, mediaName);
            Note("tray", result,
                 std::string(name) + "|" + std::to_string(level) + "/" + std::to_string(capacity) + "|" +
                     pageSize + "|" + mediaType + "|" + mediaName);
        }

        int32_t colors = 0;
        const int32_t colorResult = Attribute_GetNumColors(handle, &colors);
        Note("colorant count", colorResult, std::to_string(colors));
        // Colorants count from 1 like the trays and have the same bound.
        for (int32_t index = 1; index <= colors && index <= 64; ++index) {
            char name[VEZAVODI_NAME_SIZE] = {};
            int32_t level = 0;
            int32_t capacity = 0;
            const int32_t result = Attribute_GetIndexedColors(handle, &index, name, &level, &capacity);
            Note("colorant", result,
                 std::string(name) + "|" + std::to_string(level) + "/" + std::to_string(capacity));
        }

        // Starts at -1, so a call that writes nothing is noted as -1 and cannot pass for a real 0.
        int32_t email = -1;
        const int32_t emailResult = Misc_GetEMail_Notification(handle, &email);
        Note("e-mail", emailResult, std::to_string(email));
        Note("close attribute session", Attribute_CloseSession(handle));
    }

    void ColorDefaults(VEZAVODI_HANDLE* handle) {
        Note("color session",
             Color_OpenSession(handle, nullptr, nullptr, nullptr, 0, locale_.c_str(), nullptr));
        // Starts as OK so that the loop is entered. From then on it holds the result of stepping
        // to the next key, and the first other value ends the walk after being noted.
        int32_t moved = QUERY_RESULT_OK;
        for (int keys = 0; keys < kMostKeys && moved == QUERY_RESULT_OK; ++keys) {
            char key[VEZAVODI_TEXT_SIZE] = {};
            char display[VEZAVODI_TEXT_SIZE] = {};
            const int32_t current = Color_GetCurrentKey(handle, key, display);
            Note("key", current, std::string(key) + "|" + display);
            char option[VEZAVODI_TEXT_SIZE] = {};
            char optionDisplay[VEZAVODI_TEXT_SIZE] = {};
            // Passes in the key just read, which also makes the option walk below cover that key.
            const int32_t selected = Color_GetSelectedOption(handle, key, option, optionDisplay);
            Note("selected", selected, std::string(option) + "|" + optionDisplay);
            int32_t next = QUERY_RESULT_OK;
            // The call that ends the walk is noted too, so a key with two options gives three
            // "option" lines. The end of a walk is thereby compared between threads as well.
            for (int options = 0; options < kMostOptionsPerKey && next == QUERY_RESULT_OK; ++options) {
                char each[VEZAVODI_TEXT_SIZE] = {};
                char eachDisplay[VEZAVODI_TEXT_SIZE] = {};
                next = Color_GetNextOption(handle, each, eachDisplay);
                Note("option", next, std::string(each) + "|" + eachDisplay);
            }
            moved = Color_SetNextKey(handle);
            Note("next key", moved);
        }
        Note("close color session", Color_CloseSession(handle));
    }

    void JobTemplates(VEZAVODI_HANDLE* handle) {
        int32_t count = 0;
        // Has to come before reading names, as those are served from the listing this call takes.
        const int32_t listed = JobTPlate_QueryTemplateNames(handle, &count);
        Note("templates", listed, std::to_string(count));
        // Templates count from 0, unlike trays and colorants, so the index stays below the count.
        for (int32_t index = 0; index < count && index < 64; ++index) {
            char name[VEZAVODI_TEMPLATE_NAME_SIZE] = {};
            int32_t modified = 0;
            const int32_t named = JobTPlate_GetTemplateNames(handle, &index, name, &modified);
            Note("template", named, std::string(name) + "|" + std::to_string(modified));
        }
        int32_t result = QUERY_RESULT_OK;
        // No count is known for the items, so the walk goes on until a result other than OK, which
        // is noted as its last line.
        for (int32_t item = 0; item < kMostTemplateItems && result == QUERY_RESULT_OK; ++item) {
            char text[1024] = {};
            int32_t length = 0;
            result = JobTPlate_GetTemplateItems(handle, item, text, &length);
            Note("template item", result, std::string(text) + "|" + std::to_string(length));
        }
    }

    std::string ppdPath_;
    std::string address_;
    std::string locale_;
    Transcript transcript_;
};

// One thread's cycles, each compared with the lone run's transcript; failures
// are kept as text, gtest assertions are made on the main thread.
struct Worker {
    Cycle cycle;
    // Points into the test's vector of lone runs and does not own it. That vector must neither
    // grow nor go away while workers run; the threads just read it.
    const Transcript* expected;
    // Empty means no difference so far. The worker's thread writes it and the main thread reads it
    // after joining, so it needs no lock.
    std::string failure;

    void Run(int cycles) {
        // Stops after the first cycle that differs, so the message tells of the earliest
        // difference and is not overwritten.
        for (int round = 0; round < cycles && failure.empty(); ++round) {
            const Transcript answers = cycle.Run();
            if (answers == *expected) continue;
            // Finds the first line that differs. If one transcript is merely shorter, the search
            // stops at its end: with 5 equal lines against 7 it reports answer 5, and "(none)" for
            // the short side.
            std::size_t line = 0;
            while (line < answers.size() && line < expected->size() && answers[line] == (*expected)[line])
                ++line;
            failure = "cycle " + std::to_string(round) + ", answer " + std::to_string(line) + ": got \"" +
                      (line < answers.size() ? answers[line] : "(none)") + "\", alone \"" +
                      (line < expected->size() ? (*expected)[line] : "(none)") + "\"";
        }
    }
};

// The communication library a run goes through, and the printer it asks.
enum class Path { Simulator, Ipp, Ipps, SnmpV2c, SnmpV3 };

struct Run {
    Path path;
    int threads;
};

std::string PathName(Path path) {
    switch (path) {
        case Path::Simulator:
            return "simulator";
        case Path::Ipp:
            return "ipp";
        case Path::Ipps:
            return "ipps";
        case Path::SnmpV2c:
            return "snmp_v2c";
        case Path::SnmpV3:
            return "snmp_v3";
    }
    return "";
}

// Some answers the printer of each path gives in English.
std::vector<std::string> LinesOfTheEnglishRun(Path path) {
    switch (path) {
        case Path::Simulator:
            return {"key -> 0 ColorMode|Color mode"};
        case Path::Ipp:
        case Path::Ipps:
            return {"tray count -> 0 3", "colorant count -> 0 4", "key -> 0 print-color-mode|Color mode",
                    "template -> 0 Photo Stapled|0"};
        case Path::SnmpV2c:
        case Path::SnmpV3:
            return {"tray count -> 0 5", "colorant count -> 0 5"};
    }
    return {};
}

// KEY=value lines of a fixture's env file; empty when there is none.
std::map<std::string, std::string> EnvFile(const std::string& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// The first SNMPv3 user of the agent's env file: name, authentication
// protocol ("SHA" or "SHA-256") and passphrases.
struct AgentUser {
    std::string name, protocol, authPassphrase, privPassphrase;
};

std::optional<AgentUser> FirstSha1User(const std::string& users) {
    std::istringstream list(users);
    std::string entry;
    while (std::getline(list, entry, ',')) {
        std::istringstream fields(entry);
        AgentUser user;
        fields >> user.name >> user.protocol >> user.authPassphrase >> user.privPassphrase;
        if (user.protocol == "SHA" && user.authPassphrase == user.privPassphrase) return user;
    }
    return std::nullopt;
}

void PrintTo(const Run& run, std::ostream* out) {
    *out << PathName(run.path) << ", " << run.threads << " threads";
}

class ThreadsEndToEnd : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override {
        const Path path = GetParam().path;
        if (path == Path::Simulator) {
            folder_ = std::make_unique<SimulatorFolder>("THREADS");
            sim_ = std::make_unique<SimulatorControl>(folder_->libraryPath());
            ASSERT_TRUE(sim_->loaded());
            sim_->SetCallRecording(false);
            address_ = "localhost";
            return;
        }
        // The bridges keep pins and read credentials in folders of this test's own.
        variables_.push_back(std::make_unique<snmpbridge::testing::ScopedEnvironment>(
            "IPPBRIDGE_STATE", state_.File("ippbridge")));
        variables_.push_back(std::make_unique<snmpbridge::testing::ScopedEnvironment>("VEZAVODI_CONFIG",
                                                                                      state_.File("config")));
        if (path == Path::Ipp || path == Path::Ipps) {
            const auto printer = EnvFile(FIXTURE_PRINTER_ENV);
            if (printer.count("FIXTURE_PRINTER") == 0 || printer.at("FIXTURE_PRINTER") != "running")
                GTEST_SKIP() << "no fixture printer (" << FIXTURE_PRINTER_ENV << ")";
            address_ = printer.at(path == Path::Ipp ? "FIXTURE_PRINTER_URI" : "FIXTURE_PRINTER_IPPS_URI");
            KeepLoaded(BridgeLibraryName("ippbridge"));
            return;
        }
        const auto agent = EnvFile(SNMP_AGENT_ENV);
        if (agent.count("SNMP_AGENT") == 0 || agent.at("SNMP_AGENT") != "running")
            GTEST_SKIP() << "no snmpd (" << SNMP_AGENT_ENV << ")";
        KeepLoaded(BridgeLibraryName("snmpbridge"));
        if (HasFatalFailure()) return;
        const std::string hostAndPort = "127.0.0.1:" + agent.at("SNMP_PORT");
        if (path == Path::SnmpV2c) {
            address_ = "snmp://" + hostAndPort;
            return;
        }
        const std::optional<AgentUser> user =
            FirstSha1User(agent.count("SNMP_V3_USERS") ? agent.at("SNMP_V3_USERS") : "");
        ASSERT_TRUE(user) << "the agent has no HMAC-SHA-1 user with one passphrase";
        namespace security = corvane::security;
        ASSERT_EQ(security::SaveEntry({security::CredentialKind::SnmpV3User, "127.0.0.1", user->name},
                                      {user->name, security::Secret(user->authPassphrase)}),
                  security::StoreResult::Ok);
        address_ = "snmpv3://" + user->name + "@" + hostAndPort + "?auth=sha1";
    }

    // The bridge as the PPD's library, loaded for the whole test as
    // SimulatorControl keeps the simulator: each context loads it again, and
    // while it stays loaded no context runs its static initializers while
    // another uses it (the loader orders that with a lock of its own, which
    // ThreadSanitizer does not see).
    void KeepLoaded(const std::string& library) {
        folder_ = std::make_unique<SimulatorFolder>("THREADS", library);
        loaded_ = std::make_unique<LoadedModule>(folder_->libraryPath());
        ASSERT_NE(loaded_->module(), nullptr) << folder_->libraryPath();
    }

    static std::string BridgeLibraryName(const std::string& base) {
#if defined(_WIN32)
        return base + ".dll";
#else
        return "lib" + base + ".so";
#endif
    }

    ScratchFolder state_;
    std::vector<std::unique_ptr<snmpbridge::testing::ScopedEnvironment>> variables_;
    std::unique_ptr<SimulatorFolder> folder_;
    std::unique_ptr<SimulatorControl> sim_;
    std::unique_ptr<LoadedModule> loaded_;
    std::string address_;
};

TEST_P(ThreadsEndToEnd, EveryThreadGetsTheAnswersOfALoneRun) {
    const std::vector<std::string> locales = {"de", "en"};
    std::vector<Transcript> alone;
    for (const auto& locale : locales) alone.push_back(Cycle(folder_->ppdPath(), address_, locale).Run());
    // The lone runs themselves: the printer fully answered (the simulator in
    // each locale in its own words; the IPP fixture printer has English texts
    // only, so its "de" run shows the color defaults refused).
    for (const Transcript& transcript : alone) {
        ASSERT_GT(transcript.size(), 30u);
        ASSERT_EQ(transcript[1], "connect -> 0 ") << address_;
    }
    for (const std::string& line : LinesOfTheEnglishRun(GetParam().path)) {
        EXPECT_EQ(std::count(alone[1].begin(), alone[1].end(), line), 1) << line;
    }
    if (GetParam().path == Path::Simulator) {
        EXPECT_EQ(std::count(alone[0].begin(), alone[0].end(), "key -> 0 ColorMode|Farbmodus"), 1);
    }

    const int threadCount = GetParam().threads;
    std::vector<Worker> workers;
    for (int i = 0; i < threadCount; ++i) {
        const std::size_t which = static_cast<std::size_t>(i) % locales.size();
        workers.push_back({Cycle(folder_->ppdPath(), address_, locales[which]), &alone[which], {}});
    }
    const int cycles = CyclesPerThread();
    std::vector<std::thread> threads;
    for (auto& worker : workers) threads.emplace_back([&worker, cycles] { worker.Run(cycles); });
    for (auto& thread : threads) thread.join();

    for (std::size_t i = 0; i < workers.size(); ++i) {
        EXPECT_TRUE(workers[i].failure.empty()) << "thread " << i << ": " << workers[i].failure;
    }
    if (sim_) {
        EXPECT_EQ(sim_->LiveAllocations(), 0);
        EXPECT_EQ(sim_->FreeErrors(), 0);
    }
}

// The simulator with its call log on (the runs above keep it off): while
// eight threads run their cycles and another reads the log, every call of
// every thread is recorded once and whole.
TEST(ThreadsRecording, EveryCallOfEveryThreadIsRecordedOnceAndWhole) {
    SimulatorFolder folder("THREADS");
    SimulatorControl sim(folder.libraryPath());
    ASSERT_TRUE(sim.loaded());
    sim.SetCallRecording(true);
    const std::vector<std::string> locales = {"de", "en"};
    std::vector<Transcript> alone;
    std::vector<std::size_t> callsPerCycle;
    for (const auto& locale : locales) {
        sim.ClearCalls();
        alone.push_back(Cycle(folder.ppdPath(), "localhost", locale).Run());
        callsPerCycle.push_back(sim.Calls().size());
        ASSERT_GT(callsPerCycle.back(), 30u);
    }
    sim.ClearCalls();

    constexpr int kThreads = 8;
    const int cycles = CyclesPerThread();
    std::vector<Worker> workers;
    std::size_t expected = 0;
    for (int i = 0; i < kThreads; ++i) {
        const std::size_t which = static_cast<std::size_t>(i) % locales.size();
        workers.push_back({Cycle(folder.ppdPath(), "localhost", locales[which]), &alone[which], {}});
        expected += callsPerCycle[which] * static_cast<std::size_t>(cycles);
    }
    ASSERT_LE(expected, 16384u) << "more calls than the log keeps";
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) (void)sim.Calls();
    });
    std::vector<std::thread> threads;
    for (auto& worker : workers) threads.emplace_back([&worker, cycles] { worker.Run(cycles); });
    for (auto& thread : threads) thread.join();
    done = true;
    reader.join();

    for (std::size_t i = 0; i < workers.size(); ++i) {
        EXPECT_TRUE(workers[i].failure.empty()) << "thread " << i << ": " << workers[i].failure;
    }
    const std::vector<std::string> calls = sim.Calls();
    EXPECT_EQ(calls.size(), expected);
    for (const std::string& call : calls) {
        const std::size_t open = call.find('(');
        EXPECT_TRUE(open != std::string::npos && open > 0 && call.back() == ')') << call;
    }
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(sim.FreeErrors(), 0);
}

// ctest runs each path as a test of its own (ThreadsEndToEnd.<path>), with the
// fixture it needs.
INSTANTIATE_TEST_SUITE_P(Threads, ThreadsEndToEnd,
                         ::testing::Values(Run{Path::Simulator, 2}, Run{Path::Simulator, 8},
                                           Run{Path::Simulator, 32}, Run{Path::Ipp, 8}, Run{Path::Ipp, 32},
                                           Run{Path::Ipps, 8}, Run{Path::Ipps, 32}, Run{Path::SnmpV2c, 8},
                                           Run{Path::SnmpV2c, 32}, Run{Path::SnmpV3, 8},
                                           Run{Path::SnmpV3, 32}),
                         [](const ::testing::TestParamInfo<Run>& instance) {
                             return PathName(instance.param.path) + "_" +
                                    std::to_string(instance.param.threads);
                         });

}  // namespace
}  // namespace vezavodi::test
