// TVantoro, part four: link groups and group display. Windows of a view share symbols through
// the frame's four mailboxes (one per link group); group display replaces every window by a
// blank that shows its groups; the set-up window edits the groups.
#include "host/frames/vantoro.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "host/base/langtext.h"
#include "host/frames/framehost.h"
#include "host/frames/loadsetup.h"
#include "mdichild/mdichild.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <set>

namespace {

// Bounds each index into FLinkMailboxes in this file: the sending side goes through ServedGroups,
// the pulling side tests the group number it was given.
constexpr int LinkGroups = 4;
constexpr int NoGroupsText = 32717;

// The groups a view serves: 1 .. GroupCount, at most four.
int ServedGroups(const TChildForms& view)
{
    // A GroupCount of 6 gives 4, so a loop below the result stays inside the mailboxes. The
    // painting further down counts to GroupCount itself.
    return std::min<int>(view.GroupCount, LinkGroups);
}

} // namespace

// Returns the sending window's record for NotifyLinkReceivers to go on from; null means that no
// mailbox was touched and that no notice follows. A null child stands for the active child.
TChildForm* TVantoro::FillLinkMailboxes(TForm* child, const TSyncList* list)
{
    if (!list || CurrentView->GroupCount <= 0)
        return nullptr;
    if (!child)
        child = FActiveChild;
    if (!child)
        return nullptr;
    TChildForm* record = nullptr;
    for (int i = 0; i < CurrentView->Count() && !record; ++i)
        if (CurrentView->Get(i)->Form == child)
            record = CurrentView->Get(i);
    // Value 2 in ActionType lets a window send; receivers are tested for value 1. GroupIndex is a
    // bit set, bit j for group j + 1, and with its top bit set it reads as negative and counts as
    // no group.
    if (!record || (record->ActionType & 2) == 0 || static_cast<std::int32_t>(record->GroupIndex) <= 0)
        return nullptr;
    // GroupIndex 5 (binary 101) in a view of three groups fills mailboxes 0 and 2 and leaves
    // mailbox 1 with its earlier content.
    for (int j = 0; j < ServedGroups(*CurrentView); ++j)
        if (record->GroupIndex & (1u << j))
            FLinkMailboxes[j]->Assign(list);
    return record;
}

// Must run after FillLinkMailboxes: the notice carries the group index and the mask but no items,
// and a receiver that pulls them reads the mailbox as it is at that moment.
void TVantoro::NotifyLinkReceivers(TChildForm* record, TForm* sender, const TSyncList* list)
{
    if (!record || !list || CurrentView->GroupCount <= 0 || static_cast<std::int32_t>(record->GroupIndex) <= 0)
        return;
    // A window gets one notice even if it shares several groups with the sender. With sender 6
    // (110) and receiver 7 (111) the notice goes out at i = 1; at i = 2 the identity is already in
    // the set.
    std::set<std::uint32_t> notified;
    for (int i = 0; i < ServedGroups(*CurrentView); ++i)
        for (int k = 0; k < CurrentView->Count(); ++k) {
            TChildForm* p = CurrentView->Get(k);
            // The view may change while a receiver handles its notice.
            if (!p->Form || p->Form == sender || static_cast<std::int32_t>(p->GroupIndex) <= 0 ||
                (p->ActionType & 1) == 0 || notified.count(p->Identity()) ||
                (record->GroupIndex & p->GroupIndex & (1u << i)) == 0)
                continue;
            notified.insert(p->Identity());
            // The notice lives on this stack frame, which holds because SendMessage returns after
            // the receiver has handled it. A posted message would carry a dead pointer.
            TSyncNotice notice{Handle(), i, list->Mask()};
            ::SendMessage(p->Form->Handle(), VNTR_SYNCLINK, reinterpret_cast<WPARAM>(sender),
                          reinterpret_cast<LPARAM>(&notice));
        }
}

LRESULT TVantoro::HandleLinkPull(WPARAM wParam, LPARAM lParam) const
{
    // The low 16 bits hold the zero-based group, the next 16 the item: 0x00030001 asks for item 3
    // of mailbox 1.
    const int group = static_cast<int>(lParam & 0xFFFF);
    const int item = static_cast<int>((static_cast<std::uint64_t>(lParam) >> 16) & 0xFFFF);
    if (group < 0 || group >= LinkGroups)
        return 0;
    if (wParam == VNTR_SYNCCOUNT)
        return FLinkMailboxes[group]->Count();
    if (wParam == VNTR_SYNCITEM)
        return reinterpret_cast<LRESULT>(FLinkMailboxes[group]->GetItem(item));
    return 0;
}

// ---- group display -------------------------------------------------------------------------

bool TVantoro::TBlankPainter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        if (auto* blank = dynamic_cast<TForm*>(watched)) {
            FFrame->PaintGroupBlank(blank);
            // True ends the event here, so the blank's own paint handler does not draw over the
            // groups.
            return true;
        }
    return false;
}

