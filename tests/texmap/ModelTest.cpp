// Long random sequences of host operations on a few maps, checked after
// every step against a plain model of what each map's table and values
// should be. A failing sequence is cut down to the fewest operations that
// still fail, and printed with its seed.
#include "host/bitmaps/BitmapTexture.h"
#include "host/maps/Animate.h"
#include "host/scenes/SceneFile.h"
#include "host/windows/FileDialog.h"
#include "imtl.h"
#include "iparamm2.h"
#include "resources/ResourceIds.h"
#include "shading/Generator.h"
#include "shading/SeedHash.h"
#include "stdmat.h"
#include "tests/shading/Transcription.h"
#include "tests/texmap/CountingAllocator.h"
#include "tests/texmap/TexmapFixtures.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <windows.h>

namespace {

// Every sub-map of the run registers itself while it lives, in the order
// they were made (so that a seed always picks the same ones), and no step
// can give out one that was freed without the check seeing it.
std::vector<Texmap*>& liveSubMaps() {
    static std::vector<Texmap*> live;
    return live;
}

// Bitmap textures made by "Open files" and by loading: the model knows them
// only from the tables; AddressSanitizer watches their memory.
std::vector<Texmap*>& knownBitmaps() {
    static std::vector<Texmap*> known;
    return known;
}

// The maps of this class of the run, held by the model, and those that only
// tables hold (clones and loaded copies of nested maps).
std::vector<Texmap*>& knownMaps() {
    static std::vector<Texmap*> known;
    return known;
}

bool isLive(Texmap* t) {
    return std::find(liveSubMaps().begin(), liveSubMaps().end(), t) != liveSubMaps().end() ||
           std::find(knownBitmaps().begin(), knownBitmaps().end(), t) != knownBitmaps().end() ||
           std::find(knownMaps().begin(), knownMaps().end(), t) != knownMaps().end();
}

bool isMapOfThisClass(Texmap* t) {
    return t && t->ClassID() == QUILTRA_CLASS_ID;
}

// Whether target is from, or is reached from it through the tables and
// copies of maps of this class.
bool reaches(Texmap* from, Quiltra* target) {
    if (from == target) {
        return true;
    }
    if (!isMapOfThisClass(from)) {
        return false;
    }
    auto* map = static_cast<Quiltra*>(from);
    IParamBlock2* block = map->GetParamBlock(0);
    for (int i = 0; block && i < block->Count(submaps); ++i) {
        Texmap* entry = nullptr;
        Interval any = FOREVER;
        block->GetValue(submaps, 0, entry, any, i);
        if (reaches(entry, target)) {
            return true;
        }
    }
    for (int i = 0; i < map->NumSubTexmaps(); ++i) {
        if (reaches(map->GetSubTexmap(i), target)) {
            return true;
        }
    }
    return false;
}

// What holds a map as the material editor's slot holds it, so that a map
// put into another's table lives on when that one goes.
class Holder : public ReferenceMaker {
  public:
    explicit Holder(Quiltra* map) { ReplaceReference(0, map); }
    SClass_ID SuperClassID() override { return 0x7E57; }
    Class_ID ClassID() override { return Class_ID(0x7E57, 0x401D); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
};

// Sub-maps that no map referenced any more when a run ended.
int orphansLeft = 0;

thread_local Texmap* lastShaded = nullptr;

class TrackedMap : public RecordingMap {
  public:
    explicit TrackedMap(AColor c = AColor(0.5f, 0.5f, 0.5f, 1.0f)) : RecordingMap(c) {
        liveSubMaps().push_back(this);
    }
    ~TrackedMap() override {
        liveSubMaps().erase(std::find(liveSubMaps().begin(), liveSubMaps().end(), this));
    }
    static Class_ID classId() { return Class_ID(0x7E57, 0x30DE1); }
    Class_ID ClassID() override { return classId(); }
    AColor EvalColor(ShadeContext& sc) override {
        lastShaded = this;
        return RecordingMap::EvalColor(sc);
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* clone = new (std::nothrow) TrackedMap(color);
        if (!clone) {
            return nullptr;
        }
        *static_cast<MtlBase*>(clone) = *this;
        BaseClone(this, clone, remap);
        return clone;
    }
};

class TrackedMapDesc : public RecordingMapDesc {
  public:
    void* Create(BOOL) override { return new TrackedMap(); }
    Class_ID ClassID() override { return TrackedMap::classId(); }
};

class KeySample : public ShadeContext {
  public:
    explicit KeySample(int key) : face(key) { mtlNum = key; }
    INode* Node() override { return nullptr; }
    int FaceNumber() override { return face; }
    int face;
};

enum class Step {
    CreateMap,
    DeleteMap,
    DeleteMapThroughDeleteThis,
    AppendNew,
    AppendEmpty,
    AppendShared,
    SetEntry,
    DeleteEntries,
    DeleteSubMap,
    DeleteSubMapThroughDeleteThis,
    AppendMap,
    SetSubTexmap,
    OpenRollout,
    CloseRollout,
    ClickRollout,
    Update,
    UpdateWithoutMemory,
    Clone,
    Reset,
    SetValue,
    SetFilteringAndBlur,
    Animate,
    RenderBracket,
    Evaluate,
    SaveAndLoad,
    OpenFiles,
    ReloadFiles,
    Count
};

const char* const kStepNames[] = {
    "create map",
    "delete map",
    "delete map through DeleteThis",
    "append new",
    "append empty",
    "append shared",
    "set entry",
    "delete entries",
    "delete sub-map",
    "delete sub-map through DeleteThis",
    "append a map of this class",
    "set a sub-map slot",
    "open the rollout",
    "close a rollout",
    "click a rollout's buttons",
    "update",
    "update without memory for the copy",
    "clone",
    "reset",
    "set value",
    "set filtering and blur",
    "animate",
    "render begin/end",
    "evaluate",
    "save and load",
    "open files",
    "reload files",
};
static_assert(std::size(kStepNames) == static_cast<std::size_t>(Step::Count),
              "a name for every step");

struct Operation {
    Step step;
    std::uint32_t a, b, c;
};

std::string describe(const Operation& op) {
    std::ostringstream text;
    text << kStepNames[static_cast<int>(op.step)] << " (" << op.a << ", " << op.b << ", " << op.c
         << ")";
    return text.str();
}

// The colour parameters and their ranges; the model knows their values
// while they are not animated.
struct FloatParam {
    ParamID id;
    float low, high;
};
const FloatParam kFloatParams[] = {
    {all_gamma, 0.0f, 100.0f}, {all_hue, -360.0f, 360.0f}, {all_sat, 0.0f, 10000.0f},
    {rnd_gamma, 0.0f, 100.0f}, {rnd_hue, 0.0f, 360.0f},    {rnd_sat, 0.0f, 10000.0f},
    {occ_gamma, 0.0f, 100.0f}, {occ_hue, 0.0f, 100.0f},    {occ_sat, 0.0f, 100.0f},
};

struct ModelMap {
    explicit ModelMap(Quiltra* m) : map(m), holder(std::make_shared<Holder>(m)) {
        knownMaps().push_back(m);
    }

