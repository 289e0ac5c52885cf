/*
 * Builds a parameter block descriptor from the variable argument list its constructor receives,
 * checking each part as it reads it; anything malformed prints a message naming the block and
 * parameter and aborts the process. The list holds an optional reference number and dialog
 * settings, chosen by the block flags, then one stanza per parameter (ID, name, type, table size
 * for tables, flags, local name and tags up to end) and a final end. The finished descriptor
 * registers with its class descriptor, answers ID and index lookups, and holds the user dialog
 * procedure.
 */
#include "host/paramblocks/ParamTypes.h"
#include "iparamb2.h"
#include "iparamm2.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Any other bit in the flags fails the descriptor.
constexpr int kKnownBlockFlags = P_AUTO_CONSTRUCT | P_AUTO_UI;
constexpr int kKnownParamFlags = P_ANIMATABLE | P_VARIABLE_SIZE;
// A list without its closing end runs on into whatever follows it; these
// bounds turn that into a clear failure instead of a long walk.
constexpr int kMaxParams = 512;
constexpr int kMaxTagsPerParam = 32;
constexpr int kMaxRadioButtons = 64;

// Reads the argument list and reports the first thing wrong with it.
class ListReader {
  public:
    // Holds the caller's va_list by reference, so each read moves the constructor's own list on.
    ListReader(const char* blockName, va_list& list) : block(blockName), args(list) {}

    int nextInt() { return va_arg(args, int); }
    // Float arguments arrive promoted to double through the ellipsis, so they must be read as
    // double.
    float nextFloat() { return static_cast<float>(va_arg(args, double)); }
    const char* nextString() { return va_arg(args, const char*); }
    void* nextPointer() { return va_arg(args, void*); }

    // Never returns: the message goes to stderr, which is flushed before abort ends the process.
    [[noreturn]] void fail(const std::string& what, const ParamDef* param = nullptr) {
        std::ostringstream message;
        message << "malformed parameter block descriptor \"" << block << "\"";
        if (param) {
            message << ", parameter " << param->ID << " (\"" << param->int_name << "\")";
        }
        message << ": " << what;
        std::fprintf(stderr, "%s\n", message.str().c_str());
        std::fflush(stderr);
        std::abort();
    }

  private:
    const char* block;
    va_list& args;
};

// The types the host's blocks keep.
bool isKnownType(int type) {
    return type == TYPE_FLOAT || type == TYPE_INT || isStringType(type) || isTexmapType(type);
}

// Reads the one argument whose type follows the parameter's type; a null string becomes empty, and
// map parameters fail.
void readDefault(ListReader& in, ParamDef& p) {
    switch (p.type) {
    case TYPE_FLOAT:
        p.defaultFloat = in.nextFloat();
        break;
    case TYPE_INT:
        p.defaultInt = in.nextInt();
        break;
    case TYPE_STRING:
    case TYPE_FILENAME: {
        const char* s = in.nextString();
        p.defaultString = s ? s : "";
        break;
    }
    default:
        in.fail("p_default is not allowed for a map parameter", &p);
    }
    p.hasDefault = true;
}

// Reads the low then the high end; the negated float test also fails a NaN end, while an equal low
// and high pass.
void readRange(ListReader& in, ParamDef& p) {
    if (p.type == TYPE_FLOAT) {
        p.rangeLowFloat = in.nextFloat();
        p.rangeHighFloat = in.nextFloat();
        if (!(p.rangeLowFloat <= p.rangeHighFloat)) {
            in.fail("p_range runs backwards", &p);
        }
    } else if (p.type == TYPE_INT) {
        p.rangeLowInt = in.nextInt();
        p.rangeHighInt = in.nextInt();
        if (p.rangeLowInt > p.rangeHighInt) {
            in.fail("p_range runs backwards", &p);
        }
    } else {
        in.fail("p_range is only for float and integer parameters", &p);
    }
    p.hasRange = true;
}

