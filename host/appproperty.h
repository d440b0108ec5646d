// The application information record that modules ask the host for (nine texts in this order).
#pragma once

#include <string>

struct tagApplicationProperty {
    std::string Mutex;
    std::string CompanyID;
    std::string RegistryKey;
    std::string Title;
    std::string Version;
    std::string IconName;
    std::string LogoName;
    std::string RootFolder;
    std::string ProgramFile; // the program's file name without its folder
};
