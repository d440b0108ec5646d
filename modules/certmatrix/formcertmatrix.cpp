#include "modules/certmatrix/formcertmatrix.h"

#include "common/base/launchparams.h"
#include "common/contracts/linkmessages.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/ui/screen.h"

namespace {

constexpr const char* kShellSection = "CertMatrix";
constexpr const char* kChildClasses[] = {"TDerivSheetForm", "TFormCateView"};
// The page view's own state: its tab strip hidden, opened on the warrant board.
constexpr int kPageViewStateVersion = 20160705;
constexpr const char* kWarrantBoardName = "WARRANTBOARD";
constexpr int kChildGap = 10;

} // namespace

TFormCertMatrix::TFormCertMatrix(TComponent* owner) : TMDIChild(owner)
{
    SetName("FormCertMatrix");
    SetCaption(DefaultCaption);
    resize(FormWidth, FormHeight);
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    // The hosted windows are black; so is what lies between them (or in place of a missing one).
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnResize = [this] { LayoutChildren(); };
    SetFormStyle(fsMDIChild);
}

TFormCertMatrix::TFormCertMatrix(TComponent* owner, TFormStyle style) : TFormCertMatrix(owner)
{
    SetFormStyle(style);
}

TFormCertMatrix::~TFormCertMatrix()
{
    // Reached without OnDestroy (a plain delete): the hosted windows still go through their
    // libraries before the shell's widgets take them down.
    childslot::Clear(children_);
    if (_FormCertMatrix == this)
        _FormCertMatrix = nullptr;
}

void TFormCertMatrix::MDIChildCreate()
{
    // The slots come with the first launch or restore; a new shell has none.
}

void TFormCertMatrix::MDIChildDestroy()
{
    childslot::Clear(children_);
    if (_FormCertMatrix == this)
        _FormCertMatrix = nullptr;
}

void TFormCertMatrix::AddChildren()
{
    if (!children_.empty())
        return;
    for (const char* name : kChildClasses)
        children_.push_back(std::make_unique<TChildSlot>(this, name));
}

void TFormCertMatrix::LayoutChildren()
{
    if (children_.size() < 2)
        return;
    const int w = width();
    const int h = height();
    const int topHeight = static_cast<int>(0.1 * h);
    children_[0]->Place(0, 0, w, topHeight);
    children_[1]->Place(0, topHeight + kChildGap, w, static_cast<int>(0.9 * h));
}

void TFormCertMatrix::LoadChildParams(const TMemIniFile* ini)
{
    if (children_.empty())
        return;
    if (ini) {
        childslot::ReadParams(*ini, children_);
        // A state that never held the page view (the shell placed from the catalogue, which
        // restores it from nothing) opens the page view on the warrant board as a launch does.
        if (children_.size() >= 2 && !ini->SectionExists(kChildClasses[1]))
            WritePageViewDefaults();
        return;
    }
    for (auto& slot : children_)
        slot->Param()->Clear();
    WritePageViewDefaults();
}

void TFormCertMatrix::WritePageViewDefaults()
{
    if (children_.size() < 2)
        return;
    TMemIniFile state("");
    state.WriteBool("CateView", "PageControl2BeShow", false);
    state.WriteInteger("ClassDefine", "Version", kPageViewStateVersion);
    state.WriteString("CateView", "BoardName", kWarrantBoardName);
    state.SaveToStream(children_[1]->Param());
    children_[1]->Param()->SetPosition(0);
}

void TFormCertMatrix::ImportChildParams()
{
    for (auto& slot : children_)
        slot->Import();
}

void TFormCertMatrix::SaveChildParams(TMemIniFile& ini)
{
    childslot::WriteParams(ini, children_);
}

void TFormCertMatrix::ApplyLaunchParams(TStrings* list, const char*)
{
    SetCaption(GetParamText(CL_NAME_INDEX, list, DefaultCaption));
    const int w = GetParamInt(CL_WIDTH_INDEX, list, 800);
    const int h = GetParamInt(CL_HEIGHT_INDEX, list, 600);
    const TRect area = Screen->WorkAreaRect();
    SetBounds((area.Right - area.Left - w) / 2, (area.Bottom - area.Top - h) / 2, w, h);
    AddChildren();
    LayoutChildren();
    LoadChildParams(nullptr);
    ImportChildParams();
    Show();
}

void TFormCertMatrix::ImportParam(TStream* params)
{
    auto* stream = dynamic_cast<TMemoryStream*>(params);
    if (!stream)
        return;
    TMemIniFile ini("");
    ini.LoadFromStream(stream);
    SetCaption(ini.ReadString(kShellSection, "Caption", DefaultCaption));
    AddChildren();
    LayoutChildren();
    LoadChildParams(&ini);
    ImportChildParams();
    Show();
}

void TFormCertMatrix::ExportParam(TStream* params)
{
    if (!dynamic_cast<TMemoryStream*>(params))
        return;
    TMemIniFile ini("");
    ini.WriteString(kShellSection, "Caption", Caption());
    SaveChildParams(ini);
    ini.SaveToStream(params);
}

LRESULT TFormCertMatrix::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (links_.Handle(this, children_, msg, wParam, lParam, result))
        return result;
    return TMDIChild::WndProc(msg, wParam, lParam);
}
