#include "host/catalogue/childformlib.h"

#include "host/base/damagednotice.h"
#include "host/base/hostlog.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

EModuleError::EModuleError(const std::string& caughtMessage, const std::string& entryPoint, const std::string& fileName)
    : Exception("When calling " + entryPoint + " of " + fileName + ", it threw error message : " + caughtMessage)
{
}

EModuleError::~EModuleError() = default;

namespace {

// Stand-ins for the entry points a module does not export: same arguments, no effect.
void StubInitialize(TApplication*) { }
TForm* StubExecute(TComponent*, void*, const char*, const char*)
{
    return nullptr;
}
void StubForm(TForm*) { }
TForm* StubChildCreate(TComponent*, std::int32_t)
{
    return nullptr;
}
void StubImportParam(TForm*, TStream*, TStream*) { }
void StubExportParam(TForm*, TStream*) { }
void StubShortCutEvent(TForm*, TWMKey*, bool*) { }

template <typename Proc>
void StubIfMissing(Proc& slot, Proc stub)
{
    if (!slot)
        slot = stub;
}

constexpr const char* kCatalogueRead = "視窗目錄以空白讀入，其中的視窗無法開啟";
// The categories only group the windows in the lists: every window still opens.
constexpr const char* kCategoriesRead = "視窗分類以空白讀入，各視窗仍可開啟，只是不再依分類列出";

std::string CatalogueFile(const std::string& folder, const char* name)
{
    if (folder.empty())
        return std::string();
    const char last = folder.back();
    return (last == '/' || last == '\\') ? folder + name : folder + "/" + name;
}

} // namespace

// ---- TAdvLibInfo ---------------------------------------------------------------------------

TAdvLibInfo::TAdvLibInfo(const std::string& folder) : loader_(folder) { }

TAdvLibInfo::~TAdvLibInfo()
{
    Unbind();
}

void TAdvLibInfo::SetClassName(const std::string& value)
{
    TLibInfo::SetClassName(value);
    ClassName = value;
}

void TAdvLibInfo::SetChildName(const std::string& value)
{
    TLibInfo::SetChildName(value);
    ChildName = value;
}

void TAdvLibInfo::SetFileName(const std::string& value)
{
    TLibInfo::SetFileName(value);
    FileName = value;
}

void TAdvLibInfo::SetCategory(const std::string& value)
{
    TLibInfo::SetCategory(value);
    Category = value;
}

TLibFunctions* TAdvLibInfo::GetFunctions()
{
    Bind();
    return &Functions;
}

void TAdvLibInfo::Bind()
{
    if (Handle)
        return;
    // A file name from the catalogue never leaves the catalogue folder.
    library_ = loader_.Load(FileName);
    Handle = library_.Handle();
    if (!Handle) {
        // Told once: the frames look the class up again at every view switch.
        if (!loadReported_) {
            loadReported_ = true;
            const bool named = loader_.FileOf(FileName).has_value();
            HostReport("The module library " + LibraryFile() + " of " + ClassName + " could not be loaded: " +
                       (named ? plat::LastLoadError() : std::string("the name leaves the catalogue folder")));
        }
        return;
    }
    Available = library_.BindContract(Functions);
    StubIfMissing(Functions.Initialize, &StubInitialize);
    StubIfMissing(Functions.Execute, &StubExecute);
    StubIfMissing(Functions.Terminate, &StubForm);
    StubIfMissing(Functions.ChildCreate, &StubChildCreate);
    StubIfMissing(Functions.ChildDestroy, &StubForm);
    StubIfMissing(Functions.ImportParam, &StubImportParam);
    StubIfMissing(Functions.ExportParam, &StubExportParam);
    StubIfMissing(Functions.GoSleep, &StubForm);
    StubIfMissing(Functions.WakeUp, &StubForm);
    StubIfMissing(Functions.SetupParam, &StubForm);
    StubIfMissing(Functions.RemoveNotice, &StubForm);
    StubIfMissing(Functions.ShortCutEvent, &StubShortCutEvent);
    // Not caught here: a module that fails to initialise reaches the caller of the look-up.
    Functions.Initialize(Application);
}

std::string TAdvLibInfo::LibraryFile() const
{
    const std::optional<std::string> file = loader_.FileOf(FileName);
    return file ? *file : loader_.Folder() + "/" + FileName;
}

