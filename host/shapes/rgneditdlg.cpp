/*
 * Shows a region script as a list of lines and lets the user edit it. lines_ holds the script and
 * the chosen index; the list widget is a view that Sync fills again after a change. Buttons, menu
 * items, double clicks and the Delete key end in shared handlers, which may run a small dialog for
 * one line and then pass the result to lines_. SetRgnString and GetRgnString carry the whole
 * script in and out, for the caller as well as for files and the clipboard.
 */
#include "host/shapes/rgneditdlg.h"

#include "host/shapes/dialogparts.h"
#include "host/shapes/extrgneditdlg.h"
#include "host/shapes/opeditdlg.h"
#include "host/shapes/polyeditdlg.h"
#include "host/shapes/recteditdlg.h"
#include "host/shapes/regionscript.h"
#include "host/shapes/roundeditdlg.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/ui/filedialog.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>

#include <memory>

// Draws an item as its readable text, indented by its level; braces and operations in bold.
class TRgnEditDlg::Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& pal = option.palette;
        // The base class does not paint here, so background, selection and the grey rule under the
        // row are all drawn by hand.
        p->fillRect(r, selected ? pal.highlight() : pal.base());
        p->setPen(QColor(192, 192, 192));
        p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        // The item's text is the stored form and not what is shown: the line and its indent are
        // both worked out from it.
        const std::string item = index.data().toString().toStdString();
        const std::string line = TRgnLines::LineOf(item);
        const std::string text = RegionLineMnemonic(line);
        // The background is already there, so an item without a readable text still shows as an
        // empty row.
        if (text.empty())
            return;
        QFont font = option.font;
        // A line of one character is a brace or an operation; shape lines have parameters behind
        // their letter.
        font.setBold(line.size() == 1);
        p->setFont(font);
        p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        // Ten pixels for each level plus a margin of 3, so level 2 starts 23 pixels in. drawText
        // takes the baseline at this point, hence the added ascent.
        p->drawText(QPoint(r.left() + 10 * TRgnLines::IndentOf(item) + 3, r.top() + 1 + QFontMetrics(font).ascent()),
                    QString::fromStdString(text));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is 16 pixels high, which suits the setUniformItemSizes call in the
        // constructor.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 16);
    }
};

// The Delete key of the list deletes the chosen line.
class TRgnEditDlg::KeyFilter : public QObject {
public:
    // As a child of the dialog the filter is deleted with it, so it needs no clean-up of its own.
    explicit KeyFilter(TRgnEditDlg* dialog) : QObject(dialog), dialog_(dialog) { }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // Delete together with a modifier key is left to the list.
        if (key->key() != Qt::Key_Delete || key->modifiers() != Qt::NoModifier)
            return false;
        dialog_->BtnDelClick();
        // True ends the event here, so the list does not handle the key as well.
        return true;
    }

private:
    TRgnEditDlg* dialog_;
};

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int y)
{
    // The parent owns the button and deletes it. The x position and the size are the same for the
    // whole column; only y differs.
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(464, y, 104, 25);
    return button;
}

QAction* MakeItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QFileDialog* MakeFileDialog(QWidget* parent, const char* name, const char* title, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    plat::PrepareFileDialog(*dialog, mode);
    // Added by the dialog to a file name typed without a suffix.
    dialog->setDefaultSuffix("txt");
    dialog->setNameFilters({QString::fromUtf8("文字檔 (*.txt)"), QString::fromUtf8("所有檔案 (*)")});
    // Saving has to accept a name that does not exist yet, while loading must insist on an
    // existing file.
    if (mode == QFileDialog::AcceptSave)
        dialog->setFileMode(QFileDialog::AnyFile);
    else
        dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

} // namespace

