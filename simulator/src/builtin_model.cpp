#include "model.h"

namespace corvanesim {
namespace {

// Keeps values and flags the same length by adding one flag for each value; Values({"Staple",
// "Punch", "Fold"}) gives three values and the flags 1, 1, 1.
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
    a["vidInputNumOfTrays"] = Values({"2"});
    a["vidInput1Name"] = Values({"Tray 1"});
    a["vidInput1CurrentLevel"] = Values({"250"});
    a["vidInput1MaxCapacity"] = Values({"500"});
    a["vidMedia1Name"] = Values({"A4 Plain"});
    a["vidInput1MediaType"] = Values({"Plain"});
    a["vidInput2Name"] = Values({"Tray 2"});
    a["vidInput2CurrentLevel"] = Values({"80"});
    a["vidInput2MaxCapacity"] = Values({"1000"});
    a["vidMedia2Name"] = Values({"Letter Plain"});
    a["vidInput2MediaType"] = Values({"Plain"});
    a["vidMarkerColorantNumOfColorants"] = Values({"4"});
    const char* colorants[] = {"Cyan", "Magenta", "Yellow", "Black"};
    const char* levels[] = {"70", "55", "90", "20"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        a["vidMarkerColorant" + n + "Value"] = Values({colorants[i]});
        a["vidMarkerSupply" + n + "Level"] = Values({levels[i]});
        a["vidMarkerSupply" + n + "MaxCapacity"] = Values({"100"});
    }
    a["vidPrinterFeatureSorter"] = Values({"No"});
    a["vidPrinterFeatureDuplex"] = Values({"Yes"});
    a["vidPrinterFeatureLowerTray"] = Values({"Yes"});
    a["vidPrinterFeatureFax"] = Values({"No"});
    a["vidPrinterFeatureFinisher"] = Values({"Yes"});
    a["vidPrinterFeatureFaceDownUnit"] = Values({"Yes"});
    a["vidFinisherType"] = Values({"Booklet"});
    a["vidFinisherOptions"] = Values({"Staple", "Punch", "Fold"});
    a["MAIL_capable"] = Values({"YES"});
    a["MAIL_enable"] = Values({"YES"});

    printer.displayTexts["en"] = {{"ColorMode", "Color mode"},
                                  {"Color", "Color"},
                                  {"Grayscale", "Grayscale"},
                                  {"Rendering", "Rendering intent"},
                                  {"Perceptual", "Perceptual"},
                                  {"Saturation", "Saturation"}};
    printer.displayTexts["de"] = {{"ColorMode", "Farbmodus"},
                                  {"Color", "Farbe"},
                                  {"Grayscale", "Graustufen"},
                                  {"Rendering", "Wiedergabeabsicht"},
                                  {"Perceptual", "Wahrnehmung"},
                                  {"Saturation", "Sättigung"}};
    printer.colorKeys = {{"ColorMode", {"Color", "Grayscale"}, "Color"},
                         {"Rendering", {"Perceptual", "Saturation"}, "Perceptual"}};
    printer.jobTemplates = {{"Default", 1700000000ULL}, {"Booklet", 0x1'0000'0005ULL}};
    printer.jobTemplateItems = {"Copies=1", "Duplex=On"};

    Model model;
    model.servers.push_back({{"localhost", "127.0.0.1"}, printer});
    return model;
}

}  // namespace corvanesim
