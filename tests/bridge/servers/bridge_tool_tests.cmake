# vezavodi-query --ipp end to end: the real VEZAVODI library, the bridge as
# its communication library, and the loopback servers. The expected values
# are those of data/printer.conf and of the queue cupsd makes for it; the
# expected files hold only what the servers decide (EXPECT_JSON_SUBSET).
# Under a Windows build the tool runs in Wine and reaches the servers on
# loopback.
set(bridge_expected ${CMAKE_CURRENT_SOURCE_DIR}/expected)

function(bridge_tool_test name)
  vezavodi_server_tool_test(bridge.tool.${name} TOOL vezavodi-query WORK_DIR ${CMAKE_CURRENT_BINARY_DIR}/work/${name}
                            ${servers_tool_fixture} LABEL tool RUN ${ARGN})
  vezavodi_shares_fixed_paths(bridge.tool.${name})
endfunction()

# The printer itself (ippeveprinter): trays with their media as PWG size
# names, colorants, features, color keys, presets.
bridge_tool_test(printer_report "-DARGS=--ipp\;@IPP_PRINTER_URI@\;--json"
                 -DEXPECT_JSON_SUBSET=${bridge_expected}/printer-report.json)
bridge_tool_test(printer_report_text "-DARGS=--ipp\;@IPP_PRINTER_URI@"
                 "-DEXPECT_STDOUT=Printer at ipp://localhost:[0-9]+/ipp/print.*Tray 2 +\\[####----------------\\]  20%  100/500 +iso_a3_297x420mm +Coated +A3 \\(297 x 420 mm\\).*Black +\\[####----------------\\]  20%")
# The same printer over TLS (its own self-signed certificate, pinned at first use).
bridge_tool_test(printer_report_over_tls "-DARGS=--ipp\;ipps://localhost:@IPP_PRINTER_PORT@/ipp/print\;--json"
                 -DEXPECT_JSON_SUBSET=${bridge_expected}/printer-report.json)
# The first pin is said once, with its fingerprint, on stderr.
bridge_tool_test(printer_first_pin_said
                 "-DFIRST_ARGS=--ipp\;ipps://localhost:@IPP_PRINTER_PORT@/ipp/print\;features"
                 "-DEXPECT_FIRST_STDERR=^vezavodi-query: the certificate of localhost:[0-9]+ was pinned on first use: SHA-256 ([0-9A-F][0-9A-F]:)+[0-9A-F][0-9A-F] "
                 "-DARGS=--ipp\;ipps://localhost:@IPP_PRINTER_PORT@/ipp/print\;features" "-DEXPECT_STDERR=^$")
# The printer names its strings file by an https:// URI: its own translations.
bridge_tool_test(printer_color "-DARGS=--ipp\;@IPP_PRINTER_URI@\;--json\;color"
                 -DEXPECT_JSON_SUBSET=${bridge_expected}/printer-color.json)
bridge_tool_test(printer_templates "-DARGS=--ipp\;@IPP_PRINTER_URI@\;--json\;templates"
                 -DEXPECT_JSON_SUBSET=${bridge_expected}/printer-templates.json)
# The presets' enums read as keywords.
bridge_tool_test(printer_templates_text "-DARGS=--ipp\;@IPP_PRINTER_URI@\;templates"
                 "-DEXPECT_STDOUT=print-quality=draft.*print-quality=high.*finishings=staple-top-left")
# A locale the printer has no strings for: said, and its own texts shown
# (and the pin of the printer's certificate, first used for its https://
# strings file).
bridge_tool_test(printer_color_unknown_locale "-DARGS=--ipp\;@IPP_PRINTER_URI@\;--locale\;xx\;color"
                 "-DEXPECT_STDERR=^vezavodi-query: the printer offers no display texts in locale xx\; showing its own\n(vezavodi-query: the certificate of localhost:[0-9]+ was pinned on first use: [^\n]+\n)?$"
                 "-DEXPECT_STDOUT=^Color defaults\n  print-color-mode ")

# The cupsd queue, found through the device list (the server's first queue,
# or named) or by its URI: e-mail notification from the mailto subscription.
bridge_tool_test(cups_first_queue_features "-DARGS=--ipp\;@CUPS_SERVER@\;--json\;features"
                 -DEXPECT_JSON_SUBSET=${bridge_expected}/cups-features.json)
