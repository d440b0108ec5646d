// TFormCommandStrip: the view, fork and pop-up window bars and the notices they follow.
#include "modules/commandstrip/formcommandstrip.h"

#include "common/base/multiview.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/plugincontract.h"
#include "components/menus/menuimagelist.h"
#include "components/menus/menutoolbar.h"
#include "modules/commandstrip/bandbars.h"
#include "modules/commandstrip/formcommondata.h"
#include "modules/commandstrip/shortcaption.h"

#include <QtGui/QPainter>

namespace {

// The tag carries the item's address as an integer, so this may only be used on buttons of the
// view bar. The button does not own the item, and a tag of zero reads as no view.
TViewItemData* ViewOf(const TToolButton* button)
{
    return button ? reinterpret_cast<TViewItemData*>(button->Tag()) : nullptr;
}

QPixmap WhiteSquare(const QColor& frame)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(frame);
    // A one-pixel outline reaches one pixel past the given width and height, so 15 draws on the
    // last row and column of the 16 by 16 picture.
    painter.drawRect(0, 0, 15, 15);
    return picture;
}

// Magenta is the mask colour, so pictures added here should not use it for anything that must stay
// visible.
void AddIcon(TMenuImageList& list, const QPixmap& picture)
{
    list.AddMasked(picture, QColor(255, 0, 255));
}

} // namespace

// Adds the button at the end of the bar. The build loops call this when Buttons(n) finds none, so
// the new button lands at index n.
TToolButton* TFormCommandStrip::NewButton(TToolBar* bar, void (TFormCommandStrip::*click)(TComponent*))
{
    auto* button = new TToolButton(bar);
    button->OnClick = [this, click](TComponent* sender) { (this->*click)(sender); };
    bar->AddButton(button);
    return button;
}

// Must run again whenever the group changes, before the buttons are rebuilt. The lists are
// refilled and not replaced, so the pointers the bars hold stay valid as long as the band lives.
void TFormCommandStrip::PrepareIcons()
{
    TFormCommonData* shared = TFormCommonData::Instance();
    QFont font = shared->font();
    font.setPointSize(8);
    font.setBold(true);
    if (multiView_->GetEnableViewShortName()) {
        if (!viewIcons_)
            viewIcons_ = std::make_unique<TMenuImageList>();
        viewIcons_->Clear();
        const QPixmap background = WhiteSquare(QColor(0, 0, 255));
        // The blank square takes image 0, so view i has image i + 1, the same number as its button
        // in BuildViewButtons.
        AddIcon(*viewIcons_, background);
        // Both limits count: if five views may be shown but the group holds three, three icons are
        // made.
        for (int i = 0; i < multiView_->GetViewCount() && i < multiView_->Count(); ++i) {
            const std::string shortName = multiView_->GetItem(i)->ShortName;
            AddIcon(*viewIcons_,
                    TFormCommonData::ViewIcon(
                        background, shortName.empty() ? QString::number(i + 1) : QString::fromStdString(shortName),
                        Qt::red, font));
        }
        TBViews->SetImages(viewIcons_.get());
    } else {
        // The bar goes back to the shared images, as viewIcons_ may hold those of an earlier
        // group.
        TBViews->SetImages(shared->ImageListViews.get());
    }
    if (multiView_->GetEnableFork()) {
        if (!forkIcons_)
            forkIcons_ = std::make_unique<TMenuImageList>();
        forkIcons_->Clear();
        // Unlike the view list, this one has no blank picture in front, so fork j has image j.
        for (int j = 0; j < multiView_->ForkCount(); ++j) {
            const std::string shortName = multiView_->GetFork(j)->ShortName;
            AddIcon(*forkIcons_,
                    TFormCommonData::ViewIcon(WhiteSquare(QColor(0, 0, 255)),
                                              shortName.empty() ? QString::number(j + 1)
                                                                : QString::fromStdString(shortName),
                                              QColor(0, 0, 128), font));
        }
        TBForks->SetImages(forkIcons_.get());
    }
}

void TFormCommandStrip::BuildViewButtons()
{
    // The buttons are squares as high as the menu bar, but at least 18 pixels.
    const int height = std::max(TBMenu->height(), 18);
    TBViews->SetButtonHeight(height);
    TBViews->SetButtonWidth(height);
    // Hidden, yet still button 0 of the bar, which is why the views start at 1.
    LoadView->hide();
    int p = 1;
    if (multiView_->Group()) {
        const int count = multiView_->GetViewCount();
        for (int i = 0; i < multiView_->Count() && i < count; ++i) {
            TViewItemData* item = multiView_->GetItem(i);
            // Buttons already there are reused, and only missing ones are made. All values are set
            // anew, above all the tag, as an old one may point to an item of another group.
            TToolButton* button = TBViews->Buttons(p);
            if (!button) {
                button = NewButton(TBViews, &TFormCommandStrip::ViewButtonClick);
                button->SetCheckStyle(true);
            }
            button->SetImageIndex(p);
            button->SetTag(reinterpret_cast<std::intptr_t>(item));
            button->SetCaption(item->Caption);
            button->SetHint(item->Description);
            ++p;
        }
    }
    // Drops the surplus from the end. If four views become two, p ends at 3 and buttons 4 and 3
    // go; without a group p stays 1 and only LoadView is left.
    while (TBViews->ButtonCount() > p)
        TBViews->DeleteButton(TBViews->Buttons(TBViews->ButtonCount() - 1));
    TBViews->Arrange();
}

