#include "host/shapes/captionregion.h"

#include "host/shapes/captionpaint.h"
#include "host/shapes/formmessages.h"
#include "host/shapes/regionmetrics.h"

#include "platform/core/clock.h"
#include "platform/ui/form.h"
#include "platform/ui/vkeys.h"

#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

// ---- helpers ----

bool ClickDefaultMenuItem(QMenu* menu)
{
    if (!menu)
        return false;
    QAction* action = menu->defaultAction();
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

bool MenuIsShortCut(QMenu* menu, WORD key, TShiftState shift)
{
    if (!menu || !key)
        return false;
    const TShortCut wanted = ShortCut(key, shift);
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        if (QMenu* sub = action->menu()) {
            if (MenuIsShortCut(sub, key, shift))
                return true;
            continue;
        }
        const QKeySequence seq = action->shortcut();
        if (seq.isEmpty())
            continue;
        const QKeyCombination combination = seq[0];
        const auto modifiers = static_cast<unsigned>(combination.keyboardModifiers().toInt());
        const WORD vk = plat::VirtualKeyFromQt(static_cast<int>(combination.key()), modifiers);
        if (vk && ShortCut(vk, plat::ShiftStateFromQt(modifiers)) == wanted) {
            if (!action->isEnabled())
                return false;
            action->trigger();
            return true;
        }
    }
    return false;
}

bool PressIsNew(std::uint32_t last)
{
    if (last == 0)
        return true;
    const std::int64_t elapsed = std::int64_t{GetTickCount()} - std::int64_t{last};
    return elapsed > std::int64_t{QApplication::doubleClickInterval()};
}

// ---- TSysMenuPicture ----

TSysMenuPicture::TSysMenuPicture(TCaptionRegion* owner) : owner_(owner)
{
    if (!owner)
        throw EOwnerNotAssigned("TSysMenuPicture must have a owner");
}

void TSysMenuPicture::Assign(const TSysMenuPicture& source)
{
    glyph_ = source.glyph_.copy();
    left_ = source.left_;
    top_ = source.top_;
    transparent_ = source.transparent_;
    visible_ = source.visible_;
    height_ = source.height_;
    width_ = source.width_;
}

void TSysMenuPicture::SetGlyph(const QImage& glyph)
{
    glyph_ = glyph.copy();
    Redraw();
}

void TSysMenuPicture::SetLeft(int left)
{
    if (left == left_)
        return;
    left_ = left;
    Redraw();
}

void TSysMenuPicture::SetTop(int top)
{
    if (top == top_)
        return;
    top_ = top;
    Redraw();
}

void TSysMenuPicture::SetTransparent(bool on)
{
    transparent_ = on;
    Redraw();
}

void TSysMenuPicture::SetVisible(bool on)
{
    visible_ = on;
    // Hidden, the picture's place is painted anew as well.
    if (owner_)
        owner_->InvalidateForm();
}

void TSysMenuPicture::SetWidth(int width)
{
    width_ = width;
    if (glyph_.isNull())
        Redraw();
}

void TSysMenuPicture::SetHeight(int height)
{
    height_ = height;
    if (glyph_.isNull())
        Redraw();
}

int TSysMenuPicture::RealWidth() const
{
    if (!glyph_.isNull())
        return glyph_.width();
    return width_ > 0 ? width_ : RegionSystemMetric(SM_CXSMICON);
}

int TSysMenuPicture::RealHeight() const
{
    if (!glyph_.isNull())
        return glyph_.height();
    return height_ > 0 ? height_ : RegionSystemMetric(SM_CYSMICON);
}

void TSysMenuPicture::Redraw() const
{
    if (visible_ && owner_)
        owner_->InvalidateForm();
}

void TSysMenuPicture::Draw(QPainter& painter) const
{
    if (!visible_)
        return;
    if (!glyph_.isNull())
        painter.drawImage(QPoint(left_, top_), GlyphForDrawing(glyph_, transparent_));
    else
        painter.drawPixmap(QPoint(left_, top_), ProgramIcon(RealWidth(), RealHeight()));
}

// ---- TCaptionLabel(s) ----

TCaptionLabel::TCaptionLabel(TCaptionLabels* collection) : collection_(collection) { }

void TCaptionLabel::Assign(const TCaptionLabel& source)
{
    inactiveColor_ = source.inactiveColor_;
    activeColor_ = source.activeColor_;
    text_ = source.text_;
    font_ = source.font_;
    left_ = source.left_;
    top_ = source.top_;
    angle_ = source.angle_;
    visible_ = source.visible_;
    Changed();
}

void TCaptionLabel::Changed()
{
    if (collection_)
        collection_->Update();
}

