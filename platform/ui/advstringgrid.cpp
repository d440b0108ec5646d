/*
 * Shows a grid of text cells in a QTableView, with check boxes, buttons, merged blocks, hints and
 * timed flash marks. The grid object holds the data; a model hands it to the view and a delegate
 * paints it, both asking the grid's default look first and its events second. Methods count rows
 * from the grid's top, so a model row is the grid row less HeaderRows(). A changed cell goes
 * through CellChanged, which tells the view at once or, between BeginUpdate and EndUpdate, gathers
 * spans to repaint together. Flash marks end through one timer working off a queue ordered by
 * time.
 */
#include "platform/ui/advstringgrid.h"

#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QItemSelectionModel>
#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QGlyphRun>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>
#include <QtGui/QResizeEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolTip>
#include <QtGui/QHelpEvent>

#include <algorithm>
#include <cstring>
#include <array>
#include <iterator>
#include <vector>

namespace {

// Two texts alike: a cell's text is short, and a call of the library's compare costs more than
// the compare (a board compares every cell it writes).
bool SameText(const std::string& a, const std::string& b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n > 32)
        return std::memcmp(a.data(), b.data(), n) == 0;
    const char* x = a.data();
    const char* y = b.data();
    for (std::size_t i = 0; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

// to = from, in place for a short text of the same length (a price that moved keeps its length).
void CopyText(std::string& to, const std::string& from)
{
    const std::size_t n = from.size();
    if (n > 32) {
        to = from;
        return;
    }
    // The resize lets a text of another length through as well, so the equal length is only the
    // cheap case, not a precondition.
    to.resize(n);
    char* x = to.data();
    const char* y = from.data();
    for (std::size_t i = 0; i < n; ++i)
        x[i] = y[i];
}

// Pixels between a cell's left edge and its check box, and on either side of the text when
// AutoSizeColumns works out a width.
constexpr int kTextMargin = 2;

// Left and vertically centred are the fallbacks for values not tested here. One horizontal and one
// vertical flag are always set, which TAsciiGlyphs::Draw relies on when it tests them one by one.
Qt::Alignment ToQtAlignment(TAlignment h, TVAlignment v)
{
    Qt::Alignment a = h == taRightJustify ? Qt::AlignRight : h == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    a |= v == vtaTop ? Qt::AlignTop : v == vtaBottom ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

// A pixel size wins over a point size, and when neither is above zero the base font's size stays.
// Bold, italic and underline are set either way, so a bold base font does not make a plain cell
// style bold.
QFont ToQFont(const QFont& base, const TCellFont& font)
{
    QFont f = base;
    if (!font.Name.empty())
        f.setFamily(QString::fromStdString(font.Name));
    if (font.PixelSize > 0)
        f.setPixelSize(font.PixelSize);
    else if (font.Size > 0)
        f.setPointSize(font.Size);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    return f;
}

} // namespace

// The glyphs of printable ASCII in one font, looked up once: the digits, signs and Latin letters
// that make most of a quote grid's texts are drawn and measured from this table, so a cell
// repainted thirty times a second is not shaped again each time. Texts with other characters
// (Chinese names), and fonts that lack a glyph or draw lines through the text, go the general way.
class TAsciiGlyphs {
public:
    // Each early return leaves ok_ false and the shape bytes zero. Measure then refuses every text
    // and the callers fall back to Qt's own drawing and measuring.
    explicit TAsciiGlyphs(const QFont& font)
    {
        if (font.underline() || font.strikeOut() || font.overline())
            return;
        raw_ = QRawFont::fromFont(font);
        if (!raw_.isValid())
            return;
        QString all;
        for (int c = kFirst; c < kEnd; ++c)
            all += QChar(c);
        const QList<quint32> glyphs = raw_.glyphIndexesForString(all);
        // The table is indexed by character, so it needs exactly one glyph for each character
        // asked for; with another count the positions would no longer match.
        if (glyphs.size() != kEnd - kFirst)
            return;
        const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
        for (int c = kFirst; c < kEnd; ++c) {
            const std::size_t i = std::size_t(c - kFirst);
            glyphs_[i] = glyphs[qsizetype(i)];
            advances_[i] = advances[qsizetype(i)].x();
        }
        // Compares the advances of 1 to 9 with that of 0. Only when they are equal may a number be
        // measured as its shape, as TextWiderThan does.
        evenDigits_ = true;
        for (int c = '1'; c <= '9'; ++c)
            evenDigits_ = evenDigits_ && advances_[std::size_t(c - kFirst)] == advances_[std::size_t('0' - kFirst)];
        ascent_ = raw_.ascent();
        height_ = raw_.ascent() + raw_.descent();
        ok_ = true;
        // A character without a glyph keeps the byte 0, which marks it as not drawable. The others
        // keep their own code, except that 1 to 9 become 0, so "12.5" and "98.7" both give "00.0".
        for (int c = kFirst; c < kEnd; ++c)
            if (glyphs_[std::size_t(c - kFirst)] != 0)
                shapeBytes_[std::size_t(c)] = static_cast<unsigned char>(c >= '1' && c <= '9' ? '0' : c);
    }

    // Whether the ten digits have one advance.
    bool EvenDigits() const { return ok_ && evenDigits_; }
    // The byte of a number's shape for the character (a digit is a 0), 0 when the table does not
    // draw it.
    unsigned char ShapeByte(unsigned char c) const { return shapeBytes_[c]; }

    // Whether the text can be drawn from the table; its width when it can.
    bool Measure(const std::string& text, qreal& width) const
    {
        // An empty text is refused too, so a caller must not take false to mean that there is
        // something to draw the general way.
        if (!ok_ || text.empty())
            return false;
        width = 0;
        for (const char ch : text) {
            // The cast to unsigned matters where char is signed: a byte of a UTF-8 sequence would
            // come out negative, while here it is 0x80 or more and fails the range test.
            const int c = static_cast<unsigned char>(ch);
            if (c < kFirst || c >= kEnd || glyphs_[std::size_t(c - kFirst)] == 0)
                return false;
            width += advances_[std::size_t(c - kFirst)];
        }
        return true;
    }

    // Draws a text Measure accepted on one line of the rectangle, aligned as drawText aligns it.
    void Draw(QPainter* painter, const QRect& rect, int alignment, const std::string& text, qreal width) const
    {
        // The text must have passed Measure, because the glyph look-up below checks no range, and
        // the width must be the one Measure gave. With a rectangle 100 wide and a text 40 wide,
        // right alignment starts 60 in and centring 30 in.
        qreal x = rect.x();
        if (alignment & Qt::AlignRight)
            x += rect.width() - width;
        else if (alignment & Qt::AlignHCenter)
            x += (rect.width() - width) / 2;
        qreal top = rect.y();
        if (alignment & Qt::AlignBottom)
            top += rect.height() - height_;
        else if (alignment & Qt::AlignVCenter)
            top += (rect.height() - height_) / 2;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        glyphs.reserve(qsizetype(text.size()));
        positions.reserve(qsizetype(text.size()));
        // Positions run from zero along the baseline; the place in the cell is added once, when
        // the run is drawn.
        qreal at = 0;
        for (const char ch : text) {
            const std::size_t i = std::size_t(static_cast<unsigned char>(ch) - kFirst);
            glyphs.push_back(glyphs_[i]);
            positions.push_back(QPointF(at, 0));
            at += advances_[i];
        }
        QGlyphRun run;
        run.setRawFont(raw_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        // A glyph run is placed by its baseline, not its top, hence the ascent added to the top of
        // the line.
        painter->drawGlyphRun(QPointF(x, top + ascent_), run);
    }

private:
    static constexpr int kFirst = 0x20;
    // One past the last character held, so the tables have 0x7F - 0x20 = 95 entries.
    static constexpr int kEnd = 0x7F;
    QRawFont raw_;
    std::array<quint32, kEnd - kFirst> glyphs_{};
    std::array<qreal, kEnd - kFirst> advances_{};
    qreal ascent_ = 0;
    qreal height_ = 0;
    // One entry for each possible byte, so ShapeByte can be asked about any character without a
    // range check.
    std::array<unsigned char, 256> shapeBytes_{};
    bool evenDigits_ = false;
    bool ok_ = false;
};

namespace {

// The fonts of the cell styles a grid paints, each made once from the grid's font: a QFont made
// for every painted cell costs a font look-up each time. Made again when the grid's font changes.
class TCellFontCache {
public:
    // The reference holds until the next call.
    const QFont& Get(const QFont& base, const TCellFont& font) { return Find(base, font).font; }
    // The style's ASCII glyphs, looked up on first use; the reference holds until the next call.
    const TAsciiGlyphs& Glyphs(const QFont& base, const TCellFont& font)
    {
        Entry& e = Find(base, font);
        // Made only when a painter asks for glyphs: the header's model uses the fonts alone and
        // never pays for the tables.
        if (!e.glyphs)
            e.glyphs = std::make_shared<TAsciiGlyphs>(e.font);
        return *e.glyphs;
    }

private:
    // Upper bound on the styles kept, and so on the length of the linear search in Find.
    static constexpr std::size_t kMaxStyles = 32;
    struct Entry {
        TCellFont style;
        QFont font;
        std::shared_ptr<TAsciiGlyphs> glyphs;
    };
    // Both Get and Glyphs come through here. An added entry may move the vector's storage, and a
    // clear empties it, which is why a returned reference lasts only until the next call.
    Entry& Find(const QFont& base, const TCellFont& font)
    {
        // Every entry was built from the old base font, so a different base drops them together;
        // nobody has to tell the cache about a font change.
        if (!(base == base_)) {
            entries_.clear();
            base_ = base;
        }
        for (Entry& e : entries_)
            if (SameStyle(e.style, font))
                return e;
        if (entries_.size() >= kMaxStyles) // a grid that paints every cell in a style of its own
            entries_.clear();
        entries_.push_back(Entry{font, ToQFont(base, font), nullptr});
        return entries_.back();
    }
    // The colour is left out on purpose: ToQFont does not use it and the painter sets it as the
    // pen, so cells that differ only in colour share one entry.
    static bool SameStyle(const TCellFont& a, const TCellFont& b)
    {
        return a.Size == b.Size && a.PixelSize == b.PixelSize && a.Bold == b.Bold && a.Italic == b.Italic &&
            a.Underline == b.Underline && a.Name == b.Name;
    }

    QFont base_;
    std::vector<Entry> entries_;
};

// Built from the width and height rather than the right and bottom edges, because QRect::right()
// is left + width - 1 and would be one pixel off from TRect's Right.
QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TRect FromQRect(const QRect& r)
{
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The model: the grid's rows below the header row, and the header row as the view's header.

class TAdvGridModel : public QAbstractTableModel {
public:
    // The grid is also the QObject parent, so it deletes the model. The model keeps no data of its
    // own and reads the grid's cells on each request.
    explicit TAdvGridModel(TAdvStringGrid* grid) : QAbstractTableModel(grid), grid_(grid) { }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A table has no child rows, so a valid parent gives 0. The lower bound covers a grid with
        // fewer rows than its header takes, such as one resized to no rows.
        return parent.isValid() ? 0 : std::max(0, grid_->rowCount_ - grid_->HeaderRows());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : grid_->colCount_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int row = index.row() + grid_->HeaderRows();
        // The editor is filled with the same text the cell shows, so both roles give it.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdString(grid_->Cells(index.column(), row));
        if (role == Qt::TextAlignmentRole) {
            const auto [h, v] = grid_->CellAlignment(index.column(), row);
            return QVariant::fromValue(ToQtAlignment(h, v));
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Fixed rows can reach below the header row, and those are model rows too; the test on the
        // grid's row number keeps them from being edited.
        if (!grid_->ColumnReadOnly(index.column()) && index.row() + grid_->HeaderRows() >= grid_->fixedRows_)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Asks flags again, so a write through the model obeys the same read-only rules as the
        // view's editor.
        if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        const int row = index.row() + grid_->HeaderRows();
        const std::string text = value.toString().toStdString();
        // The cell is stored before OnCellEdited runs, so a handler reads the new text from the
        // grid. OnCellEdited runs even when the text is the same as before; SetCells's result is
        // not looked at.
        grid_->SetCells(index.column(), row, text);
        if (grid_->OnCellEdited)
            grid_->OnCellEdited(grid_, index.column(), row, text);
        return true;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal header has content, and only while the grid has a header row; its
        // sections then show the cells of grid row 0.
        if (orientation != Qt::Horizontal || grid_->HeaderRows() == 0 || section < 0 || section >= grid_->colCount_)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(grid_->Cells(section, 0));
        case Qt::TextAlignmentRole: {
            const auto [h, v] = grid_->CellAlignment(section, 0);
            return QVariant::fromValue(ToQtAlignment(h, v));
        }
        // The three roles share one call of CellColors with gdFixed, so the header takes its look
        // from the same defaults and the same event as the fixed cells below it. The event runs
        // once for each role asked.
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole: {
            TCellBrush brush;
            TCellFont font;
            grid_->CellColors(section, 0, gdFixed, brush, font);
            if (role == Qt::BackgroundRole)
                return QBrush(plat::ToQColor(brush.Color));
            if (role == Qt::ForegroundRole)
                return QBrush(plat::ToQColor(font.Color));
            return fonts_.Get(grid_->font(), font);
        }
        default:
            return {};
        }
    }

    void Reset()
    {
        // Callers change the grid's counts first and call this after; the views then read the
        // sizes afresh. ApplySizes has to follow, as the headers know their new sections only from
        // here on.
        beginResetModel();
        endResetModel();
    }
    void CellChanged(int col, int row)
    {
        // The header row has no model index, so its change is told as a change of one header
        // section. Grid row 3 under one header row becomes model row 2.
        if (row < grid_->HeaderRows()) {
            Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
            return;
        }
        const QModelIndex i = index(row - grid_->HeaderRows(), col);
        Q_EMIT dataChanged(i, i);
    }

private:
    TAdvStringGrid* grid_;
    mutable TCellFontCache fonts_;
};

// ---------------------------------------------------------------------------------------------
// The painter of the rows below the header: ground, text or button, as the grid's events say.

class TAdvGridDelegate : public QStyledItemDelegate {
public:
    // The grid is the parent and deletes the delegate. As a delegate of this grid it may read the
    // grid's private state directly.
    explicit TAdvGridDelegate(TAdvStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int col = index.column();
        const int row = index.row() + grid_->HeaderRows();
        TGridDrawState state = 0;
        if (option.state & QStyle::State_Selected)
            state |= gdSelected;
        if (option.state & QStyle::State_HasFocus)
            state |= gdFocused;
        // Rows at the top, columns at the left and the footer rows at the bottom all count as
        // fixed. With 10 rows and 1 footer, row 9 is fixed.
        if (row < grid_->fixedRows_ || col < grid_->fixedCols_ || row >= grid_->rowCount_ - grid_->fixedFooters_)
            state |= gdFixed;
        TCellBrush brush;
        TCellFont font;
        grid_->CellColors(col, row, state, brush, font);

        painter->save();
        // The gradient replaces the brush colour in fixed cells only; the font colour from
        // CellColors still applies to their text.
        if ((state & gdFixed) && grid_->gradient_.On) {
            // Upper half from -> to, lower half mirrorFrom -> mirrorTo.
            const QRect r = option.rect;
            // With an odd height the lower half takes the spare pixel: a cell 21 high is filled as
            // 10 and 11, leaving no gap between the halves.
            const int half = r.height() / 2;
            QLinearGradient upper(r.topLeft(), QPoint(r.left(), r.top() + half));
            upper.setColorAt(0, plat::ToQColor(grid_->gradient_.From));
            upper.setColorAt(1, plat::ToQColor(grid_->gradient_.To));
            painter->fillRect(QRect(r.left(), r.top(), r.width(), half), upper);
            QLinearGradient lower(QPoint(r.left(), r.top() + half), r.bottomLeft());
            lower.setColorAt(0, plat::ToQColor(grid_->gradient_.MirrorFrom));
            lower.setColorAt(1, plat::ToQColor(grid_->gradient_.MirrorTo));
            painter->fillRect(QRect(r.left(), r.top() + half, r.width(), r.height() - half), lower);
        } else {
            painter->fillRect(option.rect, plat::ToQColor(brush.Color));
        }
        // A button takes the cell over: neither the cell's text nor its check box is drawn while
        // it has one.
        const auto button = grid_->buttons_.find({col, row});
        if (button != grid_->buttons_.end()) {
            QStyleOptionButton opt;
            // Uses the same placement as ButtonAt, so what is drawn and what reacts to the mouse
            // agree.
            opt.rect = ToQRect(grid_->ButtonRectIn(FromQRect(option.rect), button->second));
            opt.text = QString::fromStdString(button->second.Caption);
            opt.state = QStyle::State_Enabled | QStyle::State_Raised;
            if (grid_->pressedButton_ == std::make_pair(col, row))
                opt.state |= QStyle::State_Sunken;
            opt.palette = grid_->palette();
            opt.fontMetrics = QFontMetrics(grid_->font());
            grid_->style()->drawControl(QStyle::CE_PushButton, &opt, painter, grid_);
        } else {
            const auto [h, v] = grid_->CellAlignment(col, row);
            painter->setFont(fonts_.Get(grid_->font(), font));
            painter->setPen(plat::ToQColor(font.Color));
            QRect text = option.rect.adjusted(grid_->cellMargin_, 0, -grid_->cellMargin_, 0);
            // Below zero means the cell has no check box, 0 a clear one and 1 a ticked one.
            const signed char check = grid_->CellAt(col, row).Check;
            if (check >= 0) {
                QStyleOptionButton box;
                box.rect = grid_->CheckBoxRectIn(option.rect);
                box.state = QStyle::State_Enabled | (check ? QStyle::State_On : QStyle::State_Off);
                box.palette = grid_->palette();
                grid_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, grid_);
                // The text begins past the box. With the cell at x = 0 and a box 13 wide, the box
                // covers 2 to 14 and the text starts at 15 plus the cell margin.
                text.setLeft(box.rect.right() + 1 + grid_->cellMargin_);
            }
            const std::string& cell = grid_->CellAt(col, row).Text;
            const int alignment = int(ToQtAlignment(h, v));
            // This reference into the cache stays good for the rest of the branch because nothing
            // below asks the cache again. The font fetched earlier was already copied by the
            // painter.
            const TAsciiGlyphs& glyphs = fonts_.Glyphs(grid_->font(), font);
            // A text wider than the cell is clipped by drawText: it goes that way.
            if (qreal width = 0; glyphs.Measure(cell, width) && width <= text.width()) {
                glyphs.Draw(painter, text, alignment, cell, width);
            } else if (!cell.empty()) {
                // A text with line breaks keeps them; any other stays on one line.
                const int lines = cell.find('\n') == std::string::npos ? int(Qt::TextSingleLine) : 0;
                painter->drawText(text, alignment | lines, QString::fromStdString(cell));
            }
        }
        // The marks are one-pixel lines along the cell's edges, filled as rectangles: a pen's line
        // costs many times a fill, and a live grid draws one under every cell it repaints.
        // A frame covers the cell's outer pixels; a line runs along the frame's inner rectangle
        // (one pixel short of the cell's right and bottom edges), as a one-pixel pen draws them.
        const auto frame = [&](const QRect& r, const QColor& c) {
            painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
            painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
            painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
            painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
        };
        // Styles 1 and below paint no mark here. IsFlashed looks at the clock, so a cell repainted
        // after its time loses the mark even before the timer has cleared it.
        if (grid_->flashStyle_ > 1 && grid_->IsFlashed(col, row)) {
            // The mark lies inside the cell, so repainting the cell draws or removes it whole.
            const QRect r = option.rect.adjusted(0, 0, -1, -1);
            const QColor c = plat::ToQColor(grid_->flashColor_);
            switch (grid_->flashStyle_) {
            case 2:
            case 3:
                painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
                break;
            case 4:
                frame(option.rect, c);
                break;
            default:
                // The other styles box in the whole row: each cell draws the top and bottom line,
                // and only the first and last columns add a side, so the pieces join into one
                // frame.
                painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
                painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
                if (col == 0)
                    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
                if (col == grid_->colCount_ - 1)
                    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
                break;
            }
        }
        // Drawn after the flash mark and so over it where they meet. Without an OnCellBorder
        // handler every cell of the column gets the border; with one, the handler decides cell by
        // cell.
        const auto border = grid_->columnBorders_.find(col);
        if (border != grid_->columnBorders_.end() && (!grid_->OnCellBorder || grid_->OnCellBorder(grid_, col, row)))
            frame(option.rect, plat::ToQColor(border->second));
        painter->restore();
        // The handler paints last, over everything above. Its own save and restore keep whatever
        // it does to the painter from reaching the next cell.
        if (grid_->OnDrawCell) {
            painter->save();
            grid_->OnDrawCell(grid_, col, row, FromQRect(option.rect), painter);
            painter->restore();
        }
    }

private:
    TAdvStringGrid* grid_;
    // Mutable because paint is const while the cache fills as cells are painted.
    mutable TCellFontCache fonts_;
};

// ---------------------------------------------------------------------------------------------
// TAdvStringGrid

TAdvStringGrid::TAdvStringGrid(TComponent* owner, QWidget* parent) : QTableView(parent), TComponent(owner)
{
    // The model must exist before the Resize at the end of this constructor, which resets it.
    model_ = new TAdvGridModel(this);
    setModel(model_);
    setItemDelegate(new TAdvGridDelegate(this));
    // Editing by mouse or keyboard stays off until SetColumnReadOnly opens a first column.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Moves are reported without a button held, for the hover look of the lists.
    setMouseTracking(true);
    verticalHeader()->hide();
    // Qt's headers otherwise hold sections to a minimum taken from the style, which would widen or
    // heighten small rows and columns.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    // The click events pass the row before the column, the reverse of the order in Cells and
    // OnButtonClick.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (OnClickCell)
            OnClickCell(this, 0, col);
    });
    // The header row is the view's header: its double clicks and hints are the row 0 cells'.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int col) {
        if (OnDblClickCell)
            OnDblClickCell(this, 0, col);
    });
    // Hints over the header arrive at the header's viewport, not the grid's; eventFilter picks
    // them up there.
    horizontalHeader()->viewport()->installEventFilter(this);
    // Keeps the stored width in step when the user drags a section. It also runs during ApplySizes
    // and SetColWidths, where it normally writes back the width just stored.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
        if (col >= 0 && col < colCount_)
            colWidths_[std::size_t(col)] = width;
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (OnClickCell)
            OnClickCell(this, index.row() + HeaderRows(), index.column());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (OnDblClickCell)
            OnDblClickCell(this, index.row() + HeaderRows(), index.column());
    });
    // The class library's default grid: five columns, five rows, the first of them fixed.
    Resize(5, 5);
    // Must come after Resize, since the count is held to the number of rows that exist.
    SetFixedRows(1);
}

