// TEdit: a one-line text edit (a QLineEdit, which is what code that reads an edit's text gets).
// OnChange fires for the user's typing only; Text set from code fires nothing.
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtWidgets/QLineEdit>

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class PLAT_API TEdit : public TWinControlOf<QLineEdit> {
public:
    explicit TEdit(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TEdit() override;

    std::string Text() const;
    void SetText(const std::string& text);
    void Clear() { SetText(std::string()); }
    // 0: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase charCase);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    void SelectAll() { selectAll(); }

    TNotifyEvent OnChange;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void UserEdited(const QString& text);

    int maxLength_ = 0;
    TEditCharCase charCase_ = ecNormal;
};