    Quiltra* map;
    std::shared_ptr<Holder> holder;
    std::vector<Texmap*> table;
    float values[9] = {1.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 50.0f, 50.0f, 50.0f};
    int rndBy = 0;
    int seed = 12345;
    int filtering = 0;
    float blur = 1.0f;
    // What the map last pushed to its bitmaps; a new map has pushed nothing,
    // so its first update pushes.
    int pushedFiltering = -1;
    float pushedBlur = -1.0f;
    bool animated = false;
    bool rendering = false;
};

// An open rollout, and the map it was opened for while that lives.
struct OpenRolloutOf {
    ParamDlg* dialog;
    Quiltra* map;
};

class Run {
  public:
    ~Run() {
        for (const OpenRolloutOf& open : rollouts) {
            open.dialog->DeleteThis();
        }
        for (ModelMap& m : maps) {
            m.map->DeleteMe();
        }
        DestroyWindow(editor);
        orphansLeft += static_cast<int>(liveSubMaps().size());
        while (!liveSubMaps().empty()) {
            liveSubMaps().back()->DeleteMe();
        }
        AnimateOff();
    }

    // Empty while the map agrees with the model; else what went wrong.
    std::string apply(const Operation& op) {
        switch (op.step) {
        case Step::CreateMap:
            if (maps.size() < 4) {
                maps.push_back(ModelMap(newMap()));
            }
            break;
        case Step::DeleteMap:
        case Step::DeleteMapThroughDeleteThis:
            if (ModelMap* m = pick(op.a)) {
                Quiltra* doomed = m->map;
                if (op.step == Step::DeleteMap) {
                    doomed->DeleteMe();
                } else {
                    doomed->DeleteThis();
                }
                maps.erase(maps.begin() + (m - maps.data()));
                forgetDeleted(doomed);
            }
            break;
        case Step::AppendNew:
            // Red runs from -0.2 to 0.8: a channel below zero meets the gamma
            // step. Only a named sub-map is a reference the map reports.
            if (ModelMap* m = pick(op.a)) {
                auto* subMap =
                    new TrackedMap(AColor((op.b % 11) / 10.0f - 0.2f, (op.c % 7) / 6.0f, 0.3f, 1));
                subMap->SetName(op.c % 2 == 0 ? "tile" : "");
                append(*m, subMap);
            }
            break;
        case Step::AppendEmpty:
            if (ModelMap* m = pick(op.a)) {
                append(*m, nullptr);
            }
            break;
        case Step::AppendShared:
            if (ModelMap* m = pick(op.a); m && !liveSubMaps().empty()) {
                append(*m, nth(liveSubMaps(), op.b));
            }
            break;
        case Step::SetEntry:
            if (ModelMap* m = pick(op.a); m && !m->table.empty()) {
                const int i = static_cast<int>(op.b % m->table.size());
                Texmap* entry =
                    op.c % 3 == 0 ? nullptr : new TrackedMap(AColor(0.9f, 0.1f, 0.4f, 1));
                m->map->GetParamBlock(0)->SetValue(submaps, 0, entry, i);
                m->table[i] = entry;
            }
            break;
        case Step::DeleteEntries:
            if (ModelMap* m = pick(op.a); m && !m->table.empty()) {
                const int start = static_cast<int>(op.b % m->table.size());
                const int num = 1 + static_cast<int>(op.c % 3);
                m->map->GetParamBlock(0)->Delete(submaps, start, num);
                m->table.erase(m->table.begin() + start,
                               m->table.begin() + std::min<int>(start + num, m->table.size()));
            }
            break;
        case Step::DeleteSubMap:
        case Step::DeleteSubMapThroughDeleteThis:
            if (!liveSubMaps().empty()) {
                Texmap* doomed = nth(liveSubMaps(), op.a);
                if (op.step == Step::DeleteSubMap) {
                    doomed->DeleteMe();
                } else {
                    doomed->DeleteThis();
                }
                for (ModelMap& m : maps) {
                    std::replace(m.table.begin(), m.table.end(), doomed,
                                 static_cast<Texmap*>(nullptr));
                }
            }
            break;
        case Step::AppendMap:
            // Into its own table, or another's: refused where it would hold itself.
            if (ModelMap* m = pick(op.a)) {
                Quiltra* nested = pick(op.b)->map;
                const bool loop = reaches(nested, m->map);
                Texmap* entry = nested;
                m->map->GetParamBlock(0)->Append(submaps, 1, &entry);
                if (!loop) {
                    m->table.push_back(nested);
                }
            }
            break;
        case Step::SetSubTexmap:
            if (ModelMap* m = pick(op.a); m && m->map->NumSubTexmaps() > 0) {
                return setSubTexmap(*m, static_cast<int>(op.b % m->map->NumSubTexmaps()), op.c);
            }
            break;
        case Step::OpenRollout:
            if (ModelMap* m = pick(op.a); m && rollouts.size() < 3) {
                ParamDlg* dialog = m->map->CreateParamDlg(editor, nullptr);
                if (!dialog) {
                    return "the map gave no rollout";
                }
                rollouts.push_back({dialog, m->map});
            }
            break;
        case Step::CloseRollout:
            if (!rollouts.empty()) {
                const std::size_t k = op.a % rollouts.size();
                rollouts[k].dialog->DeleteThis();
                rollouts.erase(rollouts.begin() + static_cast<long>(k));
            }
            break;
        case Step::ClickRollout:
            if (!rollouts.empty()) {
                return click(rollouts[op.a % rollouts.size()]);
            }
            break;
        case Step::Update:
            if (ModelMap* m = pick(op.a)) {
                return update(*m, static_cast<TimeValue>(op.b % 4) * 40);
            }
            break;
        case Step::UpdateWithoutMemory:
            if (ModelMap* m = pick(op.a)) {
                return updateWithoutMemory(*m, static_cast<TimeValue>(op.b % 4) * 40);
            }
            break;
        case Step::Clone:
            if (ModelMap* m = pick(op.a); m && maps.size() < 4) {
                RemapDir remap;
                ModelMap copy(static_cast<Quiltra*>(remap.CloneRef(m->map)));
                copy.table = m->table;
                std::copy(std::begin(m->values), std::end(m->values), std::begin(copy.values));
                copy.rndBy = m->rndBy;
                copy.seed = m->seed;
                copy.filtering = m->filtering;
                copy.blur = m->blur;
                copy.animated = m->animated;
                copy.rendering = false;
                copy.pushedFiltering = -1;
                copy.pushedBlur = -1.0f;
                for (Texmap*& entry : copy.table) {
                    entry = entry ? static_cast<Texmap*>(remap.FindMapping(entry)) : nullptr;
                }
                // The clones of bitmap textures, the table's and those of the
                // map's own copy of it, are known from here on.
                for (int i = 0; i < m->map->shading.subMapCount; ++i) {
                    knowClone(remap, m->map->shading.subMaps[i]);
                }
                for (Texmap* entry : m->table) {
                    knowClone(remap, entry);
                }
                maps.push_back(copy);
            }
            break;
        case Step::Reset:
            if (ModelMap* m = pick(op.a)) {
                m->map->Reset();
                // Keys are not the reset's business: an animated value stays so.
                ModelMap reset(m->map);
                reset.rendering = m->rendering;
                reset.animated = m->animated;
                reset.pushedFiltering = m->pushedFiltering;
                reset.pushedBlur = m->pushedBlur;
                *m = reset;
            }
            break;
        case Step::SetValue:
            if (ModelMap* m = pick(op.a)) {
                setValue(*m, op.b, op.c);
            }
            break;
        case Step::SetFilteringAndBlur:
            if (ModelMap* m = pick(op.a)) {
                m->filtering = static_cast<int>(op.b % 3);
                m->blur = 0.01f + static_cast<float>(op.c % 4) * 0.5f;
                m->map->GetParamBlock(0)->SetValue(filtering, 0, m->filtering);
                m->map->GetParamBlock(0)->SetValue(blur, 0, m->blur);
            }
            break;
        case Step::Animate:
            if (ModelMap* m = pick(op.a)) {
                const FloatParam& p = kFloatParams[op.b % 9];
                AnimateOn();
                m->map->GetParamBlock(0)->SetValue(p.id, 0, p.low);
                m->map->GetParamBlock(0)->SetValue(p.id, 80, p.high * ((op.c % 5) / 4.0f));
                AnimateOff();
                m->animated = true;
            }
            break;
        case Step::RenderBracket:
            if (ModelMap* m = pick(op.a)) {
                if (m->rendering) {
                    m->map->RenderEnd(0);
                } else {
                    m->map->RenderBegin(0, 0);
                }
                m->rendering = !m->rendering;
            }
            break;
        case Step::Evaluate:
            if (ModelMap* m = pick(op.a)) {
                return evaluate(*m, static_cast<int>(op.b % 1000));
            }
            break;
        case Step::SaveAndLoad:
            if (ModelMap* m = pick(op.a)) {
                return saveAndLoad(*m, op.b % 2 == 0);
            }
            break;
        case Step::OpenFiles:
            if (ModelMap* m = pick(op.a)) {
                return openFiles(*m, op.b);
            }
            break;
        case Step::ReloadFiles:
            if (ModelMap* m = pick(op.a)) {
                m->map->ReloadFiles();
                if (std::string failed = checkPushed(*m); !failed.empty()) {
                    return failed;
                }
            }
            break;
        case Step::Count:
            break;
        }
        return checkTables();
    }

