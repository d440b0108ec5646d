/*
 * Loads menu definitions from INI files into flat entry lists, cuts their image strips, and writes
 * definitions back out. LoadFromFile checks the file head, then MenuItemParse descends from the
 * main section into the sections named after entry codes, and LoadImageList follows when a bitmap
 * exists. Saving goes the other way: MenuItemSave rebuilds the hierarchy from code prefixes. A
 * store owns a collection, which owns definitions, which own entries; pointers handed out are
 * borrowed and die when their owner clears. A wrong file head or an unusable strip is reported in
 * a message box, not to the caller.
 */
#include "components/menus/menustore.h"

#include "components/menus/menuimagelist.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QColor>
#include <QtGui/QPixmap>

#include <algorithm>

namespace {

constexpr UINT StoreBoxFlags = MB_OK | MB_ICONWARNING | MB_TOPMOST;
constexpr const char* ImageErrorCaption = "Menu store loaded image file error.";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// -1 stands for no image: it replaces the initializer in the class, gives an empty icon on lookup
// and is left out on saving.
TItemData::TItemData() : ImageIndex(-1), Params(std::make_unique<TStringList>()) { }
TItemData::~TItemData() = default;

// ---- TMenuCollectionItem -------------------------------------------------------------------

TMenuCollectionItem::TMenuCollectionItem(TMenuCollection* collection, int id)
    : FCollection(collection), FId(id), FName("MenuItem" + std::to_string(id))
{
}

TMenuCollectionItem::~TMenuCollectionItem()
{
    ClearItems();
}

void TMenuCollectionItem::SetName(const std::string& value)
{
    if (value == FName)
        return;
    if (FCollection)
        for (int i = 0; i < FCollection->Count(); ++i) {
            const TMenuCollectionItem* other = FCollection->Items(i);
            if (other != this && other->FName == value)
                throw Exception("The name " + value + " is already used.");
        }
    FName = value;
}

void TMenuCollectionItem::SetFileName(const std::string& value)
{
    if (value == FFileName || value.empty())
        return;
    FFileName = value;
    // The old entries stay in place until LoadFromFile runs and clears them.
    FLoaded = false;
}

std::string TMenuCollectionItem::ImageFileName() const
{
    return ChangeFileExt(FFileName, ".bmp");
}

void TMenuCollectionItem::SetMenuImage(const TMenuImage* value)
{
    if (!value)
        return;
    FMenuImage.Assign(*value);
    LoadImageList();
}

void TMenuCollectionItem::ClearItems()
{
    FItems.clear();
}

void TMenuCollectionItem::ReloadFromFile()
{
    // The load frees the present entries, so pointers to them, including those in built menu
    // actions, must not be used afterwards.
    FLoaded = false;
    LoadFromFile();
}

void TMenuCollectionItem::LoadFromFile()
{
    if (FLoaded)
        return;
    ClearItems();
    TMemIniFile ini(FFileName);
    if (ini.ReadString(MENUITEM_SECT_SYS, MENUITEM_KEY_HEAD, "") != MENUITEM_FILEHEAD) {
        const std::string text = "The File \"" + FFileName + "\" does not match that of the format.";
        ::MessageBox(0, text.c_str(), "TMenuStore Error Message", StoreBoxFlags);
        // Marked as loaded despite the failure, so the message appears once and later calls keep
        // the empty list until a reload or a new file name.
        FLoaded = true;
        return;
    }
    FSoftware = ini.ReadString(MENUITEM_SECT_SYS, MENUITEM_SOFTWARE, "Palvenor");
    TStringList lines;
    ini.ReadSectionValues(MENUITEM_SECT_MAIN, &lines);
    std::vector<std::string> path;
    MenuItemParse(ini, lines, nullptr, path);

    TMenuImage image;
    image.Width = ini.ReadInteger(MENUITEM_SECT_IMAGE, MENUITEM_IMAGEWIDTH, 16);
    image.Height = ini.ReadInteger(MENUITEM_SECT_IMAGE, MENUITEM_IMAGEHEIGHT, 16);
    image.MaskColor = ini.ReadInteger(MENUITEM_SECT_IMAGE, MENUITEM_IMAGEMASK, 0);
    // Tested here because LoadImageList reports a missing bitmap, while a definition may do
    // without one; its size and mask are then just stored.
    if (FileExists(ImageFileName()))
        SetMenuImage(&image);
    else
        FMenuImage.Assign(image);
    // Set last, so an exception during parsing leaves the definition unloaded and the next call
    // starts over.
    FLoaded = true;
}

void TMenuCollectionItem::MenuItemParse(const TMemIniFile& ini, const TStringList& lines, TItemData* parent,
                                        std::vector<std::string>& path)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string name = lines.Names(i);
        const std::string value = lines.ValueFromIndex(i);
        if (name == "-")
            continue;
        if (StartsWith(name, SYMBOL_ITEMHEAD)) {
            auto entry = std::make_unique<TItemData>();
            entry->ItemCode = name;
            entry->ItemName = value;
            // Stays valid while FItems grows, since the vector moves the owning pointers and not
            // the entries.
            TItemData* item = entry.get();
            FItems.push_back(std::move(entry));
            // A section that lists itself (or an entry above it) again would recurse forever:
            // such an entry is kept, its section is not read a second time.
            if (std::find(path.begin(), path.end(), name) != path.end())
                continue;
            TStringList children;
            ini.ReadSectionValues(name, &children);
            if (children.Count() > 0) {
                // path lists the sections open at this moment, not those seen before, so a code
                // listed under two parents has its section read both times.
                path.push_back(name);
                MenuItemParse(ini, children, item, path);
                path.pop_back();
            }
        } else if (parent) {
            // Settings in the main section have no parent and are ignored. In an entry's section
            // "apfn=12" sets FuncCode to 12, and an unrecognised line is kept whole in Params so
            // that saving can write it back.
            if (SameText(name, MENUITEM_VISIBLE))
                parent->Visible = StrToInt(value) != 0;
            else if (SameText(name, MENUITEM_IMAGEINDEX))
                parent->ImageIndex = StrToInt(value);
            else if (SameText(name, MENUITEM_ITEMCOLOR))
                parent->ItemColor = StrToInt(value);
            else if (SameText(name, MENUITEM_FONTCOLOR))
                parent->FontColor = StrToInt(value);
            else if (SameText(name, MENUITEM_APFUNC))
                parent->FuncCode = StrToInt(value);
            else
                parent->Params->Add(lines.Strings(i));
        }
    }
}

