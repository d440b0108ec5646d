#include "platform/ui/fontdialog.h"

#include <QtGui/QFont>
#include <QtWidgets/QFontDialog>

#include <mutex>

namespace {

std::mutex g_mutex;
FontDialogAnswerer g_answerer;

} // namespace

FontDialogAnswerer SetFontDialogAnswerer(FontDialogAnswerer answerer)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_answerer, answerer);
    return answerer;
}

bool TFontDialog::Execute(QWidget* parent)
{
    // The answerer is copied under the lock but called outside it, so it may itself call
    // SetFontDialogAnswerer without deadlock.
    FontDialogAnswerer answerer;
    {
        std::lock_guard lock(g_mutex);
        answerer = g_answerer;
    }
    if (answerer)
        return answerer(Font);
    QFont offered(QString::fromStdString(Font.Name), Font.Size);
    offered.setBold(Font.Bold);
    offered.setItalic(Font.Italic);
    offered.setUnderline(Font.Underline);
    offered.setStrikeOut(Font.StrikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, offered, parent);
    if (!ok)
        return false;
    Font.Name = chosen.family().toStdString();
    // A font sized in pixels reports a point size of -1; the earlier size is kept then.
    Font.Size = chosen.pointSize() > 0 ? chosen.pointSize() : Font.Size;
    Font.Bold = chosen.bold();
    Font.Italic = chosen.italic();
    Font.Underline = chosen.underline();
    Font.StrikeOut = chosen.strikeOut();
    return true;
}
