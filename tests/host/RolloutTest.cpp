/*
 * Tests of the host's window layer and of parameter-map rollouts. The first test drives dialogs
 * directly through a procedure that logs into the global delivered list. The Rollout fixture gives
 * each test an editor window and two Edited targets, whose blocks come from the static
 * rolloutBlock. A user procedure set on that block reaches the open rollouts at the current time,
 * and closing a rollout sends WM_DESTROY, discards its procedure once and clears the block's
 * procedure. The block and the core time are shared by all tests, so the fixture puts the time
 * back.
 */
#include "host/paramblocks/ParamMap2.h"
#include "iparamb2.h"
#include "iparamm2.h"
#include "maxapi.h"
#include "tests/host/HostFixtures.h"

#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct Delivered {
    HWND hWnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by every dialog recordingProc serves; each test clears it before creating windows.
std::vector<Delivered> delivered;

INT_PTR CALLBACK recordingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    delivered.push_back({hWnd, msg, wParam, lParam});
    // Returns 7 for WM_COMMAND so the test can tell SendMessage hands back the procedure's own
    // result.
    return msg == WM_COMMAND ? 7 : 0;
}

TEST(DialogManager, DeliversMessagesToTheDialogsProcedureUntilItIsDestroyed) {
    delivered.clear();
    // The last argument, 11 or 22, is handed to the procedure as lParam with WM_INITDIALOG.
    HWND parent = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(1), nullptr, recordingProc, 11);
    HWND child = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(2), parent, recordingProc, 22);
    ASSERT_TRUE(IsWindow(parent) && IsWindow(child));
    EXPECT_EQ(GetParent(child), parent);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].hWnd, child);
    EXPECT_EQ(delivered[1].msg, WM_INITDIALOG);
    EXPECT_EQ(delivered[1].lParam, 22) << "the creator's value comes with WM_INITDIALOG";

    // BN_CLICKED is zero, so the whole wParam equals the control id 1001.
    EXPECT_EQ(SendMessageA(child, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 5), 7);
    EXPECT_EQ(delivered.back().wParam, 1001u);
    // STN_DBLCLK is non-zero, so this checks that the id and the code sit in separate words.
    EXPECT_EQ(LOWORD(MAKEWPARAM(1007, STN_DBLCLK)), 1007);
    EXPECT_EQ(HIWORD(MAKEWPARAM(1007, STN_DBLCLK)), STN_DBLCLK);

    // SetWindowLongPtr returns the slot's previous value, which is zero for a new dialog.
    EXPECT_EQ(SetWindowLongPtrA(child, DWLP_USER, 99), 0);
    EXPECT_EQ(GetWindowLongPtrA(child, DWLP_USER), 99);

    delivered.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    // Two deliveries, the parent's then the child's, are all that the destroy sends.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].hWnd, parent);
    EXPECT_EQ(delivered[1].hWnd, child) << "the child goes with its parent";
    EXPECT_EQ(delivered[1].msg, WM_DESTROY);
    EXPECT_FALSE(IsWindow(parent) || IsWindow(child));
    // A destroyed window returns 0 and adds nothing to delivered.
    EXPECT_EQ(SendMessageA(child, WM_COMMAND, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(child));
    EXPECT_EQ(delivered.size(), 2u) << "nothing reaches a destroyed window";
    EXPECT_EQ(CreateDialogParamA(nullptr, nullptr, parent, recordingProc, 0), nullptr)
        << "no dialog in a window that is gone";
}

// What the procedures of a test were told, and how often one was discarded.
struct ProcLog {
    struct Call {
        int proc;
        TimeValue t;
        IParamMap2* map;
        HWND hWnd;
        UINT msg;
    };
    std::vector<Call> calls;
    // Ids in the order their procedures were deleted, so a second deletion would show as a
    // duplicate.
    std::vector<int> discarded;
};

// The private destructor leaves DeleteThis, which logs the id, as the only way to delete it.
class ProbeDlgProc final : public ParamMap2UserDlgProc {
  public:
    ProbeDlgProc(int id, ProcLog* log) : id(id), log(log) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM, LPARAM) override {
        log->calls.push_back({id, t, map, hWnd, msg});
        // TRUE for WM_COMMAND, which is why SendMessage returns 1 for the rollout.
        return msg == WM_COMMAND;
    }
    void DeleteThis() override {
        log->discarded.push_back(id);
        delete this;
    }
    void SetThing(ReferenceTarget* m) override { thing = m; }

    ReferenceTarget* thing = nullptr;

  private:
    ~ProbeDlgProc() = default;
    int id;
    ProcLog* log;
};

// Owns rolloutBlock and opens its rollouts; Create is not used and returns nullptr.
class RolloutClassDesc : public ClassDesc2 {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return "Rollout test"; }
    SClass_ID SuperClassID() override { return 0x7E57; }
    Class_ID ClassID() override { return Class_ID(0x7E57, 0x7E57); }
    const MCHAR* Category() override { return ""; }
};
RolloutClassDesc rolloutDesc;

