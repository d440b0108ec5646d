/*
 * Adapts QComboBox to a list with per-item objects, optional owner drawing and events that follow
 * the user's actions alone. Qt's activated and textEdited signals lead to UserActivated and
 * UserEdited, which call the handlers; methods that change items or selection raise
 * settingFromCode_ meanwhile to keep those two quiet. SetStyle decides whether a line edit exists,
 * so code that touches lineEdit() first checks isEditable(). Owner-drawn painting meets in
 * DrawItem, reached from the delegate for list rows and from paintEvent for the closed field.
 */
#include "platform/ui/combobox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QStylePainter>

// Paints the drop-down list's items of an owner-drawn combo box through its DrawItem.
class TComboItemDelegate : public QStyledItemDelegate {
public:
    explicit TComboItemDelegate(TComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        unsigned state = 0;
        if (option.state & QStyle::State_Selected)
            state |= odSelected;
        if (option.state & QStyle::State_HasFocus)
            state |= odFocused;
        if (!(option.state & QStyle::State_Enabled))
            state |= odDisabled;
        // A handler may change the pen, font or clipping; restoring keeps that from reaching the
        // next row.
        painter->save();
        combo_->DrawItem(*painter, index.row(), option.rect, state);
        painter->restore();
    }

private:
    TComboBox* combo_;
};

TComboBox::TComboBox(TComponent* owner, QWidget* parent) : TWinControlOf<QComboBox>(owner, parent)
{
    // Enter in the edit box keeps the typed text as it is: it adds no item to the list and
    // selects none, so no select or change event follows it.
    setInsertPolicy(QComboBox::NoInsert);
    // Qt starts a combo box without an edit, so this call builds the one that the default style_
    // already implies.
    SetStyle(csDropDown);
    QObject::connect(this, &QComboBox::activated, this, [this](int index) { UserActivated(index); });
}

TComboBox::~TComboBox() = default;

void TComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    const bool editable = style == csDropDown || style == csSimple;
    // Turning editable on creates a new line edit, so its text, typing connection, length limit
    // and completer are set up again. Going between csDropDown and csSimple keeps the existing
    // edit.
    if (editable != isEditable()) {
        const QString keep = currentText();
        setEditable(editable);
        if (editable) {
            lineEdit()->setText(keep);
            QObject::connect(lineEdit(), &QLineEdit::textEdited, this,
                             [this](const QString& text) { UserEdited(text); });
            SetMaxLength(maxLength_);
            SetAutoComplete(autoComplete_);
        }
    }
    const bool ownerDraw = style == csOwnerDrawFixed || style == csOwnerDrawVariable;
    if (ownerDraw)
        setItemDelegate(new TComboItemDelegate(this));
    else if (dynamic_cast<TComboItemDelegate*>(itemDelegate()))
        setItemDelegate(new QStyledItemDelegate(this));
    update();
}

int TComboBox::AddItem(const std::string& text, void* object)
{
    InsertItem(count(), text, object);
    return count() - 1;
}

