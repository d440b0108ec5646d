// TStaleBanner: the band across the top of a quote window (a board or a ladder) that tells the
// trader its prices are not live: while the quote link is down, and from the window's start or
// the link's return until the window's first fresh update. The window calls Fresh for each quote
// notice of its own symbols; the band looks at the link once a second on the GUI thread.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <string>

class QLabel;
class QTimer;
class QWidget;

class TStaleBanner : public QObject {
public:
    // The band is a child of over, on its top edge and as wide as it; height gives its height
    // (a grid's heading row, which it covers and so hides no price), 22 without.
    explicit TStaleBanner(QWidget* over, std::function<int()> height = {});
    ~TStaleBanner() override;

    // A fresh quote update reached the window: the band goes when the link is on line.
    void Fresh();
    // Looks at the link now (the timer does so each second).
    void Check();
    // A note in place of the band's stale texts while the window shows no prices (why it is
    // empty); an empty note gives the band back to them.
    void SetNote(const std::string& note);
    const std::string& Note() const { return note_; }
    bool Stale() const { return stale_; }
    QLabel* Label() const { return label_; }

    static constexpr const char* LinkDownText = "報價連線中斷，價格非即時";
    static constexpr const char* NotLiveText = "尚未收到即時報價，價格非即時";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(const char* text);
    void Place();

    QPointer<QWidget> over_;
    std::function<int()> height_;
    QLabel* label_ = nullptr;
    QTimer* timer_ = nullptr;
    bool stale_ = true;
    bool online_ = false;
    std::string note_;
};