// clang-format off
ParamBlockDesc2 rolloutBlock(
    0, "rollout", 0, &rolloutDesc, P_AUTO_UI,
    300, 4, 0, 0, nullptr,
    1, "value", TYPE_FLOAT, 0, 0,
        end,
    end);
// clang-format on

// A target with the block as its reference 0.
class Edited : public Probe {
  public:
    // The new block is owned through reference 0; GetParamBlockByID ignores the id, the target
    // having one block.
    Edited() { ReplaceReference(0, CreateParameterBlock2(&rolloutBlock, this)); }
    IParamBlock2* GetParamBlockByID(BlockID) override {
        return static_cast<IParamBlock2*>(slots[0]);
    }
};

class Rollout : public ::testing::Test {
  protected:
    // SetTime is global, so the time is put back to 0 for later tests.
    ~Rollout() override {
        first->DeleteMe();
        second->DeleteMe();
        DestroyWindow(editor);
        GetCOREInterface()->SetTime(0);
    }
    // Members are built in declaration order; this dialog, with no resource or procedure, is the
    // editor the rollouts open in.
    HWND editor = CreateDialogParamA(nullptr, nullptr, nullptr, nullptr, 0);
    Edited* first = new Edited();
    Edited* second = new Edited();
    ProcLog log;
};

TEST_F(Rollout, IsAWindowInTheEditorWhoseMessagesReachTheProcedure) {
    IAutoMParamDlg* dlg = rolloutDesc.CreateParamDlgs(editor, nullptr, first);
    ASSERT_NE(dlg, nullptr);
    // The cast relies on the host's dialog being a MtlEditorDialog.
    ASSERT_EQ(static_cast<MtlEditorDialog*>(dlg)->NumMaps(), 1);
    IParamMap2* map = dlg->GetMap();
    HWND rollout = map->GetHWnd();
    ASSERT_TRUE(IsWindow(rollout));
    EXPECT_NE(rollout, editor);
    EXPECT_EQ(GetParent(rollout), editor);

    auto* proc = new ProbeDlgProc(1, &log);
    // Set after the rollout opened; the map must pick it up at once.
    rolloutBlock.SetUserDlgProc(0, proc);
    EXPECT_EQ(map->GetUserDlgProc(), proc) << "the open rollout takes the procedure at once";

    GetCOREInterface()->SetTime(160);
    EXPECT_EQ(SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0), 1);
    EXPECT_EQ(SendMessageA(rollout, WM_PAINT, 0, 0), 0);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].t, 160) << "at the current time";
    EXPECT_EQ(log.calls[0].map, map);
    EXPECT_EQ(log.calls[0].hWnd, rollout);
    EXPECT_EQ(log.calls[1].msg, WM_PAINT);

    dlg->SetThing(second);
    EXPECT_EQ(proc->thing, second);

    // Closing sends WM_DESTROY to the procedure first, then discards it, then clears it from the
    // block.
    dlg->DeleteThis();
    ASSERT_EQ(log.calls.size(), 3u);
    EXPECT_EQ(log.calls[2].msg, WM_DESTROY) << "the procedure hears of the window's end";
    EXPECT_EQ(log.discarded, std::vector<int>{1}) << "then the closed rollout discards it";
    EXPECT_FALSE(IsWindow(rollout));
    EXPECT_EQ(rolloutBlock.GetUserDlgProc(), nullptr) << "and the block forgets it";
}

TEST_F(Rollout, TwoOpenRolloutsKeepTheirOwnProceduresAndDiscardEachOnce) {
    IAutoMParamDlg* firstDlg = rolloutDesc.CreateParamDlgs(editor, nullptr, first);
    rolloutBlock.SetUserDlgProc(0, new ProbeDlgProc(1, &log));
    // The second rollout starts with the block's procedure, the first's,
    // and gets its own right after.
    IAutoMParamDlg* secondDlg = rolloutDesc.CreateParamDlgs(editor, nullptr, second);
    // Replacing the block's procedure must not discard procedure 1, which the first rollout still
    // uses.
    rolloutBlock.SetUserDlgProc(0, new ProbeDlgProc(2, &log));
    EXPECT_TRUE(log.discarded.empty()) << "the first rollout still holds procedure 1";

    SendMessageA(firstDlg->GetMap()->GetHWnd(), WM_COMMAND, 0, 0);
    SendMessageA(secondDlg->GetMap()->GetHWnd(), WM_COMMAND, 0, 0);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].proc, 1);
    EXPECT_EQ(log.calls[1].proc, 2);

    // Closing the first rollout discards only procedure 1, and the block keeps procedure 2.
    firstDlg->DeleteThis();
    EXPECT_EQ(log.discarded, std::vector<int>{1});
    EXPECT_NE(rolloutBlock.GetUserDlgProc(), nullptr) << "procedure 2 is still in use";
    secondDlg->DeleteThis();
    EXPECT_EQ(log.discarded, (std::vector<int>{1, 2}));
}

} // namespace
