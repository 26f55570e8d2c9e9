// Each query export next to its direct baseline ("<family>/vezavodi" and
// "<family>/direct"), and the traced query next to the untraced one with the
// log switch off. Every benchmark checks its answer once before timing and
// counts heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "allocations_per_iteration.h"
#include "bench_world.h"
#include "corvane/attribute_keys.h"
#include "direct_queries.h"

namespace keys = corvane::keys;

namespace vezavodi::bench {
namespace {

// Both ColorStep rows look up this one key, so export and baseline answer the same question and
// are checked against the same display text, "Color".
constexpr const char* kColorKey = "ColorMode";

// Hands `failed` back so a row can report and return in one `if`. The report must come first:
// Google Benchmark accepts a return before the timing loop only after SkipWithError. The condition
// is evaluated by the caller, so the query inside it has already run by the time this is entered.
bool Fails(benchmark::State& state, bool failed, const char* what) {
    if (failed) state.SkipWithError(what);
    return failed;
}

// ---- count --------------------------------------------------------------

void Count_vezavodi(benchmark::State& state) {
    // Held by reference because the exports take the handle's address: `&handle` must be the
    // world's own handle, not a local copy. Other rows query this same context, so a row must
    // leave it connected and its session open.
    VEZAVODI_HANDLE& handle = World().attribute;
    int32_t count = 0;
    // `count` starts at 0, so a call that reports success without writing the output still fails
    // the comparison with 2.
    if (Fails(state, Attribute_GetNumTrays(&handle, &count) != 0 || count != 2, "Attribute_GetNumTrays"))
        return;
    // Constructed after the check, so the checking call and any early return lie outside this
    // object's lifetime.
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        // Both the result code and the output are kept observable, so the compiler cannot drop the
        // call or the store to `count`.
        benchmark::DoNotOptimize(Attribute_GetNumTrays(&handle, &count));
        benchmark::DoNotOptimize(count);
    }
}

// Baseline for the count: the same question put through the entry-point table and the world's open
// sessions, with no VEZAVODI handle involved.
void Count_direct(benchmark::State& state) {
    BenchWorld& world = World();
    // The table is fetched once here, which keeps `entryPoints()` out of the timed loop.
    const corvane::EntryPointTable& library = world.direct->entryPoints();
    int32_t count = 0;
    // Expects 2, as the export's row does. If the two sides disagreed on the answer, one row would
    // be skipped rather than compared on different work.
    if (Fails(state, DirectCount(library, world.sessions, keys::kNumOfTrays, count) != 0 || count != 2,
              "direct count")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DirectCount(library, world.sessions, keys::kNumOfTrays, count));
        benchmark::DoNotOptimize(count);
    }
}

// ---- feature ------------------------------------------------------------

void Feature_vezavodi(benchmark::State& state) {
    VEZAVODI_HANDLE& handle = World().attribute;
    // Zero-filled so that the std::string built in the check finds a terminator even if the query
    // writes nothing; the text is then empty and the row is skipped.
    char value[VEZAVODI_FEATURE_SIZE] = {};
    // Wrapping the buffer in std::string compares characters; a bare `value != "Yes"` would
    // compare two pointers. The temporary string is built only in the check, so it costs the timed
    // loop nothing.
    if (Fails(state, Attribute_GetDuplex(&handle, value, 0) != 0 || std::string(value) != "Yes",
              "Attribute_GetDuplex")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Attribute_GetDuplex(&handle, value, 0));
        // The answer lands in a buffer instead of a scalar, so all memory is treated as read here,
        // which forces the buffer's writes to be completed in each iteration.
        benchmark::ClobberMemory();
    }
}

void Feature_direct(benchmark::State& state) {
    BenchWorld& world = World();
    const corvane::EntryPointTable& library = world.direct->entryPoints();
    char value[VEZAVODI_FEATURE_SIZE] = {};
    // The short-circuit matters: the text is looked at only when the direct call returned 0.
    if (Fails(
            state,
            DirectFeature(library, world.sessions, keys::kDuplex, value) != 0 || std::string(value) != "Yes",
            "direct feature")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DirectFeature(library, world.sessions, keys::kDuplex, value));
        benchmark::ClobberMemory();
    }
}

// ---- indexed tray, every output -----------------------------------------

