#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

// What a setting takes, as the user types it on the command line and as a
// settings file holds it: numbers as numbers there, names and sizes as
// strings. Every message about a value the setting does not take says what
// it takes (Takes()).
class ValueRule {
  public:
    // A number, single precision, from low to high.
    static ValueRule Number(float low, float high);
    static ValueRule Integer(long long low, long long high);
    // One of names, the first standing for 0, the next for 1 and so on.
    static ValueRule Choice(std::vector<std::string> names);
    // A picture's size: WIDTHxHEIGHT.
    static ValueRule Size();

    // The value of the text, written the way the tool writes it ("0.2" for
    // "0.20"); none for a text the setting does not take.
    std::optional<std::string> Read(const std::string& text) const;
    // "a number from 0 to 360", "one of \"planks\", \"bricks\" or \"grid\"".
    std::string Takes() const;
    // For help: the kind of value ("NUMBER", "INTEGER", "NAME", "WxH") and
    // its range ("[0 to 360]", "{planks,bricks,grid}"; empty for a size).
    std::string KindName() const;
    std::string Range() const;

    // A file's value as the text the setting reads; none for a value of the
    // wrong kind ("15" for a number) or out of range.
    std::optional<std::string> FromJson(const nlohmann::ordered_json& value) const;
    nlohmann::ordered_json ToJson(const std::string& text) const;

    bool IsChoice() const { return kind == Kind::choice; }
    // The index of a choice's name, -1 for none.
    int ChoiceIndex(const std::string& name) const;
    const std::vector<std::string>& Choices() const { return choices; }

  private:
    enum class Kind { number, integer, choice, size };
    explicit ValueRule(Kind k) : kind(k) {}

    Kind kind;
    double low = 0.0, high = 0.0;
    std::vector<std::string> choices;
};
