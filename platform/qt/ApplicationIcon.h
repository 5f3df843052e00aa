#pragma once
// Kit internal: the icon every window of the program shows, from the resources
// 'ICON' "window" (32 x 32) and 'MICN' "window" (16 x 16), each a flattened BMessage
// holding an archived BBitmap. Resources that are missing or damaged are skipped.
void InstallApplicationIcon();
