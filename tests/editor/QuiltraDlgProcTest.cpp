/*
 * Tests of the rollout's dialog procedure and of the map's CreateParamDlg. They check which
 * messages and commands the procedure answers and acts on, how SetThing moves its commands to
 * another map or leaves them idle, and how rollouts made by CreateParamDlg route clicks to their
 * own map. They also cover a map deleted under its open rollout and host allocations refused while
 * a rollout is built. DlgProc calls the procedure directly, while the CreateParamDlg tests send
 * WM_COMMAND to the rollout's window.
 */
#include "editor/QuiltraDlgProc.h"

#include "editor/HomePage.h"
#include "host/references/HostHeap.h"
#include "iparamm2.h"
#include "resources/ResourceIds.h"
#include "tests/editor/EditorFixtures.h"
#include "texmap/ParamBlock.h"

#include <vector>

#include <windows.h>

namespace {

class DlgProc : public EditorTest {
  protected:
    // The procedure is handed back through DeleteThis before EditorTest's destructor, which runs
    // afterwards, deletes the map.
    ~DlgProc() override { proc->DeleteThis(); }

    INT_PTR send(UINT msg, WORD control, WORD code = 0) {
        // The control id goes in the low word of wParam and the notification code in the high
        // word, as Windows packs WM_COMMAND. The other arguments are zero or null.
        return proc->DlgProc(0, nullptr, rollout, msg, MAKEWPARAM(control, code), 0);
    }
    // Whether anything happened that a command would do.
    void expectNothingDone(const char* what) {
        EXPECT_TRUE(FileDialogRequests().empty()) << what << ": no file dialog";
        EXPECT_TRUE(ShellExecuteCalls().empty()) << what << ": no browser";
        // A map that no command updated stays invalid at time 0.
        EXPECT_FALSE(map->ivalid.InInterval(0)) << what << ": no update";
    }

    HWND rollout = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x4321));
    QuiltraDlgProc* proc = new QuiltraDlgProc(map);
};

TEST_F(DlgProc, AnswersZeroToEveryOtherMessageAndDoesNothing) {
    // Each message is paired with each of the three command controls in wParam. A command
    // control's id alone, without WM_COMMAND, must not make the procedure act.
    const UINT messages[] = {0, WM_DESTROY, WM_PAINT, WM_NOTIFY, WM_INITDIALOG, WM_SYSCOMMAND};
    const WORD controls[] = {IDC_OPEN_FILES, IDC_RELOAD_FILES, IDC_BANNER};
    for (const UINT msg : messages) {
        for (const WORD control : controls) {
            EXPECT_EQ(send(msg, control), 0) << "message " << msg << ", control " << control;
        }
    }
    expectNothingDone("other messages");
}

TEST_F(DlgProc, AnswersOneToEveryCommandAndActsOnlyOnItsThree) {
    // The radio buttons, edit fields and spinners the parameter map serves,
    // and controls the rollout does not have.
    std::vector<WORD> others = {0, 1, 1002, 1003, 1004, 1006, 1008, 1009, 1010, 0xFFFF};
    // Adds every id from the gamma edit field to the blur spinner, so all these controls must get
    // the answer 1 and no action.
    for (WORD id = IDC_ALL_GAMMA_EDIT; id <= IDC_BLUR_SPIN; ++id) {
        others.push_back(id);
    }
    for (const WORD control : others) {
        // Each control is sent three notification codes, and the answer is 1 for every one.
        for (const WORD code : {WORD(BN_CLICKED), WORD(BN_DOUBLECLICKED), WORD(0x0300)}) {
            EXPECT_EQ(send(WM_COMMAND, control, code), 1) << "control " << control;
        }
    }
    expectNothingDone("commands of other controls");

    CancelNextFileDialog();
    // With the dialog cancelled, the only effect is the recorded request, whose owner must be the
    // window passed to the procedure.
    EXPECT_EQ(send(WM_COMMAND, IDC_OPEN_FILES, BN_CLICKED), 1);
    ASSERT_EQ(FileDialogRequests().size(), 1u);
    EXPECT_EQ(FileDialogRequests()[0].request.hwndOwner, rollout) << "the rollout owns the dialog";

    EXPECT_EQ(send(WM_COMMAND, IDC_RELOAD_FILES, BN_CLICKED), 1);
    // The table is empty here, so the update is the only visible effect of reloading.
    EXPECT_TRUE(map->ivalid.InInterval(0)) << "reloading ends with an update";
    EXPECT_TRUE(ShellExecuteCalls().empty());
}

