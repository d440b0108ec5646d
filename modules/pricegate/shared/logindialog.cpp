/*
 * Holds the pieces the log-in and data list windows are built from: language texts and font, the
 * log-in row, Enter and event handling, the data grid with its bar, and window placement. Most
 * functions work on widgets passed in and keep no state. The exception is KeepBottomRight, which
 * leaves a TBottomRightKeeper on the window; it watches show, move, resize and hide events and
 * calls PlaceBottomRight again until the window's frame is known.
 */
#include "modules/pricegate/shared/logindialog.h"

#include "modules/pricegate/shared/capslockhint.h"
#include "modules/pricegate/shared/loginedit.h"
#include "modules/pricegate/shared/loginrules.h"

#include "common/bindings/tongueboxinterface.h"
#include "platform/core/meminifile.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/desktopstate.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>

namespace logindialog {

// Gives the fallback when the number is not positive, the language binding is absent, or the text
// found is null or empty. The fallback must not be null, since it becomes a std::string.
std::string LanguageText(int number, const char* fallback)
{
    if (number > 0 && tonguebox::GetString) {
        const char* text = tonguebox::GetString(number, 0);
        if (text && *text)
            return text;
    }
    return fallback;
}

// Text number 1 holds the font family; when it is empty the dialog keeps its family. The charset
// stays 1 unless the language info can be read, and is kept as a widget property because QFont
// isn't given it.
void ApplyLanguageFont(QWidget* dialog)
{
    QFont font = dialog->font();
    const std::string name = LanguageText(1, "");
    if (!name.empty())
        font.setFamily(QString::fromStdString(name));
    int charset = 1;
    if (tonguebox::GetLanguageInfo) {
        TLanguageInfo info;
        std::memset(&info, 0, sizeof info);
        if (tonguebox::GetLanguageInfo(&info))
            charset = logingate::CharsetOfLanguage(info.LanguageId);
    }
    dialog->setFont(font);
    dialog->setProperty("FontCharset", charset);
}

void LayOutLoginRow(QWidget* panel, QLabel* forgetLink, QPushButton* disconnect, QPushButton* login)
{
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 6, 0, 6);
    forgetLink->setCursor(Qt::PointingHandCursor);
    forgetLink->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    login->setDefault(true);
    row->addWidget(forgetLink);
    row->addStretch(1);
    row->addWidget(disconnect);
    row->addWidget(login);
}

// Moves the dialog up when its lower edge passes the work area. With a bottom of 1040, a frame 500
// high at 600 would end at 1100, so it goes to 540. A dialog taller than the area is put at the
// area's top, keeping its title bar in reach.
void KeepInWorkArea(QWidget* dialog)
{
    const TRect area = Screen->MonitorFromWindow(dialog).WorkareaRect;
    const QRect frame = dialog->frameGeometry();
    if (area.Height() > 0 && frame.top() + frame.height() > area.Bottom)
        dialog->move(dialog->x(), std::max(area.Top, area.Bottom - frame.height()));
}

// Returns true when the key was handled here. With the focus already on the log-in button it
// returns false and does nothing, leaving the key to the caller. Enter in the password edit logs
// in directly; elsewhere it moves on, and logs in if that step lands on the button.
bool Enter(QWidget* dialog, QAbstractButton* login, QWidget* password, const std::function<void()>& nextControl)
{
    if (login->hasFocus())
        return false;
    if (dialog->focusWidget() == password && login->isEnabled()) {
        login->click();
        return true;
    }
    nextControl();
    if (login->hasFocus() && login->isEnabled())
        login->click();
    return true;
}

// Password events are only observed and still reach the edit. A mouse release on the link is
// consumed even when there is no address to open.
bool FilterEvent(QObject* watched, QEvent* event, TCapsLockHint& hint, TLoginEdit* password, QObject* forgetLink,
                 const std::string& forgetUrl, const std::function<std::string()>& capsText)
{
    if (watched == password) {
        hint.EditEvent(password, event, capsText);
    } else if (watched == forgetLink && event->type() == QEvent::MouseButtonRelease) {
        if (!forgetUrl.empty())
            plat::OpenUrl(forgetUrl);
        return true;
    }
    return false;
}

// rows counts data rows without the header, and shownRows is how many of them fit. With widths 60,
// 200 and 80, 5 shown rows and a row height of 20, the grid is 340 by 120 plus its frame on each
// side.
TAdvColumnGrid* MakeDataGrid(QWidget* parent, int rows, int shownRows, const int (&widths)[3], int rowHeight)
{
    auto* grid = new TAdvColumnGrid(nullptr, parent);
    grid->setObjectName("AdvColumnGrid1");
    grid->SetColCount(3);
    grid->SetRowCount(1 + rows);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(rowHeight);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < 3; ++c) {
        TGridColumnItem item = grid->Columns(c);
        item.Width = widths[c];
        grid->SetColumn(c, item);
    }
    grid->setFixedSize(widths[0] + widths[1] + widths[2] + 2 * grid->frameWidth(),
                       (1 + shownRows) * rowHeight + 2 * grid->frameWidth());
    grid->OnGetAlignment = [](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment&) {
        if (row == 0 || col == 0)
            h = taCenter;
    };
    return grid;
}

