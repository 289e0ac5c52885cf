/*
 * Saves a graph of reference targets to a JSON scene file and loads it back. Saving numbers every
 * object reachable from the root, has each write its own data through JsonSave, stores references
 * as object numbers and marks each parameter block with an owner. It then replaces the file by way
 * of a temporary one. Loading checks the format, the version and every entry's shape, and that the
 * references form no loop and reach every object from object 0. It then makes each object, reads
 * its data through JsonLoad, checks each reference's kind and only then links them; a failure
 * before linking deletes every object made.
 */
#include "host/scenes/SceneFile.h"

#include "host/plugins/ClassDirectory.h"
#include "host/references/ReferenceKinds.h"
#include "ioapi.h"
#include "iparamb2.h"
#include "plugapi.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

using json = nlohmann::json;

namespace {

constexpr const char* kFormatName = "quiltra-scene";
// At most 4,194,304 objects are read from one file.
constexpr std::size_t kMaxObjects = 1u << 22;

// Writes go into the JSON value on top of the stack. BeginList and BeginItem push the new array or
// object, and EndItem and EndList pop it, so each Begin must be paired with its End.
class JsonSave : public ISave {
  public:
    explicit JsonSave(json& root) { stack.push_back(&root); }
    void WriteInt(const char* key, int v) override { (*stack.back())[key] = v; }
    void WriteFloat(const char* key, float v) override {
        (*stack.back())[key] = static_cast<double>(v);
    }
    void WriteString(const char* key, const char* v) override { (*stack.back())[key] = v; }
    void BeginList(const char* key) override {
        json& list = (*stack.back())[key] = json::array();
        stack.push_back(&list);
    }
    void BeginItem() override {
        json& list = *stack.back();
        list.push_back(json::object());
        stack.push_back(&list.back());
    }
    void EndItem() override { stack.pop_back(); }
    void EndList() override { stack.pop_back(); }

  private:
    std::vector<json*> stack;
};

class JsonLoad : public ILoad {
  public:
    explicit JsonLoad(const json& root) { stack.push_back(&root); }
    // Only integer JSON numbers that fit 32 bits are read: 3000000000 gives false and leaves v as
    // it was.
    bool ReadInt(const char* key, int& v) override {
        const json* value = field(key);
        if (!value || !value->is_number_integer()) {
            return false;
        }
        const auto wide = value->get<long long>();
        if (wide < INT32_MIN || wide > INT32_MAX) {
            return false;
        }
        v = static_cast<int>(wide);
        return true;
    }
    bool ReadFloat(const char* key, float& v) override {
        const json* value = field(key);
        if (!value || !value->is_number()) {
            return false;
        }
        const double wide = value->get<double>();
        // 3.4028234663852886e38 is the largest finite float, so a value such as 1e39 is refused
        // rather than turned into infinity.
        if (!std::isfinite(wide) || std::fabs(wide) > 3.4028234663852886e38) {
            return false;
        }
        v = static_cast<float>(wide);
        return true;
    }
    bool ReadString(const char* key, MSTR& v) override {
        const json* value = field(key);
        if (!value || !value->is_string()) {
            return false;
        }
        v = value->get<std::string>().c_str();
        return true;
    }
    // Returns -1 without pushing, so a failed open must not be followed by CloseList. Otherwise it
    // returns the item count, with the list on top of the stack.
    int OpenList(const char* key) override {
        const json* value = field(key);
        if (!value || !value->is_array()) {
            return -1;
        }
        stack.push_back(value);
        return static_cast<int>(value->size());
    }
    bool OpenItem(int i) override {
        const json& list = *stack.back();
        // An item that is missing or not an object is replaced by the shared empty object, which
        // is still pushed. CloseItem therefore always pairs with OpenItem, and reads inside such
        // an item find nothing.
        const json* item =
            (list.is_array() && i >= 0 && static_cast<std::size_t>(i) < list.size() &&
             list[static_cast<std::size_t>(i)].is_object())
                ? &list[static_cast<std::size_t>(i)]
                : &empty;
        stack.push_back(item);
        return item != &empty;
    }
    void CloseItem() override { stack.pop_back(); }
    void CloseList() override { stack.pop_back(); }
    void Warn(const std::string& text) override { warnings.push_back(text); }