void TAdvLibInfo::Unbind()
{
    library_.Free();
    Handle = 0;
    Available = 0;
    Functions = TLibFunctions{};
}

// ---- TChildFormLib -------------------------------------------------------------------------

TChildFormLib::TChildFormLib(const std::string& folder)
{
    if (!folder.empty())
        SetFolder(folder);
}

TChildFormLib::~TChildFormLib()
{
    ClearCategories();
    ClearLibraries();
}

void TChildFormLib::SetFolder(const std::string& folder)
{
    if (folder == FFolder)
        return;
    FFolder = folder;
    ClearCategories();
    LoadCategories();
    ClearLibraries();
    LoadLibraries();
}

TLibInfo* TChildFormLib::GetLibrary(int index) const
{
    if (index < 0 || index >= GetLibraryCount())
        return nullptr;
    return FLibraries[static_cast<std::size_t>(index)].get();
}

TCateInfo* TChildFormLib::GetCategory(int index) const
{
    if (index < 0 || index >= GetCategoryCount())
        return nullptr;
    return FCategories[static_cast<std::size_t>(index)].get();
}

TLibInfo* TChildFormLib::FindLibrary(const std::string& className)
{
    for (const auto& entry : FLibraries)
        if (entry->ClassName == className) {
            entry->Bind();
            return entry.get();
        }
    return nullptr;
}

TCateInfo* TChildFormLib::FindCategory(const std::string& category) const
{
    for (const auto& entry : FCategories)
        if (entry->Category == category)
            return entry.get();
    return nullptr;
}

void TChildFormLib::BindLibrary(TLibInfo* entry)
{
    if (auto* adv = dynamic_cast<TAdvLibInfo*>(entry))
        adv->Bind();
}

void TChildFormLib::UnbindLibrary(TLibInfo* entry)
{
    if (auto* adv = dynamic_cast<TAdvLibInfo*>(entry))
        adv->Unbind();
}

void TChildFormLib::ClearCategories()
{
    FCategories.clear();
}

void TChildFormLib::LoadCategories()
{
    const auto read = ReadSettingsFile(CatalogueFile(FFolder, "Category.ini"), kCategoriesRead);
    const TMemIniFile& ini = *read;
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        auto entry = std::make_unique<TAdvCateInfo>();
        entry->SetCategory(section);
        entry->SetName(ini.ReadString(section, "Name", "None"));
        entry->SetFullName(ini.ReadString(section, "FullName", entry->Name));
        entry->SetDescription(ini.ReadString(section, "Description", "None"));
        FCategories.push_back(std::move(entry));
    }
}

void TChildFormLib::ClearLibraries()
{
    FLibraries.clear();
}

void TChildFormLib::LoadLibraries()
{
    const std::string file = CatalogueFile(FFolder, "ChildForms.ini");
    bool told = false;
    const auto read = ReadSettingsFile(file, kCatalogueRead, &told);
    const TMemIniFile& ini = *read;
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        if (section.find("LibInfo.") == std::string::npos)
            continue;
        TLibInfoRecord record;
        record.ClassName = ini.ReadString(section, "ClassName", "None");
        record.ChildName = ini.ReadString(section, "ChildName", "None");
        record.FileName = ini.ReadString(section, "FileName", "None");
        record.Category = ini.ReadString(section, "Category", "None");
        NewLibInfo(FFolder, record);
    }
    // A catalogue without a window leaves the desk empty: the user learns why.
    if (FLibraries.empty() && !told && FileExists(file))
        ReportDamagedFile(file, "其中沒有任何視窗，框架將是空的");
}

void TChildFormLib::NewLibInfo(const std::string& folder, const TLibInfoRecord& record)
{
    if (record.ClassName == "None" || record.ChildName == "None" || record.FileName == "None")
        return;
    // A text that does not fit its 127-character field is refused rather than cut: a cut class
    // or file name could name another module.
    for (const std::string* text : {&record.ClassName, &record.ChildName, &record.FileName, &record.Category})
        if (text->size() > TLibInfoRecord::MaxText)
            return;
    auto entry = std::make_unique<TAdvLibInfo>(folder);
    entry->SetClassName(record.ClassName);
    entry->SetChildName(record.ChildName);
    entry->SetFileName(record.FileName);
    entry->SetCategory(record.Category);
    FLibraries.push_back(std::move(entry));
}