TRgnEditDlg::TRgnEditDlg(TComponent* owner) : TForm(owner)
{
    SetName("RgnEditDlg");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(576, 448);
    // The controls sit at fixed pixel positions without a layout, so the window must keep its
    // size.
    setFixedSize(size());

    LBox = new QListWidget(this);
    LBox->setObjectName("LBox");
    LBox->setGeometry(8, 8, 448, 432);
    LBox->setItemDelegate(new Delegate(LBox));
    LBox->setUniformItemSizes(true);
    LBox->installEventFilter(new KeyFilter(this));
    // The user's choice goes into lines_, where the handlers look for the index. Sync and
    // SelectItem block this signal, as they copy in the other direction.
    QObject::connect(LBox, &QListWidget::currentRowChanged, [this](int row) { lines_.SetItemIndex(row); });
    QObject::connect(LBox, &QListWidget::itemDoubleClicked, [this] { BtnEditClick(); });

    BtnRect = MakeButton(this, "BtnRect", "&Rectangle...", 8);
    BtnEll = MakeButton(this, "BtnEll", "&Ellipse...", 36);
    BtnRRect = MakeButton(this, "BtnRRect", "Ro&undRect...", 64);
    BtnPoly = MakeButton(this, "BtnPoly", "&Polygon...", 92);
    BtnExt = MakeButton(this, "BtnExt", "Ex&ternal...", 120);
    BtnOR = MakeButton(this, "BtnOR", "&OR", 156);
    BtnAND = MakeButton(this, "BtnAND", "&AND", 184);
    BtnXOR = MakeButton(this, "BtnXOR", "&XOR", 212);
    BtnDiff = MakeButton(this, "BtnDiff", "&Diff", 240);
    BtnBra = MakeButton(this, "BtnBra", "&Block", 276);
    BtnEdit = MakeButton(this, "BtnEdit", "Edit...", 304);
    BtnEdit->setDefault(true);
    BtnSave = MakeButton(this, "BtnSave", "&Save...", 340);
    BtnLoad = MakeButton(this, "BtnLoad", "&Load...", 368);
    BtnOK = MakeButton(this, "BtnOK", "&OK", 415);
    // Replaces the place MakeButton gave: OK and Cancel share one row, 50 + 4 + 50 pixels, which
    // is the 104 of the column.
    BtnOK->setGeometry(464, 384 + 31, 50, 25);
    BtnCancel = MakeButton(this, "BtnCancel", "Cancel", 415);
    BtnCancel->setGeometry(518, 384 + 31, 50, 25);

    // The numbers are the cases of BtnRectClick; the menu items below use the same ones.
    const std::pair<QPushButton*, int> shapes[] = {{BtnRect, 1}, {BtnEll, 2}, {BtnRRect, 3}, {BtnPoly, 4}, {BtnExt, 5}};
    // tag is a structured binding, which before C++20 cannot be captured by its plain name; tag =
    // tag copies it into the lambda.
    for (const auto& [button, tag] : shapes)
        QObject::connect(button, &QPushButton::clicked, [this, tag = tag] { BtnRectClick(tag); });
    QObject::connect(BtnOR, &QPushButton::clicked, [this] { BtnORClick(); });
    QObject::connect(BtnAND, &QPushButton::clicked, [this] { BtnANDClick(); });
    QObject::connect(BtnXOR, &QPushButton::clicked, [this] { BtnXORClick(); });
    QObject::connect(BtnDiff, &QPushButton::clicked, [this] { BtnDiffClick(); });
    QObject::connect(BtnBra, &QPushButton::clicked, [this] { BtnBraClick(); });
    QObject::connect(BtnEdit, &QPushButton::clicked, [this] { BtnEditClick(); });
    QObject::connect(BtnSave, &QPushButton::clicked, [this] { BtnSaveClick(); });
    QObject::connect(BtnLoad, &QPushButton::clicked, [this] { BtnLoadClick(); });
    // Only mrOk makes EditRegionProperty take the edited script; any other result leaves the
    // property's value as it was.
    QObject::connect(BtnOK, &QPushButton::clicked, [this] { SetModalResult(mrOk); });
    QObject::connect(BtnCancel, &QPushButton::clicked, [this] { SetModalResult(mrCancel); });

    SDialog = MakeFileDialog(this, "SDialog", "Save Region", QFileDialog::AcceptSave);
    ODialog = MakeFileDialog(this, "ODialog", "Load Region", QFileDialog::AcceptOpen);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    ItemText = MakeItem(PopupMenu, "ItemText", "Copy as &Text");
    ItemString = MakeItem(PopupMenu, "ItemString", "Copy as &String");
    ItemSave = MakeItem(PopupMenu, "ItemSave", "Save...");
    ItemSave->setShortcut(Qt::Key_F2);
    ItemOpen = MakeItem(PopupMenu, "ItemOpen", "Load...");
    ItemOpen->setShortcut(Qt::Key_F3);
    PopupMenu->addSeparator();
    ItemRect = MakeItem(PopupMenu, "ItemRect", "&Rectangle...");
    ItemEllipse = MakeItem(PopupMenu, "ItemEllipse", "&Ellipse...");
    ItemRound = MakeItem(PopupMenu, "ItemRound", "Ro&undRect...");
    ItemPolygon = MakeItem(PopupMenu, "ItemPolygon", "&Polygon...");
    PopupMenu->addSeparator();
    OpeartionOR1 = MakeItem(PopupMenu, "OpeartionOR1", "Opeartion &OR");
    OperationAND1 = MakeItem(PopupMenu, "OperationAND1", "Operation &AND");
    OperationXOR1 = MakeItem(PopupMenu, "OperationXOR1", "Operation &XOR");
    OperationDiff1 = MakeItem(PopupMenu, "OperationDiff1", "Operation &Diff");
    PopupMenu->addSeparator();
    ItemExt = MakeItem(PopupMenu, "ItemExt", "Ex&ternal...");
    ItemBlock = MakeItem(PopupMenu, "ItemBlock", "&Block");
    // The dialog answers the menu's short cuts while it is open.
    addActions(PopupMenu->actions());
    setContextMenuPolicy(Qt::CustomContextMenu);
    LBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // Makes a handler for one widget, since the signalled point is relative to the widget that was
    // clicked. For the list, a scroll area, it is relative to the viewport, which is why that is
    // passed below.
    const auto popup = [this](QWidget* from) {
        return [this, from](const QPoint& at) { PopupMenu->popup(from->mapToGlobal(at)); };
    };
    QObject::connect(this, &QWidget::customContextMenuRequested, popup(this));
    QObject::connect(LBox, &QWidget::customContextMenuRequested, popup(LBox->viewport()));

    QObject::connect(ItemText, &QAction::triggered, [this] { ItemTextClick(); });
    QObject::connect(ItemString, &QAction::triggered, [this] { ItemStringClick(); });
    QObject::connect(ItemSave, &QAction::triggered, [this] { BtnSaveClick(); });
    QObject::connect(ItemOpen, &QAction::triggered, [this] { BtnLoadClick(); });
    const std::pair<QAction*, int> items[] = {
        {ItemRect, 1}, {ItemEllipse, 2}, {ItemRound, 3}, {ItemPolygon, 4}, {ItemExt, 5}};
    for (const auto& [item, tag] : items)
        QObject::connect(item, &QAction::triggered, [this, tag = tag] { BtnRectClick(tag); });
    QObject::connect(OpeartionOR1, &QAction::triggered, [this] { BtnORClick(); });
    QObject::connect(OperationAND1, &QAction::triggered, [this] { BtnANDClick(); });
    QObject::connect(OperationXOR1, &QAction::triggered, [this] { BtnXORClick(); });
    QObject::connect(OperationDiff1, &QAction::triggered, [this] { BtnDiffClick(); });
    QObject::connect(ItemBlock, &QAction::triggered, [this] { BtnBraClick(); });

    // Needs LBox, and so comes after the controls are made.
    Sync();
}

