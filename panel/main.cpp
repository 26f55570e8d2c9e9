// vezavodi-panel: a printer's status as a driver's device settings show it,
// read through VEZAVODI: input trays, supplies, features, color defaults
// (changed and saved from here) and job templates.
//
//   vezavodi-panel [--ppd PATH] [--server ADDRESS | --ipp ADDRESS | --snmp ADDRESS] [--device NAME]
//                  [--locale L] [--encoding E] [--timeout SECONDS]
//                  [--page trays|supplies|features|color|templates]
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "common/address_secrets.h"
#include "common/bundled_samples.h"
#include "common/call_limit.h"
#include "panel_options.h"
#include "panel_window.h"

using namespace vezavodi;

int main(int argc, char** argv) {
    const auto parsed = panel::ParseOptions(argc, argv, tools::SamplePath(tools::kProductionPpd));
    if (parsed.help) {
        MessageBoxA(nullptr, panel::kUsage, "vezavodi-panel", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (!parsed.options) {
        const std::string text = parsed.problem + "\n\n" + panel::kUsage;
        MessageBoxA(nullptr, text.c_str(), "vezavodi-panel", MB_OK | MB_ICONERROR);
        return 2;
    }
    const auto& options = parsed.options;
    if (options->timeoutSeconds) tools::ApplyCallLimit(*options->timeoutSeconds);
    if (const auto refusal = tools::SecretInAddress(options->connection)) {
        // Before the window exists: its title and VEZAVODI's trace never see the community.
        MessageBoxA(nullptr, refusal->c_str(), "vezavodi-panel", MB_OK | MB_ICONERROR);
        return 2;
    }
    INITCOMMONCONTROLSEX controls{
        sizeof controls, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    panel::PanelWindow window(options->connection, options->firstPage, options->refreshSeconds);
    if (!window.Open(SW_SHOWNORMAL)) return 1;
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Tab moves between controls, Esc closes.
        if (IsDialogMessageA(GetAncestor(message.hwnd, GA_ROOT), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
