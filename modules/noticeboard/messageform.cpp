/*
 * Shows the messages of pricelink in one window with a list, a title, an HTML pane and a settings
 * panel. A notice or a button collects the heads into live_, FillList copies one kind into shown_
 * and the grid, and selecting a grid row calls back into DisplayMessage, which marks the message
 * read and loads its page. Both vectors hold borrowed pointers, and shown_[i] belongs to grid row
 * i + 1, so grid and vector must be refilled together. FormCreate sets the folder, player and
 * registrations that the rest relies on, and FormDestroy takes them back.
 */
#include "modules/noticeboard/messageform.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/quotenotices.h"
#include "common/records/boardrecords.h"
#include "components/forms/formbuilder.h"
#include "modules/noticeboard/boardpage.h"
#include "modules/noticeboard/messagesmallform.h"
#include "modules/noticeboard/messenger.h"
#include "modules/noticeboard/noticetexts.h"
#include "platform/core/fileutils.h"
#include "platform/core/textcodec.h"
#include "platform/media/soundeffectplayer.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <cstdio>

// FormDestroy sets this back to null when it points at the form being destroyed, so users must
// test it first.
TMessageForm* MessageForm = nullptr;

namespace {

using TMessageControlRow =
    formbuilder::TControlRow<TMessageForm, TPanel, TBitBtn, TMessageGrid, TLabel, TMessagePane, TRadioButton, TEdit>;

// Places and sizes are the design's; FormResize lays every control out again.
const TMessageControlRow ControlRows[] = {
    {"LeftBevel", &TMessageForm::LeftBevel, "MessageForm", 6, 6, 120, 400, "BevelOuter=Lowered", ""},
    {"BulletinButton", &TMessageForm::BulletinButton, "MessageForm", 10, 10, 110, 28,
     "Caption=本日公告\nHint=顯示本日公告", "OnClick=InquiryButtonClick"},
    {"InquiryButton", &TMessageForm::InquiryButton, "MessageForm", 10, 42, 110, 28,
     "Caption=訊息查詢\nHint=顯示所有訊息", "OnClick=InquiryButtonClick"},
    {"IAButton", &TMessageForm::IAButton, "MessageForm", 10, 74, 110, 28,
     "Caption=看盤查詢\nHint=顯示所有收到的看盤資訊", "OnClick=InquiryButtonClick"},
    {"SetupButton", &TMessageForm::SetupButton, "MessageForm", 10, 106, 110, 28,
     "Caption=設定\nHint=設定接收到訊息後的提示", "OnClick=SetupButtonClick"},
    {"InfoBevel", &TMessageForm::InfoBevel, "MessageForm", 130, 6, 460, 130, "BevelOuter=Lowered", ""},
    {"StringGrid1", &TMessageForm::StringGrid1, "MessageForm", 130, 6, 460, 130, "", ""},
    {"TitleBevel", &TMessageForm::TitleBevel, "MessageForm", 130, 140, 460, 40, "BevelOuter=Lowered", ""},
    {"BodyBevel", &TMessageForm::BodyBevel, "MessageForm", 130, 186, 460, 220, "BevelOuter=Lowered", ""},
    {"Label1", &TMessageForm::Label1, "MessageForm", 140, 150, 440, 20, "Caption=訊息標題 ", ""},
    {"WebBrowser1", &TMessageForm::WebBrowser1, "MessageForm", 150, 190, 420, 170, "", ""},
    {"LastButton", &TMessageForm::LastButton, "MessageForm", 150, 370, 80, 25, "Caption=上一則",
     "OnClick=LastButtonClick"},
    {"NextButton", &TMessageForm::NextButton, "MessageForm", 260, 370, 80, 25, "Caption=下一則",
     "OnClick=NextButtonClick"},
    {"ISButton", &TMessageForm::ISButton, "MessageForm", 370, 370, 80, 25, "Caption=查詢/設定", "OnClick=FormClick"},
    {"RadioButtonSmall", &TMessageForm::RadioButtonSmall, "MessageForm", 150, 12, 16, 18, "Visible=False",
     "OnClick=RadioButtonSmallClick"},
    {"LabelSmall", &TMessageForm::LabelSmall, "MessageForm", 170, 12, 300, 18,
     "Caption=新訊息進來時 - 只顯示訊息提示\nVisible=False\nFontColor=clWhite", ""},
    {"RadioButtonLarge", &TMessageForm::RadioButtonLarge, "MessageForm", 150, 34, 16, 18, "Visible=False",
     "OnClick=RadioButtonLargeClick"},
    {"LabelLarge", &TMessageForm::LabelLarge, "MessageForm", 170, 34, 300, 18,
     "Caption=新訊息進來時 - 顯示完整訊息\nVisible=False\nFontColor=clWhite", ""},
    {"Label4", &TMessageForm::Label4, "MessageForm", 150, 58, 200, 18,
     "Caption=訊息提示音效檔\nVisible=False\nFontColor=clWhite", ""},
    {"Edit1", &TMessageForm::Edit1, "MessageForm", 150, 78, 260, 22, "Visible=False", ""},
    {"ButtonOpen", &TMessageForm::ButtonOpen, "MessageForm", 412, 78, 46, 22, "Caption=瀏覽\nVisible=False",
     "OnClick=ButtonOpenClick"},
    {"ButtonListen", &TMessageForm::ButtonListen, "MessageForm", 460, 78, 46, 22, "Caption=試聽\nVisible=False",
     "OnClick=ButtonListenClick"},
    {"ButtonOk", &TMessageForm::ButtonOk, "MessageForm", 150, 106, 76, 24, "Caption=確定\nVisible=False",
     "OnClick=ButtonOkClick"},
    {"ButtonCancel", &TMessageForm::ButtonCancel, "MessageForm", 240, 106, 76, 24, "Caption=取消\nVisible=False",
     "OnClick=ButtonCancelClick"},
    {"ButtonDefault", &TMessageForm::ButtonDefault, "MessageForm", 330, 106, 76, 24, "Caption=預設值\nVisible=False",
     "OnClick=ButtonDefaultClick"},
};

// Callback of GetMessageHead, with the target vector in data. It stores the pointer and not a
// copy, and leaves out null items and heads marked deleted.
void CollectHead(void* item, void* data)
{
    auto* head = static_cast<records::TMessageHead*>(item);
    if (head && !head->Deleted)
        static_cast<std::vector<records::TMessageHead*>*>(data)->push_back(head);
}

// data is the form passed to OpenTongueBoxEx in FormCreate, so the registration must end before
// the form does.
void LanguageChanged(void* data)
{
    static_cast<TMessageForm*>(data)->ReloadCaption();
}

std::string Slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// An empty folder stays empty, since a lone "/" would turn a relative path into one from the root.
// Only "/" is recognised, so backslashes must go through Slashes first.
std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Expects UTF-8; code page 950 text has to be converted beforehand, as Navigate does.
QString Qs(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// ---- the list --------------------------------------------------------------------------------

TMessageGrid::TMessageGrid(TComponent* owner, QWidget* parent) : TWinControlOf<QTableWidget>(owner, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setStretchLastSection(true);
    setWordWrap(false);
    // The view counts message rows from 0 while the grid's callers count the header as row 0,
    // hence the row + 1. A negative row means the view has no current cell.
    QObject::connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        if (selecting_ || row < 0 || !OnSelectCell)
            return;
        bool can = true;
        OnSelectCell(this, column < 0 ? 0 : column, row + 1, can);
    });
}

