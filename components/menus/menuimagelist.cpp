/*
 * Cuts a bitmap strip into equal pixmaps, kept in a list that icons and images are then read from
 * by index.
 */
#include "components/menus/menuimagelist.h"

#include <QtGui/QBitmap>

int TMenuImageList::AddMasked(const QPixmap& strip, const QColor& maskColor)
{
    if (FWidth <= 0 || FHeight <= 0 || strip.isNull())
        return 0;
    int added = 0;
    // A remainder narrower than one image is dropped: a 50 pixel strip at width 16 yields three
    // images, from x 0, 16 and 32.
    for (int x = 0; x + FWidth <= strip.width(); x += FWidth) {
        QPixmap image = strip.copy(x, 0, FWidth, FHeight);
        image.setMask(image.createMaskFromColor(maskColor, Qt::MaskInColor));
        FImages.push_back(image);
        ++added;
    }
    return added;
}

QIcon TMenuImageList::Icon(int index) const
{
    if (index < 0 || index >= Count())
        return QIcon();
    return QIcon(FImages[static_cast<std::size_t>(index)]);
}

QPixmap TMenuImageList::Image(int index) const
{
    if (index < 0 || index >= Count())
        return QPixmap();
    return FImages[static_cast<std::size_t>(index)];
}
