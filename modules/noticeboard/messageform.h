// TMessageForm: the message centre, one stay-on-top window a process. It lists the heads of
// PriceLink's message store by kind (bulletins, messages, board messages), shows a message's
// body file in its pane (a local HTML view without scripts or network), marks the head read in
// place, and on PriceLink's new-message notice shows the message or raises the pop-up
// (TMessageSmallForm). Board messages get their page and their investment board from
// messageform_boards.cpp; the settings panel and the layout are in messageform_layout.cpp.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/wincontrol.h"

#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTextBrowser>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitBtn;
class TEdit;
class TLabel;
class TList;
class TMessenger;
class TMessageSmallForm;
class TPanel;
class TRadioButton;
class TSoundEffectPlayer;
class TTongueBoxInterface;

namespace records {
struct TMessageHead;
struct TQuoteSymbolRecord;
} // namespace records

// The list: row 0 is the header, rows from 1 the shown heads. OnSelectCell fires for the user's
// choice of a data row.
class TMessageGrid : public TWinControlOf<QTableWidget> {
public:
    explicit TMessageGrid(TComponent* owner, QWidget* parent = nullptr);
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int rows);
    int ColCount() const { return columnCount(); }
    void SetColCount(int columns) { setColumnCount(columns); }
    std::string Cell(int column, int row) const;
    void SetCell(int column, int row, const std::string& text);
    // Selects a data row as the user does (OnSelectCell runs).
    void SelectRow(int row);
    int Row() const { return currentRow() + 1; }
    // The subject cell of an unread message: yellow, bold and underlined on a framed fill.
    void MarkUnread(int row, bool unread);
    bool RowUnread(int row) const;
    std::function<void(TComponent* sender, int column, int row, bool& canSelect)> OnSelectCell;

private:
    bool selecting_ = false;
};

// The pane: a local HTML view. It never fetches anything from the network and runs no script;
// what a page links to outside its own folder is not loaded.
class TMessagePane : public TWinControlOf<QTextBrowser> {
public:
    explicit TMessagePane(TComponent* owner, QWidget* parent = nullptr);
    // Shows a local file (code page 950, as the server writes bodies) unless it is shown already.
    void Navigate(const std::string& path);
    const std::string& LocationName() const { return location_; }
    std::string PlainText() const { return toPlainText().toStdString(); }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    std::string location_;
};

class TMessageForm : public TForm {
public:
    explicit TMessageForm(TComponent* owner);
    ~TMessageForm() override;

    TPanel* LeftBevel = nullptr;
    TBitBtn* BulletinButton = nullptr;
    TBitBtn* InquiryButton = nullptr;
    TBitBtn* IAButton = nullptr;
    TBitBtn* SetupButton = nullptr;
    TPanel* InfoBevel = nullptr;
    TMessageGrid* StringGrid1 = nullptr;
    TPanel* TitleBevel = nullptr;
    TLabel* Label1 = nullptr;
    TPanel* BodyBevel = nullptr;
    TMessagePane* WebBrowser1 = nullptr;
    TBitBtn* LastButton = nullptr;
    TBitBtn* NextButton = nullptr;
    TBitBtn* ISButton = nullptr;
    TRadioButton* RadioButtonSmall = nullptr;
    TLabel* LabelSmall = nullptr;
    TRadioButton* RadioButtonLarge = nullptr;
    TLabel* LabelLarge = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* Edit1 = nullptr;
    TBitBtn* ButtonOpen = nullptr;
    TBitBtn* ButtonListen = nullptr;
    TBitBtn* ButtonOk = nullptr;
    TBitBtn* ButtonCancel = nullptr;
    TBitBtn* ButtonDefault = nullptr;

