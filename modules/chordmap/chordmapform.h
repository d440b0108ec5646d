// TChordMapForm: the hot-key set-up dialog. One tab per hot-key file named by the master file
// (System/ChordMap.Ini); each file lists its functions and named sets of keys: preset sets
// that cannot be changed and the user set ("USER"), whose keys and the chosen set live in the
// user's file. The user picks a set, presses keys on the user set's rows (with Ctrl, Alt and
// Shift), may copy a preset into the user set, and saves with "存檔".
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/wincontrol.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitBtn;
class TComboBox;
class TLabel;
class TMemIniFile;
class TPanel;

// A page control whose OnChange fires for the user's change of tab.
class TPageControl : public TWinControlOf<QTabWidget> {
public:
    explicit TPageControl(TComponent* owner);
    TNotifyEvent OnChange;
};

// A list box whose OnClick fires when the user picks an item; each item may carry an object.
class TListBox : public TWinControlOf<QListWidget> {
public:
    explicit TListBox(TComponent* owner);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    std::string Item(int index) const;
    void* ItemObject(int index) const;
    void AddItem(const std::string& text, void* object = nullptr);
};

// The key grid: row 0 is the header (the view's own header), rows from 1 the functions.
class TStringGrid : public TWinControlOf<QTableWidget> {
public:
    explicit TStringGrid(TComponent* owner);
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int rows);
    // The selected row (1 for the first function; 0 when none is selected).
    int Row() const { return currentRow() + 1; }
    void SetRow(int row);
    std::string Cell(int column, int row) const;
    void SetCell(int column, int row, const std::string& text);
    std::int32_t Object(int row) const;
    void SetObject(int row, std::int32_t value);

protected:
    // A key typed through an input method never reaches the grid as a key: it arrives as
    // composed text, which counts as the input method's key (229).
    void inputMethodEvent(QInputMethodEvent* event) override;
};

// A hot-key file of the master file: its tab caption and its two files.
struct THotkeyFileEntry {
    std::string Caption;
    std::string Ini;
    std::string UserIni;
};

class TChordMapForm : public TForm {
public:
    explicit TChordMapForm(TComponent* owner);
    ~TChordMapForm() override;

    TPageControl* PageControl1 = nullptr;
    TListBox* ListBoxFunc = nullptr;
    TListBox* ListBoxComp = nullptr;
    TStringGrid* StringGrid1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TPanel* PanelBottom = nullptr;
    TComboBox* CBDuplicate = nullptr;
    TBitBtn* ButtonDefault = nullptr;
    TBitBtn* ButtonCancel = nullptr;
    TBitBtn* ButtonApply = nullptr;

    void LoadHotkeyFiles();
    void OpenHotkeyFile();
    void FillKeyGrid(const TMemIniFile& file, const std::string& setName, bool remember,
                     const std::string& functionFile);
    void FillCopyList(const std::string& selected);
    // True when the user refused to move the key from the other row that has it.
    bool ConfirmDuplicateKey(std::int32_t value);
    void FreeFilePages();

    void PageControl1Change(TComponent* sender);
    void ListBoxFuncClick(TComponent* sender);
    void ListBoxCompClick(TComponent* sender);
    void StringGrid1KeyDown(TComponent* sender, WORD& key, TShiftState shift);
    void ButtonDefaultClick(TComponent* sender);
    void ButtonOkClick(TComponent* sender);
    void CBDuplicateSelect(TComponent* sender);

    const std::vector<std::unique_ptr<THotkeyFileEntry>>& Entries() const { return entries_; }
    const std::string& ShownKeys() const { return shownKeys_; }

private:
    void FormCreate();
    void FormDestroy();
    void FormResize();
    void OpenEntry(const THotkeyFileEntry* entry);
    HWND MessageOwner() const;
    // root + "/" + a path of the master file, or empty when the path would lead out of the root.
    std::string RootPath(const std::string& relative) const;

    std::string root_;
    std::vector<std::unique_ptr<THotkeyFileEntry>> entries_;
    std::unique_ptr<TMemIniFile> hotkeyFile_;
    std::unique_ptr<TMemIniFile> userFile_;
    std::string userPath_;
    std::string shownKeys_;
    std::string selectedSet_;
    bool setSelected_ = false;
};

// "Ctrl + ", "Alt + ", "Shift + " as the flags hold them, the key's name and the stored value
// in parentheses; empty for no key.
std::string KeyText(std::uint16_t key, int flags);
