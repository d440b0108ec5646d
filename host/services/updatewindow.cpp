#include "host/services/updatewindow.h"

#include "host/base/langtext.h"
#include "platform/ui/application.h"

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>

namespace {
TFormUpdateFile* g_window = nullptr;
constexpr int kWidth = 520;
constexpr int kHeight = 300;
} // namespace

TFormUpdateFile::TFormUpdateFile(TComponent* owner) : TForm(owner)
{
    SetName("FormUpdateFile");
    const std::string caption = LangText(kUpdateWindowCaption);
    SetCaption(caption.empty() ? "Program Update" : caption);
    // Only the maximise button: no system menu, so the window cannot be closed by the user.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName("Memo1");
    FMemo->setReadOnly(true);
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("細明體"));
    font.setPixelSize(13);
    FMemo->setFont(font);
    layout->addWidget(FMemo);
    resize(kWidth, kHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kWidth / 2, kHeight / 2));
    }
}

bool TFormUpdateFile::CloseQuery()
{
    return false;
}

void TFormUpdateFile::AddLine(const std::string& text)
{
    char number[16];
    std::snprintf(number, sizeof number, "(%03d) ", FCounter);
    FMemo->appendPlainText(QString::fromUtf8(number) + QString::fromStdString(text));
    ++FCounter;
}

void TFormUpdateFile::ClearLines()
{
    FMemo->clear();
    FCounter = 1;
}

std::string TFormUpdateFile::Text() const
{
    return FMemo->toPlainText().toStdString();
}

TFormUpdateFile* UpdateWindow()
{
    return g_window;
}

void ShowUpdateText(const std::string& text)
{
    if (!g_window) {
        g_window = CreateForm<TFormUpdateFile>(Application);
        g_window->OnDestroy = [] { g_window = nullptr; };
    }
    if (!g_window->Visible())
        g_window->Show();
    g_window->AddLine(text);
}

void HideUpdateWindow()
{
    if (!g_window)
        return;
    g_window->Hide();
    g_window->ClearLines();
}
