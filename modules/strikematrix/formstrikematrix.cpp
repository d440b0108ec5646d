#include "modules/strikematrix/formstrikematrix.h"

#include "common/base/launchparams.h"
#include "common/contracts/linkmessages.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/ui/screen.h"

#include <array>
#include <cstring>

namespace {

constexpr const char* kShellSection = "StrikeMatrix";
constexpr std::size_t kSlotCount = 5;
constexpr std::array<const char*, kSlotCount> kBasicClasses = {"TMDICOptBanner", "TMDICSpreadKeys", "TOptStrategyQuote",
                                                               "TMDICOptChart", "TMDICOptExplain"};
constexpr std::array<const char*, kSlotCount> kAdvanceClasses = {
    "TMDICOptBanner", "TMDICSpreadKeys", "TOptionAdvStrategyBoard", "TMDICOptChart", "TMDICOptExplain"};
constexpr std::size_t kButtonsSlot = 1;

const std::array<const char*, kSlotCount>* ClassesOf(const std::string& mode)
{
    if (mode == TFormStrikeMatrix::BasicMode)
        return &kBasicClasses;
    if (mode == TFormStrikeMatrix::AdvanceMode)
        return &kAdvanceClasses;
    return nullptr;
}

} // namespace

TFormStrikeMatrix::TFormStrikeMatrix(TComponent* owner) : TMDIChild(owner)
{
    SetName("FormStrikeMatrix");
    SetCaption(DefaultCaption);
    resize(748, 505);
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

TFormStrikeMatrix::TFormStrikeMatrix(TComponent* owner, TFormStyle style) : TFormStrikeMatrix(owner)
{
    SetFormStyle(style);
}

TFormStrikeMatrix::~TFormStrikeMatrix()
{
    // Reached without OnDestroy (a plain delete): the hosted windows still go through their
    // libraries before the shell's widgets take them down.
    MDIChildDestroy();
}

void TFormStrikeMatrix::MDIChildDestroy()
{
    childslot::Clear(children_);
    if (_FormStrikeMatrix == this)
        _FormStrikeMatrix = nullptr;
}

void TFormStrikeMatrix::BuildChildren()
{
    childslot::Clear(children_);
    const auto* classes = ClassesOf(mode_);
    if (!classes)
        return;
    for (const char* name : *classes)
        children_.push_back(std::make_unique<TChildSlot>(this, name));
}

void TFormStrikeMatrix::LayoutChildren()
{
    if (children_.size() < kSlotCount)
        return;
    const int w = width();
    const int h = height();
    const int leftWidth = static_cast<int>(0.66 * w);
    const int rightWidth = static_cast<int>(0.34 * w);
    const int bannerHeight = static_cast<int>(0.05 * h);
    const int buttonsHeight = static_cast<int>(0.15 * h);
    const int chartHeight = static_cast<int>(0.6 * h);
    children_[0]->Place(0, 0, leftWidth, bannerHeight);
    children_[1]->Place(0, bannerHeight, leftWidth, buttonsHeight);
    children_[2]->Place(0, bannerHeight + buttonsHeight, leftWidth, static_cast<int>(0.8 * h));
    children_[3]->Place(leftWidth, 0, rightWidth, chartHeight);
    children_[4]->Place(leftWidth, chartHeight, rightWidth, static_cast<int>(0.4 * h));
}

void TFormStrikeMatrix::LoadChildParams(const TMemIniFile* ini)
{
    if (children_.empty())
        return;
    if (ini) {
        childslot::ReadParams(*ini, children_);
        // A state that never held the strategy buttons (the shell placed from the catalogue,
        // restored from nothing) selects the first strategy as a launch does, so that the board,
        // the chart and the explanation show it at once.
        if (children_.size() > kButtonsSlot && !ini->SectionExists(children_[kButtonsSlot]->ClassName()))
            WriteButtonDefaults();
        return;
    }
    for (auto& slot : children_)
        slot->Param()->Clear();
    WriteButtonDefaults();
}

void TFormStrikeMatrix::WriteButtonDefaults()
{
    if (children_.size() <= kButtonsSlot)
        return;
    TMemIniFile state("");
    state.WriteInteger("Config", "Selected", 0);
    state.SaveToStream(children_[kButtonsSlot]->Param());
    children_[kButtonsSlot]->Param()->SetPosition(0);
}

void TFormStrikeMatrix::ImportChildParams(bool firstToLast)
{
    if (firstToLast) {
        for (auto& slot : children_)
            slot->Import();
    } else {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it)
            (*it)->Import();
    }
}

void TFormStrikeMatrix::SaveChildParams(TMemIniFile& ini)
{
    childslot::WriteParams(ini, children_);
}

void TFormStrikeMatrix::ApplyLaunchParams(TStrings* list, const char*)
{
    const std::string mode = GetParamText(CL_EXEPARAM_INDEX, list, BasicMode);
    if (mode == mode_) {
        Show();
        return;
    }
    mode_ = mode;
    SetCaption(GetParamText(CL_NAME_INDEX, list, DefaultCaption));
    const int w = GetParamInt(CL_WIDTH_INDEX, list, 1200);
    const int h = GetParamInt(CL_HEIGHT_INDEX, list, 800);
    const TRect area = Screen->WorkAreaRect();
    SetBounds((area.Right - area.Left - w) / 2, (area.Bottom - area.Top - h) / 2, w, h);
    BuildChildren();
    LayoutChildren();
    LoadChildParams(nullptr);
    ImportChildParams(false);
    Show();
}

void TFormStrikeMatrix::ImportParam(TStream* params)
{
    auto* stream = dynamic_cast<TMemoryStream*>(params);
    if (!stream)
        return;
    TMemIniFile ini("");
    ini.LoadFromStream(stream);
    mode_ = ini.ReadString(kShellSection, "Mode", BasicMode);
    SetCaption(ini.ReadString(kShellSection, "Caption", DefaultCaption));
    BuildChildren();
    LayoutChildren();
    LoadChildParams(&ini);
    // Restored from nothing (placed from the catalogue), the children get a launch's states and
    // as a launch hands them, last first: the strategy buttons announce their strategy once the
    // board, the chart and the explanation have taken their own states, which would clear it.
    const bool launchStates =
        children_.size() > kButtonsSlot && !ini.SectionExists(children_[kButtonsSlot]->ClassName());
    ImportChildParams(!launchStates);
    Show();
}

void TFormStrikeMatrix::ExportParam(TStream* params)
{
    if (!dynamic_cast<TMemoryStream*>(params))
        return;
    TMemIniFile ini("");
    ini.WriteString(kShellSection, "Mode", mode_);
    ini.WriteString(kShellSection, "Caption", Caption());
    SaveChildParams(ini);
    ini.SaveToStream(params);
}

LRESULT TFormStrikeMatrix::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (links_.Handle(this, children_, msg, wParam, lParam, result))
        return result;
    return TMDIChild::WndProc(msg, wParam, lParam);
}