bridge_tool_test(cups_named_queue_features "-DARGS=--ipp\;@CUPS_SERVER@\;--device\;@CUPS_QUEUE@\;--json\;features"
                 -DEXPECT_JSON_SUBSET=${bridge_expected}/cups-features.json)
bridge_tool_test(cups_queue_uri_features "-DARGS=--ipp\;@CUPS_QUEUE_URI@\;--json\;features"
                 -DEXPECT_JSON_SUBSET=${bridge_expected}/cups-features.json)

# A named queue is asked at its own address (…/printers/NAME): the second
# queue, listed after the first, has no mailto subscription. An unknown queue
# is an error of its own (exit 5), never the first queue's data.
bridge_tool_test(cups_second_queue_report "-DARGS=--ipp\;@CUPS_SERVER@\;--device\;@CUPS_PLAIN_QUEUE@\;--json"
                 -DEXPECT_JSON_SUBSET=${bridge_expected}/cups-plain-queue-report.json)
bridge_tool_test(cups_second_queue_report_text "-DARGS=--ipp\;@CUPS_SERVER@\;--device\;@CUPS_PLAIN_QUEUE@"
                 "-DEXPECT_STDOUT=^Printer at 127.0.0.1:[0-9]+ \\(device plain\\)\n.*E-mail notification +off or not available\n$")
bridge_tool_test(cups_unknown_queue "-DARGS=--ipp\;@CUPS_SERVER@\;--device\;nosuch" -DEXPECT_EXIT=5
                 "-DEXPECT_STDERR=^vezavodi-query: connecting to the queue nosuch at ipp://127.0.0.1:[0-9]+/printers/nosuch failed: CORVANE_RESULT_LP_NOT_FOUND \\(0x9000000D\\)\nhint: ")
bridge_tool_test(printer_unknown_device "-DARGS=--ipp\;@IPP_PRINTER_URI@\;--device\;nosuch" -DEXPECT_EXIT=5
                 "-DEXPECT_STDERR=finding the device nosuch on ipp://localhost:[0-9]+/ipp/print failed: COLOR_DEFAULT_UNKNOWN_DEVICE \\(0xA0000007\\)\nhint: ")

# A color default saved by one process through cupsd is what the next one
# reads; both directions, so whichever runs second changes the saved value.
bridge_tool_test(cups_color_set_monochrome_survives
                 "-DFIRST_ARGS=--ipp\;@CUPS_QUEUE_URI@\;color\;set\;print-color-mode\;monochrome"
                 "-DARGS=--ipp\;@CUPS_QUEUE_URI@\;--json\;color"
                 "-DJSON_PATH=colorDefaults\;0\;selected\;option" -DJSON_VALUE=monochrome)
bridge_tool_test(cups_color_set_color_survives
                 "-DFIRST_ARGS=--ipp\;@CUPS_QUEUE_URI@\;color\;set\;print-color-mode\;color"
                 "-DARGS=--ipp\;@CUPS_QUEUE_URI@\;--json\;color"
                 "-DJSON_PATH=colorDefaults\;0\;selected\;option" -DJSON_VALUE=color)
set_property(TEST bridge.tool.cups_color_set_monochrome_survives bridge.tool.cups_color_set_color_survives
             APPEND PROPERTY RESOURCE_LOCK ipp_servers_queue_defaults)

# Saving a color default on the login server's queue: refused without stored
# credentials, with a wrong password and over plain ipp (Basic is never sent
# in the clear); saved with them over ipps (natively and, in the Windows
# build, under Wine with the Credential Manager).
add_test(NAME bridge.tool.cups_login_saves_defaults
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/login_tool.sh $<TARGET_FILE:vezavodi-query> ${servers_env}
          ${CMAKE_CURRENT_BINARY_DIR}/work/cups_login "${CMAKE_CROSSCOMPILING_EMULATOR}")
set_tests_properties(bridge.tool.cups_login_saves_defaults PROPERTIES
  FIXTURES_REQUIRED ipp_servers LABELS "ipp_servers;tool" SKIP_REGULAR_EXPRESSION "${servers_skipped}"
  TIMEOUT 180 RESOURCE_LOCK "ipp_servers_login_defaults;platform_credentials")
vezavodi_shares_fixed_paths(bridge.tool.cups_login_saves_defaults)