TEST_F(DlgProc, TheBannerOpensTheHomePageOncePerCommandWhateverTheNotification) {
    const WORD codes[] = {STN_CLICKED, STN_DBLCLK, 2, 3, 0xFFFF};
    std::size_t expected = 0;
    for (const WORD code : codes) {
        EXPECT_EQ(send(WM_COMMAND, IDC_BANNER, code), 1);
        const std::vector<ShellExecuteCall> calls = ShellExecuteCalls();
        ASSERT_EQ(calls.size(), ++expected) << "notification " << code;
        const ShellExecuteCall& call = calls.back();
        // No owner window, parameters or directory are passed, and the page opens in a normal
        // window.
        EXPECT_EQ(call.hwnd, nullptr);
        EXPECT_EQ(call.operation, "open");
        EXPECT_EQ(call.file, kHomePage);
        EXPECT_FALSE(call.parameters.has_value());
        EXPECT_FALSE(call.directory.has_value());
        EXPECT_EQ(call.showCmd, SW_SHOWNORMAL);
    }
    EXPECT_EQ(std::string(kHomePage).rfind("https://", 0), 0u);

    // No browser: the failure is not examined and the rollout goes on.
    SetShellExecuteResult(31);
    // With the shell set to answer 31, the banner still returns 1 and the call is recorded once
    // more.
    EXPECT_EQ(send(WM_COMMAND, IDC_BANNER, STN_CLICKED), 1);
    EXPECT_EQ(ShellExecuteCalls().size(), expected + 1);
    EXPECT_TRUE(FileDialogRequests().empty());
}

TEST_F(DlgProc, SetThingRedirectsBothCommands) {
    Quiltra* other = new Quiltra();
    PickInNextFileDialog("/pics", {"mine.jpg"});
    // Opened directly with a null owner, so mine holds one texture that the later commands must
    // not touch.
    map->OpenFiles(nullptr);
    const std::vector<Texmap*> mine = table();
    // Load count before the redirected reload, to show the first map's texture is not read again.
    const int mineLoads = loadsOf(mine[0]);

    proc->SetThing(other);
    PickInNextFileDialog("/pics", {"a.jpg", "b.jpg"});
    send(WM_COMMAND, IDC_OPEN_FILES, BN_CLICKED);
    EXPECT_EQ(table(other).size(), 2u) << "opened into the map given last";
    EXPECT_EQ(table(), mine) << "the first map keeps its table";

    const int otherLoads = loadsOf(table(other)[0]);
    // Reload goes to other, whose first texture's count must rise by exactly one.
    send(WM_COMMAND, IDC_RELOAD_FILES, BN_CLICKED);
    EXPECT_EQ(loadsOf(table(other)[0]), otherLoads + 1);
    EXPECT_EQ(loadsOf(mine[0]), mineLoads) << "the first map's textures are not reloaded";
    other->DeleteMe();
}

// The host hands the procedure a map of another class, or none: the
// commands have no map of this class to act on, and do nothing.
TEST_F(DlgProc, SetThingWithoutAMapOfThisClassLeavesTheCommandsIdle) {
    auto* bitmap = static_cast<Texmap*>(
        GetCOREInterface()->CreateInstance(TEXMAP_CLASS_ID, Class_ID(BMTEX_CLASS_ID, 0)));
    // A bitmap texture, the map's own parameter block and null are each not a Quiltra, so after
    // each SetThing texMap must be null.
    ReferenceTarget* things[] = {bitmap, map->pblock, nullptr};
    for (ReferenceTarget* thing : things) {
        proc->SetThing(thing);
        ASSERT_EQ(proc->texMap, nullptr) << "thing " << thing;
        PickInNextFileDialog("/pics", {"a.jpg"});
        EXPECT_EQ(send(WM_COMMAND, IDC_OPEN_FILES), 1);
        EXPECT_EQ(send(WM_COMMAND, IDC_RELOAD_FILES), 1);
        EXPECT_TRUE(FileDialogRequests().empty());
        // No dialog was asked for, so the pick scripted for it is cleared before the next case
        // scripts another.
        ResetFileDialogs();
    }
    expectNothingDone("no map of this class");
    // Giving the map back restores texMap, so an earlier null or foreign thing does not leave the
    // procedure stuck.
    proc->SetThing(map);
    EXPECT_EQ(proc->texMap, map);
    bitmap->DeleteMe();
}

class CreateParamDlg : public EditorTest {
  protected:
    // Destroys the fixture's editor window. The map goes afterwards in EditorTest's destructor.
    ~CreateParamDlg() override { DestroyWindow(editor); }