void TMenuCollectionItem::LoadImageList()
{
    const std::string file = ImageFileName();
    if (!FileExists(file)) {
        const std::string text = "MenuImage file doesnot exists. File Name : " + file;
        ::MessageBox(0, text.c_str(), ImageErrorCaption, StoreBoxFlags);
        return;
    }
    if (!FImageList)
        FImageList = std::make_unique<TMenuImageList>();
    // Image indexes count from the start of the strip, so leftovers of an earlier load would shift
    // them. The size has to be set before AddMasked, which cuts by it.
    FImageList->Clear();
    FImageList->SetWidth(FMenuImage.Width);
    FImageList->SetHeight(FMenuImage.Height);
    QPixmap strip;
    strip.load(QString::fromStdString(plat::ResolvePath(file)));
    if (!strip.isNull() && strip.height() == FMenuImage.Height) {
        FImageList->AddMasked(strip, plat::ToQColor(FMenuImage.MaskColor));
        return;
    }
    // A strip that failed to load arrives here too and is reported as 0 x 0; the list stays empty.
    const std::string text = Format("Configure File is %s : MenuImage size is %d x %d. Resource size is %d x %d.", file,
                                    FMenuImage.Width, FMenuImage.Height, strip.width(), strip.height());
    ::MessageBox(0, text.c_str(), ImageErrorCaption, StoreBoxFlags);
}

void TMenuCollectionItem::SaveToFile()
{
    SaveAsFile(FFileName);
}

