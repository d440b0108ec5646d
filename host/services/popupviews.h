// The pop-up module windows kept from one run to the next ("PopupViews.ini" in the MultiFrame
// folder): the windows the launch runner's pop-up owner holds, with the menu library that made
// each, its place and the state its module exports.
#pragma once

#include <string>

class TComponent;
class TLaunchRunner;

// Opens the saved pop-up windows again through their menu libraries. A module that throws is
// reported as an exception of sender.
void OpenPopupViews(TLaunchRunner& runner, const std::string& file, TComponent* sender);
// Writes the file whole (windows launched for a product are not kept), then ends every pop-up
// window through its library's Terminate.
void SavePopupViews(TLaunchRunner& runner, const std::string& file, TComponent* sender);