  private:
    ModelMap* pick(std::uint32_t a) { return maps.empty() ? nullptr : &maps[a % maps.size()]; }

    static Texmap* nth(const std::vector<Texmap*>& live, std::uint32_t n) {
        return live[n % live.size()];
    }

    static void knowClone(RemapDir& remap, Texmap* original) {
        auto* clone = original ? static_cast<Texmap*>(remap.FindMapping(original)) : nullptr;
        know(clone);
    }

    // A bitmap texture or a map of this class that only tables hold.
    static void know(Texmap* t) {
        if (t && t->ClassID() == Class_ID(BMTEX_CLASS_ID, 0)) {
            knownBitmaps().push_back(t);
        } else if (isMapOfThisClass(t)) {
            knownMaps().push_back(t);
            // Its own entries, cloned or loaded with it.
            auto* map = static_cast<Quiltra*>(t);
            for (int i = 0; i < map->GetParamBlock(0)->Count(submaps); ++i) {
                Texmap* entry = nullptr;
                Interval any = FOREVER;
                map->GetParamBlock(0)->GetValue(submaps, 0, entry, any, i);
                know(entry);
            }
        }
    }

    // A map of the model was deleted: the tables that held it hold an empty
    // entry, and its open rollouts serve no map.
    void forgetDeleted(Quiltra* doomed) {
        for (ModelMap& m : maps) {
            std::replace(m.table.begin(), m.table.end(), static_cast<Texmap*>(doomed),
                         static_cast<Texmap*>(nullptr));
        }
        for (OpenRolloutOf& open : rollouts) {
            if (open.map == doomed) {
                open.map = nullptr;
            }
        }
    }

