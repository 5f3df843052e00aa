#pragma once

// The one alert of the settings windows: title "Kolvex", one "OK" button, waits
// for the user. Says why nothing was stored.
void ShowSettingsError(const char* text);
