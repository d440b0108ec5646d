// A caption button for a form that draws its own caption: close, minimise, maximise and help
// with the desktop style's title-bar faces (the minimise and maximise buttons show the restore
// face while the form is in that state), a picture button and owner-drawn kinds. Released over
// itself, a caption button sends its window command to the form.
#pragma once

#include "host/shapes/regioncomp.h"

#include <QtGui/QImage>

#include <functional>

class QPainter;

enum TSysButtonKind { sbClose, sbMinimize, sbMaximize, sbHelp, sbGlyph, sbOwnerDraw, sbOwnerDrawFace };

class TSystemButton : public THandlingControl {
public:
    explicit TSystemButton(TComponent* owner, QWidget* parent = nullptr);
    ~TSystemButton() override;

    TSysButtonKind Kind() const { return kind_; }
    void SetKind(TSysButtonKind kind);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    const QImage& Glyph() const { return glyph_; }
    void SetGlyph(const QImage& glyph);
    void SetBounds(int left, int top, int width, int height);
    bool Pressed() const { return pressed_; }

    // The WM_SYSCOMMAND command a release sends for the kind and the form's state; 0 for none.
    WPARAM Command() const;
    // The painter while OnDrawButton runs.
    QPainter* Canvas() const { return canvas_; }

    std::function<void(TSystemButton* sender)> OnClick;
    std::function<void(TSystemButton* sender)> OnDrawButton;

    void HookWndProc(TMessage& message) override;

    // SM_CXSIZE - 2 by SM_CYSIZE - 4.
    static QSize StandardSize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyStandardSize();
    void SetPressedLook(bool on);

    TSysButtonKind kind_ = sbClose;
    bool autoSize_ = true;
    bool pressed_ = false;
    bool tracking_ = false;
    bool sizing_ = false;
    QSize ownSize_;
    QImage glyph_;
    QPainter* canvas_ = nullptr;
};