    ModelMap* modelOf(Quiltra* map) {
        for (ModelMap& m : maps) {
            if (m.map == map) {
                return &m;
            }
        }
        return nullptr;
    }

    // Slot i takes the map (a new sub-map, none, a map of this class, this
    // one among them, or a shared sub-map), and so does the table's entry
    // while it is the slot's; a map that would hold itself is refused.
    std::string setSubTexmap(ModelMap& m, int i, std::uint32_t which) {
        Texmap* x = nullptr;
        switch (which % 4) {
        case 0:
            x = new TrackedMap(AColor(0.2f, 0.7f, 0.1f, 1));
            break;
        case 1:
            break;
        case 2:
            x = pick(which / 4)->map;
            break;
        default:
            x = liveSubMaps().empty() ? nullptr : nth(liveSubMaps(), which / 4);
            break;
        }
        const bool loop = x && reaches(x, m.map);
        const bool tableFollows =
            i < static_cast<int>(m.table.size()) && m.table[i] == m.map->GetSubTexmap(i) && !loop;
        const Texmap* before = m.map->GetSubTexmap(i);
        m.map->SetSubTexmap(i, x);
        if (tableFollows) {
            m.table[i] = x;
        }
        if (m.map->GetSubTexmap(i) != (loop ? before : x)) {
            return loop ? "a map that would hold itself went into a slot"
                        : "a slot did not take the map";
        }
        if (x && x->NumDependents() == 0) {
            x->DeleteMe(); // refused, and held by nothing
        }
        return checkTables();
    }