TRgnEditDlg::~TRgnEditDlg() = default;

bool TRgnEditDlg::Check(const std::string& text)
{
    return CheckRegionExpression(text);
}

void TRgnEditDlg::SetRgnString(const std::string& script)
{
    std::vector<std::string> messages;
    lines_.SetRgnString(script, messages);
    Sync();
    // Shown after Sync, so the new script is already in the list while the user reads what lines_
    // had to say about it.
    for (const std::string& message : messages)
        ShowEditorMessage(this, message);
}

void TRgnEditDlg::Sync()
{
    // clear() and setCurrentRow() change the current row. Unblocked, clear() would report row -1
    // to the handler and overwrite the index in lines_ before it is read at the end.
    const QSignalBlocker block(LBox);
    LBox->clear();
    for (const std::string& item : lines_.Items())
        LBox->addItem(QString::fromStdString(item));
    LBox->setCurrentRow(lines_.ItemIndex());
}

void TRgnEditDlg::SelectItem(int index)
{
    lines_.SetItemIndex(index);
    const QSignalBlocker block(LBox);
    // Reads the index back from lines_ rather than using the argument, so the list shows what
    // lines_ really keeps.
    LBox->setCurrentRow(lines_.ItemIndex());
}

std::vector<std::string> TRgnEditDlg::Names() const
{
    // names_ only points to the caller's list, which must therefore outlive its use here. Without
    // one the result is empty; otherwise it is a copy.
    return names_ ? *names_ : std::vector<std::string>{};
}

