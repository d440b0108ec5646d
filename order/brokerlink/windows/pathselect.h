// TPathSelect: the small modal dialog "路徑選擇" in which the user picks an existing folder by
// typing it or by browsing mount points and directories (the certificate file dialog uses it for
// the folder of the certificate files). It frees itself once its modal loop has returned, so the
// caller reads Result() right after Execute, before going back to the event loop.
#pragma once

#include "platform/ui/form.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TPathSelect : public TForm {
public:
    static constexpr const char* MissingCaption = "指定的路徑不存在";

    // owner: the form it is centred on (any component, or none).
    explicit TPathSelect(TComponent* owner);
    ~TPathSelect() override;

    QLabel* Label1 = nullptr; // "路徑名稱"
    QLineEdit* Edit1 = nullptr; // the folder text
    QLabel* Label2 = nullptr; // "目錄選取"
    QListWidget* DirectoryListBox1 = nullptr;
    QLabel* Label3 = nullptr; // "磁碟機選取"
    QComboBox* DriveComboBox1 = nullptr; // the mount points
    QPushButton* Button1 = nullptr; // "確定"
    QPushButton* Button2 = nullptr; // "取消"

    // Shows the dialog from the folder (the current directory when it does not exist); true
    // when the user confirmed an existing folder, which Result() then holds.
    bool Execute(const std::string& initial);
    const std::string& Result() const { return result_; }

    // The directory list's folder; setting it lists its ancestors and its sub-folders and copies
    // it into Edit1.
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& folder);

    // Handlers.
    void Button1Click();
    void Button2Click();
    void DirectoryListBox1Click(QListWidgetItem* item);
    void DirectoryListBox1DblClick(QListWidgetItem* item);
    void DriveComboBox1Change(int index);

protected:
    void DoShow() override;

private:
    void Build();
    void SelectDrive(const std::string& folder);

    std::string directory_;
    std::string folder_; // what OK read from Edit1
    std::string result_;
};

// The folder as OK takes it: trailing "/" (and "\") removed, the root left as "/".
std::string TrimFolder(std::string folder);
// The mount points in a mounts table (the text of /proc/self/mounts) that hold files a user may
// pick: the system's virtual file systems and the folders under /proc, /sys, /dev and /run (but
// /run/media) are left out. "/" first, then in order, once each.
std::vector<std::string> MountPoints(const std::string& mountsText);
