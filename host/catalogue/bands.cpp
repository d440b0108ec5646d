#include "host/catalogue/bands.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

TBandControl::TBandControl(const std::string& folder) : loader_(folder) { }

TBandControl::~TBandControl()
{
    Unload();
}

void TBandControl::Load()
{
    if (Handle)
        return;
    // A band named by the settings file must lie in the band folder.
    library_ = loader_.Load(FileName);
    Handle = library_.Handle();
    if (!Handle)
        return;
    BandCreate = library_.Entry<TBandCreateProc>("BandCreate");
    BandRemove = library_.Entry<TBandRemoveProc>("BandRemove");
    ImportParam = library_.Entry<TBandImportParamProc>("ImportParam");
    ExportParam = library_.Entry<TBandExportParamProc>("ExportParam");
}

void TBandControl::Unload()
{
    BandCreate = nullptr;
    BandRemove = nullptr;
    ImportParam = nullptr;
    ExportParam = nullptr;
    library_.Free();
    Handle = 0;
}

TBandAgent::TBandAgent(const std::string& folder)
{
    SetFolder(folder);
}

TBandAgent::~TBandAgent() = default;

void TBandAgent::SetFolder(const std::string& folder)
{
    if (folder.empty() || folder == FFolder)
        return;
    FFolder = folder;
    LoadBands();
}

TBandControl* TBandAgent::GetBand(int index) const
{
    if (index < 0 || index >= GetBandCount())
        return nullptr;
    return FBands[static_cast<std::size_t>(index)].get();
}

TBandControl* TBandAgent::FindBand(const std::string& name) const
{
    for (const auto& band : FBands)
        if (band->Name == name)
            return band.get();
    return nullptr;
}

void TBandAgent::LoadBands()
{
    FBands.clear();
    const std::string file = ExcludeTrailingPathDelimiter(FFolder) + "/MDIBand/MDIBand.ini";
    if (!FileExists(file))
        return;
    TMemIniFile ini(plat::ResolvePath(file));
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        auto band = std::make_unique<TBandControl>(ExcludeTrailingPathDelimiter(FFolder) + "/MDIBand");
        band->Name = sections[i];
        band->FileName = ini.ReadString(band->Name, "FileName", "");
        band->Description = ini.ReadString(band->Name, "Description", band->Name);
        if (band->FileName.empty())
            continue;
        band->Load();
        FBands.push_back(std::move(band));
    }
}