void TRgnEditDlg::InsCommand(const std::string& line)
{
    lines_.InsCommand(line);
    Sync();
}

void TRgnEditDlg::BtnBraClick()
{
    std::string message;
    // There are three outcomes: the block is inserted, it is refused with a reason to show, or it
    // is refused without a word.
    if (lines_.InsertBlock(message))
        Sync();
    else if (!message.empty())
        ShowEditorMessage(this, message);
}

void TRgnEditDlg::BtnRectClick(int tag)
{
    std::string result;
    std::string line;
    // New shapes start from empty parameters. line stays empty when a dialog is not confirmed or
    // the tag is unknown, and then nothing is inserted.
    switch (tag) {
    case 1:
    case 2: {
        auto* dialog = new TRectEditDlg(this);
        if (dialog->Execute("", tag == 1 ? "Rectangle" : "Ellipse", result))
            line = (tag == 1 ? "R" : "E") + result;
        dialog->Free();
        break;
    }
    case 3: {
        auto* dialog = new TRoundEditDlg(this);
        if (dialog->Execute("", result))
            line = result;
        dialog->Free();
        break;
    }
    case 4: {
        auto* dialog = new TPolyEditDlg(this);
        // The polygon dialog works on a line with its letter, because L and W differ only in how
        // the polygon is filled. A new one starts as L.
        if (dialog->Execute("L", result))
            line = result;
        dialog->Free();
        break;
    }
    case 5: {
        auto* dialog = new TExtRgnEditDlg(this);
        if (dialog->Execute("", Names(), result))
            line = result;
        dialog->Free();
        break;
    }
    default:
        break;
    }
    if (!line.empty())
        InsCommand(line);
}

void TRgnEditDlg::BtnEditClick()
{
    const int index = lines_.ItemIndex();
    // Returns when nothing is chosen, or when the index is one that IsEndLine sets apart. This
    // comes before the cast below, which would turn -1 into a huge index.
    if (index < 0 || lines_.IsEndLine(index))
        return;
    const std::string line = TRgnLines::LineOf(lines_.Items()[static_cast<std::size_t>(index)]);
    if (line.empty())
        return;
    const char command = line[0];
    // Most dialogs take the parameters without the letter; the polygon dialog gets the whole line.
    const std::string params = line.substr(1);
    std::string result;
    std::string replacement;
    switch (command) {
    case 'A':
    case 'D':
    case 'O':
    case 'X': {
        auto* dialog = new TOpEditDlg(this);
        // Gives back the new line itself instead of a yes or no; an empty text means no change.
        replacement = dialog->Execute(std::string(1, command));
        dialog->Free();
        break;
    }
    case 'E':
    case 'R': {
        auto* dialog = new TRectEditDlg(this);
        if (dialog->Execute(params, command == 'E' ? "Ellipse" : "Rectangle", result))
            replacement = std::string(1, command) + result;
        dialog->Free();
        break;
    }
    case 'L':
    case 'W': {
        auto* dialog = new TPolyEditDlg(this);
        if (dialog->Execute(line, result))
            replacement = result;
        dialog->Free();
        break;
    }
    case 'T': {
        auto* dialog = new TExtRgnEditDlg(this);
        if (dialog->Execute(params, Names(), result))
            replacement = result;
        dialog->Free();
        break;
    }
    case 'U': {
        auto* dialog = new TRoundEditDlg(this);
        if (dialog->Execute(params, result))
            replacement = result;
        dialog->Free();
        break;
    }
    default:
        // Braces end here: they have nothing to edit.
        break;
    }
    // Still empty when the dialog gave no result, and the script then stays untouched.
    if (replacement.empty())
        return;
    lines_.SetLine(index, replacement);
    Sync();
}

