/*
 * Builds a strip of flat tool buttons in bars, and a control bar that holds such bars in rows. A
 * button setter that can change its size or picture goes through UpdateLook, which reads the bar's
 * images and caption setting and then calls Arrange to place the buttons and resize the bar. The
 * bar's own button list drives that layout, and childEvent keeps it free of departed children. The
 * control bar instead works from its direct Qt children, and its height changes only through
 * AdjustHeight.
 */
#include "modules/commandstrip/bandbars.h"

#include "components/menus/menuimagelist.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QMenu>

#include <algorithm>

TToolButton::TToolButton(TComponent* owner) : QToolButton(dynamic_cast<QWidget*>(owner)), TComponent(owner)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

TToolButton::~TToolButton()
{
    BeforeDestruction();
}

std::string TToolButton::Caption() const
{
    return text().toStdString();
}

void TToolButton::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
    UpdateLook();
}

std::string TToolButton::Hint() const
{
    return toolTip().toStdString();
}

void TToolButton::SetHint(const std::string& hint)
{
    setToolTip(QString::fromStdString(hint));
}

void TToolButton::SetImageIndex(int index)
{
    imageIndex_ = index;
    UpdateLook();
}

void TToolButton::SetCheckStyle(bool grouped)
{
    setCheckable(true);
    // Qt applies auto-exclusion among checkable siblings with the same parent, so a group cannot
    // span two bars.
    setAutoExclusive(grouped);
}

void TToolButton::SetDown(bool down)
{
    if (autoExclusive() && !down) {
        // A grouped button released by itself: leave the group without a pressed button.
        setAutoExclusive(false);
        // Qt refuses to uncheck the pressed button of an exclusive group, so this call would do
        // nothing with exclusion still on.
        setChecked(false);
        setAutoExclusive(true);
        return;
    }
    setChecked(down);
}

void TToolButton::SetVisible(bool visible)
{
    setVisible(visible);
    if (TToolBar* bar = Bar())
        bar->Arrange();
}

void TToolButton::SetDropDownMenu(QMenu* menu)
{
    setMenu(menu);
    setPopupMode(menu ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
}

TToolBar* TToolButton::Bar() const
{
    return dynamic_cast<TToolBar*>(parentWidget());
}

// An index outside the image list counts as no picture: with 5 images, 4 is the last usable index.
// A button without a picture shows its text even when the bar hides captions, as it would
// otherwise be blank.
void TToolButton::UpdateLook()
{
    TToolBar* bar = Bar();
    TMenuImageList* images = bar ? bar->Images() : nullptr;
    const bool picture = images && imageIndex_ >= 0 && imageIndex_ < images->Count();
    setIcon(picture ? images->Icon(imageIndex_) : QIcon());
    setIconSize(QSize(16, 16));
    const bool captions = !bar || bar->ShowCaptions() || !picture;
    setToolButtonStyle(captions ? (picture ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly)
                                : Qt::ToolButtonIconOnly);
    if (bar)
        bar->Arrange();
}

void TToolButton::enterEvent(QEnterEvent* event)
{
    if (TToolBar* bar = Bar(); bar && bar->OnButtonEnter)
        bar->OnButtonEnter(this);
    if (OnMouseEnter)
        OnMouseEnter(this);
    QToolButton::enterEvent(event);
}

TToolBar::TToolBar(TComponent* owner) : QWidget(dynamic_cast<QWidget*>(owner)), TComponent(owner) { }

TToolBar::~TToolBar()
{
    // The buttons go while the bar is whole: each one's leaving reaches childEvent, which keeps
    // the bar's list of them.
    DestroyComponents();
}

std::string TToolBar::Caption() const
{
    return windowTitle().toStdString();
}

void TToolBar::SetCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

void TToolBar::SetButtonHeight(int height)
{
    buttonHeight_ = height;
    Arrange();
}

void TToolBar::SetButtonWidth(int width)
{
    buttonWidth_ = width;
    Arrange();
}

void TToolBar::SetShowCaptions(bool on)
{
    showCaptions_ = on;
    for (TToolButton* button : buttons_)
        button->UpdateLook();
    // UpdateLook already arranges for each button; this call also covers a bar that has none.
    Arrange();
}

void TToolBar::SetImages(TMenuImageList* images)
{
    images_ = images;
    for (TToolButton* button : buttons_)
        button->UpdateLook();
    Arrange();
}

void TToolBar::SetVisible(bool visible)
{
    setVisible(visible);
}

TToolButton* TToolBar::Buttons(int index) const
{
    if (index < 0 || index >= ButtonCount())
        return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

// Null and buttons already listed are ignored. The button joins the list before UpdateLook so that
// the Arrange it triggers includes it. show() is needed because Qt hides a widget that changes
// parent; it also reveals a button hidden earlier.
void TToolBar::AddButton(TToolButton* button)
{
    if (!button || std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end())
        return;
    button->setParent(this);
    buttons_.push_back(button);
    button->UpdateLook();
    button->show();
    Arrange();
}

void TToolBar::DeleteButton(TToolButton* button)
{
    const auto it = std::find(buttons_.begin(), buttons_.end(), button);
    if (it == buttons_.end())
        return;
    // Leaves the list before Free, so the Arrange below cannot reach a freed button.
    buttons_.erase(it);
    button->hide();
    button->Free();
    Arrange();
}

// With the default width 23, a picture button, a hidden one and a caption button whose hint is 40
// wide give x 0 to 23, nothing, then 23 to 63, and a bar 63 wide. A captioned button is at least
// 23 / 2 = 11 wide.
void TToolBar::Arrange()
{
    int x = 0;
    for (TToolButton* button : buttons_) {
        if (button->isHidden())
            continue;
        const QSize hint = button->sizeHint();
        const bool textShown = button->toolButtonStyle() != Qt::ToolButtonIconOnly && !button->text().isEmpty();
        // Captions make a button as wide as its text; picture buttons keep the bar's width.
        const int width = textShown ? std::max(hint.width(), buttonWidth_ / 2) : buttonWidth_;
        button->setGeometry(x, 0, width, buttonHeight_);
        x += width;
    }
    resize(std::max(x, 1), buttonHeight_);
    updateGeometry();
}

// Sums the widths set by the last Arrange, so it is current only after that has run.
int TToolBar::ButtonsWidth() const
{
    int width = 0;
    for (TToolButton* button : buttons_)
        if (!button->isHidden())
            width += button->width();
    return width;
}

QSize TToolBar::sizeHint() const
{
    return {std::max(ButtonsWidth(), 1), buttonHeight_};
}

// Also runs while a child is being destroyed, when it may be no more than a QObject, so entries
// are matched by address and not by casting the child. The remaining buttons keep their places
// until the next Arrange.
void TToolBar::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->removed())
        for (auto it = buttons_.begin(); it != buttons_.end();)
            it = static_cast<QObject*>(*it) == event->child() ? buttons_.erase(it) : it + 1;
}