    // "Open files", cancelled, and "Reload files" in an open rollout: they
    // act on its map while that lives, and do nothing once it is gone.
    std::string click(const OpenRolloutOf& open) {
        HWND window = static_cast<IAutoMParamDlg*>(open.dialog)->GetMap()->GetHWnd();
        ResetFileDialogs();
        CancelNextFileDialog();
        SendMessageA(window, WM_COMMAND, IDC_OPEN_FILES, 0);
        const std::size_t asked = FileDialogRequests().size();
        ResetFileDialogs();
        if (asked != (open.map ? 1u : 0u)) {
            return open.map ? "the rollout's \"Open files\" showed no dialog"
                            : "the rollout of a deleted map showed a dialog";
        }
        SendMessageA(window, WM_COMMAND, IDC_RELOAD_FILES, 0);
        if (ModelMap* m = open.map ? modelOf(open.map) : nullptr) {
            if (std::string failed = checkPushed(*m); !failed.empty()) {
                return failed;
            }
        }
        return checkTables();
    }

    static void append(ModelMap& m, Texmap* entry) {
        m.map->GetParamBlock(0)->Append(submaps, 1, &entry);
        m.table.push_back(entry);
    }

    // Values from a little below each range to a little above it: the block
    // keeps them within.
    static void setValue(ModelMap& m, std::uint32_t which, std::uint32_t value) {
        IParamBlock2* block = m.map->GetParamBlock(0);
        if (which % 11 == 9) {
            const int asked = static_cast<int>(value % 5) - 1;
            m.rndBy = std::clamp(asked, 0, 2);
            block->SetValue(rnd_by, 0, asked);
        } else if (which % 11 == 10) {
            const int asked = static_cast<int>(value % 100003) - 1;
            m.seed = std::clamp(asked, 1, 99999);
            block->SetValue(seed, 0, asked);
        } else {
            const FloatParam& p = kFloatParams[which % 11];
            const float v = p.low + (p.high - p.low) * ((value % 1201) / 1000.0f - 0.1f);
            block->SetValue(p.id, 0, v);
            if (!m.animated) {
                m.values[which % 11] = std::clamp(v, p.low, p.high);
            }
        }
    }

    // The map's copy of its table, as the last update made it.
    static std::vector<Texmap*> copyOf(const Quiltra& map) {
        const ShadingFields& f = map.shading;
        return std::vector<Texmap*>(f.subMaps, f.subMaps + f.subMapCount);
    }
    static std::vector<Texmap*> copyOf(const ModelMap& m) { return copyOf(*m.map); }

    static std::vector<Texmap*> tableOf(Quiltra& map) {
        std::vector<Texmap*> table;
        IParamBlock2* block = map.GetParamBlock(0);
        for (int i = 0; block && i < block->Count(submaps); ++i) {
            Texmap* entry = nullptr;
            Interval any = FOREVER;
            block->GetValue(submaps, 0, entry, any, i);
            table.push_back(entry);
        }
        return table;
    }

    // map and every map of this class in its table or copy, each once.
    static void gather(Quiltra* map, std::vector<Quiltra*>& all) {
        if (std::find(all.begin(), all.end(), map) != all.end()) {
            return;
        }
        all.push_back(map);
        for (const std::vector<Texmap*>& entries : {tableOf(*map), copyOf(*map)}) {
            for (Texmap* entry : entries) {
                if (isMapOfThisClass(entry)) {
                    gather(static_cast<Quiltra*>(entry), all);
                }
            }
        }
    }

    // What the host holds for every sub-map is what the maps report: one
    // reference for each entry of a table and one for each entry of a map's
    // copy, no more (none kept unseen), no fewer.
    // The maps of this class nested in them count as well, held by the model
    // or only by a table (a nested map's clone, say).
    std::string checkReferenceCounts() const {
        std::vector<Quiltra*> all;
        for (const ModelMap& m : maps) {
            gather(m.map, all);
        }
        for (Texmap* subMap : liveSubMaps()) {
            int reported = 0;
            for (Quiltra* map : all) {
                const std::vector<Texmap*> table = tableOf(*map);
                reported += static_cast<int>(std::count(table.begin(), table.end(), subMap));
                const std::vector<Texmap*> copy = copyOf(*map);
                reported += static_cast<int>(std::count(copy.begin(), copy.end(), subMap));
            }
            if (subMap->NumDependents() != reported) {
                return "a sub-map has " + std::to_string(subMap->NumDependents()) +
                       " references, the maps report " + std::to_string(reported);
            }
        }
        return std::string();
    }

