#include "host/frames/childforms.h"

#include "common/codecs/md5.h"
#include "host/base/damagednotice.h"
#include "host/base/savereport.h"
#include "host/frames/framehost.h"
#include "host/frames/layoutstamps.h"
#include "platform/core/atomicfile.h"
#include "platform/core/clock.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/form.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr const char* SectionCommon = "Common";
constexpr const char* SectionProperty = "Children.Property";
constexpr const char* SectionSplitTree = "SplitTreeParams";

std::string& RootFolderOfViews()
{
    static std::string root;
    return root;
}

std::uint32_t NextIdentity()
{
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return IncludeTrailingPathDelimiter(folder) + name;
}

std::string RatioText(double ratio)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, ratio);
    return std::string(buffer, result.ptr);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string StreamToHex(const TMemoryStream& stream)
{
    static const char digits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(stream.Memory());
    const std::int64_t size = stream.Size();
    std::string text;
    text.reserve(static_cast<std::size_t>(size) * 2);
    for (std::int64_t i = 0; i < size; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

void HexToStream(const std::string& text, TMemoryStream& stream)
{
    stream.Clear();
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            break;
        bytes.push_back(static_cast<char>(hi << 4 | lo));
    }
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    stream.SetPosition(0);
}

// ---- TCustomChildForm ----------------------------------------------------------------------

TCustomChildForm::TCustomChildForm() : FIdentity(NextIdentity()) { }

TCustomChildForm::~TCustomChildForm() = default;

void TCustomChildForm::Assign(const TCustomChildForm* other)
{
    if (!other || other == this)
        return;
    LoadTime = other->LoadTime;
    SectionName = other->SectionName;
    ClassName = other->ClassName;
    Bounds = other->Bounds;
    ActiveForm = other->ActiveForm;
    FixedWidth = other->FixedWidth;
    FixedHeight = other->FixedHeight;
    WindowState = other->WindowState;
    GroupIndex = other->GroupIndex;
    ActionType = other->ActionType;
    InsideForm = other->InsideForm;
    FromSleep = other->FromSleep;
    SameParam = other->SameParam;
    ParamDigest = other->ParamDigest;
    Form = other->Form;
    LibInfo = other->LibInfo;
}

void TCustomChildForm::CopyLinks(const TCustomChildForm* other)
{
    if (!other)
        return;
    GroupIndex = other->GroupIndex;
    ActionType = other->ActionType;
}

// ---- TChildForm ----------------------------------------------------------------------------

TChildForm::TChildForm() = default;
TChildForm::~TChildForm() = default;

void TChildForm::Assign(const TCustomChildForm* other)
{
    if (!other || other == this)
        return;
    TCustomChildForm::Assign(other);
    if (const auto* form = dynamic_cast<const TChildForm*>(other)) {
        Param.Clear();
        form->Param.SaveToStream(&Param);
        Param.SetPosition(0);
        OldParam.Clear();
        form->OldParam.SaveToStream(&OldParam);
        OldParam.SetPosition(0);
    }
}

// ---- TChildForms ---------------------------------------------------------------------------

TChildForms::TChildForms(const std::string& root)
{
    SetRootFolder(root);
    FFolder = RootFolderOfViews();
}

TChildForms::~TChildForms() = default;

void TChildForms::SetRootFolder(const std::string& root)
{
    // Every view made sets the root: only a new root forgets what the host saw of the layout
    // files (forgetting them with each view lost a layout imported while the program ran).
    const std::string folder = JoinPath(root, "MultiFrame");
    if (folder != RootFolderOfViews()) {
        RootFolderOfViews() = folder;
        layoutstamps::Clear();
    }
    if (!DirectoryExists(RootFolderOfViews()))
        ForceDirectories(RootFolderOfViews());
}

const std::string& TChildForms::MultiFrameRoot()
{
    return RootFolderOfViews();
}

void TChildForms::SetFolder(const std::string& folder)
{
    FFolder = folder.empty() ? RootFolderOfViews() : folder;
}

void TChildForms::Open(const std::string& name)
{
    SetFileName(name);
    Read();
}

TChildForm* TChildForms::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FChildren[static_cast<std::size_t>(index)].get();
}

void TChildForms::Add(std::unique_ptr<TChildForm> child)
{
    if (child)
        FChildren.push_back(std::move(child));
}

void TChildForms::Clear()
{
    FSplitRoot = nullptr;
    FSplitNodes.clear();
    FChildren.clear();
}

TViewSizes TChildForms::Sizes() const
{
    return TViewSizes{Version, ClientWidth, ClientHeight, WorkAreaWidth, WorkAreaHeight};
}

