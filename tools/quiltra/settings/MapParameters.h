#pragma once

#include "iparamb2Typedefs.h"
#include "maxtypes.h"
#include "paramtype.h"
#include "tools/quiltra/settings/Setting.h"

#include <string>
#include <vector>

class ClassDesc;
class IParamBlock2;

extern const char* const kKeyParameter;
extern const char* const kSeedParameter;

// How the map's parameters tint the keys, with a worked example: the help of
// every command that takes them.
extern const char* const kVariationHelp;

// One setting per number of the map's parameter block, made from the
// plug-in's own block descriptor when the tool runs: the name is the
// parameter's internal name with dashes (all_gamma gives all-gamma), the
// range the parameter's, the default the value of a newly created map.
// Choices made with radio buttons (rnd_by, filtering) take names.
class MapParameters {
  public:
    // A class without a parameter block gives none.
    explicit MapParameters(ClassDesc& mapClass);

    // In the block's order.
    const std::vector<Setting>& Settings() const { return settings; }
    // Sets the parameter from a value its setting has read.
    void Set(IParamBlock2& block, TimeValue t, const std::string& name,
             const std::string& text) const;
    // The block's value as the user writes it; empty for a name the map has not.
    std::string Text(IParamBlock2& block, TimeValue t, const std::string& name) const;

  private:
    struct Parameter {
        ParamID id;
        int type; // TYPE_FLOAT or TYPE_INT
    };
    const Parameter* find(const std::string& name) const;

    std::vector<Setting> settings;
    std::vector<Parameter> parameters; // the settings' own, in the same order
};
