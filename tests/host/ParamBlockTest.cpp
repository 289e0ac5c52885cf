/*
 * Tests for the parameter-block descriptor and ParamBlock2. testDesc declares five parameters
 * through a stanza list, and the fixture builds a block from it and makes a BlockOwner reference
 * it in slot 0. Each change the block makes therefore reaches the owner as a notification, logged
 * together with the block's current parameter ID. The tests cover parsing and fatal validation of
 * descriptor lists, defaults and range clamping, notifications, key interpolation with validity
 * intervals, texture-map tables as references, and cloning through RemapDir.
 */
#include "host/maps/Animate.h"
#include "host/paramblocks/ParamBlock2.h"
#include "iparamb2.h"
#include "ref.h"
#include "tests/host/HostFixtures.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// IDs are not contiguous, and kMode precedes kCount in the list, so an ID and its position differ:
// IndextoID(1) gives kMode.
enum { kGain = 1, kCount = 2, kMode = 3, kName = 4, kMaps = 9 };

// clang-format off
ParamBlockDesc2 testDesc(
    7, "test", 0, nullptr, P_AUTO_CONSTRUCT, 0,
    kGain, "gain", TYPE_FLOAT, P_ANIMATABLE, 100,
        p_default, 0.5f,
        p_range, 0.0f, 10.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, 10, 11, 0.1f,
        end,
    kMode, "mode", TYPE_INT, 0, 101,
        p_default, 1,
        p_range, 0, 2,
        p_ui, TYPE_RADIO, 3, 20, 21, 22,
        end,
    kCount, "count", TYPE_INT, P_ANIMATABLE, 102,
        p_default, 5,
        p_range, 1, 1000,
        end,
    kName, "name", TYPE_FILENAME, 0, 103,
        p_default, "none",
        end,
    kMaps, "maps", TYPE_TEXMAP_TAB, 2, P_VARIABLE_SIZE, 104,
        end,
    end);
// clang-format on

// An owner that notes, at each notification, which parameter the block names.
class BlockOwner : public Probe {
  public:
    // hTarget is cast without a check, so this owner must reference only parameter blocks. The ID
    // is read during the notification because outside one it is -1.
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override {
        toldParams.push_back(static_cast<IParamBlock2*>(hTarget)->LastNotifyParamID());
        // Then logs the message through Probe and returns Probe's answer.
        return Probe::NotifyRefChanged(changeInt, hTarget, partID, message);
    }
    std::vector<ParamID> toldParams;
};

class ParamBlock : public ::testing::Test {
  protected:
    // Reference 0 makes the owner the block's dependent and thus the receiver of its change
    // messages.
    ParamBlock() : block(new ParamBlock2(&testDesc)) { owner->ReplaceReference(0, block); }
    // AnimateOn and AnimateOff take no object, so the mode outlives a test. It is switched off
    // here so one test leaving it on cannot affect the next.
    ~ParamBlock() override {
        AnimateOff();
        owner->DeleteMe();
    }
    // Declared before block, so it is built first and ready when the constructor body runs.
    BlockOwner* owner = new BlockOwner();
    ParamBlock2* block;
};

