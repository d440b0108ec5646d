// The three controls the uploader window has beside the platform's labels, buttons and panels:
// its progress bar, the problem text box and the connection lamp. Header-only: they cross no
// library boundary.
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>

#include <string>
#include <vector>

class TProgressBar : public TWinControlOf<QProgressBar> {
public:
    explicit TProgressBar(TComponent* owner = nullptr, QWidget* parent = nullptr)
        : TWinControlOf<QProgressBar>(owner, parent)
    {
        setTextVisible(false);
        setRange(0, 100);
        setValue(0);
    }
    // Byte counts above 2^31 are shown in kilobytes so that the bar keeps its proportions.
    long long Max() const { return max_; }
    void SetMax(long long max)
    {
        max_ = max < 0 ? 0 : max;
        scale_ = max_ > 0x7fffffffLL ? 1024 : 1;
        setRange(0, static_cast<int>(max_ / scale_));
        SetPosition(0);
    }
    long long Position() const { return position_; }
    // The bar stops at its maximum.
    void SetPosition(long long position)
    {
        position_ = position < 0 ? 0 : (position > max_ ? max_ : position);
        setValue(static_cast<int>(position_ / scale_));
    }
    void SetMin(int) { }
    // Red for a failed transfer, the toolkit's own colour otherwise.
    void SetFailed(bool failed)
    {
        failed_ = failed;
        setStyleSheet(failed ? "QProgressBar::chunk { background-color: #d02020; }" : "");
    }
    bool Failed() const { return failed_; }

private:
    long long max_ = 100;
    long long position_ = 0;
    long long scale_ = 1;
    bool failed_ = false;
};

class TMemo : public TWinControlOf<QPlainTextEdit> {
public:
    explicit TMemo(TComponent* owner = nullptr, QWidget* parent = nullptr)
        : TWinControlOf<QPlainTextEdit>(owner, parent)
    {
    }
    void SetText(const std::string& text) { setPlainText(QString::fromStdString(text)); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const QString& l : toPlainText().split('\n'))
            lines.push_back(l.toStdString());
        return lines;
    }
};

// The connection lamp: a round patch in one colour.
class TShape : public TWinControlOf<QWidget> {
public:
    explicit TShape(TComponent* owner = nullptr, QWidget* parent = nullptr) : TWinControlOf<QWidget>(owner, parent)
    {
        SetBrushColor(0x0000FF);
    }
    TColor BrushColor() const { return brush_; }
    void SetBrushColor(TColor color)
    {
        brush_ = color;
        const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
        setStyleSheet(QString("background-color: rgb(%1,%2,%3); border: 1px solid #404040; border-radius: 7px;")
                          .arg(r)
                          .arg(g)
                          .arg(b));
    }

private:
    TColor brush_ = 0;
};