    static IParamMap2* rolloutOf(ParamDlg* dlg) {
        // Treats the dialog CreateParamDlg returned as an IAutoMParamDlg, whose GetMap gives the
        // rollout's parameter map.
        return static_cast<IAutoMParamDlg*>(dlg)->GetMap();
    }

    // A window made with no template, parent or procedure is the editor window handed to
    // CreateParamDlg.
    HWND editor = CreateDialogParamA(nullptr, nullptr, nullptr, nullptr, 0);
};

TEST_F(CreateParamDlg, GivesTheRolloutAProcedureForThisMap) {
    ParamDlg* dlg = map->CreateParamDlg(editor, nullptr);
    ASSERT_NE(dlg, nullptr);
    IParamMap2* rollout = rolloutOf(dlg);
    ASSERT_NE(rollout, nullptr);
    // The rollout is built from the map's own block descriptor and edits the map's own block.
    EXPECT_EQ(rollout->GetDesc(), &paramBlockDesc);
    EXPECT_EQ(rollout->GetParamBlock(), map->pblock);
    auto* proc = dynamic_cast<QuiltraDlgProc*>(rollout->GetUserDlgProc());
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc->texMap, map);

    // A click on "Open files" in the rollout window.
    PickInNextFileDialog("/pics", {"a.jpg"});
    // A real message to the rollout's window, so the route runs through the parameter map to the
    // procedure.
    SendMessageA(rollout->GetHWnd(), WM_COMMAND, MAKEWPARAM(IDC_OPEN_FILES, BN_CLICKED), 0);
    ASSERT_EQ(table().size(), 1u);
    EXPECT_EQ(FileDialogRequests()[0].request.hwndOwner, rollout->GetHWnd());
    EXPECT_NE(rollout->GetHWnd(), editor) << "the rollout's own window owns the dialog";

    // Editing another map of the class in the same dialog.
    Quiltra* other = new Quiltra();
    // SetThing on the dialog reaches the procedure, so the same window's click now fills other.
    dlg->SetThing(other);
    PickInNextFileDialog("/pics", {"b.jpg", "c.jpg"});
    SendMessageA(rollout->GetHWnd(), WM_COMMAND, MAKEWPARAM(IDC_OPEN_FILES, BN_CLICKED), 0);
    EXPECT_EQ(table(other).size(), 2u);
    EXPECT_EQ(table().size(), 1u);

    dlg->DeleteThis(); // discards the procedure with the rollout
    other->DeleteMe();
}

TEST_F(CreateParamDlg, TwoOpenRolloutsServeTheirOwnMaps) {
    Quiltra* other = new Quiltra();
    ParamDlg* mine = map->CreateParamDlg(editor, nullptr);
    ParamDlg* theirs = other->CreateParamDlg(editor, nullptr);

    // Two picks are queued in order. Each click takes the next one, so the first rollout gets
    // a.jpg and the second gets b.jpg and c.jpg.
    PickInNextFileDialog("/pics", {"a.jpg"});
    PickInNextFileDialog("/pics", {"b.jpg", "c.jpg"});
    // wParam is the bare control id, so its high word, the notification code, is 0.
    SendMessageA(rolloutOf(mine)->GetHWnd(), WM_COMMAND, IDC_OPEN_FILES, 0);
    SendMessageA(rolloutOf(theirs)->GetHWnd(), WM_COMMAND, IDC_OPEN_FILES, 0);
    EXPECT_EQ(table().size(), 1u);
    EXPECT_EQ(table(other).size(), 2u);

    mine->DeleteThis();
    // The second rollout's procedure outlives the first rollout.
    SendMessageA(rolloutOf(theirs)->GetHWnd(), WM_COMMAND, IDC_RELOAD_FILES, 0);
    theirs->DeleteThis();
    other->DeleteMe();
}