void TRgnEditDlg::BtnDelClick()
{
    const int index = lines_.ItemIndex();
    if (index < 0 || lines_.IsEndLine(index))
        return;
    const std::string line = TRgnLines::LineOf(lines_.Items()[static_cast<std::size_t>(index)]);
    // Braces belong together, and a '}' left alone is an error when the script is evaluated.
    // Deleting either one therefore concerns the whole block, and the user is asked first.
    if (line == "{" &&
        !AskEditorYesNo(this, "Deleting of the begin statement will involve deleting of the whole block. Continue?",
                        "Deleting..."))
        return;
    if (line == "}" &&
        !AskEditorYesNo(this, "Deleting of the end statement will involve deleting of the whole block. Continue?",
                        "Deleting..."))
        return;
    lines_.Delete(index);
    Sync();
}

bool TRgnEditDlg::SaveToFile(const std::string& path)
{
    try {
        // Fetched before the file is created, so that a failure here leaves an existing file as it
        // was.
        const std::string script = GetRgnString();
        TFileStream file(path, fmCreate);
        // An empty script still creates the file, with no content.
        if (!script.empty())
            file.WriteBuffer(script.data(), static_cast<int>(script.size()));
        return true;
    } catch (const Exception& e) {
        // The user is told here, so a caller needs the result only to know whether it worked.
        ShowEditorMessage(this, e.Message());
        return false;
    }
}

bool TRgnEditDlg::LoadFromFile(const std::string& path)
{
    std::string text;
    try {
        TFileStream file(path, fmOpenRead);
        // The file is read whole before anything is changed; when reading fails, the script in the
        // editor stays.
        text.resize(static_cast<std::size_t>(file.Size()));
        if (!text.empty())
            file.ReadBuffer(text.data(), static_cast<int>(text.size()));
    } catch (const Exception& e) {
        ShowEditorMessage(this, e.Message());
        return false;
    }
    // Line by line, whatever line ends the file has, joined by CR LF.
    std::string script;
    std::size_t pos = 0;
    // "R0,0,9,9\nO\n" becomes "R0,0,9,9\r\nO": the line end at the very end adds no further line.
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // Files with CR LF are cut at the LF, which leaves the CR on the line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The test of pos is for a file that begins with a blank line: script is still empty then,
        // but the separator is needed to keep that line.
        if (!script.empty() || pos > 0)
            script += "\r\n";
        script += line;
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    SetRgnString(script);
    // True means that the file was read, even when SetRgnString had messages to show.
    return true;
}

void TRgnEditDlg::BtnSaveClick()
{
    if (SDialog->exec() != QDialog::Accepted || SDialog->selectedFiles().isEmpty())
        return;
    // SaveToFile shows its own errors, so the result is not used; the same goes for loading.
    SaveToFile(SDialog->selectedFiles().front().toStdString());
}

void TRgnEditDlg::BtnLoadClick()
{
    if (ODialog->exec() != QDialog::Accepted || ODialog->selectedFiles().isEmpty())
        return;
    LoadFromFile(ODialog->selectedFiles().front().toStdString());
}

void TRgnEditDlg::ItemTextClick()
{
    // Puts the same text on the clipboard that SaveToFile writes to a file.
    QGuiApplication::clipboard()->setText(QString::fromStdString(GetRgnString()));
}

void TRgnEditDlg::ItemStringClick()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(lines_.CopyAsString()));
}