    // Every table holds what the model says, and nothing given out is freed.
    std::string checkTables() {
        for (std::size_t k = 0; k < maps.size(); ++k) {
            ModelMap& m = maps[k];
            IParamBlock2* block = m.map->GetParamBlock(0);
            if (block->Count(submaps) != static_cast<int>(m.table.size())) {
                return "map " + std::to_string(k) + ": table has " +
                       std::to_string(block->Count(submaps)) + " entries, model " +
                       std::to_string(m.table.size());
            }
            for (int i = 0; i < static_cast<int>(m.table.size()); ++i) {
                Texmap* entry = nullptr;
                Interval valid = FOREVER;
                block->GetValue(submaps, 0, entry, valid, i);
                if (entry != m.table[i]) {
                    return "map " + std::to_string(k) + ": entry " + std::to_string(i) + " differs";
                }
            }
            for (int i = 0; i <= m.map->NumSubTexmaps(); ++i) {
                Texmap* given[] = {m.map->GetSubTexmap(i),
                                   static_cast<Texmap*>(m.map->SubAnim(i + 1)),
                                   static_cast<Texmap*>(m.map->GetReference(i + 1))};
                for (Texmap* t : given) {
                    if (t && !isLive(t)) {
                        return "map " + std::to_string(k) + " gives out a freed sub-map at " +
                               std::to_string(i);
                    }
                }
            }
            const int n = m.map->NumSubTexmaps();
            for (int i : {-1, -2, INT_MIN, n + 1, INT_MAX}) {
                if (m.map->SubAnim(i) || m.map->GetReference(i) || m.map->GetSubTexmap(i) ||
                    !m.map->SubAnimName(i).isNull()) {
                    return "map " + std::to_string(k) + " gives something out at index " +
                           std::to_string(i);
                }
            }
        }
        return checkReferenceCounts();
    }

    // After an update that read the block: filtering and blur reached every
    // bitmap of the table if either had changed since the map last pushed them.
    static std::string checkPushed(ModelMap& m) {
        if (m.filtering == m.pushedFiltering && m.blur == m.pushedBlur) {
            return std::string();
        }
        for (Texmap* entry : m.table) {
            if (!entry || entry->ClassID() != Class_ID(BMTEX_CLASS_ID, 0)) {
                continue;
            }
            int bitmapFiltering = -1;
            Interval any = FOREVER;
            entry->GetParamBlock(0)->GetValue(BitmapTexture::kFiltering, 0, bitmapFiltering, any);
            const float bitmapBlur = static_cast<StdUVGen*>(entry->GetTheUVGen())->GetBlur(0);
            if (bitmapFiltering != m.filtering || bitmapBlur != m.blur) {
                return "a bitmap of the table missed the filtering and blur owed to it";
            }
        }
        m.pushedFiltering = m.filtering;
        m.pushedBlur = m.blur;
        return std::string();
    }

    std::string update(ModelMap& m, TimeValue t) {
        Interval valid = FOREVER;
        m.map->Update(t, valid);
        if (m.map->NumSubTexmaps() != static_cast<int>(m.table.size())) {
            return "after the update the map shades " + std::to_string(m.map->NumSubTexmaps()) +
                   " entries, the table holds " + std::to_string(m.table.size());
        }
        for (int i = 0; i < static_cast<int>(m.table.size()); ++i) {
            if (m.map->GetSubTexmap(i) != m.table[i]) {
                return "after the update entry " + std::to_string(i) + " is not the table's";
            }
        }
        const ColorVariation& v = m.map->shading.variation;
        if (!m.animated &&
            (v.allGamma != m.values[0] || v.allHue != m.values[1] || v.rndSat != m.values[5] ||
             v.occGamma != 1.0f - m.values[6] * 0.01f || v.occSat != m.values[8] * 0.01f)) {
            return "the update cached other values than the block's";
        }
        if (m.map->shading.rndSeed != m.seed || m.map->shading.rndBy != m.rndBy) {
            return "the update cached another seed or key mode than the block's";
        }
        if (std::string failed = checkPushed(m); !failed.empty()) {
            return failed;
        }
        return checkTables();
    }

    // The copy of a non-empty table cannot be allocated: the map shades an
    // empty list until an update succeeds, which then does all it owes.
    std::string updateWithoutMemory(ModelMap& m, TimeValue t) {
        if (m.table.empty() || m.map->ivalid.InInterval(t)) {
            return update(m, t);
        }
        arraysToRefuse = 1;
        Interval valid = FOREVER;
        m.map->Update(t, valid);
        const bool refused = arraysToRefuse == 0;
        arraysToRefuse = 0;
        if (!refused) {
            return "the update asked for no copy of the table";
        }
        if (m.map->NumSubTexmaps() != 0 || !valid.Empty()) {
            return "an update without its copy shades sub-maps or claims validity";
        }
        return checkTables();
    }

