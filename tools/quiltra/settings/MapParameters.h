#pragma once

#include "host/ParamType.h"
#include "host/TimeValue.h"

#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

class ClassDesc;
class IParamBlock2;

// One flag per number of the map's parameter block, made from the plug-in's
// own block descriptor: the flag is the parameter's internal name
// (all_gamma gives --all-gamma), its range the parameter's, its default the
// value of a newly created map. Choices given by radio buttons (rnd_by,
// filtering) take names.
class MapParameters {
  public:
    // Null-safe: a class without a parameter block gives no flags.
    explicit MapParameters(ClassDesc& mapClass);

    void AddTo(CLI::App& command);
    // Sets the parameters whose flags were given; the others keep the map's values.
    void ApplyTo(IParamBlock2& block, TimeValue t) const;

    // The parameters' names as flags are spelt, without the dashes
    // ("rnd-hue"), in the block's order.
    std::vector<std::string> Names() const;
    // Whether the flag of this name was given.
    bool Given(const std::string& name) const;
    // The block's value as the user writes it: a number, read back exactly,
    // or a choice's name. Empty for a name the map does not have.
    std::string Text(IParamBlock2& block, TimeValue t, const std::string& name) const;
    // What the parameter takes, for messages: "a number from 0 to 360".
    std::string Takes(const std::string& name) const;
    bool Accepts(const std::string& name, const std::string& text) const;
    // Sets the block's value from text as the user writes it; false with
    // error saying what the parameter takes.
    bool SetText(IParamBlock2& block, TimeValue t, const std::string& name, const std::string& text,
                 std::string& error) const;
    // Whether the parameter takes a choice's name rather than a number.
    bool IsChoice(const std::string& name) const;

  private:
    struct Flag {
        ParamID id;
        int type; // TYPE_FLOAT or TYPE_INT
        std::string name;
        std::string meaning;
        double low, high;
        std::vector<std::string> choices; // for a radio: one name per button
        std::string text;                 // what the user typed, or the default
        CLI::Option* option = nullptr;
    };
    const Flag* find(const std::string& name) const;
    static std::string takes(const Flag& flag);
    static bool accepts(const Flag& flag, const std::string& text);
    static void set(const Flag& flag, IParamBlock2& block, TimeValue t, const std::string& text);

    std::vector<Flag> flags;
};
