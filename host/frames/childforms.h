// A view: a saved arrangement of module windows in a frame, one INI file per view. TChildForms
// holds one view in memory with one TChildForm per window (its class, rectangle, window state,
// link groups and the module's param stream); it reads the file with the seed and attic
// fall-backs, writes it back whole (atomically), copies views and places their windows. Before a
// view is written it asks the modules for their windows' state, and a failing module call leaves
// a crash record beside the views.
//
// TChildForms' members live in two sources: childforms.cpp (the view file and its windows) and
// childforms_state.cpp (CollectChildParam, WriteCrashRecord and the crash record's helpers).
#pragma once

#include "host/frames/splittree.h"
#include "platform/core/streams.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TForm;
class TLibInfo;

inline constexpr const char* ViewFileHeader = "KVTR_MDI_FRAMEWORK";
inline constexpr std::int32_t DefaultViewVersion = 12345678;

class TCustomChildForm {
public:
    TCustomChildForm();
    virtual ~TCustomChildForm();
    TCustomChildForm(const TCustomChildForm&) = delete;
    TCustomChildForm& operator=(const TCustomChildForm&) = delete;

    // Copies every member but the record's own identity.
    virtual void Assign(const TCustomChildForm* other);
    // Copies the link settings only (GroupIndex, ActionType).
    void CopyLinks(const TCustomChildForm* other);

    // A number that tells this record from every other one for the life of the process.
    std::uint32_t Identity() const { return FIdentity; }

    std::int32_t LoadTime = 0; // ms spent on this child while shown; not stored
    std::string SectionName;
    std::string ClassName;
    TRect Bounds;
    bool ActiveForm = false;
    bool FixedWidth = false;
    bool FixedHeight = false;
    std::int8_t WindowState = 0; // 0 normal, 1 minimized, 2 maximized
    std::uint32_t GroupIndex = 0; // bit n-1: member of link group n
    std::int8_t ActionType = 0; // bit 0 receives symbol links, bit 1 sends them
    std::int32_t InsideForm = 0;
    bool FromSleep = false;
    bool SameParam = false;
    std::string ParamDigest;
    // The live window; cleared by itself when the window is freed, so a record never points
    // at a window that is gone.
    QPointer<TForm> Form;
    TLibInfo* LibInfo = nullptr; // not owned

private:
    std::uint32_t FIdentity;
};

class TChildForm : public TCustomChildForm {
public:
    TChildForm();
    ~TChildForm() override;

    // With another TChildForm the streams are copied too.
    void Assign(const TCustomChildForm* other) override;

    TMemoryStream Param; // the module's state
    TMemoryStream OldParam; // the same section's state in the other file (seed and user file)
};

// The five header values copied as one block.
struct TViewSizes {
    std::int32_t Version = 0;
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
    std::int32_t WorkAreaWidth = 0;
    std::int32_t WorkAreaHeight = 0;
};

// The view properties copied as one block.
struct TViewProperties {
    std::int8_t Pattern = 0; // 1 split panel, 2 auto align, 3 free style
    std::int8_t BorderStyle = 0; // 0: windows without caption and border
    std::int32_t FrameMode = 0;
    bool AutoAlign = false;
    bool CanResize = false;
    bool TabSheets = false;
    std::int32_t GroupCount = 0;
};

class TChildForms {
public:
    explicit TChildForms(const std::string& root);
    ~TChildForms();
    TChildForms(const TChildForms&) = delete;
    TChildForms& operator=(const TChildForms&) = delete;

    // The MultiFrame root is shared by every view of the process.
    static void SetRootFolder(const std::string& root);
    static const std::string& MultiFrameRoot();

    void SetFolder(const std::string& folder);
    const std::string& Folder() const { return FFolder; }
    void SetFileName(const std::string& name) { FFileName = name; }
    const std::string& FileName() const { return FFileName; }
    void Open(const std::string& name);
    // The view file, else the seed beside it (used once, then moved to the attic), else the
    // attic. A missing view leaves the view empty.
    void Read();
    // Rewrites the view file whole; the file system's refusal raises EFOpenError.
    void Write();
    void Clear();
    void Assign(const TChildForms* other);

    int Count() const { return static_cast<int>(FChildren.size()); }
    TChildForm* Get(int index) const;
    void Add(std::unique_ptr<TChildForm> child);

    void MakeParamDigest(TChildForm* child) const;
    // Places every child that has a window in the area, scaled from the saved client size.
    void PlaceChildren(const TRect& area);
    // Warnings before the split panel writes a view: none for any view.
    int CheckSize(int width, int height) const;
    void BuildSplitTree();

    // Fills each child's Param from its module; EModuleError when a module's ExportParam throws.
    void CollectChildParam();
    // A crash record of this view naming the failing step, the child and the module.
    void WriteCrashRecord(TLibInfo* entry, int index, const std::string& step);

    TViewSizes Sizes() const;
    void SetSizes(const TViewSizes& sizes);
    TViewProperties Properties() const;
    void SetProperties(const TViewProperties& properties);

    std::string Comment;
    std::int32_t Version = 0;
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
    std::int32_t WorkAreaWidth = 0;
    std::int32_t WorkAreaHeight = 0;
    std::int8_t Pattern = 0;
    std::int8_t BorderStyle = 0;
    std::int32_t FrameMode = 0;
    bool AutoAlign = false;
    bool CanResize = false;
    bool TabSheets = false;
    std::int32_t GroupCount = 0;

    const TSplitNodes& SplitNodes() const { return FSplitNodes; }
    ChildFormSplitTree* SplitRoot() const { return FSplitRoot; }

private:
    std::string FFolder;
    std::string FFileName;
    std::vector<std::unique_ptr<TChildForm>> FChildren;
    TSplitNodes FSplitNodes;
    ChildFormSplitTree* FSplitRoot = nullptr;
};

// Byte streams in INI files: two upper-case hexadecimal digits a byte, on one line.
std::string StreamToHex(const TMemoryStream& stream);
// Decodes into stream (replacing its content, position 0): an odd last character is dropped and
// decoding stops at the first pair that is not two hexadecimal digits.
void HexToStream(const std::string& text, TMemoryStream& stream);

// The steps a crash record names.
namespace crashstep {
inline constexpr const char* NoWindow = "<CollectChildParam><cfi->Form>";
inline constexpr const char* ExportParam = "<CollectChildParam><lif->Functions.ExportParam(cfi->Form, cfi->Param)>";
inline constexpr const char* ChildCreate = "<<LoadChildForm>><<ChildCreate>>";
inline constexpr const char* ImportParam = "<<SetChildFormParam>><<ImportParam>>";
} // namespace crashstep

// The crash record's file name for a view file name at the present local time:
// "<name>.yyyymmddhhnnss".
std::string CrashRecordName(const std::string& viewFileName);

// The module file a catalogue entry names, for error texts; empty without entry.
std::string ModuleFileOf(const TLibInfo* entry);
