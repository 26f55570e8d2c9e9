/*
 * Reads the printer's data through an open connection and saves color changes to it, turning
 * exceptions into Failure records. ReadPrinter runs three families in turn, each in its own
 * ReadFamily, so one that throws does not keep the later ones from running.
 */
#include "printer_reading.h"

#include <exception>

#include "common/query_failure.h"

namespace vezavodi::panel {
namespace {

// Runs one family's reading; a failure is recorded and ends only that family.
template <typename Read>
void ReadFamily(PrinterReading& reading, const char* family, Read read) {
    // QueryFailure is caught first because it carries a result and a stage; other exceptions are
    // recorded with the family's name, result 0 and the default stage.
    try {
        read();
    } catch (const tools::QueryFailure& failure) {
        reading.failures.push_back({failure.what(), failure.result(), failure.stage()});
    } catch (const std::exception& error) {
        reading.failures.push_back({std::string(family) + ": " + error.what(), 0});
    }
}

}  // namespace

PrinterReading ReadPrinter(tools::Connection& connection) {
    PrinterReading reading;
    VEZAVODI_HANDLE* handle = connection.handle();
    // The session lives inside the lambda, so it ends before the color session below is opened.
    ReadFamily(reading, "trays, supplies and features", [&] {
        tools::AttributeSession session(connection);
        tools::StatusReport report = tools::ReadStatusReport(handle);
        reading.trays = std::move(report.trays);
        reading.colorants = std::move(report.colorants);
        reading.features = std::move(report.features);
        for (const tools::ReadFailure& failure : report.failures)
            reading.failures.push_back({failure.doing, failure.result});
    });
    ReadFamily(reading, "color defaults", [&] {
        tools::ColorSession session(connection);
        reading.localeNote = session.LocaleNote();
        reading.colorKeys = tools::ReadColorKeys(handle, tools::DisplayEncoding(connection.options()));
        // Set last, so that a throw from the session or the read leaves it false.
        reading.colorKeysRead = true;
    });
    ReadFamily(reading, "job templates", [&] { reading.templates = tools::ReadJobTemplates(handle); });
    return reading;
}

std::optional<Failure> ApplyColorChanges(tools::Connection& connection,
                                         const std::vector<ColorChange>& changes) {
    try {
        // Opened inside the try, so a session that fails is returned like a failed change. Changes
        // made before a failure stay saved; later ones are not tried.
        tools::ColorSession session(connection);
        for (const auto& change : changes)
            tools::SelectColorOption(connection.handle(), change.key, change.option);
    } catch (const tools::QueryFailure& failure) {
        return Failure{failure.what(), failure.result(), failure.stage()};
    } catch (const std::exception& error) {
        return Failure{std::string("saving the color defaults: ") + error.what(), 0};
    }
    return std::nullopt;
}

}  // namespace vezavodi::panel
