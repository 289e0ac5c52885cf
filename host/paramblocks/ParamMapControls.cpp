/*
 * Writes a parameter block's values into a rollout's controls. ShowParamValues picks the
 * parameters, one by ID or all of them, and passes each to the helper for its control kind, which
 * reads the value at the given time.
 */
#include "host/paramblocks/ParamMapControls.h"

#include <cstdio>

namespace {

// Only the parameter's first control ID gets the text. A float is formatted with %g, so 0.5 shows
// as "0.5" and 1e-7 as "1e-07"; an integer is formatted with %d.
void showSpinner(HWND rollout, const ParamDef& def, IParamBlock2& block, TimeValue t) {
    char text[32];
    Interval valid = FOREVER;
    if (def.type == TYPE_FLOAT) {
        float value = 0.0f;
        block.GetValue(def.ID, t, value, valid);
        std::snprintf(text, sizeof text, "%g", value);
    } else {
        int value = 0;
        block.GetValue(def.ID, t, value, valid);
        std::snprintf(text, sizeof text, "%d", value);
    }
    SetDlgItemTextA(rollout, def.ctrlIDs.front(), text);
}

// Button i is checked exactly when the value equals i. A value of 2 over three buttons checks the
// third, and a value outside 0 to count-1 leaves every button unchecked.
void showRadio(HWND rollout, const ParamDef& def, IParamBlock2& block, TimeValue t) {
    int value = 0;
    Interval valid = FOREVER;
    block.GetValue(def.ID, t, value, valid);
    for (std::size_t i = 0; i < def.ctrlIDs.size(); ++i) {
        CheckDlgButton(rollout, def.ctrlIDs[i],
                       static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}

} // namespace

void ShowParamValues(HWND rollout, const ParamBlockDesc2& desc, IParamBlock2& block, TimeValue t,
                     ParamID id) {
    for (int i = 0; i < desc.Count(); ++i) {
        const ParamDef& def = desc.ParamAt(i);
        // A parameter with no control has nothing to show, and one of any other UI type falls
        // through both branches below.
        if ((id != -1 && def.ID != id) || def.ctrlIDs.empty()) {
            continue;
        }
        if (def.uiType == TYPE_SPINNER) {
            showSpinner(rollout, def, block, t);
        } else if (def.uiType == TYPE_RADIO) {
            showRadio(rollout, def, block, t);
        }
    }
}