TAdvStringGrid::~TAdvStringGrid()
{
    // The window's callback holds a pointer to this grid, so the window goes with the grid.
    if (flashTimer_)
        DestroyWindow(flashTimer_);
}

void TAdvStringGrid::Resize(int cols, int rows)
{
    // A negative count is taken as zero, which gives an empty grid.
    cols = std::max(0, cols);
    rows = std::max(0, rows);
    // Cells lie row after row, so a new column count moves them all: going from 5 to 7 columns,
    // column 2 of row 1 goes from place 7 to place 9. The member counts must stay the old ones
    // until the copy is done.
    std::vector<TCell> cells(std::size_t(cols) * std::size_t(rows));
    for (int r = 0; r < std::min(rows, rowCount_); ++r)
        for (int c = 0; c < std::min(cols, colCount_); ++c)
            cells[std::size_t(r) * std::size_t(cols) + std::size_t(c)] = std::move(CellAt(c, r));
    const bool colsChanged = cols != colCount_;
    cells_ = std::move(cells);
    // Marks do not survive a resize, not even in cells that stay. A timer still running finds the
    // queue empty and stops itself.
    cellFlashUntil_.assign(cells_.size(), 0);
    cellFlashPending_.assign(cells_.size(), 0);
    // Moves on whenever stored objects may have changed or gone, here because cells may have been
    // cut off.
    ++objectsGeneration_;
    rowFlashUntil_.assign(std::size_t(rows), 0);
    pendingFlashes_.clear();
    // Rows and columns that stay keep their sizes; only new ones take the default.
    colWidths_.resize(std::size_t(cols), defaultColWidth_);
    rowHeights_.resize(std::size_t(rows), defaultRowHeight_);
    std::erase_if(buttons_, [&](const auto& b) { return b.first.first >= cols || b.first.second >= rows; });
    colCount_ = cols;
    rowCount_ = rows;
    // A smaller grid lowers the fixed counts, and growing it later does not bring them back.
    fixedRows_ = std::min(fixedRows_, rows);
    fixedCols_ = std::min(fixedCols_, cols);
    std::erase_if(columnBorders_, [&](const auto& b) { return b.first >= cols; });
    // Merged blocks are all undone, even those that would still fit, so a caller merges again
    // after changing a count.
    clearSpans();
    hasSpans_ = false;
    // The model's reset repaints every cell.
    DropDirty();
    // One span for each grid row, the index MarkDirty uses. DropDirty has emptied the list of
    // dirty rows first, so no row that is gone stays listed.
    dirtySpans_.assign(std::size_t(rows), {});
    // The order matters: the reset gives the headers their new number of sections, and only then
    // can ApplySizes set a size for each.
    model_->Reset();
    ApplySizes();
    // Comes last so that an override sees the new counts and widths. A change in rows alone does
    // not call it.
    if (colsChanged)
        ColCountChanged();
}

