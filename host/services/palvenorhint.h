// TPalvenorHint: the host's balloon hint, a pale yellow bubble with curved corners and a small
// pointer on top, shown below a control of a module window on the module's request. While it is
// shown it follows its control: when the form that holds the control moves, the hint moves
// with it. It holds its control and that control's form through guarded pointers and lets go
// of both when either goes.
//
// TNoticeList: a pointer list that reports every insertion and removal to one callback.
#pragma once

#include <QtCore/QPointer>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <vector>

class TPalvenorHint : public QWidget {
public:
    explicit TPalvenorHint(QWidget* owner = nullptr);
    ~TPalvenorHint() override;

    void AttachControl(QWidget* control);
    QWidget* AttachedControl() const { return FControl; }
    bool HookInstalled() const { return !FHookedForm.isNull(); }
    QWidget* HookedForm() const { return FHookedForm; }
    int HookCount() const { return FHookCount; }

    // The rectangle the text needs, at most maxWidth wide, from (0, 0).
    QRect CalcHintRect(int maxWidth, const std::string& text) const;
    // Shows the text with the rectangle grown around it, topmost and not activated.
    void ActivateHint(QRect rect, const std::string& text);
    const std::string& Caption() const { return FCaption; }
    // The window's shape: the rounded body united with the pointer.
    QRegion Shape() const { return FShape; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildShape();
    void Unhook();
    void FollowControl();

    QPointer<QWidget> FControl;
    QPointer<QWidget> FHookedForm;
    std::string FCaption;
    QRegion FShape;
    int FHookCount = 0;
};

class TNoticeList {
public:
    enum TListNotification { lnAdded = 0, lnExtracted = 1, lnDeleted = 2 };
    using TNoticeEvent = std::function<void(TNoticeList* list, void* item, TListNotification action)>;

    int Count() const { return static_cast<int>(FItems.size()); }
    void* Items(int index) const;
    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    void* Extract(void* item);
    int Remove(void* item);
    int IndexOf(void* item) const;
    void Clear();

    TNoticeEvent OnNotice;

protected:
    virtual void Notify(void* item, TListNotification action);

private:
    std::vector<void*> FItems;
};