    std::string evaluate(ModelMap& m, int key) {
        if (std::string failed = update(m, 0); !failed.empty()) {
            return failed;
        }
        KeySample sc(key);
        lastShaded = nullptr;
        const AColor c = m.map->EvalColor(sc);
        if (!(c.a == 1.0f && c.r >= 0.0f && c.r <= 1.0f && c.g >= 0.0f && c.g <= 1.0f &&
              c.b >= 0.0f && c.b <= 1.0f)) {
            return "a colour outside 0 to 1 or with alpha other than 1";
        }
        if (m.table.empty()) {
            return lastShaded ? "an empty list shaded a sub-map" : std::string();
        }
        const std::uint32_t hash =
            seedHash(static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(m.seed));
        seedGenerator(hash);
        Texmap* expected = m.table[drawGenerator() % m.table.size()];
        // A map of this class shades with its own picks and draws.
        if (isMapOfThisClass(expected)) {
            return std::string();
        }
        // A bitmap texture does not tell it was shaded; its file is missing.
        const bool bitmap = expected && expected->ClassID() == Class_ID(BMTEX_CLASS_ID, 0);
        if (lastShaded != (bitmap ? nullptr : expected)) {
            return "key " + std::to_string(key) + " shaded another entry than the model picks";
        }
        if (!m.animated) {
            // The colour as the transcription of the shading gives it; a
            // bitmap without its file shades transparent black.
            std::vector<transcription::SubMap> list;
            for (Texmap* entry : m.table) {
                transcription::SubMap sub;
                sub.empty = entry == nullptr;
                if (entry && entry->ClassID() == TrackedMap::classId()) {
                    sub.color = static_cast<TrackedMap*>(entry)->color;
                }
                list.push_back(sub);
            }
            const transcription::Parameters p{m.values[0], m.values[1], m.values[2], m.values[3],
                                              m.values[4], m.values[5], m.values[6], m.values[7],
                                              m.values[8], m.rndBy,     m.seed};
            transcription::Sample sample;
            sample.mtlNum = key;
            sample.face = key;
            transcription::Generator g;
            const transcription::Result want =
                transcription::shade(transcription::fieldsOf(p), !m.rendering, sample, list, g);
            KeySample monoSample(key);
            if (!(want.color == c) || want.mono != m.map->EvalMono(monoSample)) {
                return "key " + std::to_string(key) + " shaded another colour than the model";
            }
        }
        return std::string();
    }

    // Picks one to three files that do not exist, so no image is read: each
    // shows as a missing bitmap, and is named once on stderr. One time in
    // four the folder's path is too long for any of them: nothing changes.
    std::string openFiles(ModelMap& m, std::uint32_t which) {
        std::string folder = ::testing::TempDir() + "model-test-images";
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i <= which % 3; ++i) {
            names.push_back("missing-" + std::to_string((which >> (4 * i)) % 3) + ".png");
        }
        if ((which >> 12) % 4 == 0) {
            PickInNextFileDialog(folder + "/" + std::string(300, 'd'), names);
            m.map->OpenFiles(nullptr);
            return checkTables();
        }
        PickInNextFileDialog(folder, names);
        m.map->OpenFiles(nullptr);
        IParamBlock2* block = m.map->GetParamBlock(0);
        if (block->Count(submaps) != static_cast<int>(names.size())) {
            return "Open files made " + std::to_string(block->Count(submaps)) + " entries for " +
                   std::to_string(names.size()) + " files";
        }
        m.table.clear();
        for (int i = 0; i < static_cast<int>(names.size()); ++i) {
            Texmap* entry = nullptr;
            Interval valid = FOREVER;
            block->GetValue(submaps, 0, entry, valid, i);
            if (!entry || entry->ClassID() != Class_ID(BMTEX_CLASS_ID, 0) ||
                std::string(entry->GetName()) != names[i]) {
                return "Open files gave entry " + std::to_string(i) + " another texture";
            }
            knownBitmaps().push_back(entry);
            m.table.push_back(entry);
        }
        // New textures take the map's filtering and blur, changed or not.
        m.pushedFiltering = -1;
        if (std::string failed = checkPushed(m); !failed.empty()) {
            return failed;
        }
        return checkTables();
    }

