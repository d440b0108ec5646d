#include "order/brokerlink/windows/formordercommand.h"

#include "common/codecs/encodetext.h"

#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QStringList>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr const char* kCaption = "Order Log";
constexpr const char* kNoFilter = "No Filter";
constexpr const char* kFilter = "Filter 8-8";
// Bodies of the server time exchange, hidden while the filter is on.
constexpr const char* kServerTimeKind = "1=8;2=8;";
constexpr int kButtonWidth = 75;
constexpr int kEditPanelHeight = 25;
constexpr int kMemoMinHeight = 22;

// Panel1 and PanelEditCommand tell the form when they are resized.
class ResizeSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QSplitter::resizeEvent(e);
        if (OnResize)
            OnResize();
    }
};

class ResizePanel : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (OnResize)
            OnResize();
    }
};

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, bool readOnly)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(readOnly);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setMinimumHeight(kMemoMinHeight);
    // Not a tab stop; a click still puts the caret into the input pane.
    memo->setFocusPolicy(Qt::ClickFocus);
    memo->setFont(QFont(QStringLiteral("Arial"), 10));
    QPalette p = memo->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    memo->setPalette(p);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: white; }"));
    return memo;
}

QString FromServer(const std::string& text)
{
    return QString::fromStdString(plat::Cp950ToUtf8(text));
}

std::string ToServer(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return plat::Utf8ToCp950(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace

// Watches keys for the form: whether the last Insert press was an auto-repeat (the short-cut
// handler only learns the key), and Enter in the input pane.
class TFormOrderCommand::KeyWatch : public QObject {
public:
    KeyWatch(TFormOrderCommand* form, bool inputPane) : QObject(form), form_(form), inputPane_(inputPane) { }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        // Keys go to widgets: the events posted to other objects from other threads (the
        // message layer's wake-ups) are not looked into.
        if (!obj->isWidgetType() || e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (inputPane_) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                form_->Memo3Enter();
                return true;
            }
            return false;
        }
        if (key->key() == Qt::Key_Insert && obj->isWidgetType()) {
            auto* w = static_cast<QWidget*>(obj);
            if (w == form_ || form_->isAncestorOf(w))
                form_->insertRepeat_ = key->isAutoRepeat();
        }
        return false;
    }

private:
    TFormOrderCommand* form_;
    bool inputPane_;
};

TFormOrderCommand::TFormOrderCommand(TComponent* owner) : TFormOrderCommand(owner, nullptr) { }

TFormOrderCommand::TFormOrderCommand(TComponent* owner, const TOrderConsoleCalls* calls,
                                     std::shared_ptr<TOrderLogQueue> queue)
    : TForm(owner), queue_(queue ? std::move(queue) : std::make_shared<TOrderLogQueue>(QueueLockName))
{
    if (calls)
        calls_ = *calls;
    Build();
    SplitterMoved(); // the starting fractions
    Button2Click(); // the filter starts on
}

TFormOrderCommand::~TFormOrderCommand()
{
    OnShortCut = nullptr;
    queue_->Clear();
}

void TFormOrderCommand::Build()
{
    SetName("FormOrderCommand");
    SetCaption(kCaption);
    // A sizeable window without border icons, with a task-bar button of its own.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(500, 220);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* panel = new ResizeSplitter(Qt::Vertical, this);
    Panel1 = panel;
    Panel1->setObjectName("Panel1");
    Panel1->setChildrenCollapsible(false);
    Panel1->setHandleWidth(3);
    Memo3 = MakeMemo(Panel1, "Memo3", false);
    Memo1 = MakeMemo(Panel1, "Memo1", true);
    Memo2 = MakeMemo(Panel1, "Memo2", true);
    Panel1->addWidget(Memo3);
    Panel1->addWidget(Memo1);
    Panel1->addWidget(Memo2);
    Panel1->setStretchFactor(1, 1);
    Memo3->hide();
    layout->addWidget(Panel1, 1);

    auto* edit = new ResizePanel(this);
    PanelEditCommand = edit;
    PanelEditCommand->setObjectName("PanelEditCommand");
    PanelEditCommand->setFixedHeight(kEditPanelHeight);
    EditCommand = new QLineEdit(PanelEditCommand);
    EditCommand->setObjectName("EditCommand");
    Button3 = new QPushButton(QStringLiteral("Decode"), PanelEditCommand);
    Button3->setObjectName("Button3");
    Button2 = new QPushButton(QString::fromUtf8(kFilter), PanelEditCommand);
    Button2->setObjectName("Button2");
    btnClear = new QPushButton(QStringLiteral("Clear"), PanelEditCommand);
    btnClear->setObjectName("btnClear");
    for (QPushButton* b : {Button3, Button2, btnClear}) {
        b->setFixedSize(kButtonWidth, kEditPanelHeight);
        b->setFocusPolicy(Qt::NoFocus);
    }
    PanelEditCommand->hide();
    layout->addWidget(PanelEditCommand);

    panel->OnResize = [this] { Panel1Resize(); };
    edit->OnResize = [this] { PanelEditCommandResize(); };
    QObject::connect(Panel1, &QSplitter::splitterMoved, this, [this](int, int) { SplitterMoved(); });
    QObject::connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    QObject::connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    QObject::connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    QObject::connect(EditCommand, &QLineEdit::returnPressed, this, [this] { EditCommandEnter(); });
    Memo3->installEventFilter(new KeyWatch(this, true));
    // Installed after the form layer's own filter, so it sees each key first.
    qApp->installEventFilter(new KeyWatch(this, false));
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { FormShortCut(key, shift, handled); };

    // Design heights: the input pane a quarter, the sent bodies a third and more.
    Panel1->setSizes({0, 120, 100});
}

