// TZipFile: PackSwap's window. In export mode the user ticks the catalogue's items whose files
// exist and saves them as one package (".vqx"); in import mode a package is chosen first, the
// items it holds are offered, and the ticked ones are restored into the application root. When
// the profile file comes back, the board-exchange library rebuilds and uploads the cloud profile.
#pragma once

#include "platform/ui/form.h"
#include "transfer/packswap/packswappackage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TBitBtn;
class TLabel;
class TListBox;

class TZipFile : public TForm {
public:
    explicit TZipFile(TComponent* owner);
    ~TZipFile() override;

    // Flag 1 import, 2 export (any other shows the calling error); caption "" for the default.
    void Start(int flag, const std::string& caption);

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TListBox* CheckListBox1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TBitBtn* BitBtn4 = nullptr;

    void BitBtn1Click(TComponent* sender);
    void BitBtn2Click(TComponent* sender);
    void BitBtn3Click(TComponent* sender);
    void BitBtn4Click(TComponent* sender);
    void CheckListBox1Click(TComponent* sender);

    // The file dialogs: (window, save, initial folder) → the chosen name, "" when cancelled.
    // Tests put their own in place.
    using FileChooser = std::function<std::string(TZipFile*, bool save, const std::string& folder)>;
    static FileChooser& Chooser();

    // The list's state, for tests and the screenshot check.
    bool ItemEnabled(int index) const;
    bool ItemChecked(int index) const;
    void SetItemChecked(int index, bool on);
    int Mode() const { return mode_; }
    const std::string& Package() const { return package_; }

private:
    void FormCreate();
    void EnterExport();
    void EnterImport();
    void ExportConfirm();
    void ImportConfirm();
    void AddItem(const packswap::TItemRecord& item, bool enabled);
    void Message(const std::string& text, unsigned flags = 0, const char* caption = nullptr);

    std::string root_;
    std::string userFolder_;
    std::uint8_t key_ = packswap::kDefaultScrambleByte;
    std::vector<packswap::TItemRecord> items_;
    int mode_ = 0;
    std::string package_;
};