void TMenuCollectionItem::SaveAsFile(const std::string& path)
{
    if (path.empty())
        return;
    TMemIniFile ini(path);
    // Drops what an existing file at this path held, so removed entries don't survive in it.
    ini.Clear();
    ini.WriteString(MENUITEM_SECT_SYS, MENUITEM_KEY_HEAD, MENUITEM_FILEHEAD);
    ini.WriteString(MENUITEM_SECT_SYS, MENUITEM_SOFTWARE, FSoftware);
    // Without a bitmap beside FFileName the section is omitted, and loading falls back to 16 by 16
    // with mask 0.
    if (FileExists(ImageFileName())) {
        ini.WriteInteger(MENUITEM_SECT_IMAGE, MENUITEM_IMAGEWIDTH, FMenuImage.Width);
        ini.WriteInteger(MENUITEM_SECT_IMAGE, MENUITEM_IMAGEHEIGHT, FMenuImage.Height);
        ini.WriteInteger(MENUITEM_SECT_IMAGE, MENUITEM_IMAGEMASK, FMenuImage.MaskColor);
    }
    // Top-level codes are "@" plus two characters; their names go into the main section before the
    // entry sections are written.
    std::vector<std::string> tops;
    for (const auto& entry : FItems)
        if (StartsWith(entry->ItemCode, SYMBOL_ITEMHEAD) && entry->ItemCode.size() == 3) {
            ini.WriteString(MENUITEM_SECT_MAIN, entry->ItemCode, entry->ItemName);
            tops.push_back(entry->ItemCode);
        }
    for (const std::string& code : tops)
        MenuItemSave(ini, code);
    ini.UpdateFile();
}

void TMenuCollectionItem::MenuItemSave(TMemIniFile& ini, const std::string& code) const
{
    for (const auto& entry : FItems) {
        const std::string& own = entry->ItemCode;
        // For "@01" this admits "@01" itself and "@0101"; "@010101" is written by the nested call.
        if (!StartsWith(own, code) || own.size() > code.size() + 2)
            continue;
        // Values equal to an entry's defaults are omitted, as loading restores them from a new
        // TItemData.
        if (!entry->Visible)
            ini.WriteInteger(own, MENUITEM_VISIBLE, 0);
        if (entry->ImageIndex >= 0)
            ini.WriteInteger(own, MENUITEM_IMAGEINDEX, entry->ImageIndex);
        if (entry->ItemColor != -1)
            ini.WriteInteger(own, MENUITEM_ITEMCOLOR, entry->ItemColor);
        if (entry->FontColor != -1)
            ini.WriteInteger(own, MENUITEM_FONTCOLOR, entry->FontColor);
        if (entry->FuncCode > 0)
            ini.WriteInteger(own, MENUITEM_APFUNC, entry->FuncCode);
        for (int i = 0; i < entry->Params->Count(); ++i)
            ini.WriteString(own, entry->Params->Names(i), entry->Params->ValueFromIndex(i));
        // Recursing for longer codes alone is what ends the descent.
        if (own.size() > code.size()) {
            ini.WriteString(code, own, entry->ItemName);
            MenuItemSave(ini, own);
        }
    }
}

// ---- TMenuCollection -----------------------------------------------------------------------

TMenuCollection::TMenuCollection() = default;
TMenuCollection::~TMenuCollection() = default;

TMenuCollectionItem* TMenuCollection::Add()
{
    // Ids keep counting after Clear, so a default name such as "MenuItem3" is not handed out
    // twice.
    FItems.push_back(std::make_unique<TMenuCollectionItem>(this, FNextId++));
    return FItems.back().get();
}

TMenuCollectionItem* TMenuCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FItems[static_cast<std::size_t>(index)].get();
}

void TMenuCollection::Assign(const TMenuCollection& source)
{
    // Clearing would otherwise empty the source before it is read.
    if (&source == this)
        return;
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Add()->Assign(*source.Items(i));
}

// ---- TMenuStore ----------------------------------------------------------------------------

TMenuStore::TMenuStore(TComponent* owner) : TComponent(owner), FStore(std::make_unique<TMenuCollection>()) { }

TMenuStore::~TMenuStore() = default;