QSplitterHandle* TFormOrderCommand::Splitter1() const
{
    return Panel1->handle(2);
}

QSplitterHandle* TFormOrderCommand::Splitter2() const
{
    return Panel1->handle(1);
}

bool TFormOrderCommand::Revealed() const
{
    return !PanelEditCommand->isHidden() && !Memo3->isHidden();
}

LRESULT TFormOrderCommand::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ORDERLOGDATA) {
        DrainQueue();
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

void TFormOrderCommand::DrainQueue()
{
    std::size_t left = 0;
    std::optional<TOrderLogItem> item = queue_->Pop(&left);
    if (!item)
        return;
    // A burst is drawn once, with the hourglass over the panes meanwhile.
    const bool batch = left > 0;
    if (batch) {
        for (QPlainTextEdit* m : {Memo1, Memo2}) {
            m->viewport()->setCursor(Qt::WaitCursor);
            m->setUpdatesEnabled(false);
        }
    }
    QStringList lines[2];
    for (; item; item = queue_->Pop()) {
        if (item->Direction != 0 && item->Direction != 1)
            continue;
        if (filter_ && item->Body.find(kServerTimeKind) != std::string::npos)
            continue;
        char number[16];
        std::snprintf(number, sizeof number, "(%03d) ", lines_[item->Direction]++);
        lines[item->Direction].append(QString::fromLatin1(number) + FromServer(item->Body));
    }
    if (!lines[0].isEmpty())
        Memo1->appendPlainText(lines[0].join(QLatin1Char('\n')));
    if (!lines[1].isEmpty())
        Memo2->appendPlainText(lines[1].join(QLatin1Char('\n')));
    if (batch) {
        for (QPlainTextEdit* m : {Memo1, Memo2}) {
            m->setUpdatesEnabled(true);
            m->viewport()->unsetCursor();
        }
    }
}

void TFormOrderCommand::Button2Click()
{
    filter_ = !filter_;
    Button2->setText(QString::fromUtf8(filter_ ? kNoFilter : kFilter));
}

void TFormOrderCommand::btnClearClick()
{
    // The line numbers go on counting.
    Memo1->clear();
    Memo2->clear();
}

void TFormOrderCommand::Button3Click()
{
    if (EditCommand->text().isEmpty())
        return;
    const std::string plain = EncodeText(ToServer(EditCommand->text()), 0, 1, 0);
    EditCommand->setText(FromServer(plain));
}

void TFormOrderCommand::EditCommandEnter()
{
    // The text stays in the box; a body typed while the link is down is not sent.
    if (!calls_.SendCommand || EditCommand->text().isEmpty())
        return;
    const std::string body = ToServer(EditCommand->text());
    calls_.SendCommand(calls_.kernel, body.c_str());
}

void TFormOrderCommand::Memo3Enter()
{
    Memo3->viewport()->setCursor(Qt::WaitCursor);
    Memo3->setUpdatesEnabled(false);
    const QStringList lines = Memo3->toPlainText().split(QLatin1Char('\n'));
    Memo3->clear();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty() && calls_.QueueReceivedBody) {
            const std::string body = ToServer(line);
            calls_.QueueReceivedBody(calls_.kernel, body.data(), body.size());
        }
    }
    Memo3->setUpdatesEnabled(true);
    Memo3->viewport()->unsetCursor();
}

void TFormOrderCommand::FormShortCut(WORD key, TShiftState, bool&)
{
    if (key != VK_INSERT)
        return;
    if (insertRepeat_)
        ++insertCount_;
    else
        insertCount_ = 0;
    if (insertCount_ > RevealRepeats || selftest_) {
        insertCount_ = 0;
        RevealPanels();
    }
}

void TFormOrderCommand::RevealPanels()
{
    if (Revealed())
        return;
    PanelEditCommand->show();
    Memo3->show();
    Panel1Resize();
}

void TFormOrderCommand::Panel1Resize()
{
    const QList<int> sizes = Panel1->sizes();
    int total = 0;
    for (int s : sizes)
        total += s;
    if (total <= 0)
        return;
    const int m2 = static_cast<int>(std::lround(fractions_[2] * total));
    const int m3 = Memo3->isHidden() ? 0 : static_cast<int>(std::lround(fractions_[0] * total));
    const int m1 = total - m2 - m3;
    if (sizes.value(0) == m3 && sizes.value(1) == m1 && sizes.value(2) == m2)
        return;
    Panel1->setSizes({m3, m1, m2});
}

void TFormOrderCommand::SplitterMoved()
{
    const QList<int> sizes = Panel1->sizes();
    int total = 0;
    for (int s : sizes)
        total += s;
    if (total <= 0)
        return;
    // A hidden input pane keeps the share it will have when revealed.
    if (!Memo3->isHidden())
        fractions_[0] = static_cast<double>(sizes.value(0)) / total;
    fractions_[1] = static_cast<double>(sizes.value(1)) / total;
    fractions_[2] = static_cast<double>(sizes.value(2)) / total;
}

void TFormOrderCommand::PanelEditCommandResize()
{
    const int w = PanelEditCommand->width();
    btnClear->move(w - kButtonWidth, 0);
    Button2->move(btnClear->x() - kButtonWidth, 0);
    Button3->move(Button2->x() - kButtonWidth, 0);
    EditCommand->setGeometry(0, 0, std::max(0, Button3->x() - 2), kEditPanelHeight);
}