    // ---- run modes and messages ----
    void RunCommand(int mode);
    void OnNewMessage(records::TMessageHead* head);
    bool ShowKind(std::uint32_t kind, records::TMessageHead* head);
    bool DisplayMessage(records::TMessageHead* head);
    void SelectMessage(records::TMessageHead* head);
    void EnterFullMode();
    void FillList(std::uint32_t kind);
    int IndexOfMessage(records::TMessageHead* head);
    void CollectMessageHead();
    std::vector<records::TMessageHead*> CollectKind(std::uint32_t kind) const;
    records::TMessageHead* NthOfKind(std::uint32_t kind, int n) const;
    const std::vector<records::TMessageHead*>& LiveHeads() const { return live_; }
    const std::vector<records::TMessageHead*>& ShownList() const { return shown_; }
    records::TMessageHead* CurrentHead() const { return current_; }

    // ---- handlers ----
    void InquiryButtonClick(TComponent* sender);
    void FormClick(TComponent* sender);
    void LastButtonClick(TComponent* sender);
    void NextButtonClick(TComponent* sender);
    void SetupButtonClick(TComponent* sender);
    void RadioButtonSmallClick(TComponent* sender);
    void RadioButtonLargeClick(TComponent* sender);
    void ButtonOkClick(TComponent* sender);
    void ButtonCancelClick(TComponent* sender);
    void ButtonDefaultClick(TComponent* sender);
    void ButtonOpenClick(TComponent* sender);
    void ButtonListenClick(TComponent* sender);
    void StringGrid1SelectCell(TComponent* sender, int column, int row, bool& canSelect);

    // ---- settings, texts, layout (messageform_layout.cpp) ----
    void ApplyLanguage();
    void ReloadCaption();
    void SaveSettings();
    void HideSetupPanel();
    void FitColumns();
    void CentreTitle();
    void LayOut();
    // The caption: the first six bytes of the caption text (counted in code page 950) and the suffix.
    static std::string BuildCaption(const std::string& captionText, const std::string& suffix);

    bool FullMode() const { return fullMode_; }
    bool ListPanelShown() const { return listPanelShown_; }
    bool SettingsShown() const { return settingsShown_; }
    bool PopupMode() const { return popupMode_; }
    bool BoardButtonShown() const { return boardButton_; }
    const std::string& SoundFile() const { return soundFile_; }
    const std::string& CaptionText() const { return captionText_; }
    const std::string& RootFolder() const { return root_; }
    const std::string& MessageFolder() const { return messageFolder_; }
    // root + separator + message folder + separator.
    std::string MessagePath() const;
    const std::vector<std::string>& PaneCopies() const { return paneCopies_; }
    TMessageSmallForm* Popup() const { return popup_; }

    // ---- board messages (messageform_boards.cpp) ----
    int BuildBoardPage(records::TMessageHead* head);
    bool EnsureBoardPage(records::TMessageHead* head);
    std::string BoardPagePath(records::TMessageHead* head) const;
    void ReadBoardSymbols(const std::string& bodyPath, std::vector<records::TQuoteSymbolRecord*>& list);
    void UpdateInvestBoard(int n, const std::string& name, const std::vector<records::TQuoteSymbolRecord*>& list);
    bool EnsureInvestFile();
    int NotifyTileBank(void* record);
    const std::string& InvestFile() const { return investFile_; }
    int FreeBoardCount() const { return freeBoardCount_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void ReadSettings();
    void PressKindButton(std::uint32_t kind);
    void ShowSettings();
    void MoveSelection(int step);
    std::string WithRoot(const std::string& relative) const;
    int ClientWidth() const;
    int ClientHeight() const;

    std::unique_ptr<TMessenger> messenger_;
    std::string root_;
    std::string messageFolder_;
    std::string captionText_;
    std::string soundFile_ = " ";
    bool popupMode_ = false;
    bool boardButton_ = true;
    bool fullMode_ = false;
    bool listPanelShown_ = true;
    bool settingsShown_ = false;
    records::TMessageHead* current_ = nullptr;
    std::vector<records::TMessageHead*> live_;
    std::vector<records::TMessageHead*> shown_;
    std::vector<std::string> paneCopies_;
    int freeBoardCount_ = 10;
    std::string investFile_;
    TMessageSmallForm* popup_ = nullptr;
    bool opened_ = false;
    std::unique_ptr<TSoundEffectPlayer> player_;
};

// The one centre of the process, null while there is none.
extern TMessageForm* MessageForm;