void TCaptionLabel::SetInactiveColor(TColor color)
{
    if (color == inactiveColor_)
        return;
    inactiveColor_ = color;
    Changed();
}

void TCaptionLabel::SetActiveColor(TColor color)
{
    if (color == activeColor_)
        return;
    activeColor_ = color;
    Changed();
}

void TCaptionLabel::SetText(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    Changed();
}

void TCaptionLabel::SetFont(const QFont& font)
{
    font_ = font;
    Changed();
}

void TCaptionLabel::SetLeft(int left)
{
    if (left == left_)
        return;
    left_ = left;
    Changed();
}

void TCaptionLabel::SetTop(int top)
{
    if (top == top_)
        return;
    top_ = top;
    Changed();
}

void TCaptionLabel::SetAngle(int angle)
{
    if (angle == angle_)
        return;
    angle_ = angle;
    Changed();
}

void TCaptionLabel::SetVisible(bool on)
{
    if (on == visible_)
        return;
    visible_ = on;
    Changed();
}

std::string TCaptionLabel::DisplayName() const
{
    return text_.empty() ? "TCaptionLabel" : text_;
}

void TCaptionLabel::Draw(QPainter& painter, bool active) const
{
    QFont font = font_;
    font.setWeight(font_.bold() ? QFont::Bold : QFont::Normal);
    DrawTurnedText(painter, QPoint(left_, top_), QString::fromStdString(text_), font, angle_,
                   active ? activeColor_ : inactiveColor_);
}

TCaptionLabel* TCaptionLabels::Add()
{
    items_.push_back(std::make_unique<TCaptionLabel>(this));
    Update();
    return items_.back().get();
}

TCaptionLabel* TCaptionLabels::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

void TCaptionLabels::SetItem(int index, const TCaptionLabel& value)
{
    if (TCaptionLabel* item = GetItem(index))
        item->Assign(value);
}

void TCaptionLabels::Assign(const TCaptionLabels& source)
{
    if (&source == this)
        return;
    items_.clear();
    for (const auto& item : source.items_)
        Add()->Assign(*item);
    Update();
}

void TCaptionLabels::Clear()
{
    items_.clear();
    Update();
}

void TCaptionLabels::Draw(QPainter& painter, bool active) const
{
    for (const auto& item : items_)
        if (item->Visible())
            item->Draw(painter, active);
}

void TCaptionLabels::Update() const
{
    if (owner_)
        owner_->InvalidateForm();
}

// ---- TCaptionRegion ----

TCaptionRegion::TCaptionRegion(TComponent* owner)
    : TRegionComp(RequireNoOther<TCaptionRegion>(RequireFormOwner(owner, "TCaptionRegion"),
                                                 "Only one TCaptionRegion component on a form is allowed"),
                  "TCaptionRegion"),
      picture_(std::make_unique<TSysMenuPicture>(this)),
      labels_(std::make_unique<TCaptionLabels>(this))
{
}

TCaptionRegion::~TCaptionRegion()
{
    UnhookOwner();
    DoDestroy();
}

void TCaptionRegion::DoDestroy()
{
    // The caption area is painted over by the form once the component is gone.
    InvalidateForm();
    labels_.reset();
    picture_.reset();
}

void TCaptionRegion::SetActiveColor(TColor color)
{
    if (color == activeColor_)
        return;
    activeColor_ = color;
    InvalidateForm();
}

void TCaptionRegion::SetInactiveColor(TColor color)
{
    if (color == inactiveColor_)
        return;
    inactiveColor_ = color;
    InvalidateForm();
}

void TCaptionRegion::SetSysMenuPicture(const TSysMenuPicture& picture)
{
    picture_->Assign(picture);
    InvalidateForm();
}

void TCaptionRegion::SetLabels(const TCaptionLabels& labels)
{
    labels_->Assign(labels);
    InvalidateForm();
}

void TCaptionRegion::RegionCreated()
{
    InvalidateForm();
}

void TCaptionRegion::InvalidateForm() const
{
    // Not while the form itself goes.
    if (TForm* form = OwnerForm())
        form->update();
}

QRegion TCaptionRegion::CaptionArea() const
{
    const TForm* form = OwnerForm();
    if (!form || !RegionData())
        return QRegion();
    return RegionData()->translated(WindowToClientOffset(form) + QPoint(GetXOrigin(), GetYOrigin()));
}

TColor TCaptionRegion::CurrentColor() const
{
    return FormIsActive(OwnerForm()) ? activeColor_ : inactiveColor_;
}

QPoint TCaptionRegion::BelowPicture() const
{
    const TForm* form = OwnerForm();
    const QPoint origin = form ? form->mapToGlobal(QPoint(0, 0)) : QPoint();
    return QPoint(origin.x() + picture_->Left(), origin.y() + picture_->Top() + picture_->RealHeight());
}

