#include "ksef/CountryCodes.h"

namespace CountryCodes {
namespace {

// KodyKrajow_v10-0E.xsd, sorted; every code is followed by one blank.
const char* const kCountries =
    "AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO "
    "BQ BR BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK "
    "DM DO DZ EC EE EG EH ER ES ET FI FJ FK FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR "
    "GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM "
    "KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP "
    "MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL "
    "PM PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST "
    "SV SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG "
    "VI VN VU WF WS XC XI XK XL YE YT ZA ZM ZW ";

// The schema's KodUE list (TKodyKrajowUE), XI being Northern Ireland for goods.
const char* const kEuVatPrefixes =
    "AT BE BG CY CZ DE DK EE EL ES FI FR HR HU IE IT LT LU LV MT NL PL PT RO SE SI SK XI ";

bool InList(const char* list, const std::string& code)
{
    if (code.size() != 2)
        return false;
    for (const char* p = list; *p != '\0'; p += 3)
        if (p[0] == code[0] && p[1] == code[1])
            return true;
    return false;
}

} // namespace

bool IsCountry(const std::string& code) { return InList(kCountries, code); }

std::string EuVatPrefix(const std::string& prefix)
{
    // Greek numbers are often written with the country code instead of the prefix.
    std::string vat = prefix == "GR" ? "EL" : prefix;
    return InList(kEuVatPrefixes, vat) ? vat : "";
}

std::string CountryOfVatPrefix(const std::string& prefix) { return prefix == "EL" ? "GR" : prefix; }

} // namespace CountryCodes
