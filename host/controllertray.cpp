#include "host/controllertray.h"

TControllerTray::TControllerTray(QMenu* leftMenu, QMenu* rightMenu) : FLeftMenu(leftMenu), FRightMenu(rightMenu) {}

TControllerTray::~TControllerTray() = default;

void TControllerTray::SetEnabled(bool enabled)
{
    FEnabled = enabled;
}

void TControllerTray::SetVisible(bool visible)
{
    FVisible = visible;
}

void TControllerTray::SetHint(const std::string& hint)
{
    FHint = hint;
}