// A spinner reads an edit type that must fit the parameter type, two control IDs and a step; radio
// buttons read a count from 1 to 64 and that many control IDs.
void readUi(ListReader& in, ParamDef& p) {
    p.uiType = in.nextInt();
    if (p.uiType == TYPE_SPINNER) {
        p.editType = in.nextInt();
        const bool fits =
            (p.type == TYPE_FLOAT && p.editType == EDITTYPE_FLOAT) ||
            (p.type == TYPE_INT && (p.editType == EDITTYPE_INT || p.editType == EDITTYPE_POS_INT));
        if (!fits) {
            in.fail("spinner edit type does not fit the parameter type", &p);
        }
        p.ctrlIDs.push_back(in.nextInt());
        p.ctrlIDs.push_back(in.nextInt());
        p.scale = in.nextFloat();
        if (!(p.scale > 0.0f) && p.scale != SPIN_AUTOSCALE) {
            in.fail("spinner step must be positive or SPIN_AUTOSCALE", &p);
        }
    } else if (p.uiType == TYPE_RADIO) {
        if (p.type != TYPE_INT) {
            in.fail("radio buttons are only for integer parameters", &p);
        }
        const int count = in.nextInt();
        if (count < 1 || count > kMaxRadioButtons) {
            in.fail("radio button count out of range", &p);
        }
        for (int i = 0; i < count; ++i) {
            p.ctrlIDs.push_back(in.nextInt());
        }
    } else {
        in.fail("unknown p_ui control type " + std::to_string(p.uiType), &p);
    }
}

// Checked once all tags are read, so their order does not matter. A radio range must run from 0 to
// one less than the button count: three buttons need 0 to 2.
void checkParam(ListReader& in, const ParamDef& p) {
    if (p.hasDefault && p.hasRange) {
        const bool inside =
            p.type == TYPE_FLOAT
                ? (p.defaultFloat >= p.rangeLowFloat && p.defaultFloat <= p.rangeHighFloat)
                : (p.defaultInt >= p.rangeLowInt && p.defaultInt <= p.rangeHighInt);
        if (!inside) {
            in.fail("p_default lies outside p_range", &p);
        }
    }
    if (p.uiType == TYPE_RADIO && p.hasRange &&
        (p.rangeLowInt != 0 || p.rangeHighInt != static_cast<int>(p.ctrlIDs.size()) - 1)) {
        in.fail("p_range does not match the number of radio buttons", &p);
    }
}

} // namespace

// The ID of -1 marks a definition in no descriptor, the one GetParamDef returns for unknown IDs.
ParamDef::ParamDef()
    : ID(-1), type(TYPE_FLOAT), flags(0), local_name(0), tab_size(0), hasDefault(false),
      defaultFloat(0.0f), defaultInt(0), hasRange(false), rangeLowFloat(0.0f), rangeHighFloat(0.0f),
      rangeLowInt(0), rangeHighInt(0), uiType(0), editType(0), scale(0.0f) {}