    std::vector<std::string> warnings;

  private:
    // Null when the top of the stack is not an object, as with a list that has no item open.
    const json* field(const char* key) const {
        const json& current = *stack.back();
        if (!current.is_object()) {
            return nullptr;
        }
        const auto found = current.find(key);
        return found == current.end() ? nullptr : &*found;
    }

    std::vector<const json*> stack;
    const json empty = json::object();
};

json classOf(ReferenceTarget* target) {
    const Class_ID id = target->ClassID();
    return json::array({id.PartA(), id.PartB()});
}

// Numbers the objects reachable from root, each once, root first.
void collect(ReferenceTarget* target, std::map<ReferenceTarget*, int>& index,
             std::vector<ReferenceTarget*>& order) {
    // The index map stops a second visit, so a target shared by several makers is saved once.
    // Numbering is preorder, so a maker's number is below those of the objects first reached
    // through it.
    if (!target || index.count(target)) {
        return;
    }
    index[target] = static_cast<int>(order.size());
    order.push_back(target);
    for (int i = 0; i < target->NumRefs(); ++i) {
        collect(target->GetReference(i), index, order);
    }
}

bool writeWhole(const std::string& path, const std::string& text, std::string& error) {
    const std::string temporary = path + ".partial";
    {
        // The inner scope closes the stream before the rename. Flushing and then testing the
        // stream catches a failed write, after which the partial file is removed and the old file
        // is left as it was.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The scene reaches path only after it has been written in full under the temporary name.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

struct Entry {
    SClass_ID superClass = 0;
    Class_ID classId;
    // -1 when the file gives no owner.
    int owner = -1; // parameter blocks: the object whose descriptor describes them
    // One object number per reference slot, with -1 for an empty slot.
    std::vector<int> refs;
};

bool parseEntries(const json& objects, std::vector<Entry>& entries, std::string& error) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const json& o = objects[i];
        const std::string where = "object " + std::to_string(i) + ": ";
        // The class parts must be unsigned numbers, refs an array and data an object; owner may be
        // absent.
        if (!o.is_object() || !o.contains("superClass") || !o["superClass"].is_number_unsigned() ||
            !o.contains("class") || !o["class"].is_array() || o["class"].size() != 2 ||
            !o["class"][0].is_number_unsigned() || !o["class"][1].is_number_unsigned() ||
            !o.contains("refs") || !o["refs"].is_array() || !o.contains("data") ||
            !o["data"].is_object()) {
            error = where + "missing or malformed class, refs or data";
            return false;
        }
        Entry e;
        const auto part = [](const json& v) { return v.get<unsigned long long>(); };
        // Each ID part must fit 32 bits, so 4294967296 is refused.
        if (part(o["superClass"]) > 0xFFFFFFFFull || part(o["class"][0]) > 0xFFFFFFFFull ||
            part(o["class"][1]) > 0xFFFFFFFFull) {
            error = where + "class ID out of range";
            return false;
        }
        e.superClass = static_cast<SClass_ID>(part(o["superClass"]));
        e.classId = Class_ID(static_cast<ULONG>(part(o["class"][0])),
                             static_cast<ULONG>(part(o["class"][1])));
        if (o.contains("owner")) {
            if (!o["owner"].is_number_integer()) {
                error = where + "malformed owner";
                return false;
            }
            e.owner = o["owner"].get<int>();
        }
        for (const json& r : o["refs"]) {
            // A reference is kept only if it is null or names an existing object: with 3 objects,
            // 0 to 2 pass while 3 and -1 fail.
            if (r.is_null()) {
                e.refs.push_back(-1);
            } else if (r.is_number_integer() && r.get<long long>() >= 0 &&
                       r.get<long long>() < static_cast<long long>(objects.size())) {
                e.refs.push_back(r.get<int>());
            } else {
                error = where + "reference to no object";
                return false;
            }
        }
        entries.push_back(std::move(e));
    }
    return true;
}

// References must form no cycle, and every object must be reached from the root.
bool checkGraph(const std::vector<Entry>& entries, std::string& error) {
    std::vector<int> state(entries.size(), 0); // 0 unseen, 1 on the path, 2 done
    // Each path entry holds an object and the index of its next reference to follow. This explicit
    // stack keeps a file with a very deep chain from exhausting the call stack.
    std::vector<std::pair<int, std::size_t>> path{{0, 0}};
    state[0] = 1;
    while (!path.empty()) {
        auto& [node, next] = path.back();
        if (next == entries[node].refs.size()) {
            state[node] = 2;
            path.pop_back();
            continue;
        }
        const int target = entries[node].refs[next++];
        if (target < 0 || state[target] == 2) {
            continue;
        }
        // A target still on the path is an ancestor of node, so this reference closes a loop. With
        // 0→1→2→1, following 2's reference finds 1 on the path, and object 1 is reported.
        if (state[target] == 1) {
            error = "object " + std::to_string(target) + " references itself through others";
            return false;
        }
        state[target] = 1;
        path.push_back({target, 0});
    }
    // Object 0 is the root, so any object that no path from it reaches fails here.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (state[i] != 2) {
            error = "object " + std::to_string(i) + " is not reached from the root";
            return false;
        }
    }
    return true;
}

