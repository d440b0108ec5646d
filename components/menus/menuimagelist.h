// The images of a menu definition: equally sized pictures cut from one bitmap strip.
#pragma once

#include <vector>

#include <QtGui/QIcon>
#include <QtGui/QPixmap>

class TMenuImageList {
public:
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetWidth(int width) { FWidth = width; }
    void SetHeight(int height) { FHeight = height; }
    int Count() const { return static_cast<int>(FImages.size()); }
    void Clear() { FImages.clear(); }
    // Cuts the strip into images of the list's width; pixels of maskColor become transparent.
    // Returns the number added.
    int AddMasked(const QPixmap& strip, const QColor& maskColor);
    // An empty icon for an index outside the list.
    QIcon Icon(int index) const;
    QPixmap Image(int index) const;

private:
    int FWidth = 16;
    int FHeight = 16;
    std::vector<QPixmap> FImages;
};