// Pushes the stored sizes into the view's headers. Row 0's height goes to the horizontal header
// when there is a header row, and the vertical header's sections count from the first row below
// it.
void TAdvStringGrid::ApplySizes()
{
    for (int c = 0; c < colCount_; ++c)
        horizontalHeader()->resizeSection(c, colWidths_[std::size_t(c)]);
    const int header = HeaderRows();
    for (int r = header; r < rowCount_; ++r)
        verticalHeader()->resizeSection(r - header, rowHeights_[std::size_t(r)]);
    if (header) {
        horizontalHeader()->show();
        horizontalHeader()->setFixedHeight(rowHeights_[0]);
    } else {
        horizontalHeader()->hide();
    }
}

void TAdvStringGrid::SetColCount(int count)
{
    Resize(count, rowCount_);
}

void TAdvStringGrid::SetRowCount(int count)
{
    Resize(colCount_, count);
}

void TAdvStringGrid::SetFixedRows(int count)
{
    // Held to the rows that exist, so this fails silently if it is called before the rows are
    // added: asking for 2 in a grid of 1 row gives 1.
    fixedRows_ = std::clamp(count, 0, rowCount_);
    // Pending marks are recorded by grid row against the header as it was; the reset repaints
    // everything, so they can go.
    DropDirty();
    model_->Reset();
    ApplySizes();
}

void TAdvStringGrid::SetFixedCols(int count)
{
    fixedCols_ = std::clamp(count, 0, colCount_);
    viewport()->update();
}

void TAdvStringGrid::MergeCells(int ACol, int ARow, int cols, int rows)
{
    // The header row cannot take part, because spans belong to the view's body.
    if (!InRange(ACol, ARow) || ARow < HeaderRows() || cols < 1 || rows < 1)
        return;
    // A block that reaches past the edge is cut: in 5 columns, a block 4 wide from column 3
    // becomes 2 wide. One that ends up as a single cell is ignored, so this cannot undo an earlier
    // merge.
    cols = std::min(cols, colCount_ - ACol);
    rows = std::min(rows, rowCount_ - ARow);
    if (cols == 1 && rows == 1)
        return;
    setSpan(ARow - HeaderRows(), ACol, rows, cols);
    // Sends RepaintDirty down its cell-by-cell path. The flag stays set until Resize or
    // ClearCells.
    hasSpans_ = true;
}

