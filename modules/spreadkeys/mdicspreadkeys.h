// TMDICSpreadKeys: a grid of picture buttons, one per option strategy type (button i stands for
// type i + 1). Pointing at a button shows the strategy's name as a hint; clicking selects it and
// sends the strategy's fresh template to the linked windows (item 3 of record kind 1), so that
// a linked window prepares the legs of that strategy. The window draws everything itself.
// Settings and picture names: System/OptionButtons.Ini; pictures: the Icons folder.
#pragma once

#include "mdichild/mdichild.h"

#include <QtGui/QImage>

#include <array>
#include <memory>
#include <string>

class TOptStrategy;
class TStream;

// The text with a line break after its first single-byte blank (double-byte characters are
// stepped over whole); unchanged without one.
std::string SplitHintLine(const std::string& text);

class TMDICSpreadKeys : public TMDIChild {
public:
    static constexpr int kMaxButtons = 16;
    enum State { kNormal = 0, kHovered = 1, kSelected = 2 };

    explicit TMDICSpreadKeys(TComponent* owner);
    ~TMDICSpreadKeys() override;

    void LoadConfig();
    int HitTest(int x, int y) const;
    void SendSelection();
    void ImportParam(TStream* params) { LoadParam(params); }
    void ExportParam(TStream* params) { SaveParam(params); }
    void LoadParam(TStream* params);
    void SaveParam(TStream* params) const;

    int ButtonCount() const { return count_; }
    int Columns() const { return columns_; }
    int Hovered() const { return hovered_; }
    int ButtonState(int i) const { return states_[static_cast<std::size_t>(i)]; }
    QRect ButtonRect(int i) const { return rects_[static_cast<std::size_t>(i)]; }
    const std::string& PictureFile(int i, int state) const { return files_[static_cast<std::size_t>(i)][state]; }
    bool HasPicture(int i, int state) const { return !pictures_[static_cast<std::size_t>(i)][state].isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void MDIChildResize();
    void HoverAt(int i);

    std::array<std::array<QImage, 3>, kMaxButtons> pictures_;
    std::string root_;
    std::array<QRect, kMaxButtons> rects_;
    std::array<int, kMaxButtons> states_{};
    int hovered_ = -1;
    int count_ = 0;
    int columns_ = 4;
    std::array<std::array<std::string, 3>, kMaxButtons> files_;
    std::unique_ptr<TOptStrategy> strategy_;
};
