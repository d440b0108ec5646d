/*
 * Paints a one-line status text in a frameless box that stays on top, using one instance for the
 * whole process. ShowViewChanging creates that instance on first use, gives it the text, centres
 * it on the frame and repaints it at once; HideViewChanging only hides it. The pointer in
 * g_viewChanging is shared by the free functions and returns to null when the window is destroyed.
 * TStatusPainter fills the form and sends its paint events back to FormPaint, which reads the text
 * that SetStatusText stored.
 */
#include "host/frames/viewchanging.h"

#include "host/base/langtext.h"
#include "platform/ui/application.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int BoxWidth = 300;
constexpr int BoxHeight = 46;

TFormViewChanging* g_viewChanging = nullptr;

} // namespace

// The label's surface: the form paints the box and its text there.
class TStatusPainter : public QWidget {
public:
    TStatusPainter(TFormViewChanging* form) : QWidget(form), FForm(form) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FForm->FormPaint(painter);
    }

private:
    TFormViewChanging* FForm;
};

TFormViewChanging::TFormViewChanging(TComponent* owner) : TForm(owner)
{
    SetName("FormViewChanging");
    SetCaption("FormViewChanging");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Showing the box must not take the keyboard focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(BoxWidth, BoxHeight);
    QFont face = font();
    face.setBold(true);
    // A size in pixels keeps the text height independent of the screen's resolution, as the box
    // has a fixed height of 46 pixels.
    face.setPixelSize(16);
    setFont(face);
    LabelStatus = new TStatusPainter(this);
    LabelStatus->setObjectName("LabelStatus");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LabelStatus);
    OnCreate = [this] { FormCreate(); };
}

void TFormViewChanging::FormCreate()
{
    FStatusText = "...";
}

void TFormViewChanging::SetStatusText(const std::string& text)
{
    FStatusText = LangText(33738) + text;
    const int w = QFontMetrics(font()).horizontalAdvance(QString::fromStdString(FStatusText));
    // The 30 extra pixels leave 15 on each side. A text of 320 pixels widens a 300 pixel box to
    // 350; a later one of 300 needs 330 and keeps 350, while one of 200 needs only 230 and brings
    // the box back to 300.
    if (width() < w + 30)
        resize(w + 30, height());
    else if (w + 30 < BoxWidth)
        resize(BoxWidth, height());
}

void TFormViewChanging::FormPaint(QPainter& painter)
{
    const int w = LabelStatus->width();
    const int h = LabelStatus->height();
    painter.fillRect(0, 0, w, h, Qt::black);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    // drawRect reaches one pixel beyond the given size, so a width of 300 puts the border on
    // columns 1 to 298 and leaves one black pixel outside it.
    painter.drawRect(1, 1, w - 3, h - 3);
    painter.setFont(font());
    const QString text = QString::fromStdString(FStatusText);
    const QFontMetrics metrics(font());
    const int tw = metrics.horizontalAdvance(text);
    // drawText expects the baseline, not the top of the text, hence the added ascent.
    painter.drawText((width() - tw) / 2, (height() - metrics.height()) / 2 + metrics.ascent(), text);
}

void ShowViewChanging(TForm* frame, const std::string& text)
{
    if (!g_viewChanging) {
        g_viewChanging = CreateForm<TFormViewChanging>(Application);
        // Once the window is destroyed the pointer is cleared, so the next call creates a new box
        // instead of using a dead one.
        QObject::connect(g_viewChanging, &QObject::destroyed, [] { g_viewChanging = nullptr; });
    }
    // The text goes first because it can change the width that the centring below uses.
    g_viewChanging->SetStatusText(text);
    if (frame) {
        const TRect f = frame->BoundsRect();
        g_viewChanging->move(f.Left + (f.Width() - g_viewChanging->width()) / 2,
                             f.Top + (f.Height() - g_viewChanging->height()) / 2);
    }
    g_viewChanging->QWidget::show();
    // Paints immediately instead of waiting for the event loop, so the text appears even when the
    // caller goes straight on with long work.
    g_viewChanging->repaint();
}

void HideViewChanging()
{
    if (g_viewChanging)
        g_viewChanging->Hide();
}

TFormViewChanging* ViewChangingWindow()
{
    return g_viewChanging;
}