std::pair<int, int> TAdvStringGrid::CellSpan(int ACol, int ARow) const
{
    if (!InRange(ACol, ARow) || ARow < HeaderRows())
        return {1, 1};
    // Gives columns first, then rows, while setSpan takes them the other way round.
    return {columnSpan(ARow - HeaderRows(), ACol), rowSpan(ARow - HeaderRows(), ACol)};
}

void TAdvStringGrid::AutoSizeColumns(bool fixedToo, int padding)
{
    for (int c = 0; c < colCount_; ++c) {
        // Without fixedToo the fixed columns keep their width, and text in the fixed rows does not
        // count towards the others, so a long header may be cut.
        if (!fixedToo && c < fixedCols_)
            continue;
        int widest = 0;
        for (int r = 0; r < rowCount_; ++r) {
            if (!fixedToo && r < fixedRows_)
                continue;
            TCellBrush brush;
            TCellFont font;
            CellColors(c, r, (r < fixedRows_ || c < fixedCols_) ? gdFixed : 0, brush, font);
            const QFontMetrics metrics(ToQFont(this->font(), font));
            // A text with line breaks needs the width of its longest line only.
            for (const QString& line : QString::fromStdString(Cells(c, r)).split('\n'))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            // A button is part of what the cell shows.
            const auto button = buttons_.find({c, r});
            if (button != buttons_.end())
                widest = std::max(widest, button->second.Width);
        }
        // A widest text of 40 and a padding of 6 give 40 + 4 + 6 = 50. A column with nothing in it
        // shrinks to the margins and padding.
        SetColWidths(c, widest + 2 * kTextMargin + padding);
    }
}

void TAdvStringGrid::AutoSizeRows(bool fixedToo, int padding)
{
    for (int r = 0; r < rowCount_; ++r) {
        if (!fixedToo && r < fixedRows_)
            continue;
        int highest = 0;
        for (int c = 0; c < colCount_; ++c) {
            if (!fixedToo && c < fixedCols_)
                continue;
            TCellBrush brush;
            TCellFont font;
            CellColors(c, r, (r < fixedRows_ || c < fixedCols_) ? gdFixed : 0, brush, font);
            const QFontMetrics metrics(ToQFont(this->font(), font));
            // An empty text counts as one line. Two breaks make three lines, so with a font 16
            // high the row needs 48 before padding.
            const auto lines = static_cast<int>(QString::fromStdString(Cells(c, r)).count('\n')) + 1;
            highest = std::max(highest, metrics.height() * lines);
        }
        SetRowHeights(r, highest + padding);
    }
}

void TAdvStringGrid::SetFixedGradient(TColor from, TColor to, TColor mirrorFrom, TColor mirrorTo)
{
    gradient_ = {true, from, to, mirrorFrom, mirrorTo};
    viewport()->update();
}

void TAdvStringGrid::NoGradient()
{
    gradient_.On = false;
    viewport()->update();
}

void TAdvStringGrid::SetColumnBorder(int ACol, bool on, TColor color)
{
    if (ACol < 0 || ACol >= colCount_)
        return;
    if (on)
        columnBorders_[ACol] = color;
    else
        columnBorders_.erase(ACol);
    viewport()->update();
}

bool TAdvStringGrid::HasColumnBorder(int ACol) const
{
    return columnBorders_.count(ACol) != 0;
}

// The mouse position is turned into the grid's own coordinates, which is what MouseToCell expects,
// not the viewport's.
bool TAdvStringGrid::CellUnderMouse(int& ACol, int& ARow) const
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    return MouseToCell(p.x(), p.y(), ACol, ARow);
}

bool TAdvStringGrid::PointerOverRows(int firstRow, int lastRow) const
{
    if (!isVisible())
        return false;
    const QPoint global = QCursor::pos();
    const QWidget* at = QApplication::widgetAt(global);
    // Asks which widget really lies under the pointer, so another window on top of the grid, or a
    // pointer elsewhere, does not count as being over the rows.
    if (at != this && at != viewport() && !isAncestorOf(at))
        return false;
    int col = -1, row = -1;
    const QPoint p = mapFromGlobal(global);
    return MouseToCell(p.x(), p.y(), col, row) && row >= firstRow && row <= lastRow;
}

void TAdvStringGrid::ScrollInView(int ACol, int ARow)
{
    if (InRange(ACol, ARow) && ARow >= HeaderRows())
        scrollTo(model_->index(ARow - HeaderRows(), ACol));
}

std::string TAdvStringGrid::Cells(int ACol, int ARow) const
{
    return InRange(ACol, ARow) ? CellAt(ACol, ARow).Text : std::string();
}

// Returns whether the text differed, so false means either the same text or a cell out of range.
bool TAdvStringGrid::SetCells(int ACol, int ARow, const std::string& text)
{
    if (!InRange(ACol, ARow))
        return false;
    std::string& cell = CellAt(ACol, ARow).Text;
    const bool changed = !SameText(cell, text);
    if (changed) {
        CopyText(cell, text);
        CellChanged(ACol, ARow);
    }
    // Runs for every write in range, changed or not, and after the text is stored. Only the
    // repaint depends on a change.
    if (OnCellWrite)
        OnCellWrite(this, ACol, ARow);
    return changed;
}

int TAdvStringGrid::TextWidth(const std::string& text) const
{
    // Built on first use and kept until changeEvent sees another font.
    if (!metrics_)
        metrics_ = std::make_unique<QFontMetrics>(font());
    return metrics_->horizontalAdvance(QString::fromStdString(text));
}

bool TAdvStringGrid::TextWiderThan(const std::string& text, int width) const
{
    if (!glyphs_)
        glyphs_ = std::make_unique<TAsciiGlyphs>(font());
    // A font whose digits all take one width (as a quote's fonts do) measures a number as its
    // shape with every digit a 0: a column of prices or volumes has a few shapes, measured once.
    // A short shape is looked up by its packed bytes, before any sum of advances.
    if (glyphs_->EvenDigits() && !text.empty() && text.size() <= 16) {
        // The zero fill also marks the end of a short text. Since drawable refuses a zero byte
        // inside the text, two texts of different length cannot give the same two words.
        unsigned char bytes[16] = {};
        bool drawable = true;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // "12.50" and "98.76" both become "00.00" and share one measured width.
            bytes[i] = glyphs_->ShapeByte(static_cast<unsigned char>(text[i]));
            drawable = drawable && bytes[i] != 0;
        }
        std::uint64_t word[2];
        std::memcpy(word, bytes, sizeof word);
        if (drawable) {
            constexpr std::size_t kSlots = 1024;
            if (shapeSlots_.empty())
                shapeSlots_.resize(kSlots);
            const std::uint64_t hash = (word[0] * 0x9E3779B97F4A7C15ull) ^ (word[1] * 0xC2B2AE3D27D4EB4Full);
            // The shift leaves the top ten bits, 0 to 1023, one for each slot. Two shapes may fall
            // on the same slot; the stored words are compared in full, so the later one just takes
            // the slot over.
            TShapeSlot& slot = shapeSlots_[std::size_t(hash >> 54) & (kSlots - 1)];
            // A negative width marks a slot that has not been filled yet.
            if (slot.Width < 0 || slot.Low != word[0] || slot.High != word[1]) {
                std::string shape = text;
                for (char& c : shape)
                    if (c >= '1' && c <= '9')
                        c = '0';
                slot = {word[0], word[1], TextWidth(shape)};
            }
            return slot.Width > width;
        }
    }
    // Kerning and rounding move an ASCII text's measure by a pixel or two at most: a text
    // clearly narrower needs no exact measure.
    qreal quick = 0;
    // An empty text, or one with a character outside the table, is measured exactly each time and
    // never cached.
    if (!glyphs_->Measure(text, quick))
        return TextWidth(text) > width;
    // A quick sum of 80 gives 91 after the allowance: against a width of 100 the answer is no at
    // once, while against 90 the text is measured properly.
    if (quick * 1.1 + 3 < width)
        return false;
    // With digits of unequal width the shape would give a wrong measure, so the text itself is
    // measured.
    if (!glyphs_->EvenDigits())
        return TextWidth(text) > width;
    // Reached by longer texts whose quick sum is not clearly below the limit, keyed here by the
    // whole shape.
    std::string shape = text;
    for (char& c : shape)
        if (c >= '1' && c <= '9')
            c = '0';
    auto it = shapeWidths_.find(shape);
    if (it == shapeWidths_.end()) {
        // Starts again from nothing when full, which bounds the memory at the price of measuring
        // the common shapes once more.
        if (shapeWidths_.size() >= 4096)
            shapeWidths_.clear();
        it = shapeWidths_.emplace(shape, TextWidth(shape)).first;
    }
    return it->second > width;
}

int TAdvStringGrid::TextHeight(const std::string& text) const
{
    if (!metrics_)
        metrics_ = std::make_unique<QFontMetrics>(font());
    return metrics_->boundingRect(QString::fromStdString(text)).height();
}

void TAdvStringGrid::changeEvent(QEvent* event)
{
    // Everything dropped here was worked out from the old font, and each is built again on its
    // next use. The delegate's and model's caches need no call, as they compare the base font
    // themselves.
    if (event->type() == QEvent::FontChange) {
        metrics_.reset();
        glyphs_.reset();
        shapeWidths_.clear();
        shapeSlots_.clear();
    }
    QTableView::changeEvent(event);
}

void TAdvStringGrid::SetFlashStyle(int style)
{
    if (style == flashStyle_)
        return;
    flashStyle_ = style;
    viewport()->update();
}

void TAdvStringGrid::SetFlashColor(TColor color)
{
    flashColor_ = color;
    viewport()->update();
}

