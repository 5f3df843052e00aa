/*
 * Shows the given text in a modal stop alert with one button.
 */
#include "settings/SettingsAlert.h"

#include "platform/interface/BAlert.h"

void ShowSettingsError(const char* text)
{
    (new BAlert("Kolvex", text, "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
}
