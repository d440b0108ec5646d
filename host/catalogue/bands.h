// Tool-bar bands: the list of band libraries in MDIBand/MDIBand.ini under the root folder. Every
// library is loaded as soon as the list is read; frames find a band by its section name.
#pragma once

#include "host/catalogue/libraryloader.h"
#include "platform/core/wintypes.h"

#include <memory>
#include <string>
#include <vector>

class TComponent;
class TForm;
class TWinControl;
class TMemoryStream;

// Entry points of a band library (the frame passes itself as owner and parent).
using TBandCreateProc = TForm* (*)(TComponent* owner, TComponent* parent);
using TBandRemoveProc = void (*)(TForm* band);
using TBandImportParamProc = void (*)(TForm* band, TMemoryStream* stream);
using TBandExportParamProc = void (*)(TForm* band, TMemoryStream* stream);

class TBandControl {
public:
    // folder: the band folder (root + "/MDIBand").
    explicit TBandControl(const std::string& folder);
    ~TBandControl();
    TBandControl(const TBandControl&) = delete;
    TBandControl& operator=(const TBandControl&) = delete;

    // Loads FileName from the band folder (inside it only) and resolves the entry points; a
    // library that fails to load leaves the entry without them.
    void Load();
    void Unload();
    const std::string& BandFolder() const { return loader_.Folder(); }

    std::string Name;
    std::string FileName;
    std::string Description;
    HMODULE Handle = 0;
    TBandCreateProc BandCreate = nullptr;
    TBandRemoveProc BandRemove = nullptr;
    TBandImportParamProc ImportParam = nullptr;
    TBandExportParamProc ExportParam = nullptr;

private:
    TLibraryLoader loader_;
    THostLibrary library_;
};

class TBandAgent {
public:
    explicit TBandAgent(const std::string& folder);
    ~TBandAgent();
    TBandAgent(const TBandAgent&) = delete;
    TBandAgent& operator=(const TBandAgent&) = delete;

    // A new, non-empty root folder re-reads the list.
    void SetFolder(const std::string& folder);
    void LoadBands();

    int GetBandCount() const { return static_cast<int>(FBands.size()); }
    TBandControl* GetBand(int index) const;
    // The first band of that exact name; null when none.
    TBandControl* FindBand(const std::string& name) const;

    const std::string& Folder() const { return FFolder; }

private:
    std::string FFolder;
    std::vector<std::unique_ptr<TBandControl>> FBands;
};