void IndexedTray_vezavodi(benchmark::State& state) {
    VEZAVODI_HANDLE& handle = World().attribute;
    // The export takes the index by address, the direct helper by value; both rows ask for index
    // 1.
    const int32_t index = 1;
    TrayOutputs tray{};
    // One lambda serves the check and the loop, so the call that was verified is exactly the call
    // that is timed. It captures by reference, so each run refills the same `tray` and passes the
    // address of the world's handle.
    const auto query = [&] {
        return Attribute_GetIndexedTrays(&handle, &index, tray.trayName, &tray.currentLevel,
                                         &tray.maxCapacity, tray.pageSize, tray.mediaType, tray.mediaName);
    };
    // Of the six outputs requested, only the page size is compared. A change to the tray data that
    // leaves "A4 210x297" intact goes unnoticed here.
    if (Fails(state, query() != 0 || std::string(tray.pageSize) != "A4 210x297",
              "Attribute_GetIndexedTrays")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(query());
        benchmark::ClobberMemory();
    }
}

void IndexedTray_direct(benchmark::State& state) {
    BenchWorld& world = World();
    const corvane::EntryPointTable& library = world.direct->entryPoints();
    // Built once before timing: assembling the path inside the loop would add string work to the
    // baseline. The string must outlive the loop, which passes its `c_str()` on each iteration.
    const std::string pageSizeFile = world.files.PageSizeFilePath(kQueryBase);
    TrayOutputs tray{};
    if (Fails(state,
              DirectTray(library, world.sessions, 1, pageSizeFile.c_str(), tray) != 0 ||
                  std::string(tray.pageSize) != "A4 210x297",
              "direct tray")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DirectTray(library, world.sessions, 1, pageSizeFile.c_str(), tray));
        benchmark::ClobberMemory();
    }
}

// ---- color navigation step ----------------------------------------------

void ColorStep_vezavodi(benchmark::State& state) {
    // A different context from the one the attribute queries use; the color export is called on
    // the world's `color` handle.
    VEZAVODI_HANDLE& handle = World().color;
    char option[VEZAVODI_TEXT_SIZE] = {};
    char display[VEZAVODI_TEXT_SIZE] = {};
    // Only `display` is compared. `option` is filled by the same call but its value is not
    // checked.
    if (Fails(state,
              Color_GetSelectedOption(&handle, kColorKey, option, display) != 0 ||
                  std::string(display) != "Color",
              "Color_GetSelectedOption")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Color_GetSelectedOption(&handle, kColorKey, option, display));
        benchmark::ClobberMemory();
    }
}

void ColorStep_direct(benchmark::State& state) {
    BenchWorld& world = World();
    const corvane::EntryPointTable& library = world.direct->entryPoints();
    char option[VEZAVODI_TEXT_SIZE] = {};
    char display[VEZAVODI_TEXT_SIZE] = {};
    if (Fails(state,
              DirectSelectedOption(library, world.sessions, kColorKey, option, display) != 0 ||
                  std::string(display) != "Color",
              "direct color step")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        // Uses the same `world.sessions` object as the other direct rows, so nothing is opened or
        // closed inside the loop.
        benchmark::DoNotOptimize(DirectSelectedOption(library, world.sessions, kColorKey, option, display));
        benchmark::ClobberMemory();
    }
}

// ---- job-template name --------------------------------------------------

void TemplateName_vezavodi(benchmark::State& state) {
    VEZAVODI_HANDLE& handle = World().attribute;
    const int32_t index = 1;
    char name[VEZAVODI_TEMPLATE_NAME_SIZE] = {};
    int32_t modified = 0;
    if (Fails(state,
              JobTPlate_GetTemplateNames(&handle, &index, name, &modified) != 0 ||
                  std::string(name) != "Booklet",
              "JobTPlate_GetTemplateNames")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(JobTPlate_GetTemplateNames(&handle, &index, name, &modified));
        benchmark::ClobberMemory();
    }
}

void TemplateName_direct(benchmark::State& state) {
    // Unlike the other baselines, this one takes neither the entry-point table nor the sessions:
    // it works from a template list and count already held in the world. Reading that list is
    // therefore not part of the measured time.
    const BenchWorld& world = World();
    char name[VEZAVODI_TEMPLATE_NAME_SIZE] = {};
    int32_t modified = 0;
    // No result code is used here, so the check rests on the name alone. With `name` zero-filled,
    // a lookup that writes nothing leaves "" and fails against "Booklet".
    DirectTemplateName(world.directTemplates, world.directTemplateCount, 1, name, modified);
    if (Fails(state, std::string(name) != "Booklet", "direct template name")) return;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        DirectTemplateName(world.directTemplates, world.directTemplateCount, 1, name, modified);
        benchmark::DoNotOptimize(modified);
        benchmark::ClobberMemory();
    }
}

// ---- e-mail notification ------------------------------------------------