bool TAdvStringGrid::IsFlashed(int ACol, int ARow) const
{
    return InRange(ACol, ARow) && FlashedAt(ACol, ARow, NowMs());
}

bool TAdvStringGrid::FlashedAt(int ACol, int ARow, std::int64_t now) const
{
    // SetFlashedCell writes both the cell's and the row's end time, so marks already running carry
    // over when the style changes between cell and row.
    const std::int64_t until = RowStyle()
        ? rowFlashUntil_[std::size_t(ARow)]
        : cellFlashUntil_[std::size_t(ARow) * std::size_t(colCount_) + std::size_t(ACol)];
    // Zero stands for no mark, and the end time itself already counts as over.
    return until != 0 && now < until;
}

std::int64_t TAdvStringGrid::NowMs() const
{
    // Inside an update the clock is read once and that reading is used until EndUpdate, so the
    // cells marked in one batch share a time and the clock is not read for each of them.
    if (updateDepth_ == 0)
        return plat::CurrentClock().NowMs();
    if (!updateNowRead_) {
        updateNow_ = plat::CurrentClock().NowMs();
        updateNowRead_ = true;
    }
    return updateNow_;
}

void TAdvStringGrid::RepaintFlash(int ACol, int ARow)
{
    // A cell mark repaints just its cell; a row mark has to repaint the full width, now or at the
    // end of the update.
    if (!RowStyle()) {
        CellChanged(ACol, ARow);
        return;
    }
    if (updateDepth_ > 0) {
        MarkDirty(ACol, ARow, true);
        return;
    }
    if (ARow < HeaderRows()) {
        Q_EMIT model_->headerDataChanged(Qt::Horizontal, 0, colCount_ - 1);
        return;
    }
    // Only the row's look changes, not its data: its strip of the view is repainted. (A changed
    // range of cells would repaint the whole view.)
    const int modelRow = ARow - HeaderRows();
    const int top = rowViewportPosition(modelRow);
    const int height = rowHeight(modelRow);
    // A row scrolled out of view or of no height needs nothing: it is painted when it comes into
    // view.
    if (height > 0 && top + height > 0 && top < viewport()->height())
        viewport()->update(QRect(0, top, viewport()->width(), height));
}

void TAdvStringGrid::SetFlashedCell(int ACol, int ARow, int value)
{
    if (!InRange(ACol, ARow))
        return;
    std::int64_t& cell = cellFlashUntil_[std::size_t(ARow) * std::size_t(colCount_) + std::size_t(ACol)];
    if (value == 0) {
        // The entry stays pending and is dropped when its time comes.
        if (cell != 0) {
            cell = 0;
            RepaintFlash(ACol, ARow);
        }
        return;
    }
    const std::int64_t now = NowMs();
    // Every mark lasts the same flashTime_, so entries pushed one after another are already in
    // order of their end times.
    const std::int64_t until = now + flashTime_;
    // Both states must be read before the end times are overwritten below, or a new mark would
    // look as if it had been on already and would not be drawn.
    const bool rowWasOn = FlashedAt(ACol, ARow, now);
    const bool cellWasOn = cell != 0;
    cell = until;
    rowFlashUntil_[std::size_t(ARow)] = until;
    std::uint8_t& pending = cellFlashPending_[std::size_t(ARow) * std::size_t(colCount_) + std::size_t(ACol)];
    // A cell has at most one entry in the queue. Marking it again only moves its end time, and
    // ExpireFlashes finds that out when the old entry comes due.
    if (!pending) {
        pending = 1;
        pendingFlashes_.push_back({ACol, ARow, until});
    }
    // A row mark is drawn once for the row: a second mark in the same row repaints nothing.
    if (RowStyle() ? !rowWasOn : !cellWasOn)
        RepaintFlash(ACol, ARow);
    if (!flashTimerArmed_)
        ArmFlashTimer();
}

void TAdvStringGrid::ArmFlashTimer()
{
    // Nothing left to end, so the timer stops and an idle grid does not wake.
    if (pendingFlashes_.empty()) {
        if (flashTimerArmed_)
            KillTimer(flashTimer_, 1);
        flashTimerArmed_ = false;
        return;
    }
    // The message window is made with the first mark, so a grid that never flashes has none, and
    // it then serves until the destructor.
    if (!flashTimer_)
        flashTimer_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == WM_TIMER)
                ExpireFlashes();
            return 0;
        });
    if (flashTimerArmed_)
        return;
    // Marks end in batches at most 50 ms apart: a mark may stay that much longer than its time,
    // and a busy grid does not wake for every cell.
    const std::int64_t wait = pendingFlashes_.front().Until - NowMs();
    SetTimer(flashTimer_, 1, UINT(std::max<std::int64_t>(50, wait)));
    flashTimerArmed_ = true;
}

void TAdvStringGrid::ExpireFlashes()
{
    // Reads the clock itself instead of NowMs, whose reading may be held still by an open update.
    const std::int64_t now = plat::CurrentClock().NowMs();
    std::size_t done = 0;
    std::vector<TFlash> again;
    // Marks are pending in order of their end times (all take the same time); a cell marked
    // again since keeps its entry, which goes to the end with its new time.
    while (done < pendingFlashes_.size() && pendingFlashes_[done].Until <= now) {
        const TFlash f = pendingFlashes_[done++];
        if (!InRange(f.Col, f.Row))
            continue;
        const std::size_t at = std::size_t(f.Row) * std::size_t(colCount_) + std::size_t(f.Col);
        std::int64_t& cell = cellFlashUntil_[at];
        // Marked at 0 and again at 600 with a time of 1000, the cell's entry comes due at 1000,
        // finds the end at 1600 and is queued again for then.
        if (cell > now) {
            again.push_back({f.Col, f.Row, cell});
            continue;
        }
        // The entry has left the queue, so the next mark on this cell must be free to add a new
        // one.
        cellFlashPending_[at] = 0;
        if (cell == 0)
            continue;
        cell = 0;
        if (!RowStyle()) {
            CellChanged(f.Col, f.Row);
        } else if (rowFlashUntil_[std::size_t(f.Row)] <= now && rowFlashUntil_[std::size_t(f.Row)] != 0) {
            rowFlashUntil_[std::size_t(f.Row)] = 0;
            RepaintFlash(f.Col, f.Row);
        }
    }
    pendingFlashes_.erase(pendingFlashes_.begin(), pendingFlashes_.begin() + std::ptrdiff_t(done));
    // The entries queued again may fall between those still waiting. Merging them in by time keeps
    // the front the earliest, which both the loop above and ArmFlashTimer depend on.
    if (!again.empty()) {
        const auto byTime = [](const TFlash& a, const TFlash& b) { return a.Until < b.Until; };
        std::sort(again.begin(), again.end(), byTime);
        std::vector<TFlash> merged;
        merged.reserve(pendingFlashes_.size() + again.size());
        std::merge(pendingFlashes_.begin(), pendingFlashes_.end(), again.begin(), again.end(),
                   std::back_inserter(merged), byTime);
        pendingFlashes_ = std::move(merged);
    }
    // A Windows timer goes on firing at its old interval, so it is stopped and the flag cleared;
    // otherwise ArmFlashTimer would return early and keep that interval.
    if (flashTimerArmed_)
        KillTimer(flashTimer_, 1);
    flashTimerArmed_ = false;
    ArmFlashTimer();
}

void* TAdvStringGrid::Objects(int ACol, int ARow) const
{
    return InRange(ACol, ARow) ? CellAt(ACol, ARow).Object : nullptr;
}

// The grid stores the bare pointer and deletes nothing: overwriting, resizing or clearing just
// forgets it, so its owner must keep it alive as long as it may be read.
void TAdvStringGrid::SetObjects(int ACol, int ARow, void* object)
{
    if (!InRange(ACol, ARow))
        return;
    void*& cell = CellAt(ACol, ARow).Object;
    // The generation moves only on a real change, so setting the same pointer again does not make
    // anything built from the objects look out of date.
    if (cell != object) {
        cell = object;
        ++objectsGeneration_;
    }
}

void TAdvStringGrid::AddCheckBox(int ACol, int ARow, bool State)
{
    if (!InRange(ACol, ARow))
        return;
    CellAt(ACol, ARow).Check = State ? 1 : 0;
    CellChanged(ACol, ARow);
}

void TAdvStringGrid::RemoveCheckBox(int ACol, int ARow)
{
    if (!InRange(ACol, ARow))
        return;
    CellAt(ACol, ARow).Check = -1;
    CellChanged(ACol, ARow);
}

bool TAdvStringGrid::GetCheckBoxState(int ACol, int ARow, bool& State) const
{
    // When the cell has no check box, State is left as the caller had it; only the result tells
    // the two cases apart.
    if (!InRange(ACol, ARow) || CellAt(ACol, ARow).Check < 0)
        return false;
    State = CellAt(ACol, ARow).Check > 0;
    return true;
}

bool TAdvStringGrid::SetCheckBoxState(int ACol, int ARow, bool State)
{
    // Does not create a check box: a cell without one must go through AddCheckBox first.
    if (!InRange(ACol, ARow) || CellAt(ACol, ARow).Check < 0)
        return false;
    CellAt(ACol, ARow).Check = State ? 1 : 0;
    CellChanged(ACol, ARow);
    return true;
}

