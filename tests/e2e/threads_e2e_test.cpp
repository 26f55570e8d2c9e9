// Many handles on many threads: each thread works its own context through
// whole cycles (initialize, connect, every attribute, the color defaults, the
// job templates, disconnect, terminate) at the same time as the others, in its
// own locale, and every answer must be the one a lone run gets. (One handle is
// for one thread at a time; that is the caller's rule and not tested here.)
//
// The run is bounded by a number of cycles, never by a clock. The CI run also
// builds it with ThreadSanitizer (the tsan preset). VEZAVODI_STRESS_CYCLES sets
// the cycles per thread for a longer run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "simulator_control.h"
#include "simulator_folder.h"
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

// Works one context from initialize to terminate and writes down what it was told. The handle
// lives inside Run and the transcript in the object, so threads share nothing here as long as each
// has its own Cycle.
class Cycle {
public:
    Cycle(std::string ppdPath, std::string locale)
        : ppdPath_(std::move(ppdPath)), locale_(std::move(locale)) {}

    // A failed call does not stop the cycle: its result goes into the transcript and shows up as a
    // difference. Clearing first lets the same object run again and again, with each returned
    // transcript covering one cycle.
    Transcript Run() {
        transcript_.clear();
        VEZAVODI_HANDLE handle = nullptr;
        Note("initialize", VezAvodi_Initialize(&handle, ppdPath_.c_str()));
        Note("connect", VezAvodi_Connect(&handle, "localhost", nullptr));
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

// The parameter is the number of threads.
class ThreadsEndToEnd : public ::testing::TestWithParam<int> {};

TEST_P(ThreadsEndToEnd, EveryThreadGetsTheAnswersOfALoneRun) {
    SimulatorFolder folder("THREADS");
    SimulatorControl sim(folder.libraryPath());
    ASSERT_TRUE(sim.loaded());
    // Switched off before a thread starts. The test never reads the recorded calls, and thousands
    // of them from many threads would be kept for nothing.
    sim.SetCallRecording(false);

    const std::vector<std::string> locales = {"de", "en"};
    std::vector<Transcript> alone;
    // The lone runs happen one after another before a thread exists, so they show the answers
    // without any other context at work.
    for (const auto& locale : locales) alone.push_back(Cycle(folder.ppdPath(), locale).Run());
    // The lone runs themselves: the sample printer fully answered, and each
    // locale in its own words.
    ASSERT_GT(alone[0].size(), 40u);
    // Demands the exact line once per transcript. As the two locales give different words, a
    // display text that strayed from one thread to another would be noticed as a difference.
    EXPECT_EQ(std::count(alone[0].begin(), alone[0].end(), "key -> 0 ColorMode|Farbmodus"), 1);
    EXPECT_EQ(std::count(alone[1].begin(), alone[1].end(), "key -> 0 ColorMode|Color mode"), 1);

    const int threadCount = GetParam();
    std::vector<Worker> workers;
    for (int i = 0; i < threadCount; ++i) {
        // Locales alternate, even threads taking "de" and odd ones "en". Two threads thus already
        // run different locales side by side, and 32 threads make sixteen of each.
        const std::size_t which = static_cast<std::size_t>(i) % locales.size();
        workers.push_back({Cycle(folder.ppdPath(), locales[which]), &alone[which], {}});
    }
    const int cycles = CyclesPerThread();
    std::vector<std::thread> threads;
    // The threads hold references into the workers vector, so they are started after the last
    // push_back. Growing the vector later would move the workers away from under them.
    for (auto& worker : workers) threads.emplace_back([&worker, cycles] { worker.Run(cycles); });
    // Joining comes before reading the failures and the counters. A thread object destroyed while
    // still joinable would also end the whole program.
    for (auto& thread : threads) thread.join();

    for (std::size_t i = 0; i < workers.size(); ++i) {
        EXPECT_TRUE(workers[i].failure.empty()) << "thread " << i << ": " << workers[i].failure;
    }
    // Covers the lone runs and every thread together, since they all use the same simulator
    // library.
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(sim.FreeErrors(), 0);
}

// Names each instance after its thread count, so a failure with eight threads ends in "/8" and not
// in the position of the value in the list.
INSTANTIATE_TEST_SUITE_P(Threads, ThreadsEndToEnd, ::testing::Values(2, 8, 32),
                         [](const ::testing::TestParamInfo<int>& instance) {
                             return std::to_string(instance.param);
                         });

}  // namespace
}  // namespace vezavodi::test