void Email_vezavodi(benchmark::State& state) {
    VEZAVODI_HANDLE& handle = World().attribute;
    int32_t enabled = 0;
    // The flag has to become 1, not merely be written: 0 is its starting value and would look the
    // same as an untouched output.
    if (Fails(state, Misc_GetEMail_Notification(&handle, &enabled) != 0 || enabled != 1,
              "Misc_GetEMail_Notification")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Misc_GetEMail_Notification(&handle, &enabled));
        benchmark::DoNotOptimize(enabled);
    }
}

void Email_direct(benchmark::State& state) {
    BenchWorld& world = World();
    const corvane::EntryPointTable& library = world.direct->entryPoints();
    // The helper returns the flag itself, so this single comparison rejects every value except 1,
    // and the loop needs no output variable or memory clobber.
    if (Fails(state, DirectEmailNotification(library, world.sessions) != 1, "direct e-mail")) return;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(DirectEmailNotification(library, world.sessions));
}

// ---- untraced second option: the untraced export's own baseline ---------

void MFPOption_vezavodi(benchmark::State& state) {
    VEZAVODI_HANDLE& handle = World().attribute;
    char value[VEZAVODI_FEATURE_SIZE] = {};
    // "Punch" is also what the direct row reads as the second option under `kFinisherOptions`,
    // which ties the two rows to the same data.
    if (Fails(state, Attribute_GetMFPOption(&handle, value, 0) != 0 || std::string(value) != "Punch",
              "Attribute_GetMFPOption")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Attribute_GetMFPOption(&handle, value, 0));
        benchmark::ClobberMemory();
    }
}

void MFPOption_direct(benchmark::State& state) {
    BenchWorld& world = World();
    const corvane::EntryPointTable& library = world.direct->entryPoints();
    char value[VEZAVODI_FEATURE_SIZE] = {};
    if (Fails(state,
              DirectSecondOption(library, world.sessions, keys::kFinisherOptions, value) != 0 ||
                  std::string(value) != "Punch",
              "direct second option")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DirectSecondOption(library, world.sessions, keys::kFinisherOptions, value));
        benchmark::ClobberMemory();
    }
}

// ---- traced and untraced, the log switch off ----------------------------

void TraceOff_traced(benchmark::State& state) {
    VEZAVODI_HANDLE& handle = World().attribute;
    char value[VEZAVODI_FEATURE_SIZE] = {};
    // Expects "Staple", where the untraced counterpart expects "Punch": the pair compares two
    // similar option queries, not one query with tracing switched on and off.
    if (Fails(state, Attribute_GetFinisherOption(&handle, value, 0) != 0 || std::string(value) != "Staple",
              "Attribute_GetFinisherOption")) {
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Attribute_GetFinisherOption(&handle, value, 0));
        benchmark::ClobberMemory();
    }
}

// Runs the MFPOption body again under a second name, so the figure is measured next to the traced
// row. Changing that body changes this row too.
void TraceOff_untraced(benchmark::State& state) {
    MFPOption_vezavodi(state);
}

}  // namespace

// Registration happens during static initialization, before main has set the world up, so World()
// may be called only inside the row bodies. The names are what the benchmark filter matches:
// `^Count/` selects this pair.
BENCHMARK(Count_vezavodi)->Name("Count/vezavodi");
BENCHMARK(Count_direct)->Name("Count/direct");
BENCHMARK(Feature_vezavodi)->Name("Feature/vezavodi");
BENCHMARK(Feature_direct)->Name("Feature/direct");
BENCHMARK(IndexedTray_vezavodi)->Name("IndexedTray/vezavodi");
BENCHMARK(IndexedTray_direct)->Name("IndexedTray/direct");
BENCHMARK(ColorStep_vezavodi)->Name("ColorStep/vezavodi");
BENCHMARK(ColorStep_direct)->Name("ColorStep/direct");
BENCHMARK(TemplateName_vezavodi)->Name("TemplateName/vezavodi");
BENCHMARK(TemplateName_direct)->Name("TemplateName/direct");
BENCHMARK(Email_vezavodi)->Name("Email/vezavodi");
BENCHMARK(Email_direct)->Name("Email/direct");
BENCHMARK(MFPOption_vezavodi)->Name("MFPOption/vezavodi");
BENCHMARK(MFPOption_direct)->Name("MFPOption/direct");
// Read these two against each other; neither has a "/direct" partner under this family name.
BENCHMARK(TraceOff_traced)->Name("TraceOff/traced");
BENCHMARK(TraceOff_untraced)->Name("TraceOff/untraced");

}  // namespace vezavodi::bench