// Reads the block header in flag order: the reference number with P_AUTO_CONSTRUCT, then five
// dialog values with P_AUTO_UI.
ParamBlockDesc2::ParamBlockDesc2(BlockID id, const MCHAR* name, StringResID localName,
                                 ClassDesc2* owner, int blockFlags, ...)
    : ID(id), int_name(name ? name : ""), local_name(localName), cd(owner),
      flags(static_cast<USHORT>(blockFlags)), ref_no(-1), dlg_template(0), title(0), test_flags(0),
      rollup_flags(0), dlgProc(nullptr) {
    va_list list;
    va_start(list, blockFlags);
    ListReader in(int_name.c_str(), list);

    if (int_name.empty()) {
        in.fail("the block has no internal name");
    }
    if (blockFlags & ~kKnownBlockFlags) {
        in.fail("unknown block flags");
    }
    if (flags & P_AUTO_CONSTRUCT) {
        ref_no = in.nextInt();
        if (ref_no < 0) {
            in.fail("P_AUTO_CONSTRUCT needs a reference number of 0 or more");
        }
    }
    if (flags & P_AUTO_UI) {
        dlg_template = in.nextInt();
        title = in.nextInt();
        test_flags = in.nextInt();
        rollup_flags = in.nextInt();
        dlgProc = static_cast<ParamMap2UserDlgProc*>(in.nextPointer());
    }

    // Each pass reads one parameter stanza; an end where an ID belongs closes the list.
    for (int next = in.nextInt(); next != end; next = in.nextInt()) {
        if (Count() == kMaxParams) {
            in.fail("more than " + std::to_string(kMaxParams) +
                    " parameters: is the closing end missing?");
        }
        if (next < 0 || next > 0x7FFF) {
            in.fail("expected a parameter ID or the closing end, found " + std::to_string(next));
        }
        ParamDef p;
        p.ID = static_cast<ParamID>(next);
        const char* paramName = in.nextString();
        p.int_name = paramName ? paramName : "";
        if (p.int_name.empty()) {
            in.fail("parameter " + std::to_string(next) + " has no internal name");
        }
        // IDtoIndex sees only earlier parameters, since this one is not yet added.
        if (IDtoIndex(p.ID) >= 0) {
            in.fail("the ID is used twice", &p);
        }
        p.type = in.nextInt();
        if (!isKnownType(p.type)) {
            in.fail("unknown type " + std::to_string(p.type), &p);
        }
        // Only tables carry a size argument, read before the flags.
        if (isTableType(p.type)) {
            p.tab_size = in.nextInt();
            if (p.tab_size < 0) {
                in.fail("negative table size", &p);
            }
        }
        p.flags = in.nextInt();
        if (p.flags & ~kKnownParamFlags) {
            in.fail("unknown parameter flags", &p);
        }
        if ((p.flags & P_ANIMATABLE) && p.type != TYPE_FLOAT && p.type != TYPE_INT) {
            in.fail("only float and integer parameters can be animatable", &p);
        }
        if ((p.flags & P_VARIABLE_SIZE) && !isTableType(p.type)) {
            in.fail("P_VARIABLE_SIZE is only for tables", &p);
        }
        p.local_name = in.nextInt();

        int tags = 0;
        // Each tag's handler reads its own arguments, so an unknown tag cannot be skipped and
        // fails.
        for (int tag = in.nextInt(); tag != end; tag = in.nextInt()) {
            if (++tags > kMaxTagsPerParam) {
                in.fail("too many tags: is the stanza's end missing?", &p);
            }
            switch (tag) {
            case p_default:
                readDefault(in, p);
                break;
            case p_range:
                readRange(in, p);
                break;
            case p_ui:
                readUi(in, p);
                break;
            default:
                in.fail("unknown tag " + std::to_string(tag), &p);
            }
        }
        checkParam(in, p);
        // The entries of a table are the block's last references, so that a
        // table can grow and shrink without moving another map's reference.
        if (isTexmapType(p.type) &&
            std::any_of(paramdefs.begin(), paramdefs.end(),
                        [](const ParamDef& d) { return isTableType(d.type); })) {
            in.fail("a table must be the block's last map parameter", &p);
        }
        paramdefs.push_back(std::move(p));
    }
    va_end(list);

    // Registered only after a complete list; the destructor unregisters it.
    if (cd) {
        cd->AddParamBlockDesc(this);
    }
}

ParamBlockDesc2::~ParamBlockDesc2() {
    if (cd) {
        cd->RemoveParamBlockDesc(this);
    }
}

ParamID ParamBlockDesc2::IndextoID(int index) const {
    return index >= 0 && index < Count() ? paramdefs[index].ID : ParamID(-1);
}

// Linear search in parameter order; -1 for an unknown ID.
int ParamBlockDesc2::IDtoIndex(ParamID id) const {
    for (int i = 0; i < Count(); ++i) {
        if (paramdefs[i].ID == id) {
            return i;
        }
    }
    return -1;
}

// An unknown ID gives a shared default definition whose ID is -1, not an error.
const ParamDef& ParamBlockDesc2::GetParamDef(ParamID id) const {
    static const ParamDef none;
    const int index = IDtoIndex(id);
    return index >= 0 ? paramdefs[index] : none;
}

// Also hands the procedure to the class's newest parameter map for this descriptor, if there is
// one.
void ParamBlockDesc2::SetUserDlgProc(MapID, ParamMap2UserDlgProc* proc) {
    dlgProc = proc;
    if (IParamMap2* map = cd ? cd->NewestParamMap(this) : nullptr) {
        map->SetUserDlgProc(proc);
    }
}

// Clears only the procedure it is given, so a newer one survives.
void ParamBlockDesc2::ForgetUserDlgProc(const ParamMap2UserDlgProc* proc) {
    if (dlgProc == proc) {
        dlgProc = nullptr;
    }
}

ParamMap2UserDlgProc* ParamBlockDesc2::GetUserDlgProc(MapID) const {
    return dlgProc;
}
