/*
 * Holds one shared image, tells its dependants when it changes, and paints it plain, tiled or
 * stretched. Setting or editing the image ends in Change, which calls each registered link's
 * handler. Links and holder point at each other, so whichever is destroyed first detaches the
 * other; clients are a separate list, told only that the holder is going away. The drawing methods
 * come in pairs: one paints through a given QPainter, the other opens a painter on a device and
 * hands over to it.
 */
#include "components/controls/bitmapholder.h"

#include "components/componentstreams.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <mutex>

TLinkChange::~TLinkChange()
{
    if (holder_)
        holder_->UnRegisterChanges(this);
}

void TLinkChange::Change()
{
    if (OnChange)
        OnChange(holder_);
}

TBitmapHolder::TBitmapHolder(TComponent* owner) : TComponent(owner) { }

TBitmapHolder::~TBitmapHolder()
{
    // Each call erases the link it is given, so the loop ends, and the links are left with a null
    // holder instead of a dangling one.
    while (!links_.empty())
        UnRegisterChanges(links_.back());
    // A client may ask to be left alone while it is told; take each one off before telling it.
    while (!clients_.empty()) {
        THolderClient* client = clients_.back();
        clients_.pop_back();
        client->HolderRemoved(this);
    }
}

void TBitmapHolder::SetBitmap(const QImage& bitmap)
{
    bitmap_ = bitmap;
    OnBitmapChange(this);
}

// Edits the held image in place. An empty function changes nothing, yet the links are still told.
void TBitmapHolder::EditBitmap(const std::function<void(QImage& bitmap)>& edit)
{
    if (edit)
        edit(bitmap_);
    OnBitmapChange(this);
}

void TBitmapHolder::OnBitmapChange(TBitmapHolder*)
{
    Change();
}

void TBitmapHolder::Change()
{
    // A link may leave (or drop others) while it is called: walk the live list by position.
    for (std::size_t i = 0; i < links_.size(); ++i)
        links_[i]->Change();
}

void TBitmapHolder::RegisterChanges(TLinkChange* link)
{
    if (!link)
        return;
    // Registering the same link twice has no effect, so a change does not call it twice.
    if (link->holder_ == this && std::find(links_.begin(), links_.end(), link) != links_.end())
        return;
    // A link belongs to one holder at a time. Leaving the old one clears the link's pointer, so
    // this must come before the new holder is stored.
    if (link->holder_ && link->holder_ != this)
        link->holder_->UnRegisterChanges(link);
    link->holder_ = this;
    links_.push_back(link);
}

// A null link or one not listed here is ignored, and its own holder pointer stays as it was.
void TBitmapHolder::UnRegisterChanges(TLinkChange* link)
{
    const auto it = std::find(links_.begin(), links_.end(), link);
    if (it == links_.end())
        return;
    link->holder_ = nullptr;
    links_.erase(it);
}

void TBitmapHolder::FreeNotification(THolderClient* client)
{
    if (client && std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
}

void TBitmapHolder::RemoveFreeNotification(THolderClient* client)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

// Right and Bottom serve here as width and height, not as edges; the stretched form reads them the
// same way.
void TBitmapHolder::DrawOnH(const TRect& rect, QPainter& dc, int sourceX, int sourceY) const
{
    if (isEmpty() || rect.Right <= 0 || rect.Bottom <= 0)
        return;
    dc.drawImage(QPoint(rect.Left, rect.Top), bitmap_, QRect(sourceX, sourceY, rect.Right, rect.Bottom));
}

// Here Right and Bottom are edges. With a 10-pixel-wide image and a rectangle from 0 to 25, tiles
// start at 0, 10 and 20, the last cut to 5 pixels; the one at 30 gets a negative width and is
// skipped.
void TBitmapHolder::TiledOnH(const TRect& rect, QPainter& dc) const
{
    if (isEmpty())
        return;
    const int bw = bitmap_.width();
    const int bh = bitmap_.height();
    for (int r = 0; r <= rect.Bottom / bh + 1; ++r)
        for (int c = 0; c <= rect.Right / bw + 1; ++c) {
            const int x = rect.Left + c * bw;
            const int y = rect.Top + r * bh;
            const int tw = rect.Right < x + bw ? rect.Right - x : bw;
            const int th = rect.Bottom < y + bh ? rect.Bottom - y : bh;
            if (tw > 0 && th > 0)
                dc.drawImage(QPoint(x, y), bitmap_, QRect(0, 0, tw, th));
        }
}

void TBitmapHolder::StretchOnH(const TRect& rect, QPainter& dc) const
{
    // The source area leaves out the image's last column and row, so an image one pixel wide or
    // high would have nothing left to stretch.
    if (isEmpty() || rect.Right <= 0 || rect.Bottom <= 0 || bitmap_.width() < 2 || bitmap_.height() < 2)
        return;
    dc.drawImage(QRect(rect.Left, rect.Top, rect.Right, rect.Bottom), bitmap_,
                 QRect(0, 0, bitmap_.width() - 1, bitmap_.height() - 1));
}

void TBitmapHolder::DrawOn(const TRect& rect, QPaintDevice& canvas, int sourceX, int sourceY) const
{
    QPainter dc(&canvas);
    // A painter that could not start on the device is inactive, and the call then draws nothing.
    if (dc.isActive())
        DrawOnH(rect, dc, sourceX, sourceY);
}

void TBitmapHolder::TiledOn(const TRect& rect, QPaintDevice& canvas) const
{
    QPainter dc(&canvas);
    if (dc.isActive())
        TiledOnH(rect, dc);
}

void TBitmapHolder::StretchOn(const TRect& rect, QPaintDevice& canvas) const
{
    QPainter dc(&canvas);
    if (dc.isActive())
        StretchOnH(rect, dc);
}

void RegisterBitmapHolderClass()
{
    static std::once_flag once;
    // Repeated calls, even from several threads, register the class once.
    std::call_once(once, [] {
        // The picture itself is not streamed: component streams carry no binary values.
        RegisterComponentClass<TBitmapHolder>(
            "TBitmapHolder", [](TComponent* owner) -> TComponent* { return new TBitmapHolder(owner); });
    });
}