void TComboBox::InsertItem(int index, const std::string& text, void* object)
{
    settingFromCode_ = true;
    // Qt makes the first item put into an empty list current, moving the index from -1 to 0 and
    // copying the item's text into the edit. The old text and index are noted here to undo that.
    const QString keep = isEditable() ? lineEdit()->text() : QString();
    const int selected = currentIndex();
    insertItem(index, QString::fromStdString(text), QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    // The class library's list leaves the selection (and an edit's text) alone on insertion.
    if (selected < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
    if (isEditable())
        lineEdit()->setText(keep);
    settingFromCode_ = false;
}

void TComboBox::DeleteItem(int index)
{
    if (index < 0 || index >= count())
        return;
    settingFromCode_ = true;
    // Tested before the removal, because afterwards the index names another item. Qt would move
    // the selection to a neighbour; here it ends up empty.
    const bool wasSelected = currentIndex() == index;
    removeItem(index);
    if (wasSelected)
        setCurrentIndex(-1);
    settingFromCode_ = false;
}

void TComboBox::Clear()
{
    settingFromCode_ = true;
    clear();
    if (isEditable())
        lineEdit()->clear();
    settingFromCode_ = false;
}

// Leaves nothing selected, even if the text selected before is among the new ones.
void TComboBox::SetItems(const std::vector<std::string>& texts)
{
    Clear();
    for (const std::string& text : texts)
        AddItem(text);
}

std::string TComboBox::ItemText(int index) const
{
    return index >= 0 && index < count() ? itemText(index).toStdString() : std::string();
}

void* TComboBox::ItemObject(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    // Turns the integer kept in the item's user data back into the pointer. Null can mean an item
    // without an object as well as an index out of range.
    return reinterpret_cast<void*>(itemData(index).value<quintptr>());
}

void TComboBox::SetItemObject(int index, void* object)
{
    if (index >= 0 && index < count())
        setItemData(index, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

// Compares whole texts with case; the first of several equal items wins, and -1 means none.
int TComboBox::IndexOf(const std::string& text) const
{
    const QString wanted = QString::fromStdString(text);
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == wanted)
            return i;
    return -1;
}

// Searching for nullptr finds the first item that carries no object.
int TComboBox::IndexOfObject(const void* object) const
{
    for (int i = 0; i < count(); ++i)
        if (ItemObject(i) == object)
            return i;
    return -1;
}

void TComboBox::SetItemIndex(int index)
{
    settingFromCode_ = true;
    // With 3 items, 2 selects the last one, while 3 or -5 clears the selection.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    settingFromCode_ = false;
}

std::string TComboBox::Text() const
{
    return currentText().toStdString();
}

void TComboBox::SetText(const std::string& text)
{
    settingFromCode_ = true;
    const QString value = QString::fromStdString(text);
    if (isEditable()) {
        const int index = findText(value, Qt::MatchExactly);
        // Must come before setText: changing the index rewrites the edit with the item's text, or
        // empties it for -1. The search uses the text as given, so with upperCase_ on, "abc" looks
        // for "abc" but shows "ABC".
        setCurrentIndex(index);
        lineEdit()->setText(upperCase_ ? value.toUpper() : value);
    } else {
        setCurrentIndex(findText(value, Qt::MatchExactly));
    }
    settingFromCode_ = false;
}

void TComboBox::SetMaxLength(int length)
{
    // The limit is remembered even without an edit, so that SetStyle can apply it to a later one.
    // Zero or less becomes 0, which maps to QLineEdit's default of 32767.
    maxLength_ = length < 0 ? 0 : length;
    if (isEditable())
        lineEdit()->setMaxLength(maxLength_ == 0 ? 32767 : maxLength_);
}

// Text already in the edit keeps its case until the next typing or SetText.
void TComboBox::SetUpperCase(bool on)
{
    upperCase_ = on;
}

void TComboBox::SetAutoComplete(bool on)
{
    autoComplete_ = on;
    if (isEditable())
        setCompleter(on ? new QCompleter(model(), this) : nullptr);
}

void TComboBox::DrawItem(QPainter& canvas, int index, const QRect& rect, unsigned state)
{
    if (OnDrawItem) {
        OnDrawItem(this, canvas, index, rect, state);
        return;
    }
    const QPalette& pal = palette();
    const bool selected = (state & odSelected) != 0;
    canvas.fillRect(rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
    canvas.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    canvas.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    QString::fromStdString(ItemText(index)));
}

void TComboBox::showPopup()
{
    droppedDown_ = true;
    TWinControlOf<QComboBox>::showPopup();
}

void TComboBox::hidePopup()
{
    // DroppedDown() still answers true while Qt closes the list.
    TWinControlOf<QComboBox>::hidePopup();
    droppedDown_ = false;
}

void TComboBox::paintEvent(QPaintEvent* event)
{
    if (style_ != csOwnerDrawFixed && style_ != csOwnerDrawVariable) {
        TWinControlOf<QComboBox>::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Qt draws just the frame and arrow; DrawItem fills in the content below.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The closed field has no row state, so it is built from the widget's: with focus and enabled
    // it is 8 | 1 | 2 = 11.
    unsigned state = odComboBoxEdit;
    if (hasFocus())
        state |= odSelected | odFocused;
    if (!isEnabled())
        state |= odDisabled;
    DrawItem(painter, currentIndex(), field, state);
}

// Qt reports a pick even when the same item is chosen again, so both handlers can run without a
// change of index.
void TComboBox::UserActivated(int index)
{
    if (settingFromCode_ || index < 0)
        return;
    if (OnSelect)
        OnSelect(this);
    if (OnChange)
        OnChange(this);
}

void TComboBox::UserEdited(const QString& text)
{
    if (settingFromCode_)
        return;
    if (upperCase_) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end. Typing b between A and C gives "AbC" with the
            // cursor at 2; the text becomes "ABC" and the cursor returns to 2.
            const int position = lineEdit()->cursorPosition();
            lineEdit()->setText(upper);
            lineEdit()->setCursorPosition(position);
        }
    }
    if (OnChange)
        OnChange(this);
}
