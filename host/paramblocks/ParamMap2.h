#pragma once

#include "iparamm2.h"

#include <vector>

// One rollout of the material editor: a dialog window of the block
// descriptor's template, made in the editor's window, whose messages go to
// the user procedure.
class PB2Export RolloutMap : public IParamMap2 {
  public:
    RolloutMap(ParamBlockDesc2* desc, IParamBlock2* block, HWND parent);
    ~RolloutMap() override;
    RolloutMap(const RolloutMap&) = delete;
    RolloutMap& operator=(const RolloutMap&) = delete;

    void Invalidate() override { Invalidate(-1, -1); }
    // Shows parameter id (every parameter for -1) afresh; tabIndex -1 for
    // every table entry.
    void Invalidate(ParamID id, int tabIndex = 0) override;
    ParamBlockDesc2* GetDesc() override { return desc; }
    IParamBlock2* GetParamBlock() override { return block; }
    HWND GetHWnd() override { return hWnd; }
    // The maps that hold a procedure own it together: the last one to let
    // it go, when it is replaced or the map closes, discards it.
    void SetUserDlgProc(ParamMap2UserDlgProc* proc = nullptr) override;
    ParamMap2UserDlgProc* GetUserDlgProc() override { return proc; }

    // Hands a message of the rollout window to the procedure, at time t;
    // 0 without one.
    INT_PTR HandleMessage(TimeValue t, UINT msg, WPARAM wParam, LPARAM lParam);

    struct Invalidation {
        ParamID id;
        int tabIndex;
    };
    // Every refresh asked for, oldest first.
    const std::vector<Invalidation>& Invalidations() const { return invalidations; }

  private:
    friend void DetachOpenRollouts(ReferenceTarget* deleted);
    static INT_PTR CALLBACK rolloutProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // A block deleted while the rollout shows it is shown no longer.
    void forgetBlock(ReferenceTarget* deleted);

    ParamBlockDesc2* desc;
    IParamBlock2* block;
    HWND hWnd = nullptr;
    ParamMap2UserDlgProc* proc = nullptr;
    std::vector<Invalidation> invalidations;
};

// A map's dialog in the material editor: the rollouts of its
// automatic-rollout blocks (one for a map of one block).
class PB2Export MtlEditorDialog : public IAutoMParamDlg {
  public:
    MtlEditorDialog(ClassDesc2* cd, ReferenceTarget* thing, std::vector<RolloutMap*> maps);
    ~MtlEditorDialog() override;
    MtlEditorDialog(const MtlEditorDialog&) = delete;
    MtlEditorDialog& operator=(const MtlEditorDialog&) = delete;

    Class_ID ClassID() override;
    void SetThing(ReferenceTarget* m) override;
    ReferenceTarget* GetThing() override { return thing; }
    void DeleteThis() override { delete this; }

    void InvalidateUI() override;
    void MtlChanged() override {}
    int NumDlgs() override { return 0; }
    void AddDlg(ParamDlg*) override {}
    ParamDlg* GetDlg(int) override { return nullptr; }
    void SetDlg(int, ParamDlg*) override {}
    void DeleteDlg(ParamDlg*) override {}
    IParamMap2* GetMap() override { return maps.empty() ? nullptr : maps.front(); }

    int NumMaps() const { return static_cast<int>(maps.size()); }
    RolloutMap* MapAt(int i) const { return maps[i]; }

  private:
    ClassDesc2* cd;
    ReferenceTarget* thing;
    std::vector<RolloutMap*> maps;
};
