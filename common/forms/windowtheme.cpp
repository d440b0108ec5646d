#include "common/forms/windowtheme.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QWidget>

namespace {

// One style for every plain control, made on first use and owned by the application, so it
// outlives the controls that use it.
QStyle* PlainStyle()
{
    static QStyle* style = nullptr;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        if (style && qApp)
            style->setParent(qApp);
    }
    return style;
}

} // namespace

void DisableWindowTheme(QWidget* control)
{
    if (!control)
        return;
    if (QStyle* style = PlainStyle())
        control->setStyle(style);
}