TEST(ParamBlockDesc, ReadsTheStanzasInOrder) {
    EXPECT_EQ(testDesc.ID, 7);
    EXPECT_EQ(testDesc.ref_no, 0);
    // Five stanzas, in list order: gain, mode, count, name, maps.
    ASSERT_EQ(testDesc.Count(), 5);
    EXPECT_EQ(testDesc.IndextoID(1), kMode) << "positions follow the list, not the IDs";
    EXPECT_EQ(testDesc.IDtoIndex(kCount), 2);
    const ParamDef& gain = testDesc.GetParamDef(kGain);
    EXPECT_EQ(gain.int_name, "gain");
    EXPECT_EQ(gain.local_name, 100);
    EXPECT_EQ(gain.defaultFloat, 0.5f);
    EXPECT_EQ(gain.rangeHighFloat, 10.0f);
    EXPECT_EQ(gain.uiType, TYPE_SPINNER);
    // A spinner stanza gives two control IDs, then the scale last.
    EXPECT_EQ(gain.ctrlIDs, (std::vector<int>{10, 11}));
    EXPECT_EQ(gain.scale, 0.1f);
    EXPECT_EQ(testDesc.GetParamDef(kMode).ctrlIDs, (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(testDesc.GetParamDef(kMaps).tab_size, 2);
}

// Each malformed list must abort with a message naming the block and the parameter. The expected
// text is a regular expression, hence the escaped parentheses.
TEST(ParamBlockDescDeathTest, MalformedListsStopLoudly) {
    // clang-format off
    EXPECT_DEATH(ParamBlockDesc2(1, "bad", 0, nullptr, 0,
                                 1, "a", TYPE_FLOAT, 0, 0, p_default, 5.0f, p_range, 0.0f, 1.0f, end,
                                 end),
                 "\"bad\", parameter 1 \\(\"a\"\\): p_default lies outside p_range");
    EXPECT_DEATH(ParamBlockDesc2(1, "bad", 0, nullptr, 0,
                                 1, "a", TYPE_FLOAT, 0, 0, end,
                                 1, "b", TYPE_INT, 0, 0, end,
                                 end),
                 "parameter 1 \\(\"b\"\\): the ID is used twice");
    // An unrecognised value where a stanza tag is expected.
    EXPECT_DEATH(ParamBlockDesc2(1, "bad", 0, nullptr, 0,
                                 1, "a", TYPE_FLOAT, 0, 0, 0x10000055, end,
                                 end),
                 "unknown tag");
    EXPECT_DEATH(ParamBlockDesc2(1, "bad", 0, nullptr, 0,
                                 1, "a", TYPE_STRING, P_ANIMATABLE, 0, end,
                                 end),
                 "only float and integer parameters can be animatable");
    // A range of 0 to 3 holds four values, but only three radio buttons are listed.
    EXPECT_DEATH(ParamBlockDesc2(1, "bad", 0, nullptr, 0,
                                 1, "a", TYPE_INT, 0, 0, p_range, 0, 3,
                                 p_ui, TYPE_RADIO, 3, 10, 11, 12, end,
                                 end),
                 "does not match the number of radio buttons");
    // A positive-integer edit type on a float parameter.
    EXPECT_DEATH(ParamBlockDesc2(1, "bad", 0, nullptr, 0,
                                 1, "a", TYPE_FLOAT, 0, 0,
                                 p_ui, TYPE_SPINNER, EDITTYPE_POS_INT, 10, 11, 1.0f, end,
                                 end),
                 "spinner edit type does not fit");
    // A table followed by another map parameter.
    EXPECT_DEATH(ParamBlockDesc2(1, "bad", 0, nullptr, 0,
                                 1, "a", TYPE_TEXMAP_TAB, 0, 0, 0, end,
                                 2, "b", TYPE_TEXMAP, 0, 0, end,
                                 end),
                 "a table must be the block's last map parameter");
    // 70000 is read neither as a parameter ID nor as end.
    EXPECT_DEATH(ParamBlockDesc2(1, "bad", 0, nullptr, 0,
                                 70000, "a", TYPE_FLOAT, 0, 0, end,
                                 end),
                 "expected a parameter ID or the closing end");
    // clang-format on
}

TEST_F(ParamBlock, ValuesStartAtTheirDefaultsAndAreClampedToTheirRange) {
    Interval valid = FOREVER;
    float gain = 0.0f;
    int mode = 0;
    const MCHAR* name = nullptr;
    ASSERT_TRUE(block->GetValue(kGain, 0, gain, valid));
    ASSERT_TRUE(block->GetValue(kMode, 0, mode, valid));
    ASSERT_TRUE(block->GetValue(kName, 0, name, valid));
    EXPECT_EQ(gain, 0.5f);
    EXPECT_EQ(mode, 1);
    EXPECT_STREQ(name, "none");
    // Starting FOREVER and staying FOREVER shows unanimated values leave the caller's interval
    // untouched.
    EXPECT_EQ(valid, FOREVER) << "constant values narrow nothing";

    // 42 clamps to the top of its range, 10, and -3 to the bottom, 0.
    block->SetValue(kGain, 0, 42.0f);
    block->SetValue(kMode, 0, -3);
    block->GetValue(kGain, 0, gain, valid);
    block->GetValue(kMode, 0, mode, valid);
    EXPECT_EQ(gain, 10.0f);
    EXPECT_EQ(mode, 0);

    // Reading an integer into a float fails instead of converting, just as SetValue refuses an
    // integer for a float.
    EXPECT_FALSE(block->GetValue(kMode, 0, gain, valid)) << "wrong type";
    EXPECT_FALSE(block->GetValue(55, 0, gain, valid)) << "unknown ID";
    EXPECT_FALSE(block->SetValue(kGain, 0, 3)) << "wrong type";
}

TEST_F(ParamBlock, ChangesAreToldWithTheParameter) {
    block->SetValue(kCount, 0, 7);
    ASSERT_FALSE(owner->messages.empty());
    EXPECT_EQ(owner->messages.back().message, REFMSG_CHANGE);
    EXPECT_EQ(owner->messages.back().from, block);
    EXPECT_EQ(owner->toldParams.back(), kCount);
    // Emptying the table also notifies, naming kMaps.
    block->ZeroCount(kMaps);
    EXPECT_EQ(owner->toldParams.back(), kMaps);
    EXPECT_EQ(block->LastNotifyParamID(), -1) << "outside a notification";
}

TEST_F(ParamBlock, KeysInterpolateAndNarrowTheValidity) {
    // Keys are set only while animating; otherwise SetValue changes the constant value.
    AnimateOn();
    block->SetValue(kGain, 0, 1.0f);
    block->SetValue(kGain, 100, 3.0f);
    block->SetValue(kCount, 0, 10);
    block->SetValue(kCount, 100, 20);
    AnimateOff();
    EXPECT_EQ(block->NumKeys(kGain), 2);

    struct Case {
        TimeValue t;
        float gain;
        int count;
        Interval valid;
    };
    // Before the first key and after the last the value holds still, so validity extends to
    // infinity on that side. Between keys it changes every tick, so validity shrinks to the one
    // instant. Gain runs linearly from 1 at 0 to 3 at 100, giving 1.5 at 25.
    const Case cases[] = {
        {-50, 1.0f, 10, Interval(TIME_NegInfinity, 0)},
        {0, 1.0f, 10, Interval(TIME_NegInfinity, 0)},
        {25, 1.5f, 13, Interval(25, 25)}, // 12.5 rounds away from zero
        {50, 2.0f, 15, Interval(50, 50)},
        {100, 3.0f, 20, Interval(100, TIME_PosInfinity)},
        {400, 3.0f, 20, Interval(100, TIME_PosInfinity)},
    };
    for (const Case& c : cases) {
        Interval valid = FOREVER;
        float gain = 0.0f;
        int count = 0;
        // Both reads narrow the same interval, and gain and count share key times, so one expected
        // validity serves both.
        block->GetValue(kGain, c.t, gain, valid);
        block->GetValue(kCount, c.t, count, valid);
        EXPECT_EQ(gain, c.gain) << "t " << c.t;
        EXPECT_EQ(count, c.count) << "t " << c.t;
        EXPECT_EQ(valid, c.valid) << "t " << c.t;
    }

    // With animation off a keyed value is still set at its time.
    block->SetValue(kGain, 100, 5.0f);
    // Setting at time 100 with animation off replaces the existing key there; NumKeys stays 2.
    Interval valid = FOREVER;
    float gain = 0.0f;
    block->GetValue(kGain, 100, gain, valid);
    EXPECT_EQ(gain, 5.0f);
    EXPECT_EQ(block->NumKeys(kGain), 2);

    // A value that is not animatable gets no keys.
    AnimateOn();
    // mode lacks P_ANIMATABLE, so even with animation on the value is set without a key.
    block->SetValue(kMode, 10, 2);
    EXPECT_EQ(block->NumKeys(kMode), 0);
}

TEST_F(ParamBlock, TableEntriesAreTheBlocksReferences) {
    bool deleted[3] = {false, false, false};
    Texmap* maps[3] = {};
    std::vector<ProbeMap*> probes;
    EXPECT_EQ(block->Count(kMaps), 2) << "the descriptor's initial size";
    // Clearing the two initial empty entries makes each table index equal its reference index.
    block->ZeroCount(kMaps);
    for (int i = 0; i < 3; ++i) {
        probes.push_back(new ProbeMap(&deleted[i]));
        maps[i] = probes[i];
    }
    EXPECT_EQ(block->Append(kMaps, 3, maps), 3);
    // With no other references, the block's references are exactly the table's entries.
    EXPECT_EQ(block->NumRefs(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(block->GetReference(i), probes[i]);
        EXPECT_EQ(probes[i]->NumDependents(), 1);
    }

    // Removing entry 0 drops the only reference to the first probe, which is destroyed, and shifts
    // the rest down one reference index.
    block->Delete(kMaps, 0, 1);
    EXPECT_TRUE(deleted[0]);
    EXPECT_FALSE(deleted[1]);
    EXPECT_FALSE(deleted[2]);
    ASSERT_EQ(block->Count(kMaps), 2);
    EXPECT_EQ(block->GetReference(0), probes[1]);
    EXPECT_EQ(block->GetReference(1), probes[2]);
    EXPECT_EQ(probes[1]->NumDependents(), 1) << "moving an entry keeps one reference";

    // The target is deleted while still referenced; its entry becomes null, but the table keeps
    // its size of 2.
    probes[2]->DeleteMe();
    Interval valid = FOREVER;
    // entry starts non-null, so the test can see GetValue actually write null.
    Texmap* entry = maps[0];
    ASSERT_TRUE(block->GetValue(kMaps, 0, entry, valid, 1));
    EXPECT_EQ(entry, nullptr) << "a deleted entry becomes empty";
    EXPECT_FALSE(block->GetValue(kMaps, 0, entry, valid, 2)) << "outside the table";

    // Shrinking to zero releases the remaining probe, whose flag then turns true.
    block->SetCount(kMaps, 0);
    EXPECT_TRUE(deleted[1]);
}

TEST_F(ParamBlock, CloneCopiesValuesKeysAndClonesEntriesOnce) {
    AnimateOn();
    block->SetValue(kGain, 0, 2.0f);
    block->SetValue(kGain, 10, 4.0f);
    AnimateOff();
    block->SetValue(kName, 0, "file.png");

    RemapDir remap;
    // CloneRef returns a reference target, cast back to the block interface.
    auto* copy = static_cast<IParamBlock2*>(remap.CloneRef(block));
    ASSERT_NE(copy, nullptr);
    Probe* holder = new Probe();
    // The holder gives the copy a dependent, as the fixture's owner does for the original.
    holder->ReplaceReference(0, copy);
    Interval valid = FOREVER;
    float gain = 0.0f;
    const MCHAR* name = nullptr;
    copy->GetValue(kGain, 5, gain, valid);
    copy->GetValue(kName, 0, name, valid);
    // Keys were copied: time 5 lies halfway between 2.0 at 0 and 4.0 at 10, giving 3.0.
    EXPECT_EQ(gain, 3.0f);
    EXPECT_STREQ(name, "file.png");
    // The table keeps the descriptor's two initial entries, which this test never cleared.
    EXPECT_EQ(copy->Count(kMaps), 2);
    holder->DeleteMe();
}

} // namespace
