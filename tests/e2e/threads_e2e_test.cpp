// Many handles on many threads: each thread works its own context through
// whole sessions at the same time as the others, in its own locale, and reads
// only its own answers. (One handle is for one thread at a time; that is the
// caller's rule and not tested here.)
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "simulator_control.h"
#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// One thread's work: every failure is recorded as text, gtest assertions are
// made on the main thread.
struct Worker {
    std::string ppdPath;
    std::string locale;
    Texts expectedKeys;
    std::vector<std::string> failures;

    void Fail(const std::string& what, int round) { failures.push_back(what + " in round " + std::to_string(round)); }

    void Run(int rounds) {
        VEZAVODI_HANDLE handle = nullptr;
        if (VezAvodi_Initialize(&handle, ppdPath.c_str()) != QUERY_RESULT_OK) return Fail("initialize", 0);
        for (int round = 0; round < rounds && failures.empty(); ++round) {
            if (VezAvodi_Connect(&handle, "localhost", nullptr) != QUERY_RESULT_OK) Fail("connect", round);

            if (Attribute_OpenSession(&handle, locale.c_str(), nullptr) != QUERY_RESULT_OK) Fail("attributes", round);
            int32_t trays = 0;
            if (Attribute_GetNumTrays(&handle, &trays) != QUERY_RESULT_OK || trays <= 0) Fail("tray count", round);
            for (int32_t index = 1; index <= trays; ++index) {
                char name[VEZAVODI_NAME_SIZE] = {};
                if (Attribute_GetIndexedTrays(&handle, &index, name, nullptr, nullptr, nullptr, nullptr,
                                              nullptr) != QUERY_RESULT_OK || name[0] == '\0') {
                    Fail("tray " + std::to_string(index), round);
                }
            }
            Attribute_CloseSession(&handle);

            if (Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, locale.c_str(), nullptr) != QUERY_RESULT_OK) {
                Fail("color session", round);
            }
            Texts keys;
            int32_t result = QUERY_RESULT_OK;
            for (int guard = 0; guard < 10 && result == QUERY_RESULT_OK; ++guard) {
                char key[VEZAVODI_TEXT_SIZE] = {};
                char display[VEZAVODI_TEXT_SIZE] = {};
                if (Color_GetCurrentKey(&handle, key, display) != QUERY_RESULT_OK) Fail("current key", round);
                keys.emplace_back(key, display);
                result = Color_SetNextKey(&handle);
            }
            if (keys != expectedKeys) Fail("keys in " + locale + " were " + keys.front().second, round);
            Color_CloseSession(&handle);

            int32_t templates = 0;
            if (JobTPlate_QueryTemplateNames(&handle, &templates) != QUERY_RESULT_OK || templates != 2) {
                Fail("templates", round);
            }
            if (VezAvodi_Disconnect(&handle) != QUERY_RESULT_OK) Fail("disconnect", round);
        }
        VezAvodi_Terminate(&handle);
    }
};

TEST(ThreadsEndToEnd, HandlesOnSeveralThreadsAtOnceEachGetTheirOwnAnswers) {
    SimulatorFolder folder("THREADS");
    SimulatorControl sim(folder.libraryPath());
    ASSERT_TRUE(sim.loaded());
    sim.SetCallRecording(false);

    const Texts german = {{"ColorMode", "Farbmodus"}, {"Rendering", "Wiedergabeabsicht"}};
    const Texts english = {{"ColorMode", "Color mode"}, {"Rendering", "Rendering intent"}};
    std::vector<Worker> workers;
    for (int i = 0; i < 4; ++i) {
        workers.push_back({folder.ppdPath(), i % 2 ? "en" : "de", i % 2 ? english : german, {}});
    }
    std::vector<std::thread> threads;
    for (auto& worker : workers) threads.emplace_back([&worker] { worker.Run(50); });
    for (auto& thread : threads) thread.join();

    for (const auto& worker : workers) {
        EXPECT_TRUE(worker.failures.empty()) << worker.locale << ": " << worker.failures.front();
    }
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(sim.FreeErrors(), 0);
}

}  // namespace
}  // namespace vezavodi::test
