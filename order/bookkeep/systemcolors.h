// The shared colour collection of the order windows: one entry a colour name, each with a font
// and a background colour, loaded from SysColor.ini (completed from SysColor_d.ini), from any file
// of the same format or from the built-in set, and saved back.
#pragma once

#include "order/bookkeep/shared/systemcolortable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class TSystemColors {
public:
    // folder: the settings folder; failed: shows the save failure (text, caption from the owner).
    using TFailureBox = std::function<void(const char* text)>;
    explicit TSystemColors(std::string folder, TFailureBox failed = {});

    // The default colour of a key for "F" (font) or any other letter (background); -1 unknown.
    static std::int32_t DefaultColor(const std::string& key, char kind);

    // Start-up: creates and completes SysColor.ini from SysColor_d.ini and reads it; false when
    // neither file exists and the built-in set was loaded instead.
    bool StartupLoad();
    bool bLoadSystemColor(const char* path);
    bool bDefaultLoadSystemColor();
    void vSaveSystemColor();
    std::int32_t GetSystemColor(const char* name, char kind) const;
    TSystemColorMap* Collection() { return &colors_; }

    // One key=value line of section into the collection (the shared line rule).
    void ReadLine(const std::string& section, const std::string& key, const std::string& value);

private:
    void ReadFile(const std::string& path);
    void WriteCollection() const;

    std::string folder_;
    TFailureBox failed_;
    TSystemColorMap colors_;
};