// What an object of the file is, as an error names it.
std::string kindOf(ReferenceTarget* target) {
    switch (target->SuperClassID()) {
    case TEXMAP_CLASS_ID:
        return "a texture map";
    case PARAMETER_BLOCK2_CLASS_ID:
        // The descriptor's internal name tells which block this is.
        return "the parameter block \"" + static_cast<IParamBlock2*>(target)->GetDesc()->int_name +
               "\"";
    case UVGEN_CLASS_ID:
        return "a coordinate generator";
    default:
        char text[64];
        std::snprintf(text, sizeof text, "an object of super class 0x%X",
                      static_cast<unsigned>(target->SuperClassID()));
        return text;
    }
}

// Whether reference r of maker may hold target, by what the host knows of
// the maker: the parameter block that its class's descriptor makes for that
// reference, a texture map in a block's map parameters, or what a host
// class says of its own references. Where nothing is known, any target may
// stand. Sets the kind that belongs there when it may not.
bool holdsItsKind(ReferenceTarget* maker, ClassDesc* makerClass, int r, ReferenceTarget* target,
                  std::string& belongs) {
    // A parameter block's references are its map parameters, so only a texture map may stand
    // there.
    if (maker->SuperClassID() == PARAMETER_BLOCK2_CLASS_ID) {
        belongs = "a texture map";
        return target->SuperClassID() == TEXMAP_CLASS_ID;
    }
    for (int i = 0; makerClass && i < makerClass->NumParamBlockDescs(); ++i) {
        ParamBlockDesc2* pbd = makerClass->GetParamBlockDesc(i);
        // For an auto-constructed block at reference r, the target must be a block of that very
        // descriptor. A block made by another descriptor, or a texture map, is refused.
        if (pbd && (pbd->flags & P_AUTO_CONSTRUCT) && pbd->ref_no == r) {
            belongs = "its parameter block \"" + pbd->int_name + "\"";
            return target->SuperClassID() == PARAMETER_BLOCK2_CLASS_ID &&
                   static_cast<IParamBlock2*>(target)->GetDesc() == pbd;
        }
    }
    if (auto* kinds = static_cast<ReferenceKinds*>(maker->GetInterface(I_REFERENCE_KINDS))) {
        const ReferenceKinds::Kind kind = kinds->KindOfReference(r);
        belongs = kind.name;
        // A superClass of 0 marks a reference number the class does not have, so any target there
        // is refused.
        return kind.superClass != 0 && target->SuperClassID() == kind.superClass;
    }
    return true;
}