TControlBar::TControlBar(TComponent* owner) : QWidget(dynamic_cast<QWidget*>(owner)), TComponent(owner) { }

TControlBar::~TControlBar() = default;

int TControlBar::ControlCount() const
{
    return static_cast<int>(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size());
}

QWidget* TControlBar::Controls(int index) const
{
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (index < 0 || index >= children.size())
        return nullptr;
    return children[index];
}

QWidget* TControlBar::FindControl(const std::string& name) const
{
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (ControlName(child) == name)
            return child;
    return nullptr;
}

void TControlBar::Dock(QWidget* control, const QRect& rect)
{
    if (!control)
        return;
    if (control->parentWidget() != this)
        control->setParent(this);
    // A bar keeps its own height inside its row; the row is RowSize high.
    control->setGeometry(rect.left(), rect.top(), rect.width(), control->height());
    AdjustHeight();
}

void TControlBar::AdjustHeight()
{
    int bottom = 0;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            bottom = std::max(bottom, child->y() + child->height());
    // Rounds up: with rows of 27, a bottom of 27 gives 1 row and 28 gives 2, so 54 pixels. An
    // empty bar keeps one row. The row size must not be zero.
    const int rows = std::max(1, (bottom + rowSize_ - 1) / rowSize_);
    // Setting the height can raise a resize and so OnResize; this test ends the cycle if that
    // handler calls AdjustHeight again.
    if (height() != rows * rowSize_)
        setFixedHeight(rows * rowSize_);
}

void TControlBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (popupMenu_)
        popupMenu_->exec(event->globalPos());
}

void TControlBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize();
}

std::string ControlCaption(const QWidget* control)
{
    return control ? control->windowTitle().toStdString() : std::string();
}

// The component name wins over the Qt object name, which serves plain widgets and unnamed
// components. Null gives an empty string.
std::string ControlName(const QWidget* control)
{
    if (const auto* component = dynamic_cast<const TComponent*>(control); component && !component->Name().empty())
        return component->Name();
    return control ? control->objectName().toStdString() : std::string();
}