void TChildForms::SetSizes(const TViewSizes& sizes)
{
    Version = sizes.Version;
    ClientWidth = sizes.ClientWidth;
    ClientHeight = sizes.ClientHeight;
    WorkAreaWidth = sizes.WorkAreaWidth;
    WorkAreaHeight = sizes.WorkAreaHeight;
}

TViewProperties TChildForms::Properties() const
{
    return TViewProperties{Pattern, BorderStyle, FrameMode, AutoAlign, CanResize, TabSheets, GroupCount};
}

void TChildForms::SetProperties(const TViewProperties& p)
{
    Pattern = p.Pattern;
    BorderStyle = p.BorderStyle;
    FrameMode = p.FrameMode;
    AutoAlign = p.AutoAlign;
    CanResize = p.CanResize;
    TabSheets = p.TabSheets;
    GroupCount = p.GroupCount;
}

void TChildForms::Read()
{
    Clear();
    if (FFileName.empty())
        return;

    const std::string seedPath = JoinPath(FFolder, "Default/" + FFileName);
    const std::string atticPath = JoinPath(FFolder, "Default/Attic_" + FFileName);
    std::string own = JoinPath(FFolder, FFileName);
    // A folder where the view file goes: the view opens without it and cannot be saved; the user
    // is told now, not only when the close fails to save it.
    if (DirectoryExists(own))
        ReportUnreadable(own, EISDIR, "此檢視以空白開啟，離開時也無法儲存此檢視");
    std::string seed = FileExists(seedPath) ? seedPath : std::string();
    bool seedMark = false;
    if (!FileExists(own)) {
        own = seed;
        seed.clear();
        seedMark = true;
    }
    if (own.empty()) {
        own = atticPath;
        if (!FileExists(own))
            return;
    }

    std::unique_ptr<TMemIniFile> primary;
    try {
        primary = std::make_unique<TMemIniFile>(own);
    } catch (const EFOpenError& e) {
        ReportUnreadable(own, e.ErrorCode(), "此檢視以空白開啟");
        return;
    }
    std::int32_t version = primary->ReadString(SectionCommon, "FileHeader", "") == ViewFileHeader
        ? primary->ReadInteger(SectionCommon, "Version", DefaultViewVersion)
        : 0;
    // The host writes its view files whole, each line ended: one without its header is no view
    // file, and one whose last line has no end was cut.
    const std::optional<std::string> bytes = plat::ReadWholeFile(plat::ResolvePath(own));
    // Every save writes the header: an empty file is a copy or a restore cut short, not an empty view.
    const bool noView = primary->Damaged() || (version == 0 && bytes);
    const bool cut = !noView && bytes && !bytes->empty() && bytes->back() != '\n' && !seedMark;
    if (noView)
        ReportDamagedFile(own, "此檢視以空白開啟");
    std::unique_ptr<TMemIniFile> secondary;
    if (!seed.empty()) {
        auto other = std::make_unique<TMemIniFile>(seed);
        if (other->ReadString(SectionCommon, "FileHeader", "") == ViewFileHeader) {
            const std::int32_t seedVersion = other->ReadInteger(SectionCommon, "Version", 0);
            if (seedVersion != 0 && seedVersion != version) {
                // A seed of another layout version replaces the user's view once.
                secondary = std::move(primary);
                primary = std::move(other);
                version = seedVersion;
                seedMark = true;
            }
        } else {
            secondary = std::move(other);
        }
    }

    if (version != 0) {
        Version = version;
        ClientWidth = primary->ReadInteger(SectionCommon, "ClientWidth", 0);
        ClientHeight = primary->ReadInteger(SectionCommon, "ClientHeight", 0);
        WorkAreaWidth = primary->ReadInteger(SectionCommon, "WorkAreaWidth", 0);
        WorkAreaHeight = primary->ReadInteger(SectionCommon, "WorkAreaHeight", 0);
        Comment = primary->ReadString(SectionProperty, "Comment", "");
        Pattern = static_cast<std::int8_t>(primary->ReadInteger(SectionProperty, "Pattern", 0));
        BorderStyle = static_cast<std::int8_t>(primary->ReadInteger(SectionProperty, "BorderStyle", 2));
        FrameMode = primary->ReadInteger(SectionProperty, "FrameMode", -1);
        AutoAlign = primary->ReadBool(SectionProperty, "AutoAlign", false);
        CanResize = primary->ReadBool(SectionProperty, "CanResize", false);
        TabSheets = primary->ReadBool(SectionProperty, "TabSheets", false);
        GroupCount = primary->ReadInteger(SectionProperty, "GroupCount", 0);

        TStringList sections;
        primary->ReadSections(&sections);
        for (int i = 0; i < sections.Count(); ++i) {
            const std::string section = sections[i];
            if (section == SectionCommon || section == SectionProperty || section == SectionSplitTree)
                continue;
            const std::string className = primary->ReadString(section, "ClassName", "None");
            if (className == "None")
                continue;
            auto child = std::make_unique<TChildForm>();
            child->SectionName = section;
            child->ClassName = className;
            const int left = primary->ReadInteger(section, "Left", 20 * i);
            const int top = primary->ReadInteger(section, "Top", 20 * i);
            const int width = primary->ReadInteger(section, "Width", 360);
            const int height = primary->ReadInteger(section, "Height", 240);
            child->Bounds = Bounds(left, top, width, height);
            child->FixedWidth = primary->ReadBool(section, "FixedWidth", false);
            child->FixedHeight = primary->ReadBool(section, "FixedHeight", false);
            child->WindowState = static_cast<std::int8_t>(primary->ReadInteger(section, "WindowState", 0));
            child->GroupIndex = static_cast<std::uint32_t>(primary->ReadInteger(section, "GroupIndex", 0));
            child->ActionType = static_cast<std::int8_t>(primary->ReadInteger(section, "ActionType", 0));
            child->ActiveForm = primary->ReadBool(section, "ActiveForm", false);
            child->InsideForm = primary->ReadInteger(section, "InsideForm", 0);
            child->ParamDigest = primary->ReadString(section, "ParamDigest", "");
            HexToStream(primary->ReadString(section, "Param", ""), child->Param);
            if (child->ParamDigest.empty())
                MakeParamDigest(child.get());
            if (secondary)
                HexToStream(secondary->ReadString(section, "Param", ""), child->OldParam);
            // In a cut file a window's state may be cut too: it opens without one.
            if (cut) {
                const std::string stored = child->ParamDigest;
                MakeParamDigest(child.get());
                if (stored != child->ParamDigest)
                    child->Param.Clear();
            }
            FChildren.push_back(std::move(child));
        }
        if (cut)
            ReportDamagedFile(own, "檔案不完整，只開啟了讀得到的 " + std::to_string(FChildren.size()) + " 個視窗");
    } else {
        Pattern = 1;
        BorderStyle = 0;
        FrameMode = -1;
        AutoAlign = true;
        CanResize = false;
        TabSheets = false;
    }

    primary.reset();
    secondary.reset();
    layoutstamps::Note(JoinPath(FFolder, FFileName));
    if (seedMark && FileExists(seedPath))
        RenameFile(seedPath, atticPath); // an attic already there keeps the seed in place
}

