// DisableWindowTheme: gives one control a plain style of its own, so that the colours and font a
// form sets on it (a radio button's blue or black bold caption) show as set instead of the
// desktop theme's. Other controls keep the application's style.
#pragma once

class QWidget;

void DisableWindowTheme(QWidget* control);
