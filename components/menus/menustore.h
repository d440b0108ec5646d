// Menu definition files: INI files listing menu entries by hierarchical codes ("@01", "@0101"),
// with captions, image indexes, colours, a function code and free parameters per entry, and a
// bitmap strip of menu images beside the file. A store holds any number of definitions.
#pragma once

#include "platform/ui/component.h"

#include <memory>
#include <string>
#include <vector>

class TMenuImageList;
class TMemIniFile;
class TMenuCollection;
class TStringList;

inline constexpr const char* SYMBOL_ITEMHEAD = "@";
inline constexpr const char* MENUITEM_FILEHEAD = "KVTR_MENUKIT";
inline constexpr const char* MENUITEM_SECT_SYS = "System";
inline constexpr const char* MENUITEM_KEY_HEAD = "FileHead";
inline constexpr const char* MENUITEM_SOFTWARE = "Software";
inline constexpr const char* MENUITEM_SECT_MAIN = "MainMenu";
inline constexpr const char* MENUITEM_SECT_IMAGE = "MenuImage";
inline constexpr const char* MENUITEM_IMAGEWIDTH = "Width";
inline constexpr const char* MENUITEM_IMAGEHEIGHT = "Height";
inline constexpr const char* MENUITEM_IMAGEMASK = "MaskColor";
inline constexpr const char* MENUITEM_VISIBLE = "Visible";
inline constexpr const char* MENUITEM_IMAGEINDEX = "ImageIndex";
inline constexpr const char* MENUITEM_ITEMCOLOR = "ItemColor";
inline constexpr const char* MENUITEM_FONTCOLOR = "FontColor";
inline constexpr const char* MENUITEM_APFUNC = "apfn";

// One menu entry of a definition.
class TItemData {
public:
    TItemData();
    ~TItemData();
    TItemData(const TItemData&) = delete;
    TItemData& operator=(const TItemData&) = delete;

    bool Visible = true;
    std::string ItemCode;
    std::string ItemName;
    int ImageIndex = 0;
    int ItemColor = -1;
    int FontColor = -1;
    int FuncCode = 0;
    std::unique_ptr<TStringList> Params; // name=value lines
};

class TMenuImage {
public:
    int Width = 16;
    int Height = 16;
    int MaskColor = 0;
    void Assign(const TMenuImage& source) { *this = source; }
};

// One definition: a file, its entries in file order (each entry directly followed by its whole
// subtree) and its images.
class TMenuCollectionItem {
public:
    TMenuCollectionItem(TMenuCollection* collection, int id);
    virtual ~TMenuCollectionItem();
    TMenuCollectionItem(const TMenuCollectionItem&) = delete;
    TMenuCollectionItem& operator=(const TMenuCollectionItem&) = delete;

    // Reads the file unless it has been read since FileName last changed.
    virtual void LoadFromFile();
    virtual void SaveToFile();
    virtual void SaveAsFile(const std::string& path);
    void ReloadFromFile();

    void Assign(const TMenuCollectionItem& source) { SetName(source.Name()); }
    std::string GetDisplayName() const { return FName; }
    int Id() const { return FId; }

    const std::string& Name() const { return FName; }
    // Raises Exception "The name X is already used." when another definition has that name.
    void SetName(const std::string& value);
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value);
    const std::string& Software() const { return FSoftware; }
    void SetSoftware(const std::string& value) { FSoftware = value; }
    std::string ImageFileName() const;
    const TMenuImage& MenuImage() const { return FMenuImage; }
    void SetMenuImage(const TMenuImage* value);
    TMenuImageList* ImageList() const { return FImageList.get(); }
    bool Loaded() const { return FLoaded; }

    int Count() const { return static_cast<int>(FItems.size()); }
    TItemData* Items(int index) const { return FItems[static_cast<std::size_t>(index)].get(); }
    void ClearItems();

private:
    void MenuItemParse(const TMemIniFile& ini, const TStringList& lines, TItemData* parent,
                       std::vector<std::string>& path);
    void LoadImageList();
    void MenuItemSave(TMemIniFile& ini, const std::string& code) const;

    TMenuCollection* FCollection;
    int FId;
    std::string FName;
    std::string FFileName;
    std::string FSoftware;
    TMenuImage FMenuImage;
    std::unique_ptr<TMenuImageList> FImageList;
    std::vector<std::unique_ptr<TItemData>> FItems;
    bool FLoaded = false;
};

class TMenuCollection {
public:
    TMenuCollection();
    ~TMenuCollection();
    TMenuCollection(const TMenuCollection&) = delete;
    TMenuCollection& operator=(const TMenuCollection&) = delete;

    TMenuCollectionItem* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuCollectionItem* Items(int index) const;
    void Clear() { FItems.clear(); }
    // Copies the names of the other collection's definitions into new ones.
    void Assign(const TMenuCollection& source);

private:
    std::vector<std::unique_ptr<TMenuCollectionItem>> FItems;
    int FNextId = 0;
};

class TMenuStore : public TComponent {
public:
    explicit TMenuStore(TComponent* owner = nullptr);
    ~TMenuStore() override;

    TMenuCollection* Store() const { return FStore.get(); }
    void SetStore(const TMenuCollection& value) { FStore->Assign(value); }

private:
    std::unique_ptr<TMenuCollection> FStore;
};
