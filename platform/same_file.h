// Whether two names reach one file: by device and inode on POSIX, by volume serial number and file
// index on Windows (where st_ino is always 0 and would make every pair of files the same).
#pragma once

#include <string>

// True when both names exist and reach the same file (another spelling, a hard or a symbolic link).
bool sameFile(const std::string& a, const std::string& b);