    // Half the time the last entry has just left the table, so that the map's
    // copy, which the file holds as references, is longer than the table.
    std::string saveAndLoad(ModelMap& m, bool copyAhead) {
        if (copyAhead && !m.table.empty()) {
            if (std::string failed = update(m, 0); !failed.empty()) {
                return failed;
            }
            m.map->GetParamBlock(0)->Delete(submaps, static_cast<int>(m.table.size()) - 1, 1);
            m.table.pop_back();
        }
        // Of this process alone: other builds' runs of the test may share the folder.
        const std::string path =
            ::testing::TempDir() + "model-test-scene-" + std::to_string(getpid()) + ".json";
        std::string error;
        if (!SaveScene(path, m.map, error)) {
            return "save failed: " + error;
        }
        auto* loaded = dynamic_cast<Quiltra*>(LoadScene(path, error));
        std::remove(path.c_str());
        if (!loaded) {
            return "load failed: " + error;
        }
        IParamBlock2* block = loaded->GetParamBlock(0);
        if (block->Count(submaps) != static_cast<int>(m.table.size())) {
            loaded->DeleteMe();
            return "the loaded table has another size";
        }
        for (int i = 0; i < static_cast<int>(m.table.size()); ++i) {
            Texmap* entry = nullptr;
            Interval valid = FOREVER;
            block->GetValue(submaps, 0, entry, valid, i);
            if ((entry == nullptr) != (m.table[i] == nullptr)) {
                loaded->DeleteMe();
                return "the loaded table has another empty entry";
            }
            m.table[i] = entry;
            if (entry && entry->ClassID() == Class_ID(BMTEX_CLASS_ID, 0)) {
                knownBitmaps().push_back(entry);
            }
        }
        Quiltra* old = m.map;
        for (Texmap* entry : m.table) {
            if (isMapOfThisClass(entry)) {
                know(entry);
            }
        }
        old->DeleteMe();
        m.map = loaded;
        m.holder = std::make_shared<Holder>(loaded);
        knownMaps().push_back(loaded);
        forgetDeleted(old);
        m.rendering = false;
        m.pushedFiltering = -1;
        m.pushedBlur = -1.0f;
        // The host updates a loaded map before it shows or renders it.
        return update(m, 0);
    }

    std::vector<ModelMap> maps;
    std::vector<OpenRolloutOf> rollouts;
    HWND editor = CreateDialogParamA(nullptr, nullptr, nullptr, nullptr, 0);
};

std::vector<Operation> randomSequence(std::uint32_t seed, int length) {
    std::mt19937 random(seed);
    std::vector<Operation> ops;
    ops.push_back({Step::CreateMap, 0, 0, 0});
    for (int i = 1; i < length; ++i) {
        ops.push_back({static_cast<Step>(random() % static_cast<unsigned>(Step::Count)),
                       static_cast<std::uint32_t>(random()), static_cast<std::uint32_t>(random()),
                       static_cast<std::uint32_t>(random())});
    }
    return ops;
}

// The first failure of the sequence, with the number of steps run; empty
// when every step agreed with the model.
std::string runSequence(const std::vector<Operation>& ops, std::size_t& failedAt) {
    Run run;
    for (failedAt = 0; failedAt < ops.size(); ++failedAt) {
        if (std::string failed = run.apply(ops[failedAt]); !failed.empty()) {
            return failed;
        }
    }
    return std::string();
}

// Drops steps one at a time as long as the sequence still fails.
std::vector<Operation> shortestFailing(std::vector<Operation> ops) {
    std::size_t at = 0;
    runSequence(ops, at);
    ops.resize(at + 1);
    for (std::size_t i = ops.size(); i-- > 0;) {
        std::vector<Operation> shorter = ops;
        shorter.erase(shorter.begin() + static_cast<long>(i));
        if (!runSequence(shorter, at).empty()) {
            shorter.resize(at + 1);
            ops = shorter;
            i = std::min(i, ops.size());
        }
    }
    return ops;
}

class ModelEnvironment : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RegisterClassDesc(&trackedDesc);
        RegisterClassDesc(&quiltraDesc);
    }
    static void TearDownTestSuite() {
        UnregisterClassDesc(&quiltraDesc);
        UnregisterClassDesc(&trackedDesc);
    }
    static TrackedMapDesc trackedDesc;
};
TrackedMapDesc ModelEnvironment::trackedDesc;

TEST_F(ModelEnvironment, RandomOperationSequencesAgreeWithTheModel) {
    constexpr int kSequences = 300;
    constexpr int kLength = 250;
    for (std::uint32_t seed = 1; seed <= kSequences; ++seed) {
        const std::vector<Operation> ops = randomSequence(seed, kLength);
        std::size_t at = 0;
        const std::string failed = runSequence(ops, at);
        if (failed.empty()) {
            continue;
        }
        std::string steps;
        for (const Operation& op : shortestFailing(ops)) {
            steps += "\n  " + describe(op);
        }
        FAIL() << "seed " << seed << ": " << failed << "\nshortest sequence that fails:" << steps;
    }
    EXPECT_EQ(orphansLeft, 0) << "sub-maps outlived every map that held them";
}

} // namespace