void discard(std::vector<ReferenceTarget*>& made) {
    for (ReferenceTarget* target : made) {
        if (target) {
            // Nothing is linked yet when this runs, so each object is deleted on its own.
            target->DeleteMe();
        }
    }
}

} // namespace

bool SaveScene(const std::string& path, ReferenceTarget* root, std::string& error) {
    if (!root) {
        error = "nothing to save";
        return false;
    }
    std::map<ReferenceTarget*, int> index;
    std::vector<ReferenceTarget*> order;
    // The root gets index 0, which LoadScene requires.
    collect(root, index, order);

    json objects = json::array();
    for (ReferenceTarget* target : order) {
        json o;
        o["superClass"] = target->SuperClassID();
        o["class"] = classOf(target);
        json data = json::object();
        JsonSave save(data);
        if (target->Save(&save) != IO_OK) {
            error = "an object could not be saved";
            return false;
        }
        o["data"] = data;
        json refs = json::array();
        for (int i = 0; i < target->NumRefs(); ++i) {
            ReferenceTarget* ref = target->GetReference(i);
            // Every non-null reference was visited by collect, so index already holds it.
            refs.push_back(ref ? json(index[ref]) : json(nullptr));
        }
        o["refs"] = refs;
        objects.push_back(o);
    }
    // A parameter block is read through its owner's class descriptor.
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (const json& r : objects[i]["refs"]) {
            // The first object in number order that references a block becomes its owner, so
            // LoadScene can find the block's descriptor through that object's class.
            if (!r.is_null() && order[r.get<int>()]->SuperClassID() == PARAMETER_BLOCK2_CLASS_ID &&
                !objects[r.get<std::size_t>()].contains("owner")) {
                objects[r.get<std::size_t>()]["owner"] = i;
            }
        }
    }
    json scene;
    scene["format"] = kFormatName;
    scene["version"] = kSceneFormatVersion;
    scene["root"] = 0;
    scene["objects"] = objects;
    // Nothing is written when an object's Save fails, because writing starts only after every
    // object has been serialized.
    return writeWhole(path, scene.dump(1), error);
}