// The host deletes a map whose rollout is open, either way it deletes
// maps: the rollout lets go of the map and of its block, its commands do
// nothing, and a refresh of the class's rollouts passes it by.
TEST_F(CreateParamDlg, AMapDeletedWhileItsRolloutIsOpenLeavesTheRolloutDetached) {
    // Runs once for each way of deleting, with a fresh map and rollout each time.
    for (const bool throughDeleteThis : {false, true}) {
        const char* how = throughDeleteThis ? "DeleteThis" : "DeleteMe";
        Quiltra* doomed = new Quiltra();
        ParamDlg* dlg = doomed->CreateParamDlg(editor, nullptr);
        ASSERT_NE(dlg, nullptr);
        IParamMap2* rollout = rolloutOf(dlg);
        auto* proc = dynamic_cast<QuiltraDlgProc*>(rollout->GetUserDlgProc());
        ASSERT_NE(proc, nullptr);
        if (throughDeleteThis) {
            doomed->DeleteThis();
        } else {
            doomed->DeleteMe();
        }

        // After deletion the procedure, the dialog and the parameter map must all have let go of
        // the map and its block.
        ASSERT_EQ(proc->texMap, nullptr) << how;
        EXPECT_EQ(dlg->GetThing(), nullptr) << how;
        EXPECT_EQ(rollout->GetParamBlock(), nullptr) << how;
        PickInNextFileDialog("/pics", {"a.jpg"});
        EXPECT_EQ(SendMessageA(rollout->GetHWnd(), WM_COMMAND, IDC_OPEN_FILES, 0), 1);
        SendMessageA(rollout->GetHWnd(), WM_COMMAND, IDC_RELOAD_FILES, 0);
        EXPECT_TRUE(FileDialogRequests().empty()) << how << ": no map to open files into";
        ResetFileDialogs();

        // Another map of the class changes: every open rollout is refreshed.
        map->pblock->SetValue(all_hue, 0, 12.0f);
        // Each pass closes its own dialog so the next pass starts with one open rollout less.
        dlg->DeleteThis();
    }
}

// Without memory the host makes no dialog, or one without its rollout: the
// procedure the map would have made has no rollout of this map to serve,
// and the rollout open for another map keeps its own.
TEST_F(CreateParamDlg, WithoutItsRolloutAnotherMapsOpenRolloutKeepsItsProcedure) {
    struct Case {
        const char* refused;
        int skip;
    };
    // FailHostAllocations refuses one allocation after letting skip of them through. Each case is
    // named for the object that refusal hits.
    const Case cases[] = {{"the rollout", 0}, {"the dialog", 1}};
    for (const Case& c : cases) {
        Quiltra* other = new Quiltra();
        ParamDlg* theirs = other->CreateParamDlg(editor, nullptr);
        ASSERT_NE(theirs, nullptr);

        Quiltra* lone = new Quiltra();
        FailHostAllocations(1, c.skip);
        ParamDlg* mine = lone->CreateParamDlg(editor, nullptr);
        // Turning refusals off at once keeps later allocations in the test from failing.
        FailHostAllocations(0);
        // mine may be null when the dialog itself was refused. Otherwise it must carry no rollout.
        if (mine) {
            EXPECT_EQ(rolloutOf(mine), nullptr) << c.refused;
        }
        auto* proc = dynamic_cast<QuiltraDlgProc*>(rolloutOf(theirs)->GetUserDlgProc());
        ASSERT_NE(proc, nullptr) << c.refused;
        EXPECT_EQ(proc->texMap, other) << c.refused;
        PickInNextFileDialog("/pics", {"a.jpg"});
        SendMessageA(rolloutOf(theirs)->GetHWnd(), WM_COMMAND, IDC_OPEN_FILES, 0);
        EXPECT_EQ(table(other).size(), 1u) << c.refused;
        // The fresh map without a rollout must still have an empty table.
        EXPECT_TRUE(table(lone).empty()) << c.refused << ": the map without a rollout is untouched";

        if (mine) {
            mine->DeleteThis();
        }
        theirs->DeleteThis();
        other->DeleteMe();
        lone->DeleteMe();
        ResetFileDialogs();
    }
}

TEST_F(CreateParamDlg, WithoutMemoryForTheProcedureTheRolloutStillOpens) {
    // The rollout's two objects are made, the procedure is refused.
    const int refusedBefore = RefusedHostAllocations();
    FailHostAllocations(1, 2);
    ParamDlg* dlg = map->CreateParamDlg(editor, nullptr);
    FailHostAllocations(0);
    // The counter rising by exactly one shows that a refusal did happen during CreateParamDlg.
    ASSERT_EQ(RefusedHostAllocations(), refusedBefore + 1);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(rolloutOf(dlg)->GetUserDlgProc(), nullptr);

    CancelNextFileDialog();
    // Without a user procedure the rollout window answers 0 to the command, and no dialog is asked
    // for.
    EXPECT_EQ(SendMessageA(rolloutOf(dlg)->GetHWnd(), WM_COMMAND, IDC_OPEN_FILES, 0), 0);
    EXPECT_TRUE(FileDialogRequests().empty()) << "the commands are gone, the rollout works";
    dlg->DeleteThis();
}

} // namespace
