/*
 * Tests of the host's reference graph, in which makers hold targets in numbered slots and each
 * target counts its dependents. A target is deleted once the last maker referencing it lets go,
 * and deleting a maker deletes what only it referenced. Deleting a target clears every slot
 * pointing at it and tells each dependent once. Change messages travel up through dependents until
 * one answers REF_STOP, a reference that would close a loop is refused with nothing changed, and
 * cloning through a RemapDir copies a shared target once. Each test deletes its top probes, which
 * takes the rest with them.
 */
#include "ref.h"
#include "tests/host/HostFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(References, TargetIsDeletedWhenItsLastReferenceGoes) {
    bool deleted = false;
    Probe* a = new Probe();
    Probe* b = new Probe();
    Probe* target = new Probe(&deleted);
    a->ReplaceReference(0, target);
    b->ReplaceReference(1, target);
    // One dependent per referencing maker: a and b each count once.
    EXPECT_EQ(target->NumDependents(), 2);
    EXPECT_EQ(a->slots[0], target);

    a->DeleteReference(0);
    EXPECT_FALSE(deleted) << "b still references it";
    EXPECT_EQ(a->slots[0], nullptr);
    // Setting a slot to nullptr releases the target just as DeleteReference does, and here it is
    // the last reference.
    b->ReplaceReference(1, nullptr);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(b->slots[1], nullptr);
    a->DeleteMe();
    b->DeleteMe();
}

TEST(References, ReplaceWithoutDeletingKeepsTheOldTarget) {
    bool deleted = false;
    Probe* maker = new Probe();
    Probe* old = new Probe(&deleted);
    maker->ReplaceReference(0, old);
    // With FALSE, the old target leaves slot 0 without being deleted, even though nothing
    // references it any more; the test must delete it itself.
    maker->ReplaceReference(0, new Probe(), FALSE);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(old->NumDependents(), 0);
    old->DeleteMe();
    EXPECT_TRUE(deleted);
    maker->DeleteMe();
}

TEST(References, TheHostsRecordDecidesNotWhatTheMakerReports) {
    // A maker that stops reporting a reference still releases it.
    bool deleted = false;
    Probe* maker = new Probe();
    Probe* target = new Probe(&deleted);
    maker->ReplaceReference(2, target);
    // The slot is cleared without telling the host, whose own record still lists the target under
    // reference 2.
    maker->slots[2] = nullptr; // the maker forgets it
    maker->DeleteReference(2);
    EXPECT_TRUE(deleted);
    maker->DeleteMe();
}

TEST(References, DeletingATargetClearsItsDependentsSlots) {
    Probe* maker = new Probe();
    Probe* target = new Probe();
    maker->ReplaceReference(0, target);
    maker->ReplaceReference(1, target);
    target->DeleteMe();
    EXPECT_EQ(maker->slots[0], nullptr);
    EXPECT_EQ(maker->slots[1], nullptr);
    // Message count per dependent, not per slot: two slots on one maker bring a single
    // REFMSG_TARGET_DELETED.
    ASSERT_EQ(maker->messages.size(), 1u) << "told once although referenced twice";
    EXPECT_EQ(maker->messages[0].message, REFMSG_TARGET_DELETED);
    maker->DeleteMe();
}

TEST(References, DeletingAMakerDeletesWhatOnlyItReferenced) {
    bool childDeleted = false, sharedDeleted = false;
    Probe* maker = new Probe();
    Probe* other = new Probe();
    Probe* child = new Probe(&childDeleted);
    Probe* shared = new Probe(&sharedDeleted);
    maker->ReplaceReference(0, child);
    maker->ReplaceReference(1, shared);
    other->ReplaceReference(0, shared);
    maker->DeleteMe();
    EXPECT_TRUE(childDeleted);
    EXPECT_FALSE(sharedDeleted);
    other->DeleteMe();
    EXPECT_TRUE(sharedDeleted);
}

// A maker holding a block and a child that the block holds too, as a map
// holds its parameter block and the sub-maps of the block's table. However
// the host tears these down, and through DeleteThis as well as DeleteMe,
// each object is destroyed once, nothing is read after it is freed, and
// what the others still hold stays.
TEST(References, EveryOrderOfTearingDownIsSafe) {
    // Which of the three objects the case tears down.
    enum Doomed { Maker, Block, Child };
    struct Case {
        const char* what;
        Doomed doomed;
        bool throughDeleteThis;
        bool makerGoes, blockGoes, childGoes;
    };
    // The maker going takes all three, since only it holds the block and the child loses both its
    // holders; the block or the child going leaves the others in place.
    const Case cases[] = {
        {"the maker through DeleteThis", Maker, true, true, true, true},
        {"the maker through DeleteMe", Maker, false, true, true, true},
        {"the block through DeleteThis", Block, true, false, true, false},
        {"the block through DeleteMe", Block, false, false, true, false},
        {"the child through DeleteThis", Child, true, false, false, true},
        {"the child through DeleteMe", Child, false, false, false, true},
    };
    for (const Case& c : cases) {
        bool makerDeleted = false, blockDeleted = false, childDeleted = false;
        Probe* maker = new Probe(&makerDeleted);
        Probe* block = new Probe(&blockDeleted);
        Probe* child = new Probe(&childDeleted);
        // The block takes the child before the maker takes both, so the child ends up with two
        // dependents.
        block->ReplaceReference(0, child);
        maker->ReplaceReference(0, block);
        maker->ReplaceReference(1, child);

        Probe* doomed = c.doomed == Maker ? maker : c.doomed == Block ? block : child;
        if (c.throughDeleteThis) {
            doomed->DeleteThis();
        } else {
            doomed->DeleteMe();
        }
        EXPECT_EQ(makerDeleted, c.makerGoes) << c.what;
        EXPECT_EQ(blockDeleted, c.blockGoes) << c.what;
        EXPECT_EQ(childDeleted, c.childGoes) << c.what;
        // A surviving maker must see cleared slots for what went, and its own DeleteMe must then
        // take everything that is left.
        if (!makerDeleted) {
            EXPECT_EQ(maker->slots[0], blockDeleted ? nullptr : block) << c.what;
            EXPECT_EQ(maker->slots[1], childDeleted ? nullptr : child) << c.what;
            maker->DeleteMe();
        }
        EXPECT_TRUE(makerDeleted && blockDeleted && childDeleted) << c.what;
    }
}

