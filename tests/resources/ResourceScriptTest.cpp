// The resource script is compiled by the Windows builds only: these checks
// hold it against the header it shares with the code and against the
// parameter block it serves, so that a mistake shows on every platform.
#include "iparamb2.h"
#include "resources/ResourceIds.h"
#include "tests/resources/ResourceFiles.h"
#include "texmap/ParamBlock.h"

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One statement of the dialog template as the regex splits it. text keeps its quotes when it is a
// string, and id is the identifier name as written, resolved later through the header.
struct Control {
    std::string statement; // AUTORADIOBUTTON, PUSHBUTTON, GROUPBOX, LTEXT or CONTROL
    std::string text;
    std::string id;
    std::string className; // of a CONTROL statement
};

// Only lines of the form "#define NAME number" with a decimal value are captured. If a name is
// defined twice, its last value wins.
std::map<std::string, int> headerDefines() {
    std::map<std::string, int> defines;
    const std::string header = readSourceFile("resources/ResourceIds.h");
    const std::regex define(R"(#define (\w+) (-?\d+))");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), define);
         it != std::sregex_iterator(); ++it) {
        defines[(*it)[1]] = std::stoi((*it)[2]);
    }
    return defines;
}

std::vector<Control> dialogControls(const std::string& script) {
    std::vector<Control> controls;
    // The body runs from the first BEGIN after DIALOGEX to the next line that starts with END, so
    // only the first dialog template is read. If either word is missing, begin is npos and substr
    // throws std::out_of_range.
    const std::size_t begin = script.find("BEGIN", script.find("DIALOGEX"));
    const std::string body = script.substr(begin, script.find("\nEND", begin) - begin);
    // The capture groups are: 1 the statement, 2 a quoted text or a single word, 3 the identifier,
    // and 5 the quoted window class that follows in a CONTROL statement. For other statements
    // group 5 stays empty.
    const std::regex control(
        R"re(\n\s*(AUTORADIOBUTTON|PUSHBUTTON|GROUPBOX|LTEXT|CONTROL) ("[^"]*"|\w+), (\w+)(, "(\w+)")?)re");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), control);
         it != std::sregex_iterator(); ++it) {
        controls.push_back({(*it)[1], (*it)[2], (*it)[3], (*it)[5]});
    }
    return controls;
}

class ResourceScript : public ::testing::Test {
  protected:
    // Members are initialized in declaration order, so script is read before controls parses it.
    const std::string script = readSourceFile("resources/Quiltra.rc");
    const std::map<std::string, int> defines = headerDefines();
    const std::vector<Control> controls = dialogControls(script);

    // The control of the template with identifier value id.
    std::vector<Control> withId(int id) const {
        // Matching goes by the number, so two names with the same value both count, and an
        // identifier missing from the header never matches.
        std::vector<Control> found;
        for (const Control& c : controls) {
            const auto value = defines.find(c.id);
            if (value != defines.end() && value->second == id) {
                found.push_back(c);
            }
        }
        return found;
    }
};

TEST_F(ResourceScript, NamesOnlyIdentifiersOfTheSharedHeader) {
    ASSERT_FALSE(script.empty());
    // This matches every IDS_, IDD_, IDB_, IDR_ and IDC_ name, both in the script and in the
    // string table it includes.
    const std::regex name(R"(\b(ID[SDBRC]_\w+))");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(script.begin(), script.end(), name);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    const std::string strings = readSourceFile("resources/StringTable.inc");
    for (auto it = std::sregex_iterator(strings.begin(), strings.end(), name);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    // The lower bound fails the test if the regex matched almost nothing, where the loop below
    // would pass vacuously.
    EXPECT_GT(names.size(), 40u);
    for (const std::string& n : names) {
        EXPECT_EQ(defines.count(n), 1u) << n << " is not defined in resources/ResourceIds.h";
    }
    EXPECT_NE(script.find("IDD_PANEL DIALOGEX"), std::string::npos);
    EXPECT_EQ(defines.at("IDD_PANEL"), paramBlockDesc.dlg_template) << "the block's rollout";
}

TEST_F(ResourceScript, HasEveryControlTheParameterBlockTiesToAParameter) {
    // This pins the total number of statements parsed from the template, so an added or dropped
    // control is noticed.
    ASSERT_EQ(controls.size(), 45u);
    for (int i = 0; i < paramBlockDesc.Count(); ++i) {
        const ParamDef& p = paramBlockDesc.ParamAt(i);
        std::vector<std::pair<int, std::string>> wanted;
        // A spinner needs an edit control at ctrlIDs[0] and a spinner control at ctrlIDs[1]. A
        // radio parameter needs every ctrlID to be an auto radio button. Other UI types add
        // nothing to check.
        if (p.uiType == TYPE_SPINNER) {
            wanted = {{p.ctrlIDs[0], "CustEdit"}, {p.ctrlIDs[1], "SpinnerControl"}};
        } else if (p.uiType == TYPE_RADIO) {
            for (const int id : p.ctrlIDs) {
                wanted.push_back({id, "AUTORADIOBUTTON"});
            }
        }
        for (const auto& [id, kind] : wanted) {
            const std::vector<Control> found = withId(id);
            ASSERT_EQ(found.size(), 1u) << p.int_name << ": control " << id;
            // For a CONTROL statement the kind is its window class; for any other statement it is
            // the statement word.
            const std::string got =
                found[0].statement == "CONTROL" ? found[0].className : found[0].statement;
            EXPECT_EQ(got, kind) << p.int_name << ": control " << id;
        }
    }
}

TEST_F(ResourceScript, HasTheThreeCommandsOfTheRollout) {
    const std::vector<Control> open = withId(IDC_OPEN_FILES);
    const std::vector<Control> reload = withId(IDC_RELOAD_FILES);
    const std::vector<Control> banner = withId(IDC_BANNER);
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(reload.size(), 1u);
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(open[0].statement, "PUSHBUTTON");
    // The text is compared with its quotes because the regex captures them.
    EXPECT_EQ(open[0].text, "\"Open files\"");
    EXPECT_EQ(reload[0].statement, "PUSHBUTTON");
    EXPECT_EQ(reload[0].text, "\"Reload files\"");
    EXPECT_EQ(banner[0].className, "Static");
    // For the banner, the text group captured the bare word IDB_BANNER rather than a quoted
    // string.
    EXPECT_EQ(banner[0].text, "IDB_BANNER") << "the banner shows bitmap 103";
    EXPECT_NE(script.find("IDB_BANNER BITMAP \"Banner.bmp\""), std::string::npos);
    EXPECT_NE(script.find("IDR_MANIFEST RT_MANIFEST \"Quiltra.manifest\""), std::string::npos);
}

} // namespace
