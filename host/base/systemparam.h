// The host's read-only configuration: System.ini and FileCtrl.ini in the System folder, the
// title and version from the registry, screen metrics and the frames' desktop picture.
#pragma once

#include "common/base/instancename.h"

#include "common/contracts/hostservices.h"
#include "platform/ui/colors.h"
#include "platform/ui/uitypes.h"

#include <memory>
#include <string>
#include <vector>

class QPixmap;

struct TFileControl {
    std::string PriceGateInfo;
    std::string UpdatedFiles;
    std::string CurrentFiles;
};

class TSystemParam {
public:
    // An empty folder stands for the application root.
    explicit TSystemParam(const std::string& folder = std::string());
    ~TSystemParam();
    TSystemParam(const TSystemParam&) = delete;
    TSystemParam& operator=(const TSystemParam&) = delete;

    void SetFolder(const std::string& folder);
    // A string value under HKEY_LOCAL_MACHINE\SOFTWARE\key; the default when empty or unreadable.
    static std::string ReadRegistryText(const std::string& key, const std::string& name,
                                        const std::string& defaultValue);

    // root + "/" + relative (the root has no trailing delimiter).
    std::string RootPath(const std::string& relative) const;

    int Authorization = 0;
    bool ShowOnTaskBar = false;
    std::string RootFolder;
    std::string DesktopPictureName;
    int MaskColor = -1;
    int SizingFrameWidth = 0;
    int SizingFrameHeight = 0;
    int DialogFrameWidth = 0;
    int DialogFrameHeight = 0;
    int CaptionHeight = 0;
    TRect WorkArea;
    int LoadingStatusPos = 0;
    int SuperiorLimit = 0;
    bool ClosePopupWindow = false;
    tagApplicationProperty Application;
    TFileControl FileControl;
    std::unique_ptr<QPixmap> DesktopPicture;
    int SpeedMode = 0;
    int ExitWhenAnyMDIFormClose = 0;
    int MDIChildBorderWidth = 2;
    TColor ActiveMDIChildBorderColor = 255;
    TColor DesktopBackgroundColor = clBtnFace;
    // Settings files that exist but hold no text (read as empty, so the defaults apply).
    std::vector<std::string> DamagedFiles;

private:
    void ReadSettings();
    void FixSettings();
    void LoadDesktopPicture();
};

// ReadInstanceName and CutInstanceName (the single-instance rule's name) are common/base's
// instancename.h, which Uplifter reads the same way.
