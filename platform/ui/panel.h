// TPanel: a container with a caption, a colour and a bevel, which lays out its aligned children.
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtWidgets/QFrame>

enum TPanelBevel { bvPanelNone, bvPanelLowered, bvPanelRaised };

class PLAT_API TPanel : public TWinControlOf<QFrame> {
public:
    explicit TPanel(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TPanel() override;

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel bevel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string caption_;
    TPanelBevel bevelOuter_ = bvPanelRaised;
};