// Shared by the painter and CheckBoxAt, so a change to the placement moves the drawn box and its
// mouse area together.
QRect TAdvStringGrid::CheckBoxRectIn(const QRect& cell) const
{
    QStyleOptionButton probe;
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &probe, this);
    // Takes the style's own size, or 13 when the style gives none, and never more than the cell
    // has room for.
    const int w = std::min(indicator.width() > 0 ? indicator.width() : 13, cell.width());
    const int h = std::min(indicator.height() > 0 ? indicator.height() : 13, cell.height());
    // In a cell 20 high, a box of 13 starts (20 - 13) / 2 = 3 pixels down.
    return QRect(cell.left() + kTextMargin, cell.top() + (cell.height() - h) / 2, w, h);
}

// Takes viewport coordinates, as mouse events give them. ACol and ARow are written only when the
// result is true.
bool TAdvStringGrid::CheckBoxAt(const QPoint& pos, int& ACol, int& ARow) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return false;
    const int col = index.column();
    const int row = index.row() + HeaderRows();
    if (!InRange(col, row) || CellAt(col, row).Check < 0)
        return false;
    if (!CheckBoxRectIn(visualRect(index)).contains(pos))
        return false;
    ACol = col;
    ARow = row;
    return true;
}

// Empties the cells with their check boxes, objects, buttons, marks and merges, but keeps the
// counts, sizes, fixed rows and columns, and column borders.
void TAdvStringGrid::ClearCells()
{
    for (TCell& cell : cells_)
        cell = TCell{};
    std::fill(cellFlashUntil_.begin(), cellFlashUntil_.end(), 0);
    std::fill(cellFlashPending_.begin(), cellFlashPending_.end(), 0);
    std::fill(rowFlashUntil_.begin(), rowFlashUntil_.end(), 0);
    pendingFlashes_.clear();
    ++objectsGeneration_;
    buttons_.clear();
    // Forgets a press in progress, as its button is gone and the release must not be matched
    // against it.
    pressedButton_ = {-1, -1};
    clearSpans();
    hasSpans_ = false;
    DropDirty();
    model_->Reset();
    ApplySizes();
}

void TAdvStringGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = std::max(0, width);
    // Overwrites widths set for single columns too, so those have to be set after this.
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    ApplySizes();
}

int TAdvStringGrid::ColWidths(int ACol) const
{
    return ACol >= 0 && ACol < colCount_ ? colWidths_[std::size_t(ACol)] : 0;
}

void TAdvStringGrid::SetColWidths(int ACol, int width)
{
    if (ACol < 0 || ACol >= colCount_)
        return;
    // Stored first, then given to the header; ApplySizes later restores the stored value after a
    // reset.
    colWidths_[std::size_t(ACol)] = std::max(0, width);
    horizontalHeader()->resizeSection(ACol, colWidths_[std::size_t(ACol)]);
}

void TAdvStringGrid::SetDefaultRowHeight(int height)
{
    // A row is at least 1 high, while a column's stored width may be 0.
    defaultRowHeight_ = std::max(1, height);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
    ApplySizes();
}

int TAdvStringGrid::RowHeights(int ARow) const
{
    return ARow >= 0 && ARow < rowCount_ ? rowHeights_[std::size_t(ARow)] : 0;
}

void TAdvStringGrid::SetRowHeights(int ARow, int height)
{
    if (ARow < 0 || ARow >= rowCount_)
        return;
    rowHeights_[std::size_t(ARow)] = std::max(1, height);
    // Only the one row is laid out again.
    if (ARow < HeaderRows())
        horizontalHeader()->setFixedHeight(rowHeights_[0]);
    else
        verticalHeader()->resizeSection(ARow - HeaderRows(), rowHeights_[std::size_t(ARow)]);
}

void TAdvStringGrid::SetColor(TColor color)
{
    color_ = color;
    // The ground beyond the last column and row takes the colour too.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, plat::ToQColor(color));
    palette.setColor(QPalette::Window, plat::ToQColor(color));
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

void TAdvStringGrid::SetFixedColor(TColor color)
{
    fixedColor_ = color;
    // The header's ground beyond the last column takes the colour too.
    QPalette palette = horizontalHeader()->palette();
    palette.setColor(QPalette::Window, plat::ToQColor(color));
    palette.setColor(QPalette::Button, plat::ToQColor(color));
    palette.setColor(QPalette::Base, plat::ToQColor(color));
    horizontalHeader()->setPalette(palette);
    horizontalHeader()->setAutoFillBackground(true);
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void TAdvStringGrid::AddButton(int ACol, int ARow, int width, int height, const std::string& caption, TAlignment hAlign,
                               TVAlignment vAlign)
{
    if (!InRange(ACol, ARow) || ARow < HeaderRows())
        return;
    // A second call for the same cell replaces its button. Header cells are refused above, as the
    // delegate that draws buttons paints only the rows below the header.
    buttons_[{ACol, ARow}] = TButton{std::max(0, width), std::max(0, height), caption, hAlign, vAlign};
    CellChanged(ACol, ARow);
}

void TAdvStringGrid::RemoveButton(int ACol, int ARow)
{
    if (buttons_.erase({ACol, ARow}))
        CellChanged(ACol, ARow);
}

bool TAdvStringGrid::HasButton(int ACol, int ARow) const
{
    return buttons_.count({ACol, ARow}) != 0;
}

// Gives the place in the grid's own coordinates, the ones MouseToCell takes. A cell out of range,
// hidden or scrolled out of view gives an empty rectangle; one partly in view gives its full size,
// not just the visible part.
TRect TAdvStringGrid::CellRect(int ACol, int ARow) const
{
    if (!InRange(ACol, ARow))
        return {};
    QRect r;
    if (ARow < HeaderRows()) {
        const QHeaderView* header = horizontalHeader();
        if (header->isHidden())
            return {};
        r = QRect(header->sectionViewportPosition(ACol), 0, header->sectionSize(ACol), header->height());
        // Header positions are relative to the header's viewport and have to be moved into the
        // grid's coordinates.
        r.moveTopLeft(header->viewport()->mapTo(this, r.topLeft()));
    } else {
        // The whole pitch of the row and column, the grid line included.
        const int modelRow = ARow - HeaderRows();
        r = QRect(columnViewportPosition(ACol), rowViewportPosition(modelRow), columnWidth(ACol), rowHeight(modelRow));
        if (isRowHidden(modelRow) || !r.intersects(viewport()->rect()))
            return {};
        r.moveTopLeft(viewport()->mapTo(this, r.topLeft()));
    }
    return FromQRect(r);
}

TRect TAdvStringGrid::ButtonRectIn(const TRect& cell, const TButton& button) const
{
    // A button never grows past its cell. One 40 wide centred in a cell 100 wide starts 30 from
    // the left.
    const int w = std::min(button.Width, cell.Width());
    const int h = std::min(button.Height, cell.Height());
    const int x = button.HAlign == taLeftJustify ? cell.Left
        : button.HAlign == taRightJustify        ? cell.Right - w
                                                 : cell.Left + (cell.Width() - w) / 2;
    const int y = button.VAlign == vtaTop ? cell.Top
        : button.VAlign == vtaBottom      ? cell.Bottom - h
                                          : cell.Top + (cell.Height() - h) / 2;
    return Bounds(x, y, w, h);
}

TRect TAdvStringGrid::ButtonRect(int ACol, int ARow) const
{
    const auto button = buttons_.find({ACol, ARow});
    if (button == buttons_.end())
        return {};
    if (!InRange(ACol, ARow) || CellRect(ACol, ARow).Width() <= 0)
        return {};
    // Where the painter puts it: in the cell's painted area, inside the grid lines.
    QRect r = visualRect(model_->index(ARow - HeaderRows(), ACol));
    r.moveTopLeft(viewport()->mapTo(this, r.topLeft()));
    return ButtonRectIn(FromQRect(r), button->second);
}

// X and Y are relative to the grid as a whole, header included. ACol and ARow are written only on
// success, so callers set them to -1 beforehand.
bool TAdvStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    const QPoint p(X, Y);
    // The header is tried first, since a point over it lies outside the viewport and would
    // otherwise be no cell at all.
    if (HeaderRows() && !horizontalHeader()->isHidden() && horizontalHeader()->geometry().contains(p)) {
        const int col = horizontalHeader()->logicalIndexAt(horizontalHeader()->mapFrom(this, p));
        if (col < 0)
            return false;
        ACol = col;
        ARow = 0;
        return true;
    }
    if (!viewport()->geometry().contains(p))
        return false;
    const QModelIndex index = indexAt(viewport()->mapFrom(this, p));
    if (!index.isValid())
        return false;
    ACol = index.column();
    ARow = index.row() + HeaderRows();
    return true;
}

void TAdvStringGrid::RepaintCell(int ACol, int ARow)
{
    if (InRange(ACol, ARow))
        CellChanged(ACol, ARow);
}

void TAdvStringGrid::CellChanged(int ACol, int ARow)
{
    // An open editor shows its cell's text: its cell is told at once.
    if (updateDepth_ == 0 ||
        (state() == QAbstractItemView::EditingState && ARow >= HeaderRows() && currentIndex().column() == ACol &&
         currentIndex().row() == ARow - HeaderRows()))
        model_->CellChanged(ACol, ARow);
    else
        MarkDirty(ACol, ARow, false);
}

void TAdvStringGrid::BeginUpdate()
{
    // Updates nest: only the EndUpdate that matches the outermost BeginUpdate repaints.
    ++updateDepth_;
}

void TAdvStringGrid::EndUpdate()
{
    // An EndUpdate without a BeginUpdate does nothing, so the depth cannot go below zero.
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    // Lets the next update read the clock afresh.
    updateNowRead_ = false;
    RepaintDirty();
}

void TAdvStringGrid::MarkDirty(int ACol, int ARow, bool wholeRow)
{
    // The header keeps one span of its own and is not listed in dirtyRows_, which holds body rows
    // only.
    TDirtySpan& span = ARow < HeaderRows() ? dirtyHeader_ : dirtySpans_[std::size_t(ARow)];
    const int last = wholeRow ? kWholeRow : ACol;
    // First above Last means the span is empty. Listing the row only at that moment puts it in
    // dirtyRows_ once, however many of its cells change.
    if (span.First > span.Last) {
        if (ARow >= HeaderRows())
            dirtyRows_.push_back(ARow);
        span = {wholeRow ? 0 : ACol, last};
        return;
    }
    // The span only widens: changes in columns 2 and 5 give 2 to 5, and those between are
    // repainted with them. kWholeRow has to stay above any real column for the maximum to keep it.
    span.First = std::min(span.First, wholeRow ? 0 : ACol);
    span.Last = std::max(span.Last, last);
}

// Clears only the rows listed, not the whole array, so a small update in a large grid stays cheap.
void TAdvStringGrid::DropDirty()
{
    for (int row : dirtyRows_)
        if (std::size_t(row) < dirtySpans_.size())
            dirtySpans_[std::size_t(row)] = {};
    dirtyRows_.clear();
    dirtyHeader_ = {};
}

void TAdvStringGrid::RepaintDirty()
{
    if (dirtyHeader_.First <= dirtyHeader_.Last) {
        if (dirtyHeader_.Last == kWholeRow)
            Q_EMIT model_->headerDataChanged(Qt::Horizontal, 0, colCount_ - 1);
        else
            Q_EMIT model_->headerDataChanged(Qt::Horizontal, dirtyHeader_.First, dirtyHeader_.Last);
    }
    // A hidden grid is painted in full when it is shown, so its collected changes can be dropped.
    if (dirtyRows_.empty() || !isVisible()) {
        DropDirty();
        return;
    }
    // A merged block paints past its head cell: each changed cell is told as it would have been.
    if (hasSpans_) {
        // Copied and dropped before anything is told, because the signals below may lead to new
        // marks that must not be lost or walked over.
        const std::vector<int> rows = dirtyRows_;
        std::vector<TDirtySpan> spans;
        for (int row : rows)
            spans.push_back(dirtySpans_[std::size_t(row)]);
        DropDirty();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int last = std::min(spans[i].Last, colCount_ - 1);
            for (int c = spans[i].First; c <= last; ++c)
                model_->CellChanged(c, rows[i]);
        }
        return;
    }
    // Each changed row's strip from its first changed column to its last; neighbouring rows with
    // the same span make one rectangle.
    std::sort(dirtyRows_.begin(), dirtyRows_.end());
    const int header = HeaderRows();
    const int viewHeight = viewport()->height();
    const int viewWidth = viewport()->width();
    QRect pending;
    for (int row : dirtyRows_) {
        const TDirtySpan span = dirtySpans_[std::size_t(row)];
        const int modelRow = row - header;
        const int top = rowViewportPosition(modelRow);
        const int height = rowHeight(modelRow);
        // Rows above or below the visible part are skipped, as scrolling to them paints them
        // anyway.
        if (height <= 0 || top + height <= 0 || top >= viewHeight)
            continue;
        int left = 0;
        int right = viewWidth;
        if (span.Last != kWholeRow) {
            const int last = std::min(span.Last, colCount_ - 1);
            left = columnViewportPosition(span.First);
            right = columnViewportPosition(last) + columnWidth(last);
            if (right <= 0 || left >= viewWidth || right <= left)
                continue;
        }
        const QRect strip(left, top, right - left, height);
        // QRect::bottom() is the last pixel inside, hence the + 1. Rows 20 high at 80 and 100 with
        // the same columns end at 99 and begin at 100, so they become one rectangle from 80 to
        // 119.
        if (pending.isValid() && pending.left() == strip.left() && pending.right() == strip.right() &&
            pending.bottom() + 1 == strip.top()) {
            pending.setBottom(strip.bottom());
            continue;
        }
        if (pending.isValid())
            viewport()->update(pending);
        pending = strip;
    }
    if (pending.isValid())
        viewport()->update(pending);
    DropDirty();
}

