// The controller's status line: one line of text over the bottom of the logo, or, without a
// logo, a framed white line of its own.
#pragma once

#include <QtWidgets/QWidget>

#include <string>

class QPixmap;

class TStatusLine : public QWidget {
public:
    static constexpr int LineHeight = 18;

    explicit TStatusLine(QWidget* parent);

    // The logo the line lies over (not owned; null: no logo).
    void SetLogo(const QPixmap* logo)
    {
        FLogo = logo;
        update();
    }
    const QPixmap* Logo() const { return FLogo; }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap* FLogo = nullptr;
    std::string FText = "Loading Status";
};
