// TLabel: a caption drawn on its parent's background (Transparent) or on its own Color. OnClick
// fires for a left click released over the label.
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtWidgets/QLabel>

class PLAT_API TLabel : public TWinControlOf<QLabel> {
public:
    explicit TLabel(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TLabel() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

protected:
    bool FillsBackground() const override { return !transparent_; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool transparent_ = true;
};
