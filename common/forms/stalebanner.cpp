/*
 * Keeps a label over the top of a host widget and shows or hides it from two inputs: a one-second
 * poll of the link and the host's calls to Fresh. Show marks the prices stale and Fresh alone
 * clears that mark, and only while the link is on line. A note takes over the label's text without
 * touching the mark, so the stale text can return once the note is emptied. Place follows the
 * host's width through the event filter.
 */
#include "common/forms/stalebanner.h"

#include "common/bindings/quoteinterface.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

namespace {

constexpr int kBandHeight = 22;

bool QuoteOnLine()
{
    // OnLine is a pointer that may be unset; that counts as off line.
    return pricelink::OnLine && pricelink::OnLine();
}

} // namespace

TStaleBanner::TStaleBanner(QWidget* over, std::function<int()> height)
    : QObject(over), over_(over), height_(std::move(height))
{
    label_ = new QLabel(over);
    label_->setObjectName(QStringLiteral("LabelStaleQuotes"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setAutoFillBackground(true);
    label_->setStyleSheet(QStringLiteral("QLabel { background-color: #FFD24D; color: #000000; font-weight: bold; }"));
    // The label covers part of the host, so mouse events have to pass through to what lies
    // beneath.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    over->installEventFilter(this);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { Check(); });
    timer_->start();
    online_ = QuoteOnLine();
    Show(online_ ? NotLiveText : LinkDownText);
}

TStaleBanner::~TStaleBanner() = default;

void TStaleBanner::SetNote(const std::string& note)
{
    if (note == note_)
        return;
    note_ = note;
    if (!note_.empty()) {
        label_->setText(QString::fromStdString(note_));
        Place();
        label_->show();
        label_->raise();
    } else if (stale_) {
        Show(online_ ? NotLiveText : LinkDownText);
    } else {
        label_->hide();
    }
}

void TStaleBanner::Fresh()
{
    if (!stale_)
        return;
    online_ = QuoteOnLine();
    if (!online_)
        return;
    stale_ = false;
    if (note_.empty())
        label_->hide();
}

void TStaleBanner::Check()
{
    if (stale_)
        Place(); // the heading row may have changed its height
    const bool online = QuoteOnLine();
    if (online == online_ && (online || stale_))
        return;
    online_ = online;
    if (!online)
        Show(LinkDownText);
    else if (stale_)
        Show(NotLiveText); // back on line: stale until the first fresh update
}

void TStaleBanner::Show(const char* text)
{
    // Set before the note test, so that SetNote knows to bring the band back when the note is
    // emptied.
    stale_ = true;
    if (!note_.empty())
        return; // the note stays while the window shows no prices
    label_->setText(QString::fromUtf8(text));
    Place();
    label_->show();
    label_->raise();
}

void TStaleBanner::Place()
{
    if (!over_)
        return;
    // A missing callback, or one that gives 0 or less, falls back to 22 pixels.
    const int height = height_ ? height_() : 0;
    label_->setGeometry(0, 0, over_->width(), height > 0 ? height : kBandHeight);
}

bool TStaleBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == over_ && event->type() == QEvent::Resize)
        Place();
    return QObject::eventFilter(watched, event);
}
