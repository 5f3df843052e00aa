#pragma once

// Compiles the pl_PL.UTF-8 locale (decimal comma) into a private folder and points
// LOCPATH at it, so tests can run under it without a system locale. True when
// setlocale then really gives a comma.
bool MakePolishLocale();