bool TCaptionRegion::MenuShortCut(WORD key) const
{
    return MenuIsShortCut(popupMenu_, key, TFormMessages::KeyShiftState());
}

bool TCaptionRegion::Paint(TMessage& m)
{
    TForm* form = OwnerForm();
    const TColor color = CurrentColor();
    if (!form || !RegionData() || color == clNone)
        return false;
    const QRegion area = CaptionArea();
    auto* given = reinterpret_cast<QPainter*>(m.WParam);
    std::unique_ptr<QPainter> own;
    QPainter* painter = given;
    if (!painter) {
        own = std::make_unique<QPainter>(form);
        painter = own.get();
    }
    painter->save();
    painter->setClipRegion(area, Qt::IntersectClip);
    painter->fillRect(area.boundingRect(), plat::ToQColor(ColorToRGB(color)));
    painter->restore();
    picture_->Draw(*painter);
    labels_->Draw(*painter, FormIsActive(form));
    TMessage pass = m;
    pass.WParam = reinterpret_cast<WPARAM>(painter);
    CallDefault(pass);
    m.Result = pass.Result;
    return true;
}

bool TCaptionRegion::HitTest(TMessage& m) const
{
    const TForm* form = OwnerForm();
    if (!form || !RegionData())
        return false;
    const QPoint screen(LParamX(m.LParam), LParamY(m.LParam));
    const QPoint clientOrigin = form->mapToGlobal(QPoint(0, 0));
    const QPoint windowOrigin = clientOrigin + WindowToClientOffset(form);
    if (!RegionData()->contains(screen - windowOrigin))
        return false;
    return !picture_->Visible() || !picture_->Rect().translated(clientOrigin).contains(screen);
}

void TCaptionRegion::HookWndProc(TMessage& m)
{
    TForm* form = OwnerForm();
    switch (m.Msg) {
    case WM_SIZE: {
        std::string script = Region();
        try {
            if (OnSizeChanged)
                OnSizeChanged(this, script);
            SetRegion(script);
        } catch (...) {
            CallDefault(m);
            throw;
        }
        CallDefault(m);
        return;
    }
    case WM_ACTIVATE:
        CallDefault(m);
        if (form && RegionData() && CurrentColor() != clNone)
            form->update(CaptionArea());
        return;
    case WM_PAINT:
        if (!Paint(m))
            CallDefault(m);
        return;
    case WM_NCHITTEST:
        CallDefault(m);
        if (m.Result != kHitCaption && !Designing() && HitTest(m))
            m.Result = kHitCaption;
        return;
    case WM_NCLBUTTONDBLCLK:
        if (form && FormBorderStyleOf(form) == bsNone && FormHasMaximizeIcon(form)) {
            if (m.WParam == static_cast<WPARAM>(kHitCaption)) {
                if (form->isMaximized())
                    form->showNormal();
                else
                    form->showMaximized();
                m.Result = 0;
            }
            return;
        }
        CallDefault(m);
        return;
    case WM_NCRBUTTONDOWN:
        if (m.WParam == static_cast<WPARAM>(kHitCaption) && popupMenu_) {
            popupMenu_->popup(QPoint(LParamX(m.LParam), LParamY(m.LParam)));
            m.Result = 0;
            return;
        }
        CallDefault(m);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!Designing() && popupMenu_) {
            m.Result = MenuShortCut(static_cast<WORD>(m.WParam)) ? 1 : 0;
            return;
        }
        CallDefault(m);
        return;
    case WM_SYSCHAR:
        if (!Designing() && m.WParam == 32 && picture_->Visible() && popupMenu_) {
            m.Result = 0;
            popupMenu_->popup(BelowPicture());
            return;
        }
        CallDefault(m);
        return;
    case WM_LBUTTONDOWN:
        if (!Designing() && popupMenu_ && picture_->Rect().contains(LParamX(m.LParam), LParamY(m.LParam))) {
            if (PressIsNew(lastPicturePress_))
                popupMenu_->popup(BelowPicture());
            lastPicturePress_ = GetTickCount();
            return;
        }
        CallDefault(m);
        return;
    case WM_LBUTTONDBLCLK:
        if (!Designing() && popupMenu_ && picture_->Rect().contains(LParamX(m.LParam), LParamY(m.LParam)))
            ClickDefaultMenuItem(popupMenu_);
        CallDefault(m);
        return;
    default:
        TRegionComp::HookWndProc(m);
        return;
    }
}

QMenu* TCaptionRegion::PopupMenu() const
{
    return popupMenu_;
}

void TCaptionRegion::SetPopupMenu(QMenu* menu)
{
    popupMenu_ = menu;
}