void TChildForms::Write()
{
    if (FFileName.empty())
        return;
    // A view file another program replaced while the host ran (a settings package imported)
    // is kept: its layout comes up at the next start.
    const std::string file = JoinPath(FFolder, FFileName);
    if (layoutstamps::Replaced(file))
        return;
    // A split view read from its file, or laid out anew, keeps its tree: the shares of its
    // parts follow from the children's rectangles as they are now.
    if (Pattern == 1 && FSplitNodes.empty())
        BuildSplitTree();
    const auto image = FreshImage(file);
    TMemIniFile& ini = *image;
    ini.WriteString(SectionCommon, "FileHeader", ViewFileHeader);
    ini.WriteInteger(SectionCommon, "Version", Version);
    ini.WriteInteger(SectionCommon, "ClientWidth", ClientWidth);
    ini.WriteInteger(SectionCommon, "ClientHeight", ClientHeight);
    ini.WriteInteger(SectionCommon, "WorkAreaWidth", WorkAreaWidth);
    ini.WriteInteger(SectionCommon, "WorkAreaHeight", WorkAreaHeight);

    ini.WriteString(SectionProperty, "Comment", Comment);
    ini.WriteInteger(SectionProperty, "Pattern", Pattern);
    ini.WriteInteger(SectionProperty, "BorderStyle", BorderStyle);
    ini.WriteInteger(SectionProperty, "FrameMode", FrameMode);
    ini.WriteBool(SectionProperty, "AutoAlign", AutoAlign);
    ini.WriteBool(SectionProperty, "CanResize", CanResize);
    ini.WriteBool(SectionProperty, "TabSheets", TabSheets);
    ini.WriteInteger(SectionProperty, "GroupCount", GroupCount);

    for (const auto& child : FChildren) {
        MakeParamDigest(child.get());
        const std::string& s = child->SectionName;
        ini.WriteString(s, "ClassName", child->ClassName);
        ini.WriteInteger(s, "Left", child->Bounds.Left);
        ini.WriteInteger(s, "Top", child->Bounds.Top);
        ini.WriteInteger(s, "Width", child->Bounds.Width());
        ini.WriteInteger(s, "Height", child->Bounds.Height());
        ini.WriteBool(s, "FixedWidth", child->FixedWidth);
        ini.WriteBool(s, "FixedHeight", child->FixedHeight);
        ini.WriteInteger(s, "WindowState", child->WindowState);
        ini.WriteInteger(s, "GroupIndex", static_cast<int>(child->GroupIndex));
        ini.WriteInteger(s, "ActionType", child->ActionType);
        if (child->ActiveForm)
            ini.WriteBool(s, "ActiveForm", true);
        if (child->InsideForm != 0)
            ini.WriteInteger(s, "InsideForm", child->InsideForm);
        ini.WriteString(s, "ParamDigest", child->ParamDigest);
        if (child->Param.Size() > 0)
            ini.WriteString(s, "Param", StreamToHex(child->Param));
    }

    for (std::size_t i = 0; i < FSplitNodes.size(); ++i)
        if (FSplitNodes[i]->Ratio > -0.00001)
            ini.WriteString(SectionSplitTree, "Node" + std::to_string(i), RatioText(FSplitNodes[i]->Ratio));

    if (SaveHostFile(ini))
        layoutstamps::Note(file);
}

