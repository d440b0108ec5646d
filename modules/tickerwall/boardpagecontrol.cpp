/*
 * Keeps a list of page records and mirrors those with visible tabs into a QTabBar. Changes to a
 * page or to the list end in SyncBar, which brings the bar in line with the records. Clicks travel
 * the other way through TabClicked, which turns a tab number into a page index and then raises
 * OnChange. Page indexes count hidden pages and tab numbers do not, so the two must not be mixed.
 */
#include "modules/tickerwall/boardpagecontrol.h"

#include "components/imagelist.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QTabBar>

TBoardTabSheet::TBoardTabSheet(TBoardPageControl* pageControl) : TComponent(nullptr), pageControl_(pageControl) { }

int TBoardTabSheet::PageIndex() const
{
    for (int i = 0; i < pageControl_->PageCount(); ++i)
        if (pageControl_->Pages(i) == this)
            return i;
    return -1;
}

int TBoardTabSheet::TabIndex() const
{
    if (!tabVisible_)
        return -1;
    // Counts the visible pages before this one. With pages A, B (hidden) and C, page C has
    // PageIndex 2 but TabIndex 1.
    int tab = 0;
    for (int i = 0; i < pageControl_->PageCount(); ++i) {
        TBoardTabSheet* page = pageControl_->Pages(i);
        if (page == this)
            return tab;
        if (page->TabVisible())
            ++tab;
    }
    return -1;
}

void TBoardTabSheet::Changed()
{
    pageControl_->SyncBar();
}

void TBoardTabSheet::SetCaption(const std::string& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    Changed();
}

void TBoardTabSheet::SetTabVisible(bool visible)
{
    if (tabVisible_ == visible)
        return;
    tabVisible_ = visible;
    Changed();
}

void TBoardTabSheet::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Changed();
}

void TBoardTabSheet::SetImageIndex(int index)
{
    if (imageIndex_ == index)
        return;
    imageIndex_ = index;
    Changed();
}

TBoardPageControl::TBoardPageControl(TComponent* owner, QWidget* parent) : QWidget(parent), TComponent(owner)
{
    bar_ = new QTabBar(this);
    bar_->setObjectName("TabBar");
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setUsesScrollButtons(true);
    bar_->setElideMode(Qt::ElideNone);
    // tabBarClicked comes from the user's mouse and not from setCurrentIndex, so SyncBar raises no
    // change event. It also fires for the tab already marked, which matters when the active page
    // is hidden.
    QObject::connect(bar_, &QTabBar::tabBarClicked, this, [this](int tab) { TabClicked(tab); });
}

TBoardPageControl::~TBoardPageControl() = default;

TBoardTabSheet* TBoardPageControl::Pages(int index) const
{
    // The range check also lets ActivePage return null when active_ is -1.
    if (index < 0 || index >= PageCount())
        return nullptr;
    return pages_[static_cast<std::size_t>(index)].get();
}

TBoardTabSheet* TBoardPageControl::AddPage()
{
    pages_.push_back(std::make_unique<TBoardTabSheet>(this));
    SyncBar();
    // pages_ keeps ownership. The pointer survives growth of the vector and is valid until the
    // page is deleted.
    return pages_.back().get();
}

void TBoardPageControl::DeletePage(int index)
{
    if (index < 0 || index >= PageCount())
        return;
    pages_.erase(pages_.begin() + index);
    // Keeps active_ on the same page after the shift: with page 3 active, deleting page 1 makes it
    // 2. OnChange is not raised.
    if (active_ == index)
        active_ = -1;
    else if (active_ > index)
        --active_;
    SyncBar();
}

void TBoardPageControl::SetActivePageIndex(int index)
{
    active_ = index >= 0 && index < PageCount() ? index : -1;
    SyncBar();
}

void TBoardPageControl::SetImages(TImageList* images)
{
    images_ = images;
    SyncBar();
}

void TBoardPageControl::SyncBar()
{
    syncing_ = true;
    int tab = 0;
    int activeTab = -1;
    for (int i = 0; i < PageCount(); ++i) {
        TBoardTabSheet* page = Pages(i);
        if (!page->TabVisible())
            continue;
        const QString caption = QString::fromStdString(page->Caption());
        // Existing tabs are reused in place, and text is set only where it differs.
        if (tab >= bar_->count())
            bar_->addTab(caption);
        else if (bar_->tabText(tab) != caption)
            bar_->setTabText(tab, caption);
        bar_->setTabEnabled(tab, page->Enabled());
        bar_->setTabIcon(tab, images_ ? images_->GetIcon(page->ImageIndex()) : QIcon());
        if (i == active_)
            activeTab = tab;
        ++tab;
    }
    // With three tabs and two visible pages, the first two are rewritten and the third is dropped
    // here.
    while (bar_->count() > tab)
        bar_->removeTab(bar_->count() - 1);
    // A hidden page may be active; the bar then keeps its last tab marked.
    if (activeTab >= 0)
        bar_->setCurrentIndex(activeTab);
    syncing_ = false;
}

void TBoardPageControl::TabClicked(int tabIndex)
{
    if (syncing_ || tabIndex < 0)
        return;
    int tab = 0;
    for (int i = 0; i < PageCount(); ++i) {
        TBoardTabSheet* page = Pages(i);
        if (!page->TabVisible())
            continue;
        // Compares first, then counts: with page 1 of three hidden, tab 1 resolves to page 2.
        if (tab++ != tabIndex)
            continue;
        if (!page->Enabled() || i == active_)
            return;
        // The new page is set and shown before OnChange, so the handler already reads it from
        // ActivePage.
        active_ = i;
        SyncBar();
        if (OnChange)
            OnChange();
        return;
    }
}

void TBoardPageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    bar_->setGeometry(0, 0, width(), height());
    if (OnResize)
        OnResize();
}
