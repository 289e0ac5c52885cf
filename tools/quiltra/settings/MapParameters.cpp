/*
 * Turns the map plug-in's parameter block into settings and back. The constructor reads descriptor
 * 0 once. It keeps each float or int parameter as a Setting with its rule and default, plus a
 * Parameter with its ID and type at the same index; find relies on that pairing. Set and Text then
 * write and read one parameter of a live block by setting name. Radio buttons are converted
 * between choice names and indices.
 */
#include "tools/quiltra/settings/MapParameters.h"

#include "imtl.h"
#include "iparamb2.h"
#include "plugapi.h"
#include "tools/quiltra/scene/SampleKeys.h"
#include "tools/quiltra/settings/NumberText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

// Setting names as settingName makes them from the internal names "rnd_by" and "seed".
const char* const kKeyParameter = "rnd-by";
const char* const kSeedParameter = "seed";

// The help's numbers trace the rule: with span 20 and occ-hue 75, d is 0.75, so a quarter of the
// keys lie from -20 to 20 x (2 x 0.75 - 1) = +10, and the rest from +10 to +20.
const char* const kVariationHelp =
    "Tints: each key draws three numbers, for gamma, hue and saturation, each within its\n"
    "overall value +/- its random span. The distribution leans the draws: at 50 % they\n"
    "spread evenly over the span; at D % (d = D / 100), for hue and saturation, a share\n"
    "1 - d of the keys spreads from overall - span up to overall + span x (2d - 1), the\n"
    "other d from there up to overall + span, so 0 % gives every key overall - span and\n"
    "100 % overall + span.\n"
    "Gamma's leans the other way. Example: --rnd-hue 20 --occ-hue 75 turns a quarter of\n"
    "the keys by -20 to +10 degrees and three quarters by +10 to +20; --rnd-gamma 0.2\n"
    "--occ-gamma 75 gives three quarters of the keys exponents of 0.8 to 0.9 (brighter),\n"
    "a quarter 0.9 to 1.2. The saturation scale multiplies each image's own saturation,\n"
    "cut at full: 300 % saturates fully any colour above a third; below 0 it greys as 0\n"
    "does. Key 0 (material 0, a scene's first face) is the same whatever the seed.";

