// TQSetupForm: the settings window "設定" that hosts other libraries' set-up forms. A list file
// names up to five entries, each one set-up library or a page set of them; the entry picked on
// the left shows its pages as tabs, and the library of the active tab is loaded and its form
// embedded below them. The window remembers each entry's last tab while it lives, and its place
// in a geometry file.
#pragma once

#include "mdichild/mdichild.h"
#include "platform/core/wintypes.h"

#include <QtCore/QPointer>

#include <array>
#include <memory>
#include <string>
#include <vector>

class TBitBtn;
class TListBox;
class TMemIniFile;
class TPageControl;
class TPanel;
class TSpeedButton;
class TTongueBoxInterface;
struct TRect;

// Where the window opens and its font size, from the screen and the geometry file.
struct TQSetupPlacement {
    int FontSize = 12;
    int Left = 0;
    int Top = 0;
    int Width = 954;
    int Height = 500;
};
TQSetupPlacement QSetupPlacement(int screenWidth, const TRect& desktop, int monitorWidth, int monitorHeight,
                                 const TMemIniFile& geometry);

class TQSetupForm : public TMDIChild {
public:
    static constexpr int MaxEntries = 5;

    // data: the launch keys ("ConfigFile", "DllFile", "Caption", "ButtonSelect" joined by "&").
    TQSetupForm(TComponent* owner, TFormStyle style, const char* data);
    ~TQSetupForm() override;

    std::array<TSpeedButton*, MaxEntries> SpeedButtons{};
    TPanel* PanelLeft = nullptr;
    TListBox* ListBox1 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TPanel* PanelBottom = nullptr;
    TBitBtn* SBClose = nullptr;

    // Takes the launch keys again and builds the entries anew (a later launch of the window).
    void Relaunch(const char* data);

    void ListBox1Click(TComponent* sender);
    void PageControl1Change(TComponent* sender);
    void PageControl1Resize(TComponent* sender);
    void SBCloseClick(TComponent* sender);
    void EntryClick(TComponent* sender);
    void FormDblClick();

    int EntryCount() const { return static_cast<int>(entries_.size()); }
    int SelectedEntry() const { return selected_; }
    const std::string& EntrySection(int index) const { return entries_[static_cast<std::size_t>(index)].Section; }
    int RememberedPage(int entry) const { return remembered_[static_cast<std::size_t>(entry)]; }
    TForm* EmbeddedForm() const { return embedded_.data(); }
    HMODULE PageLibrary() const { return pageLibrary_; }
    const std::string& ListFile() const { return listFile_; }
    const std::string& GeometryFile() const { return geometryFile_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct TEntry {
        std::string Section;
        std::string Caption;
        std::string IniFile;
        std::string Dll;
    };

    void FormCreate();
    void FormDestroy();
    void TakeKeys(const char* data);
    void BuildEntries();
    void OpenEntry(int index);
    void LoadPage(const std::string& path);
    void UnloadPage();
    void LayOut();
    // root + name when it stays inside the application root; empty otherwise.
    std::string RootFile(const std::string& name) const;

    std::string appRoot_;
    HMODULE pageLibrary_ = 0;
    void* initializeProc_ = nullptr;
    void* executeProc_ = nullptr;
    // The library may free its form itself: then it is forgotten, never freed twice.
    QPointer<TForm> embedded_;
    std::vector<TEntry> entries_;
    std::array<int, MaxEntries> remembered_{};
    int selected_ = -1;
    std::unique_ptr<TTongueBoxInterface> language_;
    std::string geometryFile_;
    std::string listFile_;
    std::string selectFirst_;
    std::string caption_;
    // The library of each tab, in tab order.
    std::vector<std::string> pagePaths_;
    bool destroyed_ = false;
};
