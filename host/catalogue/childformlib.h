// The module catalogue: the categories of Category.ini and the module window classes of
// ChildForms.ini in the catalogue folder. A module library is loaded only when its class is
// first looked up; missing entry points get do-nothing stubs and show in Available.
#pragma once

#include "host/catalogue/libinfo.h"
#include "host/catalogue/libraryloader.h"

#include <memory>
#include <string>
#include <vector>

class TAdvCateInfo : public TCateInfo {
public:
    void SetCategory(const std::string& value) override { Category = value; }
    void SetName(const std::string& value) override { Name = value; }
    void SetFullName(const std::string& value) override { FullName = value; }
    void SetDescription(const std::string& value) override { Description = value; }
};

class TAdvLibInfo : public TLibInfo {
public:
    explicit TAdvLibInfo(const std::string& folder);
    ~TAdvLibInfo() override;

    void SetClassName(const std::string& value) override;
    void SetChildName(const std::string& value) override;
    void SetFileName(const std::string& value) override;
    void SetCategory(const std::string& value) override;
    TLibFunctions* GetFunctions() override;

    // Loads the library (once), resolves the twelve entry points, puts stubs in the gaps and
    // calls Initialize with the application object. A failed load leaves the entry unbound.
    void Bind();
    // Frees the library without calling into it; entry points become null, not stubs.
    void Unbind();

    // The catalogue folder the entry's library is loaded from.
    const std::string& Folder() const { return loader_.Folder(); }
    // The file the entry's library loads from (folder + name when the name is refused).
    std::string LibraryFile() const;

private:
    TLibraryLoader loader_;
    THostLibrary library_;
    bool loadReported_ = false;
};

// One ChildForms.ini section while it is read; each text at most 127 characters.
struct TLibInfoRecord {
    static constexpr std::size_t MaxText = LibraryNameLimit;
    std::string ClassName;
    std::string ChildName;
    std::string FileName;
    std::string Category;
};

class TChildFormLib {
public:
    explicit TChildFormLib(const std::string& folder = std::string());
    ~TChildFormLib();
    TChildFormLib(const TChildFormLib&) = delete;
    TChildFormLib& operator=(const TChildFormLib&) = delete;

    // A different folder re-reads both files (a bound library is freed on the way).
    void SetFolder(const std::string& folder);
    const std::string& Folder() const { return FFolder; }

    int GetLibraryCount() const { return static_cast<int>(FLibraries.size()); }
    TLibInfo* GetLibrary(int index) const;
    int GetCategoryCount() const { return static_cast<int>(FCategories.size()); }
    TCateInfo* GetCategory(int index) const;

    // The first entry of that exact class name, bound; null when none.
    TLibInfo* FindLibrary(const std::string& className);
    // The first category of that exact key; null when none.
    TCateInfo* FindCategory(const std::string& category) const;

    static void BindLibrary(TLibInfo* entry);
    static void UnbindLibrary(TLibInfo* entry);

private:
    void ClearCategories();
    void LoadCategories();
    void ClearLibraries();
    void LoadLibraries();
    void NewLibInfo(const std::string& folder, const TLibInfoRecord& record);

    std::vector<std::unique_ptr<TAdvCateInfo>> FCategories;
    std::vector<std::unique_ptr<TAdvLibInfo>> FLibraries;
    std::string FFolder;
};
