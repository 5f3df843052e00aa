/*
 * Looks up a country code in a constant table by binary search and hands back its Polish name as a
 * new string. The function and the table share one rule: the entries stand in ascending byte order
 * of their codes, and a pair put out of its place can make the search miss it and its neighbours.
 * A miss is no error, since the caller gets its own code back and can print that. Nothing is
 * written after the table is set up, so calls depend on no earlier call and may come in any order.
 */
#include "printing/CountryNames.h"

#include <algorithm>
#include <iterator>

namespace {

// Holds two pointers to string literals and owns nothing. The literals live as long as the
// program, so entries need no copying or freeing, and the table needs no code run at startup to
// build it.
struct Country {
    // The key of the search: two capital ASCII letters, compared byte by byte, so the case of a
    // letter counts.
    const char* code;
    // Text for printing, with Polish letters such as "Ś" that take two bytes in UTF-8; its length
    // in bytes is therefore not the number of letters on the page.
    const char* name;
};

// From the documentation of KodyKrajow_v10-0E.xsd, sorted by code.
const Country kCountries[] = {
    {"AD", "ANDORA"}, {"AE", "ZJEDNOCZONE EMIRATY ARABSKIE"}, {"AF", "AFGANISTAN"},
    {"AG", "ANTIGUA I BARBUDA"}, {"AI", "ANGUILLA"}, {"AL", "ALBANIA"}, {"AM", "ARMENIA"},
    {"AN", "ANTYLE HOLENDERSKIE"}, {"AO", "ANGOLA"}, {"AQ", "ANTARKTYDA"}, {"AR", "ARGENTYNA"},
    {"AS", "SAMOA AMERYKAŃSKIE"}, {"AT", "AUSTRIA"}, {"AU", "AUSTRALIA"}, {"AW", "ARUBA"},
    {"AX", "ALAND ISLANDS"}, {"AZ", "AZERBEJDŻAN"}, {"BA", "BOŚNIA I HERCEGOWINA"},
    {"BB", "BARBADOS"}, {"BD", "BANGLADESZ"}, {"BE", "BELGIA"}, {"BF", "BURKINA FASO"},
    {"BG", "BUŁGARIA"}, {"BH", "BAHRAJN"}, {"BI", "BURUNDI"}, {"BJ", "BENIN"},
    {"BL", "SAINT BARTHELEMY"}, {"BM", "BERMUDY"}, {"BN", "BRUNEI DARUSSALAM"}, {"BO", "BOLIWIA"},
    {"BQ", "BONAIRE, SINT EUSTATIUS I SABA"}, {"BR", "BRAZYLIA"}, {"BS", "BAHAMY"},
    {"BT", "BHUTAN"}, {"BV", "WYSPA BOUVETA"}, {"BW", "BOTSWANA"}, {"BY", "BIAŁORUŚ"},
    {"BZ", "BELIZE"}, {"CA", "KANADA"}, {"CC", "WYSPY KOKOSOWE (KEELINGA)"},
    {"CD", "KONGO, REPUBLIKA DEMOKRATYCZNA"}, {"CF", "REP.ŚRODKOWOAFRYKAŃSKA"}, {"CG", "KONGO"},
    {"CH", "SZWAJCARIA"}, {"CI", "WYBRZEŻE KOŚCI SŁONIOWEJ"}, {"CK", "WYSPY COOKA"},
    {"CL", "CHILE"}, {"CM", "KAMERUN"}, {"CN", "CHINY"}, {"CO", "KOLUMBIA"}, {"CR", "KOSTARYKA"},
    {"CU", "KUBA"}, {"CV", "ZIELONY PRZYLĄDEK"}, {"CW", "CURAÇAO"},
    {"CX", "WYSPA BOŻEGO NARODZENIA"}, {"CY", "CYPR"}, {"CZ", "REPUBLIKA CZESKA"},
    {"DE", "NIEMCY"}, {"DJ", "DŻIBUTI"}, {"DK", "DANIA"}, {"DM", "DOMINIKA"}, {"DO", "DOMINIKANA"},
    {"DZ", "ALGIERIA"}, {"EC", "EKWADOR"}, {"EE", "ESTONIA"}, {"EG", "EGIPT"},
    {"EH", "SAHARA ZACHODNIA"}, {"ER", "ERYTREA"}, {"ES", "HISZPANIA"}, {"ET", "ETIOPIA"},
    {"FI", "FINLANDIA"}, {"FJ", "FIDŻI REPUBLIKA"}, {"FK", "FALKLANDY"}, {"FM", "MIKRONEZJA"},
    {"FO", "WYSPY OWCZE"}, {"FR", "FRANCJA"}, {"GA", "GABON"}, {"GB", "WIELKA BRYTANIA"},
    {"GD", "GRENADA"}, {"GE", "GRUZJA"}, {"GF", "GUJANA FRANCUSKA"}, {"GG", "GUERNSEY"},
    {"GH", "GHANA"}, {"GI", "GIBRALTAR"}, {"GL", "GRENLANDIA"}, {"GM", "GAMBIA"}, {"GN", "GWINEA"},
    {"GP", "GWADELUPA"}, {"GQ", "GWINEA RÓWNIKOWA"}, {"GR", "GRECJA"},
    {"GS", "POŁUDNIOWA GEORGIA I POŁUD.WYSPY SANDWICH"}, {"GT", "GWATEMALA"}, {"GU", "GUAM"},
    {"GW", "GWINEA-BISSAU"}, {"GY", "GUJANA"}, {"HK", "HONGKONG"},
    {"HM", "WYSPY HEARD I MCDONALD"}, {"HN", "HONDURAS"}, {"HR", "CHORWACJA"}, {"HT", "HAITI"},
    {"HU", "WĘGRY"}, {"ID", "INDONEZJA"}, {"IE", "IRLANDIA"}, {"IL", "IZRAEL"},
    {"IM", "WYSPA MAN"}, {"IN", "INDIE"}, {"IO", "BRYTYJSKIE TERYTORIUM OCEANU INDYJSKIEGO"},
    {"IQ", "IRAK"}, {"IR", "IRAN"}, {"IS", "ISLANDIA"}, {"IT", "WŁOCHY"}, {"JE", "JERSEY"},
    {"JM", "JAMAJKA"}, {"JO", "JORDANIA"}, {"JP", "JAPONIA"}, {"KE", "KENIA"}, {"KG", "KIRGISTAN"},
    {"KH", "KAMBODŻA"}, {"KI", "KIRIBATI"}, {"KM", "KOMORY"}, {"KN", "SAINT KITTS I NEVIS"},
    {"KP", "KOREAŃSKA REPUBLIKA LUDOWO-DEMOKRATYCZNA"}, {"KR", "REPUBLIKA KOREI"},
    {"KW", "KUWEJT"}, {"KY", "KAJMANY"}, {"KZ", "KAZACHSTAN"}, {"LA", "LAOS"}, {"LB", "LIBAN"},
    {"LC", "SAINT LUCIA"}, {"LI", "LIECHTENSTEIN"}, {"LK", "SRI LANKA"}, {"LR", "LIBERIA"},
    {"LS", "LESOTHO"}, {"LT", "LITWA"}, {"LU", "LUKSEMBURG"}, {"LV", "ŁOTWA"}, {"LY", "LIBIA"},
    {"MA", "MAROKO"}, {"MC", "MONAKO"}, {"MD", "MOŁDOWA"}, {"ME", "CZARNOGÓRA"},
    {"MF", "SAINT MARTIN"}, {"MG", "MADAGASKAR"}, {"MH", "WYSPY MARSHALLA"}, {"MK", "MACEDONIA"},
    {"ML", "MALI"}, {"MM", "MYANMAR (BURMA)"}, {"MN", "MONGOLIA"}, {"MO", "MAKAU"},
    {"MP", "MARIANY PÓŁNOCNE"}, {"MQ", "MARTYNIKA"}, {"MR", "MAURETANIA"}, {"MS", "MONTSERRAT"},
    {"MT", "MALTA"}, {"MU", "MAURITIUS"}, {"MV", "MALEDIWY"}, {"MW", "MALAWI"}, {"MX", "MEKSYK"},
    {"MY", "MALEZJA"}, {"MZ", "MOZAMBIK"}, {"NA", "NAMIBIA"}, {"NC", "NOWA KALEDONIA"},
    {"NE", "NIGER"}, {"NF", "NORFOLK"}, {"NG", "NIGERIA"}, {"NI", "NIKARAGUA"},
    {"NL", "NIDERLANDY (HOLANDIA)"}, {"NO", "NORWEGIA"}, {"NP", "NEPAL"}, {"NR", "NAURU"},
    {"NU", "NIUE"}, {"NZ", "NOWA ZELANDIA"}, {"OM", "OMAN"}, {"PA", "PANAMA"}, {"PE", "PERU"},
    {"PF", "POLINEZJA FRANCUSKA"}, {"PG", "PAPUA NOWA GWINEA"}, {"PH", "FILIPINY"},
    {"PK", "PAKISTAN"}, {"PL", "POLSKA"}, {"PM", "SAINT PIERRE I MIQUELON"}, {"PN", "PITCAIRN"},
    {"PR", "PORTORYKO"}, {"PS", "OKUPOWANE TERYTORIUM PALESTYNY"}, {"PT", "PORTUGALIA"},
    {"PW", "PALAU"}, {"PY", "PARAGWAJ"}, {"QA", "KATAR"}, {"RE", "REUNION"}, {"RO", "RUMUNIA"},
    {"RS", "SERBIA"}, {"RU", "ROSJA"}, {"RW", "RWANDA"}, {"SA", "ARABIA SAUDYJSKA"},
    {"SB", "WYSPY SALOMONA"}, {"SC", "SESZELE"}, {"SD", "SUDAN"}, {"SE", "SZWECJA"},
    {"SG", "SINGAPUR"}, {"SH", "ŚWIĘTA HELENA"}, {"SI", "SŁOWENIA"},
    {"SJ", "SVALBARD I JAN MAYEN"}, {"SK", "SŁOWACJA"}, {"SL", "SIERRA LEONE"},
    {"SM", "SAN MARINO"}, {"SN", "SENEGAL"}, {"SO", "SOMALIA"}, {"SR", "SURINAM"},
    {"SS", "SUDAN POŁUDNIOWY"}, {"ST", "WYSPY ŚWIĘTEGO TOMASZA I KSIĄŻĘCA"}, {"SV", "SALWADOR"},
    {"SX", "WYSPA SINT MAARTEN (CZĘŚĆ HOLENDERSKA WYSPY)"}, {"SY", "SYRIA"}, {"SZ", "SUAZI"},
    {"TC", "WYSPY TURKS I CAICOS"}, {"TD", "CZAD"}, {"TF", "FRANCUSKIE TERYTORIUM POŁUDNIOWE"},
    {"TG", "TOGO"}, {"TH", "TAJLANDIA"}, {"TJ", "TADŻYKISTAN"}, {"TK", "TOKELAU"},
    {"TL", "WSCHODNI TIMOR"}, {"TM", "TURKMENISTAN"}, {"TN", "TUNEZJA"}, {"TO", "TONGA"},
    {"TR", "TURCJA"}, {"TT", "TRYNIDAD I TOBAGO"}, {"TV", "TUVALU"}, {"TW", "TAJWAN"},
    {"TZ", "TANZANIA"}, {"UA", "UKRAINA"}, {"UG", "UGANDA"}, {"UM", "MINOR"},
    {"US", "STANY ZJEDNOCZONE AMERYKI"}, {"UY", "URUGWAJ"}, {"UZ", "UZBEKISTAN"},
    {"VA", "WATYKAN"}, {"VC", "SAINT VINCENT I GRENADYNY"}, {"VE", "WENEZUELA"},
    {"VG", "WYSPY DZIEWICZE-W.B."}, {"VI", "WYSPY DZIEWICZE-USA"}, {"VN", "WIETNAM"},
    {"VU", "VANUATU"}, {"WF", "WALLIS I FUTUNA"}, {"WS", "SAMOA"}, {"XC", "CEUTA"},
    {"XI", "ZJEDNOCZONE KRÓLESTWO (IRLANDIA PÓŁNOCNA)"}, {"XK", "KOSOWO"}, {"XL", "MELILLA"},
    {"YE", "JEMEN"}, {"YT", "MAJOTTA"}, {"ZA", "REPUBLIKA POŁUDNIOWEJ AFRYKI"}, {"ZM", "ZAMBIA"},
    {"ZW", "ZIMBABWE"},
};

} // namespace

// Takes any string, not just two letters, and needs no check by the caller. An empty code sorts
// before "AD", matches nothing and comes back empty; "de" sorts after "ZW", because small letters
// follow capitals in ASCII, and comes back as "de".
std::string CountryName(const std::string& code)
{
    // Kept in a variable because it is both the limit of the search and the sign that every code
    // in the table is less than the one asked for.
    const Country* end = std::end(kCountries);
    // Finds the first entry whose code is not less than the key; the lambda answers whether the
    // entry comes before the key, which is why its comparison is turned round to "> 0". For "DE"
    // that is the entry "DE" itself, for "DD" it is also "DE", the next one up, and for "ZZ" it is
    // the end.
    const Country* found = std::lower_bound(std::begin(kCountries), end, code,
                                            [](const Country& c, const std::string& key) { return key.compare(c.code) > 0; });
    // The end has to be ruled out before the entry is read. The codes must then be compared, since
    // lower_bound gives a neighbour where there is no match: "DD" lands on "DE", differs from it
    // and is returned as "DD". Both branches become a std::string, so the result does not point
    // into the table or the argument.
    return found != end && code == found->code ? found->name : code;
}