void TMessageGrid::SetRowCount(int rows)
{
    // Row 0 is the header of the view.
    setRowCount(std::max(0, rows - 1));
}

// A cell that was never set reads as empty text, in the header as well as in the rows.
std::string TMessageGrid::Cell(int column, int row) const
{
    if (row == 0) {
        const QTableWidgetItem* h = horizontalHeaderItem(column);
        return h ? h->text().toStdString() : std::string();
    }
    const QTableWidgetItem* i = item(row - 1, column);
    return i ? i->text().toStdString() : std::string();
}

void TMessageGrid::SetCell(int column, int row, const std::string& text)
{
    if (row == 0) {
        setHorizontalHeaderItem(column, new QTableWidgetItem(Qs(text)));
        return;
    }
    // The item is made on the first write and then belongs to the table. Later writes change its
    // text and keep its font and colours.
    auto* cell = item(row - 1, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row - 1, column, cell);
    }
    cell->setText(Qs(text));
}

void TMessageGrid::SelectRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    // Qt signals no change when the current cell stays the same, so the handler is called
    // directly. This happens after a refill, when the view still stands on the row that is
    // selected again.
    if (currentRow() == row - 1) {
        // Selecting the row again shows its message again.
        bool can = true;
        if (OnSelectCell)
            OnSelectCell(this, 0, row, can);
        return;
    }
    // The change signal runs the handler connected in the constructor, so the message is shown
    // before this call returns.
    setCurrentCell(row - 1, 0);
}

