#pragma once
// Kit internal: what every window shares beyond the kit's own controls. The plain system
// font becomes the application's font, so the widgets Qt builds by itself (alerts, the
// page set-up and file dialogs, a text field's context menu, tool tips) read like the
// rest; Qt's own texts (Cut, Paste, Save...) speak Polish, as the program does; a menu
// longer than the screen scrolls.
void InstallApplicationLook();
