#include "tools/quiltra/serve/ParameterCatalog.h"

#include "iparamb2.h"
#include "plugapi.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/Setting.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace {

// The shortest decimal that reads back as the float, as a number: 0.2f is
// 0.2 to the page, not 0.20000000298023224.
double shortest(float value) {
    char text[32];
    for (int digits = 6;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (digits >= 9 || std::strtof(text, nullptr) == value) {
            return std::strtod(text, nullptr);
        }
    }
}

std::string flagName(const std::string& internalName) {
    std::string name = internalName;
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

} // namespace

nlohmann::ordered_json parameterCatalog(ClassDesc& mapClass, const MapParameters& parameters) {
    nlohmann::ordered_json catalog = nlohmann::ordered_json::array();
    ParamBlockDesc2* desc =
        mapClass.NumParamBlockDescs() > 0 ? mapClass.GetParamBlockDesc(0) : nullptr;
    for (int i = 0; desc && i < desc->Count(); ++i) {
        const ParamDef& def = desc->ParamAt(i);
        const Setting* setting = findSetting(parameters.Settings(), flagName(def.int_name));
        if ((def.type != TYPE_FLOAT && def.type != TYPE_INT) || def.uiType == 0 || !setting) {
            continue;
        }
        nlohmann::ordered_json p;
        p["id"] = def.ID;
        p["name"] = def.int_name;
        p["flag"] = setting->name;
        char label[256] = {};
        LoadStringA(mapClass.HInstance(), static_cast<UINT>(def.local_name), label, sizeof label);
        p["label"] = label;
        p["type"] = def.type == TYPE_FLOAT ? "float" : "int";
        p["animatable"] = (def.flags & P_ANIMATABLE) != 0;
        p["controls"] = def.ctrlIDs;
        if (def.type == TYPE_FLOAT) {
            p["default"] = shortest(def.defaultFloat);
            p["low"] = shortest(def.rangeLowFloat);
            p["high"] = shortest(def.rangeHighFloat);
        } else {
            p["default"] = def.defaultInt;
            p["low"] = def.rangeLowInt;
            p["high"] = def.rangeHighInt;
        }
        if (def.uiType == TYPE_RADIO) {
            // The name of each button's value, as settings files write it.
            p["control"] = "radio";
            p["choices"] = setting->rule.Choices();
        } else {
            p["control"] = "spinner";
            if (def.scale == SPIN_AUTOSCALE) {
                p["step"] = "auto";
            } else {
                p["step"] = shortest(def.scale);
            }
        }
        // The value of a new map, which may differ from the descriptor's
        // default: the map's reset sets the random spans to zero. None where
        // it follows from the picture (the key: the scene's own).
        if (!setting->defaultText.empty()) {
            p["value"] = setting->rule.ToJson(setting->defaultText);
        }
        catalog.push_back(p);
    }
    return catalog;
}
