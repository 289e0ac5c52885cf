/*
 * Holds the rule for one setting's values and applies it in both directions. A rule is a kind plus
 * either a low-high range, kept as double so both float and long long bounds fit, or a list of
 * choice names; each factory fills just the part its kind uses. Read checks a text and returns it
 * in the tool's own spelling. FromJson turns a file's value into text and sends it through Read,
 * so file and command line share one check, and ToJson turns checked text back. Takes, KindName
 * and Range describe the rule for errors and help.
 */
#include "tools/quiltra/settings/ValueRule.h"

#include "tools/quiltra/settings/NumberText.h"
#include "tools/quiltra/settings/PictureSize.h"

#include <algorithm>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

ValueRule ValueRule::Number(float low, float high) {
    ValueRule rule(Kind::number);
    rule.low = low;
    rule.high = high;
    return rule;
}

ValueRule ValueRule::Integer(long long low, long long high) {
    ValueRule rule(Kind::integer);
    rule.low = static_cast<double>(low);
    rule.high = static_cast<double>(high);
    return rule;
}

ValueRule ValueRule::Choice(std::vector<std::string> names) {
    ValueRule rule(Kind::choice);
    rule.choices = std::move(names);
    return rule;
}

ValueRule ValueRule::Size() {
    return ValueRule(Kind::size);
}

std::optional<std::string> ValueRule::Read(const std::string& text) const {
    switch (kind) {
    case Kind::number: {
        float value = 0.0f;
        // The float is compared with the double bounds, so a value exactly at low or high is
        // accepted; the text comes back rewritten by numberText, not as typed.
        if (!readNumber(text, value) || value < low || value > high) {
            return std::nullopt;
        }
        return numberText(value);
    }
    case Kind::integer: {
        long long value = 0;
        if (!readNumber(text, value) || value < low || value > high) {
            return std::nullopt;
        }
        return numberText(value);
    }
    case Kind::choice:
        // Names must match exactly (std::find, so case counts); the text is returned unchanged.
        if (ChoiceIndex(text) < 0) {
            return std::nullopt;
        }
        return text;
    // The size case breaks out to the code after the switch, which parses and rewrites the size.
    case Kind::size:
        break;
    }
    const auto size = parsePictureSize(text);
    if (!size) {
        return std::nullopt;
    }
    return pictureSizeText(*size);
}

std::string ValueRule::Takes() const {
    switch (kind) {
    case Kind::number:
        return "a number from " + numberText(static_cast<float>(low)) + " to " +
               numberText(static_cast<float>(high));
    case Kind::integer:
        return "an integer from " + numberText(static_cast<long long>(low)) + " to " +
               numberText(static_cast<long long>(high));
    case Kind::choice: {
        std::string names;
        // Joins the quoted names English-style: {"planks","bricks","grid"} gives "planks",
        // "bricks" or "grid"; two names give "a" or "b"; one gives just "a".
        for (std::size_t i = 0; i < choices.size(); ++i) {
            names += (i == 0                    ? ""
                      : i + 1 == choices.size() ? " or "
                                                : ", ") +
                     ("\"" + choices[i] + "\"");
        }
        return "one of " + names;
    }
    case Kind::size:
        break;
    }
    return "WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxPictureSide);
}

std::string ValueRule::KindName() const {
    switch (kind) {
    case Kind::number:
        return "NUMBER";
    case Kind::integer:
        return "INTEGER";
    case Kind::choice:
        return "NAME";
    case Kind::size:
        break;
    }
    return "WxH";
}

std::string ValueRule::Range() const {
    switch (kind) {
    case Kind::number:
        return "[" + numberText(static_cast<float>(low)) + " to " +
               numberText(static_cast<float>(high)) + "]";
    case Kind::integer:
        return "[" + numberText(static_cast<long long>(low)) + " to " +
               numberText(static_cast<long long>(high)) + "]";
    case Kind::choice: {
        std::string names;
        for (const std::string& choice : choices) {
            // Names are joined with a bare comma, giving {planks,bricks,grid}.
            names += (names.empty() ? "" : ",") + choice;
        }
        return "{" + names + "}";
    }
    case Kind::size:
        break;
    }
    // A size has no range to show, so help gets an empty string.
    return std::string();
}

std::optional<std::string> ValueRule::FromJson(const json& value) const {
    switch (kind) {
    case Kind::number:
        // Read through its shortest text, as the command line reads it.
        return value.is_number() ? Read(numberText(value.get<double>())) : std::nullopt;
    case Kind::integer:
        // A JSON float such as 7.0 is refused even if whole; an integer is dumped as decimal text
        // (7 gives "7") so Read range-checks it.
        return value.is_number_integer() ? Read(value.dump()) : std::nullopt;
    case Kind::choice:
    case Kind::size:
        break;
    }
    // Choices and sizes must be JSON strings; a number such as 640 gets nullopt.
    return value.is_string() ? Read(value.get<std::string>()) : std::nullopt;
}

json ValueRule::ToJson(const std::string& text) const {
    switch (kind) {
    case Kind::number: {
        float value = 0.0f;
        // Expects text that Read already returned; the parse result is not checked.
        readNumber(text, value);
        return json(shortestDouble(value));
    }
    case Kind::integer: {
        long long value = 0;
        readNumber(text, value);
        return json(value);
    }
    case Kind::choice:
    case Kind::size:
        break;
    }
    return json(text);
}

int ValueRule::ChoiceIndex(const std::string& name) const {
    const auto found = std::find(choices.begin(), choices.end(), name);
    // Duplicated names resolve to the first occurrence.
    return found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
}