void TFormCommandStrip::BuildForkButtons()
{
    const int height = std::max(TBMenu->height(), 18);
    TBForks->SetButtonHeight(height);
    TBForks->SetButtonWidth(height);
    // Stays 0 when forks are off, so the loop at the end then removes all the fork buttons.
    int j = 0;
    if (multiView_->GetEnableFork())
        for (; j < multiView_->ForkCount(); ++j) {
            TForkItemData* fork = multiView_->GetFork(j);
            TToolButton* button = TBForks->Buttons(j);
            if (!button)
                button = NewButton(TBForks, &TFormCommandStrip::ForkButtonClick);
            button->SetImageIndex(j);
            button->SetTag(reinterpret_cast<std::intptr_t>(fork));
            button->SetCaption(fork->Name);
            button->SetHint(fork->Description);
        }
    while (TBForks->ButtonCount() > j)
        TBForks->DeleteButton(TBForks->Buttons(TBForks->ButtonCount() - 1));
    TBForks->Arrange();
}

void TFormCommandStrip::FillPopupButton(TToolButton* button, TForm* window)
{
    TFormCommonData* shared = TFormCommonData::Instance();
    std::string caption = ShortenCaption(window->Caption(), 14, " ...");
    std::string category;
    // The category can be found only through the window's class. If a step gives nothing, the
    // shortened window title stays as caption and the category stays empty.
    if (deskapi::GetLibraryInfo && deskapi::GetCategoryInfo) {
        const std::string className = FormClassName(window);
        if (TLibInfo* library = className.empty() ? nullptr : deskapi::GetLibraryInfo(className.c_str()))
            if (TCateInfo* info = deskapi::GetCategoryInfo(library->Category.c_str())) {
                if (!shared->UseChildFormCaption)
                    caption = info->Name;
                category = info->Category;
            }
    }
    button->SetImageIndex(shared->PopupWindowImageIndex(category));
    button->SetCaption(caption);
    // The hint carries the full title, since the caption may be shortened or replaced by the
    // category's name.
    button->SetHint(window->Caption());
    button->SetTag(TFormCommonData::PopupKey(window));
}

void TFormCommandStrip::BuildPopupButtons()
{
    // Buttons 0 and 1 are FullScreen and SingleWindow and must survive the trimming below.
    int p = 2;
    for (TForm* window : TFormCommonData::Instance()->PopupWindows()) {
        TToolButton* button = TBControl->Buttons(p);
        if (!button)
            button = NewButton(TBControl, &TFormCommandStrip::PopupButtonClick);
        FillPopupButton(button, window);
        ++p;
    }
    while (TBControl->ButtonCount() > p)
        TBControl->DeleteButton(TBControl->Buttons(TBControl->ButtonCount() - 1));
    TBControl->Arrange();
    FitPopupBar();
}

void TFormCommandStrip::SelectActiveView()
{
    TViewItemData* candidate = nullptr;
    // This refers to MenuConfig.ActiveName itself, which ViewChangedNotice overwrites, so it must
    // not be read after the call at the end.
    const std::string& active = MenuConfig.ActiveName;
    if (!active.empty()) {
        // The saved name is sought among the buttons first, then in the whole group, which may
        // hold more views than the bar shows. If neither has it, the first view is taken.
        for (int i = 0; i < TBViews->ButtonCount() && !candidate; ++i)
            if (TViewItemData* item = ViewOf(TBViews->Buttons(i)); item && item->Name == active)
                candidate = item;
        for (int i = 0; i < multiView_->Count() && !candidate; ++i)
            if (multiView_->GetItem(i)->Name == active)
                candidate = multiView_->GetItem(i);
    }
    if (!candidate)
        candidate = multiView_->Count() > 0 ? multiView_->GetItem(0) : ViewOf(TBViews->Buttons(0));
    if (!candidate || !frame_)
        return;
    // A positive result leaves the update to the host's change notice; otherwise the bar is
    // brought up to date here.
    const std::int32_t changed = deskapi::ChangeView ? deskapi::ChangeView(frame_, candidate) : 0;
    if (changed <= 0) {
        // The frame shows that view already (or cannot switch): the bar follows what it shows,
        // as no change notice comes.
        auto* shown = deskapi::GetNowViewItem ? static_cast<TViewItemData*>(deskapi::GetNowViewItem(frame_)) : nullptr;
        ViewChangedNotice(shown ? shown : candidate);
    }
}