TEST(References, ChangesTravelUpThroughDependentsThatSucceed) {
    Probe* top = new Probe();
    Probe* middle = new Probe();
    Probe* leaf = new Probe();
    top->ReplaceReference(0, middle);
    middle->ReplaceReference(0, leaf);

    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    ASSERT_EQ(middle->messages.size(), 1u);
    EXPECT_EQ(middle->messages[0].from, leaf);
    ASSERT_EQ(top->messages.size(), 1u);
    EXPECT_EQ(top->messages[0].from, middle) << "handed on with the dependent as sender";

    // From here the middle probe answers REF_STOP to what it receives, so the change reaches it
    // but not the top.
    middle->answer = REF_STOP;
    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(middle->messages.size(), 2u);
    EXPECT_EQ(top->messages.size(), 1u) << "a dependent that does not succeed stops it";
    top->DeleteMe();
}

// A reference from a maker to a target that already reaches the maker,
// through any number of references, would close a loop: the host refuses
// it, and the maker's slot and everything else stay as they were. A target
// reached along two paths closes none.
TEST(References, AReferenceThatWouldCloseALoopIsRefused) {
    struct Case {
        const char* what;
        // For chain 4 and the reference from 2 to 0: 0 reaches 2 through 1, so 2 taking 0 would
        // close a loop.
        int chain;    // makers linked 0 -> 1 -> ... -> chain - 1 beforehand
        int from, to; // the refused reference; nothing references to
    };
    const Case cases[] = {
        {"to itself", 1, 0, 0},
        {"two holding each other", 2, 1, 0},
        {"the end of a chain of three to its start", 3, 2, 0},
        {"the middle of a chain of four to its start", 4, 2, 0},
    };
    for (const Case& c : cases) {
        std::vector<Probe*> probes;
        for (int i = 0; i < c.chain; ++i) {
            probes.push_back(new Probe());
        }
        for (int i = 0; i + 1 < c.chain; ++i) {
            ASSERT_EQ(probes[i]->ReplaceReference(0, probes[i + 1]), REF_SUCCEED) << c.what;
        }
        // Kept in slot 2, so a refused replacement can be seen to leave the old target and its
        // dependent count alone.
        Probe* kept = new Probe();
        probes[c.from]->ReplaceReference(2, kept);

        EXPECT_EQ(probes[c.from]->ReplaceReference(2, probes[c.to]), REF_FAIL) << c.what;
        EXPECT_EQ(probes[c.from]->slots[2], kept) << c.what;
        EXPECT_EQ(kept->NumDependents(), 1) << c.what;
        EXPECT_EQ(probes[c.to]->NumDependents(), 0) << c.what;

        // A change still travels up to the top once and ends.
        probes.back()->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        // One message at the top shows no loop was made; a chain of one has no dependent to tell.
        EXPECT_EQ(probes.front()->messages.size(), c.chain > 1 ? 1u : 0u) << c.what;
        // Deleting the front deletes the chain and kept in turn, each held only by the probe
        // before it.
        probes.front()->DeleteMe();
    }

    // Two paths to one target: a diamond, no loop.
    Probe* top = new Probe();
    Probe* left = new Probe();
    Probe* right = new Probe();
    Probe* bottom = new Probe();
    top->ReplaceReference(0, left);
    top->ReplaceReference(1, right);
    left->ReplaceReference(0, bottom);
    EXPECT_EQ(right->ReplaceReference(0, bottom), REF_SUCCEED);
    // Top already reaches bottom through left, but a second path is not a loop.
    EXPECT_EQ(top->ReplaceReference(2, bottom), REF_SUCCEED);
    EXPECT_EQ(bottom->NumDependents(), 3);
    top->DeleteMe();
}

class Cloneable : public Probe {
  public:
    // CloneRef on each slot lets the RemapDir hand back the copy it already made, so a target
    // shared by two slots is cloned once.
    RefTargetHandle Clone(RemapDir& remap) override {
        ++clones;
        Cloneable* copy = new Cloneable();
        for (int i = 0; i < 3; ++i) {
            copy->ReplaceReference(i, remap.CloneRef(slots[i]));
        }
        return copy;
    }
    int clones = 0;
};

TEST(References, RemapDirClonesEveryTargetOnce) {
    Cloneable* root = new Cloneable();
    Cloneable* shared = new Cloneable();
    root->ReplaceReference(0, shared);
    root->ReplaceReference(1, shared);

    auto* copy = static_cast<Cloneable*>(CloneRefHierarchy(root));
    ASSERT_NE(copy, nullptr);
    // Counts Clone calls on the original shared probe: one, despite its two slots.
    EXPECT_EQ(shared->clones, 1);
    ASSERT_NE(copy->slots[0], nullptr);
    EXPECT_NE(copy->slots[0], shared);
    EXPECT_EQ(copy->slots[0], copy->slots[1]);
    // The empty slot stays empty in the copy.
    EXPECT_EQ(copy->slots[2], nullptr);
    root->DeleteMe();
    copy->DeleteMe();
}

} // namespace
