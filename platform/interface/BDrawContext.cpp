/*
 * Measures text with the font's own metrics unless a context overrides it.
 */
#include "platform/interface/BDrawContext.h"

float BDrawContext::StringWidth(const char* text, const BFont& font) const
{
    return font.StringWidth(text);
}