// Works on column 3, the subject, and does nothing while that cell does not exist. SetCell
// therefore has to come first, as in FillList.
void TMessageGrid::MarkUnread(int row, bool unread)
{
    auto* cell = item(row - 1, 3);
    if (!cell)
        return;
    QFont f = font();
    f.setBold(unread);
    f.setUnderline(unread);
    cell->setFont(f);
    // An empty brush gives the cell back the view's own colours.
    cell->setForeground(unread ? QBrush(QColor(0xFF, 0xD7, 0x00)) : QBrush());
    cell->setBackground(unread ? QBrush(QColor(0x30, 0x30, 0x50)) : QBrush());
    // The state is also kept as item data, so RowUnread need not infer it from the font.
    cell->setData(Qt::UserRole, unread);
}

bool TMessageGrid::RowUnread(int row) const
{
    const auto* cell = item(row - 1, 3);
    return cell && cell->data(Qt::UserRole).toBool();
}

// ---- the pane --------------------------------------------------------------------------------

TMessagePane::TMessagePane(TComponent* owner, QWidget* parent) : TWinControlOf<QTextBrowser>(owner, parent)
{
    // A link never leaves the pane: no browser, no program, no other file.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void TMessagePane::Navigate(const std::string& path)
{
    // The path alone decides: a repeated call with the same path does not read the file again.
    if (path == location_)
        return;
    // Set before setHtml, because loadResource looks for the page's pictures beside this path.
    location_ = path;
    QFile file(Qs(path));
    QByteArray bytes;
    // A body is read bounded, as PriceLink keeps it.
    constexpr qint64 Limit = 4 << 20;
    // If the file cannot be opened, the bytes stay empty and the pane shows a blank page.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(Limit);
    setSearchPaths({QFileInfo(Qs(path)).absolutePath()});
    const QString html =
        Qs(plat::Cp950ToUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    // The body tag's text colour, which the rich-text engine does not read itself.
    QPalette p = QTextBrowser::palette();
    // Starts from the application's colour and not the pane's current one, so the colour of the
    // previous page does not carry over to a page without a text attribute.
    p.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
    // In "<BODY BGCOLOR=#000020 TEXT=#FFFFFF>" the group captures "#FFFFFF". A named colour does
    // not match and leaves the application's colour.
    static const QRegularExpression bodyText(QStringLiteral("<body[^>]*\\btext\\s*=\\s*\"?(#[0-9a-f]{6})"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = bodyText.match(html);
    if (m.hasMatch())
        p.setColor(QPalette::Text, QColor(m.captured(1)));
    setPalette(p);
    setHtml(html);
}

QVariant TMessagePane::loadResource(int type, const QUrl& name)
{
    // Only local files beside the page (pictures of a bulletin); nothing from the network.
    if (!name.isRelative() && !name.isLocalFile())
        return QVariant();
    const QString folder = QFileInfo(Qs(location_)).absolutePath();
    // The canonical path resolves ".." and symbolic links, and is empty when the file does not
    // exist.
    const QString file =
        QFileInfo(folder + "/" + (name.isLocalFile() ? name.toLocalFile() : name.path())).canonicalFilePath();
    // The added "/" matters: without it a neighbour such as "Message2" would pass as lying inside
    // "Message".
    if (file.isEmpty() || !file.startsWith(QFileInfo(folder).canonicalFilePath() + "/"))
        return QVariant();
    return QTextBrowser::loadResource(type, QUrl::fromLocalFile(file));
}

// ---- the form --------------------------------------------------------------------------------

TMessageForm::TMessageForm(TComponent* owner) : TForm(owner), messenger_(std::make_unique<TMessenger>())
{
    SetName("MessageForm");
    SetCaption("Vantoro  即時訊息");
    resize(600, 420);
    // The names given here are the ones used in the OnClick entries of ControlRows, so renaming a
    // handler means changing both places.
    formbuilder::Build(
        this, "MessageForm", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("InquiryButtonClick", &TMessageForm::InquiryButtonClick),
                              formbuilder::Handler("FormClick", &TMessageForm::FormClick),
                              formbuilder::Handler("LastButtonClick", &TMessageForm::LastButtonClick),
                              formbuilder::Handler("NextButtonClick", &TMessageForm::NextButtonClick),
                              formbuilder::Handler("SetupButtonClick", &TMessageForm::SetupButtonClick),
                              formbuilder::Handler("RadioButtonSmallClick", &TMessageForm::RadioButtonSmallClick),
                              formbuilder::Handler("RadioButtonLargeClick", &TMessageForm::RadioButtonLargeClick),
                              formbuilder::Handler("ButtonOkClick", &TMessageForm::ButtonOkClick),
                              formbuilder::Handler("ButtonCancelClick", &TMessageForm::ButtonCancelClick),
                              formbuilder::Handler("ButtonDefaultClick", &TMessageForm::ButtonDefaultClick),
                              formbuilder::Handler("ButtonOpenClick", &TMessageForm::ButtonOpenClick),
                              formbuilder::Handler("ButtonListenClick", &TMessageForm::ButtonListenClick)));
    // Has to follow Build, which creates the grid that StringGrid1 points to.
    StringGrid1->OnSelectCell = [this](TComponent* sender, int column, int row, bool& can) {
        StringGrid1SelectCell(sender, column, row, can);
    };
    Label1->setAlignment(Qt::AlignCenter);
    SetFormStyle(fsStayOnTop);
    setStyleSheet("TMessageForm, QWidget#MessageForm { background: #000020; }");
    OnCreate = [this] { FormCreate(); };
    OnResize = [this] { LayOut(); };
    // Closing hides the form, so it stays registered for notices and can be shown again.
    OnClose = [](TCloseAction& action) { action = caHide; };
    OnActivate = [this] { raise(); };
    OnDestroy = [this] { FormDestroy(); };
}

// Defined where TMessenger and TSoundEffectPlayer are complete types, which deleting them through
// smart pointers requires.
TMessageForm::~TMessageForm() = default;

// Root "C:\App" and folder "Quote/Message" give "C:/App/Quote/Message/". With an empty root the
// path is relative.
std::string TMessageForm::MessagePath() const
{
    return WithSeparator(Slashes(root_)) + WithSeparator(messageFolder_);
}

void TMessageForm::FormCreate()
{
    // The binding is a function pointer that may be unset, and its answer may be null; a
    // std::string cannot be built from null, so both cases end as an empty root.
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    root_ = root ? root : "";
    char buffer[64] = {};
    // Used when the binding is absent, the call fails or its answer is refused below.
    std::string folder = "Quote/Message";
    if (pricelink::GetQuotePath && pricelink::GetQuotePath(6, buffer, sizeof buffer)) {
        const std::string given = Slashes(buffer);
        // PriceLink answers a failed look-up with an error text, never a folder.
        if (!given.empty() && given.find("_Error") == std::string::npos && given.find("..") == std::string::npos)
            folder = given;
    }
    messageFolder_ = folder;
    // MessagePath combines root_ and messageFolder_, so both must be set by now.
    messenger_->SetFolder(MessagePath());
    player_ = std::make_unique<TSoundEffectPlayer>(Handle());

    if (tonguebox::OpenTongueBoxEx)
        tonguebox::OpenTongueBoxEx(this, &LanguageChanged, this);
    ApplyLanguage();
    ReadSettings();
    ReloadCaption();
    if (pricelink::OpenMessage) {
        // Comes after the folder, player and settings are ready, because notices may arrive from
        // here on. opened_ makes FormDestroy close only what was opened.
        pricelink::OpenMessage(Handle());
        opened_ = true;
    }
    LayOut();
}

void TMessageForm::FormDestroy()
{
    // The language callback holds a raw pointer to this form, so it is taken back before anything
    // is torn down.
    if (tonguebox::CloseTongueBoxEx)
        tonguebox::CloseTongueBoxEx(this);
    // These are the htm copies DisplayMessage made of bulletins. A copy shown twice is listed
    // twice, and the second delete simply finds no file.
    for (const std::string& copy : paneCopies_)
        DeleteFile(copy);
    paneCopies_.clear();
    if (MessageForm == this)
        MessageForm = nullptr;
    if (opened_ && pricelink::CloseMessage)
        pricelink::CloseMessage(Handle());
    opened_ = false;
    SaveSettings();
    if (popup_) {
        // The destroyed handler connected in OnNewMessage also clears popup_; the assignment below
        // covers the case where that signal comes later.
        popup_->Free();
        popup_ = nullptr;
    }
    player_.reset();
}

LRESULT TMessageForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_QUOTEUPDATE) {
        // wParam carries a head pointer for this format and subtype alone. Other quote updates are
        // answered with 0 and do not reach the base class.
        if (QuoteNoticeFormat(lParam) == 12 && QuoteNoticeSubtype(lParam) == 13)
            OnNewMessage(reinterpret_cast<records::TMessageHead*>(wParam));
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

void TMessageForm::mousePressEvent(QMouseEvent* event)
{
    TForm::mousePressEvent(event);
    // A left press that reaches the form itself acts like ISButton and switches full mode.
    if (event->button() == Qt::LeftButton)
        FormClick(this);
}

// ---- heads -----------------------------------------------------------------------------------

void TMessageForm::CollectMessageHead()
{
    // Pointers from an earlier collection may be out of date, so the list is rebuilt from nothing.
    // It stays empty when the binding is missing.
    live_.clear();
    if (pricelink::GetMessageHead)
        pricelink::GetMessageHead(&CollectHead, &live_);
}

// live_ has the newest head at its back, as OnNewMessage assumes, so walking it backwards puts the
// newest message first.
std::vector<records::TMessageHead*> TMessageForm::CollectKind(std::uint32_t kind) const
{
    std::vector<records::TMessageHead*> out;
    for (auto it = live_.rbegin(); it != live_.rend(); ++it)
        if ((*it)->MsgType == kind)
            out.push_back(*it);
    return out;
}

// Counts from the newest, with n = 0 for the newest of the kind. n goes down only on a matching
// head because && stops earlier, and null means there are fewer than n + 1.
records::TMessageHead* TMessageForm::NthOfKind(std::uint32_t kind, int n) const
{
    for (auto it = live_.rbegin(); it != live_.rend(); ++it)
        if ((*it)->MsgType == kind && n-- == 0)
            return *it;
    return nullptr;
}

void TMessageForm::FillList(std::uint32_t kind)
{
    CollectMessageHead();
    shown_ = CollectKind(kind);
    const noticeboard::TNoticeTexts& t = noticeboard::Texts();
    StringGrid1->clearContents();
    StringGrid1->SetColCount(4);
    // One row more than there are messages, since SetRowCount counts the header.
    StringGrid1->SetRowCount(static_cast<int>(shown_.size()) + 1);
    const std::string* headers[] = {&t.ColumnId, &t.ColumnDate, &t.ColumnTime, &t.ColumnSubject};
    for (int c = 0; c < 4; ++c)
        StringGrid1->SetCell(c, 0, *headers[c]);
    // A separate messenger reads the rows, so messenger_ stays attached to the message on display.
    TMessenger row;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        row.Attach(shown_[i]);
        const int r = static_cast<int>(i) + 1;
        const std::string send = row.GetSendTime();
        // The time is one number in the form hhmmss: 93005 splits into 9, 30 and 5 and is printed
        // as "09.30:05".
        const int t6 = SendTimeOfDay(send);
        char time[32];
        std::snprintf(time, sizeof time, "%02d.%02d:%02d  ", t6 / 10000, t6 % 10000 / 100, t6 % 100);
        StringGrid1->SetCell(0, r, row.GetId());
        StringGrid1->SetCell(1, r, send.substr(0, 8));
        StringGrid1->SetCell(2, r, time);
        StringGrid1->SetCell(3, r, row.GetSubject());
        // Must follow the SetCell for column 3, as the mark sits on that cell.
        StringGrid1->MarkUnread(r, !row.IsRead());
    }
    FitColumns();
}

// Compares pointers, not ids, and fills the list only when it is empty. The result counts from 0,
// so callers add 1 for the grid row; -1 means null or not in the list.
int TMessageForm::IndexOfMessage(records::TMessageHead* head)
{
    if (!head)
        return -1;
    if (shown_.empty())
        FillList(head->MsgType);
    const auto at = std::find(shown_.begin(), shown_.end(), head);
    return at == shown_.end() ? -1 : static_cast<int>(at - shown_.begin());
}

// ---- showing ---------------------------------------------------------------------------------

bool TMessageForm::DisplayMessage(records::TMessageHead* head)
{
    // Set even for null: MoveSelection, FormClick and ButtonCancelClick take the message on
    // display from here. The return value tells whether the pane shows a page.
    current_ = head;
    messenger_->Attach(head);
    const noticeboard::TNoticeTexts& t = noticeboard::Texts();
    if (!head) {
        Label1->SetCaption(t.NoMessageTitle);
        WebBrowser1->SetVisible(false);
    } else {
        Label1->SetCaption(head->MsgType == MessageBulletin ? t.BulletinTitle : messenger_->GetSubject());
    }
    Label1->SetFontColor(clYellow);
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    CentreTitle();
    // The window appears even without a message, with the title saying so and the pane hidden.
    SetVisible(true);
    if (!head)
        return false;

    if (head->MsgType == MessageBulletin) {
        // A bulletin is shown without its list, so stepping to a neighbour is switched off.
        LastButton->SetEnabled(false);
        NextButton->SetEnabled(false);
        const std::string url = messenger_->MarkReadAndGetPath();
        if (url.empty()) {
            WebBrowser1->SetVisible(false);
            return false;
        }
        // Replaces the last three characters, so "a.txt" becomes "a.htm"; the path is expected to
        // end in a three-letter extension.
        const std::string copy = url.substr(0, url.size() - 3) + "htm";
        // A copy made earlier is kept as it is.
        if (!FileExists(copy))
            CopyFile(url, copy, TRUE);
        WebBrowser1->SetVisible(true);
        WebBrowser1->Navigate(copy);
        // Remembered so that FormDestroy can delete the copy.
        paneCopies_.push_back(copy);
        return true;
    }
    LastButton->SetEnabled(true);
    NextButton->SetEnabled(true);
    std::string path;
    if (head->MsgType == MessageGeneral) {
        path = messenger_->MarkReadAndGetPath();
    } else if (head->MsgType == MessageBoard) {
        // Called to mark the message read. The returned path is not used, because a board is shown
        // from the page built for it.
        messenger_->MarkReadAndGetPath();
        // The id becomes part of a file name. An id that fails the check leaves path empty, and
        // the pane is hidden below.
        if (noticeboard::SafeHeadId(head->MsgId)) {
            path = BoardPagePath(head);
            if (!FileExists(path))
                BuildBoardPage(head);
        }
    }
    // Checked again because building the board page may have failed.
    if (!path.empty() && FileExists(path)) {
        WebBrowser1->SetVisible(true);
        WebBrowser1->Navigate(path);
        return true;
    }
    WebBrowser1->SetVisible(false);
    return false;
}

bool TMessageForm::ShowKind(std::uint32_t kind, records::TMessageHead* head)
{
    // Without a head the newest of the kind is taken, which needs a fresh collection. If there is
    // none, DisplayMessage(nullptr) shows the empty state.
    if (!head) {
        CollectMessageHead();
        head = NthOfKind(kind, 0);
    }
    // Comes before FillList, so that the message has been marked read by the time its row is given
    // its mark.
    DisplayMessage(head);
    if (!head)
        return false;
    if (kind == MessageBulletin && listPanelShown_) {
        listPanelShown_ = false;
        LayOut();
    }
    // Collects again and rebuilds shown_, so the index must be looked up afterwards.
    FillList(head->MsgType);
    const int i = IndexOfMessage(head);
    if (i < 0 || i + 1 > static_cast<int>(shown_.size()))
        return false;
    // Selecting the row runs the grid's handler, which displays the message again and updates its
    // mark.
    StringGrid1->SelectRow(i + 1);
    Show();
    return true;
}

void TMessageForm::OnNewMessage(records::TMessageHead* head)
{
    CollectMessageHead();
    if (live_.empty())
        return;
    // A head the store no longer lists is taken as no head: the newest is shown.
    if (head && std::find(live_.begin(), live_.end(), head) == live_.end())
        head = nullptr;
    if (!head)
        head = live_.back();
    // The popup stands in only when the window is hidden and popup mode is on. A bulletin opens
    // the full window in either mode.
    if (!popupMode_ || isVisible() || head->MsgType == MessageBulletin) {
        ShowKind(head->MsgType, head);
        return;
    }
    if (!popup_) {
        popup_ = CreateForm<TMessageSmallForm>(this);
        // The popup may be destroyed on its own; clearing the pointer lets the next notice create
        // a new one.
        QObject::connect(popup_, &QObject::destroyed, this, [this] { popup_ = nullptr; });
    } else {
        popup_->RefreshLines();
    }
    popup_->Show();
}

// The button click fills the list of the right kind but selects its newest message, so the wanted
// row is selected afterwards. For a bulletin no button is pressed, and the head is searched for in
// the list as it stands.
void TMessageForm::SelectMessage(records::TMessageHead* head)
{
    messenger_->Attach(head);
    if (!head)
        return;
    if (head->MsgType == MessageGeneral)
        InquiryButtonClick(InquiryButton);
    else if (head->MsgType == MessageBoard)
        InquiryButtonClick(IAButton);
    const int i = IndexOfMessage(head);
    if (i >= 0)
        StringGrid1->SelectRow(i + 1);
}

void TMessageForm::RunCommand(int mode)
{
    Show();
    raise();
    activateWindow();
    // Modes 0 and 101 do the same. An unknown mode merely brings the window to the front.
    switch (mode) {
    case 0:
    case 101:
        InquiryButtonClick(BulletinButton);
        break;
    case 102:
        EnterFullMode();
        InquiryButtonClick(InquiryButton);
        break;
    case 103:
        InquiryButtonClick(IAButton);
        break;
    case 104:
        SetupButtonClick(SetupButton);
        break;
    default:
        break;
    }
}

// ---- buttons ---------------------------------------------------------------------------------

void TMessageForm::InquiryButtonClick(TComponent* sender)
{
    // The sender decides the kind, and a sender other than BulletinButton or IAButton means
    // general messages. The list area is hidden for bulletins.
    listPanelShown_ = true;
    HideSetupPanel();
    std::uint32_t kind = MessageGeneral;
    if (sender == BulletinButton) {
        kind = MessageBulletin;
        listPanelShown_ = false;
    } else if (sender == IAButton) {
        kind = MessageBoard;
    }
    FillList(kind);
    LayOut();
    // The null head asks for the newest message of the kind.
    ShowKind(kind, nullptr);
}

void TMessageForm::PressKindButton(std::uint32_t kind)
{
    if (kind == MessageBulletin)
        InquiryButtonClick(BulletinButton);
    else if (kind == MessageBoard)
        InquiryButtonClick(IAButton);
    else
        InquiryButtonClick(InquiryButton);
}

void TMessageForm::FormClick(TComponent*)
{
    fullMode_ = !fullMode_;
    if (fullMode_) {
        const std::uint32_t kind = current_ ? current_->MsgType : MessageGeneral;
        // Pressing the button again refills the list and, with fullMode_ already true, lets
        // HideSetupPanel show the grid. A kind without its own button falls back to general
        // messages.
        PressKindButton(kind == MessageBulletin || kind == MessageBoard ? kind : MessageGeneral);
    }
    LayOut();
    update();
}

void TMessageForm::EnterFullMode()
{
    // FormClick flips the flag, so clearing it first ends in full mode whatever the state was
    // before.
    fullMode_ = false;
    FormClick(this);
}

void TMessageForm::MoveSelection(int step)
{
    const auto at = std::find(shown_.begin(), shown_.end(), current_);
    if (!current_ || at == shown_.end() || shown_.empty())
        return;
    const int count = static_cast<int>(shown_.size());
    // Wraps at both ends. With 5 messages, a step of -1 from index 0 gives (0 - 1 + 5) % 5 = 4;
    // adding count keeps the left side of % from going negative.
    const int i = (static_cast<int>(at - shown_.begin()) + step + count) % count;
    StringGrid1->SelectRow(i + 1);
}

void TMessageForm::LastButtonClick(TComponent*)
{
    MoveSelection(-1);
}

void TMessageForm::NextButtonClick(TComponent*)
{
    MoveSelection(1);
}

void TMessageForm::StringGrid1SelectCell(TComponent*, int, int row, bool& canSelect)
{
    canSelect = row >= 1;
    // Guards the index into shown_ in case the grid reports a row the vector does not have.
    if (row < 1 || row > static_cast<int>(shown_.size()))
        return;
    records::TMessageHead* head = shown_[static_cast<std::size_t>(row - 1)];
    DisplayMessage(head);
    // Read after DisplayMessage, which may just have marked the head as read.
    StringGrid1->MarkUnread(row, !head->HadRead);
}

void TMessageForm::SetupButtonClick(TComponent*)
{
    settingsShown_ = true;
    // The settings controls occupy the same area as the list, so that area has to be laid out even
    // after a bulletin hid it.
    listPanelShown_ = true;
    ShowSettings();
    LayOut();
}

// Loads the controls from the fields, so the fields must hold the values to show before the call.
// The grid gives up its place meanwhile.
void TMessageForm::ShowSettings()
{
    StringGrid1->SetVisible(false);
    Edit1->SetText(soundFile_);
    RadioButtonSmall->SetChecked(popupMode_);
    RadioButtonLarge->SetChecked(!popupMode_);
    for (QWidget* w :
         std::initializer_list<QWidget*>{RadioButtonSmall, RadioButtonLarge, LabelSmall, LabelLarge, Edit1, Label4,
                                         ButtonOk, ButtonCancel, ButtonDefault, ButtonOpen, ButtonListen})
        w->setVisible(true);
}

// The two radio buttons are kept exclusive by hand, each handler clearing the other one.
void TMessageForm::RadioButtonSmallClick(TComponent*)
{
    RadioButtonLarge->SetChecked(false);
    popupMode_ = true;
}

void TMessageForm::RadioButtonLargeClick(TComponent*)
{
    RadioButtonSmall->SetChecked(false);
    popupMode_ = false;
}

// Takes the values from the controls and saves them, then leaves the panel the same way as Cancel.
void TMessageForm::ButtonOkClick(TComponent* sender)
{
    soundFile_ = Edit1->Text();
    popupMode_ = RadioButtonSmall->Checked();
    SaveSettings();
    ButtonCancelClick(sender);
}

void TMessageForm::ButtonCancelClick(TComponent*)
{
    HideSetupPanel();
    // Brings back the list and the message that were on display before the panel opened.
    if (current_)
        SelectMessage(current_);
    LayOut();
}

// Changes the fields and shows them again. SaveSettings is not called here; that happens in
// ButtonOkClick or FormDestroy.
void TMessageForm::ButtonDefaultClick(TComponent*)
{
    const std::string root = Slashes(root_);
    soundFile_ = (!root.empty() && root.back() == '/') ? root + "warning.wav" : root + "/warning.wav";
    popupMode_ = false;
    ShowSettings();
}

void TMessageForm::ButtonOpenClick(TComponent*)
{
    const QString chosen = plat::GetOpenFileName(this, QString(), Qs(Edit1->Text()), "音效檔 (*.wav)");
    // A cancelled dialog returns an empty name and leaves the text alone. soundFile_ follows when
    // OK is pressed.
    if (!chosen.isEmpty())
        Edit1->SetText(chosen.toStdString());
}

void TMessageForm::ButtonListenClick(TComponent*)
{
    // Played beside the window: the window stays answerable while the sound runs.
    const std::string file = Edit1->Text();
    // Plays what the edit field names, so a sound can be tried before it is accepted. player_
    // exists only between FormCreate and FormDestroy.
    if (FileExists(file) && player_)
        player_->Play(file);
}

// Hides the same controls that ShowSettings shows, so a new settings control belongs in both
// lists.
void TMessageForm::HideSetupPanel()
{
    settingsShown_ = false;
    for (QWidget* w :
         std::initializer_list<QWidget*>{RadioButtonSmall, RadioButtonLarge, LabelSmall, LabelLarge, Edit1, Label4,
                                         ButtonOk, ButtonCancel, ButtonDefault, ButtonOpen, ButtonListen})
        w->setVisible(false);
    // Outside full mode the list stays hidden even after the panel has gone.
    StringGrid1->SetVisible(fullMode_);
}
