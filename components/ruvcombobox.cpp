/*
 * Keeps the typed characters in a small buffer and selects items by them. A key goes from
 * keyPressEvent to Search, which extends the buffer and calls FindOut with ranges of items; a hit
 * starts a timer whose message empties the buffer through WndProc. Apart from that, eventFilter
 * offers characters bound for the edit or list part to OnKeyDownChar before the part sees them.
 */
#include "components/ruvcombobox.h"

#include "platform/core/messages.h"
#include "platform/core/timers.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLineEdit>

#include <cstring>

namespace {
// The rewritten copy of a typed character on its way to the part; not offered again.
const QEvent* g_rewritten = nullptr;
} // namespace

RUVComboBox::RUVComboBox(TComponent* owner, QWidget* parent) : QComboBox(parent), TComponent(owner)
{
    handle_ = plat::CreateMessageTarget(
        [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); });
    SetStyle(csDropDown);
    // Qt emits activated only for the user's own choice, not for setCurrentIndex, so FindOut has
    // to call OnChange itself.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (OnChange)
            OnChange(this);
    });
}

RUVComboBox::~RUVComboBox()
{
    // The message handler captures this, so the target must not outlive the object.
    if (handle_)
        DestroyWindow(handle_);
}

void RUVComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    setEditable(style != csDropDownList);
    // Making the box editable creates a new line edit, which needs the filter too. Installing it
    // again on the same view does not double it.
    WatchParts();
}

void RUVComboBox::SetSorted(bool sorted)
{
    sorted_ = sorted;
    if (sorted_)
        model()->sort(0);
}

int RUVComboBox::AddItem(const std::string& text)
{
    addItem(QString::fromStdString(text));
    if (sorted_) {
        model()->sort(0);
        // Sorting may have moved the new item, so its index is looked up by text; among equal
        // texts the first one is returned.
        return findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    return count() - 1;
}

std::string RUVComboBox::ItemText(int index) const
{
    return itemText(index).toStdString();
}

void RUVComboBox::WatchParts()
{
    if (QLineEdit* edit = lineEdit())
        edit->installEventFilter(this);
    view()->installEventFilter(this);
}

LRESULT RUVComboBox::WndProc(UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_TIMER) {
        typedLength_ = 0;
        // The timer would otherwise keep firing.
        KillTimer(handle_, kSearchTimer);
    }
    return 0;
}

bool RUVComboBox::FindOut(int from, int to)
{
    if (from < 0)
        from = 0;
    for (int i = from; i < to && i < count(); ++i) {
        const std::string text = ItemText(i);
        // The comparison is by bytes and so case-sensitive.
        if (text.size() >= static_cast<size_t>(typedLength_) && std::memcmp(text.data(), typed_, typedLength_) == 0) {
            setCurrentIndex(i);
            if (OnChange)
                OnChange(this);
            // Setting the same timer again restarts the countdown, so each hit allows another full
            // interval.
            SetTimer(handle_, kSearchTimer, kSearchTimeoutMs);
            return true;
        }
    }
    return false;
}

void RUVComboBox::Search(char c)
{
    const auto uc = static_cast<unsigned char>(c);
    // Only single-byte printable characters search; anything else forgets the typed text.
    if (uc < 0x20 || uc >= 0x7F) {
        typedLength_ = 0;
        return;
    }
    if (typedLength_ >= kMaxTyped)
        typedLength_ = 0;
    // A longer text may still fit the current item, so the search starts there and not after it.
    // With Bob and Ben, "B" selects Bob and "Be" moves on to Ben.
    const int start = typedLength_ > 0 ? currentIndex() : 0;
    typed_[typedLength_++] = c;
    typed_[typedLength_] = 0;
    if (FindOut(start, count()))
        return;
    if (typedLength_ <= 1)
        return;
    // The same letter again steps to the next item with the shorter start.
    const int n = typedLength_;
    // With Bob and Ben, a second "B" makes "BB", which fits nothing; cut back to "B", the search
    // goes on after Bob and finds Ben. A third "B" finds nothing below Ben, and the last search,
    // from the top, returns to Bob.
    for (int k = 1; k < n; ++k) {
        typedLength_ = n - k;
        typed_[typedLength_] = 0;
        if (typed_[typedLength_ - 1] == c && FindOut(currentIndex() + 1, count()))
            return;
    }
    if (!FindOut(0, currentIndex()))
        typedLength_ = 0;
}

void RUVComboBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (SearchApplies() && text.size() == 1) {
        const char16_t ch = text[0].unicode();
        if (ch >= 0x20) {
            // Characters beyond ASCII are passed as zero, which makes Search drop the typed text.
            Search(ch < 0x80 ? static_cast<char>(ch) : '\0');
            event->accept();
            return;
        }
        // A control character forgets the typed text; its key still works as in any combo box.
        typedLength_ = 0;
    }
    QComboBox::keyPressEvent(event);
}

void RUVComboBox::focusInEvent(QFocusEvent* event)
{
    typedLength_ = 0;
    QComboBox::focusInEvent(event);
}

bool RUVComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && event != g_rewritten && OnKeyDownChar &&
        (watched == lineEdit() || watched == view())) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1) {
            char16_t ch = text[0].unicode();
            const char16_t typed = ch;
            OnKeyDownChar(this, ch);
            // An unchanged character takes the normal way. A changed one is replaced by a copy, or
            // swallowed if it became zero, and the original stops here.
            if (ch != typed) {
                if (ch != 0) {
                    QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(ch)));
                    // Restoring the earlier mark keeps nested rewrites apart.
                    const QEvent* saved = g_rewritten;
                    g_rewritten = &changed;
                    QCoreApplication::sendEvent(watched, &changed);
                    g_rewritten = saved;
                }
                return true;
            }
        }
    }
    return QComboBox::eventFilter(watched, event);
}
