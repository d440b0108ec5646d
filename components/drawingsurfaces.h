// Drawing surfaces of the charts, grids and tickers: TEasyBitmap, an off-screen bitmap that is
// made again only when its size really changes, and TMetaBitmap, a picture used as a recording
// surface: what is drawn between BeginDraw and EndDraw becomes the picture.
#pragma once

#include <QtGui/QImage>
#include <QtGui/QPicture>

#include <memory>

class QPainter;
class QRect;

class TEasyBitmap {
public:
    TEasyBitmap() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Sets the width, then the height, only when one differs; the same size keeps the content.
    void SetSize(int width, int height);
    // A new width or height keeps what fits of the content (the rest starts white).
    void SetWidth(int width);
    void SetHeight(int height);

    // The surface to paint on (with a QPainter) and to copy from.
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    void Draw(QPainter& canvas, int x, int y) const;

private:
    void Resize(int width, int height);
    QImage image_; // null while either side is 0
    int width_ = 0;
    int height_ = 0;
};

class TMetaBitmap {
public:
    TMetaBitmap();
    ~TMetaBitmap();
    TMetaBitmap(const TMetaBitmap&) = delete;
    TMetaBitmap& operator=(const TMetaBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Each passes a value on only when it differs from the one last set.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);

    // Opens the recording canvas (when none is open) and returns it.
    QPainter* BeginDraw();
    // The open recording canvas, or nullptr.
    QPainter* Canvas() const { return canvas_.get(); }
    // Closes the canvas, which completes the picture.
    void EndDraw();
    // Copies what has been recorded so far inside rect onto the same rectangle of canvas
    // (between BeginDraw and EndDraw).
    void CopyMap(QPainter& canvas, const QRect& rect);

    // The completed picture; its bounds are Width x Height.
    const QPicture& Picture() const { return picture_; }
    void Draw(QPainter& canvas, int x, int y) const;

private:
    QPicture picture_;
    std::unique_ptr<QPicture> recording_;
    std::unique_ptr<QPainter> canvas_;
    int width_ = 0;
    int height_ = 0;
};
