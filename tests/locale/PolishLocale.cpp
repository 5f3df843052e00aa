/*
 * Builds a Polish locale with localedef in a fresh temporary folder, then switches LC_NUMERIC to
 * it briefly to check the decimal comma.
 */
#include "PolishLocale.h"

#include <clocale>
#include <cstdlib>
#include <string>

bool MakePolishLocale()
{
    char pattern[] = "/tmp/kolvex-locale-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr)
        return false;
    std::string command =
        std::string("localedef -i pl_PL -f UTF-8 '") + dir + "/pl_PL.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", dir, 1);
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because later setlocale calls may overwrite the string that previous points to.
    std::string saved = previous ? previous : "C";
    bool comma = std::setlocale(LC_NUMERIC, "pl_PL.UTF-8") != nullptr &&
                 *std::localeconv()->decimal_point == ',';
    std::setlocale(LC_NUMERIC, saved.c_str());
    return comma;
}
