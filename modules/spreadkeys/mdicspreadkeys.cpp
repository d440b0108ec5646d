/*
 * Draws a grid of strategy picture buttons, at most one of them selected, and broadcasts the
 * selected strategy's template to linked windows. LoadConfig reads the button count and pictures
 * and lays out the cells; the mouse handlers find a cell by its rectangle and change the button's
 * state, and painting picks the picture by that state. The state array is shared by all of these,
 * so it must be up to date before a repaint or a broadcast. The selection is saved as a button
 * index in ini text and is restored only after the configuration has been loaded.
 */
#include "modules/spreadkeys/mdicspreadkeys.h"

#include "common/bindings/vantoroplatform.h"
#include "common/forms/synclist.h"
#include "common/options/optstrategy.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <cstdio>

namespace {

// The order must match the state values: pictures are stored under this index and paintEvent looks
// them up by the button's state.
constexpr const char* kStateSections[3] = {"Origion", "Move Over", "Selected"};

// The pictures a button takes without settings: normal, hovered, selected.
constexpr const char* kDefaultPictures[TMDICSpreadKeys::kMaxButtons][3] = {
    {"大漲.bmp", "大漲.bmp", "大漲-1.bmp"},
    {"大跌.bmp", "大跌.bmp", "大跌-1.bmp"},
    {"不漲.bmp", "不漲.bmp", "不漲-1.bmp"},
    {"不跌.bmp", "不跌.bmp", "不跌-1.bmp"},
    {"區間變盤.bmp", "區間變盤-1.bmp", "區間變盤-2.bmp"},
    {"區間盤整.bmp", "區間盤整-1.bmp", "區間盤整-2.bmp"},
    {"買權多頭價差.bmp", "買權多頭價差-1.bmp", "買權多頭價差-2.bmp"},
    {"賣權多頭價差.bmp", "賣權多頭價差-1.bmp", "賣權多頭價差-2.bmp"},
    {"買權空頭價差.bmp", "買權空頭價差-1.bmp", "買權空頭價差-2.bmp"},
    {"賣權空頭價差.bmp", "賣權空頭價差-1.bmp", "賣權空頭價差-2.bmp"},
    {"做多期貨.bmp", "做多期貨-1.bmp", "做多期貨-2.bmp"},
    {"做空期貨.bmp", "做空期貨-1.bmp", "做空期貨-2.bmp"},
    {"先盤後漲.bmp", "先盤後漲-1.bmp", "先盤後漲-2.bmp"},
    {"先盤後跌.bmp", "先盤後跌-1.bmp", "先盤後跌-2.bmp"},
    {"買進時間價差.bmp", "買進時間價差-1.bmp", "買進時間價差-2.bmp"},
    {"賣出時間價差.bmp", "賣出時間價差-1.bmp", "賣出時間價差-2.bmp"},
};

// Reads from the start wherever the stream stands, and cuts the text to the bytes really read. A
// null or empty stream gives an empty text.
std::string ReadAll(TStream* stream)
{
    if (!stream || stream->Size() <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(stream->Size()), '\0');
    stream->SetPosition(0);
    text.resize(static_cast<std::size_t>(stream->Read(text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

std::string SplitHintLine(const std::string& text)
{
    // UTF-8 here: a byte of a multi-byte character is never a blank, so the first ' ' byte is
    // the first single-byte blank.
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos)
        return text;
    // The blank stays at the end of the first line: "ab cd ef" becomes "ab ", then "cd ef".
    return text.substr(0, blank + 1) + "\n" + text.substr(blank + 1);
}

TMDICSpreadKeys::TMDICSpreadKeys(TComponent* owner) : TMDIChild(owner)
{
    SetName("MDICSpreadKeys");
    SetCaption("選擇權策略按鈕");
    resize(320, 160);
    // Without tracking, Qt reports moves only while a button is held down, and hovering would do
    // nothing.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    // The host's function pointer may be unset, or its answer null or empty; the platform's own
    // root is used then.
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    root_ = root && *root ? IncludeTrailingPathDelimiter(root) : plat::AppRoot();
    // Holds the type whose hint is showing; 0 stands for no button, as in HoverAt.
    strategy_ = std::make_unique<TOptStrategy>(0);
    OnCreate = [this] { LoadConfig(); };
    OnResize = [this] { MDIChildResize(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    SetFormStyle(fsMDIChild);
}

TMDICSpreadKeys::~TMDICSpreadKeys() = default;

// Runs at creation and again from LoadParam. It clears every button's state, so a selection has to
// be put back afterwards.
void TMDICSpreadKeys::LoadConfig()
{
    const TMemIniFile ini(plat::ResolvePath(root_ + "System/OptionButtons.Ini"));
    // At least one button keeps the layout's rows and columns above zero.
    count_ = std::clamp(ini.ReadInteger("Config", "Buttons", kMaxButtons), 1, kMaxButtons);
    states_.fill(kNormal);
    for (int s = 0; s < 3; ++s) {
        for (int n = 1; n <= count_; ++n) {
            char key[8];
            // Keys have two digits and count from 1: the first button's picture is under "01",
            // array index 0.
            std::snprintf(key, sizeof key, "%02d", n);
            std::string& file = files_[static_cast<std::size_t>(n - 1)][s];
            file = ini.ReadString(kStateSections[s], key, kDefaultPictures[n - 1][s]);
            const std::string path = plat::ResolvePath(root_ + "Icons/" + file);
            // A missing picture leaves what the button had (nothing at first).
            QImage picture;
            if (FileExists(path) && picture.load(QString::fromStdString(path)))
                pictures_[static_cast<std::size_t>(n - 1)][s] = picture;
        }
    }
    columns_ = 4;
    MDIChildResize();
}

void TMDICSpreadKeys::MDIChildResize()
{
    // With a count of 0 the column count could become 0, and the divisions below would divide by
    // it.
    if (count_ <= 0)
        return;
    const int w = width();
    const int h = height();
    // A window more than four times as wide as high gets about two rows, others up to four
    // columns. With 16 buttons, 320 x 160 gives 4 columns and 4 rows of 80 x 40 cells; 900 x 100
    // gives 8 columns and 2 rows of 112 x 50, the spare pixels at the right staying unused.
    columns_ = w > 4 * h ? std::max(1, count_ / 2) : std::min(4, count_);
    const int rows = std::max(1, (count_ + columns_ - 1) / columns_);
    const int cellWidth = w / columns_;
    const int cellHeight = h / rows;
    for (int i = 0; i < count_; ++i) {
        const int left = cellWidth * (i % columns_);
        const int top = cellHeight * (i / columns_);
        // Inclusive edges, as the hit test reads them.
        rects_[static_cast<std::size_t>(i)] = QRect(QPoint(left, top), QPoint(left + cellWidth, top + cellHeight));
    }
    update();
}

// Neighbouring cells share their edge, and the lower index wins there: with cells 80 wide, x = 80
// lies in buttons 0 and 1 and gives 0. Outside every cell the result is -1.
int TMDICSpreadKeys::HitTest(int x, int y) const
{
    for (int i = 0; i < count_; ++i) {
        const QRect& r = rects_[static_cast<std::size_t>(i)];
        if (r.left() <= x && x <= r.right() && r.top() <= y && y <= r.bottom())
            return i;
    }
    return -1;
}

void TMDICSpreadKeys::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < count_; ++i) {
        const QRect& r = rects_[static_cast<std::size_t>(i)];
        // The stored rectangle is one pixel larger than the cell each way, 81 for a cell of 80;
        // taking it off keeps pictures from overlapping.
        const QRect cell(r.topLeft(), QSize(r.width() - 1, r.height() - 1));
        const QImage& picture = pictures_[static_cast<std::size_t>(i)][states_[static_cast<std::size_t>(i)]];
        if (picture.isNull())
            painter.fillRect(cell, palette().window());
        else
            painter.drawImage(cell, picture);
    }
}

// Takes -1 for no button. A selected button keeps its selected look under the mouse, and any other
// hovered one goes back to normal.
void TMDICSpreadKeys::HoverAt(int i)
{
    if (i >= 0 && states_[static_cast<std::size_t>(i)] == kNormal)
        states_[static_cast<std::size_t>(i)] = kHovered;
    hovered_ = i;
    for (int k = 0; k < count_; ++k)
        if (k != i && states_[static_cast<std::size_t>(k)] == kHovered)
            states_[static_cast<std::size_t>(k)] = kNormal;
    update();
    const int type = i + 1;
    // The hint is rebuilt only when the button under the mouse changes, not on every move. Index
    // -1 gives type 0 and clears it.
    if (strategy_->StrategyType() != type) {
        strategy_->SetStrategy(static_cast<std::uint8_t>(type));
        QToolTip::hideText();
        std::string hint = type > 0 ? SplitHintLine(strategy_->GetName(type)) : std::string();
        // Standing alone in a frame the buttons reach only linked windows: the hint says which.
        if (!hint.empty() && FormStyle() == fsMDIChild)
            hint += "\n（以連結群組連結選擇權策略看板或策略說明，按下的策略即帶入）";
        setToolTip(QString::fromStdString(hint));
    }
}

void TMDICSpreadKeys::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    HoverAt(HitTest(p.x(), p.y()));
}

void TMDICSpreadKeys::leaveEvent(QEvent*)
{
    // Off the client area: the hovered button looks normal again, the index stays.
    if (hovered_ >= 0 && states_[static_cast<std::size_t>(hovered_)] == kHovered) {
        states_[static_cast<std::size_t>(hovered_)] = kNormal;
        update();
    }
}

void TMDICSpreadKeys::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    const int i = HitTest(p.x(), p.y());
    // Clicking the selected button again neither clears it nor sends it a second time.
    if (i < 0 || states_[static_cast<std::size_t>(i)] == kSelected)
        return;
    states_[static_cast<std::size_t>(i)] = kSelected;
    hovered_ = i;
    // The old selection must go before SendSelection, which takes the first selected button it
    // finds and could otherwise send the old one.
    for (int k = 0; k < count_; ++k)
        if (k != i && states_[static_cast<std::size_t>(k)] == kSelected)
            states_[static_cast<std::size_t>(k)] = kNormal;
    update();
    SendSelection();
}

void TMDICSpreadKeys::SendSelection()
{
    // Strategy types count from 1, so button index 0 sends type 1.
    int i = 0;
    while (i < count_ && states_[static_cast<std::size_t>(i)] != kSelected)
        ++i;
    // Without a selection the type past the last button: 17 with all sixteen, the none template.
    TOptStrategy strategy(static_cast<std::uint8_t>(i + 1));
    const TStrategyTemplate* tmpl = strategy.ResetTemplate();
    TSyncCtrl sync(this);
    sync.ClearData();
    // The tag carries 3 in its low 16 bits and the template's Valid above them: Valid 1 gives
    // 65539. Nothing is broadcast if the data is not accepted.
    if (sync.AddData(3 + 65536 * tmpl->Valid, static_cast<std::int32_t>(sizeof *tmpl), tmpl))
        sync.Broadcast();
    ::OutputDebugString(("[TMDICSpreadKeys] strategy " + std::to_string(tmpl->Type) + " sent").c_str());
}

void TMDICSpreadKeys::LoadParam(TStream* params)
{
    // Must come first: it clears the states and sets the count that the saved index is checked
    // against.
    LoadConfig();
    TStringList lines;
    lines.SetText(ReadAll(params));
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    const int selected = ini.ReadInteger("Config", "Selected", -1);
    // The index may come from a time with more buttons: 12 saved and 8 configured now restores no
    // selection.
    if (selected >= 0 && selected < count_) {
        states_[static_cast<std::size_t>(selected)] = kSelected;
        hovered_ = selected;
    } else {
        hovered_ = -1;
    }
    update();
    // Linked windows learn the restored choice, or that there is none.
    SendSelection();
}

// Stores the zero-based index, so the third button is saved as 2, and -1 without a selection,
// which LoadParam also assumes when the entry is absent.
void TMDICSpreadKeys::SaveParam(TStream* params) const
{
    if (!params)
        return;
    int selected = -1;
    for (int i = 0; i < count_ && selected < 0; ++i)
        if (states_[static_cast<std::size_t>(i)] == kSelected)
            selected = i;
    TMemIniFile ini("");
    ini.WriteInteger("Config", "Selected", selected);
    TStringList lines;
    ini.GetStrings(&lines);
    const std::string text = lines.Text();
    params->Write(text.data(), static_cast<int>(text.size()));
}
