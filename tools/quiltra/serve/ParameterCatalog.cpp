#include "tools/quiltra/serve/ParameterCatalog.h"

#include "host/ClassDesc.h"
#include "host/IParamBlock2.h"
#include "host/ParamBlockDesc2.h"
#include "host/StringResources.h"
#include "host/Texmap.h"
#include "tools/quiltra/settings/MapParameters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

nlohmann::json parameterCatalog(ClassDesc& mapClass, const MapParameters& parameters) {
    nlohmann::json catalog = nlohmann::json::array();
    ParamBlockDesc2* desc =
        mapClass.NumParamBlockDescs() > 0 ? mapClass.GetParamBlockDesc(0) : nullptr;
    auto* fresh = static_cast<Texmap*>(mapClass.Create(FALSE));
    IParamBlock2* block = fresh ? fresh->GetParamBlock(0) : nullptr;
    for (int i = 0; desc && block && i < desc->Count(); ++i) {
        const ParamDef& def = desc->ParamAt(i);
        if ((def.type != TYPE_FLOAT && def.type != TYPE_INT) || def.uiType == 0) {
            continue;
        }
        nlohmann::json p;
        const std::string flag = flagName(def.int_name);
        p["id"] = def.ID;
        p["name"] = def.int_name;
        p["flag"] = flag;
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
        Interval valid = FOREVER;
        if (def.uiType == TYPE_RADIO) {
            p["control"] = "radio";
            // The name of each button's value, as the settings file writes it.
            int kept = 0;
            block->GetValue(def.ID, 0, kept, valid);
            nlohmann::json choices = nlohmann::json::array();
            for (std::size_t button = 0; button < def.ctrlIDs.size(); ++button) {
                block->SetValue(def.ID, 0, static_cast<int>(button));
                choices.push_back(parameters.Text(*block, 0, flag));
            }
            block->SetValue(def.ID, 0, kept);
            p["choices"] = choices;
        } else {
            p["control"] = "spinner";
            if (def.scale == SPIN_AUTOSCALE) {
                p["step"] = "auto";
            } else {
                p["step"] = shortest(def.scale);
            }
        }
        // The value of a new map, which may differ from the descriptor's
        // default: the map's reset sets the random spans to zero.
        const std::string value = parameters.Text(*block, 0, flag);
        if (parameters.IsChoice(flag)) {
            p["value"] = value;
        } else {
            p["value"] = std::strtod(value.c_str(), nullptr);
        }
        catalog.push_back(p);
    }
    if (fresh) {
        fresh->DeleteMe();
    }
    return catalog;
}
