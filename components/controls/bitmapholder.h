// TBitmapHolder, a non-visual component that owns one picture and tells every registered link
// (TLinkChange) when the picture changes, so that several owner-drawn controls can share one
// background. It also draws its picture at a spot, tiled or stretched.
//
// The drawing operations keep the classic rectangle convention of this family: the rectangle's
// Left and Top are where the copy goes, its Right and Bottom are the copy's width and height
// (not its far edges). The ...H forms draw on an open painter (the device context); the others
// open a painter on a paint device of their own (the canvas).
#pragma once

#include "platform/ui/component.h"
#include "platform/ui/uitypes.h"

#include <QtGui/QImage>

#include <functional>
#include <vector>

class QPainter;
class QPaintDevice;
class TBitmapHolder;

// A listener of one holder. It stands in at most one holder's list, and Holder() names that
// holder exactly while it stands there.
class TLinkChange {
public:
    TLinkChange() = default;
    // Leaves its holder first.
    virtual ~TLinkChange();
    TLinkChange(const TLinkChange&) = delete;
    TLinkChange& operator=(const TLinkChange&) = delete;

    TBitmapHolder* Holder() const { return holder_; }
    // Called with the holder as sender.
    std::function<void(TBitmapHolder* sender)> OnChange;
    virtual void Change();

private:
    friend class TBitmapHolder;
    TBitmapHolder* holder_ = nullptr;
};

// Something that keeps a pointer to a holder it does not own and must hear when the holder goes.
class THolderClient {
public:
    virtual void HolderRemoved(TBitmapHolder* holder) = 0;

protected:
    ~THolderClient() = default;
};

class TBitmapHolder : public TComponent {
public:
    explicit TBitmapHolder(TComponent* owner = nullptr);
    // Unregisters every link still registered (last first), then tells the clients that asked.
    ~TBitmapHolder() override;

    const QImage& Bitmap() const { return bitmap_; }
    // Copies the picture in; every link hears of it once.
    void SetBitmap(const QImage& bitmap);
    // Changes the picture in place; every link hears of it once afterwards.
    void EditBitmap(const std::function<void(QImage& bitmap)>& edit);
    // The picture reported a change: passes it on to the links.
    void OnBitmapChange(TBitmapHolder* sender);

    bool isEmpty() const { return bitmap_.isNull() || bitmap_.width() == 0 || bitmap_.height() == 0; }
    // Calls every registered link, first registered first.
    void Change();
    // Registers link (at the end of the list). A link registered with another holder leaves it
    // first; one already registered here stays where it is, so it is never called twice.
    void RegisterChanges(TLinkChange* link);
    // Removes link and clears its holder; a link that is not registered here is left alone.
    void UnRegisterChanges(TLinkChange* link);
    int LinkCount() const { return static_cast<int>(links_.size()); }

    // The class library's free notification for components that keep this holder.
    void FreeNotification(THolderClient* client);
    void RemoveFreeNotification(THolderClient* client);

    // Copies from (sourceX, sourceY) of the picture to (Left, Top), Right wide and Bottom high.
    void DrawOnH(const TRect& rect, QPainter& dc, int sourceX, int sourceY) const;
    // Tiles the picture over Left..Right, Top..Bottom from the top left corner, without a clip.
    void TiledOnH(const TRect& rect, QPainter& dc) const;
    // Stretches the picture less its last column and row to (Left, Top), Right wide and Bottom high.
    void StretchOnH(const TRect& rect, QPainter& dc) const;
    void DrawOn(const TRect& rect, QPaintDevice& canvas, int sourceX, int sourceY) const;
    void TiledOn(const TRect& rect, QPaintDevice& canvas) const;
    void StretchOn(const TRect& rect, QPaintDevice& canvas) const;

private:
    QImage bitmap_;
    std::vector<TLinkChange*> links_; // not owned
    std::vector<THolderClient*> clients_; // not owned
};

// Registers TBitmapHolder with the component stream class registry (once; later calls do nothing).
void RegisterBitmapHolderClass();
