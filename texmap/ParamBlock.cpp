#include "texmap/ParamBlock.h"

#include "library/QuiltraClassDesc.h"
#include "resources/ResourceIds.h"

#define QUILTRA_NAME(id) #id

// The library's two static objects, defined here in the order in which they
// must be built: the class descriptor, then the block descriptor, which
// registers itself with the descriptor it names as owner. (Objects of one
// file are built in the order of their definitions.)
QuiltraClassDesc quiltraDesc;

// clang-format off
ParamBlockDesc2 paramBlockDesc(
    kParamsBlockId, "params", 0, &quiltraDesc, P_AUTO_CONSTRUCT | P_AUTO_UI,
    // automatic construction: the map's reference 0
    0,
    // automatic rollout: template, title, no flag mask, no rollup flags, no procedure yet
    IDD_PANEL, IDS_PARAMS, 0, 0, NULL,

    submaps, "submaps", TYPE_TEXMAP_TAB, 0, P_VARIABLE_SIZE, IDS_SUBMAPS,
        end,

#define QUILTRA_FLOAT_SPINNER(id, string, flags, def, low, high, reset, edit, spinner, step)       \
    id, QUILTRA_NAME(id), TYPE_FLOAT, flags, string,                                               \
        p_default, def,                                                                            \
        p_range, low, high,                                                                        \
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, edit, spinner, step,                                   \
        end,
#define QUILTRA_INT_SPINNER(id, string, flags, def, low, high, reset, edit, spinner, step)         \
    id, QUILTRA_NAME(id), TYPE_INT, flags, string,                                                 \
        p_default, def,                                                                            \
        p_range, low, high,                                                                        \
        p_ui, TYPE_SPINNER, EDITTYPE_POS_INT, edit, spinner, step,                                 \
        end,
#define QUILTRA_INT_RADIO(id, string, flags, def, reset, button0, button1, button2)                \
    id, QUILTRA_NAME(id), TYPE_INT, flags, string,                                                 \
        p_default, def,                                                                            \
        p_range, 0, 2,                                                                             \
        p_ui, TYPE_RADIO, 3, button0, button1, button2,                                            \
        end,
#include "texmap/ParamTable.inc"
#undef QUILTRA_FLOAT_SPINNER
#undef QUILTRA_INT_SPINNER
#undef QUILTRA_INT_RADIO

    end);
// clang-format on

namespace {

struct ResetValue {
    ParamID id;
    bool isFloat;
    float value;
};

const ResetValue resetValues[] = {
#define QUILTRA_FLOAT_SPINNER(id, string, flags, def, low, high, reset, edit, spinner, step)       \
    {id, true, reset},
#define QUILTRA_INT_SPINNER(id, string, flags, def, low, high, reset, edit, spinner, step)         \
    {id, false, reset},
#define QUILTRA_INT_RADIO(id, string, flags, def, reset, button0, button1, button2)                \
    {id, false, reset},
#include "texmap/ParamTable.inc"
#undef QUILTRA_FLOAT_SPINNER
#undef QUILTRA_INT_SPINNER
#undef QUILTRA_INT_RADIO
};

const int kResetValues = sizeof resetValues / sizeof resetValues[0];

} // namespace

void writeResetValues(IParamBlock2& block, TimeValue t) {
    // By ascending ID, whatever the block's order.
    for (ParamID id = all_gamma; id <= filtering; ++id) {
        for (int i = 0; i < kResetValues; ++i) {
            const ResetValue& r = resetValues[i];
            if (r.id != id) {
                continue;
            }
            if (r.isFloat) {
                block.SetValue(id, t, r.value);
            } else {
                block.SetValue(id, t, static_cast<int>(r.value));
            }
        }
    }
}
