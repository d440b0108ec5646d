// A small picture on a shaped form's caption that opens a pop-up menu: a press opens the menu
// below it (not again for the second press of a double click), a double click runs the menu's
// default item. It is painted in the caption colours of the form's active state.
#pragma once

#include "host/shapes/regioncomp.h"

#include "platform/ui/colors.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>

class QMenu;

class TMenuHotSpot : public THandlingControl {
public:
    explicit TMenuHotSpot(TComponent* owner, QWidget* parent = nullptr);
    ~TMenuHotSpot() override;

    const QImage& Glyph() const { return glyph_; }
    void SetGlyph(const QImage& glyph);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    TColor ActiveColor() const { return activeColor_; }
    void SetActiveColor(TColor color);
    TColor InactiveColor() const { return inactiveColor_; }
    void SetInactiveColor(TColor color);
    QMenu* PopupMenu() const;
    void SetPopupMenu(QMenu* menu);
    std::function<void(TMenuHotSpot* sender)> OnDblClick;

    void HookWndProc(TMessage& message) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage glyph_;
    bool transparent_ = true;
    TColor inactiveColor_ = clInactiveCaption;
    TColor activeColor_ = clActiveCaption;
    std::uint32_t lastPress_ = 0;
    QPointer<QMenu> popupMenu_;
};