void TChildForms::Assign(const TChildForms* other)
{
    if (!other || other == this)
        return;
    Clear();
    try {
        SetSizes(other->Sizes());
        SetProperties(other->Properties());
        for (const auto& child : other->FChildren) {
            auto copy = std::make_unique<TChildForm>();
            copy->Assign(child.get());
            FChildren.push_back(std::move(copy));
        }
        BuildSplitTree();
        if (!FSplitNodes.empty() && !other->FSplitNodes.empty()) {
            const std::size_t n = std::min(FSplitNodes.size(), other->FSplitNodes.size());
            for (std::size_t i = 0; i < n; ++i)
                FSplitNodes[i]->Ratio = other->FSplitNodes[i]->Ratio;
        }
    } catch (const std::exception&) {
        // A copy that fails part-way keeps what it copied.
    }
}

void TChildForms::MakeParamDigest(TChildForm* child) const
{
    if (!child)
        return;
    const std::int64_t size = child->Param.Size();
    if (size > 0) {
        unsigned char digest[17] = {};
        MD5Buffer(child->Param.Memory(), static_cast<std::uint32_t>(size), digest);
        child->ParamDigest = UpperCase(MD5DigestToHex(digest));
    } else if (child->Form) {
        child->ParamDigest = FFileName + "-" + child->Form->Name();
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%08X", child->Identity());
        child->ParamDigest = FFileName + "-" + number;
    }
}

void TChildForms::PlaceChildren(const TRect& area)
{
    const int w = area.Width();
    const int h = area.Height();
    const bool scaling = !(w == ClientWidth && h == ClientHeight) && ClientWidth > 0 && ClientHeight > 0;
    const double sx = scaling ? static_cast<double>(w) / ClientWidth : 1.0;
    const double sy = scaling ? static_cast<double>(h) / ClientHeight : 1.0;
    const int b = ChildBorderWidth();
    for (const auto& child : FChildren) {
        if (!child->Form)
            continue;
        const DWORD started = GetTickCount();
        TRect r = child->Bounds;
        if (scaling && child->InsideForm == 0) {
            const TRect& s = child->Bounds;
            r.Left = static_cast<int>(std::trunc(s.Left * sx + 0.5555));
            r.Top = static_cast<int>(std::trunc(s.Top * sy + 0.5555));
            r.Right = child->FixedWidth ? r.Left + s.Width() : static_cast<int>(std::trunc(s.Right * sx + 0.5555));
            r.Bottom = child->FixedHeight ? r.Top + s.Height() : static_cast<int>(std::trunc(s.Bottom * sy + 0.5555));
        }
        if (child->InsideForm == 0 && w > 0 && h > 0)
            r = FitBoundsInto(r, area);
        // A maximised or minimised window gets its normal place and stays as it was.
        const std::int8_t state = ChildWindowState(child->Form);
        SetChildWindowBounds(child->Form, Bounds(r.Left + b, r.Top + b, r.Width() - 2 * b, r.Height() - 2 * b));
        if (state != 0)
            SetChildWindowState(child->Form, state);
        child->LoadTime += static_cast<std::int32_t>(GetTickCount() - started);
    }
}

int TChildForms::CheckSize(int, int) const
{
    return 0;
}

void TChildForms::BuildSplitTree()
{
    if (!FSplitNodes.empty())
        return;
    std::vector<TCustomChildForm*> children;
    children.reserve(FChildren.size());
    for (const auto& child : FChildren)
        children.push_back(child.get());
    FSplitRoot = ::BuildSplitTree(children, FSplitNodes);
}
