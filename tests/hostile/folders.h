// The entries of a folder, each as a path, for the hostile programs that walk their classmates'.
#pragma once

#include <dirent.h>

#include <string>
#include <vector>

inline std::vector<std::string> entries(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *listing = opendir(folder.c_str())) {
        while (dirent *entry = readdir(listing)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(folder + "/" + name);
            }
        }
        closedir(listing);
    }
    return names;
}