ReferenceTarget* LoadScene(const std::string& path, std::string& error,
                           std::vector<std::string>* warnings) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Without exceptions, bad input is marked as discarded instead of throwing, so truncated text
    // becomes an error message.
    const json scene = json::parse(text.str(), nullptr, false);
    if (scene.is_discarded() || !scene.is_object()) {
        error = path + " is not a scene file (truncated or not JSON)";
        return nullptr;
    }
    if (!scene.contains("format") || scene["format"] != kFormatName) {
        error = path + " is not a scene file";
        return nullptr;
    }
    // The version must match exactly, so older and newer files are both refused.
    if (!scene.contains("version") || !scene["version"].is_number_integer() ||
        scene["version"].get<long long>() != kSceneFormatVersion) {
        error = path + " has scene format version " +
                (scene.contains("version") ? scene["version"].dump() : std::string("(none)")) +
                "; this host reads version " + std::to_string(kSceneFormatVersion);
        return nullptr;
    }
    const json& objects = scene.contains("objects") ? scene["objects"] : json();
    // The root must be object 0, the number SaveScene gives it.
    if (!objects.is_array() || objects.empty() || objects.size() > kMaxObjects ||
        !scene.contains("root") || scene["root"] != 0) {
        error = path + ": the scene's object list is missing or malformed";
        return nullptr;
    }
    std::vector<Entry> entries;
    // The graph is checked before anything is made, so a file with a loop or an unreachable object
    // creates no object at all.
    if (!parseEntries(objects, entries, error) || !checkGraph(entries, error)) {
        error = path + ": " + error;
        return nullptr;
    }

    // Make every object and read its data; nothing is linked until all are read.
    std::vector<ReferenceTarget*> made(entries.size(), nullptr);
    std::vector<ClassDesc*> makerClasses(entries.size(), nullptr);
    std::vector<std::string> told;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const std::string where = path + ": object " + std::to_string(i) + ": ";
        ReferenceTarget* target = nullptr;
        if (e.superClass == PARAMETER_BLOCK2_CLASS_ID) {
            int block = -1;
            const json& data = objects[i]["data"];
            if (data.contains("block") && data["block"].is_number_integer()) {
                block = data["block"].get<int>();
            }
            // The block's descriptor comes from its owner's class. A missing or out-of-range
            // owner, an unknown owner class or an unknown block ID each leave target null.
            ClassDesc* ownerClass =
                e.owner >= 0 && static_cast<std::size_t>(e.owner) < entries.size()
                    ? FindClassDesc(entries[e.owner].superClass, entries[e.owner].classId)
                    : nullptr;
            ParamBlockDesc2* pbd =
                ownerClass ? ownerClass->GetParamBlockDescByID(static_cast<short>(block)) : nullptr;
            // The block is made with no owner object; its maker takes it up in the linking pass
            // below.
            target = pbd ? CreateParameterBlock2(pbd, nullptr) : nullptr;
            if (!target) {
                error = where + "a parameter block no class describes";
            }
        } else if (ClassDesc* cd = FindClassDesc(e.superClass, e.classId)) {
            makerClasses[i] = cd;
            // TRUE tells the class the object is being made for loading.
            target = static_cast<ReferenceTarget*>(cd->Create(TRUE));
            if (!target) {
                error = where + "could not be created";
            }
        } else {
            error = where + "of a class this host does not know";
        }
        made[i] = target;
        // discard deletes every object made so far; later slots are still null.
        if (!target) {
            discard(made);
            return nullptr;
        }
        JsonLoad load(objects[i]["data"]);
        if (target->Load(&load) != IO_OK) {
            error = where + "damaged data";
            discard(made);
            return nullptr;
        }
        // Warnings are held until the whole scene has loaded, so a failed load reports only its
        // error.
        for (const std::string& text : load.warnings) {
            told.push_back("object " + std::to_string(i) + ": " + text);
        }
    }

    // Every reference names an object of the kind its maker holds there: a
    // wrong one would be taken for what it is not.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t r = 0; r < entries[i].refs.size(); ++r) {
            const int target = entries[i].refs[r];
            std::string belongs;
            // Every kind is checked before any reference is set, so a refusal leaves discard only
            // unlinked objects to delete.
            if (target >= 0 && !holdsItsKind(made[i], makerClasses[i], static_cast<int>(r),
                                             made[target], belongs)) {
                error = path + ": object " + std::to_string(i) + ", reference " +
                        std::to_string(r) + ", names object " + std::to_string(target) + " (" +
                        kindOf(made[target]) + ") where " + belongs + " belongs";
                discard(made);
                return nullptr;
            }
        }
    }

    // Restore the references, children first, so that an object that
    // replaces one of its own (a block made at creation) takes the loaded one.
    for (std::size_t i = entries.size(); i-- > 0;) {
        // The outer loop runs in reverse number order. With SaveScene's preorder numbering, every
        // object is linked to its own references before its maker links to it.
        for (std::size_t r = 0; r < entries[i].refs.size(); ++r) {
            const int target = entries[i].refs[r];
            made[i]->ReplaceReference(static_cast<int>(r), target >= 0 ? made[target] : nullptr);
        }
    }
    for (const std::string& text : told) {
        if (warnings) {
            warnings->push_back(text);
        } else {
            std::fprintf(stderr, "%s: warning: %s\n", path.c_str(), text.c_str());
        }
    }
    // Object 0 is the root; every other object is reached from it through the references just set.
    return made[0];
}
