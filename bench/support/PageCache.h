#pragma once
#include <string>

// Asks the kernel to forget the cached pages of the data file at path and of its -wal (it
// keeps none that are dirty), as after a reboot: the next read comes from the disk.
void DropFromPageCache(const std::string& path);