void TFormCommandStrip::ViewChangedNotice(TViewItemData* item)
{
    if (!item)
        return;
    TToolButton* match = nullptr;
    TToolButton* pressed = nullptr;
    for (int i = 0; i < TBViews->ButtonCount() && !match; ++i) {
        TToolButton* button = TBViews->Buttons(i);
        // Views are compared by name, so a notice whose item is another object for the same view
        // still finds its button.
        if (TViewItemData* view = ViewOf(button); view && view->Name == item->Name)
            match = button;
        else if (button->Down())
            pressed = button;
    }
    // Kept even if no button matches, because this name is what the next rebuild looks for.
    MenuConfig.ActiveName = item->Name;
    // If the new view has no button, the one still pressed is released so that the bar does not
    // show the wrong view as active.
    if (match)
        match->SetDown(true);
    else if (pressed)
        pressed->SetDown(false);
    UpdateFrameCaption(item);
}

void TFormCommandStrip::UpdateFrameCaption(TViewItemData* item)
{
    if (appProperty_.Title.empty() || !frame_ || !item)
        return;
    std::string caption;
    // With title "T", view "V" and version "1.0" the caption is "T / V / v1.0"; once there are two
    // or more groups, the name of group "G" is added: "T / G - V / v1.0".
    if (TFormCommonData::Instance()->MultiViews().size() < 2)
        caption = appProperty_.Title + " / " + item->Caption + " / v" + appProperty_.Version;
    else
        caption = appProperty_.Title + " / " + multiView_->GetCaption() + " - " + item->Caption + " / v" +
            appProperty_.Version;
    frame_->SetCaption(caption);
}

void TFormCommandStrip::PopupFormNotice(TComponent* window, int code)
{
    if (!window)
        return;
    switch (code) {
    case 0:
        // Only forms get a button, as FillPopupButton needs a form's caption and class name.
        if (auto* form = dynamic_cast<TForm*>(window)) {
            FillPopupButton(NewButton(TBControl, &TFormCommandStrip::PopupButtonClick), form);
            FitPopupBar();
        }
        break;
    case 1:
        // The window may be gone: its pointer is only compared.
        for (int i = TBControl->ButtonCount() - 1; i >= 2; --i)
            if (TToolButton* button = TBControl->Buttons(i); button->Tag() == TFormCommonData::PopupKey(window))
                TBControl->DeleteButton(button);
        // Buttons are removed from the end backwards, so a deletion does not shift those still to
        // be checked, and index 2 as the limit spares the two fixed ones.
        FitPopupBar();
        break;
    case 2:
        BuildPopupButtons();
        break;
    default:
        break;
    }
    // The pop-up bar's width may have changed, so the bars are placed again.
    ArrangeToolBars();
}

void TFormCommandStrip::FitPopupBar()
{
    // The room runs from the bar's left edge to the end of the control bar. At width 800 and left
    // 262 it is 538: eight visible buttons of 63 need 504 and fit, nine need 567 and the caption
    // becomes dots.
    const int available = ControlBar1->width() - TBControl->x();
    int needed = 0;
    for (int i = 0; i < TBControl->ButtonCount(); ++i)
        if (!TBControl->Buttons(i)->isHidden())
            needed += TBControl->Buttons(i)->width();
    const std::string text =
        available < needed ? std::string("‥‥‥") : TFormCommonData::Instance()->LanguageText(TextSingleWindow, "小視窗");
    // Setting the caption only when it differs avoids needless layout work, as this runs on every
    // resize.
    if (SingleWindow->Caption() != text)
        SingleWindow->SetCaption(text);
}

void TFormCommandStrip::ViewButtonClick(TComponent* sender)
{
    auto* button = dynamic_cast<TToolButton*>(sender);
    // The pressed state is not set here; it follows when the host reports the change to
    // ViewChangedNotice.
    if (TViewItemData* item = ViewOf(button); item && frame_ && deskapi::ChangeView)
        deskapi::ChangeView(frame_, item);
}

void TFormCommandStrip::ForkButtonClick(TComponent* sender)
{
    auto* button = dynamic_cast<TToolButton*>(sender);
    // Tags on this bar hold fork items, so ViewOf would read them as the wrong type.
    auto* fork = button ? reinterpret_cast<TForkItemData*>(button->Tag()) : nullptr;
    if (fork && deskapi::LibraryExecute)
        deskapi::LibraryExecute(this, fork->Params.get());
}

void TFormCommandStrip::PopupButtonClick(TComponent* sender)
{
    auto* button = dynamic_cast<TToolButton*>(sender);
    // Only a window the shared list still holds is touched: a closed one is gone.
    TForm* window = button ? TFormCommonData::Instance()->PopupWindow(button->Tag()) : nullptr;
    if (!window)
        return;
    // A minimised window has to be restored first, or showing it would leave it minimised.
    if (window->isMinimized())
        window->showNormal();
    window->Show();
}

void TFormCommandStrip::ControlBarButtonEnter(TToolButton* button)
{
    // The title may have changed since the button was filled, so the hint is taken afresh; a
    // button whose tag finds no window keeps its hint.
    if (TForm* window = button ? TFormCommonData::Instance()->PopupWindow(button->Tag()) : nullptr)
        button->SetHint(window->Caption());
}