// The returned struct only points at the controls; parent owns them. Both boxes start checked, and
// the captions are left to the caller.
TDataBar MakeDataBar(QWidget* parent, QVBoxLayout* column)
{
    TDataBar bar;
    auto* bottom = new QHBoxLayout;
    bar.AutoClose = new QCheckBox(parent);
    bar.AutoClose->setObjectName("CheckBoxAutoClose");
    bar.AutoClose->setChecked(true);
    bar.PromptUpdate = new QCheckBox(parent);
    bar.PromptUpdate->setObjectName("chkPromptUpdate");
    bar.PromptUpdate->setChecked(true);
    bar.UpdateAll = new QPushButton(parent);
    bar.UpdateAll->setObjectName("ButtonUpdateAll");
    bar.Close = new QPushButton(parent);
    bar.Close->setObjectName("ButtonClose");
    bottom->addWidget(bar.AutoClose);
    bottom->addWidget(bar.PromptUpdate);
    bottom->addStretch(1);
    bottom->addWidget(bar.UpdateAll);
    bottom->addWidget(bar.Close);
    column->addLayout(bottom);
    return bar;
}

namespace {

// The frame the trader works in: the active one, else the first one shown.
const QWidget* ShownFrame(const QWidget* except)
{
    // Leaves out the window being placed, so that it never picks the monitor by its own position.
    const auto isFrame = [except](const QWidget* w) {
        const auto* form = dynamic_cast<const TForm*>(w);
        return form && form != except && form->isVisible() && form->FormStyle() == fsMDIForm;
    };
    if (const QWidget* active = QApplication::activeWindow(); active && isFrame(active))
        return active;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (isFrame(w))
            return w;
    return nullptr;
}

TRect FrameWorkArea(const QWidget* window)
{
    if (const QWidget* frame = ShownFrame(window))
        return Screen->MonitorFromWindow(frame).WorkareaRect;
    return Screen->WorkAreaRect();
}

// Adds the width to the left edge because QRect::right() is one less than that sum, while TRect's
// Right and Bottom lie just past the area. A window at 0 and 1920 wide fits an area ending at
// 1920.
bool WholeIn(const QRect& outer, const TRect& area)
{
    return outer.left() >= area.Left && outer.top() >= area.Top && outer.left() + outer.width() <= area.Right &&
        outer.top() + outer.height() <= area.Bottom;
}

// Places the list again when it shows or grows, until the window frame is known (the window
// manager frames a window only after it is shown): only then is its whole size known.
class TBottomRightKeeper : public QObject {
public:
    // The window is also the parent, so the keeper is freed with it.
    explicit TBottomRightKeeper(QWidget* window) : QObject(window), window_(window) { }

    // Always returns false: the events are watched, never withheld from the window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // Shown again after the user moved it, it stays where it was while it is whole.
            placing_ = !placed_ || !WholeIn(window_->frameGeometry(), FrameWorkArea(window_));
            if (placing_)
                PlaceBottomRight(window_);
            placed_ = true;
            // Frame and client rectangles are equal until the window manager has added its frame,
            // so a difference means the full size is known.
            framed_ = window_->frameGeometry() != window_->geometry();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Once the frame is known, later moves and resizes are left alone, so dragging the
            // window is not undone. framed_ is updated before placing, so the move that placing
            // causes is then passed over too.
            if (window_->isVisible() && !framed_) {
                framed_ = window_->frameGeometry() != window_->geometry();
                // Placed by this show, it takes its place again with its frame; a place of the
                // user's stays while it is whole.
                if ((framed_ && placing_) || !WholeIn(window_->frameGeometry(), FrameWorkArea(window_)))
                    PlaceBottomRight(window_);
            }
            break;
        case QEvent::Hide:
            // The next show waits for the frame again, while placed_ stays set so that a place
            // chosen by the user can be kept.
            framed_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* window_;
    bool placed_ = false;
    bool placing_ = false;
    bool framed_ = false;
};

} // namespace

// Puts the outer frame, not just the client area, into the corner. A client 400 wide in a frame
// 416 wide ends at 1920 when placed at 1504. A window larger than the area starts at its left or
// top edge instead.
void PlaceBottomRight(QWidget* window)
{
    const TRect area = FrameWorkArea(window);
    if (area.Width() <= 0 || area.Height() <= 0) {
        window->move(0, 0);
        return;
    }
    // Its layout's minimum first: a window smaller than its controls grows when it shows.
    if (window->layout())
        window->layout()->activate();
    const QSize inner = window->size().expandedTo(window->minimumSize());
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const int width = inner.width() + frame.width() - client.width();
    const int height = inner.height() + frame.height() - client.height();
    window->move(std::max(area.Left, area.Right - width), std::max(area.Top, area.Bottom - height));
}

// Call it once for a window, since each call installs another keeper.
void KeepBottomRight(QWidget* window)
{
    PlaceBottomRight(window);
    window->installEventFilter(new TBottomRightKeeper(window));
}

void SavePromptUpdate(const std::string& configFile, bool on)
{
    try {
        std::filesystem::create_directories(std::filesystem::path(configFile).parent_path());
        TMemIniFile ini(configFile);
        ini.WriteBool("Property", "PromptUpdate", on);
        // TMemIniFile holds changes in memory; this call writes them to the file.
        ini.UpdateFile();
    } catch (const std::exception&) {
        // The choice still holds for this run.
    }
}

} // namespace logindialog