void TVantoro::GroupDispClick()
{
    if (FGroupDisplay) {
        FGroupDisplay = false;
        // On the way back the blanks are among the live children; they go, and the view on show is
        // opened again.
        DestroyLiveChildren(FLiveChildren);
        SwitchView(ViewItem.get());
        return;
    }
    // The blanks take the windows' places and the windows go: what the windows hold now is
    // written to the view first, so that switching back brings them back as they are.
    if (FMode == 0 || FMode == 2 || FMode == 3)
        SaveCurrentView(nullptr);
    FGroupDisplay = true;
    if (!FBlankPainter)
        FBlankPainter = std::make_unique<TBlankPainter>(this);
    const int b = ChildBorderWidth();
    for (int i = 0; i < CurrentView->Count(); ++i) {
        TChildForm* record = CurrentView->Get(i);
        TForm* window = record->Form;
        if (!window)
            continue;
        // The hook comes off while the window still exists. With FActiveChild cleared,
        // TrackActiveChild at the end can settle on a blank.
        if (FActiveChild == window) {
            UnhookActiveChild();
            FActiveChild = nullptr;
        }
        TRect bounds = ChildWindowBounds(window);
        // In mode 0 the border is taken off all four sides: with b = 3, a 200 x 100 window at (10,
        // 20) becomes 194 x 94 at (13, 23).
        if (FMode == 0)
            bounds = Bounds(bounds.Left + b, bounds.Top + b, bounds.Width() - 2 * b, bounds.Height() - 2 * b);
        auto* blank = new TMDIChild(this, fsMDIChild);
        blank->AfterConstruction();
        // PaintGroupBlank reads the record back from the tag, so it is set before the blank is
        // shown and painted.
        blank->SetTag(reinterpret_cast<std::intptr_t>(record));
        blank->installEventFilter(FBlankPainter.get());
        AdoptChild(blank);
        SetChildWindowBounds(blank, bounds);
        SetChildWindowState(blank, record->WindowState);
        ShowChildWindow(blank, true);
        FLiveChildren.push_back(blank);
        FLiveChildren.erase(std::remove(FLiveChildren.begin(), FLiveChildren.end(), QPointer<TForm>(window)),
                            FLiveChildren.end());
        DestroyWindowThroughModule(window,
                                   record->LibInfo ? record->LibInfo : FindCatalogueEntry(WindowClassName(window)));
        record->Form = blank;
    }
    TrackActiveChild();
}

void TVantoro::PaintGroupBlank(TForm* window)
{
    TChildForm* record = window ? reinterpret_cast<TChildForm*>(window->Tag()) : nullptr;
    if (!record)
        return;
    // The tag is compared as an address before anything is read through it; a blank whose record
    // is not in the current view paints nothing.
    bool known = false;
    for (int i = 0; i < CurrentView->Count() && !known; ++i)
        known = CurrentView->Get(i) == record;
    if (!known)
        return;
    QPainter canvas(window);
    const QColor colour = window->palette().color(window->backgroundRole());
    canvas.fillRect(window->rect(), colour);
    QFont font = canvas.font();
    font.setPointSize(18);
    font.setBold(false);
    font.setItalic(false);
    canvas.setFont(font);
    const QFontMetrics metrics(font);
    const QRect client = window->rect();
    if (CurrentView->GroupCount > 0) {
        const int w = metrics.horizontalAdvance(QStringLiteral("0")) + 10;
        // Each number is written in the colour of the block around it, the first in the background
        // colour, so it stands out from its own block.
        QColor textColour = colour;
        int k = 0;
        // The limit of 32 keeps the shift within the width of GroupIndex.
        for (int i = 0; i < CurrentView->GroupCount && i < 32; ++i) {
            if ((record->GroupIndex & (1u << i)) == 0)
                continue;
            // Each block starts one step further right and down and reaches the bottom right
            // corner. For groups 1 and 3, group 1 fills the client and group 3 covers all but a
            // strip of width w at the left and top.
            const QRect block(QPoint(client.left() + w * k, client.top() + w * k), client.bottomRight());
            const QColor group = plat::ToQColor(LinkGroupColour(i + 1));
            canvas.setPen(group);
            canvas.setBrush(group);
            // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size,
            // hence the reduction.
            canvas.drawRect(block.adjusted(0, 0, -1, -1));
            canvas.setPen(textColour);
            canvas.drawText(block.left() + 5, block.top() + metrics.ascent(), QString::number(i + 1));
            textColour = group;
            ++k;
        }
        return;
    }
    const QString text = QString::fromStdString(LangText(NoGroupsText));
    canvas.setPen(window->palette().color(window->foregroundRole()));
    const int x = (client.width() - metrics.horizontalAdvance(text)) / 2;
    const int y = (client.height() - metrics.height()) / 2;
    // drawText takes the baseline, so the ascent is added to the top: height 300 and text height
    // 30 give y = 135, and an ascent of 24 puts the baseline at 159.
    canvas.drawText(x, y + metrics.ascent(), text);
}

// ---- the set-up window ---------------------------------------------------------------------

void TVantoro::SetupGroupClick()
{
    OpenLinkSetup(this, MultiView ? MultiView->Group() : nullptr, 3,
                  MultiView ? MultiView->GetCaption() : std::string());
}

void TVantoro::OpenLinkSetup(TForm* form, TMultiViewData* group, int mode, const std::string& caption)
{
    tagViewOption option;
    option.Frame = form;
    option.RootFolder = FRootFolder;
    option.GroupCaption = caption;
    option.Group = group;
    option.Mode = mode;
    option.Refresh = FPanelViewSaved;
    TFormLoadSetup* setup = TFormLoadSetup::Instance();
    setup->Setup(option);
    setup->ShowModal();
}
