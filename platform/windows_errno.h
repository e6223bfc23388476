// The C library's error numbers for the errors of Windows calls, so that the reasons printed after
// a failed open ("No such file or directory", "Permission denied") are those of POSIX.
#pragma once

#include <string>

// Sets errno from GetLastError().
void setErrnoFromLastError();

// Sets errno from GetLastError() after a call that failed to open name, telling a folder (EISDIR)
// and a path through a file (ENOTDIR) apart as POSIX does: Windows calls both a missing path or a
// denied access.
void setErrnoAfterOpening(const std::string& name);
