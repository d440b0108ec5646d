/*
 * Appends each server notice to a single on-demand window under its arrival time, then brings that
 * window to the front. The file-level pointer holds the one window, shared by the static entry
 * points and the destructor. Closing by button or Escape goes through the same close handler,
 * which frees the form, and the next notice builds another.
 */
#include "modules/tradegate/formservermessage.h"

#include "common/forms/moduleframe.h"
#include "platform/core/datetime.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdlib>

namespace {

// A QPointer turns null when its object is destroyed, so a window deleted by its owner leaves no
// dangling pointer here.
QPointer<TFormServerMessage> current;

} // namespace

TFormServerMessage* TFormServerMessage::Current()
{
    return current;
}

void TFormServerMessage::ShowServerMessage(const std::string& text)
{
    if (!current)
        current = new TFormServerMessage(moduleframe::ModuleApplication());
    current->AddMessage(text);
}

TFormServerMessage::TFormServerMessage(TComponent* owner) : TForm(owner)
{
    SetName("FormServerMessage");
    SetCaption("下單訊息(S) - 委託查詢提示");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    QFont font = this->font();
    font.setFamily(QStringLiteral("細明體"));
    font.setPixelSize(13);
    setFont(font);
    setMinimumSize(600, 200);
    resize(600, 200);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    MemoMessage = new QPlainTextEdit(this);
    MemoMessage->setObjectName("MemoMessage");
    MemoMessage->setReadOnly(true);
    MemoMessage->setFocusPolicy(Qt::NoFocus);
    MemoMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ButtonClose = new QPushButton(QStringLiteral("關閉"), this);
    ButtonClose->setObjectName("ButtonClose");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ButtonClose);
    column->addWidget(MemoMessage, 1);
    column->addLayout(bottom);
    SetKeyPreview(true);
    OnKeyDown = [this](WORD& key, TShiftState) {
        if (key == VK_ESCAPE)
            Close();
    };
    OnClose = [](TCloseAction& action) { action = caFree; };
    QObject::connect(ButtonClose, &QPushButton::clicked, this, [this] { Close(); });
    // A work area without width leaves the position to the window system.
    const TRect area = Screen->WorkAreaRect();
    if (area.Width() > 0)
        move(area.Left + (area.Width() - width()) / 2, area.Top + (area.Height() - height()) / 2);
}

TFormServerMessage::~TFormServerMessage()
{
    // Cleared here because a QPointer only empties in the later base destructors; until then
    // Current() would give a half-destroyed window.
    if (current == this)
        current = nullptr;
}

void TFormServerMessage::AddMessage(const std::string& text)
{
    // "<<hh:nn:ss>>", the text, an empty line.
    QString block = QStringLiteral("<<%1>>\n%2\n\n")
                        .arg(QString::fromStdString(FormatDateTime("hh:nn:ss", Now())), QString::fromStdString(text));
    block.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // textCursor() returns a copy, so text goes to the end without moving the memo's own cursor or
    // selection.
    QTextCursor cursor = MemoMessage->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(block);
    const int lines = MemoMessage->document()->blockCount();
    // A one-line notice adds three line breaks, so the counts run 4, 7, 10, 13; the fifth notice
    // gives 16 and no longer resizes. The window only grows, as a memo already tall enough is left
    // alone.
    if (lines > 3 && lines < 15) {
        const int needed = lines * (std::abs(MemoMessage->fontMetrics().height()) + 2);
        if (MemoMessage->height() < needed)
            resize(width(), MemoMessage->y() + needed + 55);
    }
    Show();
    raise();
}
