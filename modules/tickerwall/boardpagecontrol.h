// The tab strip of a board page frame: a row of tabs over the pages of the frame's titles. The
// pages carry no widgets (the frame shows one grid below the strip); each is a small record with
// its name, caption, tag, enabled state, tab visibility and image. A page whose tab is hidden can
// still be the active page: the strip then shows no tab selected.
#pragma once

#include "platform/ui/component.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTabBar;
class TImageList;
class TBoardPageControl;

class TBoardTabSheet : public TComponent {
public:
    explicit TBoardTabSheet(TBoardPageControl* pageControl);

    TBoardPageControl* PageControl() const { return pageControl_; }
    // Position among all pages, hidden tabs included.
    int PageIndex() const;
    // The visible tab of the page, -1 when its tab is hidden.
    int TabIndex() const;

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);

private:
    void Changed();

    TBoardPageControl* pageControl_;
    std::string caption_;
    bool tabVisible_ = true;
    bool enabled_ = true;
    int imageIndex_ = -1;
};

class TBoardPageControl : public QWidget, public TComponent {
public:
    explicit TBoardPageControl(TComponent* owner, QWidget* parent);
    ~TBoardPageControl() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TBoardTabSheet* Pages(int index) const;
    // A new page at the end.
    TBoardTabSheet* AddPage();
    // Frees the page at index (the active page moves to none when it was that one).
    void DeletePage(int index);

    // -1 when no page is active.
    int ActivePageIndex() const { return active_; }
    TBoardTabSheet* ActivePage() const { return Pages(active_); }
    // From code: no change event. An index outside the pages makes no page active.
    void SetActivePageIndex(int index);

    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);

    // The tab bar the strip shows (tests click it).
    QTabBar* TabBar() const { return bar_; }

    // The user chose another page.
    std::function<void()> OnChange;
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TBoardTabSheet;
    // Makes the bar's tabs the visible pages in page order and marks the active one.
    void SyncBar();
    void TabClicked(int tabIndex);

    QTabBar* bar_ = nullptr;
    std::vector<std::unique_ptr<TBoardTabSheet>> pages_;
    TImageList* images_ = nullptr;
    int active_ = -1;
    bool syncing_ = false;
};
