// TPageControl: a row of tabs over a page area (a QTabBar on a plain widget). The pages are the
// tabs alone: what shows below them is placed there by the form. OnChange fires when the user
// picks a tab; setting ActivePageIndex from code fires nothing. Header-only: it crosses no
// library boundary.
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtWidgets/QTabBar>

#include <string>

class TPageControl : public TWinControlOf<QWidget> {
public:
    explicit TPageControl(TComponent* owner = nullptr, QWidget* parent = nullptr)
        : TWinControlOf<QWidget>(owner, parent), tabs_(new QTabBar(this))
    {
        tabs_->setObjectName("Tabs");
        tabs_->setExpanding(false);
        tabs_->hide();
        QObject::connect(tabs_, &QTabBar::currentChanged, this, [this] {
            if (!settingFromCode_ && OnChange)
                OnChange(this);
        });
    }

    int PageCount() const { return tabs_->count(); }
    void AddPage(const std::string& caption)
    {
        settingFromCode_ = true;
        tabs_->addTab(QString::fromStdString(caption));
        settingFromCode_ = false;
        tabs_->setVisible(true);
        Layout();
    }
    void ClearPages()
    {
        settingFromCode_ = true;
        while (tabs_->count() > 0)
            tabs_->removeTab(0);
        settingFromCode_ = false;
        tabs_->hide();
    }
    std::string PageCaption(int index) const { return tabs_->tabText(index).toStdString(); }
    int ActivePageIndex() const { return tabs_->currentIndex(); }
    void SetActivePageIndex(int index)
    {
        settingFromCode_ = true;
        tabs_->setCurrentIndex(index);
        settingFromCode_ = false;
    }
    // 0 without pages.
    int TabHeight() const { return tabs_->count() > 0 ? tabHeight_ : 0; }
    void SetTabHeight(int height)
    {
        tabHeight_ = height;
        Layout();
    }
    QTabBar* Tabs() const { return tabs_; }

    TNotifyEvent OnChange;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        Layout();
        TWinControlOf<QWidget>::resizeEvent(event);
    }

private:
    void Layout() { tabs_->setGeometry(0, 0, width(), tabHeight_); }

    QTabBar* tabs_;
    int tabHeight_ = 24;
    bool settingFromCode_ = false;
};