namespace {

// One help text, keyed by a parameter's internal name.
struct ParameterText {
    const char* internalName;
    const char* help;
};

// What the tool tells the user of each parameter; a parameter the tool does
// not know yet still gets its setting, described by its internal name.
const ParameterText kParameterTexts[] = {
    {"all_gamma", "Overall gamma: red, green and blue are raised to this exponent (below 1 "
                  "brightens, above 1 darkens)"},
    {"all_hue", "Overall hue shift, in degrees round the colour wheel"},
    {"all_sat", "Overall saturation scale (%): multiplies each image's own saturation (100 keeps "
                "it, 0 gives grey, 200 doubles it up to full)"},
    {"rnd_gamma", "Random gamma span: each key's exponent lies within the overall gamma +/- this"},
    {"rnd_hue", "Random hue span (+/- degrees) around the overall shift"},
    {"rnd_sat", "Random saturation span (+/- %) around the overall scale; a key's scale below 0 "
                "gives grey, as 0 does"},
    {"occ_gamma", "Gamma distribution (%): how the keys' exponents lean within the span: 50 "
                  "spreads them evenly, above 50 leans them down (brighter), below 50 up; 100 "
                  "gives every key overall - span, 0 overall + span"},
    {"occ_hue", "Hue distribution (%): 50 spreads the shifts evenly, above 50 leans them up, "
                "below 50 down (the other way from gamma); 100 gives every key overall + span, "
                "0 overall - span"},
    {"occ_sat", "Saturation distribution (%), leaning as the hue's does"},
    {"rnd_by", "What picks each sample's image and tint: its material ID, object or face"},
    {"seed", "Multiplier of every key: another seed gives other images and tints, but key 0 "
             "(material 0, the first face) stays 0 and keeps its image and tint whatever the "
             "seed"},
    {"blur", "Blur of the bitmap sub-maps"},
    {"filtering", "Filtering of the bitmap sub-maps"},
};

const std::vector<std::string> kFilteringNames = {"pyramidal", "summed-area", "none"};

// "all_gamma" becomes "all-gamma".
std::string settingName(const std::string& internalName) {
    std::string name = internalName;
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

// The names of a radio parameter's buttons, as the tool writes them.
std::vector<std::string> choicesOf(const std::string& internalName) {
    // Choice i names radio value i: Set writes the index and Text reads it back through the same
    // list.
    if (internalName == "rnd_by") {
        return keyNames();
    }
    if (internalName == "filtering") {
        return kFilteringNames;
    }
    return {};
}

} // namespace

MapParameters::MapParameters(ClassDesc& mapClass) {
    // Only the first descriptor is read; without one the map offers no settings.
    ParamBlockDesc2* desc =
        mapClass.NumParamBlockDescs() > 0 ? mapClass.GetParamBlockDesc(0) : nullptr;
    if (!desc) {
        return;
    }
    // A new map gives the defaults, its reset values included.
    auto* fresh = static_cast<Texmap*>(mapClass.Create(FALSE));
    // Without a map instance, the descriptor's own defaults are used.
    IParamBlock2* values = fresh ? fresh->GetParamBlock(0) : nullptr;
    for (int i = 0; i < desc->Count(); ++i) {
        const ParamDef& def = desc->ParamAt(i);
        // Only float and int parameters become settings.
        if (def.type != TYPE_FLOAT && def.type != TYPE_INT) {
            continue;
        }
        const auto text = std::find_if(
            std::begin(kParameterTexts), std::end(kParameterTexts),
            [&](const ParameterText& known) { return def.int_name == known.internalName; });
        const std::vector<std::string> choices = choicesOf(def.int_name);
        // The Size rule is a placeholder that each branch below replaces.
        Setting setting{settingName(def.int_name),
                        text != std::end(kParameterTexts) ? text->help : def.int_name,
                        ValueRule::Size(),
                        "",
                        "",
                        true};
        Interval valid = FOREVER;
        if (def.type == TYPE_FLOAT) {
            // Without a range, the rule is open: plus or minus infinity for floats, INT_MIN to
            // INT_MAX for ints.
            setting.rule = ValueRule::Number(def.hasRange ? def.rangeLowFloat : -HUGE_VALF,
                                             def.hasRange ? def.rangeHighFloat : HUGE_VALF);
            float v = def.defaultFloat;
            if (values) {
                // Read at time 0, the new map's value replaces the descriptor's default.
                values->GetValue(def.ID, 0, v, valid);
            }
            setting.defaultText = numberText(v);
        } else {
            int v = def.defaultInt;
            if (values) {
                values->GetValue(def.ID, 0, v, valid);
            }
            if (choices.empty()) {
                setting.rule = ValueRule::Integer(def.hasRange ? def.rangeLowInt : INT_MIN,
                                                  def.hasRange ? def.rangeHighInt : INT_MAX);
                setting.defaultText = numberText(static_cast<long long>(v));
            } else {
                setting.rule = ValueRule::Choice(choices);
                // A stored value outside the choices is kept as its number.
                setting.defaultText = v >= 0 && v < static_cast<int>(choices.size())
                                          ? choices[static_cast<std::size_t>(v)]
                                          : std::to_string(v);
            }
        }
        settings.push_back(std::move(setting));
        // Kept in step with settings: find maps an index in one to the same index in the other.
        parameters.push_back({def.ID, def.type});
    }
    if (fresh) {
        // The temporary map is freed once its values have been read.
        fresh->DeleteMe();
    }
}

// Linear search by setting name; nullptr for a name that is not this map's.
const MapParameters::Parameter* MapParameters::find(const std::string& name) const {
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (settings[i].name == name) {
            return &parameters[i];
        }
    }
    return nullptr;
}

void MapParameters::Set(IParamBlock2& block, TimeValue t, const std::string& name,
                        const std::string& text) const {
    const Parameter* parameter = find(name);
    const Setting* setting = findSetting(settings, name);
    // An unknown name changes nothing.
    if (!parameter) {
        return;
    }
    if (setting->rule.IsChoice()) {
        // Choice text becomes its index before it is written.
        block.SetValue(parameter->id, t, setting->rule.ChoiceIndex(text));
    } else if (parameter->type == TYPE_FLOAT) {
        float value = 0.0f;
        readNumber(text, value);
        block.SetValue(parameter->id, t, value);
    } else {
        long long value = 0;
        readNumber(text, value);
        // Read as long long, then narrowed to the block's int.
        block.SetValue(parameter->id, t, static_cast<int>(value));
    }
}

// Reads at time t as the inverse of Set: a choice comes back as its name, any other value in
// numberText's form.
std::string MapParameters::Text(IParamBlock2& block, TimeValue t, const std::string& name) const {
    const Parameter* parameter = find(name);
    if (!parameter) {
        return std::string();
    }
    Interval valid = FOREVER;
    if (parameter->type == TYPE_FLOAT) {
        float v = 0.0f;
        block.GetValue(parameter->id, t, v, valid);
        return numberText(v);
    }
    int v = 0;
    block.GetValue(parameter->id, t, v, valid);
    const ValueRule& rule = findSetting(settings, name)->rule;
    // An index outside the list comes back as a plain number.
    if (rule.IsChoice() && v >= 0 && v < static_cast<int>(rule.Choices().size())) {
        return rule.Choices()[static_cast<std::size_t>(v)];
    }
    return numberText(static_cast<long long>(v));
}
