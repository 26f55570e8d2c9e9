#include "corvane/attribute_keys.h"
#include "src/model.h"

namespace keys = corvane::keys;
using corvane::keys::IndexedKey;

namespace corvanesim {
namespace {

AttributeValues Values(std::initializer_list<const char*> values, int32_t flag = 1) {
    AttributeValues attribute;
    for (const char* value : values) {
        attribute.values.emplace_back(value);
        attribute.flags.push_back(flag);
    }
    return attribute;
}

}  // namespace

Model BuiltInModel() {
    Printer printer;
    printer.deviceNames = {"ProductionColor 9000"};
    auto& a = printer.attributes;
    a[keys::kNumOfTrays] = Values({"2"});
    a[IndexedKey(keys::kTrayName, 1)] = Values({"Tray 1"});
    a[IndexedKey(keys::kTrayCurrentLevel, 1)] = Values({"250"});
    a[IndexedKey(keys::kTrayMaxCapacity, 1)] = Values({"500"});
    a[IndexedKey(keys::kMediaName, 1)] = Values({"A4 Plain"});
    a[IndexedKey(keys::kTrayMediaType, 1)] = Values({"Plain"});
    a[IndexedKey(keys::kTrayName, 2)] = Values({"Tray 2"});
    a[IndexedKey(keys::kTrayCurrentLevel, 2)] = Values({"80"});
    a[IndexedKey(keys::kTrayMaxCapacity, 2)] = Values({"1000"});
    a[IndexedKey(keys::kMediaName, 2)] = Values({"Letter Plain"});
    a[IndexedKey(keys::kTrayMediaType, 2)] = Values({"Plain"});
    a[keys::kNumOfColorants] = Values({"4"});
    const char* colorants[] = {"Cyan", "Magenta", "Yellow", "Black"};
    const char* levels[] = {"70", "55", "90", "20"};
    for (int i = 0; i < 4; ++i) {
        a[IndexedKey(keys::kColorantValue, i + 1)] = Values({colorants[i]});
        a[IndexedKey(keys::kSupplyLevel, i + 1)] = Values({levels[i]});
        a[IndexedKey(keys::kSupplyMaxCapacity, i + 1)] = Values({"100"});
    }
    a[keys::kSorter] = Values({"No"});
    a[keys::kDuplex] = Values({"Yes"});
    a[keys::kLowerTray] = Values({"Yes"});
    a[keys::kFax] = Values({"No"});
    a[keys::kFinisher] = Values({"Yes"});
    a[keys::kFaceDownUnit] = Values({"Yes"});
    a[keys::kFinisherType] = Values({"Booklet"});
    a[keys::kFinisherOptions] = Values({"Staple", "Punch", "Fold"});
    a[keys::kMailCapable] = Values({"YES"});
    a[keys::kMailEnable] = Values({"YES"});

    printer.displayTexts["en"] = {{"ColorMode", "Color mode"},  {"Color", "Color"},
                                  {"Grayscale", "Grayscale"},   {"Rendering", "Rendering intent"},
                                  {"Perceptual", "Perceptual"}, {"Saturation", "Saturation"}};
    printer.displayTexts["de"] = {{"ColorMode", "Farbmodus"},    {"Color", "Farbe"},
                                  {"Grayscale", "Graustufen"},   {"Rendering", "Wiedergabeabsicht"},
                                  {"Perceptual", "Wahrnehmung"}, {"Saturation", "Sättigung"}};
    printer.colorKeys = {{"ColorMode", {"Color", "Grayscale"}, "Color"},
                         {"Rendering", {"Perceptual", "Saturation"}, "Perceptual"}};
    printer.jobTemplates = {{"Default", 1700000000ULL}, {"Booklet", 0x1'0000'0005ULL}};
    printer.jobTemplateItems = {"Copies=1", "Duplex=On"};

    Model model;
    model.servers.push_back({{"localhost", "127.0.0.1"}, printer});
    return model;
}

}  // namespace corvanesim