std::pair<TAlignment, TVAlignment> TAdvStringGrid::CellAlignment(int ACol, int ARow) const
{
    TAlignment h = taLeftJustify;
    TVAlignment v = vtaCenter;
    // The defaults are filled in first, so a handler that changes nothing leaves a valid result.
    // The event gets the row before the column.
    DefaultAlignment(ACol, ARow, h, v);
    if (OnGetAlignment)
        OnGetAlignment(const_cast<TAdvStringGrid*>(this), ARow, ACol, h, v);
    return {h, v};
}

void TAdvStringGrid::CellColors(int ACol, int ARow, TGridDrawState state, TCellBrush& brush, TCellFont& font) const
{
    // A hidden selection paints its cells as any other.
    if (!showSelection_ || selectionColor_ == clNone)
        state &= ~gdSelected;
    // With the selected flag already taken off, neither the defaults nor the handler can tell that
    // a hidden selection is there.
    DefaultCellColors(ACol, ARow, state, brush, font);
    if (OnGetCellColor)
        OnGetCellColor(const_cast<TAdvStringGrid*>(this), ARow, ACol, state, brush, font);
}

void TAdvStringGrid::DefaultAlignment(int, int, TAlignment& hAlign, TVAlignment& vAlign) const
{
    hAlign = taLeftJustify;
    vAlign = vtaCenter;
}

void TAdvStringGrid::DefaultCellColors(int, int ARow, TGridDrawState state, TCellBrush& brush, TCellFont& font) const
{
    // Fixed wins over selected, so a selected cell in a fixed row or column keeps the fixed
    // colours. Fixed columns are known here only through the flag the caller sets.
    if (ARow < fixedRows_ || ARow >= rowCount_ - fixedFooters_ || (state & gdFixed)) {
        brush.Color = fixedColor_;
        font.Color = clBtnText;
    } else if (state & gdSelected) {
        brush.Color = selectionColor_;
        font.Color = clHighlightText;
    } else {
        brush.Color = color_;
        font.Color = clWindowText;
    }
}

// Takes viewport coordinates, unlike MouseToCell, because indexAt and visualRect both work in
// them.
bool TAdvStringGrid::ButtonAt(const QPoint& pos, int& ACol, int& ARow) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return false;
    const int col = index.column();
    const int row = index.row() + HeaderRows();
    const auto button = buttons_.find({col, row});
    if (button == buttons_.end())
        return false;
    const TRect rect = ButtonRectIn(FromQRect(visualRect(index)), button->second);
    if (!rect.Contains({pos.x(), pos.y()}))
        return false;
    ACol = col;
    ARow = row;
    return true;
}

void TAdvStringGrid::SetFixedFooters(int count)
{
    // Not held to the number of rows: a count as large as the grid makes every row a footer.
    fixedFooters_ = std::max(count, 0);
    viewport()->update();
}

bool TAdvStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && OnGridHint && watched == horizontalHeader()->viewport()) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int col = horizontalHeader()->logicalIndexAt(help->pos());
        std::string hint;
        // With no section under the pointer the hint stays empty, and ShowCellHint then hides a
        // tip left from another cell.
        if (col >= 0 && HeaderRows() > 0)
            OnGridHint(this, 0, col, hint);
        ShowCellHint(help->globalPos(), hint, horizontalHeader()->viewport());
        // Reports the event as dealt with, so the header does not look for a tip of its own.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TAdvStringGrid::ShowCellHint(const QPoint& globalPos, const std::string& hint, QWidget* over)
{
    if (hint.empty()) {
        QToolTip::hideText();
        return;
    }
    // The tip's ground is the application's tip palette, set for this grid's hint.
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, plat::ToQColor(hintColor_));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
    QToolTip::showText(globalPos, QString::fromStdString(hint), over);
}

bool TAdvStringGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && OnGridHint) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The event's position is the viewport's, while MouseToCell counts from the grid's corner.
        const QPoint p = viewport()->mapTo(this, help->pos());
        int col = -1;
        int row = -1;
        std::string hint;
        if (MouseToCell(p.x(), p.y(), col, row))
            OnGridHint(this, row, col, hint);
        ShowCellHint(help->globalPos(), hint, viewport());
        return true;
    }
    // Only passed on to the handler, not consumed: the view still gets the event.
    if (event->type() == QEvent::Leave && OnMouseLeave)
        OnMouseLeave(this);
    return QTableView::viewportEvent(event);
}

void TAdvStringGrid::mousePressEvent(QMouseEvent* event)
{
    int col = -1;
    int row = -1;
    if (OnMouseDown) {
        const QPoint p = viewport()->mapTo(this, event->position().toPoint());
        const TMouseButton button = event->button() == Qt::RightButton ? mbRight
            : event->button() == Qt::MiddleButton                      ? mbMiddle
                                                                       : mbLeft;
        // Runs before the button and check box tests, so those see any change the handler makes to
        // the cells.
        OnMouseDown(this, button, p.x(), p.y());
    }
    if (event->button() == Qt::LeftButton && ButtonAt(event->position().toPoint(), col, row)) {
        // Only remembers the button and draws it sunken; the click itself is decided on release.
        pressedButton_ = {col, row};
        CellChanged(col, row);
    } else if (event->button() == Qt::LeftButton && CheckBoxAt(event->position().toPoint(), col, row)) {
        // A check box flips on the press, without waiting for the release: a clear box has 0,
        // which makes the new state true.
        SetCheckBoxState(col, row, CellAt(col, row).Check == 0);
    }
    QTableView::mousePressEvent(event);
}

void TAdvStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Kept in a local because the member is reset below, before the comparison at the end needs
    // it.
    const auto pressed = pressedButton_;
    int col = -1;
    int row = -1;
    // Tested before the base class handles the release, since that can emit a click whose handler
    // changes the cells or buttons.
    const bool onButton = ButtonAt(event->position().toPoint(), col, row);
    if (pressed.first >= 0) {
        pressedButton_ = {-1, -1};
        CellChanged(pressed.first, pressed.second);
    }
    QTableView::mouseReleaseEvent(event);
    // The order on release is the view's cell click, then OnMouseUp, then OnButtonClick.
    if (OnMouseUp) {
        const QPoint p = viewport()->mapTo(this, event->position().toPoint());
        OnMouseUp(this, p.x(), p.y());
    }
    // A click is a press and a release on the same button.
    if (event->button() == Qt::LeftButton && onButton && pressed == std::make_pair(col, row) && OnButtonClick)
        OnButtonClick(this, col, row);
}

void TAdvStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click on a button is another click, not a double click of the cell.
    int col = -1;
    int row = -1;
    if (event->button() == Qt::LeftButton && ButtonAt(event->position().toPoint(), col, row)) {
        // Taken as a fresh press, so the release that follows raises OnButtonClick again.
        // Returning here keeps the view from reporting a double click or opening an editor.
        pressedButton_ = {col, row};
        CellChanged(col, row);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TAdvStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    if (OnMouseMove) {
        const QPoint p = viewport()->mapTo(this, event->position().toPoint());
        OnMouseMove(this, p.x(), p.y());
    }
}

// ---------------------------------------------------------------------------------------------
// TAdvColumnGrid

TAdvColumnGrid::TAdvColumnGrid(TComponent* owner, QWidget* parent) : TAdvStringGrid(owner, parent)
{
    // While the base constructor runs, its call of ColCountChanged cannot reach this class, so the
    // columns of the default grid are set up here.
    ColCountChanged();
}

void TAdvColumnGrid::ColCountChanged()
{
    // Read before the resize, so that only added columns are filled in: going from 5 to 8 touches
    // items 5, 6 and 7 and leaves the settings of the others.
    const int old = ColumnCount();
    columns_.resize(std::size_t(ColCount()));
    for (int c = old; c < ColCount(); ++c)
        columns_[std::size_t(c)].Width = ColWidths(c);
}

const TGridColumnItem& TAdvColumnGrid::Columns(int ACol) const
{
    // One shared default item answers for columns out of range, so the returned reference is valid
    // for any number.
    static const TGridColumnItem none;
    return ACol >= 0 && ACol < ColumnCount() ? columns_[std::size_t(ACol)] : none;
}

void TAdvColumnGrid::SetColumn(int ACol, const TGridColumnItem& item)
{
    if (ACol < 0 || ACol >= ColumnCount())
        return;
    columns_[std::size_t(ACol)] = item;
    // The item's width and header text are copied into the grid here. Its alignments and colours
    // are read from the item whenever a cell is painted.
    SetColWidths(ACol, item.Width);
    if (HeaderRows())
        SetCells(ACol, 0, item.Header);
    viewport()->update();
}

void TAdvColumnGrid::DefaultAlignment(int ACol, int ARow, TAlignment& hAlign, TVAlignment& vAlign) const
{
    TAdvStringGrid::DefaultAlignment(ACol, ARow, hAlign, vAlign);
    // A column's alignment applies below the fixed rows only; the base class's choice stands for
    // the fixed rows. An OnGetAlignment handler still has the last word.
    if (ACol >= 0 && ACol < ColumnCount() && ARow >= FixedRows()) {
        hAlign = columns_[std::size_t(ACol)].Alignment;
        vAlign = columns_[std::size_t(ACol)].VAlignment;
    }
}

void TAdvColumnGrid::DefaultCellColors(int ACol, int ARow, TGridDrawState state, TCellBrush& brush,
                                       TCellFont& font) const
{
    TAdvStringGrid::DefaultCellColors(ACol, ARow, state, brush, font);
    // Fixed rows, footers and selected cells keep the colours the base class chose, so a column's
    // own colour does not hide the selection.
    if (ACol >= 0 && ACol < ColumnCount() && ARow >= FixedRows() && ARow < RowCount() - FixedFooters() &&
        !(state & gdSelected)) {
        brush.Color = columns_[std::size_t(ACol)].Color;
        font.Color = columns_[std::size_t(ACol)].FontColor;
    }
}

// ---------------------------------------------------------------------------------------------
// Resize and wheel events, cell margin, fixed-row height, selection and in-place editing

int TAdvStringGrid::ClientHeight() const
{
    // The height inside the frame, with the header and any horizontal scroll bar still counted in
    // it.
    return contentsRect().height();
}

void TAdvStringGrid::SetCellMargin(int margin)
{
    cellMargin_ = std::max(0, margin);
    viewport()->update();
}

void TAdvStringGrid::SetFixedRowHeight(int height)
{
    height = std::max(1, height);
    // Gives every fixed row the same height, the header row included, and leaves the other rows
    // alone.
    for (int r = 0; r < fixedRows_ && r < rowCount_; ++r)
        rowHeights_[std::size_t(r)] = height;
    ApplySizes();
}

int TAdvStringGrid::Row() const
{
    const QModelIndex current = currentIndex();
    // Answers in grid rows, or -1 when there is no current cell.
    return current.isValid() ? current.row() + HeaderRows() : -1;
}

void TAdvStringGrid::SetRow(int ARow)
{
    if (ARow < HeaderRows() || ARow >= rowCount_ || colCount_ == 0)
        return;
    // Keeps the current column so that moving by rows does not jump sideways; without a current
    // cell it starts in column 0.
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(model_->index(ARow - HeaderRows(), col));
}

TGridRect TAdvStringGrid::Selection() const
{
    const QModelIndexList indexes = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (indexes.isEmpty()) {
        // With nothing selected, the current cell alone is the answer, and four times -1 when
        // there is none either.
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return {-1, -1, -1, -1};
        const int row = current.row() + HeaderRows();
        return {current.column(), row, current.column(), row};
    }
    // Starts inside out, so the first index sets all four edges. Cells selected apart from each
    // other give the block that encloses them, including cells not selected.
    TGridRect block{colCount_, rowCount_, -1, -1};
    for (const QModelIndex& index : indexes) {
        const int row = index.row() + HeaderRows();
        block.Left = std::min(block.Left, index.column());
        block.Right = std::max(block.Right, index.column());
        block.Top = std::min(block.Top, row);
        block.Bottom = std::max(block.Bottom, row);
    }
    return block;
}

void TAdvStringGrid::SetSelection(const TGridRect& block)
{
    // The block is cut to the body of the grid; if nothing is left, the selection stays as it was.
    const int left = std::max(block.Left, 0);
    const int right = std::min(block.Right, colCount_ - 1);
    const int top = std::max(block.Top, HeaderRows());
    const int bottom = std::min(block.Bottom, rowCount_ - 1);
    if (!selectionModel() || left > right || top > bottom)
        return;
    const QModelIndex first = model_->index(top - HeaderRows(), left);
    const QItemSelection range(first, model_->index(bottom - HeaderRows(), right));
    // The current cell moves without touching the selection, and the block is then selected
    // through the selection model itself. The view's single-selection mode limits only what the
    // user picks, so a block of many cells works here.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    viewport()->update();
}

void TAdvStringGrid::SetSelectionColor(TColor color)
{
    selectionColor_ = color;
    viewport()->update();
}

void TAdvStringGrid::SetShowSelection(bool on)
{
    showSelection_ = on;
    viewport()->update();
}

void TAdvStringGrid::SetColumnReadOnly(int ACol, bool readOnly)
{
    if (ACol < 0 || ACol >= colCount_)
        return;
    if (readOnly) {
        editableColumns_.erase(ACol);
        return;
    }
    // The map lists the columns opened for editing.
    editableColumns_[ACol] = true;
    // The triggers are set for the whole view and are not taken back when a column is closed
    // again; the model's flags are what keep the other columns from being edited.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
}

bool TAdvStringGrid::EditCell(int ACol, int ARow)
{
    // Refuses the same cells as the model's flags do, so the view is not asked to open an editor
    // the model would deny.
    if (!InRange(ACol, ARow) || ARow < fixedRows_ || ColumnReadOnly(ACol))
        return false;
    const QModelIndex index = model_->index(ARow - HeaderRows(), ACol);
    setCurrentIndex(index);
    edit(index);
    return true;
}

bool TAdvStringGrid::event(QEvent* event)
{
    // The grid's own resize: resizeEvent sees only the viewport's (a scroll bar coming or going).
    const bool done = QTableView::event(event);
    // Called after the base class has handled the resize, so the handler reads the new sizes.
    if (event->type() == QEvent::Resize && OnResize)
        OnResize(this);
    return done;
}

void TAdvStringGrid::wheelEvent(QWheelEvent* event)
{
    // The handler sees the wheel first and may claim it by setting this; the view then does not
    // scroll.
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, event->angleDelta().y(), handled);
    if (handled)
        event->accept();
    else
        QTableView::wheelEvent(event);
}
